#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Atlas;
class SkeletonGraphic;
}  // namespace engine

namespace features {

/// Dresses a screen captain figure with hair and eye regions of two atlases, to check how the regions sit in the
/// figure's slots.
class TestCustomTool : public engine::Component {
    COMPONENT(TestCustomTool)
public:
    static constexpr const char* FRONT_HAIR_SLOT_KEY = "front_hair_pos";
    static constexpr const char* BACK_HAIR_SLOT_KEY = "back_hair_pos";
    static constexpr const char* EYE_SLOT_KEY = "eye_pos";

    engine::Handle<engine::SkeletonGraphic> skeletonGraphic;
    bool inheritProperties = true;
    bool useOrgSize = true;
    std::shared_ptr<const engine::Atlas> hairAsset, eyeAsset;
    bool isInit = false;
    /// Whether the figure draws on several canvas renderers. This engine draws a figure as one graphic, so the
    /// option and the trim only refresh it.
    bool multipleCanvasRenderers = false;

    void initAsset();
    void onClickCustom();
    void Apply();
    void resetCustom();
    void onClickTrim();
    void changeMCR(bool on);
    void trim();
    /// Dresses one slot with a region of the atlas; a region the atlas lacks empties the slot.
    void ApplyAsset(const std::string& slot, const std::shared_ptr<const engine::Atlas>& atlas,
                    const std::string& region);

private:
    engine::SkeletonGraphic* graphic();
    void refresh();
};

}  // namespace features
