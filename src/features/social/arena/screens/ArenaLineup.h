#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PartyHeroView;
class CombatLogManager;

/// Starts an arena battle against a player, as a candidate row and the line-up popup do: an open place of the
/// attack party asks first; otherwise the page's back key is blocked until the start is answered.
void ArenaStartBattle(int targetId, std::function<void()> started, std::function<void()> failed);

/// One formation place with its hero: face, stars, name, role and element, emblem and level, and a health bar where
/// a screen shows one. Parts an asset leaves out are skipped. The islands battle screens use it too.
class SlotArenaBattleInfo : public engine::Component {
    COMPONENT(SlotArenaBattleInfo)
public:
    ENUM_NESTED(BlindType, int, None = 0, Level = 1, Full = 2)
    VIEW(SlotFormationPos, _slotFormation);
    VIEW(ObjHeroGradeGrid, _objHeroGradeGrid);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Image, _roleImg);
    VIEW_OPTIONAL(engine::Image, _attributeImage);
    VIEW_OPTIONAL(SlotEmblem, _slotEmblem);
    VIEW(engine::Label, _levelText);
    VIEW_OPTIONAL(engine::Gauge, _hpSlider);
    VIEW_OPTIONAL(engine::Label, _hpText);
    VIEW_OPTIONAL(engine::Image, _hpFillImage);
    VIEW_OPTIONAL(engine::GameObject, _dyingObj);
    VIEW_OPTIONAL(engine::Button, _thisBtn);
    /// Fill pictures by health: below 30 %, below 60 %, from 60 %.
    std::vector<std::string> _hpFillSprites;

    void SetClickCallback(int slotIndex, std::function<void(int)> cb);
    void Build(int slotId, const PartyHeroView& view, int level, BlindType blind, int reinforce);
    void BuildHp(int heroId);
    void BuildHp(int heroId, float ratio);
    void BuildPartyStatusHp(int heroId, int64_t hp, int64_t maxHp, const std::string& status);
    static int RoundHpPercent(float ratio);

private:
    void HideIcons();
    std::function<void(int)> _clickCb;
    int _clickSlotIndex = -1;
    bool _clickBound = false;
};

/// An opponent on offer in detail: captain, name, rank, score and level, and the six places of its defence party,
/// with the row's hiding applied. Its battle button starts the fight.
class PopupArenaBattleInfo : public UIBase {
    COMPONENT(PopupArenaBattleInfo)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(ObjHeroGradeGrid, _captainGrade);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _rankingText);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Image, _captainRoleImg);
    VIEW(engine::Image, _captainAttributeImg);
    VIEW_LIST(SlotArenaBattleInfo, _heroList);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _battleBtn);
    VIEW(engine::GameObject, _captainBlindObj);

    static ParamRef MakeParam(const ArenaTargetInfo& target, const std::string& blindInfo);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();
    void OnClickBattleBtn();
    void AfterStart();
    void AfterStartFail();

private:
    void BuildCaptainSD();
    void BuildCaptainInfo();
    void BuildHeroList();
    ArenaTargetInfo _arenaTargetInfo;
    std::string _blindInfo;
};

/// One hero of a side of the battle statistics: face, damage dealt and taken against the battle's best, fallen or
/// standing, and the MVP mark. The islands battle report uses it too.
class SlotArenaUnit : public CustomSlotInterface {
    COMPONENT(SlotArenaUnit)
public:
    VIEW(engine::GameObject, _unitObj);
    VIEW(engine::Image, _thumbImage);
    VIEW(engine::Gauge, _damageDealtSlider);
    VIEW(engine::Gauge, _damageTakenSlider);
    VIEW(engine::Label, _damageDealtText);
    VIEW(engine::Label, _damageTakenText);
    VIEW(engine::GameObject, _mvpObj);
    VIEW(UITypeSetting, _deathTypeSetting);
    VIEW(engine::GameObject, _emptyObj);

    using CustomSlotInterface::OnActivate;
    void BuildEmpty();
    void OnActivate(const PartyHeroView& view, const BBNumber& dealt, const BBNumber& taken, const BBNumber& bestDealt,
                    const BBNumber& bestTaken, bool alive);
    void BuildMVP();
    /// A share of the best as the bars take it; 0 when the best is 0.
    static float Share(const BBNumber& value, const BBNumber& best);
};

/// After an arena battle: the damage each captain and hero dealt and took, on bars scaled to the battle's best, with
/// the fallen marked and the MVP of the winning side.
class PopupArenaBattleStatistic : public UIBase {
    COMPONENT(PopupArenaBattleStatistic)
public:
    /// One side of the statistics.
    class SlotStatistic : public engine::Component {
        COMPONENT(SlotStatistic)
    public:
        VIEW(engine::Label, nameText);
        VIEW(engine::Label, scoreText);
        VIEW(engine::SkeletonGraphic, captainSD);
        VIEW(engine::Image, leagueImage);
        VIEW(engine::Gauge, damageDealtSlider);
        VIEW(engine::Gauge, damageTakenSlider);
        VIEW(engine::Label, damageDealtText);
        VIEW(engine::Label, damageTakenText);
        VIEW(engine::GameObject, _captainMVPObj);
        VIEW(UITypeSetting, captainDeathTypeSetting);
        VIEW(UITypeSetting, winTypeSetting);
        VIEW_LIST(SlotArenaUnit, slotList);
        void OnActivate(const PlayerArena* arena, const PlayerCaptain* captain,
                        const std::vector<Ref<PartyHeroView>>& heroes, const CombatLogManager* log,
                        const BBNumber& bestDealt, const BBNumber& bestTaken, bool isWin);
        /// The place that takes the MVP mark, -1 for the captain.
        int mvpIndex() const { return _mvpIndex; }

    private:
        int _mvpIndex = -1;
    };
    VIEW(SlotStatistic, _playerSlot);
    VIEW(SlotStatistic, _enemySlot);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(bool isWin);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
