/*
 * Runs the magicite mine's screens: the world-map button, the lobby page, the sweep popup, the
 * reward popups and a stand-alone ticket purchase. The screens fetch the player's mine record
 * afresh when they need it and treat a null one as no tickets and no cleared stage. On the page,
 * the stage selector is the source of truth: its moves go through BuildStageInfo, which accepts
 * the stage or steps back, and BuildInfo then draws whatever CurrentStage returns. Tickets are
 * redrawn by messages subscribed in onActivate and dropped in onDeactivate. Server actions go
 * through MagiciteMineLogic, whose callbacks redraw the counts. A fight ends in the result popup,
 * which reads the shared BattleRewardList and leads back to the lobby.
 */
#include "features/contents/dungeons/screens/PageMagiciteMine.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/logic/MagiciteMineLogic.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/platform/ads/AdsManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// Gives zero while there is no player cash record, so a caller can draw the value without a check
// of its own.
BBNumber totalCash() {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : BBNumber::Zero;
}

// A null line means there is nothing to show, so no popup opens. It uses no screen's state, which
// lets purchase callbacks call it even after the screen that started them is gone.
void showGained(const foundation::ResultItemRef& line, bool isAdv) {
    if (!line) return;
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, isAdv));
}

}  // namespace

// ---- the world-map button ----

void ObjWorldmapMagiciteMine::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::MagiciteMine);
}

// The bonus-day mark is optional in the layout, hence the check before it is set.
void ObjWorldmapMagiciteMine::BuildInfo() {
    BuildTicket();
    _typeSetting->active(1);
    if (_dailyBonusObj) _dailyBonusObj->setActive(MagiciteMineDataSet::IsBonusDay());
}

void ObjWorldmapMagiciteMine::BuildTicket() {
    if (!_ticketText) return;
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    _ticketText->setText(ZUtil::commaNotation(mine ? mine->ticket : 0));
}

// The base handler runs first, even for a locked mine. The lock is then tested here, and a locked
// mine ends in the toast without entering.
void ObjWorldmapMagiciteMine::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    MagiciteMineLogic::EnterMagiciteMine();
}

// ---- the page ----

void PageMagiciteMine::onCreate() {
    PageWorldmapContents::onCreate();
    // Must exist before the home button is bound, since that handler dereferences it without a
    // check.
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _eventBoostBtn->onClick.add(*this, [this] { OnClickEventBoostBtn(); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::MagiciteMine), true); });
    _shopBtn->onClick.add(*this, [this] { OnClickShopBtn(); });
    _rewardInfoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::MagiciteMineReward); });
    if (_dailyRewardBtn) {
        _dailyRewardBtn->gameObject().setActive(true);
        // The claim answers later, when the page may no longer exist. The callback therefore holds
        // a handle and not the page itself, and tryGet turns a late answer into a no-op.
        auto self = handle<PageMagiciteMine>();
        _dailyRewardBtn->onClick.add(*this, [self] {
            LevelTowerLogic::ClaimDailyChest([self] {
                if (auto* page = self.tryGet()) {
                    page->BuildDailyRewardText();
                    page->BuildDailyRewardRedDot();
                }
            });
        });
    }
    if (_levelTowerBtn) _levelTowerBtn->onClick.add(*this, [] { LevelTowerLogic::EnterLevelTower(); });
    // The page passes itself because it implements IPopupPayAdv: the popup asks it for costs and
    // remaining counts, and returns the clicks through AdvCb and PayCb.
    _buyTicketBtn->onClick.add(*this,
                               [this] { UIManager::show(UI::Type::PayAdv, PopupPayAdv::MakeParam(*this, *this)); });
    _sweepBtn->onClick().add(*this, [this] { OnClickSweepBtn(); });
    _startBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _clearRewardSlot->OnCreate();
    tTxt_InitialReward->OnCreate();
    _firstRewardSlot->OnCreate();
    _ticketTimer.setCompleteCallback([this] { OnCompleteTicketTimer(); });
    // Filled before the selector is built, because the selector receives this vector's address and
    // the first stage as its starting value.
    for (auto& row : MagiciteMineDataSet::GetStageModelList()) _stageNumbers.push_back(row->stage);
    // The selector keeps no stage rules of its own: a move calls BuildStageInfo, which decides
    // whether the stage may stay selected. An empty table gives it no starting value, and
    // CurrentStage then falls back to 1.
    _stageListMove = std::make_unique<LinkedListMove<int>>(
        false, [this](bool right) { BuildStageInfo(right); }, _prevStageBtn.get(), &_nextStageBtn->button(),
        &_stageNumbers, _stageNumbers.empty() ? std::nullopt : std::optional<int>(_stageNumbers.front()));
}

// The order matters: the stage list is brought up to date before BuildStageList picks a stage from
// it, and BuildInfo follows because it draws the picked stage. BuildInfo is also called directly
// here because BuildStageList returns early when there are no stages.
void PageMagiciteMine::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    // The stage list follows the tables, which a new login may have replaced.
    std::vector<int> stages;
    for (auto& row : MagiciteMineDataSet::GetStageModelList()) stages.push_back(row->stage);
    if (stages != _stageNumbers) {
        _stageNumbers = std::move(stages);
        // The selector must be told of the new content, since the value it holds may belong to a
        // stage that is no longer in the list.
        _stageListMove->SetData(&_stageNumbers,
                                _stageNumbers.empty() ? std::nullopt : std::optional<int>(_stageNumbers.front()));
    }
    // The way into the level tower shows once the level tower is open to the player: a locked content is entered from
    // nowhere else, and its own button on the world map answers a tap with the lock's toast.
    if (_levelTowerBtn) _levelTowerBtn->gameObject().setActive(ContentsDataSet::IsLevelTowerUnlock());
    BuildEvent();
    BuildTicket();
    BuildDailyBonus();
    BuildAdvBuyReddot();
    BuildStageList();
    BuildInfo();
    BuildDailyRewardText();
    BuildDailyRewardRedDot();
    // Both subscriptions need their matching unsub in onDeactivate, with the same key and method.
    // One added here and forgotten there would leave the page subscribed while it is inactive.
    MM::sub(MMKey::ChangeMagiciteMineTicket, this, &PageMagiciteMine::OnTicketChanged);
    MM::sub(MMKey::ShopInAppRefresh, this, &PageMagiciteMine::BuildDailyBonus);
}

void PageMagiciteMine::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    MM::unsub(MMKey::ChangeMagiciteMineTicket, this, &PageMagiciteMine::OnTicketChanged);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PageMagiciteMine::BuildDailyBonus);
}

// A changed ticket record can alter both the count and whether a video purchase is still possible,
// so the two are redrawn together.
void PageMagiciteMine::OnTicketChanged() {
    BuildTicket();
    BuildAdvBuyReddot();
}

// Falls back to stage 1 while the selector does not exist yet or has no current value, so callers
// always get a number but must still expect that it has no table row.
int PageMagiciteMine::CurrentStage() const {
    return _stageListMove && _stageListMove->hasCurrent() ? _stageListMove->CurrentValue() : 1;
}

void PageMagiciteMine::BuildEvent() {
    _eventBoostBtn->gameObject().setActive(EventDataSet::IsEventBoostActive(EventBoostType::MagiciteDungeonBonus));
}

// Draws the count and decides about the countdown. Without a record it shows 0 and stops the
// timer; below the cap it starts the timer from the record's ticket_update_at.
void PageMagiciteMine::BuildTicket() {
    auto mine = PlayerMagiciteMine();
    _ticketText->setText(ZUtil::commaNotation(mine ? mine->ticket : 0));
    if (!mine) {
        _ticketTimer.Stop();
        return;
    }
    // At the cap the refill adds no ticket, so no countdown is shown for it; one already running goes on, since the
    // refill still starts the day's purchases and videos again.
    if (mine->IsMaxTicket()) {
        _ticketTimeText->setText("");
        return;
    }
    _ticketTimer.Start(*_ticketTimeText, mine->ticket_update_at, UITicketTimer::PastEnd::Drawn);
}

// The record is updated before the redraw, so that BuildTicket reads the refreshed count and time
// and can start the next countdown from them.
void PageMagiciteMine::OnCompleteTicketTimer() {
    if (auto mine = PlayerMagiciteMine()) mine->UpdateTicket();
    BuildTicket();
}

// The bonus mark and the shop button share one condition: outside a bonus day the package cannot
// be opened from this page. It also runs on ShopInAppRefresh, not just on activation.
void PageMagiciteMine::BuildDailyBonus() {
    bool bonus = MagiciteMineDataSet::IsBonusDay();
    _dailyBonusObj->setActive(bonus);
    _shopBtn->gameObject().setActive(bonus);
}

void PageMagiciteMine::BuildAdvBuyReddot() {
    auto mine = PlayerMagiciteMine();
    _advBuyReddot->setActive(mine && mine->CanBuyTicketAdv());
}

// Picks the stage to open on: the one after the last cleared if it exists and the player's level
// reaches it, otherwise the last cleared. With stage 5 cleared, that is 6 when its row's
// unlock_level is met, and 5 when it is not or when 5 is the last stage. With nothing cleared it
// is 1.
void PageMagiciteMine::BuildStageList() {
    if (_stageNumbers.empty()) return;
    auto mine = PlayerMagiciteMine();
    int cleared = mine ? mine->stage : 0;
    int first = 1;
    if (cleared > 0) {
        auto next = MagiciteMineDataSet::GetStageModel(cleared + 1);
        first = next && DungeonsUtil::PlayerLevel() >= next->unlock_level ? cleared + 1 : cleared;
    }
    // The chosen number may have no row, for instance when the table does not begin at 1. The
    // list's first stage is then used, so that the selector is given a stage that exists.
    if (!MagiciteMineDataSet::GetStageModel(first)) first = _stageNumbers.front();
    _stageListMove->SetFirst(first);
}

// A move to the left is accepted unchecked. A move to the right must pass two tests: at most one
// stage beyond the last cleared, and the player's level at or above the row's unlock_level. With
// stage 3 cleared, 4 passes if the level suffices, while 5 is refused because 5 is not less than 3
// + 2.
void PageMagiciteMine::BuildStageInfo(bool isMoveRight) {
    if (!isMoveRight) {
        BuildInfo();
        return;
    }
    auto mine = PlayerMagiciteMine();
    int cleared = mine ? mine->stage : 0;
    auto row = StageModel();
    int stage = CurrentStage();
    if (stage < cleared + 2 && row && DungeonsUtil::PlayerLevel() >= row->unlock_level) {
        BuildInfo();
        return;
    }
    // The uncleared stage is reported before the level, so a stage that fails both tests shows the
    // toast about clearing. The other toast names the level needed, or 0 if the stage has no row.
    if (stage >= cleared + 2)
        UIManager::playToast(Locale::get("MAGICITEMINE.MUST_CLEAR_BEFORE"));
    else
        UIManager::playToast(
            Locale::getValue("MAGICITEMINE.LOCKED", ZUtil::commaNotation(row ? row->unlock_level : 0)));
    // Back to the stage before, selected as any stage is, so that it is checked in turn; the first stage has none,
    // and the content's unlock keeps the player from it.
    if (stage != _stageNumbers.front()) _stageListMove->SetFirst(stage - 1);
}

// Draws the selected stage without judging whether it may be selected. The first-clear cash comes
// from the constants and is the same for all stages, while the two magicite amounts depend on the
// stage.
void PageMagiciteMine::BuildInfo() {
    int stage = CurrentStage();
    auto mine = PlayerMagiciteMine();
    bool cleared = mine && mine->IsAlreadyClearStage(stage);
    _clearRewardSlot->BuildInfo(Target::Magicite, 0, MagiciteMineDataSet::GetMaxRewardMagicite(stage));
    tTxt_InitialReward->BuildInfo(Target::Magicite, 0, MagiciteMineDataSet::GetBaseReturnMagicite(stage));
    _firstRewardSlot->BuildInfo(Target::Cash, 0, BBNumber(MagiciteMineDataSet::GetConstModel()->first_clear_cash));
    _firstRewardGetObj->setActive(cleared);
    _stageText->setText(ZUtil::commaNotation(stage));
    // The next arrow and the sweep button follow the same flag: until the shown stage is cleared,
    // neither is enabled. The checks in BuildStageInfo and OnClickSweepBtn still stand behind
    // them.
    _nextStageBtn->EnableSettingActive(cleared);
    _sweepBtn->EnableSettingActive(cleared);
}

void PageMagiciteMine::BuildDailyRewardText() {
    if (!_dailyRewardText) return;
    auto chests = LevelTowerDataSet::getMagiciteChestInfo();
    _dailyRewardText->setText(chests ? Locale::format(Locale::get("LEVEL_TOWER.MAGICITE_CHEST_LIMIT", "{0}"),
                                                      {ZUtil::commaNotation(chests->daily_limit)})
                                     : std::string());
}

// Two conditions must hold: the level tower is unlocked and its chest reports a red dot. A waiting
// chest is thus not advertised to a player who has not reached the tower.
void PageMagiciteMine::BuildDailyRewardRedDot() {
    if (_dailyRewardRedDotObj)
        _dailyRewardRedDotObj->setActive(ContentsDataSet::IsLevelTowerUnlock() &&
                                         LevelTowerDataSet::HasMagiciteChestRedDot());
}

// A package that is missing gets the same toast as one whose purchases are used up.
void PageMagiciteMine::OnClickShopBtn() {
    auto package = PackageModel();
    if (package && InAppDataSet::IsRemainBuyCount(*package))
        InAppLogic::ShowPopupShopInAppPurchase(package);
    else
        UIManager::playToast(Locale::get("SERVER_inapp_buy_count_max"));
}

// The clear is tested before the tickets, so a player with neither is told about the stage. The
// popup receives the stage number as a parameter and does not follow later moves of the selector.
void PageMagiciteMine::OnClickSweepBtn() {
    int stage = CurrentStage();
    auto mine = PlayerMagiciteMine();
    if (!mine || !mine->IsAlreadyClearStage(stage)) {
        UIManager::playToast(Locale::get("SERVER_magicitemine_sweep_lock"));
        return;
    }
    if (mine->ticket < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_magicitemine_ticket"));
        return;
    }
    UIManager::show(UI::Type::MagiciteMineSweep, PopupMagiciteMineSweep::MakeParam(stage));
}

// A missing record counts as 0 tickets. StartBattle is handed over as a callback and reads the
// selected stage when it is called, not when the button is tapped.
void PageMagiciteMine::OnClickStartBtn() {
    auto mine = PlayerMagiciteMine();
    ContentLobby::StartWithTicket(*this, mine ? mine->ticket : 0, "SERVER_lack_magicitemine_ticket",
                                  PartyType::MagiciteMine, [this] { StartBattle(); });
}

// Of the three callbacks, the first leaves the page and switches combat to MagiciteReady, the
// second hands over to AfterStartFail, and the last redraws the ticket count. If there is no
// CombatMain instance, the page is still hidden but no state changes.
void PageMagiciteMine::StartBattle() {
    MagiciteMineLogic::BattleStart(
        CurrentStage(),
        [this] {
            setBlockBack(false);
            UIManager::hide(*this);
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::MagiciteReady);
        },
        [this] { AfterStartFail(); }, [this] { BuildTicket(); });
}

std::string PageMagiciteMine::DescText() const { return Locale::get("MAGICITEMINE.TICKET_BUY"); }

int32_t PageMagiciteMine::PayCurrentValue() const {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : 0;
}

// The limit minus the videos already used: with a limit of 3 and 1 used, 2 remain. Without a
// record the whole limit is reported.
int PageMagiciteMine::AdvRemainCount() const {
    auto mine = PlayerMagiciteMine();
    return MagiciteMineDataSet::GetConstModel()->buy_ticket_adv_count - (mine ? mine->buy_ticket_adv_count : 0);
}

int PageMagiciteMine::AdvTotalCount() const { return MagiciteMineDataSet::GetConstModel()->buy_ticket_adv_count; }

int PageMagiciteMine::PayRemainCount() const {
    auto mine = PlayerMagiciteMine();
    return MagiciteMineDataSet::MaxBuyTicketCount - (mine ? mine->buy_ticket_count : 0);
}

int PageMagiciteMine::PayTotalCount() const { return MagiciteMineDataSet::MaxBuyTicketCount; }

// Cost rows are looked up by the number of tickets already bought, counting from 0: after two
// purchases, row 2 prices the third. When that row does not exist, the last purchase's row is used
// so that a price can still be shown, and 0 is the final fallback.
int32_t PageMagiciteMine::PayCost() const {
    auto mine = PlayerMagiciteMine();
    auto row = MagiciteMineDataSet::GetBuyTicketModel(mine ? mine->buy_ticket_count : 0);
    if (!row) row = MagiciteMineDataSet::GetBuyTicketModel(MagiciteMineDataSet::MaxBuyTicketCount - 1);
    return row ? row->cost : 0;
}

// The popup's refresh is stored first, replacing that of an earlier click, because the answer
// comes after this method has returned. It is run after success and after failure, but not when
// the purchase is refused here. The purchase is sent from the video's callback, not before.
void PageMagiciteMine::OnClickAdvBtn(std::function<void()> refresh) {
    _afterAdvCb = std::move(refresh);
    auto mine = PlayerMagiciteMine();
    if (!mine || !mine->CanBuyTicketAdv()) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [this] {
            MagiciteMineLogic::BuyTicketAdv(
                [this](foundation::ResultItemRef line) {
                    showGained(line, true);
                    if (_afterAdvCb) _afterAdvCb();
                },
                [this] {
                    if (_afterAdvCb) _afterAdvCb();
                });
        },
        nullptr);
}

// Works like OnClickAdvBtn but sends the purchase at once, with no video in between. Cash is not
// compared with the price here; the check covers the record and CanBuyTicket.
void PageMagiciteMine::OnClickPayBtn(std::function<void()> refresh) {
    _afterPayCb = std::move(refresh);
    auto mine = PlayerMagiciteMine();
    if (!mine || !mine->CanBuyTicket()) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    MagiciteMineLogic::BuyTicket(
        [this](foundation::ResultItemRef line) {
            showGained(line, false);
            if (_afterPayCb) _afterPayCb();
        },
        [this] {
            if (_afterPayCb) _afterPayCb();
        });
}

// ---- the sweep ----

ParamRef PopupMagiciteMineSweep::MakeParam(int stage) {
    auto p = makeParam();
    p->set("stage", stage);
    return p;
}

void PopupMagiciteMineSweep::onCreate() {
    PopupCountSweep::onCreate();
    if (_sweepBonusTicketEnum) _sweepBonusTicketEnum->OnCreate(Target::MineSweepBonusTicket, false);
    // The handlers ignore the new value and read both toggles again, so one method covers
    // switching on, switching off and changing from one to the other.
    _doubleToggle->onValueChanged.add(*this, [this](bool) { OnChangeMultiplyToggle(); });
    _tripleToggle->onValueChanged.add(*this, [this](bool) { OnChangeMultiplyToggle(); });
}

// The popup starts in the normal mode on every activation, whatever was chosen before. The toggles
// are reset first, then the mode is read from them, and the slider is set last because MaxCount
// depends on that mode.
void PopupMagiciteMineSweep::onActivate(const ParamRef& param) {
    PopupCountSweep::onActivate(param);
    _stage = param ? param->getOr<int>("stage", 0) : 0;
    _doubleToggle->setOnSilently(false);
    _tripleToggle->setOnSilently(false);
    SetSweepType();
    bool bonusOpen = ContentsDataSet::IsContentsUnlock(ContentsType::MagiciteMineSweepBonus);
    _toggleObj->setActive(bonusOpen);
    _sweepTicketCountObj->setActive(bonusOpen);
    if (_sweepBonusTicketEnum) {
        _sweepBonusTicketEnum->gameObject().setActive(bonusOpen);
        auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
        _sweepBonusTicketEnum->BuildValue(BBNumber(mine ? mine->sweep_bonus_ticket : 0));
    }
    SetSlider();
}

int PopupMagiciteMineSweep::HeldTickets() const {
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    return mine ? mine->ticket : 0;
}

// The default branch covers the normal mode, where runs take no bonus tickets. Callers that divide
// by this value must handle 0.
int PopupMagiciteMineSweep::PerRun() const {
    auto& c = *MagiciteMineDataSet::GetConstModel();
    switch (_sweepType) {
        case MagiciteMineDataSet::SweepBonusType::Double:
            return c.sweep_bonus_ticket_double;
        case MagiciteMineDataSet::SweepBonusType::Triple:
            return c.sweep_bonus_ticket_triple;
        default:
            return 0;
    }
}

// Mine tickets limit the runs, and in a multiplied mode the bonus tickets do too. With 10 tickets,
// 7 bonus tickets and 2 per run, 7 / 2 rounds down to 3, so 3 runs are possible. A cost of 0 per
// run or a missing record gives 0 runs and avoids dividing by zero.
int PopupMagiciteMineSweep::MaxCount() const {
    int tickets = HeldTickets();
    if (tickets < 1 || _sweepType == MagiciteMineDataSet::SweepBonusType::Normal) return tickets;
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    int perRun = PerRun();
    int runs = perRun > 0 && mine ? mine->sweep_bonus_ticket / perRun : 0;
    return std::min(tickets, runs);
}

// Double is tested first and wins if both toggles are on; with neither on, the mode is normal.
void PopupMagiciteMineSweep::SetSweepType() {
    using T = MagiciteMineDataSet::SweepBonusType;
    _sweepType = _doubleToggle->isOn() ? T::Double : _tripleToggle->isOn() ? T::Triple : T::Normal;
}

void PopupMagiciteMineSweep::OnChangeMultiplyToggle() {
    SetSweepType();
    SetSlider();
}

// Shows the bonus tickets needed against those held: 3 runs at 2 each with 7 held reads 6/7. In
// the normal mode the first number is 0.
void PopupMagiciteMineSweep::AfterChangeSlider() {
    PopupCountSweep::AfterChangeSlider();
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    int held = mine ? mine->sweep_bonus_ticket : 0;
    _sweepTicketCountText->setText(ZUtil::commaNotation(Count() * PerRun()) + "/" + ZUtil::commaNotation(held));
}

void PopupMagiciteMineSweep::SendSweep(int count, std::function<void(Rewards)> done) {
    // After a failed sweep the tickets held are the servers' again: the count follows them.
    MagiciteMineLogic::Sweep(_stage, count, _sweepType, std::move(done), [this, life = lifetimeToken()] {
        // The answer can arrive after the popup is destroyed. The token is checked before any
        // member is touched.
        if (life.expired()) return;
        if (_ticketEnum) _ticketEnum->BuildValue(BBNumber(HeldTickets()));
        SetSlider();
    });
}

// ---- the reward kinds and the result ----

void PopupMagiciteMineReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _magiciteSlot->OnCreate();
    _cashSlot->OnCreate();
    // The slots show kinds without amounts, so they are filled once at creation and need no redraw
    // on activation.
    _magiciteSlot->BuildKind(Target::Magicite, 0);
    _cashSlot->BuildKind(Target::Cash, 0);
}

void PopupBattleResultMagiciteMine::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    // The slot may already have been set up by the time this runs, and isInit keeps it from being
    // created twice.
    if (!_cashSlot->isInit) _cashSlot->OnCreate();
}

void PopupBattleResultMagiciteMine::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    // The popup is kept between fights: a result that is not a win must not still show the last win's rewards.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _cashSlot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

// Both slots are hidden first because the list may lack either kind, and a slot appears only when
// its line is found. Null lines and other kinds are skipped. If a kind occurs twice, the later
// line replaces the earlier one, as amounts are not added up.
void PopupBattleResultMagiciteMine::BuildResultItem() {
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _cashSlot->gameObject().setActive(false);
    for (auto& line : MagiciteMineDataSet::BattleRewardList) {
        if (!line) continue;
        if (line->target == Target::Cash) {
            _cashSlot->BuildInfo(*line);
            _cashSlot->gameObject().setActive(true);
        } else if (line->target == Target::Magicite && _rewardSlot) {
            _rewardSlot->BuildInfo(*line);
            _rewardSlot->gameObject().setActive(true);
        }
    }
}

// Returns to the lobby in MagiciteReady, the same state StartBattle enters, with the mine page
// named as the screen to open.
void PopupBattleResultMagiciteMine::OnClickConfirmBtn() {
    UIManager::hide(*this);
    ContentLobby::Enter(GameMode::MagiciteReady, PartyType::MagiciteMine, UI::Type::MagiciteMine);
}

// ---- the stand-alone purchase ----

void PopupMagiciteMinePay::onCreate() {
    UIBase::onCreate();
    _cashEnum->OnCreate(Target::Cash, false);
    _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _advBtn->onClick.add(*this, [this] { OnClickAdvBtn(); });
    _buyTicketBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
}

// Draws everything before subscribing. Just the cash follows a message; the video and purchase
// counts are redrawn by the callbacks of their own purchases.
void PopupMagiciteMinePay::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildCash();
    BuildAdv();
    BuildBuy();
    MM::sub(MMKey::ChangeCash, this, &PopupMagiciteMinePay::BuildCash);
}

void PopupMagiciteMinePay::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeCash, this, &PopupMagiciteMinePay::BuildCash);
}

void PopupMagiciteMinePay::BuildCash() { _cashEnum->BuildValue(totalCash()); }

// The button's look follows CanBuyTicketAdv, while the text is computed from the counts. Without a
// record the button looks unusable, yet the text shows the full limit as remaining.
void PopupMagiciteMinePay::BuildAdv() {
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    int total = MagiciteMineDataSet::GetConstModel()->buy_ticket_adv_count;
    _advBtn->setUsableLook(mine && mine->CanBuyTicketAdv());
    int left = total - (mine ? mine->buy_ticket_adv_count : 0);
    _advCountText->setText(ZUtil::commaNotation(left) + "/" + ZUtil::commaNotation(total));
}

void PopupMagiciteMinePay::BuildBuy() {
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    int total = MagiciteMineDataSet::MaxBuyTicketCount;
    bool can = mine && mine->CanBuyTicket();
    _buyTicketBtn->setUsableLook(can);
    auto row = MagiciteMineDataSet::GetBuyTicketModel(mine ? mine->buy_ticket_count : 0);
    // Once the number bought has no cost row, the last purchase's price stays on the button.
    if (!row) row = MagiciteMineDataSet::GetBuyTicketModel(total - 1);
    _costText->setText(foundation::ResultItemUtil::getAmountStr(Target::Cash, int64_t(row ? row->cost : 0), true));
    // The test of can also protects the record, since can is false when mine is null. Whenever
    // buying is impossible, 0 is shown, even if the count alone would leave some.
    int left = can ? total - mine->buy_ticket_count : 0;
    _buyCountText->setText(ZUtil::commaNotation(left) + "/" + ZUtil::commaNotation(total));
}

void PopupMagiciteMinePay::OnClickAdvBtn() {
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    if (!mine || !mine->CanBuyTicketAdv()) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto life = lifetimeToken();
    // The reward is shown even if this popup has gone in the meantime, because showGained does not
    // need it. BuildAdv does, so the token is checked first. A failed purchase redraws the counts
    // as well.
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [this, life] {
            MagiciteMineLogic::BuyTicketAdv(
                [this, life](foundation::ResultItemRef line) {
                    showGained(line, true);
                    if (!life.expired()) BuildAdv();
                },
                [this, life] {
                    if (!life.expired()) BuildAdv();
                });
        },
        nullptr);
}

// Follows the same pattern as the video purchase: the gain is shown regardless, and the redraw
// happens only while the popup exists. The cash label is not touched here, as it follows the
// ChangeCash message.
void PopupMagiciteMinePay::OnClickBuyBtn() {
    auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    if (!mine || !mine->CanBuyTicket()) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto life = lifetimeToken();
    MagiciteMineLogic::BuyTicket(
        [this, life](foundation::ResultItemRef line) {
            showGained(line, false);
            if (!life.expired()) BuildBuy();
        },
        [this, life] {
            if (!life.expired()) BuildBuy();
        });
}

}  // namespace features
