/*
 * Loads the alchemy tables from JSON, keeps them in static storage beside the player's record and
 * last results, and answers tier, odds and cost questions from them. InitModel has to run before
 * SetPlayerAlchemy, because parsing the player's offers reads hero_count from the constants. The
 * setters then replace the session records as JSON arrives. AlchemyUtil keeps a chosen element and
 * tier and turns the matching table row into an amount per material, recalculating when either
 * changes.
 */
#include "features/gear/data/AlchemyDataSet.h"

#include <fmt/format.h>
#include "features/gear/data/GearJson.h"

#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::CommonEnumUtil;
using foundation::FeatureType;
using foundation::FeatureTypeManager;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ZUtil;

namespace {
// Runs of blanks and blanks at either end yield no empty pieces: "a  b " gives "a" and "b", and an
// empty text gives an empty list.
std::vector<std::string> splitBlank(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Only keys that are present are stored. A tier left out stays absent from the dictionary, which
// IsTierOpen tells apart from a threshold of 0.
void readTierOpen(const Json& json, int maxTier, Dict<int, int>& out) {
    for (int t = 1; t <= maxTier; ++t) {
        auto key = fmt::format("tier_{}_open", t);
        if (json.contains(key)) out.set(t, Bean::GetJsonInt(json, key, 0));
    }
}

// std::stoi throws on text without a leading number and on a value too large for int; both end in
// engine::fail with the text in the message.
int toInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        engine::fail("alchemy: \"" + s + "\" is not a number");
    }
}
}  // namespace

// The base call comes first because it fills max_tier, the bound of the tier loop. With max_tier
// still 0 no threshold would be read.
void AlchemyConstModel::setdata(const Json& json) {
    Bean::setdata(json);
    readTierOpen(json, max_tier, tierOpenDic);
}

void AlchemyLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    const std::pair<const char*, EquipRarity> keys[] = {{"advanced", EquipRarity::Advanced},
                                                        {"rare", EquipRarity::Rare},
                                                        {"epic", EquipRarity::Epic},
                                                        {"legendary", EquipRarity::Legendary}};
    // The sum starts over on each call, so setting the same bean twice does not double the total.
    // A missing weight counts as 0.
    _totalWeight = 0;
    for (auto& [key, rarity] : keys) {
        int w = GetJsonInt(json, key, 0);
        rarityWeightDic.set(rarity, w);
        _totalWeight += w;
    }
}

// The weights need not add up to 100: with 120, 60, 18 and 2 the total is 200, and Epic gives 18 /
// 200 * 100 = 9 percent. A rarity without a weight gives 0, and the early return keeps an empty
// row from dividing by zero.
float AlchemyLevelModel::getProb(EquipRarity rarity) const {
    if (_totalWeight == 0) return 0.0f;
    return static_cast<float>(rarityWeightDic.get(rarity, 0)) / static_cast<float>(_totalWeight) * 100.0f;
}

// The tier bound comes from the shared constants, not from this row, so the constants must be
// loaded before special rows are parsed.
void AlchemySpecialModel::setdata(const Json& json) {
    Bean::setdata(json);
    readTierOpen(json, AlchemyDataSet::ConstModel()->max_tier, tierOpenDic);
}

// An attribute outside the four elements costs 0.
int AlchemySpecialTierModel::costOf(Attribute a) const {
    switch (a) {
        case Attribute::Fire:
            return fire_material_cost;
        case Attribute::Water:
            return water_material_cost;
        case Attribute::Earth:
            return earth_material_cost;
        case Attribute::Wind:
            return wind_material_cost;
        default:
            return 0;
    }
}

// Turns the four offer texts into lists. Each text holds blank-separated entries of hero, part and
// count joined by underscores, and at most hero_count entries per tier are read; further ones are
// ignored.
void PlayerAlchemy::setdata(const Json& json) {
    Bean::setdata(json);
    int n = AlchemyDataSet::ConstModel()->hero_count;
    std::vector<HeroData>* lists[] = {&tier1HeroDataList, &tier2HeroDataList, &tier3HeroDataList, &tier4HeroDataList};
    const std::string* texts[] = {&tier1_hero_data, &tier2_hero_data, &tier3_hero_data, &tier4_hero_data};
    std::vector<std::string> offers[4];
    for (int t = 0; t < 4; ++t) {
        *lists[t] = {};
        // The max guards the cast: a negative count turned into size_t would ask for an enormous
        // reserve.
        lists[t]->reserve(static_cast<size_t>(std::max(0, n)));
        offers[t] = splitBlank(*texts[t]);
    }
    for (int i = 0; i < n; ++i)
        for (int t = 0; t < 4; ++t) {
            // A record with fewer offers than the table's count keeps what it has.
            if (static_cast<size_t>(i) >= offers[t].size()) continue;
            auto& offer = offers[t][static_cast<size_t>(i)];
            // The first and last underscores are the cuts, so a part name may contain underscores
            // itself: "101_A_B_2" has them at 3 and 7 and gives hero 101, part "A_B" and count 2.
            auto a = offer.find('_'), b = offer.rfind('_');
            // No underscore at all, or the same one found from both ends, means that a field is
            // missing.
            if (a == std::string::npos || a == b)
                engine::fail("alchemy offer \"" + offer + "\" is not hero_part_count");
            HeroData d;
            d.heroId = toInt(offer.substr(0, a));
            d.equipPart = ZUtil::stringToEnum(offer.substr(a + 1, b - a - 1), EquipPart::NONE);
            d.count = toInt(offer.substr(b + 1));
            lists[t]->push_back(d);
        }
}

// The table's count goes in as the base value, and the feature manager returns the count that
// applies to the account.
int PlayerAlchemy::MaxFreeRefreshCount() const {
    return FeatureTypeManager::getResultValue(FeatureType::IncAlchemyFreeRefreshCount,
                                              AlchemyDataSet::ConstModel()->free_refresh_count);
}

int PlayerAlchemy::MaxCreationCount() const {
    return FeatureTypeManager::getResultValue(FeatureType::IncAlchemyCreationCount,
                                              AlchemyDataSet::ConstModel()->creation_count);
}

// The pointer leads into this record, so it must not be kept past the record's life;
// SetPlayerAlchemy swaps in a new one. Tiers outside 1 to 4 give null, which callers have to
// check.
const std::vector<PlayerAlchemy::HeroData>* PlayerAlchemy::HeroDataList(int tier) const {
    switch (tier) {
        case 1:
            return &tier1HeroDataList;
        case 2:
            return &tier2HeroDataList;
        case 3:
            return &tier3HeroDataList;
        case 4:
            return &tier4HeroDataList;
        default:
            return nullptr;
    }
}

void AlchemyDataSet::reset() {
    // A default object rather than null: IsTierOpen and the player's record read the constants
    // without a null check.
    _constModel = engine::makeRef<AlchemyConstModel>();
    _modelDic.clear();
    _levelModelDic.clear();
    _specialModelDic.clear();
    _specialTierModelDic.clear();
    _specialHeroPoolDic.clear();
    _specialLastId = 1;
    ClearPlayerSessionData();
}

// Clears the unlocked flag as well, which InitModel leaves alone when it drops the player's
// records.
void AlchemyDataSet::ClearPlayerSessionData() {
    _playerAlchemy = {};
    _alchemyResult = {};
    _alchemyResultList.reset();
    isAlchemyUnlocked = false;
}

void AlchemyDataSet::InitModel(const Json& json) {
    auto set = json["alchemy_data_set"];
    // Must stay ahead of the special rows below, whose setdata reads max_tier from this object.
    // Without a const entry a default one takes its place, so the pointer is not null.
    _constModel = jsonPresent(set["alchemy_const_model"])
                      ? Bean::makeBean<AlchemyConstModel>(set["alchemy_const_model"])
                      : engine::makeRef<AlchemyConstModel>();
    _modelDic.clear();
    if (jsonPresent(set["alchemy_model"]))
        for (auto& row : Bean::makeBeanList<AlchemyModel>(set["alchemy_model"])) _modelDic.set(row->tier, row);
    _levelModelDic.clear();
    if (jsonPresent(set["alchemy_level_model"]))
        for (auto& row : Bean::makeBeanList<AlchemyLevelModel>(set["alchemy_level_model"]))
            _levelModelDic.set(row->level, row);
    _specialModelDic.clear();
    _specialLastId = 1;
    if (jsonPresent(set["alchemy_special_model"]))
        for (auto& row : Bean::makeBeanList<AlchemySpecialModel>(set["alchemy_special_model"])) {
            _specialModelDic.set(row->id, row);
            // Ends as the highest id in the table whatever the row order, and never below 1.
            _specialLastId = std::max(_specialLastId, row->id);
        }
    _specialTierModelDic.clear();
    if (jsonPresent(set["alchemy_special_tier_model"]))
        for (auto& row : Bean::makeBeanList<AlchemySpecialTierModel>(set["alchemy_special_tier_model"]))
            _specialTierModelDic[row->alchemy_special_id].set(row->tier, row);
    _specialHeroPoolDic.clear();
    if (set.contains("alchemy_special_pool_str") && set["alchemy_special_pool_str"].isText())
        for (auto& entry : splitBlank(set["alchemy_special_pool_str"].asText())) {
            // Each entry pairs an event id with a hero id, and entries with the same event id
            // collect in one list in text order: "3,101 3,102" gives event 3 the heroes 101 and
            // 102.
            auto comma = entry.find(',');
            if (comma == std::string::npos) engine::fail("alchemy pool entry \"" + entry + "\" has no comma");
            _specialHeroPoolDic[toInt(entry.substr(0, comma))].push_back(toInt(entry.substr(comma + 1)));
        }
    // The offers were cut to the previous hero_count, so the player's record has to be set again
    // after a table load.
    _playerAlchemy = {};
    _alchemyResult = {};
    _alchemyResultList.reset();
}

// The player's best fly-island stage is compared with the tier's threshold, and reaching it
// exactly is enough: with a threshold of 30, stage 29 is closed and 30 is open. Without a
// fly-island record the best stage counts as 0. A tier the table does not name needs 10000 here,
// although openFloor shows 0 for it.
bool AlchemyDataSet::IsTierOpen(int tier) {
    auto fly = FlyIslandDataSet::playerFlyIsland();
    int best = fly ? fly->getBestStage() : 0;
    int need = _constModel->tierOpenDic.contains(tier) ? _constModel->tierOpenDic.get(tier, 0) : 10000;
    return best >= need;
}

Ref<AlchemySpecialTierModel> AlchemyDataSet::GetSpecialTierModel(int id, int tier) {
    // find is used because the index operator, as in the load, would add an empty entry for an
    // unknown id.
    auto* tiers = _specialTierModelDic.find(id);
    return tiers ? tiers->get(tier, {}) : Ref<AlchemySpecialTierModel>{};
}

void AlchemyDataSet::SetPlayerAlchemy(const Json& json) {
    if (!jsonPresent(json)) return;
    _playerAlchemy = Bean::makeBean<PlayerAlchemy>(json);
    // Published after the new record is in place, so subscribers that read it back get the new
    // offers.
    MM::pub(MMKey::ChangeEquipmentOrb);
}

void AlchemyDataSet::SetAlchemyResult(const Json& json) {
    if (!jsonPresent(json)) return;
    _alchemyResult = Bean::makeBean<EquipmentView>(json);
}

// When the value is absent the earlier list stays, and its last piece becomes the single result
// again.
void AlchemyDataSet::SetAlchemyResultList(const Json& json) {
    if (jsonPresent(json)) _alchemyResultList = Bean::makeBeanList<EquipmentView>(json);
    // An empty list keeps the last single result rather than none.
    if (_alchemyResultList && !_alchemyResultList->empty()) _alchemyResult = _alchemyResultList->back();
}

int AlchemyDataSet::AlchemyLevel() { return FeatureTypeManager::getResultValue(FeatureType::IncAlchemyRarity, 1); }

// Zeroes the five materials, so that amounts from an earlier element or tier do not survive into
// the next calculation.
void AlchemyUtil::InitResourceDic() {
    for (auto t : {ResultItemTarget::FireMaterial, ResultItemTarget::WaterMaterial, ResultItemTarget::EarthMaterial,
                   ResultItemTarget::WindMaterial, ResultItemTarget::ChaosMaterial})
        _resourceDic.set(t, 0);
}

// Hero 0 means no change and skips the recalculation. A hero without a row keeps the element
// chosen before, but the costs are still worked out again.
void AlchemyUtil::ChangeHero(int heroId) {
    if (heroId == 0) return;
    if (auto row = HeroDataSet::getHeroModel(heroId)) _selectedAttribute = row->attribute;
    Calculate();
}

void AlchemyUtil::ChangeTier(int tier) {
    _tier = tier;
    Calculate();
}

// The two setters already recalculate, the first still with the old tier. The final amounts depend
// only on the element and tier left at the end.
void AlchemyUtil::Calculate(int heroId, int tier) {
    ChangeHero(heroId);
    ChangeTier(tier);
    Calculate();
}

// Starts from zero amounts, so tier 0 or a tier without a row leaves every material at 0.
void AlchemyUtil::Calculate() {
    InitResourceDic();
    if (_tier == 0) return;
    auto row = AlchemyDataSet::GetModel(_tier);
    if (!row) return;
    // An attribute without a material maps to a negative target and is skipped. With costs of main
    // 10, superior 6, equal 4 and inferior 2, the chosen element takes 10, the one from
    // getInferior 6, from getEqual 4 and from getSuperior 2.
    auto set = [this](Attribute a, int amount) {
        int target = CommonEnumUtil::attributeToTarget(a);
        if (target >= 0) _resourceDic.set(static_cast<ResultItemTarget>(target), amount);
    };
    // The table's names run the other way round: the superior cost goes to the weaker element.
    set(_selectedAttribute, row->main_cost);
    set(CommonEnumUtil::getInferior(_selectedAttribute), row->superior_cost);
    set(CommonEnumUtil::getEqual(_selectedAttribute), row->equal_cost);
    set(CommonEnumUtil::getSuperior(_selectedAttribute), row->inferior_cost);
}

int AlchemyUtil::GetResource(ResultItemTarget target) const { return _resourceDic.get(target, 0); }

// The sign is tested before the cast, so an attribute without a material reads as 0.
int AlchemyUtil::GetResource(Attribute attribute) const {
    int target = CommonEnumUtil::attributeToTarget(attribute);
    return target < 0 ? 0 : GetResource(static_cast<ResultItemTarget>(target));
}

}  // namespace features
