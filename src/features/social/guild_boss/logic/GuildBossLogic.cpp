/*
 * Sends the guild boss and guild cash boss actions to the game server and stores the replies in
 * the data sets. Each action parks its callback in a static slot and sends its request; the
 * matching After handler stores the reply first and calls the slot afterwards, so a callback reads
 * the new state. A fight runs join, progress reports, end, in that order. The join clears the
 * fight's flags, and the end notes whether a report is still out, so that its late reply cannot
 * overwrite newer data. The two bosses keep separate flags.
 */
#include "features/social/guild_boss/logic/GuildBossLogic.h"

#include <algorithm>
#include <utility>

#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/PopupGuildCommon.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using foundation::TimeControl;

namespace {

// A reply that is not an object yields a default Json instead of being indexed, so the handlers
// can read a field without checking the reply's shape first.
Json key(const Json& r, const char* name) { return r.isObject() ? r[name] : Json(); }

// Takes a flag either as a JSON bool or as the text "True" or "true". A missing field, a number or
// another spelling such as "TRUE" counts as false.
bool boolOf(const Json& r, const char* name) {
    Json v = key(r, name);
    if (v.isBool()) return v.asBool();
    if (v.isText()) return v.text() == "True" || v.text() == "true";
    return false;
}

/// The state every fight reply carries: the boss, its monster, the player's tickets and battle info.
void storeFightState(const Json& r) {
    // The setters here run even when the reply lacks their key; they then get whatever the lookup
    // yields for a missing field.
    GuildBossDataSet::SetGuildBoss(key(r, GuildBoss::KEY));
    GuildBossDataSet::SetGuildBossMonster(key(r, GuildBossMonster::KEY));
    GuildBossDataSet::SetPlayerGuildBoss(key(r, PlayerGuildBoss::KEY));
    GuildBossDataSet::SetPlayerGuildBossBattleInfo(key(r, PlayerGuildBossBattleInfo::KEY));
}

/// A progress or end report: the fight state, the members who joined and the lines the report paid.
void storeReport(const Json& r) {
    storeFightState(r);
    GuildBossDataSet::SetJoinMemberBattleInfo(key(r, PlayerGuildBossBattleInfo::KEY_JOIN));
    // The whole reply goes in rather than one field, and the lines that come back become the
    // fight's reward list, replacing those of the report before.
    GuildBossDataSet::SetBattleRewardList(ResultItemUtil::setResultItemList(r));
}

/// What the page and its refresh both open with: the season, the player's tickets, the boss, its monster, the player's
/// battle info and the members who joined.
void storePageState(const Json& r) {
    GuildBossDataSet::SetGuildBossSeason(key(r, GuildBossSeason::KEY));
    GuildBossDataSet::SetPlayerGuildBoss(key(r, PlayerGuildBoss::KEY));
    GuildBossDataSet::SetGuildBoss(key(r, GuildBoss::KEY));
    GuildBossDataSet::SetGuildBossMonster(key(r, GuildBossMonster::KEY));
    GuildBossDataSet::SetPlayerGuildBossBattleInfo(key(r, PlayerGuildBossBattleInfo::KEY));
    GuildBossDataSet::SetJoinMemberBattleInfo(key(r, PlayerGuildBossBattleInfo::KEY_JOIN));
}

// Zeros are written out like other ids, so an empty slot keeps its position: {101, 0, 205} becomes
// "101,0,205". An empty list gives an empty string.
std::string joinIds(const std::vector<int>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out;
}

}  // namespace

// A reply with message "x" looks up "SERVER_x"; one without a message looks up
// "SERVER_DATA_PARSE_ERROR".
std::string GuildBossLogic::FailText(const Response& res) {
    std::string k = "SERVER_" + res.message.value_or("DATA_PARSE_ERROR");
    return Locale::get(k);
}

// The guild record may not be there yet, so it is tested before its id is read. An id of 0 or
// below counts as being in no guild.
bool GuildBossLogic::CanAsk() {
    auto mine = GuildDataSet::getPlayerGuild();
    return foundation::Comm::site(foundation::CommType::main) && mine && mine->guild_id > 0;
}

// Empties the callback slots and the flags of both fights, but not the data sets. A reply that
// arrives afterwards still stores its data and merely finds no callback to run.
void GuildBossLogic::reset() {
    _battleJoinCb = _battleJoinFailCb = _battleUpdateFailCb = _battleEndFailCb = nullptr;
    // The assignments are chained by signature, since a BoolAction cannot be assigned to an
    // Action. A new slot belongs in a chain of its own type.
    _battleUpdateCb = _battleEndCb = nullptr;
    _battleUpdateRefused = _battleUpdateOut = _battleUpdateBeforeEnd = false;
    _pageCb = _refreshCb = _torchCb = _memberInfoCb = _changePartyMember = nullptr;
    _getBattleMemberCb = nullptr;
    _getMemberGuildBossCb = nullptr;
    _cashPageCb = _cashRefreshCb = _cashBattleJoinCb = _cashBattleJoinFailCb = nullptr;
    _cashBattleUpdateCb = _cashBattleEndCb = nullptr;
    _cashBattleUpdateFailCb = _cashBattleEndFailCb = nullptr;
    _cashBattleUpdateRefused = _cashBattleUpdateOut = _cashBattleUpdateBeforeEnd = false;
}

void GuildBossLogic::BattleJoin(int grade, Action cb, Action failCb) {
    _battleJoinCb = std::move(cb);
    _battleJoinFailCb = std::move(failCb);
    // Flags left from the last fight would mislead this one: a standing refusal would suppress its
    // popup, and a report still marked as out would hold back the next.
    _battleUpdateRefused = _battleUpdateOut = _battleUpdateBeforeEnd = false;
    ServerOverlay::send("guild_boss/battle_join", &GuildBossLogic::AfterBattleJoin,
                        &GuildBossLogic::AfterBattleJoinFail, {{"grade", grade}});
}

void GuildBossLogic::AfterBattleJoin(Response& res) {
    storeFightState(res.json);
    // The returned lines are not kept here, unlike in storeReport; the call counts only for what
    // it does with the reply itself.
    ResultItemUtil::setResultItemList(res.json);
    if (_battleJoinCb) _battleJoinCb();
    // The cover stays up while the callback runs and comes down once it returns.
    ServerOverlay::hide();
}

void GuildBossLogic::AfterBattleJoinFail(Response& res) {
    // The key is kept untranslated, unlike in FailText, because the waiting-time refusal is
    // recognised by it below.
    std::string k = "SERVER_" + res.message.value_or("DATA_PARSE_ERROR");
    ServerOverlay::hide();
    if (k == "SERVER_guild_boss_need_waiting_time") {
        auto me = GuildDataSet::getPlayerGuild();
        // The wait runs from the moment the player joined the guild. Without a guild record the
        // join time counts as 0.
        int64_t until = (me ? me->join_at : 0) + GuildBossDataSet::GUILD_BOSS_BATTLE_JOIN_ABLE_TIME;
        // With a join at 10,000, a wait of 3,600 and a server time of 12,000, the wait ends at
        // 13,600 and 1,600 seconds are left, or 26 minutes 40 seconds. The floor of 0 covers a
        // wait that ran out before this reply was handled.
        int64_t left = std::max<int64_t>(0, until - TimeControl::getCurrentServerTime());
        std::string time =
            TimeControl::GetTotalSecondsTimeStr(foundation::TimeStrType::HH_mm_ss, static_cast<double>(left));
        // The failure callback is handed to the popup and not called here, so leaving the screen
        // is up to the popup.
        UIManager::show(UI::Type::GuildCommon1,
                        PopupGuildCommon1::makeParam(0, Locale::get("GUILDBOSS.NEED_WAITING_TIME"), _battleJoinFailCb,
                                                     Locale::getValue("GUILDBOSS.NEED_WAITING_TIME_COUNT", time)));
        // Without this return the general popup would open as well, carrying the same callback a
        // second time.
        return;
    }
    UIManager::showSystemPopup(Locale::get(k), _battleJoinFailCb);
}

// Goes out through Comm directly, so no cover interrupts the fight. The caller checks
// BattleUpdateOut first, since nothing here holds back a second report.
void GuildBossLogic::BattleUpdate(int purifyCount, BoolAction cb, Action failCb) {
    _battleUpdateCb = std::move(cb);
    _battleUpdateFailCb = std::move(failCb);
    // Cleared by whichever handler answers. Until then BattleEnd can tell from it that a report is
    // still under way.
    _battleUpdateOut = true;
    Comm::request(CommType::main, "guild_boss/battle_update", &GuildBossLogic::AfterBattleUpdate,
                  &GuildBossLogic::AfterBattleUpdateFail, {{"purify_count", purifyCount}});
}

void GuildBossLogic::AfterBattleUpdate(Response& res) {
    _battleUpdateOut = false;
    // A report answered after the fight's end went out was made before it: its holdings, fight state and reward
    // lines are older than the end's reply, which sets them.
    if (std::exchange(_battleUpdateBeforeEnd, false))
        foundation::Log::i("[GuildBossLogic] a progress report answered after the fight's end went out: left");
    else
        storeReport(res.json);
    // The flag is read and passed on even when the rest of a late reply was left aside, so the
    // callback must cope with being called after the end report went out.
    bool complete = boolOf(res.json, "is_complete_purify");
    if (_battleUpdateCb) _battleUpdateCb(complete);
    // Comes after the storing, so listeners that read the data sets find the state of this reply,
    // or the state already held if it was late.
    MM::pub(MMKey::GuildBossBattleUpdate);
}

void GuildBossLogic::AfterBattleUpdateFail(Response& res) {
    // A failed report stores nothing, so there is no stale reply left to guard against and both
    // flags can go.
    _battleUpdateOut = _battleUpdateBeforeEnd = false;
    // Only the servers' word that the player is no longer in the fight stops it; any other lost report is
    // made good by the next one.
    if (res.message.value_or("") == "guild_boss_not_join_battle" && !_battleUpdateRefused) {
        // One popup leads back to the page; the reports already under way are refused in silence.
        _battleUpdateRefused = true;
        // The callback goes only to this popup. After other failures it is not called, and the
        // fight carries on.
        UIManager::showSystemPopup(FailText(res), _battleUpdateFailCb);
    }
    ServerOverlay::hide();
}

void GuildBossLogic::BattleEnd(int purifyCount, BoolAction cb, Action failCb) {
    _battleEndCb = std::move(cb);
    _battleEndFailCb = std::move(failCb);
    // Remembers a report still out at this moment. If one is, its reply finds the flag set, clears
    // it and stores nothing, whether it comes before or after the end's reply. With no report out
    // the flag is false, which also clears an older value.
    _battleUpdateBeforeEnd = _battleUpdateOut;
    ServerOverlay::send("guild_boss/battle_end", &GuildBossLogic::AfterBattleEnd, &GuildBossLogic::AfterBattleEndFail,
                        {{"purify_count", purifyCount}});
}

void GuildBossLogic::AfterBattleEnd(Response& res) {
    const Json& r = res.json;
    // This reply is the newest word on the fight, so it is stored without a check, unlike a
    // progress report.
    storeReport(r);
    GuildDataSet::initGuild(r);
    GuildBossDataSet::SetGuildBossPartyView(key(r, GuildBossPartyView::KEY));
    bool complete = boolOf(r, "is_complete_purify");
    if (_battleEndCb) _battleEndCb(complete);
    MM::pub(MMKey::GuildBossBattleUpdate);
    ServerOverlay::hide();
}

void GuildBossLogic::AfterBattleEndFail(Response& res) {
    // The status code wins over the message: a 503 gives the maintenance key and a 500 the
    // internal error key whatever the message says. Other codes build the key from the message, as
    // FailText does.
    std::string k = res.statusCode == 503   ? "SERVER_server_in_maintenance"
                    : res.statusCode == 500 ? "SERVER_internal_server_error"
                                            : "SERVER_" + res.message.value_or("DATA_PARSE_ERROR");
    // Locale::get hands back the key itself when it has no text for it, which is what the
    // comparison below relies on.
    std::string text = Locale::get(k);
    // An unknown refusal falls back to the maintenance message's text rather than to its bare key, which would
    // reach the player as it stands.
    if (text == k) text = Locale::get("SERVER_server_in_maintenance");
    // The fight has ended and this message is its only way out: the back key, which closes a confirm-only popup
    // without its confirmation, leads back to the page too.
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::Yes, text, _battleEndFailCb, _battleEndFailCb));
    ServerOverlay::hide();
}

void GuildBossLogic::Page(Action cb, Action failed) {
    _pageCb = std::move(cb);
    // The failure callback goes straight to the transport and gets no slot, so reset() does not
    // drop it.
    if (failed)
        ServerOverlay::sendThenOnFailure("guild_boss/page", &GuildBossLogic::AfterPage, std::move(failed));
    else
        ServerOverlay::send("guild_boss/page", &GuildBossLogic::AfterPage);
}

void GuildBossLogic::AfterPage(Response& res) {
    const Json& r = res.json;
    storePageState(r);
    GuildBossDataSet::SetGuildBossPartyView(key(r, GuildBossPartyView::KEY));
    // The snapshot and the season history are set from the page only. AfterRefresh does not touch
    // them, so they stay as the last page left them.
    GuildBossDataSet::SetGuildBossSnapshot(key(r, "prev_season_snapshot"));
    GuildBossDataSet::SetGuildBossSeasonHistory(key(r, "season_history"));
    GuildBossDataSet::SetMyGuildRanking(key(r, "ranking"));
    GuildDataSet::initGuild(r);
    if (_pageCb) _pageCb();
    ServerOverlay::hide();
}

void GuildBossLogic::Refresh(Action cb) {
    _refreshCb = std::move(cb);
    ServerOverlay::send("guild_boss/refresh", &GuildBossLogic::AfterRefresh);
}

// Renews what the page stored, apart from the previous season's snapshot and the season history.
void GuildBossLogic::AfterRefresh(Response& res) {
    const Json& r = res.json;
    storePageState(r);
    GuildBossDataSet::SetMyGuildRanking(key(r, "ranking"));
    GuildDataSet::initGuild(r);
    GuildBossDataSet::SetGuildBossPartyView(key(r, GuildBossPartyView::KEY));
    if (_refreshCb) _refreshCb();
    ServerOverlay::hide();
}

void GuildBossLogic::Torch(Action cb) {
    _torchCb = std::move(cb);
    ServerOverlay::send("guild_boss/torch", &GuildBossLogic::AfterTorch);
}

// Takes over only the boss and its monster; the player's tickets, the battle info and the guild
// data stay as they are.
void GuildBossLogic::AfterTorch(Response& res) {
    GuildBossDataSet::SetGuildBoss(key(res.json, GuildBoss::KEY));
    GuildBossDataSet::SetGuildBossMonster(key(res.json, GuildBossMonster::KEY));
    if (_torchCb) _torchCb();
    ServerOverlay::hide();
}

void GuildBossLogic::MemberInfo(Action cb) {
    _memberInfoCb = std::move(cb);
    ServerOverlay::send("guild_boss/member_info", &GuildBossLogic::AfterMemberInfo);
}

void GuildBossLogic::AfterMemberInfo(Response& res) {
    GuildDataSet::setPlayerGuild(res.json);
    Json view = key(res.json, GuildBossPartyView::KEY);
    // The party view is replaced only when the reply brings one. Without this check a reply
    // lacking it would hand the setter an empty value in place of the view already held.
    if (view.isObject()) GuildBossDataSet::SetGuildBossPartyView(view);
    if (_memberInfoCb) _memberInfoCb();
    ServerOverlay::hide();
}

void GuildBossLogic::ChangeParty(const std::vector<int>& heroIdArr, int captainPresetId, int familiarId, Action cb) {
    // ChangeCashBossParty uses this same slot, so a call to either before the other's reply
    // replaces the callback still waiting.
    _changePartyMember = std::move(cb);
    ServerOverlay::send(
        "guild_boss/change_party", &GuildBossLogic::AfterChangeParty,
        {{"hero_id_arr", joinIds(heroIdArr)}, {"captain_preset_id", captainPresetId}, {"familiar_id", familiarId}});
}

void GuildBossLogic::AfterChangeParty(Response& res) {
    // The changed party belongs to PartyDataSet, which takes the party, the heroes and the
    // facilities in one call; the boss data sets are not involved.
    PartyDataSet::AfterChangePartyMember(key(res.json, "party"), key(res.json, "hero_list"),
                                         key(res.json, "facility_list"));
    if (_changePartyMember) _changePartyMember();
    ServerOverlay::hide();
}

void GuildBossLogic::GetBattleMember(int grade, std::function<void(std::vector<Ref<PlayerGuildBossBattleInfo>>)> cb) {
    _getBattleMemberCb = std::move(cb);
    ServerOverlay::send("guild_boss/get_battle_member", &GuildBossLogic::AfterGetBattleMember, {{"grade", grade}});
}

void GuildBossLogic::AfterGetBattleMember(Response& res) {
    Json rows = key(res.json, PlayerGuildBossBattleInfo::KEY_JOIN);
    // Rows that are missing or not an array become an empty list, so the callback still runs. The
    // list goes to the callback alone and is not stored in a data set.
    auto list = rows.isArray() ? Bean::makeBeanList<PlayerGuildBossBattleInfo>(rows)
                               : std::vector<Ref<PlayerGuildBossBattleInfo>>{};
    if (_getBattleMemberCb) _getBattleMemberCb(std::move(list));
    ServerOverlay::hide();
}

void GuildBossLogic::GetMemberGuildBoss(std::function<void(std::vector<Ref<PlayerGuildBoss>>)> cb) {
    // No cover goes up for this request, and no failure handler is passed with it; the callback
    // hears only of a successful reply.
    _getMemberGuildBossCb = std::move(cb);
    Comm::request(CommType::main, "guild_boss/get_member_guild_boss", &GuildBossLogic::AfterGetMemberGuildBoss);
}

void GuildBossLogic::AfterGetMemberGuildBoss(Response& res) {
    // The member list comes in the same reply and is stored first, so the callback can match the
    // rows with up-to-date members.
    GuildDataSet::setGuildMemberList(res.json);
    Json rows = key(res.json, PlayerGuildBoss::KEY);
    auto list = rows.isArray() ? Bean::makeBeanList<PlayerGuildBoss>(rows) : std::vector<Ref<PlayerGuildBoss>>{};
    auto season = GuildBossDataSet::GetGuildBossSeason();
    auto c = GuildBossDataSet::GetConst();
    for (auto& m : list) {
        // A row can date from before its daily refresh time; it is brought up to the new day here
        // before it is shown or sorted.
        if (TimeControl::nowIsAfter(m->daily_refresh_at)) m->RefreshDaily();
        // A row from another season says nothing about this one: with season 5 running, a row of
        // season 4 shows 0 battles and full tickets. With no season held, each row is reset this
        // way. This comes after the daily refresh so that its values stand.
        if (!season || m->season_id != season->id) {
            m->battle_count = 0;
            // Without the constants the ticket maximum is unknown and 0 is shown.
            m->ticket = c ? c->max_ticket : 0;
        }
    }
    // Most battles first; the position breaks ties, so that equal counts keep the reply's order.
    std::vector<std::pair<Ref<PlayerGuildBoss>, size_t>> keyed;
    for (size_t i = 0; i < list.size(); ++i) keyed.emplace_back(list[i], i);
    // Battle counts 3, 5, 3 at positions 0, 1, 2 come out in the order 1, 0, 2. The position is
    // needed because std::sort does not keep equal elements in order by itself.
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
        return a.first->battle_count != b.first->battle_count ? a.first->battle_count > b.first->battle_count
                                                              : a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].first;
    if (_getMemberGuildBossCb) _getMemberGuildBossCb(std::move(list));
}

// ---- the guild cash boss

namespace {

/// What every cash boss fight reply carries: the guild's standing, the boss, the player's tickets, the fights.
void storeCashFight(const Json& r) {
    // Shared by the join, the progress report and the end. The season and the list of joined
    // members are not part of it; those come with the page and the refresh.
    GuildCashBossDataSet::SetGuildCashBoss(key(r, GuildCashBoss::Key));
    GuildCashBossDataSet::SetGuildCashBossMonster(key(r, GuildCashBossMonster::Key));
    GuildCashBossDataSet::SetPlayerGuildCashBoss(key(r, PlayerGuildCashBoss::Key));
    GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfo(key(r, PlayerGuildCashBossBattleInfo::Key));
}

}  // namespace

void GuildBossLogic::CashPage(Action cb, Action failed) {
    _cashPageCb = std::move(cb);
    // Works as in Page: the failure callback is given to the transport, not kept in a slot.
    if (failed)
        ServerOverlay::sendThenOnFailure("guild_cash_boss/page", &GuildBossLogic::AfterCashPage, std::move(failed));
    else
        ServerOverlay::send("guild_cash_boss/page", &GuildBossLogic::AfterCashPage);
}

void GuildBossLogic::AfterCashPage(Response& res) {
    const Json& r = res.json;
    GuildCashBossDataSet::SetPlayerGuildCashBoss(key(r, PlayerGuildCashBoss::Key));
    GuildCashBossDataSet::SetGuildCashBossSeason(key(r, GuildCashBossSeason::Key));
    GuildCashBossDataSet::SetGuildCashBossMonster(key(r, GuildCashBossMonster::Key));
    GuildCashBossDataSet::SetGuildCashBoss(key(r, GuildCashBoss::Key));
    GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfo(key(r, PlayerGuildCashBossBattleInfo::Key));
    // The joined members' fights have a key and a setter of their own, apart from the player's own
    // battle info above.
    GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfoJoin(key(r, PlayerGuildCashBossBattleInfoJoin::KEY));
    if (_cashPageCb) _cashPageCb();
    ServerOverlay::hide();
}

void GuildBossLogic::CashRefresh(Action cb) {
    _cashRefreshCb = std::move(cb);
    ServerOverlay::send("guild_cash_boss/refresh", &GuildBossLogic::AfterCashRefresh);
}

void GuildBossLogic::AfterCashRefresh(Response& res) {
    const Json& r = res.json;
    GuildCashBossDataSet::SetGuildCashBossSeason(key(r, GuildCashBossSeason::Key));
    GuildCashBossDataSet::SetPlayerGuildCashBoss(key(r, PlayerGuildCashBoss::Key));
    GuildCashBossDataSet::SetGuildCashBoss(key(r, GuildCashBoss::Key));
    GuildCashBossDataSet::SetGuildCashBossMonster(key(r, GuildCashBossMonster::Key));
    GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfo(key(r, PlayerGuildCashBossBattleInfo::Key));
    GuildCashBossDataSet::SetPlayerGuildCashBossBattleInfoJoin(key(r, PlayerGuildCashBossBattleInfoJoin::KEY));
    GuildDataSet::initGuild(r);
    if (_cashRefreshCb) _cashRefreshCb();
    ServerOverlay::hide();
}

void GuildBossLogic::CashBossBattleJoin(int grade, Action cb, Action failCb) {
    _cashBattleJoinCb = std::move(cb);
    _cashBattleJoinFailCb = std::move(failCb);
    // These are the cash boss's own flags; a guild boss join leaves them alone, and the other way
    // round.
    _cashBattleUpdateRefused = _cashBattleUpdateOut = _cashBattleUpdateBeforeEnd = false;
    ServerOverlay::send("guild_cash_boss/battle_join", &GuildBossLogic::AfterCashBattleJoin,
                        &GuildBossLogic::AfterCashBattleJoinFail, {{"grade", grade}});
}

void GuildBossLogic::AfterCashBattleJoin(Response& res) {
    const Json& r = res.json;
    storeCashFight(r);
    Json id = key(r, "battle_id");
    // The id is kept for CashBossBattleEnd, which sends it back to name the battle. An absent or
    // null id leaves the stored one in place.
    if (!id.isAbsent() && !id.isNull()) GuildCashBossDataSet::SetBattleId(id.asText());
    // A new fight starts without lines: a fight that ends before its first report must not show the last one's.
    GuildCashBossDataSet::BattleRewardList.reset();
    if (_cashBattleJoinCb) _cashBattleJoinCb();
    ServerOverlay::hide();
}

void GuildBossLogic::AfterCashBattleJoinFail(Response& res) {
    // A toast has nothing to confirm, so the failure callback runs right away, where the guild
    // boss's join hands it to a popup.
    UIManager::playToast(FailText(res));
    if (_cashBattleJoinFailCb) _cashBattleJoinFailCb();
    ServerOverlay::hide();
}

void GuildBossLogic::CashBossBattleUpdate(int purifyCount, BoolAction cb, Action failCb) {
    _cashBattleUpdateCb = std::move(cb);
    _cashBattleUpdateFailCb = std::move(failCb);
    // Plays the same part as the guild boss's flag: either handler clears it, and
    // CashBossBattleEnd copies it.
    _cashBattleUpdateOut = true;
    Comm::request(CommType::main, "guild_cash_boss/battle_update", &GuildBossLogic::AfterCashBattleUpdate,
                  &GuildBossLogic::AfterCashBattleUpdateFail, {{"purify_count", purifyCount}});
}

void GuildBossLogic::AfterCashBattleUpdate(Response& res) {
    _cashBattleUpdateOut = false;
    // As the guild boss's: a report older than the end's reply leaves what that reply sets.
    if (std::exchange(_cashBattleUpdateBeforeEnd, false)) {
        foundation::Log::i("[GuildBossLogic] a cash boss report answered after the fight's end went out: left");
    } else {
        storeCashFight(res.json);
        // Each report's lines replace those before them; they are not added up over the fight.
        GuildCashBossDataSet::BattleRewardList = ResultItemUtil::setResultItemList(res.json);
    }
    // The cash boss names its flag "is_complete", not "is_complete_purify" as the guild boss does.
    // The callback runs for a late report too.
    if (_cashBattleUpdateCb) _cashBattleUpdateCb(boolOf(res.json, "is_complete"));
}

void GuildBossLogic::AfterCashBattleUpdateFail(Response& res) {
    _cashBattleUpdateOut = _cashBattleUpdateBeforeEnd = false;
    if (res.message.value_or("") == "guild_cash_boss_not_join_battle") {
        // One popup leads back to the page; the reports already under way are refused in silence.
        if (!_cashBattleUpdateRefused) {
            // Set before the popup opens, so a further refusal finds it and stays silent until the
            // next join clears it.
            _cashBattleUpdateRefused = true;
            UIManager::showSystemPopup(FailText(res), _cashBattleUpdateFailCb);
        }
        // The popup already carries the callback; going on would run it at once as well, before
        // the player has confirmed.
        return;
    }
    // Other failures reach the callback directly and without a message, unlike the guild boss's
    // reports, whose callback is left uncalled then.
    if (_cashBattleUpdateFailCb) _cashBattleUpdateFailCb();
}

void GuildBossLogic::CashBossBattleEnd(const BBNumber& totalDamage, const BBNumber& remainHp, bool isKillBoss,
                                       BoolAction cb, Action failCb) {
    _cashBattleEndCb = std::move(cb);
    _cashBattleEndFailCb = std::move(failCb);
    // Taken before the end goes out, so that the reply of a report still under way is recognised
    // as older and leaves the stored fight alone.
    _cashBattleUpdateBeforeEnd = _cashBattleUpdateOut;
    std::string battleId = GuildCashBossDataSet::GetBattleId().value_or("");
    // The numbers travel as text in BBNumber's own form, and the flag as "True" or "False", the
    // spelling boolOf also accepts in replies.
    foundation::Params params{{"battle_id", battleId},
                              {"remain_hp", remainHp.ToString()},
                              {"total_damage", totalDamage.ToString()},
                              {"is_kill_boss", isKillBoss ? "True" : "False"}};
    // The cover comes up first; the line then tells what goes out under it.
    ServerOverlay::show();
    foundation::Log::i("[GuildBossLogic] cash boss battle end", battleId, totalDamage.ToString(), remainHp.ToString(),
                       isKillBoss);
    // The cover was raised by hand, so this is a plain request, and the handlers for success and
    // failure each have to take the cover down. A failure reaches its handler through
    // tellFailureIfSilent.
    Comm::request(
        CommType::main, "guild_cash_boss/battle_end", &GuildBossLogic::AfterCashBattleEnd,
        [](Response& res) { foundation::tellFailureIfSilent([&] { AfterCashBattleEndFail(res); }, res); }, params);
}

void GuildBossLogic::AfterCashBattleEnd(Response& res) {
    storeCashFight(res.json);
    GuildDataSet::initGuild(res.json);
    // Here the cover goes down before the callback, the reverse of AfterBattleEnd, so a cover that
    // the callback itself raises stays up.
    ServerOverlay::hide();
    if (_cashBattleEndCb) _cashBattleEndCb(boolOf(res.json, "is_clear"));
}

void GuildBossLogic::AfterCashBattleEndFail(Response& res) {
    UIManager::showSystemPopup(res.message.value_or("DATA_PARSE_ERROR"), _cashBattleEndFailCb);
    // Takes down the cover that CashBossBattleEnd raised; without this line it would stay over the
    // popup.
    ServerOverlay::hide();
}

void GuildBossLogic::ChangeCashBossParty(const std::vector<int>& heroIdArr, int captainPresetId, int familiarId,
                                         Action cb) {
    // The same slot as ChangeParty's, so only the latest of the two callbacks is kept.
    _changePartyMember = std::move(cb);
    ServerOverlay::send(
        "guild_cash_boss/change_party", &GuildBossLogic::AfterChangeCashBossParty,
        {{"hero_id_arr", joinIds(heroIdArr)}, {"captain_preset_id", captainPresetId}, {"familiar_id", familiarId}});
}

void GuildBossLogic::AfterChangeCashBossParty(Response& res) {
    // Stores the party just as AfterChangeParty does; only the request that leads here differs.
    PartyDataSet::AfterChangePartyMember(key(res.json, "party"), key(res.json, "hero_list"),
                                         key(res.json, "facility_list"));
    if (_changePartyMember) _changePartyMember();
    ServerOverlay::hide();
}

}  // namespace features
