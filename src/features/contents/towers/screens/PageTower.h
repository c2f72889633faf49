#pragma once
#include <memory>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"

namespace features {

/// The sky tower over its lobby: the season's time left, the boss of the player's floor with the health earlier
/// tries left it, the floor's reward and group effects, the ranking's top three, the tickets, and the challenge.
class PageTower : public PageWorldmapContents {
    COMPONENT(PageTower)
public:
    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Label, _seasonTimeText);
    VIEW(engine::Image, _bossImage);
    VIEW(engine::Image, _bossAttributeImage);
    VIEW(engine::Label, _floorText);
    VIEW(engine::Label, _bossNameText);
    /// The line of the boss's name, as wide as the name.
    VIEW(engine::GameObject, _bossNameTransform);
    VIEW(engine::Gauge, _bossHpSlider);
    VIEW(engine::Label, _bossHpPercentText);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    /// The holders of the group-effect lines, each with its text.
    VIEW_LIST(engine::GameObject, _bossEffectObjList);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _rewardListBtn);
    VIEW_OPTIONAL(ObjFamiliarButton, _familiarBtn);
    VIEW(engine::Label, _rankingFirstText);
    VIEW(engine::Label, _rankingSecondText);
    VIEW(engine::Label, _rankingThirdText);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _enterBtn);
    VIEW(engine::Label, _ticketCountText);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnClickStartBtn() override;
    void AfterStartFail() override;
    void OnClickRewardListBtn();
    /// The familiar button: the familiars of the tower's party.
    void onClickFamiliarBtn();

    /// The floor row shown: the player's floor, else the nearest lower floor with a row; none when no row lies at
    /// or below it.
    static Ref<TowerModel> FloorRowAtOrBelow(int floor);
    Ref<TowerModel> shownFloor() const { return _model; }
    /// The top three of the sky tower's ranking.
    void BuildRanking();

private:
    void BuildSeasonTimer();
    void OnTickSeasonTimer();
    void BuildBossInfo();
    void BuildTicket();
    void BuildSeasonRewardPopup();
    void BattleStart();
    void AfterStart();
    Ref<TowerModel> _model;
    Ref<TowerBossModel> _bossModel;
    foundation::RemainTimer _seasonTimer;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

}  // namespace features
