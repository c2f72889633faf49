// The manual: the related entries read from their text, the search by exact title text, and the arrows that
// wrap around the numbered entries and skip the missing ones without looping for ever.
#include <gtest/gtest.h>

#include "features/events/daily/screens/help/PopupHelp.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/story/data/StoryTables.h"
#include "foundation/core/Locale.h"

namespace help_test {

using namespace features;
using engine::Json;

namespace {

// Checks the manual's lookups without building its popup: a test loads a help table through
// entries(), then questions the static functions of ContentsDataSet and PopupHelp. Titles come
// from the locale and rows from the table, so a title search needs both loaded. Both outlive a
// test, so TearDown clears them.
class HelpTest : public testing::Test {
protected:
    void SetUp() override {
        foundation::Locale::clear();
        // Ids 2 and 4 share the word "Hero", so one search can match several entries.
        foundation::Locale::localeDataSet("HELP.TITLE_1||Battles\nHELP.TITLE_2||Heroes\nHELP.TITLE_4||Hero skins");
    }
    void TearDown() override {
        ContentsDataSet::reset();
        foundation::Locale::clear();
    }
    // Takes the help rows as a JSON array; the model set's other tables are present but empty.
    static void entries(const std::string& help) {
        ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[],"tutorial":[],
            "tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
            "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"external_source":[],"help":)" +
                                               help + "}}"));
    }
};

TEST_F(HelpTest, RelatedEntriesBannersAndTheSearchByTitle) {
    entries(R"([{"id":1,"link_list":"2 4  5 x 6"},{"id":2,"banner_img":"own.png"},{"id":4,"link_list":""}])");
    // The double space and the "x" add no element, not even a 0.
    EXPECT_EQ(ContentsDataSet::GetHelpModel(1)->linkList, (std::vector<int>{2, 4, 5, 6}))
        << "what is no number is left";
    EXPECT_TRUE(ContentsDataSet::GetHelpModel(4)->linkList.empty());
    // Entry 2 has no link_list key at all, entry 4 an empty one; both give an empty list.
    EXPECT_TRUE(ContentsDataSet::GetHelpModel(2)->linkList.empty());
    EXPECT_EQ(ContentsDataSet::GetHelpImg(2), "own.png");
    // Without a banner_img the path is built from the id.
    EXPECT_EQ(ContentsDataSet::GetHelpImg(4), "02Resource/UI/loadImg/banner/ingame_help_banner_4.png");

    EXPECT_EQ(PopupHelp::Matching(""), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(PopupHelp::Matching("Hero"), (std::vector<int>{2, 4}));
    EXPECT_TRUE(PopupHelp::Matching("hero").empty()) << "the case counts";
    EXPECT_TRUE(PopupHelp::Matching("Dragons").empty());

    entries(R"([{"id":4},{"id":1},{"id":2}])");
    EXPECT_EQ(PopupHelp::Matching(""), (std::vector<int>{4, 1, 2})) << "the list keeps the table's order";
    EXPECT_EQ(PopupHelp::Matching("Hero"), (std::vector<int>{4, 2}));
}

TEST_F(HelpTest, ArrowsWrapAroundTheEntriesAndSkipTheMissingOnes) {
    entries(R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5}])");
    EXPECT_EQ(PopupHelp::NextId(5, 5, true), 1);
    EXPECT_EQ(PopupHelp::NextId(1, 5, false), 5);
    EXPECT_EQ(PopupHelp::NextId(3, 5, true), 4);

    // Three entries numbered 1, 2 and 4: the arrows go round 1 to 3, and 4 is reached only from the list.
    entries(R"([{"id":1},{"id":2},{"id":4}])");
    // From 2 the next number is 3, which has no row, so the walk wraps to 1.
    EXPECT_EQ(PopupHelp::NextId(2, 3, true), 1);
    // Backwards from 1 it wraps to 3, missing again, and goes on to 2.
    EXPECT_EQ(PopupHelp::NextId(1, 3, false), 2);
    EXPECT_EQ(PopupHelp::NextId(4, 3, true), 1);

    entries(R"([{"id":7},{"id":8}])");
    EXPECT_EQ(PopupHelp::NextId(7, 2, true), 0) << "none of 1 and 2 exists: nothing to show";
}

}  // namespace

}  // namespace help_test
