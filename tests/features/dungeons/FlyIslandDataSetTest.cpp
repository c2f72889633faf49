// The fly island's tables and the player's state on it: weekdays, boss names, playable floors and the element bonus.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/TimeControl.h"

namespace fly_island_data_set_test {

using namespace features;
using engine::Json;

namespace {

// JSON tables go into the static data set, the player's state is laid over them, and the lookups
// and rules are then read back. The tables must be loaded before the player's state, because a
// load drops that state. There is no fixture here, so the test that sets the clock and the server
// time puts them back itself.
TEST(FlyIslandDataSetTest, WeekdaysFloorsAndTicketsReadAsPlayersSeeThem) {
    struct Case {
        const char* text;
        // Days count from Monday as 1 to Sunday as 7. Numbers outside that range, such as 0 and 8,
        // both read as Monday, and an empty text gives no days.
        std::vector<FlyIslandDay> days;
    } cases[] = {{"1 7", {FlyIslandDay::Monday, FlyIslandDay::Sunday}},
                 {"0 8", {FlyIslandDay::Monday, FlyIslandDay::Monday}},
                 {"2 6", {FlyIslandDay::Tuesday, FlyIslandDay::Saturday}},
                 {"", {}}};
    for (auto& c : cases) EXPECT_EQ(FlyIslandModel::parseDays(c.text), c.days) << c.text;
    auto days = foundation::Bean::makeBean<FlyIslandModel>(Json::parse(R"({"id":2,"enter_day":"7 3"})"));
    EXPECT_EQ(days->getEnterDayStr(), "COMMON.D_7 COMMON.D_3") << "the short names, Sunday's the seventh";

    FlyIslandDataSet::initModel(Json::parse(R"({"fly_island_model_set":{
        "fly_island_const_model":{"max_ticket":5,"attribute_bonus":0.1},
        "fly_island_model":[{"id":1,"enter_day":"1","bonus_type":"Fire","reward_type":"FireMaterial"}],
        "fly_island_floor_model":[{"id":1,"floor":10},{"id":1,"floor":11}]}})"));
    // Floor 10 still belongs to the ladder's first boss and floor 11 is the first of the second,
    // so this pair holds the boundary between them.
    EXPECT_EQ(FlyIslandDataSet::GetFloorModel(1, 10)->getBossName(), "FLYISLAND.BOSS_1_1");
    EXPECT_EQ(FlyIslandDataSet::GetFloorModel(1, 11)->getBossName(), "FLYISLAND.BOSS_1_2");
    EXPECT_FALSE(FlyIslandDataSet::GetFloorModel(2, 1));
    EXPECT_EQ(FlyIslandDataSet::GetModelByPartyType(PartyType::FlyIslandFire), FlyIslandDataSet::GetModel(1));

    // The best floor on ladder 1 is 5, so floor 6 is open and floor 7 is not. Ladder 2 is absent
    // from the reply and counts as nothing cleared, which opens its first floor only.
    FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"ticket_count":5,"stage_1":5})"));
    auto p = FlyIslandDataSet::playerFlyIsland();
    EXPECT_TRUE(p->IsMaxTicket());
    EXPECT_TRUE(p->canPlayFloor(1, 6));
    EXPECT_FALSE(p->canPlayFloor(1, 7));
    EXPECT_TRUE(p->canPlayFloor(2, 1));
    EXPECT_FALSE(p->canPlayFloor(2, 2));
    EXPECT_EQ(p->getBestStage(), 5);

    FlyIslandDataSet::SetPlayerFlyIslandParty(
        Json::parse(R"([{"party_type":"FlyIslandFire","floor":3,"hero_1":"7","hero_2":"0"}])"));
    // The heroes are kept by their position from 1, and the id sent as text is read as a number.
    // The 0 is what an empty position would give.
    EXPECT_EQ(FlyIslandDataSet::GetPlayerFlyIslandParty(PartyType::FlyIslandFire)->heroMap.get(1, 0), 7);
    FlyIslandDataSet::initModel(Json::parse(R"({"fly_island_model_set":{}})"));
    EXPECT_FALSE(FlyIslandDataSet::playerFlyIsland()) << "a table load clears the player's state";
    EXPECT_FALSE(FlyIslandDataSet::GetPlayerFlyIslandParty(PartyType::FlyIslandFire));
}

// The bonus days of a ladder and of the mine are counted on the game's day, which starts at 06:00 server time: a
// server Monday at 05:00 is still Sunday.
TEST(FlyIslandDataSetTest, BonusDaysFollowTheGamesDay) {
    constexpr int64_t kMondayFiveAm = 1'704'085'200;  // 2024-01-01 05:00 UTC, a Monday
    auto clock = std::make_shared<engine::ManualClock>(kMondayFiveAm * 1000, 0);
    engine::Clock::install(clock);
    foundation::TimeControl::reset();
    foundation::TimeControl::setServerTime(kMondayFiveAm);
    // The game's day starts six hours late, so 05:00 on Monday counts as 23:00 on Sunday.
    EXPECT_TRUE(HoldsGameToday({FlyIslandDay::Sunday}));
    EXPECT_FALSE(HoldsGameToday({FlyIslandDay::Monday}));
    EXPECT_FALSE(HoldsGameToday({}));
    // Two hours on it is 07:00, past the start of the game's Monday. One matching day in the list
    // is enough.
    foundation::TimeControl::setServerTime(kMondayFiveAm + 2 * 3600);
    EXPECT_TRUE(HoldsGameToday({FlyIslandDay::Saturday, FlyIslandDay::Monday}));
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

}  // namespace

}  // namespace fly_island_data_set_test
