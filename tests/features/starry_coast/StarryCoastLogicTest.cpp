// The starry coast's requests against scripted replies: the fields a dig sends, and how each reply lands: what a
// dig, a shot, a new map, a finish and a refused dig change and leave alone.
#include <gtest/gtest.h>

#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "support/GameServerFixture.h"

namespace starry_coast_logic_test {

using namespace features;
using engine::Json;
using D = StarryCoastDataSet;

namespace {

// RelicDataSet is reset along with the coast's own data because dig replies also carry player
// relics, which would otherwise leak into the next test. Replies are scripted before the call they
// answer, and settle() delivers them.
class StarryCoastLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        D::reset();
        RelicDataSet::reset();
        StarryCoastLogic::reset();
        // The table needs map 11, since a player map finds its mapModel by that id.
        D::InitModel(Json::parse(R"({"starry_coast_model_set":{"const":{},"map":[{"id":11,"relic_type":"Cancer"}]}})"));
    }
    void TearDown() override {
        D::reset();
        RelicDataSet::reset();
        StarryCoastLogic::reset();
        ScriptedServerTest::TearDown();
    }
};

TEST_F(StarryCoastLogicTest, ADigSendsWholeCoordinatesAndItsReplyReplacesTheUnlockedMaps) {
    // The list starts filled, so that emptying it is a visible effect of the reply, which has no
    // unlock_map.
    D::SetUnlockMapList(std::string("12 13"));
    reply("starry_coast/select_tile", R"({"player_starry_coast_tile":[{"pos_x":"4","pos_y":"2","hp":0}],
        "player_starry_coast_map":{"map_id":11,"current_hp":11,"max_hp":20},
        "player_relic":[{"relic_id":101,"piece_2":true}]})");
    std::vector<CoastPoint> changed;
    // Both counts start at 9, a value the reply cannot produce, so a 0 afterwards also proves that
    // the callback ran.
    size_t relics = 9, rewards = 9;
    StarryCoastLogic::SelectTile(4, 2, [&](auto& points, auto& r, auto& w) {
        changed = points;
        relics = r.size();
        rewards = w.size();
    });
    // The callback writes to the locals above by reference, so the reply has to land while they
    // are alive.
    settle();
    // The coordinates go out without decimals, and each field ends in "&", the last one included.
    EXPECT_EQ(formOf("starry_coast/select_tile"), "pos_x=4&pos_y=2&");
    // The changed points are taken from the tiles of the reply, with their text coordinates read
    // as numbers.
    EXPECT_EQ(changed, (std::vector<CoastPoint>{{4, 2}}));
    EXPECT_EQ(relics, 0u) << "no views, two empty lists";
    EXPECT_EQ(rewards, 0u);
    EXPECT_TRUE(D::UnlockMapList.empty()) << "a dig without unlocked maps empties the list";
    EXPECT_EQ(D::PlayerMap->current_hp, 11);
    ASSERT_TRUE(D::PlayerMap->mapModel);
    // No relic table is loaded in this test; the player's record is stored and found all the same.
    EXPECT_TRUE(RelicDataSet::GetPlayerRelic(101)->getPiece(2));
}

TEST_F(StarryCoastLogicTest, AShotKeepsTheBudgetAndTheUnlockedMapsAndANewMapDropsTheOldTiles) {
    // The starting values differ from those in the gun's reply: a budget of 12 against 1, and
    // unlocked map 12 against 99. Taking over either one would therefore show.
    D::SetPlayerMap(Json::parse(R"({"map_id":11,"current_hp":12})"));
    D::SetUnlockMapList(std::string("12"));
    D::SetPlayerTile(Json::parse(R"([{"pos_x":1,"pos_y":1,"hp":1},{"pos_x":2,"pos_y":2,"hp":1}])"));
    reply("starry_coast/coast_gun", R"({"player_starry_coast_tile":[{"pos_x":2,"pos_y":2,"hp":0}],
        "player_starry_coast_map":{"map_id":11,"current_hp":1},"unlock_map":"99"})");
    bool shot = false;
    StarryCoastLogic::CoastGun(2, 2, [&](auto&, auto&, auto&) { shot = true; });
    settle();
    EXPECT_TRUE(shot);
    EXPECT_EQ(D::PlayerMap->current_hp, 12) << "the gun never touches the dig budget";
    EXPECT_EQ(D::UnlockMapList, (std::vector<int>{12}));
    EXPECT_EQ(D::GetPlayerTile({2, 2})->hp, 0);

    // The page sends tile (3, 3) alone, and tile (1, 1) from before has to survive it.
    reply("starry_coast/page", R"({"player_starry_coast_tile":[{"pos_x":3,"pos_y":3,"hp":1}]})");
    StarryCoastLogic::Page(nullptr);
    settle();
    EXPECT_NE(D::GetPlayerTile({1, 1}), nullptr) << "the page merges";
    // The same kind of reply to create_map replaces the tiles instead of merging them. Page and
    // CreateMap both accept a null callback.
    reply("starry_coast/create_map", R"({"player_starry_coast_tile":[{"pos_x":5,"pos_y":5,"hp":2}]})");
    StarryCoastLogic::CreateMap(11, nullptr);
    settle();
    EXPECT_EQ(formOf("starry_coast/create_map"), "map_id=11&");
    EXPECT_EQ(D::GetPlayerTile({1, 1}), nullptr) << "a new map starts clean";
    EXPECT_NE(D::GetPlayerTile({5, 5}), nullptr);
}

TEST_F(StarryCoastLogicTest, ARefusedOrLostDigOrShotCallsNoRevealButFreesTheBoard) {
    expectErrors();
    struct Case {
        const char* action;
        int status;
        const char* body;
        bool gun;
    };
    // Digs and shots each meet a refusal with a message (406) and a plain server failure (500),
    // because both must end the same way for the board.
    for (const Case& c : {Case{"starry_coast/select_tile", 406, R"({"message":"lack_coast_shovel"})", false},
                          Case{"starry_coast/select_tile", 500, "{}", false},
                          Case{"starry_coast/coast_gun", 406, R"({"message":"lack_coast_gun"})", true},
                          Case{"starry_coast/coast_gun", 500, "{}", true}}) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.status));
        replies[c.action] = {c.status, c.body};
        bool revealed = false, freed = false;
        // One hook serves the gun as well as the dig. It is set anew in each round because it
        // refers to that round's own flag.
        StarryCoastLogic::onSelectTileFailed = [&] { freed = true; };
        auto reveal = [&](auto&, auto&, auto&) { revealed = true; };
        if (c.gun)
            StarryCoastLogic::CoastGun(1, 1, reveal);
        else
            StarryCoastLogic::SelectTile(1, 1, reveal);
        // Settling inside the loop lets the reply arrive before the flags the lambdas refer to go
        // out of scope.
        settle();
        EXPECT_FALSE(revealed);
        EXPECT_TRUE(freed);
    }
}

}  // namespace

}  // namespace starry_coast_logic_test
