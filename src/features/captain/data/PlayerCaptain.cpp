/*
 * Fills the captain beans from server JSON, test data or a text line, and answers questions about
 * them by looking up table rows by id. Each setdata lets the bean base read the listed fields
 * first, then derives what those cannot hold: enums, id lists, large numbers and maps. A captain
 * holds one view with its looks and a map of equipment keyed by id. A preset holds its own role,
 * pieces and stars, but asks PlayerDataSet for the player's captain when it needs the awakening or
 * the pure star total. A missing row leads to a neutral result such as zero, null, false or empty.
 */
#include "features/captain/data/PlayerCaptain.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainPrefabResolver.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/TestUnitData.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/devtools/captain/CaptainTraitTest.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;

namespace {

bool has(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

// ---- CaptainEquipment ----

void CaptainEquipment::setdata(const Json& json) {
    Bean::setdata(json);
    // Must follow the base fill, which sets the equipment_id used here. The stat methods below
    // look the row up themselves and do not depend on GetModel.
    GetModel = CaptainDataSet::GetEquipmentModel(equipment_id);
}

Dict<StatType, BBNumber> CaptainEquipment::GetEquipStats(int grade) const {
    Dict<StatType, BBNumber> out;
    auto row = CaptainDataSet::GetEquipmentModel(equipment_id);
    auto values = CaptainDataSet::GetEquipGradeModel(equipment_id, grade);
    // The equipment row says which stats the piece has and the grade row says how much of each, so
    // neither is of use alone.
    if (!row || !values) return out;
    out.set(row->statMain, BBNumber(values->stat_main));
    out.set(row->statSub1, BBNumber(values->stat_sub_1));
    out.set(row->statSub2, BBNumber(values->stat_sub_2));
    return out;
}

BBNumber CaptainEquipment::GetEquipStat(int grade, StatType type) const {
    auto row = CaptainDataSet::GetEquipmentModel(equipment_id);
    auto values = CaptainDataSet::GetEquipGradeModel(equipment_id, grade);
    if (!row || !values) return BBNumber::Zero;
    // The first matching slot wins and amounts are not summed, so a stat named in two slots would
    // return the earlier slot's amount.
    if (row->statMain == type) return BBNumber(values->stat_main);
    if (row->statSub1 == type) return BBNumber(values->stat_sub_1);
    if (row->statSub2 == type) return BBNumber(values->stat_sub_2);
    return BBNumber::Zero;
}

namespace {

// Shared by the owning and wearing bonuses. The value counts only if the effect has a row at this
// refine level, raises the asked stat, and the unit meets the row's target condition. Everything
// else gives zero, so callers can add results up without checking.
BBNumber effectBonus(int effectId, int refine, const CombatUnitInfo* unit, StatType type) {
    auto row = CaptainDataSet::GetEquipEffectModel(effectId, refine);
    if (!row || !unit || row->statType != type) return BBNumber::Zero;
    return CombatTargetModel::CheckTargetBaseSatisfy(*unit, row->targetBase) ? BBNumber(row->value) : BBNumber::Zero;
}

}  // namespace

BBNumber CaptainEquipment::GetEquipOwnBonusStat(const CombatUnitInfo* unit, StatType type) const {
    auto row = CaptainDataSet::GetEquipmentModel(equipment_id);
    return row ? effectBonus(row->own_effect, refine, unit, type) : BBNumber::Zero;
}

// Does not check that the piece is worn; the caller must ask only for worn pieces. It differs from
// the owning bonus only in the effect id it reads.
BBNumber CaptainEquipment::GetEquipWearBonusStat(const CombatUnitInfo* unit, StatType type) const {
    auto row = CaptainDataSet::GetEquipmentModel(equipment_id);
    return row ? effectBonus(row->wear_effect, refine, unit, type) : BBNumber::Zero;
}

// ---- CaptainView ----

CaptainView::CaptainView(const PlayerCaptain& captain) {
    // Dereferenced without a check, so the captain must have a view; each PlayerCaptain
    // constructor makes one and setdata replaces it with another. Grade and awake are taken from
    // the captain itself, not from its view.
    auto& v = *captain.captainView;
    captain_id = v.captain_id;
    gender = v.gender;
    set_skin = v.set_skin;
    hair_idx = v.hair_idx;
    hair_color = v.hair_color;
    eye_idx = v.eye_idx;
    eye_color = v.eye_color;
    grade = captain.grade;
    awake = captain.awake;
}

void CaptainView::setdata(const Json& json) {
    Bean::setdata(json);
    // The gender is read on every fill: a look sent without one is no valid name, so it is a female figure, as any
    // unknown name is; only a view never filled keeps the male default.
    gender = foundation::looseEnum<CaptainGender>(json, "gender", CaptainGender::Female);
}

// ---- PlayerCaptain ----

PlayerCaptain::PlayerCaptain(const TestUnitData& data) : PlayerCaptain() {
    // The delegated default constructor has already made the view, so it can be written to here.
    captainView->captain_id = data.GetIntValue("captain", "id");
    grade = data.GetIntValue("captain", "grade");
    awake = data.GetIntValue("captain", "awake");
    level = data.GetIntValue("captain", "level");
    captainView->set_skin = 0;
    // Skin 0 is the one isHaveSkin grants to everybody, so the list agrees with the skin worn.
    skinList = {0};
}

PlayerCaptain::PlayerCaptain(const std::string& line) : PlayerCaptain() {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    // Short lines and non-numeric text are tolerated: a missing field or one without leading
    // digits reads as 0. With tabs between them, the fields 7, x, 3, 1 give captain 7, grade 3 and
    // awake 1, and x is skipped.
    auto field = [&](size_t i) { return i < fields.size() ? std::atoi(fields[i].c_str()) : 0; };
    captainView->captain_id = field(0);
    grade = field(2);
    awake = field(3);
    level = 0;
    captainView->set_skin = 0;
    skinList = {0};
}

void PlayerCaptain::setdata(const Json& json) {
    Bean::setdata(json);
    // Level is not among the bean fields, so it is read by hand, and a reply without it keeps the
    // present value.
    level = json.contains("level") ? json["level"].asInt() : level;
    // The base fill must run first, since these split the text lists it has just stored.
    skinList = captainIntList(skin_list);
    hairList = captainIntList(hair_list);
    eyeList = captainIntList(eye_list);
    colorList = captainIntList(color_list);
    auto power = GetJsonText(json, "battle_power");
    battle_power = power && !power->empty() ? BBNumber(*power) : BBNumber::Zero;
    // A fresh view is made on every fill so that no look from an earlier one survives. If the
    // reply has no captain_view object, the captain falls back to the default look.
    captainView = engine::makeRef<CaptainView>();
    if (json["captain_view"].isObject()) captainView->setdata(json["captain_view"]);
    promote_battle_id = GetJsonInt(json, "promote_battle_id", promote_battle_id);
    // Needed because SetCaptainEquip only adds to the map when it is given a single object;
    // without this, old pieces would stay beside it.
    captainEquipDic.clear();
    SetCaptainEquip(json["equip_list"]);
}

void PlayerCaptain::SetCaptainEquip(const Json& json) {
    // The JSON's shape chooses the action: an array replaces the whole map, an object adds or
    // replaces one piece, and anything else, null included, empties it. If an array repeats an
    // equipment_id, the later entry wins.
    if (json.isArray()) {
        captainEquipDic.clear();
        for (auto& equip : Bean::makeBeanList<CaptainEquipment>(json)) captainEquipDic[equip->equipment_id] = equip;
    } else if (json.isObject()) {
        SetCaptainEquip(Bean::makeBean<CaptainEquipment>(json));
    } else {
        captainEquipDic.clear();
    }
}

void PlayerCaptain::SetCaptainEquip(const Ref<CaptainEquipment>& equip) {
    if (equip) captainEquipDic[equip->equipment_id] = equip;
}

int PlayerCaptain::GetCaptainLevel(PartyType partyType) const {
    switch (partyType) {
        case PartyType::Arena:
        case PartyType::ArenaDefense:
            // Rounds up, so levels 1 to 20 fight at 1 and level 41 gives 2.05 and fights at 3.
            // Dividing by 20.0 keeps the fraction that ceil needs.
            return static_cast<int>(std::ceil(static_cast<double>(level) / 20.0));
        case PartyType::Tower:
        case PartyType::AbyssDungeon:
        case PartyType::IslandsBattle:
            return 1;
        case PartyType::Farm:
            // The farm's lock is asked on every call, so the result can change while the captain's
            // level does not.
            return FarmDataSet::ShouldLockFarmBattlePartyLevelToOne() ? 1 : level;
        default:
            return level;
    }
}

Ref<CaptainSkinColorModel> PlayerCaptain::GetEquippedColorModel() const {
    auto equip = CaptainSkinColorDataSet::GetPlayerEquip(captainView->set_skin);
    // An id of zero or below means that no variant is worn, the same outcome as having no record
    // for this skin.
    if (!equip || equip->equipped_captainskincolor_id <= 0) return nullptr;
    return CaptainSkinColorDataSet::GetColorModel(equip->equipped_captainskincolor_id);
}

std::string PlayerCaptain::GetPrefabKey() const {
    bool male = captainView->gender == CaptainGender::Male;
    if (auto variant = GetEquippedColorModel()) {
        const std::string& key = male ? variant->prefab_male_key : variant->prefab_female_key;
        // A variant may lack a prefab for this gender; an empty key then falls through to the
        // plain skin's prefab instead of being resolved.
        if (!key.empty()) return CaptainPrefabResolver::Resolve(key);
    }
    auto skin = GetCaptainSkinModel();
    if (!skin) return {};
    return CaptainPrefabResolver::Resolve(male ? skin->prefab_male_key : skin->prefab_female_key);
}

// Chooses between variant and skin as GetPrefabKey does, but returns the key unresolved. The two
// fall back separately, so a variant with only a prefab key is paired with the skin's own
// skeleton.
std::string PlayerCaptain::GetSkeletonKey() const {
    bool male = captainView->gender == CaptainGender::Male;
    if (auto variant = GetEquippedColorModel()) {
        const std::string& key = male ? variant->skeleton_male_key : variant->skeleton_female_key;
        if (!key.empty()) return key;
    }
    auto skin = GetCaptainSkinModel();
    if (!skin) return {};
    return male ? skin->skeleton_male_key : skin->skeleton_female_key;
}

bool PlayerCaptain::CanPromote() const {
    if (grade >= HeroDataSet::maxGrade()) return false;
    // The cost row is keyed by the present grade, not the one being reached. Holding exactly the
    // required pure_soul is enough, and nothing is spent here.
    auto row = CaptainDataSet::GetPromoteModel(grade);
    auto res = PlayerDataSet::playerResource();
    return row && res && res->pure_soul >= row->pure_soul;
}

bool PlayerCaptain::isHaveSkin(int skinId) const { return skinId == 0 || has(skinList, skinId); }
bool PlayerCaptain::isHaveColor(int id) const { return has(colorList, id); }
bool PlayerCaptain::isHaveEye(int id) const { return has(eyeList, id); }
bool PlayerCaptain::isHaveHair(int id) const { return has(hairList, id); }

std::vector<Ref<CaptainEquipment>> PlayerCaptain::GetCaptainEquipList() const {
    std::vector<Ref<CaptainEquipment>> out;
    // The map is ordered by key, so the list comes out in ascending equipment_id.
    for (auto& [id, equip] : captainEquipDic) out.push_back(equip);
    return out;
}

Ref<CaptainEquipment> PlayerCaptain::GetCaptainEquip(int equipmentId) const {
    auto it = captainEquipDic.find(equipmentId);
    return it == captainEquipDic.end() ? nullptr : it->second;
}

Ref<CaptainSkinModel> PlayerCaptain::GetCaptainSkinModel() const {
    return CaptainDataSet::GetCaptainSkinModel(captainView->set_skin);
}

// ---- PlayerCaptainPreset ----

void PlayerCaptainPreset::setdata(const Json& json) {
    Bean::setdata(json);
    attribute = foundation::looseEnum<Attribute>(json, "attribute", Attribute::Normal);
    role = foundation::looseEnum<Role>(json, "role", Role::MeleeDealer);
    equipDic.clear();
    // All three parts get an entry on every fill, with 0 where the reply names no piece.
    equipDic[EquipPart::Weapon] = GetJsonInt(json, "weapon", 0);
    equipDic[EquipPart::Armor] = GetJsonInt(json, "armor", 0);
    equipDic[EquipPart::Accessory] = GetJsonInt(json, "accessory", 0);
    traitPureStarDic.clear();
    auto stars = captainIntList(GetJsonText(json, "trait_pure_star").value_or(""));
    // A star's position in the list is its tier less one: 2, 0, 1 gives tier 1 two stars, tier 2
    // none and tier 3 one. With no list, every tier up to the maximum is set to 0. A shorter list
    // leaves the higher tiers out, and GetTraitPureStar reads those as 0.
    if (stars.empty())
        for (int tier = 1; tier <= CaptainDataSet::TraitMaxTier(); ++tier) traitPureStarDic.set(tier, 0);
    else
        for (size_t i = 0; i < stars.size(); ++i) traitPureStarDic.set(static_cast<int>(i) + 1, stars[i]);
    auto forCaptain = GetJsonText(json, "battle_power_for_captain");
    battlePowerForCaptain = forCaptain && !forCaptain->empty() ? BBNumber(*forCaptain) : BBNumber::Zero;
    auto forHero = GetJsonText(json, "battle_power_for_hero");
    battlePowerForHero = forHero && !forHero->empty() ? BBNumber(*forHero) : BBNumber::Zero;
}

// Leaves the equipment and star maps as they are, so on a newly made preset both stay empty and
// the star total is 0.
void PlayerCaptainPreset::SetDefault() {
    player_id = 0;
    preset_id = 1;
    attribute = Attribute::Normal;
    role = Role::MeleeDealer;
}

int PlayerCaptainPreset::GetTotalTraitPureStar() const {
    int sum = 0;
    for (auto& [tier, stars] : traitPureStarDic) sum += stars;
    return sum;
}

Ref<CaptainModel> PlayerCaptainPreset::GetCaptainModel() const { return CaptainDataSet::GetCaptainModelByRole(role); }

Ref<CombatSkillModel> PlayerCaptainPreset::GetCombatSkillModel(bool awakened) const {
    auto row = GetCaptainModel();
    if (!row) return nullptr;
    return SkillDataSet::GetSkillModel(row->combat_skill_id,
                                       awakened ? CombatSkillType::Awaken : CombatSkillType::Normal);
}

Ref<CombatSkillModel> PlayerCaptainPreset::GetCombatSkillModel() const {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // The awakening comes from the player's own captain, and no captain counts as not awakened. A
    // preset belonging to someone else needs the overload that takes the flag.
    return GetCombatSkillModel(captain && captain->IsAwaken());
}

std::string PlayerCaptainPreset::GetName() const {
    // A name given to the preset wins; the default text is built from preset_id.
    if (!name.empty()) return name;
    return foundation::Locale::getValue("CAPTAIN.PRESET_DEFAULT_NAME", foundation::ZUtil::commaNotation(preset_id));
}

bool PlayerCaptainPreset::IsRemainPureStar() const {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // Only this preset's stars are summed, so each preset can spend the captain's whole total.
    // With 5 owned and 5 spent the answer is false.
    return captain && GetTotalTraitPureStar() < captain->pure_star;
}

bool PlayerCaptainPreset::IsRedDot() const {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // Unspent stars raise the mark only once the captain is awakened. Otherwise the saved notice
    // flag decides, and that flag is one value shared by all presets.
    if (captain && captain->IsAwaken() && IsRemainPureStar()) return true;
    return foundation::CSave::GetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, false);
}

// ---- PlayerCaptainTrait ----

std::vector<std::shared_ptr<CombatEffectData>> PlayerCaptainTrait::GetTraitData() const {
    auto row = CaptainDataSet::GetTraitModel(trait_id);
    // A developer's trait test lays its snapshot's level over the trait's own while it is switched on.
    int lv = CaptainTraitTest::testState() ? CaptainTraitTest::GetTestTraitLevel(trait_id) : level;
    // Tested before the row so that an unlearned trait returns quietly, without logging an error.
    if (lv == 0) return {};
    if (!row) {
        foundation::Log::e("PlayerCaptainTrait:: " + std::to_string(trait_id) + " trait model is null");
        return {};
    }
    auto levelRow = CaptainDataSet::GetTraitLevelModel(trait_id, lv);
    if (!levelRow) {
        foundation::Log::e("PlayerCaptainTrait:: " + std::to_string(trait_id) + " trait level model is null");
        return {};
    }
    // Passes lv rather than the level field, so that the level and the three values agree while a
    // trait test is on.
    return CombatEffectData::MakeCaptainTraitEffectData(trait_id, row->data, lv, levelRow->value1, levelRow->value2,
                                                        levelRow->value3);
}

// ---- PlayerCaptainAwakenBattleStage ----

void PlayerCaptainAwakenBattleStage::setdata(const Json& json) {
    Bean::setdata(json);
    gradeClearDic.clear();
    for (int g = 1; g <= 3; ++g) {
        auto v = json["grade_clear_" + std::to_string(g)];
        // Accepts a boolean or a number, where any non-zero integer counts as met. A missing or
        // textual value is stored as false, so keys 1 to 3 exist after every fill.
        gradeClearDic[g] = v.isBool() ? v.asBool() : (v.isNumber() && v.asInt() != 0);
    }
}

bool PlayerCaptainAwakenBattleStage::IsClearGrade(int grade) const {
    auto it = gradeClearDic.find(grade);
    // A grade outside 1 to 3, or a stage not yet filled, reads as not cleared.
    return it != gradeClearDic.end() && it->second;
}

int PlayerCaptainAwakenBattleStage::GetClearGradeCount() const {
    int n = 0;
    for (auto& [g, clear] : gradeClearDic) n += clear ? 1 : 0;
    return n;
}

}  // namespace features
