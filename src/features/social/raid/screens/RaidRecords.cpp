/*
 * Shows raid battle records in four views: the player's own record tab, a popup explaining
 * rewards, a damage ranking and an attack log. The lists share one path: the owner wraps each
 * entry in a param through the row's MakeParam and hands the params to its list; the row's
 * OnActivate unpacks the entry and looks up the raid or member view in RaidDataSet. Those lookups
 * can come back null, so the build steps test them first. Tapping a record row fetches the raid's
 * members through RaidLogic and opens the ranking with them.
 */
#include <algorithm>

#include "engine/text/Markup.h"

#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::ResultItem;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {

// A missing key and a key that holds null both come back as a null Ref, so callers need a single
// null test.
template <class T>
Ref<T> paramRef(const UIParam& p, const char* key) {
    return p.has(key) && !p.isNull(key) ? p.getOr<Ref<T>>(key, {}) : nullptr;
}

int myId() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->id : 0;
}

std::string levelText(int level) { return Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level)); }

// The callback holds its own Ref to the raid, so the raid stays alive until the member entries
// arrive, even if the tapped row shows another record by then. A null raid makes the tap do
// nothing.
void openRanking(const Ref<RaidBattleInfo>& raid) {
    if (!raid) return;
    RaidLogic::BattleMember(raid->battle_id, [raid](const std::vector<Ref<PlayerRaidBattle>>& entries) {
        UIManager::show(UI::Type::RaidRank, PopupRaidRank::MakeParam(raid, entries));
    });
}

}  // namespace

// Hides the figure before anything else, so a reused row can't show the previous captain while the
// new one loads or when there is no view. The loading marker is optional and may be null.
void LoadRaidCaptain(engine::SkeletonGraphic& figure, engine::GameObject* loading, const Ref<RaidMemberView>& view) {
    figure.gameObject().setActive(false);
    if (!view) return;
    if (loading) loading->setActive(true);
    // The load may finish after the marker's object is gone. The handle lets the callback find
    // that out through tryGet, where a raw pointer would dangle.
    auto mark = loading ? loading->handle() : engine::Handle<engine::GameObject>{};
    // The loader shows the figure once its look is in; the load's end, whatever came of it, only takes the marker
    // away, so a look that never comes leaves no figure.
    SDManager::loadCaptainAssetUI(&figure, view->captainView, SDManager::ANIM_EMPTY, [mark] {
        if (auto* m = mark.tryGet()) m->setActive(false);
    });
}

// ---- the record tab ----

ParamRef SlotRaidRecord::MakeParam(const Ref<PlayerRaidBattle>& entry) {
    auto p = ::makeParam();
    p->set("playerRaidBattle", entry);
    return p;
}

void SlotRaidRecord::OnCreate() {
    CustomSlotInterface::OnCreate();
    _uiRaidBattleInfo.Bind(gameObject());
    _uiRaidBattleInfo.Init(nullptr);
    // Added once per row. The handler reads _raidBattleInfo at the time of the tap, so it follows
    // whichever record the row shows then.
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

// Each lookup feeds the next: the entry gives battle_id, the raid gives summon_player_id, and that
// gives the member view. A null at one step makes the later ones null too, and all three fields
// are overwritten, so no reference from the former record survives.
void SlotRaidRecord::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _playerRaidBattle = paramRef<PlayerRaidBattle>(param, "playerRaidBattle");
    _raidBattleInfo = _playerRaidBattle ? RaidDataSet::GetMyJoinRaidBattleInfo(_playerRaidBattle->battle_id) : nullptr;
    _raidMemberView = _raidBattleInfo ? RaidDataSet::GetRaidMemberView(_raidBattleInfo->summon_player_id) : nullptr;
    BuildCaptain();
    BuildInfo();
}

// The captain shown belongs to the player who summoned the raid, who need not be the player the
// entry is about.
void SlotRaidRecord::BuildCaptain() {
    _captainSD->gameObject().setActive(false);
    if (!_raidMemberView) {
        Log::e("[SlotRaidRecord] BuildCaptain _raidMemberView is null");
        return;
    }
    LoadRaidCaptain(*_captainSD, &*_captainLoadingObj, _raidMemberView);
    // Player names are free text. Escaping makes markup characters in them appear as plain
    // characters instead of being read as formatting.
    _captainNameText->setText(engine::markup::escapeLine(_raidMemberView->player_name));
    _captainLevelText->setText(levelText(_raidMemberView->player_level));
    _guildMemberObj->setActive(GuildDataSet::IsGuildMember(_raidMemberView->player_id, false));
}

void SlotRaidRecord::BuildInfo() {
    _uiRaidBattleInfo.OnActivate(_raidBattleInfo);
    // State 1 is an ended raid; state 0 covers both a running raid and one whose info was not
    // found.
    _raidStateType->active(_raidBattleInfo && _raidBattleInfo->isRaidEnd() ? 1 : 0);
}

void SlotRaidRecord::OnClickThisBtn() { openRanking(_raidBattleInfo); }

std::vector<Ref<PlayerRaidBattle>> PanelRaidRecord::Ordered(std::vector<Ref<PlayerRaidBattle>> entries) {
    // The highest battle_id comes first: 7, 12, 9 become 12, 9, 7. The list was taken by value, so
    // the caller's order is untouched. Entries must not be null, since the comparison reads
    // through them.
    features::stableSort(entries, [](const Ref<PlayerRaidBattle>& a, const Ref<PlayerRaidBattle>& b) {
        return a->battle_id > b->battle_id;
    });
    return entries;
}

void PanelRaidRecord::OnCreate(PageRaid& page) {
    PanelRaid::OnCreate(page);
    _list.Create(*_scroll, *_tempSlot, 5);
}

void PanelRaidRecord::OnActivate() {
    PanelRaid::OnActivate();
    BuildScroll();
}

void PanelRaidRecord::BuildScroll() {
    auto entries = Ordered(RaidDataSet::GetMyJoinPlayerRaidBattleList());
    if (entries.empty()) {
        _emptyObj->setActive(true);
        // The rows of an earlier showing (a season since ended) would stand beside the placeholder.
        _list.Build({});
        return;
    }
    std::vector<ParamRef> rows;
    for (auto& e : entries) rows.push_back(SlotRaidRecord::MakeParam(e));
    _list.Build(std::move(rows));
    _emptyObj->setActive(false);
}

void PopupRaidRewardInfo::onCreate() {
    UIBase::onCreate();
    // Each button is paired with its reward kind, so creation and setup run in one loop and a new
    // kind needs only a new row here.
    std::pair<SlotResultRewardBtn*, ResultItem::Target> buttons[] = {
        {&*_magiciteBtn, ResultItem::Target::FamiliarMagicite},
        {&*_summonStoneBtn, ResultItem::Target::SummonStone},
        {&*_raidPointBtn, ResultItem::Target::RaidPoint},
        {&*_friendPointBtn, ResultItem::Target::FriendPoint},
        {&*_equipmentOrbBtn, ResultItem::Target::EquipmentOrb}};
    for (auto& [button, target] : buttons) {
        button->OnCreate();
        button->BuildKind(target, 0);
    }
    auto c = RaidDataSet::GetConst();
    // summon_stone_percent is a fraction, so 0.125 is shown as 12.5. Missing constants give 0.
    _descText3->setText(
        Locale::getValue("RAID.REWARD_DESC_3", ZUtil::commaNotation((c ? c->summon_stone_percent : 0.0f) * 100.0f, 2)));
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// ---- the damage ranking ----

ParamRef SlotRaidRank::MakeParam(const Ref<PlayerRaidBattle>& entry, int rank) {
    auto p = ::makeParam();
    p->set("playerRaidBattle", entry);
    p->set("rank", rank);
    return p;
}

void SlotRaidRank::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _playerRaidBattle = paramRef<PlayerRaidBattle>(param, "playerRaidBattle");
    int rank = param.getOr<int>("rank", 0);
    // Has to be settled before the build steps below: BuildCaptain uses it for the own mark and
    // BuildRaidInfo to pick the battle limit.
    _isMy = _playerRaidBattle && _playerRaidBattle->player_id == myId();
    BuildRank(rank);
    BuildCaptain();
    BuildRaidInfo();
}

// Ranks 1 to 3 select a state of _rankType and leave the text empty; from 4 on the number is
// printed and the state goes to 0. Rank 0, which PopupRaidRank passes for a summoner without an
// entry, gives empty text and state 0.
void SlotRaidRank::BuildRank(int rank) {
    if (rank <= 3) {
        _rankText->setText("");
        _rankType->active(std::max(0, rank));
    } else {
        _rankText->setText(ZUtil::commaNotation(rank));
        _rankType->active(0);
    }
}

void SlotRaidRank::BuildCaptain() {
    _captainSD->gameObject().setActive(false);
    auto view = _playerRaidBattle ? RaidDataSet::GetRaidMemberView(_playerRaidBattle->player_id) : nullptr;
    // The own mark follows this row's record also without a member view: a reused row would otherwise keep the
    // mark of the record it showed before.
    _myObj->setActive(_isMy);
    if (!view) {
        Log::e("[SlotRaidRank] BuildCaptain: no view of player ", _playerRaidBattle ? _playerRaidBattle->player_id : 0);
        return;
    }
    LoadRaidCaptain(*_captainSD, &*_captainLoadingObj, view);
    _captainNameText->setText(engine::markup::escapeLine(view->player_name));
    _captainLevelText->setText(levelText(view->player_level));
    _tagText->setText(PlayerDataSet::GetTagName(view->tag));
    _guildMemberObj->setActive(GuildDataSet::IsGuildMember(view->player_id, false));
}

void SlotRaidRank::BuildRaidInfo() {
    if (!_playerRaidBattle) return;
    auto c = RaidDataSet::GetConst();
    // The player's own record and those of others have separate battle limits in the constants.
    int max = c ? (_isMy ? c->my_battle_count : c->other_battle_count) : 0;
    _damageText->setText(_playerRaidBattle->damage.toSimpleString(0, 2));
    // The record stores battles left, while the row shows battles used: a limit of 3 with 1
    // remaining reads 2/3.
    _battleCountText->setText(ZUtil::commaNotation(max - _playerRaidBattle->remain_battle_count) + "/" +
                              ZUtil::commaNotation(max));
    _heartBreakObj->setActive(_playerRaidBattle->is_heart_break);
    _finishAttackObj->setActive(_playerRaidBattle->is_finish_attack);
}

ParamRef PopupRaidRank::MakeParam(const Ref<RaidBattleInfo>& raid, const std::vector<Ref<PlayerRaidBattle>>& entries) {
    auto p = ::makeParam();
    p->set("raidBattleInfo", raid);
    p->set("playerRaidBattleList", entries);
    return p;
}

// Sorts a copy by damage, highest first. Equal damages keep the order they came in, so the same
// input always gives the same ranking. Null entries are not allowed here either.
std::vector<Ref<PlayerRaidBattle>> PopupRaidRank::Ranked(const std::vector<Ref<PlayerRaidBattle>>& entries) {
    auto out = entries;
    features::stableSort(
        out, [](const Ref<PlayerRaidBattle>& a, const Ref<PlayerRaidBattle>& b) { return a->damage > b->damage; });
    return out;
}

void PopupRaidRank::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _list.Create(*_scroll, *_tempSlot, 10);
}

void PopupRaidRank::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (!param) return;
    Build(paramRef<RaidBattleInfo>(*param, "raidBattleInfo"),
          param->getOr<std::vector<Ref<PlayerRaidBattle>>>("playerRaidBattleList", {}));
}

// One pass over the ranked entries fills the list and finds the summoner for the separate row.
// Ranks count up from 1 and are not shared: damages 80, 80, 50 get 1, 2 and 3. The summoner's
// entry stays in the list as well.
void PopupRaidRank::Build(const Ref<RaidBattleInfo>& raid, const std::vector<Ref<PlayerRaidBattle>>& entries) {
    std::vector<ParamRef> rows;
    Ref<PlayerRaidBattle> summoner;
    int summonerRank = 0, rank = 0;
    for (auto& e : Ranked(entries)) {
        ++rank;
        rows.push_back(SlotRaidRank::MakeParam(e, rank));
        if (raid && e->player_id == raid->summon_player_id) {
            summoner = e;
            summonerRank = rank;
        }
    }
    // A summoner with no entry among those given still gets the separate row, from a temporary
    // record with rank 0.
    if (!summoner && raid) summoner = PlayerRaidBattle::MakeTemp(raid->summon_player_id, raid->battle_id);
    // This row is not part of the list, so it is activated by hand with the same kind of param a
    // list row gets.
    if (summoner) _summonerRank->OnActivate(*SlotRaidRank::MakeParam(summoner, summonerRank));
    _list.Build(std::move(rows));
}

// ---- the log ----

ParamRef SlotRaidLog::MakeParam(const Ref<PlayerRaidBattle>& entry) {
    auto p = ::makeParam();
    p->set("playerRaidBattle", entry);
    return p;
}

void SlotRaidLog::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _playerRaidBattle = paramRef<PlayerRaidBattle>(param, "playerRaidBattle");
    _raidMemberView = _playerRaidBattle ? RaidDataSet::GetRaidMemberView(_playerRaidBattle->player_id) : nullptr;
    Build();
}

void SlotRaidLog::Build() {
    if (!_playerRaidBattle) return;
    // An attacker without a member view appears as "-", so the attack still shows with its damage
    // and date.
    _nameText->setText(_raidMemberView ? engine::markup::escapeLine(_raidMemberView->player_name) : std::string("-"));
    _damageText->setText(_playerRaidBattle->damage.toSimpleString(0, 2));
    _timeText->setText(TimeControl::GetTimeStr(TimeStrType::YYYY_MM_DD, _playerRaidBattle->create_at));
    _heartBreakObj->setActive(_playerRaidBattle->is_heart_break);
    _finishObj->setActive(_playerRaidBattle->is_finish_attack);
}

// Uses the ranking's param keys, so a key renamed in PopupRaidRank::MakeParam must also be renamed
// in this popup's onActivate.
ParamRef PopupRaidLog::MakeParam(const Ref<RaidBattleInfo>& raid, const std::vector<Ref<PlayerRaidBattle>>& entries) {
    return PopupRaidRank::MakeParam(raid, entries);
}

void PopupRaidLog::onCreate() {
    UIBase::onCreate();
    // The raid info block is a helper driven by hand: it is bound and given its root before Init,
    // activated in BuildRaidInfo and switched off in onDeactivate.
    _uiRaidBattleInfo.Bind(*_uiRaidBattleInfoObj);
    _uiRaidBattleInfo.root = _uiRaidBattleInfoObj->handle();
    _uiRaidBattleInfo.Init(nullptr);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _list.Create(*_scroll, *_tempSlot, 10);
}

void PopupRaidLog::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Without a param the fields fall back to null or empty, so a reopened popup doesn't keep the
    // former raid. They must be set before the two build steps, which take their data from them.
    _raidBattleInfo = param ? paramRef<RaidBattleInfo>(*param, "raidBattleInfo") : nullptr;
    _playerRaidBattleList = param ? param->getOr<std::vector<Ref<PlayerRaidBattle>>>("playerRaidBattleList", {})
                                  : std::vector<Ref<PlayerRaidBattle>>{};
    _summonMemberView = _raidBattleInfo ? RaidDataSet::GetRaidMemberView(_raidBattleInfo->summon_player_id) : nullptr;
    BuildRaidInfo();
    BuildLog();
}

void PopupRaidLog::onDeactivate() {
    UIBase::onDeactivate();
    _uiRaidBattleInfo.OnDeactivate();
}

void PopupRaidLog::BuildRaidInfo() {
    _uiRaidBattleInfo.OnActivate(_raidBattleInfo);
    // Only a cleared raid gives state 1. The record tab asks isRaidEnd instead, so a raid that is
    // over but not cleared stays at 0 here.
    _bossStateType->active(_raidBattleInfo && _raidBattleInfo->is_clear ? 1 : 0);
}

void PopupRaidLog::BuildLog() {
    _summonPlayerNameText->setText(_summonMemberView ? engine::markup::escapeLine(_summonMemberView->player_name)
                                                     : std::string());
    std::vector<ParamRef> rows;
    // Rows keep the order in which the entries were handed in; unlike in the ranking, nothing is
    // sorted.
    for (auto& e : _playerRaidBattleList) rows.push_back(SlotRaidLog::MakeParam(e));
    _list.Build(std::move(rows));
}

}  // namespace features
