/*
 * Keeps the equipment tables and the player's pieces in static dictionaries and answers lookups,
 * stat sums, icons and names from them. initModel has to run first: it fills the tables and clears
 * the player's state, and pieces that arrive later look up their rows there. SetEquipment files a
 * piece under its hero and keeps the worn set in step, while a change to the collection sums its
 * whole bonus again. Red dots and hero stats live in HeroDataSet and do not follow by themselves,
 * so UpdateCanEquip and RefreshHeroStats must be called once the pieces have changed.
 */
#include "features/gear/data/EquipmentDataSet.h"

#include <fmt/format.h>
#include "features/gear/data/GearJson.h"

#include <algorithm>

#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::SpriteKey;
using foundation::ZUtil;

namespace {
constexpr const char* EQUIP_ICON = "UIAtlas_Dynamic_EquipIcon";
// Packs equipment id and tier into one number: id 5 at tier 3 gives 5 * 65536 + 3 = 327683. Keys
// stay distinct as long as tiers lie between 0 and 65535.
long long tierKey(int id, int tier) { return (static_cast<long long>(id) << 16) + tier; }
// The tier sits above the low eight bits, which hold the rarity number plus one: tier 3 with
// rarity 2 gives 768 + 2 + 1 = 771. Storing and looking up must both use this function, or the
// added one makes them miss.
long long dataKey(int tier, EquipRarity r) { return (static_cast<long long>(tier) << 8) + static_cast<int>(r) + 1; }
}  // namespace

void EquipmentDataSet::reset() {
    // A default row instead of null, so GetConst has something to return before any tables are
    // read.
    _constModel = engine::makeRef<EquipmentConstModel>();
    _modelDic.clear();
    _tierModelDic.clear();
    _dataModelDic.clear();
    _crestValueProbModelDic.clear();
    _crestValueRangeDic.clear();
    ClearPlayerSessionData();
    _maxTier = 0;
}

// Hero stats and red dots worked out from these pieces are not touched here; they keep their old
// values until they are refreshed.
void EquipmentDataSet::ClearPlayerSessionData() {
    _playerEquipmentDic.clear();
    _currentEquipmentDic.clear();
    _playerEquipmentCollectionDic.clear();
    _playerEquipCollectionBonusStatDic.clear();
}

void EquipmentDataSet::initModel(const Json& json) {
    auto set = json["equipment_data_set"];
    auto consts = set["equipment_const_model"];
    // The constants may come as a list, of which the first row counts, or as a bare object. With
    // neither, a default row stands in.
    _constModel = consts.isArray() && consts.size() > 0 ? Bean::makeBean<EquipmentConstModel>(consts[0])
                  : consts.isObject()                   ? Bean::makeBean<EquipmentConstModel>(consts)
                                                        : engine::makeRef<EquipmentConstModel>();
    // The tables are emptied even when the new json lacks them, so no row of an earlier load
    // survives beside the new ones.
    _modelDic.clear();
    if (jsonPresent(set["equipment_model"]))
        for (auto& row : Bean::makeBeanList<EquipmentModel>(set["equipment_model"])) _modelDic.set(row->id, row);
    _tierModelDic.clear();
    _maxTier = 0;
    if (jsonPresent(set["equipment_tier_model"]))
        for (auto& row : Bean::makeBeanList<EquipmentTierModel>(set["equipment_tier_model"])) {
            _tierModelDic.set(tierKey(row->equipment_id, row->tier), row);
            // Starts from 0 on every load, so tables with fewer tiers lower the maximum again.
            _maxTier = std::max(_maxTier, row->tier);
        }
    _dataModelDic.clear();
    if (jsonPresent(set["equipment_data_model"]))
        for (auto& row : Bean::makeBeanList<EquipmentDataModel>(set["equipment_data_model"]))
            _dataModelDic.set(dataKey(row->tier, row->rarity), row);
    _crestValueProbModelDic.clear();
    _crestValueRangeDic.clear();
    if (jsonPresent(set["crest_value_prob_model"]))
        for (auto& row : Bean::makeBeanList<CrestValueProbModel>(set["crest_value_prob_model"])) {
            _crestValueProbModelDic.set(row->id, row);
            // A new range starts reversed, at 10000 and -10000, so the first row sets both ends.
            // Values 0.05 and then 0.2 give 0.05 to 0.2. The two tests must stay independent: with
            // an else, a stat with a single row would keep -10000 as its maximum.
            auto& range = _crestValueRangeDic[row->stat_type];
            if (row->value < range.minValue) range.minValue = row->value;
            if (row->value > range.maxValue) range.maxValue = row->value;
        }
    // The tables reset the player's pieces; the login fills them again.
    ClearPlayerSessionData();
}

// Merges into what is already held: a listed piece replaces the one with the same key, and pieces
// not listed stay. A missing array changes nothing.
void EquipmentDataSet::SetEquipmentList(const Json& array) {
    if (!jsonPresent(array)) return;
    for (auto& piece : Bean::makeBeanList<PlayerEquipment>(array)) SetEquipment(piece);
}

// Unlike the piece list, this one replaces the whole collection, so entries missing from the array
// are gone afterwards. A missing array leaves the old collection in place.
void EquipmentDataSet::SetEquipmentCollectionList(const Json& array) {
    if (!jsonPresent(array)) return;
    _playerEquipmentCollectionDic.clear();
    for (auto& entry : Bean::makeBeanList<PlayerEquipmentCollection>(array))
        _playerEquipmentCollectionDic.set(entry->collection_id, entry);
    // The stat and value of an entry come from the CollectionDataSet tables, so those must be
    // loaded before this. An entry without a row adds 0 until the next collection change sums the
    // bonus again.
    _playerEquipCollectionBonusStatDic = CalcEquipCollectionBonusStat(GetPlayerEquipmentCollectionList());
}

void EquipmentDataSet::SetEquipment(const Json& json) {
    if (!jsonPresent(json)) return;
    SetEquipment(Bean::makeBean<PlayerEquipment>(json));
}

void EquipmentDataSet::UpdateEquipmentList(const Json& array) { SetEquipmentList(array); }

// Stores the piece under its hero by equipment, tier and rarity, then brings the worn set in line
// with its is_equip flag. The overloads that take json all end here.
void EquipmentDataSet::SetEquipment(const PlayerEquipmentRef& piece) {
    if (!piece) return;
    int heroId = piece->heroId();
    EquipmentData key(piece->equipment_id, piece->tier, piece->rarity);
    _playerEquipmentDic[heroId].set(key, piece);
    EquipPart part = piece->part();
    if (piece->is_equip) {
        // Takes the part over from whatever was worn there. The former piece keeps its own
        // is_equip flag until a record of it arrives.
        _currentEquipmentDic[heroId].set(part, piece);
        return;
    }
    // A piece taken off empties its part only when it is the one there, so a reply's records may come in any order.
    if (auto* worn = _currentEquipmentDic.find(heroId))
        if (auto* onPart = worn->find(part))
            if (*onPart && (*onPart)->IsEqual(*piece)) *onPart = PlayerEquipmentRef{};
}

void EquipmentDataSet::UpdateEquipmentView(const EquipmentView& view) {
    if (view.is_new) {
        // A new piece is built from id, tier and rarity alone, so it starts without crests; a full
        // record that comes later replaces it under the same key.
        SetEquipment(engine::makeRef<PlayerEquipment>(view.equipment_id, view.tier, view.rarity));
        return;
    }
    if (auto res = PlayerDataSet::playerResource()) {
        res->equipment_orb += view.orb;
        // The orbs given for a duplicate piece come with no orb line of their own: the open orb counters hear of
        // them here, or they would show the count from before the reward.
        MM::pub(MMKey::ChangeEquipmentOrb);
    }
}

void EquipmentDataSet::SetEquipmentCollection(const Json& json) {
    if (!jsonPresent(json)) return;
    SetEquipmentCollection(Bean::makeBean<PlayerEquipmentCollection>(json));
}

void EquipmentDataSet::SetEquipmentCollection(const Ref<PlayerEquipmentCollection>& entry) {
    if (!entry) return;
    _playerEquipmentCollectionDic.set(entry->collection_id, entry);
    // Summed again from all entries because the new one may replace an older level of itself,
    // whose share would otherwise be counted twice.
    _playerEquipCollectionBonusStatDic = CalcEquipCollectionBonusStat(GetPlayerEquipmentCollectionList());
}

// Marks the parts for which the hero owns something better than what is worn. Tier decides first
// and rarity only breaks a tie: against a worn tier 3 of rarity 2, a tier 4 of rarity 0 wins,
// while another tier 3 needs rarity 3.
void EquipmentDataSet::UpdateCanEquip(int heroId) {
    auto& dot = HeroDataSet::GetRedDotData(heroId);
    // Cleared before the early return, so a hero with no pieces or one no longer active loses old
    // dots too.
    dot.ClearCanEquip();
    auto* owned = _playerEquipmentDic.find(heroId);
    if (!owned || owned->empty() || !HeroDataSet::IsActiveHero(heroId)) return;
    for (auto& [key, piece] : *owned) {
        auto worn = GetCurrentEquipment(heroId, piece->part());
        if (worn && worn->IsEqual(*piece)) continue;
        // With nothing worn on the part, any owned piece for it counts as better.
        bool beats = !worn || piece->tier > worn->tier ||
                     (piece->tier == worn->tier && static_cast<int>(piece->rarity) > static_cast<int>(worn->rarity));
        if (beats) dot.SetCanEquip(piece->part(), true);
    }
}

void EquipmentDataSet::UpdateCanEquip() {
    for (auto& hero : HeroDataSet::getHeroList()) UpdateCanEquip(hero->hero_id);
}

void EquipmentDataSet::RefreshHeroStats() {
    // The player's heroes are read before their gear at sign-in, so their caches hold nothing of it until this runs:
    // without it every screen would show the heroes bare until their first battle.
    for (auto& hero : HeroDataSet::getHeroList()) {
        // Heroes are replaced, never edited: screens may still hold the old one.
        auto next = engine::makeRef<Hero>(*hero);
        // Done on the copy before it is handed over, so the hero that HeroDataSet receives already
        // has its gear stats.
        next->UpdateEquipStat();
        HeroDataSet::updateHero(next);
    }
}

std::vector<Ref<EquipmentModel>> EquipmentDataSet::GetModelList() {
    std::vector<Ref<EquipmentModel>> out;
    out.reserve(_modelDic.size());
    for (auto& [id, row] : _modelDic) out.push_back(row);
    return out;
}

Ref<EquipmentModel> EquipmentDataSet::GetModel(int equipmentId) { return _modelDic.get(equipmentId, {}); }

// Walks the whole table and returns the first row that fits, since rows are keyed by equipment id
// only. Empty when the hero has no piece for the part.
Ref<EquipmentModel> EquipmentDataSet::GetModel(int heroId, EquipPart part) {
    for (auto& [id, row] : _modelDic)
        if (row->hero_id == heroId && row->equip_part == part) return row;
    return {};
}

Ref<EquipmentTierModel> EquipmentDataSet::GetTierModel(int equipmentId, int tier) {
    return _tierModelDic.get(tierKey(equipmentId, tier), {});
}

// Uses the part's number as if it were an equipment id: part 2 at tier 3 reads the row keyed 2 *
// 65536 + 3 = 131075. MakeHeroEquipStatByData falls back on it when a piece has no tier row of its
// own.
Ref<EquipmentTierModel> EquipmentDataSet::TempGetTierModel(EquipPart part, int tier) {
    if (part == EquipPart::NONE) return {};
    return GetTierModel(static_cast<int>(part), tier);
}

Ref<EquipmentDataModel> EquipmentDataSet::GetDataModel(int tier, EquipRarity rarity) {
    return _dataModelDic.get(dataKey(tier, rarity), {});
}

Ref<CrestValueProbModel> EquipmentDataSet::GetCrestValueProbModel(int id) {
    return _crestValueProbModelDic.get(id, {});
}

std::vector<PlayerEquipmentRef> EquipmentDataSet::GetHeroPlayerEquipmentList(int heroId) {
    std::vector<PlayerEquipmentRef> out;
    if (auto* owned = _playerEquipmentDic.find(heroId))
        for (auto& [key, piece] : *owned) out.push_back(piece);
    return out;
}

// Counts distinct pieces, worn or not; getting the same equipment, tier and rarity again replaces
// the entry and leaves the count as it was.
int EquipmentDataSet::GetHeroEquipCollectCount(int heroId) {
    auto* owned = _playerEquipmentDic.find(heroId);
    return owned ? static_cast<int>(owned->size()) : 0;
}

// Returns a copy. A part whose piece was taken off stays in the map with an empty reference, so
// callers must test the value and not just the presence of the part.
EquipmentDataSet::WornMap EquipmentDataSet::GetHeroCurrentEquipment(int heroId) {
    auto* worn = _currentEquipmentDic.find(heroId);
    return worn ? *worn : WornMap{};
}

PlayerEquipmentRef EquipmentDataSet::GetCurrentEquipment(int heroId, EquipPart part) {
    auto* worn = _currentEquipmentDic.find(heroId);
    return worn ? worn->get(part, {}) : PlayerEquipmentRef{};
}

// The pieces are grouped by hero, and only the table row tells which hero the data belongs to, so
// data without a row finds nothing.
PlayerEquipmentRef EquipmentDataSet::GetPlayerEquipment(const EquipmentData& data) {
    if (data.IsNull() || !data.model) return {};
    auto* owned = _playerEquipmentDic.find(data.model->hero_id);
    return owned ? owned->get(data, {}) : PlayerEquipmentRef{};
}

// Adds up what a full set of one tier and rarity would give the hero, whether owned or not. Rarity
// 0 counts the main stat, 1 adds the first sub stat and 2 or higher the second as well.
// PlayerEquipment::GetEquipmentStats uses the same steps, so a change to one belongs in both.
Dict<StatType, BBNumber> EquipmentDataSet::MakeHeroEquipStatByData(int heroId, int tier, EquipRarity rarity) {
    Dict<StatType, BBNumber> out;
    if (tier <= 0) return out;
    for (auto part : kEquipParts) {
        auto model = GetModel(heroId, part);
        if (!model) continue;
        auto row = GetTierModel(model->id, tier);
        if (!row) row = TempGetTierModel(part, tier);
        if (!row) continue;
        addStat(out, model->stat_main, BBNumber(row->stat_main));
        if (static_cast<int>(rarity) >= 1) addStat(out, model->stat_sub_1, BBNumber(row->stat_sub_1));
        if (static_cast<int>(rarity) >= 2) addStat(out, model->stat_sub_2, BBNumber(row->stat_sub_2));
    }
    return out;
}

Ref<PlayerEquipmentCollection> EquipmentDataSet::GetPlayerEquipmentCollection(int collectionId) {
    return _playerEquipmentCollectionDic.get(collectionId, {});
}

std::vector<Ref<PlayerEquipmentCollection>> EquipmentDataSet::GetPlayerEquipmentCollectionList() {
    std::vector<Ref<PlayerEquipmentCollection>> out;
    for (auto& [id, entry] : _playerEquipmentCollectionDic) out.push_back(entry);
    return out;
}

// Works only from the list it is given and the collection tables, and leaves the stored bonus
// alone; the callers here assign the result.
Dict<StatType, float> EquipmentDataSet::CalcEquipCollectionBonusStat(
    const std::vector<Ref<PlayerEquipmentCollection>>& list) {
    Dict<StatType, float> out;
    for (auto& entry : list) {
        float v = entry->GetStatValue();
        // Skipping zero keeps entries without a row from adding a StatType::None line to the
        // result.
        if (v != 0) out[entry->statType()] += v;
    }
    return out;
}

BBNumber EquipmentDataSet::GetCollectionBonusStatValue(StatType type) {
    return BBNumber(_playerEquipCollectionBonusStatDic.get(type, 0.0f));
}

bool EquipmentDataSet::CanCollectionLevelUp() {
    for (auto& [id, entry] : _playerEquipmentCollectionDic)
        if (entry->isCanLevelUp()) return true;
    return false;
}

bool EquipmentDataSet::CanCollectionLevelUpEquipPart(EquipPart part) {
    for (auto& [id, entry] : _playerEquipmentCollectionDic)
        if (CollectionDataSet::GetCollectionEquipmentEquipPart(entry->collection_id) == part && entry->isCanLevelUp())
            return true;
    return false;
}

Ref<CollectionEquipmentDataModel> PlayerEquipmentCollection::model() const {
    return CollectionDataSet::getEquipmentCollectionModel(collection_id);
}

StatType PlayerEquipmentCollection::statType() const {
    auto row = model();
    return row ? row->statType : StatType::None;
}

float PlayerEquipmentCollection::GetStatValue() const {
    auto row = model();
    if (!row) {
        foundation::Log::w(std::to_string(collection_id) +
                           " is not exist in CollectionEquipmentDataModel. Check this out");
        return 0.0f;
    }
    return row->GetStatValue(level);
}

float PlayerEquipmentCollection::GetStatValue(StatType type) const {
    auto row = model();
    // Without a row this test is passed over, and the call below logs the warning and returns 0.
    if (row && row->statType != type) return 0.0f;
    return GetStatValue();
}

// The count needed grows with the level: at count_per_level 5, level 0 needs 5 and level 2 needs 5
// * 3 = 15. An entry without a row can't rise.
bool PlayerEquipmentCollection::isCanLevelUp() const {
    auto row = model();
    return row && count >= row->count_per_level * (level + 1);
}

// Owned pieces count whether worn or not. All three stats are present in the result, at 0 when
// nothing raises them, so callers may read them without a check.
Dict<StatType, float> EquipmentDataSet::GetHeroOwnBonusSums(int heroId) {
    Dict<StatType, float> sums{{StatType::Atk, 0.0f}, {StatType::MaxHp, 0.0f}, {StatType::Def, 0.0f}};
    for (auto& piece : GetHeroPlayerEquipmentList(heroId)) {
        auto row = GetDataModel(piece->tier, piece->rarity);
        if (!row || !piece->model) continue;
        // A piece whose owning stat is not one of the three finds no sum and is left out. Two
        // attack pieces of 0.02 and 0.03 give 0.05.
        if (auto* sum = sums.find(piece->model->stat_own)) *sum += row->stat_own_value;
    }
    return sums;
}

SpriteKey EquipmentDataSet::GetIcon(int equipmentId, int tier) {
    auto model = GetModel(equipmentId);
    if (!model) return {};
    // Hero 7, part 2 and tier 3 give "equip_7_2_3"; the name uses the hero and part, not the
    // equipment id.
    return {EQUIP_ICON, fmt::format("equip_{}_{}_{}", model->hero_id, static_cast<int>(model->equip_part), tier)};
}

SpriteKey EquipmentDataSet::GetPartIcon(EquipPart part) {
    return {foundation::AtlasName::BASE_POINT, fmt::format("img_parts_{}", static_cast<int>(part))};
}

SpriteKey EquipmentDataSet::GetTierIcon(int tier) {
    return {foundation::AtlasName::BASE_POINT, fmt::format("icon_tier_{}", tier)};
}

// The same image name as in GetPartIcon, wrapped in a tag for use inside text; a renamed image has
// to change in both.
std::string EquipmentDataSet::GetPartsEmoji(EquipPart part) {
    return fmt::format("<sprite name=\"img_parts_{}\" tint=1>", static_cast<int>(part));
}

std::string EquipmentDataSet::GetTierEmoji(int tier) {
    return fmt::format("<sprite name=\"icon_tier_{}\" tint=1>", tier);
}

std::string EquipmentDataSet::GetRarityName(EquipRarity rarity) {
    // The empty piece has no rarity and no tier; its slot stays blank rather than showing a key that has no text.
    if (rarity == EquipRarity::NONE) return "";
    return Locale::get(fmt::format("EQUIP.RARITY_{}", static_cast<int>(rarity)));
}

std::string EquipmentDataSet::GetTierName(int tier) {
    if (tier < 1) return "";
    return Locale::get(fmt::format("EQUIP.TIER_{}", tier));
}

// The translated tier name is passed as an argument into the piece's own text. That text is keyed
// by hero and part, so the tier changes only the inserted word.
std::string EquipmentDataSet::GetName(int equipmentId, int tier) {
    auto model = GetModel(equipmentId);
    if (!model) return "";
    return Locale::getValue(fmt::format("TARRANT.EQUIP_{}_{}", model->hero_id, static_cast<int>(model->equip_part)),
                            std::vector<std::string>{Locale::get(fmt::format("TARRANT.EQUIP_TIER_NAME_{}", tier))});
}

}  // namespace features
