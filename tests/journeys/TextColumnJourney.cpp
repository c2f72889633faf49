// The text column changed between two starts of one process, and back: every start shows its own column on the
// screens that kept the other's (the options, the level tower's page and idle income, the mailbox and its receipt),
// whatever an earlier start in the process read, or an earlier start on the same device kept in its store, or another
// copy of the game on the device stored while it ran.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/storage/PreferenceStore.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace text_column_journey {

using namespace features;
using namespace testing_support;

namespace {

/// What the screens read in one column.
struct Column {
    const char* name;
    bool chinese;
    const char* logOut;
    const char* towerStage;
    const char* idleLimit;
    const char* noExpiry;
    const char* received;
};

const Column kChinese{"Chinese", true, "退出登录", "雾隐回廊", "(最多8小时)", "永久有效", "已领取"};
const Column kEnglish{"English", false, "Log out", "Misty Cloister", "(up to 8 h)", "never expires", "Mails received"};

bool shows(Driver& driver, const std::string& text) { return driver.tree().find(text) != std::string::npos; }

/// Where a start keeps its store and the servers theirs: its own folder, or one that earlier starts used.
struct Device {
    std::string folder;
    bool giftsSentToday = false;
    int textDownloads = 0;          // the servers' texts, in this test so far
    int tableDownloads = 0;         // the servers' tables that the store did not hold as the servers have them
    std::function<void()> atTitle;  // what happens on the device while this start stands at its title
};

/// Signs the veteran in in that column and visits the screens, each checked to read in it. The day's gifts go once
/// a day, so a start after one that sent them on the same device leaves the mailbox out.
void visitIn(const Column& column, Device* device = nullptr) {
    SCOPED_TRACE(column.name);
    auto options = veteranAtTitle();
    options.chinese = column.chinese;
    if (device) {
        options.dataDir = device->folder;
        options.atTitle = device->atTitle;
    }
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;

    ASSERT_TRUE(openOptions(driver));
    ASSERT_TRUE(driver.tap("_userSettingToggle").ok);
    driver.wait(0.3);
    EXPECT_TRUE(shows(driver, column.logOut)) << "the packed text, or the servers' over it";
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-GameOption_China").ok);
    ASSERT_TRUE(driver.home().ok);

    ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 2));
    ASSERT_TRUE(driver.until("PageLevelTower", 60).ok);
    driver.wait(1);
    auto* tower = UIManager::get<PageLevelTower>(UI::Type::PageLevelTower);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->_stageNameText->plainText(), column.towerStage) << "the name of the servers' table";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rewardBtn"));
    ASSERT_TRUE(driver.until("PopupLevelTowerIdleReward").ok);
    driver.wait(0.5);
    auto idle = textOf(driver, "PopupLevelTowerIdleReward/_timeText");
    EXPECT_NE(idle.find(column.idleLimit), std::string::npos) << idle;
    ASSERT_TRUE(driver.home().ok);
    if (device) {
        device->textDownloads = driver.sent("service/zv/gate/locale/get").count;
        device->tableDownloads = driver.sent("game/model/detail_multi").count;
    }
    if (device && std::exchange(device->giftsSentToday, true)) {
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
        return;
    }

    // The day's gifts to friends come back in a reward list that leads to the mailbox, whose mails the servers word
    // in the column.
    ASSERT_TRUE(tapPast(driver, "_friendBtn").ok);
    ASSERT_TRUE(driver.until("Friend").ok);
    driver.wait(0.8);
    ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
    // The hearts' list first; the farm seeds' list, which follows it, leads to the mailbox.
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(1);
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    driver.wait(2);
    ASSERT_TRUE(tapIn(driver, "_mailBtn", "Popup-RewardList").ok);
    ASSERT_TRUE(driver.until("Mail", 5).ok);
    driver.wait(0.5);
    EXPECT_TRUE(shows(driver, column.noExpiry));
    ASSERT_TRUE(tapIn(driver, "_receiveAllBtn", "Popup-Mail").ok);
    driver.wait(1);
    EXPECT_NE(toastsShown().find(column.received), std::string::npos) << toastsShown();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

TEST(TextColumnJourney, EachStartOfOneProcessShowsItsOwnColumn) {
    ASSERT_NO_FATAL_FAILURE(visitIn(kChinese));
    ASSERT_NO_FATAL_FAILURE(visitIn(kEnglish));
    ASSERT_NO_FATAL_FAILURE(visitIn(kChinese));
}

// One device started in one column, then the other, then the first again: the servers' texts and tables it stored
// belong to the column that fetched them. The packed start lays none of the stored English texts over its own and
// takes none of the English tables; the next English start takes the stored texts, unchanged on the servers, with
// no download, and the English tables again over the Chinese ones the packed start stored.
TEST(TextColumnJourney, StartsInTurnInBothColumnsOnOneDeviceEachShowTheirOwn) {
    TempFolder folder("text-columns");
    Device device{folder.string()};
    ASSERT_NO_FATAL_FAILURE(visitIn(kEnglish, &device));
    EXPECT_EQ(device.textDownloads, 1);
    EXPECT_EQ(device.tableDownloads, 1);
    ASSERT_NO_FATAL_FAILURE(visitIn(kChinese, &device));
    EXPECT_EQ(device.textDownloads, 1) << "the packed start asks for no texts";
    EXPECT_EQ(device.tableDownloads, 2) << "the Chinese tables differ from the stored English ones";
    ASSERT_NO_FATAL_FAILURE(visitIn(kEnglish, &device));
    EXPECT_EQ(device.textDownloads, 1) << "the stored texts are the servers' still";
    EXPECT_EQ(device.tableDownloads, 3);
}

// Two copies of the game on one device at once, one in each column: while the English one stands at its title, the
// packed one signs in and stores the Chinese tables over the English ones. The English one then signs in against
// the English servers, whose checksums are those it read from the store at its start: it takes none of the Chinese
// tables for its own, and downloads its tables again.
TEST(TextColumnJourney, ACopyInTheOtherColumnStoringItsTablesMeanwhileLendsNoneToThisOne) {
    TempFolder folder("text-columns"), packedFolder("text-columns-packed");
    Device device{folder.string()}, packed{packedFolder.string()};
    ASSERT_NO_FATAL_FAILURE(visitIn(kEnglish, &device));
    ASSERT_NO_FATAL_FAILURE(visitIn(kChinese, &packed));
    // What the packed copy's start stores, written into the device's store by a store of its own, as the other
    // copy's is.
    device.atTitle = [&] {
        engine::PreferenceStore from(packedFolder.string() + "/client"), to(folder.string() + "/client");
        int tables = 0;
        for (auto& [key, init] : startup::StartFlowLogin::modelInitializer())
            if (auto* table = from.findText("model" + key)) {
                to.setText("model" + key, *table);
                to.setText("model_checksum" + key, from.getText("model_checksum" + key));
                ++tables;
            }
        EXPECT_GT(tables, 50);
        EXPECT_TRUE(to.save());
    };
    ASSERT_NO_FATAL_FAILURE(visitIn(kEnglish, &device));
    EXPECT_EQ(device.tableDownloads, 3) << "one for each start";
}

// A new player's story ends on the logo layer, the ship's name over its "touch to start": the label speaks the
// game's column, whose texts the sign-in has brought since the layer was first written at the title.
TEST(TextColumnJourney, TheLogoAfterANewPlayersStoryReadsInTheColumnOfTheGame) {
    for (auto [column, touch] : {std::pair{kChinese, "点击屏幕开始"}, std::pair{kEnglish, "Touch to start"}}) {
        SCOPED_TRACE(column.name);
        DriverOptions options;
        options.chinese = column.chinese;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        auto* ui = startup::UIMain::instance;
        ASSERT_TRUE(ui && ui->txtTouchToStart);
        EXPECT_EQ(ui->txtTouchToStart->plainText(), touch);
    }
}

}  // namespace text_column_journey
