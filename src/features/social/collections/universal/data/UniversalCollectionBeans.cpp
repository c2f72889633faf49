/*
 * Turns the JSON of the collection's tables and replies into typed records. Each `setdata` first
 * lets `Bean::setdata` read the plain fields listed in `BEAN_FIELDS`, then fills by hand what that
 * list leaves out: enum fields stored as names, nested records and lists. Reward types go through
 * `collectionTargetAt` and lists of records through `collectionRecordList`, so missing or
 * malformed parts end as `None`, null or an empty list. A few lookups over the loaded lists sit
 * next to the parsing.
 */
#include "features/social/collections/universal/data/UniversalCollectionBeans.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "features/battle/data/BattleParse.h"

namespace features {

using engine::Json;
using engine::Ref;
using foundation::Bean;
using foundation::ResultItem;

namespace {

/// The member whose name matches without regard to case; a bare number names no member here.
template <class E>
E memberNamed(std::string_view name, E fallback) {
    // Walks the enum's names and values side by side: index `i` in `names` belongs to index `i` in
    // `values`. The first match wins.
    const auto& info = engine::enumInfo<E>();
    for (size_t i = 0; i < info.names.size(); ++i) {
        const std::string& n = info.names[i];
        // The lengths are compared first because `std::equal` with three iterators reads as many
        // characters from `name` as `n` has. The casts to `unsigned char` are needed since
        // `std::tolower` is undefined for negative values.
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return static_cast<E>(info.values[i]);
    }
    // An unknown name ends here, so a target added on the server but not in the enum loads as the
    // fallback instead of failing.
    return fallback;
}

}  // namespace

// The object and key checks come first, so callers can pass any JSON value without testing it
// themselves.
CollectionTarget collectionTargetAt(const Json& json, const char* key) {
    if (!json.isObject() || !json.contains(key)) return CollectionTarget::None;
    auto name = json[key].asNullableText();
    if (!name || name->empty()) return CollectionTarget::None;
    return memberNamed(*name, CollectionTarget::None);
}

void CollectionAchieveRewardModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void CollectionComponentDetailsModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void CollectionComponentBoxModel::setdata(const Json& json) {
    Bean::setdata(json);
    itemType = collectionTargetAt(json, "item_type");
    // The refresh type follows the same rule as a target but has a different default: an absent or
    // unknown name becomes `Always`.
    auto name = Bean::GetJsonText(json, "refresh_type");
    refreshType = name ? memberNamed(*name, ShopTokenRefreshType::Always) : ShopTokenRefreshType::Always;
}

void UniversalCollectionItemSummaryModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void UniversalCollectionModuleDetailModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Both lists are replaced as a whole, so filling the same record twice does not pile up
    // entries. Elements that are not objects are dropped.
    tab_list = collectionRecordList<CollectionComponentTabModel>(json["tab_list"]);
    item_list = collectionRecordList<UniversalCollectionItemSummaryModel>(json["item_list"]);
}

std::vector<Ref<CollectionComponentTabModel>> UniversalCollectionModuleDetailModel::GetSortedTabList() const {
    // The copy keeps `tab_list` in the reply's order. Only the references are copied; the tab
    // records themselves are shared with the caller.
    auto tabs = tab_list;
    // As (`order_1`, `order_2`, `tab_id`), the tabs (1, 2, 7), (1, 1, 9) and (0, 5, 8) come out as
    // 8, 9, 7.
    stableSort(tabs, [](const Ref<CollectionComponentTabModel>& a, const Ref<CollectionComponentTabModel>& b) {
        if (a->order_1 != b->order_1) return a->order_1 < b->order_1;
        if (a->order_2 != b->order_2) return a->order_2 < b->order_2;
        return a->tab_id < b->tab_id;
    });
    return tabs;
}

std::vector<Ref<UniversalCollectionItemSummaryModel>> UniversalCollectionModuleDetailModel::GetItemListByTab(
    int tabTypeId) const {
    // Items keep the reply's order and hidden ones are included; the data set's own per-tab list
    // is the one that filters and sorts.
    std::vector<Ref<UniversalCollectionItemSummaryModel>> out;
    for (const auto& item : item_list)
        if (item->tab_type_id == tabTypeId) out.push_back(item);
    return out;
}

void UniversalCollectionItemDetailsModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void UniversalCollectionItemDetailModel::setdata(const Json& json) {
    Bean::setdata(json);
    // `details` stays null when the reply has no such object, so readers must test it before use.
    details =
        json["details"].isObject() ? Bean::makeBean<UniversalCollectionItemDetailsModel>(json["details"]) : nullptr;
}

void UniversalCollectionRewardItemModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void UniversalCollectionBoxClaimResultModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewards = collectionRecordList<UniversalCollectionRewardItemModel>(json["rewards"]);
}

void UniversalCollectionStarUpResultModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Cleared first because the loop appends, and a second fill of the record would otherwise keep
    // the old slots.
    can_claim_achieve_slots.clear();
    Json slots = json["can_claim_achieve_slots"];
    if (slots.isArray())
        for (Json slot : slots.elements()) can_claim_achieve_slots.push_back(slot.asInt());
}

void UniversalCollectionAchieveInfoModel::setdata(const Json& json) {
    Bean::setdata(json);
    slot_list = collectionRecordList<UniversalCollectionAchieveSlotModel>(json["slot_list"]);
}

// Returns the record held in the list, not a copy, so a change made through the result, such as
// marking the slot claimed, is seen by later readers. Null when no slot has the id.
Ref<UniversalCollectionAchieveSlotModel> UniversalCollectionAchieveInfoModel::GetSlot(int slotId) const {
    for (const auto& slot : slot_list)
        if (slot->slot_id == slotId) return slot;
    return nullptr;
}

void UniversalCollectionAchieveRewardResultModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewards = collectionRecordList<UniversalCollectionRewardItemModel>(json["rewards"]);
}

void UniversalCollectionBonusItemModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void UniversalCollectionBonusModel::setdata(const Json& json) {
    Bean::setdata(json);
    item_list = collectionRecordList<UniversalCollectionBonusItemModel>(json["item_list"]);
}

void UniversalCollectionPrivacyDetailModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Both lists accept either of the two forms that `ParseIntList` reads, independently of each
    // other.
    hidden_collection_id = ParseIntList(json["hidden_collection_id"]);
    hidden_tab_type_ids = ParseIntList(json["hidden_tab_type_ids"]);
}

bool UniversalCollectionPrivacyDetailModel::IsCollectionHidden(int moduleId) const {
    return std::ranges::find(hidden_collection_id, moduleId) != hidden_collection_id.end();
}

bool UniversalCollectionPrivacyDetailModel::IsTabTypeHidden(int tabTypeId) const {
    return std::ranges::find(hidden_tab_type_ids, tabTypeId) != hidden_tab_type_ids.end();
}

std::vector<int> UniversalCollectionPrivacyDetailModel::ParseIntList(const Json& value) {
    std::vector<int> out;
    if (value.isAbsent() || value.isNull()) return out;
    if (value.isArray()) {
        for (Json item : value.elements()) out.push_back(item.asInt());
        return out;
    }
    // A bare number is dumped to its text and then read like a list of one: 7 becomes "7" and
    // gives {7}.
    std::string text = value.isText() ? value.asText() : value.dump();
    size_t start = 0;
    // The bound includes `text.size()`, so empty text or a trailing comma yields one last empty
    // piece, which is skipped. For " 3, x,+5," the pieces are 3, x, 5 and an empty one, and the
    // result is {3, 5}.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        // `std::from_chars` does not accept a leading plus sign, so it is removed beforehand.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The whole piece has to be consumed: "12a" stops before the end and is skipped, and a
        // number too large for an int fails through `ec`.
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size()) out.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void UniversalCollectionDirectPurchaseModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

void UniversalCollectionPrivacyHiddenItemModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = collectionTargetAt(json, "reward_type");
}

}  // namespace features
