#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/ContentSetup.h"
#include "app/Features.h"
#include "app/StartupTables.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Label.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/StartupInstall.h"
#include "features/startup/TitleMain.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/session/Comm.h"
#include "foundation/session/CommEvent.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/EngineFixture.h"
#include "support/FakeDevice.h"
#include "support/SandboxLink.h"

namespace login_journey_test {

using namespace foundation;

namespace {
std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

/// The real start, title and game scenes against the stand-in servers in this process, played with taps.
class LoginJourneyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openScreen();
        dir = std::filesystem::temp_directory_path() / ("corvane-login-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        sandbox::SandboxOptions o;
        o.dataDir = dir / "sandbox";
        o.root = env("CORVANE_ROOT", ".");
        o.contentDir = env("CORVANE_BUILD", "build/dev") + "/package";
        servers = std::make_unique<sandbox::Sandbox>(std::move(o));
        engine::HttpClient::install(
            std::make_shared<engine::InProcessHttpClient>(testing_support::sandboxHandler(*servers)));
        engine::Device::install(std::make_shared<testing_support::FakeDevice>());
        startClient();
    }
    void startClient() {
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>((dir / "client").string()));
        ResourceManagerYoo::BuildinRoot = env("CORVANE_BUILD", "build/dev") + "/package";
        ResourceManagerYoo::PersistentDataPath = (dir / "client").string();
        for (auto reset :
             {&Comm::reset, &ZVManager::reset, &startup::StartFlowLogin::reset, &Lock::reset, &MM::reset,
              &Setting::reset, &SceneManager::reset, &TickGenerator::reset, &UIManager::reset, &CommEvent::reset})
            reset();
        BuildConfig::clear();
        BuildConfig::parse(
            "profile=live\nservice_url=http://127.0.0.1:9/service/\ngame_url=http://127.0.0.1:9/game/\n"
            "log_url=http://127.0.0.1:9/log/\ncontent_url=http://127.0.0.1:9/content/\ngeoip_url=http://127.0.0.1:9/"
            "geoip/\n"
            "tracking_url=http://127.0.0.1:9/tracking/\nclient_key=sandbox-client-key\nasset_mode=host\n");
        SettingInfo::rebuild();
        engine::installWidgets();
        engine::Layouts::setDirectory(env("CORVANE_ROOT", ".") + "/content");
        engine::Layouts::loadTheme();
        app::installContent(env("CORVANE_BUILD", "build/dev") + "/package");
        app::installModelInitializers();
        app::installPlayerMainRows();
        startup::install();
        // Every screen class, as the game registers them before its start: the login's screens then make whole
        // whatever an earlier test left registered.
        features::installBattleView();
        app::installFeatures();
        servers->takeRequests();
        engine::World::loadSceneSingle("Start");
    }
    void TearDown() override {
        engine::World::reset();
        engine::HttpClient::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        engine::Device::install(nullptr);
        BuildConfig::clear();
        SettingInfo::rebuild();
        servers.reset();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    /// Steps frames until the condition holds, for at most `seconds` of game time.
    bool waitFor(const std::function<bool()>& condition, double seconds = 20) {
        // Waiting needs no pictures; only a tap needs the frame it lands on to have been drawn.
        auto render = std::exchange(engine::World::onRender, nullptr);
        bool met = false;
        for (int i = 0; i < seconds * 60 && !(met = condition()); ++i) frames(1);
        engine::World::onRender = render;
        return met || condition();
    }
    /// A real tap at the middle of the visible node of that name.
    void tap(const std::string& name) {
        frames(1);  // drawn, so the tap finds what the player sees
        auto* node = engine::World::findObject(name);
        ASSERT_TRUE(node && node->activeInHierarchy()) << name << " is not shown";
        auto* rt = node->getComponent<engine::RectTransform>();
        ASSERT_TRUE(rt);
        engine::Layout::flush();
        auto at = rt->worldRect().center();
        engine::Input::injectPointerDown(at);
        frames(1);
        engine::Input::injectPointerUp(at);
        frames(2);
    }
    std::vector<std::string> actions(bool includeFireAndForget = false) {
        std::vector<std::string> out;
        taken = servers->takeRequests();
        for (auto& r : taken)
            if (includeFireAndForget || (r.site != "log" && r.site != "tracking" && r.site != "geoip"))
                out.push_back(r.action);
        return out;
    }
    /// The first field of that name in the request for that action among those `actions` took last.
    std::string fieldOf(const std::string& action, const std::string& name) {
        for (auto& r : taken)
            if (r.action == action)
                for (auto& [n, v] : r.fields)
                    if (n == name) return v;
        return "<absent>";
    }
    static bool shown(const char* name) {
        auto* o = engine::World::findObject(name);
        return o && o->activeInHierarchy();
    }
    /// Whether a visible label shows the text.
    static bool showsText(const std::string& text) {
        std::function<bool(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
            if (!o.activeInHierarchy()) return false;
            if (auto* l = o.getComponent<engine::Label>(); l && l->text() == text) return true;
            for (auto& c : o.children())
                if (walk(*c)) return true;
            return false;
        };
        for (auto* scene : engine::World::scenes())
            for (auto& root : scene->roots())
                if (walk(*root)) return true;
        return false;
    }

    std::filesystem::path dir;
    std::unique_ptr<sandbox::Sandbox> servers;
    std::vector<sandbox::RequestRecord> taken;
};
}  // namespace

TEST_F(LoginJourneyTest, AFirstStartLogsInOnTheTitleAndASecondReusesTheTables) {
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); })) << "the title shows its start button";
    EXPECT_EQ(Setting::language, "ChineseSimplified") << "the interface language goes by its name, not its code";
    EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "the start takes one finger at a time";
    tap("_startBtn");
    EXPECT_TRUE(showsText(foundation::Locale::get("COMMON.NEED_AGREEMENT")))
        << "no agreement: a toast, and nothing starts";
    EXPECT_FALSE(shown("LoginBar"));

    tap("_agreeToggle");
    auto* agree = engine::World::findObject("_agreeToggle");
    ASSERT_TRUE(agree->getComponent<engine::Toggle>()->isOn());
    auto* tick = agree->find("Box/On");
    ASSERT_TRUE(tick);
    EXPECT_TRUE(tick->activeInHierarchy()) << "the ticked box shows its tick";
    tap("_startBtn");
    // The bar never goes back, and it passes each of its five steps before the game opens.
    std::vector<float> bar;
    ASSERT_TRUE(waitFor([&bar] {
        if (auto* o = engine::World::findObject("LoginBar"))
            if (auto* loading = o->getComponent<startup::TitleMainAmbriskLoading>();
                loading && (bar.empty() || loading->value() != bar.back()))
                bar.push_back(loading->value());
        return SceneManager::IsSceneActive(SceneType::game) && engine::World::findScene("Game");
    })) << "the bar fills in five steps and the game opens";
    ASSERT_FALSE(bar.empty()) << "the bar showed";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    for (int step = 1; step <= 4; ++step)
        EXPECT_TRUE(std::any_of(bar.begin(), bar.end(),
                                [step](float v) { return v > step / 5.0f - 0.01f && v < step / 5.0f + 0.01f; }))
            << "the bar stops at step " << step;
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_TRUE(CSave::GetBool("PLAYER_TERMS_AGREE", false));
    auto first = actions();
    auto at = [&](const std::string& a) { return std::find(first.begin(), first.end(), a) - first.begin(); };
    for (auto a :
         {"zv/gate/info", "auth/login/ambrisk", "zv/user/check", "model/list", "model/detail_multi", "player/main"})
        ASSERT_NE(at(a), static_cast<long>(first.size())) << a << " was not sent";
    EXPECT_LT(at("zv/gate/info"), at("auth/login/ambrisk"));
    EXPECT_EQ(fieldOf("auth/login/ambrisk", "country"), "CN") << "the login carries the geo-IP service's country";
    EXPECT_LT(at("auth/login/ambrisk"), at("model/list"));
    EXPECT_LT(at("model/list"), at("model/detail_multi"));
    EXPECT_LT(at("model/detail_multi"), at("player/main"));
    // The player's data asks the abyss for its missions' red dots before its altar's panel.
    EXPECT_LT(at("player/main"), at("abyss/mission_page"));
    EXPECT_LT(at("abyss/mission_page"), at("abyss/duck_page"));
    ASSERT_TRUE(features::PlayerDataSet::getPlayer()) << "the player is loaded";
    EXPECT_FALSE(Lock::onLock(LockKey::start_flow));

    // Quit and start again on the same device: the box is ticked and no table is downloaded. A quit request writes
    // the store before the process ends.
    engine::World::broadcastQuit();
    EXPECT_EQ(engine::PreferenceStore((dir / "client").string()).getInt("PLAYER_TERMS_AGREE", 0), 1)
        << "the agreement is on disk";
    engine::World::reset();
    startClient();
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); }));
    tap("_startBtn");
    ASSERT_TRUE(waitFor([] { return engine::World::findScene("Game") != nullptr; }));
    auto second = actions();
    EXPECT_NE(std::find(second.begin(), second.end(), "model/list"), second.end());
    EXPECT_EQ(std::find(second.begin(), second.end(), "model/detail_multi"), second.end());
}

TEST_F(LoginJourneyTest, AFailedReportShowsItsPopupAndTheLoginGoesOn) {
    expectErrors();  // the failed exchange is logged
    servers->fail("zv/user/check", 500);
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); }));
    tap("_agreeToggle");
    tap("_startBtn");
    ASSERT_TRUE(waitFor([] { return UIManager::isActive(UI::Type::SystemPopup); })) << "the transport's popup";
    auto* message = engine::World::findObject("_messageText");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getComponent<engine::Label>()->text(), Locale::get("SERVER_internal_server_error"));
    ASSERT_TRUE(waitFor([] { return engine::World::findScene("Game") != nullptr; })) << "the report is not awaited";
}

// The start writes the device's advertising id and its tracking flag, or that it could not be read, at error level
// so that every build's log keeps it; the id is kept nowhere.
TEST_F(LoginJourneyTest, TheStartWritesTheAdvertisingIdOrItsFailureAtErrorLevel) {
    struct Row {
        std::optional<engine::AdvertisingInfo> answer;
        const char* line;
    };
    for (auto& row : {Row{engine::untrackedAdvertising(), "advertisingId 00000000-0000-0000-0000-000000000000, True"},
                      Row{engine::AdvertisingInfo{"5d7e-41ab", false}, "advertisingId 5d7e-41ab, False"},
                      Row{std::nullopt, "advertisingId error"}}) {
        std::vector<std::pair<engine::LogLevel, std::string>> lines;
        int listener = engine::Log::listen([&lines](engine::LogLevel written, std::string_view marked) {
            auto level = foundation::Log::severity(written, marked);
            auto line = foundation::Log::plain(marked);
            if (line.starts_with("advertisingId")) lines.emplace_back(level, line);
        });
        engine::World::reset();
        auto device = std::make_shared<testing_support::FakeDevice>();
        device->advertising = row.answer;
        engine::Device::install(device);
        startClient();
        frames(2);
        engine::Log::unlisten(listener);
        EXPECT_EQ(lines, (std::vector<std::pair<engine::LogLevel, std::string>>{{engine::LogLevel::Error, row.line}}))
            << row.line;
        EXPECT_TRUE(Setting::advertisingId.empty()) << "the id is not kept";
        auto errors = takeErrors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), "advertisingId error"), row.answer ? 0 : 1)
            << "only a failed read is a fault of the run";
    }
}

// A failed login step waits 14 seconds before the start button comes back, and the bar's watchdog keeps watching
// meanwhile: a bar that already stood still acts first, with its note and the title's restart.
TEST_F(LoginJourneyTest, ABarThatStoodStillRestartsTheTitleBeforeTheFailedStepsWaitEnds) {
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); }));
    auto* title = startup::TitleMainAmbrisk::Instance;
    ASSERT_TRUE(title && title->_loadingObj);
    title->_loadingObj->Show();
    waitFor([] { return false; }, 5);
    title->BeginLoginNetworkFailureRecovery();
    EXPECT_TRUE(waitFor([] { return showsText("加载异常"); }, 11))
        << "the watchdog's note, 14 seconds after the bar stopped";
    EXPECT_TRUE(waitFor([] { return shown("_startBtn"); }, 3));
}

// A full bar whose game-start cover never comes still has its watchdog: 14 seconds on, the note and the title's
// restart give the start button back instead of a bar left standing at 100% for ever.
TEST_F(LoginJourneyTest, AFullBarWhoseCoverNeverComesRestartsTheTitle) {
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); }));
    tap("_agreeToggle");
    foundation::LoadingManager::SetCanLoading(foundation::LoadingType::GameStart, false);
    tap("_startBtn");
    auto* title = startup::TitleMainAmbrisk::Instance;
    ASSERT_TRUE(title && title->_loadingObj);
    ASSERT_TRUE(waitFor([title] { return title->IsAlreadyLoad; })) << "the login reached its last step";
    EXPECT_FLOAT_EQ(title->_loadingObj->value(), 1.0f);
    EXPECT_TRUE(waitFor([] { return showsText("加载异常"); }, 16)) << "the watchdog's note";
    EXPECT_TRUE(waitFor([] { return shown("_startBtn"); }, 3));
    foundation::LoadingManager::SetCanLoading(foundation::LoadingType::GameStart, true);
}

// The title's music plays with its channel muted, silently, so that it is there once the player turns music on.
TEST_F(LoginJourneyTest, TheTitleMusicPlaysUnderAMutedChannel) {
    CSave::SetBool(SoundManager::BGM_MUTE_KEY, true);
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); }));
    auto* music = engine::World::findObject("TitleMusic");
    ASSERT_TRUE(music);
    auto* source = music->getComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->clip) << "the title has its music";
    EXPECT_TRUE(source->isPlaying());
}

// Declining a recommended update goes on with the login.
TEST_F(LoginJourneyTest, DecliningARecommendedUpdateGoesOnWithTheLogin) {
    servers->configure([](sandbox::Switches& s) { s.recommendedVersion = "99.0.0"; });
    ASSERT_TRUE(waitFor([] { return shown("_startBtn"); }));
    tap("_agreeToggle");
    tap("_startBtn");
    ASSERT_TRUE(waitFor([] { return shown("_noBtn"); })) << "the update is offered";
    tap("_noBtn");
    ASSERT_TRUE(waitFor([] { return engine::World::findScene("Game") != nullptr; })) << "the login goes on";
    EXPECT_TRUE(features::PlayerDataSet::getPlayer());
}

}  // namespace login_journey_test
