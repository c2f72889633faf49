// The mine's page built from its layout: the ticket countdown beside the tickets held.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/contents/dungeons/DungeonsInstall.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/screens/PageMagiciteMine.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/ToastManager.h"
#include "support/EngineFixture.h"
#include "support/Journey.h"

namespace magicite_mine_screens_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

constexpr int64_t kNow = 1'700'000'000;

class MagiciteMineScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installDungeons();
        engine::Sprites::setResolver(anySprite);
        foundation::Locale::localeDataSet("COMMON.LIMIT_TIME||in {0}\n");
        foundation::TimeControl::setServerTime(kNow);
        MagiciteMineDataSet::InitModel(Json::parse(R"({"magicite_mine_model_set":{"const":{"max_ticket":5},
            "stage":[{"stage":1,"unlock_level":1,"level":5,"base_hp":"100","base_def":"5","reward_standard":10}]}})"));
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        MagiciteMineDataSet::reset();
        PlayerDataSet::reset();
        foundation::Locale::clear();
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    PageMagiciteMine* openPage() {
        auto* page = engine::Layouts::open<PageMagiciteMine>("dungeons/Page-Worldmap_MagiciteMine", ui.get());
        if (page) page->onCreate();
        return page;
    }
    static void setMine(int ticket, int64_t refillAt) {
        MagiciteMineDataSet::SetPlayerMagiciteMine(
            Json::parse(fmt::format(R"({{"ticket":{},"ticket_update_at":{}}})", ticket, refillAt)));
    }
    std::shared_ptr<engine::GameObject> ui;
};

// Below the cap the countdown to the refill shows at once, a refill time already past as zero; at the cap the
// countdown is emptied but, once running, goes on to the refill (where the day's purchases start again).
TEST_F(MagiciteMineScreensTest, TheTicketCountdownShowsBelowTheCapAndRunsOnWhenItIsReached) {
    auto* page = openPage();
    ASSERT_TRUE(page);

    setMine(1, kNow - 10);
    page->BuildTicket();
    EXPECT_EQ(page->_ticketTimeText->text(), "in 00:00:00") << "a refill time already past reads zero";

    setMine(1, kNow + 3661);
    page->BuildTicket();
    EXPECT_EQ(page->_ticketText->text(), "1");
    EXPECT_EQ(page->_ticketTimeText->text().rfind("in 01:01:0", 0), 0u) << page->_ticketTimeText->text();

    // A purchase brings the tickets to the cap while the countdown runs.
    setMine(5, kNow + 3661);
    page->BuildTicket();
    EXPECT_EQ(page->_ticketTimeText->text(), "");
    foundation::TimeControl::setServerTime(kNow + 1);
    foundation::TickGenerator::tick();
    EXPECT_EQ(page->_ticketTimeText->text().rfind("in 01:0", 0), 0u)
        << "the running countdown is not stopped at the cap";
}

// A refused stage sends the selector back one stage as a selection of its own, which is checked like any other: a
// stage before it that the player's level does not open either is refused in turn.
TEST_F(MagiciteMineScreensTest, ARefusedStageGoesBackOneStageAndChecksThatStageAgain) {
    struct Case {
        const char* name;
        int unlock2, unlock3;
        int nextPresses;
        const char* stageShown;
        const char* toasts;
    };
    const Case cases[] = {
        {"the next stage locked by level: back to the best cleared stage", 1, 1, 1, "3", "level 50\n"},
        {"the stages before refused in turn down to one the level opens", 8, 10, 0, "1", "level 10\nlevel 8\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::Locale::localeDataSet("COMMON.LIMIT_TIME||in {0}\nMAGICITEMINE.LOCKED||level {0}\n");
        MagiciteMineDataSet::InitModel(Json::parse(fmt::format(
            R"({{"magicite_mine_model_set":{{"const":{{"max_ticket":5}},"stage":[
            {{"stage":1,"unlock_level":1,"level":5,"base_hp":"100","base_def":"5","reward_standard":10}},
            {{"stage":2,"unlock_level":{},"level":5,"base_hp":"100","base_def":"5","reward_standard":10}},
            {{"stage":3,"unlock_level":{},"level":5,"base_hp":"100","base_def":"5","reward_standard":10}},
            {{"stage":4,"unlock_level":50,"level":5,"base_hp":"100","base_def":"5","reward_standard":10}}]}}}})",
            c.unlock2, c.unlock3)));
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":5}})"));
        MagiciteMineDataSet::SetPlayerMagiciteMine(Json::parse(R"({"ticket":1,"ticket_update_at":0,"stage":3})"));
        auto canvas = testing_support::makeUiCanvas();
        auto* toasts = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
        ASSERT_TRUE(toasts);
        toasts->OnCreate();
        auto* page = openPage();
        ASSERT_TRUE(page);
        page->BuildStageList();
        for (int i = 0; i < c.nextPresses; ++i) page->_nextStageBtn->button().onClick();
        EXPECT_EQ(page->_stageText->text(), c.stageShown);
        EXPECT_EQ(testing_support::toastsShown(), c.toasts);
        for (auto* slot : toasts->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
        page->gameObject().destroy();
    }
}

}  // namespace
}  // namespace magicite_mine_screens_test
