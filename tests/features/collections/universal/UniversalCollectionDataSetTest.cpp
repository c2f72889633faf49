// The universal collection's data: its records and lookups, the merge of module lists, box stages, the star-up's
// local finish, the attack bonus, the red dots and the privacy a visitor's screens obey.
#include <gtest/gtest.h>

#include <cmath>

#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"

namespace universal_collection_data_set_test {

using namespace features;
using engine::Json;
using D = UniversalCollectionDataSet;
using T = foundation::ResultItem::Target;

namespace {

// Two tabs for module 3, one each for 5, 7 and 101, a shelf; levels at 0, 100 and 250; boxes of module 3 at
// 0, 100 and 300; two star templates.
constexpr const char* kTables = R"({"universal_collection_model_set":{
  "collection_achieve":[{"id":2,"name":"Keen","achieve_count":100},{"id":1,"name":"Curious","achieve_count":0},
                        {"id":3,"name":"Seasoned","achieve_count":250}],
  "collection_achieve_reward":[{"id":12,"slot_id":1,"reward_type":"Cash","reward_value":5},
                               {"id":11,"slot_id":1,"reward_type":"universepoints","reward_value":9}],
  "collection_component_tab":[
    {"collection_id":3,"collection_name":"Ships","tab_type_id":31,"tab_id":2,"tab_name":"Big","order_1":2,"order_2":2},
    {"collection_id":3,"collection_name":"Later name","tab_type_id":30,"tab_id":1,"tab_name":"Small","order_1":2,"order_2":1},
    {"collection_id":5,"collection_name":"Coats","tab_type_id":50,"tab_id":3,"tab_name":"Coats","order_1":1,"order_2":1},
    {"collection_id":7,"collection_name":"Looks","tab_type_id":70,"tab_id":4,"tab_name":"Looks","order_1":3,"order_2":1},
    {"collection_id":101,"collection_name":"Soon","tab_type_id":1011,"tab_id":5,"tab_name":"Soon","order_1":4,"order_2":1},
    {"collection_id":1001,"collection_name":"Shelf","tab_type_id":10011,"tab_id":6,"tab_name":"Shelf","order_1":5,"order_2":1}],
  "collection_component_details":[
    {"collection_id":3,"reward_type":"Corvane","reward_id":1,"name":"A","tab_type_id":30,"star_level_id":1,"order":1},
    {"collection_id":3,"reward_type":"Corvane","reward_id":2,"name":"B","tab_type_id":30,"star_level_id":1,"order":5,"collectionvalue_1":42},
    {"collection_id":3,"reward_type":"Corvane","reward_id":3,"name":"C","tab_type_id":30,"star_level_id":1,"order":9,"is_hide":1},
    {"collection_id":3,"reward_type":"Hero","reward_id":65537,"name":"wide","tab_type_id":31,"star_level_id":2},
    {"collection_id":3,"reward_type":"Corvane","reward_id":1,"name":"wide twin","tab_type_id":31,"star_level_id":1}],
  "collection_star_level":[{"id":1,"star_level":1,"consumption_collectionvalue":10},
                           {"id":1,"star_level":2,"production_universepoints":100},
                           {"id":1,"star_level":3,"production_universepoints":300,"atk_value":0.05},
                           {"id":2,"star_level":1,"consumption_collectionvalue":20}],
  "collection_component_box":[{"collection_id":3,"box_id":303,"item_amount":300},
                              {"collection_id":3,"box_id":301,"item_amount":0,"refresh_type":"daily"},
                              {"collection_id":3,"box_id":302,"item_amount":100}]}})";

// Each test gets a freshly reset store with kTables loaded. The store is reached through static
// calls, so anything a test leaves behind would show up in the next one; that is why the reset
// runs both before and after.
class UniversalCollectionDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        D::reset();
        D::InitModel(Json::parse(kTables));
    }
    void TearDown() override { D::reset(); }
    // Loads a reply in which the viewer owns the page. The extra text lands after the main record
    // and inside the outer object, so it must be empty or start with a comma. Later sums start
    // from these counts: 120 experience at level 1, and 50 points.
    static void own(const char* extra = "") {
        D::ApplyMain(Json::parse(std::string(R"({"universal_collection_main":{"is_self":true,"collector_exp":120,
            "collector_level":1,"universe_points":50,"privacy_mode":1})") +
                                 extra + "}"));
    }
};

TEST_F(UniversalCollectionDataSetTest, RecordsReadTargetsByNameAndToleratePoorlyShapedKeys) {
    auto reward = D::GetAchieveRewardModelList(1);
    ASSERT_EQ(reward.size(), 2u);
    EXPECT_EQ(reward[0]->id, 11) << "lines of a level by id";
    EXPECT_EQ(reward[0]->rewardType, T::UniversePoints) << "names ignore case";
    // The record is built from an object without the claim key, which must read as not claimable.
    auto module = foundation::Bean::makeBean<UniversalCollectionModuleModel>(Json::parse(R"({"module_id":4})"));
    EXPECT_FALSE(module->box_can_claim);
    // A target name that matches nothing falls back to None; the record is still made.
    auto item = foundation::Bean::makeBean<UniversalCollectionItemSummaryModel>(
        Json::parse(R"({"reward_type":"NoSuchThing"})"));
    EXPECT_EQ(item->rewardType, T::None);
    auto byNumber =
        foundation::Bean::makeBean<UniversalCollectionItemSummaryModel>(Json::parse(R"({"reward_type":"30000"})"));
    EXPECT_EQ(byNumber->rewardType, T::None) << "a number is no target's name";
    // A plain number sits where a nested record belongs. The field stays null, so a reader has to
    // test it before use.
    auto detail = foundation::Bean::makeBean<UniversalCollectionItemDetailModel>(Json::parse(R"({"details":7})"));
    EXPECT_FALSE(detail->details);
    // One malformed list must not spoil its neighbour: tab_list arrives as an object and is
    // dropped, while item_list in the same reply is still read.
    auto view = foundation::Bean::makeBean<UniversalCollectionModuleDetailModel>(
        Json::parse(R"({"tab_list":{"a":1},"item_list":[{"reward_id":1}]})"));
    EXPECT_TRUE(view->tab_list.empty()) << "an object where a list belongs gives an empty list";
    EXPECT_EQ(view->item_list.size(), 1u);
    // The same object is filled twice on purpose. The second reply has no slot list, and the slots
    // 2 and 3 of the first must not survive it, or an old claim would look current.
    auto result = engine::makeRef<UniversalCollectionStarUpResultModel>();
    result->setdata(Json::parse(R"({"can_claim_achieve_slots":[2,3]})"));
    result->setdata(Json::parse(R"({"new_star":2})"));
    EXPECT_TRUE(result->can_claim_achieve_slots.empty()) << "an absent list empties the last fill";
    // The rows stand in the table as 303, 301, 302. Stage lookups depend on the boxes being in
    // sequence, so the order is checked here along with the refresh types.
    auto boxes = D::GetBoxModelList(3);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->box_id, 301) << "boxes by id";
    EXPECT_EQ(boxes[0]->refreshType, ShopTokenRefreshType::Daily);
    EXPECT_EQ(boxes[1]->refreshType, ShopTokenRefreshType::Always) << "an absent refresh type";
}

TEST_F(UniversalCollectionDataSetTest, PrivacyListsComeAsArraysOrCommaTexts) {
    using P = UniversalCollectionPrivacyDetailModel;
    EXPECT_EQ(P::ParseIntList(Json::parse("[3,5]")), (std::vector<int>{3, 5}));
    EXPECT_EQ(P::ParseIntList(Json::parse(R"("3, 5")")), (std::vector<int>{3, 5}));
    // An empty piece and a piece that is no number are skipped. Reading them as 0 would put an id
    // into the list that nobody sent.
    EXPECT_EQ(P::ParseIntList(Json::parse(R"("3,, x ,5")")), (std::vector<int>{3, 5}));
    EXPECT_TRUE(P::ParseIntList(Json::parse(R"("")")).empty());
    EXPECT_TRUE(P::ParseIntList(Json()).empty());
}

TEST_F(UniversalCollectionDataSetTest, TablesGiveBooksTabsNamesAndValues) {
    // The row of kind 31 comes first in the table but has order_2 of 2, while kind 30 has 1, so
    // sorting swaps them.
    auto tabs = D::GetTabModelList(3);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->tab_type_id, 30) << "tabs by their order in the module";
    // The name must be taken before the tabs are sorted: by tab order the first row would be kind
    // 30, and the module would be called "Later name".
    EXPECT_EQ(D::GetCollectionName(3), "Ships") << "the module's first row in table order names it";
    // Six tab rows make five books, because module 3 has two rows and appears once. Books go by
    // order_1, so module 5 with 1 comes ahead of module 3 with 2.
    auto books = D::GetCollectionBookList();
    ASSERT_EQ(books.size(), 5u);
    EXPECT_EQ(books[0]->collection_id, 5);
    EXPECT_EQ(books[1]->collection_id, 3);
    // The shelf's id 1001 does not appear in its icon's name, which ends in 1000; module 7 shows
    // the plain case, where the id is used as it is.
    EXPECT_EQ(D::GetCollectionBookIconName(1001), "btn_wx_rk_1000");
    EXPECT_EQ(D::GetCollectionBookIconName(7), "btn_wx_rk_7");
    // This item's row has no value of its own, so the amount comes from its star group: group 1,
    // star 1, consumption_collectionvalue 10.
    EXPECT_EQ(D::GetItemCollectionValueAmount(3, T::Corvane, 1), 10) << "star 1 stands in";
    // A value on the item's own row wins over its star group, giving 42 here and not 10.
    EXPECT_EQ(D::GetItemCollectionValueAmount(3, T::Corvane, 2), 42);
    // An item without a row is worth 0, so a sum over items needs no check beforehand.
    EXPECT_EQ(D::GetItemCollectionValueAmount(3, T::Corvane, 99), 0);
    // The cost is looked up by the star to be reached: star 3 of group 1 costs 300. Star 4 has no
    // row and answers 0, so a cost of 0 can also mean that there is no such star.
    EXPECT_EQ(D::GetStarUpCost(3, T::Corvane, 1, 3), 300);
    EXPECT_EQ(D::GetStarUpCost(3, T::Corvane, 1, 4), 0);
}

TEST_F(UniversalCollectionDataSetTest, ItemsWhoseIdsReachIntoTheTypeKeepTheirOwnRows) {
    // A wide reward id and a ship share bits in a packed key; each keeps its row.
    ASSERT_TRUE(D::GetDetailsModel(3, T::Hero, 65537));
    // 65537 is 65536 + 1, so an id of this size needs more than sixteen bits. A key that packed
    // type and id too tightly would let it run into the type's bits and hand back another item's
    // row.
    EXPECT_EQ(D::GetDetailsModel(3, T::Hero, 65537)->name, "wide");
    // Two rows carry module 3, Corvane and id 1, in tabs 30 and 31. The later one replaces the
    // earlier in the lookup.
    EXPECT_EQ(D::GetDetailsModel(3, T::Corvane, 1)->name, "wide twin") << "a repeated key keeps the last row";
    // None, the target an unknown type name turns into, finds no row even where the id exists.
    EXPECT_FALSE(D::GetDetailsModel(3, T::None, 1));
}

TEST_F(UniversalCollectionDataSetTest, BoxStagesCountFromTheirThresholds) {
    // Boxes of module 3 start at 0, 100 and 300. At level 2 with value 180 the current part is 180
    // - 100 = 80 and the stage is 300 - 100 = 200 long. At level 3 no further box follows: 350 -
    // 300 = 50, and the required amount is 1, which keeps a progress ratio from dividing by zero.
    // Level 9 answers like level 3, and level 0 counts from 0. Of these cases just level -1
    // reports the maximum.
    struct Case {
        int level, value, current, required;
        bool max;
    } cases[] = {{2, 180, 80, 200, false}, {3, 350, 50, 1, false}, {9, 350, 50, 1, false},
                 {0, 0, 0, 1, false},      {0, 30, 30, 1, false},  {-1, 0, 0, 1, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(D::GetModuleStageCurrentValue(3, c.level, c.value), c.current);
        EXPECT_EQ(D::GetModuleStageRequiredAmount(3, c.level), c.required);
        EXPECT_EQ(D::IsMaxModuleLevel(3, c.level), c.max) << "past the last box the stage answers the last box";
    }
    EXPECT_TRUE(D::IsMaxModuleLevel(5, 1)) << "a module without boxes";
}

TEST_F(UniversalCollectionDataSetTest, ModuleListsMergeByIdAndLoginTakesThemWhole) {
    // The login reply brings modules and no main record. The getters below must cope with that
    // absence and give 0 points and a false owner check.
    D::ApplyPlayerMain(Json::parse(R"({"universal_collection_module_list":[
        {"module_id":2,"module_level":1,"box_level":4},{"module_id":3,"module_level":2}]})"));
    EXPECT_FALSE(D::GetMain()) << "a login without the main record leaves none";
    EXPECT_EQ(D::GetUniversePoints(), 0);
    EXPECT_FALSE(D::IsViewingSelf());
    // This handle is taken before the patch so that the later checks can tell an updated record
    // from a replaced one. Screens that keep a module record rely on the same thing.
    auto held = D::GetModuleModel(2);
    // The reply names modules 1 and 2 and leaves out 3. A patch removes nothing, so the list
    // becomes 2, 3, 1: known modules keep their places and the new one is appended.
    D::PatchModuleListFromResponse(Json::parse(R"({"universal_collection_module_list":[
        {"module_id":1,"module_level":5},{"module_id":2,"module_level":3,"box_can_claim":true}]})"));
    const auto& list = D::GetModuleModelList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->module_id, 1) << "a new module goes last";
    EXPECT_EQ(held->module_level, 3) << "the held record is updated in place";
    // Merging works per module and not per key: box_level was 4, the reply's record for module 2
    // has no such key, and the field falls to 0. A partial module record therefore loses what it
    // does not state.
    EXPECT_EQ(held->box_level, 0) << "a key the reply lacks takes its default";
    EXPECT_TRUE(D::CanClaimModuleBox(2));
}

TEST_F(UniversalCollectionDataSetTest, TabItemsListOwnedFirstThenOrderAndHideUnownedHiddenOnes) {
    // Table orders for items 1, 2 and 3 are 1, 5 and 9, item 3 is marked hidden, and item 4 has no
    // table row at all. The reply marks item 1 as owned.
    D::ApplyModuleDetail(Json::parse(R"({"module_detail":{"module_id":3,"item_list":[
        {"reward_type":"Corvane","reward_id":1,"tab_type_id":30,"is_owned":true},
        {"reward_type":"Corvane","reward_id":2,"tab_type_id":30},
        {"reward_type":"Corvane","reward_id":3,"tab_type_id":30},
        {"reward_type":"Corvane","reward_id":4,"tab_type_id":30}]}})"));
    // The list is asked for again on each call, so the second check sees the changed ownership.
    auto ids = [] {
        std::vector<int> out;
        for (auto& item : D::GetModuleDetailItemListByTab(30)) out.push_back(item->reward_id);
        return out;
    };
    // Item 1 leads because it is owned, although its order is the lowest of the three known ones.
    // Item 4 must still be listed, at the end, even without a row to give it an order.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4})) << "unowned hidden item 3 is left out; item 4 has no row";
    // Ownership lifts the hidden mark. The element is changed through the stored detail itself,
    // and index 2 is item 3 because the stored list keeps the reply's order.
    D::GetModuleDetail()->item_list[2]->is_owned = true;
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 2, 4})) << "owned, then the higher order first";
    EXPECT_TRUE(D::GetModuleDetailItemListByTab(0).empty());
}

TEST_F(UniversalCollectionDataSetTest, AStarUpFinishesLocallyWhatTheReplyLeftOut) {
    own();
    // Both open views hold this item at star 2, the item's own detail and the module's list. A
    // star-up has to raise both, or the two screens would disagree.
    D::ApplyItemDetail(Json::parse(R"({"item_detail":{"star_level":2,"details":{"collection_id":3,
        "reward_type":"Corvane","reward_id":1,"star_level_id":1}}})"));
    D::ApplyModuleDetail(Json::parse(R"({"module_detail":{"module_id":3,"item_list":[
        {"reward_type":"Corvane","reward_id":1,"star_level":2}]}})"));
    // This reply states what was spent and gained but no resulting totals, so those have to be
    // worked out locally.
    Json reply = Json::parse(R"({"star_up_result":{"new_star":3,"consumed_points":80,"gained_exp":150,
        "can_claim_achieve_slots":[3]}})");
    // The two calls belong together, in this order: the result is stored first, then the second
    // call fills in the rest. It takes the same reply again because what it must work out depends
    // on which keys the reply carried.
    D::ApplyStarUp(reply);
    D::FinalizeStarUp(reply, T::Corvane, 1);
    auto main = D::GetMain();
    // 50 points minus 80 consumed would be -30, and the count stops at 0.
    EXPECT_EQ(main->universe_points, 0) << "points never drop below zero";
    // 120 + 150 = 270 passes the last threshold of 250. That gives level 3 at once, skipping level
    // 2, and leaves no next threshold.
    EXPECT_EQ(main->collector_exp, 270);
    EXPECT_EQ(main->collector_level, 3);
    EXPECT_EQ(main->next_level_exp, 0) << "every level reached";
    // The new star reaches the item's detail and the matching line of the module's list, found by
    // the type and id passed to the call.
    EXPECT_EQ(D::GetItemDetail()->star_level, 3);
    EXPECT_EQ(D::GetModuleDetail()->item_list[0]->star_level, 3);
    // The slot named in can_claim_achieve_slots is enough to light the level flag, with no
    // separate flag in the reply.
    EXPECT_TRUE(D::HasUniversalCollectionAchieve());

    // Here the totals are stated beside the result. Subtracting the 80 as well would count the
    // cost twice and show 420.
    Json told = Json::parse(R"({"star_up_result":{"consumed_points":80},"universe_points":500,"collector_exp":120})");
    D::ApplyStarUp(told);
    D::FinalizeStarUp(told, T::Corvane, 1);
    EXPECT_EQ(main->universe_points, 500) << "a reply that carries the points is not reduced again";
    // Experience falls back to 120, which by the table is level 2 (100 to 249). The level stays at
    // 3, yet the next threshold is taken from the experience and becomes 250.
    EXPECT_EQ(main->collector_level, 3) << "the level never drops";
    EXPECT_EQ(main->next_level_exp, 250);

    // A reward line's state may give its counts as texts; each stated one is taken, the others stay.
    D::ApplyMainPatch(Json::parse(R"({"universe_points":"75","total_collection_value":null})"));
    EXPECT_EQ(main->universe_points, 75);
    EXPECT_EQ(main->collector_exp, 120);
}

TEST_F(UniversalCollectionDataSetTest, TheAttackBonusMultipliesPositiveItemsInFloats) {
    EXPECT_EQ(D::GetHoldAtkBonus(), 0.0f) << "no bonus record";
    // Items that are zero or negative are skipped: 1.10 × 1.05 - 1 = 0.155. Including -0.20 would
    // turn the bonus negative, and plain addition would give 0.15.
    D::ApplyBonusDetail(Json::parse(R"({"universal_collection_bonus":{"item_list":[
        {"atk_value":0.10},{"atk_value":-0.20},{"atk_value":0},{"atk_value":0.05}]}})"));
    EXPECT_FLOAT_EQ(D::GetHoldAtkBonus(), (1.0f + 0.10f) * (1.0f + 0.05f) - 1.0f);
    EXPECT_TRUE(D::IsHoldAtkBonusApplicable()) << "outside the abyss";
    // A new bonus record replaces the old one whole, so the earlier 0.05 item is gone and 0.10
    // alone remains.
    D::ApplyBonusDetail(Json::parse(R"({"universal_collection_bonus":{"applies_in_abyss":true,
        "item_list":[{"atk_value":0.10}]}})"));
    EXPECT_FLOAT_EQ(D::GetHoldAtkBonus(), 0.10f);
}

TEST_F(UniversalCollectionDataSetTest, RedDotsFollowTheServerAndTheLocalClaims) {
    // Module 3 is the single module with a claimable box, and both server flags start out true, so
    // each claim below can be seen to clear its own flag.
    own(R"(,"universal_collection_module_list":[{"module_id":3,"box_can_claim":true},{"module_id":5}],
        "has_universal_collection_box":true,"has_universal_collection_achieve":true)");
    // Slot 1 is already claimed and slot 2 is reachable and open. Claiming slot 2 therefore leaves
    // nothing to claim.
    D::ApplyAchieveInfo(Json::parse(R"({"achieve_info":{"slot_list":[{"slot_id":1,"reachable":true,"claimed":true},
        {"slot_id":2,"reachable":true}]}})"));
    // The claim result carries no flags. The store clears module 3's claim mark, finds no other
    // claimable module and drops the box flag itself. The points go from 50 to 50 + 30 = 80.
    D::ApplyBoxClaim(Json::parse(R"({"box_claim_result":{"module_id":3,"box_level":2,"gained_points":30}})"));
    EXPECT_FALSE(D::HasUniversalCollectionBox()) << "the last claimable box is gone";
    EXPECT_TRUE(D::HasUniversalCollectionAchieve()) << "a box claim leaves the level flag";
    EXPECT_EQ(D::GetModuleModel(3)->box_level, 2);
    EXPECT_EQ(D::GetUniversePoints(), 80) << "points the reply did not state are added";
    // Marking slot 2 as claimed also drops the level flag; with the box flag already down, the
    // combined dot goes out.
    D::ApplyAchieveReward(Json::parse(R"({"achieve_reward_result":{"slot_id":2,"collector_level":2,
        "rewards":[{"reward_type":"Cash","reward_value":7}]}})"));
    EXPECT_TRUE(D::GetAchieveInfo()->GetSlot(2)->claimed);
    EXPECT_FALSE(D::HasUniversalCollectionRedDot());
    ASSERT_EQ(D::GetLastAchieveRewardList().size(), 1u) << "lines built from the record without \"result\"";
    EXPECT_EQ(D::GetLastAchieveRewardList()[0]->amount, 7);
    D::ApplyPlayerMain(Json::parse(R"({"has_universal_collection_box":false})"));
    // A module is made claimable behind the flag's back. If the next login reply recomputed the
    // flag from the modules it would come out true, but the stated false must win.
    D::GetModuleModel(5)->box_can_claim = true;
    D::ApplyPlayerMain(Json::parse(R"({"has_universal_collection_box":false})"));
    EXPECT_FALSE(D::HasUniversalCollectionBox()) << "the server's word holds over the modules";
    D::ApplyPlayerMain(Json::parse(R"({"has_universal_collection_box":1,"has_universal_collection_achieve":"True"})"));
    EXPECT_TRUE(D::HasUniversalCollectionBox()) << "a flag written as a number still counts";
    EXPECT_TRUE(D::HasUniversalCollectionAchieve()) << "and one written as its text";
    // The flag is true from the step before. Null must not be read as false, or a reply that
    // leaves the value open would put out the dot.
    D::ApplyPlayerMain(Json::parse(R"({"has_universal_collection_box":null})"));
    EXPECT_TRUE(D::HasUniversalCollectionBox()) << "a value that is no boolean leaves the flag";
}

TEST_F(UniversalCollectionDataSetTest, AVisitorSeesWhatTheOwnerLeavesOpen) {
    // No privacy record is sent, just a hidden mark on module 5, written as the number 1. The
    // store builds the privacy record from such marks, so the visitor checks have one source in
    // both cases.
    D::ApplyMain(Json::parse(R"({"universal_collection_main":{"is_self":false,"privacy_mode":3},
        "universal_collection_module_list":[{"module_id":5,"is_hidden":1},{"module_id":3}]})"));
    ASSERT_TRUE(D::GetPrivacyDetail());
    EXPECT_EQ(D::GetPrivacyDetail()->hidden_collection_id, (std::vector<int>{5})) << "derived from the modules";
    EXPECT_TRUE(D::IsCollectionFullyHiddenToVisitor(5));
    EXPECT_FALSE(D::IsCollectionFullyHiddenToVisitor(3));

    // The main record says mode 0 and the privacy record says 3; the privacy record decides. Its
    // tab list comes as text here and as an array further down.
    D::ApplyMain(Json::parse(R"({"universal_collection_main":{"is_self":false,"privacy_mode":0},
        "privacy_detail":{"privacy_mode":3,"hidden_tab_type_ids":"30"}})"));
    EXPECT_EQ(D::GetPrivacyMode(), 3);
    EXPECT_TRUE(D::IsTabHiddenToVisitor(3, 30));
    EXPECT_FALSE(D::IsCollectionFullyHiddenToVisitor(3)) << "one of two tabs hidden";
    // Kind 30 is first in tab order but hidden, so a visitor's screen opens on 31.
    EXPECT_EQ(D::GetFirstVisibleTabTypeIdForVisitor(3), 31);
    // Module 3 is not in a list of hidden modules here. Hiding both of its tabs, 30 and 31, has
    // the same effect for a visitor.
    D::ApplyMain(Json::parse(R"({"universal_collection_main":{"is_self":false,"privacy_mode":3},
        "privacy_detail":{"privacy_mode":3,"hidden_tab_type_ids":[30,31]}})"));
    EXPECT_TRUE(D::IsCollectionFullyHiddenToVisitor(3)) << "every tab hidden";
    own();
    EXPECT_FALSE(D::IsCollectionFullyHiddenToVisitor(3)) << "the owner sees everything";
}

TEST_F(UniversalCollectionDataSetTest, ChangingOneModuleGivesTheWholeSetting) {
    // Editable modules: 5, 3, 7 (the coming book and the shelf are not).
    EXPECT_EQ(D::GetEditableCollectionIdList(), (std::vector<int>{5, 3, 7}));
    auto all = engine::makeRef<UniversalCollectionPrivacyDetailModel>();
    // Mode 2 hides everything without listing anything. Showing one module must therefore turn it
    // into mode 3 and name the others, 5 and 7; merely dropping 3 from an empty list would open
    // them all.
    all->privacy_mode = 2;
    D::ReplacePrivacyDetail(all);
    auto shown = D::BuildPrivacyAfterCollectionLocalChange(3, 1, std::nullopt);
    EXPECT_EQ(shown->privacy_mode, 3);
    EXPECT_EQ(shown->hidden_collection_id, (std::vector<int>{5, 7}));

    auto partly = engine::makeRef<UniversalCollectionPrivacyDetailModel>();
    partly->privacy_mode = 3;
    partly->hidden_collection_id = {5, 3};
    D::ReplacePrivacyDetail(partly);
    // Module 3 moves from hidden as a whole to hidden by tabs, so it leaves the module list and
    // its kinds are listed instead. Kind 99 is no tab of module 3, and the second 31 is a repeat;
    // the rest keep the caller's order.
    auto tabs = D::BuildPrivacyAfterCollectionLocalChange(3, 3, std::vector<int>{31, 99, 30, 31});
    EXPECT_EQ(tabs->hidden_collection_id, (std::vector<int>{5}));
    EXPECT_EQ(tabs->hidden_tab_type_ids, (std::vector<int>{31, 30})) << "foreign and repeated kinds dropped";
    // The module still reads as mode 3, set by tabs, even though both of its tabs are hidden.
    EXPECT_EQ(D::GetCollectionLocalPrivacyMode(tabs, 3), 3);

    // The store holds this same object, so editing it here changes the setting the next build
    // starts from.
    partly->hidden_collection_id = {5};
    partly->hidden_tab_type_ids = {30, 31};
    auto last = D::BuildPrivacyAfterCollectionLocalChange(7, 2, std::nullopt);
    EXPECT_EQ(last->privacy_mode, 3) << "module 3 is hidden only through its tabs";
    partly->hidden_collection_id = {5, 3};
    // Now 5 and 3 are hidden as whole modules, and hiding 7 completes the editable set. The
    // setting folds back into mode 2, which needs no lists, so the leftover tab kinds 30 and 31 go
    // too.
    last = D::BuildPrivacyAfterCollectionLocalChange(7, 2, std::nullopt);
    EXPECT_EQ(last->privacy_mode, 2);
    EXPECT_TRUE(last->hidden_collection_id.empty());
    EXPECT_TRUE(last->hidden_tab_type_ids.empty());
}

}  // namespace

}  // namespace universal_collection_data_set_test
