// A room's screen built from its layout: what its level-up button says under the title at each level; and a room's
// button on the ship hub, whose look follows the room's state.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/screens/hub/FacilityHeroObj.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityFormation.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityLevelUp.h"
#include "features/corvane/screens/hub/UICorvane.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIMeta.h"
#include "foundation/ui/UITutorialData.h"
#include "support/EngineFixture.h"

namespace facility_screen_test {

using namespace features;
using engine::Json;

namespace {

class FacilityScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCorvane();
        // The screen's buttons carry the tutorial's pointer, which the tutorial's own set-up registers in the game.
        if (!engine::ComponentRegistry::has(ObjTutorialIndicator::kClassName))
            engine::ComponentRegistry::add<ObjTutorialIndicator>();
        // The room's own figure is asked of the assets; this package has none, so it stays hidden.
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        foundation::FeatureTypeManager::clear();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("COMMON.LEVEL||Lv.{0}\nCOMMON.MAX||MAX");
        PlayerDataSet::reset();
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"essence":500})"));
        FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
            {"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp"}],
            "facility_level_model":[{"facility_type":"Kitchen","level":1,"level_up_cost":100,"stat_value_1":"1.1"},
                                    {"facility_type":"Kitchen","level":2,"level_up_cost":0,"stat_value_1":"1.2"}]}})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        FacilityDataSet::clear();
        PlayerDataSet::reset();
        foundation::FeatureTypeManager::clear();
        ui.reset();
        facade.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui, facade;
};

}  // namespace

// At the top level the price gives way to "MAX", in the price's own dark colour, which reads on the button's pale
// face where white would not; a room below it shows its price again on the same screen.
TEST_F(FacilityScreenTest, TheTopLevelSaysMaxWhereThePriceStoodInAColourThatReads) {
    auto* screen = engine::Layouts::open<UICorvaneFacility>("corvane/UI-Corvane_Facility", ui.get());
    ASSERT_NE(screen, nullptr);
    screen->onCreate();
    auto* costObj = screen->_levelUpBtn->gameObject().find("Cost");
    ASSERT_NE(costObj, nullptr);
    auto* cost = costObj->getComponent<engine::Label>();
    ASSERT_NE(cost, nullptr);
    const engine::Color priceColor = cost->color;
    ASSERT_NE(priceColor, (engine::Color{1, 1, 1, 1})) << "the layout's price colour is not white";

    FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Kitchen","level":2,"hero1":0,"hero2":0})"));
    screen->onActivate(UICorvaneFacility::MakeParam(FacilityType::Kitchen));
    EXPECT_EQ(cost->text(), "MAX");
    EXPECT_EQ(cost->color, priceColor);
    screen->onDeactivate();

    FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Kitchen","level":1,"hero1":0,"hero2":0})"));
    screen->onActivate(UICorvaneFacility::MakeParam(FacilityType::Kitchen));
    EXPECT_NE(cost->text(), "MAX");
    EXPECT_EQ(cost->color, priceColor) << "a price the player can pay is in the price's colour";
}

// A hub room's look: locked while the player lacks the room, new with its open button until revealed, then (once
// the hub opens again) the research it holds, due here. The reveal leaves the look as it was until that next
// opening, and goes with it.
TEST_F(FacilityScreenTest, AHubRoomKeepsItsNewLookUntilTheHubOpensAgainThenShowsItsResearch) {
    ContentsDataSet::reset();
    ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
      {"id":7,"contents_type":"Laboratory","unlock_type":"Level","unlock_value":1,"is_active":true},
      {"id":13,"contents_type":"Kitchen","unlock_type":"Level","unlock_value":1,"is_active":true},
      {"id":11,"contents_type":"StrategyRoom","unlock_type":"Level","unlock_value":90,"is_active":true}],
      "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
      "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(Json::parse(R"({"contents_list":"7 13","tutorial_list":"","cutscene_list":""})"),
                                       false);
    FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Kitchen","level":1,"hero1":0,"hero2":0})"));
    FacilityDataSet::SetNewPlayerFacilityList(
        Json::parse(R"([{"facility_type":"Laboratory","level":1,"hero1":0,"hero2":0}])"));
    // A laboratory research whose end has passed.
    CorvaneDataSet::SetPlayerCorvane(Json::parse(R"({"laboratory_id":3,"laboratory_level_up_at":1000})"));

    auto* hub = engine::Layouts::open<UICorvane>("corvane/UI-Corvane", ui.get());
    ASSERT_NE(hub, nullptr);
    hub->onCreate();
    expectErrors();  // this package has no room pictures
    auto* lab = hub->button(FacilityType::Laboratory);
    auto* kitchen = hub->button(FacilityType::Kitchen);
    auto* strategy = hub->button(FacilityType::StrategyRoom);
    ASSERT_TRUE(lab && kitchen && strategy);
    for (auto* b : {lab, kitchen, strategy}) b->OnActivate();
    EXPECT_EQ(strategy->look(), 0) << "not the player's";
    EXPECT_EQ(strategy->_levelText->text(), "");
    EXPECT_EQ(kitchen->look(), 2);
    EXPECT_EQ(kitchen->_levelText->text(), "Lv.1");
    EXPECT_EQ(lab->look(), 1) << "new, although its research is due";

    lab->_openBtn->onClick();
    EXPECT_TRUE(lab->_openTween->activeSelf()) << "the reveal plays";
    EXPECT_FALSE(FacilityDataSet::IsNewFacility(FacilityType::Laboratory));
    EXPECT_EQ(lab->look(), 1) << "the look waits for the next opening";

    lab->OnActivate();
    EXPECT_EQ(lab->look(), 4) << "the due research";
    EXPECT_FLOAT_EQ(lab->_researchSlider->value(), 1);
    EXPECT_FALSE(lab->_openTween->activeSelf()) << "the reveal went with the opening that made it";

    CorvaneDataSet::clear();
    ContentsDataSet::reset();
}

// Each look of a hub room shows exactly its own marks, whatever look came before it: a room locked at one opening
// and open at the next keeps no lock, a research collected leaves no gauge, and a due research shows its gauge full.
TEST_F(FacilityScreenTest, AHubRoomsLookShowsOnlyItsOwnMarksWhateverCameBefore) {
    auto* hub = engine::Layouts::open<UICorvane>("corvane/UI-Corvane", ui.get());
    ASSERT_NE(hub, nullptr);
    hub->onCreate();
    auto* room = hub->button(FacilityType::Laboratory);
    ASSERT_NE(room, nullptr);
    const char* marks[] = {"_lockIcon", "_openBtn", "_researchSlider", "_researchDot"};
    // Per look, which of the marks above it shows.
    const bool shown[5][4] = {{true, false, false, false},
                              {false, true, false, false},
                              {false, false, false, false},
                              {false, false, true, false},
                              {false, false, true, true}};
    for (int before = 0; before < 5; ++before)
        for (int look = 0; look < 5; ++look) {
            room->_typeSetting->active(before);
            room->_typeSetting->active(look);
            for (int m = 0; m < 4; ++m) {
                auto* node = room->gameObject().findDeep(marks[m]);
                ASSERT_NE(node, nullptr) << marks[m];
                EXPECT_EQ(node->activeSelf(), shown[look][m])
                    << marks[m] << " in look " << look << " after look " << before;
            }
        }
}

// The reveal of a new room pops up from small to its full size when the open button is tapped, and runs to its end.
TEST_F(FacilityScreenTest, ARoomsRevealPopsUpToItsEnd) {
    auto* hub = engine::Layouts::open<UICorvane>("corvane/UI-Corvane", ui.get());
    ASSERT_NE(hub, nullptr);
    hub->onCreate();
    auto* room = hub->button(FacilityType::Laboratory);
    ASSERT_NE(room, nullptr);
    room->_openBtn->onClick();
    ASSERT_TRUE(room->_openTween->activeSelf());
    frames(3);
    float early = room->_openTween->localScale().x;
    EXPECT_LT(early, 0.9f) << "the reveal stood still at its full size";
    frames(40);
    EXPECT_FLOAT_EQ(room->_openTween->localScale().x, 1) << "the reveal stopped before its end";
}

// A walking figure's horizontal scale is its step, -1 to the left and 1 to the right, whatever scale it stood at.
TEST_F(FacilityScreenTest, AWalkingFigureTakesItsStepAsItsHorizontalScale) {
    auto* figure = engine::Layouts::open<FacilityHeroObj>("corvane/Obj-FacilityHero", ui.get());
    ASSERT_NE(figure, nullptr);
    figure->OnCreate(100);
    expectErrors();  // the figure has no skeleton here, so its walk has no animation to play
    auto& body = figure->_heroSD->gameObject();
    for (float from : {-200.f, 200.f}) {
        body.setLocalPosition({from, 0, 0});
        body.setLocalScale({0.5f, 0.5f, 1});
        figure->ChangeState(FacilityHeroObj::HeroSDState::Init);
        figure->ChangeState(FacilityHeroObj::HeroSDState::Move);
        frames(1);
        EXPECT_FLOAT_EQ(body.localScale().x, from < 0 ? 1.f : -1.f) << "walking from " << from;
        EXPECT_FLOAT_EQ(body.localScale().y, 0.5f);
        EXPECT_FLOAT_EQ(body.localPosition().x, from < 0 ? from + 1 : from - 1);
    }
}

// The research button belongs to the laboratory and the training room, even without the room's table row, and to no
// other room.
TEST_F(FacilityScreenTest, OnlyTheLaboratoryAndTheTrainingRoomShowTheirResearchButton) {
    expectErrors();  // the rooms' pictures are not loaded here
    auto* screen = engine::Layouts::open<UICorvaneFacility>("corvane/UI-Corvane_Facility", ui.get());
    ASSERT_NE(screen, nullptr);
    screen->onCreate();
    struct Case {
        FacilityType room;
        bool shown;
        const char* text;
    } cases[] = {{FacilityType::Laboratory, true, "CORVANE.RESEARCH"},
                 {FacilityType::TrainingRoom, true, "CORVANE.TRAINING"},
                 {FacilityType::Kitchen, false, nullptr}};
    for (auto& c : cases) {
        FacilityDataSet::SetPlayerFacility(Json::parse(
            fmt::format(R"({{"facility_type":"{}","level":1,"hero1":0,"hero2":0}})", engine::enumName(c.room))));
        screen->onActivate(UICorvaneFacility::MakeParam(c.room));
        EXPECT_EQ(screen->_abilityBtn->gameObject().activeSelf(), c.shown) << engine::enumName(c.room);
        if (c.text) EXPECT_EQ(screen->_abilityText->text(), c.text) << engine::enumName(c.room);
        screen->onDeactivate();
    }
}

// A hub room counts its research down only while its button is up: a hub put away stops its rooms' countdowns,
// and its next opening starts them again from the ship's research.
TEST_F(FacilityScreenTest, AHubRoomStopsItsResearchCountdownWhenItsButtonGoesAway) {
    ContentsDataSet::reset();
    ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
      {"id":10,"contents_type":"TrainingRoom","unlock_type":"Level","unlock_value":1,"is_active":true}],
      "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
      "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(Json::parse(R"({"contents_list":"10","tutorial_list":"","cutscene_list":""})"),
                                       false);
    FacilityDataSet::SetPlayerFacility(
        Json::parse(R"({"facility_type":"TrainingRoom","level":1,"hero1":0,"hero2":0})"));
    int64_t end = foundation::TimeControl::getCurrentServerTime() + 600;
    CorvaneDataSet::SetPlayerCorvane(Json::parse(fmt::format(R"({{"training_id":2,"training_level_up_at":{}}})", end)));

    auto* hub = engine::Layouts::open<UICorvane>("corvane/UI-Corvane", ui.get());
    ASSERT_NE(hub, nullptr);
    hub->onCreate();
    expectErrors();  // this package has no room pictures
    auto* training = hub->button(FacilityType::TrainingRoom);
    ASSERT_NE(training, nullptr);
    training->OnActivate();
    EXPECT_EQ(training->look(), 3);
    EXPECT_TRUE(training->researchCounting());
    training->gameObject().setActive(false);
    EXPECT_FALSE(training->researchCounting()) << "a button put away still counts";
    training->gameObject().setActive(true);
    training->OnActivate();
    EXPECT_TRUE(training->researchCounting());

    CorvaneDataSet::clear();
    ContentsDataSet::reset();
}

// The hub builds its rooms one after the other, from the bridge on, each once the room before it has its figures:
// just after it opens the bridge has its name and the last room has not, and a few frames later every room has.
TEST_F(FacilityScreenTest, TheHubBuildsItsRoomsOneAfterTheOther) {
    auto* hub = engine::Layouts::open<UICorvane>("corvane/UI-Corvane", ui.get());
    ASSERT_NE(hub, nullptr);
    hub->onCreate();
    expectErrors();  // this package has no room pictures
    auto* bridge = hub->button(FacilityType::Bridge);
    auto* strategy = hub->button(FacilityType::StrategyRoom);
    ASSERT_TRUE(bridge && strategy);
    hub->onActivate(nullptr);
    frames(1);
    EXPECT_EQ(bridge->_nameText->text(), "CORVANE.FACILITY_1");
    EXPECT_EQ(strategy->_nameText->text(), "") << "the last room waits for the rooms before it";
    frames(40);
    EXPECT_EQ(strategy->_nameText->text(), "CORVANE.FACILITY_8");
    hub->onDeactivate();
}

// The room's screen asks the canvas the screen manager gave it for a second extra texture coordinate, which its
// effects read; the canvas keeps what else was asked of it.
TEST_F(FacilityScreenTest, TheRoomsCanvasCarriesASecondExtraTextureCoordinate) {
    auto* row = UIMeta::find(UI::Type::CorvaneFacility);
    ASSERT_NE(row, nullptr);
    auto holder = engine::GameObject::create("UI-Corvane_Facility");
    auto& canvas = holder->addComponent<engine::Canvas>();
    canvas.shaderChannels = engine::Canvas::TexCoord1;
    row->canvas = canvas.handle<engine::Component>();
    auto* screen = engine::Layouts::open<UICorvaneFacility>("corvane/UI-Corvane_Facility", holder.get());
    ASSERT_NE(screen, nullptr);
    screen->onCreate();
    row->canvas.reset();
    EXPECT_EQ(canvas.shaderChannels, engine::Canvas::TexCoord1 | engine::Canvas::TexCoord2);
}

// A room's level is written as it stands on the room's own screen and in its level-up popup (the level now and the
// one after); the room's information popup groups its digits.
TEST_F(FacilityScreenTest, TheRoomAndItsLevelUpWriteTheLevelAsItStandsTheInformationGroupsIt) {
    expectErrors();  // the rooms' pictures are not loaded here
    FacilityDataSet::InitModel(Json::parse(R"({"facility_model_set":{"facility_model":[
        {"facility_type":"Kitchen","stat_type_1":"IncStageMaxHp"}],
        "facility_level_model":[{"facility_type":"Kitchen","level":1234,"level_up_cost":100,"stat_value_1":"1.1"},
                                {"facility_type":"Kitchen","level":1235,"level_up_cost":0,"stat_value_1":"1.2"}]}})"));
    FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Kitchen","level":1234,"hero1":0,"hero2":0})"));
    auto* screen = engine::Layouts::open<UICorvaneFacility>("corvane/UI-Corvane_Facility", ui.get());
    auto* levelUp =
        engine::Layouts::open<PopupCorvaneFacilityLevelUp>("corvane/Popup-Corvane_Facility_LevelUp", ui.get());
    auto* info = engine::Layouts::open<PopupCorvaneFacilityInfo>("corvane/Popup-Corvane_Facility_Info", ui.get());
    ASSERT_TRUE(screen && levelUp && info);
    screen->onCreate();
    screen->onActivate(UICorvaneFacility::MakeParam(FacilityType::Kitchen));
    levelUp->onCreate();
    levelUp->onActivate(PopupCorvaneFacilityLevelUp::MakeParam(FacilityType::Kitchen));
    info->onCreate();
    info->onActivate(PopupCorvaneFacilityInfo::makeParam(FacilityType::Kitchen));
    struct Case {
        const char* where;
        engine::Label& label;
        const char* text;
    } cases[] = {
        {"the room's screen", *screen->_levelText, "Lv.1234"},
        {"the level-up popup, now", *levelUp->_currentLevelText, "Lv.1234"},
        {"the level-up popup, after", *levelUp->_afterLevelText, "Lv.1235"},
        {"the information popup", *info->_levelText, "Lv.1,234"},
    };
    for (auto& c : cases) EXPECT_EQ(c.label.text(), c.text) << c.where;
    levelUp->onDeactivate();
    screen->onDeactivate();
}

// A room's empty place is drawn by its look alone: the empty look puts away the hero's picture, skills and remove
// button, and a hero's look brings them back.
TEST_F(FacilityScreenTest, AnEmptyPlaceIsDrawnByItsLook) {
    auto* root =
        engine::Layouts::loadText("probe-mount.xml", "<use layout=\"corvane/Slot-CorvaneFacilityMount\"/>", ui.get());
    auto* mount = root ? root->getComponentInChildren<SlotCorvaneFacilityFormationMount>(true) : nullptr;
    ASSERT_NE(mount, nullptr);
    mount->OnCreate();
    engine::GameObject* hidden[] = {&mount->_removeBtn->gameObject(),    &mount->_abilityIcon1->gameObject(),
                                    &mount->_abilityIcon2->gameObject(), &mount->_statSlot1->gameObject(),
                                    &mount->_statSlot2->gameObject(),    &mount->_thumbnail->gameObject()};
    for (auto* o : hidden) o->setActive(true);
    mount->Show(0, FacilityType::Kitchen);
    for (auto* o : hidden) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_TRUE(mount->_emptyText->activeSelf());
    EXPECT_FALSE(mount->_facilityIcon->gameObject().activeSelf());
    mount->_typeSetting->active(0);
    for (auto* o :
         {&mount->_removeBtn->gameObject(), &mount->_abilityIcon1->gameObject(), &mount->_thumbnail->gameObject()})
        EXPECT_TRUE(o->activeSelf()) << o->name();
}

}  // namespace facility_screen_test
