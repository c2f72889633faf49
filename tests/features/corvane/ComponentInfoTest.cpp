// A ship component's detail card built from its layout: what each of its ability lines and its sub stat read.
#include <gtest/gtest.h>

#include <map>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/screens/component/UIComponent.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace component_info_test {

using namespace features;
using engine::Json;
using foundation::MM;
using foundation::MMKey;
using foundation::StatType;

namespace {

class ComponentInfoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCorvane();
        foundation::FeatureTypeManager::clear();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("LABORATORY.PERCENT||{0}%");
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        ui.reset();
        foundation::FeatureTypeManager::clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

/// The texts a line shows, in its order.
std::vector<std::string> textsOf(engine::GameObject& line) {
    std::vector<std::string> out;
    for (auto* label : line.getComponentsInChildren<engine::Label>())
        if (!label->text().empty()) out.emplace_back(label->text());
    return out;
}

}  // namespace

// Two stat abilities and an account bonus: the stats read as signed percents under their short names, the bonus
// in its own unit with its sign, and the sub stat as a percent too; the sale price is the amount alone.
TEST_F(ComponentInfoTest, StatLinesArePercentsAndTheBonusLineCarriesItsSign) {
    auto* card = engine::Layouts::open<SlotComponentInfo>("corvane/Slot-ComponentInfo", ui.get());
    ASSERT_NE(card, nullptr);
    auto component = foundation::Bean::makeBean<CorvaneComponent>(Json::parse(R"({"id":5,"type":"Engine",
        "corvane_component_id":1,"grade":3,"level":2,"ability_type_1":"Atk","ability_value_1":"0.05",
        "ability_type_2":"MaxHp","ability_value_2":"0.1","ability_type_3":"IncMetalEarn","ability_value_3":"1.05",
        "sub_stat_type":"AtkSpd","sub_stat_value":"0.002","battle_power":1400})"));
    expectErrors();  // this test has no package: the component's own icon is not found
    card->Show(*component);
    ASSERT_EQ(card->_statSlotList.size(), 3u);
    struct Line {
        std::string name, value;
    } lines[] = {{foundation::CommonEnumUtil::getStatTypeLocaleShort(StatType::Atk), "+5%"},
                 {foundation::CommonEnumUtil::getStatTypeLocaleShort(StatType::MaxHp), "+10%"},
                 {foundation::CommonEnumUtil::getFeatureTypeName(foundation::FeatureType::IncMetalEarn), "+5%"}};
    for (long long i = 0; i < 3; ++i) {
        auto& line = card->_statSlotList[i].gameObject();
        EXPECT_TRUE(line.activeSelf()) << i;
        EXPECT_EQ(textsOf(line), (std::vector<std::string>{lines[i].name, lines[i].value})) << i;
    }
    EXPECT_EQ(card->_sellPriceText->text(), "122") << "grade 3, level 2: 3^2.2 x 2 + 100, the amount alone";
    EXPECT_TRUE(card->_subStatSlot->gameObject().activeSelf());
    EXPECT_EQ(
        textsOf(card->_subStatSlot->gameObject()),
        (std::vector<std::string>{foundation::CommonEnumUtil::getStatTypeLocaleShort(StatType::AtkSpd), "+0.2%"}));
}

// The box as it waits: a box to draw glows and breathes (the can-pick animation), an undecided draw shows its reward
// instead and the can-pick glow goes.
TEST_F(ComponentInfoTest, TheBoxGlowsForADrawAndShowsTheRewardOfAnUndecidedOne) {
    auto* screen = engine::Layouts::open<UIComponent>("corvane/UI-Component", ui.get());
    ASSERT_NE(screen, nullptr);
    expectErrors();  // no package: the slots' icons are not found
    CorvaneComponentDataSet::SetPlayerComponent(Json::parse(R"({"level":1,"box":2})"));
    screen->onCreate();
    screen->onActivate(nullptr);
    EXPECT_EQ(screen->boxState(), UIComponent::BoxAnimState::CanPick);
    EXPECT_TRUE(screen->_canPickEffObj->activeSelf()) << "the can-pick animation's glow";
    EXPECT_FALSE(screen->_rewardEffObj->activeSelf());
    CorvaneComponentDataSet::SetComponentTemp(
        Json::parse(R"({"id":7,"type":"Bolt","corvane_component_id":2,"grade":1,"level":1})"));
    MM::pub(MMKey::CorvaneComponentBoxChange);
    EXPECT_EQ(screen->boxState(), UIComponent::BoxAnimState::CanGet);
    EXPECT_FALSE(screen->_canPickEffObj->activeSelf());
    EXPECT_TRUE(screen->_rewardEffObj->activeSelf());
    screen->onDeactivate();
    CorvaneComponentDataSet::clear();
}

// The box level's odds read as the game's percent text, at most two decimals: weights 1 and 2 give 33.33 and 66.67,
// and a grade the level lacks gives 0.
TEST_F(ComponentInfoTest, TheBoxLevelsOddsReadAsTheGamesPercentText) {
    foundation::Locale::localeDataSet("COMMON.PERCENT||{0} pct");
    CorvaneComponentDataSet::InitModel(Json::parse(R"({"corvane_component_model_set":{"model":[],
        "level_model":[{"level":1,"level_up_metal":300},{"level":2,"level_up_metal":600}],
        "grade_model":[{"level":1,"grade":1,"prob":1},{"level":1,"grade":2,"prob":2},
                       {"level":2,"grade":1,"prob":1},{"level":2,"grade":2,"prob":1}]}})"));
    CorvaneComponentDataSet::SetPlayerComponent(Json::parse(R"({"level":1,"box":0})"));
    auto* popup = engine::Layouts::open<PopupComponentLevel>("corvane/Popup-Corvane_Component_Enchant", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(nullptr);
    std::map<int, std::pair<std::string, std::string>> odds;
    for (auto& [grade, h] : popup->_gradeRateSlotDic.items())
        if (auto* slot = h.tryGet()) odds[grade] = {slot->_currentProb->text(), slot->_nextProb->text()};
    ASSERT_TRUE(odds.count(1) && odds.count(2) && odds.count(3));
    EXPECT_EQ(odds[1], (std::pair<std::string, std::string>{"33.33 pct", "50 pct"}));
    EXPECT_EQ(odds[2], (std::pair<std::string, std::string>{"66.67 pct", "50 pct"}));
    EXPECT_EQ(odds[3], (std::pair<std::string, std::string>{"0 pct", "0 pct"}));
    popup->onDeactivate();
    CorvaneComponentDataSet::clear();
}

// The level-up price reads as too dear while the metal is short of it, also as the metal changes with the popup open;
// at the top level the closed button never does, whatever the metal.
TEST_F(ComponentInfoTest, TheBoxLevelsPriceColourFollowsTheMetalBelowTheTopLevelOnly) {
    CorvaneComponentDataSet::InitModel(Json::parse(R"({"corvane_component_model_set":{"model":[],
        "level_model":[{"level":1,"level_up_metal":300},{"level":2,"level_up_metal":600}],"grade_model":[]}})"));
    auto* popup = engine::Layouts::open<PopupComponentLevel>("corvane/Popup-Corvane_Component_Enchant", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto* costObj = popup->_levelUpBtn->gameObject().find("Cost");
    ASSERT_NE(costObj, nullptr);
    auto* cost = costObj->getComponent<engine::Label>();
    ASSERT_NE(cost, nullptr);

    CorvaneComponentDataSet::SetPlayerComponent(Json::parse(R"({"level":2,"box":0})"));
    popup->onActivate(nullptr);
    const engine::Color closed = cost->color;
    MM::pub(MMKey::CorvaneComponentMetalChange);
    EXPECT_EQ(cost->color, closed) << "the top level's button keeps its closed look";
    popup->onDeactivate();

    CorvaneComponentDataSet::SetPlayerComponent(Json::parse(R"({"level":1,"box":0})"));
    popup->onActivate(nullptr);
    const engine::Color dear = cost->color;
    EXPECT_NE(dear, closed) << "no metal against a price of 300";
    MM::pub(MMKey::CorvaneComponentMetalChange);
    EXPECT_EQ(cost->color, dear);
    popup->onDeactivate();
    CorvaneComponentDataSet::clear();
}

}  // namespace component_info_test
