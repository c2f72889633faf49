#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/scene/Handle.h"
#include "features/captain/data/CaptainTables.h"

namespace engine {
class Atlas;
class SkeletonAnimation;
class SkeletonData;
class SkeletonGraphic;
}  // namespace engine

namespace features {

class CaptainView;
struct CaptainSkinColorModel;
class MonsterResourceModel;

/// Turns a character into a drawn figure: the captain dressed in its skin, colour variant, hair and eyes (and, in
/// the world, its weapon), and the single figures of familiars, monsters and ship facilities. Every load finishes
/// in a later frame and is never cancelled, so targets are held weakly and the last load to finish wins. The
/// dressing atlases are loaded once per key and kept for the whole run.
class SDManager {
public:
    static constexpr const char* DEFAULT_FEMALE_CAPTAIN_SPINE_NAME =
        "captain/skeleton/playable_captain_female_SkeletonData";
    static constexpr const char* DEFAULT_MALE_CAPTAIN_SPINE_NAME =
        "captain/skeleton/playable_captain_male_SkeletonData";
    static constexpr const char* ANIM_IDLE = "idle_general";
    static constexpr const char* ANIM_IDLE2 = "idle_armed";
    static constexpr const char* ANIM_EMPTY = "";
    static constexpr const char* CAPTAIN_SKIN_NORMAL = "default";
    static constexpr const char* FRONT_HAIR_SLOT_KEY = "front_hair_pos";
    static constexpr const char* BACK_HAIR_SLOT_KEY = "back_hair_pos";
    static constexpr const char* EYE_SLOT_KEY = "eye_pos";
    static constexpr const char* WEAPON_SLOT_KEY = "weapon_pos";
    static constexpr const char* WEAPON_EFF_SLOT_KEY = "weapon_eff_pos";
    static constexpr const char* CAPTAIN_OBJ_NAME = "player";
    static constexpr const char* CUSTOM_COLOR_HAIR_KEY = "hair";
    static constexpr const char* CUSTOM_COLOR_EYE_KEY = "eye";
    static constexpr int CUSTOM_COLOR_HAIR_DEFAULT = 301;
    static constexpr int CUSTOM_COLOR_EYE_DEFAULT = 401;
    static constexpr int CUSTOM_STYLE_MALE_HAIR_DEFAULT = 101;
    static constexpr int CUSTOM_STYLE_FEMALE_HAIR_DEFAULT = 201;
    static constexpr int CUSTOM_STYLE_MALE_EYE_DEFAULT = 101;
    static constexpr int CUSTOM_STYLE_FEMALE_EYE_DEFAULT = 201;

    using Callback = std::function<void()>;
    using Graphic = engine::SkeletonGraphic;
    using Renderer = engine::SkeletonAnimation;
    using AtlasRef = std::shared_ptr<const engine::Atlas>;
    using SkeletonRef = std::shared_ptr<const engine::SkeletonData>;

    // What each load's completion needs; the target is held weakly, since loads are never cancelled.
    /// A screen captain's skeleton, base or variant; no view means the variant load dresses nothing.
    struct CaptainUIRecord {
        engine::Handle<Graphic> graphic;
        std::string skinName;
        std::string animKey;
        Ref<CaptainView> captainView;
        int skinId = 0;
    };
    struct HairUIRecord {
        engine::Handle<Graphic> graphic;
        Ref<CaptainStyleHairModel> hairStyleModel;
        Ref<CaptainColorModel> hairColorModel;
        std::string atlasKey;
    };
    struct EyeUIRecord {
        engine::Handle<Graphic> graphic;
        Ref<CaptainStyleEyeModel> eyeStyleModel;
        Ref<CaptainColorModel> eyeColorModel;
        std::string atlasKey;
    };
    /// A world captain's skeleton (battle units, cutscenes, the skeleton customisers).
    struct CaptainRecord {
        engine::Handle<Renderer> renderer;
        Ref<CaptainView> captainView;
        bool needInitialize = true;
        Callback afterAction;
    };
    struct HairRecord {
        engine::Handle<Renderer> renderer;
        Ref<CaptainStyleHairModel> hairStyleModel;
        Ref<CaptainColorModel> hairColorModel;
        std::string atlasKey;
    };
    struct EyeRecord {
        engine::Handle<Renderer> renderer;
        Ref<CaptainStyleEyeModel> eyeStyleModel;
        Ref<CaptainColorModel> eyeColorModel;
        std::string atlasKey;
    };
    struct WeaponRecord {
        engine::Handle<Renderer> renderer;
        Ref<CaptainStyleWeaponModel> weaponStyleModel;
        std::string atlasKey;
    };

    static inline bool testLoad = false;
    static inline std::unordered_map<std::string, AtlasRef> hairAssetDict, eyeAssetDict, weaponAssetDict;
    static inline const bool inheritProperties = true, useOrgSize = true;

    /// The look of a captain nobody has described: male, skin 0, hair 101 in 301, eyes 101 in 401.
    static Ref<CaptainView> DefaultView();

    // ---- a captain on a screen
    static void loadCaptainAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, const std::string& animKey,
                                   Callback finishCb = nullptr, int ownerPlayerId = 0);
    static void loadCaptainAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                   const std::string& animKey, Callback finishCb, bool useColorfulSkin,
                                   int ownerPlayerId);
    static void loadCaptainEquippedSkinPreviewUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                                 const std::string& animKey, Callback finishCb);
    static bool TryLoadEquippedColorSkinUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                           const std::string& animKey, Callback finishCb, int ownerPlayerId);
    static void loadCaptainBaseSkinAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                           const std::string& animKey, Callback finishCb);
    static void loadCaptainSkinColorAssetUI(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId,
                                            const Ref<CaptainSkinColorModel>& colorModel, CaptainGender gender,
                                            const std::string& animKey, Callback finishCb);
    static void setCaptainSDAnimation(Renderer& graphic, const std::string& animationName, bool isLoop);
    /// Dresses hair and eyes from the view on what the graphic holds now; the skeleton is not reloaded.
    static void buildCaptainCustomSD(Graphic* graphic, const Ref<CaptainView>& captainView, int skinId);
    static void setCaptainHairCustomUI(Graphic* graphic, int hairStyleId, int hairColorId, CaptainGender gender,
                                       int skinId);
    static void setCaptainEyeCustomUI(Graphic* graphic, int eyeStyleId, int eyeColorId, CaptainGender gender);
    /// The completion of a screen captain's skeleton: set, rebuilt, animated, dressed and shown.
    static void afterLoadCaptainAssetUI(const CaptainUIRecord& record, SkeletonRef loaded);
    static void loadHairAtlasSuccessUI(const HairUIRecord& record, AtlasRef loaded);
    static void loadEyeAtlasSuccessUI(const EyeUIRecord& record, AtlasRef loaded);
    static void InstantiateSuccessHairCustomUI(const AtlasRef& atlas, Graphic& graphic,
                                               const Ref<CaptainStyleHairModel>& hairStyleModel,
                                               const Ref<CaptainColorModel>& hairColorModel);
    static void InstantiateSuccessEyeCustomUI(const AtlasRef& atlas, Graphic& graphic,
                                              const Ref<CaptainStyleEyeModel>& eyeStyleModel,
                                              const Ref<CaptainColorModel>& eyeColorModel);
    /// Puts a region of a dressing atlas on a figure's slot: no atlas leaves the slot as it is (with a warning); no
    /// region name, or a region the atlas lacks, empties it. With `log`, the information lines of the scene
    /// customisers tell what the slot got.
    static void DressSlot(Renderer& renderer, const std::string& slot, const AtlasRef& atlasAsset,
                          const std::optional<std::string>& regionKey, bool inherit, bool useOrgSize, bool log = false);
    /// A screen figure's slot from a dressing atlas, at the region's own size.
    static void ApplyAssetUI(Graphic& graphic, const std::string& slot, const AtlasRef& atlasAsset,
                             const std::string& regionKey);
    static void loadAtlasFail(const std::string& key);

    // ---- whose captain it is
    static bool IsLocalCaptainView(const Ref<CaptainView>& captainView);
    static bool IsLocalPlayerId(int playerId);
    static int ResolveEquippedChromaId(const Ref<CaptainView>& captainView, int skinId, int ownerPlayerId);
    static std::optional<std::string> ResolveEquippedChromaSkeletonKey(const Ref<CaptainView>& captainView,
                                                                       int ownerPlayerId);

    // ---- a captain in the world
    static void loadCaptainAsset(Renderer* renderer);
    static void loadTargetCaptainAsset(Renderer* renderer, const Ref<CaptainView>& captainView, bool needInitialize,
                                       Callback afterAction);
    static void loadTargetCaptainAsset(Renderer* renderer, const Ref<CaptainView>& captainView,
                                       const std::string& skeletonKey, bool needInitialize, Callback afterAction);
    static void setCaptainSkin(Renderer& renderer, int setSkin);
    static void setCaptainHairCustom(Renderer* renderer, int hairStyleId, int hairColorId, CaptainGender gender,
                                     int skinId);
    static void setCaptainEyeCustom(Renderer* renderer, int eyeStyleId, int eyeColorId, CaptainGender gender);
    static void setCaptainWeaponCustom(Renderer* renderer, int weaponId);
    /// The completion of a world captain's skeleton: set (rebuilt when asked), skinned, dressed, then afterAction.
    static void afterLoadCaptainAsset(const CaptainRecord& record, SkeletonRef loaded);
    static void loadHairAtlasSuccess(const HairRecord& record, AtlasRef loaded);
    static void loadEyeAtlasSuccess(const EyeRecord& record, AtlasRef loaded);
    static void loadWeaponAtlasSuccess(const WeaponRecord& record, AtlasRef loaded);
    static void InstantiateSuccessHairCustom(const AtlasRef& atlas, Renderer& renderer,
                                             const Ref<CaptainStyleHairModel>& hairStyleModel,
                                             const Ref<CaptainColorModel>& hairColorModel);
    static void InstantiateSuccessEyeCustom(const AtlasRef& atlas, Renderer& renderer,
                                            const Ref<CaptainStyleEyeModel>& eyeStyleModel,
                                            const Ref<CaptainColorModel>& eyeColorModel);
    static void InstantiateSuccessWeaponCustom(const AtlasRef& atlas, Renderer& renderer,
                                               const Ref<CaptainStyleWeaponModel>& weaponStyleModel);
    /// The local captain's skin, hair, eyes and weapon on a figure already built from its key (a battle unit).
    static void dressLocalCaptain(Renderer* renderer);
    /// Another player's captain on a figure already built from its key: that captain's skin, hair and eyes, and
    /// the weapon.
    static void dressCaptain(Renderer* renderer, const Ref<CaptainView>& captainView);
    /// Puts a region of a dressing atlas on a slot: a copy of the slot's attachment moved onto it, or a new one.
    /// A region the atlas lacks empties the slot; no atlas leaves it as it was.
    static void ApplyAsset(Renderer& renderer, const std::string& slot, const AtlasRef& atlasAsset,
                           const std::string& regionKey);

    // ---- cutscenes
    static void loadCutsceneCaptainAsset(Renderer* animation);
    static void setCutsceneCaptainFaceIdle(Renderer* animation);
    static void setCutsceneCaptainHairIdle(Renderer* animation);

    // ---- other figures
    static void SetFamiliarSkeletonGraphic(Graphic* graphic, int skinId, bool isAvailable);
    static void SetMonsterSkeletonGraphic(Graphic* graphic, int monsterId, bool isAvailable, Callback cb);
    static void SetMonsterSkeletonGraphic(Graphic* graphic, const Ref<MonsterResourceModel>& resourceModel,
                                          bool isAvailable, Callback cb);
    /// A ship facility by its type, 1 (bridge) to 8 (strategy room).
    static void SetFacilitySkeletonGraphic(Graphic* graphic, int facilityType, Callback cb);
    /// The key a facility's figure is loaded from; the bare folder for an unknown type.
    static std::string FacilitySkeletonKey(int facilityType);
    /// Centres a figure on its "thumbnail" bone.
    static void buildPos(Graphic& graphic, float scale);

    // ---- developer paths
    static void testLoadCaptainAsset(Renderer* renderer, const Ref<CaptainView>& captainView,
                                     std::shared_ptr<const engine::SkeletonData> skeletonDataAsset);
    static void setTestCutsceneCpatain(Renderer* renderer);

    /// The key a view's figure is loaded from in its own skin, by gender, with the default keys for a missing row.
    static std::string SkinSkeletonKey(const Ref<CaptainSkinModel>& skin, bool male);
};

}  // namespace features
