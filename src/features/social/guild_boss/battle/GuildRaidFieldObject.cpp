/*
 * Shows other guild members' ships in a fixed set of places around the guild boss fight. Ensure
 * builds the places once and StartDummy fills a queue of free ones; from then on a routine
 * compares the wanted list of player ids with the list already applied and moves places between
 * the free queue and the map of users. UpdateEntryPlayer only records a new list, so ships come
 * and go on the routine's next pass. The Play methods pass the fight's events on to the places.
 * StartDummy must run before ships can appear, since the free queue is empty until then.
 */
#include "features/social/guild_boss/battle/GuildRaidFieldObject.h"

#include <algorithm>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"

namespace features {

using engine::GameObject;
using engine::Vec3;

namespace {

// The four places around the field: two rows under the player's ship and the boss, over the cloud sea and clear of
// the bars above and the panel below.
constexpr Vec3 kPlaces[GuildRaidFieldObject::PLACE_COUNT] = {
    {-240, -250, 0}, {100, -250, 0}, {-140, -410, 0}, {200, -410, 0}};
// A member's crew stands on the deck of its smaller ship.
constexpr Vec3 kCrew[7] = {{-70, 20, 0}, {45, 40, 0},  {30, 5, 0},   {15, -30, 0},
                           {-15, 60, 0}, {-30, 20, 0}, {-45, -20, 0}};
// Applied to the place in x and y, so whatever hangs under it shrinks too: an offset of 40 shows
// as 20 on the field.
constexpr float kShipScale = 0.5f;

// The ship sails in from astern, rocks when the boss strikes and sails off again.
const char* kSideShipAnimator = R"({"parameters": {"active": "Trigger", "deactive": "Trigger", "hit": "Trigger"},
  "clips": {
    "enter": {"length": 0.5, "curves": [{"path": "hull", "property": "PositionX", "keys": [[0, -420], [0.5, 0]]},
                                        {"path": "hull", "property": "Active", "keys": [[0, 1], [0.5, 1]]}]},
    "leave": {"length": 0.5, "curves": [{"path": "hull", "property": "PositionX", "keys": [[0, 0], [0.5, -420]]},
                                        {"path": "hull", "property": "Active", "keys": [[0, 1], [0.45, 1], [0.5, 0]]}]},
    "rock": {"length": 0.3, "curves": [{"path": "hull", "property": "PositionX", "keys": [[0, 0], [0.1, -8], [0.3, 0]]},
                                       {"path": "hull", "property": "PositionY", "keys": [[0, 0], [0.1, -5], [0.3, 0]]}]},
    "hidden": {"length": 0.1, "curves": [{"path": "hull", "property": "Active", "keys": [[0, 0], [0.1, 0]]}]}},
  "layers": [{"name": "base", "default": "hidden",
    "states": [{"name": "hidden", "clip": "hidden", "loop": true}, {"name": "enter", "clip": "enter"},
               {"name": "shown"}, {"name": "rock", "clip": "rock"}, {"name": "leave", "clip": "leave"}],
    "transitions": [{"from": "hidden", "to": "enter", "conditions": [["active", "If"]]},
                    {"from": "enter", "to": "shown", "exitTime": 1},
                    {"from": "shown", "to": "rock", "conditions": [["hit", "If"]]},
                    {"from": "rock", "to": "shown", "exitTime": 1},
                    {"from": "any", "to": "leave", "conditions": [["deactive", "If"]]},
                    {"from": "leave", "to": "hidden", "exitTime": 1}]}]})";

}  // namespace

// A free seat has player id 0, so with free seats included the list can hold several zeros. Null
// entries are skipped either way, and without a guild boss the list is empty.
std::vector<int> GuildRaidFieldObject::JoinedIds(bool withFreeSeats) {
    std::vector<int> ids;
    if (auto boss = GuildBossDataSet::GetGuildBoss())
        for (auto& m : boss->joinMemberList)
            if (m && (withFreeSeats || m->player_id != 0)) ids.push_back(m->player_id);
    return ids;
}

// Once a crowd exists it is returned as it is and root is not used. A new one starts with its
// field inactive, and StartDummy switches it on.
GuildRaidFieldObject& GuildRaidFieldObject::Ensure(GameObject& root) {
    if (auto* found = current.tryGet()) return *found;
    auto holder = GameObject::create("guild_raid_field", &root);
    auto& crowd = holder->addComponent<GuildRaidFieldObject>();
    auto field = GameObject::create("field", holder.get());
    crowd.m_fieldTransform = field->handle();
    for (auto& at : kPlaces) {
        auto place = GameObject::create("dummy_ship", field.get());
        place->setLocalPosition(at);
        place->setLocalScale({kShipScale, kShipScale, 1});
        auto& slot = place->addComponent<DummyShipObject>();
        slot.adjustTransform = GameObject::create("adjust", place.get())->handle();
        crowd.dummyShipList.push_back(slot.handle<DummyShipObject>());
    }
    field->setActive(false);
    current = crowd.handle<GuildRaidFieldObject>();
    return crowd;
}

std::shared_ptr<GameObject> GuildRaidFieldObject::MakeSideShip(int shipId) {
    auto root = GameObject::create("corvane_side_" + std::to_string(shipId));
    auto& animator = root->addComponent<engine::Animator>();
    // Parsed on the first call and shared by every ship made afterwards.
    static auto controller = engine::AnimatorController::parse(kSideShipAnimator);
    animator.setController(controller);
    auto hull = GameObject::create("hull", root.get());
    // Matches the animator's default "hidden" state; the "enter" clip switches the hull on. The
    // curves find this object by the path "hull", so the name must stay the same in both.
    hull->setActive(false);
    int unit = engine::SortingLayers::index("field_unit"), ground = engine::SortingLayers::index("field_ground");
    std::string key = "corvane/skeleton/corvane_" + std::to_string(shipId) + "_SkeletonData.asset";
    // Without a skeleton source, or without data for this ship, the hull gets no ship figure, but
    // the crew is still added below.
    if (auto data = FigureProvider::skeletonSource ? FigureProvider::skeletonSource(key) : nullptr) {
        auto figure = GameObject::create("tcorvane_spine", hull.get());
        auto& skel = figure->addComponent<engine::SkeletonAnimation>();
        skel.sortingLayer = ground;
        skel.sortingOrder = -1;
        if (skel.setSkeletonData(data) && skel.hasAnimation("idle")) skel.state().setAnimation(0, "idle", true);
    }
    // A member's ship and figures stand by their own depth among themselves, and under the player's own ship and
    // crew wherever the ships meet: the member's ship lies beside the player's, which the battle is about.
    for (int i = 0; i < 7; ++i)
        if (auto* skel = AddDummyFigureCell(*hull, i, kCrew[i], unit).skelAnim.tryGet()) skel->sortingOrder = -1;
    return root;
}

void GuildRaidFieldObject::onDestroy() {
    // Clears the shared handle only if it still points here, so a crowd that has since taken its
    // place stays reachable.
    if (current.tryGet() == this) current = {};
}

// Starts the bookkeeping afresh: the free queue takes the places in the order Ensure made them,
// and the applied list is emptied before UpdateEntryPlayer compares against it. Otherwise a list
// equal to the last fight's would be ignored.
void GuildRaidFieldObject::StartDummy() {
    useDummyUpdate = true;
    if (m_fieldTransform) m_fieldTransform->setActive(true);
    AdjustPosition();
    dummyShipEntry.clear();
    for (auto& place : dummyShipList)
        if (auto* p = place.tryGet()) dummyShipEntry.push_back(p);
    newPlayerList.clear();
    curPlayerList.clear();
    usingDummyDict.clear();
    // With seats {7, 0, 0}, 7 takes one place and the zeros share one, because an id can hold only
    // a single place. A later list {7} makes id 0 give its place back.
    UpdateEntryPlayer(JoinedIds(true));
    // Stopping the old routine first keeps two from running side by side when StartDummy is called
    // again.
    _update.stop();
    _update = startRoutine(UpdateRoutine());
}

// Lines the crowd up with the camera's height for the guild boss; without a camera manager it
// stays at height 0.
void GuildRaidFieldObject::AdjustPosition() {
    float y = 0;
    if (auto* root = CombatMain::instance(); root && root->stageCameraManager)
        y = root->stageCameraManager->CalcGuildBossCamY();
    gameObject().setPosition({0, y, 0});
}

// Has no end of its own and runs until _update is stopped. A changed list can therefore wait about
// a second before it shows.
engine::Routine GuildRaidFieldObject::UpdateRoutine() {
    for (;;) {
        UpdateDummyPlayers();
        co_await engine::seconds(1);
    }
}

void GuildRaidFieldObject::UpdateEntryPlayer(const std::vector<int>& ids) {
    // The comparison includes order, so {5, 8} after {8, 5} counts as a change, though it moves no
    // ship: both ids already hold their places.
    if (ids == curPlayerList) return;
    newPlayerList = ids;
    needUpdate = true;
}

void GuildRaidFieldObject::UpdateDummyPlayers() {
    if (!useDummyUpdate) return;
    if (needUpdate) {
        // Leavers go first so that their places are free for newcomers in the same pass. With four
        // places held by 1, 2, 3 and 4, the list {1, 2, 3, 5} frees the place of 4 and gives it to
        // 5.
        for (int id : curPlayerList)
            if (std::ranges::find(newPlayerList, id) == newPlayerList.end()) ResetDummyPlayer(id);
        auto me = PlayerDataSet::getPlayer();
        // The player's own id gets no place here. When no player is loaded this is 0, which leaves
        // out the free seats instead.
        int myId = me ? me->id : 0;
        for (int id : newPlayerList)
            if (id != myId) SetDummyPlayer(id, 1);
        // Stored only now, because the first loop needs the old list. A member who found no place
        // is in it as well and is tried again when the list next changes.
        curPlayerList = newPlayerList;
    }
    needUpdate = false;
}

void GuildRaidFieldObject::SetDummyPlayer(int playerId, int shipId) {
    // Does nothing for an id that already has a place or when no place is free, so callers may
    // pass the whole list each time.
    if (usingDummyDict.contains(playerId) || dummyShipEntry.empty()) return;
    auto* place = dummyShipEntry.front();
    dummyShipEntry.pop_front();
    usingDummyDict[playerId] = place;
    place->SetDummyPlayer(playerId, shipId);
}

void GuildRaidFieldObject::ResetDummyPlayer(int playerId) {
    auto it = usingDummyDict.find(playerId);
    if (it == usingDummyDict.end()) return;
    auto* place = it->second;
    place->ResetDummyPlayer(false);
    usingDummyDict.erase(it);
    // The freed place joins the back of the queue and is reused last: with C and D free, returning
    // B gives C, D, B, and the next member gets C.
    dummyShipEntry.push_back(place);
}

void GuildRaidFieldObject::PlayAttack() {
    for (auto& place : dummyShipList)
        if (auto* p = place.tryGet(); p && p->isActive) p->StartDummyPlay();
}

void GuildRaidFieldObject::PlayHitAnimation() {
    for (auto& place : dummyShipList)
        if (auto* p = place.tryGet()) p->PlayHitAnimation();
}

void GuildRaidFieldObject::PlayIdleAnimation() {
    for (auto& place : dummyShipList)
        if (auto* p = place.tryGet()) p->PlayIdleAnimation();
}

void GuildRaidFieldObject::PlayWinningAnimation() {
    // Stops the updates first, so no ship enters or leaves through them during the cheer.
    StopDummy();
    for (auto& place : dummyShipList)
        if (auto* p = place.tryGet()) p->PlayWiningAnimation();
}

// Ends the updates but leaves the ships and the map of their places alone, so the members shown
// remain on the field.
void GuildRaidFieldObject::StopDummy() {
    _update.stop();
    _update = {};
    newPlayerList.clear();
    curPlayerList.clear();
    needUpdate = false;
}

void GuildRaidFieldObject::EndDummy(bool immediate) {
    // Turns off UpdateDummyPlayers even for a direct call, until StartDummy sets the flag again.
    useDummyUpdate = false;
    _update.stop();
    _update = {};
    ResetDummy(immediate);
}

void GuildRaidFieldObject::ResetDummy(bool immediate) {
    // Goes through every place, taken or not, and leaves the queue and the map as they are;
    // StartDummy rebuilds both.
    for (auto& place : dummyShipList)
        if (auto* p = place.tryGet()) p->ResetDummyPlayer(immediate);
}

}  // namespace features
