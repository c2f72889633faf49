#pragma once
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The banner that opens a fight: it plays its start animation once, over the clip's own length or a length the
/// caller gives, and closes itself.
class PopupBattleStart : public UIBase {
    COMPONENT(PopupBattleStart)
public:
    VIEW(engine::GameObject, _anim);

    std::string _clipName;
    float _waitDuration = 0;
    bool _isHiding = false;

    static ParamRef MakeParam(float duration);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    /// Closes the banner, once however many times the clip and the timer ask.
    void OnStartAnimationEnd();
    void ResetAnimSpeed();
    /// The banner's own start clip: it pops in and holds.
    static std::shared_ptr<const engine::AnimationClip> DefaultClip();

    engine::ClipAnimation* player() const { return _player.tryGet(); }

private:
    engine::Routine waitAndClose(float seconds);
    engine::RoutineHandle _wait;
    engine::Handle<engine::ClipAnimation> _player;
};

/// The boss of a content floor before its fight: its name, the floor's name, its figure and the floor's reward.
class PopupMonsterInfo : public UIBase {
    COMPONENT(PopupMonsterInfo)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _stageText);
    VIEW(engine::SkeletonGraphic, _bossSD);
    VIEW(SlotResultReward, _rewardSlot);
    VIEW(engine::Button, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Label, _descText);
    VIEW_OPTIONAL(UITypeSetting, _bossTypeSetting);

    static ParamRef makeFlyIslandParam(int flyIslandId, int floor);
    static ParamRef makeSoulDungeonParam(int soulDungeonId);
    static ParamRef makeTowerParam(int floor);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    void buildFlyIsland(const ParamRef& param);
    void buildSoulDungeon(const ParamRef& param);
    void BuildTower(const ParamRef& param);
};

/// What a combat skill does: its name, icon, its normal or awakened description and a footnote for each buff it
/// can give. A tap outside closes it.
class PopupToastInfoSkill : public UIBase {
    COMPONENT(PopupToastInfoSkill)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _normalDescText);
    VIEW(engine::Label, _awakenDescText);
    VIEW(engine::GameObject, _awakenObj);
    VIEW(engine::GameObject, _awakenOutLineObj);
    VIEW_LIST(SlotHeroFootnote, _slotFootnoteList);
    VIEW(engine::Button, _dimBtn);

    int _combatSkillId = 0;
    /// The awakening the card explains (0 for the normal skill), as its opener gave it.
    int _awaken = 0;

    static ParamRef MakeParam(int combatSkillId, int awaken);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildNormal();
    void BuildAwaken(int awaken);
    void BuildFootnote(int skillId, int awaken);
};

}  // namespace features
