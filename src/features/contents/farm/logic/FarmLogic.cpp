// The farm's requests: one function per server action, and what each reply does.
#include "features/contents/farm/logic/FarmLogic.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/logic/FriendLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Params;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using Target = foundation::ResultItemTarget;

namespace {

// Anything but a plain value (a missing key, null, an object, an array, or a parent that is no
// object) comes back as the empty string, so callers test one thing, empty(), before using the
// text.
std::string textOf(const Json& j, const char* key) {
    Json v = j.isObject() ? j[key] : Json();
    return v.exists() && !v.isNull() && !v.isObject() && !v.isArray() ? v.asText() : std::string();
}

// A reply without an acquire list gives an empty list here, so the After... functions can loop
// over it or test empty() without unwrapping an optional first.
FarmLogic::Lines gained(const Json& reply) {
    return ResultItemUtil::setResultItemAndGetAcquireList(reply).value_or(FarmLogic::Lines{});
}

void missions(const Json& reply) { MissionDataSet::SetCanClearViewList(reply, true); }

void showRewards(const FarmLogic::Lines& lines) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}

// Callbacks are optional throughout; an empty std::function throws when it is called, so a plain
// Action goes through this test.
void run(const FarmLogic::Action& cb) {
    if (cb) cb();
}

/// The locale text of a failure code, else the code as it stands: the servers' message may be words. A failure
/// that brought no code at all (no reply) says so, rather than opening a popup with nothing in it.
std::string failureText(const foundation::Response& res) {
    // The message is preferred and the error stands in when there is none. The chosen code then
    // serves as both the locale key and the fallback text, so a message that is already a sentence
    // is shown unchanged.
    std::string code = res.message.value_or(res.error);
    if (code.empty()) return Locale::get("COMMON.NETWORK_ERROR", "网络错误");
    return Locale::get(code, code);
}

}  // namespace

// Drops the callbacks and request notes kept in statics. A reply that arrives afterwards still
// updates the data sets, but finds no stored callback to run. Callbacks captured in a request's
// own lambda, as RequestFarmApi does, are not reached from here.
void FarmLogic::reset() {
    _pageCb = _battlePageCb = _battleStartCb = _battleStartFailCb = _fruitSellCb = nullptr;
    _dressUpPageCb = _dressUpEquipCb = _battleEndFailCb = _exchangeFarmseedCb = nullptr;
    _farmShopBuyCb = _farmBuyTicketCb = _warehouseExpandCb = _battleEndCb = nullptr;
    _farmShopBuyShopType.clear();
    _farmShopBuyShopId = _pendingVisitOwnerPlayerId = _atlasUnlockRequestSeedId = _atlasUnlockRequestState = 0;
    _suppressTransitionLoading = false;
}

// Builds the land_index text. With the filter, zero, negative and repeated indexes are dropped and
// the first occurrence keeps its place: {3, 0, 3, 5} gives "[3,5]". Without it the list goes out
// as given. "[]" is the result for nothing to send, and both SendLands and StealLands compare
// against exactly that text.
std::string FarmLogic::LandIndexJson(const std::vector<int>& landIndexes, bool filter) {
    std::vector<int> kept;
    for (int i : landIndexes) {
        if (filter && (i <= 0 || std::find(kept.begin(), kept.end(), i) != kept.end())) continue;
        kept.push_back(i);
    }
    std::string out = "[";
    for (size_t k = 0; k < kept.size(); ++k) out += (k ? "," : "") + std::to_string(kept[k]);
    return out + "]";
}

// ---------------------------------------------------------------------------------------------------------------
// The generic form

namespace {

/// The actions on lands: they spend seeds and the day's waterings, fertilizings, help and steals, or move fruit into
/// the warehouse.
bool isLandAction(const std::string& action) {
    // A name listed here takes the SendPaid route in RequestFarmApi, with its reload after a
    // failure. The names must match the request paths exactly.
    return action == "farm/plant" || action == "farm/shovel" || action == "farm/collect" || action == "farm/water" ||
           action == "farm/fertilize" || action == "farm/steal_fruit";
}

}  // namespace

void FarmLogic::RequestFarmApi(const std::string& action, Action cb, const Params& params, bool showLoading) {
    // A land action's reply may be lost or broken after the servers made it: after the transport's popup, the
    // holdings and the farm shown are asked again and the page redraws from them, so that the next tap does not go
    // out on a land already sown or harvested.
    if (isLandAction(action))
        return PlayerLogic::SendPaid(
            action, [action, cb = std::move(cb)](Response& res) { AfterFarmApi(action, res.json, cb, true); },
            [] { AskFarmAgain(nullptr); }, params);
    // This show is paired with the hide at the end of AfterFarmApi, so the same flag is captured
    // for the reply. Passing a different value there would leave the overlay up or hide one that
    // belongs to another request.
    if (showLoading) ServerOverlay::show();
    Comm::request(
        action,
        [action, cb = std::move(cb), showLoading](Response& res) { AfterFarmApi(action, res.json, cb, showLoading); },
        params);
}

// The common path of the generic replies. The farm's data is applied first, then what the action
// adds, then the toasts, then the callback, and the overlay goes last. The callback can therefore
// redraw from FarmDataSet while taps are still held off.
void FarmLogic::AfterFarmApi(const std::string& action, const Json& reply, const Action& cb, bool showLoading) {
    auto farm = FarmDataSet::PlayerFarm();
    // Read before anything of the reply is applied, since PlayFarmBehaviorToast shows the
    // difference between this and the exp afterwards.
    int expBefore = farm ? farm->exp : 0;
    FarmDataSet::ApplyFarmResponse(reply, false);
    Lines sold;
    // The sold items are merged and kept in a local list, because their popup opens further down,
    // after the callback has run.
    if (action == "farm/fruit_sell") {
        FarmDataSet::ApplyFruitSellResponse(reply);
        sold = ResultItemUtil::MergeResultItemList(gained(reply));
        missions(reply);
        ShowFruitSellResultToasts(reply);
        MM::pub(MMKey::FarmShopBuy);
    }
    // The steal results and the day's count for the visited owner are stored before the refresh is
    // published and before the toasts read LastStealOpResultList.
    if (action == "farm/steal_fruit") {
        FarmDataSet::ApplyStealFruitResponse(reply);
        FarmDataSet::SyncVisitStealDailyAfterVisit(reply, FarmDataSet::CurrentFarmOwnerPlayerId());
    }
    // Must come before PlayFarmBehaviorToast, which reads the harvest's fruit and dew totals back
    // from FarmDataSet.
    if (action == "farm/collect") FarmDataSet::ApplyCollectResponse(reply, true);
    if (action == "farm/steal_fruit") {
        // A reply that brings its own stealable_list is taken as it is; without one the list is
        // brought up to date locally. The refresh is published after either case, so listeners see
        // the settled list.
        if (!reply["stealable_list"].exists()) FarmDataSet::SyncVisitStealableListAfterSteal();
        MM::pub(MMKey::FarmVisitStealRefresh);
    }
    FarmDataSet::ApplyEveryLandAssistOpResult(action, reply);
    if (action == "farm/steal_fruit") {
        ResultItemUtil::setResultItemList(reply);
        FarmStealUtil::ShowStealOpResultToasts(FarmDataSet::LastStealOpResultList());
        FarmStealUtil::ShowStealSuccessToasts(FarmDataSet::LastStealOpResultList());
    }
    PlayFarmBehaviorToast(action, reply, expBefore);
    if (action == "farm/seed_synthesize") {
        ApplyFarmResultDelta(reply);
        MM::pub(MMKey::FarmShopBuy);
    }
    if (action == "farm/atlas_unlock") {
        // The stage's gems arrive as the reply's cash total, read with the farm's keys above.
        Json all = reply.isObject() ? reply["atlas_list_all"] : Json();
        // Without a full atlas list, the claimed stage is marked locally from the seed and state
        // that AtlasUnlock noted before sending. A null list counts as missing.
        if (!all.exists() || all.isNull())
            FarmDataSet::ApplyAtlasStageUnlockLocal(_atlasUnlockRequestSeedId, _atlasUnlockRequestState);
        MM::pub(MMKey::FarmSeedAtlasReddotRefresh);
    }
    if (action == "farm/visit_page") {
        // The owner is taken from the note made when the visit was asked for, not from the reply.
        // Whoever sends or replays a visit page must set _pendingVisitOwnerPlayerId first.
        FarmDataSet::SetCurrentFarmOwnerPlayerId(_pendingVisitOwnerPlayerId);
        FarmDataSet::SyncVisitStealDailyAfterVisit(reply, _pendingVisitOwnerPlayerId);
        MM::pub(MMKey::FarmVisitStealRefresh);
    }
    run(cb);
    if (action == "farm/fruit_sell" && !sold.empty()) showRewards(sold);
    // The warehouse follows a harvest, quietly.
    if (action == "farm/collect") RequestFarmApi("farm/warehouse_page", nullptr, {}, false);
    if (showLoading) ServerOverlay::hide();
}

void FarmLogic::PlayFarmBehaviorToast(const std::string& action, const Json& reply, int expBefore) {
    // On someone else's farm these three actions give no toast here, as the exp line speaks of the
    // player's own work. Steals have their own toasts in AfterFarmApi.
    if ((action == "farm/steal_fruit" || action == "farm/water" || action == "farm/fertilize") &&
        IsAssistOtherFarmAction())
        return;
    // The count comes from land_list, else from op_result_list, else it is 1. With three entries
    // in land_list and exp going from 120 to 150, the toast is filled with 3 and 30.
    size_t count = 1;
    if (reply["land_list"].isArray() && !reply["land_list"].empty())
        count = reply["land_list"].size();
    else if (reply["op_result_list"].isArray() && !reply["op_result_list"].empty())
        count = reply["op_result_list"].size();
    std::string countText = std::to_string(std::max<size_t>(1, count));
    auto farm = FarmDataSet::PlayerFarm();
    // A missing farm counts as 0 exp, and a drop in exp is shown as 0 and not as a negative gain.
    std::string expText = std::to_string(std::max(0, (farm ? farm->exp : 0) - expBefore));
    std::string text;
    if (action == "farm/plant") {
        text = Locale::format(farmText("FARM.TPIS_PLANT_DONE", "已种植种子{0}颗，Exp+{1}"), {countText, expText});
    } else if (action == "farm/water") {
        text = Locale::format(farmText("FARM.TPIS_WATER_DONE", "已浇水{0}次，Exp+{1}"), {countText, expText});
    } else if (action == "farm/fertilize") {
        text = Locale::format(farmText("FARM.TPIS_FERTILIZE_DONE", "已施肥{0}次，Exp+{1}"), {countText, expText});
    } else if (action == "farm/collect") {
        // A harvest with at least one fruit names the fruit; otherwise the dew total is named,
        // even when that is 0. Both texts take the amount as {2} and the exp as {1}, so the order
        // of the arguments below must stay although the words place {2} first.
        int fruit = FarmDataSet::GetCollectFruitRewardTotal();
        bool withFruit = fruit >= 1;
        std::string amount =
            foundation::ZUtil::commaNotation(withFruit ? fruit : FarmDataSet::GetCollectDewRewardTotal());
        text = withFruit ? farmText("FARM.TPIS_HARVEST_DONE", "已收获植被{0}株，收获果实{2}颗，Exp+{1}")
                         : farmText("FARM.TPIS_HARVEST_DONE_2", "已收获农作物{0}株，收获清露{2}，Exp+{1}");
        text = Locale::format(text, {countText, expText, amount});
    }
    // Actions without a text of their own leave it empty and pass silently.
    if (!text.empty()) UIManager::playToast(text);
}

bool FarmLogic::IsAssistOtherFarmAction() { return FarmDataSet::IsVisitingOtherFarm(); }

// Moves the farm's four counters by the raw entries of the reply's result array. "Consume" in any
// letter case subtracts and stops at 0; every other type adds. With 50 tokens, a Consume of 80
// leaves 0, and an Acquire of 20 after it gives 20.
void FarmLogic::ApplyFarmResultDelta(const Json& reply) {
    auto farm = FarmDataSet::PlayerFarm();
    if (!farm || !reply["result"].isArray()) return;
    for (Json e : reply["result"].elements()) {
        std::string target = textOf(e, "target"), type = textOf(e, "type");
        int amount = foundation::Bean::GetJsonInt(e, "amount", 0);
        if (target.empty() || type.empty() || amount <= 0) continue;
        auto t = ResultItem::parseTarget(target);
        // Picking the counter by pointer keeps the add and subtract rule in one place. Targets
        // other than these four give null and are skipped.
        int* counter = t == Target::FarmTicket      ? &farm->ticket_count
                       : t == Target::FarmToken     ? &farm->token_count
                       : t == Target::FarmWater     ? &farm->water_count
                       : t == Target::FarmFertilize ? &farm->fertilize_count
                                                    : nullptr;
        if (!counter) continue;
        *counter = farmEqualsIgnoreCase(type, "Consume") ? std::max(0, *counter - amount) : *counter + amount;
    }
}

// The counterpart of ApplyFarmResultDelta for lines that are already parsed. They are gains, so
// amounts are only added, and lines of zero or less are passed over.
void FarmLogic::ApplyFarmRewardDelta(const Lines& lines) {
    auto farm = FarmDataSet::PlayerFarm();
    if (!farm) return;
    for (auto& l : lines) {
        if (l->amount <= 0) continue;
        int add = static_cast<int>(l->amount);
        switch (l->target) {
            case Target::FarmTicket:
                farm->ticket_count += add;
                break;
            case Target::FarmToken:
                farm->token_count += add;
                break;
            case Target::FarmWater:
                farm->water_count += add;
                break;
            case Target::FarmFertilize:
                farm->fertilize_count += add;
                break;
            default:
                break;
        }
    }
}

// Collects the ids of the seeds gained, in the order of the reply. That order matters: callers
// hand the ids out by position to reward lines that came without one.
std::vector<int> FarmLogic::ExtractFarmSeedIdsFromResult(const Json& reply) {
    std::vector<int> out;
    if (!reply.isObject() || !reply["result"].isArray()) return out;
    for (Json e : reply["result"].elements()) {
        if (!farmEqualsIgnoreCase(textOf(e, "target"), "FarmSeed") ||
            !farmEqualsIgnoreCase(textOf(e, "type"), "Acquire"))
            continue;
        Json bean = e["bean"];
        if (!bean.isObject()) continue;
        int id = foundation::Bean::GetJsonInt(bean, "seed_id", 0);
        // seed_id is preferred and source_id stands in when it is below 1: a bean with seed_id 0
        // and source_id 12 yields 12. An entry with neither adds nothing, so every id returned is
        // at least 1.
        if (id < 1) id = foundation::Bean::GetJsonInt(bean, "source_id", 0);
        if (id >= 1) out.push_back(id);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// The farm page and visits

void FarmLogic::Page(Action cb, Action onFail) {
    // The callback waits in a static, because AfterPage may need a second request before
    // FinishAfterPage can run it. onFail goes along only when one is given; otherwise the plain
    // send is used.
    _pageCb = std::move(cb);
    if (!onFail) return ServerOverlay::send("farm/page", &FarmLogic::AfterPage);
    ServerOverlay::sendThenOnFailure("farm/page", &FarmLogic::AfterPage, std::move(onFail));
}

void FarmLogic::AfterPage(Response& res) {
    FarmDataSet::ApplyFarmPage(res.json);
    // The warehouse is asked for only when none is held yet. Both ways end in FinishAfterPage,
    // which runs the page callback and takes the overlay down.
    if (FarmDataSet::HasWarehousePageData()) return FinishAfterPage();
    Comm::request("farm/warehouse_page", [](Response& w) {
        FarmDataSet::ApplyWarehousePage(w.json);
        FinishAfterPage();
    });
}

void FarmLogic::FinishAfterPage() {
    // With the transition suppressed the callback runs at once; otherwise it is handed to the
    // loading screen, which is started before the overlay is hidden.
    if (_suppressTransitionLoading)
        run(_pageCb);
    else
        foundation::LoadingManager::startLoading(foundation::LoadingType::Common, _pageCb);
    ServerOverlay::hide();
}

// Reloads the farm on screen after an action whose outcome is unknown. done runs whether the
// reload worked or not, so it must draw from whatever FarmDataSet holds and not assume fresh data.
void FarmLogic::AskFarmAgain(Action done) {
    ServerOverlay::show();
    // The one ending of all branches below. The overlay is hidden and the listeners are told
    // before done runs, so done may open something of its own.
    auto finish = [done = std::move(done)] {
        ServerOverlay::hide();
        MM::pub(MMKey::FarmShopBuy);
        run(done);
    };
    // A failure here says nothing: the failed action has been told of already.
    auto quiet = [finish](Response&) { finish(); };
    if (FarmDataSet::IsVisitingOtherFarm()) {
        // A friend's farm on screen is asked again as a visit, which holds the day's help and steals too.
        int owner = FarmDataSet::CurrentFarmOwnerPlayerId();
        // The owner is captured when the request goes out and written back just before
        // AfterFarmApi reads it, since another visit may have changed the shared note in between.
        // The reply is handled with showLoading false because finish hides the overlay.
        return Comm::request(foundation::CommType::main, "farm/visit_page",
                             [finish, owner](Response& page) {
                                 _pendingVisitOwnerPlayerId = owner;
                                 AfterFarmApi("farm/visit_page", page.json, nullptr, false);
                                 finish();
                             },
                             quiet, {{"owner_player_id", owner}});
    }
    Comm::request(
        foundation::CommType::main, "farm/page",
        [finish, quiet](Response& page) {
            FarmDataSet::ApplyFarmPage(page.json);
            // Unlike AfterPage, this asks for the warehouse even when one is held: a harvest or
            // sale whose reply was lost may have changed it. If the farm page itself fails, this
            // request is not sent.
            Comm::request(
                foundation::CommType::main, "farm/warehouse_page",
                [finish](Response& warehouse) {
                    FarmDataSet::ApplyWarehousePage(warehouse.json);
                    finish();
                },
                quiet);
        },
        quiet);
}

void FarmLogic::VisitPage(int ownerPlayerId, Action cb, bool showLoading) {
    // Noted before sending, because AfterFarmApi takes the owner of the visited farm from here.
    _pendingVisitOwnerPlayerId = ownerPlayerId;
    RequestFarmApi("farm/visit_page", std::move(cb), {{"owner_player_id", ownerPlayerId}}, showLoading);
}

// ---------------------------------------------------------------------------------------------------------------
// Lands

void FarmLogic::SendLands(const std::string& action, const std::vector<int>& landIndexes, bool filter, Params before,
                          Params after, Action cb) {
    // Joins the parameters around land_index. Plant with lands {4, 4, 7} and seed 3 sends
    // land_index "[4,7]" and then seed_id 3; water and fertilize put owner_player_id in front.
    std::string lands = LandIndexJson(landIndexes, filter);
    // With no land left there is no request, but the callback still runs, so a page waiting on it
    // is not left hanging.
    if (lands == "[]") return run(cb);
    Params params = std::move(before);
    params.push_back({"land_index", lands});
    for (auto& p : after) params.push_back(std::move(p));
    RequestFarmApi(action, std::move(cb), params, true);
}

// The forms for a single land skip the filter and send the index as given, even 0. The forms for a
// list filter, so there a repeated land is sent once.
void FarmLogic::Plant(int landIndex, int seedId, Action cb) {
    SendLands("farm/plant", {landIndex}, false, {}, {{"seed_id", seedId}}, std::move(cb));
}
void FarmLogic::Plant(const std::vector<int>& landIndexes, int seedId, Action cb) {
    SendLands("farm/plant", landIndexes, true, {}, {{"seed_id", seedId}}, std::move(cb));
}
void FarmLogic::Shovel(int landIndex, Action cb) {
    SendLands("farm/shovel", {landIndex}, false, {}, {}, std::move(cb));
}
void FarmLogic::Collect(int landIndex, Action cb) {
    SendLands("farm/collect", {landIndex}, false, {}, {}, std::move(cb));
}
void FarmLogic::Collect(const std::vector<int>& landIndexes, Action cb) {
    SendLands("farm/collect", landIndexes, true, {}, {}, std::move(cb));
}

// A limit of 0, or settings that have not arrived, means no limit. With a limit of 10, nine helps
// received still pass and the tenth closes the farm. The count is read from the farm FarmDataSet
// currently holds.
bool FarmLogic::IsAssistOwnerDailyLimitReached() {
    auto c = FarmDataSet::GetConstModel();
    int limit = c ? std::max(0, c->friend_max_count) : 0;
    auto farm = FarmDataSet::PlayerFarm();
    int received = farm ? std::max(0, farm->assist_received_count) : 0;
    return limit > 0 && received >= limit;
}

namespace {
// An owner below 1 stands for the player's own farm and leaves the parameter out altogether
// instead of sending 0.
Params ownerParam(int owner) { return owner >= 1 ? Params{{"owner_player_id", owner}} : Params{}; }
}  // namespace

void FarmLogic::Water(int landIndex, Action cb, int ownerPlayerId) {
    WaterLands({landIndex}, false, std::move(cb), ownerPlayerId);
}

void FarmLogic::Water(const std::vector<int>& landIndexes, Action cb, int ownerPlayerId) {
    WaterLands(landIndexes, true, std::move(cb), ownerPlayerId);
}

void FarmLogic::WaterLands(const std::vector<int>& landIndexes, bool filter, Action cb, int ownerPlayerId) {
    // The limit concerns help given to an owner, so it is not looked at for the player's own farm.
    // A refusal here costs no request and still runs the callback.
    if (ownerPlayerId >= 1 && IsAssistOwnerDailyLimitReached()) {
        UIManager::playToast(farmText("FARM.TPIS_ASSIST_OWNER_DAILY_LIMIT", "该好友今日被助力次数已达上限"));
        return run(cb);
    }
    SendLands("farm/water", landIndexes, filter, ownerParam(ownerPlayerId), {}, std::move(cb));
}

void FarmLogic::Fertilize(int landIndex, Action cb, int ownerPlayerId) {
    SendLands("farm/fertilize", {landIndex}, false, ownerParam(ownerPlayerId), {}, std::move(cb));
}

void FarmLogic::Fertilize(const std::vector<int>& landIndexes, Action cb, int ownerPlayerId) {
    SendLands("farm/fertilize", landIndexes, true, ownerParam(ownerPlayerId), {}, std::move(cb));
}

void FarmLogic::StealFruit(int landIndex, int ownerPlayerId, Action cb) {
    StealLands({landIndex}, false, ownerPlayerId, std::move(cb));
}

void FarmLogic::StealFruit(const std::vector<int>& landIndexes, int ownerPlayerId, Action cb) {
    StealLands(landIndexes, true, ownerPlayerId, std::move(cb));
}

void FarmLogic::StealLands(const std::vector<int>& landIndexes, bool filter, int ownerPlayerId, Action cb) {
    int me = FarmDataSet::MyPlayerId();
    std::string lands = LandIndexJson(landIndexes, filter);
    // Calls that make no sense (no owner, the player's own farm, no lands) end quietly; the two
    // checks after this one explain themselves with a toast. Each way out runs the callback, so
    // the caller cannot tell from it that a steal took place.
    if (ownerPlayerId <= 0 || (me >= 1 && ownerPlayerId == me) || lands == "[]") return run(cb);
    if (!FarmStealUtil::IsStealFeatureUnlocked()) {
        UIManager::playToast(FarmStealUtil::GetStealLockedToast());
        return run(cb);
    }
    if (!FarmStealUtil::HasVisitStealQuota(ownerPlayerId)) {
        UIManager::playToast(FarmStealUtil::GetVisitStealQuotaBlockToast(ownerPlayerId));
        return run(cb);
    }
    RequestFarmApi("farm/steal_fruit", std::move(cb), {{"owner_player_id", ownerPlayerId}, {"land_index", lands}},
                   true);
}

// ---------------------------------------------------------------------------------------------------------------
// Seeds, atlas, shop, warehouse

void FarmLogic::SeedList(Action cb) { RequestFarmApi("farm/seed_list", std::move(cb), {}, true); }

void FarmLogic::SeedSynthesize(int fromSeedId, int count, Action cb, Action failed) {
    // After a failure the farm is loaded again first and failed runs after that, so it sees the
    // seed and token counts as the servers have them.
    PlayerLogic::SendPaid(
        "farm/seed_synthesize",
        [cb = std::move(cb)](Response& res) { AfterFarmApi("farm/seed_synthesize", res.json, cb, true); },
        [failed = std::move(failed)] { AskFarmAgain(failed); }, {{"from_seed_id", fromSeedId}, {"count", count}});
}

void FarmLogic::AtlasPage(Action cb, Action onFail) {
    // Both ways end in AfterFarmApi, which hides the overlay. The longer one exists for callers
    // that want to act on a failure themselves.
    if (!onFail) return RequestFarmApi("farm/atlas_page", std::move(cb), {}, true);
    ServerOverlay::sendThenOnFailure(
        "farm/atlas_page", [cb = std::move(cb)](Response& res) { AfterFarmApi("farm/atlas_page", res.json, cb, true); },
        std::move(onFail));
}

void FarmLogic::AtlasUnlock(int seedId, int state, Action cb) {
    // Kept for AfterFarmApi, which needs them when the reply brings no full atlas list.
    _atlasUnlockRequestSeedId = seedId;
    _atlasUnlockRequestState = state;
    // The stage's gems and the farm's attack bonus come with the player's state.
    PlayerLogic::SendPaid(
        "farm/atlas_unlock",
        [cb = std::move(cb)](Response& res) { AfterFarmApi("farm/atlas_unlock", res.json, cb, true); },
        &FarmLogic::AskAtlasAgain, {{"seed_id", seedId}, {"state", state}}, {"player_farm_atk"});
}

void FarmLogic::AskAtlasAgain() {
    ServerOverlay::show();
    // The red dots are refreshed on success and on failure alike; on success the new atlas has
    // been applied by then.
    auto finish = [] {
        ServerOverlay::hide();
        MM::pub(MMKey::FarmSeedAtlasReddotRefresh);
    };
    // A failure here says nothing: the failed claim has been told of already.
    Comm::request(
        foundation::CommType::main, "farm/atlas_page",
        [finish](Response& res) {
            AfterFarmApi("farm/atlas_page", res.json, nullptr, false);
            finish();
        },
        [finish](Response&) { finish(); });
}

void FarmLogic::ShopPage(Action cb) { RequestFarmApi("farm/shop_page", std::move(cb), {}, true); }

void FarmLogic::ShopBuy(const std::string& shopType, int shopId, int count, LinesAction cb, int pickId, Action failed) {
    // The type and id are kept so that AfterFarmShopBuy can find the bought row again, since the
    // reply handler is a plain function that captures nothing.
    _farmShopBuyCb = std::move(cb);
    _farmShopBuyShopType = shopType;
    _farmShopBuyShopId = shopId;
    Params params{{"shop_type", shopType}, {"shop_id", shopId}};
    // Optional parameters go out only when they say something: pick_id from 1 up, and count from 2
    // up, so a single purchase carries no count.
    if (pickId > 0) params.push_back({"pick_id", pickId});
    if (count > 1) params.push_back({"count", count});
    // After a failure the shop page is asked for again and failed serves as its callback, so it
    // runs once the fresh rows are in.
    PlayerLogic::SendPaid(
        "farm/shop_buy", &FarmLogic::AfterFarmShopBuy, [failed = std::move(failed)] { ShopPage(failed); }, params);
}

void FarmLogic::AfterFarmShopBuy(Response& res) {
    const Json& r = res.json;
    FarmDataSet::ApplyFarmResponse(r, false);
    Lines lines = gained(r);
    auto row = FarmDataSet::GetActiveFarmShopItem(_farmShopBuyShopType, _farmShopBuyShopId);
    auto seeds = ExtractFarmSeedIdsFromResult(r);
    // Seed lines without an id take the ids from the reply in order, and the row's own reward_id
    // when those run out. With two such lines and ids {7}, the first becomes 7 and the second the
    // row's id. Lines that already have an id use none up.
    if (!lines.empty() && row) {
        size_t next = 0;
        for (auto& l : lines) {
            if (l->target != Target::FarmSeed || l->reward_id >= 1) continue;
            while (next < seeds.size() && seeds[next] < 1) ++next;
            if (next < seeds.size())
                l->reward_id = seeds[next++];
            else if (row->reward_id > 0)
                l->reward_id = row->reward_id;
        }
    }
    // A reply that lists no gains still has to show something, so one line is made from the shop
    // row, with an amount of at least 1. Pick and random rewards are left out, because the row
    // cannot tell which item came of them. The made line does not touch the farm's counters.
    if (lines.empty() && row) {
        auto target = ResultItem::parseTarget(row->reward_type);
        if (target != Target::None && !ResultItem::IsPickOrRandomItem(target))
            lines.push_back(ResultItemUtil::MakeResultItem(target, row->reward_id, std::max(1, row->reward_value)));
    } else {
        ApplyFarmRewardDelta(lines);
    }
    missions(r);
    MM::pub(MMKey::FarmShopBuy);
    // The lines can still be empty here, for instance when the row is no longer active; the
    // callback has to cope with that.
    if (_farmShopBuyCb) _farmShopBuyCb(lines);
    ServerOverlay::hide();
}

void FarmLogic::WarehousePage(Action cb, bool showLoading) {
    RequestFarmApi("farm/warehouse_page", std::move(cb), {}, showLoading);
}

void FarmLogic::WarehouseExpand(LinesAction cb, Action failed) {
    _warehouseExpandCb = std::move(cb);
    PlayerLogic::SendPaid("farm/warehouse_expand", &FarmLogic::AfterWarehouseExpand,
                          [failed = std::move(failed)] { AskFarmAgain(failed); });
}

void FarmLogic::AfterWarehouseExpand(Response& res) {
    // The one reply is read twice, once for the farm's keys and once for the warehouse, so that
    // the callback finds both the new capacity and the new holdings.
    FarmDataSet::ApplyFarmResponse(res.json, false);
    FarmDataSet::ApplyWarehousePage(res.json);
    Lines lines = gained(res.json);
    missions(res.json);
    if (_warehouseExpandCb) _warehouseExpandCb(lines);
    ServerOverlay::hide();
}

void FarmLogic::FruitSell(const std::vector<int>& slotIndexes, bool isAll, int count, Action cb, Action failed,
                          Action refused) {
    // Nothing to sell means nothing happens at all: none of the three callbacks runs.
    if (slotIndexes.empty()) return;
    _fruitSellCb = std::move(cb);
    std::string slots = "[";
    for (size_t k = 0; k < slotIndexes.size(); ++k) slots += (k ? "," : "") + std::to_string(slotIndexes[k]);
    slots += "]";
    // A refusal is a reply of the servers that names its reason; a lost or broken reply may hide a sale they made.
    auto wasRefused = std::make_shared<bool>(false);
    PlayerLogic::SendPaid(
        "farm/fruit_sell",
        [](Response& res) { AfterFarmApi("farm/fruit_sell", res.json, [] { run(_fruitSellCb); }, true); },
        [wasRefused](Response& res) {
            *wasRefused = res.statusCode == 406 && res.message && *res.message != "DATA_PARSE_ERROR";
            AfterFruitSellFail(res);
        },
        [failed = std::move(failed), refused = std::move(refused), wasRefused] {
            // The farm is asked again in either case. A caller that gives no refused callback gets
            // failed for refusals too.
            AskFarmAgain(*wasRefused && refused ? refused : failed);
        },
        {{"slot_index", slots}, {"is_all", isAll ? "1" : "0"}, {"count", count}});
}

void FarmLogic::AfterFruitSellFail(Response& res) {
    ServerOverlay::hide();
    // Without a reply there is no refusal to name: the transport tells of the lost connection, once.
    if (res.statusCode == 0) return;
    std::string text = GetFruitSellErrorToast(res.message.value_or(""));
    if (!text.empty()) UIManager::playToast(text);
}

// Tries the code as a locale key, then with "FARM." in front, then the cases known here, and at
// last returns the code itself. An empty code gives an empty text, which callers take as no toast.
std::string FarmLogic::GetFruitSellErrorToast(const std::string& code) {
    if (code.empty()) return {};
    auto found = [](const std::string& key) -> std::optional<std::string> {
        // A key that exists with an empty text counts as not found, so the search goes on to the
        // next fallback.
        if (!Locale::has(key)) return std::nullopt;
        auto t = Locale::get(key);
        return t.empty() ? std::nullopt : std::optional<std::string>(t);
    };
    if (auto t = found(code)) return *t;
    if (auto t = found("FARM." + code)) return *t;
    if (code == "farm_fruit_sell_limit_exceeded") {
        auto c = FarmDataSet::GetConstModel();
        // A setting that is missing or 0 falls back to 750, so the toast does not name a limit of
        // 0.
        int limit = c && c->daily_sell_limit_per_fruit >= 1 ? c->daily_sell_limit_per_fruit : 750;
        // The game's own words, under no key of the texts.
        return Locale::format("该果实今日出售已达上限（{0}）", {foundation::ZUtil::commaNotation(limit)});
    }
    if (code == "farm_futures_sell_paused") return FarmDataSet::SellPausedToast();
    if (code == "farm_fruit_insufficient") return farmText("FARM.farm_fruit_insufficient", "格位果实数量不足");
    if (code == "farm_fruit_slot_not_sellable") return farmText("FARM.farm_fruit_slot_not_sellable", "格位未解锁");
    return code;
}

// A sale can succeed as a whole while some entries fail. Each failed entry names its code, and a
// code is told once: three entries failing for the same reason give one toast.
void FarmLogic::ShowFruitSellResultToasts(const Json& reply) {
    if (!reply["sell_result_list"].isArray()) return;
    std::vector<std::string> shown;
    for (Json e : reply["sell_result_list"].elements()) {
        if (!e.isObject() || textOf(e, "success") == "1") continue;
        std::string code = textOf(e, "error");
        if (code.empty() || std::find(shown.begin(), shown.end(), code) != shown.end()) continue;
        shown.push_back(code);
        if (auto text = GetFruitSellErrorToast(code); !text.empty()) UIManager::playToast(text);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Dress-up, gifts, tickets, boss

void FarmLogic::DressUpPage(Action cb) {
    _dressUpPageCb = std::move(cb);
    ServerOverlay::send("farm/dress_up_page", &FarmLogic::AfterDressUpPage);
}

void FarmLogic::AfterDressUpPage(Response& res) {
    FarmDataSet::ApplyFarmResponse(res.json, false);
    FarmDataSet::ApplyDressUpPage(res.json);
    ResultItemUtil::setResultItemList(res.json);
    run(_dressUpPageCb);
    ServerOverlay::hide();
}

void FarmLogic::DressUpEquip(const std::string& dressType, int dressId, Action cb, Action failed) {
    _dressUpEquipCb = std::move(cb);
    // The farm page carries the looks worn.
    PlayerLogic::SendPaid("farm/dress_up_equip", &FarmLogic::AfterDressUpEquip,
                          [failed = std::move(failed)] { AskFarmAgain(failed); },
                          {{"dress_type", dressType}, {"dress_id", dressId}});
}

void FarmLogic::AfterDressUpEquip(Response& res) {
    FarmDataSet::ApplyDressUpEquip(res.json);
    ResultItemUtil::setResultItemList(res.json);
    run(_dressUpEquipCb);
    ServerOverlay::hide();
}

void FarmLogic::ExchangeFarmseed(int friendId, Action cb) {
    // The single and the send-to-all form share this callback, so the later call replaces one
    // still waiting. After a failure it is not run; AskSeedGiftsAgain publishes FriendSendGift
    // instead.
    _exchangeFarmseedCb = std::move(cb);
    PlayerLogic::SendPaid("farm/exchange_farmseed", &FarmLogic::AfterExchangeFarmseed, &FarmLogic::AskSeedGiftsAgain,
                          {{"friend_id", friendId}});
}

void FarmLogic::ExchangeFarmseedAll(Action cb) {
    _exchangeFarmseedCb = std::move(cb);
    PlayerLogic::SendPaid("farm/exchange_farmseed_all", &FarmLogic::AfterExchangeFarmseedAll,
                          &FarmLogic::AskSeedGiftsAgain);
}

void FarmLogic::AskSeedGiftsAgain() {
    // Which friends may still have a seed comes with the friend page; the seeds earned come with the farm.
    FriendLogic::AskPageAgain([] { AskFarmAgain([] { MM::pub(MMKey::FriendSendGift); }); });
}

void FarmLogic::AfterExchangeFarmseed(Response& res) { AfterExchangeFarmseedCommon(res.json, false); }
void FarmLogic::AfterExchangeFarmseedAll(Response& res) { AfterExchangeFarmseedCommon(res.json, true); }

void FarmLogic::AfterExchangeFarmseedCommon(const Json& r, bool all) {
    FarmDataSet::ApplyFarmResponse(r, false);
    FriendDataSet::updateFriendList(r);
    FriendDataSet::setFriendFarmStatus(r);
    if (r["friend_seed"].isObject())
        FriendDataSet::MarkFriendFarmseedSent(foundation::Bean::GetJsonInt(r["friend_seed"], "friend_id", 0));
    // Marking every friend is the fallback for a send-to-all whose reply has no status list. It
    // needs a send_count above 0, so a call that sent nothing leaves the friends open for sending.
    if (all && !r["friend_farm_status"].isArray() && foundation::Bean::GetJsonInt(r, "send_count", 0) > 0)
        FriendDataSet::MarkAllFriendFarmseedSent();
    Lines lines = gained(r);
    auto seeds = ExtractFarmSeedIdsFromResult(r);
    // As after a shop purchase, ids are dealt out in order to seed lines without one. There is no
    // row to fall back on here, so lines beyond the last id keep theirs as it is. This has to
    // happen before the popup shows the lines.
    size_t next = 0;
    for (auto& l : lines)
        if (l->target == Target::FarmSeed && l->reward_id < 1 && next < seeds.size()) l->reward_id = seeds[next++];
    if (!lines.empty()) showRewards(lines);
    run(_exchangeFarmseedCb);
    MM::pub(MMKey::FriendSendGift);
    ServerOverlay::hide();
}

void FarmLogic::BuyTicket(int count, LinesAction cb, Action failed) {
    _farmBuyTicketCb = std::move(cb);
    // After a failure the battle page is loaded again, which brings the farm's data back in line;
    // failed becomes that page's callback.
    PlayerLogic::SendPaid("farm/buy_ticket", &FarmLogic::AfterBuyTicket,
                          [failed = std::move(failed)] { BattlePage(failed); }, {{"buy_count", count}});
}

void FarmLogic::AfterBuyTicket(Response& res) {
    FarmDataSet::ApplyFarmResponse(res.json, false);
    Lines lines = gained(res.json);
    missions(res.json);
    if (_farmBuyTicketCb) _farmBuyTicketCb(lines);
    ServerOverlay::hide();
}

void FarmLogic::BattlePage(Action cb) {
    _battlePageCb = std::move(cb);
    ServerOverlay::send("farm/battle_page", &FarmLogic::AfterBattlePage);
}

void FarmLogic::AfterBattlePage(Response& res) {
    FarmDataSet::ApplyFarmResponse(res.json, false);
    run(_battlePageCb);
    ServerOverlay::hide();
}

void FarmLogic::BattleStart(int stageId, Action cb, Action failCb) {
    _battleStartCb = std::move(cb);
    _battleStartFailCb = std::move(failCb);
    ServerOverlay::send("farm/battle_start", &FarmLogic::AfterBattleStart, &FarmLogic::AfterBattleStartFail,
                        {{"stage_id", stageId}});
}

void FarmLogic::AfterBattleStart(Response& res) {
    FarmDataSet::ApplyFarmResponse(res.json, false);
    run(_battleStartCb);
    ServerOverlay::hide();
}

void FarmLogic::AfterBattleStartFail(Response& res) {
    // The overlay goes first so that the popup can be answered. The stored fail callback is handed
    // to the popup and not run here.
    ServerOverlay::hide();
    Comm::showSystemPopup(failureText(res), [] { run(_battleStartFailCb); });
}

void FarmLogic::BattleEnd(const std::string& battleId, float clearTime, int attackLevel, int stageId, bool,
                          LinesAction cb, Action failCb) {
    // Both callbacks are stored before sending. The unnamed bool parameter is not used; is_win is
    // sent as "1" whatever it holds.
    _battleEndCb = std::move(cb);
    _battleEndFailCb = std::move(failCb);
    // The boss cannot be lost to: every report is a win, however far the damage got.
    ServerOverlay::send("farm/battle_end", &FarmLogic::AfterBattleEnd, &FarmLogic::AfterBattleEndFail,
                        {{"battle_id", battleId},
                         {"clear_time", foundation::ParamValue(clearTime)},
                         {"attack_level", attackLevel},
                         {"stage_id", stageId},
                         {"is_win", "1"}});
}

void FarmLogic::AfterBattleEnd(Response& res) {
    const Json& r = res.json;
    FarmDataSet::ApplyFarmResponse(r, false);
    if (r["player_captain_skin_color_stone"].isArray())
        CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(r["player_captain_skin_color_stone"]);
    Lines lines = gained(r);
    auto seeds = ExtractFarmSeedIdsFromResult(r);
    // The seed named in the battle's own record, used for seed lines once the ids from the result
    // entries have run out; 0 when there is no such record.
    int bossSeed =
        r["farm_boss_battle"].isObject() ? foundation::Bean::GetJsonInt(r["farm_boss_battle"], "seed_id", 0) : 0;
    int stoneId = 0;
    // The stone's id is taken from the first stone entry whose bean has an item_id. It is used for
    // each stone line that lacks an id.
    if (r["result"].isArray())
        for (Json e : r["result"].elements()) {
            if (!farmEqualsIgnoreCase(textOf(e, "target"), "CaptainSkinColorStone")) continue;
            if (e["bean"].isObject() && e["bean"].contains("item_id")) {
                stoneId = foundation::Bean::GetJsonInt(e["bean"], "item_id", 0);
                break;
            }
        }
    size_t next = 0;
    // Fills in the missing ids line by line. With two seed lines, ids {5} and a boss seed of 9,
    // the first line becomes 5 and the second 9. Lines that already have an id are left alone, and
    // a negative id ends as 0.
    for (auto& l : lines) {
        if (l->reward_id >= 1) continue;
        int id = l->reward_id;
        if (l->target == Target::CaptainSkinColorStone && stoneId > 0) id = stoneId;
        if (l->target == Target::FarmSeed) {
            while (next < seeds.size() && seeds[next] < 1) ++next;
            id = next < seeds.size() ? seeds[next++] : bossSeed;
        }
        l->reward_id = std::max(0, id);
    }
    // Comes after the ids are filled in, since a seed line without its id could not be credited to
    // a seed.
    FarmDataSet::ApplySeedRewardDelta(lines);
    missions(r);
    MM::pub(MMKey::FarmShopBuy);
    // The colour page is refreshed only if the UI manager has one; the stones were stored further
    // up, so it reads the new amounts.
    if (auto* colorful = UIManager::get<PageColorful>(UI::Type::Colorful)) colorful->RefreshStoneEnums();
    if (_battleEndCb) _battleEndCb(lines);
    ServerOverlay::hide();
}

void FarmLogic::AfterBattleEndFail(Response& res) {
    // The same order as after a failed start: overlay away, then the popup, which is given the
    // fail callback.
    ServerOverlay::hide();
    Comm::showSystemPopup(failureText(res), [] { run(_battleEndFailCb); });
}

}  // namespace features
