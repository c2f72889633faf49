// The collection book's hero cards: what each card offers (not owned, owned, a grade to claim) as grades and claims
// move, and the order the hero tab lists an element in.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/social/collections/CollectionsInstall.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/screens/PageCollection.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace collection_book_test {

using namespace features;
using engine::Json;
using foundation::Attribute;
using foundation::Role;
using State = SlotCollectionHeroCard::State;

namespace {

// Fire heroes 1 to 5 in the table's order with roles Supporter, Tanker, Supporter, RangeDealer, Tanker; hero 6 is
// fire too but its management row is inactive, hero 7 is water.
const char* kTables = R"({"hero_model_set":{
  "grade_effect_model":[],"hero_reveal_model":[],
  "hero_model":[{"id":1,"role":"Supporter","attribute":"Fire","base_grade":1},
                {"id":2,"role":"Tanker","attribute":"Fire","base_grade":1},
                {"id":3,"role":"Supporter","attribute":"Fire","base_grade":1},
                {"id":4,"role":"RangeDealer","attribute":"Fire","base_grade":1},
                {"id":5,"role":"Tanker","attribute":"Fire","base_grade":1},
                {"id":6,"role":"Tanker","attribute":"Fire","base_grade":1},
                {"id":7,"role":"Tanker","attribute":"Water","base_grade":1}],
  "hero_grade_model":[{"grade":1},{"grade":2},{"grade":3},{"grade":4},{"grade":5}],
  "hero_promote_model":[],"hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],
  "hero_awake_model":[{"awake":0}],"hero_convert_model":[],"hero_convert_awaken_stone_model":[],
  "hero_skin_model":[],
  "hero_manage_model":[{"hero_id":1,"is_active":true},{"hero_id":2,"is_active":true},{"hero_id":3,"is_active":true},
                       {"hero_id":4,"is_active":true},{"hero_id":5,"is_active":true},{"hero_id":6,"is_active":false},
                       {"hero_id":7,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})";

void loadHeroes() {
    HeroDataSet::initModel(Json::parse(kTables));
    CollectionDataSet::InitHeroListDic();
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[
        {"hero_id":1,"level":1,"grade":5,"collection_grade":3,"awake":0,"skin_list":"0","battle_power":"0"},
        {"hero_id":2,"level":1,"grade":2,"collection_grade":2,"awake":0,"skin_list":"0","battle_power":"0"},
        {"hero_id":3,"level":1,"grade":0,"collection_grade":0,"awake":0,"skin_list":"0","battle_power":"0"},
        {"hero_id":6,"level":1,"grade":3,"collection_grade":0,"awake":0,"skin_list":"0","battle_power":"0"}]})"));
}

class CollectionBookTest : public ::testing::Test {
protected:
    void SetUp() override { loadHeroes(); }
    static void claimed(int heroId, int grade) {
        auto hero = HeroDataSet::getHero(heroId);
        hero->collection_grade = grade;
        HeroDataSet::updateHero(hero);
    }
};

/// The hero tab built from its layout over the same tables.
class CollectionBookTabTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        installHeroes();
        installCollections();
        engine::Sprites::setResolver(testing_support::anySprite);
        testing_support::loadRepositoryLayouts();
        loadHeroes();
    }
    void TearDown() override {
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(CollectionBookTest, ACardOffersEachReachedGradeInTurnAndNothingToHeroesNotActive) {
    struct Case {
        int heroId;
        State state;
        const char* why;
    } cases[] = {{1, State::CanClaim, "grade 5 with grade 3 claimed"},
                 {2, State::Owned, "every grade claimed"},
                 {3, State::NotOwned, "a hero at grade 0 is not had"},
                 {4, State::NotOwned, "never owned"},
                 {6, State::NotOwned, "owned, but its management row is inactive"}};
    for (auto& c : cases) EXPECT_EQ(SlotCollectionHeroCard::StateOf(c.heroId), c.state) << c.why;

    // Grade 4 claimed: grade 5 is still waiting; once it is claimed too, nothing is.
    claimed(1, 4);
    EXPECT_EQ(SlotCollectionHeroCard::StateOf(1), State::CanClaim);
    EXPECT_TRUE(HeroDataSet::CanCollectionRewardAttribute(Attribute::Fire));
    claimed(1, 5);
    EXPECT_EQ(SlotCollectionHeroCard::StateOf(1), State::Owned);
    EXPECT_FALSE(HeroDataSet::CanCollectionRewardAttribute(Attribute::Fire)) << "the element's dot goes out";
}

TEST_F(CollectionBookTest, AnElementIsListedByRoleKeepingTheTablesOrderWithinARole) {
    std::vector<int> ids;
    for (auto& model : UICollectionBase::HeroesOf(Attribute::Fire)) ids.push_back(model->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 4, 1, 3})) << "tanks, ranged, supports; the inactive hero is left out";
    EXPECT_EQ(UICollectionBase::HeroesOf(Attribute::Water).size(), 1u);
}

// Every role keeps its group in the tab, with the cards of its heroes of the element shown; a role the element has
// no hero of shows its group with no card.
TEST_F(CollectionBookTabTest, ARoleWithoutHeroesOfTheElementStillShowsItsGroup) {
    expectErrors();  // the heroes' portraits are not loaded here
    auto canvas = testing_support::makeUiCanvas();
    auto* tab = engine::Layouts::open<UICollectionBase>("Collection/UI-CollectionBase", canvas.get());
    ASSERT_NE(tab, nullptr);
    tab->OnCreate();
    tab->OnActivate();
    frames(2);
    struct Case {
        Attribute element;
        std::vector<size_t> cards;  // tanks, melee, ranged, supports
    } cases[] = {{Attribute::Fire, {2, 0, 1, 2}}, {Attribute::Water, {1, 0, 0, 0}}, {Attribute::Wind, {0, 0, 0, 0}}};
    for (auto& c : cases) {
        tab->OnChangeAttribute(c.element, true);
        ASSERT_EQ(tab->_groupSlotArr.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            auto& group = tab->_groupSlotArr[static_cast<long long>(i)];
            EXPECT_EQ(group.role(), static_cast<Role>(i));
            EXPECT_EQ(group.slots().size(), c.cards[i]) << "element " << static_cast<int>(c.element) << ", role " << i;
            EXPECT_TRUE(group.gameObject().activeSelf()) << "element " << static_cast<int>(c.element) << ", role " << i;
        }
    }
    tab->OnDeactivate();
}

// A claim shows its effect; one still playing from the claim before plays on to its own end rather than starting
// over. The relationship row's next level shows its experience as a bare number beside the heart.
TEST_F(CollectionBookTabTest, AClaimShowsItsEffectAndAnEffectStillPlayingIsNotStartedAgain) {
    expectErrors();  // the heroes' portraits are not loaded here
    CollectionDataSet::initModel(Json::parse(R"({"collection_model_set":{
        "collection_hero_model":[{"hero_grade":4,"reward_value":10}],"collection_equipment_data_model":[],
        "relationship_model":[{"id":1,"value_per_level":0.01,"target_id_list":"1 2","stat_type":"Atk"}],
        "relationship_level_model":[{"level":1,"reward_value":5,"exp_reward_2":20}]}})"));
    CollectionDataSet::SetPlayerRelationship(Json::parse(R"([{"relationship_id":1,"level":0,"available_level":1}])"));
    auto canvas = testing_support::makeUiCanvas();
    auto* card = engine::Layouts::open<SlotCollectionHeroCard>("Collection/Slot-CollectionHeroCard", canvas.get());
    auto* row = engine::Layouts::open<SlotRelationshipList>("Relationship/Slot-RelationshipList", canvas.get());
    ASSERT_NE(card, nullptr);
    ASSERT_NE(row, nullptr);
    card->OnActivate(*SlotCollectionHeroCard::makeParam(1, nullptr));
    row->OnActivate(*SlotRelationshipList::MakeParam(1));
    EXPECT_EQ(row->Text_ExpEnum->text(), "20");
    struct Case {
        const char* what;
        std::function<void()> claim;
        engine::GameObject* effect;
    } cases[] = {{"hero card", [&] { card->AfterReward(); }, card->_rewardEffect.get()},
                 {"relationship row", [&] { row->AfterClaim(); }, row->_fxObject.get()}};
    for (auto& c : cases) {
        c.claim();
        EXPECT_TRUE(c.effect->activeSelf()) << c.what;
        frames(60);
        c.claim();
        frames(18);
        EXPECT_FALSE(c.effect->activeSelf()) << c.what << ": the second claim started the effect over";
    }
    CollectionDataSet::reset();
}

}  // namespace collection_book_test
