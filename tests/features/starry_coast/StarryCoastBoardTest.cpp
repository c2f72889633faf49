// The coast's board: which cells a layout holds, the camera for the screen's shape, the layout and the picture a
// tile shows, and the taps that may or may not dig, with the board freed again after a dig the servers refuse.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "features/contents/starry_coast/scene/StarryCoastMain.h"
#include "support/GameServerFixture.h"

namespace starry_coast_board_test {

using namespace features;
using engine::Json;
using D = StarryCoastDataSet;

namespace {

// Counts the cells of the size by size square that belong to the layout. If a vector is passed, it
// also collects x + y for each kept cell, which numbers the diagonal row the cell lies on.
int cellsOn(const StarryCoastMain::CoastType& layout, std::vector<int>* sums = nullptr) {
    int n = 0;
    for (int x = 0; x < layout.size; ++x)
        for (int y = 0; y < layout.size; ++y)
            if (StarryCoastMain::IsOnBoard(layout, x, y)) {
                ++n;
                if (sums) sums->push_back(x + y);
            }
    return n;
}

TEST(StarryCoastBoardTest, LayoutsCutTheirCornersAndPicturesFollowTheHitPointsLeft) {
    // The last number is the side of the square, so all 5 x 5 = 25 cells remain.
    EXPECT_EQ(cellsOn({"", 2, 1, 5}), 25) << "a narrow cut keeps the whole square";
    std::vector<int> sums;
    // On a side of 5 the sums run from 0 to 8. Keeping 2 to 6 takes three cells off each of two
    // opposite corners: one with sum 0 and two with sum 1, and likewise for 8 and 7.
    cellsOn({"", 4, 1, 5}, &sums);
    for (int s : sums) EXPECT_TRUE(s >= 2 && s <= 6) << "rows 0, 1, 7 and 8 are cut, not " << s;
    EXPECT_EQ(cellsOn({"", 5, 5, 7}), 25) << "the sample board of the first map type";

    // The size grows with the height for a given width: 3.5 at 1080 x 1920, and 3.5 x 2400 / 1920
    // = 4.375 at 1080 x 2400. A screen of 0 x 0 gets the 3.5 as well, not a division by zero.
    EXPECT_FLOAT_EQ(StarryCoastMain::OrthographicSize(1080, 1920), 3.5f);
    EXPECT_NEAR(StarryCoastMain::OrthographicSize(1080, 2400), 4.375f, 1e-4);
    EXPECT_FLOAT_EQ(StarryCoastMain::OrthographicSize(0, 0), 3.5f);

    struct Case {
        int mapType, layouts, index;
    };
    // Map types count from 1, so type 2 takes index 1. Type 0 is held at the first layout, type 7
    // at the last of two, and an empty layout list still yields 0.
    for (auto c : {Case{0, 2, 0}, Case{1, 2, 0}, Case{2, 2, 1}, Case{7, 2, 1}, Case{3, 0, 0}})
        EXPECT_EQ(StarryCoastMain::LayoutIndex(c.mapType, c.layouts), c.index) << c.mapType;
    EXPECT_EQ(TileObject::SpriteIndex(7, 3), 2) << "hit points beyond the pictures show the last";
    EXPECT_EQ(TileObject::SpriteIndex(2, 3), 1);
    EXPECT_EQ(TileObject::SpriteIndex(1, 3), 0);
}

// Runs the board component in a small scene against scripted server replies. Tests set the
// player's means with coast(), tap with SelectTile, and let requests and replies play out with
// settle().
class StarryCoastTapTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        D::reset();
        StarryCoastLogic::reset();
        D::InitModel(Json::parse(R"({"starry_coast_model_set":{"const":{"max_coast_shovel":10},
            "map":[{"id":11,"relic_type":"Cancer","map_type":1,"tile_id":1,"relic_count":3}]}})"));
        _root = engine::GameObject::create("coast");
        _main = &_root->addComponent<StarryCoastMain>();
        // The frames run before any tap, so the tests meet a component the engine has already
        // updated.
        frames(2);
    }
    void TearDown() override {
        // The scene goes first and gets a frame to finish, and only then is the data it reads
        // reset.
        _root->destroy();
        frames(1);
        D::reset();
        StarryCoastLogic::reset();
        ScriptedServerTest::TearDown();
    }
    // The digs go into the map's current_hp, which is the dig budget. Map 11 is the one row of the
    // fixture's table.
    void coast(int shovels, int guns, int digs) {
        D::SetPlayer(Json::parse(R"({"coast_shovel":)" + std::to_string(shovels) + R"(,"coast_gun":)" +
                                 std::to_string(guns) + "}"));
        D::SetPlayerMap(Json::parse(R"({"map_id":11,"max_hp":20,"current_hp":)" + std::to_string(digs) + "}"));
    }
    std::shared_ptr<engine::GameObject> _root;
    StarryCoastMain* _main = nullptr;
};

TEST_F(StarryCoastTapTest, TapsWithoutWhatTheyNeedSendNothingAndARefusedDigFreesTheBoard) {
    struct Case {
        bool gun;
        int shovels, guns, digs;
    };
    // The gun needs a charge whatever the shovels; a dig needs digs left before shovels.
    for (auto c : {Case{true, 5, 0, 10}, Case{false, 5, 3, 0}, Case{false, 0, 3, 10}}) {
        // Each case lacks one thing and has the others: a gun without a charge, a dig without digs
        // left, and a dig without shovels.
        coast(c.shovels, c.guns, c.digs);
        _main->isCoastGunState = c.gun;
        _main->SelectTile(1, 1);
        // Any request would go out here, so the empty list afterwards means that none was made.
        settle();
        EXPECT_TRUE(sent.empty()) << c.gun << " " << c.shovels << " " << c.guns << " " << c.digs;
        // The lock must still be open, or the next case would send nothing because of the lock and
        // prove nothing.
        EXPECT_FALSE(_main->tileTouchLock);
    }

    expectErrors();
    coast(5, 0, 10);
    _main->isCoastGunState = false;
    replies["starry_coast/select_tile"] = {406, R"({"message":"lack_coast_shovel"})"};
    _main->SelectTile(1, 1);
    // Checked before settle(), while the reply is still outstanding.
    EXPECT_TRUE(_main->tileTouchLock) << "held while the dig is out";
    // Another cell is tapped, so it is the lock that stops this dig and not a repeat of the same
    // tile.
    _main->SelectTile(2, 2);
    settle();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "starry_coast/select_tile"), 1) << "a second tap waits";
    EXPECT_FALSE(_main->tileTouchLock) << "the refusal frees the board";
}

}  // namespace

}  // namespace starry_coast_board_test
