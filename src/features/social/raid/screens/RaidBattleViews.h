#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/raid/data/RaidTables.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One heart of a raid boss: whole, broken, or not part of this boss; a broken heart can play its break.
class SlotRaidBossHeart : public engine::Component {
    COMPONENT(SlotRaidBossHeart)
public:
    ENUM_NESTED(HeartType, int, Empty = 0, Break = 1, Active = 2, NotEnable = 3)
    VIEW(UITypeSetting, _heartType);
    VIEW(engine::GameObject, _breakEffect);
    void Build(HeartType type);
    void Break();
    /// The look of heart `index` of a raid: whole below the hearts left, broken below the boss's hearts.
    static HeartType TypeOf(const RaidBattleInfo& raid, int index);
    static void BuildAll(const std::vector<SlotRaidBossHeart*>& hearts, const RaidBattleInfo& raid);
};

/// The summary of one raid that the raid screens embed: tier and level, the boss, its health with the share left,
/// the hearts, whether somebody fights it now, and the time to its end. Any widget a screen leaves out is skipped.
class UIRaidBattleInfo {
public:
    engine::Handle<engine::Label> tierText, levelText, tierLevelText, bossNameText, hpText, timeText;
    engine::Handle<engine::Image> bossThumb, bossAttribute;
    engine::Handle<engine::Gauge> hpSlider;
    engine::Handle<engine::GameObject> battleMark;
    /// The summary's own node, when it has one of its own: hidden while there is no raid to show.
    engine::Handle<engine::GameObject> root;
    std::vector<engine::Handle<SlotRaidBossHeart>> hearts;

    /// Binds the widgets of the usual names under `root` (the summary's own node, or the screen).
    void Bind(engine::GameObject& root);
    void Init(std::function<void()> completeCb);
    void OnActivate(const Ref<RaidBattleInfo>& raid);
    void OnDeactivate();
    const Ref<RaidBattleInfo>& raid() const { return _raid; }
    /// "{0} ({1}%)": the health left as a short number and its share with up to two decimals.
    static std::string HpText(const RaidBattleInfo& raid);
    static float HpRatio(const RaidBattleInfo& raid);

private:
    void OnTick();
    void OnComplete();
    foundation::RemainTimer _timer;
    std::function<void()> _completeCb;
    Ref<RaidBattleInfo> _raid;
    bool _inited = false;
};

/// The bar over a raid fight: the raid's tier and level, the boss's name, element and hearts, both health bars with
/// their numbers, the boss's buffs and the time left.
class UIBossMain_Raid : public UIBossMain {
    COMPONENT(UIBossMain_Raid)
public:
    VIEW(engine::Label, m_bossLevelTxt);
    engine::ViewList<SlotRaidBossHeart> m_heartList{this, "m_heartList", false};
    static ParamRef MakeParam(engine::Ref<CombatUnit> bossUnit, int level, const std::string& name,
                              const Ref<RaidBattleInfo>& raid, float animTime, float delayTime);

protected:
    void BuildContentInfo(const ParamRef& param) override;
    /// A raid boss comes in with what its earlier fights left of it: the opening count still runs to its full health,
    /// and the first live frame shows what is left.
    BBNumber IntroBossHp(bool atEnd) const override;
};

/// The end of a raid fight once the server took it: the boss's hearts and health after it, whether the player
/// broke a heart, dealt the last blow or raised the sweep record, and the rewards by kind.
class PopupBattleResultRaid : public UIBattleResultBase {
    COMPONENT(PopupBattleResultRaid)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Gauge, _hpSlider);
    VIEW(engine::Label, _hpText);
    VIEW(engine::Label, _stateText);
    VIEW(SlotResultRewardAnim, _raidPointSlot);
    VIEW(SlotResultRewardAnim, _friendPointSlot);
    VIEW(SlotResultRewardAnim, _summonStoneSlot);
    engine::ViewList<SlotRaidBossHeart> _heartList{this, "_heartList", false};
    static ParamRef MakeParam(bool isSweepUpdate, bool isWin);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

}  // namespace features
