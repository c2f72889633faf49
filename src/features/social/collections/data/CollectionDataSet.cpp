/*
 * Loads the collection, relationship and pass tables, stores the player's records beside them and
 * computes what screens and battle ask for. Control starts at initModel, which fills the
 * dictionaries and drops the old relationship state; the login and later replies then come in
 * through the Set methods. Storing relationships also refreshes two derived values, the claim
 * flags and the stat bonus, so these follow the records. The queries read that shared static
 * state, and where the order of rows matters they sort a copy first, because a dictionary keeps
 * the order of the table.
 */
#include "features/social/collections/data/CollectionDataSet.h"

#include <algorithm>
#include <climits>

#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::Attribute;
using foundation::CommonEnumUtil;
using foundation::Locale;

namespace {

// The order here is also the order in which getNoneCollaborationHeroList joins the lists, and a
// hero of any other attribute gets no place in the four lists.
constexpr Attribute kBookAttributes[] = {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind};
// Added to content ids 1 to 3, this gives shop ids 663 to 665.
constexpr int kPassShopIdBase = 662;

// Indexes the rows by the member that key points to, so one helper serves tables keyed by id,
// grade or level. Rows that share a key share one entry.
template <class T, class K>
Dict<K, Ref<T>> tableOf(const Json& array, K T::* key) {
    Dict<K, Ref<T>> out;
    for (auto& row : Bean::makeBeanList<T>(array)) out.set((*row).*key, row);
    return out;
}

// For tables the session cannot do without: a missing one, or one that is not an array, ends in
// engine::fail with the table's name in the message.
Json required(const Json& set, const char* name) {
    Json table = set[name];
    if (!table.isArray()) engine::fail(std::string("collection tables: no \"") + name + "\" table");
    return table;
}

}  // namespace

// The hero lists go too, so after a reset both initModel and InitHeroListDic have to run again
// before the book has content.
void CollectionDataSet::reset() {
    _heroDic.clear();
    _heroListDic.clear();
    _collaboHeroDic.clear();
    _equipDic.clear();
    _relationshipModelDic.clear();
    _relationshipLevelModelDic.clear();
    _relationshipExpModelDic.clear();
    _relationshipPassModelDic.clear();
    _relationshipPassLevelCount = 0;
    ClearPlayerSessionData();
}

// Covers everything that belongs to the player, including values derived from the records, such as
// claim flags and stat bonus. Anything new that is stored per player belongs here as well, or it
// would carry over to the next sign-in.
void CollectionDataSet::ClearPlayerSessionData() {
    _playerRelationshipDic.clear();
    _canRewardRelationship.clear();
    _relationStatBonusDic.clear();
    _playerRelationshipExp = nullptr;
    _playerRelationshipPassDic.clear();
    _relationshipPassIconVisible = false;
    _relationshipPassPurchaseState = nullptr;
    _relationshipPassReexpBackfilled = false;
    _hasRelationshipPassClear = false;
}

void CollectionDataSet::initModel(const Json& json) {
    Json set = json["collection_model_set"];
    _heroDic = tableOf(required(set, "collection_hero_model"), &CollectionHeroModel::hero_grade);
    _equipDic = tableOf(required(set, "collection_equipment_data_model"), &CollectionEquipmentDataModel::id);
    _relationshipModelDic = tableOf(required(set, "relationship_model"), &RelationshipModel::id);
    _relationshipLevelModelDic = tableOf(required(set, "relationship_level_model"), &RelationshipLevelModel::level);
    // This table may come under either of two names, the shorter one first. With neither, the
    // dictionary is emptied so that no rows of an earlier load remain.
    if (set["relationship_exp"].isArray())
        _relationshipExpModelDic = tableOf(set["relationship_exp"], &RelationshipExpModel::relationship_level);
    else if (set["relationship_exp_model"].isArray())
        _relationshipExpModelDic = tableOf(set["relationship_exp_model"], &RelationshipExpModel::relationship_level);
    else
        _relationshipExpModelDic.clear();

    // The loop below adds rows into nested dictionaries instead of replacing the whole, so old
    // contents have to go first.
    _relationshipPassModelDic.clear();
    if (set["relationship_pass_model"].isArray())
        for (auto& row : Bean::makeBeanList<RelationshipPassModel>(set["relationship_pass_model"]))
            _relationshipPassModelDic[row->content_id].set(row->level, row);
    // Has to follow the fill, since it counts the rows just stored; the mapping from running level
    // to content divides by this number.
    _relationshipPassLevelCount = RefreshRelationshipPassLevelCount();

    // A new login starts the player's relationships afresh; the pass records stay until the login replaces them.
    _playerRelationshipDic.clear();
    // The flags and the bonus are computed from the relationships, so they are emptied together
    // with them; otherwise a claim mark or a bonus would outlive its record.
    _canRewardRelationship.clear();
    _relationStatBonusDic.clear();
    _playerRelationshipExp = nullptr;
}

// Sorts the active heroes into the book: collaboration heroes by collaboration id, the others by
// attribute. It reads HeroDataSet, so the hero and manage tables have to be loaded before it runs,
// and it has to run again when they change.
void CollectionDataSet::InitHeroListDic() {
    _heroListDic.clear();
    // Seeding the four attributes with empty lists is what lets the find below succeed for them
    // and fail for any other attribute.
    for (Attribute a : kBookAttributes) _heroListDic.set(a, {});
    _collaboHeroDic.clear();
    std::vector<Ref<HeroModel>> base;
    for (auto& hero : HeroDataSet::getHeroModelList()) {
        auto manage = HeroDataSet::getManageModel(hero->id);
        // A hero without a manage row counts as inactive and appears nowhere in the book.
        if (!manage || !manage->is_active) continue;
        if (manage->is_collaboration != 0) {
            // The nonzero flag doubles as the collaboration's id, and the first hero of a
            // collaboration creates its list.
            _collaboHeroDic[manage->is_collaboration].push_back(hero);
        } else if (auto* list = _heroListDic.find(hero->attribute)) {
            list->push_back(hero);
            base.push_back(hero);
        }
    }
    // Hands over the same heroes as the attribute lists, but in the order of the hero table and
    // not grouped by attribute.
    HeroDataSet::setOriginalHeroList(std::move(base));
}

std::vector<Ref<HeroModel>> CollectionDataSet::getHeroList(Attribute attribute) {
    return _heroListDic.get(attribute, {});
}

std::vector<Ref<HeroModel>> CollectionDataSet::getNoneCollaborationHeroList() {
    std::vector<Ref<HeroModel>> out;
    for (Attribute a : kBookAttributes)
        for (auto& hero : getHeroList(a)) out.push_back(hero);
    return out;
}

std::optional<std::vector<Ref<HeroModel>>> CollectionDataSet::getCollaborationHeroList(int collaborationId) {
    if (auto* list = _collaboHeroDic.find(collaborationId)) return *list;
    // No value means that no active hero belongs to this collaboration; a list that is returned
    // has at least one hero.
    return std::nullopt;
}

std::vector<Ref<HeroModel>> CollectionDataSet::getCollaborationHeroList() {
    std::vector<Ref<HeroModel>> out;
    for (auto& [id, list] : _collaboHeroDic) out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::vector<Ref<CollectionEquipmentDataModel>> CollectionDataSet::GetCollectionEquipmentDataModelList() {
    std::vector<Ref<CollectionEquipmentDataModel>> out;
    for (auto& [id, row] : _equipDic) out.push_back(row);
    return out;
}

std::vector<Ref<CollectionEquipmentDataModel>> CollectionDataSet::GetCollectionEquipmentDataModelList(EquipPart part) {
    std::vector<Ref<CollectionEquipmentDataModel>> out;
    for (auto& [id, row] : _equipDic)
        if (row->equipPart == part) out.push_back(row);
    return out;
}

EquipPart CollectionDataSet::GetCollectionEquipmentEquipPart(int id) {
    auto row = getEquipmentCollectionModel(id);
    return row ? row->equipPart : EquipPart::NONE;
}

namespace {

// The single place that ties an equipment part to its stat, shared by the icon and the text. Other
// parts have none, so GetStatIcon answers with an empty key and GetStatStr with no value.
std::optional<StatType> statOfPart(EquipPart part) {
    switch (part) {
        case EquipPart::Weapon:
            return StatType::Atk;
        case EquipPart::Armor:
            return StatType::Def;
        case EquipPart::Accessory:
            return StatType::MaxHp;
        default:
            return std::nullopt;
    }
}

}  // namespace

foundation::SpriteKey CollectionDataSet::GetStatIcon(EquipPart part) {
    auto stat = statOfPart(part);
    return stat ? CommonEnumUtil::getStatIcon(*stat) : foundation::SpriteKey{};
}

std::optional<std::string> CollectionDataSet::GetStatStr(EquipPart part, const BBNumber& value) {
    auto stat = statOfPart(part);
    if (!stat) return std::nullopt;
    // The text key ends in the numeric value of the part, so renumbering EquipPart would pick
    // other texts.
    std::string key = "COLLECTION.BUFF_" + std::to_string(static_cast<int>(part));
    return Locale::getValue(key, CommonEnumUtil::getStatStrPercent(*stat, value));
}

// --- Relationships -------------------------------------------------------------------------------------------------

void CollectionDataSet::SetPlayerRelationship(const Ref<PlayerRelationship>& relationship) {
    if (!relationship) return;
    _playerRelationshipDic.set(relationship->relationship_id, relationship);
    // The flag is a snapshot taken at storing time. Changing the level of a stored record in place
    // would leave it stale, so a changed record has to be stored again.
    _canRewardRelationship.set(relationship->relationship_id, relationship->isCanReward());
}

void CollectionDataSet::SetPlayerRelationship(const std::vector<Ref<PlayerRelationship>>& list) {
    for (auto& r : list) SetPlayerRelationship(r);
    // One rebuild after the whole list, because the single-record overload leaves the bonus
    // untouched.
    UpdateRelationStatBonus();
}

void CollectionDataSet::SetPlayerRelationship(const Json& json) {
    if (json.isArray()) {
        SetPlayerRelationship(Bean::makeBeanList<PlayerRelationship>(json));
        // The list overload has already rebuilt the bonus, so the array path stops before the
        // rebuild below.
        return;
    }
    if (json.isObject()) SetPlayerRelationship(Bean::makeBean<PlayerRelationship>(json));
    UpdateRelationStatBonus();
}

// Takes both shapes of the login value. A bare array carries relationships only and leaves the
// account state as it was; an object can bring both.
void CollectionDataSet::SetPlayerRelationshipLogin(const Json& json) {
    if (json.isArray()) {
        SetPlayerRelationship(json);
        return;
    }
    if (!json.isObject()) return;
    Json list = json["player_relationship_list"].isArray() ? json["player_relationship_list"] : json["list"];
    if (list.isArray()) SetPlayerRelationship(list);
    SetPlayerRelationshipExp(json["player_relationship_exp"].isObject() ? json["player_relationship_exp"] : Json());
}

void CollectionDataSet::SetPlayerRelationshipExp(const Json& json) {
    // Anything but an object keeps the present state, which lets callers pass a missing field
    // straight in.
    if (!json.isObject()) return;
    _playerRelationshipExp = Bean::makeBean<PlayerRelationshipExp>(json);
}

// Relationships that raise the same stat multiply: with 0.01 per level at claimed levels 3 and 5,
// the result is 1.03 * 1.05 - 1 = 0.0815, not 0.08. The claimed level counts here, not the level
// reached.
void CollectionDataSet::UpdateRelationStatBonus() {
    Dict<StatType, float> product;
    for (auto& [id, relationship] : _playerRelationshipDic) {
        auto row = getRelationshipModel(id);
        // A relationship the tables no longer know raises nothing.
        if (!row || row->statType == StatType::None) continue;
        // A stat starts at 1, the neutral factor, when its first relationship turns up.
        float& p = product.contains(row->statType) ? product.at(row->statType) : product.set(row->statType, 1.0f);
        float step = row->value_per_level * static_cast<float>(relationship->level);
        step = step + 1.0f;
        p = p * step;
    }
    // Rebuilding from nothing keeps a stat from holding on to a bonus whose relationships are
    // gone.
    _relationStatBonusDic.clear();
    for (auto& [stat, p] : product) _relationStatBonusDic.set(stat, p - 1.0f);
}

std::vector<Ref<RelationshipModel>> CollectionDataSet::getRelationShipModelList() {
    std::vector<Ref<RelationshipModel>> out;
    for (auto& [id, row] : _relationshipModelDic) out.push_back(row);
    return out;
}

std::vector<Ref<RelationshipExpModel>> CollectionDataSet::getRelationshipExpModelList() {
    std::vector<Ref<RelationshipExpModel>> out;
    for (auto& [level, row] : _relationshipExpModelDic) out.push_back(row);
    return out;
}

std::vector<Ref<PlayerRelationship>> CollectionDataSet::getPlayerRelationshipList() {
    std::vector<Ref<PlayerRelationship>> out;
    for (auto& [id, r] : _playerRelationshipDic) out.push_back(r);
    return out;
}

int CollectionDataSet::GetRelationshipLevel() {
    return _playerRelationshipExp ? _playerRelationshipExp->relationship_level : 0;
}

bool CollectionDataSet::CanRewardRelationship() {
    for (auto& [id, can] : _canRewardRelationship)
        if (can) return true;
    return false;
}

// Takes the highest level whose threshold is met, in whatever order the rows come. With thresholds
// 0, 100 and 300 for levels 1 to 3, 250 experience gives level 2; below every threshold the answer
// is 0.
int CollectionDataSet::GetRelationshipLevelByExp(int exp) {
    int level = 0;
    for (auto& [l, row] : _relationshipExpModelDic)
        if (row->exp_restricted <= exp) level = std::max(level, row->relationship_level);
    return level;
}

int CollectionDataSet::GetRelationshipLayersUnlockedByLevel(int level) {
    auto row = getRelationshipExpModel(level);
    return row ? row->layers_unlocked : 0;
}

int CollectionDataSet::GetRelationshipExpReward(int memberCount, int level) {
    auto row = getRelationshipLevelModel(level);
    return row ? row->GetExpReward(memberCount) : 0;
}

// The cap applies only when the state says so and its floor is not negative; without a state
// nothing is restricted.
bool CollectionDataSet::IsAbyssRelationshipRestrictionActive() {
    auto s = _playerRelationshipExp;
    return s && s->if_restricted != 0 && s->max_challenge_floor >= 0;
}

// INT_MAX stands for no cap. This does not look at if_restricted, so a floor check has to ask
// IsAbyssRelationshipRestrictionActive too, as the next method does.
int CollectionDataSet::GetAbyssRelationshipUnlockedMaxFloor() {
    auto s = _playerRelationshipExp;
    return s && s->max_challenge_floor >= 0 ? s->max_challenge_floor : INT_MAX;
}

bool CollectionDataSet::IsAbyssFloorRelationshipLocked(int floor) {
    // The capped floor itself stays open: with a cap of 30, floor 30 can be entered and 31 is
    // locked.
    return IsAbyssRelationshipRestrictionActive() && GetAbyssRelationshipUnlockedMaxFloor() < floor;
}

namespace {

/// The account level rows by ascending level.
std::vector<Ref<RelationshipExpModel>> ascendingLevels(std::vector<Ref<RelationshipExpModel>> rows) {
    // The argument is a copy of references, so sorting it leaves the stored table order alone.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a->relationship_level < b->relationship_level; });
    return rows;
}

}  // namespace

// Finds the lowest restricted level that opens the floor, else the first level without
// restriction. If level 1 opens 10 floors, level 2 opens 20 and level 3 is unrestricted, floor 15
// needs level 2 and floor 25 needs level 3.
int CollectionDataSet::GetRequiredRelationshipLevelForAbyssFloor(int floor) {
    if (floor < 1) return 0;
    for (auto& row : ascendingLevels(getRelationshipExpModelList()))
        if (row->if_restricted == 1 && row->layers_unlocked >= floor) return row->relationship_level;
    if (auto first = GetFirstUnrestrictedRelationshipLevel()) return *first;
    // Reached when no row opens the floor and none is unrestricted; it gives 0 if there are no
    // restricted rows at all.
    return GetLastRestrictedRelationshipLevel();
}

int CollectionDataSet::GetMaxRestrictedLayersUnlocked() {
    int most = 0;
    for (auto& [level, row] : _relationshipExpModelDic)
        if (row->if_restricted == 1) most = std::max(most, row->layers_unlocked);
    return most;
}

int CollectionDataSet::GetLastRestrictedRelationshipLevel() {
    int last = 0;
    for (auto& [level, row] : _relationshipExpModelDic)
        if (row->if_restricted == 1) last = std::max(last, row->relationship_level);
    return last;
}

std::optional<int> CollectionDataSet::GetFirstUnrestrictedRelationshipLevel() {
    for (auto& row : ascendingLevels(getRelationshipExpModelList()))
        if (row->if_restricted == 0) return row->relationship_level;
    return std::nullopt;
}

// --- The relationship pass -----------------------------------------------------------------------------------------

int CollectionDataSet::RefreshRelationshipPassLevelCount() {
    // The lowest content id that has rows sets the count for all contents, so the level mapping
    // relies on contents of equal length. The result is only returned; initModel stores it.
    for (int contentId : getRelationshipPassContentIdList())
        if (auto* rows = _relationshipPassModelDic.find(contentId); rows && !rows->empty())
            return static_cast<int>(rows->size());
    return 0;
}

int CollectionDataSet::GetRelationshipPassShopId(int contentId) {
    // Content ids outside the known stages get 0 and not a computed id.
    return contentId >= 1 && contentId <= RelationshipPassStageCount ? contentId + kPassShopIdBase : 0;
}

// Running levels count on across contents. With 10 levels each, running level 10 is in content 1
// and 11 in content 2; anything below 1 gives 0.
int CollectionDataSet::GetRelationshipPassContentIdByRelationshipLevel(int runningLevel) {
    if (runningLevel < 1) return 0;
    // Before the pass table is loaded the count is 0, and the floor of 1 avoids a division by
    // zero.
    int n = std::max(1, _relationshipPassLevelCount);
    return (runningLevel - 1) / n + 1;
}

int CollectionDataSet::GetRelationshipPassLevelInStage(int runningLevel) {
    if (runningLevel < 1) return 0;
    int n = std::max(1, _relationshipPassLevelCount);
    // Subtracting 1 first keeps levels in the range 1 to n: with n = 10, running level 10 stays 10
    // and 11 becomes 1.
    return (runningLevel - 1) % n + 1;
}

int CollectionDataSet::GetRelationshipPassMailId(int contentId) {
    // The mail id is read from the level 1 row, so a content without that row answers 0.
    auto row = getRelationshipPassModel(contentId, 1);
    return row ? row->mail_id : 0;
}

Ref<RelationshipPassModel> CollectionDataSet::getRelationshipPassModel(int contentId, int level) {
    auto* rows = _relationshipPassModelDic.find(contentId);
    return rows ? rows->get(level, nullptr) : nullptr;
}

std::vector<Ref<RelationshipPassModel>> CollectionDataSet::getRelationshipPassModelList(int contentId) {
    std::vector<Ref<RelationshipPassModel>> out;
    if (auto* rows = _relationshipPassModelDic.find(contentId))
        for (auto& [level, row] : *rows) out.push_back(row);
    // Sorted by level because the dictionary holds rows in table order.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->level < b->level; });
    return out;
}

std::vector<int> CollectionDataSet::getRelationshipPassContentIdList() {
    std::vector<int> out;
    for (auto& [id, rows] : _relationshipPassModelDic) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
}

// Contents and levels as the table listed them, not sorted: the first row the table gives for a requirement wins.
Ref<RelationshipPassModel> CollectionDataSet::getRelationshipPassModelByRelationshipExp(int requirement) {
    for (auto& [contentId, rows] : _relationshipPassModelDic)
        for (auto& [level, row] : rows)
            if (row->relationship_exp == requirement) return row;
    return nullptr;
}

std::vector<Ref<PlayerRelationshipPass>> CollectionDataSet::GetPlayerRelationshipPassList() {
    std::vector<Ref<PlayerRelationshipPass>> out;
    for (auto& [id, record] : _playerRelationshipPassDic) out.push_back(record);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->content_id < b->content_id; });
    return out;
}

bool CollectionDataSet::CanGetRelationshipPassReward() {
    // The account level is read once and held against every stored record; without a state it is
    // 0.
    int level = GetRelationshipLevel();
    for (auto& [id, record] : _playerRelationshipPassDic)
        if (record->CanGetReward(level)) return true;
    return false;
}

void CollectionDataSet::SetRelationshipPassClear(const Json& json) {
    // A reply that lacks the field says nothing about the flag, so the earlier value stays.
    if (json.isObject() && json.contains("has_relationship_pass_clear"))
        _hasRelationshipPassClear = json["has_relationship_pass_clear"].asBool();
}

// Takes over a full pass page. Missing parts are treated differently: records, account state, icon
// and backfill mark keep their old values, while a missing purchase state removes the stored
// offer.
void CollectionDataSet::SetRelationshipPassPage(const Json& json) {
    if (!json.isObject()) return;
    SetPlayerRelationshipPassList(json["player_relationship_pass"].isArray() ? json["player_relationship_pass"]
                                                                             : Json());
    // The account level is refreshed along with the records, since reward checks compare the two.
    SetPlayerRelationshipExp(json["player_relationship_exp"]);
    if (json.contains("relationship_pass_icon_visible"))
        _relationshipPassIconVisible = json["relationship_pass_icon_visible"].asBool();
    SetRelationshipPassPurchaseState(
        json["relationship_pass_purchase_state"].isObject() ? json["relationship_pass_purchase_state"] : Json());
    // Only the number 1 counts as true; other values turn the mark off.
    if (json.contains("rexp_backfilled"))
        _relationshipPassReexpBackfilled = Bean::GetJsonInt(json, "rexp_backfilled", 0) == 1;
}

void CollectionDataSet::SetPlayerRelationshipPassList(const Json& array) {
    if (!array.isArray()) return;
    // Records are merged by content id, so contents that the list leaves out keep their earlier
    // record.
    for (auto& record : Bean::makeBeanList<PlayerRelationshipPass>(array)) SetPlayerRelationshipPass(record);
}

void CollectionDataSet::SetPlayerRelationshipPass(const Ref<PlayerRelationshipPass>& record) {
    if (record) _playerRelationshipPassDic.set(record->content_id, record);
}

}  // namespace features
