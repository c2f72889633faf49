/*
 * Plays the game's options with taps, drags and typed text, then checks the labels on screen
 * against the state behind them: volumes, frame rate, platform links and the requests the servers
 * received. Each test runs the game through a Driver, and a restart is a second Driver on the same
 * data folder after the first has ended. Taking the requests also empties their record, so a test
 * takes them once before a step and counts them after it. The platform sign-in, the device and the
 * sound are reached through globals, so a test that replaces one puts it back before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "features/platform/account/logic/PlatformSignIn.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/Locale.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/FakeDevice.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace options_journey {

using features::PlayerDataSet;
using platform::AccountType;
using platform::PlatformDataSet;
using platform::PlatformSignIn;
using namespace testing_support;

namespace {

// Finds the text as a part of the tree's dump, so a fragment of a longer message is enough. It
// does not tell whether something is drawn over the text; drawnOnTop answers that.
bool shows(Driver& driver, const std::string& text) { return driver.tree().find(text) != std::string::npos; }

/// Whether a label shows in the frame drawn last: the frame differs where it lies from the same frame with the
/// label's text emptied.
bool drawnOnTop(engine::GameObject& o) {
    auto* label = o.getComponent<engine::Label>();
    auto* rect = o.getComponent<engine::RectTransform>();
    if (!label || !rect) return false;
    auto box = rect->worldRect();
    int w = 0, h = 0;
    // Reads the frame as it stands, before the label is touched. No game time is waited for
    // between the two reads, so the label's text is the one thing changed here.
    auto with = engine::Renderer::readPixels(w, h);
    std::string text = label->plainText();
    label->setText("");
    engine::Renderer::renderFrame();
    int w2 = 0, h2 = 0;
    auto without = engine::Renderer::readPixels(w2, h2);
    // The text is put back and drawn again before any result is returned, so later steps and
    // pictures find the label as it was.
    label->setText(text);
    engine::Renderer::renderFrame();
    // Both pictures are indexed with the same width and height below, so an empty read or a
    // changed size has to end here.
    if (w == 0 || w != w2 || h != h2) return false;
    // Scale from design units to pixels of the picture. With a picture half the design width, a
    // box from 100 to 300 covers the columns 50 to 149.
    float sx = static_cast<float>(w) / engine::Screen::designWidth,
          sy = static_cast<float>(h) / engine::Screen::designHeight;
    int differ = 0;
    // World y grows upwards while the picture's rows count from the top, so the box's upper edge
    // gives the first row. With a design height of 1000 and a scale of 1, a box from y 200 to 250
    // covers the rows 750 to 799.
    for (int y = static_cast<int>((engine::Screen::designHeight - box.yMax()) * sy);
         y < static_cast<int>((engine::Screen::designHeight - box.y) * sy); ++y)
        for (int x = static_cast<int>(box.x * sx); x < static_cast<int>(box.xMax() * sx); ++x) {
            // A label may reach past the screen's edge; those pixels are not in the picture and
            // must not be indexed.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            // Four bytes for a pixel, row after row: with a width of 100, the pixel at x 3, y 2
            // starts at byte 812. The first three bytes are compared and the fourth is left out.
            size_t i = (static_cast<size_t>(y) * w + x) * 4;
            differ += with[i] != without[i] || with[i + 1] != without[i + 1] || with[i + 2] != without[i + 2];
        }
    // A pixel counts once however many of its colours differ. 20 differing pixels are still too
    // few and 21 are enough, so a few stray ones do not pass for a visible text.
    return differ > 20;
}

/// From the title's start button to a quiet main stage, as a player taps.
bool throughTitle(Driver& driver, std::string* why) {
    // Looks for the button every tenth of a second, 300 times at most, which is about 30 seconds
    // of waiting. If it never comes, the tap below fails and gives the reason.
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    // Tapped only while it is off, because a tap on a ticked agreement would take the tick away
    // again. After a restart it may still be ticked; after a logout it is not.
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        driver.tap("_agreeToggle");
    if (auto r = driver.tap("_startBtn"); !r.ok) {
        *why = r.output;
        return false;
    }
    if (!driver.until("Home", 60).ok) {
        *why = "the main stage did not open";
        return false;
    }
    // The day's popups are closed once the stage has had a second to bring them up, as they would
    // lie over the buttons that the tests tap next.
    driver.wait(1);
    driver.closeDayPopups();
    return true;
}

// The title is tapped only if the start succeeded; otherwise `why` keeps the reason that the start
// gave.
bool signIn(Driver& driver, std::string* why) { return driver.start(why) && throughTitle(driver, why); }

// Title > agree > start; the options: music to nothing and 30 frames, which a restart keeps; the support id copied;
// a coupon refused when empty, redeemed once and refused the second time; logout to the title, and the next player
// sees their own name.
TEST(OptionsJourney, SettingsSurviveARestartAndALogoutShowsTheNextPlayer) {
    // Declared before both Drivers and so removed after them: the second run has to find what the
    // first one saved.
    TempFolder dir("options-journey");
    testing_support::DriverOptions options;
    options.account = "returning";
    options.title = true;
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        ASSERT_TRUE(openOptions(driver));
        shot(driver, "options-game");
        // Drags far to the left, so that the handle ends at the slider's floor whatever volume it
        // started from.
        ASSERT_TRUE(driver.drag("_bgmSlider", -600, 0).ok);
        driver.wait(0.2);
        EXPECT_EQ(foundation::SoundManager::GetVolume(foundation::SoundType::BGM),
                  foundation::SoundManager::MUTE_VOLUME_VALUE)
            << "the floor of the slider is silence, not merely quiet";
        EXPECT_EQ(textOf(driver, "_bgmValueText"), "0%");
        EXPECT_EQ(engine::Audio::heardVolume("BGM", 1), 0.f) << "the music is silent";
        // The effects must still be heard, which shows that the slider silenced the music and not
        // the whole sound.
        EXPECT_GT(engine::Audio::heardVolume("Effect", 1), 0.f);
        ASSERT_TRUE(driver.drag("_graphicSlider", -600, 0).ok);
        driver.wait(0.2);
        EXPECT_EQ(engine::Time::targetFrameRate, 30);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // A new game on the same folder. Nothing in this block sets the volume or the frame rate
        // before they are checked, so the values must come from what the first run saved.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(engine::Time::targetFrameRate, 30) << "the frame rate survives a restart";
        EXPECT_EQ(foundation::SoundManager::GetVolume(foundation::SoundType::BGM),
                  foundation::SoundManager::MUTE_VOLUME_VALUE);
        ASSERT_TRUE(openOptions(driver));
        EXPECT_EQ(textOf(driver, "_bgmValueText"), "0%");

        ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
        driver.wait(0.3);
        shot(driver, "options-user");
        // Copied now, because the logout further down replaces the player and both names are
        // needed for the comparison.
        std::string firstName = PlayerDataSet::getPlayer()->name;
        EXPECT_EQ(textOf(driver, "_userNameText"), firstName);
        ASSERT_TRUE(driver.tap("_idCopyBtn").ok);
        driver.wait(0.3);
        EXPECT_EQ(engine::Device::current().clipboardText(), PlayerDataSet::getCsId());
        EXPECT_TRUE(shows(driver, "Complete")) << "the copy toasts";

        ASSERT_TRUE(driver.tap("_serviceToggle").ok);
        driver.wait(0.3);
        shot(driver, "options-service");
        ASSERT_TRUE(driver.tap("_couponBtn").ok);
        ASSERT_TRUE(driver.until("OptionChinaCoupon").ok);
        driver.wait(0.4);
        // Empties the record of requests, so that the count after the tap belongs to this tap
        // alone.
        driver.servers().takeRequests();
        ASSERT_TRUE(driver.tap("Popup-GameOption_Coupon_China/_confirmBtn").ok);
        driver.wait(0.3);
        EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "coupon/ambrisk/use"), 0) << "an empty code stays home";
        EXPECT_TRUE(shows(driver, "That coupon does not exist."));
        ASSERT_TRUE(driver.tap("_codeField").ok);
        ASSERT_TRUE(driver.type("CORVANE2026").ok);
        ASSERT_TRUE(driver.tap("Popup-GameOption_Coupon_China/_confirmBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "coupon/ambrisk/use"), 1);
        EXPECT_TRUE(shows(driver, "Coupon redeemed"));
        EXPECT_EQ(driver.find("_codeField")->getComponent<engine::InputField>()->text(), "")
            << "a redeemed code is cleared";
        // The field is empty after the first success, so the same code is typed in full again.
        // This time the server is the one to refuse it.
        ASSERT_TRUE(driver.tap("_codeField").ok);
        ASSERT_TRUE(driver.type("CORVANE2026").ok);
        ASSERT_TRUE(driver.tap("Popup-GameOption_Coupon_China/_confirmBtn").ok);
        driver.wait(0.5);
        EXPECT_TRUE(shows(driver, "That coupon has been used.")) << "a second use is refused";
        shot(driver, "options-coupon-used");
        EXPECT_EQ(driver.find("_codeField")->getComponent<engine::InputField>()->text(), "CORVANE2026")
            << "a refused code stays for another try";
        // Puts away the refusal message through whichever of the two buttons it has; the second
        // name is tried only if the first tap fails. The back key after it then closes the coupon
        // popup, which frees the tabs.
        ASSERT_TRUE(driver.tap("_yesBtn").ok || driver.tap("_confirmBtn").ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.3);

        ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_logoutBtn").ok);
        ASSERT_TRUE(driver.until("OptionChinaLogout").ok);
        driver.wait(0.3);
        shot(driver, "options-logout");
        ASSERT_TRUE(driver.tap("_LogoutBtn").ok);
        for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
        ASSERT_NE(driver.find("_startBtn"), nullptr) << "the logout goes back to the title";
        EXPECT_EQ(engine::Time::targetFrameRate, 60) << "the logout forgets this device's options";

        // Start with the agreement not ticked (the logout forgot it): the title's toast says why, drawn over the title
        // the logout loaded after the game's screens.
        {
            auto* agree = engine::World::findObject("_agreeToggle");
            ASSERT_TRUE(agree && !agree->getComponent<engine::Toggle>()->isOn()) << "the agreement is forgotten";
            // The button can be found before it takes a tap, so the tap is repeated until one is
            // accepted, 100 times at most.
            for (int i = 0; i < 100 && !driver.tap("_startBtn").ok; ++i) driver.wait(0.1);
            driver.wait(0.3);
            auto* toast = driver.find("toastTransform/_text");
            ASSERT_TRUE(toast) << "no toast";
            EXPECT_EQ(toast->getComponent<engine::Label>()->plainText(),
                      foundation::Locale::get("COMMON.NEED_AGREEMENT"));
            // Finding the toast in the tree is not enough here, since it could be there and still
            // be covered. The pixels decide.
            EXPECT_TRUE(drawnOnTop(*toast)) << "the toast lies under the title";
            driver.wait(3);
        }

        // Another player signs in on this device.
        driver.servers().useAccount("veteran");
        // The same running game goes through the title again without a new start. The agreement is
        // off at this point, so throughTitle ticks it on the way.
        ASSERT_TRUE(throughTitle(driver, &why)) << why;
        std::string secondName = PlayerDataSet::getPlayer()->name;
        // The two names must differ, or the label check below would also pass with the first
        // player's name still showing.
        ASSERT_NE(secondName, firstName);
        ASSERT_TRUE(openOptions(driver));
        ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
        driver.wait(0.3);
        EXPECT_EQ(textOf(driver, "_userNameText"), secondName) << "the options show the new player";
        EXPECT_EQ(textOf(driver, "_userIdText"), PlayerDataSet::getCsId());
        // The second use of the coupon is the one refusal the transport logs.
        int refusals = 0;
        // An error without fail406 fails the test at once and is not counted. The first one with
        // it raises the count to 1 and passes; a second one raises it to 2 and fails.
        for (auto& e : driver.unexpectedErrors())
            if (e.find("fail406") == std::string::npos || ++refusals > 1) ADD_FAILURE() << "error logged: " << e;
        EXPECT_EQ(refusals, 1);
    }
}

/// A platform sign-in that answers half a second later with the scripted identity, or fails.
struct ScriptedSignIn {
    // Read at the moment a sign-in starts. Left empty, the sign-in is answered as failed.
    std::optional<std::string> uid;
    int started = 0;
    // Set before the constructor's body runs, so it holds the starter that was in place earlier,
    // and the destructor can put that one back.
    std::function<void(AccountType)> previous = PlatformSignIn::starter;
    ScriptedSignIn() {
        // The starter keeps a pointer to this object, so the object must stay where it is for as
        // long as the starter is installed. It must not be copied or moved.
        PlatformSignIn::starter = [this](AccountType type) {
            ++started;
            // The identity is copied when the sign-in begins. A test may set `uid` for its next
            // attempt without changing an answer that is still on its way.
            auto answer = uid;
            UIManager::run(answerLater(type, answer));
        };
    }
    ~ScriptedSignIn() { PlatformSignIn::starter = previous; }
    // Static and with its arguments by value, so the waiting routine owns all it needs and does
    // not reach back into an object that may have ended during the half second.
    static engine::Routine answerLater(AccountType type, std::optional<std::string> answer) {
        co_await engine::seconds(0.5f);
        PlatformSignIn::finish(type, answer);
    }
};

// The standard options' account tab: a failed sign-in frees the button; linking an identity that another account
// holds asks first and then moves it here; loading that identity's account finds the one in use and sends nothing.
TEST(OptionsJourney, LinkingAndLoadingAnAccountWithAPlatformSignIn) {
    testing_support::DriverOptions options;
    options.account = "new";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    // Declared after the Driver and so destroyed before it: the earlier starter is back in place
    // while the game still stands.
    ScriptedSignIn signIn;
    ASSERT_TRUE(driver.open("Option").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
    driver.wait(0.3);
    EXPECT_EQ(textOf(driver, "_googleLinkText"), "Link Google");
    ASSERT_TRUE(driver.tap("_googleLinkBtn").ok);
    ASSERT_TRUE(driver.until("OptionAccount").ok);
    driver.wait(0.4);
    shot(driver, "options-link");

    // An earlier sign-in's identity must not count for this one.
    PlatformDataSet::loginPlatform = "Google";
    PlatformDataSet::loginPlatformUid = "stale";
    // With no identity the sign-in fails. The values left above are then the only identity around,
    // and a link request sent with them would show in the precheck count.
    signIn.uid.reset();
    // Two taps with no wait between them. The answer takes half a second, so the second tap falls
    // into the sign-in that is still pending, and `started` must stay at 1.
    ASSERT_TRUE(driver.tap("Popup-GameOption_Account/_confirmBtn").ok);
    ASSERT_TRUE(driver.tap("Popup-GameOption_Account/_confirmBtn").ok);
    driver.wait(1);
    EXPECT_EQ(signIn.started, 1) << "a second tap while signing in starts nothing";
    EXPECT_TRUE(shows(driver, "Google sign-in failed"));
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "auth/platform/link/precheck"), 0);

    signIn.uid = "google-sample-linked";
    ASSERT_TRUE(driver.tap("Popup-GameOption_Account/_confirmBtn").ok);
    driver.wait(1);
    EXPECT_EQ(signIn.started, 2) << "a failed sign-in frees the button";
    ASSERT_TRUE(shows(driver, "linked to another account")) << "the identity's other account is named first";
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(1);
    // Taken once and kept, because taking empties the record and two requests are counted from it:
    // the link itself and the mission that the link clears.
    auto records = driver.servers().takeRequests();
    EXPECT_EQ(requestsOf(records, "auth/platform/link"), 1);
    EXPECT_EQ(requestsOf(records, "mission/platform_mission_clear"), 1);
    EXPECT_FALSE(driver.find("Popup-GameOption_Account/_confirmBtn")) << "the link popup closes when done";
    EXPECT_TRUE(PlatformDataSet::isLinked("Google"));
    EXPECT_EQ(textOf(driver, "_googleLinkText"), "Google linked") << "the open options follow the link";

    ASSERT_TRUE(driver.tap("_platformBtn").ok);
    ASSERT_TRUE(driver.until("OptionPlatformLoadingAccount").ok);
    driver.wait(0.4);
    // The scripted identity is still the one just linked to this account, so the lookup finds the
    // account already in use.
    ASSERT_TRUE(driver.tap("Popup-GameOption_Loading_Account/_googleLinkBtn").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.until("OptionPlatformLoadingAccountConfirm").ok);
    driver.wait(0.4);
    shot(driver, "options-load-confirm");
    EXPECT_TRUE(shows(driver, "This is the account in use."));
    EXPECT_EQ(textOf(driver, "Popup-GameOption_Loading_Account_Confirm/_userNameText"),
              PlayerDataSet::getPlayer()->name);
    driver.servers().takeRequests();
    ASSERT_TRUE(driver.tap("Popup-GameOption_Loading_Account_Confirm/_confirmBtn").ok);
    driver.wait(0.4);
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "auth/platform/change"), 0)
        << "the account in use is not loaded again";
    EXPECT_TRUE(shows(driver, "cannot be loaded again"));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Deletion asks for the four digits shown: anything else does nothing, the digits send the reset, and the next
// start is a new player's, from the opening on.
TEST(OptionsJourney, DeletionNeedsTheFourDigitsShown) {
    TempFolder dir("delete");
    testing_support::DriverOptions options;
    options.account = "new";
    options.dataDir = dir.string();
    // Held by pointer so that the first game can be ended in the middle of the test, before the
    // second one starts on the same folder. The reference below must not be used after that.
    auto driverPtr = std::make_unique<Driver>(options);
    auto& driver = *driverPtr;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(openOptions(driver));
    ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_deleteAccountBtn").ok);
    ASSERT_TRUE(driver.until("OptionAccountReset").ok);
    driver.wait(0.4);
    shot(driver, "options-delete");
    std::string code = textOf(driver, "_delCodeText");
    // Checked before the text is turned into a number, since an empty or strange label would make
    // the conversion throw.
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(driver.find("_resetCodeText"), nullptr) << "the deletion view shows alone";
    driver.servers().takeRequests();
    ASSERT_TRUE(driver.tap("_inputField").ok);
    // Types a number that differs from the one shown: 4821 gives 4822, and 9999 wraps to 0 to stay
    // within four digits. Leading zeros are dropped, so 0412 is answered with 413, which is wrong
    // as well.
    ASSERT_TRUE(driver.type(std::to_string(std::stoi(code) + 1 == 10000 ? 0 : std::stoi(code) + 1)).ok);
    ASSERT_TRUE(driver.tap("Popup-GameOption_Account_ResetDel/_confirmBtn").ok);
    driver.wait(0.4);
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "auth/reset/ambrisk"), 0) << "a wrong code does nothing";
    auto* field = driver.find("_inputField")->getComponent<engine::InputField>();
    // Clears the wrong attempt, so that the field holds nothing but the right code when it is
    // confirmed.
    field->setText("");
    ASSERT_TRUE(driver.tap("_inputField").ok);
    ASSERT_TRUE(driver.type(code).ok);
    ASSERT_TRUE(driver.tap("Popup-GameOption_Account_ResetDel/_confirmBtn").ok);
    driver.wait(0.6);
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "auth/reset/ambrisk"), 1);
    EXPECT_TRUE(shows(driver, "Your account has been reset"));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    // The stored account is read while the Driver still lives, because its servers end with it.
    // `player` refers into `before`, which therefore has to stay in scope through the checks.
    auto before = driver.servers().storedAccount(driver.servers().accountName());
    ASSERT_TRUE(before);
    auto& player = before->at("player").as_object();
    EXPECT_EQ(player.at("name").as_string(), "") << "the captain's name goes with the account";
    EXPECT_EQ(player.at("max_stage").as_int64(), 1);
    driverPtr.reset();

    // The next start is a new player's: the opening plays again and asks for a captain before the stage.
    testing_support::DriverOptions again = options;
    again.title = true;
    Driver next(again);
    ASSERT_TRUE(next.start(&why)) << why;
    for (int i = 0; i < 300 && !next.find("_startBtn"); ++i) next.wait(0.1);
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        next.tap("_agreeToggle");
    ASSERT_TRUE(next.tap("_startBtn").ok);
    bool card = false;
    // Skips whatever cutscene is playing on every pass, as the opening may show more than one, and
    // stops as soon as the captain's card is up. 1200 passes of a tenth of a second allow about
    // two minutes.
    for (int i = 0; i < 1200 && !card; ++i) {
        next.skipCutscene();
        next.wait(0.1);
        card = UIManager::isActive(UI::Type::TutorialCapatinCustom);
    }
    EXPECT_TRUE(card) << "the opening plays again and a new captain is made";
    EXPECT_FALSE(UIManager::isActive(UI::Type::StageMain));
}

// The standard options lead with real taps to the language choice, undoing a platform link, the help centre of the
// game's language and a mail to the support team that carries the player's details.
// The options' tabs stay under the finger: each tab's page is laid in one frame, so the popup keeps its height and
// its tabs their place from tab to tab, on the way there and back.
TEST(OptionsJourney, TheOptionsTabsStayInPlaceFromTabToTab) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(openOptions(driver));
    // Gives the heights of a tab and of the confirm button. A missing one is noted with EXPECT,
    // since a fatal ASSERT cannot be used in a function that returns a value, and the pair of
    // zeros avoids reading a null node.
    auto where = [&] {
        auto* tab = driver.find("Popup-GameOption_China/_serviceToggle");
        auto* confirm = driver.find("Popup-GameOption_China/_confirmBtn");
        EXPECT_TRUE(tab && confirm);
        if (!tab || !confirm) return std::pair<float, float>{0, 0};
        return std::pair<float, float>{tab->getComponent<engine::RectTransform>()->worldRect().y,
                                       confirm->getComponent<engine::RectTransform>()->worldRect().y};
    };
    auto first = where();
    // The service tab is visited twice, once coming from the user tab and once from the game tab,
    // so both directions are measured. Each position is compared with the very first, so small
    // shifts cannot add up unnoticed.
    for (const char* tab : {"_userSettingToggle", "_serviceToggle", "_gameSettingToggle", "_serviceToggle"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(tapIn(driver, tab, "Popup-GameOption_China").ok);
        driver.wait(0.5);
        shot(driver, std::string("options-") + tab);
        auto now = where();
        EXPECT_NEAR(now.first, first.first, 1) << "the tabs moved";
        EXPECT_NEAR(now.second, first.second, 1) << "the popup's foot moved";
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(OptionsJourney, TheStandardOptionsLeadToTheLanguageHelpAndContact) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    // The test shares the fake device with the engine, so it can read afterwards which addresses
    // the game asked to open.
    auto device = std::make_shared<testing_support::FakeDevice>();
    engine::Device::install(device);
    {
        // No button of the game opens the standard options; a test button does, with a real tap.
        TestPanel panel(driver, {{"open_option", "Option", [] { UIManager::show(UI::Type::Option); }}});
        ASSERT_TRUE(panel.ok());
        std::string opened;
        ASSERT_TRUE(panel.open("open_option", &opened)) << opened;
    }
    driver.wait(0.5);
    shot(driver, "options");
    ASSERT_TRUE(driver.tap("_languageBtn").ok);
    ASSERT_TRUE(driver.until("OptionLanguage").ok);
    driver.wait(0.4);
    shot(driver, "options-language");
    ASSERT_TRUE(driver.tap("English").ok);
    ASSERT_TRUE(driver.tap("Popup-GameOption_LanguageOption/_confirmBtn").ok);
    driver.wait(0.4);
    EXPECT_TRUE(shows(driver, "Change the language to English?"));
    // The question is answered with no, so the language stays as it was. The help address checked
    // further down still ends in zh-cn.
    ASSERT_TRUE(driver.tap("_noBtn").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);

    // The veteran's Google link is undone after a question.
    ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
    driver.wait(0.3);
    EXPECT_EQ(textOf(driver, "_googleLinkText"), "Google linked");
    ASSERT_TRUE(driver.tap("_googleLinkBtn").ok);
    driver.wait(0.4);
    EXPECT_TRUE(shows(driver, "Unlink Google from this account?"));
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(shows(driver, "Unlinked."));
    EXPECT_EQ(textOf(driver, "_googleLinkText"), "Link Google");
    EXPECT_FALSE(PlatformDataSet::isLinked("Google"));

    ASSERT_TRUE(driver.tap("_serviceToggle").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_noticeBtn").ok);
    ASSERT_TRUE(driver.until("OptionFAQ").ok);
    driver.wait(0.4);
    ASSERT_TRUE(driver.tap("_faqBtn").ok);
    // Exactly one address must have been opened; this also keeps back() from being called on an
    // empty list.
    ASSERT_EQ(device->opened.size(), 1u);
    EXPECT_EQ(device->opened.back(), "https://help.example.com/hc/zh-cn");
    ASSERT_TRUE(driver.tap("_contactBtn").ok);
    ASSERT_TRUE(driver.until("OptionContactUs").ok);
    driver.wait(0.4);
    shot(driver, "options-contact");
    ASSERT_TRUE(driver.tap("_suggestBtn").ok);
    ASSERT_EQ(device->opened.size(), 2u);
    const auto& mail = device->opened.back();
    // A search that may only match at position 0 is a test for how the text starts. The body after
    // it varies with the player and is checked separately.
    EXPECT_EQ(mail.rfind("mailto:support@example.com?subject=Suggestion&body=", 0), 0u) << mail;
    EXPECT_NE(mail.find(std::to_string(PlayerDataSet::getPlayer()->id) + "%20"), std::string::npos)
        << "the body names the player";
    EXPECT_EQ(mail.find(' '), std::string::npos) << "no blank reaches the mail program unescaped";
    // Takes the fake device out again, so that it does not stay installed beyond this test.
    engine::Device::install(nullptr);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Loading the account of another player's identity: its summary, the move, the quit; the next start opens it.
TEST(OptionsJourney, LoadingAnotherAccountMovesThisDeviceOntoIt) {
    TempFolder dir("options-load-journey");
    testing_support::DriverOptions options;
    options.account = "returning";
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ScriptedSignIn signIn;
        // This identity belongs to another player's account, unlike in the linking test, where it
        // had been moved to the player first. The lookup therefore shows a foreign name and id.
        signIn.uid = "google-sample-linked";
        ASSERT_TRUE(driver.open("Option").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_platformBtn").ok);
        ASSERT_TRUE(driver.until("OptionPlatformLoadingAccount").ok);
        driver.wait(0.4);
        ASSERT_TRUE(driver.tap("Popup-GameOption_Loading_Account/_googleLinkBtn").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.until("OptionPlatformLoadingAccountConfirm").ok);
        driver.wait(0.4);
        EXPECT_EQ(textOf(driver, "Popup-GameOption_Loading_Account_Confirm/_userNameText"), "Aria Windward");
        EXPECT_EQ(textOf(driver, "Popup-GameOption_Loading_Account_Confirm/_userIdText"), "CS-LINKED-7");
        ASSERT_TRUE(driver.tap("Popup-GameOption_Loading_Account_Confirm/_confirmBtn").ok);
        driver.wait(0.5);
        EXPECT_TRUE(shows(driver, "The account is loaded"));
        // The back key does not put the message away: the game would go on with the account it no longer has.
        driver.back();
        driver.wait(0.3);
        EXPECT_TRUE(shows(driver, "The account is loaded")) << "the back key closed the restart message";
        ASSERT_TRUE(driver.tap("_yesBtn").ok);
        driver.wait(0.3);
        EXPECT_TRUE(engine::Application::quitting()) << "the move quits the game";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // The options still name the first account and no scripted sign-in is installed here, so
        // the other player's name can only come from what the move left behind.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_EQ(PlayerDataSet::getPlayer()->name, "Aria Windward") << "the next start opens the loaded account";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A sound output that went away (headphones pulled out) resets the sound: the music's volumes are set again and it
// starts over. Another output appearing changes nothing.
TEST(OptionsJourney, TheMusicStartsAgainWhenTheSoundOutputIsReset) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* music = foundation::SoundManager::battleBgmSource();
    ASSERT_TRUE(music && music->clip) << "the stage's music plays";
    // Stopped by hand, so that music playing later can only have been started by the callback. The
    // argument true stands for a changed output, which must leave it stopped; false stands for the
    // reset that starts it again.
    music->stop();
    engine::Audio::configurationChanged()(true);
    EXPECT_FALSE(music->isPlaying()) << "a new output alone starts nothing";
    engine::Audio::configurationChanged()(false);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace

}  // namespace options_journey
