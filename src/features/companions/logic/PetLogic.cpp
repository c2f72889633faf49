#include "features/companions/logic/PetLogic.h"

#include "features/companions/CompanionUtil.h"
#include "features/companions/data/PetDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"

using foundation::ServerOverlay;

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::Response;
using foundation::ResultItemUtil;

namespace {

/// The gained lines of a reply, applied and merged by target and id.
std::vector<foundation::ResultItemRef> gainedLines(const Json& r) {
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    return gained ? ResultItemUtil::MergeResultItemList(*gained) : std::vector<foundation::ResultItemRef>{};
}

}  // namespace

void PetLogic::reset() {
    _levelUpCb = _buyCb = _dungeonPageCb = _dungeonBattleStartCb = _dungeonBattleFailCb = _dungeonBattleEndCb = nullptr;
}

namespace {
/// What carries the pets, their crystals and their shop: the player's state alone.
std::vector<std::string> petRecords() { return {"player_pet", "player_pet_dungeon", "player_pet_shop"}; }
}  // namespace

void PetLogic::LevelUp(Action done, int petId, Action failed) {
    _levelUpCb = std::move(done);
    PlayerLogic::SendPaid("pet/level_up", &PetLogic::AfterLevelUp, std::move(failed), {{"pet_id", petId}},
                          petRecords());
}

void PetLogic::AfterLevelUp(Response& res) {
    const Json& r = res.json;
    // The crystals first, so that the bonus recomputed with the new level sits beside the current count.
    PetDataSet::SetPlayerPetDungeon(CompanionUtil::Member(r, "player_pet_dungeon"));
    PetDataSet::SetPlayerPet(CompanionUtil::Member(r, "player_pet"));
    if (_levelUpCb) _levelUpCb();
    ServerOverlay::hide();
}

void PetLogic::Buy(Action done, Action failed) {
    _buyCb = std::move(done);
    PlayerLogic::SendPaid("pet/buy", &PetLogic::AfterBuy, std::move(failed), {}, petRecords());
}

void PetLogic::AfterBuy(Response& res) {
    const Json& r = res.json;
    PetDataSet::SetPlayerPetShop(CompanionUtil::Member(r, "player_pet_shop"));
    PetDataSet::SetRewardList(gainedLines(r));
    if (_buyCb) _buyCb();
    ServerOverlay::hide();
}

void PetLogic::DungeonPage(Action done) {
    _dungeonPageCb = std::move(done);
    ServerOverlay::send("pet/dungeon_page", &PetLogic::AfterDungeonPage);
}

void PetLogic::AfterDungeonPage(Response& res) {
    PetDataSet::SetPlayerPetDungeon(CompanionUtil::Member(res.json, "player_pet_dungeon"));
    if (_dungeonPageCb) _dungeonPageCb();
    ServerOverlay::hide();
}

void PetLogic::DungeonBattleStart(Action done, Action fail, Action redraw) {
    _dungeonBattleStartCb = std::move(done);
    _dungeonBattleFailCb = std::move(fail);
    // The start takes a ticket, so it waits under the overlay as the other paid starts do: a second tap cannot send a
    // second start, and a reply lost after the servers took the ticket asks the holdings and the page again. The
    // page waits for the fight of the latest start: an earlier start's reply overtaken by it is dropped.
    foundation::Comm::WhenOvertaken latestStart(nullptr, true);
    PlayerLogic::SendPaid("pet/dungeon_battle_start", &PetLogic::AfterDungeonBattleStart,
                          &PetLogic::AfterDungeonBattleFail, [redraw = std::move(redraw)] { DungeonPage(redraw); });
}

void PetLogic::AfterDungeonBattleStart(Response& res) {
    const Json& r = res.json;
    PetDataSet::SetPlayerPetDungeon(CompanionUtil::Member(r, "player_pet_dungeon"));
    PetDataSet::SetBattleId(Bean::GetJsonInt(r, "pet_dungeon_battle_id", 0));
    if (_dungeonBattleStartCb) _dungeonBattleStartCb();
    ServerOverlay::hide();
}

// The start's failure path is its only answer to a failure: no popup tells of it, the page's own failure step runs
// and the log keeps what came back.
void PetLogic::AfterDungeonBattleFail(Response& res) {
    foundation::keepFailureQuiet();
    Log::w(fmt::format("pet/dungeon_battle_start failed: status {} {}", res.statusCode,
                       res.message ? *res.message : std::string()));
    if (_dungeonBattleFailCb) _dungeonBattleFailCb();
    ServerOverlay::hide();
}

void PetLogic::DungeonBattleEnd(int level, int battleId, Action done, Action failed) {
    _dungeonBattleEndCb = std::move(done);
    ServerOverlay::sendThenOnFailure("pet/dungeon_battle_end", &PetLogic::AfterDungeonBattleEnd, std::move(failed),
                                     {{"level", level}, {"battle_id", battleId}});
}

void PetLogic::AfterDungeonBattleEnd(Response& res) {
    const Json& r = res.json;
    PetDataSet::SetPlayerPetDungeon(CompanionUtil::Member(r, "player_pet_dungeon"));
    PetDataSet::SetRewardList(gainedLines(r));
    if (_dungeonBattleEndCb) _dungeonBattleEndCb();
    ServerOverlay::hide();
}

}  // namespace features
