/*
 * Loads the lounge of the lobby and fills it with the party's figures, and for the ship's lounge
 * also with its hull, familiar and pet. CombatLobbyManager holds one lounge at a time, either
 * instantiated from a shipped template or put together in code by MakePlainLounge, and swaps the
 * old one out only when the new one has proved usable. UpdateLobbyView passes the party type to
 * that lounge, which starts routines that load the skeletons. These routines work through handles,
 * since the lounge can go while they wait, and a generation counter makes an older filling of the
 * figures give way to a newer one.
 */
#include "features/battle/view/CombatLobbyObject.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/ShippedTemplates.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/FamiliarTables.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/data/PetTables.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"

namespace features {

using engine::GameObject;
using foundation::Log;

namespace {
// Where the lounge puts its figures, in world units around the lounge's centre: the captain at the stern, the
// melee row (slots 1-3) at the bow, the range row (4-6) behind it, as on the ship in battle.
constexpr engine::Vec3 kFigureCells[] = {{-110, 40, 0}, {70, 70, 0},  {45, 10, 0},  {20, -50, 0},
                                         {-30, 100, 0}, {-50, 30, 0}, {-70, -40, 0}};
// The ships whose hull is bigger than the lounge's place sit higher on it.
bool isBigShip(int shipId) { return shipId == 16 || (shipId >= 103 && shipId <= 105); }

// Looks the key up as given and then once more with ".asset" added: "a/b" is tried as "a/b" and
// "a/b.asset", while "a/b.asset" is tried once. Null when there is no source, the key is empty or
// nothing is found.
std::shared_ptr<const engine::SkeletonData> skeletonOf(const std::string& key) {
    if (!FigureProvider::skeletonSource || key.empty()) return nullptr;
    if (auto data = FigureProvider::skeletonSource(key)) return data;
    return key.ends_with(".asset") ? nullptr : FigureProvider::skeletonSource(key + ".asset");
}

// False only when the skeleton refuses the data. A skeleton without an "idle" animation still
// counts as applied; it just has no animation started here.
bool apply(engine::SkeletonAnimation& skel, std::shared_ptr<const engine::SkeletonData> data) {
    if (!skel.setSkeletonData(std::move(data))) return false;
    if (skel.hasAnimation("idle")) skel.state().setAnimation(0, "idle", true);
    return true;
}

/// A place's hero id: 0 for a blank place (the party's list gives a blank hero there).
int heroIdOf(const engine::Ref<Hero>& hero) { return hero ? hero->hero_id : 0; }
}  // namespace

// ---- a lounge ----

void CombatLobbyObject::SetPlayerPartyView(PartyType type) {
    // Gathers party and captain now and hands them to the routine by value, so a party change
    // during the loads does not mix two parties. Without a captain the key is empty and the look
    // null.
    auto slots = PartyDataSet::GetPartyHeroList(type);
    auto captain = PlayerDataSet::GetPlayerCaptain();
    std::string key = captain ? captain->GetSkeletonKey() : std::string();
    engine::Ref<CaptainView> look = captain ? captain->captainView : nullptr;
    // Tells a filling still under way that it is out of date: if it remembered 4 and this makes 5,
    // it stops at its next check.
    ++_generation;
    auto self = handle<CombatLobbyObject>();
    if (type == PartyType::IslandsBattle)
        startRoutine(IslandsRoutine(self, std::move(look), std::move(key), std::move(slots)));
    else
        startRoutine(FigureRoutine(self, std::move(look), std::move(key), std::move(slots), true));
}

// Fills the places one after another, waiting for each figure. View 0 is the captain, and hero
// slot i stands at view i + 1.
engine::Routine CombatLobbyObject::FigureRoutine(engine::Handle<CombatLobbyObject> self, engine::Ref<CaptainView> look,
                                                 std::string captainKey, Slots slots, bool hasSlots) {
    if (!self) co_return;
    int generation = self->_generation;
    // Looks the figure up anew on each call and does not keep the pointer across a wait. Null
    // covers a lounge that has gone, a list too short and a figure already destroyed.
    auto figureAt = [&self](size_t i) -> DummyUnitView* {
        return self && i < self->viewList.size() && self->viewList[i] ? self->viewList[i].get() : nullptr;
    };
    int valid = 0;
    if (auto* captain = figureAt(0)) co_await captain->startRoutine(captain->SetDummyCaptain(captainKey, look));
    // Checked after each wait: a newer call may have begun to fill the same figures, and going on
    // would put the old party over the new one.
    if (!self || self->_generation != generation) co_return;
    // The captain counts as a filled place, so the count starts at 1 even for a party without
    // heroes.
    ++valid;
    if (hasSlots)
        for (size_t i = 0; i < slots.size(); ++i) {
            int heroId = heroIdOf(slots[i]);
            auto* fig = figureAt(i + 1);
            if (heroId == 0) {
                // Clears the hero an earlier party left in this place. A blank place is not
                // counted, which is what sets off the alarm below.
                if (fig) fig->ResetDummyUnit();
                continue;
            }
            // A non-zero id means the slot holds a hero, so the pointer can be followed here
            // without another test.
            int skin = slots[i]->set_skin;
            // Only a figure whose hero or skin differs is loaded again, so after a change of one
            // slot the others stand undisturbed.
            if (fig && (fig->currentHeroId != heroId || fig->currentSkinId != skin)) {
                fig->ResetDummyUnit();
                co_await fig->startRoutine(fig->SetDummyHero(heroId, skin));
                if (!self || self->_generation != generation) co_return;
            }
            // Counts the party's heroes, not the figures shown: a hero with no view for its place
            // still fills it.
            ++valid;
        }
    // The captain and three heroes give 4: with 5 places unlocked the alarm plays, with 4 it
    // stops.
    self->PlayEmptyCellAlarm(valid, PartyDataSet::GetUnlockSlotCount());
}

engine::Routine CombatLobbyObject::IslandsRoutine(engine::Handle<CombatLobbyObject> self, engine::Ref<CaptainView> look,
                                                  std::string captainKey, Slots slots) {
    if (!self) co_return;
    // Waits for the whole filling first, because the captain's skeleton is moved afterwards and
    // has to be in place by then.
    co_await self->startRoutine(FigureRoutine(self, std::move(look), std::move(captainKey), std::move(slots), true));
    if (!self || self->viewList.empty() || !self->viewList[0]) co_return;
    if (auto& skel = self->viewList[0]->skelObject) {
        auto p = skel->position();
        // Raises the captain's skeleton alone, relative to where it stands; the constant is in
        // battle units, which kBattleUnit converts.
        skel->setPosition({p.x, p.y + ISLANDS_CAPTAIN_OFFSET_Y * kBattleUnit, p.z});
    }
}

// There is nothing to play here; the wait of one frame gives PlayCombatEnter a routine to await
// for this kind of lounge too.
engine::Routine CombatLobbyObject::PlayCombatEnterAnimation() { co_await engine::nextFrame(); }

void CombatLobbyObject::PlayEmptyCellAlarm(int validCount, int unlockCount) {
    if (!emptySlotAlarm) return;
    if (validCount < unlockCount) {
        // Shown before it is played, as the object starts out hidden. The test below keeps an
        // alarm that already runs from starting over at each party change.
        emptySlotAlarm->gameObject().setActive(true);
        if (!emptySlotAlarm->isPlaying()) emptySlotAlarm->play();
    } else {
        // Stopped as well as hidden, so the next open place finds it not playing and starts it
        // again.
        emptySlotAlarm->stop(true, true);
        emptySlotAlarm->gameObject().setActive(false);
    }
}

bool CombatLobbyObject::emptySlotAlarmPlaying() const {
    // An effect on a hidden object or under a hidden parent does not count as playing.
    return emptySlotAlarm && emptySlotAlarm->gameObject().activeInHierarchy() && emptySlotAlarm->isPlaying();
}

// ---- the ship's lounge ----

void CombatLobbyShipObject::SetPlayerPartyView(PartyType type) {
    auto self = handle<CombatLobbyShipObject>();
    // The hull, the familiar, the pet and the figures load side by side; none waits for another,
    // so one missing skeleton does not hold up the rest.
    startRoutine(LoadCorvaneSkeleton(self));
    startRoutine(LoadFamiliarSkeleton(self, PartyDataSet::GetPartyFamiliar(type)));
    startRoutine(LoadPetSkeleton(self, PetDataSet::GetPartyFamiliar(type)));
    auto captain = PlayerDataSet::GetPlayerCaptain();
    ++_generation;
    // Uses the plain filling for every party type, so the captain is not raised for IslandsBattle
    // on the ship as in the other lounges.
    startRoutine(FigureRoutine(handle<CombatLobbyObject>(), captain ? captain->captainView : nullptr,
                               captain ? captain->GetSkeletonKey() : std::string(),
                               PartyDataSet::GetPartyHeroList(type), true));
}

void CombatLobbyShipObject::ApplyShipSkeletonLocalPosition() {
    if (!m_shipSkeleton) return;
    auto& ship = m_shipSkeleton->gameObject();
    // The place from the template is noted once, before the first move. Read later, it could be
    // the raised place of a big ship, and a small ship would then stay up there.
    if (!_shipSkeletonDefaultLocalPosCached) {
        _shipSkeletonDefaultLocalPos = ship.localPosition();
        _shipSkeletonDefaultLocalPosCached = true;
    }
    auto record = CorvaneDataSet::playerCorvane();
    int shipId = record ? record->corvane_id : 1;
    // Ships 16 and 103 to 105 are set to a height of 3.6 battle units; 102, or the fallback id 1
    // for a player without a record, goes back to the noted place.
    ship.setLocalPosition(isBigShip(shipId) ? engine::Vec3{0, 3.6f * kBattleUnit, 0} : _shipSkeletonDefaultLocalPos);
}

engine::Routine CombatLobbyShipObject::LoadCorvaneSkeleton(engine::Handle<CombatLobbyShipObject> self) {
    if (!self) co_return;
    // Done before the wait, so the position already suits the new ship when its skeleton arrives.
    self->ApplyShipSkeletonLocalPosition();
    std::string key = CorvaneDataSet::GetCurrentCorvaneSkeleton();
    co_await engine::nextFrame();  // a load takes a frame
    // The lounge or its skeleton may have gone during the frame, so both are tested again.
    if (!self || !self->m_shipSkeleton) co_return;
    auto data = skeletonOf(key);
    // A missing or refused skeleton is only logged; the rest of the lounge carries on.
    if (!data || !apply(*self->m_shipSkeleton, data))
        Log::e("LoadCorvaneSkeleton::" + key + " is invalid corvane skeleton. check this out");
}

engine::Routine CombatLobbyShipObject::LoadFamiliarSkeleton(engine::Handle<CombatLobbyShipObject> self,
                                                            engine::Ref<Familiar> familiar) {
    if (!self) co_return;
    if (self->m_familiarSkeleton) self->m_familiarSkeleton->gameObject().setActive(true);
    if (self->m_familiarAlarmObject) self->m_familiarAlarmObject->setActive(false);
    if (!familiar) co_return;
    std::string key = familiar->GetBaseSkeletonKey();
    // A worn skin overrides the base key, but only if it has a row and the row names a skeleton;
    // otherwise the base key stands.
    if (auto skin = FamiliarDataSet::getCurrentSkin())
        if (auto row = skin->getModel(); row && !row->skeleton_key.empty()) key = row->skeleton_key;
    co_await engine::nextFrame();
    if (!self || !self->m_familiarSkeleton) co_return;
    auto data = skeletonOf(key);
    if (!data || !apply(*self->m_familiarSkeleton, data))
        Log::e("LoadFamiliarSkeleton::" + key + " is invalid corvane skeleton. check this out");
}

// Runs like the familiar's load but without a skin step: the pet always uses its base key.
engine::Routine CombatLobbyShipObject::LoadPetSkeleton(engine::Handle<CombatLobbyShipObject> self,
                                                       engine::Ref<PlayerPet> pet) {
    if (!self) co_return;
    if (self->m_petSkeleton) self->m_petSkeleton->gameObject().setActive(true);
    if (self->m_petAlarmObject) self->m_petAlarmObject->setActive(false);
    if (!pet) co_return;
    std::string key = pet->GetBaseSkeletonKey();
    co_await engine::nextFrame();
    if (!self || !self->m_petSkeleton) co_return;
    auto data = skeletonOf(key);
    if (!data || !apply(*self->m_petSkeleton, data))
        Log::e("LoadFamiliarpet::" + key + " is invalid corvane skeleton. check this out");
}

// ---- the loader ----

engine::Routine CombatLobbyManager::LoadFieldObject(std::string key, engine::Handle<engine::GameObject> playerLayer,
                                                    engine::Handle<engine::GameObject> enemyLayer) {
    // An empty key is an order to clear: the present lounge is destroyed, not kept.
    if (key.empty()) {
        ResetField();
        co_return;
    }
    // Asked for the lounge that already stands, it keeps it, and the caller only updates the
    // figures. The second test matters when the lounge was destroyed from outside while its key is
    // still noted.
    if (key == curFieldKey && combatLobbyObj) co_return;
    // Taken before the wait, because afterwards `this` may no longer exist; from there on only the
    // handle is used.
    auto self = handle<CombatLobbyManager>();
    if (!shipsTemplate(key)) {
        // A frame, as a load from the package takes.
        co_await engine::nextFrame();
        if (!self) co_return;
        auto made = MakePlainLounge(key);
        // The local pointer keeps the new lounge alive until the callback has hung it under the
        // manager.
        self->LoadFieldSuccessCallback(key, made.get());
        co_return;
    }
    co_await ResourceManager::procInstantiateAsync(key, [self, key](GameObject* obj) {
        if (!self) {
            // The manager went while the template loaded, so nobody would take the new object in;
            // it is destroyed here, or it would stay behind.
            if (obj) obj->destroy();
            return;
        }
        // A failed load gives null and changes nothing: the lounge before it and its key stay.
        if (obj) self->LoadFieldSuccessCallback(key, obj);
    });
}

void CombatLobbyManager::LoadFieldSuccessCallback(const std::string& key, GameObject* instance) {
    auto* lounge = instance ? instance->getComponent<CombatLobbyObject>() : nullptr;
    // An object without the lounge component is thrown away before the present lounge is touched,
    // so a wrong key does not leave the lobby empty.
    if (!lounge) {
        Log::w("[CombatLobbyManager] " + key + " is no lounge");
        if (instance) instance->destroy();
        return;
    }
    // The old lounge goes only now that its successor is known to be usable. The comparison keeps
    // a lounge that is handed in twice from being destroyed.
    if (combatLobbyObj && combatLobbyObj.get() != lounge) combatLobbyObj->gameObject().destroy();
    CombatLobbyMain::PutOnLobbyLayer(*instance);
    instance->setParent(&gameObject(), false);
    // Key and handle are set together, since LoadFieldObject relies on both to tell whether the
    // lounge it wants already stands.
    curFieldKey = key;
    combatLobbyObj = lounge->handle<CombatLobbyObject>();
}

void CombatLobbyManager::ResetField() {
    if (combatLobbyObj) combatLobbyObj->gameObject().destroy();
    // With the handle emptied at once, the next LoadFieldObject loads again even for the same key.
    combatLobbyObj = {};
    curFieldKey.clear();
}

void CombatLobbyManager::SetLayerMask(const std::string& layerName) {
    // The lounge's root alone: its figures and rooms came on the lobby's layer with the lounge.
    int layer = engine::Layers::nameToLayer(layerName);
    if (combatLobbyObj && layer >= 0) combatLobbyObj->gameObject().setLayer(layer);
}

void CombatLobbyManager::UpdateLobbyView(PartyType type) {
    // Without a lounge nothing is drawn, and the call is not kept for later: whoever loads one has
    // to call this again afterwards, as MakeLobby does.
    if (combatLobbyObj) combatLobbyObj->SetPlayerPartyView(type);
}

engine::Routine CombatLobbyManager::PlayCombatEnter() {
    if (!combatLobbyObj) co_return;
    auto lounge = combatLobbyObj;
    // Started on the lounge and awaited, so the caller goes on only when the lounge's entry is
    // over.
    co_await lounge->startRoutine(lounge->PlayCombatEnterAnimation());
}

// ---- the plain lounges ----

std::shared_ptr<GameObject> CombatLobbyManager::MakePlainLounge(const std::string& key) {
    // Cuts the key down to the bare name: "combat_lobby/lounge_arena.prefab" becomes
    // "lounge_arena.prefab" and then, less 7 characters, "lounge_arena". Without a slash rfind
    // gives npos, and adding 1 wraps to 0, so the whole key is kept. The name decides the kind of
    // lounge and its colours below.
    auto name = key.substr(key.rfind('/') + 1);
    if (name.ends_with(".prefab")) name.resize(name.size() - 7);
    auto root = GameObject::create(name);
    bool ship = name == "lounge_corvane";
    CombatLobbyObject* lounge = nullptr;
    int unit = engine::SortingLayers::index("field_unit"), ground = engine::SortingLayers::index("field_ground");
    if (ship) {
        auto& s = root->addComponent<CombatLobbyShipObject>();
        lounge = &s;
        auto hull = GameObject::create("corvane_spine", root.get());
        hull->setLocalPosition({0, -20, 5});
        auto& skel = hull->addComponent<engine::SkeletonAnimation>();
        // The hull lies on the ground layer, while companions and figures go on the unit layer.
        skel.sortingLayer = ground;
        s.m_shipSkeleton = skel.handle<engine::SkeletonAnimation>();
        // Makes a companion's skeleton and, at the same spot, its hidden alarm object, and writes
        // both into the handles passed in, which the load routines use later.
        auto companion = [&](const char* label, engine::Vec3 at, engine::Handle<engine::SkeletonAnimation>& out,
                             engine::Handle<GameObject>& alarm) {
            auto o = GameObject::create(label, root.get());
            o->setLocalPosition(at);
            auto& k = o->addComponent<engine::SkeletonAnimation>();
            k.sortingLayer = unit;
            out = k.handle<engine::SkeletonAnimation>();
            auto a = GameObject::create(std::string(label) + "_alarm", root.get());
            a->setLocalPosition(at);
            a->setActive(false);
            alarm = a->handle();
        };
        companion("familiar_spine", {-200, 140, 0}, s.m_familiarSkeleton, s.m_familiarAlarmObject);
        companion("pet_spine", {160, 150, 0}, s.m_petSkeleton, s.m_petAlarmObject);
    } else if (name == "lounge_arena") {
        // The arena's lounge closes in on its middle as a fight begins.
        auto& arena = root->addComponent<ArenaLoungeObject>();
        auto center = GameObject::create("center", root.get());
        center->setLocalPosition({0, 40, 0});
        arena.centerTransform = center->handle();
        // The gate on its back wall glows while the lounge stands and flares open once as a fight begins.
        auto gate = GameObject::create("arena_gate", root.get());
        gate->setLocalPosition({0, 250, 0});
        auto& skel = gate->addComponent<engine::SkeletonAnimation>();
        skel.sortingLayer = engine::SortingLayers::index("background");
        // Above the room's wall, which shares this layer at order -10.
        skel.sortingOrder = -5;
        skel.raycastTarget = false;
        skel.skeletonData =
            ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(ArenaLoungeObject::GateFigureKey);
        // Without its data the gate is left uninitialised, yet the lounge is still built around
        // it.
        if (skel.skeletonData) skel.initialize();
        arena.skelAnim = skel.handle<engine::SkeletonAnimation>();
        lounge = &arena;
    } else {
        lounge = &root->addComponent<CombatLobbyObject>();
    }
    // The lounge's own room: the ship's open sky (which a content's background covers), or a hall with its floor.
    struct Room {
        const char* name;
        // Colours as 0xRRGGBB. The ship has zeros for floor and trim because neither is made for
        // it.
        uint32_t wall, floor, trim;
    };
    static constexpr Room rooms[] = {{"lounge_corvane", 0x8fd3ff, 0, 0},
                                     {"lounge_arena", 0x6b4a2f, 0xc9a66b, 0xffd65c},
                                     {"lounge_souldungeon", 0x16333f, 0x2f5f6f, 0x6fe3d0},
                                     {"lounge_temple", 0x2b2350, 0x4a3f7a, 0xffd65c},
                                     {"lounge_temple_awaken", 0x3b1f35, 0x6a3a5a, 0xffa62b},
                                     {"lounge_magicitemine", 0x2a2230, 0x5a4a3a, 0xa86bf0}};
    // A name that is not in the table gets the arena's colours, so an unknown lounge still has a
    // room.
    const Room* room = &rooms[1];
    for (auto& r : rooms)
        if (name == r.name) room = &r;
    int back = engine::SortingLayers::index("background");
    // The view is 720 by 1280 around the camera; the room reaches past it so a shake shows no edge.
    AddFlatRect(*root, "room_wall", {-480, -900, 960, 2000}, room->wall, back, -10);
    if (!ship) {
        // Reaches from -760 up to 130, exactly where the trim begins, so wall and floor meet under
        // that strip.
        AddFlatRect(*root, "room_floor", {-480, -760, 960, 890}, room->floor, ground, 0);
        AddFlatRect(*root, "room_trim", {-480, 130, 960, 8}, room->trim, ground, 1);
    }
    // The order of the cells is the order of viewList, on which FigureRoutine relies: 0 for the
    // captain, 1 to 6 for the hero slots.
    for (int i = 0; i < 7; ++i)
        lounge->viewList.push_back(AddDummyFigureCell(*root, i, kFigureCells[i], unit).handle<DummyUnitView>());
    // The spark over the open places: soft gold motes that rise from the deck.
    auto alarm = GameObject::create("empty_slot_alarm", root.get());
    alarm->setLocalPosition({0, -30, 0});
    auto& p = alarm->addComponent<engine::ParticleSystem>();
    // PlayEmptyCellAlarm alone decides when the motes start, so they must not start by themselves
    // when the object is shown.
    p.playOnAwake = false;
    p.shapeRadius = 120;
    // Six motes a second, each living 1.2 to 1.8 seconds, keep about 7 to 11 in the air at once.
    p.rateOverTime = 6;
    p.startLifetime = {1.2f, 1.8f};
    p.startSpeed = {30, 60};
    p.startSize = {6, 10};
    p.startColor = engine::Color::hex(0xffd65c);
    p.colorTo = {1, 1, 1, 0};
    p.sortingLayer = unit;
    p.sortingOrder = 5;
    p.raycastTarget = false;
    lounge->emptySlotAlarm = p.handle<engine::ParticleSystem>();
    // Hidden until the first filling has counted the places, so a full party never sees it flash
    // up.
    alarm->setActive(false);
    return root;
}

}  // namespace features
