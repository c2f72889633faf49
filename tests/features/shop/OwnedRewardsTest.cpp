// The rewards a player owns once (captain looks, hero skins, ships), as each screen that greys them out counts them.
#include <gtest/gtest.h>

#include "features/corvane/data/CorvaneDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/screens/content/ContentShop.h"
#include "foundation/core/FeatureTypeManager.h"

namespace owned_rewards_test {
namespace {

using namespace features;
using engine::Json;
using T = foundation::ResultItemTarget;

// Two heroes (the player owns the first, with its skins 0 and 3), and the skins of both.
const char* kTables = R"({"hero_model_set":{
  "hero_const":{"level_reset_cost":300},
  "grade_effect_model":[{"id":71,"name":"a","icon":"i71","data":"x","islands_data":"","desc":"","buff_view":"1 2"}],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"Atk","stat_value":100,"reveal_type":"Atk","reveal_value":5,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"role":"Supporter","attribute":"Wind","grade_effect_1":71,"reveal_id":1,"base_atk":50},
                {"id":8,"role":"Tanker","attribute":"Fire","reveal_id":1}],
  "hero_grade_model":[{"grade":1,"soul_next":20},{"grade":2,"soul_next":40},{"grade":3,"soul_next":60},
                      {"grade":4,"soul_next":80},{"grade":5,"soul_next":100},{"grade":6,"soul_next":0}],
  "hero_promote_model":[],
  "hero_promote_bonus_stat_model":[{"grade":2,"grade_bonus_atk":0.2}],
  "hero_awake_bonus_stat_model":[],
  "hero_awake_model":[{"awake":0},{"awake":1},{"awake":2},{"awake":3},{"awake":4}],
  "hero_convert_model":[{"convert_count":0,"need_count":10},{"convert_count":1,"need_count":20},
                        {"convert_count":2,"need_count":30}],
  "hero_convert_awaken_stone_model":[{"convert_count":0,"need_count":5}],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700},{"hero_id":7,"skin_id":3,"idx":703},
                     {"hero_id":7,"skin_id":4,"idx":704},{"hero_id":8,"skin_id":2,"idx":802}],
  "hero_manage_model":[{"hero_id":7,"is_active":true,"is_gacha":true},
                       {"hero_id":8,"is_active":true,"is_gacha":true,"is_collaboration":1}],
  "hero_facility_model":[],
  "hero_reveal_prob":"10@@5.5",
  "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})";

class OwnedRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::FeatureTypeManager::clear();
        HeroDataSet::initModel(Json::parse(kTables));
        HeroDataSet::setHeroList(Json::parse(R"({"hero":[{"hero_id":7,"level":1,"grade":1,"skin_list":"0 3",
                                                          "battle_power":"0"}]})"));
        PlayerDataSet::setPlayerCaptain(
            Json::parse(R"({"level":40,"grade":3,"skin_list":"5","hair_list":"101","eye_list":"201"})"));
        CorvaneDataSet::SetPlayerCorvane(Json::parse(R"({"corvane_id":1,"have_corvane_list":"1 3"})"));
    }
    void TearDown() override { PlayerDataSet::reset(); }
};

// The token shop, the buy-several popup and the choice box count every kind, the captain's default skin owned from
// the start; the islands shop reads the captain's lists as they stand; the event shops leave hair and eye styles
// on sale.
TEST_F(OwnedRewardsTest, EachScreenCountsTheKindsItsShopSells) {
    const OwnedRewardKinds everything, islands{.defaultSkinOwned = false}, events{.captainHairAndFace = false};
    struct Case {
        const char* screen;
        OwnedRewardKinds kinds;
        T target;
        int id;
        bool owned;
    };
    const Case cases[] = {
        {"token shop", everything, T::CaptainSkin, 0, true},
        {"token shop", everything, T::CaptainSkin, 5, true},
        {"token shop", everything, T::CaptainSkin, 6, false},
        {"token shop", everything, T::CaptainHair, 101, true},
        {"token shop", everything, T::CaptainHair, 102, false},
        {"token shop", everything, T::CaptainFace, 201, true},
        {"token shop", everything, T::HeroSkin, 703, true},
        {"token shop", everything, T::HeroSkin, 704, false},
        {"token shop", everything, T::HeroSkin, 802, false},  // the hero is not owned
        {"token shop", everything, T::HeroSkin, 999, false},  // no such skin
        {"token shop", everything, T::Corvane, 3, true},
        {"token shop", everything, T::Corvane, 2, false},
        {"token shop", everything, T::Magicite, 0, false},
        {"islands shop", islands, T::CaptainSkin, 0, false},
        {"islands shop", islands, T::CaptainSkin, 5, true},
        {"islands shop", islands, T::CaptainFace, 201, true},
        {"islands shop", islands, T::HeroSkin, 703, true},
        {"islands shop", islands, T::Corvane, 1, true},
        {"event shop", events, T::CaptainSkin, 0, true},
        {"event shop", events, T::CaptainHair, 101, false},
        {"event shop", events, T::CaptainFace, 201, false},
        {"event shop", events, T::HeroSkin, 703, true},
        {"event shop", events, T::Corvane, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentShop::OwnsReward(c.target, c.id, c.kinds), c.owned)
            << c.screen << ": " << static_cast<int>(c.target) << " " << c.id;
    EXPECT_TRUE(ContentShop::OwnsSkin(T::HeroSkin, 703));
    EXPECT_FALSE(ContentShop::OwnsSkin(T::Corvane, 3)) << "a content shop's skins only";
}

}  // namespace
}  // namespace owned_rewards_test
