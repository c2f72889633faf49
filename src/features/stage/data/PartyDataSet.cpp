/*
 * Stores the player's parties by type and the party presets by id, and turns them into what other
 * screens and fights need. Server JSON becomes Party and PartyPreset objects through the setters,
 * each replacing the entry with the same key. The fight builders read a stored party, look its
 * hero ids up in HeroDataSet and make unit records, with the captain first outside the islands.
 * Slots are numbered from 1 and an id of 0 means an empty place. InitModel has to run before
 * player data arrives, because it empties both maps.
 */
#include "features/stage/data/PartyDataSet.h"

#include "features/corvane/data/FacilityDataSet.h"

#include <charconv>
#include <cmath>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/PlayerDataVersion.h"

namespace features {
using foundation::Locale;
using foundation::ZUtil;

namespace {
/// A slot's hero id, written by the server as a number or as a numeric text; anything else is an empty slot.
int heroIdAt(const engine::Json& json, int slot) {
    auto key = "hero_" + std::to_string(slot);
    if (!json.contains(key)) return 0;
    auto v = json[key];
    if (v.kind() == engine::JsonKind::Integer) return v.asInt();
    auto text = foundation::Bean::GetJsonText(json, key).value_or("");
    int id = 0;
    // On text that does not start with a number, from_chars leaves id at 0, which is the empty
    // slot; "12" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}
}  // namespace

// Parties.

void Party::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("type"))
        partyType = ZUtil::stringToEnum<PartyType>(json["type"].asNullableText(), PartyType::None);
    // Each slot is written, so a slot the JSON leaves out becomes empty instead of keeping an
    // earlier hero.
    for (int slot = 1; slot <= PartyDataSet::MAX_PARTY; ++slot) heroMap[slot] = heroIdAt(json, slot);
}

// Empty places stay in the list as 0, which lets callers tell a place from its position.
std::vector<int> Party::heroIdList() const {
    std::vector<int> ids;
    for (auto& [slot, id] : heroMap) ids.push_back(id);
    return ids;
}

bool Party::IsEmptyHero() const {
    for (auto& [slot, id] : heroMap) {
        if (id != 0) continue;
        // Slot 2 has no unlock content and maps to NONE, so it counts as open without asking;
        // another slot counts only once it is unlocked.
        return PartyDataSet::GetSlotContentsType(slot) == ContentsType::NONE || PartyDataSet::IsSlotUnlock(slot);
    }
    return false;
}

void PartyPreset::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Slots run from 1 but the preset's list from 0: hero_1 goes to index 0.
    for (int slot = 1; slot <= PartyDataSet::MAX_PARTY; ++slot) heroList[slot - 1] = heroIdAt(json, slot);
}

// A preset the player has not named shows a localized default built from its id.
std::string PartyPreset::GetPresetName() const {
    if (!preset_name.empty()) return preset_name;
    return Locale::getValue("FORMATION.PRESET_NAME", ZUtil::commaNotation(preset_id));
}

void PartyHeroView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("battle_power")) battle_power = BBNumber(json["battle_power"].asText());
}

void PartyView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Cleared first, since the loop appends: filling the same view twice would otherwise double
    // its entries.
    heroViewList.clear();
    for (int slot = 1; slot <= PartyDataSet::MAX_PARTY; ++slot) {
        auto key = "hero_" + std::to_string(slot);
        auto view = engine::makeRef<PartyHeroView>();
        // A missing or non-object slot still gets a blank view, so the hero of slot n is found at
        // index n - 1.
        if (json.contains(key) && json[key].isObject()) view->setdata(json[key]);
        heroViewList.push_back(view);
    }
    if (json.contains("battle_power")) battle_power = BBNumber(json["battle_power"].asText());
    if (json.contains("captain_battle_power")) captain_battle_power = BBNumber(json["captain_battle_power"].asText());
    // The current value is passed as the fallback, for JSON that does not carry the field.
    familiar_id = GetJsonInt(json, "familiar_id", familiar_id);
    familiar_grade = GetJsonInt(json, "familiar_grade", familiar_grade);
    if (json.contains("role")) role = ZUtil::stringToEnum(json["role"].asNullableText(), foundation::Role::MeleeDealer);
    if (json.contains("attribute"))
        attribute = ZUtil::stringToEnum(json["attribute"].asNullableText(), foundation::Attribute::Normal);
}

// Builds the view from local data instead of server JSON. The total is the sum of the owned
// heroes' power plus the captain's: heroes of 100 and 200 with a captain of 50 give 350. A missing
// party is replaced by a new one, and a missing captain adds zero.
Ref<PartyView> PartyView::GetPlayerPartyView(const Ref<Party>& party, const Ref<PlayerCaptain>& playerCaptain) {
    auto view = engine::makeRef<PartyView>();
    Ref<Party> p = party ? party : engine::makeRef<Party>();
    for (auto& [slot, id] : p->heroMap) {
        auto hero = id > 0 ? HeroDataSet::getHero(id) : nullptr;
        // A hero that is not owned keeps its id in the view but shows skin, grade and awakening 0
        // and adds no power.
        auto heroView = hero ? engine::makeRef<PartyHeroView>(id, hero->set_skin, hero->grade, hero->awake)
                             : engine::makeRef<PartyHeroView>(id, 0, 0, 0);
        if (hero) {
            heroView->battle_power = hero->battle_power;
            view->battle_power = view->battle_power + hero->battle_power;
        }
        view->heroViewList.push_back(heroView);
    }
    view->captain_battle_power = playerCaptain ? playerCaptain->battle_power : BBNumber::Zero;
    view->battle_power = view->battle_power + view->captain_battle_power;
    // A profile of the player's own party names no captain preset: role and attribute stay the plain ones.
    view->role = foundation::Role::MeleeDealer;
    view->attribute = foundation::Attribute::Normal;
    return view;
}

// The data set.

void PartyDataSet::reset() {
    ConstModel = nullptr;
    _partyDic.clear();
    _presetDic.clear();
}

void PartyDataSet::ClearPlayerSessionData() {
    // Another account may follow: nothing made from this one's data is kept.
    foundation::PlayerDataVersion::bump();
    // The constants belong to the game and not to the account, so they stay and seed blank presets
    // again: a count of 3 gives ids 1, 2 and 3.
    _partyDic.clear();
    _presetDic.clear();
    if (ConstModel)
        for (int id = 1; id <= ConstModel->preset_count; ++id) _presetDic[id] = engine::makeRef<PartyPreset>(id);
}

void PartyDataSet::InitModel(const engine::Json& json) {
    auto set = json["party_model_set"];
    ConstModel = foundation::Bean::makeBean<PartyConstModel>(set["party_const"]);
    _partyDic.clear();
    _presetDic.clear();
    // Blank presets stand in for each id up to the count until the player's own replace them.
    for (int id = 1; id <= ConstModel->preset_count; ++id) _presetDic[id] = engine::makeRef<PartyPreset>(id);
}

// Takes either one party or an array of them; array items that are not objects are passed over,
// and parties of types not named stay stored.
void PartyDataSet::SetParty(const engine::Json& json) {
    if (json.isArray()) {
        for (engine::Json item : json.elements())
            if (item.isObject()) SetParty(foundation::Bean::makeBean<Party>(item));
    } else if (json.isObject()) {
        SetParty(foundation::Bean::makeBean<Party>(json));
    }
}

void PartyDataSet::SetParty(const Ref<Party>& party) {
    if (party) _partyDic[party->partyType] = party;
}

void PartyDataSet::SetPartyPresetList(const engine::Json& array) {
    if (!array.isArray()) return;
    for (engine::Json item : array.elements())
        if (item.isObject()) SetPartyPreset(item);
}

void PartyDataSet::SetPartyPreset(const engine::Json& json) {
    if (json.isObject()) SetPartyPreset(foundation::Bean::makeBean<PartyPreset>(json));
}

void PartyDataSet::SetPartyPreset(const Ref<PartyPreset>& preset) {
    // Replaces the blank preset seeded under the same id.
    if (preset) _presetDic[preset->preset_id] = preset;
}

void PartyDataSet::RemoveParty(PartyType type) { _partyDic.erase(type); }

void PartyDataSet::AfterChangePartyMember(const engine::Json& partyJson, const engine::Json& heroList,
                                          const engine::Json& facilityList) {
    // The party, the heroes and the facilities are refreshed together from one reply. The hero
    // list is optional and is skipped unless it is an array; the facility list is handed on as it
    // came.
    SetParty(partyJson);
    if (heroList.isArray()) HeroDataSet::updateHeroList(heroList);
    FacilityDataSet::SetPlayerFacilityList(facilityList);
}

void PartyDataSet::AfterChangePartyFamiliar(const engine::Json& partyJson) { SetParty(partyJson); }

std::vector<Ref<Hero>> PartyDataSet::GetPartyHeroList(PartyType type) {
    std::vector<Ref<Hero>> out;
    // A party not stored yet has no places to tell: nothing, rather than six blank ones nobody placed.
    auto party = GetParty(type);
    if (!party) return out;
    // Each place holds its owned hero; an empty place, an id below 1 or a hero not owned holds a blank one (id 0).
    for (int id : party->heroIdList()) {
        auto hero = id >= 1 ? HeroDataSet::getHero(id) : Ref<Hero>();
        out.push_back(hero ? hero : engine::makeRef<Hero>());
    }
    return out;
}

// Builds the line-up for a fight. Besides returning the list it sets the session's captain data;
// when no captain is found that data keeps its former value and the list starts with the heroes.
std::vector<UnitInfoRef> PartyDataSet::MakeInfoList(PartyType type) {
    std::vector<UnitInfoRef> out;
    // The islands duels fight hero against hero; their party is made first when it is missing.
    bool islands = type == PartyType::IslandsBattle;
    if (islands) IslandsDataSet::EnsureIslandsParty();
    // Elsewhere the captain comes first, from the party's captain preset and its traits; its data stays the
    // session's current one, whose equipment the heroes of this fight wear the bonus of.
    if (auto captain = islands ? nullptr : CaptainCombatData::ForPlayer(GetPartyPresetId(type))) {
        PlayerDataSet::captainCombatData = captain;
        out.push_back(
            captain->MakeUnitInfo(captain->playerCaptain->GetCaptainLevel(type), CombatUnitType::player_captain));
    }
    auto heroes = GetPartyHeroList(type);
    for (size_t k = 0; k < heroes.size(); ++k) {
        auto& hero = heroes[k];
        // Blank places and heroes without a model make no unit, yet they still use up their
        // position.
        if (hero->hero_id == 0 || !HeroDataSet::getHeroModel(hero->hero_id)) continue;
        // The cell is the place in the party, gaps included: with ids 7, 0, 9 the heroes stand in
        // cells 1 and 3.
        out.push_back(HeroRecords::PlayerHero(*hero, hero->GetHeroLevel(type), HeroRecords::PlayerCaptainGrade(),
                                              CombatUnitType::hero, static_cast<int>(k) + 1, false));
    }
    return out;
}

std::vector<UnitInfoRef> PartyDataSet::MakeIslandsHeroInfoListFromHeroIds(const std::vector<int>& heroIds,
                                                                          CombatUnitType type) {
    std::vector<UnitInfoRef> out;
    if (heroIds.empty()) return out;
    IslandsDataSet::EnsureIslandsParty();
    // Before any fight of the session the islands line-up's captain becomes the current one, whose equipment these
    // heroes wear the bonus of (rather than the main stage's captain, which would stand in otherwise).
    if (!PlayerDataSet::captainCombatData) IslandsDataSet::MakePlayerCaptainDisplayInfo();
    // Without a player captain the heroes stand beside one of grade 1.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    int captainGrade = captain ? captain->grade : 1;
    // Cells are counted here only for heroes that are added, so the line-up closes its gaps:
    // usable heroes 7 and 9 in the list 7, 0, 9 take cells 1 and 2.
    int cell = 1;
    for (int id : heroIds) {
        // Empty places and banned heroes are dropped before the lookup; below, heroes not owned or
        // without an islands model are dropped too.
        if (id <= 0 || IslandsDataSet::IsHeroBanned(id)) continue;
        auto hero = HeroDataSet::getHero(id);
        if (!hero || !IslandsDataSet::GetHeroModel(id)) continue;
        out.push_back(HeroRecords::PlayerHero(*hero, hero->GetHeroLevel(PartyType::IslandsBattle), captainGrade, type,
                                              cell++, true));
    }
    return out;
}

std::vector<UnitInfoRef> PartyDataSet::MakeIslandsHeroInfoListFromSlot(int slot, CombatUnitType type) {
    // The party has to exist before its slot is read; the call inside the next method would come
    // too late, as its argument is worked out first.
    IslandsDataSet::EnsureIslandsParty();
    return MakeIslandsHeroInfoListFromHeroIds(IslandsDataSet::GetPartySlotHeroIds(slot), type);
}

std::vector<UnitInfoRef> PartyDataSet::MakeIslandsHeroInfoList(PartyType partyType, CombatUnitType type) {
    auto party = GetParty(partyType);
    // A party type that is not stored gives an empty list; it is not created here.
    return party ? MakeIslandsHeroInfoListFromHeroIds(party->heroIdList(), type) : std::vector<UnitInfoRef>{};
}

// Returns null for a type not stored yet, which the getters below turn into their own defaults.
Ref<Party> PartyDataSet::GetParty(PartyType type) {
    auto it = _partyDic.find(type);
    return it == _partyDic.end() ? nullptr : it->second;
}

int PartyDataSet::GetPartyFamiliarId(PartyType type) {
    auto p = GetParty(type);
    return p ? p->familiar_id : 0;
}

Ref<Familiar> PartyDataSet::GetPartyFamiliar(PartyType type) {
    int id = GetPartyFamiliarId(type);
    // Id 0 means no familiar and is answered without a lookup.
    return id ? FamiliarDataSet::getFamiliar(id) : nullptr;
}

int PartyDataSet::GetPartyPresetId(PartyType type) {
    auto p = GetParty(type);
    // Without a stored party the first captain preset is used.
    return p ? p->captain_preset_id : 1;
}

Ref<PartyPreset> PartyDataSet::GetPreset(int presetId) {
    auto it = _presetDic.find(presetId);
    // An unknown id gets a new preset carrying that id, so callers need no null check. It is not
    // put into the map: changes to it last only if it is given to SetPartyPreset.
    return it == _presetDic.end() ? engine::makeRef<PartyPreset>(presetId) : it->second;
}

std::vector<Ref<PartyPreset>> PartyDataSet::GetPresetList() {
    std::vector<Ref<PartyPreset>> out;
    for (auto& [id, preset] : _presetDic) out.push_back(preset);
    return out;
}

ContentsType PartyDataSet::GetSlotContentsType(int slotId) {
    switch (slotId) {
        case 1:
            return ContentsType::PartySlot1;
        case 3:
            return ContentsType::PartySlot3;
        case 4:
            return ContentsType::PartySlot4;
        case 5:
            return ContentsType::PartySlot5;
        case 6:
            return ContentsType::PartySlot6;
        // Slot 2 lands here as well as numbers outside 1 to 6, so NONE alone does not prove that a
        // slot exists.
        default:
            return ContentsType::NONE;
    }
}

bool PartyDataSet::IsSlotUnlock(int slotId) {
    // Slot 2 is open from the start and has no content to ask about.
    if (slotId == 2) return true;
    return ContentsDataSet::IsContentsUnlock(GetSlotContentsType(slotId));
}

int PartyDataSet::GetSlotUnlockLevel(int slotId) {
    return ContentsDataSet::GetContentsUnlockLevel(GetSlotContentsType(slotId));
}

int PartyDataSet::GetUnlockSlotCount() {
    // The slots open in the order 2, 1, 4, 3, 5, 6; the furthest one opened decides.
    struct Step {
        ContentsType type;
        int cells;
    };
    // Each count is one more than the slots open at that point: slot 2 alone gives 2, slots 2 and
    // 1 give 3, all six give 7. The steps must stay sorted from the last slot opened to the first,
    // because the first unlocked one found ends the search.
    static constexpr Step steps[] = {{ContentsType::PartySlot6, 7},
                                     {ContentsType::PartySlot5, 6},
                                     {ContentsType::PartySlot3, 5},
                                     {ContentsType::PartySlot4, 4},
                                     {ContentsType::PartySlot1, 3}};
    for (auto& s : steps)
        if (ContentsDataSet::IsContentsUnlock(s.type)) return s.cells;
    return 2;
}

// A party type added later counts as not a ground battle until it is listed here.
bool PartyDataSet::IsGroundBattle(PartyType type) {
    switch (type) {
        case PartyType::Arena:
        case PartyType::ArenaDefense:
        case PartyType::SoulDungeon:
        case PartyType::CaptainPromote:
        case PartyType::MagiciteMine:
        case PartyType::CaptainAwaken:
        case PartyType::IslandsBattle:
            return true;
        default:
            return false;
    }
}

// Weighs the heroes and the captain by the preset's two factors. Heroes of 100 and 200 with a
// factor of 1.5, and a captain of 50 with a factor of 2, give 450 + 100 = 550. An unknown preset
// gives zero; empty or unowned ids add nothing.
BBNumber PartyDataSet::GetBattlePower(const std::vector<int>& heroIdList, int captainPresetId) {
    auto preset = CaptainDataSet::GetPlayerPreset(captainPresetId);
    if (!preset) return BBNumber::Zero;
    BBNumber power = BBNumber::Zero;
    for (int id : heroIdList)
        if (auto hero = id != 0 ? HeroDataSet::getHero(id) : nullptr)
            power = power + hero->battle_power * preset->battlePowerForHero;
    if (auto captain = PlayerDataSet::GetPlayerCaptain())
        power = power + captain->battle_power * preset->battlePowerForCaptain;
    return power;
}

BBNumber PartyDataSet::GetBattlePower(PartyType type) {
    auto party = GetParty(type);
    return GetBattlePower(party->heroIdList(), party->captain_preset_id);
}

// Each level is divided by 20 and cut down on its own before adding: heroes at 39 and 45 give 1 +
// 2 = 3, not 84 / 20 = 4. A captain at 60 then adds 3, for 6 in all.
int PartyDataSet::GetPartyEnhanceValue(const std::vector<int>& heroIdList) {
    int value = 0;
    for (int id : heroIdList)
        if (auto hero = id != 0 ? HeroDataSet::getHero(id) : nullptr) value += hero->GetApplyLevel() / 20;
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return value + (captain ? captain->GetCaptainLevel(PartyType::None) / 20 : 0);
}

int PartyDataSet::GetPartyEnhanceValue(PartyType type) {
    // Here each level is the one the content fights at: level 1 where a content evens the heroes out.
    int value = 0;
    for (auto& hero : GetPartyHeroList(type))
        if (hero && hero->hero_id != 0) value += hero->GetHeroLevel(type) / 20;  // blank places count nothing
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return value + (captain ? captain->GetCaptainLevel(type) / 20 : 0);
}

BBNumber PartyDataSet::GetPartyEnhanceEffectValue(PartyType type) {
    return GetPartyEnhanceEffectValue(GetPartyEnhanceValue(type));
}

BBNumber PartyDataSet::GetPartyEnhanceEffectValue(int partyEnhanceValue) {
    // A percentage that compounds by 5% a point: 0 gives 100, and 2 gives 1.05 * 1.05 * 100 =
    // 110.25.
    return BBNumber::Pow(BBNumber(1.05), partyEnhanceValue) * 100;
}

std::string PartyDataSet::GetBattlePowerStr(const BBNumber& battlePower) {
    // The sprite tag needs a label that draws rich text; a plain one would show it as letters.
    return "<sprite name=\"icon_battle\"> " + battlePower.toBattlePowerString();
}

std::string PartyDataSet::GetPartyTypeStatNameStr(PartyType type) {
    // The enum's number is part of the text key, so a type with value 3 reads PARTY.STAT_NAME_3.
    // Renumbering PartyType would point types at other texts.
    return Locale::get(Locale::format("PARTY.STAT_NAME_{0}", {std::to_string(static_cast<int>(type))}));
}

}  // namespace features
