#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/events/daily/screens/PopupPayAdv.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/UIButtonUtil.h"

namespace features {

/// The mine's button on the world map: the tickets held and the bonus-day mark.
class ObjWorldmapMagiciteMine : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapMagiciteMine)
public:
    VIEW_OPTIONAL(engine::GameObject, _dailyBonusObj);
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

/// The magicite mine in its lobby: the stage chosen with two arrows among those the player may fight, what it pays
/// (the most magicite, its base and the first-clear cash), the tickets with their daily refill and their purchase,
/// the party, the reward kinds, the start and the sweep of a cleared stage.
class PageMagiciteMine : public PageWorldmapContents, public PopupPayAdv::IPopupPayAdv {
    COMPONENT(PageMagiciteMine)
public:
    static constexpr int PACKAGE_ID = 3033;

    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Button, _eventBoostBtn);
    VIEW(engine::Button, _rewardInfoBtn);
    VIEW_OPTIONAL(engine::Button, _dailyRewardBtn);
    VIEW_OPTIONAL(engine::Label, _dailyRewardText);
    VIEW_OPTIONAL(engine::GameObject, _dailyRewardRedDotObj);
    VIEW_OPTIONAL(engine::Button, _levelTowerBtn);
    VIEW(SlotResultRewardBtn, _clearRewardSlot);
    VIEW(SlotResultRewardBtn, tTxt_InitialReward);
    VIEW(SlotResultRewardBtn, _firstRewardSlot);
    VIEW(engine::GameObject, _firstRewardGetObj);
    VIEW(engine::Label, _ticketText);
    VIEW(engine::Label, _ticketTimeText);
    VIEW(engine::Button, _buyTicketBtn);
    VIEW(engine::GameObject, _advBuyReddot);
    VIEW(engine::Button, _prevStageBtn);
    VIEW(UIButtonUtil, _nextStageBtn);
    VIEW(engine::Label, _stageText);
    VIEW(engine::Button, _startBtn);
    VIEW(UIButtonUtil, _sweepBtn);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::GameObject, _dailyBonusObj);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickStartBtn() override;

    void BuildEvent();
    void BuildTicket();
    void OnCompleteTicketTimer();
    void BuildDailyBonus();
    void BuildAdvBuyReddot();
    void BuildStageList();
    /// A move of the stage selector: right only to a stage the player may choose, else back with a toast.
    void BuildStageInfo(bool isMoveRight);
    void BuildInfo();
    void BuildDailyRewardText();
    void BuildDailyRewardRedDot();
    void OnClickSweepBtn();
    void OnClickShopBtn();

    engine::Ref<PlayerMagiciteMine> PlayerMagiciteMine() const { return MagiciteMineDataSet::GetPlayerMagiciteMine(); }
    int CurrentStage() const;
    engine::Ref<MagiciteMineStageModel> StageModel() const {
        return MagiciteMineDataSet::GetStageModel(CurrentStage());
    }
    engine::Ref<ShopInAppModel> PackageModel() const { return InAppDataSet::GetInAppModel(PACKAGE_ID); }

    // The buy-tickets popup's questions.
    foundation::ResultItem::Target PayCostType() const override { return foundation::ResultItem::Target::Cash; }
    std::string DescText() const override;
    int32_t PayCurrentValue() const override;
    int AdvRemainCount() const override;
    int AdvTotalCount() const override;
    int PayRemainCount() const override;
    int PayTotalCount() const override;
    int32_t PayCost() const override;
    void AdvCb(std::function<void()> refresh) override { OnClickAdvBtn(std::move(refresh)); }
    void PayCb(std::function<void()> refresh) override { OnClickPayBtn(std::move(refresh)); }
    void OnClickAdvBtn(std::function<void()> refresh);
    void OnClickPayBtn(std::function<void()> refresh);

private:
    void StartBattle();
    void OnTicketChanged();
    UITicketTimer _ticketTimer;
    std::unique_ptr<LinkedListMove<int>> _stageListMove;
    std::vector<int> _stageNumbers;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    std::function<void()> _afterAdvCb, _afterPayCb;
};

/// How many runs of a cleared stage to sweep, each for a ticket; once the sweep bonus is open, a doubled or tripled
/// run also takes that many sweep bonus tickets.
class PopupMagiciteMineSweep : public PopupCountSweep {
    COMPONENT(PopupMagiciteMineSweep)
public:
    VIEW_OPTIONAL(UIObjEnum, _sweepBonusTicketEnum);
    VIEW(engine::GameObject, _sweepTicketCountObj);
    VIEW(engine::Label, _sweepTicketCountText);
    VIEW(engine::GameObject, _toggleObj);
    VIEW(engine::Toggle, _doubleToggle);
    VIEW(engine::Toggle, _tripleToggle);

    static ParamRef MakeParam(int stage);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

    foundation::ResultItem::Target TicketTarget() const override { return foundation::ResultItem::Target::MineTicket; }
    int HeldTickets() const override;
    int MaxCount() const override;
    void SendSweep(int count, std::function<void(Rewards)> done) override;
    void AfterChangeSlider() override;
    void SetSweepType();
    void OnChangeMultiplyToggle();
    /// The bonus tickets one run takes in the chosen mode; 0 in the normal one.
    int PerRun() const;
    MagiciteMineDataSet::SweepBonusType sweepType() const { return _sweepType; }

private:
    int _stage = 0;
    MagiciteMineDataSet::SweepBonusType _sweepType = MagiciteMineDataSet::SweepBonusType::Normal;
};

/// The kinds the mine pays: magicite and cash.
class PopupMagiciteMineReward : public UIBase {
    COMPONENT(PopupMagiciteMineReward)
public:
    VIEW(SlotResultRewardBtn, _magiciteSlot);
    VIEW(SlotResultRewardBtn, _cashSlot);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

/// The end of a mine fight, always as a win: the magicite and cash of the fight.
class PopupBattleResultMagiciteMine : public UIBattleResultBase {
    COMPONENT(PopupBattleResultMagiciteMine)
public:
    VIEW(engine::Button, _confirm);
    VIEW(SlotResultRewardAnim, _cashSlot);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

/// A stand-alone purchase of mine tickets, by video or by cash. No screen row names it: the page buys through the
/// shared buy-tickets popup.
class PopupMagiciteMinePay : public UIBase {
    COMPONENT(PopupMagiciteMinePay)
public:
    VIEW(UIObjEnum, _cashEnum);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::Button, _advBtn);
    VIEW(engine::Label, _advCountText);
    VIEW(engine::Button, _buyTicketBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _buyCountText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildCash();
    void BuildAdv();
    void BuildBuy();
    void OnClickAdvBtn();
    void OnClickBuyBtn();
};

}  // namespace features
