/*
 * Hooks scene components up to the captain dressing done by SDManager, in two ways. One group
 * hands its figure to SDManager for a whole captain load, at start or when the captain's
 * customisation changes. The other puts named atlas regions on slots of the skeleton already
 * there, loading each atlas synchronously, so the slot is dressed before the call returns. Figures
 * are kept as handles and looked up again at each use, because they may be gone by then.
 */
#include "features/captain/screens/SkeletonCustomizers.h"

#include "engine/package/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/screens/SDManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"

namespace features {

using foundation::Log;
using foundation::MM;
using foundation::MMKey;

namespace {

// An empty key gives no atlas without asking the resource manager, and the slot then keeps what it
// shows.
SDManager::AtlasRef atlasOf(const std::string& key) {
    if (key.empty()) return nullptr;
    return ResourceManagerYoo::Instance().LoadAtlasSync(key).shared();
}

/// Dresses one slot from the atlas of that key: a missing atlas leaves it, a missing region name empties it.
void dress(engine::SkeletonAnimation& figure, const std::string& slot, const std::string& atlasKey,
           const std::optional<std::string>& region, bool inherit, bool useOrgSize, bool log) {
    SDManager::DressSlot(figure, slot, atlasOf(atlasKey), region, inherit, useOrgSize, log);
}

// Settings are plain strings, so an empty one stands for "no region" and becomes nullopt, which
// clears the slot instead of looking up a region with an empty name.
std::optional<std::string> regionOf(const std::string& setting) {
    if (setting.empty()) return std::nullopt;
    return setting;
}

}  // namespace

void CaptainCustomizer::start() { SDManager::loadCaptainAsset(_skeletonRenderer.tryGet()); }

// Without a skeleton component the handles keep their earlier values, and the load still runs with
// whatever they resolve to, possibly null.
void PlayerSkinControl::start() {
    auto* figure = gameObject().getComponent<engine::SkeletonAnimation>();
    if (figure) {
        _skeletonAnimation = _skeletonRenderer = figure->handle<engine::SkeletonAnimation>();
        _skeletonData = figure->skeletonData;
    }
    SDManager::loadCaptainAsset(_skeletonRenderer.tryGet());
    // The subscription holds this object's pointer, so onDestroy has to remove it with the same
    // key and method.
    MM::sub(MMKey::captain_custom_change, this, &PlayerSkinControl::updateCaptain);
}

void PlayerSkinControl::onDestroy() {
    MM::unsub(MMKey::captain_custom_change, this, &PlayerSkinControl::updateCaptain);
}

void PlayerSkinControl::updateCaptain() { SDManager::loadCaptainAsset(_skeletonRenderer.tryGet()); }

void SpineCustomizer::start() {
    // The customiser dresses as its object starts rather than as it wakes: the figure builds its skeleton as it wakes
    // itself, and a customiser woken before it would find no slots to dress. A figure made inside a running battle is
    // dressed by the battle itself.
    if (CombatMain::isInit()) return;
    if (auto* figure = gameObject().getComponent<engine::SkeletonAnimation>())
        skeletonRenderer = figure->handle<engine::SkeletonAnimation>();
    Apply();
}

// Front and back hair share one atlas, as do the weapon and its effect. With weaponAsset and
// weaponAtlasKey set but weaponEffAtlasKey empty, the weapon slot gets its region and the effect
// slot is cleared.
void SpineCustomizer::Apply() {
    if (!enabled()) return;
    ApplyAsset(FRONT_HAIR_SLOT_KEY, hairAsset, regionOf(frontHairAtlasKey));
    ApplyAsset(BACK_HAIR_SLOT_KEY, hairAsset, regionOf(backHairAtlasKey));
    ApplyAsset(EYE_SLOT_KEY, eyeAsset, regionOf(eyeAtlasKey));
    ApplyAsset(WEAPON_SLOT_KEY, weaponAsset, regionOf(weaponAtlasKey));
    ApplyAsset(WEAPON_EFF_SLOT_KEY, weaponAsset, regionOf(weaponEffAtlasKey));
}

void SpineCustomizer::updateCaptain() { SDManager::loadCaptainAsset(skeletonRenderer.tryGet()); }

// A vanished figure ends the call before any atlas is loaded.
void SpineCustomizer::ApplyAsset(const std::string& slot, const std::string& atlasAsset,
                                 const std::optional<std::string>& regionKey) {
    if (auto* figure = skeletonRenderer.tryGet())
        dress(*figure, slot, atlasAsset, regionKey, inheritProperties, useOrgSize, true);
}

// Only stores the handle; dressing waits for onClickChange or a direct call to Apply.
void SpineUICustomizer::awake() {
    if (auto* figure = gameObject().getComponent<engine::SkeletonGraphic>())
        skeletonGraphic = figure->handle<engine::SkeletonGraphic>();
}

// Covers hair and eyes only, so weapon slots stay untouched.
void SpineUICustomizer::Apply(engine::SkeletonGraphic& graphic) {
    if (!enabled()) return;
    ApplyAsset(graphic, FRONT_HAIR_SLOT_KEY, hairAsset, regionOf(frontHairAtlasKey));
    ApplyAsset(graphic, BACK_HAIR_SLOT_KEY, hairAsset, regionOf(backHairAtlasKey));
    ApplyAsset(graphic, EYE_SLOT_KEY, eyeAsset, regionOf(eyeAtlasKey));
}

void SpineUICustomizer::onClickChange() {
    if (auto* g = skeletonGraphic.tryGet()) Apply(*g);
}

void SpineUICustomizer::ApplyAsset(engine::SkeletonGraphic& graphic, const std::string& slot,
                                   const std::string& atlasAsset, const std::optional<std::string>& regionKey) {
    dress(graphic, slot, atlasAsset, regionKey, inheritProperties, useOrgSize, false);
}

}  // namespace features
