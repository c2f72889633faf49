// The soul conversion popup built from its layout: the rate of a conversion and its two sides.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace soul_conversion_test {

using namespace features;
using engine::Json;

class SoulConversionTest : public testing_support::EngineTest {};

// The rate and the souls given and got group their digits, as the amounts owned and the conversions left do.
TEST_F(SoulConversionTest, TheRateAndItsSidesGroupTheirDigits) {
    expectErrors();  // the test draws no art
    installKit();
    installRewards();
    installHeroes();
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],
        "hero_model":[],"hero_grade_model":[{"grade":1}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
        "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],
        "hero_convert_model":[{"convert_count":0,"need_count":1500,"reward_count":1200}],
        "hero_convert_awaken_stone_model":[{"convert_count":0,"need_count":2500,"reward_count":1100}],
        "hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],"hero_reveal_prob":"10",
        "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})"));
    HeroDataSet::setPlayerHeroConvert(Json::parse(R"({"convert_count":0,"awaken_convert_count":0})"));
    auto canvas = testing_support::makeUiCanvas();
    auto* popup = engine::Layouts::open<PopupSoulConversion>("heroes/Popup-SoulConversion", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(makeParam());
    popup->AfterActivate();
    EXPECT_EQ(popup->_needResourceText->text(), "1,500:1,200");
    EXPECT_EQ(popup->_resourceSoulText->text(), "1,500");
    EXPECT_EQ(popup->_resultSoulText->text(), "1,200");
    popup->_awakenStoneToggle->setOn(true);
    EXPECT_EQ(popup->_needResourceText->text(), "2,500:1,100") << "the awaken-stone rate alike";
    popup->onDeactivate();
}

}  // namespace soul_conversion_test
