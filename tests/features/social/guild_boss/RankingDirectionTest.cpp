// The ranking rows of the guild boss are placed by rank: the visible ranks at once or gliding, the others parked
// hidden one row below the last visible place.
#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "features/social/guild_boss/screens/SlotGuildBossMemberRanking.h"
#include "support/EngineFixture.h"

namespace ranking_direction_test {

using namespace features;

namespace {

class RankingDirectionTest : public testing_support::EngineTest {};

struct Row : UIRankingDirection::IRankingDirection {
    int rank = 1;
    engine::RectTransform* rect = nullptr;
    int Ranking() const override { return rank; }
    engine::RectTransform* RectTransform() override { return rect; }
};

TEST_F(RankingDirectionTest, VisibleRanksArePlacedAndTheRestParkedHidden) {
    auto holder = engine::GameObject::create("ranking");
    auto& direction = holder->addComponent<UIRankingDirection>();  // rows 64 apart, five in view
    auto object = engine::GameObject::create("row", holder.get());
    Row row;
    row.rect = &object->addComponent<engine::RectTransform>();

    row.rank = 5;
    direction.SetPosition(row);
    EXPECT_FLOAT_EQ(row.rect->anchoredPosition().y, -320);
    EXPECT_TRUE(object->activeSelf());
    row.rank = 6;
    direction.SetPosition(row);
    EXPECT_FLOAT_EQ(row.rect->anchoredPosition().y, -384);
    EXPECT_FALSE(object->activeSelf());

    // A rank coming into view glides to its place and shows.
    row.rank = 2;
    direction.Direction(row);
    EXPECT_TRUE(object->activeSelf());
    frames(10);
    float midway = row.rect->anchoredPosition().y;
    EXPECT_GT(midway, -384);
    EXPECT_LT(midway, -128);
    frames(40);
    EXPECT_FLOAT_EQ(row.rect->anchoredPosition().y, -128);
    holder->destroy();
}

}  // namespace

}  // namespace ranking_direction_test
