/*
 * Keeps two kinds of shared state for the collection's screens: tables filled by `InitModel`, and
 * the collection currently viewed, filled by the `Apply` methods from server replies. Table
 * lookups answer null, zero or an empty list for unknown ids. Replies either replace a record or
 * patch the held one, and totals a reply leaves out are worked out locally from its result record.
 * Module records are shared between a list and a dictionary, so both must change together. Red
 * dots and privacy are derived from this state, which is why each method updates the records
 * before it refreshes the flags.
 */
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "foundation/core/Locale.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::ResultItem;
using foundation::ResultItemRef;
using DS = UniversalCollectionDataSet;

namespace {

// A table missing from the set gives no rows, so the matching dictionary simply ends up empty.
template <class T>
std::vector<engine::Ref<T>> rowsOf(const Json& set, const char* key) {
    return collectionRecordList<T>(set[key]);
}

bool contains(const std::vector<int>& list, int value) { return std::ranges::find(list, value) != list.end(); }

/// A count the reply states sets the field, whether it comes as a number or as its text, as the record's own
/// fields read it; a key the reply leaves out, or one that holds no whole number, leaves the field as it was.
void patchCount(const Json& json, const char* key, int& field) {
    if (json.isObject() && json.contains(key)) field = Bean::GetJsonInt(json[key], field);
}

}  // namespace

// ---- tables ----

void DS::InitModel(const Json& json) {
    // Without the set's key nothing is touched and the earlier tables stay. Once the key is there,
    // all the tables are rebuilt, including those the set leaves out, which become empty.
    if (!json.isObject() || !json.contains(ModelSetKey)) return;
    Json set = json[ModelSetKey];

    // Rows are stored under their id, so when an id occurs twice the later row replaces the
    // earlier one.
    _achieveModelDic.clear();
    for (auto& row : rowsOf<CollectionAchieveModel>(set, "collection_achieve")) _achieveModelDic[row->id] = row;

    _achieveRewardModelListDic.clear();
    for (auto& row : rowsOf<CollectionAchieveRewardModel>(set, "collection_achieve_reward"))
        _achieveRewardModelListDic[row->slot_id].push_back(row);
    // A level can have several reward lines; sorting by id fixes their order regardless of the
    // order in the table.
    for (auto& [slot, rows] : _achieveRewardModelListDic)
        stableSort(rows, [](const auto& a, const auto& b) { return a->id < b->id; });

    _tabModelListDic.clear();
    _collectionNameDic.clear();
    for (auto& row : rowsOf<CollectionComponentTabModel>(set, "collection_component_tab")) {
        auto& tabs = _tabModelListDic[row->collection_id];
        // The name comes from the module's first row in table order. This has to happen before the
        // sort below, and while the list is still empty.
        if (tabs.empty()) _collectionNameDic[row->collection_id] = row->collection_name;
        tabs.push_back(row);
    }
    // `order_1` is left out because it places the module among the others, not a tab within its
    // module. After this sort the front tab is the one that stands for the module in
    // `GetCollectionBookList`.
    for (auto& [module, tabs] : _tabModelListDic)
        stableSort(tabs, [](const auto& a, const auto& b) {
            if (a->order_2 != b->order_2) return a->order_2 < b->order_2;
            return a->tab_id < b->tab_id;
        });

    _detailsKeyDic.clear();
    for (auto& row : rowsOf<CollectionComponentDetailsModel>(set, "collection_component_details"))
        _detailsKeyDic[MakeDetailsKey(*row)] = row;

    _starLevelModelDic.clear();
    // Two levels of key: the star template, then the star. Items refer to a template by
    // `star_level_id`, so many items can share one set of rows.
    for (auto& row : rowsOf<CollectionStarLevelModel>(set, "collection_star_level"))
        _starLevelModelDic[row->id][row->star_level] = row;

    _boxModelDic.clear();
    // Grouped by module and then by box id. `GetBoxModelByModuleLevel` later treats the position
    // in this inner dictionary as the stage number.
    for (auto& row : rowsOf<CollectionComponentBoxModel>(set, "collection_component_box"))
        _boxModelDic[row->collection_id][row->box_id] = row;
}

engine::Ref<CollectionAchieveModel> DS::GetAchieveModel(int id) {
    auto it = _achieveModelDic.find(id);
    return it == _achieveModelDic.end() ? nullptr : it->second;
}

std::vector<engine::Ref<CollectionAchieveModel>> DS::GetAchieveModelList() {
    std::vector<engine::Ref<CollectionAchieveModel>> out;
    for (auto& [id, row] : _achieveModelDic) out.push_back(row);
    // Ascending by threshold, with the id deciding between equal ones. `FinalizeStarUp` depends on
    // this order, since it stops at the first threshold above the experience.
    stableSort(out, [](const auto& a, const auto& b) {
        if (a->achieve_count != b->achieve_count) return a->achieve_count < b->achieve_count;
        return a->id < b->id;
    });
    return out;
}

std::vector<engine::Ref<CollectionAchieveRewardModel>> DS::GetAchieveRewardModelList(int slotId) {
    auto it = _achieveRewardModelListDic.find(slotId);
    return it == _achieveRewardModelListDic.end() ? std::vector<engine::Ref<CollectionAchieveRewardModel>>{}
                                                  : it->second;
}

std::vector<engine::Ref<CollectionComponentTabModel>> DS::GetTabModelList(int moduleId) {
    auto it = _tabModelListDic.find(moduleId);
    return it == _tabModelListDic.end() ? std::vector<engine::Ref<CollectionComponentTabModel>>{} : it->second;
}

// The tabs are searched in their sorted order, so if a module has two tabs of one kind the first
// shown is returned.
engine::Ref<CollectionComponentTabModel> DS::GetTabModelByTypeId(int moduleId, int tabTypeId) {
    for (auto& tab : GetTabModelList(moduleId))
        if (tab->tab_type_id == tabTypeId) return tab;
    return nullptr;
}

std::vector<engine::Ref<CollectionComponentTabModel>> DS::GetCollectionBookList() {
    std::vector<engine::Ref<CollectionComponentTabModel>> out;
    // Each module contributes one entry, its front tab, which carries the module's name and page
    // order. The list is then sorted by page order, with the module id settling ties.
    for (auto& [module, tabs] : _tabModelListDic)
        if (!tabs.empty()) out.push_back(tabs.front());
    stableSort(out, [](const auto& a, const auto& b) {
        if (a->order_1 != b->order_1) return a->order_1 < b->order_1;
        return a->collection_id < b->collection_id;
    });
    return out;
}

std::string DS::GetCollectionBookIconName(int moduleId) {
    return IsEmptyShelfCollection(moduleId) ? "btn_wx_rk_1000" : fmt::format("btn_wx_rk_{}", moduleId);
}

std::string DS::GetCollectionName(int moduleId) {
    auto it = _collectionNameDic.find(moduleId);
    return it == _collectionNameDic.end() ? std::string() : it->second;
}

// All three parts are needed: the same reward in two modules has two separate rows, and a reward
// id is only meaningful together with its type.
DS::DetailsKey DS::MakeDetailsKey(int moduleId, Target rewardType, int rewardId) {
    return {moduleId, static_cast<int>(rewardType), rewardId};
}

DS::DetailsKey DS::MakeDetailsKey(const CollectionComponentDetailsModel& row) {
    return MakeDetailsKey(row.collection_id, row.rewardType, row.reward_id);
}

engine::Ref<CollectionComponentDetailsModel> DS::GetDetailsModel(int moduleId, Target rewardType, int rewardId) {
    auto it = _detailsKeyDic.find(MakeDetailsKey(moduleId, rewardType, rewardId));
    return it == _detailsKeyDic.end() ? nullptr : it->second;
}

// Uses `find` on both levels, so asking for an unknown template or star does not insert an empty
// entry.
engine::Ref<CollectionStarLevelModel> DS::GetStarLevelModel(int templateId, int star) {
    auto it = _starLevelModelDic.find(templateId);
    if (it == _starLevelModelDic.end()) return nullptr;
    auto row = it->second.find(star);
    return row == it->second.end() ? nullptr : row->second;
}

std::vector<engine::Ref<CollectionComponentBoxModel>> DS::GetBoxModelList(int moduleId) {
    // Stages are listed in the inner dictionary's own order, without a sort here. That order has
    // to be stage order, because callers index the list by level.
    std::vector<engine::Ref<CollectionComponentBoxModel>> out;
    auto it = _boxModelDic.find(moduleId);
    if (it != _boxModelDic.end())
        for (auto& [id, row] : it->second) out.push_back(row);
    return out;
}

engine::Ref<CollectionComponentBoxModel> DS::GetBoxModelByModuleLevel(int moduleId, int moduleLevel) {
    // Levels count from 1, so level 0 or below has no box and a stage base of 0.
    if (moduleLevel <= 0) return nullptr;
    auto boxes = GetBoxModelList(moduleId);
    if (boxes.empty()) return nullptr;
    // Levels past the last stage answer the last box.
    return boxes[std::min<size_t>(static_cast<size_t>(moduleLevel), boxes.size()) - 1];
}

int DS::GetModuleStageBaseAmount(int moduleId, int moduleLevel) {
    auto box = GetBoxModelByModuleLevel(moduleId, moduleLevel);
    return box ? box->item_amount : 0;
}

// The progress inside the current stage, not the module's total: with a stage starting at 100, a
// value of 130 gives 30, and a value of 100 or less gives 0.
int DS::GetModuleStageCurrentValue(int moduleId, int moduleLevel, int moduleValue) {
    int base = GetModuleStageBaseAmount(moduleId, moduleLevel);
    return base < moduleValue ? moduleValue - base : 0;
}

// The width of the current stage. With stages starting at 0, 100 and 250, level 2 needs 250 - 100
// = 150. At level 3 both lookups answer the last box, the difference is 0 and the result is raised
// to 1. The result is at least 1 on every path, so it can be used as a divisor.
int DS::GetModuleStageRequiredAmount(int moduleId, int moduleLevel) {
    auto box = GetBoxModelByModuleLevel(moduleId, moduleLevel);
    auto next = GetBoxModelByModuleLevel(moduleId, moduleLevel + 1);
    if (!box || !next) return 1;
    return std::max(1, next->item_amount - box->item_amount);
}

bool DS::IsMaxModuleLevel(int moduleId, int moduleLevel) {
    return !GetBoxModelByModuleLevel(moduleId, moduleLevel + 1);
}

std::string DS::GetCollectionDescLocaleKey(int moduleId) {
    return fmt::format("UNIVERSAL_COLLECTION.DESC_{}", moduleId);
}

std::string DS::GetCollectionValuePrefix(int moduleId) {
    return foundation::Locale::get(fmt::format("CollectionValue_{}", moduleId));
}

foundation::SpriteKey DS::GetCollectionValueIcon(int moduleId) {
    return foundation::ResultItemUtil::getResultItemSprite(Target::CollectionValue, moduleId);
}

// The item's own value wins when it is positive; otherwise the value of star 1 in its template is
// used. An unknown item or a template without star 1 counts as 0.
int DS::GetItemCollectionValueAmount(int moduleId, Target rewardType, int rewardId) {
    auto row = GetDetailsModel(moduleId, rewardType, rewardId);
    if (!row) return 0;
    if (row->collectionvalue_1 > 0) return row->collectionvalue_1;
    auto star = GetStarLevelModel(row->star_level_id, 1);
    return star ? star->consumption_collectionvalue : 0;
}

// ---- the loaded collection ----

void DS::EnsureMainModel() {
    // Creates a blank record for patches that arrive before any full one, so they have somewhere
    // to write. An existing record is kept.
    if (!_mainModel) _mainModel = engine::makeRef<UniversalCollectionMainModel>();
}

// The result is the same record that `_moduleModelList` holds, so a write through it is seen when
// the list is walked.
engine::Ref<UniversalCollectionModuleModel> DS::GetModuleModel(int moduleId) {
    auto it = _moduleModelDic.find(moduleId);
    return it == _moduleModelDic.end() ? nullptr : it->second;
}

bool DS::CanClaimModuleBox(int moduleId) {
    auto module = GetModuleModel(moduleId);
    return module && module->box_can_claim;
}

// Starts a fresh view: main record and module list are replaced, and a reply without them leaves
// null and an empty list. Use `ApplyPlayerMain` or the patch methods to keep what is held.
void DS::ApplyMain(const Json& reply) {
    _mainModel = reply.isObject() && reply[UniversalCollectionMainModel::KEY].isObject()
                     ? Bean::makeBean<UniversalCollectionMainModel>(reply[UniversalCollectionMainModel::KEY])
                     : nullptr;
    _moduleModelList = collectionRecordList<UniversalCollectionModuleModel>(
        reply.isObject() ? reply[UniversalCollectionModuleModel::LIST_KEY] : Json());
    _moduleModelDic.clear();
    for (auto& module : _moduleModelList) _moduleModelDic[module->module_id] = module;
    ApplyPlayerMainFlags(reply);
    // Must come last, since it reads both the new main record and the new module list to work out
    // what a visitor may see.
    ApplyVisitorPrivacyFromMain(reply);
}

// A partial update of the view: flags, modules and main record each change only if the reply
// carries them.
void DS::ApplyPlayerMain(const Json& json) {
    if (!json.isObject()) return;
    ApplyPlayerMainFlags(json);
    PatchModuleListFromResponse(json);
    if (json[UniversalCollectionMainModel::KEY].isObject())
        _mainModel = Bean::makeBean<UniversalCollectionMainModel>(json[UniversalCollectionMainModel::KEY]);
}

void DS::PatchModuleListFromResponse(const Json& json) {
    if (!json.isObject()) return;
    auto incoming =
        collectionRecordList<UniversalCollectionModuleModel>(json[UniversalCollectionModuleModel::LIST_KEY]);
    // An absent or empty list means the reply says nothing about modules; it does not mean the
    // player has none.
    if (incoming.empty()) return;
    if (_moduleModelList.empty()) {
        // With nothing held the incoming records are adopted directly, and the dictionary is
        // rebuilt to point at the same ones.
        _moduleModelList = incoming;
        _moduleModelDic.clear();
        for (auto& module : _moduleModelList) _moduleModelDic[module->module_id] = module;
    } else {
        for (auto& module : incoming) {
            auto held = _moduleModelDic.find(module->module_id);
            // A module not seen before is added to both the list and the dictionary, so the two
            // keep describing the same set.
            if (held == _moduleModelDic.end()) {
                _moduleModelList.push_back(module);
                _moduleModelDic[module->module_id] = module;
                continue;
            }
            // Values are copied into the held record instead of swapping the reference, so holders
            // of that record see the update and the list needs no change. All the state fields are
            // taken over, not just those the reply spelled out.
            auto& m = *held->second;
            m.module_level = module->module_level;
            m.module_collection_value = module->module_collection_value;
            m.box_can_claim = module->box_can_claim;
            m.box_level = module->box_level;
            m.is_hidden = module->is_hidden;
        }
    }
    SyncModuleDetailFromModuleList();
}

// Copies level and value into the open module view when it shows a listed module, so page and list
// agree. The view's tabs and items are left alone.
void DS::SyncModuleDetailFromModuleList() {
    if (!_moduleDetailModel) return;
    auto module = GetModuleModel(_moduleDetailModel->module_id);
    if (!module) return;
    _moduleDetailModel->module_level = module->module_level;
    _moduleDetailModel->module_collection_value = module->module_collection_value;
}

void DS::PatchMainFromResponse(const Json& json) {
    if (!json.isObject()) return;
    // Modules are patched first, whichever of the two forms the main data takes below.
    PatchModuleListFromResponse(json);
    if (json[UniversalCollectionMainModel::KEY].isObject()) {
        // A complete main record replaces the held one and ends the method, so loose counts in the
        // same reply are ignored.
        _mainModel = Bean::makeBean<UniversalCollectionMainModel>(json[UniversalCollectionMainModel::KEY]);
        SyncModuleDetailFromModuleList();
        return;
    }
    // Without a complete record the counts are looked for at the top level of the reply. A reply
    // of {"universe_points": 50} changes the points to 50 and leaves level, experience and value
    // as they were.
    EnsureMainModel();
    auto& m = *_mainModel;
    patchCount(json, "collector_level", m.collector_level);
    patchCount(json, "collector_exp", m.collector_exp);
    patchCount(json, "next_level_exp", m.next_level_exp);
    patchCount(json, "total_collection_value", m.total_collection_value);
    patchCount(json, "universe_points", m.universe_points);
}

// Drops everything that belongs to the viewed player, red dot flags included. The tables stay,
// since they do not depend on the player.
void DS::ClearMain() {
    _mainModel = nullptr;
    _moduleModelList.clear();
    _moduleModelDic.clear();
    _hasUniversalCollectionClear = _hasUniversalCollectionBox = _hasUniversalCollectionAchieve = false;
    ClearSessionData();
}

// Clears the opened views and the last results but keeps the main record, the module list and the
// flags.
void DS::ClearSessionData() {
    _moduleDetailModel = nullptr;
    _itemDetailModel = nullptr;
    _lastBoxClaimResult = nullptr;
    _lastStarUpResult = nullptr;
    _achieveInfoModel = nullptr;
    _lastAchieveRewardResult = nullptr;
    _bonusModel = nullptr;
    _privacyDetailModel = nullptr;
    _directPurchaseModel = nullptr;
    _lastBoxClaimRewardList.clear();
    _lastAchieveRewardList.clear();
}

// ---- module and item views, box claims, star-ups ----

void DS::ApplyModuleDetail(const Json& reply) {
    // A reply without the record clears the view, so a failed request cannot leave the previous
    // module on show as if it were the new one.
    _moduleDetailModel =
        reply.isObject() && reply[UniversalCollectionModuleDetailModel::KEY].isObject()
            ? Bean::makeBean<UniversalCollectionModuleDetailModel>(reply[UniversalCollectionModuleDetailModel::KEY])
            : nullptr;
}

// Builds what a tab shows. Unlike the record's own `GetItemListByTab`, this consults the tables to
// leave out hidden items and to order the rest.
std::vector<engine::Ref<UniversalCollectionItemSummaryModel>> DS::GetModuleDetailItemListByTab(int tabTypeId) {
    std::vector<engine::Ref<UniversalCollectionItemSummaryModel>> out;
    if (!_moduleDetailModel || tabTypeId < 1) return out;
    int module = _moduleDetailModel->module_id;
    struct Entry {
        engine::Ref<UniversalCollectionItemSummaryModel> item;
        int order;
    };
    std::vector<Entry> entries;
    for (auto& item : _moduleDetailModel->item_list) {
        if (item->tab_type_id != tabTypeId) continue;
        auto row = GetDetailsModel(module, item->rewardType, item->reward_id);
        // An item the tables mark as hidden appears only once the player owns it.
        if (row && row->is_hide != 0 && !item->is_owned) continue;
        // An item without a table row is still listed, with order 0.
        entries.push_back({item, row ? row->order : 0});
    }
    // Owned items come first, then the higher `order`, then the lower reward id. An owned item of
    // order 1, an unowned one of order 9 and an owned one of order 5 are listed as 5, 1, 9.
    stableSort(entries, [](const Entry& a, const Entry& b) {
        if (a.item->is_owned != b.item->is_owned) return a.item->is_owned;
        if (a.order != b.order) return a.order > b.order;
        return a.item->reward_id < b.item->reward_id;
    });
    for (auto& e : entries) out.push_back(e.item);
    return out;
}

void DS::ApplyItemDetail(const Json& reply) {
    _itemDetailModel =
        reply.isObject() && reply[UniversalCollectionItemDetailModel::KEY].isObject()
            ? Bean::makeBean<UniversalCollectionItemDetailModel>(reply[UniversalCollectionItemDetailModel::KEY])
            : nullptr;
}

// Finds the star template from the best source at hand: the view passed in, else the opened item
// view, else the table row. The result is 0 when none of them knows the item.
int DS::GetItemStarLevelTemplateId(int moduleId, Target rewardType, int rewardId,
                                   const engine::Ref<UniversalCollectionItemDetailModel>& view) {
    auto used = view;
    if (!used && _itemDetailModel && _itemDetailModel->details) {
        const auto& d = *_itemDetailModel->details;
        // The opened view counts only when module, type and id all match; otherwise another item's
        // template would price this one.
        if (d.collection_id == moduleId && d.rewardType == rewardType && d.reward_id == rewardId)
            used = _itemDetailModel;
    }
    // A template id of 0 in the view counts as not given, and the search goes on to the table.
    if (used && used->details && used->details->star_level_id > 0) return used->details->star_level_id;
    auto row = GetDetailsModel(moduleId, rewardType, rewardId);
    return row ? row->star_level_id : 0;
}

// The price stands on the row of the star to be reached, not the current one, and is read from
// `production_universepoints`. A result of 0 can also mean that the star has no row, as when the
// item is already at its top star.
int DS::GetStarUpCost(int moduleId, Target rewardType, int rewardId, int targetStar) {
    auto star = GetStarLevelModel(GetItemStarLevelTemplateId(moduleId, rewardType, rewardId), targetStar);
    return star ? star->production_universepoints : 0;
}

void DS::ApplyBoxClaim(const Json& reply) {
    _lastBoxClaimResult =
        reply.isObject() && reply[UniversalCollectionBoxClaimResultModel::KEY].isObject()
            ? Bean::makeBean<UniversalCollectionBoxClaimResultModel>(reply[UniversalCollectionBoxClaimResultModel::KEY])
            : nullptr;
    // The "result" list holds the items in the form the reward display uses, apart from the lines
    // inside the claim record. Without it the list is emptied, so an earlier claim's rewards are
    // not shown again.
    _lastBoxClaimRewardList = reply.isObject() && reply["result"].isArray()
                                  ? Bean::makeBeanList<ResultItem>(reply["result"])
                                  : std::vector<ResultItemRef>{};
    PatchMainFromResponse(reply);
    // Points are added locally only when the reply states no total. With 300 held and 50 gained
    // the total becomes 350; if the reply already says 350, adding again would give 400.
    if (_lastBoxClaimResult && _lastBoxClaimResult->gained_points > 0 &&
        !reply.contains(UniversalCollectionMainModel::KEY) && !reply.contains("universe_points")) {
        EnsureMainModel();
        _mainModel->universe_points += _lastBoxClaimResult->gained_points;
    }
    ApplyPlayerMainFlags(reply);
    PatchModuleListFromResponse(reply);
    // Runs after the module list is patched, so the claim result has the last word on the module's
    // box. An already claimed box therefore stops counting for the red dot.
    if (_lastBoxClaimResult)
        if (auto module = GetModuleModel(_lastBoxClaimResult->module_id)) {
            module->box_can_claim = false;
            module->box_level = _lastBoxClaimResult->box_level;
        }
    // Comes after both the reply's flags and the module patch, because the box flag is recomputed
    // from the updated modules and replaces the stated one. The level reward flag is not
    // recomputed.
    RefreshRedDotFlagsFromLocal(true, false);
}

void DS::ApplyStarUp(const Json& reply) {
    if (!reply.isObject()) return;
    // The result may stand under its own key or at the top level of the reply; in the second case
    // the whole reply is read as the record.
    Json source = reply[UniversalCollectionStarUpResultModel::KEY].isObject()
                      ? reply[UniversalCollectionStarUpResultModel::KEY]
                      : reply;
    _lastStarUpResult = Bean::makeBean<UniversalCollectionStarUpResultModel>(source);
    // Totals the reply states are taken over here. `FinalizeStarUp` fills in those it leaves out,
    // so it has to be given the same reply.
    PatchMainFromResponse(reply);
    ApplyPlayerMainFlags(reply);
    PatchModuleListFromResponse(reply);
    SyncModuleDetailFromModuleList();
}

// Second half of a star-up, run once after `ApplyStarUp` with the same reply. It works out missing
// totals, the collector level and the star shown in open views. A second run for one reply would
// add the experience and take the points again.
void DS::FinalizeStarUp(const Json& reply, Target rewardType, int rewardId) {
    if (_lastStarUpResult) {
        EnsureMainModel();
        // A complete main record in the reply already includes this star-up, so nothing is added
        // to it. Otherwise each total is judged alone: a reply may state the points and leave out
        // the experience.
        if (!reply.contains(UniversalCollectionMainModel::KEY)) {
            auto& m = *_mainModel;
            if (!reply.contains("collector_exp") && _lastStarUpResult->gained_exp > 0)
                m.collector_exp += _lastStarUpResult->gained_exp;
            // Points stop at 0: with 120 held and 150 consumed the result is 0, not -30.
            if (!reply.contains("universe_points") && _lastStarUpResult->consumed_points >= 1)
                m.universe_points = std::max(0, m.universe_points - _lastStarUpResult->consumed_points);
        }
    }
    // Finds the last level whose threshold is reached and the first that is not. With thresholds
    // 0, 100 and 300 and an experience of 150, the level at 100 is reached and the one at 300
    // stops the loop.
    auto levels = GetAchieveModelList();
    if (_mainModel && !levels.empty()) {
        auto& m = *_mainModel;
        engine::Ref<CollectionAchieveModel> reached, stopper;
        for (auto& row : levels) {
            if (row->achieve_count > m.collector_exp) {
                stopper = row;
                break;
            }
            reached = row;
        }
        // The level never drops.
        if (reached && reached->id > m.collector_level) m.collector_level = reached->id;
        // This is the cumulative threshold of the next level, 300 in that case, not the 150 still
        // missing. It is 0 once every level is reached, and it replaces a value the reply may have
        // stated.
        m.next_level_exp = stopper ? stopper->achieve_count : 0;
    }
    // Done before the early return below, and harmless without a result, since the method tests
    // for one itself.
    RefreshAchieveRedDotFromStarUp();
    if (!_lastStarUpResult) return;
    int star = _lastStarUpResult->new_star;
    // The item view and the module view hold separate records of the item, so both get the new
    // star. They then show it without being requested again.
    if (_itemDetailModel && _itemDetailModel->details && _itemDetailModel->details->rewardType == rewardType &&
        _itemDetailModel->details->reward_id == rewardId)
        _itemDetailModel->star_level = star;
    if (_moduleDetailModel)
        for (auto& item : _moduleDetailModel->item_list)
            if (item->rewardType == rewardType && item->reward_id == rewardId) item->star_level = star;
}

// As with the other views, a reply without the record clears the held one.
void DS::ApplyDirectPurchase(const Json& reply) {
    _directPurchaseModel =
        reply.isObject() && reply[UniversalCollectionDirectPurchaseModel::KEY].isObject()
            ? Bean::makeBean<UniversalCollectionDirectPurchaseModel>(reply[UniversalCollectionDirectPurchaseModel::KEY])
            : nullptr;
}

// ---- level rewards ----

void DS::ApplyAchieveInfo(const Json& reply) {
    _achieveInfoModel =
        reply.isObject() && reply[UniversalCollectionAchieveInfoModel::KEY].isObject()
            ? Bean::makeBean<UniversalCollectionAchieveInfoModel>(reply[UniversalCollectionAchieveInfoModel::KEY])
            : nullptr;
}

void DS::ApplyAchieveReward(const Json& reply) {
    _lastAchieveRewardResult = reply.isObject() && reply[UniversalCollectionAchieveRewardResultModel::KEY].isObject()
                                   ? Bean::makeBean<UniversalCollectionAchieveRewardResultModel>(
                                         reply[UniversalCollectionAchieveRewardResultModel::KEY])
                                   : nullptr;
    // Prefers the ready-made "result" list and otherwise builds the items from the reward lines of
    // the claim record. With neither, the list is empty.
    _lastAchieveRewardList = reply.isObject() && reply["result"].isArray()
                                 ? Bean::makeBeanList<ResultItem>(reply["result"])
                                 : BuildAchieveRewardResultItems(_lastAchieveRewardResult);
    PatchMainFromResponse(reply);
    ApplyPlayerMainFlags(reply);
    // Relies on the claim result stored above, both for the slot and for the collector level. Slot
    // 0 stands for no result and is ignored.
    PatchAchieveSlotClaimed(_lastAchieveRewardResult ? _lastAchieveRewardResult->slot_id : 0);
    // Must follow the marking of the slot, or the slot just claimed would still count as claimable
    // and keep the red dot lit.
    RefreshRedDotFlagsFromLocal(false, true);
}

std::vector<ResultItemRef> DS::BuildAchieveRewardResultItems(
    const engine::Ref<UniversalCollectionAchieveRewardResultModel>& result) {
    std::vector<ResultItemRef> out;
    if (!result) return out;
    for (auto& line : result->rewards) {
        auto item = foundation::ResultItemUtil::MakeResultItem(line->rewardType, line->reward_id, line->reward_value);
        // Marks the item as newly acquired, which the plain factory call is not told.
        item->type = foundation::ResultItemType::Acquire;
        out.push_back(item);
    }
    return out;
}

// Changes the loaded level rewards in place; with none loaded there is nothing to mark, and the
// next `ApplyAchieveInfo` brings the state.
void DS::PatchAchieveSlotClaimed(int slotId) {
    if (slotId < 1 || !_achieveInfoModel) return;
    if (auto slot = _achieveInfoModel->GetSlot(slotId)) slot->claimed = true;
    if (_lastAchieveRewardResult) _achieveInfoModel->collector_level = _lastAchieveRewardResult->collector_level;
}

// ---- attack bonus ----

void DS::ApplyBonusDetail(const Json& reply) {
    _bonusModel = reply.isObject() && reply[UniversalCollectionBonusModel::KEY].isObject()
                      ? Bean::makeBean<UniversalCollectionBonusModel>(reply[UniversalCollectionBonusModel::KEY])
                      : nullptr;
}

// Outside the abyss the bonus holds regardless of the record; inside it, only when the record says
// so.
bool DS::IsHoldAtkBonusApplicable() {
    if (_bonusModel && _bonusModel->applies_in_abyss) return true;
    return !CombatMain::IsAbyssMode();
}

float DS::GetHoldAtkBonus() {
    if (!IsHoldAtkBonusApplicable() || !_bonusModel || _bonusModel->item_list.empty()) return 0.0f;
    // Bonuses multiply instead of adding up: 0.10 and 0.20 give 1.1 * 1.2 - 1 = 0.32, not 0.30.
    // Items with a zero or negative value are passed over, so the product cannot fall below 1.
    float product = 1.0f;
    for (auto& item : _bonusModel->item_list)
        if (item->atk_value > 0.0f) product *= 1.0f + item->atk_value;
    float bonus = product - 1.0f;
    return bonus > 0.0f ? bonus : 0.0f;
}

// ---- red dots ----

void DS::ApplyPlayerMainFlags(const Json& json) {
    if (!json.isObject()) return;
    // A stated flag counts as a boolean however it is written (true, 1, "True"); a value that is no boolean at all
    // leaves the flag as it was.
    auto flag = [&](const char* key, bool& out) {
        if (!json.contains(key)) return;
        Json v = json[key];
        if (v.isBool() || v.isNumber()) {
            out = v.asBool();
        } else if (v.isText()) {
            // Among texts only the words true and false count; a text such as "1" changes nothing.
            std::string t(v.text());
            for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (t == "true") out = true;
            if (t == "false") out = false;
        }
    };
    flag("has_universal_collection_clear", _hasUniversalCollectionClear);
    flag("has_universal_collection_box", _hasUniversalCollectionBox);
    flag("has_universal_collection_achieve", _hasUniversalCollectionAchieve);
}

// Recomputes the chosen flags from the loaded records, so a caller names only the kind it has just
// changed.
void DS::RefreshRedDotFlagsFromLocal(bool refreshBox, bool refreshAchieve) {
    if (refreshBox)
        _hasUniversalCollectionBox =
            std::ranges::any_of(_moduleModelList, [](const auto& module) { return module->box_can_claim; });
    // With no level rewards loaded the flag becomes false.
    if (refreshAchieve)
        _hasUniversalCollectionAchieve =
            _achieveInfoModel && std::ranges::any_of(_achieveInfoModel->slot_list, [](const auto& slot) {
                return slot->reachable && !slot->claimed;
            });
    // The overall flag is lit when either of the two is. It is recomputed on each call, which
    // overrides what a reply stated for it.
    _hasUniversalCollectionClear = _hasUniversalCollectionBox || _hasUniversalCollectionAchieve;
}

// Only ever lights the flags. An empty slot list leaves them alone, since rewards from earlier
// levels may still be waiting.
void DS::RefreshAchieveRedDotFromStarUp() {
    if (_lastStarUpResult && !_lastStarUpResult->can_claim_achieve_slots.empty())
        _hasUniversalCollectionAchieve = _hasUniversalCollectionClear = true;
}

// ---- privacy and visiting ----

int DS::GetPrivacyMode() {
    // The main record's mode comes first, then the privacy record's. Both use 0 or less for a mode
    // that was not given.
    if (_mainModel && _mainModel->privacy_mode > 0) return _mainModel->privacy_mode;
    if (_privacyDetailModel && _privacyDetailModel->privacy_mode > 0) return _privacyDetailModel->privacy_mode;
    return _mainModel ? _mainModel->privacy_mode : 0;
}

void DS::ApplyVisitorPrivacyFromMain(const Json& reply) {
    // Applies to another player's collection only; for the player's own, the privacy settings
    // already loaded are kept.
    if (!_mainModel || _mainModel->is_self) return;
    Json source;
    // The details may sit at the top of the reply or inside the main record; the top one wins.
    if (reply[UniversalCollectionPrivacyDetailModel::KEY].isObject())
        source = reply[UniversalCollectionPrivacyDetailModel::KEY];
    else if (reply[UniversalCollectionMainModel::KEY][UniversalCollectionPrivacyDetailModel::KEY].isObject())
        source = reply[UniversalCollectionMainModel::KEY][UniversalCollectionPrivacyDetailModel::KEY];
    if (source.isObject()) {
        _privacyDetailModel = Bean::makeBean<UniversalCollectionPrivacyDetailModel>(source);
        // Details without a mode take the main record's, so the lists are not read under mode 0.
        if (_privacyDetailModel->privacy_mode < 1) _privacyDetailModel->privacy_mode = _mainModel->privacy_mode;
        return;
    }
    // Without details a record is built from the modules marked hidden. It can name whole modules
    // but no tab kinds, as the module list says nothing about those.
    auto privacy = engine::makeRef<UniversalCollectionPrivacyDetailModel>();
    privacy->privacy_mode = _mainModel->privacy_mode;
    for (auto& module : _moduleModelList)
        if (module->is_hidden == 1) privacy->hidden_collection_id.push_back(module->module_id);
    _privacyDetailModel = privacy;
}

void DS::ApplyPrivacyDetail(const Json& reply) {
    _privacyDetailModel =
        reply.isObject() && reply[UniversalCollectionPrivacyDetailModel::KEY].isObject()
            ? Bean::makeBean<UniversalCollectionPrivacyDetailModel>(reply[UniversalCollectionPrivacyDetailModel::KEY])
            : nullptr;
    // `GetPrivacyMode` reads the main record first, so without this copy the old mode would go on
    // answering after a change.
    PatchMainPrivacyMode();
}

void DS::PatchMainPrivacyMode() {
    if (_mainModel && _privacyDetailModel) _mainModel->privacy_mode = _privacyDetailModel->privacy_mode;
}

void DS::ReplacePrivacyDetail(const engine::Ref<UniversalCollectionPrivacyDetailModel>& privacy) {
    _privacyDetailModel = privacy;
    PatchMainPrivacyMode();
}

// Answers for one tab kind, or for the whole module when no kind is given. The checks go from
// broad to narrow: own collection, everything hidden, the module's own mark, then the lists, which
// count only in mode 3.
bool DS::isHiddenToVisitor(int moduleId, std::optional<int> tabTypeId) {
    if (IsViewingSelf()) return false;
    if (GetPrivacyMode() == 2) return true;
    if (auto module = GetModuleModel(moduleId); module && module->is_hidden == 1) return true;
    if (GetPrivacyMode() != 3) return false;
    if (!_privacyDetailModel) return false;
    if (_privacyDetailModel->IsCollectionHidden(moduleId)) return true;
    if (tabTypeId) return _privacyDetailModel->IsTabTypeHidden(*tabTypeId);
    auto tabs = GetTabModelList(moduleId);
    // The module as a whole counts as hidden when each of its tabs is. The test for an empty list
    // matters because `all_of` is true for no elements, and a module without tabs would otherwise
    // be hidden.
    return !tabs.empty() && std::ranges::all_of(tabs, [](const auto& tab) {
        return _privacyDetailModel->IsTabTypeHidden(tab->tab_type_id);
    });
}

bool DS::IsCollectionFullyHiddenToVisitor(int moduleId) { return isHiddenToVisitor(moduleId, std::nullopt); }

bool DS::IsTabHiddenToVisitor(int moduleId, int tabTypeId) { return isHiddenToVisitor(moduleId, tabTypeId); }

// Returns the first tab in display order that a visitor may open, or 0 when none is left, so
// callers must treat 0 as no tab.
int DS::GetFirstVisibleTabTypeIdForVisitor(int moduleId) {
    for (auto& tab : GetTabModelList(moduleId))
        if (!IsTabHiddenToVisitor(moduleId, tab->tab_type_id)) return tab->tab_type_id;
    return 0;
}

// The modules whose privacy can be set, in page order: those coming soon and the empty shelves are
// left out, and an id is listed once.
std::vector<int> DS::GetEditableCollectionIdList() {
    std::vector<int> out;
    for (auto& book : GetCollectionBookList()) {
        int id = book->collection_id;
        if (IsComingSoonCollection(id) || IsEmptyShelfCollection(id) || contains(out, id)) continue;
        out.push_back(id);
    }
    return out;
}

// Looks at whole modules only. Hidden tab kinds do not count here, even if they cover all the
// module's tabs.
bool DS::IsCollectionFullyHiddenInPrivacy(const engine::Ref<UniversalCollectionPrivacyDetailModel>& privacy,
                                          int moduleId) {
    if (!privacy) return false;
    return privacy->privacy_mode == 2 || privacy->IsCollectionHidden(moduleId);
}

bool DS::AreAllEditableCollectionsFullyHidden(const engine::Ref<UniversalCollectionPrivacyDetailModel>& privacy) {
    if (!privacy) return false;
    if (privacy->privacy_mode == 2) return true;
    auto editable = GetEditableCollectionIdList();
    // With no editable modules `all_of` would be true and an untouched setting would read as
    // everything hidden.
    if (editable.empty()) return false;
    return std::ranges::all_of(editable, [&](int id) { return IsCollectionFullyHiddenInPrivacy(privacy, id); });
}

// The mode of a single module, on the same scale as the whole: 1 open, 2 hidden, 3 some tab kinds
// hidden. One hidden kind is enough for 3, and a missing record means open.
int DS::GetCollectionLocalPrivacyMode(const engine::Ref<UniversalCollectionPrivacyDetailModel>& privacy, int moduleId) {
    if (!privacy) return 1;
    if (privacy->privacy_mode == 2 || privacy->IsCollectionHidden(moduleId)) return 2;
    auto tabs = GetTabModelList(moduleId);
    if (tabs.empty()) return 1;
    for (auto& tab : tabs)
        if (privacy->IsTabTypeHidden(tab->tab_type_id)) return 3;
    return 1;
}

// Works out the privacy settings that follow from changing one module. The result is a new record
// and the held one is not altered, so a change that is given up leaves no trace;
// `ReplacePrivacyDetail` is what puts a record in place.
engine::Ref<UniversalCollectionPrivacyDetailModel> DS::BuildPrivacyAfterCollectionLocalChange(
    int moduleId, int localMode, const std::optional<std::vector<int>>& tabTypeIds) {
    auto next = engine::makeRef<UniversalCollectionPrivacyDetailModel>();
    next->privacy_mode = 1;
    std::set<int> kinds;
    for (auto& tab : GetTabModelList(moduleId)) kinds.insert(tab->tab_type_id);
    const auto& held = _privacyDetailModel;
    // Mode 2 does not list its modules, so it is first spelled out as every editable module but
    // this one. With modules 1, 2 and 3 all hidden, opening 2 leaves 1 and 3 listed and the mode
    // becomes 3.
    if (held && held->privacy_mode == 2) {
        for (int id : GetEditableCollectionIdList())
            if (id != moduleId) next->hidden_collection_id.push_back(id);
    } else if (held) {
        // This module and its tab kinds are dropped from the old lists, so the new choice below
        // starts clean and cannot add the module twice.
        for (int id : held->hidden_collection_id)
            if (id != moduleId) next->hidden_collection_id.push_back(id);
        for (int kind : held->hidden_tab_type_ids)
            if (!kinds.contains(kind)) next->hidden_tab_type_ids.push_back(kind);
    }
    if (localMode == 2) {
        next->hidden_collection_id.push_back(moduleId);
    } else if (localMode == 3 && tabTypeIds) {
        // Only kinds that the module really has are accepted, each once. Mode 3 without a list of
        // kinds hides nothing in this module.
        for (int kind : *tabTypeIds)
            if (kinds.contains(kind) && !contains(next->hidden_tab_type_ids, kind))
                next->hidden_tab_type_ids.push_back(kind);
    }
    // When the last editable module becomes hidden the settings fold into mode 2 with empty lists,
    // the form that the expansion above undoes.
    if (AreAllEditableCollectionsFullyHidden(next)) {
        next->privacy_mode = 2;
        next->hidden_collection_id.clear();
        next->hidden_tab_type_ids.clear();
    } else {
        // The mode follows from the lists: 1 when both are empty, else 3. It is never taken from
        // the held record.
        next->privacy_mode = next->hidden_collection_id.empty() && next->hidden_tab_type_ids.empty() ? 1 : 3;
    }
    return next;
}

// Empties the tables as well as the viewed collection, so `InitModel` has to run again before
// lookups find anything.
void DS::reset() {
    _achieveModelDic.clear();
    _achieveRewardModelListDic.clear();
    _tabModelListDic.clear();
    _collectionNameDic.clear();
    _detailsKeyDic.clear();
    _starLevelModelDic.clear();
    _boxModelDic.clear();
    ClearMain();
}

}  // namespace features
