/*
 * Builds the option popups from their layouts and drives them by hand: a test opens one, calls
 * onCreate and then onActivate where the game's screen flow would, moves a toggle or slider, and
 * reads the widgets, the stored options or the calls that reached a port. The change handlers run
 * inside setOn and setValue, so the checks can follow at once, while setOnSilently puts a switch
 * in a chosen state without running them. Options, ports and preferences are reached through
 * static accessors, so they outlive a popup and have to be put back between tests. A port or
 * stored value must be in place before the showing or the tab change that reads it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Kit.h"
#include "features/platform/account/screens/AccountPopups.h"
#include "features/platform/options/OptionsInstall.h"
#include "features/platform/options/OptionsPorts.h"
#include "features/platform/options/PopupGameOption.h"
#include "features/platform/options/PopupGameOptionChina.h"
#include "features/platform/options/PopupOption.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/SettingInfo.h"
#include "foundation/session/SoundManager.h"
#include "foundation/session/ZVManager.h"
#include "support/EngineFixture.h"

namespace option_screens_test {

using foundation::CSave;
using foundation::SoundManager;
using foundation::SoundType;
using platform::OptionsPorts;
using platform::PopupGameOptionChina;
using startup::GameOptionManager;

namespace {

// Gives each test an empty preference store, freshly read options and a canvas to hang popups on.
// The popups are handed out as raw pointers and hang under host, so they are not to be used once
// host is reset.
class OptionScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The store has to be in place before GameOptionManager::Init, which reads the options out
        // of it; the other way round, the manager would start from whatever store stood before.
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        foundation::MM::reset();
        GameOptionManager::reset();
        GameOptionManager::Init();
        // No service gateway has answered: its community switch is off.
        foundation::ZVManager::reset();
        openScreen();
        engine::installWidgets();
        platform::installOptions();
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        // The popups go first, while the options and the store they work with still stand.
        host.reset();
        // Tests put lambdas here that capture their local variables by reference. Those locals end
        // with the test body, so the ports are emptied before another test can call through them.
        OptionsPorts::get() = {};
        GameOptionManager::reset();
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
    // Returns null when the layout gives no popup, so callers assert on the result before they use
    // it. onCreate comes once per object; a test that shows the same popup again calls onActivate
    // alone.
    PopupGameOptionChina* openOptions() {
        auto* popup = engine::Layouts::open<PopupGameOptionChina>("options/Popup-GameOption_China", host.get());
        if (!popup) return nullptr;
        popup->onCreate();
        popup->onActivate(nullptr);
        return popup;
    }
    std::shared_ptr<engine::GameObject> host;
};

// Only one toggle of a pair is set at each step, and the checks read its partner and the stored
// option. A handler that stopped moving the partner, or that stored the wrong side, would show
// here.
TEST_F(OptionScreensTest, ThePairedTogglesAlwaysShowOppositeStates) {
    auto* popup = openOptions();
    ASSERT_NE(popup, nullptr);
    auto& page = *popup->_popupGameSetting;
    EXPECT_TRUE(page._battleEffectOnToggle->isOn());
    EXPECT_FALSE(page._battleEffectOffToggle->isOn());
    page._battleEffectOffToggle->setOn(true);
    EXPECT_FALSE(page._battleEffectOnToggle->isOn());
    EXPECT_FALSE(GameOptionManager::IsCombatFxOn());
    page._battleEffectOnToggle->setOn(true);
    EXPECT_FALSE(page._battleEffectOffToggle->isOn());
    EXPECT_TRUE(GameOptionManager::IsCombatFxOn());

    page._safeModeOnToggle->setOn(true);
    EXPECT_FALSE(page._safeModeOffToggle->isOn());
    EXPECT_TRUE(GameOptionManager::IsSafeModeOn());
    // The raw key is read as well as the manager's getter, so a change held only in memory until
    // the popup closes would not pass.
    EXPECT_TRUE(CSave::GetBool("enable_safe_mode", false)) << "the power-saving screen follows at once";
    page._safeModeOffToggle->setOn(true);
    EXPECT_FALSE(page._safeModeOnToggle->isOn());
    EXPECT_FALSE(GameOptionManager::IsSafeModeOn());

    // The voice toggle reads "voices off".
    page._combatVoiceMuteToggle->setOn(true);
    EXPECT_FALSE(GameOptionManager::CombatVoiceEnable());
}

// Shown, each pair sets its "on" toggle alone and the handler moves the other: an option already shown as it is
// stored is not written again.
TEST_F(OptionScreensTest, ShowingThePageRewritesOnlyThePairsThatMove) {
    // SetUp has already run Init on an empty store, so the new value counts only after a second
    // Init. It makes the two pairs differ: combat effects are stored off, while safe mode keeps
    // its default, which is off too.
    CSave::SetBool("combat_effect_on", false);
    GameOptionManager::Init();
    std::vector<std::string> lines;
    // Listening starts before the popup is opened, so lines logged by onCreate and by onActivate
    // are both caught.
    int listener = engine::Log::listen(
        [&](engine::LogLevel, std::string_view marked) { lines.emplace_back(foundation::Log::plain(marked)); });
    auto* popup = openOptions();
    // Unlistening comes before the assertion: a failed ASSERT returns from the test, and the
    // listener would then stay registered with a reference to a list that is gone.
    engine::Log::unlisten(listener);
    ASSERT_NE(popup, nullptr);
    auto& page = *popup->_popupGameSetting;
    EXPECT_FALSE(page._battleEffectOnToggle->isOn());
    EXPECT_TRUE(page._battleEffectOffToggle->isOn());
    EXPECT_FALSE(page._safeModeOnToggle->isOn());
    EXPECT_TRUE(page._safeModeOffToggle->isOn());
    for (auto& line : lines) {
        // The search text stops at the "O", so it matches a handler name that goes on with "n" as
        // well as one that goes on with "ff".
        EXPECT_EQ(line.find("OnChangeSafeModeO"), std::string::npos) << line;
        EXPECT_EQ(line.find("OnChangeCombatFxO"), std::string::npos) << line;
    }
    EXPECT_FALSE(GameOptionManager::IsCombatFxOn());
}

TEST_F(OptionScreensTest, VolumesAreStoredInDecibelsAndTheFloorIsSilence) {
    auto* popup = openOptions();
    ASSERT_NE(popup, nullptr);
    auto& page = *popup->_popupGameSetting;
    // The slider's lowest position, -40, is stored as the mute value and not as -40 decibels, so
    // the floor is silent and not merely quiet.
    page._bgmSlider->setValue(-40);
    EXPECT_EQ(SoundManager::GetVolume(SoundType::BGM), SoundManager::MUTE_VOLUME_VALUE);
    EXPECT_EQ(page._bgmValueText->plainText(), "0%");
    // A muted channel still takes a new volume, heard once unmuted.
    page._effectMuteToggle->setOn(true);
    page._effectSlider->setValue(-10);
    EXPECT_TRUE(SoundManager::GetMute(SoundType::Effect));
    EXPECT_EQ(SoundManager::GetVolume(SoundType::Effect), -10);
    // The percentage is linear over the slider's decibels: (-10 + 40) / 40 = 0.75, shown as 75%,
    // and -40 gives 0%.
    EXPECT_EQ(page._effectValueText->plainText(), "75%");

    // Shown again, a stored silence puts the slider at its floor.
    popup->onDeactivate();
    popup->onActivate(nullptr);
    // The stored mute value has to be turned back into the slider's floor when the page is shown.
    EXPECT_EQ(page._bgmSlider->value(), -40);
    EXPECT_EQ(page._bgmValueText->plainText(), "0%");
    EXPECT_TRUE(page._effectMuteToggle->isOn());
}

TEST_F(OptionScreensTest, AnyFrameRateOptionButTheTwoKnownOnesRunsAtThirty) {
    struct Case {
        int stored;
        int fps;
    } cases[] = {{0, 30}, {1, 45}, {2, 60}, {-3, 30}};
    auto* popup = openOptions();
    ASSERT_NE(popup, nullptr);
    for (auto& c : cases) {
        // Each case starts from option 2, and the rate is then cleared to 0, so a rate left by the
        // case before cannot pass for this one's. For -3: the option is 2, the rate goes to 0, -3
        // is stored, and the showing has to bring 30.
        GameOptionManager::SetGameFrameRate(2);
        engine::Time::targetFrameRate = 0;
        GameOptionManager::SetInt(GameOptionManager::GAME_FRAME_RATE, c.stored);
        popup->onActivate(nullptr);
        EXPECT_EQ(engine::Time::targetFrameRate, c.fps) << c.stored;
    }
    // An unknown value given to the setter itself falls back to 30 at once, with no showing in
    // between.
    GameOptionManager::SetGameFrameRate(7);
    EXPECT_EQ(engine::Time::targetFrameRate, 30);
}

// The same popup object is shown twice, with the user tab left open in between, so the second
// showing has to move the toggle and both pages back.
TEST_F(OptionScreensTest, EveryShowingOpensOnTheGameSettings) {
    auto* popup = openOptions();
    ASSERT_NE(popup, nullptr);
    popup->_userSettingToggle->setOn(true);
    EXPECT_TRUE(popup->_popupUserSetting->gameObject().activeSelf());
    EXPECT_FALSE(popup->_popupGameSetting->gameObject().activeSelf());
    popup->onDeactivate();
    popup->onActivate(nullptr);
    EXPECT_TRUE(popup->_gameSettingToggle->isOn());
    EXPECT_TRUE(popup->_popupGameSetting->gameObject().activeSelf());
    EXPECT_FALSE(popup->_popupUserSetting->gameObject().activeSelf());
}

// The two option families show the bare version; only the simple popup puts "ver : " before it.
TEST_F(OptionScreensTest, TheVersionLineOfEachOptionsPopup) {
    // The popup type appears in no argument, so calls name it through operator()<...>. A gtest
    // ASSERT cannot be used in a lambda that returns a value; a missing popup therefore comes back
    // as a text that fails the comparison.
    auto versionOf = [this]<class Popup>(const char* layout) -> std::string {
        auto* p = engine::Layouts::open<Popup>(layout, host.get());
        if (!p) return "(no popup)";
        p->onCreate();
        p->onActivate(nullptr);
        return p->_versionText->text();
    };
    const auto& version = foundation::SettingInfo::version;
    EXPECT_EQ(versionOf.operator()<PopupGameOptionChina>("options/Popup-GameOption_China"), version);
    EXPECT_EQ(versionOf.operator()<platform::PopupGameOption>("options/Popup-GameOption"), version);
    EXPECT_EQ(versionOf.operator()<platform::PopupOption>("options/Popup-Option"), "ver : " + version);
}

// Each options popup lies over a dim of its own: a tap beside the panel falls on it, not on what lies below, and
// closes the popup (the simple one, which a scene places without the screen manager, is seen to close).
TEST_F(OptionScreensTest, ATapBesideAnOptionsPanelFallsOnItsDim) {
    const engine::Vec2 beside{12, 640};
    auto dimUnder = [&]<class Popup>(const char* layout) -> Popup* {
        auto* p = engine::Layouts::open<Popup>(layout, host.get());
        if (!p) return nullptr;
        p->onCreate();
        p->onActivate(nullptr);
        // The hit test works on computed rectangles, so a frame is run and the layout flushed
        // before the point is looked up.
        frames(1);
        engine::Layout::flush();
        auto* hit = engine::EventSystem::hit(beside);
        // A child of the dim button counts as the dim too, since the topmost object at the point
        // may be a graphic under it.
        EXPECT_TRUE(hit && (hit == &p->_dimBtn->gameObject() || hit->isChildOf(p->_dimBtn->gameObject())))
            << layout << ": beside the panel lies " << (hit ? hit->path() : std::string("nothing"));
        return p;
    };
    auto* china = dimUnder.operator()<PopupGameOptionChina>("options/Popup-GameOption_China");
    ASSERT_NE(china, nullptr);
    // Each popup is hidden before the next is opened on the same canvas, so the next tap can fall
    // only on what belongs to the popup under test.
    china->gameObject().setActive(false);
    auto* standard = dimUnder.operator()<platform::PopupGameOption>("options/Popup-GameOption");
    ASSERT_NE(standard, nullptr);
    standard->gameObject().setActive(false);
    auto* simple = dimUnder.operator()<platform::PopupOption>("options/Popup-Option");
    ASSERT_NE(simple, nullptr);
    simple->_dimBtn->onClick();
    EXPECT_FALSE(simple->gameObject().activeSelf()) << "a tap beside the simple popup left it open";
}

TEST_F(OptionScreensTest, TheGuildTorchSwitchShowsTheServersStateAndSendsItsChanges) {
    std::optional<bool> stored = true;
    std::vector<bool> sent;
    OptionsPorts::get().guildTorchPush = [&] { return stored; };
    OptionsPorts::get().setGuildTorchPush = [&](bool on) { sent.push_back(on); };
    auto* popup = openOptions();
    ASSERT_NE(popup, nullptr);
    auto& torch = *popup->_popupUserSetting->_pushGuildTorch;
    // Whatever the opening sent is dropped, and the switch is silently put opposite to the stored
    // state. Building the tab then has to move it from off to on, which runs its handler once and
    // gives the single true in the list.
    sent.clear();
    torch.setOnSilently(false);
    popup->_userSettingToggle->setOn(true);
    EXPECT_TRUE(torch.isOn());
    EXPECT_EQ(sent, std::vector<bool>{true}) << "building the tab sends the stored state once";
}

// The servers tell the player's push state only in the reply to a change. Until then the publisher's popup leaves
// the switch as it stands, sending nothing, and the standard popup shows it off.
template <class Popup>
void openTheUserTabWithoutAPushState(engine::GameObject* host, const char* layout, bool wantOn,
                                     std::vector<bool> wantSent) {
    std::vector<bool> sent;
    // An empty optional means that no state is known, which is different from a known "off".
    OptionsPorts::get().guildTorchPush = [] { return std::optional<bool>(); };
    OptionsPorts::get().setGuildTorchPush = [&](bool on) { sent.push_back(on); };
    auto* popup = engine::Layouts::open<Popup>(layout, host);
    ASSERT_NE(popup, nullptr) << layout;
    popup->onCreate();
    popup->onActivate(nullptr);
    auto& torch = *popup->_popupUserSetting->_pushGuildTorch;
    // Starting from on tells the two outcomes apart: a switch left alone stays on and sends
    // nothing, while one turned off runs its handler and sends false. The list is not cleared
    // here, so a send during the opening would count as well.
    torch.setOnSilently(true);
    popup->_userSettingToggle->setOn(true);
    EXPECT_EQ(torch.isOn(), wantOn) << layout;
    EXPECT_EQ(sent, wantSent) << layout;
}

TEST_F(OptionScreensTest, WithoutAPushStateTheGuildTorchSwitchIsLeftOrTurnedOffByFamily) {
    openTheUserTabWithoutAPushState<PopupGameOptionChina>(host.get(), "options/Popup-GameOption_China", true, {});
    openTheUserTabWithoutAPushState<platform::PopupGameOption>(host.get(), "options/Popup-GameOption", false, {false});
}

// The standard user tab sets its switches in the order it lists them: the not-connected switch comes between the
// idle-reward and the night switches, and the guild torch last.
TEST_F(OptionScreensTest, TheStandardUserTabSetsItsSwitchesInListOrder) {
    std::optional<bool> stored = true;
    OptionsPorts::get().guildTorchPush = [&] { return stored; };
    OptionsPorts::get().setGuildTorchPush = [](bool) {};
    auto* popup = engine::Layouts::open<platform::PopupGameOption>("options/Popup-GameOption", host.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(nullptr);
    auto& page = *popup->_popupUserSetting;
    std::vector<std::string> moved;
    const std::pair<engine::Toggle*, const char*> toggles[] = {{&*page._pushTicketToggle, "ticket"},
                                                               {&*page._pushIdleRewardToggle, "idle"},
                                                               {&*page._pushNotConnectToggle, "not connected"},
                                                               {&*page._pushNightToggle, "night"},
                                                               {&*page._pushGuildTorch, "guild torch"}};
    // Every switch stands opposite to what is stored, so that the build moves each of them.
    for (auto [toggle, name] : toggles) {
        toggle->setOnSilently(false);
        // Added after the silent set, the listener records real changes alone. A switch that the
        // build did not move would be missing from the list, and one set out of turn would stand
        // in the wrong place.
        toggle->onValueChanged.add(page, [&moved, name = name](bool) { moved.push_back(name); });
    }
    page.BuildUserSetting();
    EXPECT_EQ(moved, (std::vector<std::string>{"ticket", "idle", "not connected", "night", "guild torch"}));
    popup->onDeactivate();
}

TEST_F(OptionScreensTest, TheStoreDecidesWhatTheServiceTabOffers) {
    auto* popup = openOptions();
    ASSERT_NE(popup, nullptr);
    auto& service = *popup->_popupService;
    // The port is asked when the service tab is shown, so it is set before the toggle.
    OptionsPorts::get().store = [] { return platform::ServiceStore::TikTok; };
    popup->_serviceToggle->setOn(true);
    EXPECT_FALSE(service._serviceGuide->activeSelf()) << "no community version from the servers: hidden";
    EXPECT_FALSE(service._communityBtn->gameObject().activeSelf());
    EXPECT_FALSE(service._noticeBtn->gameObject().activeSelf());
    OptionsPorts::get().store = [] { return platform::ServiceStore::BiliBili; };
    // Setting a toggle that is already on changes nothing, so the test leaves the service tab and
    // comes back to have it built for the new store.
    popup->_gameSettingToggle->setOn(true);
    popup->_serviceToggle->setOn(true);
    EXPECT_FALSE(service._serviceGuide->activeSelf());
    // This check leans on the order of the steps: the button is hidden because the first store hid
    // it, and this one does not touch it.
    EXPECT_FALSE(service._communityBtn->gameObject().activeSelf()) << "these stores leave the button as it was";
    OptionsPorts::get().store = [] { return platform::ServiceStore::TapTap; };
    popup->_gameSettingToggle->setOn(true);
    popup->_serviceToggle->setOn(true);
    EXPECT_TRUE(service._serviceGuide->activeSelf());
    EXPECT_TRUE(service._communityBtn->gameObject().activeSelf());
    EXPECT_TRUE(service._couponBtn->gameObject().activeSelf());
}

TEST_F(OptionScreensTest, TheSimplePopupKeepsItsSwitchInTheObjectAndApplyChangesNothing) {
    auto open = [this] {
        auto* p = engine::Layouts::open<platform::PopupOption>("options/Popup-Option", host.get());
        if (p) {
            p->onCreate();
            p->onActivate(nullptr);
        }
        return p;
    };
    auto* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->_soundToggle->isOn());
    popup->_soundToggle->setOn(true);
    // A new, empty store is installed after the switch was moved, so a key found below can only
    // have been written by the apply button.
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    popup->_applyBtn->onClick();
    auto& store = engine::PreferenceStore::current();
    for (auto* key : {"BGMMute", "EffectMute", "CutsceneMute", "bgm_volumn", "effect_volumn"})
        EXPECT_FALSE(store.exists(key)) << "apply stores nothing: " << key;
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "apply leaves the popup open";
    popup->onBack();
    // Going back hides the popup; it is made active again by hand because no screen manager does
    // it here.
    popup->gameObject().setActive(true);
    popup->onActivate(nullptr);
    EXPECT_TRUE(popup->_soundToggle->isOn()) << "the same popup object shows the switch as left";
    EXPECT_TRUE(popup->currentSound());
    // The first popup still exists with its switch on, so a state shared between objects would
    // show up in the second.
    auto* fresh = open();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->_soundToggle->isOn()) << "a new popup object starts with the switch off";
}

// Each opening of the reset popup draws a new four-digit code and shows the view of its kind; the field keeps what
// the player typed, and only the displayed code, leading zeros and all, is taken.
TEST_F(OptionScreensTest, TheResetPopupDrawsACodeAtEachOpeningAndLeavesTheTypedText) {
    using R = platform::PopupGameOptionAccountReset;
    auto* popup = engine::Layouts::open<R>("options/Popup-GameOption_Account_ResetDel", host.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(R::MakeParam(platform::AccountResetType::Reset));
    EXPECT_TRUE(popup->_resetObj->activeSelf());
    EXPECT_FALSE(popup->_delObj->activeSelf());
    // The length check covers the padding: a drawn 42 has to be shown as "0042". The codes of the
    // two openings are not compared, because two draws may give the same number.
    ASSERT_EQ(popup->_resetCodeText->plainText().size(), 4u);
    // Two characters can never equal a four-digit code, so this text serves only to show that the
    // field is kept.
    popup->_inputField->setText("12");
    popup->onDeactivate();
    // The same object is activated with the other kind, so it has to hide the view of the first
    // opening as well as show its own.
    popup->onActivate(R::MakeParam(platform::AccountResetType::Delete));
    EXPECT_TRUE(popup->_delObj->activeSelf());
    EXPECT_FALSE(popup->_resetObj->activeSelf());
    EXPECT_EQ(popup->_delCodeText->plainText().size(), 4u);
    EXPECT_EQ(popup->_inputField->text(), "12") << "the opening emptied the field";
}

}  // namespace

}  // namespace option_screens_test
