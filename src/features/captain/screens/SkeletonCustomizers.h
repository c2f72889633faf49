#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"

namespace engine {
class SkeletonData;
}

namespace features {

/// Dresses the local captain on its object's figure once, when the object starts.
class CaptainCustomizer : public engine::Component {
    COMPONENT(CaptainCustomizer)
public:
    engine::Handle<engine::SkeletonAnimation> skelAnim;
    engine::Handle<engine::SkeletonAnimation> _skeletonRenderer;

protected:
    void start() override;
};

/// Keeps its object's figure in the local captain's current look: dressed at start and again at every change.
class PlayerSkinControl : public engine::Component {
    COMPONENT(PlayerSkinControl)
public:
    void updateCaptain();

    engine::Handle<engine::SkeletonAnimation> _skeletonAnimation;
    engine::Handle<engine::SkeletonAnimation> _skeletonRenderer;
    /// The skeleton its figure started with. The posed skeleton itself is not held: the figure owns it and builds a
    /// new one at every reload of the captain, so a copy of it here would point at one that is gone.
    std::shared_ptr<const engine::SkeletonData> _skeletonData;

protected:
    void start() override;
    void onDestroy() override;
};

/// Fixed dressing regions, chosen in the object's settings, put on a world figure's hair, eye and weapon slots: for
/// previews and tool scenes. Outside battles it dresses once when made.
class SpineCustomizer : public engine::Component {
    COMPONENT(SpineCustomizer)
public:
    static constexpr const char* FRONT_HAIR_SLOT_KEY = "front_hair_pos";
    static constexpr const char* BACK_HAIR_SLOT_KEY = "back_hair_pos";
    static constexpr const char* EYE_SLOT_KEY = "eye_pos";
    static constexpr const char* WEAPON_SLOT_KEY = "weapon_pos";
    static constexpr const char* WEAPON_EFF_SLOT_KEY = "weapon_eff_pos";

    /// A slot and the region meant for it, kept with the object's settings as a note; the dressing itself reads
    /// the region settings below.
    struct CaptainCustomData {
        std::string slot;
        std::string region;
    };

    VIEW_VALUE(bool, inheritProperties, true);
    VIEW_VALUE(bool, useOrgSize, true);
    std::vector<CaptainCustomData> attachments;
    /// The slots the settings were chosen for, as a note.
    VIEW_VALUE(std::string, availableSlot, "");
    VIEW_VALUE(std::string, hairAsset, "");
    VIEW_VALUE(std::string, eyeAsset, "");
    VIEW_VALUE(std::string, weaponAsset, "");
    VIEW_VALUE(std::string, frontHairAtlasKey, "");
    VIEW_VALUE(std::string, backHairAtlasKey, "");
    VIEW_VALUE(std::string, eyeAtlasKey, "");
    VIEW_VALUE(std::string, weaponAtlasKey, "");
    VIEW_VALUE(std::string, weaponEffAtlasKey, "");
    engine::Handle<engine::SkeletonAnimation> skeletonRenderer;

    void Apply();
    void updateCaptain();
    /// One slot from one atlas: no atlas leaves the slot as it is, no region name empties it.
    void ApplyAsset(const std::string& slot, const std::string& atlasAsset,
                    const std::optional<std::string>& regionKey);

protected:
    void start() override;
};

/// The same on a screen's figure, dressing only when asked (a button's tap, or a caller).
class SpineUICustomizer : public engine::Component {
    COMPONENT(SpineUICustomizer)
public:
    static constexpr const char* FRONT_HAIR_SLOT_KEY = "front_hair_pos";
    static constexpr const char* BACK_HAIR_SLOT_KEY = "back_hair_pos";
    static constexpr const char* EYE_SLOT_KEY = "eye_pos";

    /// As for the world figure: a note of a slot and its region.
    struct CaptainCustomData {
        std::string slot;
        std::string region;
    };

    VIEW_VALUE(bool, inheritProperties, true);
    VIEW_VALUE(bool, useOrgSize, true);
    std::vector<CaptainCustomData> attachments;
    // The slot names as the settings note them; the dressing always uses the figure's own slot names above.
    VIEW_VALUE(std::string, frontHairSlotKey, FRONT_HAIR_SLOT_KEY);
    VIEW_VALUE(std::string, backHairSlotKey, BACK_HAIR_SLOT_KEY);
    VIEW_VALUE(std::string, eyeSlotKey, EYE_SLOT_KEY);
    VIEW_VALUE(std::string, hairAsset, "");
    VIEW_VALUE(std::string, eyeAsset, "");
    VIEW_VALUE(std::string, frontHairAtlasKey, "");
    VIEW_VALUE(std::string, backHairAtlasKey, "");
    VIEW_VALUE(std::string, eyeAtlasKey, "");
    engine::Handle<engine::SkeletonGraphic> skeletonGraphic;

    void Apply(engine::SkeletonGraphic& graphic);
    void onClickChange();
    void ApplyAsset(engine::SkeletonGraphic& graphic, const std::string& slot, const std::string& atlasAsset,
                    const std::optional<std::string>& regionKey);

protected:
    void awake() override;
};

}  // namespace features
