// The starry coast's requests against scripted replies: the fields a dig sends, and how each reply lands: what a
// dig, a shot, a new map, a finish and a refused dig change and leave alone.
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "support/GameServerFixture.h"

using namespace features;
using engine::Json;
using D = StarryCoastDataSet;

namespace {

class StarryCoastLogicTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        D::reset();
        RelicDataSet::reset();
        StarryCoastLogic::reset();
        D::InitModel(Json::parse(R"({"starry_coast_model_set":{"const":{},"map":[{"id":11,"relic_type":"Cancer"}]}})"));
    }
    void TearDown() override {
        D::reset();
        RelicDataSet::reset();
        StarryCoastLogic::reset();
        GameServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        if (auto f = failures.find(action); f != failures.end()) {
            reply.status = 406;
            reply.body = R"({"message":")" + f->second + R"("})";
            return reply;
        }
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    std::string field(const std::string& action, const std::string& name) {
        for (auto& [n, v] : fields[action])
            if (n == name) return v;
        return "(none)";
    }
    std::map<std::string, std::string> replies, failures;
    std::map<std::string, engine::HttpPairs> fields;
};

TEST_F(StarryCoastLogicTest, ADigSendsWholeCoordinatesAndItsReplyReplacesTheUnlockedMaps) {
    D::SetUnlockMapList(std::string("12 13"));
    replies["starry_coast/select_tile"] = R"({"player_starry_coast_tile":[{"pos_x":"4","pos_y":"2","hp":0}],
        "player_starry_coast_map":{"map_id":11,"current_hp":11,"max_hp":20},
        "player_relic":[{"relic_id":101,"piece_2":true}]})";
    std::vector<CoastPoint> changed;
    size_t relics = 9, rewards = 9;
    StarryCoastLogic::SelectTile(4, 2, [&](auto& points, auto& r, auto& w) {
        changed = points;
        relics = r.size();
        rewards = w.size();
    });
    frames(5);
    EXPECT_EQ(field("starry_coast/select_tile", "pos_x"), "4");
    EXPECT_EQ(field("starry_coast/select_tile", "pos_y"), "2");
    EXPECT_EQ(changed, (std::vector<CoastPoint>{{4, 2}}));
    EXPECT_EQ(relics, 0u) << "no views, two empty lists";
    EXPECT_EQ(rewards, 0u);
    EXPECT_TRUE(D::UnlockMapList.empty()) << "a dig without unlocked maps empties the list";
    EXPECT_EQ(D::PlayerMap->current_hp, 11);
    ASSERT_TRUE(D::PlayerMap->mapModel);
    EXPECT_TRUE(RelicDataSet::GetPlayerRelic(101)->getPiece(2));
}

TEST_F(StarryCoastLogicTest, AShotKeepsTheBudgetAndTheUnlockedMapsAndANewMapDropsTheOldTiles) {
    D::SetPlayerMap(Json::parse(R"({"map_id":11,"current_hp":12})"));
    D::SetUnlockMapList(std::string("12"));
    D::SetPlayerTile(Json::parse(R"([{"pos_x":1,"pos_y":1,"hp":1},{"pos_x":2,"pos_y":2,"hp":1}])"));
    replies["starry_coast/coast_gun"] = R"({"player_starry_coast_tile":[{"pos_x":2,"pos_y":2,"hp":0}],
        "player_starry_coast_map":{"map_id":11,"current_hp":1},"unlock_map":"99"})";
    bool shot = false;
    StarryCoastLogic::CoastGun(2, 2, [&](auto&, auto&, auto&) { shot = true; });
    frames(5);
    EXPECT_TRUE(shot);
    EXPECT_EQ(D::PlayerMap->current_hp, 12) << "the gun never touches the dig budget";
    EXPECT_EQ(D::UnlockMapList, (std::vector<int>{12}));
    EXPECT_EQ(D::GetPlayerTile({2, 2})->hp, 0);

    replies["starry_coast/page"] = R"({"player_starry_coast_tile":[{"pos_x":3,"pos_y":3,"hp":1}]})";
    StarryCoastLogic::Page(nullptr);
    frames(5);
    EXPECT_NE(D::GetPlayerTile({1, 1}), nullptr) << "the page merges";
    replies["starry_coast/create_map"] = R"({"player_starry_coast_tile":[{"pos_x":5,"pos_y":5,"hp":2}]})";
    StarryCoastLogic::CreateMap(11, nullptr);
    frames(5);
    EXPECT_EQ(field("starry_coast/create_map", "map_id"), "11");
    EXPECT_EQ(D::GetPlayerTile({1, 1}), nullptr) << "a new map starts clean";
    EXPECT_NE(D::GetPlayerTile({5, 5}), nullptr);
}

TEST_F(StarryCoastLogicTest, ARefusedDigCallsNoRevealButFreesTheBoard) {
    expectErrors();
    failures["starry_coast/select_tile"] = "lack_coast_shovel";
    bool revealed = false, freed = false;
    StarryCoastLogic::onSelectTileFailed = [&] { freed = true; };
    StarryCoastLogic::SelectTile(1, 1, [&](auto&, auto&, auto&) { revealed = true; });
    frames(5);
    EXPECT_FALSE(revealed);
    EXPECT_TRUE(freed);
}

}  // namespace
