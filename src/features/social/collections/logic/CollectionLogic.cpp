/*
 * Sends the claims for heroes, equipment collections, relationships and the relationship pass to
 * the server and spreads each reply over the data sets. A request parks its callback in a static
 * slot, and the handler named in the send stores the reply before it runs that callback, so the
 * caller reads the new state. Handlers that can change the relationship level note the old one
 * before storing and pass both levels to ContentsLogic afterwards.
 */
#include "features/social/collections/logic/CollectionLogic.h"

#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {

// Gives an empty Json when the reply is not an object, so handlers can test or pass on a member
// without checking the reply first.
Json key(const Json& r, const char* name) { return r.isObject() ? r[name] : Json(); }

// Handlers ask with -1 for the old level and with that old level for the new one. If no state is
// stored before or after, the pair is -1 and -1 and shows no rise.
int accountLevelOr(int fallback) {
    auto state = CollectionDataSet::GetPlayerRelationshipExp();
    return state ? state->relationship_level : fallback;
}

void storeContents(const Json& r) {
    if (key(r, "player_contents").isObject()) ContentsDataSet::SetPlayerContents(r["player_contents"], false);
}

}  // namespace

void CollectionLogic::collectionHero(int heroId, int grade, Action done) {
    // The handler is static and gets only the response, so the callback has to be in its slot
    // before the request goes out.
    _heroCb = std::move(done);
    ServerOverlay::send("collection/collection_hero", &CollectionLogic::AfterCollectionHero,
                        {{"hero_id", heroId}, {"select_grade", grade}});
}

void CollectionLogic::AfterCollectionHero(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    if (key(r, "hero").isObject()) HeroDataSet::updateHero(r["hero"]);
    MissionDataSet::SetCanClearViewList(res, true);
    if (_heroCb) _heroCb();
    ServerOverlay::hide();
}

void CollectionLogic::collectionEquipmentLevelUp(int collectionId, Action done) {
    _equipmentCb = std::move(done);
    ServerOverlay::send("collection/collection_equipment", &CollectionLogic::AfterCollectionEquipment,
                        {{"collection_id", collectionId}});
}

void CollectionLogic::AfterCollectionEquipment(Response& res) {
    const Json& r = res.json;
    // Collection, heroes and captain are stored before the callback, because the equipment slot's
    // callback redraws its level from EquipmentDataSet at once.
    EquipmentDataSet::SetEquipmentCollection(key(r, "equipment_collection"));
    HeroDataSet::updateHeroList(key(r, "hero"));
    if (key(r, "player_captain").isObject()) PlayerDataSet::setPlayerCaptain(r["player_captain"]);
    if (_equipmentCb) _equipmentCb();
    ServerOverlay::hide();
    // This message has no arguments, while the equipment slot's callback publishes the same key
    // with a part just before. Subscribers have to cope with both forms.
    MM::pub(MMKey::CollectionEquipmentLevelUp);
}

void CollectionLogic::collectRelationship(int relationshipId, Action done) {
    _relationshipCb = std::move(done);
    ServerOverlay::send("collection/collect_relationship", &CollectionLogic::AfterCollectRelationship,
                        {{"relationship_id", relationshipId}});
}

void CollectionLogic::AfterCollectRelationship(Response& res) {
    const Json& r = res.json;
    // Read before SetPlayerRelationshipExp below replaces the level. If the reply raises 4 to 5,
    // the last line passes 4 and 5; read after the store, both would be 5.
    int oldLevel = accountLevelOr(-1);
    // This setter runs even without the bean and then gets an empty Json, whereas a missing
    // captain skips its setter.
    CollectionDataSet::SetPlayerRelationship(key(r, "player_relationship").isObject() ? r["player_relationship"]
                                                                                      : Json());
    HeroDataSet::updateHeroList(key(r, "hero"));
    if (key(r, "player_captain").isObject()) PlayerDataSet::setPlayerCaptain(r["player_captain"]);
    ResultItemUtil::setResultItemList(r);
    CollectionDataSet::SetPlayerRelationshipExp(key(r, "player_relationship_exp"));
    storeContents(r);
    if (_relationshipCb) _relationshipCb();
    MM::pub(MMKey::RelationshipLevelUp);
    MM::pub(MMKey::RelationshipReddot);
    MM::pub(MMKey::ChangeRelationshipExp);
    ServerOverlay::hide();
    ContentsLogic::OnRelationshipLevelReached(oldLevel, accountLevelOr(oldLevel));
}

// --- The relationship pass -----------------------------------------------------------------------------------------

void RelationshipPassLogic::Page(Action done) {
    _pageCb = std::move(done);
    ServerOverlay::send("abyss/relationship_pass_page", &RelationshipPassLogic::AfterPage,
                        &RelationshipPassLogic::AfterPageFail);
}

void RelationshipPassLogic::AfterPage(Response& res) {
    CollectionDataSet::SetRelationshipPassPage(res.json);
    CollectionDataSet::RefreshRelationshipPassClearLocal();
    MM::pub(MMKey::ChangeRelationshipExp);
    MM::pub(MMKey::RelationshipPassUpdate);
    ServerOverlay::hide();
    if (_pageCb) _pageCb();
}

// Ends the overlay only; the page callback is not run on failure.
void RelationshipPassLogic::AfterPageFail(Response&) { ServerOverlay::hide(); }

void RelationshipPassLogic::Clear(int contentId, int level, bool isGold, RewardAction done) {
    _clearCb = std::move(done);
    ServerOverlay::send("abyss/relationship_pass_clear", &RelationshipPassLogic::AfterClear,
                        &RelationshipPassLogic::AfterClearFail,
                        {{"content_id", contentId}, {"level", level}, {"is_gold", isGold}});
}

void RelationshipPassLogic::AllClear(int contentId, RewardAction done) {
    _allClearCb = std::move(done);
    ServerOverlay::send("abyss/relationship_pass_all_clear", &RelationshipPassLogic::AfterAllClear,
                        &RelationshipPassLogic::AfterAllClearFail, {{"content_id", contentId}});
}

// Both claims run this ahead of applyRewards, so the pass list, exp and contents are already
// stored when the reward callback fires.
void RelationshipPassLogic::ApplyClearResponse(const Json& r) {
    int oldLevel = accountLevelOr(-1);
    CollectionDataSet::SetPlayerRelationshipPassList(key(r, "player_relationship_pass"));
    CollectionDataSet::SetPlayerRelationshipExp(key(r, "player_relationship_exp"));
    storeContents(r);
    // Only the key's presence is tested, not its value. Without the key the local refresh runs
    // instead, after the new pass list and exp are in the data set.
    if (r.isObject() && r.contains("has_relationship_pass_clear"))
        CollectionDataSet::SetRelationshipPassClear(r);
    else
        CollectionDataSet::RefreshRelationshipPassClearLocal();
    MM::pub(MMKey::RelationshipPassUpdate);
    ServerOverlay::hide();
    ContentsLogic::OnRelationshipLevelReached(oldLevel, accountLevelOr(oldLevel));
}

// The reward lines are applied whether or not a callback waits for them: their beans carry the player's new state.
void RelationshipPassLogic::applyRewards(const Json& reply, const RewardAction& done) {
    // A null result still reaches a waiting callback, as an empty vector. The merged list is made
    // for the callback alone.
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(reply);
    if (!done) return;
    done(gained ? ResultItemUtil::MergeResultItemList(*gained) : std::vector<foundation::ResultItemRef>{});
}

void RelationshipPassLogic::AfterClear(Response& res) {
    ApplyClearResponse(res.json);
    applyRewards(res.json, _clearCb);
}

void RelationshipPassLogic::AfterAllClear(Response& res) {
    ApplyClearResponse(res.json);
    applyRewards(res.json, _allClearCb);
}

void RelationshipPassLogic::AfterClearFail(Response& res) {
    ServerOverlay::hide();
    // The server's message becomes a locale key: "lack_level" turns into "SERVER_lack_level". A
    // reply without a message gives the bare prefix.
    std::string text = "SERVER_" + res.message.value_or("");
    UIManager::playToast(Locale::get(text, text));
}

void RelationshipPassLogic::AfterAllClearFail(Response&) { ServerOverlay::hide(); }

}  // namespace features
