// The search result page built from its layout: its reveal animation is ready from the page's making.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/Layouts.h"
#include "features/companions/CompanionsInstall.h"
#include "features/social/raid/RaidInstall.h"
#include "features/social/raid/screens/RaidPopups.h"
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

}  // namespace raid_search_screens_test
