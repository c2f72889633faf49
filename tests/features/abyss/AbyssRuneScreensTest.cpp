// The rune screens' own rules: what a layer reset takes out, how effects read, the copies the inlay list offers,
// and the spirit altar's slot states, growth and season gate.
#include <gtest/gtest.h>

#include "features/contents/abyss/AbyssInstall.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/rewards/data/PickItemTables.h"
#include "foundation/core/Locale.h"

namespace abyss_rune_screens_test {

using namespace features;
using engine::Json;
using D = AbyssDungeonDataSet;
using State = SlotResultRewardRuneDuckBtn::SlotVisualState;

namespace {

// Checks rules that the rune screens and the pick box model can answer without a server or an
// opened popup. Each test loads tables and player state into the data set as JSON, then calls the
// rule directly and compares its result. SetUp gives every test the same small rune table, which a
// test may replace with its own.
class AbyssRuneScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left before the tables are loaded; the order matters because
        // the same reset would also clear a fresh load.
        D::reset();
        installAbyss();
        // Layer two needs two Rare or better runes in layer one; the altar's season opens at floor 10.
        D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
            "const":[{"field":"duck_unlock_floor","value":"10"},{"field":"duck_unlock_level","value":"30"}],
            "rune":[{"id":1,"quality":"Common","effect":"Atk"},{"id":2,"quality":"Rare","effect":"Life"},
                    {"id":3,"quality":"Rare","effect":"Def"},{"id":4,"quality":"Legendary","effect":"Atk"},
                    {"id":5,"quality":"Peerless","effect":"HPReduction"},{"id":6,"quality":"Epic","effect":"Atk"}],
            "rune_inlaid_layer":[{"id":1},{"id":2,"upper_level_quality":"Rare","upper_level_amount":2}]}})"));
    }
    void TearDown() override { D::reset(); }
    // Only the best floor varies; the current floor stays at 1. Against the table's opening floor
    // of 10, a best floor of 5 leaves the season closed and 12 opens it.
    static void bestFloor(int floor) {
        D::SetPlayerAbyss(Json::parse(R"({"floor":1,"best_floor":)" + std::to_string(floor) + "}"));
    }
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(AbyssRuneScreensTest, AResetTakesOutTogetherOnlyWhatKeepsTheLayerAboveOpenAndNeverALockedPeerless) {
    bestFloor(5);
    // Three qualifying runes where two are needed: each may go alone, but not two of them.
    D::SetPlayerAbyssRuneInlaidList(Json::parse(
        R"([{"id":1,"layer_id":1,"slot_id":1,"rune_id":5},{"id":2,"layer_id":1,"slot_id":2,"rune_id":1},
            {"id":3,"layer_id":1,"slot_id":3,"rune_id":2},{"id":4,"layer_id":1,"slot_id":4,"rune_id":3},
            {"id":6,"layer_id":2,"slot_id":1,"rune_id":6}])"));
    // Each pair is slot and rune. Slots are tried in order: taking the Peerless leaves two
    // qualifying runes, the Common never counted, and taking a Rare next would leave one, so both
    // Rares stay.
    EXPECT_EQ(PopupAbyssInlayRune::RemovableRunes(1), (Pairs{{1, 5}, {2, 1}}))
        << "the Peerless rune may go while the altar's season is closed";

    bestFloor(12);
    EXPECT_TRUE(PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(5));
    EXPECT_FALSE(PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(3));
    // Now the Peerless is held but still counts towards the two. That leaves room for one Rare to
    // go, the first in slot order.
    EXPECT_EQ(PopupAbyssInlayRune::RemovableRunes(1), (Pairs{{2, 1}, {3, 2}}));

    // Empties layer two, so layer one no longer has a requirement to keep.
    D::DownLevelRune(2);
    EXPECT_EQ(PopupAbyssInlayRune::RemovableRunes(1), (Pairs{{2, 1}, {3, 2}, {4, 3}}))
        << "with the layer above empty everything but the held Peerless goes";
}

TEST_F(AbyssRuneScreensTest, EffectsReadAsPercentsPlainNumbersOrRoundedReductions) {
    // Attack, crit and defence values are scaled by 100 and get a percent sign; resistances are
    // scaled alike but stay bare. Reductions are not scaled and round halves away from zero, so
    // 12.5 gives 13 and -2.5 gives -3. Negative zero must not show its sign.
    struct Case {
        const char* effect;
        float value;
        const char* tail;
    } cases[] = {{"Atk", 0.25f, "：25%"},
                 {"CritProb", 0.125f, "：12.5%"},
                 {"ResistFire", 0.05f, "：5"},
                 {"ResistWind", 0.0f, "：0"},
                 {"HPReduction", 12.5f, "13"},
                 {"DefenseReduction", -2.5f, "-3"},
                 // A total is its plain number: every place the float holds, not two rounded ones.
                 {"Def", 0.123456f, "：12.3456%"},
                 {"ResistEarth", 0.00125f, "：0.125"},
                 {"ResistWater", -0.0f, "：0"}};
    // The full-width colon stands whatever the texts say of colons elsewhere.
    foundation::Locale::localeDataSet("COMMON.COLON||: \n");
    for (auto& c : cases) {
        auto line = AbyssRuneEffectText::TotalLine(c.effect, c.value);
        // Needed before the substr below: the sizes are unsigned, so a line shorter than its tail
        // would wrap round to a huge offset.
        ASSERT_GE(line.size(), std::string(c.tail).size()) << c.effect;
        EXPECT_EQ(line.substr(line.size() - std::string(c.tail).size()), c.tail) << c.effect << ": " << line;
    }
    // The number takes the place of {0} when the text has one; otherwise it is appended after a
    // full-width colon.
    EXPECT_EQ(AbyssRuneEffectText::ReductionLine("Boss HP cut {0}", 12.5f), "Boss HP cut 13");
    EXPECT_EQ(AbyssRuneEffectText::ReductionLine("Boss HP cut", 12.4f), "Boss HP cut：12");
    // The colon text loaded above is global, so it is dropped before other tests read texts.
    foundation::Locale::clear();
    EXPECT_EQ(PopupAbyssRuneInfo::GetNextQuality("Legendary"), "Peerless");
    EXPECT_FALSE(PopupAbyssRuneInfo::GetNextQuality("Peerless"));
    EXPECT_FALSE(PopupAbyssRuneInfo::GetNextQuality("rare")) << "qualities compare exactly";
}

TEST_F(AbyssRuneScreensTest, TheInlayListOffersTheCopiesNotInlaidAndNeverLessThanNone) {
    D::SetPlayerAbyssRuneList(
        Json::parse(R"([{"rune_id":1,"count":2},{"rune_id":2,"count":1},{"rune_id":4,"count":3}])"));
    // Copies inlaid in any layer count against the stock. Rune 1 has 2 less 2, rune 2 has 1 less 2
    // and is held at 0, and rune 4 has 3 less 1. The row with rune_id 0 uses up no rune.
    D::SetPlayerAbyssRuneInlaidList(Json::parse(
        R"([{"id":1,"layer_id":1,"slot_id":1,"rune_id":1},{"id":2,"layer_id":2,"slot_id":1,"rune_id":1},
            {"id":3,"layer_id":1,"slot_id":2,"rune_id":2},{"id":4,"layer_id":2,"slot_id":2,"rune_id":2},
            {"id":5,"layer_id":1,"slot_id":3,"rune_id":4},{"id":6,"layer_id":1,"slot_id":4,"rune_id":0}])"));
    auto lines = PopupInventoryAbyss_Inlay::GetAvailableRuneList();
    ASSERT_EQ(lines.size(), 6u) << "every row of the table, in its order";
    std::vector<int64_t> left;
    for (auto& l : lines) left.push_back(l.amount.toLong());
    // Positions follow the table, so the 2 in fourth place belongs to rune 4.
    EXPECT_EQ(left, (std::vector<int64_t>{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(lines[2].id, 3) << "a rune never owned keeps its entry";
}

TEST_F(AbyssRuneScreensTest, AltarSlotsOpenInOrderAndTheLookGrowsWithTheEssence) {
    // The slots arrive out of index order, 0, 3, 2, 1, so a rule that went by list position
    // instead of slot_index would fail.
    D::SetAbyssDuckPanel(Json::parse(
        R"({"need_floor":0,"current_best_floor":9,"slots":[
            {"slot_index":0,"is_unlocked":true,"rune_instance_id":7,"rune_id":2},
            {"slot_index":3,"is_unlocked":false},{"slot_index":2,"is_unlocked":false},
            {"slot_index":1,"is_unlocked":true,"rune_instance_id":0}]})"));
    auto panel = D::GetAbyssDuckPanel();
    // Two slots are open, so the slot whose index is 2 is the next that can be unlocked and index
    // 3 must wait. The states below are in list order, not index order.
    int open = PageAbyssDuck::GetUnlockedSlotCount(&*panel);
    EXPECT_EQ(open, 2);
    std::vector<State> states;
    for (auto& s : panel->slots) states.push_back(PageAbyssDuck::GetSlotVisualState(&*s, open));
    EXPECT_EQ(states, (std::vector<State>{State::Unlocked, State::Locked, State::CanUnlock, State::Unlocked}));
    // Slot 1 is unlocked with instance id 0, which means empty. A null panel gives -1.
    EXPECT_EQ(PageAbyssDuck::GetFirstEmptyUnlockedSlotIndex(&*panel), 1);
    EXPECT_EQ(PageAbyssDuck::GetFirstEmptyUnlockedSlotIndex(nullptr), -1);
    EXPECT_FALSE(PageAbyssDuck::IsDuckSeasonOperationUnlocked(&*panel)) << "need_floor 0 falls back to floor 10";
    // The gate includes its own floor: 9 is refused and 10 passes.
    panel->current_best_floor = 10;
    EXPECT_TRUE(PageAbyssDuck::IsDuckSeasonOperationUnlocked(&*panel));

    // Stage 1 starts at exactly 150 and stage 3 at exactly 450, after which more essence changes
    // nothing.
    std::pair<int, int> stages[] = {{0, 0}, {149, 0}, {150, 1}, {449, 2}, {450, 3}, {9000, 3}};
    for (auto [essence, stage] : stages) EXPECT_EQ(PageAbyssDuck::GetStage(essence), stage) << essence;
    EXPECT_EQ(PageAbyssDuck::StageScale(2), 1.5f);
    EXPECT_EQ(PageAbyssDuck::StageScale(3), 2.5f);
    std::pair<int, int> frames[] = {{1, 2}, {15, 1}, {25, 0}, {55, 2}};
    for (auto [index, look] : frames) EXPECT_EQ(SlotResultRewardRuneDuckBtn::FrameLookOf(index), look) << index;
    EXPECT_EQ(PageAbyssDuck::TitleKeyOf(""), "ABYSS_DUCK_TITLE");
    // The key's ending is not the pet type's own name, so keys have to be looked up rather than
    // built from the type.
    EXPECT_EQ(PageAbyssDuck::TitleKeyOf("parrot"), "ABYSS_DUCK_TITLE_DUCK");
    foundation::Locale::clear();
    EXPECT_EQ(PageAbyssDuck::TitleOf(""), "深渊御灵碑") << "without texts the title has its own words";
    EXPECT_EQ(PageAbyssDuck::TitleOf("fox"), "狐狸");
}

TEST_F(AbyssRuneScreensTest, TheBossCardTellsTheFirstClearAttackAsAWholePercent) {
    // Halves round up here, so 0.125 reads 13%, whereas the effect lines above show the same value
    // as 12.5%.
    std::pair<float, const char*> cases[] = {{0.05f, "5%"}, {0.125f, "13%"}, {0.0f, "0%"}, {0.3333f, "33%"}};
    for (auto [value, text] : cases) EXPECT_EQ(UIAbyssBossItem::AtkRewardText(value), text) << value;
}

TEST_F(AbyssRuneScreensTest, APickBoxOffersItsRunesAndHoldsSomeBackUntilTheBestFloorReachesItsCap) {
    // Replaces the fixture's table, so ids 1 to 4 carry other effects in this test.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"rune":[
        {"id":1,"quality":"Common","effect":"ResistWater"},{"id":2,"quality":"Rare","effect":"HPReduction"},
        {"id":3,"quality":"Epic","effect":"ResistFire"},{"id":4,"quality":"Epic","effect":"Atk"}]}})"));
    auto box = [](const std::string& json) {
        return foundation::Bean::makeBean<PickRuneConditionModel>(Json::parse(json));
    };
    auto ids = [](PickRuneConditionModel& m) {
        std::vector<int> out;
        for (auto& r : m.GetRuneModelList()) out.push_back(r->id);
        return out;
    };
    // Effects are split at commas and the space after one is ignored. ResistFire is named first,
    // yet rune 1 leads because the result follows the table.
    auto resists = box(R"({"id":9,"rune_id":0,"effect":"ResistFire, ResistWater","quality":""})");
    EXPECT_EQ(ids(*resists), (std::vector<int>{1, 3})) << "the table's order, any quality";
    // A rune_id other than 0 overrides the filters: rune 4 is an Atk rune although the box asks
    // for ResistFire.
    EXPECT_EQ(ids(*box(R"({"id":9,"rune_id":4,"effect":"ResistFire"})")), (std::vector<int>{4})) << "a fixed rune";
    // The trailing comma adds no blank quality to match against.
    EXPECT_EQ(ids(*box(R"({"id":9,"quality":"Epic,"})")), (std::vector<int>{3, 4}));

    // Two boxes with the same cap of 120: this one holds back all of its runes, the next only
    // those whose effect it names.
    auto capped = box(R"({"id":9,"objective":"PlayerAbyssLevelCap","objective_value":120,"objective_rune":""})");
    auto onlyCut = box(R"({"id":9,"objective":"PlayerAbyssLevelCap","objective_value":120,
                           "objective_rune":", HPReduction ,,"})");
    // Blanks around a token are trimmed and empty pieces dropped, so five pieces come down to one.
    EXPECT_EQ(onlyCut->GetObjectiveRuneEffectTokens(), (std::vector<std::string>{"HPReduction"}));
    auto lockedIds = [](PickRuneConditionModel& m) {
        std::vector<int> out;
        // The lock is asked rune by rune over the box's own list, so a locked rune is still
        // offered, only marked.
        for (auto& r : m.GetRuneModelList())
            if (m.IsPickLockedByPlayerAbyssLevelCapForRune(&*r)) out.push_back(r->id);
        return out;
    };
    // The level stored here is what the cap is compared with. 119 is one short, and reaching 120
    // exactly opens the box.
    D::SetPlayerAbyssAtk(Json::parse(R"({"level":119})"));
    EXPECT_EQ(lockedIds(*capped), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(lockedIds(*onlyCut), (std::vector<int>{2}));
    EXPECT_EQ(capped->GetLockDisplayAbyssFloor(), 120);
    D::SetPlayerAbyssAtk(Json::parse(R"({"level":120})"));
    EXPECT_TRUE(lockedIds(*capped).empty());

    // Without the level cap objective the value of 120 is ignored, so even level 1 locks nothing
    // and there is no floor to display.
    auto open = box(R"({"id":9,"objective":"","objective_value":120})");
    D::SetPlayerAbyssAtk(Json::parse(R"({"level":1})"));
    EXPECT_TRUE(lockedIds(*open).empty());
    EXPECT_EQ(open->GetLockDisplayAbyssFloor(), 0);
}

}  // namespace

}  // namespace abyss_rune_screens_test
