// The lands of the farm on screen, the results of the last collect, and the fruit warehouse.
#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/widgets/Image.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;

namespace {

// Accepts the several forms a flag can arrive in: a bool, a number other than 0, the words true or
// True, or text holding such a number. Null and other kinds read as false.
bool readBool(const Json& v) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asDouble() != 0;
    if (v.isText()) {
        auto t = std::string(v.text());
        if (t == "true" || t == "True") return true;
        return Bean::GetJsonInt(v, 0) != 0;
    }
    return false;
}

}  // namespace

Ref<PlayerFarmLand> FarmDataSet::GetLand(int landIndex) {
    for (auto& l : _landList)
        if (l->land_index == landIndex) return l;
    return nullptr;
}

// Lays a partial list over the known lands: with 1, 2, 3 held and 2, 5 incoming, the result is 1,
// the new 2, 3 and 5. A land is replaced as a whole record, not field by field. An empty incoming
// list changes nothing, so this cannot clear the lands.
void FarmDataSet::MergeLandList(const Json& array) {
    auto incoming = farmBeanList<PlayerFarmLand>(array);
    if (incoming.empty()) return;
    if (_landList.empty()) {
        _landList = std::move(incoming);
        return;
    }
    std::map<int, Ref<PlayerFarmLand>> byIndex;
    for (auto& l : _landList) byIndex[l->land_index] = l;
    for (auto& l : incoming) byIndex[l->land_index] = l;
    List<PlayerFarmLand> merged;
    // The map hands the lands out by rising index, which gives the merged list its order.
    for (auto& [_, l] : byIndex) merged.push_back(l);
    _landList = std::move(merged);
}

// Takes the larger of the level row's count and _unlockLandCount, so a lower value in one never
// hides lands granted by the other. Before the player's farm is known, level 1 is assumed.
int FarmDataSet::GetEffectiveUnlockLandCount() {
    int level = _playerFarm ? _playerFarm->level : 1;
    auto row = GetLevelModel(level);
    return std::max(row ? row->unlock_land_count : 0, _unlockLandCount);
}

// Gives every unlocked land a record, so that GetLand finds it. With 4 unlocked and only 1 and 3
// held, blank records for 2 and 4 are added. Held lands above the count stay; records with an
// index below 1 are dropped.
void FarmDataSet::EnsurePlaceholderFarmLandsForUnlock() {
    int me = MyPlayerId();
    if (!_playerFarm || me < 1) return;
    int owner = _currentFarmOwnerPlayerId >= 1 ? _currentFarmOwnerPlayerId : _playerFarm->player_id;
    // The count belongs to the player's own farm, so the lands of a visited farm must not be
    // filled up from it.
    if (owner >= 1 && owner != me) return;
    int n = GetEffectiveUnlockLandCount();
    if (n < 1) return;
    std::map<int, Ref<PlayerFarmLand>> byIndex;
    for (auto& l : _landList)
        if (l->land_index > 0) byIndex[l->land_index] = l;
    for (int i = 1; i <= n; ++i) {
        if (byIndex.count(i)) continue;
        auto land = engine::makeRef<PlayerFarmLand>();
        land->player_id = _playerFarm->player_id >= 1 ? _playerFarm->player_id : me;
        land->land_index = i;
        byIndex[i] = land;
    }
    List<PlayerFarmLand> out;
    for (auto& [_, l] : byIndex) out.push_back(l);
    _landList = std::move(out);
}

// Looks first for the record of this very growth, then settles for the first record of the land.
// The result can therefore carry a different growth_id, and a caller that needs the same growth
// has to compare it.
Ref<PlayerFarmEveryLandAssist> FarmDataSet::GetEveryLandAssist(int landIndex, int64_t growthId) {
    if (_everyLandAssistList.empty() || landIndex < 1) return nullptr;
    if (growthId > 0)
        for (auto& a : _everyLandAssistList)
            if (a->land_index == landIndex && a->growth_id > 0 && a->growth_id == growthId) return a;
    for (auto& a : _everyLandAssistList)
        if (a->land_index == landIndex) return a;
    return nullptr;
}

// Counts water and fertilizer locally from the operation's reply. Each successful result adds one,
// so two results for land 3 add two. Other actions are ignored, and so is the reply while no
// assist records are held.
void FarmDataSet::ApplyEveryLandAssistOpResult(const std::string& action, const Json& reply) {
    bool water = action == "farm/water";
    if ((!water && action != "farm/fertilize") || !reply.isObject() || _everyLandAssistList.empty()) return;
    Json results = reply["op_result_list"];
    if (!results.isArray() || results.empty()) return;
    for (Json r : results.elements()) {
        int index = Bean::GetJsonInt(r, "land_index", 0);
        // A missing success field reads as 0 and is skipped like a failure.
        if (index < 1 || Bean::GetJsonInt(r, "success", 0) != 1) continue;
        Ref<PlayerFarmEveryLandAssist> record;
        for (auto& a : _everyLandAssistList)
            if (a->land_index == index) {
                record = a;
                break;
            }
        if (!record) {
            record = engine::makeRef<PlayerFarmEveryLandAssist>();
            record->land_index = index;
            _everyLandAssistList.push_back(record);
        }
        // A reference, so the new value is written into the record, whichever of the two counters
        // was chosen.
        int& count = water ? record->water_count : record->fertilize_count;
        // One more, and a count the servers sent below zero then stays at zero.
        count = std::max(0, count + 1);
    }
}

// The flag and the result list are reset before the reply is examined, so a failed collect cannot
// show the lands of the one before it.
void FarmDataSet::ApplyCollectResponse(const Json& reply, bool success) {
    _lastCollectResponseSuccess = success;
    _lastCollectOpResultList = {};
    if (!reply.isObject()) return;
    _lastCollectOpResultList = farmBeanList<FarmCollectOpResult>(reply["op_result_list"]);
    _lastCollectDewRewardTotal = std::max(0, Bean::GetJsonInt(reply, "dew_reward_total", 0));
}

// Adds up the successful lands and uses the reply's own total only if that sum is 0. Rewards of 5
// and 7 with a failed 9 give 12, whatever the total says.
int FarmDataSet::GetCollectDewRewardTotal() {
    int sum = 0;
    for (auto& r : _lastCollectOpResultList)
        if (r->success == 1 && r->dew_reward > 0) sum += r->dew_reward;
    return sum > 0 ? sum : std::max(0, _lastCollectDewRewardTotal);
}

int FarmDataSet::GetCollectFruitRewardTotal() {
    int sum = 0;
    for (auto& r : _lastCollectOpResultList)
        if (r->success == 1 && r->fruit_count > 0) sum += r->fruit_count;
    return sum;
}

// A successful reply without results per land counts as success for any land index above 0; once
// there are results, the land must be among them with success 1.
bool FarmDataSet::IsCollectLandSuccess(int landIndex) {
    if (landIndex <= 0 || !_lastCollectResponseSuccess) return false;
    if (_lastCollectOpResultList.empty()) return true;
    return std::any_of(_lastCollectOpResultList.begin(), _lastCollectOpResultList.end(),
                       [&](auto& r) { return r->land_index == landIndex && r->success == 1; });
}

// Lists only lands named in the results, in the order received. It is empty for a success without
// results, where IsCollectLandSuccess still answers true.
std::vector<int> FarmDataSet::GetSuccessfulCollectLandIndexes() {
    std::vector<int> out;
    if (!_lastCollectResponseSuccess) return out;
    for (auto& r : _lastCollectOpResultList)
        if (r->land_index > 0 && r->success == 1) out.push_back(r->land_index);
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Warehouse

void FarmDataSet::ClearWarehousePage() {
    // Without the meta record, HasWarehouseEmptySlot answers true and IsWarehouseExpandCooldown
    // false until a page arrives.
    _warehouseMeta = nullptr;
    _warehouseSlotList = {};
    _expandRemainSeconds = 0;
    _hasVipPrivilege = false;
    _futuresWeekKey.clear();
    _futuresSellPaused = false;
    _lastFruitSellUnitPriceDew = 0;
}

// Updates only the fields the reply contains, which lets the smaller sell reply pass through here
// too. A reply that is no object clears the page.
void FarmDataSet::ApplyWarehousePage(const Json& reply) {
    if (!reply.isObject()) {
        ClearWarehousePage();
        return;
    }
    if (reply.contains("warehouse_meta") && reply["warehouse_meta"].isObject())
        _warehouseMeta = Bean::makeBean<PlayerFarmFruitWarehouseMeta>(reply["warehouse_meta"]);
    // The slots are replaced as a whole, so a slot the new list leaves out is gone and then counts
    // as empty.
    if (reply.contains("warehouse_slot_list"))
        _warehouseSlotList = farmBeanList<PlayerFarmFruitWarehouseSlot>(reply["warehouse_slot_list"]);
    // The current value is passed as the default, so an unreadable number leaves it alone.
    if (reply.contains("expand_remain_seconds"))
        _expandRemainSeconds = Bean::GetJsonLong(reply["expand_remain_seconds"], _expandRemainSeconds);
    if (reply.contains("has_farm_vip")) _hasVipPrivilege = readBool(reply["has_farm_vip"]);
    if (reply.contains("futures_week_key")) _futuresWeekKey = reply["futures_week_key"].asNullableText().value_or("");
    if (reply.contains("futures_sell_paused")) _futuresSellPaused = readBool(reply["futures_sell_paused"]);
}

std::string FarmDataSet::SellPausedToast() { return farmText("FARM.WAREHOUSE_SELL_PAUSED", "当前无法出售"); }

void FarmDataSet::ApplyFruitSellResponse(const Json& reply) {
    // Checked here because ApplyWarehousePage would clear the whole warehouse for such a reply.
    if (!reply.isObject()) return;
    ApplyWarehousePage(reply);
    _lastFruitSellUnitPriceDew = ParseFruitSellUnitPriceDewFromResponse(reply);
}

Ref<PlayerFarmFruitWarehouseSlot> FarmDataSet::GetWarehouseSlotByIndex(int slotIndex) {
    if (slotIndex < 0) return nullptr;
    for (auto& s : _warehouseSlotList)
        if (s->slot_index == slotIndex) return s;
    return nullptr;
}

// A slot without a record is empty too, so the list need not contain the empty ones.
bool FarmDataSet::IsWarehouseSlotEmpty(int slotIndex) {
    auto s = GetWarehouseSlotByIndex(slotIndex);
    return !s || s->fruit_id <= 0 || s->count < 1;
}

// Normal slots are numbered from 1, the VIP ones from VipWarehouseSlotIndexBase. With 20 normal
// and 5 VIP slots it checks 1 to 20, then base to base + 4, the latter only with the privilege.
// Before the meta record is known it answers true, so nothing is reported full too early.
bool FarmDataSet::HasWarehouseEmptySlot() {
    if (!_warehouseMeta) return true;
    for (int i = 1; i <= std::max(0, _warehouseMeta->unlocked_normal_slots); ++i)
        if (IsWarehouseSlotEmpty(i)) return true;
    if (!_hasVipPrivilege || !_constModel || _constModel->vip_add_slots <= 0) return false;
    for (int i = 0; i < _constModel->vip_add_slots; ++i)
        if (IsWarehouseSlotEmpty(VipWarehouseSlotIndexBase + i)) return true;
    return false;
}

// Needs expand_status 1 and then either sign of time left: the remaining seconds as last received,
// or a finish time still ahead of the server clock.
bool FarmDataSet::IsWarehouseExpandCooldown() {
    if (!_warehouseMeta || _warehouseMeta->expand_status != 1) return false;
    return _expandRemainSeconds > 0 ||
           (_warehouseMeta->expand_finish_at > 0 &&
            foundation::TimeControl::getCurrentServerTime() < _warehouseMeta->expand_finish_at);
}

// The price comes from the fruit's config row, not from the slot. A missing row or a negative
// value gives 0.
int FarmDataSet::GetWarehouseFruitUnitSellPrice(const PlayerFarmFruitWarehouseSlot* slot) {
    if (!slot || slot->fruit_id <= 0) return 0;
    auto fruit = GetFruitModel(slot->fruit_id);
    return fruit ? std::max(0, fruit->single_value) : 0;
}

// The count is widened before multiplying: 3,000,000 fruits at 1,000 make 3,000,000,000, more than
// an int holds. The count is not compared with what the slot contains.
int64_t FarmDataSet::GetWarehouseFruitTotalSellPrice(const PlayerFarmFruitWarehouseSlot* slot, int count) {
    return count < 1 ? 0 : static_cast<int64_t>(count) * GetWarehouseFruitUnitSellPrice(slot);
}

// Prices the full stack of each listed slot from config. An index listed twice is added twice, so
// pass each slot once.
int64_t FarmDataSet::GetBatchSellTotalIncomeEstimate(const std::vector<int>& slotIndexes) {
    int64_t sum = 0;
    for (int i : slotIndexes) {
        if (i < 1) continue;
        auto s = GetWarehouseSlotByIndex(i);
        if (s && s->fruit_id > 0 && s->count >= 1) sum += GetWarehouseFruitTotalSellPrice(s.get(), s->count);
    }
    return sum;
}

int FarmDataSet::GetWarehouseFruitTotalCount(int fruitId) {
    if (fruitId < 1) return 0;
    int sum = 0;
    for (auto& s : _warehouseSlotList)
        if (s->fruit_id == fruitId && s->count > 0) sum += s->count;
    return sum;
}

int FarmDataSet::ParseFruitSellUnitPriceDew(const Json& obj) {
    if (!obj.isObject() || !obj["unit_price"].isObject()) return 0;
    return std::max(0, Bean::GetJsonInt(obj["unit_price"], "dew", 0));
}

// Returns the first positive price among the sold entries, and falls back to the price at the top
// of the reply. Prices of 0, 12 and 15 give 12. The result is 0 if none is found.
int FarmDataSet::ParseFruitSellUnitPriceDewFromResponse(const Json& reply) {
    if (!reply.isObject()) return 0;
    Json list = reply["sell_result_list"];
    if (list.isArray())
        for (Json e : list.elements()) {
            if (!e.isObject()) continue;
            // An entry without a success field is accepted; one with null or anything but 1 is
            // passed over.
            if (e.contains("success") && (e["success"].isNull() || e["success"].asText() != "1")) continue;
            if (int price = ParseFruitSellUnitPriceDew(e); price > 0) return price;
        }
    return ParseFruitSellUnitPriceDew(reply);
}

// Shows a fruit with the picture of the seed it comes from. A quality of 1 or more from the caller
// wins; otherwise the seed row's is used, or 1 if there is none. Either image may be null and is
// then skipped.
void FarmDataSet::ApplyWarehouseFruitIcon(engine::Image* icon, engine::Image* frame, int fruitId, int quality) {
    int seedId = 0;
    auto fruit = GetFruitModel(fruitId);
    if (fruit && fruit->seed_id > 0) {
        seedId = fruit->seed_id;
        if (quality < 1) {
            auto seed = GetSeedModel(seedId);
            quality = seed ? seed->quality : 1;
        }
    }
    // A seed row whose quality is below 1 takes the first frame too: there is no frame below it.
    quality = std::max(1, quality);
    if (frame) frame->setSprite(engine::Sprites::tryFind("icon_crop_qualit_" + std::to_string(quality)));
    if (icon) {
        auto key = foundation::ResultItemUtil::getResultItemSprite(foundation::ResultItemTarget::FarmSeed, seedId);
        // The seed id is still 0 when the fruit has no row or no seed; that gives no picture, and
        // the icon is hidden below.
        engine::SpriteRef sprite = seedId >= 1 && !key.empty() ? engine::Sprites::tryFind(key.name) : nullptr;
        // A seed whose picture is missing hides its icon too: an image without a picture draws a blank box.
        icon->setSprite(sprite);
        icon->gameObject().setActive(sprite != nullptr);
    }
}

}  // namespace features
