#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

namespace engine {
class GameObject;
}

namespace testing_support {

/// Points the layouts at the repository's content (CORVANE_ROOT, or the working folder) and loads their theme, for a
/// test that builds screens or slots from their layouts.
void loadRepositoryLayouts();
/// A stretched canvas named "UI" at the top of the scene, to open layouts on.
std::shared_ptr<engine::GameObject> makeUiCanvas();
/// A sprite resolver that finds every name, an 8 x 8 sprite that carries it, so a test reads which name a screen
/// asked for.
engine::SpriteRef anySprite(std::string_view name);

/// Whether an error line is the one the start writes by design whenever the device tells its advertising id (the
/// checks that count error lines as faults pass over it). The line of a failed read is a fault like any other.
bool isAdvertisingIdRecord(std::string_view line);

/// A clean world for each test, with input taken in every frame (inject it through engine::Input), and a record of
/// the error lines it wrote (the engine's at its error level, the game's in their error colour), without their mark. A
/// test fails when an error line appears that it did not expect with `expectErrors`. Frames draw nothing unless the
/// test opens the screen.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs frames of 1/60 s.
    void frames(int count, double delta = 1.0 / 60);
    /// The error lines so far, and clears them.
    std::vector<std::string> takeErrors();
    void expectErrors() { _errorsExpected = true; }
    /// Opens the headless screen (720 x 1280 pixels, drawn in software), so frames draw and can be read back.
    void openScreen();
    /// The engine's widgets and the screen framework's components, with the repository's layouts and theme, so that
    /// a test can build screens and slots from their layouts.
    void installKit();

private:
    int _listener = 0;
    bool _errorsExpected = false;
    /// Where the built-in texts and files are read from as the test began: a test that points it elsewhere leaves
    /// it so for no other.
    std::string _textRoot;
    std::vector<std::string> _errors;
};

/// Screens opened from the repository's layouts on a UI canvas of their own (`host`), with any sprite name drawn:
/// the engine's widgets are installed, then what `installScreens` adds.
class LayoutCanvasTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The features whose components the screens under test use.
    virtual void installScreens() = 0;
    std::shared_ptr<engine::GameObject> host;
};

}  // namespace testing_support
