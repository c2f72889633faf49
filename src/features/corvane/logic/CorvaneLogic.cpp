/*
 * Sends the ship and room requests under the server overlay and stores their replies. Each public
 * method parks the caller's callback in a static slot and names an After handler, which writes the
 * reply into the data sets before that callback runs, so the callback can read the new state.
 * There is one slot per request kind, so a later call of the same kind replaces the callback of an
 * earlier one.
 */
#include "features/corvane/logic/CorvaneLogic.h"

#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::FeatureListType;
using foundation::FeatureTypeManager;
using foundation::Response;

void CorvaneLogic::Page(Action cb, Action failed) {
    _pageCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("corvane/page", &CorvaneLogic::AfterPage, std::move(failed));
}

void CorvaneLogic::AfterPage(Response& res) {
    CorvaneDataSet::SetPlayerCorvane(res.json["corvane"]);
    FacilityDataSet::SetPlayerFacilityList(res.json["facility_list"]);
    // Runs once both the ships and the rooms are stored, and while the overlay is still up; the
    // other handlers here end the overlay before they call back.
    if (_pageCb) _pageCb();
    ServerOverlay::hide();
}

void CorvaneLogic::Change(int corvaneId, Action cb) {
    _changeCb = std::move(cb);
    ServerOverlay::send("corvane/change", &CorvaneLogic::AfterChange, {{"corvane_id", corvaneId}});
}

void CorvaneLogic::AfterChange(Response& res) {
    CorvaneDataSet::SetPlayerCorvane(res.json["player_corvane"]);
    ServerOverlay::hide();
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_changeCb) _changeCb();
}

// The room type travels as the enumerator's name, not as its number, so renaming a FacilityType
// value changes what the server receives.
void FacilityLogic::levelUp(int facilityType, Action cb) {
    _levelUpCb = std::move(cb);
    ServerOverlay::send("facility/level_up", &FacilityLogic::AfterLevelUp,
                        {{"facility_type", engine::enumName(static_cast<FacilityType>(facilityType))}});
}

void FacilityLogic::AfterLevelUp(Response& res) {
    FacilityDataSet::SetPlayerFacility(res.json["player_facility"]);
    if (res.json["facility_feature_data"].isObject())
        FeatureTypeManager::addFeatureData(FeatureListType::Facility, res.json["facility_feature_data"]);
    foundation::ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res.json, true);
    ServerOverlay::hide();
    if (_levelUpCb) _levelUpCb();
}

void FacilityLogic::setHero(int facilityType, int heroId1, int heroId2, Action cb) {
    _setHeroCb = std::move(cb);
    ServerOverlay::send("facility/set_hero", &FacilityLogic::AfterSetHero,
                        {{"facility_type", engine::enumName(static_cast<FacilityType>(facilityType))},
                         {"hero_id_1", heroId1},
                         {"hero_id_2", heroId2}});
}

void FacilityLogic::AfterSetHero(Response& res) {
    FacilityDataSet::SetPlayerFacilityList(res.json["player_facility_list"]);
    // This part of the reply is optional: without an object here the feature step is skipped.
    if (res.json["feature_data"].isObject())
        FeatureTypeManager::addFeatureData(FeatureListType::Facility, res.json["feature_data"]);
    FacilityDataSet::SetHeroFacilityInfo();
    MissionDataSet::SetCanClearViewList(res.json, true);
    ServerOverlay::hide();
    if (_setHeroCb) _setHeroCb();
}

}  // namespace features
