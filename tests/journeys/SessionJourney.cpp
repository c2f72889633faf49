#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

using features::PlayerDataSet;
using namespace testing_support;

namespace {

bool signIn(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    for (int i = 0; i < 600 && (!startup::GameMain::instance ||
                                foundation::LoadingManager::GetNowLoading(foundation::LoadingType::GameStart));
         ++i)
        driver.wait(0.1);
    driver.wait(1);
    if (!startup::GameMain::instance) *why = "the game did not start";
    return startup::GameMain::instance != nullptr;
}

std::string text(Driver&, const std::string& name) {
    auto* o = engine::World::findObject(name);
    auto* l = o ? o->getComponent<engine::Label>() : nullptr;
    return l ? l->text() : "";
}

bool visible(const char* name) {
    auto* o = engine::World::findObject(name);
    return o && o->activeInHierarchy();
}

// A reply 20 s late: after a second the server overlay counts down from 15 and gives up, the game stays playable,
// and the late reply still lands. Then power saving darkens the idle game after a minute, showing the clock and
// the stage, until a double tap.
TEST(SessionJourney, ALateReplyCountsDownAndPowerSavingWaitsForADoubleTap) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;

    ASSERT_TRUE(driver.open("PlayerBuff").ok);
    driver.wait(0.5);
    driver.delay("player/player_buff", 20);
    ASSERT_TRUE(driver.tap("_advBtn", 1).ok);
    driver.wait(0.5);
    EXPECT_FALSE(visible("Text_point")) << "no countdown in the first second";
    driver.wait(1);
    ASSERT_TRUE(visible("Text_point"));
    auto count = text(driver, "Text_point");
    EXPECT_TRUE(count.find("15") != std::string::npos || count.find("14") != std::string::npos) << count;
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/late-reply.png");
    driver.wait(15);
    EXPECT_FALSE(visible("Text_point")) << "the overlay gives up";
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 0);
    driver.wait(5);
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 1) << "the late reply is applied";
    UIManager::HideAllPopup();
    driver.wait(1);

    startup::GameSafeModeLogic::SetEnableSafeMode(true);
    startup::GameSafeModeLogic::ResetSafeTime();
    driver.wait(30);
    EXPECT_FALSE(visible("_timeText"));
    driver.wait(31);
    ASSERT_TRUE(visible("_timeText")) << "a minute without a touch";
    EXPECT_FALSE(text(driver, "_timeText").empty());
    EXPECT_FALSE(text(driver, "_stageText").empty());
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/power-saving.png");
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.1);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(visible("_timeText")) << "a double tap returns";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace
