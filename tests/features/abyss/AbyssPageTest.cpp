// The abyss page's boss panel: what a floor drops, the chances of each rune quality and the room the lines take.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "features/contents/abyss/AbyssInstall.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/events/EventScreens.h"
#include "features/stage/StageInstall.h"
#include "support/EngineFixture.h"

namespace abyss_page_test {

using namespace features;
using engine::Json;
using D = AbyssDungeonDataSet;

class AbyssPageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        D::reset();
        installKit();
        testing_support::installEventScreens();
        stage::install();
        installAbyss();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        D::reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(AbyssPageTest, TheBossPanelTellsTheDropAsItStandsAndEachChanceToTwoPlacesHalvesUp) {
    // Floor 1: 1/8 of the weight is Rare, 12.5 %; floor 2: 97 of 800, 12.125 % exactly, a half at the third place.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "level_monster":[{"id":1,"monster_id":"abc"},{"id":2,"monster_id":"abc"}],
        "level_reward_rune_weight":[{"id":1,"Common":7,"Rare":1},{"id":2,"Common":703,"Rare":97}],
        "level_reward_rune_amount":[{"id":1,"reward_rune_amount_int":1200,"reward_blackcash_amount":50},
                                    {"id":2,"reward_rune_amount_int":3,"reward_abyssstone_amount":9}]}})"));
    expectErrors();  // the reward icons are not packed here
    auto* page = engine::Layouts::open<PageAbyssInfinit>("Abyss/Page-Abyss_Infinit", ui.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    auto chances = [&] {
        std::vector<std::string> out;
        for (auto& child : page->treward_rune->children())
            if (auto* slot = child->getComponent<SlotResultRewardBtn>(); slot && child->activeSelf())
                out.push_back(slot->_rewardSlot->_amountText->text());
        return out;
    };
    auto height = [&] { return page->treward_rune->getComponent<engine::RectTransform>()->sizeDelta().y; };
    float initial = height();

    page->OnClickSlotBossInfo(1);
    EXPECT_TRUE(page->tBossInfo->activeSelf());
    EXPECT_EQ(page->ttestFallVal->text(), "1200") << "the drop is the row's number, without groups";
    auto lines = chances();
    ASSERT_EQ(lines.size(), 6u) << "black cash, then the five qualities";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"87.50%", "12.50%", "0.00%", "0.00%", "0.00%"}));
    EXPECT_FLOAT_EQ(height(), initial) << "six lines fill one row";

    page->OnClickSlotBossInfo(2);
    EXPECT_EQ(page->ttestFallVal->text(), "3");
    lines = chances();
    ASSERT_EQ(lines.size(), 6u) << "the five qualities, then the abyss stones";
    EXPECT_EQ(lines[1], "12.13%") << "a half at the third place goes up";
    EXPECT_EQ(lines[0], "87.88%");

    page->OnClickSlotBossInfo(3);
    EXPECT_FALSE(page->tBossInfo->activeSelf()) << "a floor without its row shows no panel";
}

}  // namespace abyss_page_test
