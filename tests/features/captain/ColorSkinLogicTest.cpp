/*
 * Checks the rules around smelting stones into a skin colour, mostly through static functions
 * called directly with small hand-written inputs. A record of placed stones is turned into the
 * seven counts a smelt sends, and a smelt's reply is turned into the reward lines to show. The
 * remaining tests cover the warning for a skin that has no colours and the badge tier of a colour
 * number. The fixture loads the stone rows before each test, and the stone cases depend on them,
 * since they expect item 5 to be exclusive as its row says.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"

namespace color_skin_logic_test {

using namespace features;
using engine::Json;
using Target = foundation::ResultItem::Target;

namespace {

// The preference store and the captain data are shared by the whole process, so both are set up
// afresh for each test and cleared after it.
class ColorSkinLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        CaptainDataSet::reset();
        // Stones 1 to 3 basic, 5 exclusive.
        CaptainDataSet::initModel(Json::parse(R"({"captain_model_set":{"captain_skin_color_item_model":[
            {"item_id":1},{"item_id":2},{"item_id":3},{"item_id":5,"is_exclusive":true}]}})"));
    }
    void TearDown() override {
        CaptainDataSet::reset();
        engine::PreferenceStore::install(nullptr);
    }
    // Builds one reward line: amount and id are parsed from JSON, while type and target are set on
    // the object afterwards. Any type text other than "Consume" gives an Acquire line.
    static foundation::ResultItemRef line(const char* type, Target target, int id, int amount) {
        auto l = Bean::makeBean<foundation::ResultItem>(Json::parse(
            std::string(R"({"amount":)") + std::to_string(amount) + R"(,"reward_id":)" + std::to_string(id) + "}"));
        l->type =
            std::string(type) == "Consume" ? foundation::ResultItemType::Consume : foundation::ResultItemType::Acquire;
        l->target = target;
        return l;
    }
};

TEST_F(ColorSkinLogicTest, TheSmeltRewardIsTheNewColourOrWhatARepeatPays) {
    // The two sources carry different ids, 305 and 88, so the id in the result shows which of them
    // was used.
    auto unlock = Bean::makeBean<PlayerCaptainSkinColor>(Json::parse(R"({"captainskincolor_id":305})"));
    auto resolved = Bean::makeBean<CaptainSkinColorModel>(Json::parse(R"({"captainskincolor_id":88})"));
    using Lines = ColorSkinLogic::Lines;
    struct Case {
        const char* name;
        const char* reply;
        Lines lines;
        bool withUnlock, withResolved;
        // No value means that no list is returned at all, which is not the same as an empty list.
        std::optional<std::vector<std::pair<Target, int>>> expected;  // target, reward id
    };
    // With lines given, the consumed stones drop out and the gain stays: 10 stones and 30 cash
    // leave one Cash line. A colour line with id 0 takes its id from the unlock, 305, even though
    // the resolved row is there too. Without lines or an unlock, the resolved row's 88 is used.
    const Case cases[] = {
        {"repeat paid in diamonds", R"({"is_repeat_get":true,"exchange_diamond":50})", std::nullopt, false, true,
         std::vector<std::pair<Target, int>>{{Target::Cash, 0}}},
        {"repeat with cash lines", R"({"is_repeat_get":true,"exchange_diamond":50})",
         std::vector{line("Consume", Target::CaptainSkinColorStone, 1, 10), line("Acquire", Target::Cash, 0, 30)},
         false, true, std::vector<std::pair<Target, int>>{{Target::Cash, 0}}},
        {"repeat without anything", R"({"is_repeat_get":true})", std::nullopt, false, true, std::nullopt},
        {"new colour line without id", R"({"is_repeat_get":false})",
         std::vector{line("Acquire", Target::CaptainSkinColor, 0, 1),
                     line("Consume", Target::CaptainSkinColorStone, 2, 10)},
         true, true, std::vector<std::pair<Target, int>>{{Target::CaptainSkinColor, 305}}},
        {"new colour from the resolved row", R"({})", std::nullopt, false, true,
         std::vector<std::pair<Target, int>>{{Target::CaptainSkinColor, 88}}},
        {"nothing known", R"({})", std::nullopt, false, false, std::nullopt},
    };
    for (auto& c : cases) {
        auto list = ColorSkinLogic::BuildColorDoneRewardList(
            Json::parse(c.reply), c.lines, c.withUnlock ? unlock : nullptr, c.withResolved ? resolved : nullptr);
        // This has to stop the test on a mismatch, because the lines below read c.expected
        // wherever a list was returned.
        ASSERT_EQ(list.has_value(), c.expected.has_value()) << c.name;
        if (!list) continue;
        ASSERT_EQ(list->size(), c.expected->size()) << c.name;
        for (size_t i = 0; i < list->size(); ++i) {
            EXPECT_EQ((*list)[i]->target, (*c.expected)[i].first) << c.name;
            EXPECT_EQ((*list)[i]->reward_id, (*c.expected)[i].second) << c.name;
            EXPECT_EQ((*list)[i]->type, foundation::ResultItemType::Acquire) << c.name;
        }
    }
    // The table compares no amounts, so the 50 diamonds of the reply are checked here as the
    // amount of the line.
    auto diamonds = ColorSkinLogic::BuildColorDoneRewardList(
        Json::parse(R"({"is_repeat_get":true,"exchange_diamond":50})"), std::nullopt, nullptr, resolved);
    EXPECT_EQ((*diamonds)[0]->amount, 50);
}

TEST_F(ColorSkinLogicTest, StonesTravelAsSevenCounts) {
    // The place in the list stands for the stone id, counted from 1: ten of stone 2 put 10 in the
    // second place.
    EXPECT_EQ(ColorSkinLogic::MakeStonesParam({0, 10, 0, 0, 0, 0, 0}), "0,10,0,0,0,0,0");
    // A list of the wrong length is refused with an exception, not padded to seven.
    EXPECT_THROW(ColorSkinLogic::MakeStonesParam({1, 2, 3}), std::invalid_argument);
    struct Case {
        // Ten slots separated by commas, each holding the id of the stone placed there, or 0 where
        // it is empty.
        const char* record;
        std::optional<std::string> stones;
        int invested;
        bool exclusive;
    };
    // Ten basic stones make a smelt, while a single exclusive one is enough: "5" and nine zeros
    // give a 1 in the fifth place. With an exclusive stone in the record the invested count is 1,
    // even for "5,1", where two slots are filled.
    const Case cases[] = {
        {"2,2,2,2,2,2,2,2,2,2", "0,10,0,0,0,0,0", 10, false},
        {"1,1,1,1,1,3,3,3,3,3", "5,0,5,0,0,0,0", 10, false},  // two kinds make a smelt too
        {"5,0,0,0,0,0,0,0,0,0", "0,0,0,0,1,0,0", 1, true},
        {"1,1,1,1,1,1,1,1,1,0", std::nullopt, 9, false},  // nine are not enough
        {"5,1,0,0,0,0,0,0,0,0", std::nullopt, 1, true},   // a mix never smelts
        {"0,0,0,0,0,0,0,0,0,0", std::nullopt, 0, false},
        {"", std::nullopt, 0, false},
        {"9,9,9,9,9,9,9,9,9,9", std::nullopt, 10, false},  // ids beyond the seven count as placed, not as stones
    };
    for (auto& c : cases) {
        // The two functions are checked separately because they can differ on one record: ten 9s
        // count as 10 invested, yet give no stones to send.
        EXPECT_EQ(PopupColorfulSmelt::TryGetColorDoneStones(c.record), c.stones) << c.record;
        auto inv = PopupColorfulSmelt::ParseInvestedRecord(c.record);
        EXPECT_EQ(inv.count, c.invested) << c.record;
        EXPECT_EQ(inv.exclusive, c.exclusive) << c.record;
    }
    // The creation popup shows the exclusive text for nothing placed, where the page shows the basic one.
    EXPECT_EQ(PopupColorfulCreate::BuildInvestedDisplayText(0, false),
              PopupColorfulCreate::BuildInvestedDisplayText(0, true));
}

TEST_F(ColorSkinLogicTest, AGamutForASkinWithoutColoursOnlyLogsWhichSkin) {
    std::vector<std::string> warnings;
    // The callback receives lines with their marks still in them, so the level and the plain text
    // are worked out first and only warnings are kept.
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    // The fixture loads stone items but no colour rows, so skin 42 has no colour to open.
    ColorSkinLogic::OpenColorfulGamut(42);
    // The listener holds a reference to the local list, so it is removed before the assertion
    // below, which can leave the test early.
    engine::Log::unlisten(listener);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[ColorSkinLogic] OpenColorfulGamut no captainskincolor_id for captainskin_id=42"),
              std::string::npos)
        << warnings[0];
}

// The values sit on the borders of the middle tier: 3 is the last of tier 1, 4 and 6 are the ends
// of tier 2, and 7 begins tier 3.
TEST_F(ColorSkinLogicTest, TierBadgesFollowTheColourNumber) {
    for (auto [color, tier] : {std::pair{3, 1}, {4, 2}, {6, 2}, {7, 3}})
        EXPECT_EQ(SlotColorfulGamut::Tier(color), tier);
}

}  // namespace

}  // namespace color_skin_logic_test
