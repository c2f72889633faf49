/*
 * Loads skeletons and atlases for captains, familiars, monsters and facilities and puts them on
 * figures. A captain's view and skin give a skeleton key; once the skeleton is loaded the figure
 * is initialized, and its hair, eyes and, in the world, weapon are dressed from atlases kept in
 * caches shared by all figures. Screen figures (Graphic) and world or cutscene figures (Renderer)
 * take parallel paths that meet in DressSlot. Completions hold their figure by handle and check
 * it, since it may be gone by then. Dressing needs an initialized figure, so it always follows the
 * skeleton.
 */
#include "features/captain/screens/SDManager.h"

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/package/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;

namespace {

using Graphic = SDManager::Graphic;
using Renderer = SDManager::Renderer;
using AtlasRef = SDManager::AtlasRef;
using SkeletonRef = std::shared_ptr<const engine::SkeletonData>;

bool isMale(CaptainGender g) { return g == CaptainGender::Male; }

// Lets the loaders work without a view: a null one becomes the default male captain, so the code
// after it need not test for null.
Ref<CaptainView> orDefault(const Ref<CaptainView>& view) { return view ? view : SDManager::DefaultView(); }

Ref<CaptainView> localView() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    return captain && captain->captainView ? captain->captainView : SDManager::DefaultView();
}

// Prefers the key the player's captain reports for itself and falls back to the skin row of the
// given view when there is no captain or its key is empty. The view must not be null.
std::string localSkeletonKey(const Ref<CaptainView>& view) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    std::string key = captain ? captain->GetSkeletonKey() : std::string();
    return key.empty()
               ? SDManager::SkinSkeletonKey(CaptainDataSet::GetCaptainSkinModel(view->set_skin), isMale(view->gender))
               : key;
}

// A missing skin row gives the normal skin's name, so the skeleton is always asked for a named
// skin.
std::string skinName(const Ref<CaptainSkinModel>& skin) {
    return skin ? skin->skin_name : SDManager::CAPTAIN_SKIN_NORMAL;
}

/// A captain figure's key as the tables write it ("playable_captain_male") is the name of a figure in the
/// captain's folder; a key with its folder may leave out the asset's file ending.
std::string assetKey(const std::string& key) {
    // An empty key is passed on unchanged; with the folder and ending added it would look like a
    // real asset name.
    if (key.empty()) return key;
    auto slash = key.rfind('/');
    // For example, "playable_captain_male" becomes
    // "captain/skeleton/playable_captain_male_SkeletonData.asset". Figures that live elsewhere
    // must therefore bring their folder with them.
    if (slash == std::string::npos) return "captain/skeleton/" + key + "_SkeletonData.asset";
    // The dot is looked for only after the last slash, so a dot in a folder name does not count as
    // an ending. A key that ends in a slash names no file and is left as it is.
    if (slash + 1 < key.size() && key.find('.', slash) == std::string::npos) return key + ".asset";
    return key;
}

/// Loads a skeleton for a record; loads are never cancelled, so the completion checks its target itself.
template <class Record>
void loadSkeleton(const std::string& key, Record record, void (*done)(const Record&, SkeletonRef),
                  std::function<void()> failed) {
    ResourceManager::loadAsset<engine::SkeletonData>(
        assetKey(key), {},
        [record = std::move(record), done](ResourceManager::Param, SkeletonRef data) { done(record, std::move(data)); },
        [failed](std::string) {
            if (failed) failed();
        });
}

/// Loads a single figure (a familiar, monster or facility) onto a screen's graphic held weakly; no failure step.
void loadFigure(const std::string& key, engine::Handle<Graphic> target, std::function<void(Graphic&, SkeletonRef)> done,
                std::nullptr_t) {
    ResourceManager::loadAsset<engine::SkeletonData>(
        assetKey(key), {},
        [target, done](ResourceManager::Param, SkeletonRef data) {
            // The handle is tried when the skeleton arrives, not when it is requested, so a figure
            // destroyed in between is skipped and `done` can rely on a live one.
            if (auto* t = target.tryGet()) done(*t, std::move(data));
        },
        nullptr);
}

/// A dressing atlas from its cache, or loaded once and kept there; `loaded` applies it to the record's target.
template <class Record>
void dressFromAtlas(std::unordered_map<std::string, AtlasRef>& cache, Record record,
                    void (*loaded)(const Record&, AtlasRef)) {
    // On a hit the figure is dressed before this call returns; on a miss it is dressed whenever
    // the load completes. Callers must not count on either timing.
    if (auto it = cache.find(record.atlasKey); it != cache.end()) {
        loaded(record, it->second);
        return;
    }
    // The key is copied first because the record is moved into the completion within the same
    // call, and the order in which arguments are evaluated is not fixed; reading record.atlasKey
    // there could yield a moved-from string.
    std::string key = record.atlasKey;
    ResourceManager::loadAsset<engine::Atlas>(
        key, {},
        [record = std::move(record), loaded](ResourceManager::Param, AtlasRef atlas) {
            loaded(record, std::move(atlas));
        },
        [](std::string failedKey) { SDManager::loadAtlasFail(failedKey); });
}

/// Two loads of one key may run side by side: the first to finish fills the cache; each dresses its own target.
bool keep(std::unordered_map<std::string, AtlasRef>& cache, const std::string& key, const AtlasRef& atlas,
          const char* what) {
    // A null atlas is not cached, so the next request for the key loads again instead of finding
    // an empty entry.
    if (!atlas) {
        Log::e("no ", what, " atlas was loaded for ", key);
        return false;
    }
    // emplace leaves an existing entry alone. That also makes the call harmless on a cache hit,
    // where the success step passes in the atlas that is already stored.
    cache.emplace(key, atlas);
    return true;
}

/// The hair style and colour to dress, with the gender's default style and colour 301 for missing rows.
std::pair<Ref<CaptainStyleHairModel>, Ref<CaptainColorModel>> hairOf(int hairStyleId, int hairColorId,
                                                                     CaptainGender gender) {
    // Style and colour fall back separately: an unknown style keeps a valid colour, and the
    // reverse. Either can still be null if the default row is missing too, which is why callers
    // test both before dressing.
    auto style = CaptainDataSet::getHairStyleModel(gender, hairStyleId);
    if (!style) {
        Log::i("no hair style");
        style = CaptainDataSet::getHairStyleModel(gender, isMale(gender) ? SDManager::CUSTOM_STYLE_MALE_HAIR_DEFAULT
                                                                         : SDManager::CUSTOM_STYLE_FEMALE_HAIR_DEFAULT);
    }
    auto color = CaptainDataSet::getColorModel(SDManager::CUSTOM_COLOR_HAIR_KEY, hairColorId);
    if (!color) {
        Log::i("no hair color");
        color = CaptainDataSet::getColorModel(SDManager::CUSTOM_COLOR_HAIR_KEY, SDManager::CUSTOM_COLOR_HAIR_DEFAULT);
    }
    return {style, color};
}

/// The eye colour first, then the style, with colour 401 and the gender's default style for missing rows.
std::pair<Ref<CaptainStyleEyeModel>, Ref<CaptainColorModel>> eyeOf(int eyeStyleId, int eyeColorId,
                                                                   CaptainGender gender) {
    // The colour is looked up without the gender, the style with it, so a style id known only for
    // the other gender falls back to this gender's default.
    auto color = CaptainDataSet::getColorModel(SDManager::CUSTOM_COLOR_EYE_KEY, eyeColorId);
    if (!color) {
        Log::i("no eye color");
        color = CaptainDataSet::getColorModel(SDManager::CUSTOM_COLOR_EYE_KEY, SDManager::CUSTOM_COLOR_EYE_DEFAULT);
    }
    auto style = CaptainDataSet::getEyeStyleModel(gender, eyeStyleId);
    if (!style) {
        Log::i("no eye style");
        style = CaptainDataSet::getEyeStyleModel(gender, isMale(gender) ? SDManager::CUSTOM_STYLE_MALE_EYE_DEFAULT
                                                                        : SDManager::CUSTOM_STYLE_FEMALE_EYE_DEFAULT);
    }
    return {style, color};
}

// The skin takes part in choosing the hair atlas, so the same style may have different atlases
// under different skins. An unknown skin is passed as null. The style must be non-null, which the
// callers have tested.
std::string hairAtlasKey(const Ref<CaptainStyleHairModel>& style, int skinId) {
    auto skin = CaptainDataSet::GetCaptainSkinModel(skinId);
    return style->getAssetKey(skin.tryGet());
}

// Starts separate requests for hair, eyes and weapon. Their atlases may arrive in any order, which
// does no harm because each fills its own slots. The weapon is always row 1, as the view's fields
// are not consulted for it.
void dressLook(Renderer& r, const Ref<CaptainView>& view, bool weapon) {
    SDManager::setCaptainHairCustom(&r, view->hair_idx, view->hair_color, view->gender, view->set_skin);
    SDManager::setCaptainEyeCustom(&r, view->eye_idx, view->eye_color, view->gender);
    if (weapon) SDManager::setCaptainWeaponCustom(&r, 1);
}

/// A familiar's, monster's or facility's figure: set, rebuilt and playing its idle loop, or still.
void playIdle(Graphic& g, SkeletonRef data, bool loop, const char* warning) {
    g.setSkeletonData(std::move(data));
    // Asking for a clip the skeleton lacks throws. It is caught here so that the caller still gets
    // to show the figure and run its callback.
    try {
        if (loop)
            g.state().setAnimation(0, "idle", true);
        else
            g.state().setEmptyAnimation(0, 0);
    } catch (const std::exception& e) {
        Log::w(std::string(warning) + e.what());
    }
}

}  // namespace

// Builds a new view at each call, so a caller that changes its copy does not affect others. A
// skin_color_id of 0 stands for no variant, since ResolveEquippedChromaId counts only ids above 0.
Ref<CaptainView> SDManager::DefaultView() {
    auto view = engine::makeRef<CaptainView>();
    view->gender = CaptainGender::Male;
    view->set_skin = 0;
    view->skin_color_id = 0;
    view->hair_idx = CUSTOM_STYLE_MALE_HAIR_DEFAULT;
    view->hair_color = CUSTOM_COLOR_HAIR_DEFAULT;
    view->eye_idx = CUSTOM_STYLE_MALE_EYE_DEFAULT;
    view->eye_color = CUSTOM_COLOR_EYE_DEFAULT;
    return view;
}

// Only a missing row leads to the default captain skeletons; an existing row's key is returned as
// it stands, even when empty.
std::string SDManager::SkinSkeletonKey(const Ref<CaptainSkinModel>& skin, bool male) {
    if (!skin) return male ? DEFAULT_MALE_CAPTAIN_SPINE_NAME : DEFAULT_FEMALE_CAPTAIN_SPINE_NAME;
    return male ? skin->skeleton_male_key : skin->skeleton_female_key;
}

// ---- whose captain

bool SDManager::IsLocalCaptainView(const Ref<CaptainView>& captainView) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captainView || !captain || !captain->captainView) return false;
    auto& local = captain->captainView;
    // With two positive ids the ids decide, so a separate copy of the player's view still counts
    // as local: 7 and 7 match, 7 and 8 do not. If either id is missing, only the very same object
    // counts.
    if (captainView->player_id > 0 && local->player_id > 0) return captainView->player_id == local->player_id;
    return captainView.tryGet() == local.tryGet();
}

// An id below 1 means that no owner was given, as in the calls that pass 0, and never matches.
bool SDManager::IsLocalPlayerId(int playerId) {
    auto player = PlayerDataSet::getPlayer();
    return playerId >= 1 && player && player->id == playerId;
}

// Finds the colour variant to show for a skin, or 0 for none. For the local player the equip
// record of that skin comes first; for others, or without such a record, the view decides. Say the
// view wears skin 5 with variant 3: skin 5 gives 3, skin 6 gives 0.
int SDManager::ResolveEquippedChromaId(const Ref<CaptainView>& captainView, int skinId, int ownerPlayerId) {
    if (IsLocalCaptainView(captainView) || IsLocalPlayerId(ownerPlayerId)) {
        // The equip record is looked up by skin, so the local player's variant is found even for a
        // skin that is not being worn.
        auto equip = CaptainSkinColorDataSet::GetPlayerEquip(skinId);
        if (equip && equip->equipped_captainskincolor_id > 0) return equip->equipped_captainskincolor_id;
    }
    // Tested only now because an owner id alone is enough for the lookup above, even without a
    // view.
    if (!captainView) return 0;
    // The variant a view carries belongs to the skin it wears: another skin's preview shows none of it.
    if (skinId != captainView->set_skin) return 0;
    // A negative id is treated like 0, so the result is never below 0.
    return std::max(0, captainView->skin_color_id);
}

// Gives the skeleton key of the variant on the worn skin. No view, no variant, no table row or an
// empty key for the gender all give nullopt, so a returned key is never empty.
std::optional<std::string> SDManager::ResolveEquippedChromaSkeletonKey(const Ref<CaptainView>& captainView,
                                                                       int ownerPlayerId) {
    if (!captainView) return std::nullopt;
    int id = ResolveEquippedChromaId(captainView, captainView->set_skin, ownerPlayerId);
    if (id <= 0) return std::nullopt;
    auto row = CaptainSkinColorDataSet::GetColorModel(id);
    if (!row) return std::nullopt;
    const std::string& key = isMale(captainView->gender) ? row->skeleton_male_key : row->skeleton_female_key;
    if (key.empty()) return std::nullopt;
    return key;
}

// ---- a captain on a screen

void SDManager::loadCaptainAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, const std::string& animKey,
                                   Callback finishCb, int ownerPlayerId) {
    // Shows the skin the view wears, or skin 0 without a view, with its variant allowed.
    int skin = captainView ? captainView->set_skin : 0;
    loadCaptainAssetUI(graphic, captainView, skin, animKey, std::move(finishCb), true, ownerPlayerId);
}

// The common entry for screen captains: the equipped variant is tried first when allowed, and the
// plain skin is loaded if there is none to show.
void SDManager::loadCaptainAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                   const std::string& animKey, Callback finishCb, bool useColorfulSkin,
                                   int ownerPlayerId) {
    if (!graphic) {
        // The callback runs even without a figure, so a caller waiting for it is not held up.
        if (finishCb) finishCb();
        return;
    }
    // finishCb is copied here, not moved, because the base load below still needs it when no
    // variant is found.
    if (useColorfulSkin && TryLoadEquippedColorSkinUI(graphic, captainView, skinId, animKey, finishCb, ownerPlayerId))
        return;
    loadCaptainBaseSkinAssetUI(graphic, captainView, skinId, animKey, std::move(finishCb));
}

// Passes owner id 0, so whether the captain is the player's own is judged from the view alone.
void SDManager::loadCaptainEquippedSkinPreviewUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                                 const std::string& animKey, Callback finishCb) {
    loadCaptainAssetUI(graphic, captainView, skinId, animKey, std::move(finishCb), true, 0);
}

// True means that a variant load was requested and the callback has gone with it. False means that
// nothing was started and the callback was not run, so the caller has to load the base skin.
bool SDManager::TryLoadEquippedColorSkinUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                           const std::string& animKey, Callback finishCb, int ownerPlayerId) {
    int id = ResolveEquippedChromaId(captainView, skinId, ownerPlayerId);
    if (id < 1) return false;
    auto row = CaptainSkinColorDataSet::GetColorModel(id);
    if (!row) return false;
    loadCaptainSkinColorAssetUI(graphic, captainView, skinId, row,
                                captainView ? captainView->gender : CaptainGender::Female, animKey,
                                std::move(finishCb));
    return true;
}

void SDManager::afterLoadCaptainAssetUI(const CaptainUIRecord& record, SkeletonRef loaded) {
    // Both this step and its callers test the handle: the callers to decide about the callback,
    // this one before touching the figure.
    auto* g = record.graphic.tryGet();
    if (!g) return;
    if (!loaded) {
        Log::e("[SDManager] no skeleton data asset was loaded");
        return;
    }
    // A figure on a screen is a picture: the button or card it stands on takes the taps.
    g->raycastTarget = false;
    // The skin name and the skeleton must be in place before initialize, which builds the figure
    // from them.
    g->initialSkinName = record.skinName;
    g->skeletonData = std::move(loaded);
    g->initialize(true);
    // The clip is set before the dressing. A missing clip does not throw out of this call, so the
    // hair and eyes still follow.
    setCaptainSDAnimation(*g, record.animKey, true);
    // The record's skin is passed on instead of the view's, because a preview can show a skin the
    // captain does not wear. Without a view the figure keeps the skeleton's own hair and eyes.
    if (record.captainView) buildCaptainCustomSD(g, record.captainView, record.skinId);
    // Shown last, once the skin, clip and any cached atlases are on. It also undoes the hiding
    // done before a variant's load.
    g->gameObject().setActive(true);
}

void SDManager::loadCaptainBaseSkinAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                           const std::string& animKey, Callback finishCb) {
    if (!graphic) {
        if (finishCb) finishCb();
        return;
    }
    // The default view goes into the record too, so a figure loaded this way always gets hair and
    // eyes.
    auto view = orDefault(captainView);
    auto skin = CaptainDataSet::GetCaptainSkinModel(skinId);
    std::string key = SkinSkeletonKey(skin, isMale(view->gender));
    // The base load keeps showing what the figure had until the new skeleton is in.
    ResourceManager::loadAsset<engine::SkeletonData>(
        assetKey(key), {},
        [record = CaptainUIRecord{graphic->handle<Graphic>(), skinName(skin), animKey, view, skinId}, finishCb](
            ResourceManager::Param, SkeletonRef data) {
            // A figure gone with its screen takes its completion with it; nothing loaded leaves it as it was.
            if (!record.graphic.tryGet()) return;
            afterLoadCaptainAssetUI(record, std::move(data));
            if (finishCb) finishCb();
        },
        [finishCb](std::string) {
            // A failed load still ends in the callback and leaves the figure untouched.
            if (finishCb) finishCb();
        });
}

void SDManager::loadCaptainSkinColorAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                            const Ref<CaptainSkinColorModel>& colorModel, CaptainGender gender,
                                            const std::string& animKey, Callback finishCb) {
    (void)skinId;  // the variant's own skin names and dresses the figure
    if (!colorModel || !graphic) {
        if (finishCb) finishCb();
        return;
    }
    // The row is looked up by the variant's id and supplies the skin name and the skin used for
    // the hair atlas. Without a row these become the normal skin and 0.
    auto skin = CaptainDataSet::GetCaptainSkinModel(colorModel->id);
    int dressSkin = skin ? skin->id : 0;
    std::string key = isMale(gender) ? colorModel->skeleton_male_key : colorModel->skeleton_female_key;
    // A variant without a skeleton of its own for this gender uses the skeleton of the skin row
    // found above, or the gender's default captain if there is no row.
    if (key.empty()) key = SkinSkeletonKey(skin, isMale(gender));
    // Unlike the base load, this one hides the old figure while the new skeleton is on its way;
    // afterLoadCaptainAssetUI shows it again.
    graphic->gameObject().setActive(false);
    ResourceManager::loadAsset<engine::SkeletonData>(
        assetKey(key), {},
        [record = CaptainUIRecord{graphic->handle<Graphic>(), skinName(skin), animKey, captainView, dressSkin},
         finishCb](ResourceManager::Param, SkeletonRef data) {
            // A figure gone with its screen takes its completion with it; nothing loaded leaves it as it was.
            if (!record.graphic.tryGet()) return;
            afterLoadCaptainAssetUI(record, std::move(data));
            if (finishCb) finishCb();
        },
        [finishCb](std::string) {
            if (finishCb) finishCb();
        });
}

void SDManager::setCaptainSDAnimation(Renderer& graphic, const std::string& animationName, bool isLoop) {
    // Before initialize there is no animation state to use, so the call does nothing. A Graphic
    // can be passed as well, since it is accepted as a Renderer.
    if (!graphic.valid()) return;
    // An empty name clears track 0 at once, with a mix time of 0, and the figure holds still.
    if (animationName.empty()) {
        graphic.state().setEmptyAnimation(0, 0);
        return;
    }
    try {
        graphic.state().setAnimation(0, animationName, isLoop);
    } catch (const std::exception&) {
        // A skeleton without that clip stands in its setup pose, unremarked; the dressing goes on.
        graphic.state().setEmptyAnimation(0, 0);
    }
}

// Dresses hair and eyes only; a screen captain gets no weapon atlas here. The skin is passed
// separately from the view because it affects the hair atlas, while the eyes do not depend on it.
void SDManager::buildCaptainCustomSD(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId) {
    if (!graphic) return;
    auto view = orDefault(captainView);
    setCaptainHairCustomUI(graphic, view->hair_idx, view->hair_color, view->gender, skinId);
    setCaptainEyeCustomUI(graphic, view->eye_idx, view->eye_color, view->gender);
}

void SDManager::setCaptainHairCustomUI(Graphic* graphic, int hairStyleId, int hairColorId, CaptainGender gender,
                                       int skinId) {
    if (!graphic) return;
    auto [style, color] = hairOf(hairStyleId, hairColorId, gender);
    if (!style || !color) return;
    // The record carries a handle and the rows themselves, so the completion needs nothing from
    // this call's stack and looks nothing up again.
    dressFromAtlas(hairAssetDict, HairUIRecord{graphic->handle<Graphic>(), style, color, hairAtlasKey(style, skinId)},
                   &SDManager::loadHairAtlasSuccessUI);
}

void SDManager::setCaptainEyeCustomUI(Graphic* graphic, int eyeStyleId, int eyeColorId, CaptainGender gender) {
    if (!graphic) return;
    auto [style, color] = eyeOf(eyeStyleId, eyeColorId, gender);
    if (!style || !color) return;
    // The eye atlas key comes straight from the style, with no part played by the skin.
    dressFromAtlas(eyeAssetDict, EyeUIRecord{graphic->handle<Graphic>(), style, color, style->asset_key},
                   &SDManager::loadEyeAtlasSuccessUI);
}

void SDManager::loadHairAtlasSuccessUI(const HairUIRecord& record, AtlasRef loaded) {
    // The atlas is stored before the figure is checked, so a load whose figure has gone still
    // serves later ones. If no atlas came, the slots keep what they had.
    if (!keep(hairAssetDict, record.atlasKey, loaded, "hair")) return;
    if (auto* g = record.graphic.tryGet())
        InstantiateSuccessHairCustomUI(loaded, *g, record.hairStyleModel, record.hairColorModel);
}

void SDManager::loadEyeAtlasSuccessUI(const EyeUIRecord& record, AtlasRef loaded) {
    if (!keep(eyeAssetDict, record.atlasKey, loaded, "eye")) return;
    if (auto* g = record.graphic.tryGet())
        InstantiateSuccessEyeCustomUI(loaded, *g, record.eyeStyleModel, record.eyeColorModel);
}

void SDManager::InstantiateSuccessHairCustomUI(const AtlasRef& atlas, Graphic& graphic,
                                               const Ref<CaptainStyleHairModel>& hairStyleModel,
                                               const Ref<CaptainColorModel>& hairColorModel) {
    // Region names are the style's part, an underscore and the colour's key: "front" and "brown"
    // give "front_brown". Front and back hair are separate slots filled from one atlas, so both
    // must be set for the style to match.
    ApplyAssetUI(graphic, FRONT_HAIR_SLOT_KEY, atlas, hairStyleModel->region_front_key + "_" + hairColorModel->key);
    ApplyAssetUI(graphic, BACK_HAIR_SLOT_KEY, atlas, hairStyleModel->region_back_key + "_" + hairColorModel->key);
}

void SDManager::InstantiateSuccessEyeCustomUI(const AtlasRef& atlas, Graphic& graphic,
                                              const Ref<CaptainStyleEyeModel>& eyeStyleModel,
                                              const Ref<CaptainColorModel>& eyeColorModel) {
    // Both eyes come from a single region and slot, named in the same way, such as "eye_brown".
    ApplyAssetUI(graphic, EYE_SLOT_KEY, atlas, eyeStyleModel->region_key + "_" + eyeColorModel->key);
}

// Only logs. Nothing is cached and no slot is touched, so a later request tries the load again.
void SDManager::loadAtlasFail(const std::string& key) { Log::e(key + " load asset is failed. check."); }

// ---- the attachment swap

void SDManager::DressSlot(Renderer& renderer, const std::string& slot, const AtlasRef& atlasAsset,
                          const std::optional<std::string>& regionKey, bool inherit, bool useOrgSize, bool log) {
    // Without an atlas the slot keeps its picture, unlike a missing region key or an unknown
    // region, which both empty it.
    if (!atlasAsset) {
        Log::w("Head Asset is Null.");
        return;
    }
    // The slots belong to the skeleton, which exists only once the figure is initialized. An atlas
    // that arrives earlier is not applied by this call.
    if (!renderer.valid()) return;
    auto& skeleton = renderer.skeleton();
    // No region key is the request to take the attachment off; an empty region name dresses the
    // slot with nothing.
    if (!regionKey) {
        engine::dressSlot(skeleton, slot, std::string(), {}, false, false, 1);
        if (log) Log::i(" attachment remove");
        return;
    }
    auto sprite = atlasAsset->find(*regionKey);
    if (!sprite) {
        // A region the atlas lacks empties the slot rather than keeping the old picture.
        engine::dressSlot(skeleton, slot, std::string(), {}, false, false, 1);
        return;
    }
    // The log runs before the swap, while the slot still holds the old attachment whose name it
    // prints. On the sizing further down: an atlas scale of 0.5 gives a factor of 1 / 0.5 = 2, and
    // a scale of 0 or less counts as 1.
    if (log) {
        auto* held = skeleton.findSlot(slot);
        if (held && held->attachment && inherit)
            Log::i(*regionKey, " org attachment [", held->attachment->name, "] replacement");
        else
            Log::i(*regionKey, " new attachment added!");
    }
    // The skeletons have no scale of their own: a region is sized in skeleton units by its atlas's scale.
    float scale = atlasAsset->scale() > 0 ? 1.f / atlasAsset->scale() : 1.f;
    // The attachment names its region with the atlas, so that two atlases with the same region names never mix.
    engine::dressSlot(skeleton, slot, atlasAsset->name() + "/" + *regionKey, sprite->size(), inherit, useOrgSize,
                      scale);
}

void SDManager::ApplyAssetUI(Graphic& graphic, const std::string& slot, const AtlasRef& atlasAsset,
                             const std::string& regionKey) {
    // A screen figure always takes the region's own size.
    DressSlot(graphic, slot, atlasAsset, regionKey, inheritProperties, true);
}

void SDManager::ApplyAsset(Renderer& renderer, const std::string& slot, const AtlasRef& atlasAsset,
                           const std::string& regionKey) {
    // World figures follow the shared useOrgSize setting, where ApplyAssetUI passes a fixed true;
    // inheritProperties applies to both.
    DressSlot(renderer, slot, atlasAsset, regionKey, inheritProperties, useOrgSize);
}

// ---- a captain in the world

void SDManager::loadCaptainAsset(Renderer* renderer) {
    if (!renderer) return;
    // The view is taken at the time of the call. The record holds that reference, so the figure is
    // dressed from the same view object even if the player's captain is given another one
    // meanwhile.
    auto view = localView();
    loadSkeleton(localSkeletonKey(view), CaptainRecord{renderer->handle<Renderer>(), view, true, nullptr},
                 &SDManager::afterLoadCaptainAsset, nullptr);
}

void SDManager::loadTargetCaptainAsset(Renderer* renderer, const Ref<CaptainView>& captainView, bool needInitialize,
                                       Callback afterAction) {
    // An empty key asks the full overload to work out the skeleton from the view.
    loadTargetCaptainAsset(renderer, captainView, std::string(), needInitialize, std::move(afterAction));
}

void SDManager::loadTargetCaptainAsset(Renderer* renderer, const Ref<CaptainView>& captainView,
                                       const std::string& skeletonKey, bool needInitialize, Callback afterAction) {
    if (!renderer) return;
    auto view = orDefault(captainView);
    std::string key = skeletonKey;
    // A key given by the caller wins. Otherwise the local captain uses the key it reports itself,
    // and any other view uses the key of its worn skin and gender.
    if (key.empty())
        key = IsLocalCaptainView(view)
                  ? localSkeletonKey(view)
                  : SkinSkeletonKey(CaptainDataSet::GetCaptainSkinModel(view->set_skin), isMale(view->gender));
    // A world load has no failure step: the figure keeps what it had and afterAction does not run.
    loadSkeleton(key, CaptainRecord{renderer->handle<Renderer>(), view, needInitialize, std::move(afterAction)},
                 &SDManager::afterLoadCaptainAsset, nullptr);
}

void SDManager::afterLoadCaptainAsset(const CaptainRecord& record, SkeletonRef loaded) {
    auto* r = record.renderer.tryGet();
    if (!r) return;
    if (!loaded) {
        Log::i("[SDManager] no skeleton data asset was loaded");
        return;
    }
    r->skeletonData = std::move(loaded);
    // The rebuild is done on request, or in any case when the renderer is not yet valid, because
    // the skin and slot steps below do nothing on an invalid one.
    if (record.needInitialize || !r->valid()) r->initialize(true);
    auto view = orDefault(record.captainView);
    // The skin has to come before the look: setCaptainSkin resets the slots to their setup pose,
    // which would wipe hair, eyes and weapon put on earlier.
    setCaptainSkin(*r, view->set_skin);
    dressLook(*r, view, true);
    // Runs once the skeleton is in and the dressing has been requested. Atlases that were not
    // cached may still be loading at this point.
    if (record.afterAction) record.afterAction();
}

void SDManager::setCaptainSkin(Renderer& renderer, int setSkin) {
    if (!renderer.valid()) return;
    auto& skeleton = renderer.skeleton();
    skeleton.setSkin(skinName(CaptainDataSet::GetCaptainSkinModel(setSkin)));
    // Changing the skin alone leaves the slots with their old attachments; the reset makes them
    // take those of the new skin.
    skeleton.setSlotsToSetupPose();
}

void SDManager::setCaptainHairCustom(Renderer* renderer, int hairStyleId, int hairColorId, CaptainGender gender,
                                     int skinId) {
    if (!renderer) return;
    auto [style, color] = hairOf(hairStyleId, hairColorId, gender);
    if (!style || !color) return;
    // Shares hairAssetDict with the screen path, so an atlas loaded for a screen figure serves a
    // world figure too; only the completion differs.
    dressFromAtlas(hairAssetDict, HairRecord{renderer->handle<Renderer>(), style, color, hairAtlasKey(style, skinId)},
                   &SDManager::loadHairAtlasSuccess);
}

void SDManager::setCaptainEyeCustom(Renderer* renderer, int eyeStyleId, int eyeColorId, CaptainGender gender) {
    if (!renderer) return;
    auto [style, color] = eyeOf(eyeStyleId, eyeColorId, gender);
    if (!style || !color) return;
    dressFromAtlas(eyeAssetDict, EyeRecord{renderer->handle<Renderer>(), style, color, style->asset_key},
                   &SDManager::loadEyeAtlasSuccess);
}

// Renews hair, eyes and weapon from the player's current view without loading a skeleton or
// setting the skin, so attachments outside those slots stay as they are.
void SDManager::dressLocalCaptain(Renderer* renderer) {
    if (!renderer || !renderer->valid()) return;
    dressLook(*renderer, localView(), true);
}

// Puts a view's skin and look on a figure that is already initialized. No skeleton is loaded, so
// the one in place must contain the view's skin.
void SDManager::dressCaptain(Renderer* renderer, const Ref<CaptainView>& captainView) {
    if (!renderer || !renderer->valid()) return;
    auto view = orDefault(captainView);
    setCaptainSkin(*renderer, view->set_skin);
    dressLook(*renderer, view, true);
}

void SDManager::setCaptainWeaponCustom(Renderer* renderer, int weaponId) {
    if (!renderer) return;
    auto row = CaptainDataSet::getWeaponStyleModel(weaponId);
    if (!row) {
        Log::i("no weapon style");
        // An unknown weapon falls back to row 1; if that is missing as well, the weapon slots are
        // left alone.
        row = CaptainDataSet::getWeaponStyleModel(1);
    }
    if (!row) return;
    dressFromAtlas(weaponAssetDict, WeaponRecord{renderer->handle<Renderer>(), row, row->asset_key},
                   &SDManager::loadWeaponAtlasSuccess);
}

void SDManager::loadHairAtlasSuccess(const HairRecord& record, AtlasRef loaded) {
    if (!keep(hairAssetDict, record.atlasKey, loaded, "hair")) return;
    // The figure may have gone while its atlas was loading; the atlas has been cached by then, and
    // only the dressing is skipped.
    if (auto* r = record.renderer.tryGet())
        InstantiateSuccessHairCustom(loaded, *r, record.hairStyleModel, record.hairColorModel);
}

void SDManager::loadEyeAtlasSuccess(const EyeRecord& record, AtlasRef loaded) {
    if (!keep(eyeAssetDict, record.atlasKey, loaded, "eye")) return;
    if (auto* r = record.renderer.tryGet())
        InstantiateSuccessEyeCustom(loaded, *r, record.eyeStyleModel, record.eyeColorModel);
}

void SDManager::loadWeaponAtlasSuccess(const WeaponRecord& record, AtlasRef loaded) {
    if (!keep(weaponAssetDict, record.atlasKey, loaded, "weapon")) return;
    // The weapon record has a style row but no colour row, so this step hands over one row where
    // hair and eyes hand over two.
    if (auto* r = record.renderer.tryGet()) InstantiateSuccessWeaponCustom(loaded, *r, record.weaponStyleModel);
}

void SDManager::InstantiateSuccessHairCustom(const AtlasRef& atlas, Renderer& renderer,
                                             const Ref<CaptainStyleHairModel>& hairStyleModel,
                                             const Ref<CaptainColorModel>& hairColorModel) {
    // The same region names as on a screen, but through ApplyAsset, so the size follows the world
    // setting.
    ApplyAsset(renderer, FRONT_HAIR_SLOT_KEY, atlas, hairStyleModel->region_front_key + "_" + hairColorModel->key);
    ApplyAsset(renderer, BACK_HAIR_SLOT_KEY, atlas, hairStyleModel->region_back_key + "_" + hairColorModel->key);
}

void SDManager::InstantiateSuccessEyeCustom(const AtlasRef& atlas, Renderer& renderer,
                                            const Ref<CaptainStyleEyeModel>& eyeStyleModel,
                                            const Ref<CaptainColorModel>& eyeColorModel) {
    ApplyAsset(renderer, EYE_SLOT_KEY, atlas, eyeStyleModel->region_key + "_" + eyeColorModel->key);
}

void SDManager::InstantiateSuccessWeaponCustom(const AtlasRef& atlas, Renderer& renderer,
                                               const Ref<CaptainStyleWeaponModel>& weaponStyleModel) {
    // Weapons carry no colour.
    ApplyAsset(renderer, WEAPON_SLOT_KEY, atlas, weaponStyleModel->region_weapon_key);
    // The weapon's effect has its own slot and region in the same atlas, and is changed together
    // with the weapon so that the two match.
    ApplyAsset(renderer, WEAPON_EFF_SLOT_KEY, atlas, weaponStyleModel->region_effect_key);
}

// ---- cutscenes

void SDManager::loadCutsceneCaptainAsset(Renderer* animation) {
    if (!animation) return;
    // Cutscenes show the player's own captain, or the default one when there is no captain or
    // view.
    auto view = localView();
    // A cutscene's figure is always rebuilt from the new skeleton.
    loadSkeleton(localSkeletonKey(view), CaptainRecord{animation->handle<Renderer>(), view, true, nullptr},
                 &SDManager::afterLoadCaptainAsset, nullptr);
}

// Puts the captain's own eyes back into the eye slot, replacing whatever a scene had set there.
// The rest of the figure is untouched, and a null figure is ignored by setCaptainEyeCustom.
void SDManager::setCutsceneCaptainFaceIdle(Renderer* animation) {
    auto view = localView();
    setCaptainEyeCustom(animation, view->eye_idx, view->eye_color, view->gender);
}

void SDManager::setCutsceneCaptainHairIdle(Renderer* animation) {
    auto view = localView();
    // The worn skin is passed along because it helps to choose the hair atlas; another skin here
    // could bring hair that does not match the outfit.
    setCaptainHairCustom(animation, view->hair_idx, view->hair_color, view->gender, view->set_skin);
}

// ---- other figures

void SDManager::SetFamiliarSkeletonGraphic(Graphic* graphic, int skinId, bool isAvailable) {
    // The row is checked before the figure, so an unknown skin id is logged even when there is no
    // figure to draw on.
    auto skin = FamiliarDataSet::getSkinModel(skinId);
    if (!skin) {
        Log::w(std::to_string(skinId) + " is null. check this out");
        return;
    }
    if (!graphic) return;
    // A familiar's figure is shown or hidden by its screen alone: the load only swaps what it draws.
    loadFigure(
        skin->skeleton_key, graphic->handle<Graphic>(),
        [isAvailable](Graphic& g, SkeletonRef data) {
            // Without a skeleton the familiar drawn before stays in place.
            if (!data) return;
            // The figure loader's one warning for a clip a figure lacks, familiars and monsters alike.
            playIdle(g, std::move(data), isAvailable, "playHeroSkeletonGraphicAnim Exception. ");
        },
        nullptr);
}

void SDManager::SetMonsterSkeletonGraphic(Graphic* graphic, int monsterId, bool isAvailable, Callback cb) {
    auto monster = StageDataSet::getMonsterModel(monsterId);
    if (!monster) {
        Log::w(std::to_string(monsterId) + " is null. check this out");
        return;
    }
    // The monster row only leads to its resource model; the loading, hiding and callback are
    // handled by the other overload.
    SetMonsterSkeletonGraphic(graphic, monster->GetResourceModel(), isAvailable, std::move(cb));
}

void SDManager::SetMonsterSkeletonGraphic(Graphic* graphic, const Ref<MonsterResourceModel>& resourceModel,
                                          bool isAvailable, Callback cb) {
    // Returns before the figure is hidden, so a call without a model leaves the screen as it was;
    // cb is not run.
    if (!graphic || !resourceModel) return;
    graphic->gameObject().setActive(false);
    // A monster's figure named without its folder lives with the monsters, as the battle finds it.
    std::string key = resourceModel->skeleton_key;
    // "slime" becomes "unit_skeleton/monster/slime_SkeletonData", and assetKey then adds ".asset".
    // Left bare, it would be taken for a captain's figure and looked for in the captain's folder.
    if (!key.empty() && key.find('/') == std::string::npos) key = "unit_skeleton/monster/" + key + "_SkeletonData";
    loadFigure(
        key, graphic->handle<Graphic>(),
        [isAvailable, cb](Graphic& g, SkeletonRef data) {
            if (!data) return;
            playIdle(g, std::move(data), isAvailable, "playHeroSkeletonGraphicAnim Exception. ");
            // Shown only after the new skeleton is set and its clip started, so the previous
            // monster does not flash up; cb follows and finds the figure visible.
            g.gameObject().setActive(true);
            if (cb) cb();
        },
        nullptr);
}

std::string SDManager::FacilitySkeletonKey(int facilityType) {
    static const char* const names[] = {"facility_bridge_SkeletonData",      "facility_engineroom_SkeletonData",
                                        "facility_steelmill_SkeletonData",   "facility_laboratory_SkeletonData",
                                        "facility_remodelroom_SkeletonData", "facility_trainingroom_SkeletonData",
                                        "facility_kitchen_SkeletonData",     "facility_strategyroom_SkeletonData"};
    std::string folder = "unit_skeleton/facility/";
    // Types run from 1 to 8, matching the eight names, so type 3 gives
    // "unit_skeleton/facility/facility_steelmill_SkeletonData.asset". Any other type gives the
    // bare folder, which assetKey passes on unchanged. A new facility needs both a name and a
    // higher limit.
    if (facilityType < 1 || facilityType > 8) return folder;
    return folder + names[facilityType - 1] + ".asset";
}

void SDManager::SetFacilitySkeletonGraphic(Graphic* graphic, int facilityType, Callback cb) {
    if (!graphic) return;
    // Hidden until the new skeleton plays, as with monsters. A facility has no availability flag,
    // so its idle clip always loops.
    graphic->gameObject().setActive(false);
    loadFigure(
        FacilitySkeletonKey(facilityType), graphic->handle<Graphic>(),
        [cb](Graphic& g, SkeletonRef data) {
            if (!data) return;
            playIdle(g, std::move(data), true, "Facility skeleton graphic anim Exception. ");
            g.gameObject().setActive(true);
            if (cb) cb();
        },
        nullptr);
}

void SDManager::buildPos(Graphic& graphic, float scale) {
    // The position is reset first, so a skeleton without the "thumbnail" bone, or a figure not yet
    // initialized, stands at its parent's origin instead of keeping an old offset.
    graphic.gameObject().setLocalPosition({0, 0, 0});
    if (!graphic.valid()) return;
    auto* bone = graphic.skeleton().findBone("thumbnail");
    if (!bone) return;
    // Bone world positions are results of this update; without it worldX and worldY could be out
    // of date. The figure is then moved the opposite way: a bone at (10, 40) with scale 0.5 puts
    // it at (-5, -20).
    graphic.skeleton().updateWorldTransform();
    // One skeleton unit is one design unit of the canvas here.
    graphic.gameObject().setLocalPosition({-bone->worldX * scale, -bone->worldY * scale, 0});
}

// ---- developer paths

void SDManager::testLoadCaptainAsset(Renderer* renderer, const Ref<CaptainView>& captainView,
                                     std::shared_ptr<const engine::SkeletonData> skeletonDataAsset) {
    // Takes a skeleton that is already loaded and runs the steps of afterLoadCaptainAsset at once:
    // set, initialize, skin, then look. The rebuild is unconditional and there is no callback.
    if (!renderer || !skeletonDataAsset) return;
    auto view = orDefault(captainView);
    renderer->skeletonData = std::move(skeletonDataAsset);
    renderer->initialize(true);
    setCaptainSkin(*renderer, view->set_skin);
    dressLook(*renderer, view, true);
}

void SDManager::setTestCutsceneCpatain(Renderer* renderer) {
    if (!renderer) return;
    // Set before initialize so that the rebuild starts in the normal skin. The skeleton is the one
    // the renderer already holds.
    renderer->initialSkinName = CAPTAIN_SKIN_NORMAL;
    renderer->initialize(true);
    // The built-in hair and eyes stand in under the keys the test rows name, where those are still free; the figure
    // wears the atlases loaded here, whatever the caches already held. The weapon atlas is only worn.
    auto handle = renderer->handle<Renderer>();
    // Loads one built-in atlas, offers it to a cache under another key and applies it. The handle
    // is copied into each completion, so a figure that has gone is skipped while its atlas is
    // still cached. A null cache means wear only.
    auto served = [handle](std::unordered_map<std::string, AtlasRef>* cache, const std::string& builtIn,
                           const std::string& key, std::function<void(Renderer&, const AtlasRef&)> apply) {
        ResourceManager::loadAsset<engine::Atlas>(
            builtIn, {},
            [handle, cache, key, apply](ResourceManager::Param, AtlasRef atlas) {
                if (!atlas) return;
                // emplace does not replace, so an atlas already loaded under this key stays for
                // everyone else, and this figure still wears the built-in one.
                if (cache) cache->emplace(key, atlas);
                if (auto* r = handle.tryGet()) apply(*r, atlas);
            },
            [](std::string k) { loadAtlasFail(k); });
    };
    // Once stored, ordinary hair requests for the "hair_male_01" key are answered with the
    // "hair_female_02" atlas, for as long as the cache keeps it.
    served(&hairAssetDict, "captain/skeleton/hair_female_02_Atlas", "captain/skeleton/hair_male_01_Atlas",
           [](Renderer& r, const AtlasRef& a) {
               ApplyAsset(r, FRONT_HAIR_SLOT_KEY, a, "front_brown");
               ApplyAsset(r, BACK_HAIR_SLOT_KEY, a, "back_brown");
           });
    served(&eyeAssetDict, "captain/skeleton/eye_female_02_Atlas", "captain/skeleton/eye_male_01_Atlas",
           [](Renderer& r, const AtlasRef& a) { ApplyAsset(r, EYE_SLOT_KEY, a, "eye_brown"); });
    // The key stays empty because there is no cache to file it under.
    served(nullptr, "captain/skeleton/captain_male_weapon_Atlas", {}, [](Renderer& r, const AtlasRef& a) {
        ApplyAsset(r, WEAPON_SLOT_KEY, a, "weapon_01");
        ApplyAsset(r, WEAPON_EFF_SLOT_KEY, a, "fx_atk_effect_01");
    });
}

}  // namespace features
