/*
 * Loads the wasteland's boss and Corvane parts tables, keeps the player's party and owned parts,
 * and works out boss strength and the stat bonuses of parts. Owned parts are joined with their
 * level rows into an index by stat, _statPartsLevelDic, which the buff getters read. That index is
 * derived data: it has to be rebuilt after owned parts change, and InitModel clears it with the
 * player's side. Tables therefore come first and the player's replies after them.
 */
#include "features/contents/dungeons/data/WastelandDataSet.h"

#include <fmt/format.h>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillTables.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using engine::Ref;
using foundation::Bean;
using foundation::FeatureType;
using foundation::Locale;
using foundation::StatType;
using foundation::ZUtil;

namespace {

/// An enumeration member named by a table text, ignoring letter case; the first member when the text is empty or
/// names none, a number included (an unknown one is told in the log, and with `warnEmpty` an empty one too).
template <class E>
E memberOf(const Json& json, const char* key, E first, bool warnEmpty = false) {
    auto text = Bean::GetJsonText(json, key).value_or("");
    // An empty text skips the parse and takes the same fallback as an unknown name.
    auto value = text.empty() ? std::nullopt : ZUtil::parseEnumName<E>(text);
    if (value) return *value;
    if (warnEmpty || !text.empty())
        foundation::Log::w(fmt::format("[WastelandDataSet] {} names no member: {}", key, text));
    return first;
}

// A missing value gives 0 silently, an unreadable one gives 0 with a log line, so one bad field
// does not stop the rest of the row.
BBNumber bigOf(const Json& json, const char* key) {
    Json v = json.isObject() ? json[key] : Json();
    if (!DungeonsUtil::Present(v)) return BBNumber::Zero;
    try {
        return foundation::Bean::GetJsonBigNumber(v);
    } catch (const std::exception&) {
        foundation::Log::w(fmt::format("[WastelandDataSet] {} is not a number: {}", key, v.asText()));
        return BBNumber::Zero;
    }
}

}  // namespace

void WastelandBossModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The golem's element falls back to fire, and a row that leaves it empty is told too.
    attribute = memberOf(json, "attribute", foundation::Attribute::Fire, true);
    // Set after the base parse, so it is 0 whatever the row held.
    base_skill_prob = 0;
    // The cached resource belongs to the monster_id just replaced, so it must be looked up again.
    _resourceModel = nullptr;
}

// Looks the resource up on first use and keeps it. A null result is not remembered, so a later
// call tries again once the resource table can answer.
Ref<MonsterResourceModel> WastelandBossModel::GetResourceModel() {
    if (!_resourceModel) _resourceModel = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resourceModel;
}

// Without a resource row the name is empty and no locale lookup is made.
std::string WastelandBossModel::getName() {
    auto resource = GetResourceModel();
    return resource ? Locale::get(resource->monster_name) : std::string();
}

// The fallbacks steer later code: a part whose stat is None is left out of the stat index, and a
// feature other than NONE changes how GetCorvaneEffectStr formats the value.
void CorvanePartsModel::setdata(const Json& json) {
    Bean::setdata(json);
    statType = memberOf(json, "stat_type", StatType::None);
    featureType = memberOf(json, "feature_type", FeatureType::NONE);
    targetBase = memberOf(json, "target", TargetBase::None);
}

void CorvanePartsLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Plain float division on purpose: the table's weights are shown as they are, three zeros included. The weights
    // are summed as whole numbers, and the sum alone becomes a float.
    auto total = static_cast<float>(int64_t{down_weight} + keep_weight + up_weight);
    // Weights of 10 down, 70 keep and 20 up sum to 100 and give 0.2.
    UpWeight = static_cast<float>(up_weight) / total;
}

void WastelandPartyHeroView::setdata(const Json& json) {
    Bean::setdata(json);
    damage = bigOf(json, "damage");
}

void PlayerWastelandParty::setdata(const Json& json) {
    Bean::setdata(json);
    // Without this a second parse of the same bean would append six more views and count their
    // damage too.
    heroViewList.clear();
    // There are six views whatever the reply holds: a missing slot gets a default view, so index 0
    // stays hero_1 and index 5 stays hero_6.
    for (int i = 1; i <= 6; ++i) {
        auto view = engine::makeRef<WastelandPartyHeroView>();
        Json slot = json.isObject() ? json["hero_" + std::to_string(i)] : Json();
        if (slot.isObject()) view->setdata(slot);
        heroViewList.push_back(view);
    }
    bestDamage = bigOf(json, "best_damage");
    captainDamage = bigOf(json, "captain_damage");
    // The total is the captain plus the six heroes; best_damage is not part of it. A captain at
    // 100 and six heroes at 10 make 160.
    TotalDamage = BBNumber::Zero + captainDamage;
    for (auto& view : heroViewList) TotalDamage += view->damage;
}

// Goes further than ClearPlayerSessionData: the tables, the battle id and the reward list are
// emptied as well.
void WastelandDataSet::reset() {
    _bossModelDic.clear();
    _corvanePartsModelDic.clear();
    _partsList.clear();
    _corvanePartsLevelModelDic.clear();
    _partsMaxLevelDic.clear();
    _corvanePartsDic.clear();
    _statPartsLevelDic.clear();
    _playerWasteland = nullptr;
    _playerWastelandParty = nullptr;
    BattleId = 0;
    RewardList.clear();
}

// A reply without the model set leaves the tables empty rather than keeping the old ones. The
// battle id and the reward list are not touched.
void WastelandDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["wasteland_model_set"] : Json();
    _bossModelDic.clear();
    _corvanePartsModelDic.clear();
    _partsList.clear();
    if (set.isObject()) {
        for (auto& row : Bean::makeBeanList<WastelandBossModel>(set["boss_model"])) _bossModelDic.set(row->id, row);
        for (auto& row : Bean::makeBeanList<CorvanePartsModel>(set["parts_model"])) {
            // Only the first row of an id adds a list entry, which fixes its place in table order.
            if (!_corvanePartsModelDic.contains(row->id)) _partsList.push_back(row);
            _corvanePartsModelDic.set(row->id, row);
        }
    }
    // A second row of one id takes the first one's place in the list.
    for (auto& row : _partsList) row = _corvanePartsModelDic.get(row->id);
    _corvanePartsLevelModelDic.clear();
    _partsMaxLevelDic.clear();
    if (set.isObject())
        for (auto& row : Bean::makeBeanList<CorvanePartsLevelModel>(set["parts_level_model"])) {
            // The first level row of a part creates that part's inner dictionary.
            _corvanePartsLevelModelDic[row->corvane_parts_id].set(row->level, row);
            // Rows may come in any order: levels 1, 5 and 3 leave 5 as the maximum.
            if (row->level >= _partsMaxLevelDic.get(row->corvane_parts_id, 0))
                _partsMaxLevelDic.set(row->corvane_parts_id, row->level);
        }
    // The player's side must come again after the tables.
    ClearPlayerSessionData();
}

// Owned parts and the stat index go together, since the index is built from them; clearing one
// alone would leave bonuses of parts no longer held.
void WastelandDataSet::ClearPlayerSessionData() {
    _corvanePartsDic.clear();
    _statPartsLevelDic.clear();
    _playerWasteland = nullptr;
    _playerWastelandParty = nullptr;
}

// Anything but an object keeps the current state; an object replaces it whole.
void WastelandDataSet::SetPlayerWasteland(const Json& json) {
    if (!json.isObject()) return;
    _playerWasteland = Bean::makeBean<PlayerWasteland>(json);
}

void WastelandDataSet::SetPlayerWastelandParty(const Json& json) {
    if (!json.isObject()) return;
    _playerWastelandParty = Bean::makeBean<PlayerWastelandParty>(json);
}

// Keyed by part id, so a part at a new level replaces its old entry. It does not refresh the stat
// index; callers must run UpdateCorvanePartsStat afterwards.
void WastelandDataSet::store(const Ref<CorvaneParts>& parts) {
    if (parts) _corvanePartsDic.set(parts->corvane_parts_id, parts);
}

void WastelandDataSet::SetCorvaneParts(const Ref<CorvaneParts>& parts) {
    store(parts);
    UpdateCorvanePartsStat();
}

// Takes one part or an array of them. Parts are merged into those already held, so ones the reply
// does not mention stay.
void WastelandDataSet::SetCorvaneParts(const Json& json) {
    if (json.isObject()) {
        SetCorvaneParts(Bean::makeBean<CorvaneParts>(json));
    } else if (json.isArray()) {
        // Items are stored without a rebuild each, and the index is rebuilt once after the loop.
        for (Json item : json.elements())
            if (item.isObject()) store(Bean::makeBean<CorvaneParts>(item));
    } else {
        return;
    }
    UpdateCorvanePartsStat();
}

// Rebuilds the index from scratch, so it can be repeated without counting a part twice. A part is
// left out when it has no stat, is not owned, or has no row for its owned level.
void WastelandDataSet::UpdateCorvanePartsStat() {
    _statPartsLevelDic.clear();
    for (auto& part : _partsList) {
        if (part->statType == StatType::None) continue;
        auto owned = GetCorvaneParts(part->id);
        if (!owned) continue;
        if (auto row = GetCorvanePartsLevelModel(part->id, owned->level))
            _statPartsLevelDic[part->statType].push_back(row);
    }
}

Ref<CorvanePartsLevelModel> WastelandDataSet::GetCorvanePartsLevelModel(int id, int level) {
    // Uses find rather than indexing, so asking for an unknown part adds no empty entry.
    auto* levels = _corvanePartsLevelModelDic.find(id);
    return levels ? levels->get(level, {}) : nullptr;
}

std::vector<Ref<CorvaneParts>> WastelandDataSet::GetCorvanePartsList() { return _corvanePartsDic.values(); }

// A part without level rows has a maximum of 0, so it counts as maxed from level 0 on.
bool WastelandDataSet::IsPartsMaxLevel(int id, int level) { return level >= _partsMaxLevelDic.get(id, 0); }

foundation::SpriteKey WastelandDataSet::GetCorvanePartsIcon(int id) {
    return {::AtlasName::CORVANE_PARTS, "Img_CorvaneParts_" + std::to_string(id)};
}

std::string WastelandDataSet::GetCorvanePartsName(int id) {
    return Locale::get("CORVANEPARTS.NAME_" + std::to_string(id));
}

std::string WastelandDataSet::GetCorvaneEffectStr(int id, int level) {
    auto part = GetCorvanePartsModel(id);
    auto row = GetCorvanePartsLevelModel(id, level);
    // A missing level row is shown as an effect of 0.
    float value = row ? row->stat_value : 0.0f;
    std::string shown =
        part && part->featureType != FeatureType::NONE
            ? foundation::CommonEnumUtil::getFeatureTypeValueStr(part->featureType, BBNumber(value), true)
            : ZUtil::commaNotation(value * 100.0f, 2);
    return Locale::getValue("CORVANEPARTS.EFFECT_" + std::to_string(id), shown);
}

// Grows by a tenth per level, compounded from level 1, where the exponent is 0 and the base comes
// back. A base of 1000 is about 1210 at level 3.
BBNumber WastelandDataSet::GetWastelandBossHp(const BBNumber& baseHp, int level) {
    return baseHp * BBNumber::Pow(BBNumber(1.1f), static_cast<double>(level) - 1.0);
}

// Same growth as the health: a base of 200 is about 220 at level 2.
BBNumber WastelandDataSet::GetWastelandBossAtk(const BBNumber& baseAtk, int level) {
    return baseAtk * BBNumber::Pow(BBNumber(1.1f), static_cast<double>(level) - 1.0);
}

// Adds up the rows filed under the stat whose part targets this unit; 0.1 and 0.05 give 0.15. The
// result is 0 when no owned part carries the stat.
BBNumber WastelandDataSet::GetPartsBuffStat(StatType statType, const CombatUnitInfo& unitInfo) {
    // Attack speed is looked up under its ratio stat, so a caller asking for AtkSpd receives the
    // sum of the AtkSpdRatio parts.
    StatType key = statType == StatType::AtkSpd ? StatType::AtkSpdRatio : statType;
    auto* rows = _statPartsLevelDic.find(key);
    BBNumber sum = BBNumber::Zero;
    if (!rows) return sum;
    for (auto& row : *rows) {
        auto part = GetCorvanePartsModel(row->corvane_parts_id);
        // The level row holds only the part's id, so the target comes from the part model, and a
        // row without a model adds nothing.
        if (part && CombatTargetModel::CheckTargetBaseSatisfy(unitInfo, part->targetBase))
            sum += BBNumber(row->stat_value);
    }
    return sum;
}

// No unit is given here, so the parts' targets are not checked and each row of the stat counts.
// Outside the stage bonus mode the answer is 0.
BBNumber WastelandDataSet::GetPartsBuffForStage(StatType statType) {
    BBNumber sum = BBNumber::Zero;
    if (!CombatMain::IsStageBonusMode()) return sum;
    if (auto* rows = _statPartsLevelDic.find(statType))
        for (auto& row : *rows) sum += BBNumber(row->stat_value);
    return sum;
}

bool WastelandDataSet::CanUpgradeAnyParts() {
    auto resource = PlayerDataSet::playerResource();
    // Without a resource object the player counts as having 0 cores.
    int64_t cores = resource ? resource->core : 0;
    for (auto& part : _partsList) {
        auto owned = GetCorvaneParts(part->id);
        // The cost is read from the row of the current level, with level 0 standing for a part not
        // yet owned.
        auto row = GetCorvanePartsLevelModel(part->id, owned ? owned->level : 0);
        // Each part is weighed alone against all the cores: with 50 cores and costs of 60 and 40,
        // the second is enough for true.
        if (row && cores >= row->core_cost) return true;
    }
    return false;
}

}  // namespace features
