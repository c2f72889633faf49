#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/layout/Layouts.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/startup/GameInit.h"
#include "features/startup/StartMain.h"
#include "features/startup/StartupInstall.h"
#include "features/startup/TitleMain.h"
#include "features/startup/TitlePopups.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextResources.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/session/ZVManager.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"
#include "support/PackageFixture.h"

namespace startup_rules_test {

using namespace startup;
using foundation::CSave;
using foundation::Locale;
using foundation::SceneManager;
using foundation::SoundManager;
using foundation::SoundType;

namespace {
class Root : public engine::Component {
    COMPONENT(Root)
};
/// A fresh local store per test.
class StartupRulesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        GameOptionManager::reset();
        GameSafeModeLogic::reset();
        // A UI root made by another test leaves its power-saving hooks behind (a story scene's check among them).
        GameSafeModeLogic::hooks() = {};
        SoundManager::cleanup();
    }
    void TearDown() override {
        SoundManager::cleanup();
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
};
}  // namespace

TEST(StartupPresentationTest, DownloadFiguresAndEndpointFiles) {
    using P = StartupLoadingPresentationPolicy;
    struct Case {
        int64_t total;
        std::string shown;
    } cases[] = {{20971520, "20.00 MB/20.00 MB"},
                 {20971521, "16.00 MB/16.00 MB"},
                 {104857600, "80.00 MB/80.00 MB"},
                 {104857601, "75.00 MB/75.00 MB"}};
    for (auto& c : cases) {
        auto shown = TopBgResourcesLoding::FormatBytesToMB(P::GetDisplayedDownloadBytes(c.total, c.total)) + " MB/" +
                     TopBgResourcesLoding::FormatBytesToMB(P::GetDisplayedDownloadBytes(c.total, c.total)) + " MB";
        EXPECT_EQ(shown, c.shown) << c.total;
    }
    EXPECT_EQ(P::GetDisplayedDownloadBytes(0, 200 * P::Megabyte), 0);

    std::string url, key;
    EXPECT_TRUE(GameInit::TryParseEndpointContent("\r\n http://svc/ \r\n\r\nkey-1 \n", url, key));
    EXPECT_EQ(url, "http://svc/");
    EXPECT_EQ(key, "key-1");
    EXPECT_FALSE(GameInit::TryParseEndpointContent("http://svc/\n", url, key));
    EXPECT_TRUE(url.empty() && key.empty());
    EXPECT_EQ(GameInit::GetEndpointFileUrl("http://c/content/", "PC"), "http://c/content/endpoint_1.7_PC.version");
    EXPECT_EQ(GameInit::GetLegacyEndpointFileUrl("http://c/content"), "http://c/content/endpoint_1.7.version");

    EXPECT_EQ(PopupAmbriskAgree::versionTail("2.10.7"), "7");
    EXPECT_EQ(PopupAmbriskAgree::versionTail("v12"), "12");
    EXPECT_EQ(PopupAmbriskAgree::versionTail("V3."), "3.");
    EXPECT_EQ(PopupAmbriskAgree::versionTail("2.10.7\r\n"), "7") << "a version file's line end is no part of it";
    EXPECT_EQ(UISafeMode::batteryText(-1), "-100%") << "a desktop has no battery";
}

/// A start scene's asset bring-up in a clean world, with its top bar.
class StartBarTest : public testing_support::PackageTest {
protected:
    StartBarTest() : PackageTest("start-bar") {}
};

// Every step of the start reads the same words, the start-up's own: not a text of the tables, which after a first
// login hold the servers' texts of another language. A package that cannot be brought up stops the start with its
// own words.
TEST_F(StartBarTest, TheStartSaysTheSameWordsAtEveryStepAndStopsWithItsOwnWhenThePackageFails) {
    expectErrors();  // the failed bring-up writes its error line
    foundation::Locale::localeDataSet("SYSTEM.LOADING_LOCAL_RESOURCES||Loading resources");
    for (auto step : {"", "gate", "patch", "preload"})
        EXPECT_EQ(StartupLoadingPresentationPolicy::ResourceLoadingMessage(step), "加载资源（此过程不消耗流量）")
            << step;
    foundation::Locale::localeDataSet("SYSTEM.LOADING_LOCAL_RESOURCES||");

    foundation::BuildConfig::clear();
    ResourceManagerYoo::BuildinRoot = (data / "shipped-nothing").string();
    auto holder = engine::GameObject::create("TopBg", host.get());
    auto& bar = holder->addComponent<TopBgResourcesLoding>();
    auto& text = engine::GameObject::create("Text", holder.get())->addComponent<engine::Label>();
    bar._loadingText.set(text);
    host->addComponent<GameInit>().playMode = 1;
    frames(30);
    EXPECT_FALSE(GameInit::IsDownloadReady);
    EXPECT_EQ(text.text(), "0.0% - 资源加载失败，请检查网络后重启") << "the bar back at 0, the words as they stand";
}

// The version label is emptied as the start object is made, before its start: the start routine writes it later.
TEST_F(StartupRulesTest, TheVersionLabelIsEmptiedAsTheStartObjectIsMade) {
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    auto& main = engine::GameObject::create("Start", holder.get())->addComponent<StartMain>();
    auto& label = engine::GameObject::create("Version", holder.get())->addComponent<engine::Label>();
    label.setText("v0");
    main.versionTxt.set(label);
    holder->setActive(true);
    EXPECT_EQ(label.text(), "") << "emptied when made, not a frame later at its start";
    holder->setActive(false);
}

// An endpoint file that names a service server makes the content server of the file in force this start's address,
// within the endpoint step and before its completion is told.
TEST_F(StartupRulesTest, TheEndpointStepTakesTheContentServerBeforeItTellsItsEnd) {
    auto oldContent = foundation::BuildConfig::get("content_url");
    foundation::BuildConfig::set("content_url", "http://cdn/content/");
    engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>(
        [](const engine::HttpRequest&) { return engine::InProcessHttpClient::Reply{.body = "http://svc/\nkey-1\n"}; }));
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);  // the bring-up of its own does not run here
    auto& init = engine::GameObject::create("Init", holder.get())->addComponent<GameInit>();
    init.remoteServerURL = "http://scene/";
    std::optional<std::string> atCompletion;
    auto runner = engine::GameObject::create("Runner");
    runner->addComponent<Root>().startRoutine(init.RequestEndpointFromServer(
        "http://cdn/content/", [&](bool ok) { atCompletion = ok ? init.remoteServerURL : "failed"; }, nullptr));
    for (int i = 0; i < 30 && !atCompletion; ++i) frames(1);
    EXPECT_EQ(atCompletion, "http://cdn/content/");
    EXPECT_TRUE(GameInit::IsEndpointBootstrapApplied);
    foundation::ZVManager::ClearBootstrapServiceOverride();
    GameInit::IsEndpointBootstrapApplied = false;
    engine::HttpClient::install(nullptr);
    foundation::BuildConfig::set("content_url", oldContent);
}

// The setting-off text is the title's own, whatever texts the servers laid over the packaged ones in an earlier
// login of the run; it gains a dot every 0.35 seconds and starts again after three.
// The loading canvas's fade sets the settings object at once and the canvas's own state only at its end: a fade out
// of a canvas already hidden shows nothing on the way.
namespace {
/// Notes, as it starts, what the UI root has done by then.
class UiRootProbe : public engine::Component {
    COMPONENT(UiRootProbe)
public:
    static inline bool toastLayerHanded = false;
    bool layersHanded = false, safeModeHidden = false;
    std::string touchText;
    void start() override {
        layersHanded = toastLayerHanded;
        auto* ui = UIMain::instance;
        safeModeHidden = ui && ui->uiSafeMode && !ui->uiSafeMode->gameObject().activeSelf();
        touchText = ui && ui->txtTouchToStart ? ui->txtTouchToStart->text() : "";
    }
};
}  // namespace

// The UI root hands its layers to the screen manager, sets up the power-saving view and writes the touch-to-start
// label as it is made, before anything of its scene or another starts.
TEST_F(StartupRulesTest, TheUiRootHandsItsLayersOverAsItIsMade) {
    expectErrors();  // the recruitment reveal made with the root finds no timelines without the package
    installKit();
    startup::install();
    // The screen manager tells of the toast layer as the layers are handed to it.
    auto toastHook = UIManager::hooks().onToastLayer;
    UiRootProbe::toastLayerHanded = false;
    UIManager::hooks().onToastLayer = [toastHook](engine::GameObject& layer) {
        UiRootProbe::toastLayerHanded = true;
        if (toastHook) toastHook(layer);
    };
    auto start = engine::GameObject::create("Start");
    SceneManager::init(start->addComponent<Root>());
    auto& probe = start->addComponent<UiRootProbe>();
    auto loading = engine::World::loadSceneAsync("UI");
    frames(1);
    ASSERT_TRUE(loading->isDone);
    EXPECT_TRUE(probe.layersHanded);
    EXPECT_TRUE(probe.safeModeHidden);
    EXPECT_EQ(probe.touchText, Locale::get("TITLE.TOUCH_TO_START", "Touch_To_Start"));
    engine::World::unloadSceneAsync("UI");
    frames(1);
    UIManager::hooks().onToastLayer = toastHook;
    SceneManager::reset();
}

TEST_F(StartupRulesTest, TheLoadingCanvasFadeSetsItsStateAtTheEnd) {
    struct Case {
        bool shownBefore, isActive;
        float time;
        float alphaEnd;
    } cases[] = {
        {false, false, 0.5f, 0.f}, {true, false, 0.5f, 0.f}, {false, true, 0.f, 1.f}, {true, true, 0.25f, 1.f}};
    for (auto& c : cases) {
        auto holder = engine::GameObject::create("Holder");
        holder->setActive(false);  // the start object's own start-up does not run here
        auto& main = engine::GameObject::create("Start", holder.get())->addComponent<StartMain>();
        auto canvas = engine::GameObject::create("Canvas");
        auto setting = engine::GameObject::create("Setting");
        canvas->setActive(c.shownBefore);
        setting->setActive(!c.isActive);
        main.canvasObject.set(*canvas);
        main.settingObject.set(*setting);
        StartMain::Instance = &main;
        auto runner = engine::GameObject::create("Runner");
        runner->addComponent<Root>().startRoutine(StartMain::FadeLoadingCanvas(c.isActive, c.time));
        EXPECT_EQ(setting->activeSelf(), c.isActive);
        bool everShown = canvas->activeSelf();
        for (int i = 0; i < 40; ++i) {
            frames(1);
            everShown = everShown || canvas->activeSelf();
        }
        EXPECT_EQ(canvas->activeSelf(), c.isActive) << c.shownBefore << c.isActive << c.time;
        EXPECT_EQ(everShown, c.shownBefore || c.isActive) << c.shownBefore << c.isActive << c.time;
        EXPECT_FLOAT_EQ(canvas->getComponent<engine::CanvasGroup>()->alpha, c.alphaEnd);
        StartMain::Instance = nullptr;
    }
}

TEST_F(StartupRulesTest, TheSettingOffTextKeepsItsOwnWordsAndCountsItsDots) {
    foundation::Locale::localeDataSet("TITLE.WAIT_START||Setting off");
    auto root = engine::GameObject::create("Agree");
    auto& text = engine::GameObject::create("Wait", root.get())->addComponent<engine::Label>();
    auto& box = engine::GameObject::create("Box", root.get())->addComponent<engine::Toggle>();
    auto& agree = root->addComponent<PopupAmbriskAgree>();
    agree._agreeToggle.set(box);
    agree.tText_Wait_Start.set(text);
    text.gameObject().setActive(false);
    agree.ShowWaitStartText();
    EXPECT_TRUE(text.gameObject().activeSelf()) << "the text shows with its indicator";
    frames(10);  // between two beats
    std::vector<std::string> shown{text.text()};
    for (int beat = 0; beat < 4; ++beat) {
        frames(21);  // 0.35 s at 60 frames a second
        shown.push_back(text.text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"启程中", "启程中.", "启程中..", "启程中...", "启程中"}));
    agree.HideWaitStartText();
    EXPECT_FALSE(text.gameObject().activeSelf());
    foundation::Locale::localeDataSet("TITLE.WAIT_START||");
}

// The publisher's title presets its agreement box and its sound switch as it is made, before its first frame:
// whatever reads them in between sees the stored choices.
TEST_F(StartupRulesTest, ThePublisherTitlePresetsItsBoxAndSoundAsItIsMade) {
    CSave::SetBool("PLAYER_TERMS_AGREE", true);
    CSave::SetInt("SoundEnabled", 0);
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    auto root = engine::GameObject::create("Agree", holder.get());
    auto& box = engine::GameObject::create("Box", root.get())->addComponent<engine::Toggle>();
    auto on = engine::GameObject::create("On", root.get());
    auto off = engine::GameObject::create("Off", root.get());
    auto& agree = root->addComponent<PopupAmbriskAgree>();
    agree._agreeToggle.set(box);
    agree._img_On.set(*on);
    agree._img_Off.set(*off);
    holder->setActive(true);
    EXPECT_TRUE(box.isOn()) << "the box holds the stored agreement";
    EXPECT_FALSE(agree.isSoundOn());
    EXPECT_FLOAT_EQ(PopupAmbriskAgree::globalVolume, 0);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    PopupAmbriskAgree::setGlobalVolume(1);
    CSave::DelData("PLAYER_TERMS_AGREE");
    CSave::DelData("SoundEnabled");
}

// The terms popups set themselves up as they are made, before their first frame: the other builds' one shows its
// excerpts in English for a language that is neither Japanese nor Korean, and the publisher's presets its box. The
// publisher's title writes its version label each time it shows, and its first frame does not write it again.
TEST_F(StartupRulesTest, TheTermsPopupsSetThemselvesUpAsTheyAreMade) {
    CSave::SetBool("PLAYER_TERMS_AGREE", true);
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    auto tos = engine::GameObject::create("Tos", holder.get());
    auto& service = engine::GameObject::create("Service", tos.get())->addComponent<engine::Label>();
    auto& privacy = engine::GameObject::create("Privacy", tos.get())->addComponent<engine::Label>();
    auto& terms = tos->addComponent<PopupTOS>();
    terms._serviceText.set(service);
    terms._privacyText.set(privacy);
    auto china = engine::GameObject::create("China", holder.get());
    auto& box = engine::GameObject::create("Box", china.get())->addComponent<engine::Toggle>();
    china->addComponent<PopupTOSChina>()._agreeToggle.set(box);
    auto agree = engine::GameObject::create("Agree", holder.get());
    auto& version = engine::GameObject::create("Version", agree.get())->addComponent<engine::Label>();
    auto& title = agree->addComponent<PopupAmbriskAgree>();
    title._versionText.set(version);
    holder->setActive(true);
    EXPECT_TRUE(box.isOn());
    EXPECT_EQ(service.text(),
              "These terms set out the rights, duties and responsibilities between the maker and the game's players.");
    EXPECT_EQ(privacy.text(), "We collect only what the game needs to run, and keep it safe.");
    EXPECT_TRUE(version.text().starts_with("v"));
    version.setText("as shown");
    frames(1);
    EXPECT_EQ(version.text(), "as shown");
    PopupAmbriskAgree::setGlobalVolume(1);
    CSave::DelData("PLAYER_TERMS_AGREE");
    CSave::DelData("SoundEnabled");
}

// The title's toasts show in its own toast area, which it takes as it is made, even when the common toast layer
// is already built: that layer may lie under the title.
TEST_F(StartupRulesTest, TheTitleShowsItsToastsInItsOwnArea) {
    installKit();
    auto ui = engine::GameObject::create("UI");
    auto* common = engine::Layouts::open<ToastManager>("Common/ToastLayer", ui.get());
    ASSERT_NE(common, nullptr);
    common->OnCreate();
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    auto title = engine::GameObject::create("Title", holder.get());
    auto* area = engine::Layouts::open<ToastManager>("Common/ToastLayer", title.get());
    ASSERT_NE(area, nullptr);
    area->gameObject().setActive(false);
    auto& main = title->addComponent<startup::TitleMain>();
    main.toastTransform.set(area->gameObject());
    holder->setActive(true);
    frames(1);
    startup::TitleMain::playToast("Tick the box");
    frames(2);
    auto shown = [](ToastManager& toasts) {
        std::string out;
        for (auto* slot : toasts.gameObject().getComponentsInChildren<SlotToastMessage>())
            if (slot->showing()) out += slot->text();
        return out;
    };
    EXPECT_TRUE(area->gameObject().activeSelf()) << "the area is shown";
    EXPECT_EQ(shown(*area), "Tick the box");
    EXPECT_EQ(shown(*common), "");
    EXPECT_EQ(ToastManager::instance(), common) << "the title's area does not take over the common toasts";
    title->destroy();
    frames(1);
}

// The title hides its popups as it is made, not in its first frame: a popup opened before that frame stays open.
TEST_F(StartupRulesTest, TheTitleHidesItsPopupsAsItIsMade) {
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    auto title = engine::GameObject::create("Title", holder.get());
    auto& main = title->addComponent<startup::TitleMain>();
    auto& popup = engine::GameObject::create("TitlePopup", title.get())->addComponent<PopupTestTitle>();
    auto& ban = engine::GameObject::create("BanPopup", title.get())->addComponent<PopupBanUser>();
    main.titlePopup = &popup;
    main.banPopup = &ban;
    holder->setActive(true);
    EXPECT_FALSE(popup.gameObject().activeSelf()) << "hidden as the title is made";
    EXPECT_FALSE(ban.gameObject().activeSelf());
    popup.gameObject().setActive(true);
    frames(1);
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "a popup opened before the first frame stays open";
    title->destroy();
    frames(1);
}

TEST_F(StartupRulesTest, ChannelVolumesAreClampedAndStoredUnderTheirKeys) {
    std::map<std::string, float> mixer;
    auto root = engine::GameObject::create("Game");
    SoundManager::init(root->addComponent<Root>(), [&](const std::string& p, float db) { mixer[p] = db; });
    struct Case {
        float given, stored;
    } cases[] = {{-40, -80}, {-39.9f, -39.9f}, {3, 0}};
    for (auto& c : cases) {
        SoundManager::SetVolume(SoundType::BGM, c.given);
        EXPECT_FLOAT_EQ(CSave::GetFloat("bgm_volumn", 1), c.stored);
        EXPECT_FLOAT_EQ(mixer["BGM"], c.stored);
    }
    SoundManager::SetVolume(SoundType::Battle, -10);
    EXPECT_FALSE(mixer.count("Battle"));
    SoundManager::SetMute(SoundType::Effect, true, true);
    SoundManager::SetVolume(SoundType::Effect, -10);
    EXPECT_FLOAT_EQ(mixer["Effect"], -80) << "a muted channel stays silent";
    SoundManager::SetMute(SoundType::Effect, false, true);
    EXPECT_FLOAT_EQ(mixer["Effect"], -10);

    SoundManager::SetUIState(true);
    SoundManager::SetUIState(true);
    SoundManager::SetUIState(false);
    EXPECT_TRUE(SoundManager::sourceMuted(SoundType::Battle));
    SoundManager::SetUIState(false);
    EXPECT_FALSE(SoundManager::sourceMuted(SoundType::Battle));
    EXPECT_EQ(SoundManager::clickSoundName(foundation::SoundClickType::Guide), "btn_8");
    EXPECT_EQ(SoundManager::clickSoundName(foundation::SoundClickType::Button), "");
}

TEST_F(StartupRulesTest, OptionsAreStoredOnFirstRunAndReadFromMemory) {
    EXPECT_TRUE(GameOptionManager::GetBool("combat_effect_on", true));
    CSave::SetBool("combat_effect_on", false);
    EXPECT_TRUE(GameOptionManager::GetBool("combat_effect_on", true)) << "before Init only memory is read";
    CSave::DelData("combat_effect_on");
    GameOptionManager::Init();
    EXPECT_EQ(CSave::GetInt("game_frame_rate", -1), 2);
    EXPECT_TRUE(CSave::GetBool("combat_effect_on", false));
    EXPECT_FALSE(CSave::GetBool("enable_safe_mode", true));
    EXPECT_FLOAT_EQ(CSave::GetFloat("combat_voice_play_prob", 0), 0.2f);
    EXPECT_TRUE(CSave::GetBool("push_night_enable", false));
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    for (auto [value, fps] : {std::pair{0, 30}, {1, 45}, {5, 30}}) {
        GameOptionManager::SetGameFrameRate(value);
        EXPECT_EQ(engine::Time::targetFrameRate, fps);
    }
    GameOptionManager::SetGameFrameRate(2);
}

TEST_F(StartupRulesTest, PowerSavingComesAfterAMinuteWithoutATouchAndTwoTapsWakeIt) {
    int shown = 0;
    GameSafeModeLogic::hooks().showView = [&](bool on) { shown += on ? 1 : -1; };
    GameOptionManager::SetSafeModeOn(true);
    GameSafeModeLogic::Init();
    frames(59 * 60);
    GameSafeModeLogic::CheckStartSafeMode();
    EXPECT_FALSE(GameSafeModeLogic::isActive());
    frames(61);
    GameSafeModeLogic::CheckStartSafeMode();
    EXPECT_TRUE(GameSafeModeLogic::isActive());
    EXPECT_EQ(shown, 1);
    GameSafeModeLogic::SetActiveSafeMode(false);
    EXPECT_FALSE(GameSafeModeLogic::isActive());
    EXPECT_NEAR(GameSafeModeLogic::startSafeTime(), engine::Time::time + 60, 0.01);

    GameSafeModeLogic::SetSafeLock(true);
    frames(61 * 60);
    GameSafeModeLogic::CheckStartSafeMode();
    EXPECT_FALSE(GameSafeModeLogic::isActive()) << "blocked away from the main stage";
    GameSafeModeLogic::SetSafeLock(false);  // moves the deadline a minute on
    GameSafeModeLogic::CheckStartSafeMode();
    EXPECT_FALSE(GameSafeModeLogic::isActive());
    GameSafeModeLogic::hooks() = {};
}

namespace {
/// A generator that always draws the same whole number and counts its draws.
class FixedRandom : public engine::Random {
public:
    explicit FixedRandom(int pick) : _pick(pick) {}
    float value() override { return 0; }
    int range(int, int) override {
        ++draws;
        return _pick;
    }
    int draws = 0;

private:
    int _pick;
};
}  // namespace

TEST_F(StartupRulesTest, PowerSavingShowsTheCharacterTheGamesRandomNumbersPick) {
    installKit();
    const bool registered = !engine::ComponentRegistry::has("UISafeMode");
    if (registered) engine::ComponentRegistry::add<UISafeMode>();
    auto ui = engine::GameObject::create("Ui");
    auto* root = engine::Layouts::loadText("SafeModeTest", R"(<box name="SafeMode" class="UISafeMode">
  <button name="_closeBtn" onClick="OnClickCloseBtn"/>
  <box name="_characterObjList"><label plain="a"/><label plain="b"/><label plain="c"/></box>
</box>)",
                                           ui.get());
    auto* view = root->getComponent<UISafeMode>();
    ASSERT_NE(view, nullptr);
    auto random = std::make_shared<FixedRandom>(2);
    engine::Random::install(random);
    view->OnActivate();
    engine::Random::install(nullptr);
    EXPECT_EQ(random->draws, 1) << "the pick comes from the game's own generator";
    auto* list = root->findDeep("_characterObjList");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->child(i).activeSelf(), i == 2) << i;
    view->OnDeactivate();
    ui.reset();
    if (registered) engine::ComponentRegistry::remove("UISafeMode");
}

TEST_F(StartupRulesTest, ARestartToTheTitleKeepsExactlyOneTick) {
    foundation::TickGenerator::reset();
    static int ticks = 0;
    ticks = 0;
    void (*count)() = [] { ++ticks; };
    foundation::TickGenerator::Register(count);
    auto root = engine::GameObject::create("Start");
    auto& host = root->addComponent<Root>();
    foundation::TickGenerator::init(&host);
    frames(121);
    EXPECT_EQ(ticks, 2);
    host.stopAllRoutines();  // what the restart does to everything hosted on the start object
    foundation::TickGenerator::restart(&host);
    foundation::TickGenerator::init(&host);  // a second start changes nothing
    ticks = 0;
    frames(181);
    EXPECT_EQ(ticks, 3);
    foundation::TickGenerator::reset();
}

// The title shows a ban from the popup's parameters, which carry the ban the login reported under "user_ban".
TEST_F(StartupRulesTest, TheSdkReplySucceedsOnlyWhenItsCodeReadsAsZero) {
    auto start = engine::GameObject::create("Start");
    auto& main = start->addComponent<StartMain>();
    auto level = foundation::Log::level();
    foundation::Log::setLevel(foundation::Log::Level::TRACE);
    struct Case {
        const char* reply;
        bool success;
    } cases[] = {{R"({"code":0})", true},   {R"({"code":"0"})", true},    {R"({"code":" 00 "})", true},
                 {R"({"code":1})", false},  {R"({"code":"0.5"})", false}, {R"({"code":null})", false},
                 {R"({"code":{}})", false}, {R"({"msg":"ok"})", false},   {"not json", false}};
    for (auto& c : cases) {
        std::vector<std::string> lines;
        int id = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            lines.emplace_back(line);
        });
        EXPECT_NO_THROW(main.AfterSdkInterfaceInitCb(c.reply)) << c.reply;
        engine::Log::unlisten(id);
        auto said = c.success ? "SDK Interface Init Success" : "SDK Interface Init Fail";
        EXPECT_NE(std::find(lines.begin(), lines.end(), said), lines.end()) << c.reply;
    }
    foundation::Log::setLevel(level);
}

TEST(StartupPresentationTest, TheBanPopupTakesItsBanUnderItsKey) {
    foundation::UserBan ban;
    ban.type = 4;
    ban.name = "Ada";
    ban.end_at = 1767225600;
    auto param = PopupBanUser::makeParam(ban);
    ASSERT_TRUE(param && param->has("user_ban"));
    auto given = param->get<foundation::UserBan>("user_ban");
    EXPECT_EQ(given.type, 4);
    EXPECT_EQ(given.name, "Ada");
    EXPECT_EQ(given.end_at, 1767225600);
}

TEST_F(StartupRulesTest, TheSameMusicGoesOnAndContentSourcesFollowTheState) {
    const char* build = std::getenv("CORVANE_BUILD");
    foundation::TextResources::setRoot(std::string(build ? build : "build/dev") + "/package/resources");
    auto root = engine::GameObject::create("Game");
    SoundManager::init(root->addComponent<Root>(), nullptr);
    auto* bgm = root->find("AudioBGM")->getComponent<engine::AudioSource>();
    SoundManager::playBGM(foundation::SoundName::BGM_TITLE);
    frames(30);
    float playedFor = bgm->time();
    EXPECT_GT(playedFor, 0.3f);
    SoundManager::playBGM(foundation::SoundName::BGM_TITLE);
    EXPECT_GE(bgm->time(), playedFor) << "asking for the same music neither restarts nor interrupts it";
    EXPECT_FALSE(root->find("AudioGachaEffect")->activeSelf()) << "content sources are hidden on the stage";
    SoundManager::SetStageMuteState(true);
    EXPECT_TRUE(bgm->mute);
    EXPECT_TRUE(root->find("AudioGachaEffect")->activeSelf());
    // A content effect (a hero's voice line on a content screen) cuts off the one before.
    for (int i = 0; i < 2; ++i)
        SoundManager::loadSoundCallback(SoundType::GachaEffect, foundation::SoundName::BGM_TITLE);
    EXPECT_EQ(SoundManager::contentFxSource()->oneShotsPlaying(), 1);
    SoundManager::SetStageMuteState(false);
    EXPECT_FALSE(bgm->mute);

    // A new sound unit (the game started again in the same run) plays the title music again from its start.
    auto again = engine::GameObject::create("GameAgain");
    SoundManager::init(again->addComponent<Root>(), nullptr);
    auto* fresh = again->find("AudioBGM")->getComponent<engine::AudioSource>();
    SoundManager::playBGM(foundation::SoundName::BGM_TITLE);
    frames(30);
    EXPECT_GT(fresh->time(), 0.3f) << "the music of the sources before kept the new ones silent";
}

// Music loaded by its key, not asked for by name, takes the music's source and loops there as named music does, and
// the same music asked for again by name goes on rather than starting over.
TEST_F(StartupRulesTest, MusicLoadedByKeyTakesTheMusicSource) {
    const char* build = std::getenv("CORVANE_BUILD");
    foundation::TextResources::setRoot(std::string(build ? build : "build/dev") + "/package/resources");
    auto root = engine::GameObject::create("Game");
    SoundManager::init(root->addComponent<Root>(), nullptr);
    auto* bgm = root->find("AudioBGM")->getComponent<engine::AudioSource>();
    SoundManager::loadSoundCallback(SoundType::BGM, foundation::SoundName::BGM_TITLE);
    ASSERT_NE(bgm->clip, nullptr) << "the music was played once over the source instead";
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_EQ(bgm->oneShotsPlaying(), 0);
    frames(30);
    float playedFor = bgm->time();
    SoundManager::playBGM(foundation::SoundName::BGM_TITLE);
    EXPECT_GE(bgm->time(), playedFor);

    // Named music asked for again after another music took the source is that music's to switch back.
    auto named = bgm->clip;
    std::ifstream file(foundation::TextResources::root() + "/bgm_title.wav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    bgm->clip = engine::AudioClip::fromWav("another_music", bytes);
    ASSERT_NE(bgm->clip, nullptr);
    SoundManager::playBGM(foundation::SoundName::BGM_TITLE);
    EXPECT_EQ(bgm->clip, named) << "the name asked for last kept the other music playing";
}

TEST_F(StartupRulesTest, AContentsMusicTakesThePlaceOfTheOneBeforeEvenWhenItIsMissing) {
    const char* build = std::getenv("CORVANE_BUILD");
    foundation::TextResources::setRoot(std::string(build ? build : "build/dev") + "/package/resources");
    auto root = engine::GameObject::create("Game");
    SoundManager::init(root->addComponent<Root>(), nullptr);
    SoundManager::SetStageMuteState(true);
    auto* content = SoundManager::contentBgmSource();
    SoundManager::PlayContentBgm(true, foundation::SoundName::BGM_TITLE);
    ASSERT_TRUE(content->isPlaying());
    SoundManager::PlayContentBgm(true, "bgm_no_such_music");
    EXPECT_FALSE(content->isPlaying()) << "the music before stops";
    EXPECT_EQ(content->clip, nullptr);

    // A recruitment result halves the content music; the volume it saved comes back even after a new game root.
    SoundManager::SetGachaResultState(true);
    EXPECT_FLOAT_EQ(content->volume, 0.5f);
    auto again = engine::GameObject::create("GameAgain");
    SoundManager::init(again->addComponent<Root>(), nullptr);
    SoundManager::contentBgmSource()->volume = 0.25f;
    SoundManager::SetGachaResultState(false);
    EXPECT_FLOAT_EQ(SoundManager::contentBgmSource()->volume, 1.f);
}

}  // namespace startup_rules_test
