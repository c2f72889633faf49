// Stealing from a visited farm: the visited farm's steal state, and the checks and messages around a steal.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "features/battle/data/BattleParse.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;

namespace {

// Holds what the server last reported about stealing on a visited farm and decides from it whether
// a plot may be stolen from and which message explains a refusal. Replies are applied to shared
// static state on FarmDataSet, which the checks in FarmStealUtil then read. A check goes from the
// broad to the narrow: feature lock, daily quotas, then the single plot. A stealable list sent by
// the server outranks the plot rules worked out locally. After a steal, the reply has to be
// applied before the stealable list is synced or the success toasts are shown, because both read
// the results it leaves behind.
int64_t serverNow() { return foundation::TimeControl::getCurrentServerTime(); }

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Built once on first use and kept for the whole run, so views into its texts stay valid. The {0}
// marks are filled in by the callers through Locale::format.
const std::map<std::string, std::string>& defaults() {
    static const std::map<std::string, std::string> texts{
        {FarmStealUtil::LocaleStealProtect, "当前农作物处于保护期中"},
        {FarmStealUtil::LocaleStealLocked, "农场等级达到{0}级后解锁偷菜"},
        {FarmStealUtil::LocaleStealDailyLimit, "今日偷菜次数已达上限"},
        {FarmStealUtil::LocaleStealFriendDailyLimit, "今日对该好友偷菜次数已达上限"},
        {FarmStealUtil::LocaleStealOwnerStolenDailyLimit, "该好友今日被偷次数已达上限"},
        {FarmStealUtil::LocaleStealPlotSelfLimit, "该农作物已被你偷取过"},
        {FarmStealUtil::LocaleStealPlotGlobalLimit, "该农作物已被偷取次数达上限"},
        {FarmStealUtil::LocaleStealFruitRemainLimit, "该农作物剩余果实过多，无法偷取"},
        {FarmStealUtil::LocaleStealSuccess, "获得该品种农作物种子{0}颗"},
        {FarmStealUtil::LocaleStealGuardCaught, "被看护抓住，偷菜失败"},
        {FarmStealUtil::LocaleStealErrDefault, "无法偷取该农作物"},
        {FarmStealUtil::LocaleVisitMyLogStealSeed, "获取种子x{0}"},
        {FarmStealUtil::LocaleVisitLogStolenSeed, "获取种子x{0}"},
    };
    return texts;
}

// Empty text means there is nothing to say, so callers can pass on a message without testing it
// first.
void toast(const std::string& text) {
    if (!text.empty()) UIManager::playToast(text);
}

}  // namespace

// A key without an entry in the table is handed on as its own second text.
std::string FarmStealUtil::Text(const char* key) {
    auto it = defaults().find(key);
    return farmText(key, it == defaults().end() ? std::string_view(key) : std::string_view(it->second));
}

// ---------------------------------------------------------------------------------------------------------------
// State of the visited farm

void FarmDataSet::ApplyVisitStealableList(const Json& reply, bool fullReplace) {
    // An array replaces the old list completely, and even an empty one sets the flag: the server
    // has then said that no land can be stolen from. Without an array, a reply with
    // owner_land_list or a full replace forgets the list, and the plot rules decide again. Any
    // other reply leaves list and flag as they were.
    if (reply["stealable_list"].isArray()) {
        _stealableList = {};
        for (Json e : reply["stealable_list"].elements())
            if (e.isObject()) _stealableList.push_back(Bean::makeBean<FarmStealableLandItem>(e));
        _hasVisitStealableList = true;
    } else if (reply.contains("owner_land_list") || fullReplace) {
        ClearVisitStealableList();
    }
}

// A reply that names steal_locked decides by itself. Without the key, the lock is lifted only on a
// full replace that carries no owner_land_list; otherwise the earlier value stays.
void FarmDataSet::ApplyVisitStealLocked(const Json& reply, bool fullReplace) {
    if (reply.contains("steal_locked"))
        _visitStealLocked = ParseBoolLikeInt(reply["steal_locked"]);
    else if (fullReplace && !reply.contains("owner_land_list"))
        _visitStealLocked = false;
}

// Accepts a real boolean or a number, where only 1 counts as true, so 2 or -1 gives false.
// Missing, null, object and array tokens are false as well.
bool FarmDataSet::ParseBoolLikeInt(const Json& token) {
    if (!token.exists() || token.isNull()) return false;
    if (token.isBool()) return token.asBool();
    if (token.isObject() || token.isArray()) return false;
    return Bean::GetJsonInt(token, 0) == 1;
}

// List and flag must change together: an empty list with the flag set means nothing is stealable,
// while a cleared flag means the server gave no list.
void FarmDataSet::ClearVisitStealableList() {
    _stealableList = {};
    _hasVisitStealableList = false;
}

// Returns the list's own entry, so a caller's writes show up in the list; the sync after a steal
// relies on this. With duplicate indexes the first entry wins.
Ref<FarmStealableLandItem> FarmDataSet::GetVisitStealableListItem(int landIndex) {
    if (landIndex <= 0) return nullptr;
    for (auto& i : _stealableList)
        if (i->land_index == landIndex) return i;
    return nullptr;
}

bool FarmDataSet::IsVisitStealableLand(int landIndex) {
    auto item = GetVisitStealableListItem(landIndex);
    return item && item->IsCurrentlyStealable();
}

// Drops every entry with this index but leaves the flag alone, so the land then counts as not
// stealable instead of falling back to the plot rules.
void FarmDataSet::RemoveVisitStealableLand(int landIndex) {
    if (landIndex < 1) return;
    std::erase_if(_stealableList, [&](auto& i) { return i->land_index == landIndex; });
}

// Needs the results of the current steal, so ApplyStealFruitResponse has to run first. Failed rows
// and lands that are not in the list are skipped.
void FarmDataSet::SyncVisitStealableListAfterSteal() {
    if (!_hasVisitStealableList) return;
    for (auto& r : _lastStealOpResultList) {
        if (r->land_index <= 0 || r->success != 1) continue;
        auto item = GetVisitStealableListItem(r->land_index);
        if (!item) continue;
        item->stealable = 0;
        item->self_stolen = 1;
        // A reason that is already set is kept. Otherwise the row's own error is used, or "quota",
        // which GetStealErrorToast can translate.
        if (item->steal_block_reason.empty()) item->steal_block_reason = r->error.empty() ? "quota" : r->error;
    }
}

void FarmDataSet::ApplyOwnerStealDaily(const Json& reply, bool fullReplace) {
    if (reply.contains("owner_steal_daily")) {
        // A key that is present without an object clears the record, unlike a missing key, which
        // clears it only on a full replace.
        _ownerStealDaily = reply["owner_steal_daily"].isObject()
                               ? Bean::makeBean<FarmOwnerStealDaily>(reply["owner_steal_daily"])
                               : Ref<FarmOwnerStealDaily>();
    } else if (reply.contains("steal_friend_daily")) {
        Json friendDaily = reply["steal_friend_daily"];
        // In this shorter form, a value that is no object or cannot be read leaves the previous
        // record in place.
        if (!friendDaily.isObject()) return;
        Ref<FarmStealFriendDaily> read;
        try {
            read = Bean::makeBean<FarmStealFriendDaily>(friendDaily);
        } catch (const engine::GameError&) {
            return;
        }
        auto record = engine::makeRef<FarmOwnerStealDaily>();
        record->owner_player_id = read->owner_player_id;
        record->steal_count_to_friend = read->steal_count;
        record->steal_remain_to_friend = read->steal_remain;
        // This form names no owner-stolen figures: the checks must not read its zeros as a spent limit.
        record->hasOwnerStolenFigures = false;
        _ownerStealDaily = record;
    } else if (fullReplace) {
        _ownerStealDaily = nullptr;
    }
}

// Expects ApplyOwnerStealDaily to have handled the same reply. A record without an owner id
// matches every farm in the quota checks, so it is tied to the visited owner here. When the reply
// has neither form, the record is dropped so that figures from an earlier visit do not limit this
// farm.
void FarmDataSet::SyncVisitStealDailyAfterVisit(const Json& reply, int owner) {
    if (!reply.isObject()) return;
    if (reply.contains("owner_steal_daily") || reply.contains("steal_friend_daily")) {
        if (_ownerStealDaily && _ownerStealDaily->owner_player_id < 1 && owner >= 1)
            _ownerStealDaily->owner_player_id = owner;
    } else {
        _ownerStealDaily = nullptr;
    }
}

void FarmDataSet::ApplyStealFruitResponse(const Json& reply) {
    if (!reply.isObject()) return;
    if (reply.contains("steal_daily") && reply["steal_daily"].isObject())
        _stealDaily = Bean::makeBean<FarmStealDaily>(reply["steal_daily"]);
    ApplyOwnerStealDaily(reply, false);
    // Serves as the marker for a missing number, so that a real 0 is still recognised. A
    // seed_stolen_total of 0 is therefore stored, and fruit_stolen_total is not looked at.
    constexpr int none = INT32_MIN;
    if (int v = Bean::GetJsonInt(reply, "seed_stolen_total", none); v != none)
        _lastStealSeedStolenTotal = std::max(0, v);
    else if (int w = Bean::GetJsonInt(reply, "fruit_stolen_total", none); w != none)
        _lastStealSeedStolenTotal = std::max(0, w);
    if (reply["op_result_list"].isArray()) {
        _lastStealOpResultList = {};
        for (Json e : reply["op_result_list"].elements())
            if (e.isObject()) _lastStealOpResultList.push_back(Bean::makeBean<FarmStealOpResult>(e));
    }
}

FarmDataSet::List<FarmStealSeedModel> FarmDataSet::GetStealSeedList(int seedId) {
    auto it = _stealSeedModelBySeedIdDic.find(seedId);
    return it == _stealSeedModelBySeedIdDic.end() ? List<FarmStealSeedModel>() : it->second;
}

// A quality without a row gets the neutral factor 1, which leaves the weight unchanged.
float FarmDataSet::GetStealWeightFactor(int quality) {
    auto it = _stealWeightFactorDic.find(quality);
    return it == _stealWeightFactorDic.end() ? 1.0f : it->second->weight_factor;
}

// With weight 20 and a factor of 1.5 for its quality, the result is 30. A null row weighs 0.
float FarmDataSet::GetStealSeedEffectiveWeight(const FarmStealSeedModel* row) {
    return row ? row->weight * GetStealWeightFactor(row->quality) : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Rules

int FarmStealUtil::UnlockLevel() {
    // A missing constants row or a level below 1 falls back to 10. The other limits below treat
    // unusable values in the same way, each with its own default.
    auto c = FarmDataSet::GetConstModel();
    return c && c->stealcrop_unlocklv >= 1 ? c->stealcrop_unlocklv : 10;
}

int FarmStealUtil::StealLimitPerCrop() {
    auto c = FarmDataSet::GetConstModel();
    return c && c->friend_steal_limit_per_crop >= 1 ? c->friend_steal_limit_per_crop : 3;
}

int FarmStealUtil::ProtectSeconds() {
    auto c = FarmDataSet::GetConstModel();
    return c && c->crop_protecttime >= 1 ? c->crop_protecttime : 1800;
}

float FarmStealUtil::BaseStealLimit() {
    auto c = FarmDataSet::GetConstModel();
    return c && c->base_steal_limit > 0 ? c->base_steal_limit : 0.9f;
}

// A farm level below 1 is raised to 1, so an unlock level of 1 opens stealing even before a level
// is known.
bool FarmStealUtil::IsStealFeatureUnlocked() { return std::max(FarmDataSet::SelfFarmLevel(), 1) >= UnlockLevel(); }

bool FarmStealUtil::IsVisitStealAllowed() { return !FarmDataSet::VisitStealLocked() && IsStealFeatureUnlocked(); }

// Takes the smallest of the known limits: 8 steals left today, 3 left for this friend and 5 left
// on the owner's side give 3. A daily record for a different owner is ignored. If no limit is
// known at all, the answer is 0, not unlimited.
int FarmStealUtil::GetMaxStealOpsRemaining(int owner) {
    if (owner < 1 || !IsVisitStealAllowed()) return 0;
    constexpr int unlimited = INT32_MAX;
    int r = unlimited;
    if (auto daily = FarmDataSet::StealDaily()) {
        if (daily->steal_daily_remain < 1) return 0;
        r = daily->steal_daily_remain;
    }
    if (auto o = FarmDataSet::OwnerStealDaily(); o && (o->owner_player_id < 1 || o->owner_player_id == owner)) {
        r = std::min(r, o->steal_remain_to_friend);
        // Skipped for records built from steal_friend_daily, whose owner figures were never filled
        // in and would otherwise force the result to 0.
        if (o->hasOwnerStolenFigures) r = std::min(r, o->owner_stolen_remain);
    }
    return r == unlimited ? 0 : std::max(0, r);
}

// Either sign of ripeness is enough, the land's status or its completed growth time, provided that
// something is planted and not yet harvested.
bool FarmStealUtil::IsRipeLand(const Land* land) {
    if (!land || land->seed_id < 1 || land->harvested != 0) return false;
    return land->HasRipeStatus() || FarmDataSet::IsLandGrowthComplete(land);
}

// Prefers the given mature time and otherwise computes it. Planted at 1000 with 600 seconds of
// growth, 100 saved by water and 200 by fertilizer, the crop is mature at 1300. Negative savings
// count as 0, and savings above the total still leave 1 second, giving 1001. A result of 0 means
// unknown.
int64_t FarmStealUtil::GetLandMatureAtSec(const Land* land) {
    if (!land) return 0;
    if (land->mature_time > 0) return land->mature_time;
    if (land->seed_id <= 0 || land->plant_at <= 0) return 0;
    int total = GetTotalConfiguredGrowSeconds(land->seed_id);
    if (total <= 0) return 0;
    return land->plant_at + std::max(1, std::max(0, total - std::max(0, land->water_reduce_total) -
                                                        std::max(0, land->fertilize_reduce_total)));
}

// Uses the most direct time available: the protection end, then the mature time, then the computed
// one. The end itself is no longer protected: mature at 5000 with 1800 seconds, the land is open
// from 6800 on. An unknown mature time counts as unprotected.
bool FarmStealUtil::IsInProtectPeriod(const Land* land) {
    if (!land) return false;
    int64_t now = serverNow();
    if (land->protect_end_time > 0) return now < land->protect_end_time;
    if (land->mature_time > 0) return now < land->mature_time + ProtectSeconds();
    int64_t m = GetLandMatureAtSec(land);
    return m > 0 && now < m + ProtectSeconds();
}

bool FarmStealUtil::CanStealLandByPlotRules(const Land* land) {
    return land && !IsInProtectPeriod(land) && land->self_stolen != 1 && land->steal_count < StealLimitPerCrop();
}

// The yield is the land's pending count or, if that is below 1, the fruit's configured maximum.
// The threshold is rounded up: a yield of 15 at 0.9 gives 13.5, so 14 remaining fruits reach it
// and 13 do not. A negative remainder or an unknown yield gives false.
bool FarmStealUtil::IsFruitRemainAboveStealLimit(const Land* land) {
    if (!land || land->remaining_fruit < 0) return false;
    int yield = land->pending_fruit_count;
    if (yield < 1) {
        auto fruit = FarmDataSet::GetFruitModelBySeedId(land->seed_id);
        if (!fruit || fruit->max_yield_fruit < 1) return false;
        yield = fruit->max_yield_fruit;
    }
    return land->remaining_fruit >= static_cast<int>(std::ceil(BaseStealLimit() * static_cast<float>(yield)));
}

bool FarmStealUtil::IsEffectivelyStealable(const Land* land, int owner) {
    if (!land || !IsRipeLand(land) || !IsVisitStealAllowed()) return false;
    int me = FarmDataSet::MyPlayerId();
    if (me <= 0 || owner <= 0 || owner == me) return false;
    // Once a server list exists it alone decides here, and a land missing from it is not
    // stealable. The plot rules are used only without a list.
    if (FarmDataSet::HasVisitStealableList()) return FarmDataSet::IsVisitStealableLand(land->land_index);
    return CanStealLandByPlotRules(land);
}

std::vector<int> FarmStealUtil::BuildBatchStealLandIndexes(int owner) {
    std::vector<int> out;
    if (owner <= 0 || !IsVisitStealAllowed() || !HasVisitStealQuota(owner)) return out;
    // The count is never below 0, so the cast cannot wrap round to a huge limit.
    size_t n = static_cast<size_t>(GetMaxStealOpsRemaining(owner));
    std::vector<const Land*> lands;
    for (auto& l : FarmDataSet::LandList())
        if (l->land_index > 0) lands.push_back(l.get());
    // Sorting gives a short quota to the lowest indexes: with 2 steals left and lands 5, 2 and 7
    // all stealable, the batch is 2, 5. The pointers are borrowed from the land list and do not
    // outlive this call.
    stableSort(lands, [](auto* a, auto* b) { return a->land_index < b->land_index; });
    for (auto* l : lands) {
        if (out.size() >= n) break;
        if (IsEffectivelyStealable(l, owner)) out.push_back(l->land_index);
    }
    return out;
}

bool FarmStealUtil::ShouldShowVisitStealButton(int owner) {
    return HasVisitStealQuota(owner) && !BuildBatchStealLandIndexes(owner).empty();
}

bool FarmStealUtil::ShouldShowVisitMatureBubble(const Land* land, int owner, int displayState) {
    return HasVisitStealQuota(owner) && IsVisitStealAllowed() && displayState == 3 && land && land->seed_id > 0 &&
           land->harvested == 0 && IsEffectivelyStealable(land, owner);
}

// True means only that the checks passed and a steal may begin; no request is sent here. On
// success the message is empty, so no toast appears.
bool FarmStealUtil::TryHandleVisitStealClick(const Land* land, int owner, int displayState) {
    if (ShouldShowVisitMatureBubble(land, owner, displayState)) {
        std::string message;
        bool ok = TryBeginSteal(land, owner, message);
        toast(message);
        return ok;
    }
    TryShowStealBlockToast(land);
    return false;
}

// The order of the checks sets which message wins: the feature lock, then the quota, then the
// plot. A missing land or owner is refused without a message.
bool FarmStealUtil::TryBeginSteal(const Land* land, int owner, std::string& message) {
    message.clear();
    if (!land || owner <= 0) return false;
    if (!IsVisitStealAllowed()) {
        message = GetStealLockedToast();
        return false;
    }
    if (!HasVisitStealQuota(owner)) {
        message = GetVisitStealQuotaBlockToast(owner);
        return false;
    }
    if (IsEffectivelyStealable(land, owner)) return true;
    message = GetStealBlockToast(land);
    if (message.empty()) message = Text(LocaleStealErrDefault);
    return false;
}

void FarmStealUtil::TryShowStealBlockToast(const Land* land) { toast(GetStealBlockToast(land)); }

std::string FarmStealUtil::GetStealLockedToast() {
    return foundation::Locale::format(Text(LocaleStealLocked), {std::to_string(UnlockLevel())});
}

std::string FarmStealUtil::GetVisitStealQuotaBlockToast(int owner) {
    auto daily = FarmDataSet::StealDaily();
    auto o = FarmDataSet::OwnerStealDaily();
    // The player's own daily limit comes first: with it used up, this block is skipped and the
    // last line reports it. Only then do the friend's and the owner's figures matter, and only for
    // a record that fits this owner.
    if ((!daily || daily->steal_daily_remain > 0) && o && (o->owner_player_id < 1 || o->owner_player_id == owner)) {
        if (o->steal_remain_to_friend < 1) return Text(LocaleStealFriendDailyLimit);
        if (o->hasOwnerStolenFigures && o->owner_stolen_remain < 1) return Text(LocaleStealOwnerStolenDailyLimit);
    }
    return Text(LocaleStealDailyLimit);
}

// Tries the server's list entry, then the reason stored on the land, then the local rules. An
// empty result means no cause was found, for which TryBeginSteal puts in a general text.
std::string FarmStealUtil::GetStealBlockToast(const Land* land) {
    if (!land) return {};
    if (FarmDataSet::HasVisitStealableList())
        if (auto t = GetVisitStealableListBlockToast(land->land_index); !t.empty()) return t;
    if (!land->steal_block_reason.empty())
        if (auto t = GetStealErrorToast(land->steal_block_reason); !t.empty()) return t;
    if (IsInProtectPeriod(land)) return Text(LocaleStealProtect);
    if (land->self_stolen == 1) return Text(LocaleStealPlotSelfLimit);
    if (land->steal_count >= StealLimitPerCrop()) return Text(LocaleStealPlotGlobalLimit);
    return {};
}

// Empty text for an unlisted or stealable land lets the caller go on to its other sources.
std::string FarmStealUtil::GetVisitStealableListBlockToast(int landIndex) {
    auto item = FarmDataSet::GetVisitStealableListItem(landIndex);
    if (!item || item->IsCurrentlyStealable()) return {};
    if (item->self_stolen == 1) return Text(LocaleStealPlotSelfLimit);
    if (item->steal_block_reason.empty()) return Text(LocaleStealErrDefault);
    return GetStealErrorToast(item->steal_block_reason);
}

std::string FarmStealUtil::GetStealErrorToast(const std::string& code) {
    if (code.empty()) return {};
    // A localized text for the exact code outranks the table, so "quota" is first looked up as
    // FARM.STEAL_ERR_QUOTA. The table is matched against the code as received, without changing
    // its case.
    std::string key = "FARM.STEAL_ERR_" + upper(code);
    if (foundation::Locale::has(key))
        if (auto t = foundation::Locale::get(key); !t.empty()) return t;
    static const std::map<std::string, const char*> table{
        {"protect", LocaleStealProtect},
        {"in_protect", LocaleStealProtect},
        {"daily_steal_cap", LocaleStealDailyLimit},
        {"friend_steal_cap", LocaleStealFriendDailyLimit},
        {"quota", LocaleStealFriendDailyLimit},
        {"owner_stolen_cap", LocaleStealOwnerStolenDailyLimit},
        {"plot_self_steal_limit", LocaleStealPlotSelfLimit},
        {"plot_global_steal_limit", LocaleStealPlotGlobalLimit},
        {"base_steal_limit", LocaleStealFruitRemainLimit},
        {"fruit_remain_limit", LocaleStealFruitRemainLimit},
        {"guard_caught", LocaleStealGuardCaught},
    };
    // Handled apart from the table because its text needs the unlock level filled in.
    if (code == "steal_locked") return GetStealLockedToast();
    auto it = table.find(code);
    return Text(it == table.end() ? LocaleStealErrDefault : it->second);
}

void FarmStealUtil::ShowStealOpResultToasts(const FarmDataSet::List<FarmStealOpResult>& results) {
    for (auto& r : results) {
        if (r->success != 1 && !r->error.empty()) toast(GetStealErrorToast(r->error));
        if (r->guard_success == 1) toast(Text(LocaleStealGuardCaught));
    }
}

void FarmStealUtil::ShowStealSuccessToasts(const FarmDataSet::List<FarmStealOpResult>& results) {
    int seeds = GetStealSeedStolenCount(results);
    if (seeds > 0)
        toast(foundation::Locale::format(Text(LocaleStealSuccess), {foundation::ZUtil::commaNotation(seeds)}));
}

// Adds up the successful rows only. If they yield nothing, the total stored from the last reply is
// used, never below 0.
int FarmStealUtil::GetStealSeedStolenCount(const FarmDataSet::List<FarmStealOpResult>& results) {
    int sum = 0;
    for (auto& r : results)
        if (r->success == 1) sum += ResolveStealOpSeedCount(*r);
    return sum > 0 ? sum : std::max(0, FarmDataSet::LastStealSeedStolenTotal());
}

// Takes the first usable figure: 0 seeds and 4 fruits give 4. A row that names just a seed id
// counts as 1.
int FarmStealUtil::ResolveStealOpSeedCount(const FarmStealOpResult& row) {
    if (row.seed_stolen >= 1) return row.seed_stolen;
    if (row.fruit_stolen >= 1) return row.fruit_stolen;
    return row.seed_stolen_id > 0 ? 1 : 0;
}

// Reads the stored results of the last steal reply and keeps their order, including any repeated
// index.
std::vector<int> FarmStealUtil::GetSuccessfulStealLandIndexes() {
    std::vector<int> out;
    for (auto& r : FarmDataSet::LastStealOpResultList())
        if (r->land_index > 0 && r->success == 1) out.push_back(r->land_index);
    return out;
}

}  // namespace features
