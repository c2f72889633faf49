/*
 * Holds the relic table and the player's relics in two static dictionaries, both keyed by relic
 * id. Loading the table empties the player's side, so player data has to be applied after it. A
 * stat bonus runs from the player's relic to its table row and on to the skill target rule that
 * decides which units profit. The text and sprite helpers turn a relic id into its row and build a
 * key from type and tier; most of them answer an unknown id with an empty result.
 */
#include "features/contents/starry_coast/data/RelicDataSet.h"

#include "features/contents/starry_coast/data/StarryCoastDataSet.h"

#include <fmt/format.h>
#include <algorithm>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using engine::Ref;
using foundation::Locale;
using foundation::StatType;
using foundation::ZUtil;

namespace {

// Text keys and sprite names carry the number of the type, not its name: Aries gives "2".
// Renumbering the enum would therefore change which texts and sprites are found.
std::string number(RelicType type) { return std::to_string(static_cast<int>(type)); }

}  // namespace

// The two enums are not among the row's BEAN_FIELDS, so the base call leaves them alone and they
// are read from their text here. Another enum column would need its own line as well.
void RelicModel::setdata(const Json& json) {
    Bean::setdata(json);
    relicType = ZUtil::stringToEnum<RelicType>(GetJsonText(json, "relic_type"), RelicType::NONE);
    statType = ZUtil::stringToEnum<StatType>(GetJsonText(json, "stat_type"), StatType::None);
}

bool PlayerRelic::getPiece(int id) const {
    switch (id) {
        case 1:
            return piece_1;
        case 2:
            return piece_2;
        case 3:
            return piece_3;
        case 4:
            return piece_4;
        case 5:
            return piece_5;
        default:
            return false;
    }
}

// Looks at the flags alone and ignores is_restore. A restored relic whose flags are unset answers
// false here, although getPieceCount reports 5 for it.
bool PlayerRelic::isHaveAllPiece() const { return piece_1 && piece_2 && piece_3 && piece_4 && piece_5; }

int PlayerRelic::getPieceCount() const {
    if (is_restore) return PIECE_COUNT;
    int n = 0;
    // Piece numbers start at 1, as getPiece expects; with pieces 1, 3 and 4 held the count is 3.
    for (int i = 1; i <= PIECE_COUNT; ++i) n += getPiece(i) ? 1 : 0;
    return n;
}

// Each missing link ends in 0: a relic not yet restored, a relic without a table row, or a target
// key without a rule. The stat is compared before the unit, so the target check runs only for the
// stat this relic raises.
float PlayerRelic::GetRelicBonusStat(const CombatUnitInfo& unitInfo, StatType type) const {
    if (!is_restore) return 0;
    auto row = RelicDataSet::GetRelicModel(relic_id);
    if (!row) return 0;
    auto rule = SkillDataSet::GetSkillTargetModel(row->target_key);
    if (!rule) return 0;
    if (type != row->statType || !CombatTargetModel::CheckTargetBaseSatisfy(unitInfo, rule->target_base)) return 0;
    return row->stat_value;
}

void RelicDataSet::reset() {
    _relicModelDic.clear();
    ClearPlayerSessionData();
}

void RelicDataSet::ClearPlayerSessionData() { _playerRelicDic.clear(); }

// The old rows go before the JSON is examined, so a missing or malformed section leaves an empty
// table, not the previous one.
void RelicDataSet::InitModel(const Json& json) {
    _relicModelDic.clear();
    Json set = json.isObject() ? json["relic_data_set"] : Json();
    Json rows = set.isObject() ? set["relic_model"] : Json();
    if (rows.isArray())
        for (auto& row : foundation::Bean::makeBeanList<RelicModel>(rows)) _relicModelDic.set(row->id, row);
    ClearPlayerSessionData();
}

// Entries are merged by relic id: relics the array does not name stay as they were. Anything but
// an array changes nothing.
void RelicDataSet::SetPlayerRelicList(const Json& array) {
    if (!array.isArray()) return;
    for (Json item : array.elements()) SetPlayerRelic(item);
}

void RelicDataSet::SetPlayerRelic(const Json& json) {
    if (!json.isObject()) return;
    SetPlayerRelic(foundation::Bean::makeBean<PlayerRelic>(json));
}

// The new entry replaces the old one as a whole; pieces and the restore flag are not combined with
// what was held before. A null entry is ignored.
void RelicDataSet::SetPlayerRelic(Ref<PlayerRelic> playerRelic) {
    if (playerRelic) {
        auto key = playerRelic->relic_id;  // read before the entry moves into the set
        _playerRelicDic.set(key, std::move(playerRelic));
    }
}

Ref<RelicModel> RelicDataSet::GetRelicModel(int id) {
    auto* row = _relicModelDic.find(id);
    return row ? *row : nullptr;
}

int RelicDataSet::GetRelicTier(int id) {
    // The caller names a relic of the table; one that is missing ends the step rather than reading as tier 0.
    return GetRelicModel(id)->tier;
}

int RelicDataSet::GetRelicId(RelicType relicType, int tier) {
    for (auto& [id, row] : _relicModelDic)
        if (row->relicType == relicType && row->tier == tier) return row->id;
    return 0;
}

Ref<PlayerRelic> RelicDataSet::GetPlayerRelic(int id) {
    auto* relic = _playerRelicDic.find(id);
    return relic ? *relic : nullptr;
}

std::vector<Ref<PlayerRelic>> RelicDataSet::GetPlayerRelic() { return _playerRelicDic.values(); }

// Having a relic means having it restored. Five held pieces that still wait for the restoration
// answer false.
bool RelicDataSet::IsHaveRelic(int id) {
    auto relic = GetPlayerRelic(id);
    return relic && relic->is_restore;
}

// Adds up plain values, skipping null entries: two restored relics that raise the asked stat by
// 1.5 and 2 for this unit give 3.5. An empty list gives 0.
float RelicDataSet::GetRelicBonusStat(const std::vector<Ref<PlayerRelic>>& relicList, const CombatUnitInfo& unitInfo,
                                      StatType statType) {
    float sum = 0;
    for (auto& relic : relicList)
        if (relic) sum += relic->GetRelicBonusStat(unitInfo, statType);
    return sum;
}

bool RelicDataSet::CanLevelUpRelic() {
    for (auto& relic : _playerRelicDic)
        if (relic.second && !relic.second->is_restore && relic.second->isHaveAllPiece()) return true;
    return false;
}

std::string RelicDataSet::GetRelicTierStr(int tier) { return Locale::get(fmt::format("RELIC.TIER_{}", tier)); }

std::string RelicDataSet::GetRelicNameStr(int relicId) {
    auto row = GetRelicModel(relicId);
    if (!row) return {};
    // The tier's text is put into the name's text: a Libra relic of tier 2 uses RELIC.NAME_3
    // filled with RELIC.TIER_2.
    return Locale::getValue(fmt::format("RELIC.NAME_{}", number(row->relicType)), {GetRelicTierStr(row->tier)});
}

std::string RelicDataSet::GetRelicPartNameStr(int relicId, int partId) {
    return Locale::getValue(fmt::format("RELIC.PART_{}", partId), {GetRelicNameStr(relicId), std::string()});
}

std::string RelicDataSet::GetRelicAreaStr(int relicId) {
    // As its name and effect: a relic the tables do not hold has no place to be found.
    auto row = GetRelicModel(relicId);
    if (!row) return {};
    // The tier doubles as the difficulty number, so a tier 2 relic names the difficulty of
    // COAST.DIFFICULTY_2. Tiers and difficulties have to keep the same numbering.
    return Locale::getValue("RELIC.APPEAR_AREA", {StarryCoastDataSet::GetCoastDifficultyStr(row->tier)});
}

std::string RelicDataSet::GetRelicEffectStr(int relicId) {
    auto row = GetRelicModel(relicId);
    if (!row) return {};
    // Type comes before tier in the key: Leo at tier 3 reads RELIC.EFFECT_10_3.
    return Locale::get(fmt::format("RELIC.EFFECT_{}_{}", number(row->relicType), row->tier));
}

std::string RelicDataSet::GetRelicTypeStr(RelicType relicType) {
    return Locale::get(fmt::format("COAST.RELIC_NAME_{}", number(relicType)));
}

std::string RelicDataSet::CompleteSpriteName(RelicType type, int tier) {
    return fmt::format("icon_relic_{}_{}", number(type), tier);
}

// The tier is not part of this name, so all tiers of a type share one empty picture.
std::string RelicDataSet::EmptySpriteName(RelicType type) { return fmt::format("icon_relic_{}_img", number(type)); }

// Extends the complete sprite's name by the part: Cancer, tier 2, part 4 gives icon_relic_1_2_4,
// next to icon_relic_1_2 for the whole relic.
std::string RelicDataSet::PartSpriteName(RelicType type, int tier, int partId) {
    return fmt::format("icon_relic_{}_{}_{}", number(type), tier, partId);
}

ResourceManager::SpriteRef RelicDataSet::GetRelicCompleteSprite(int relicId) {
    auto row = GetRelicModel(relicId);
    return row ? ResourceManager::getSpriteFromAtlas(ATLAS, CompleteSpriteName(row->relicType, row->tier)) : nullptr;
}

ResourceManager::SpriteRef RelicDataSet::GetRelicEmptySprite(int relicId) {
    auto row = GetRelicModel(relicId);
    return row ? GetRelicEmptySprite(row->relicType) : nullptr;
}

ResourceManager::SpriteRef RelicDataSet::GetRelicEmptySprite(RelicType relicType) {
    return ResourceManager::getSpriteFromAtlas(ATLAS, EmptySpriteName(relicType));
}

ResourceManager::SpriteRef RelicDataSet::GetRelicPartSprite(int relicId, int partId) {
    auto row = GetRelicModel(relicId);
    return row ? ResourceManager::getSpriteFromAtlas(ATLAS, PartSpriteName(row->relicType, row->tier, partId))
               : nullptr;
}

}  // namespace features
