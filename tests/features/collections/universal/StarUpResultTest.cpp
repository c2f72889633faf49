// The star-up result's star: it swells while its clip plays and goes when the clip ends; a star whose clip cannot
// play goes at once, so it never shows still over the row.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "features/heroes/HeroesInstall.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/social/collections/universal/UniversalCollectionInstall.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace star_up_result_test {

using namespace features;
using engine::Json;

namespace {

class StarUpResultTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        installHeroes();
        installRewards();
        installUniversalCollection();
        engine::Sprites::setResolver(testing_support::anySprite);
        testing_support::loadRepositoryLayouts();
    }
    void TearDown() override {
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
};

/// The collection's list screens built from their layouts.
class CollectionListScreensTest : public StarUpResultTest {
protected:
    void SetUp() override {
        StarUpResultTest::SetUp();
        home::install();  // the reward icon's soul mark
    }
};

}  // namespace

// A list screen makes its pool of rows when it is created, before any row is in view.
TEST_F(CollectionListScreensTest, ListScreensMakeTheirRowsAheadWhenCreated) {
    auto canvas = testing_support::makeUiCanvas();
    auto* book = engine::Layouts::open<PageCollectBook>("UniversalCollection/Page-CollectBook", canvas.get());
    ASSERT_NE(book, nullptr);
    book->onCreate();
    EXPECT_EQ(book->idleItemRows(), 9) << "the module page's item rows";
    auto* levels = engine::Layouts::open<PageCollectorDetail>("UniversalCollection/Page-CollectorDetail", canvas.get());
    ASSERT_NE(levels, nullptr);
    levels->onCreate();
    EXPECT_EQ(levels->idleRows(), 5) << "the collector level page's rows";
}

TEST_F(StarUpResultTest, TheStarGoesWhenItsClipEndsOrAtOnceWhenItCannotPlay) {
    expectErrors();  // the rewards' icons are not loaded here
    struct Case {
        const char* why;
        bool playable;
        bool starShown;  // at some frame
        int mostFrames;  // until the row shows the new star
    } cases[] = {{"the star-up clip plays its 0.6 s", true, true, 60},
                 {"the star's player holds another clip only", false, false, 2}};
    for (const auto& c : cases) {
        auto canvas = testing_support::makeUiCanvas();
        auto* popup = engine::Layouts::open<PopupCollectLevelUpResult>(
            "UniversalCollection/Popup-CollectLevelUp_Result", canvas.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
        if (!c.playable) {
            auto& player = popup->PromoteStar->getOrAddComponent<engine::ClipAnimation>();
            player.clips.push_back(
                engine::AnimationClip::fromJson(Json::parse(R"({"length":0.2,"loop":false,"curves":[]})"), "another"));
        }
        popup->onActivate(PopupCollectLevelUpResult::MakeParam(1, foundation::ResultItem::Target::None, 0, nullptr));
        popup->AfterActivate();
        bool shown = false;
        int frame = 0;
        while (popup->sequenceRunning() && frame < 120) {
            frames(1);
            ++frame;
            shown |= popup->PromoteStar->activeSelf();
        }
        EXPECT_FALSE(popup->sequenceRunning()) << c.why;
        EXPECT_EQ(shown, c.starShown) << c.why;
        EXPECT_LE(frame, c.mostFrames) << c.why;
        if (c.playable) EXPECT_GE(frame, 36) << c.why;
        EXPECT_FALSE(popup->PromoteStar->activeSelf()) << c.why;
        popup->onDeactivate();
    }
}

}  // namespace star_up_result_test

namespace star_up_result_test {

// A collector level's reward buttons: the row's own reward button is the first, laid out in the reward group like
// the copies after it; fewer lines hide the copies beyond them, and more lines reuse them before any new one is made.
TEST_F(CollectionListScreensTest, ALevelsFirstRewardButtonIsItsOwnAndTheCopiesFollowItInTheGroup) {
    expectErrors();  // the badges' atlas is not packed here
    openScreen();    // laid out, to see where the buttons stand
    auto canvas = testing_support::makeUiCanvas();
    auto* row =
        engine::Layouts::open<SlotCollectorLvReward>("UniversalCollection/Slot-CollectorLvReward", canvas.get());
    ASSERT_NE(row, nullptr);
    row->gameObject().setActive(true);
    row->OnCreate();
    auto level = engine::makeRef<UniversalCollectionAchieveSlotModel>();
    level->slot_id = 2;
    level->achieve_count = 100;
    auto lines = [](int n) {
        std::vector<engine::Ref<CollectionAchieveRewardModel>> out;
        for (int i = 0; i < n; ++i) {
            auto line = engine::makeRef<CollectionAchieveRewardModel>();
            line->slot_id = 2;
            line->rewardType = CollectionTarget::Cash;
            line->reward_value = 10 * (i + 1);
            out.push_back(line);
        }
        return out;
    };
    struct Case {
        int lines, made, shown;
    } cases[] = {{3, 3, 3}, {1, 3, 1}, {2, 3, 2}, {4, 4, 4}};
    for (auto c : cases) {
        row->OnActivate(*SlotCollectorLvReward::MakeParam(level, lines(c.lines), 0, true, nullptr));
        frames(2);
        std::vector<engine::GameObject*> buttons, shown;
        for (auto& child : row->RewardGroup->children())
            if (child->getComponent<SlotResultRewardBtn>()) {
                buttons.push_back(child.get());
                if (child->activeSelf()) shown.push_back(child.get());
            }
        EXPECT_EQ(static_cast<int>(buttons.size()), c.made) << c.lines << " lines";
        ASSERT_EQ(static_cast<int>(shown.size()), c.shown) << c.lines << " lines";
        EXPECT_EQ(shown.front(), &row->tSlotResultRewardBtn->gameObject()) << c.lines << " lines: the row's own first";
        for (size_t i = 1; i < shown.size(); ++i) {
            auto before = shown[i - 1]->getComponent<engine::RectTransform>()->worldRect();
            auto at = shown[i]->getComponent<engine::RectTransform>()->worldRect();
            EXPECT_GE(at.x, before.x + before.w) << c.lines << " lines: button " << i << " beside the one before";
        }
    }
}

// A level the player can claim marks its rewards (the buttons' look 1); a claimed level, or another player's, shows
// them plain. A claimed level keeps its receive button, greyed, with its claimed mark beside it.
TEST_F(CollectionListScreensTest, AClaimableLevelMarksItsRewardsAndAClaimedOneKeepsItsButtonGreyed) {
    expectErrors();  // the badges' atlas is not packed here
    auto canvas = testing_support::makeUiCanvas();
    auto* row =
        engine::Layouts::open<SlotCollectorLvReward>("UniversalCollection/Slot-CollectorLvReward", canvas.get());
    ASSERT_NE(row, nullptr);
    row->gameObject().setActive(true);
    row->OnCreate();
    auto level = engine::makeRef<UniversalCollectionAchieveSlotModel>();
    level->slot_id = 1;
    level->reachable = true;
    auto line = engine::makeRef<CollectionAchieveRewardModel>();
    line->slot_id = 1;
    line->rewardType = CollectionTarget::Cash;
    line->reward_value = 50;
    struct Case {
        bool claimed, self, claimable;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (auto c : cases) {
        level->claimed = c.claimed;
        row->OnActivate(*SlotCollectorLvReward::MakeParam(level, {line}, 0, c.self, nullptr));
        auto& button = *row->tSlotResultRewardBtn;
        ASSERT_TRUE(static_cast<bool>(button._uiTypeSetting)) << "the reward button has its looks";
        engine::GameObject* mark = nullptr;
        for (auto& child : button.gameObject().children())
            if (child->name() == "_frameMark") mark = child.get();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->activeSelf(), c.claimable) << "claimed " << c.claimed << ", own " << c.self;
        EXPECT_TRUE(row->Btn_receive->gameObject().activeSelf()) << "claimed " << c.claimed;
        EXPECT_EQ(row->Btn_receive->interactable, c.claimable);
        EXPECT_EQ(row->bg_Received->activeSelf(), c.claimed);
    }
}

}  // namespace star_up_result_test
