#include "app/Game.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/ContentSetup.h"
#include "app/Features.h"
#include "app/NodeReport.h"
#include "app/RewardReceivers.h"
#include "app/StartupTables.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/layout/Layouts.h"
#include "engine/net/HttpClient.h"
#include "engine/package/CodePatch.h"
#include "engine/package/Package.h"
#include "engine/package/PackageRuntime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/Kit.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/devtools/DevtoolsInstall.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/startup/StartupInstall.h"
#include "foundation/assets/IFixPatchLoader.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/ZVManager.h"

namespace app {
namespace {
GameOptions& current() {
    static GameOptions o;
    return o;
}
}  // namespace

bool Game::parse(int argc, char** argv, GameOptions& o) {
    // Screens are layout files read at run time, so an edit shows without a build: from the repository's content
    // folder (beside the build folder) unless told otherwise. A shipped client has no such folder and reads them
    // from its asset package.
    if (argc > 0) {
        auto content = (std::filesystem::path(argv[0]).parent_path() / "../../content").lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_directory(content / "theme", ec)) o.layoutsDir = content.string();
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                engine::Log::e("[Game] {} needs {}", a, what);
                return nullptr;
            }
            return argv[++i];
        };
        const char* v = nullptr;
        if (a == "--headless")
            o.app.headless = true;
        else if (a == "--data" && (v = value("a folder")))
            o.dataFolder = v;
        else if (a == "--config" && (v = value("a file")))
            o.configPath = v;
        else if (a == "--package" && (v = value("a folder")))
            o.packageDir = v;
        else if (a == "--texts" && (v = value("packaged")))
            o.packagedTextsOnly = std::string(v) == "packaged";
        else if (a == "--exit-after" && (v = value("seconds")))
            o.app.exitAfter = std::atof(v);
        else if (a == "--layouts" && (v = value("a folder")))
            o.layoutsDir = v;
        else if (a == "--seed" && (v = value("a number")))
            o.seed = std::strtoull(v, nullptr, 10);
        else {
            if (!v) engine::Log::e("[Game] unknown option {}", a);
            return false;
        }
    }
    return true;
}

bool Game::boot(const GameOptions& options) {
    current() = options;
    if (options.clock) engine::Clock::install(options.clock);
    // Every start seeds the game's random streams afresh: a seeded run (the driver, a test) plays the same each time,
    // even after an earlier start in the same process, and a player's start takes its seed from the clock.
    engine::Random::seed(options.seed
                             ? options.seed
                             : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (!engine::Application::start(options.app)) return false;
    // A script outside the game (CI's real-mouse start) asks where the buttons it clicks are.
    if (const char* watch = std::getenv("CORVANE_REPORT_NODES"); watch && *watch) {
        NodeReport::watch(watch);
        engine::World::onInput = [input = engine::World::onInput] {
            if (input) input();
            NodeReport::frame();
        };
    }
    if (options.http) engine::HttpClient::install(options.http);
    engine::installWidgets();
    auto data = options.dataFolder.empty() ? engine::PreferenceStore::defaultFolder() : options.dataFolder;
    ResourceManagerYoo::BuildinRoot = options.packageDir;
    ResourceManagerYoo::PersistentDataPath = data;
    ResourceManager::layoutsFromPackage = options.layoutsDir.empty();
    if (!options.layoutsDir.empty()) {
        engine::Layouts::setDirectory(options.layoutsDir);
    } else {
        // Until the bring-up picks the version to run, the start scene's layouts come from the shipped one.
        auto& yoo = ResourceManagerYoo::Instance();
        auto root = yoo.GetBuildinPackageRoot();
        if (auto version = engine::Package::readVersion(root, yoo.packageName))
            ResourceManager::useLayoutsOf(engine::Package::open(yoo.packageName, *version, {root, {root}}));
    }
    engine::Layouts::loadTheme();
    if (!options.configPath.empty()) {
        std::string error;
        if (!foundation::BuildConfig::load(options.configPath, &error))
            engine::Log::e("[Game] the configuration {} cannot be read: {}", options.configPath, error);
    }
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(data));
    engine::Device::install(std::make_shared<engine::SystemDevice>());
    installRewardReceivers();
    features::installBattleView();
    foundation::Locale::installNumberTexts();
    if (options.packagedTextsOnly) foundation::BuildConfig::set("texts", "packaged");
    installContent(options.packageDir.empty() ? "package" : options.packageDir);
    installModelInitializers();
    installPlayerMainRows();
    startup::install();
    installFeatures();
    // The developer test scenes exist in a developer build only; a live start also takes back the classes that an
    // earlier start in the same process registered.
    foundation::SettingInfo::runProfile = options.profile;
    devtools::setInstalled(foundation::SettingInfo::developerBuild());
    engine::World::loadSceneSingle("Start");
    return true;
}

void Game::shutdown() {
    // The stage loop moves between stages without writing the progress (a lost stage throws the crew back after its
    // save): the stage held at the close is the one the next start must open on, not the stage last lost.
    if (auto info = features::PlayerDataSet::getPlayerStageInfo())
        features::PlayerDataSet::LocalSaveSyncData(info->MakeDataToJson());
    // Saved here rather than at exit, while the log can still report a failure.
    engine::PreferenceStore::current().save();
    engine::PreferenceStore::install(nullptr);
    // The autosave runs on an object of this start and the count towards the next server-time check is this start's:
    // a next start in the same process counts afresh, or the same seed would not play the same run.
    features::PlayerLogic::reset();
    engine::World::reset();
    // The tick's host went with the scenes; the next start ticks afresh, with no handler of this one.
    foundation::TickGenerator::reset();
    // So did the record of which scenes are up: a start left in the prologue would have the next one take the
    // prologue for playing still, and ignore the back key for good.
    foundation::SceneManager::reset();
    // The server overlay went with them, and so does its record of the replies it waits for: a start that ended with
    // a request still out would leave that wait open, and every overlay of the next start would stay up, taking the
    // taps and the back key, until its countdown closed it.
    foundation::ServerLoadingLateResponsePolicy::Shared().reset();
    // What the asset bring-up and a code patch set up belongs to this start; the next start does it again.
    engine::Sprites::setResolver(nullptr);
    foundation::CommonEnumUtil::spriteExists = nullptr;
    ResourceManager::forgetLoadedAssets();
    ResourceManagerYoo::Instance().StandardDestroyCurrentPackage();
    engine::package::PackageRuntime::reset();
    engine::code_patch::revertAll();
    IFixPatchLoader::Attempted = IFixPatchLoader::Loaded = false;
    // The player, their contents and the tutorials they saw came with this start's login: the next start knows none
    // until it logs in, or a screen opened at its title would play a tutorial or send the player's requests to servers
    // it has not reached. Whatever a sign-out makes the contents forget of the player goes too: a content whose record
    // comes with its own page would show this player's until the next start opened it.
    features::PlayerDataSet::reset();
    features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    features::ContentsDataSet::reset();
    // Ship components drawn and not yet kept or sold are the player's too: a login adds its own to those held, so
    // the next start would find this player's draws pending and offer no draw of its own.
    features::CorvaneComponentDataSet::clear();
    // The gift shop's tables too: with them, its page shown at the next start's title would ask for a content of
    // servers not yet reached.
    features::GiftShopDataSet::clear();
    // And the rookie contest's, with the spending tab the player last turned to: its page shown at the next start's
    // title would turn to that tab and ask the servers for it.
    features::RookieKingDataSet::clear();
    // The islands state and requests, with the automatic income claim that runs once per start.
    features::IslandsLogic::reset();
    features::IslandsDataSet::ClearPlayerSessionData();
    // The level tower's requests and its claim of the chest's makeup, which also runs once per start.
    features::LevelTowerLogic::reset();
    // The event calendar is this start's: the next start loads its own at its first reply.
    features::EventDataSet::forceReloadEventReady();
    // The hero list a growth bonus row handed its hero page came with this start's heroes.
    features::SlotEventGrowthDiary::ForgetKeptHeroes();
    // A start closed inside a content's lobby had the stage's view turned off; the next start shows its stage.
    features::CombatMain::stageViewEnable = true;
    // The service gateway's answers and the count towards its next check belong to this start too.
    foundation::ZVManager::reset();
    // So is the configuration it read: a start told to show the packed texts only would otherwise have every later
    // start in the same process lay none of the servers' texts over them.
    foundation::BuildConfig::clear();
    engine::HttpClient::install(nullptr);
    engine::Clock::install(nullptr);
    NodeReport::watch("");
    engine::Application::shutdown();
}

const GameOptions& Game::options() { return current(); }

int Game::main(int argc, char** argv, const char* profile) {
    GameOptions options;
    options.profile = profile;
    if (!parse(argc, argv, options)) return 2;
    if (!boot(options)) return 1;
    engine::Application::run();
    shutdown();
    return 0;
}

}  // namespace app
