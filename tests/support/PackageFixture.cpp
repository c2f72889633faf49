/*
 * Runs each test against the packaged build with an empty data folder, then puts the process-wide
 * state back. SetUp points the asset facade's static paths at the package and the folder, installs
 * a preference store there and creates the host that run needs for its routines. TearDown drops
 * the host first, then the package, the store and the folder.
 */
#include "support/PackageFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/package/PackageRuntime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/TextResources.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {
class PackageRunner : public engine::Component {
    COMPONENT(PackageRunner)
};
}  // namespace

std::string PackageTest::packageRoot() {
    const char* build = std::getenv("CORVANE_BUILD");
    // Without CORVANE_BUILD the path is relative, so it resolves against the working directory.
    return std::string(build ? build : "build/dev") + "/package";
}

void PackageTest::SetUp() {
    EngineTest::SetUp();
    data = fs::temp_directory_path() / ("corvane-" + _name + "-" + std::to_string(::getpid()));
    // The name holds the process id, which the system can reuse, so files of an earlier run may
    // still lie here.
    fs::remove_all(data);
    ResourceManagerYoo::BuildinRoot = packageRoot();
    ResourceManagerYoo::PersistentDataPath = data.string();
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(data.string()));
    engine::package::PackageRuntime::reset();
    ResourceManager::forgetLoadedAssets();
    host = engine::GameObject::create("Host");
}

void PackageTest::TearDown() {
    host.reset();
    ResourceManager::forgetLoadedAssets();
    ResourceManagerYoo::Instance().StandardDestroyCurrentPackage();
    engine::package::PackageRuntime::reset();
    // A test that put the package in use leaves the icons' stand-ins to the tests after it as it found them.
    foundation::CommonEnumUtil::spriteExists = nullptr;
    engine::PreferenceStore::install(nullptr);
    if (_textsSet) foundation::TextResources::setRoot(_savedTextRoot);
    fs::remove_all(data);
    EngineTest::TearDown();
}

void PackageTest::usePackagedTexts() {
    // Only the first call saves the root: a second would save the package's own folder, and
    // TearDown would restore that.
    if (!_textsSet) _savedTextRoot = foundation::TextResources::root();
    _textsSet = true;
    foundation::TextResources::setRoot(packageRoot() + "/resources");
}

engine::Component& PackageTest::addRunner() { return host->addComponent<PackageRunner>(); }

void PackageTest::run(engine::Routine routine) {
    auto handle = addRunner().startRoutine(std::move(routine));
    // Stops as soon as the routine is done, so 600 frames is a ceiling.
    for (int i = 0; i < 600 && !handle.done(); ++i) frames(1);
    ASSERT_TRUE(handle.done());
}

engine::Routine PackageTest::bringUp() {
    co_await ResourceManagerYoo::Instance().InitAndDownload(EPlayMode::OfflinePlayMode, std::nullopt, nullptr);
}

}  // namespace testing_support
