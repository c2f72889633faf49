// The several-level popup of a hero, built from its layout: it opens at the most levels the magicite pays for, and
// its confirm leaves the price to the server, even when the magicite covers no level at all.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PopupHeroInfoLevelUp.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "support/GameServerFixture.h"

namespace hero_level_up_popup_test {

using namespace features;
using engine::Json;

namespace {

const char* kTables = R"({"hero_model_set":{
  "grade_effect_model":[],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"Atk","stat_value":0,"reveal_type":"Atk","reveal_value":0,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"role":"RangeDealer","attribute":"Wind","base_grade":2,"reveal_id":1,"base_atk":100,
                 "base_life":1000,"base_def":10}],
  "hero_grade_model":[{"grade":1},{"grade":2},{"grade":3},{"grade":4},{"grade":5}],
  "hero_promote_model":[],"hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],
  "hero_awake_model":[{"awake":0}],"hero_convert_model":[],"hero_convert_awaken_stone_model":[],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700}],
  "hero_manage_model":[{"hero_id":7,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})";

class HeroLevelUpPopupTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        // The hero's thumbnail is an asset these tests do not load.
        expectErrors();
        installKit();
        installHeroes();
        foundation::FeatureTypeManager::clear();
        foundation::Locale::clear();
        HeroDataSet::initModel(Json::parse(kTables));
        HeroDataSet::setHeroList(Json::parse(
            R"({"hero":[{"hero_id":7,"level":39,"grade":2,"awake":0,"skin_list":"0","battle_power":"0"}]})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        ui.reset();
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"magicite":"0"})"));
        ScriptedServerTest::TearDown();
    }
    PopupHeroInfoLevelUp* open(const BBNumber& magicite) {
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"magicite":")" + magicite.ToString() + R"("})"));
        auto* popup = engine::Layouts::open<PopupHeroInfoLevelUp>("heroes/Popup-HeroInfo_LevelUp", ui.get());
        if (!popup) return nullptr;
        popup->onCreate();
        popup->onActivate(PopupHeroInfoLevelUp::MakeParam(7, nullptr));
        return popup;
    }
    std::shared_ptr<engine::GameObject> ui;
};

}  // namespace

// Magicite for exactly three levels from 39: the popup opens at three, the steps stop at one and three, and the
// confirm asks for the three levels.
TEST_F(HeroLevelUpPopupTest, ItOpensAtTheMostAffordableAndSendsTheChosenAmount) {
    auto* popup = open(HeroDataSet::GetDiffLevelUpCost(39, 3));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->maxLevel(), 3);
    EXPECT_EQ(popup->amount(), 3);
    popup->_upBtn->onClick();
    EXPECT_EQ(popup->amount(), 3);
    for (int i = 0; i < 3; ++i) popup->_downBtn->onClick();
    EXPECT_EQ(popup->amount(), 1);
    popup->_up10Btn->onClick();
    popup->OnConfirm();
    settle();
    EXPECT_EQ(formOf("hero/level_up"), "hero_id=7&amount=3&");
}

// The most offered is what the magicite pays for, however many levels that is: magicite for 12,000 levels from 39
// offers all of them, and the confirm asks for them in one request.
TEST_F(HeroLevelUpPopupTest, TheMostOfferedIsEveryLevelTheMagicitePaysFor) {
    BBNumber sum = 0;
    for (int n = 0; n < 12000; ++n) sum += HeroDataSet::GetDiffLevelUpCost(39 + n, 1);
    EXPECT_EQ(PopupHeroInfoLevelUp::AffordableLevels(39, sum), 12000);
    auto* popup = open(sum);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->maxLevel(), 12000);
    EXPECT_EQ(popup->amount(), 12000);
    popup->OnConfirm();
    settle();
    EXPECT_EQ(formOf("hero/level_up"), "hero_id=7&amount=12000&");
}

// Magicite that covers no level leaves the count at one, and the confirm still asks: the server decides.
TEST_F(HeroLevelUpPopupTest, AConfirmWithTooLittleMagiciteStillAsksTheServer) {
    auto* popup = open(BBNumber(0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->maxLevel(), 0);
    EXPECT_EQ(popup->amount(), 1);
    popup->OnConfirm();
    settle();
    EXPECT_EQ(formOf("hero/level_up"), "hero_id=7&amount=1&");
}

}  // namespace hero_level_up_popup_test
