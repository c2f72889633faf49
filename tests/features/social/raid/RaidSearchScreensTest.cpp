// The raid screens built from their layouts: the search result page's reveal animation is ready from the page's
// making, a row's summoner figure is the loader's to show, and the reward information names what raids give.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/Layouts.h"
#include "features/companions/CompanionsInstall.h"
#include "features/social/raid/RaidInstall.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/core/Bean.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace raid_search_screens_test {

using namespace features;

namespace {

class RaidSearchScreensTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        installCompanions();
        installRaid();
    }
};

}  // namespace

TEST_F(RaidSearchScreensTest, TheResultPageSetsItsRevealClipWhenItIsMade) {
    auto* page = engine::Layouts::open<PageRaidSearchResult>("raid/Page-Worldmap_Raid_SearchResult", host.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    auto* clips = page->_anim->getComponent<engine::ClipAnimation>();
    ASSERT_NE(clips, nullptr) << "no animation set on the page's making";
    EXPECT_NE(clips->clip(PageRaidSearchResult::SEARCH_CLIP), nullptr);
    EXPECT_FALSE(clips->isPlaying()) << "it plays only once the page has come up";
}

// The load's end only takes the loading marker away: a summoner whose look never comes shows no figure, where a
// recycled row would otherwise show the figure of the raid it showed before.
TEST_F(RaidSearchScreensTest, ASummonersFigureStaysHiddenWhenItsLookFailsToLoad) {
    auto* row = engine::Layouts::open<SlotRaidAssist>("raid/Slot-RaidAssist", host.get());
    ASSERT_NE(row, nullptr);
    auto view = foundation::Bean::makeBean<RaidMemberView>(
        engine::Json::parse(R"({"player_id":21,"player_name":"Aldric","captain_view":{"set_skin":987654}})"));
    expectErrors();  // the loader says that the skeleton is missing
    LoadRaidCaptain(*row->_captainSD, &*row->_captainLoadingObj, view);
    frames(3);
    EXPECT_FALSE(row->_captainLoadingObj->activeSelf());
    EXPECT_FALSE(row->_captainSD->gameObject().activeSelf()) << "no figure shows for a look that did not load";
}

}  // namespace raid_search_screens_test
