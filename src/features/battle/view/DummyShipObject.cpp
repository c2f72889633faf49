/*
 * Puts another guild member's ship on the field with a crew that only acts out a fight. A request
 * runs through SetDummy, which looks the member up, builds the ship, loads the captain and then
 * the heroes into its figures, and only then sails it in and lets the crew play. ResetDummy
 * empties the slot and passes it to a waiting member. The two share dummyPlayerId, which marks the
 * slot as taken, and a generation count by which an entry waking from a wait learns that it was
 * cancelled. Each figure plays its clips on track 0 and, while attackState is set, swings again
 * whenever it is back at idle.
 */
#include "features/battle/view/DummyShipObject.h"

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"

namespace features {

// A figure.

void DummyUnitView::start() {
    // The template's marker picture is for its author only.
    if (auto* g = gameObject().getComponent<engine::Graphic>()) g->setEnabled(false);
}

// An unset source and an unknown key end alike: the key is logged and the caller gets null.
std::shared_ptr<const engine::SkeletonData> DummyUnitView::loadKey(const std::string& key) {
    auto data = FigureProvider::skeletonSource ? FigureProvider::skeletonSource(key) : nullptr;
    if (!data) engine::Log::e("Load SkeletonDataAsset failed: {}", key);
    return data;
}

// The skin row and the skeleton are both found before anything is changed, so a false return
// leaves the figure showing what it showed before.
bool DummyUnitView::InitHeroView(int heroId, int skinId) {
    auto skin = HeroDataSet::getHeroSkin(heroId, skinId);
    // Without a skin row there is no key to load, and so none to name.
    if (!skin) {
        engine::Log::e("Load SkeletonDataAsset failed: {}", "");
        return false;
    }
    auto data = loadKey(skin->skeleton_key);
    if (!data) return false;
    // The figure knows whom it shows before the skeleton goes on it.
    currentHeroId = heroId;
    currentSkinId = skinId;
    AfterLoadSuccessCallback(std::move(data));
    return true;
}

// Leaves currentHeroId and currentSkinId alone, as those are set for heroes only.
// AfterLoadSuccessCallback starts "revive" here too, and the closing PlayIdle replaces it.
bool DummyUnitView::InitCaptainView(const std::string& skeletonKey, const engine::Ref<CaptainView>& look) {
    auto data = loadKey(skeletonKey);
    if (!data) return false;
    AfterLoadSuccessCallback(std::move(data));
    // The key brings the outfit and its colour; the captain's hair, eyes and weapon are dressed on it: another
    // member's own, or the player's.
    if (!skelAnim) return true;
    if (look)
        SDManager::dressCaptain(skelAnim.tryGet(), look);
    else
        SDManager::dressLocalCaptain(skelAnim.tryGet());
    // A captain stands idle once dressed; only heroes rise with "revive".
    PlayIdle();
    return true;
}

// A ship runs these for its figures while its hull is still hidden, so the figure is looked up again after the wait.
engine::Routine DummyUnitView::SetDummyHero(int heroId, int skinId) {
    // Until the load succeeds, update starts no swing and the ship's calls pass this figure over.
    // After a failed load it stays that way.
    isActive = false;
    auto self = handle<DummyUnitView>();
    co_await engine::nextFrame();  // a load takes a frame
    if (auto* view = self.tryGet()) view->InitHeroView(heroId, skinId);
}

// The key and the look are taken by value, so the routine holds its own copies across the wait; a
// reference could outlive what the caller passed.
engine::Routine DummyUnitView::SetDummyCaptain(std::string skeletonKey, engine::Ref<CaptainView> look) {
    isActive = false;
    auto self = handle<DummyUnitView>();
    co_await engine::nextFrame();
    if (auto* view = self.tryGet()) view->InitCaptainView(skeletonKey, look);
}

// Puts a loaded skeleton on the figure and shows it. Without the skeleton component or its object
// it changes nothing, and isActive stays false after SetDummyHero or SetDummyCaptain.
void DummyUnitView::AfterLoadSuccessCallback(std::shared_ptr<const engine::SkeletonData> data) {
    if (!skelAnim || !skelObject) return;
    // Passed on without a move, because the name is still read from it below.
    skelAnim->setSkeletonData(data);
    // "revive" plays once with a looping "idle" queued behind it; a clip the skeleton lacks is
    // skipped.
    if (skelAnim->hasAnimation("revive")) skelAnim->state().setAnimation(0, "revive", false);
    if (skelAnim->hasAnimation("idle")) skelAnim->state().addAnimation(0, "idle", true);
    gameObject().setName(data->name);
    skelObject->setActive(true);
    auto p = gameObject().position();
    // The skeleton stands on the cell's x and y, with a depth of one hundredth of the height: y =
    // 250 gives z = 2.5. Cells at different heights so get different depths.
    skelObject->setPosition({p.x, p.y, p.y * 0.01f});
    // Drawn in two colours, so that the dark colours its slots carry show.
    skelAnim->tintBlack = true;
    isActive = true;
}

// A figure without a valid skeleton, or with nothing on track 0, counts as idle. Any other clip,
// "revive" included, counts as busy and holds back the next swing.
bool DummyUnitView::IsIdle() const {
    if (!skelAnim || !skelAnim->valid()) return true;
    auto* e = skelAnim->state().current(0);
    return !e || e->isEmpty() || e->animationName() == "idle";
}

// A clip the skeleton lacks is ignored, so whatever is playing goes on.
void DummyUnitView::PlayAnimation(const std::string& name, bool loop) {
    if (skelAnim && skelAnim->valid() && skelAnim->hasAnimation(name)) skelAnim->state().setAnimation(0, name, loop);
}

// One swing. The queued "idle" matters to update: once it becomes the current clip, IsIdle is true
// and the next swing can start.
void DummyUnitView::PlayAttack() {
    PlayAnimation("attack", false);
    if (skelAnim && skelAnim->valid() && skelAnim->hasAnimation("idle"))
        skelAnim->state().addAnimation(0, "idle", true);
}

// The effect is placed at the figure's position and plays even when the skeleton has no "skill"
// clip.
void DummyUnitView::PlaySkill() {
    auto p = gameObject().position();
    CombatEffectManager::PlayFx("fx_prefab/fx_skill_active.prefab", p.x, p.y, p.z, 1);
    PlayAnimation("skill", false);
    if (skelAnim && skelAnim->valid() && skelAnim->hasAnimation("idle"))
        skelAnim->state().addAnimation(0, "idle", true);
}

// The first swing starts at once; attackState then keeps update starting new ones until another
// Play call clears it.
void DummyUnitView::PlayCombatAnimation() {
    PlayAttack();
    attackState = true;
}
// Clearing attackState comes with the clip change, otherwise update would find the figure idle and
// swing again.
void DummyUnitView::PlayIdle() {
    attackState = false;
    PlayAnimation("idle", true);
}
// A skeleton without "promote" keeps its current clip, but starts no further swing.
void DummyUnitView::PlayWin() {
    attackState = false;
    PlayAnimation("promote", true);
}
void DummyUnitView::PlayInit() {
    attackState = false;
    PlayAnimation("revive", false);
    if (skelAnim && skelAnim->valid() && skelAnim->hasAnimation("idle"))
        skelAnim->state().addAnimation(0, "idle", true);
}
// "promote" stands in for a missing "laugh", and plain idle for both.
void DummyUnitView::PlayLaugh() {
    attackState = false;
    if (!PlayOneShotThenIdle({"laugh", "promote"})) PlayIdle();
}
void DummyUnitView::PlayCry() {
    attackState = false;
    if (!PlayOneShotThenIdle({"cry", "sad", "stun"})) PlayIdle();
}

// The order of the names is the order of preference: a skeleton with "sad" and "stun" but no "cry"
// plays "sad" when asked for all three. False means that none was found and nothing was changed,
// so the caller picks its own fallback.
bool DummyUnitView::PlayOneShotThenIdle(std::initializer_list<const char*> names) {
    if (!skelAnim || !skelAnim->valid()) return false;
    for (const char* n : names) {
        if (!*n || !skelAnim->hasAnimation(n)) continue;
        skelAnim->state().setAnimation(0, n, false);
        if (skelAnim->hasAnimation("idle")) skelAnim->state().addAnimation(0, "idle", true);
        return true;
    }
    return false;
}

// Hides the skeleton object but keeps the component and its handles, so the figure can be loaded
// again.
void DummyUnitView::ResetDummyUnit() {
    if (skelObject) skelObject->setActive(false);
    isActive = false;
    currentHeroId = 0;
}

void DummyUnitView::update() {
    if (!isActive || !attackState || !IsIdle()) return;
    // A draw below 10 out of 100 gives the skill, so roughly one swing in ten is one.
    if (engine::Random::current().range(0, 100) < 10)
        PlaySkill();
    else
        PlayAttack();
}

// A ship slot.

void DummyShipObject::start() {
    // A positive width difference moves the ship's mount to the left by that amount. Without a
    // mount or a camera manager it stays where it was placed.
    if (adjustTransform && cameraManager)
        adjustTransform->setLocalPosition({-cameraManager->GetRaidScreenWidthDiff(), 0, 0});
}

// A dummyPlayerId of 0 means the slot is free. The second argument has no effect, since the ship
// comes from the member's own record.
void DummyShipObject::SetDummyPlayer(int playerId, int) {
    if (dummyPlayerId == 0) {
        // The handle is kept so that cancelEntry can stop the entry midway.
        _entry = startRoutine(SetDummy(playerId));
        return;
    }
    // A request for the member already here is ignored; any other waits its turn.
    if (playerId == dummyPlayerId) return;
    engine::Log::w("cur player id :  {} // reserve player - {}", dummyPlayerId, playerId);
    // There is one waiting place, and a later request replaces an earlier one: with 7 aboard,
    // asking for 8 and then 9 leaves 9 waiting. ResetDummy lets it in.
    reservedPlayerId = playerId;
}

engine::Routine DummyShipObject::SetDummy(int playerId) {
    // This also turns away player 0, because a free slot holds 0 itself.
    if (playerId == dummyPlayerId) co_return;
    // The slot is claimed before the first wait, so a request that comes during loading is
    // reserved instead of starting a second entry.
    dummyPlayerId = playerId;
    // The number is this entry's own and is compared after the waits below. If it is 4 and
    // cancelEntry raises the count to 5, the comparison fails and the entry ends there.
    int generation = ++_entryGeneration;
    // The guild's member list answers through memberSource.
    auto member = memberSource ? memberSource(playerId) : std::nullopt;
    if (!member) {
        engine::Log::w("DummyShipObject :: guildmember {} is null. returned", playerId);
        co_return;
    }
    int id = member->corvane_id;
    if (id == 0) {
        engine::Log::w("ship data default set");
        id = 1;
    }
    if (id != shipId || !sideShipObject) {
        ResetShip();
        std::string key = CorvaneDataSet::GetCorvaneSidePrefab(id);
        // The result lives in a shared box that the callback also holds, so a callback that comes
        // after this routine is gone still writes to valid memory.
        auto arrived = std::make_shared<std::shared_ptr<engine::GameObject>>();
        if (shipMaker) {
            co_await engine::nextFrame();
            *arrived = shipMaker(id);
        } else {
            co_await ResourceManager::procInstantiateAsync(key, [arrived](engine::GameObject* o) {
                if (o) *arrived = o->shared_from_this();
            });
        }
        auto made = *arrived;
        if (generation != _entryGeneration) {
            // Taken out while the ship was on its way: it arrives to nobody.
            if (made) made->destroy();
            co_return;
        }
        if (!made) {
            engine::Log::e("DummyShipObject :: failed to load ship prefab - {}", key);
            co_return;
        }
        if (adjustTransform) made->setParent(adjustTransform.get(), false);
        made->setLocalPosition({0, 0, 0});
        sideShipObject = made->handle();
        auto* animator = made->getComponent<engine::Animator>();
        // A ship without an animator leaves an empty handle, and the triggers are then skipped.
        shipAnimator = animator ? animator->handle<engine::Animator>() : engine::Handle<engine::Animator>{};
        viewList.clear();
        // The order in which the figures are found is the seating: index 0 is the captain, 1 to 6
        // are the heroes. Figures hidden in the template are included, and each starts out
        // emptied.
        for (auto* v : made->getComponentsInChildren<DummyUnitView>(true)) {
            v->ResetDummyUnit();
            viewList.push_back(v->handle<DummyUnitView>());
        }
        // Set once the ship stands; after a failed load it stays 0, as ResetShip left it.
        shipId = id;
    }
    // Null for a seat the ship does not have or whose figure is gone, so a ship with fewer figures
    // just carries fewer crew.
    auto figureAt = [this](size_t i) -> DummyUnitView* {
        return i < viewList.size() && viewList[i] ? viewList[i].get() : nullptr;
    };
    // The crew boards while the hull is still hidden (it shows as the ship sails in), and a hidden figure runs no
    // routine: each figure's load runs here, on the slot.
    if (auto* captain = figureAt(0)) co_await captain->SetDummyCaptain(member->captainSkeletonKey, member->captainLook);
    if (generation != _entryGeneration) co_return;
    if (member->heroes)
        for (size_t n = 1; n <= 6; ++n) {
            // Hero 1 is entry 0 of the line-up but sits at index 1 of the figures. An id of 0 is
            // an empty place, and its figure stays hidden.
            auto [heroId, skinId] = (*member->heroes)[n - 1];
            if (heroId == 0) continue;
            auto* fig = figureAt(n);
            if (!fig) continue;
            co_await fig->SetDummyHero(heroId, skinId);
            if (generation != _entryGeneration) co_return;
        }
    co_await engine::seconds(0.5f);
    if (generation != _entryGeneration) co_return;
    if (shipAnimator) shipAnimator->setTrigger("active");
    if (toast) toast(foundation::Locale::getValue("GUILDBOSS.BOARD_MSG_ENTER", member->player_name));
    // From here on the Play calls reach the crew. A battle already running has made its call
    // earlier, so the swings are started here.
    isActive = true;
    if (CombatMain::isPlaying()) PlayCombatAnimation();
}

// Figures whose place is empty or whose load failed are not active and are left out.
void DummyShipObject::PlayCombatAnimation() {
    if (!isActive) return;
    for (auto& v : viewList)
        if (v && v->isActive) v->PlayCombatAnimation();
}

void DummyShipObject::PlayIdleAnimation() {
    if (!isActive) return;
    for (auto& v : viewList)
        if (v && v->isActive) v->PlayIdle();
}

void DummyShipObject::PlayWiningAnimation() {
    if (!isActive) return;
    for (auto& v : viewList)
        if (v && v->isActive) v->PlayWin();
}

// Only the hull's animator reacts; the crew's clips go on.
void DummyShipObject::PlayHitAnimation() {
    if (isActive && shipAnimator) shipAnimator->setTrigger("hit");
}

// Besides stopping the routine, the raised count makes every later generation check of that entry
// fail.
void DummyShipObject::cancelEntry() {
    ++_entryGeneration;
    _entry.stop();
    _entry = {};
}

void DummyShipObject::ResetDummyPlayer(bool immediate) {
    // The entry in progress is ended first, so nothing it was waiting for lands on an emptied slot.
    cancelEntry();
    startRoutine(ResetDummy(immediate));
}

engine::Routine DummyShipObject::ResetDummy(bool immediate) {
    // Cleared before the wait, so the crew takes no more orders from the slot while the ship
    // leaves.
    isActive = false;
    if (dummyPlayerId != 0) {
        // An immediate reset skips the message, the leaving animation and the wait. During the
        // wait dummyPlayerId is still set, so a new request is reserved and gets its turn at the
        // end of this routine.
        if (!immediate) {
            auto member = memberSource ? memberSource(dummyPlayerId) : std::nullopt;
            if (member && toast) toast(foundation::Locale::getValue("GUILDBOSS.BOARD_MSG_EXIT", member->player_name));
            if (sideShipObject && shipAnimator) shipAnimator->setTrigger("deactive");
            co_await engine::seconds(0.5f);
        }
        // The figures are reset while their handles still lead to them; destroying the ship takes
        // them along.
        ResetUnit();
        ResetShip();
        shipAnimator = {};
    }
    dummyPlayerId = 0;
    shipId = 0;
    viewList.clear();
    if (reservedPlayerId != 0) {
        // The reservation is copied and cleared first. dummyPlayerId is already 0 here, without
        // which SetDummyPlayer would reserve the member again instead of starting the entry.
        int next = reservedPlayerId;
        reservedPlayerId = 0;
        SetDummyPlayer(next, 1);
    }
}

void DummyShipObject::ResetUnit() {
    for (auto& v : viewList)
        if (v) v->ResetDummyUnit();
}

// Leaves viewList and shipAnimator to the callers, which clear or refill them.
void DummyShipObject::ResetShip() {
    if (sideShipObject) {
        sideShipObject->destroy();
        sideShipObject = {};
    }
    shipId = 0;
}

// The view sits on the cell and the skeleton on a child, so hiding the skeleton leaves the view's
// own object active.
DummyUnitView& AddDummyFigureCell(engine::GameObject& parent, int index, engine::Vec3 position, int sorting) {
    auto cell = engine::GameObject::create("figure" + std::to_string(index), &parent);
    cell->setLocalPosition(position);
    auto& view = cell->addComponent<DummyUnitView>();
    auto skel = engine::GameObject::create("skel", cell.get());
    auto& anim = skel->addComponent<engine::SkeletonAnimation>();
    anim.sortingLayer = sorting;
    view.skelAnim = anim.handle<engine::SkeletonAnimation>();
    view.skelObject = skel->handle();
    skel->setActive(false);
    return view;
}

}  // namespace features
