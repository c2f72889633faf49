// The colour page opened from its layout: its stone socket and the countdown of the pity cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/Kit.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace page_colorful_screen_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

class PageColorfulScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        engine::installWidgets();
        ui::install();
        installRewards();
        installCaptain();
        engine::Sprites::setResolver(testing_support::anySprite);
        testing_support::loadRepositoryLayouts();
        foundation::TickGenerator::reset();
        TimeControl::setServerTime(1000);
        host = testing_support::makeUiCanvas();
        // The page's captain loads its figure through the asset facade (there is no package here), whenever an
        // earlier test of a shared run left a captain to draw.
        host->addComponent<ResourceManager>();
    }
    void TearDown() override {
        host.reset();
        foundation::TickGenerator::reset();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        engine::Sprites::setResolver(nullptr);
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
    static void pityFrom(int start, int cycle) {
        CaptainSkinColorDataSet::ApplyResetData(
            Json::parse(R"({"captain_skin_color_reset_data":{"ratio_reset_start_time":)" + std::to_string(start) +
                        R"(,"pity_reset_cycle":)" + std::to_string(cycle) + "}}"));
    }
    std::shared_ptr<engine::GameObject> host;
};

}  // namespace

// A new cycle that arrives while the page is shown, with a smelt's reply, is not the one the countdown was set to:
// the countdown goes on to its own end until the page is refreshed.
TEST_F(PageColorfulScreenTest, TheCountdownRunsToTheEndItWasSetTo) {
    auto* page = engine::Layouts::open<PageColorful>("captain/Page-Colorful", host.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    pityFrom(1000, 3600);
    page->onActivate(nullptr);
    auto shown = [] { return TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, 4600); };
    ASSERT_TRUE(page->Text_Time);
    EXPECT_EQ(page->Text_Time->text(), shown());
    pityFrom(1000, 90000);
    foundation::TickGenerator::tick();
    EXPECT_EQ(page->Text_Time->text(), shown());
    page->onDeactivate();
}

// Binding the socket's click makes it usable again; showing a result only changes its picture and its click.
TEST_F(PageColorfulScreenTest, BindingTheSocketMakesItUsableAndTakesOverItsClick) {
    auto* jewel = engine::Layouts::open<ObjSkinJewel>("captain/Obj-SkinJewel", host.get());
    ASSERT_NE(jewel, nullptr);
    int first = 0, second = 0, stray = 0;
    jewel->tBtn_Jewel->onClick.add([&stray] { ++stray; });
    jewel->SetGrayed(true);
    jewel->tBtn_Jewel->gameObject().setActive(false);
    jewel->BindClick([&first] { ++first; });
    EXPECT_TRUE(jewel->tBtn_Jewel->gameObject().activeSelf());
    EXPECT_TRUE(jewel->tBtn_Jewel->interactable);
    jewel->tBtn_Jewel->onClick();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(stray, 0) << "every other listener gives way";

    jewel->SetGrayed(true);
    jewel->ShowResultIcon(testing_support::anySprite("icon_result"), [&second] { ++second; });
    EXPECT_FALSE(jewel->tBtn_Jewel->interactable) << "a result leaves the socket as it was";
    EXPECT_EQ(jewel->ticon_Jewel->sprite()->name, "icon_result");
    jewel->tBtn_Jewel->onClick();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
}

}  // namespace page_colorful_screen_test
