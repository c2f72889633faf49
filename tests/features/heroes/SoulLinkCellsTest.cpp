#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/soul_link/ObjHeroListSoulLink.h"
#include "features/heroes/screens/soul_link/PageSoulLink.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace soul_link_cells_test {

using namespace features;
using engine::Json;
using State = SlotSoulLinkMember::SlotState;
using Cell = PageSoulLink::Cell;

namespace {

// Four heroes: 31 (fire tank), 32 (water tank, awakened), 33 (fire supporter), 34 (fire tank at level 1); member
// slots 2 to start and 8 to buy.
const char* kTables = R"({"hero_model_set":{
  "grade_effect_model":[],"hero_reveal_model":[],
  "hero_model":[{"id":31,"role":"Tanker","attribute":"Fire"},{"id":32,"role":"Tanker","attribute":"Water"},
                {"id":33,"role":"Supporter","attribute":"Fire"},{"id":34,"role":"Tanker","attribute":"Fire"}],
  "hero_grade_model":[{"grade":1}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
  "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
  "hero_convert_awaken_stone_model":[],"hero_skin_model":[],
  "hero_manage_model":[{"hero_id":31,"is_active":true},{"hero_id":32,"is_active":true},
                       {"hero_id":33,"is_active":true},{"hero_id":34,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10",
  "soul_link_const":{"default_count":2,"add_member_count":8,"default_origin_count":2}}})";

std::string hero(int id, int level, int awake) {
    return "{\"hero_id\":" + std::to_string(id) + ",\"level\":" + std::to_string(level) +
           ",\"grade\":1,\"awake\":" + std::to_string(awake) + ",\"battle_power\":\"0\"}";
}

class SoulLinkCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::FeatureTypeManager::clear();
        HeroDataSet::initModel(Json::parse(kTables));
        HeroDataSet::setHeroList(Json::parse("{\"hero\":[" + hero(31, 50, 0) + "," + hero(32, 40, 2) + "," +
                                             hero(33, 60, 0) + "," + hero(34, 1, 0) + "]}"));
        // The server clock is set here, so that a clock another test left behind cannot shift the waits.
        foundation::TimeControl::setServerTime(1'800'000'000);
        now = foundation::TimeControl::getCurrentServerTime();
    }
    // The player's bought slots and member records ("idx hero wait" triples, the wait in seconds from now).
    void link(int bought, std::initializer_list<std::tuple<int, int, int>> records, const char* origins = "0 0") {
        HeroDataSet::SetPlayerSoulLink(Json::parse("{\"add_member_count\":" + std::to_string(bought) +
                                                   ",\"link_level\":7,\"origin_list\":\"" + origins + "\"}"));
        std::string list;
        for (auto [idx, heroId, wait] : records)
            list += std::string(list.empty() ? "" : ",") + "{\"idx\":" + std::to_string(idx) +
                    ",\"hero_id\":" + std::to_string(heroId) + ",\"can_link_at\":" + std::to_string(now + wait) + "}";
        HeroDataSet::SetPlayerSoulLinkMember(Json::parse("[" + list + "]"));
    }
    static std::vector<Cell> heroCells(std::vector<Cell> cells) {
        std::erase_if(cells, [](const Cell& c) { return c.state == State::CanUnlock || c.state == State::Lock; });
        return cells;
    }
    int64_t now = 0;
};

// The plain order walks the slots by index; the other orders put linked heroes first, then free slots, then
// waiting ones.
TEST_F(SoulLinkCellsTest, EachOrderPlacesFilledFreeAndWaitingSlots) {
    link(2, {{0, 31, 0}, {2, 0, 300}});
    EXPECT_EQ(
        heroCells(PageSoulLink::MemberCells(SoulLinkSortType::Normal)),
        (std::vector<Cell>{{State::Fill, 31, 0}, {State::Empty, 0, 1}, {State::CoolTime, 0, 2}, {State::Empty, 0, 3}}));
    link(2, {{0, 31, 0}, {2, 0, 300}, {1, 0, -10}});
    EXPECT_EQ(
        heroCells(PageSoulLink::MemberCells(SoulLinkSortType::Attribute)),
        (std::vector<Cell>{{State::Fill, 31, 0}, {State::Empty, 0, 1}, {State::Empty, 0, 3}, {State::CoolTime, 0, 2}}));
    // Two waits: the one that ends first comes first.
    link(2, {{0, 0, 500}, {1, 0, 100}});
    EXPECT_EQ(heroCells(PageSoulLink::MemberCells(SoulLinkSortType::Role)),
              (std::vector<Cell>{
                  {State::Empty, 0, 2}, {State::Empty, 0, 3}, {State::CoolTime, 0, 1}, {State::CoolTime, 0, 0}}));
}

// Linked heroes by element (or role), then awakening, highest first, then the other key and the id.
TEST_F(SoulLinkCellsTest, LinkedHeroesAreSortedByElementOrRoleThenAwakening) {
    link(2, {{0, 33, 0}, {1, 32, 0}, {2, 31, 0}, {3, 34, 0}});
    auto ids = [](SoulLinkSortType sort) {
        std::vector<int> out;
        for (auto& c : heroCells(PageSoulLink::MemberCells(sort))) out.push_back(c.heroId);
        return out;
    };
    EXPECT_EQ(ids(SoulLinkSortType::Attribute), (std::vector<int>{31, 34, 33, 32}));
    EXPECT_EQ(ids(SoulLinkSortType::Role), (std::vector<int>{32, 31, 34, 33}));
}

// After the slots come one slot to buy and the locked ones up to the cap; none once all are bought.
TEST_F(SoulLinkCellsTest, PurchaseCellsFollowUpToTheCap) {
    struct Case {
        int bought, canUnlock, locked;
    } cases[] = {{5, 1, 2}, {7, 1, 0}, {8, 0, 0}};
    for (auto c : cases) {
        link(c.bought, {});
        int unlock = 0, locked = 0;
        for (auto& cell : PageSoulLink::MemberCells(SoulLinkSortType::Normal)) {
            unlock += cell.state == State::CanUnlock;
            locked += cell.state == State::Lock;
        }
        EXPECT_EQ(unlock, c.canUnlock) << c.bought;
        EXPECT_EQ(locked, c.locked) << c.bought;
    }
}

// A wait with less than a whole second left counts as over, as its countdown shows 00:00:00; two seconds is not.
TEST_F(SoulLinkCellsTest, AWaitWithNoWholeSecondLeftIsOver) {
    link(0, {{0, 0, 0}, {1, 0, 2}});
    EXPECT_EQ(HeroDataSet::GetPlayerSoulLinkMember(0)->State(), SoulLinkSlotState::Empty);
    EXPECT_EQ(HeroDataSet::GetPlayerSoulLinkMember(1)->State(), SoulLinkSlotState::CoolTime);
}

// A reply whose soul-link keys are damaged into another kind of value changes nothing: the link keeps its level and
// origins, the member slots their heroes.
TEST_F(SoulLinkCellsTest, ASoulLinkKeyOfAnotherKindChangesNothing) {
    link(2, {{0, 32, 0}}, "31 0");
    for (const char* damaged : {"5", "\"31 0\"", "true", "[]"}) {
        HeroDataSet::SetPlayerSoulLink(Json::parse(damaged));
        auto kept = HeroDataSet::GetPlayerSoulLink();
        ASSERT_TRUE(kept) << damaged;
        EXPECT_EQ(kept->link_level, 7) << damaged;
        EXPECT_EQ(kept->originList, (std::vector<int>{31, 0})) << damaged;
    }
    for (const char* damaged : {"5", "\"x\"", "false"}) {
        HeroDataSet::SetPlayerSoulLinkMember(Json::parse(damaged));
        auto slot = HeroDataSet::GetPlayerSoulLinkMember(0);
        ASSERT_TRUE(slot) << damaged;
        EXPECT_EQ(slot->hero_id, 32) << damaged;
        EXPECT_TRUE(HeroDataSet::isSoulLinkMember(32)) << damaged;
    }
}

// The picker's hero order hands the hero page only owned heroes; a member picker never offers origin heroes.
TEST_F(SoulLinkCellsTest, ThePickerListsOnlyOwnedHeroesAndNoOriginHeroesForMembers) {
    link(2, {{0, 32, 0}}, "31 0");
    // The slot's own hero first, then the owned heroes by level, highest first.
    EXPECT_EQ(ObjHeroListSoulLink::HeroOrder(true, 0), (std::vector<int>{31, 33, 32, 34}));
    std::vector<int> members;
    for (auto& c : ObjHeroListSoulLink::Cards(false, 1)) {
        EXPECT_NE(c.heroId, 31);
        members.push_back(c.heroId);
    }
    EXPECT_EQ(members.back(), 32);  // the member comes last, marked
    auto origin = ObjHeroListSoulLink::Cards(true, 0);
    ASSERT_FALSE(origin.empty());
    EXPECT_TRUE(origin.front().isEqual);
    EXPECT_EQ(origin.front().heroId, 31);
}

}  // namespace

class SoulLinkSlotTest : public testing_support::EngineTest {};

// An origin slot of the soul link names its hero's level as the figure stands, not grouped.
TEST_F(SoulLinkSlotTest, AnOriginSlotNamesItsHerosLevelAsItStands) {
    expectErrors();  // the test draws no art
    installKit();
    installHeroes();
    foundation::Locale::localeDataSet("COMMON.LEVEL||Lv.{0}");
    HeroDataSet::initModel(Json::parse(kTables));
    HeroDataSet::setHeroList(Json::parse("{\"hero\":[" + hero(31, 1234, 0) + "]}"));
    HeroDataSet::SetPlayerSoulLink(Json::parse(R"({"add_member_count":0,"link_level":7,"origin_list":"31 0"})"));
    auto canvas = testing_support::makeUiCanvas();
    auto* root = engine::Layouts::loadText("probe-soul-link-slot.xml",
                                           R"(<use layout="heroes/Slot-SoulLinkPartyEdit"/>)", canvas.get());
    auto* slot = root ? root->getComponentInChildren<SlotSoulLinkPartyEdit>(true) : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate(0);
    slot->Build(31);
    EXPECT_EQ(slot->_levelText->text(), "Lv.1234");
    foundation::Locale::clear();
}

// The captain's figure shows as its loading shows it: the page hides it while it loads and takes the loading mark
// away when the load ends, and a figure that did not load never shows.
TEST_F(SoulLinkSlotTest, TheCaptainsFigureShowsOnlyOnceItHasLoaded) {
    expectErrors();  // the test draws no art
    installKit();
    installHeroes();
    auto canvas = testing_support::makeUiCanvas();
    auto* root =
        engine::Layouts::loadText("probe-soul-link-page.xml", R"(<use layout="heroes/Page-SoulLink"/>)", canvas.get());
    auto* page = root ? root->getComponentInChildren<PageSoulLink>(true) : nullptr;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->_captainSD);
    page->_captainSD->gameObject().setActive(true);
    page->BuildCaptain();
    EXPECT_FALSE(page->_captainSD->gameObject().activeSelf());
    frames(3);
    EXPECT_FALSE(page->_loadingObj->activeSelf()) << "the load ended";
    EXPECT_FALSE(page->_captainSD->gameObject().activeSelf()) << "the figure did not load";
}

}  // namespace soul_link_cells_test
