/*
 * Sends the abyss feature's requests to the server and writes the replies into the shared data
 * sets before the caller hears of them. A typical request method keeps the caller's callback in a
 * static slot and sends; its After handler stores the parts the reply holds, runs the slot through
 * take() and lowers the server overlay. Because a slot holds one callback, a new request of the
 * same kind replaces the one before. Rune counts and rune units are two views of the same stock,
 * so a recount from units is mostly wrapped in a save and a restore of the counts. Paid actions go
 * through PlayerLogic::SendPaid with an action that reloads the touched data before the caller's
 * failure callback runs.
 */
#include "features/contents/abyss/logic/AbyssLogic.h"

#include <algorithm>

#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/data/MissionTables.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using engine::JsonBuilder;
using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using D = AbyssDungeonDataSet;
using T = foundation::ResultItemTarget;

namespace {

// Gives an empty Json when the reply is no object or lacks the field, so callers can test
// isObject() or isArray() on the result without checking first.
Json key(const Json& r, const char* name) { return r.isObject() && r.contains(name) ? r[name] : Json(); }
// An explicit null counts as missing. Handlers guarded by this keep the stored data when the
// server sends null for a field.
bool has(const Json& r, const char* name) { return r.isObject() && r.contains(name) && !r[name].isNull(); }

// Reads a missing field, a null and an empty text as 0, and falls back to 0 for the rest too. A
// caller that must tell "missing" from "zero" has to ask has() first, as syncBlackCash does.
int intKey(const Json& r, const char* name) {
    Json v = key(r, name);
    if (v.isAbsent() || v.isNull() || (v.isText() && v.text().empty())) return 0;
    return Bean::GetJsonInt(v, 0);
}

// A reply that yields no list and one that yields an empty list both come out as no lines, so
// callbacks can loop over the result without a check.
AbyssLogic::Lines gainedOf(const Json& r) {
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    return gained ? *gained : AbyssLogic::Lines{};
}

void missions(const Json& r) { MissionDataSet::SetCanClearViewList(r, true); }

// The setter is a plain function pointer, so the lambdas passed here cannot capture; the amount
// travels as `value` instead. Without a resource record nothing is written and nothing is
// published; otherwise ChangeCash goes out even when the amount is the same as before.
void setResource(void (*apply)(PlayerResource&, int), int value) {
    auto resource = PlayerDataSet::playerResource();
    if (!resource) return;
    apply(*resource, value);
    MM::pub(MMKey::ChangeCash);
}

// Runs the callback if one is set and leaves it in the slot, where it stays until the next request
// of that kind or reset() replaces it. An empty slot is fine: callers may pass no callback.
template <class F>
void take(F& slot, auto... args) {
    if (slot) slot(args...);
}

}  // namespace

// Drops the callbacks listed here, so a reply that lands afterwards still writes its data but no
// longer calls into a screen that may be gone. The leftovers of the last battle's result go as
// well.
void AbyssLogic::reset() {
    _pageCb = _inlaidPageCb = _battleStartCb = _battleStartFailCb = _battleEndCb = _battleEndFailCb =
        _rollbackClaimFailCb = _shopPageCb = _quietPageCb = _inlaidSetCb = _runeDownCb = _runeChangePageCb =
            _runeCountSnapshotCb = nullptr;
    _buyTicketCb = _buyPassSeasonExpCb = _sweepCb = _rollbackClaimCb = _shopBuyCb = _mixDoneCb = _runeChangeDoneCb =
        nullptr;
    _runeHideSetCb = nullptr;
    _duckPageCb = _duckSwitchPetCb = _duckInlayRuneCb = _duckAvailableRunesCb = _duckBonusDetailCb = nullptr;
    _duckUnlockSlotCb = _duckExtractRuneCb = _duckRandomColorCb = nullptr;
    _duckPageShowLoading = false;
    _pageRequestCount = 0;
    _lastMixDoneRuneId = 0;
    ClearBattleResultData();
}

// Copies the black cash count inside the abyss record to the player's resource record, where the
// rest of the game reads it. A reply without the count must stop at the check: intKey would read
// it as 0 and wipe the balance.
void AbyssLogic::syncBlackCash(const Json& reply) {
    Json abyss = key(reply, "player_abyss");
    if (!has(abyss, "blackcash_count")) return;
    int amount = intKey(abyss, "blackcash_count");
    setResource([](PlayerResource& r, int v) { r.black_cash = v; }, amount);
}

// Walks the rune table, not the player's list, so a held rune the table does not name is not
// saved. A rune without a player record is left out of the map instead of being saved as 0, and
// RestoreSavedRuneCounts relies on that difference.
AbyssLogic::RuneCounts AbyssLogic::SaveCurrentRuneCounts() {
    RuneCounts saved;
    for (auto& row : D::GetRuneModelList())
        if (auto rune = D::GetPlayerAbyssRune(row->id)) saved[row->id] = rune->count;
    return saved;
}

// Puts saved counts back over a recount and leaves runes missing from `saved` as the recount made
// them. With {7: 3} saved and a recount giving rune 7 two and rune 9 one, rune 7 returns to 3 and
// rune 9 keeps 1. The change is published once at the end, and not at all when the recount agreed.
void AbyssLogic::RestoreSavedRuneCounts(const RuneCounts& saved) {
    bool changed = false;
    for (auto& [runeId, count] : saved) {
        auto rune = D::GetPlayerAbyssRune(runeId);
        if (rune && rune->count != count) {
            rune->count = count;
            changed = true;
        } else if (!rune && count != 0) {
            // The recount left this rune without a record, so one is made again. A saved 0 needs
            // none, as no record already means nothing held.
            D::SetRuneCount(runeId, count);
            changed = true;
        }
    }
    if (changed) MM::pub(MMKey::AbyssRuneListChange);
}

// The reply must hold "player_abyss_rune_instances"; AfterInlaidPageAlone checks that before
// calling. The save has to come before the two data set calls, because the recount overwrites the
// counts it reads.
void AbyssLogic::applyInstances(const Json& reply) {
    // The counts the client already had win over a recount; only new runes take theirs from the units.
    auto saved = SaveCurrentRuneCounts();
    D::SetPlayerAbyssRuneInstanceList(key(reply, "player_abyss_rune_instances"));
    D::RecalculatePlayerAbyssRuneCountFromInstances();
    RestoreSavedRuneCounts(saved);
}

// ---- the page pair ----

void AbyssLogic::EnterLobby(Action after) {
    // The lobby is told which page to open, and `after` is handed to it, so it is the lobby that
    // decides when the callback runs.
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeBaseParam(GameMode::AbyssReady, PartyType::AbyssDungeon,
                                                               UI::Type::PageAbyssInfinit, nullptr),
                                std::move(after));
}

// Asks for the page and the inlaid runes side by side under one overlay raised by hand. The
// counter is set to 0 before either request leaves, so that pageReplyIn can tell when both are in,
// whichever comes first.
void AbyssLogic::Page(Action done) {
    _pageRequestCount = 0;
    _pageCb = std::move(done);
    ServerOverlay::show();
    Comm::request("abyss/page", &AbyssLogic::AfterPage);
    Comm::request("abyss/inlaid_page", &AbyssLogic::AfterInlaidPage);
}

// The first reply only raises the counter; the one that reaches PAGE_REQUEST_TOTAL runs the
// callback and lowers the overlay. The total must match the number of requests Page sends: set
// higher, the overlay would stay up; set lower, the callback would run on half the data.
void AbyssLogic::pageReplyIn() {
    if (++_pageRequestCount != PAGE_REQUEST_TOTAL) return;
    take(_pageCb);
    ServerOverlay::hide();
}

void AbyssLogic::AfterPage(Response& res) {
    const Json& r = res.json;
    if (has(r, "abyss_season")) D::SetAbyssSeason(r["abyss_season"]);
    if (has(r, "player_abyss")) {
        D::SetPlayerAbyss(r["player_abyss"]);
        syncBlackCash(r);
    }
    if (has(r, "player_abyss_atk")) D::SetPlayerAbyssAtk(r["player_abyss_atk"]);
    if (has(r, "player_abyss_rune_effect_bonus")) D::SetPlayerAbyssRuneEffectBonus(r["player_abyss_rune_effect_bonus"]);
    if (has(r, "player_abyss_runes")) {
        // Once the client knows the single units, the counts in this reply are not stored. Saving,
        // recounting and restoring leaves the held counts as they were and gives a count to runes
        // that had no record yet. Without units, the reply's list is taken as it stands.
        if (D::HasPlayerAbyssRuneInstanceData()) {
            auto saved = SaveCurrentRuneCounts();
            D::RecalculatePlayerAbyssRuneCountFromInstances();
            RestoreSavedRuneCounts(saved);
        } else {
            D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
        }
    }
    if (has(r, "player_abyss_party_list")) {
        // Cleared first, so no party of the earlier list can outlive the reply.
        D::ClearPlayerAbyssPartyList();
        D::SetPlayerAbyssPartyList(r["player_abyss_party_list"]);
    }
    // Written even when the reply has no chest: the setter then gets an empty Json, so an old
    // chest is not simply kept, as other missing fields are.
    Json chest = key(r, "player_abyss_rollback_reward");
    D::SetPlayerAbyssRollbackReward(chest.isObject() ? chest : Json());
    missions(r);
    // Must come last, since this may be the second reply and run the page callback, which expects
    // the data above to be in place.
    pageReplyIn();
}

// The inlaid half of the page pair, which also counts towards pageReplyIn.
void AbyssLogic::AfterInlaidPage(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    // Saved after the reply's own counts are stored, so it is those that win over the recount
    // below. If the reply says 5 of a rune and its units add up to 4, the count ends at 5.
    auto saved = SaveCurrentRuneCounts();
    if (has(r, "player_abyss_rune_inlaid")) D::SetPlayerAbyssRuneInlaidList(r["player_abyss_rune_inlaid"]);
    if (has(r, "player_abyss_rune_instances")) {
        D::SetPlayerAbyssRuneInstanceList(r["player_abyss_rune_instances"]);
        D::RecalculatePlayerAbyssRuneCountFromInstances();
        RestoreSavedRuneCounts(saved);
    }
    if (has(r, "player_abyss_rune_effect_bonus")) D::SetPlayerAbyssRuneEffectBonus(r["player_abyss_rune_effect_bonus"]);
    missions(r);
    pageReplyIn();
}

// Uses the same address as one half of Page but its own handler. AfterInlaidPage would raise the
// page counter and could finish a Page call that is still waiting for its other reply.
void AbyssLogic::InlaidPageRequest(Action done) {
    _inlaidPageCb = std::move(done);
    ServerOverlay::send("abyss/inlaid_page", &AbyssLogic::AfterInlaidPageAlone);
}

void AbyssLogic::AfterInlaidPageAlone(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss_rune_inlaid")) D::SetPlayerAbyssRuneInlaidList(r["player_abyss_rune_inlaid"]);
    // The units come first here: when the reply holds them, its "player_abyss_runes" is not read,
    // and the counts held before the reply are kept. AfterInlaidPage, in contrast, stores the
    // reply's counts before saving.
    if (has(r, "player_abyss_rune_instances"))
        applyInstances(r);
    else if (has(r, "player_abyss_runes"))
        D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    if (has(r, "player_abyss_rune_effect_bonus")) D::SetPlayerAbyssRuneEffectBonus(r["player_abyss_rune_effect_bonus"]);
    take(_inlaidPageCb);
    ServerOverlay::hide();
}

// Refreshes the player's abyss record without an overlay. The rest of the page reply, such as
// runes, parties and the chest, is left unread, and the callback does not run when the record is
// missing.
void AbyssLogic::PageQuiet(Action done) {
    _quietPageCb = std::move(done);
    Comm::request("abyss/page", [](Response& res) {
        // Only a reply with the abyss record has anything new to draw.
        if (!key(res.json, "player_abyss").isObject()) return;
        D::SetPlayerAbyss(res.json["player_abyss"]);
        take(_quietPageCb);
    });
}

// ---- purchases ----

void AbyssLogic::BuyTicket(int buyCount, LinesAction done, Action failed) {
    _buyTicketCb = std::move(done);
    // The failure action reloads both page halves and hands `failed` to Page as its callback, so
    // `failed` runs once the client again shows what the server holds.
    PlayerLogic::SendPaid("abyss/buy_ticket", &AbyssLogic::AfterBuyTicket,
                          [failed = std::move(failed)] { Page(failed); }, {{"buy_count", buyCount}});
}

void AbyssLogic::AfterBuyTicket(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss")) D::SetPlayerAbyss(r["player_abyss"]);
    auto lines = gainedOf(r);
    missions(r);
    take(_buyTicketCb, lines);
    ServerOverlay::hide();
}

void AbyssLogic::BuyPassSeasonExp(int count, LinesAction done, Action failed) {
    _buyPassSeasonExpCb = std::move(done);
    // Recovery goes through the season pass page and not through Page, because this purchase
    // changes pass data.
    PlayerLogic::SendPaid("abyss/buy_pass_season_exp", &AbyssLogic::AfterBuyPassSeasonExp,
                          [failed = std::move(failed)] { PassLogic::SeasonPage(failed); }, {{"count", count}});
}

void AbyssLogic::AfterBuyPassSeasonExp(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_season_pass_list")) PassDataSet::SetPlayerPassSeasonList(r["player_season_pass_list"]);
    auto lines = gainedOf(r);
    missions(r);
    if (has(r, "player_pass_season")) PassDataSet::SetPlayerPassSeason(r["player_pass_season"]);
    // Published after both the pass list and the pass record are stored, so a listener that reads
    // either one finds the new state. It goes out even if the reply held neither.
    MM::pub(MMKey::PassSeasonUpdate);
    take(_buyPassSeasonExpCb, lines);
    ServerOverlay::hide();
}

// ---- battles ----

void AbyssLogic::BattleStart(int floor, Action onStarted, Action onFail, Action redraw) {
    _battleStartCb = std::move(onStarted);
    _battleStartFailCb = std::move(onFail);
    // Two failure ways are given. AfterBattleStartFail answers with `onFail` and may open the
    // claim popup; the other action reads the abyss record again through PageQuiet and then runs
    // `redraw`.
    PlayerLogic::SendPaid("abyss/battle_start", &AbyssLogic::AfterBattleStart, &AbyssLogic::AfterBattleStartFail,
                          [redraw = std::move(redraw)] { PageQuiet(redraw); }, {{"floor", floor}});
}

void AbyssLogic::AfterBattleStart(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss")) D::SetPlayerAbyss(r["player_abyss"]);
    // BattleEnd sends this id back to close the battle. While none is stored, BattleEnd sends
    // nothing.
    if (has(r, "battle_id")) D::SetBattleId(r["battle_id"].asText());
    take(_battleStartCb);
    ServerOverlay::hide();
}

// The caller's failure callback runs whether or not the claim popup opened, unlike in
// AfterSweepFail, which stops after the popup.
void AbyssLogic::AfterBattleStartFail(Response& res) {
    TryOpenRollbackClaimIfNeeded(res);
    take(_battleStartFailCb);
    ServerOverlay::hide();
}

// Recognises the one refusal that means an unclaimed rollback reward blocks play, and opens its
// popup. True tells the caller that the player already has something to look at; a reply without a
// message counts as any other failure.
bool AbyssLogic::TryOpenRollbackClaimIfNeeded(const Response& res) {
    if (res.message.value_or("") != "need_claim_abyss_rollback") return false;
    UIManager::show(UI::Type::PopupAbyssRollbackClaim);
    return true;
}

// With no battle id, or an empty one, there is nothing to close on the server: `done` runs at
// once, no request is sent, and the slots of an earlier call stay untouched.
void AbyssLogic::BattleEnd(bool isWin, float clearTime, Action done, Action onFail) {
    const auto& id = D::GetBattleId();
    if (!id || id->empty()) {
        if (done) done();
        return;
    }
    _battleEndCb = std::move(done);
    _battleEndFailCb = std::move(onFail);
    ServerOverlay::send("abyss/battle_end", &AbyssLogic::AfterBattleEnd, &AbyssLogic::AfterBattleEndFail,
                        {{"battle_id", *id}, {"is_win", isWin}, {"clear_time", clearTime}});
}

// Turns gained counts into single units, the shape the result data uses. An entry of rune 7 with
// count 2 becomes two objects with rune_id 7 and rune_value 0. A count of 0 or less adds none, and
// a reply with no units at all gives an empty Json, so the caller can test isArray().
Json AbyssLogic::CalculateNewRunes(const Json& reply) {
    Json gains = key(reply, "player_abyss_runes");
    if (!gains.isArray()) return Json();
    auto units = JsonBuilder::array();
    for (Json g : gains.elements()) {
        if (!g.isObject()) continue;
        int runeId = intKey(g, "rune_id");
        int count = intKey(g, "count");
        for (int i = 0; i < count; ++i) units.push(JsonBuilder::object({{"rune_id", runeId}, {"rune_value", 0}}));
    }
    return units.size() == 0 ? Json() : units.build();
}

void AbyssLogic::AfterBattleEnd(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss")) D::SetPlayerAbyss(r["player_abyss"]);
    if (has(r, "player_abyss_atk")) D::SetPlayerAbyssAtk(r["player_abyss_atk"]);
    // The battle's runes are gains, not the stock: each unit adds one.
    Json units = CalculateNewRunes(r);
    if (units.isArray()) {
        // A rune without a record starts at 1, others go up by one per unit: 3 held and two units
        // gives 4, then 5. The change is published once after the loop, not per unit.
        for (Json u : units.elements()) {
            int runeId = intKey(u, "rune_id");
            auto rune = D::GetPlayerAbyssRune(runeId);
            D::SetRuneCount(runeId, rune ? rune->count + 1 : 1);
        }
        MM::pub(MMKey::AbyssRuneListChange);
    }
    // A full party list replaces the stored one. When the reply names just the party that fought,
    // its heroes are added to the block list and the others stay.
    if (has(r, "player_abyss_party_list")) {
        D::ClearPlayerAbyssPartyList();
        D::SetPlayerAbyssPartyList(r["player_abyss_party_list"]);
    } else if (has(r, "player_abyss_party")) {
        D::AddBattleHeroesToBlockList(r["player_abyss_party"]);
    }
    // The server's own units are preferred. Otherwise the units built from the counts stand in,
    // with rune_value 0, or an empty Json when no rune was gained.
    _battleResultRuneInstances = has(r, "player_abyss_rune_instances") ? r["player_abyss_rune_instances"] : units;
    _battleResultBlackcashReward = intKey(r, "blackcash_reward");
    _battleResultAbyssstoneReward = intKey(r, "abyssstone_reward");
    ResultItemUtil::setResultItemList(r);
    missions(r);
    // Dropped before the callback runs, so a second BattleEnd for the same battle stops at its id
    // check and sends nothing.
    D::SetBattleId(std::nullopt);
    take(_battleEndCb);
    ServerOverlay::hide();
}

// The stored battle id is kept here, so the same battle can still be reported again. The data sets
// are not touched either.
void AbyssLogic::AfterBattleEndFail(Response& res) {
    ServerOverlay::hide();
    std::string message = res.message.value_or("");
    // Copied out of the slot because the popup runs it later, when a new battle may already have
    // put another callback there.
    auto fail = _battleEndFailCb;
    Comm::showSystemPopup(message.empty() ? "" : Locale::get(message, message), [fail] {
        if (fail) fail();
    });
}

// Run by reset() and after a sweep as well, so the runes and rewards of an earlier battle are not
// taken for those of the present one.
void AbyssLogic::ClearBattleResultData() {
    _battleResultRuneInstances = Json();
    _battleResultBlackcashReward = 0;
    _battleResultAbyssstoneReward = 0;
}

// A lost or broken reply leads to a full Page reload before `failed`, while a refusal by the
// server goes to AfterSweepFail.
void AbyssLogic::Sweep(int floor, int count, LinesAction done, Action failed) {
    _sweepCb = std::move(done);
    PlayerLogic::SendPaid("abyss/battle_sweep", &AbyssLogic::AfterSweep, &AbyssLogic::AfterSweepFail,
                          [failed = std::move(failed)] { Page(failed); }, {{"floor", floor}, {"count", count}});
}

void AbyssLogic::AfterSweep(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss")) D::SetPlayerAbyss(r["player_abyss"]);
    if (has(r, "player_abyss_atk")) D::SetPlayerAbyssAtk(r["player_abyss_atk"]);
    // In a sweep reply the runes are the whole stock and are stored as such; AfterBattleEnd has to
    // add them up because there they are gains.
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    ClearBattleResultData();
    syncBlackCash(r);
    // Comes after syncBlackCash, so when the reply holds both, the full resource record has the
    // last word.
    if (has(r, "player_resource")) PlayerDataSet::SetPlayerResource(r["player_resource"]);
    auto lines = gainedOf(r);
    // With no gained lines in the reply, the black cash reward is shown as a single line, if there
    // is one.
    if (lines.empty())
        if (auto blackCash = ResultItemUtil::GetBlackCashReward(r)) lines.push_back(blackCash);
    missions(r);
    take(_sweepCb, lines);
    ServerOverlay::hide();
}

// The overlay goes down first, so that the popup opens without it. A pending rollback claim
// replaces the error text, and neither way runs a callback of the caller.
void AbyssLogic::AfterSweepFail(Response& res) {
    ServerOverlay::hide();
    if (TryOpenRollbackClaimIfNeeded(res)) return;
    Comm::showSystemPopup(Locale::get("SERVER_" + res.message.value_or("")), nullptr);
}

void AbyssLogic::RollbackClaim(LinesAction done, Action onFail) {
    _rollbackClaimCb = std::move(done);
    _rollbackClaimFailCb = std::move(onFail);
    ServerOverlay::send("abyss/rollback_claim", &AbyssLogic::AfterRollbackClaim, &AbyssLogic::AfterRollbackClaimFail,
                        {{"season_id", 0}});
}

void AbyssLogic::AfterRollbackClaim(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss")) {
        D::SetPlayerAbyss(r["player_abyss"]);
        syncBlackCash(r);
    }
    // A chest in the reply replaces the stored one. Without it, the stored chest is marked as
    // claimed on the spot, as the claim succeeded and must not be offered again.
    if (key(r, "player_abyss_rollback_reward").isObject())
        D::SetPlayerAbyssRollbackReward(r["player_abyss_rollback_reward"]);
    else if (auto chest = D::GetPlayerAbyssRollbackReward())
        chest->claimed = 1;
    if (has(r, "player_resource")) PlayerDataSet::SetPlayerResource(r["player_resource"]);
    auto lines = gainedOf(r);
    missions(r);
    take(_rollbackClaimCb, lines);
    ServerOverlay::hide();
}

// Two refusals show that the client's chest is out of date: "already_claimed" marks it as claimed,
// "no_abyss_rollback_reward" removes it. The records are put right before the callback, which runs
// for other refusals too. An empty message shows no toast.
void AbyssLogic::AfterRollbackClaimFail(Response& res) {
    ServerOverlay::hide();
    std::string message = res.message.value_or("");
    if (message == "already_claimed") {
        if (auto chest = D::GetPlayerAbyssRollbackReward()) chest->claimed = 1;
    } else if (message == "no_abyss_rollback_reward") {
        D::ClearPlayerAbyssRollbackReward();
    }
    if (!message.empty()) UIManager::playToast(Locale::get("SERVER_" + message));
    take(_rollbackClaimFailCb);
}

// ---- the shop ----

void AbyssLogic::ShopPage(Action done) {
    _shopPageCb = std::move(done);
    ServerOverlay::send("abyss/shop_page", &AbyssLogic::AfterShopPage);
}

void AbyssLogic::AfterShopPage(Response& res) {
    const Json& r = res.json;
    if (has(r, "abyss_shop_list")) D::SetShopModelList(r["abyss_shop_list"]);
    // Tested with contains() and not has(), so an explicit null reaches the setter as well. With
    // has(), a null would leave the old purchase records in place.
    if (r.isObject() && r.contains("player_abyss_shop")) D::SetPlayerAbyssShopList(r["player_abyss_shop"]);
    if (has(r, "blackcash_amount"))
        setResource([](PlayerResource& p, int v) { p.black_cash = v; }, intKey(r, "blackcash_amount"));
    if (has(r, "abyssstone_amount"))
        setResource([](PlayerResource& p, int v) { p.abyssstone = v; }, intKey(r, "abyssstone_amount"));
    take(_shopPageCb);
    ServerOverlay::hide();
}

void AbyssLogic::ShopBuy(int shopId, int count, LinesAction done, int pickId, Action failed) {
    _shopBuyCb = std::move(done);
    // The two optional parameters are sent when they say something: a pick from 1 up, a count from
    // 2 up. Buying one item without a pick sends the shop id alone; a count of 3 with pick 0 sends
    // the shop id and the count.
    foundation::Params params{{"shop_id", shopId}};
    if (pickId >= 1) params.push_back({"pick_id", pickId});
    if (count >= 2) params.push_back({"count", count});
    PlayerLogic::SendPaid(
        "abyss/shop_buy", &AbyssLogic::AfterShopBuy, [failed = std::move(failed)] { ShopPage(failed); }, params);
}

void AbyssLogic::AfterShopBuy(Response& res) {
    const Json& r = res.json;
    // Taken before anything of the reply is stored, because the rune check further down adds the
    // gained amounts to these counts.
    auto before = SaveCurrentRuneCounts();
    Ref<PlayerAbyssShop> record;
    if (key(r, "player_abyss_shop").isObject()) {
        record = Bean::makeBean<PlayerAbyssShop>(r["player_abyss_shop"]);
        D::SetPlayerAbyssShop(record);
    }
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    std::optional<Lines> shown = gained;
    if (record && (!gained || gained->empty())) {
        // The purchase went through but the reply lists nothing: the row says what was bought. A box is opened by
        // the servers, so only they can say what it gave; a rune the tables do not name could not be drawn.
        auto row = D::GetShopModel(record->shop_id);
        // The row can stand in for the missing list when it exists, its target has a known name,
        // it is no pick or random box, and a rune it gives is in the rune table. Otherwise the
        // callback gets no lines.
        T target = row ? row->rewardTarget() : T::None;
        bool plain = row && target != T::None && !ResultItem::IsPickOrRandomItem(target) &&
                     (target != T::AbyssRune || D::GetRuneModel(row->reward_id));
        if (plain)
            shown = Lines{ResultItemUtil::MakeResultItem(target, row->reward_id, std::max(1, row->reward_amount))};
    }
    // Each currency is handled apart, so a reply with both amounts publishes AbyssShopBuy twice.
    if (has(r, "blackcash_amount")) {
        setResource([](PlayerResource& p, int v) { p.black_cash = v; }, intKey(r, "blackcash_amount"));
        MM::pub(MMKey::AbyssShopBuy);
    }
    if (has(r, "abyssstone_amount")) {
        setResource([](PlayerResource& p, int v) { p.abyssstone = v; }, intKey(r, "abyssstone_amount"));
        MM::pub(MMKey::AbyssShopBuy);
    }
    missions(r);
    // The callback runs before the rune counts are checked below; a screen that shows counts picks
    // up a later correction from AbyssRuneListChange.
    take(_shopBuyCb, shown.value_or(Lines{}));
    if (shown) {
        bool changed = false;
        for (auto& line : *shown) {
            if (!line || line->target != T::AbyssRune) continue;
            auto it = before.find(line->reward_id);
            // The count the player should now have: 4 before and a line of 2 makes 6. A rune that
            // was not held before starts from 0.
            int wanted = static_cast<int>(line->amount) + (it == before.end() ? 0 : it->second);
            auto rune = D::GetPlayerAbyssRune(line->reward_id);
            // Counts are raised, never lowered. If the reply's rune list already includes the
            // purchase, the count has reached `wanted` and nothing is added a second time.
            if ((rune && rune->count < wanted) || (!rune && wanted > 0)) {
                D::SetRuneCount(line->reward_id, wanted);
                changed = true;
            }
        }
        if (changed) MM::pub(MMKey::AbyssRuneListChange);
        bool anyRune = std::any_of(shown->begin(), shown->end(),
                                   [](const auto& line) { return line && line->target == T::AbyssRune; });
        // An open fuse popup is refreshed for any gained rune, even when no count had to be
        // corrected here, since the reply's own list may have changed it.
        if (anyRune)
            if (auto* fuse = PopupAbyssRuneFuse::GetCurrentInstance()) fuse->RefreshRuneCountDisplay();
    }
    ServerOverlay::hide();
}

// ---- runes ----

PopupAbyssInlayRune* AbyssLogic::GetInlayRuneUI() {
    // Looked up on first use and then kept. A lookup that finds nothing is not remembered, so the
    // next call asks again.
    if (!_cachedInlayRuneUI) _cachedInlayRuneUI = UIManager::get<PopupAbyssInlayRune>(UI::Type::PopupAbyssInlayRune);
    return _cachedInlayRuneUI;
}

// A slot id of 0 means "choose one for me"; any other value is sent as it is. When no slot can be
// found, the player sees a message, no request is sent, and `done` is neither stored nor run.
void AbyssLogic::InlaidSet(int layerId, const std::string& type, int runeId, int slotId, Action done) {
    if (slotId == 0) {
        // The client picks the slot: the one chosen in the inlay popup, else its first empty one.
        auto* inlay = GetInlayRuneUI();
        slotId = inlay ? inlay->GetSelectedSlotId() : 0;
        if (slotId == 0 && inlay) slotId = inlay->GetFirstEmptySlotId();
        if (slotId == 0) {
            UIManager::showSystemPopup(Locale::get("ABYSS_RUNE_SLOT_FULL"));
            return;
        }
    }
    _inlaidSetCb = std::move(done);
    ServerOverlay::send("abyss/inlaid_set", &AbyssLogic::AfterInlaidSet,
                        {{"layer_id", layerId}, {"type", type}, {"rune_id", runeId}, {"slot_id", slotId}});
}

void AbyssLogic::AfterInlaidSet(Response& res) {
    const Json& r = res.json;
    // This reply carries one inlaid record, so a single entry is set instead of the whole list.
    if (key(r, "player_abyss_rune_inlaid").isObject())
        D::SetPlayerAbyssRuneInlaid(Bean::makeBean<PlayerAbyssRuneInlaid>(r["player_abyss_rune_inlaid"]));
    // The units are stored without a recount. The counts come from "player_abyss_runes" on the
    // next line, and stay as they are when the reply has none.
    if (has(r, "player_abyss_rune_instances")) D::SetPlayerAbyssRuneInstanceList(r["player_abyss_rune_instances"]);
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    if (has(r, "player_abyss_rune_effect_bonus")) D::SetPlayerAbyssRuneEffectBonus(r["player_abyss_rune_effect_bonus"]);
    // Published before the caller's callback, so listeners have reacted to the new layout by the
    // time it runs.
    MM::pub(MMKey::AbyssRuneInlaidChange);
    take(_inlaidSetCb);
    ServerOverlay::hide();
}

// The request names a layer and neither slot nor rune.
void AbyssLogic::RuneDown(int layerId, Action done) {
    _runeDownCb = std::move(done);
    ServerOverlay::send("abyss/rune_down", &AbyssLogic::AfterRuneDown, {{"layer_id", layerId}});
}

void AbyssLogic::AfterRuneDown(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss_rune_instances")) D::SetPlayerAbyssRuneInstanceList(r["player_abyss_rune_instances"]);
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    if (has(r, "player_abyss_rune_effect_bonus")) D::SetPlayerAbyssRuneEffectBonus(r["player_abyss_rune_effect_bonus"]);
    take(_runeDownCb);
    ServerOverlay::hide();
}

// One callback serves both outcomes: true after the server accepted the setting, false after it
// refused. The caller can use the false to put its switch back.
void AbyssLogic::RuneHideSet(int hide, std::function<void(bool)> done) {
    _runeHideSetCb = std::move(done);
    ServerOverlay::send("abyss/rune_hide_set", &AbyssLogic::AfterRuneHideSet, &AbyssLogic::AfterRuneHideSetFail,
                        {{"hide_rune", hide}});
}

void AbyssLogic::AfterRuneHideSet(Response& res) {
    if (has(res.json, "player_abyss_atk")) D::SetPlayerAbyssAtk(res.json["player_abyss_atk"]);
    take(_runeHideSetCb, true);
    ServerOverlay::hide();
}

void AbyssLogic::AfterRuneHideSetFail(Response&) {
    take(_runeHideSetCb, false);
    ServerOverlay::hide();
}

void AbyssLogic::MixPage(Action done) {
    // Each call keeps its own callback: two fuse popups opened in a row are both answered.
    ServerOverlay::send("abyss/mix_page", [done = std::move(done)](Response& res) {
        // AfterMixPage stores data and nothing more; the callback and the overlay are handled here
        // because this request has no slot.
        AfterMixPage(res);
        if (done) done();
        ServerOverlay::hide();
    });
}

namespace {
// Shared by the fuse page and the change page. As soon as units are known, from this reply or an
// earlier one, the counts are kept by a save, recount and restore, and "player_abyss_runes" is not
// read. That list is used while the client has no units at all.
void applyRunePage(const Json& r) {
    if (has(r, "player_abyss_rune_inlaid")) D::SetPlayerAbyssRuneInlaidList(r["player_abyss_rune_inlaid"]);
    if (has(r, "player_abyss_rune_instances") || D::HasPlayerAbyssRuneInstanceData()) {
        auto saved = AbyssLogic::SaveCurrentRuneCounts();
        if (has(r, "player_abyss_rune_instances")) D::SetPlayerAbyssRuneInstanceList(r["player_abyss_rune_instances"]);
        D::RecalculatePlayerAbyssRuneCountFromInstances();
        AbyssLogic::RestoreSavedRuneCounts(saved);
    } else if (has(r, "player_abyss_runes")) {
        D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    }
}

// Keeps "the server did not say" apart from a number: a missing or null field gives none, not an
// empty text or 0.
std::optional<std::string> converText(const Json& r) {
    if (!has(r, "conver_remain_daily")) return std::nullopt;
    return r["conver_remain_daily"].asText();
}
}  // namespace

// Runs for replies without the field too, in which case the stored value is replaced by none
// instead of being kept.
void AbyssLogic::UpdateRuneConverDailyInfo(const Json& reply) { D::SetRuneConverDailyInfo(converText(reply)); }

void AbyssLogic::AfterMixPage(Response& res) { applyRunePage(res.json); }

void AbyssLogic::MixDone(int runeId, int count, LinesAction done) {
    _mixDoneCb = std::move(done);
    // AfterMixDone needs to know which rune was used up, and takes it from here and not from the
    // reply.
    _lastMixDoneRuneId = runeId;
    ServerOverlay::send("abyss/mix_done", &AbyssLogic::AfterMixDone, {{"rune_id", runeId}, {"count", count}});
}

void AbyssLogic::AfterMixDone(Response& res) {
    const Json& r = res.json;
    // Read before the rune list is stored, so where both touch a count, the stock named by the
    // reply is what remains.
    auto lines = gainedOf(r);
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    // The fused material stays listed, at nothing.
    if (_lastMixDoneRuneId > 0 && !D::GetPlayerAbyssRune(_lastMixDoneRuneId)) {
        // The reply's list may leave out a rune that was used up entirely. A record with count 0
        // keeps it available to screens that look it up by id.
        auto spent = engine::Ref<PlayerAbyssRune>::make();
        spent->rune_id = _lastMixDoneRuneId;
        spent->count = 0;
        D::SetPlayerAbyssRune(spent);
    }
    // Set back so that the id cannot be applied to a later reply; 0 is the "none" that the check
    // above skips.
    _lastMixDoneRuneId = 0;
    missions(r);
    take(_mixDoneCb, lines);
    ServerOverlay::hide();
}

void AbyssLogic::RuneChangePage(Action done) {
    _runeChangePageCb = std::move(done);
    ServerOverlay::send("abyss/rune_change_page", &AbyssLogic::AfterRuneChangePage);
}

void AbyssLogic::AfterRuneChangePage(Response& res) {
    applyRunePage(res.json);
    UpdateRuneConverDailyInfo(res.json);
    take(_runeChangePageCb);
    ServerOverlay::hide();
}

void AbyssLogic::RuneChangeDone(const std::vector<std::pair<int, int>>& sourceList, int targetRuneId, int count,
                                LinesAction done) {
    _runeChangeDoneCb = std::move(done);
    // The sources travel as one JSON text inside the parameters. The pairs (7, 2) and (8, 1)
    // become [{"rune_id":7,"count":2},{"rune_id":8,"count":1}].
    auto list = JsonBuilder::array();
    for (auto& [runeId, n] : sourceList) list.push(JsonBuilder::object({{"rune_id", runeId}, {"count", n}}));
    ServerOverlay::send("abyss/rune_change_done", &AbyssLogic::AfterRuneChangeDone,
                        {{"source_list", list.dump()}, {"target_rune_id", targetRuneId}, {"count", count}});
}

void AbyssLogic::AfterRuneChangeDone(Response& res) {
    const Json& r = res.json;
    auto lines = gainedOf(r);
    if (has(r, "player_abyss_runes")) D::SetPlayerAbyssRuneList(r["player_abyss_runes"]);
    // The change used up part of the daily allowance, so the remaining number is read again before
    // the callback draws it.
    UpdateRuneConverDailyInfo(r);
    missions(r);
    take(_runeChangeDoneCb, lines);
    ServerOverlay::hide();
}

// ---- missions ----

void AbyssLogic::MissionPage(Action done) {
    _missionPageCb = std::move(done);
    // The overlay is this request's own: a red-dot request crossing it must not leave it up.
    ServerOverlay::send("abyss/mission_page", [](Response& res) {
        MissionDataSet::SetAbyssMissionPage(res.json);
        // Lowered before the callback, so whatever the callback opens or requests manages its own
        // overlay.
        ServerOverlay::hide();
        take(_missionPageCb);
    });
}

// Fetches the same data as MissionPage but without an overlay, for a check the player did not ask
// for. Both use the same callback slot.
void AbyssLogic::MissionPageForRedDot(Action done) {
    _missionPageCb = std::move(done);
    Comm::request("abyss/mission_page", &AbyssLogic::AfterMissionPage);
}

void AbyssLogic::AfterMissionPage(Response& res) {
    MissionDataSet::SetAbyssMissionPage(res.json);
    take(_missionPageCb);
}

namespace {
// The pass record may come under either name. If both are present, "player_pass_season" is written
// second and stays; the event goes out once, and not at all when neither is there.
void applyPass(const Json& r) {
    bool any = false;
    for (const char* k : {"pass", "player_pass_season"})
        if (has(r, k)) {
            PassDataSet::SetPlayerPassSeason(r[k]);
            any = true;
        }
    if (any) MM::pub(MMKey::PassSeasonUpdate);
}

// Builds the reward line of a mission step from the mission table, not from the reply. It is null
// when the table has no such step or the step has no reward, so callers must test it before adding
// it.
foundation::ResultItemRef rowLine(int missionId, int idx) {
    auto row = MissionDataSet::GetAbyssMissionModel(missionId, idx);
    if (!row || row->rewardType == T::None) return nullptr;
    return ResultItemUtil::MakeResultItem(row->rewardType, row->reward_id, row->reward_value);
}
}  // namespace

void AbyssLogic::MissionClear(int missionId, int idx, LinesAction done) {
    _missionClearCb = std::move(done);
    // The id and step are kept because the reward line is looked up by them when the reply
    // arrives.
    _lastMissionClearMissionId = missionId;
    _lastMissionClearIdx = idx;
    ServerOverlay::send("abyss/mission_clear", &AbyssLogic::AfterMissionClear,
                        {{"mission_id", missionId}, {"idx", idx}});
}

void AbyssLogic::AfterMissionClear(Response& res) {
    const Json& r = res.json;
    auto gained = gainedOf(r);
    if (key(r, "player_abyss_mission").isObject()) {
        auto m = Bean::makeBean<PlayerAbyssMission>(r["player_abyss_mission"]);
        MissionDataSet::UpdateAbyssMissionState(m->mission_id, m->current_idx, m->state);
    }
    // The reply's gains are merged first and the step's own reward is added behind them as a
    // separate line. AfterMissionAllClear adds first and merges afterwards, because many steps may
    // give the same item.
    auto lines = ResultItemUtil::MergeResultItemList(gained);
    if (auto line = rowLine(_lastMissionClearMissionId, _lastMissionClearIdx)) lines.push_back(line);
    applyPass(r);
    MM::pub(MMKey::MissionChange);
    ServerOverlay::hide();
    take(_missionClearCb, lines);
}

// Collects the claimable steps sorted by mission id and then by step, so the earlier steps of a
// mission go first. At most 100 go into one request: with 130 claimable, the first 100 are sent
// and the other 30 wait for another call.
std::vector<std::pair<int, int>> AbyssLogic::ClaimAllSteps(bool isAchievement) {
    std::vector<std::pair<int, int>> steps;
    for (auto& view : MissionDataSet::GetAbyssMissionViewList(isAchievement))
        if (view && view->IsCanClear()) steps.emplace_back(view->mission_id, view->idx);
    std::sort(steps.begin(), steps.end());
    if (steps.size() > 100) steps.resize(100);
    return steps;
}

void AbyssLogic::MissionAllClear(bool isAchievement, LinesAction done) {
    auto steps = ClaimAllSteps(isAchievement);
    // With nothing to claim, the caller gets an empty list straight away and the server is not
    // asked.
    if (steps.empty()) {
        if (done) done({});
        return;
    }
    _missionAllClearCb = std::move(done);
    // Keeps the steps that were really sent, after the cut to 100, so the reward lines match the
    // request even if the mission list changes before the reply.
    _lastMissionAllClearList = steps;
    auto list = JsonBuilder::array();
    for (auto& [id, idx] : steps) list.push(JsonBuilder::object({{"mission_id", id}, {"idx", idx}}));
    ServerOverlay::send("abyss/mission_clear_all", &AbyssLogic::AfterMissionAllClear, {{"mission_list", list.dump()}});
}

void AbyssLogic::AfterMissionAllClear(Response& res) {
    const Json& r = res.json;
    if (has(r, "player_abyss_mission_list")) MissionDataSet::SetAbyssMissionPage(r);
    auto lines = gainedOf(r);
    // Adds the table reward of every step that was sent, then merges, so ten steps giving the same
    // item can show as one line.
    for (auto& [id, idx] : _lastMissionAllClearList)
        if (auto line = rowLine(id, idx)) lines.push_back(line);
    lines = ResultItemUtil::MergeResultItemList(lines);
    applyPass(r);
    MM::pub(MMKey::MissionChange);
    ServerOverlay::hide();
    take(_missionAllClearCb, lines);
}

// Fetches the server's rune counts into a snapshot of their own. The player's rune list, units and
// inlaid runes in the same reply are left alone, so the two sets of counts can be compared.
void AbyssLogic::RequestRuneCountSnapshot(Action done) {
    _runeCountSnapshotCb = std::move(done);
    Comm::request("abyss/inlaid_page", [](Response& res) {
        D::SetServerRuneCountSnapshot(key(res.json, "player_abyss_runes"));
        // Moved out and the slot emptied before the call, so a callback that asks for another
        // snapshot does not have its new callback wiped.
        auto cb = std::move(_runeCountSnapshotCb);
        _runeCountSnapshotCb = nullptr;
        if (cb) cb();
    });
}

// ---- the spirit altar ----

void AbyssLogic::ApplyDuckPanelResponse(const Json& reply) {
    // Null and absent replies change nothing, so the altar handlers can pass on what they got
    // without a check.
    if (reply.isNull() || reply.isAbsent()) return;
    if (has(reply, "abyss_duck_panel")) D::SetAbyssDuckPanel(reply["abyss_duck_panel"]);
    if (has(reply, "player_abyss_duck")) D::SetPlayerAbyssDuck(reply["player_abyss_duck"]);
}

// The common part of the altar actions that cost something: panel first, then cash and resources,
// then the gained items. The return value keeps "no list" apart from an empty list; linesOf
// flattens it for callbacks.
std::optional<AbyssLogic::Lines> AbyssLogic::ApplyDuckWriteResponse(const Json& reply) {
    ApplyDuckPanelResponse(reply);
    if (has(reply, "player_cash")) PlayerDataSet::setPlayerCash(reply["player_cash"]);
    if (has(reply, "player_resource")) PlayerDataSet::SetPlayerResource(reply["player_resource"]);
    return ResultItemUtil::setResultItemAndGetAcquireList(reply);
}

// Stores the units alone. It must run before ApplyDuckRuneCountResponse, which counts them.
void AbyssLogic::ApplyDuckRuneInstanceResponse(const Json& reply) {
    if (has(reply, "player_abyss_rune_instances"))
        D::SetPlayerAbyssRuneInstanceList(reply["player_abyss_rune_instances"]);
}

// The recount stands here, with no save and restore around it: an altar action moves a unit, and
// putting the old counts back would undo that. The reply's count list is used when it brings no
// units.
void AbyssLogic::ApplyDuckRuneCountResponse(const Json& reply) {
    if (has(reply, "player_abyss_rune_instances"))
        D::RecalculatePlayerAbyssRuneCountFromInstances();
    else if (has(reply, "player_abyss_runes"))
        D::SetPlayerAbyssRuneList(reply["player_abyss_runes"]);
}

namespace {
/// Lines for a callback that takes a list: none when the reply listed none.
AbyssLogic::Lines linesOf(const std::optional<AbyssLogic::Lines>& lines) {
    return lines ? *lines : AbyssLogic::Lines{};
}

/// After a paid altar action whose reply was lost or broken (the holdings are asked first): the panel, and the runes
/// when the action moves one, then `failed`.
AbyssLogic::Action askAltarAgain(AbyssLogic::Action failed, bool runes = false) {
    // The returned action loads the altar page first. With `runes` set it then loads the inlaid
    // page and passes `failed` on as its callback; otherwise `failed` runs right after the altar
    // page. A missing `failed` is fine on both ways.
    return [failed = std::move(failed), runes] {
        AbyssLogic::DuckPage([failed, runes] {
            if (runes) return AbyssLogic::InlaidPageRequest(failed);
            if (failed) failed();
        });
    };
}
}  // namespace

void AbyssLogic::DuckPage(Action done) {
    _duckPageCb = std::move(done);
    // Tells AfterDuckPage, which serves both kinds of page request, that an overlay was raised and
    // has to be lowered.
    _duckPageShowLoading = true;
    ServerOverlay::send("abyss/duck_page", &AbyssLogic::AfterDuckPage);
}

void AbyssLogic::DuckPagePreload(Action done) {
    _duckPageCb = std::move(done);
    // The preload raises no overlay, so its reply must not lower one that belongs to another
    // request.
    _duckPageShowLoading = false;
    Comm::request("abyss/duck_page", &AbyssLogic::AfterDuckPage);
}

void AbyssLogic::AfterDuckPage(Response& res) {
    ApplyDuckPanelResponse(res.json);
    // The slot is emptied before its callback runs, so a callback that asks for the page again keeps its own.
    auto cb = std::move(_duckPageCb);
    _duckPageCb = nullptr;
    if (cb) cb();
    if (_duckPageShowLoading) ServerOverlay::hide();
}

void AbyssLogic::DuckSwitchPet(const std::string& petType, Action done, Action failed) {
    _duckSwitchPetCb = std::move(done);
    // If the reply is lost, the panel alone is read again; switching the pet moves no rune.
    PlayerLogic::SendPaid("abyss/duck_switch_pet", &AbyssLogic::AfterDuckSwitchPet, askAltarAgain(std::move(failed)),
                          {{"pet_type", petType}});
}

void AbyssLogic::AfterDuckSwitchPet(Response& res) {
    ApplyDuckWriteResponse(res.json);
    take(_duckSwitchPetCb);
    ServerOverlay::hide();
}

void AbyssLogic::DuckInlayRune(int slotIndex, int64_t runeInstanceId, Action done) {
    // The unit's 64-bit id is sent as text, so that no digit is lost on the way; a JSON number
    // read as a double is exact only up to 2 to the 53rd.
    _duckInlayRuneCb = std::move(done);
    ServerOverlay::send("abyss/duck_inlay_rune", &AbyssLogic::AfterDuckInlayRune,
                        {{"slot_index", slotIndex}, {"rune_instance_id", std::to_string(runeInstanceId)}});
}

void AbyssLogic::AfterDuckInlayRune(Response& res) {
    // The order matters: the panel, then the units, then the counts made from those units. The
    // gained items are applied last and their lines dropped, as this callback takes none.
    ApplyDuckPanelResponse(res.json);
    ApplyDuckRuneInstanceResponse(res.json);
    ApplyDuckRuneCountResponse(res.json);
    ResultItemUtil::setResultItemAndGetAcquireList(res.json);
    take(_duckInlayRuneCb);
    ServerOverlay::hide();
}

void AbyssLogic::DuckUnlockSlot(int slotIndex, LinesAction done, Action failed) {
    _duckUnlockSlotCb = std::move(done);
    PlayerLogic::SendPaid("abyss/duck_unlock_slot", &AbyssLogic::AfterDuckUnlockSlot, askAltarAgain(std::move(failed)),
                          {{"slot_index", slotIndex}});
}

void AbyssLogic::AfterDuckUnlockSlot(Response& res) {
    auto lines = ApplyDuckWriteResponse(res.json);
    take(_duckUnlockSlotCb, linesOf(lines));
    ServerOverlay::hide();
}

void AbyssLogic::DuckExtractRune(int slotIndex, LinesAction done, Action failed) {
    _duckExtractRuneCb = std::move(done);
    // The `true` makes the recovery load the runes as well as the panel, because an extraction
    // takes a rune out of its slot.
    PlayerLogic::SendPaid("abyss/duck_extract_rune", &AbyssLogic::AfterDuckExtractRune,
                          askAltarAgain(std::move(failed), true), {{"slot_index", slotIndex}});
}

void AbyssLogic::AfterDuckExtractRune(Response& res) {
    auto lines = ApplyDuckWriteResponse(res.json);
    // The units must be stored before the recount on the next line, or the counts would still
    // include the extracted rune.
    ApplyDuckRuneInstanceResponse(res.json);
    ApplyDuckRuneCountResponse(res.json);
    take(_duckExtractRuneCb, linesOf(lines));
    ServerOverlay::hide();
}

void AbyssLogic::DuckAvailableRunes(Action done) {
    _duckAvailableRunesCb = std::move(done);
    ServerOverlay::send("abyss/duck_available_runes", &AbyssLogic::AfterDuckAvailableRunes);
}

void AbyssLogic::AfterDuckAvailableRunes(Response& res) {
    // Passed on even when the reply lacks the list. The setter then gets an empty Json, so runes
    // that are no longer on offer are not kept by default.
    D::SetAbyssDuckAvailableRuneList(key(res.json, "abyss_duck_available_runes"));
    take(_duckAvailableRunesCb);
    ServerOverlay::hide();
}

void AbyssLogic::DuckBonusDetail(Action done) {
    _duckBonusDetailCb = std::move(done);
    ServerOverlay::send("abyss/duck_bonus_detail", &AbyssLogic::AfterDuckBonusDetail);
}

void AbyssLogic::AfterDuckBonusDetail(Response& res) {
    // Unlike the list of available runes, a missing bonus leaves the stored one in place, and the
    // callback still runs.
    if (has(res.json, "abyss_duck_bonus")) D::SetAbyssDuckBonus(res.json["abyss_duck_bonus"]);
    take(_duckBonusDetailCb);
    ServerOverlay::hide();
}

void AbyssLogic::DuckRandomColor(LinesAction done, Action failed) {
    _duckRandomColorCb = std::move(done);
    // A new colour moves no rune, so the recovery keeps to the altar panel.
    PlayerLogic::SendPaid("abyss/duck_random_color", &AbyssLogic::AfterDuckRandomColor,
                          askAltarAgain(std::move(failed)));
}

void AbyssLogic::AfterDuckRandomColor(Response& res) {
    // Stores the panel and the reduced cash before the callback, so the screen draws the new look
    // and balance together.
    auto lines = ApplyDuckWriteResponse(res.json);
    take(_duckRandomColorCb, linesOf(lines));
    ServerOverlay::hide();
}

}  // namespace features
