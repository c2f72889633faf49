/*
 * Sends the raid's requests and feeds the replies into the data sets. An action parks its callback
 * in a static slot and sends; the success handler then stores the reply, runs the callback and
 * hides the overlay, in that order, so a callback reads the new state. Replies about whole raids
 * go through SetRaidState, while summons and searches touch only the parts they change. Summon,
 * Search and SearchDia go through sendPaid, whose failure path reloads the page first.
 */
#include "features/social/raid/logic/RaidLogic.h"

#include <string>

#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/screens/RaidSummon.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/SessionText.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::Comm;
using foundation::Log;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using D = RaidDataSet;

namespace {

// A missing key, or a reply that is not an object, gives a default Json, so handlers can test the
// result with isObject or isArray without checking the reply first.
Json key(const Json& r, const std::string& name) { return r.isObject() && r.contains(name) ? r[name] : Json(); }

void missions(const Json& r) { MissionDataSet::SetCanClearViewList(r, true); }

void passSeason(const Json& r) {
    if (key(r, "player_pass_season").isObject()) PassDataSet::SetPlayerPassSeason(r["player_pass_season"]);
}

RaidLogic::Lines acquired(const Json& r) {
    // A null list becomes an empty one, so the callbacks need no null check.
    auto lines = ResultItemUtil::setResultItemAndGetAcquireList(r);
    return lines ? *lines : RaidLogic::Lines{};
}

/// Whether a collect raised the best record (a higher tier, or a higher level of the same tier).
bool higher(int tier, int level, int thanTier, int thanLevel) {
    // The tier decides before the level: 3-1 beats 2-9, and an equal record is no raise.
    return tier > thanTier || (tier == thanTier && level > thanLevel);
}

// Saves what PlayerRaid holds now, so call it after SetRaidState has stored the reply; earlier it
// would save the old record. Without a player row nothing is saved.
void saveBest() {
    if (auto p = D::PlayerRaid) PopupRaidLevel::SaveSummonInfo(p->season_id, p->tier, p->level);
}

}  // namespace

// A section the reply lacks is still handed on, as a default Json, so its setter is called either
// way. Use this only for replies that describe the whole raid state.
void RaidLogic::SetRaidState(const Json& r) {
    D::SetRaidSeason(key(r, "raid_season"));
    D::SetPlayerRaid(key(r, "player_raid"));
    D::SetMyBattleInfo(key(r, "raid_battle_info_my"));
    D::SetMyJoinPlayerRaidBattle(key(r, "player_raid_battle_my_join"));
    D::SetMyJoinRaidBattleInfo(key(r, "raid_battle_info_my_join"));
    D::SetRaidMemberView(key(r, "raid_member_view"));
    D::SetOtherRaidBattleInfo(key(r, "raid_battle_info_other"));
}

void RaidLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("raid/page", &RaidLogic::AfterPage);
}

void RaidLogic::AfterPage(Response& res) {
    const Json& r = res.json;
    SetRaidState(r);
    // These sections are handed on only when present, so a reply without them leaves the held
    // resources and passes as they are.
    if (key(r, "player_resource").isObject()) PlayerDataSet::SetPlayerResource(r["player_resource"]);
    if (key(r, "player_pass_contents").isObject()) PassDataSet::SetPlayerPassContents(r["player_pass_contents"]);
    passSeason(r);
    if (_pageCb) _pageCb();
    ServerOverlay::hide();
}

namespace {
/// A paid action of the raid: on any failure the holdings, then the raid's page asked again, then `failed`.
void sendPaid(const std::string& action, foundation::ResponseCallback after, RaidLogic::Action failed,
              const foundation::Params& params) {
    // `failed` becomes the page callback, so it runs from AfterPage once the raid state is stored,
    // not at the moment of failure. It also takes the page slot: a Page callback still waiting
    // there is replaced.
    PlayerLogic::SendPaid(action, std::move(after), [failed = std::move(failed)] { RaidLogic::Page(failed); }, params);
}
}  // namespace

void RaidLogic::Summon(bool useAdv, int tier, int level, Action cb, Action failed) {
    _summonCb = std::move(cb);
    sendPaid("raid/summon", &RaidLogic::AfterSummon, std::move(failed),
             {{"use_adv", useAdv}, {"tier", tier}, {"level", level}});
}

void RaidLogic::AfterSummon(Response& res) {
    const Json& r = res.json;
    D::SetPlayerRaid(key(r, "player_raid"));
    Json raid = key(r, "raid_battle_info_my");
    // The player's new raid belongs both in their own slot and in the general list. Without a raid
    // in the reply both are left alone, so no blank entry is added to the list.
    if (raid.isObject()) {
        D::SetMyBattleInfo(raid);
        D::AddOtherRaidBattleInfo(raid);
    }
    missions(r);
    ResultItemUtil::setResultItemList(r);
    if (key(r, "player_adv").isObject()) AdvContentsDataSet::SetPlayerAdv(r["player_adv"]);
    if (_summonCb) _summonCb();
    ServerOverlay::hide();
}

void RaidLogic::BattleStart(int64_t battleId, Action cb, Action failCb) {
    _startCb = std::move(cb);
    _startFailCb = std::move(failCb);
    ServerOverlay::send("raid/battle_start", &RaidLogic::AfterBattleStart, &RaidLogic::AfterBattleStartFail,
                        {{"battle_id", battleId}});
}

void RaidLogic::AfterBattleStart(Response& res) {
    // A start has no prizes and no heart result, so nullptr and "0" fill the places where
    // AfterBattleFinish passes its merged lines and the heart state.
    D::AfterBattle(key(res.json, "raid_battle_info"), nullptr, "0");
    if (_startCb) _startCb();
    ServerOverlay::hide();
}

void RaidLogic::AfterBattleStartFail(Response& res) {
    // Runs at once, before the popup is requested; AfterBattleFinishFail instead leaves its
    // callback to the popup.
    if (_startFailCb) _startFailCb();
    Comm::showSystemPopup(foundation::refusalTextOrMessage(res.message.value_or("")), nullptr);
    ServerOverlay::hide();
}

void RaidLogic::BattleFinish(int64_t battleId, const BBNumber& damage, const BBNumber& remainHp, bool isWin,
                             std::function<void(bool, bool)> cb) {
    _finishCb = std::move(cb);
    // Damage and health travel as text, the same form in which RaidBattleInfo::setdata reads its
    // health back.
    ServerOverlay::send("raid/battle_finish", &RaidLogic::AfterBattleFinish, &RaidLogic::AfterBattleFinishFail,
                        {{"battle_id", battleId},
                         {"damage", damage.ToString()},
                         {"remain_hp", remainHp.ToString()},
                         {"is_win", isWin}});
}

void RaidLogic::AfterBattleFinish(Response& res) {
    const Json& r = res.json;
    // AfterBattle below receives the address of this local list, which is valid only until the
    // handler returns.
    auto lines = ResultItemUtil::MergeResultItemList(acquired(r));
    std::string heart;
    if (r.isObject() && r.contains("raid_battle_heart_state")) {
        // The heart state may arrive as a number or as text and is brought to text here: the
        // number 1 becomes "1", and a missing key leaves an empty string.
        const Json& h = r["raid_battle_heart_state"];
        heart = h.isNumber() ? std::to_string(h.asInt()) : h.asNullableText().value_or("");
    }
    // Runs before SetRaidState, so it works on the raids as they were held before this reply's
    // full state replaces them.
    D::AfterBattle(key(r, "battle_raid_info"), &lines, heart);
    SetRaidState(r);
    passSeason(r);
    missions(r);
    // A missing flag, or one that is not a boolean, counts as no sweep update.
    bool sweepUpdate = key(r, "is_sweep_update").isBool() && r["is_sweep_update"].asBool();
    if (_finishCb) _finishCb(sweepUpdate, true);
    ServerOverlay::hide();
}

void RaidLogic::AfterBattleFinishFail(Response& res) {
    std::string message = res.message.value_or("");
    // The log keeps the refusal's key where the texts lack it; the player reads words, never the key.
    Log::i("FAIL END RAID - " + foundation::Locale::get("SERVER_" + message));
    // Copied out of the slot because the popup's callback runs later, when another BattleFinish
    // may already have replaced _finishCb. The second false tells the caller that the request
    // failed, which a plain defeat does not.
    auto cb = _finishCb;
    Comm::showSystemPopup(foundation::refusalText(message), [cb] {
        if (cb) cb(false, false);
    });
    ServerOverlay::hide();
}

void RaidLogic::BattleMember(int64_t battleId, std::function<void(const std::vector<Ref<PlayerRaidBattle>>&)> cb) {
    _memberCb = std::move(cb);
    ServerOverlay::send("raid/battle_member", &RaidLogic::AfterBattleMember, {{"battle_id", battleId}});
}

void RaidLogic::AfterBattleMember(Response& res) {
    const Json& r = res.json;
    // Stored before the callback runs: the battle entries carry only a player_id, and the names
    // and levels to show beside them are in these views.
    D::SetRaidMemberView(key(r, "raid_member_view"));
    Json list = key(r, "player_raid_battle");
    auto entries = list.isArray() ? Bean::makeBeanList<PlayerRaidBattle>(list) : std::vector<Ref<PlayerRaidBattle>>{};
    if (_memberCb) _memberCb(entries);
    ServerOverlay::hide();
}

void RaidLogic::Calculate(int64_t battleId, std::function<void(const Ref<RaidBattleInfo>&, const Lines&)> cb) {
    _calculateCb = std::move(cb);
    ServerOverlay::send("raid/calculate", &RaidLogic::AfterCalculate, {{"battle_id", battleId}});
}

void RaidLogic::AfterCalculate(Response& res) {
    const Json& r = res.json;
    Json collected = key(r, "calculate_raid_battle_info");
    // A reply without the collected raid gives a blank one, so the callback gets an object either
    // way; its is_clear is false, which also keeps saveBest from running.
    auto raid = collected.isObject() ? Bean::makeBean<RaidBattleInfo>(collected) : engine::makeRef<RaidBattleInfo>();
    // Read before SetRaidState, which hands the reply's player row to the data set; afterwards the
    // old record could no longer be compared.
    int tier = D::PlayerRaid ? D::PlayerRaid->tier : 0, level = D::PlayerRaid ? D::PlayerRaid->level : 0;
    SetRaidState(r);
    D::SetIsMyRaidFinished(false);
    passSeason(r);
    // Saves only when the cleared raid stood at the record held before the reply. With a record of
    // 3-4, clearing 3-4 saves the new values and clearing 3-2 saves nothing.
    if (raid->is_clear && raid->tier == tier && raid->level == level) saveBest();
    missions(r);
    auto lines = acquired(r);
    if (_calculateCb) _calculateCb(raid, lines);
    ServerOverlay::hide();
}

void RaidLogic::CalculateAll(std::function<void(int, int, const Lines&)> cb) {
    _calculateAllCb = std::move(cb);
    ServerOverlay::send("raid/calculate_all", &RaidLogic::AfterCalculateAll);
}

void RaidLogic::AfterCalculateAll(Response& res) {
    const Json& r = res.json;
    // The old record is kept for the comparison below, since this reply is read for totals and not
    // for single raids. No player row counts as 0-0, so a first record is a raise too.
    int tier = D::PlayerRaid ? D::PlayerRaid->tier : 0, level = D::PlayerRaid ? D::PlayerRaid->level : 0;
    SetRaidState(r);
    D::SetIsMyRaidFinished(false);
    passSeason(r);
    // Going from 2-9 to 3-1 saves; a record left at 2-9 does not.
    if (auto p = D::PlayerRaid; p && higher(p->tier, p->level, tier, level)) saveBest();
    missions(r);
    int win = Bean::GetJsonInt(r, "win_count", 0), lose = Bean::GetJsonInt(r, "lose_count", 0);
    auto lines = acquired(r);
    if (_calculateAllCb) _calculateAllCb(win, lose, lines);
    ServerOverlay::hide();
}

void RaidLogic::Search(int count, LinesCb cb, Action failed) {
    _searchCb = std::move(cb);
    sendPaid("raid/search", &RaidLogic::AfterSearch, std::move(failed), {{"count", count}});
}

void RaidLogic::SearchDia(int count, LinesCb cb, Action failed) {
    _searchCb = std::move(cb);
    sendPaid("raid/search_dia", &RaidLogic::AfterSearch, std::move(failed), {{"count", count}});
}

namespace {
// Shared by the paid and the advert searches. It leaves the season and the raid lists alone, and
// the heroes are updated only if the reply brings an array of them.
void searchState(const Json& r) {
    RaidDataSet::SetPlayerRaid(key(r, "player_raid"));
    if (key(r, "hero").isArray()) HeroDataSet::updateHeroList(r["hero"]);
    CarryingEffectDataSet::SetPlayerCarryingEffect(key(r, "player_carrying_effect"));
}
}  // namespace

void RaidLogic::AfterSearch(Response& res) {
    const Json& r = res.json;
    searchState(r);
    missions(r);
    auto lines = acquired(r);
    if (_searchCb) _searchCb(lines);
    ServerOverlay::hide();
}

// Sent plainly and not through sendPaid, so it takes no failure callback and asks for no page
// reload. Its own slot keeps it apart from a paid search still waiting for a reply.
void RaidLogic::SearchAdv(LinesCb cb) {
    _searchAdvCb = std::move(cb);
    ServerOverlay::send("raid/search_adv", &RaidLogic::AfterSearchAdv);
}

void RaidLogic::AfterSearchAdv(Response& res) {
    const Json& r = res.json;
    searchState(r);
    if (key(r, "player_adv").isObject()) AdvContentsDataSet::SetPlayerAdv(r["player_adv"]);
    missions(r);
    auto lines = acquired(r);
    if (_searchAdvCb) _searchAdvCb(lines);
    ServerOverlay::hide();
}

void RaidLogic::Sweep(int64_t battleId, LinesCb cb) {
    _sweepCb = std::move(cb);
    ServerOverlay::send("raid/sweep", &RaidLogic::AfterSweep, {{"battle_id", battleId}});
}

void RaidLogic::AfterSweep(Response& res) {
    const Json& r = res.json;
    // Unlike a search, a sweep replaces the whole raid state; unlike the collects, it does not
    // call saveBest.
    SetRaidState(r);
    passSeason(r);
    missions(r);
    auto lines = acquired(r);
    if (_sweepCb) _sweepCb(lines);
    ServerOverlay::hide();
}

}  // namespace features
