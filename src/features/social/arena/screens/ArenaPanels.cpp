/*
 * Runs the arena page's panels: the opponents on offer with their refresh, the battle records and
 * the rankings. Candidate rows are filled by PanelArenaSeed from ArenaDataSet and hide more of the
 * opponent as the player's own score rises; the pattern a row settles on is passed to the line-up
 * popup, so both hide the same places. A battle start from either goes through startAgainst, whose
 * block on the back key lasts until a failure publishes false or the battle state takes over. The
 * record panel keeps its page number in step with two swipeable lists, and the ranking panel
 * rebuilds one scroll from whichever list is chosen.
 */
#include "features/social/arena/screens/ArenaPanels.h"

#include "engine/core/Random.h"
#include "engine/text/Markup.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {

void toast(const char* key) { UIManager::playToast(Locale::get(key)); }

/// The battle start shared by a candidate row and the line-up popup: an open place of the attack party asks first
/// (that path blocks nothing), otherwise the start goes out with the page's back key blocked.
void startAgainst(int targetId, std::function<void()> started, std::function<void()> failed) {
    // The targets and callbacks are captured by value, because the question popup may be answered
    // long after this function has returned.
    auto send = [targetId, started, failed] { ArenaLogic::Start(targetId, started, failed); };
    auto party = PartyDataSet::GetParty(PartyType::Arena);
    // Without an arena party at all there is nothing to ask about, and the start goes out
    // directly.
    if (party && party->IsEmptyHero()) {
        UIManager::showYesnoPopup(Locale::get("FORMATION.EMPTY_NOTICE"), send);
        return;
    }
    send();
    // The failed callback has to publish the same key with false, as both callers in the arena
    // screens do through AfterStartFail; otherwise the back key would stay blocked after a refused
    // start.
    MM::pub(MMKey::ArenaBattleDirection, MM::Args{true});
}

}  // namespace

void ArenaStartBattle(int targetId, std::function<void()> started, std::function<void()> failed) {
    startAgainst(targetId, std::move(started), std::move(failed));
}

// ---- candidates ----

int SlotArenaSeed::BlindLevel(int ownScore) {
    // The thresholds are inclusive and tested from the top down: 4000 gives 6, 3999 and 3200 give
    // 3, 3199 gives 0. In the other order 4000 would stop at 3.
    if (ownScore >= 4000) return 6;
    if (ownScore >= 3200) return 3;
    return 0;
}

// The pattern depends on nothing but player id and slot, so rebuilding the row hides the same
// places again. A fresh random draw would let repeated rebuilds uncover the whole party bit by
// bit.
std::string SlotArenaSeed::BlindPattern(int playerId, int slot) {
    static const std::array<std::string, 4> patterns{"012", "345", "024", "135"};
    // A generator of its own: reseeding the shared one would change every other draw of the game.
    engine::SeededRandom random(static_cast<uint64_t>(static_cast<int64_t>(playerId) + slot));
    // The drawn value indexes the table directly, so the range has to follow the table's size if
    // patterns are added or removed.
    return patterns[static_cast<size_t>(random.range(0, 4))];
}

// Walks the places once, with a cursor on the next digit to match, so the digits must be in
// ascending order. "024" over six places hides 0, 2 and 4; "20" would hide just 2, since place 0
// has passed by the time the cursor reaches its digit. An empty pattern hides nothing.
std::vector<bool> SlotArenaSeed::HiddenPlaces(const std::string& pattern, size_t count) {
    std::vector<bool> hidden(count, false);
    size_t cursor = 0;
    for (size_t p = 0; p < count; ++p)
        if (cursor < pattern.size() && pattern[cursor] == static_cast<char>('0' + p)) {
            hidden[p] = true;
            ++cursor;
        }
    return hidden;
}

// Click listeners belong here and not in OnActivate, which runs again on each rebuild of the offer
// and would add them anew.
void SlotArenaSeed::OnCreate() {
    CustomSlotInterface::OnCreate();
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _battleBtn->onClick.add(*this, [this] { OnClickBattleBtn(); });
}

void SlotArenaSeed::OnActivate(const ArenaTargetInfo& target, int blindNum, int slot) {
    _targetInfo = target;
    _blindNum = blindNum;
    _slot = slot;
    BuildInfo();
    if (_refreshObject) _refreshObject->setActive(false);
}

void SlotArenaSeed::BuildInfo() {
    // The row is refilled for new opponents, so the last pattern is dropped first. An empty
    // pattern is also how the line-up popup knows that nothing is hidden.
    _blindInfo.clear();
    if (_blindNum == 0) {
        _scoreText->setText(ArenaDataSet::GetScoreStr(_targetInfo.score));
        _nameText->setText(engine::markup::escapeLine(_targetInfo.name));
    } else {
        _scoreText->setText("-");
        _nameText->setText("???");
        // Level 3 hides a pattern drawn for this opponent, while the other non-zero level uses one
        // fixed entry for all opponents.
        _blindInfo = _blindNum == 3 ? BlindPattern(_targetInfo.playerId, _slot) : _blindList[4];
    }
    auto hidden = HiddenPlaces(_blindInfo, _thumbImageList.size());
    // Without a party view the expression yields a temporary empty list, which the const reference
    // keeps alive to the end of the method.
    const auto& views = _targetInfo.partyView ? _targetInfo.partyView->heroViewList : std::vector<Ref<PartyHeroView>>{};
    for (size_t p = 0; p < _thumbImageList.size(); ++p) {
        if (hidden[p]) {
            // A hidden place is built with -1 and an empty one with 0, so the two stay distinct
            // for the thumbnail.
            _thumbImageList[static_cast<long long>(p)].Build(-1, 0);
            continue;
        }
        auto view = p < views.size() ? views[p] : nullptr;
        _thumbImageList[static_cast<long long>(p)].Build(view ? view->hero_id : 0, view ? view->set_skin : 0);
    }
    // A player id of 0 marks an offer without an opponent. The click handlers test it again before
    // they act.
    _battleBtn->interactable = _targetInfo.playerId != 0;
    _infoBtn->interactable = _targetInfo.playerId != 0;
}

void SlotArenaSeed::OnClickInfoBtn() {
    if (_targetInfo.playerId == 0) return;
    // The pattern goes along with the target, as the popup derives its own hidden places from it.
    UIManager::show(UI::Type::ArenaBattleInfo, PopupArenaBattleInfo::MakeParam(_targetInfo, _blindInfo));
}

void SlotArenaSeed::OnClickBattleBtn() {
    if (_targetInfo.playerId == 0) return;
    BattleStart();
}

void SlotArenaSeed::BattleStart() {
    // The answer can arrive after the row is gone, so the callbacks hold a handle instead of this.
    auto self = handle<SlotArenaSeed>();
    startAgainst(
        _targetInfo.playerId,
        [self] {
            if (auto* s = self.tryGet()) s->AfterStart();
        },
        [self] {
            if (auto* s = self.tryGet()) s->AfterStartFail();
        });
}

void SlotArenaSeed::AfterStart() {
    platform::PluginManager::LogEvent("log_mode_Arena_combat", false);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::ArenaReady);
}

void SlotArenaSeed::AfterStartFail() { MM::pub(MMKey::ArenaBattleDirection, MM::Args{false}); }

// Reads the time from the player's record on each call instead of keeping a copy, so the buttons
// and the countdown follow a changed record. Without a record it is 0.
int64_t PanelArenaSeed::refreshAt() const {
    auto p = PlayerArena();
    return p ? p->target_refresh_at : 0;
}

void PanelArenaSeed::onCreate() {
    UIBase::onCreate();
    _refreshBtn->onClick.add(*this, [this] { OnClickRefreshBtn(); });
    _refreshWaitBtn->onClick.add(*this, [this] { OnClickRefreshWaitBtn(); });
    // The rows get their OnCreate from the panel, which connects their buttons before onActivate
    // first fills them.
    for (auto* row : _slotArenaSeedList.all()) row->OnCreate();
    _refreshTimer.setTickCallback([this] { OnTickRefreshTimer(); });
    _refreshTimer.setCompleteCallback([this] { OnCompleteRefreshTimer(); });
    _skipToggle->onValueChanged.add(*this, [this](bool on) { onToggleSkip(on); });
}

void PanelArenaSeed::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildMyBattlePower();
    BuildEnemyInfo();
    BuildRefresh();
    InitTimeToggle();
    // PartyChange redraws the battle power and ArenaBattleSkipComplete redraws the candidates
    // while the panel is up. Each subscription here needs its counterpart in onDeactivate, or a
    // closed panel would go on being called.
    MM::sub(MMKey::PartyChange, this, &PanelArenaSeed::BuildMyBattlePower);
    MM::sub(MMKey::ArenaBattleSkipComplete, this, &PanelArenaSeed::BuildEnemyInfo);
}

void PanelArenaSeed::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::PartyChange, this, &PanelArenaSeed::BuildMyBattlePower);
    MM::unsub(MMKey::ArenaBattleSkipComplete, this, &PanelArenaSeed::BuildEnemyInfo);
    // Stops the countdown, which would otherwise keep writing to a panel that is no longer shown.
    _refreshTimer.tickOff();
}

void PanelArenaSeed::BuildMyBattlePower() {
    // A player whose arena party the servers have not sent yet has no power to show.
    bool has = static_cast<bool>(PartyDataSet::GetParty(PartyType::Arena));
    _myBattlePowerText->setText(
        PartyDataSet::GetBattlePowerStr(has ? PartyDataSet::GetBattlePower(PartyType::Arena) : BBNumber::Zero));
}

void PanelArenaSeed::BuildEnemyInfo() {
    auto p = PlayerArena();
    // The player's own score sets the hiding, not the candidate's, so all rows share one level.
    int level = SlotArenaSeed::BlindLevel(p ? p->score : 0);
    // Targets are numbered from 1 and rows from 0, so row 0 shows target 1. The row index also
    // goes into the pattern's seed, and passing another number would change which places are
    // hidden.
    for (size_t i = 0; i < _slotArenaSeedList.size(); ++i)
        _slotArenaSeedList[static_cast<long long>(i)].OnActivate(ArenaDataSet::GetTargetInfo(static_cast<int>(i) + 1),
                                                                 level, static_cast<int>(i));
}

// Shows exactly one of the two buttons: the refresh once its time has passed, or else the waiting
// one with a countdown.
void PanelArenaSeed::BuildRefresh() {
    int64_t t = refreshAt();
    if (TimeControl::nowIsAfter(t)) {
        _refreshBtn->gameObject().setActive(true);
        _refreshWaitBtn->gameObject().setActive(false);
        _refreshTimer.tickOff();
        return;
    }
    _refreshBtn->gameObject().setActive(false);
    _refreshWaitBtn->gameObject().setActive(true);
    _refreshTimer.setTime(t);
    // Writes the remaining time at once; the text would otherwise show an old value until the
    // first tick.
    OnTickRefreshTimer();
}

void PanelArenaSeed::OnTickRefreshTimer() {
    _refreshTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, refreshAt()));
}

void PanelArenaSeed::OnCompleteRefreshTimer() {
    _refreshBtn->gameObject().setActive(true);
    _refreshWaitBtn->gameObject().setActive(false);
}

void PanelArenaSeed::OnClickRefreshBtn() {
    // The time is checked again on the click, so the request depends on the clock and not on which
    // button happens to be visible.
    if (!TimeControl::nowIsAfter(refreshAt())) {
        toast("ARENA.TOAST_REFRESH_IS_COOLTIME");
        return;
    }
    auto self = handle<PanelArenaSeed>();
    ArenaLogic::RefreshTarget([self] {
        if (auto* s = self.tryGet()) s->AfterRefreshTarget();
    });
}

void PanelArenaSeed::OnClickRefreshWaitBtn() { toast("ARENA.TOAST_REFRESH_IS_COOLTIME"); }

// Runs when the refresh is answered and reads everything again: new candidates for the rows, and
// the new refresh time, which decides between the buttons.
void PanelArenaSeed::AfterRefreshTarget() {
    OnTickRefreshTimer();
    BuildEnemyInfo();
    BuildRefresh();
    if (_refreshEff) {
        // The effect's object is switched on before the restart, since it may have been inactive.
        _refreshEff->gameObject().setActive(true);
        _refreshEff->restartAll();
    }
}

void PanelArenaSeed::InitTimeToggle() {
    // The key is the battle's, which reads the option as each arena battle begins.
    bool stored = CSave::GetBool(CombatArenaState::USE_COMBAT_SKIP, false);
    // Setting the toggle silently raises no change event, so the stored option is applied by the
    // direct call that follows.
    _skipToggle->setOnSilently(stored);
    onToggleSkip(stored);
}

void PanelArenaSeed::onToggleSkip(bool on) { CombatArenaState::SetArenaSkip(on); }

// ---- records ----

void SlotArenaRecord::RecordUIData::OnActivate(const std::string& name, int score, const PartyView& party) {
    _nameText->setText(engine::markup::escapeLine(name));
    _scoreText->setText(ArenaDataSet::GetScoreStr(score));
    for (size_t k = 0; k < _heroList.size(); ++k) {
        // A party with fewer heroes than the row has places leaves the rest empty, built with hero
        // id 0.
        auto view = k < party.heroViewList.size() ? party.heroViewList[k] : nullptr;
        _heroList[static_cast<long long>(k)].Build(view ? view->hero_id : 0, view ? view->set_skin : 0);
    }
}

void SlotArenaRecord::OnActivate(const ArenaBattleHistory& history) {
    // A row that already shows this record is left alone, so a record's content must not change
    // under the same id. Both parties of the record have to be set, as they are dereferenced
    // below.
    if (history.id == _historyId) return;
    _historyId = history.id;
    _winTypeSetting->active(history.is_win ? 0 : 1);
    auto player = PlayerDataSet::getPlayer();
    _myData->OnActivate(player ? player->name : "", history.pre_battle_score, *history.playerParty);
    _opponentData->OnActivate(history.opponent_name, history.opponent_score, *history.opponentParty);
}

void PanelArenaRecord::onCreate() {
    UIBase::onCreate();
    for (bool attack : {true, false}) {
        auto& rowsOfList = attack ? _attackSlotList : _defenseSlotList;
        // Rows are gathered in the order of the list's pages, so row k later shows record k. The
        // search includes inactive children, as pages may be hidden at this point.
        rowsOfList.clear();
        if (auto* content = list(attack).content())
            for (auto& page : content->gameObject().children())
                if (auto* row = page->getComponentInChildren<SlotArenaRecord>(true))
                    rowsOfList.push_back(row->handle<SlotArenaRecord>());
        list(attack).onPageChanged.add(*this, [this, attack](int page) { OnPageChanged(attack, page); });
        // The counter between the step buttons tells the page; the list draws no dots of its own.
        if (auto* dots = list(attack).gameObject().find("Dots")) dots->setActive(false);
    }
    _prevBtn->onClick.add(*this, [this] { OnClickPrevBtn(); });
    _nextBtn->onClick.add(*this, [this] { OnClickNextBtn(); });
    _attackToggle->onValueChanged.add(*this, [this](bool on) { OnClickAttack(on); });
    _defenseToggle->onValueChanged.add(*this, [this](bool on) { OnClickDefense(on); });
}

void PanelArenaRecord::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // OnClickAttack returns early when the attack list is already current. Clearing the flag first
    // makes it rebuild on each opening, with the toggles set silently so that their handlers do
    // not run as well.
    _attackState = false;
    _attackToggle->setOnSilently(true);
    _defenseToggle->setOnSilently(false);
    OnClickAttack(true);
}

void PanelArenaRecord::OnClickAttack(bool on) {
    // Changing tabs also reports the toggle that goes off, so off events are ignored, as is a
    // click on the current tab.
    if (!on || _attackState) return;
    _attackState = true;
    // BuildHistory sets the record count that BuildMoveBtns reads, so it has to come first. The
    // page is reset before setPage, so that a page event for 0 finds nothing to change in
    // OnPageChanged.
    BuildHistory(true);
    _page = 0;
    _attackScroll->setPage(0, false);
    BuildMoveBtns();
}

void PanelArenaRecord::OnClickDefense(bool on) {
    if (!on || !_attackState) return;
    _attackState = false;
    BuildHistory(false);
    _page = 0;
    _defenseScroll->setPage(0, false);
    BuildMoveBtns();
}

void PanelArenaRecord::BuildHistory(bool attack) {
    const auto& records = attack ? ArenaDataSet::battleHistoryAttackList : ArenaDataSet::battleHistoryDefenseList;
    _historyCount = static_cast<int>(records.size());
    // The count is already 0 here, which makes the later BuildMoveBtns keep the step buttons
    // hidden.
    if (records.empty()) return BuildEmpty(attack);
    _emptyText->gameObject().setActive(false);
    _prevBtn->gameObject().setActive(true);
    _nextBtn->gameObject().setActive(true);
    _recordCountText->gameObject().setActive(true);
    _attackScroll->gameObject().setActive(attack);
    _defenseScroll->gameObject().setActive(!attack);
    const auto& rowsOfList = rows(attack);
    for (size_t k = 0; k < rowsOfList.size(); ++k) {
        auto* row = rowsOfList[k].tryGet();
        if (!row) continue;
        bool has = k < records.size();
        if (has) row->OnActivate(*records[k]);
        // A page of the list is a record's row in its frame; a hidden page is no page.
        row->gameObject().parent()->setActive(has);
    }
}

void PanelArenaRecord::BuildEmpty(bool attack) {
    _emptyText->gameObject().setActive(true);
    _attackScroll->gameObject().setActive(false);
    _defenseScroll->gameObject().setActive(false);
    _prevBtn->gameObject().setActive(false);
    _nextBtn->gameObject().setActive(false);
    _recordCountText->gameObject().setActive(false);
    for (auto& row : rows(attack))
        if (auto* r = row.tryGet()) r->gameObject().parent()->setActive(false);
}

void PanelArenaRecord::BuildMoveBtns() {
    if (_historyCount == 0) {
        _prevBtn->gameObject().setActive(false);
        _nextBtn->gameObject().setActive(false);
        _recordCountText->setText("");
        return;
    }
    // Pages count from 0 and the text from 1. On page 0 of 3 it reads "1/3" with just the next
    // button, and on page 2 "3/3" with just the previous one.
    _recordCountText->setText(ZUtil::commaNotation(_page + 1) + "/" + ZUtil::commaNotation(_historyCount));
    bool several = _historyCount > 1;
    _prevBtn->gameObject().setActive(several && _page > 0);
    _nextBtn->gameObject().setActive(several && _page < _historyCount - 1);
}

void PanelArenaRecord::OnClickPrevBtn() {
    if (_page <= 0) return;
    // The page number changes before the list is told to turn. When the list reports the turn,
    // OnPageChanged finds the same page and stops.
    --_page;
    BuildMoveBtns();
    list(_attackState).setPage(_page);
}

void PanelArenaRecord::OnClickNextBtn() {
    if (_page >= _historyCount - 1) return;
    ++_page;
    BuildMoveBtns();
    list(_attackState).setPage(_page);
}

// A swipe turns the list's page without the step buttons; the counter and the buttons follow it, else they would
// name one record while the list shows another.
void PanelArenaRecord::OnPageChanged(bool attack, int page) {
    // Ignores events from the list that is not on show, pages already current and numbers outside
    // the records.
    if (attack != _attackState || page == _page || page < 0 || page >= _historyCount) return;
    _page = page;
    BuildMoveBtns();
}

// ---- rankings ----

ParamRef SlotArenaRanking::MakeParam(Ref<RankingItemArena> item) {
    auto p = ::makeParam();
    p->set("ranking_item_arena", std::move(item));
    return p;
}

void SlotArenaRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _rankingItemArena = param.getOr<Ref<RankingItemArena>>("ranking_item_arena", nullptr);
    auto player = PlayerDataSet::getPlayer();
    // The player's own row is told by player id, not by name or rank. Without an item or a player
    // it is nobody's.
    _isMe = _rankingItemArena && player && _rankingItemArena->player_id == player->id;
    Build();
}

// Rank 0 means unranked and reads "-".
std::string SlotArenaRanking::RankLabel(int rank) const { return rank == 0 ? "-" : ZUtil::commaNotation(rank); }

void SlotArenaRanking::Build() {
    // The shared fill comes first, because the lines after it switch off parts of the row it may
    // have shown.
    BuildMyRanking(RankingState::Arena, _rankingItemArena);
    // An arena row is rank, player and score: the shared row's guild line and league mark stay hidden.
    _guildText->gameObject().setActive(false);
    _leagueImage->gameObject().setActive(false);
    if (_myObj) _myObj->setActive(_isMe);
}

void PanelArenaRanking::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scroll, *_tempSlotRanking, 2);
    _myLeagueToggle->onValueChanged.add(*this, [this](bool on) { OnChangeMyLeagueToggle(on); });
    _totalLeagueToggle->onValueChanged.add(*this, [this](bool on) { OnChangeTotalLeagueToggle(on); });
}

void PanelArenaRanking::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Each opening starts on the player's own league. The toggles are set silently, as their
    // events would build the list a second time.
    _myLeagueToggle->setOnSilently(true);
    _totalLeagueToggle->setOnSilently(false);
    BuildScroll(true);
}

void PanelArenaRanking::OnChangeMyLeagueToggle(bool on) {
    // The toggle going off is ignored; the one going on builds the list.
    if (on) BuildScroll(true);
}

void PanelArenaRanking::OnChangeTotalLeagueToggle(bool on) {
    if (on) BuildScroll(false);
}

void PanelArenaRanking::BuildScroll(bool league) {
    // The params are replaced before the scroll is built with their number, so its row count and
    // the entries agree. An empty list builds zero rows and shows the empty mark where the panel
    // has one.
    _params.clear();
    for (auto& row : league ? RankingDataSet::getRankingArenaLeagueList() : RankingDataSet::getRankingArenaList())
        _params.push_back(SlotArenaRanking::MakeParam(row));
    _scroll->build(static_cast<int>(_params.size()));
    if (_emptyObj) _emptyObj->setActive(_params.empty());
}

}  // namespace features
