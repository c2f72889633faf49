/*
 * Sends the alchemy requests and applies their replies. Each request keeps its callback in a
 * static slot and goes out through the server overlay; the matching After method stores the
 * reply's records, then runs the callback so that it reads the new data, and hides the overlay
 * last. The single and the ordinary multiple creation share one slot, so the later request decides
 * which callback runs.
 */
#include "features/gear/logic/AlchemyLogic.h"

#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/GearActions.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::Response;
using foundation::ResultItemUtil;

// Slots 0 and 2 become "1 3 ", trailing blank included. Order and duplicates are kept, and no
// slots give an empty string.
std::string AlchemyLogic::creationList(const std::vector<int>& slots) {
    std::string out;
    for (int slot : slots) out += std::to_string(slot + 1) + " ";
    return out;
}

void AlchemyLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("alchemy/page", &AlchemyLogic::AfterPage);
}

// Reads only the alchemy record from the reply; reward lines and missions play no part in opening
// the page.
void AlchemyLogic::AfterPage(Response& res) {
    AlchemyDataSet::SetPlayerAlchemy(res.json[PlayerAlchemy::KEY]);
    runGearAction(_pageCb);
    ServerOverlay::hide();
}

void AlchemyLogic::RefreshHero(int tier, Action cb) {
    _refreshHeroCb = std::move(cb);
    ServerOverlay::send("alchemy/refresh_hero", &AlchemyLogic::AfterRefreshHero, {{"tier", tier}});
}

void AlchemyLogic::AfterRefreshHero(Response& res) {
    AlchemyDataSet::SetPlayerAlchemy(res.json[PlayerAlchemy::KEY]);
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    runGearAction(_refreshHeroCb);
    ServerOverlay::hide();
}

void AlchemyLogic::Creation(int heroId, const std::string& part, int tier, Action cb) {
    _creationCb = std::move(cb);
    ServerOverlay::send("alchemy/creation", &AlchemyLogic::AfterCreation,
                        {{"hero_id", heroId}, {"part", part}, {"tier", tier}});
}

void AlchemyLogic::AfterCreation(Response& res) {
    AlchemyDataSet::SetPlayerAlchemy(res.json[PlayerAlchemy::KEY]);
    AlchemyDataSet::SetAlchemyResult(res.json["alchemy_result"]);
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    // Comes after the reward lines, through which new pieces arrive, so that the check can count
    // them.
    EquipmentDataSet::UpdateCanEquip();
    runGearAction(_creationCb);
    ServerOverlay::hide();
}

void AlchemyLogic::CreationMulti(const std::vector<int>& slots, int tier, Action cb, bool isTutorial) {
    _creationCb = std::move(cb);
    ServerOverlay::send("alchemy/creation_multi", &AlchemyLogic::AfterCreationMulti,
                        {{"creation_list", creationList(slots)}, {"tier", tier}, {"is_tutorial", isTutorial}});
}

// Shared by the two multiple creations. Unlike the single creation it takes the result as a list
// and also refreshes the heroes and the player's resources. It neither runs a callback nor hides
// the overlay; the calling After method does both once everything is stored.
void AlchemyLogic::applyMulti(Response& res) {
    AlchemyDataSet::SetPlayerAlchemy(res.json[PlayerAlchemy::KEY]);
    AlchemyDataSet::SetAlchemyResultList(res.json["alchemy_result"]);
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    HeroDataSet::updateHeroList(res.json["hero"]);
    EquipmentDataSet::UpdateCanEquip();
    PlayerDataSet::SetPlayerResource(res.json["player_resource"]);
}

void AlchemyLogic::AfterCreationMulti(Response& res) {
    applyMulti(res);
    runGearAction(_creationCb);
    ServerOverlay::hide();
}

// Has its own callback slot, so it does not replace a callback that Creation or CreationMulti left
// waiting.
void AlchemyLogic::CreationSpecialMulti(int specialId, int tier, int count, Action cb) {
    _creationSpecialCb = std::move(cb);
    ServerOverlay::send("alchemy/creation_special_multi", &AlchemyLogic::AfterCreationSpecialMulti,
                        {{"special_id", specialId}, {"tier", tier}, {"count", count}});
}

void AlchemyLogic::AfterCreationSpecialMulti(Response& res) {
    applyMulti(res);
    runGearAction(_creationSpecialCb);
    ServerOverlay::hide();
}

}  // namespace features
