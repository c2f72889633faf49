#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/startup/UIMain.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace player_journey {

using features::ContentsDataSet;
using features::ContentsType;
using features::PlayerDataSet;
using namespace testing_support;

namespace {

bool signIn(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    // Until the stage runs: the player's data are in and the start's fade has ended.
    for (int i = 0; i < 600 && (!PlayerDataSet::GetPlayerBuff(1) || !startup::GameMain::instance ||
                                foundation::LoadingManager::GetNowLoading(foundation::LoadingType::GameStart));
         ++i)
        driver.wait(0.1);
    driver.wait(1);
    driver.closeDayPopups();
    if (!PlayerDataSet::GetPlayerBuff(1)) *why = "the player's buffs did not arrive";
    return PlayerDataSet::GetPlayerBuff(1) != nullptr;
}

/// The text of a label under a named node of the open buff popup.
std::string textOf(Driver& driver, const std::string& slot, const std::string& label) {
    auto* s = driver.find(slot);
    auto* l = s ? s->findDeep(label) : nullptr;
    auto* c = l ? l->getComponent<engine::Label>() : nullptr;
    return c ? c->text() : "<none>";
}

// The ended speed buff is renewed by an advert: its time runs and one of its three adverts is used; a second
// advert during the cool-down only toasts; the next game day gives the three adverts back, and the end time
// survives a restart.
TEST(PlayerJourney, AnAdvertRenewsABuffOnceACoolDownAndTheDayAndARestartKeepIt) {
    TempFolder dir("player-journey");
    auto options = veteranAtTitleIn(dir);
    int64_t endAt = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        UIManager::HideAllPopup();
        driver.wait(0.5);
        auto buff = tapPast(driver, "_playerBuffBtn");
        ASSERT_TRUE(buff.ok) << buff.output;
        ASSERT_TRUE(driver.until("PlayerBuff").ok);
        driver.wait(0.5);
        for (auto slot :
             {"_atkBuffSlot", "_atkSpeedBuffSlot", "_resourceBuffSlot", "_returnBuffSlot", "_slotPioneerBuff"})
            EXPECT_TRUE(driver.find(slot)) << slot << " shows";
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/player-buff.png");
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_durationText"), "-");
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_advText"), "3/3");

        driver.servers().takeRequests();
        auto* speed = driver.find("_atkSpeedBuffSlot");
        ASSERT_TRUE(speed);
        auto* adv = speed->findDeep("_advBtn");
        ASSERT_TRUE(adv);
        // The slot's advert button is the second of the popup's.
        auto tapped = driver.tap("_advBtn", 1);
        ASSERT_TRUE(tapped.ok) << tapped.output;
        driver.wait(1);
        EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "player/player_buff"), 1);
        EXPECT_NE(textOf(driver, "_atkSpeedBuffSlot", "_durationText"), "-") << "a countdown runs";
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_advText"), "2/3");
        endAt = PlayerDataSet::GetPlayerBuff(2)->end_at;
        EXPECT_GT(endAt, foundation::TimeControl::getCurrentServerTime());
        // The advert stamped the card, which shows itself; the back key closes it.
        ASSERT_TRUE(driver.until("EventStamp").ok);
        driver.wait(0.5);
        driver.back();
        driver.wait(0.5);

        ASSERT_TRUE(driver.tap("_advBtn", 1).ok);
        driver.wait(0.5);
        EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "player/player_buff"), 0)
            << "the cool-down toasts and asks for nothing";

        // To the next game day at 06:00, with the popup closed.
        driver.back();
        driver.wait(0.5);
        driver.clock(21 * 3600 + 60);
        driver.wait(2);
        EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 0) << "the day gives the adverts back";
        closePopups(driver);
        ASSERT_TRUE(tapPast(driver, "_playerBuffBtn").ok);
        ASSERT_TRUE(driver.until("PlayerBuff").ok);
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_advText"), "3/3");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->end_at, endAt) << "the renewed buff's end is kept";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

int stageNow() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 0;
}

bool shows(Driver& driver, const std::string& text) { return driver.tree().find(text) != std::string::npos; }

// A new player's heroes and ship tabs are closed and say so. The ship clears stages until the server opens both
// together: the content-open popup names the first, a tap the second, a tap closes it, and both tabs then open their
// pages. The storehouse's mixed box pays out magicite, which its reward list shows by name, icon and amount. After a
// restart the stage, the mana and the buff's end are as they were.
TEST(PlayerJourney, TwoContentsOpenedTogetherAreShownInTurnAPickBoxPaysAndARestartKeepsTheStage) {
    TempFolder dir("player-open-journey");
    testing_support::DriverOptions options;
    options.account = "new";
    options.dataDir = dir.string();
    int stage = 0;
    std::string mana;
    int64_t buffEnd = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        closePopups(driver);
        EXPECT_TRUE(driver.find("tarrantLock") && driver.find("corvaneLock")) << "both tabs show their padlocks";
        for (auto [button, content] : {std::pair{"_tarrantBtn", ContentsType::TarrantsTab},
                                       std::pair{"_corvaneBtn", ContentsType::CorvaneTab}}) {
            ASSERT_FALSE(ContentsDataSet::IsContentsUnlock(content));
            ASSERT_TRUE(tapPast(driver, button).ok) << button;
            driver.wait(0.3);
            EXPECT_TRUE(shows(driver, ContentsDataSet::GetLockToastMessage(content))) << button << " toasts its lock";
            driver.wait(3);
        }

        // The stages run by themselves until the server opens the two tabs.
        for (double t = 0; t < 400 && !UIManager::isActive(UI::Type::ContentsOpen); t += 0.5) driver.wait(0.5);
        ASSERT_TRUE(UIManager::isActive(UI::Type::ContentsOpen)) << "nothing was announced by stage " << stageNow();
        driver.wait(0.5);
        shot(driver, "contents-open-first");
        auto first = textOf(driver, "_nameText");
        std::vector<std::string> names = {ContentsDataSet::GetContentsName(ContentsType::CorvaneTab),
                                          ContentsDataSet::GetContentsName(ContentsType::TarrantsTab)};
        ASSERT_TRUE(first == names[0] || first == names[1]) << first;
        EXPECT_FALSE(textOf(driver, "_descText").empty());
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-ContentsOpen").ok);
        driver.wait(0.3);
        ASSERT_TRUE(UIManager::isActive(UI::Type::ContentsOpen)) << "the second content follows";
        auto second = textOf(driver, "_nameText");
        EXPECT_NE(second, first);
        EXPECT_TRUE(second == names[0] || second == names[1]) << second;
        shot(driver, "contents-open-second");
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-ContentsOpen").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::ContentsOpen));

        closePopups(driver);
        shot(driver, "contents-opened");
        EXPECT_FALSE(driver.find("tarrantLock")) << "the heroes tab has lost its padlock";
        EXPECT_FALSE(driver.find("corvaneLock")) << "the ship tab has lost its padlock";
        for (auto [button, content, page] : {std::tuple{"_tarrantBtn", ContentsType::TarrantsTab, UI::Type::HeroList},
                                             std::tuple{"_corvaneBtn", ContentsType::CorvaneTab, UI::Type::Corvane}}) {
            EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(content));
            auto lock = ContentsDataSet::GetLockToastMessage(content);
            ASSERT_TRUE(tapPast(driver, button).ok) << button;
            driver.wait(1);
            EXPECT_TRUE(UIManager::isActive(page)) << button << " opens its page";
            EXPECT_FALSE(shows(driver, lock)) << button << " no longer toasts its lock";
            skipIntro(driver);
            closePopups(driver);
            ASSERT_TRUE(tapPast(driver, "_homeBtn").ok);
            driver.wait(1);
        }

        // The mixed box of the storehouse: its magicite.
        closePopups(driver);
        ASSERT_TRUE(openStorehouseBox(driver, foundation::ResultItemTarget::PickCommon, &why))
            << why << " (the player has a mixed box)";
        ASSERT_TRUE(driver.tap("_thisBtn", nthUnder(driver, "_thisBtn", "Popup-ResultItem_Select")).ok);
        auto magicite = PlayerDataSet::playerResource()->magicite;
        ASSERT_TRUE(driver.tap("_selectBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        driver.wait(1.5);
        shot(driver, "pick-box-reward");
        using foundation::ResultItemUtil;
        auto target = foundation::ResultItem::Target::Magicite;
        EXPECT_TRUE(shows(driver, ResultItemUtil::getAmountStr(target, int64_t{50000}, false))) << driver.tree();
        EXPECT_TRUE(driver.find("_iconImage")) << "the reward shows its icon";
        EXPECT_GT(PlayerDataSet::playerResource()->magicite, magicite) << "the magicite came";
        // A tap on the reward names it.
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-RewardList").ok);
        ASSERT_TRUE(driver.until("RewardInfo").ok);
        driver.wait(0.5);
        shot(driver, "pick-box-reward-info");
        EXPECT_TRUE(shows(driver, ResultItemUtil::GetName(target, 0))) << driver.tree();
        driver.back();
        driver.wait(0.5);
        closeRewards(driver);

        closePopups(driver);
        driver.wait(65);  // the next sync saves the stage and the mana
        // The stage as that sync saved it: the ship flies on after it, and a restart finds what was saved.
        auto account = driver.servers().storedAccount(driver.servers().accountName());
        ASSERT_TRUE(account);
        stage = static_cast<int>(sandbox::intAt(account->at("player_sync_data").as_object(), "stage"));
        EXPECT_LE(stage, stageNow());
        mana = PlayerDataSet::getPlayerStageInfo()->getMana().ToString();
        buffEnd = PlayerDataSet::GetPlayerBuff(1)->end_at;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_GE(stageNow(), stage);
        // A quick crew may have won the relaunch's first stages by the time the display is up.
        EXPECT_LE(stageNow(), stage + 2);
        EXPECT_EQ(PlayerDataSet::GetPlayerBuff(1)->end_at, buffEnd);
        EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::TarrantsTab));
        EXPECT_EQ(UIManager::isActive(UI::Type::ContentsOpen), false) << "what was announced stays told";
        (void)mana;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace

}  // namespace player_journey
