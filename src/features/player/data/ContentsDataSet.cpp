/*
 * Holds the game's static content tables (contents, tutorials, cutscenes, help, external links)
 * together with the player's own progress through them, and answers whether a feature is open,
 * what to say while it is locked, and how it is named and drawn. initModel fills the tables and
 * drops the player's progress, so SetPlayerContents has to follow it before questions about the
 * player give real answers. SetPlayerContents compares the new progress with the old to find what
 * has just opened. The unlock queries join a table row with that progress, and relationship
 * unlocks are also judged on the spot from the current level. State is static and shared by all
 * callers; reset puts it back to its starting values.
 */
#include "features/player/data/ContentsDataSet.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "features/companions/data/PetDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/CSVReader.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using engine::Ref;
using foundation::Bean;
using foundation::CSave;
using foundation::Locale;
using foundation::ZUtil;
using C = ContentsType;

namespace {

// Gives null for a missing key instead of inserting an empty entry, as the map's own operator[]
// would do. T comes first because it cannot be deduced and is named at the call.
template <class T, class Map>
Ref<T> find(const Map& m, const typename Map::key_type& k) {
    auto it = m.find(k);
    return it == m.end() ? nullptr : it->second;
}

bool holds(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

/// The account's relationship level.
int relationshipLevel() { return CollectionDataSet::GetRelationshipLevel(); }

std::string grouped(int v) { return ZUtil::commaNotation(v); }

}  // namespace

// Runs the base reader first, because the later steps work on fields it has filled. The row's raw
// is_active is then overwritten with the version-checked result, so the rest of the code can test
// the field alone.
void ContentsModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The objective matters to guide unlocks only; on any other row it comes empty and reads as the guide count,
    // with the enumeration reader's warning as for any name it cannot read.
    std::optional<std::string> objective;
    // A missing cell, a null or a number is treated alike: the objective stays unset and the
    // reader below falls back to GuideCount.
    if (json.isObject() && json.contains("unlock_objective") && json["unlock_objective"].isText())
        objective = json["unlock_objective"].asText();
    unlock_objective =
        objective ? foundation::ZUtil::stringToEnum(*objective, MissionObjective::GuideCount)
                  : foundation::ZUtil::stringToEnum<MissionObjective>(std::nullopt, MissionObjective::GuideCount);
    is_active = isActive();
}

// A version limit can only switch a row off: one whose table flag is false stays inactive however
// new the client is. An empty limit means that the flag alone decides.
bool ContentsModel::isActive() const {
    if (limit_version.empty() || checkVersion(clientVersion, limit_version)) return is_active;
    return false;
}

// True when the client is at least as new as the limit. Parts are compared as numbers from left to
// right, so "1.10.0" passes a limit of "1.9.5" because 10 > 9, where a comparison of text would
// fail it.
bool ContentsModel::checkVersion(const std::string& clientVersion, const std::string& limitVersion) {
    auto parts = [](const std::string& v) {
        std::vector<long long> out;
        std::stringstream s(v);
        std::string piece;
        while (std::getline(s, piece, '.')) {
            long long n = 0;
            // Leading digits still count: "5b" reads as 5, while "b5" leaves n at 0.
            std::from_chars(piece.data(), piece.data() + piece.size(), n);  // a malformed part counts as 0
            out.push_back(n);
        }
        out.resize(3, 0);
        return out;
    };
    auto c = parts(clientVersion), l = parts(limitVersion);
    for (int i = 0; i < 3; ++i)
        if (c[i] != l[i]) return c[i] > l[i];
    // All three parts are equal, and the limit version itself is allowed.
    return true;
}

// Splits on blanks, not commas: "3 7x 12" gives 3 and 12, while "4,5" is one malformed piece and
// gives nothing. Absent text gives an empty list. Order and duplicates are kept.
std::vector<int> PlayerContents::parseList(const std::optional<std::string>& text) {
    std::vector<int> out;
    if (!text) return out;
    std::stringstream s(*text);
    std::string piece;
    while (s >> piece) {
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The end check rejects pieces with trailing characters, which from_chars alone would
        // accept as a number; the error check rejects pieces without digits and values too large
        // for an int.
        if (ec == std::errc() && end == piece.data() + piece.size()) out.push_back(v);  // a malformed one is skipped
    }
    return out;
}

void PlayerContents::setdata(const Json& json) {
    Bean::setdata(json);
    contentsList = parseList(GetJsonText(json, "contents_list"));
    tutorialList = parseList(GetJsonText(json, "tutorial_list"));
    cutsceneList = parseList(GetJsonText(json, "cutscene_list"));
}

bool PlayerContents::IsShowCutscene(int id) const { return holds(cutsceneList, id); }

// The order matters to callers that show or walk the list. It also limits which contents have a
// saved visited mark: initModel restores marks for these entries and UpdateWorldmapContentsAccess
// ignores others.
const std::vector<ContentsType>& ContentsDataSet::WORLDMAP_CONTENTS_LIST() {
    static const std::vector<C> list{
        C::Wasteland, C::CaptainPromoteBattle, C::Arena,        C::SoulDungeon,         C::Tower, C::FlyIsland,
        C::Raid,      C::StarryCoast,          C::MagiciteMine, C::CaptainAwakenBattle, C::Farm,  C::Islands};
    return list;
}

// Clears memory only. The visited marks and the tutorial stage written through CSave stay stored,
// and the marks come back with the next initModel.
void ContentsDataSet::reset() {
    _modelDic.clear();
    _modelRows.clear();
    _tutorialModelDic.clear();
    _tutorialList.clear();
    s_tutorialStageDict.clear();
    _tutorialStageRows.clear();
    s_dialogueModelDic.clear();
    _cutsceneModelDic.clear();
    _cutsceneList.clear();
    _cutsceneDialogueModelDic.clear();
    _cutsceneSelectModelDic.clear();
    _cutsceneDirectionModelDic.clear();
    _helpModelDic.clear();
    _helpModelList.clear();
    _externalSourceDic.clear();
    s_curStageIdx = 1;
    s_tutorialStageList.clear();
    _worldMapContentsAccessDic.clear();
    _today = 1;
    _playerContents = nullptr;
    _newOpenContentsList.clear();
    playCutsceneId = CUTSCENE_NONE;
    isReplay = false;
    playTutorialId = 0;
}

// Rebuilds every table from the one set. Lists keep the rows in table order for searches by range
// or stage, while the maps share the same row objects for lookup by key; when a key repeats, the
// map keeps the later row.
void ContentsDataSet::initModel(const Json& json) {
    Json set = json.at("contents_model_set");
    _modelRows = Bean::makeBeanList<ContentsModel>(set.at("model"));
    _modelDic.clear();
    for (auto& row : _modelRows) _modelDic[row->contentsType()] = row;
    _tutorialList = Bean::makeBeanList<TutorialModel>(set.at("tutorial"));
    _tutorialModelDic.clear();
    s_tutorialStageList.clear();
    for (auto& row : _tutorialList) {
        _tutorialModelDic[row->id] = row;
        // Stage 0 marks a tutorial bound to no stage; leaving it out makes IsTutorialStage(0)
        // false.
        if (row->stage != 0) s_tutorialStageList.push_back(row->stage);
    }
    s_dialogueModelDic.clear();
    // One tutorial has many dialogue rows, so they are grouped under its id and keep their table
    // order within the group.
    for (auto& row : Bean::makeBeanList<TutorialDialogueModel>(set.at("tutorial_dialogue")))
        s_dialogueModelDic[row->tutorial_id].push_back(row);
    _tutorialStageRows = Bean::makeBeanList<TutorialStageModel>(set.at("tutorial_stage"));
    s_tutorialStageDict.clear();
    for (auto& row : _tutorialStageRows) s_tutorialStageDict[row->id] = row;
    _cutsceneList = Bean::makeBeanList<CutsceneModel>(set.at("cutscene"));
    _cutsceneModelDic.clear();
    for (auto& row : _cutsceneList) _cutsceneModelDic[row->id] = row;
    setDialogueModelData(set.at("cutscene_dialogue"));
    setDialogueSelectModelData(set.at("cutscene_dialogue_select"));
    setDialogueDirectionModelData(set.at("cutscene_dialogue_direction"));
    // The visited marks are read from the save once, here; afterwards IsWorldmapContentsAccess
    // looks only at the map. The key is the prefix plus the enumeration name, so renaming an
    // enumerator loses its stored mark.
    for (C c : WORLDMAP_CONTENTS_LIST())
        _worldMapContentsAccessDic[c] = CSave::GetBool(WORLDMAP_CONTENTS_ACCESS_KEY + engine::enumName(c), false);
    _helpModelList = Bean::makeBeanList<HelpModel>(set.at("help"));
    _helpModelDic.clear();
    for (auto& row : _helpModelList) _helpModelDic[row->id] = row;
    _externalSourceDic.clear();
    // Two-level map: the id, then the language, leads to the link. A later row with the same id
    // and language replaces the earlier link.
    for (auto& row : Bean::makeBeanList<ExternalSourceModel>(set.at("external_source")))
        _externalSourceDic[row->id][row->language] = row->link;
    // The next SetPlayerContents therefore counts as a first one, and contents the player already
    // had are not reported as newly opened.
    _playerContents = nullptr;
}

void ContentsDataSet::setDialogueModelData(const Json& array) {
    _cutsceneDialogueModelDic.clear();
    for (auto& row : Bean::makeBeanList<DialogueModel>(array)) _cutsceneDialogueModelDic[row->chapter].push_back(row);
}

// Choices are keyed by chapter and dialogue together, so the same dialogue id may appear in two
// chapters without mixing their choices.
void ContentsDataSet::setDialogueSelectModelData(const Json& array) {
    _cutsceneSelectModelDic.clear();
    for (auto& row : Bean::makeBeanList<DialogueSelectModel>(array))
        _cutsceneSelectModelDic[{row->chapter, row->dialogue_id}].push_back(row);
}

void ContentsDataSet::setDialogueDirectionModelData(const Json& array) {
    _cutsceneDirectionModelDic.clear();
    for (auto& row : Bean::makeBeanList<DialogueDirectionModel>(array)) _cutsceneDirectionModelDic[row->id] = row;
}

// Replaces the whole dialogue table with the file's rows, through the same setter as initModel. An
// empty name leaves the loaded table as it is.
void ContentsDataSet::loadDialogueModel(const std::string& filename) {
    if (!filename.empty()) setDialogueModelData(foundation::CSVReader::readTSV(filename, 3));
}

void ContentsDataSet::loadDialogueSelectModel(const std::string& filename) {
    if (!filename.empty()) setDialogueSelectModelData(foundation::CSVReader::readTSV(filename, 3));
}

void ContentsDataSet::loadDialogueDirectionModel(const std::string& filename) {
    if (!filename.empty()) setDialogueDirectionModelData(foundation::CSVReader::readTSV(filename, 3));
}

// Absent or null JSON keeps the progress already held, so a reply without this block does no harm.
// Otherwise the object is replaced whole, not merged. For example, going from contents {3, 5} to
// {3, 5, 9} makes 9 the newly opened one.
void ContentsDataSet::SetPlayerContents(const Json& json, bool isUpdateNewOpenContents) {
    if (json.isAbsent() || json.isNull()) return;
    // Copied before the replacement below, since the comparison needs the previous ids.
    std::vector<int> old = _playerContents ? _playerContents->contentsList : std::vector<int>{};
    bool had = static_cast<bool>(_playerContents);
    _playerContents = Bean::makeBean<features::PlayerContents>(json);
    // The first progress after a load has nothing to compare with, and everything in it would look
    // new. Without the flag the earlier list of new contents is left standing, not emptied.
    if (had && isUpdateNewOpenContents) {
        _newOpenContentsList.clear();
        for (int id : _playerContents->contentsList) {
            if (holds(old, id)) continue;
            // An id without a table row is left out of the list, yet it still counts as opened for
            // the message below.
            if (auto row = GetContentsModel(id)) _newOpenContentsList.push_back(row->contentsType());
        }
    }
    // What has just opened loses its padlock on every screen that shows one, also on the screens open now.
    bool opened = had && std::any_of(_playerContents->contentsList.begin(), _playerContents->contentsList.end(),
                                     [&](int id) { return !holds(old, id); });
    // Sent after the new progress is stored, so listeners that query the unlock state see the new
    // one. It goes out even when the caller asked not to update the list of new contents.
    if (opened) foundation::MM::pub(foundation::MMKey::TutorialUpdate);
}

void ContentsDataSet::SetServerToday(const std::string& value) {
    _today = foundation::TimeControl::serverToClientDayOfWeek(value);
}

Ref<ContentsModel> ContentsDataSet::GetContentsModel(ContentsType t) { return find<ContentsModel>(_modelDic, t); }

// Searches by the row's id, which is what the player's contents list holds, and not by the
// ContentsType value that the other overload takes. Casting a type to int would pick this overload
// and search for the wrong thing.
Ref<ContentsModel> ContentsDataSet::GetContentsModel(int contentsId) {
    for (auto& row : _modelRows)
        if (row->id == contentsId) return row;
    return nullptr;
}

// False for rows of any other unlock type, so callers may pass any row. Reaching the value exactly
// is enough: level 5 satisfies an unlock value of 5.
bool ContentsDataSet::IsRelationshipUnlockSatisfied(const ContentsModel& row) {
    return row.unlockType() == UnlockType::Relationship && relationshipLevel() >= row.unlock_value;
}

// An inactive row is locked even if the player's list names it. For active rows the list decides
// first; a relationship row also opens as soon as the level is reached, before the list has caught
// up.
bool ContentsDataSet::IsContentsUnlock(ContentsType t) {
    auto row = GetContentsModel(t);
    if (!row || !row->is_active) return false;
    if (_playerContents && holds(_playerContents->contentsList, row->id)) return true;
    return IsRelationshipUnlockSatisfied(*row);
}

// Looks at the player's list alone, ignoring both is_active and the relationship level. It can
// therefore differ from IsContentsUnlock in either direction.
bool ContentsDataSet::IsContentsOpenedOnServer(ContentsType t) {
    auto row = GetContentsModel(t);
    return row && _playerContents && holds(_playerContents->contentsList, row->id);
}

// True while some active relationship content is open by level here but still missing from the
// player's list, or while there is no list at all and such a content exists.
bool ContentsDataSet::HasUnsyncedRelationshipContents() {
    for (auto& row : _modelRows) {
        if (!row->is_active || row->unlockType() != UnlockType::Relationship || !IsRelationshipUnlockSatisfied(*row))
            continue;
        if (!_playerContents || !holds(_playerContents->contentsList, row->id)) return true;
    }
    return false;
}

// Takes the values above oldLevel up to and including newLevel: going from 4 to 7 returns unlocks
// at 5 and 7, but not one at 4, which was open already. A negative old level, an unchanged one or
// a drop gives an empty list.
std::vector<ContentsType> ContentsDataSet::GetNewlyUnlockedRelationshipContents(int oldLevel, int newLevel) {
    std::vector<C> out;
    if (oldLevel >= newLevel || oldLevel < 0) return out;
    for (auto& row : _modelRows)
        if (row->is_active && row->unlockType() == UnlockType::Relationship && oldLevel < row->unlock_value &&
            row->unlock_value <= newLevel)
            out.push_back(row->contentsType());
    return out;
}

std::vector<ContentsType> ContentsDataSet::GetNewSpecialContentsOpenList() {
    std::vector<C> out;
    for (C c : _newOpenContentsList)
        if (IsSpecialOpenContent(c)) out.push_back(c);
    return out;
}

bool ContentsDataSet::IsSpecialOpenContent(ContentsType t) {
    auto row = GetContentsModel(t);
    return row && row->is_special;
}

// Returns the raw unlock value whatever the unlock type, so it may be a stage or a relationship
// level as well as a captain level. NONE and a type without a row give 0.
int ContentsDataSet::GetContentsUnlockLevel(ContentsType t) {
    auto row = t == C::NONE ? nullptr : GetContentsModel(t);
    return row ? row->unlock_value : 0;
}

// Does not consult the player's contents list: the row must be active, the unlock time reached and
// the player's level high enough. Without a loaded player it is false.
bool ContentsDataSet::IsLevelTowerUnlock() {
    auto row = GetContentsModel(C::LevelTower);
    if (!row || !row->is_active) return false;
    if (!LevelTowerDataSet::IsUnlockTimeReached()) return false;
    auto player = PlayerDataSet::getPlayer();
    return player && player->level >= row->unlock_value;
}

// Relies on Corvane1 to Corvane4 having consecutive values: ship 3 maps to Corvane1 + 2. Other
// ship ids have no contents row of this kind and give false.
bool ContentsDataSet::GetCorvaneIsActive(int shipId) {
    if (shipId < 1 || shipId > 4) return false;
    auto row = GetContentsModel(static_cast<C>(static_cast<int>(C::Corvane1) + shipId - 1));
    return row && row->is_active;
}

// Checks run from general to specific: no row gives an empty text, an inactive row the update
// notice, and only then does the unlock type choose the sentence.
std::string ContentsDataSet::GetLockToastMessage(ContentsType t) {
    auto row = GetContentsModel(t);
    if (!row) return "";
    if (!row->is_active) return Locale::get("COMMON.UPDATE_NOTICE");
    auto player = PlayerDataSet::getPlayer();
    // Above level 3 this content shows the guide text whatever its table row says; at level 3 or
    // below, or without a player, the row's own unlock type decides.
    if (t == C::FlyIsland && player && player->level > 3) return Locale::get("CONTENTS.GUIDE_LOCKED");
    std::string value = grouped(row->unlock_value);
    switch (row->unlockType()) {
        case UnlockType::Level:
            return Locale::getValue("CONTENTS.CAPTAIN_LEVEL_LOCKED", {value});
        case UnlockType::Stage:
            return Locale::getValue("WORLDMAP.LOCK_MESSAGE", {value});
        case UnlockType::Guide:
            return Locale::get("CONTENTS.GUIDE_LOCKED");
        case UnlockType::Relationship:
            return Locale::getValue("CONTENTS.RELATIONSHIP_LEVEL_LOCKED", {value});
        case UnlockType::CaptainPromote:
            return "";
    }
    return "";
}

// The toast is a hook set from outside; while it is unset, the call does nothing.
void ContentsDataSet::PlayToastContentsUnlock(ContentsType t) {
    if (playToast) playToast(GetLockToastMessage(t));
}

// Made for use as a guard: true lets the caller go on, false means that the lock message has
// already been passed to the toast. NONE stands for no requirement and passes.
bool ContentsDataSet::UnlockedOrToast(ContentsType t) {
    if (t == ContentsType::NONE || IsContentsUnlock(t)) return true;
    PlayToastContentsUnlock(t);
    return false;
}

// The label counterpart of GetLockToastMessage, with its own texts. Guide and captain promotion
// unlocks have no label here and give an empty string.
std::string ContentsDataSet::GetLockMessage(ContentsType t) {
    auto row = GetContentsModel(t);
    if (!row) return "";
    if (!row->is_active) return Locale::get("COMMON.UNABLE_NOT_READY");
    std::string value = grouped(row->unlock_value);
    switch (row->unlockType()) {
        case UnlockType::Level:
            return Locale::getValue("COMMON.CAPTAIN_LEVEL", {value});
        case UnlockType::Stage:
            return Locale::getValue("WORLDMAP.LOCKED", {value});
        case UnlockType::Relationship:
            return Locale::getValue("CONTENTS.RELATIONSHIP_LEVEL", {value});
        default:
            return "";
    }
}

// Ships 1 to 4 take their condition from the contents table. One without a row there, like any
// other ship id, falls through to the acquire type in the ship table; an unknown ship gives an
// empty text.
std::string ContentsDataSet::GetCorvaneAcquireDesc(int shipId) {
    if (shipId >= 1 && shipId <= 4) {
        if (auto row = GetContentsModel(static_cast<C>(static_cast<int>(C::Corvane1) + shipId - 1))) {
            if (!row->is_active) return Locale::get("COMMON.UPDATE_NOTICE");
            return Locale::getValue("CORVANE.ACQUIRE_CONDITION_1", {grouped(row->unlock_value)});
        }
    }
    auto ship = CorvaneDataSet::getCorvaneModel(shipId);
    if (!ship) return "";
    switch (ship->acquireType) {
        case CorvaneModel::AcquireType::CaptainLevel:
            return Locale::getValue("CORVANE.ACQUIRE_CONDITION_1", {grouped(ship->acquire_value)});
        case CorvaneModel::AcquireType::Store:
            return Locale::get("CORVANE.ACQUIRE_CONDITION_2");
        case CorvaneModel::AcquireType::Event:
            return Locale::get("CORVANE.ACQUIRE_CONDITION_3");
        default:
            return "";
    }
}

namespace {
// Text keys and icon name of one content. A null desc or icon means it has none; the two defaults
// are handed to the locale lookup along with the key where they are set.
struct ContentText {
    const char* name;
    const char* desc;
    const char* icon;
    const char* nameDefault = nullptr;
    const char* descDefault = nullptr;
};
const std::map<C, ContentText>& contentTexts() {
    static const std::map<C, ContentText> t{
        {C::Gacha, {"MAIN.RECRUIT", "CONTENTS.RECRUIT_DESC", nullptr}},
        {C::Alchemy, {"MAIN.ALCHEMY", "CONTENTS.ALCHEMY_DESC", "icon_contents_Alchemy"}},
        {C::FlyIsland, {"WORLDMAP.FLYISLAND", "CONTENTS.FLYISLAND_DESC", "Icon_WorldCont_Element3"}},
        {C::Arena, {"WORLDMAP.ARENA", "CONTENTS.ARENA_DESC", "Icon_WorldCont_Arena"}},
        {C::Raid, {"WORLDMAP.RAID", "CONTENTS.RAID_DESC", "Icon_WorldCont_Raid"}},
        {C::Tower, {"WORLDMAP.TOWER", "CONTENTS.TOWER_DESC", "Icon_WorldCont_Tower"}},
        {C::TowerInfinite, {"WORLDMAP.TOWER_INFINITE", "CONTENTS.TOWER_INFINITE_DESC", "Icon_WorldCont_TowerInfinite"}},
        {C::SoulDungeon, {"WORLDMAP.SOULDUNGEON", "CONTENTS.SOULDUNGEON_DESC", "Icon_WorldCont_Soul"}},
        {C::PartySlot1, {"FORMATION.PARTYSLOT_1", nullptr, nullptr}},
        {C::PartySlot3, {"FORMATION.PARTYSLOT_3", nullptr, nullptr}},
        {C::PartySlot4, {"FORMATION.PARTYSLOT_4", nullptr, nullptr}},
        {C::PartySlot5, {"FORMATION.PARTYSLOT_5", nullptr, nullptr}},
        {C::PartySlot6, {"FORMATION.PARTYSLOT_6", nullptr, nullptr}},
        {C::Guild, {"TAB.GUILD", "CONTENTS.GUILD_DESC", "icon_contents_guild"}},
        {C::AutoEnchant, {"CONTENTS.AUTOENCHANT", nullptr, nullptr}},
        {C::CaptainPromoteBattle, {"WORLDMAP.TEMPLE", "CONTENTS.TEMPLE_DESC", "Icon_WorldCont_TempleofThelma"}},
        {C::EngineTab, {"TAB.ENGINE", "CONTENTS.ENGINE_DESC", nullptr}},
        {C::EnchantTab, {"TAB.ENCHANT", "CONTENTS.ENCHANT_DESC", nullptr}},
        {C::CorvaneTab, {"TAB.CORVANE", "CONTENTS.CORVANE_DESC", nullptr}},
        {C::TarrantsTab, {"TAB.TARRANTS", "CONTENTS.TARRANTS_DESC", nullptr}},
        {C::Return, {"MAIN.RETURN", "CONTENTS.RETURN_DESC", nullptr}},
        {C::HeroDoza, {"CONTENTS.DOZA_TITLE", "CONTENTS.DOZA_DESC", "Icon_Contents_HeroDoza"}},
        {C::PartyEdit, {"MAIN.FORMATION", "CONTENTS.FORMATION_DESC", nullptr}},
        {C::Wasteland, {"WORLDMAP.WASTELAND", "CONTENTS.WASTELAND_DESC", "Icon_WorldCont_Wasteland"}},
        {C::StarryCoast, {"CONTENTS.COAST_TITLE", "CONTENTS.COAST_DESC", "Icon_WorldCont_StarryCoast"}},
        {C::MagiciteMine, {"WORLDMAP.MAGICITEMINE", "FORMATION.DESC_MAGICITEMINE", "Icon_WorldCont_MagiciteMine"}},
        {C::CaptainAwakenBattle,
         {"WORLDMAP.SANCTUARY_TITLE", "WORLDMAP.SANCTUARY_DESC", "Icon_WorldCont_TempleofThelma"}},
        {C::ComponentTab, {"TAB.CORVANE_COMPONENT", "CONTENTS.COMPONENT_DESC", nullptr}},
        {C::Pet, {"PET.TITLE", "PET.DESC", nullptr}},
        {C::AbyssDungeon, {"WORLDMAP.ABYSS", "CONTENTS.ABYSS_DESC", "Icon_WorldCont_Abyss"}},
        {C::Farm, {"Farm.WORLDMAP_NAME", "CONTENTS.FARM_DESC", "Icon_WorldCont_Farm"}},
        {C::GreatGiftShop,
         {"CONTENTS.GREAT_GIFT_SHOP", "CONTENTS.GREAT_GIFT_SHOP_DESC", "Icon_Contents_GreatGiftShop"}},
        {C::Collection, {"CONTENTS.COLLECTION_NAME", "CONTENTS.COLLECTION_DESC", "Icon_Contents_Collection"}},
        {C::Islands,
         {"WORLDMAP.ISLANDS", "CONTENTS.ISLANDS_DESC", "Icon_WorldCont_Island", "占岛",
          "占领岛屿，击败守卫，获得岛屿的资源产出"}},
        {C::LevelTower,
         {"WORLDMAP.LEVEL_TOWER", "CONTENTS.LEVEL_TOWER_DESC", "Icon_WorldCont_LevelTower", "巅峰试炼",
          "挑战巅峰试炼，获取奖励"}},
    };
    return t;
}
// Tests the numeric values 1 to 11, with Kitchen named apart because it lies outside that run.
// Renumbering the enumeration would change which contents take their names from the ship and room
// tables.
bool isShipOrFacility(C t) { return static_cast<int>(t) >= 1 && (static_cast<int>(t) <= 11 || t == C::Kitchen); }

/// The ship of the contents Corvane1 to Corvane4, or 0.
int shipOf(C t) {
    // Shifts the value so that Corvane1 gives 1 and Corvane4 gives 4. The value after Corvane4
    // gives 5, out of range, and becomes 0, which callers use as false.
    int v = static_cast<int>(t) - static_cast<int>(C::Corvane1) + 1;
    return v >= 1 && v <= 4 ? v : 0;
}

/// A ship's or a room's name, from the ship and room tables' texts.
std::string shipOrRoomName(C t) {
    if (int ship = shipOf(t)) return CorvaneDataSet::GetCorvaneName(ship);
    // Room types are tried one by one, as the room table maps from room to content and not back.
    for (int f = 1; f <= 8; ++f)
        if (FacilityDataSet::GetContentsType(static_cast<FacilityType>(f)) == t)
            return FacilityDataSet::GetFacilityName(static_cast<FacilityType>(f));
    return "";
}
}  // namespace

// Ships and rooms are settled first and never reach the text table. Any other content without an
// entry shows its enumeration name, so a missing text is visible rather than blank.
std::string ContentsDataSet::GetContentsName(ContentsType t) {
    if (isShipOrFacility(t)) return shipOrRoomName(t);
    auto it = contentTexts().find(t);
    if (it == contentTexts().end()) return engine::enumName(t);
    return it->second.nameDefault ? Locale::get(it->second.name, it->second.nameDefault) : Locale::get(it->second.name);
}

// Unlike the name, a missing description gives an empty string, and rooms get no special handling:
// they go through the text table like the rest.
std::string ContentsDataSet::GetContentsDesc(ContentsType t) {
    if (int ship = shipOf(t)) return CorvaneDataSet::GetCorvaneDesc(ship);
    auto it = contentTexts().find(t);
    if (it == contentTexts().end() || !it->second.desc) return "";
    return it->second.descDefault ? Locale::get(it->second.desc, it->second.descDefault) : Locale::get(it->second.desc);
}

// Ships and pets take their picture from their own data. For the others, an entry without an icon,
// or no entry at all, gives a default-constructed key.
foundation::SpriteKey ContentsDataSet::GetContentsIcon(ContentsType t) {
    if (int ship = shipOf(t)) return CorvaneDataSet::GetCorvaneThumbnailKey(ship);
    if (t == C::Pet) return PetDataSet::getPetIcon(1, 0);  // the first pet in its basic look
    auto it = contentTexts().find(t);
    if (it == contentTexts().end() || !it->second.icon) return {};
    return {foundation::AtlasName::BASE_POINT, it->second.icon};
}

// Updates the map and the save together, so the mark holds both for this session and after a
// restart. The key must be built as in initModel, or the mark would not be found again.
void ContentsDataSet::UpdateWorldmapContentsAccess(ContentsType t) {
    auto& list = WORLDMAP_CONTENTS_LIST();
    if (std::find(list.begin(), list.end(), t) == list.end()) return;
    _worldMapContentsAccessDic[t] = true;
    CSave::SetBool(WORLDMAP_CONTENTS_ACCESS_KEY + engine::enumName(t), true);
}

bool ContentsDataSet::IsWorldmapContentsAccess(ContentsType t) {
    auto it = _worldMapContentsAccessDic.find(t);
    return it != _worldMapContentsAccessDic.end() && it->second;
}

// True when some world map content is open but has not been visited yet; locked ones are passed
// over.
bool ContentsDataSet::IsExistContentsNotAccess() {
    for (C c : WORLDMAP_CONTENTS_LIST()) {
        if (!IsContentsUnlock(c)) continue;
        // Once the awakening battle is open, an unvisited promotion battle no longer counts, so it
        // cannot hold the result at true.
        if (c == C::CaptainPromoteBattle && IsContentsUnlock(C::CaptainAwakenBattle)) continue;
        if (!IsWorldmapContentsAccess(c)) return true;
    }
    return false;
}

Ref<TutorialModel> ContentsDataSet::GetTutorialModel(int id) { return find<TutorialModel>(_tutorialModelDic, id); }

// Returns the first row in table order. Asking for 0 would match a tutorial bound to no stage, so
// pass a real stage number.
Ref<TutorialModel> ContentsDataSet::GetTutorialModelWithStage(int stage) {
    for (auto& row : _tutorialList)
        if (row->stage == stage) return row;
    return nullptr;
}

std::vector<Ref<TutorialDialogueModel>> ContentsDataSet::GetTutorialDialogueList(int tutorialId) {
    auto it = s_dialogueModelDic.find(tutorialId);
    return it == s_dialogueModelDic.end() ? std::vector<Ref<TutorialDialogueModel>>{} : it->second;
}

bool ContentsDataSet::IsTutorialAlreadyView(int tutorialId) {
    return _playerContents && holds(_playerContents->tutorialList, tutorialId);
}

bool ContentsDataSet::IsTutorialStage(int stage) { return holds(s_tutorialStageList, stage); }

// The current index always changes in memory; isSave decides whether it also outlasts the session.
void ContentsDataSet::UpdateTutorialStage(int idx, bool isSave) {
    s_curStageIdx = idx;
    if (isSave) CSave::SetInt("player_tutorial_stage", idx);
}

Ref<TutorialStageModel> ContentsDataSet::GetTutorialStageModel() {
    return find<TutorialStageModel>(s_tutorialStageDict, 1);
}

// Both ends of a row's range belong to it: with rows 1 to 10 and 11 to 20, index 11 finds the
// second. An index outside all ranges is logged and answered with the row of id 1.
Ref<TutorialStageModel> ContentsDataSet::GetTutorialStageModel(int idx) {
    for (auto& row : _tutorialStageRows)
        if (row->start_idx <= idx && idx <= row->end_idx) return row;
    foundation::Log::e("Stage Idx [" + std::to_string(idx) +
                       "] is Invalid Idx. Force Moving to Stage 01. And Check this out");
    return GetTutorialStageModel();
}

// The data is built with the index asked for, even when the row came from the fallback.
Ref<StageData> ContentsDataSet::GetTutorialStageData(int idx) {
    return engine::makeRef<StageData>(*GetTutorialStageModel(idx), idx);
}

Ref<CutsceneModel> ContentsDataSet::GetCutsceneModel(int id) { return find<CutsceneModel>(_cutsceneModelDic, id); }

std::vector<Ref<DialogueModel>> ContentsDataSet::GetCutsceneDialogueModelList(int chapterId) {
    auto it = _cutsceneDialogueModelDic.find(chapterId);
    return it == _cutsceneDialogueModelDic.end() ? std::vector<Ref<DialogueModel>>{} : it->second;
}

// Dialogue ids are looked up within their chapter, so the chapter is needed to tell equal ids
// apart.
Ref<DialogueModel> ContentsDataSet::GetCutsceneDialogueModel(int chapterId, int id) {
    for (auto& row : GetCutsceneDialogueModelList(chapterId))
        if (row->id == id) return row;
    return nullptr;
}

std::vector<Ref<DialogueSelectModel>> ContentsDataSet::GetCutsceneSelectModelList(int chapterId, int dialogueId) {
    auto it = _cutsceneSelectModelDic.find({chapterId, dialogueId});
    return it == _cutsceneSelectModelDic.end() ? std::vector<Ref<DialogueSelectModel>>{} : it->second;
}

Ref<DialogueDirectionModel> ContentsDataSet::getDirectionModel(int id) {
    return find<DialogueDirectionModel>(_cutsceneDirectionModelDic, id);
}

bool ContentsDataSet::IsHaveSeenCutscene(int id) { return _playerContents && holds(_playerContents->cutsceneList, id); }

// Ids from the limit upwards follow the event unlock rule. Below it, progress counts rather than
// the list of seen cutscenes: with cutscene_id at 12, ids up to 12 can be replayed and 13 cannot.
bool ContentsDataSet::CanReplayCutscene(int id) {
    if (id >= STAGE_CUTSCENE_LIMIT_ID) return IsEventCutsceneUnlock(id);
    return _playerContents && _playerContents->cutscene_id >= id;
}

// The id is first put into the key, so 7 gives "CUTSCENE.TITLE_EP_7", and that key is then looked
// up in the current texts.
std::string ContentsDataSet::GetCutsceneTitle(int id) {
    return Locale::get(Locale::format("CUTSCENE.TITLE_EP_{0}", {std::to_string(id)}));
}

// Empty for an unknown cutscene and for one with stage 0, which has no stage to name in the unlock
// text.
std::string ContentsDataSet::GetCutsceneDesc(int id) {
    auto row = GetCutsceneModel(id);
    if (!row || row->stage == 0) return "";
    return Locale::getValue("CUTSCENE.UNLOCK_STORY_1", {grouped(row->stage)});
}

std::string ContentsDataSet::GetTutorialDialogueLocale(int tutorialId, int idx) {
    return Locale::get(Locale::format("TUTORIAL.DIALOGUE_{0}_{1}", {std::to_string(tutorialId), std::to_string(idx)}));
}

Ref<HelpModel> ContentsDataSet::GetHelpModel(int id) { return find<HelpModel>(_helpModelDic, id); }

std::vector<Ref<HelpModel>> ContentsDataSet::GetHelpModelList() { return _helpModelList; }

std::string ContentsDataSet::GetHelpImg(int id) {
    auto row = GetHelpModel(id);
    return row ? row->getBannerUrl() : std::string();
}

std::string ContentsDataSet::GetHelpLocale(int id, bool isTitle) {
    return Locale::get(Locale::format(isTitle ? "HELP.TITLE_{0}" : "HELP.DESC_{0}", {std::to_string(id)}));
}

std::map<std::string, std::string> ContentsDataSet::GetExternalSourceDic(int id) {
    auto it = _externalSourceDic.find(id);
    return it == _externalSourceDic.end() ? std::map<std::string, std::string>{} : it->second;
}

}  // namespace features
