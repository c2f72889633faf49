#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// The screen manager's layers and four popup depths under `root`, plain and undrawn, for tests of what the manager
/// decides rather than of what shows. Returns the depths, front last.
std::vector<UIPopupLayer*> plainScreenLayers(engine::GameObject& root);

/// The screen framework on a drawn canvas: the layers and popup depths of the UI scene, the kit, the theme and the
/// repository's layouts, and an empty store on the device. Screens open through the screen manager as in the game.
class ScreenTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Lays out and draws a frame.
    void settle();
    /// A real tap at the centre of the named visible node; false when there is none.
    bool tap(const std::string& name);
    /// A real tap just inside the top-left corner of the named node (a dim, around its popup's panel).
    bool tapCorner(const std::string& name);
    /// The visible node of that name under the UI root, or null.
    engine::GameObject* find(const std::string& name);
    /// Frames until the screen is active (or a second has passed).
    bool open(UI::Type type, ParamRef param = nullptr);
    /// Frames enough for a hide to finish.
    void pass(int count = 6) { frames(count); }

    /// The layout of a screen asset: "ui/Common/Popup/Popup-Common.prefab" is "Common/Popup-Common", the file
    /// Popup-Common.xml of the content folder Common.
    static std::string layoutOf(const std::string& path);

    std::shared_ptr<engine::GameObject> root;

private:
    bool tapAt(const std::string& name, bool corner);

protected:
    std::vector<UIPopupLayer*> depths;
};

}  // namespace testing_support
