/*
 * Sends the coast's requests to the game server and stores the replies in the data sets before the
 * caller hears of them. Each request keeps its callback in a static slot, which the matching After
 * function runs once the data is stored and the overlay hidden. There is one slot per kind of
 * request, so a second call before the reply replaces the first callback, and a slot stays filled
 * until overwritten or reset. Failed digs and shots end in onSelectTileFailed, while paid requests
 * hand over a page reload as their failure action.
 */
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"

#include <cmath>
#include <string>

#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::Locale;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using D = StarryCoastDataSet;

namespace {

// A missing key, a value of another type and a reply that is no object all end as a default Json,
// so the setters see either an object or nothing.
Json objectAt(const Json& r, const char* key) {
    Json v = r.isObject() ? r[key] : Json();
    return v.isObject() ? v : Json();
}

// The array counterpart of objectAt: a lone object under the key counts as nothing here, which is
// why the research level-up reads its reply with objectAt.
Json arrayAt(const Json& r, const char* key) {
    Json v = r.isObject() ? r[key] : Json();
    return v.isArray() ? v : Json();
}

/// A grid coordinate as the servers read it: the whole number, without a fraction.
std::string coordinate(float v) { return std::to_string(static_cast<long long>(std::lround(v))); }

// Keeps "no maps named" apart from a text: an absent or null "unlock_map" gives nullopt, while "3
// 4" is passed on for SetUnlockMapList to split.
std::optional<std::string> unlockMap(const Json& r) {
    Json v = r.isObject() ? r["unlock_map"] : Json();
    if (!v.exists() || v.isNull()) return std::nullopt;
    return v.asText();
}

// Builds the finds in reply order, skipping entries that are no objects; a missing array gives an
// empty vector. They are handed to the callback and not stored here.
template <class V>
std::vector<engine::Ref<V>> views(const Json& r, const char* key) {
    std::vector<engine::Ref<V>> out;
    Json a = arrayAt(r, key);
    if (a.isArray())
        for (Json item : a.elements())
            if (item.isObject()) out.push_back(Bean::makeBean<V>(item));
    return out;
}

/// The tiles of a dig or a shot, stored one by one, and the points they stand on.
std::vector<CoastPoint> storeTiles(const Json& r) {
    std::vector<CoastPoint> points;
    Json tiles = arrayAt(r, PlayerStarryCoastTile::KEY);
    if (tiles.isArray())
        for (Json item : tiles.elements()) {
            if (!item.isObject()) continue;
            auto tile = Bean::makeBean<PlayerStarryCoastTile>(item);
            // Points keep the reply's order, and a cell named twice is listed twice, so a callback
            // can follow the sequence of hits.
            points.push_back(tile->point);
            D::SetPlayerTile(tile);
        }
    return points;
}

// The three layers besides the tiles, stored alike for page, new map, dig and shot replies.
void storeUnderTiles(const Json& r) {
    D::SetPlayerRelicTile(arrayAt(r, PlayerStarryCoastRelicTile::KEY));
    D::SetPlayerObstacleTile(arrayAt(r, PlayerStarryCoastObstacleTile::KEY));
    D::SetPlayerRewardTile(arrayAt(r, PlayerStarryCoastRewardTile::KEY));
}

}  // namespace

// Dropping the callbacks also releases whatever they captured. A reply that arrives afterwards
// still stores its data but finds no callback to run.
void StarryCoastLogic::reset() {
    _pageCb = _createMapCb = _researchLevelUpCb = _finishCb = nullptr;
    _selectTileCb = _coastGunCb = nullptr;
    _buyCoastShovelCb = nullptr;
    _sweepCb = nullptr;
    onSelectTileFailed = nullptr;
}

void StarryCoastLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("starry_coast/page", &StarryCoastLogic::AfterPage);
}

void StarryCoastLogic::AfterPage(Response& res) {
    const Json& r = res.json;
    D::SetPlayer(objectAt(r, PlayerStarryCoast::KEY));
    D::SetPlayerMap(objectAt(r, PlayerStarryCoastMap::KEY));
    D::SetPlayerTile(arrayAt(r, PlayerStarryCoastTile::KEY));
    storeUnderTiles(r);
    D::SetPlayerResearch(arrayAt(r, PlayerStarryCoastResearch::KEY));
    MissionDataSet::SetCanClearViewList(r, true);
    // Hidden before the callback runs, so that if the callback sends another request, this call
    // cannot take down that request's overlay.
    ServerOverlay::hide();
    if (_pageCb) _pageCb();
}

void StarryCoastLogic::CreateMap(int mapId, Action cb) {
    _createMapCb = std::move(cb);
    ServerOverlay::send("starry_coast/create_map", &StarryCoastLogic::AfterCreateMap, {{"map_id", mapId}});
}

void StarryCoastLogic::AfterCreateMap(Response& res) {
    const Json& r = res.json;
    // The four layers must be emptied before the stores below; done after them, this would wipe
    // the new map's cells.
    D::SetPlayerTileEmpty();
    D::SetPlayerRelicTileEmpty();
    D::SetPlayerObstacleTileEmpty();
    D::SetPlayerRewardTileEmpty();
    D::SetPlayerMap(objectAt(r, PlayerStarryCoastMap::KEY));
    D::SetPlayerTile(arrayAt(r, PlayerStarryCoastTile::KEY));
    storeUnderTiles(r);
    ServerOverlay::hide();
    if (_createMapCb) _createMapCb();
}

void StarryCoastLogic::SelectTile(float x, float y, DigCb cb) {
    _selectTileCb = std::move(cb);
    // Coordinates are rounded to the nearest whole number and sent as text: x = 2.6 becomes "3". A
    // dig has its own failure handler because the board must be released whatever the error.
    ServerOverlay::send("starry_coast/select_tile", &StarryCoastLogic::AfterSelectTile,
                        &StarryCoastLogic::AfterSelectTileFailed, {{"pos_x", coordinate(x)}, {"pos_y", coordinate(y)}});
}

void StarryCoastLogic::AfterSelectTile(Response& res) {
    const Json& r = res.json;
    auto points = storeTiles(r);
    D::SetPlayerMap(objectAt(r, PlayerStarryCoastMap::KEY));
    storeUnderTiles(r);
    RelicDataSet::SetPlayerRelicList(arrayAt(r, PlayerRelic::KEY));
    ResultItemUtil::setResultItemList(r);
    D::SetUnlockMapList(unlockMap(r));
    auto relics = views<RelicTileGetView>(r, RelicTileGetView::KEY);
    auto rewards = views<RewardTileGetView>(r, RewardTileGetView::KEY);
    MissionDataSet::SetCanClearViewList(r, true);
    ServerOverlay::hide();
    if (_selectTileCb) _selectTileCb(points, relics, rewards);
}

void StarryCoastLogic::AfterSelectTileFailed(Response& res) {
    // Only the default branch uses the message. A message "no_hp" gives the key "SERVER_no_hp",
    // and an absent one leaves just "SERVER_".
    std::string message = res.message.value_or("");
    switch (res.statusCode) {
        case 409:
            UIManager::showSystemPopup(Locale::get("SERVER_duplicate_user", "SERVER_duplicate_user"),
                                       [] { foundation::Comm::quitApplication(); });
            break;
        case 503:
            UIManager::showSystemPopup(Locale::get("SERVER_server_in_maintenance", "SERVER_server_in_maintenance"),
                                       [] { foundation::Comm::quitApplication(); });
            break;
        // Unlike 409 and 503, this popup carries no quit action, so play can go on once the board
        // is freed.
        case 500:
            UIManager::showSystemPopup(Locale::get("SERVER_internal_server_error", "SERVER_internal_server_error"));
            break;
        default: {
            std::string key = "SERVER_" + message;
            UIManager::show(UI::Type::CommonPopup, PopupCommon::makeParam(CommonPopupType::Yes, Locale::get(key, key)));
            break;
        }
    }
    ServerOverlay::hide();
    // The board waits for a reveal that will not come: it is freed here.
    if (onSelectTileFailed) onSelectTileFailed();
}

void StarryCoastLogic::CoastGun(float x, float y, DigCb cb) {
    _coastGunCb = std::move(cb);
    // A refused or lost shot gets the common popup, then the board is freed as after a failed dig.
    ServerOverlay::sendThenOnFailure("starry_coast/coast_gun", &StarryCoastLogic::AfterCoastGun,
                                     [] {
                                         // The static is read when the failure happens, not when
                                         // the shot is sent, so a reset in between turns this into
                                         // a no-op.
                                         if (onSelectTileFailed) onSelectTileFailed();
                                     },
                                     {{"pos_x", coordinate(x)}, {"pos_y", coordinate(y)}});
}

// Stores less than a dig does: neither the player's map nor the unlocked maps are written, so both
// stay as they were before the shot.
void StarryCoastLogic::AfterCoastGun(Response& res) {
    const Json& r = res.json;
    auto points = storeTiles(r);
    storeUnderTiles(r);
    RelicDataSet::SetPlayerRelicList(arrayAt(r, PlayerRelic::KEY));
    ResultItemUtil::setResultItemList(r);
    MissionDataSet::SetCanClearViewList(r, true);
    auto relics = views<RelicTileGetView>(r, RelicTileGetView::KEY);
    auto rewards = views<RewardTileGetView>(r, RewardTileGetView::KEY);
    ServerOverlay::hide();
    if (_coastGunCb) _coastGunCb(points, relics, rewards);
}

void StarryCoastLogic::BuyCoastShovel(BuyCb cb, Action failed) {
    _buyCoastShovelCb = std::move(cb);
    // The failure action reloads the page and passes `failed` on as the page callback, so it runs
    // only after fresh coast data is stored. That also replaces any callback waiting in _pageCb.
    PlayerLogic::SendPaid("starry_coast/buy_coast_shovel", &StarryCoastLogic::AfterBuyCoastShovel,
                          [failed = std::move(failed)] { Page(failed); });
}

void StarryCoastLogic::AfterBuyCoastShovel(Response& res) {
    auto gained = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    ServerOverlay::hide();
    if (_buyCoastShovelCb) _buyCoastShovelCb(gained);
}

void StarryCoastLogic::ResearchLevelUp(int researchId, Action cb, Action failed) {
    _researchLevelUpCb = std::move(cb);
    PlayerLogic::SendPaid("starry_coast/research_level_up", &StarryCoastLogic::AfterResearchLevelUp,
                          [failed = std::move(failed)] { Page(failed); }, {{"research_id", researchId}});
}

void StarryCoastLogic::AfterResearchLevelUp(Response& res) {
    // The reply carries just the research that was raised, as one object.
    D::SetPlayerResearch(objectAt(res.json, PlayerStarryCoastResearch::KEY));
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    if (_researchLevelUpCb) _researchLevelUpCb();
}

void StarryCoastLogic::Finish(Action cb) {
    _finishCb = std::move(cb);
    ServerOverlay::send("starry_coast/finish", &StarryCoastLogic::AfterFinish);
}

// Writes the coast, the map and the unlocked maps but no tile layer; the finished board's cells
// are left to a later page or new map reply.
void StarryCoastLogic::AfterFinish(Response& res) {
    const Json& r = res.json;
    D::SetPlayer(objectAt(r, PlayerStarryCoast::KEY));
    D::SetPlayerMap(objectAt(r, PlayerStarryCoastMap::KEY));
    D::SetUnlockMapList(unlockMap(r));
    ServerOverlay::hide();
    if (_finishCb) _finishCb();
}

void StarryCoastLogic::Sweep(SweepCb cb) {
    _sweepCb = std::move(cb);
    ServerOverlay::send("starry_coast/sweep", &StarryCoastLogic::AfterSweep);
}

// No tile layer is written here, so the callback learns what the sweep found from the two lists it
// receives, not from the board's cells.
void StarryCoastLogic::AfterSweep(Response& res) {
    const Json& r = res.json;
    D::SetPlayerMap(objectAt(r, PlayerStarryCoastMap::KEY));
    RelicDataSet::SetPlayerRelicList(arrayAt(r, PlayerRelic::KEY));
    MissionDataSet::SetCanClearViewList(r, true);
    auto relics = views<RelicTileGetView>(r, RelicTileGetView::KEY);
    auto rewards = views<RewardTileGetView>(r, RewardTileGetView::KEY);
    ResultItemUtil::setResultItemList(r);
    ServerOverlay::hide();
    if (_sweepCb) _sweepCb(relics, rewards);
}

}  // namespace features
