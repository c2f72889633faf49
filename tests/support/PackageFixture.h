#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "support/EngineFixture.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace testing_support {

/// The package the build packed, shipped with the app in a clean world: the asset facade starts down, with a fresh
/// data folder for the local store and downloads, and `bringUp` opens the package offline. A test of the asset
/// facade or of a screen that loads from the package starts here.
class PackageTest : public EngineTest {
protected:
    /// `name` makes the data folder this test's own.
    explicit PackageTest(std::string name) : _name(std::move(name)) {}
    void SetUp() override;
    void TearDown() override;
    /// The packed package's folder under the build.
    static std::string packageRoot();
    /// Reads the texts from the packed package until the test ends.
    void usePackagedTexts();
    /// A new component on the host object, to run routines on.
    engine::Component& addRunner();
    /// Runs a routine on the host to its end, failing the test when it has not ended after 10 s of frames.
    void run(engine::Routine routine);
    /// Opens the packed package offline.
    static engine::Routine bringUp();

    std::filesystem::path data;
    std::shared_ptr<engine::GameObject> host;

private:
    std::string _name, _savedTextRoot;
    bool _textsSet = false;
};

}  // namespace testing_support
