// The collection's tables and the player's relationships and pass: what a table load keeps and forgets, the
// combined relationship bonus in single precision, account levels and the abyss floors they open, and when a pass
// content still holds a reward.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "app/StartupTables.h"

#include "features/gear/data/EquipmentDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/screens/PopupRelationshipPass.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "features/startup/logic/StartFlowLogin.h"

namespace collection_data_test {

using namespace features;
using engine::Json;
using D = CollectionDataSet;
using foundation::StatType;
using Target = foundation::ResultItem::Target;

namespace {

/// Relationships 1 and 2 raise attack (two blanks between two of 1's heroes), 3 raises defence with five heroes;
/// account levels 1, 2 and 3 at 0, 100 and 250 experience, the first two restricted; pass content 1 has levels 1
/// to 3 at account levels 2, 4 and 6 (level 2 twice: the later row holds), content 2 one level.
const char* kTables = R"({"collection_model_set":{
  "collection_hero_model":[{"hero_grade":1,"reward_value":10}],
  "collection_equipment_data_model":[
    {"id":11,"tier":1,"value":0.01,"count_per_level":5,"equip_part":"Weapon","rarity":"Rare","stat_type":"Atk"},
    {"id":12,"tier":1,"value":0.02,"count_per_level":5,"equip_part":"armor","rarity":"Epic","stat_type":"Def"}],
  "relationship_model":[
    {"id":1,"value_per_level":0.02,"target_id_list":"4  7","stat_type":"Atk"},
    {"id":2,"value_per_level":0.01,"target_id_list":"1 2 3","stat_type":"Atk"},
    {"id":3,"value_per_level":0.05,"target_id_list":"1 2 3 4 5","stat_type":"Def"}],
  "relationship_level_model":[{"level":1,"reward_value":5,"exp_reward_2":20,"exp_reward_3":30,"exp_reward_4":40}],
  "relationship_exp":"not a table",
  "relationship_exp_model":[
    {"relationship_level":1,"layers_unlocked":100,"exp_restricted":0,"if_restricted":1},
    {"relationship_level":2,"layers_unlocked":200,"exp_restricted":100,"if_restricted":1},
    {"relationship_level":3,"layers_unlocked":0,"exp_restricted":250,"if_restricted":0}],
  "relationship_pass_model":[
    {"content_id":1,"level":1,"relationship_exp":2,"mail_id":77,"base_reward_type_1":"Cash","base_reward_value_1":5,
     "base_reward_type_2":"None","base_reward_value_2":9,"base_reward_type_3":"Cash","base_reward_value_3":0},
    {"content_id":1,"level":2,"relationship_exp":99},
    {"content_id":1,"level":2,"relationship_exp":4},
    {"content_id":1,"level":3,"relationship_exp":6},
    {"content_id":2,"level":1,"relationship_exp":1}]}})";

// CollectionDataSet and EquipmentDataSet are reached through static calls, so what one test stores
// would still be there for the next. This fixture clears them around each test and loads kTables
// first, so a test starts with the rows in place and no player state.
class CollectionDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the load. initModel alone drops the relationships and the
        // account state but keeps the player's pass records, as the reload test below shows, so a
        // pass left by an earlier test would survive it.
        D::reset();
        D::initModel(Json::parse(kTables));
    }
    void TearDown() override {
        D::reset();
        // SetUp leaves this set alone, so the equipment collections a test stores have to be
        // dropped here.
        EquipmentDataSet::reset();
    }
    // Goes through the Json overload, which takes a list or a single object and rebuilds the stat
    // bonus. The overload taking a finished record does not rebuild it.
    static void own(const char* json) { D::SetPlayerRelationship(Json::parse(json)); }
    static void state(const char* json) { D::SetPlayerRelationshipExp(Json::parse(json)); }
    // Builds a record that is never stored in the data set. Its reward checks still depend on the
    // loaded tables, because the record itself only carries a content id and the levels claimed.
    static Ref<PlayerRelationshipPass> pass(const char* json) {
        return Bean::makeBean<PlayerRelationshipPass>(Json::parse(json));
    }
};

// Each check pairs with an irregularity planted in kTables: a doubled blank, a lower-case part
// name, a table that is a string, a repeated row and half-filled reward slots.
TEST_F(CollectionDataTest, TablesReadTheirHandParsedKeysAndTheLaterPassRowWins) {
    EXPECT_EQ(D::getRelationshipModel(1)->targetIdList, (std::vector<int>{4, 7})) << "an empty piece is skipped";
    EXPECT_EQ(D::getRelationshipModel(3)->statType, StatType::Def);
    EXPECT_EQ(D::getEquipmentCollectionModel(12)->equipPart, EquipPart::Armor) << "names match without case";
    EXPECT_EQ(D::getRelationshipExpModelList().size(), 3u)
        << "the second table name is taken when the first is no list";
    // Content 1 has two rows for level 2, asking 99 and then 4. Keeping the first would put level
    // 2 out of reach, since level 3 asks only 6.
    EXPECT_EQ(D::getRelationshipPassModel(1, 2)->relationship_exp, 4);
    // Content 1 has four rows but three distinct levels, so the repeated level 2 counts once.
    EXPECT_EQ(D::RelationshipPassLevelCount(), 3);
    EXPECT_EQ(D::GetRelationshipPassMailId(1), 77);
    // Of the three base slots, the first (Cash, 5) counts. The second has an amount of 9 but the
    // target None, and the third is Cash with an amount of 0.
    EXPECT_EQ(D::getRelationshipPassModel(1, 1)->GetBaseRewardList().size(), 1u)
        << "a slot without a target or without an amount is no reward";
    // The row has reward columns for 2, 3 and 4 only; a count without a column gives 0 instead of
    // failing.
    EXPECT_EQ(D::getRelationshipLevelModel(1)->GetExpReward(5), 0);
    // The first argument picks the column and the second the level, so 3 and 1 read exp_reward_3
    // of level 1. It is not a relationship id: relationship 3 has five heroes, and a count of five
    // would give 0.
    EXPECT_EQ(D::GetRelationshipExpReward(3, 1), 30);
}

// Relationships of one stat multiply as factors of 1 + level * value_per_level, and 1 is taken off
// at the end. The result is kept between calls, so when it is rebuilt matters as much as how.
TEST_F(CollectionDataTest, TheBonusMultipliesInSinglePrecisionAndOnlyBatchStoresRebuildIt) {
    own(R"([{"relationship_id":1,"level":2,"available_level":2},{"relationship_id":2,"level":10,"available_level":10},
            {"relationship_id":3,"level":0,"available_level":1}])");
    // Relationship 1 gives 1 + 2 * 0.02 = 1.04 and relationship 2 gives 1 + 10 * 0.01 = 1.10;
    // their product less 1 is 0.144. The exact comparison is deliberate: working in double and
    // rounding at the end would give 0.144f, a different float, and fail here.
    EXPECT_EQ(D::GetRelationStatBonus(StatType::Atk), 0.14399993f);
    EXPECT_EQ(D::GetRelationStatBonus(StatType::Def), 0.0f) << "level 0 gives its stat an entry worth nothing";
    EXPECT_EQ(D::GetRelationStatBonus(StatType::MaxHp), 0.0f);
    // Relationship 3 is at level 0 with level 1 available, which is enough for a reward to be
    // waiting.
    EXPECT_TRUE(D::CanRewardRelationship());

    D::SetPlayerRelationship(Bean::makeBean<PlayerRelationship>(Json::parse(R"({"relationship_id":1,"level":5})")));
    EXPECT_EQ(D::GetRelationStatBonus(StatType::Atk), 0.14399993f) << "one record alone waits for the next batch";
    // A single object counts as a batch too. It merges with the stored records and rebuilds the
    // bonus from all of them, so the level 5 set above now shows: 1.10 * 1.10 - 1 = 0.21. Had it
    // replaced the list, attack would have fallen to 0.
    D::SetPlayerRelationship(Json::parse(R"({"relationship_id":3,"level":1,"available_level":1})"));
    EXPECT_NEAR(D::GetRelationStatBonus(StatType::Atk), 0.21f, 1e-6);
    EXPECT_NEAR(D::GetRelationStatBonus(StatType::Def), 0.05f, 1e-6);
    // Relationship 3 has now caught up with its available level, and no other record is behind its
    // own.
    EXPECT_FALSE(D::CanRewardRelationship());
}

// The login object carries two lists that disagree, one naming relationship 2 and the other
// relationship 1, so the result shows which was read and that they are not merged.
TEST_F(CollectionDataTest, ALoginObjectPrefersItsNamedListAndAReloadForgetsRelationshipsButNotThePass) {
    D::SetPlayerRelationshipLogin(Json::parse(R"({
        "player_relationship_list":[{"relationship_id":2,"level":3,"available_level":3}],
        "list":[{"relationship_id":1,"level":1}],
        "player_relationship_exp":{"relationship_level":2,"max_challenge_floor":120,"if_restricted":1}})"));
    EXPECT_EQ(D::getPlayerRelationshipList().size(), 1u);
    EXPECT_NE(D::getPlayerRelationship(2), nullptr);
    EXPECT_EQ(D::GetRelationshipLevel(), 2);
    // Stored before the reload so that the checks after it can tell state that is forgotten from
    // state that is kept.
    D::SetPlayerRelationshipPassList(Json::parse(R"([{"content_id":1,"base_level":1}])"));

    D::initModel(Json::parse(kTables));
    EXPECT_TRUE(D::getPlayerRelationshipList().empty());
    EXPECT_EQ(D::GetPlayerRelationshipExp(), nullptr);
    // The kept bonus has to go with the records it was worked out from; otherwise the 0.03 of
    // relationship 2 would still be counted.
    EXPECT_EQ(D::GetRelationStatBonus(StatType::Atk), 0.0f);
    ASSERT_NE(D::GetPlayerRelationshipPass(1), nullptr);
    EXPECT_EQ(D::GetPlayerRelationshipPass(1)->base_level, 1);
}

// The sign-in takes the pass icon flag whenever it sends one, as the page reply does, whatever form it writes it in,
// and keeps it when it sends none.
TEST_F(CollectionDataTest, TheSignInTakesThePassIconFlagWheneverItIsSent) {
    // The sign-in handlers live in a shared list that starts without the rows this test needs, so
    // they are installed here and cleared at the end.
    app::installPlayerMainRows();
    const startup::StartFlowLogin::PlayerMainRow* signIn = nullptr;
    for (auto& row : startup::StartFlowLogin::playerMainRows())
        if (std::strncmp(row.reads, "player_relationship,", 20) == 0) signIn = &row;
    ASSERT_NE(signIn, nullptr);
    signIn->apply(Json::parse(R"({"relationship_pass_icon_visible":1})"));
    EXPECT_TRUE(D::IsRelationshipPassIconVisible());
    signIn->apply(Json::parse(R"({"player_relationship_pass":[]})"));
    EXPECT_TRUE(D::IsRelationshipPassIconVisible()) << "a sign-in without the flag keeps it";
    signIn->apply(Json::parse(R"({"relationship_pass_icon_visible":false})"));
    EXPECT_FALSE(D::IsRelationshipPassIconVisible());
    // signIn points into this list, so it must not be used once the list is cleared.
    startup::StartFlowLogin::playerMainRows().clear();
}

TEST_F(CollectionDataTest, AccountLevelsAndTheAbyssFloorsTheyOpen) {
    // The account level is that of the highest row whose exp_restricted has been reached: 99 is
    // still level 1, 100 is already level 2, and anything past 250 stays at the last level, 3.
    struct Case {
        int exp, level;
    } levels[] = {{0, 1}, {99, 1}, {100, 2}, {249, 2}, {10000, 3}};
    for (auto c : levels) EXPECT_EQ(D::GetRelationshipLevelByExp(c.exp), c.level) << c.exp;
    // A floor needs the first restricted level whose layers_unlocked covers it: 150 is past level
    // 1's 100 and within level 2's 200, which is itself included. Floor 250 is past both, so it
    // needs the first unrestricted level, 3. Floor 0 needs none.
    struct Floor {
        int floor, level;
    } floors[] = {{0, 0}, {150, 2}, {200, 2}, {250, 3}};
    for (auto f : floors) EXPECT_EQ(D::GetRequiredRelationshipLevelForAbyssFloor(f.floor), f.level) << f.floor;
    EXPECT_EQ(D::GetMaxRestrictedLayersUnlocked(), 200);

    EXPECT_FALSE(D::IsAbyssFloorRelationshipLocked(99999)) << "no state, no cap";
    EXPECT_EQ(D::GetAbyssRelationshipUnlockedMaxFloor(), INT_MAX);
    // The cap comes from the player's own max_challenge_floor, 120, and not from the 200 that the
    // table gives level 2. The cap itself is still open; the first locked floor is 121.
    state(R"({"relationship_level":2,"max_challenge_floor":120,"if_restricted":1})");
    EXPECT_FALSE(D::IsAbyssFloorRelationshipLocked(120));
    EXPECT_TRUE(D::IsAbyssFloorRelationshipLocked(121));
    EXPECT_TRUE(D::IsAbyssPageRelationshipLocked(121));
    // A negative cap switches the restriction off even though if_restricted is still 1, so the
    // floor that was locked a moment ago opens.
    state(R"({"relationship_level":2,"max_challenge_floor":-1,"if_restricted":1})");
    EXPECT_FALSE(D::IsAbyssRelationshipRestrictionActive());
    EXPECT_FALSE(D::IsAbyssFloorRelationshipLocked(121));
}

TEST_F(CollectionDataTest, AFloorBeyondEveryRestrictedRowWithoutAnOpenLevelNeedsTheLastRestrictedOne) {
    // This load replaces the fixture's tables. No row here is unrestricted, so there is no open
    // level to fall back on, and the rows come under relationship_exp, the name tried first.
    D::initModel(Json::parse(R"({"collection_model_set":{"collection_hero_model":[],
        "collection_equipment_data_model":[],"relationship_model":[],"relationship_level_model":[],
        "relationship_exp":[{"relationship_level":1,"layers_unlocked":100,"exp_restricted":0,"if_restricted":1},
                            {"relationship_level":2,"layers_unlocked":200,"exp_restricted":100,"if_restricted":1}]}})"));
    EXPECT_EQ(D::GetRequiredRelationshipLevelForAbyssFloor(250), 2);
    EXPECT_EQ(D::RelationshipPassLevelCount(), 0);
    EXPECT_EQ(D::GetRelationshipPassContentIdByRelationshipLevel(5), 5) << "no rows: one level a content";
}

// A level counts when it is the next unclaimed one on its track and the account level meets its
// requirement: 2, 4 and 6 for content 1. The gold track is looked at only if is_gold is set. In
// the fourth case the base track is finished, but gold level 2 opens at 4, so a reward is left;
// the fifth has the same claims without gold and has none, even at level 9.
TEST_F(CollectionDataTest, APassContentHoldsARewardWhileAnOpenedLevelIsUnclaimedOnATrackThePlayerHas) {
    struct Case {
        const char* record;
        int level;
        bool can;
    } cases[] = {
        {R"({"content_id":1,"base_level":0})", 1, false},  // below every requirement
        {R"({"content_id":1,"base_level":0})", 2, true},
        {R"({"content_id":1,"base_level":1})", 3, false},  // level 2 opens at 4
        {R"({"content_id":1,"base_level":3,"gold_level":1,"is_gold":true})", 4, true},
        {R"({"content_id":1,"base_level":3,"gold_level":1,"is_gold":false})", 9, false},
        {R"({"content_id":3})", 9, false},  // a content without rows
    };
    for (auto& c : cases) EXPECT_EQ(pass(c.record)->CanGetReward(c.level), c.can) << c.record << " at " << c.level;
}

TEST_F(CollectionDataTest, PassRepliesReplaceWhatTheyCarryAndAServerFlagOutranksTheLocalOne) {
    // Set beforehand so that the page reply, which has no icon flag, has something to keep.
    D::SetRelationshipPassIconVisible(true);
    D::SetRelationshipPassPage(Json::parse(R"({"player_relationship_pass":[{"content_id":2,"base_level":0}],
        "player_relationship_exp":{"relationship_level":3},
        "relationship_pass_purchase_state":{"stages":[{"content_id":2,"can_buy_single":true,"shop_id":900}]},
        "rexp_backfilled":1})"));
    EXPECT_TRUE(D::IsRelationshipPassIconVisible()) << "an absent flag keeps the icon";
    EXPECT_TRUE(D::IsRelationshipPassReexpBackfilled());
    ASSERT_NE(D::GetRelationshipPassPurchaseState(), nullptr);
    EXPECT_EQ(D::GetRelationshipPassPurchaseState()->GetStage(2)->shop_id, 900);
    EXPECT_EQ(D::GetRelationshipPassPurchaseState()->GetStage(1), nullptr);
    // Content 2 asks account level 1 for its only level. The page set the account level to 3 and
    // nothing is claimed, so its base reward is waiting.
    EXPECT_TRUE(D::CanGetRelationshipPassReward());
    // The reward above is still unclaimed, so the local answer would be true; the server's false
    // is taken all the same. A reply without the flag leaves that answer standing, and only the
    // explicit local refresh works it out again.
    D::SetRelationshipPassClear(Json::parse(R"({"has_relationship_pass_clear":false})"));
    EXPECT_FALSE(D::HasRelationshipPassClear());
    D::SetRelationshipPassClear(Json::parse(R"({"other":1})"));
    EXPECT_FALSE(D::HasRelationshipPassClear());
    D::RefreshRelationshipPassClearLocal();
    EXPECT_TRUE(D::HasRelationshipPassClear());

    D::SetRelationshipPassPage(Json::parse(R"({})"));
    EXPECT_EQ(D::GetRelationshipPassPurchaseState(), nullptr) << "a page without an offer clears it";
    // The purchase state is cleared by its absence, but the account state is not: level 3 from the
    // earlier page stays.
    EXPECT_EQ(D::GetRelationshipLevel(), 3);
}

TEST_F(CollectionDataTest, PassShopIdsAndRunningLevels) {
    EXPECT_EQ(D::GetRelationshipPassShopId(0), 0);
    // No shop id appears in the loaded tables or in any player state here, so this one does not
    // depend on either. Contents outside the known range give 0.
    EXPECT_EQ(D::GetRelationshipPassShopId(2), 664);
    EXPECT_EQ(D::GetRelationshipPassShopId(4), 0);
    EXPECT_EQ(D::GetRelationshipPassContentIdByRelationshipLevel(0), 0);
    // Running levels count on from one content to the next, three to a content here: level 4 is (4
    // - 1) / 3 + 1 = content 2, and (4 - 1) % 3 + 1 = level 1 within it. Level 0 belongs to no
    // content.
    EXPECT_EQ(D::GetRelationshipPassContentIdByRelationshipLevel(4), 2);
    EXPECT_EQ(D::GetRelationshipPassLevelInStage(4), 1);
}

// The player's records are kept in EquipmentDataSet while the rows they refer to come from
// CollectionDataSet, joined by collection_id. Both have to be filled for these checks.
TEST_F(CollectionDataTest, EquipmentCollectionsLevelAtTheirThresholdAndSumByTheirRowsStat) {
    EquipmentDataSet::SetEquipmentCollectionList(Json::parse(R"([
        {"collection_id":11,"level":2,"count":14},{"collection_id":12,"level":1,"count":10},
        {"collection_id":99,"level":3,"count":0}])"));
    // The next level needs (level + 1) * count_per_level pieces. Collection 11 at level 2 needs 15
    // and has 14; collection 12 at level 1 needs 10 and has exactly 10.
    EXPECT_FALSE(EquipmentDataSet::GetPlayerEquipmentCollection(11)->isCanLevelUp());
    EXPECT_TRUE(EquipmentDataSet::GetPlayerEquipmentCollection(12)->isCanLevelUp());
    EXPECT_FALSE(EquipmentDataSet::GetPlayerEquipmentCollection(99)->isCanLevelUp()) << "no row, no level-up";
    EXPECT_FALSE(EquipmentDataSet::CanCollectionLevelUpEquipPart(EquipPart::Weapon));
    EXPECT_TRUE(EquipmentDataSet::CanCollectionLevelUpEquipPart(EquipPart::Armor));
    // Each collection adds level * value to the stat named in its row: 2 * 0.01 for attack and 1 *
    // 0.02 for defence. Collection 99 has no row and adds nothing.
    EXPECT_NEAR(EquipmentDataSet::GetCollectionBonusStatValue(StatType::Atk).toDouble(), 0.02, 1e-6);
    EXPECT_NEAR(EquipmentDataSet::GetCollectionBonusStatValue(StatType::Def).toDouble(), 0.02, 1e-6);
    EXPECT_EQ(D::GetStatStr(EquipPart::NONE, BBNumber(1)), std::nullopt);
}

}  // namespace

namespace {

using Slot = SlotResultRewardRelationship;

TEST_F(CollectionDataTest, ARewardSlotIsLockedClaimableOrClaimedByItsTrackItsLevelAndTheAccountLevel) {
    // The repeated row again: its requirement is the later 4, which the cases below sit on or just
    // under.
    auto row = D::getRelationshipPassModel(1, 2);  // opens at account level 4
    // The cases hold raw pointers to this record, so it has to stay alive until the loop is done.
    // It has claimed base level 1 and gold level 2, so for this level 2 row the base reward is
    // open and the gold one is taken.
    auto record = pass(R"({"content_id":1,"base_level":1,"gold_level":2,"is_gold":true})");
    struct Case {
        const PlayerRelationshipPass* record;
        bool gold, bought;
        int level, mode;
    } cases[] = {
        {nullptr, false, false, 4, Slot::ModeClaimable},  // at the requirement
        {nullptr, false, false, 3, Slot::ModeLocked},     // one below it
        {nullptr, true, false, 9, Slot::ModeLocked},      // gold not bought, however far
        {record.get(), false, true, 4, Slot::ModeClaimable}, {record.get(), true, true, 9, Slot::ModeClaimed},
    };
    for (auto& c : cases)
        EXPECT_EQ(SlotRelationshipPassResultList::GetSlotModeIndex(*row, c.record, c.gold, c.bought, c.level), c.mode)
            << c.gold << " " << c.level;
    EXPECT_EQ(SlotRelationshipPassResultList::GetRewardSlot(*D::getRelationshipPassModel(1, 1), 0).amount, 5);
    // A slot index the row does not fill gives an empty reward with no target, so a caller can ask
    // for more slots than a row has.
    EXPECT_EQ(SlotRelationshipPassResultList::GetRewardSlot(*row, 5).target, Target::None);
}

// Relationships 1 and 2 share attack and 3 is alone on defence, so each expected list also shows
// that the other stat is left out.
TEST_F(CollectionDataTest, ThePageListsOneStatAtATimeThroughItsFilter) {
    own(R"([{"relationship_id":1,"level":10,"available_level":10},{"relationship_id":2,"level":9,"available_level":9},
            {"relationship_id":3,"level":0,"available_level":1}])");
    using F = RelationshipFilterType;
    EXPECT_EQ(PageRelationship::ListedRelationships(F::All, StatType::Atk), (std::vector<int>{1, 2}));
    // NotMax goes by the level itself and not by what is available: relationship 2 is listed at 9
    // although its available level is also 9, while relationship 1 at 10 is not.
    EXPECT_EQ(PageRelationship::ListedRelationships(F::NotMax, StatType::Atk), (std::vector<int>{2}));
    EXPECT_TRUE(PageRelationship::ListedRelationships(F::CanReceive, StatType::Atk).empty());
    // CanReceive wants a level below the available one. Only relationship 3, at 0 of 1, has that;
    // both attack relationships have caught up.
    EXPECT_EQ(PageRelationship::ListedRelationships(F::CanReceive, StatType::Def), (std::vector<int>{3}));
}

}  // namespace

}  // namespace collection_data_test
