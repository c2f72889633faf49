/*
 * Keeps the arena's state in static members and turns server replies into the typed records that
 * its screens and battles read. initModel has to come first, because player and season records
 * look up their league in its table while they are being parsed. The reply setters then fill the
 * player, season, candidates and histories, and several of them keep what they hold when given the
 * wrong kind of JSON. A fight runs through SetBattleEnemyInfo, which stores the opponent's
 * snapshot, and then MakeEnemyInfoList, which turns that snapshot into battle units.
 */
#include "features/social/arena/data/ArenaDataSet.h"

#include <fmt/format.h>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/corvane/data/ResearchTables.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/data/EquipmentTables.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::ZUtil;

namespace {

bool present(const Json& r, const char* key) { return r.isObject() && r.contains(key) && !r[key].isNull(); }

// A missing, null or non-array value gives an empty list, so the caller cannot tell it from an
// array without rows. Use this for parts a reply may leave out, and required for those it may not.
template <class T>
std::vector<Ref<T>> listOf(const Json& r, const char* key) {
    return present(r, key) && r[key].isArray() ? Bean::makeBeanList<T>(r[key]) : std::vector<Ref<T>>{};
}

// Fails with the key's name in the message instead of returning an empty record.
// ArenaLogic::AfterStart catches that error and treats the start as refused.
template <class T>
Ref<T> required(const Json& r, const char* key) {
    if (!present(r, key) || !r[key].isObject()) engine::fail(std::string("an arena start reply lacks \"") + key + "\"");
    return Bean::makeBean<T>(r[key]);
}

}  // namespace

void ArenaDataSet::initModel(const Json& json) {
    // Accepts both shapes: the tables wrapped in "arena_model_set", or the set itself as the
    // top-level object.
    Json set = present(json, "arena_model_set") ? json["arena_model_set"] : json;
    // Without a settings row the defaults of ArenaConstModel apply, such as a top league starting
    // at tier 6 and a ticket cap of 0, so the pointer is set either way.
    arenaConstModel = present(set, "arena_const_model") ? Bean::makeBean<ArenaConstModel>(set["arena_const_model"])
                                                        : engine::makeRef<ArenaConstModel>();
    // Emptied first so that a league absent from the new table does not linger from the old one.
    arenaLeagueModelDict.clear();
    for (auto& row : listOf<ArenaLeagueModel>(set, "arena_league_model")) arenaLeagueModelDict.set(row->id, row);
    // A new table set starts the player's arena state afresh.
    ClearPlayerSessionData();
}

void ArenaDataSet::ClearPlayerSessionData() {
    playerArena = nullptr;
    arenaSeason = nullptr;
    battleHistoryAttackList.clear();
    battleHistoryDefenseList.clear();
    TargetInfoDic.clear();
    prevArenaLeagueId = prevArenaScore = 0;
    battleReward = nullptr;
    prevSeasonData.reset();
    enemyCaptainData.reset();
}

void ArenaDataSet::setPlayerArena(const Json& json) {
    if (json.isObject()) playerArena = Bean::makeBean<PlayerArena>(json);
}

void ArenaDataSet::setSignInPlayerArena(const Json& json) {
    playerArena = json.isObject() ? Bean::makeBean<PlayerArena>(json) : nullptr;
}

void ArenaDataSet::setArenaSeason(const Json& json) {
    if (json.isObject()) arenaSeason = Bean::makeBean<ArenaSeason>(json);
}

// Each part that is absent or of the wrong kind is replaced by a default object or an empty list.
// The stored candidate is therefore complete in structure even when the reply holds only its arena
// row.
void ArenaDataSet::SetTargetInfo(int slot, const Json& arena, const Json& party, const Json& captain,
                                 const Json& heroes) {
    auto row = arena.isObject() ? Bean::makeBean<PlayerArena>(arena) : engine::makeRef<PlayerArena>();
    auto view = engine::makeRef<PartyView>();
    // An empty object is parsed rather than skipped, because it is setdata that lays out the empty
    // party places.
    view->setdata(party.isObject() ? party : Json::parse("{}"));
    auto leader = captain.isObject() ? Bean::makeBean<PlayerCaptain>(captain) : engine::makeRef<PlayerCaptain>();
    auto list = heroes.isArray() ? Bean::makeBeanList<Hero>(heroes) : std::vector<Ref<Hero>>{};
    TargetInfoDic.set(slot, ArenaTargetInfo(*row, view, leader, std::move(list)));
}

// Arena, captain, preset, party and heroes must be there, while traits, relics, equipment and the
// other lists may be missing and are then empty. Every part is parsed before battleEnemyInfo is
// assigned, so a failure on a required part leaves the previous snapshot whole.
void ArenaDataSet::SetBattleEnemyInfo(const Json& r) {
    auto arena = required<PlayerArena>(r, "target_arena");
    auto captain = required<PlayerCaptain>(r, "target_captain");
    auto preset = required<PlayerCaptainPreset>(r, "target_captain_preset");
    auto traits = listOf<PlayerCaptainTrait>(r, "target_captain_trait");
    auto party = required<Party>(r, "target_party");
    // Only a missing or non-array value fails here; an empty array passes and gives an opponent
    // without heroes.
    if (!present(r, "target_hero") || !r["target_hero"].isArray()) engine::fail("an arena start reply lacks heroes");
    auto heroes = Bean::makeBeanList<Hero>(r["target_hero"]);
    auto relics = listOf<PlayerRelic>(r, "target_relic");
    battleEnemyInfo = ArenaBattleEnemyInfo(arena, captain, preset, std::move(traits), party, std::move(heroes),
                                           listOf<PlayerEquipment>(r, "target_player_equipment"),
                                           listOf<PlayerCarryingEffect>(r, "target_carrying_effect"),
                                           listOf<PlayerTraining>(r, "target_training"),
                                           listOf<CaptainEquipment>(r, "target_captain_equipment"),
                                           listOf<PlayerEquipmentCollection>(r, "target_equipment_collection"),
                                           std::move(relics), listOf<PlayerEmblem>(r, "target_emblem"));
    // Finds the offered candidate that is being fought and keeps a copy apart from the slots,
    // since the reply that ends the battle may put new candidates into them.
    for (auto& [slot, target] : TargetInfoDic)
        if (target.playerId == arena->player_id) battleEnemyTargetInfo = target;
}

void ArenaDataSet::SetTestBattleEnemyInfo(const TestPlayerData& test) { battleEnemyInfo = ArenaBattleEnemyInfo(test); }

void ArenaDataSet::SetBattleHistoryAttackList(const Json& array) {
    if (array.isArray()) battleHistoryAttackList = Bean::makeBeanList<ArenaBattleHistory>(array);
}

void ArenaDataSet::SetBattleHistoryDefenseList(const Json& array) {
    if (array.isArray()) battleHistoryDefenseList = Bean::makeBeanList<ArenaBattleHistory>(array);
}

void ArenaDataSet::UpdateBattleHistoryAttack(const Json& json) {
    if (!json.isObject()) return;
    // Dropping the last entry before the insert keeps a full list at ten: ten become nine, then
    // ten again with the new one in front.
    if (battleHistoryAttackList.size() == MAX_HISTORY) battleHistoryAttackList.pop_back();
    battleHistoryAttackList.insert(battleHistoryAttackList.begin(), Bean::makeBean<ArenaBattleHistory>(json));
}

void ArenaDataSet::SetPrevSeasonData(const Json& reply) {
    if (!present(reply, "prev_season_snapshot") || !reply["prev_season_snapshot"].isObject()) {
        prevSeasonData.reset();
        return;
    }
    auto snapshot = Bean::makeBean<PlayerArenaSnapshot>(reply["prev_season_snapshot"]);
    prevSeasonData =
        std::make_shared<ArenaPrevSeasonData>(snapshot, listOf<ArenaSeasonHistory>(reply, "season_history"));
}

std::vector<Ref<ArenaLeagueModel>> ArenaDataSet::getArenaLeagueModelList() {
    std::vector<Ref<ArenaLeagueModel>> out;
    for (auto& [id, row] : arenaLeagueModelDict) out.push_back(row);
    return out;
}

// Compares the league's tier, not its id: with start_top_league at 6, tier 5 gives false and tiers
// 6 and 7 give true. An unknown league, or settings not yet loaded, also gives false.
bool ArenaDataSet::isTopLeague(int leagueId) {
    auto row = GetArenaLeagueModel(leagueId);
    return row && arenaConstModel && row->league >= arenaConstModel->start_top_league;
}

// Zero and negative scores show a dash beside the icon instead of a number.
std::string ArenaDataSet::GetScoreStr(int score) {
    return fmt::format("<sprite name=\"icon_resultitem_602_s\"> {}", score < 1 ? "-" : ZUtil::commaNotation(score));
}

engine::SpriteRef ArenaDataSet::GetLeagueIcon(int leagueId) {
    // Without a league (no standing yet) there is no icon to ask for.
    if (!GetArenaLeagueModel(leagueId)) return nullptr;
    // The sprite name comes from the league id, so league 3 asks for "icon_arena_league_3"; the
    // table's own icon field is not used.
    return ResourceManager::getSpriteFromAtlas(AtlasName::BASE_POINT, fmt::format("icon_arena_league_{}", leagueId));
}

void ArenaDataSet::ShowLeagueIcon(engine::Image& image, int leagueId) {
    auto icon = GetLeagueIcon(leagueId);
    image.setSprite(icon);
    // Set on both outcomes, so an image hidden for a player without a league comes back when it is
    // reused for one who has a league.
    image.gameObject().setActive(static_cast<bool>(icon));
}

std::string ArenaDataSet::GetLeagueName(int leagueId) {
    return foundation::Locale::get(fmt::format("ARENA.LEAGUE_{}", leagueId));
}

// Relies on the attack list running from newest to oldest, which UpdateBattleHistoryAttack keeps
// up by inserting at the front. Defenses are not considered.
Ref<ArenaBattleHistory> ArenaDataSet::GetRecentBattleHistory() {
    return battleHistoryAttackList.empty() ? nullptr : battleHistoryAttackList.front();
}

ArenaTargetInfo ArenaDataSet::GetTargetInfo(int slot) { return TargetInfoDic.get(slot, ArenaTargetInfo()); }

std::vector<Ref<Hero>> ArenaDataSet::getEnemyPartyHeroList() {
    std::vector<Ref<Hero>> out;
    auto& party = battleEnemyInfo.party;
    // Places are numbered from 1, and each adds exactly one entry, so index i of the result is
    // always place i + 1. MakeEnemyInfoList depends on this.
    for (int slot = 1; slot <= PartyDataSet::MAX_PARTY; ++slot)
        out.push_back(battleEnemyInfo.GetHero(party ? party->heroMap[slot] : 0));
    return out;
}

// The captain is the first unit and the heroes follow in party order. Without a captain or preset
// the list is empty, so callers must be ready for a battle with no units.
std::vector<std::shared_ptr<CombatUnitInfo>> ArenaDataSet::MakeEnemyInfoList() {
    std::vector<std::shared_ptr<CombatUnitInfo>> out;
    auto& e = battleEnemyInfo;
    if (!e.playerCaptain || !e.captainPreset) {
        foundation::Log::e("[ArenaDataSet] no opponent snapshot to fight");
        return out;
    }
    auto heroes = getEnemyPartyHeroList();
    enemyCaptainData = std::make_shared<CaptainCombatData>(e.playerCaptain, e.captainPreset, e.captainTraitList);
    out.push_back(enemyCaptainData->MakeUnitInfo(e.playerCaptain->GetCaptainLevel(PartyType::Arena),
                                                 CombatUnitType::enemy_captain));
    for (size_t i = 0; i < heroes.size(); ++i) {
        auto& hero = heroes[i];
        // Skipping does not shift the places of the others: heroes in places 1 and 3 give three
        // units with the captain, and the second hero still stands in place 3.
        if (!hero || hero->hero_id == 0 || !hero->heroModel()) continue;
        out.push_back(HeroRecords::PlayerHero(*hero, hero->GetEnemyHeroLevel(PartyType::Arena), e.playerCaptain->grade,
                                              CombatUnitType::enemy_hero, static_cast<int>(i) + 1, false));
    }
    return out;
}

}  // namespace features
