/*
 * Runs the arena page: a header with tickets, season time and the player's standing, above three
 * tabs for opponents, records and rankings. Activation fills the header, opens the last season's
 * podium or leaves it waiting for a tutorial, and subscribes to the battle messages; deactivation
 * stops the timers and takes the subscriptions back. The opponents panel belongs to the page,
 * while the other two are made when their tab is first turned on. Replies and messages redraw the
 * header from ArenaDataSet, so no copy of the figures is kept here.
 */
#include "features/social/arena/screens/PageArena.h"

#include <any>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/ShopTables.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/story/logic/TutorialLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/PanelOnDemand.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {
// The pointer form of any_cast gives null on a type mismatch instead of throwing, and it converts
// nothing: an int 2 read as a float yields the fallback. An empty list does the same, which lets
// onActivate call the handlers with {} to reset them.
template <class T>
T firstArg(const MM::Args& args, T fallback) {
    if (args.empty()) return fallback;
    if (auto* v = std::any_cast<T>(&args.front())) return *v;
    return fallback;
}
}  // namespace

// Speed scales the time added, not the sine itself, so a change of speed alters the tempo without
// a jump in the pose. The angle stays within 12 degrees either way and the size between 0.92 and
// 1.08, beating twice for each full sway.
void ArenaSkipAnim::update() {
    // A swing of the swords: a slow sway and a beat of the size.
    _t += engine::Time::deltaTime * speed;
    auto& o = gameObject();
    o.setLocalEulerAngles({0, 0, 12.0f * std::sin(_t * 3.0f)});
    float s = 1.0f + 0.08f * std::sin(_t * 6.0f);
    o.setLocalScale({s, s, 1});
}

void PageArena::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _seasonRewardInfoBtn->onClick.add(*this, [this] { OnClickSeasonRewardInfoBtn(); });
    _shopTokenBtn->onClick.add(*this, [this] { OnClickShopTokenBtn(); });
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _buyTicketBtn->onClick.add(*this, [this] { OnClickBuyTicketBtn(); });
    // The panel is created before the toggle gets its listener, because that listener activates
    // the panel.
    _seedPanel->onCreate();
    _seedToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSeedToggle(on); });
    _recordToggle->onValueChanged.add(*this, [this](bool on) { OnChangeRecordToggle(on); });
    _rankingToggle->onValueChanged.add(*this, [this](bool on) { OnChangeRankingToggle(on); });
    _formationBtn->onClick.add(*this, [this] { OnClickFormationBtn(); });
    _DefenseFormationBtn->onClick.add(*this, [this] { OnClickDefenseFormationBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _ticketTimer.setTickCallback([this] { OnTickTicketTimer(); });
    _ticketTimer.setCompleteCallback([this] { OnCompleteTicketTimer(); });
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    // At zero the last text stays; with the game away past the end that text is of the last second drawn before,
    // days off, so the end draws it once more.
    _seasonTimer.setCompleteCallback([this] { OnTickSeasonTimer(); });
}

void PageArena::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    BuildTicket();
    BuildSeasonTime();
    BuildUserInfo();
    // Empty arguments put the skip screen away and set the animation back to speed 1, in case an
    // earlier visit ended in the middle of a skip.
    BuildSkipScreen({});
    SkipAnimSpeed({});
    _waitingTutorial = false;
    if (ArenaDataSet::prevSeasonData) {
        int tutorial = TutorialManager::GetTutorialMeta(UI::Type::Arena);
        // A tutorial id of 0 means the page has none. With none, or one already seen, the podium
        // opens at once; otherwise it waits for the message that a tutorial has ended, so the two
        // do not overlap.
        if (tutorial != 0 && !ContentsDataSet::IsTutorialAlreadyView(tutorial)) {
            _waitingTutorial = true;
            MM::sub(MMKey::TutorialEnd, this, &PageArena::ShowChampionPopup);
        } else {
            ShowChampionPopup({});
        }
    }
    setBlockBack(false);
    MM::sub(MMKey::ArenaBattleDirection, this, &PageArena::SetBlockBack);
    MM::sub(MMKey::ArenaBattleSkipComplete, this, &PageArena::AfterBattleSkip);
    MM::sub(MMKey::ArenaBattleSkipping, this, &PageArena::BuildSkipScreen);
    MM::sub(MMKey::ArenaBattleAnimSpeed, this, &PageArena::SkipAnimSpeed);
}

void PageArena::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    // With the toggle already on there is no change for its listener to react to, so the panel is
    // shown and filled directly. Otherwise turning the toggle on does the same through
    // OnChangeSeedToggle.
    if (_seedToggle->isOn()) {
        _seedPanel->gameObject().setActive(true);
        _seedPanel->onActivate(nullptr);
    } else
        _seedToggle->setOn(true);
}

void PageArena::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    _seedPanel->onDeactivate();
    // The record and ranking panels exist only once their tab has been opened, so either handle
    // may be empty.
    if (auto* panel = _recordPanel.tryGet()) panel->onDeactivate();
    if (auto* panel = _rankingPanel.tryGet()) panel->onDeactivate();
    _ticketTimer.tickOff();
    _seasonTimer.tickOff();
    MM::unsub(MMKey::ArenaBattleDirection, this, &PageArena::SetBlockBack);
    MM::unsub(MMKey::ArenaBattleSkipComplete, this, &PageArena::AfterBattleSkip);
    MM::unsub(MMKey::ArenaBattleSkipping, this, &PageArena::BuildSkipScreen);
    MM::unsub(MMKey::ArenaBattleAnimSpeed, this, &PageArena::SkipAnimSpeed);
    // The page can be left while the podium still waits for the tutorial; without this it could
    // open over another screen.
    MM::unsub(MMKey::TutorialEnd, this, &PageArena::ShowChampionPopup);
    _waitingTutorial = false;
}

// At the cap, or without player data, no ticket is on its way, so the countdown is hidden and the
// timer is not set. Below it the timer ends one tick after the last update: 1,000 plus a tick of
// 600 gives 1,600.
void PageArena::BuildTicket() {
    auto p = PlayerArena();
    auto c = ArenaDataSet::GetArenaConstModel();
    int held = p ? p->ticket_count : 0, cap = c ? c->max_ticket : 0;
    _ticketText->setText(std::to_string(held) + " / " + ZUtil::commaNotation(cap));
    if (!p || p->IsMaxTicket()) {
        _ticketTimeText->gameObject().setActive(false);
        return;
    }
    _ticketTimeText->gameObject().setActive(true);
    _ticketTimer.setTime(p->ticket_update_at + (c ? c->ticket_tick : 0));
    // Draws the countdown now, so the text does not show an old value until the first tick. The
    // timer must be set before, as the text is made from its end time.
    OnTickTicketTimer();
}

void PageArena::OnTickTicketTimer() {
    _ticketTimeText->setText(
        Locale::getValue("ENGINE.METAL_CHARGE_TIME_LEFT",
                         TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _ticketTimer.end_time())));
}

// Closes the loop of the ticket timer: the info reply leads to BuildTicket, which aims the timer
// at the next ticket or hides the countdown at the cap.
void PageArena::OnCompleteTicketTimer() {
    ArenaLogic::Info([this] { AfterInfo(); });
}

void PageArena::AfterInfo() { BuildTicket(); }

void PageArena::BuildSeasonTime() {
    auto s = ArenaSeason();
    if (!s || s->isSeasonClosed()) {
        // The timer is stopped before the text is set, since a later tick would write the
        // remaining time over it.
        _seasonTimer.tickOff();
        _seasonTimeText->setText(Locale::get("WORLDMAP.BATTLE_PAYING"));
        return;
    }
    _seasonTimer.setTime(s->close_at);
    OnTickSeasonTimer();
}

// Without a season, or with a closing time below 1, the text is made for zero seconds left instead
// of from an end time of 0.
void PageArena::OnTickSeasonTimer() {
    auto s = ArenaSeason();
    int64_t closeAt = s && s->close_at >= 1 ? s->close_at : 0;
    std::string left = closeAt > 0 ? TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, closeAt)
                                   : TimeControl::GetTotalSecondsTimeStr(TimeStrType::d_HH_mm_ss, 0);
    _seasonTimeText->setText(Locale::getValue("RAID.LIMIT_TIME", left));
}

// Gives a percentage: 30 wins and 10 losses make 75. With no battles it is 0, which avoids a
// division by zero, and the casts keep the integer division from cutting the ratio to 0 or 1.
float PageArena::VictoryRate(int wins, int losses) {
    return wins + losses > 0 ? static_cast<float>(wins) / static_cast<float>(wins + losses) * 100.0f : 0.0f;
}

void PageArena::BuildUserInfo() {
    auto p = PlayerArena();
    int league = p ? p->league_id : 0;
    ArenaDataSet::ShowLeagueIcon(*_leagueImage, league);
    _leagueNameText->setText(ArenaDataSet::GetLeagueName(league));
    _rankingText->setText(p ? p->getRankingStr() : "-");
    _winText->setText(ZUtil::commaNotation(p ? p->atk_win : 0));
    _winStreakText->setText(ZUtil::commaNotation(p ? p->cur_streak_win : 0));
    _victoryRateText->setText(ZUtil::commaNotationPercent(VictoryRate(p ? p->atk_win : 0, p ? p->atk_lose : 0), 2));
    std::string score = ArenaDataSet::GetScoreStr(p ? p->score : 0);
    // A negative value means there is no next league to aim for, and the score then stands alone.
    // A requirement of 1,500 adds " / 1,500" after it.
    int next = p ? p->NextLeagueRequiredPoint() : -1;
    if (next >= 0) score += " / " + ZUtil::commaNotation(next);
    _scoreText->setText(score);
}

// Counts in lots of five tickets. With a cap of 20 and 5 bought, (20 - 5) / 5 gives 3 and 20 / 5
// gives 4, so the text ends in "3 / 4". Integer division drops a started lot: with 7 bought, 13 /
// 5 leaves 2.
std::string PageArena::GetBuyChanceText() {
    auto p = PlayerArena();
    auto c = ArenaDataSet::GetArenaConstModel();
    int cap = c ? c->max_buy_ticket_count : 0, bought = p ? p->buy_ticket_count : 0;
    return Locale::get("COMMON.REMAINING") + " " + ZUtil::commaNotation((cap - bought) / 5) + " / " +
           ZUtil::commaNotation(cap / 5);
}

void PageArena::OnClickBuyTicketBtn() {
    auto p = PlayerArena();
    auto c = ArenaDataSet::GetArenaConstModel();
    if (!c) return;
    auto cash = PlayerDataSet::playerCash();
    // The purchase allowed is decided as the popup opens; confirming again reads the same choice.
    std::function<void()> confirm;
    // Once the purchase limit is reached the popup still opens, but confirming only plays a toast
    // and sends no request.
    if (p && p->buy_ticket_count < c->max_buy_ticket_count) {
        int count = c->max_ticket;
        confirm = [this, count] { BuyTicketLogic(count); };
    } else {
        confirm = [] { UIManager::playToast(Locale::get("SERVER_lack_count")); };
    }
    // The price shown is that of five tickets: at a cost of 30 each it reads 150.
    UIManager::show(UI::Type::CommonPopupPay,
                    PopupCommonPay::MakeParam(Locale::get("ARENA.TICKET_BUY"), foundation::ResultItem::Target::Cash,
                                              BBNumber(cash ? cash->totalCash() : 0), BBNumber(c->ticket_cost * 5),
                                              nullptr, confirm, GetBuyChanceText(), false));
}

// Runs from the pay popup's confirm button, with the count fixed when the popup opened. A count of
// 0 sends nothing, and too little cash leads to the purchase prompt instead of the request.
void PageArena::BuyTicketLogic(int count) {
    if (count == 0) return;
    // The pre-test is a fixed sum; the server checks the real price.
    if (!PlayerDataSet::isCashEnough(100)) {
        UIManager::showPurchaseInducement();
        return;
    }
    ArenaLogic::BuyTicket(
        count, [this](const std::vector<foundation::ResultItemRef>& lines) { AfterBuyTicket(lines); },
        [this] {
            // The purchase was opened on a balance and a count that may be past: it closes on the servers' tickets.
            UIManager::hide(UI::Type::CommonPopupPay);
            BuildTicket();
        });
}

void PageArena::AfterBuyTicket(const std::vector<foundation::ResultItemRef>& lines) {
    BuildTicket();
    // The pay popup can stay open for another purchase, so its remaining count is renewed; the
    // instance is null if it has been closed meanwhile.
    if (PopupCommonPay::Instance) PopupCommonPay::Instance->SetChanceText(GetBuyChanceText());
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}

// Showing the screen goes through the loading manager, so the callback holds a handle and skips a
// screen that no longer exists when it runs. Hiding needs no loading and is done at once.
void PageArena::BuildSkipScreen(const MM::Args& args) {
    if (firstArg(args, false)) {
        auto screen = _skipScreen->handle();
        foundation::LoadingManager::startLoading(foundation::LoadingType::Common, [screen] {
            if (auto* s = screen.tryGet()) s->setActive(true);
        });
        foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
        return;
    }
    _skipScreen->setActive(false);
}

void PageArena::SkipAnimSpeed(const MM::Args& args) { _skipAnim->speed = firstArg(args, 1.0f); }

// The message carries a bool; without one the back action is released.
void PageArena::SetBlockBack(const MM::Args& args) { setBlockBack(firstArg(args, false)); }

void PageArena::ShowChampionPopup(const MM::Args&) {
    // The chain reads the season summary; once it is gone (seen, or dropped by a later reply) nothing opens. It
    // starts once: a second tutorial ending while it is under way would open the champions over the rewards.
    if (!ArenaDataSet::prevSeasonData) return;
    // Only the tutorial route has a subscription to drop. Called straight from onActivate, the
    // flag is false and the popup simply opens.
    if (_waitingTutorial) {
        _waitingTutorial = false;
        MM::unsub(MMKey::TutorialEnd, this, &PageArena::ShowChampionPopup);
    }
    UIManager::show(UI::Type::ArenaSeasonChampion);
}

// A battle skipped on this page changes tickets and standing without a new activation, so both
// parts of the header are redrawn here.
void PageArena::AfterBattleSkip() {
    BuildTicket();
    BuildUserInfo();
}

void PageArena::OnChangeSeedToggle(bool on) {
    // The object is made active before the panel is filled, and hidden before the panel is
    // deactivated, the same order switchPanel keeps.
    _seedPanel->gameObject().setActive(on);
    if (on)
        _seedPanel->onActivate(nullptr);
    else
        _seedPanel->onDeactivate();
}

namespace {
/// A tab's panel made on demand: shown and filled when its tab turns on (made then if it is the first time), hidden
/// when it turns off.
template <class Panel>
void switchPanel(engine::Handle<Panel>& held, const char* layout, engine::GameObject& root, bool on) {
    // Turning off a tab that was never opened finds no panel and makes none.
    if (!on) {
        if (auto* panel = held.tryGet()) {
            panel->gameObject().setActive(false);
            panel->onDeactivate();
        }
        return;
    }
    // The callback creates the panel when it is first made; later calls reuse the one in the
    // handle. If no panel comes back, nothing is shown.
    if (auto* panel = foundation::panelOnDemand(held, layout, root, [](Panel& made) { made.onCreate(); })) {
        panel->gameObject().setActive(true);
        panel->onActivate(nullptr);
    }
}
}  // namespace

void PageArena::OnChangeRecordToggle(bool on) { switchPanel(_recordPanel, "arena/Panel-ArenaRecord", *_panelRoot, on); }

void PageArena::OnChangeRankingToggle(bool on) {
    switchPanel(_rankingPanel, "arena/Panel-ArenaRanking", *_panelRoot, on);
}

// Attack and defence share one editor page, and the party type in the param tells it which of the
// two to edit.
void PageArena::OnClickFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::Arena), true);
}

void PageArena::OnClickDefenseFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::ArenaDefense), true);
}

void PageArena::OnClickShopTokenBtn() {
    // The token shop is opened from the callback, once the shop data has been asked for, not
    // straight from the tap.
    ShopLogic::Page([this] { AfterOnClickShopTokenBtn(); });
}

void PageArena::AfterOnClickShopTokenBtn() {
    UIManager::show(UI::Type::ShopToken, PageShopToken::MakeParam(ShopTokenType::Arena), true);
}

void PageArena::OnClickSeasonRewardInfoBtn() { UIManager::show(UI::Type::ArenaSeasonRewardInfo); }

void PageArena::OnClickInfoBtn() { UIManager::show(UI::Type::ToastInfoArenaAbility); }

}  // namespace features
