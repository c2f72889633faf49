/*
 * Loads a female captain figure with hair and eye atlases and swaps regions of them into the
 * figure's slots. initAsset has to run first, since it fetches the atlases that Apply hands to
 * ApplyAsset slot by slot. Changes to the skeleton are followed by refresh, which poses the figure
 * again. resetCustom empties the same three slots and then runs the trim steps.
 */
#include "features/devtools/samples/TestCustomTool.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/package/Atlas.h"
#include "engine/scene/GameObject.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"

namespace features {

namespace {

/// The atlas of the first of the key's package names that holds one, loaded at once; none when none does.
std::shared_ptr<const engine::Atlas> atlasNow(const std::string& key) {
    for (const auto& name : ResourceManager::BuildYooCandidates(key))
        if (auto atlas = ResourceManagerYoo::Instance().LoadAtlasSync(name)) return atlas.shared();
    return nullptr;
}

/// The skeleton data of the first of the key's package names that holds one, loaded at once.
std::shared_ptr<const engine::SkeletonData> skeletonNow(const std::string& key) {
    for (const auto& name : ResourceManager::BuildYooCandidates(key))
        if (auto data = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(name)) return data;
    return nullptr;
}

}  // namespace

engine::SkeletonGraphic* TestCustomTool::graphic() {
    // Looks the component up on each call and stores its handle, which refresh relies on: refresh
    // does no lookup of its own and does nothing until this has found a graphic.
    if (auto* g = gameObject().getComponent<engine::SkeletonGraphic>())
        skeletonGraphic = g->handle<engine::SkeletonGraphic>();
    return skeletonGraphic.tryGet();
}

void TestCustomTool::refresh() {
    if (auto* g = skeletonGraphic.tryGet(); g && g->valid()) g->pose();
}

void TestCustomTool::initAsset() {
    if (isInit) return;
    // Set before any loading, so a failed load is not tried again by a later call.
    isInit = true;
    auto* g = graphic();
    // Taken from the package at once, so that the figure is dressed and the lines logged before this returns.
    hairAsset = atlasNow("captain/skeleton/hair_female_02_Atlas");
    eyeAsset = atlasNow("captain/skeleton/eye_female_02_Atlas");
    if (g)
        if (auto data = skeletonNow("captain/skeleton/playable_captain_female_SkeletonData.asset")) {
            // The data and the skin name go in before initialize, which builds the figure from
            // them.
            g->skeletonData = data;
            g->initialSkinName = "default";
            g->initialize(true);
        }
    if (hairAsset) foundation::Log::i("hair load");
    if (eyeAsset) foundation::Log::i("eye load");
    foundation::Log::i("init");
}

void TestCustomTool::onClickCustom() {
    if (!graphic()) return;
    foundation::Log::i("custom start");
    Apply();
    refresh();
}

void TestCustomTool::Apply() {
    if (!enabled()) return;
    // Front and back hair are two regions of the one hair atlas, while the eyes have their own. A
    // missing atlas costs only its own slots, as ApplyAsset warns and returns.
    ApplyAsset(FRONT_HAIR_SLOT_KEY, hairAsset, "front_black");
    ApplyAsset(BACK_HAIR_SLOT_KEY, hairAsset, "back_black");
    ApplyAsset(EYE_SLOT_KEY, eyeAsset, "eye_black");
}

void TestCustomTool::resetCustom() {
    if (!enabled()) return;
    auto* g = graphic();
    if (g && g->valid())
        for (const char* slot : {FRONT_HAIR_SLOT_KEY, BACK_HAIR_SLOT_KEY, EYE_SLOT_KEY})
            engine::dressSlot(g->skeleton(), slot, std::string(), {}, false, false, 1);
    refresh();
    onClickTrim();
}

void TestCustomTool::ApplyAsset(const std::string& slot, const std::shared_ptr<const engine::Atlas>& atlas,
                                const std::string& region) {
    // A missing atlas leaves the slot as it was, unlike a missing region, which empties it.
    if (!atlas) {
        foundation::Log::w("Asset is Null. - " + region);
        return;
    }
    auto* g = graphic();
    if (!g || !g->valid()) return;
    auto sprite = atlas->find(region);
    if (!sprite) {
        engine::dressSlot(g->skeleton(), slot, std::string(), {}, false, false, 1);
        return;
    }
    // The attachment is named by atlas and region, so an atlas named "hair" with the region
    // "front_black" gives "hair/front_black".
    engine::dressSlot(g->skeleton(), slot, atlas->name() + "/" + region, sprite->size(), inheritProperties, useOrgSize,
                      0.01f);
}

void TestCustomTool::onClickTrim() {
    // The option goes off for the trim and on after it, whatever it was before, so it always ends
    // as true. Each of the three steps poses the figure once.
    changeMCR(false);
    trim();
    changeMCR(true);
}

void TestCustomTool::changeMCR(bool on) {
    multipleCanvasRenderers = on;
    refresh();
}

void TestCustomTool::trim() { refresh(); }

}  // namespace features
