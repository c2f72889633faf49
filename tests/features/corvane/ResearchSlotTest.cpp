// A research row and its popup built from their layouts: the row names the item and its level and shows what the
// item gives now, the next level being the popup's to show; the popup offers closing only while it asks something.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace research_slot_test {

using namespace features;
using engine::Json;
using RS = SlotCorvaneFacilityResearch::ResearchState;

namespace {

class ResearchSlotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCorvane();
        foundation::FeatureTypeManager::clear();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("COMMON.LEVEL||Lv.{0}\nLABORATORY.PERCENT||{0}%");
        LaboratoryDataSet::initModel(Json::parse(R"({"laboratory_model_set":{
            "laboratory_model":[{"id":1,"limit_level":1,"max_level":2,"feature_type":"IncEngineManaEarn"}],
            "laboratory_level_model":[{"id":1,"level":0,"time":60,"cost":10,"feature_value":"1"},
                                      {"id":1,"level":1,"time":120,"cost":20,"feature_value":"1.1"},
                                      {"id":1,"level":2,"time":-1,"cost":0,"feature_value":"1.2"}]}})"));
        FacilityDataSet::SetPlayerFacility(Json::parse(R"({"facility_type":"Laboratory","level":1})"));
        CorvaneDataSet::SetPlayerCorvane(Json::parse(R"({"corvane_id":1,"have_corvane_list":"1"})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        LaboratoryDataSet::clear();
        FacilityDataSet::clear();
        CorvaneDataSet::clear();
        ui.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(ResearchSlotTest, ARowShowsWhatTheItemGivesNowWithoutTheNextLevel) {
    auto* slot = engine::Layouts::open<SlotCorvaneFacilityResearch>("corvane/Slot-CorvaneFacilityResearch", ui.get());
    ASSERT_TRUE(slot);
    slot->OnCreate();
    slot->OnActivate(*SlotCorvaneFacilityResearch::MakeParam(FacilityType::Laboratory, 1));
    EXPECT_EQ(slot->researchState(), RS::Wait);
    EXPECT_FALSE(slot->_statSlot->_valueText->text().empty());
    EXPECT_FALSE(slot->_statSlot->_nextText->gameObject().activeSelf());
    EXPECT_FALSE(slot->_statSlot->_arrow->activeSelf());
    EXPECT_EQ(slot->_timeText->text(),
              foundation::TimeControl::GetTotalSecondsTimeStr(foundation::TimeStrType::HH_mm_ss, 60))
        << "the time of a research that can start is the time alone; its hourglass stands beside it";
}

TEST_F(ResearchSlotTest, TheResultOfAResearchIsLeftByItsConfirmButtonAlone) {
    auto* popup = engine::Layouts::open<PopupCorvaneFacilityResearchDesc>(
        "corvane/Popup-Corvane_Facility_Research_Desc", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    auto summary = std::make_shared<SlotCorvaneFacilityResearch::SlotState>(FacilityType::Laboratory);
    struct Case {
        RS state;
        bool close, confirm, pay;
    };
    const Case cases[] = {
        {RS::Wait, true, false, true}, {RS::Done, false, true, false}, {RS::None, false, false, false}};
    for (auto& c : cases) {
        popup->onActivate(
            PopupCorvaneFacilityResearchDesc::MakeParam(FacilityType::Laboratory, c.state, summary, nullptr));
        EXPECT_EQ(popup->_closeBtn->gameObject().activeSelf(), c.close) << static_cast<int>(c.state);
        EXPECT_EQ(popup->_confirmBtn->gameObject().activeSelf(), c.confirm) << static_cast<int>(c.state);
        EXPECT_EQ(popup->_payBtn->gameObject().activeSelf(), c.pay) << static_cast<int>(c.state);
        popup->onDeactivate();
    }
}

TEST_F(ResearchSlotTest, AResultShownAfterAStartKeepsNoPriceOrTimeOfIt) {
    auto* popup = engine::Layouts::open<PopupCorvaneFacilityResearchDesc>(
        "corvane/Popup-Corvane_Facility_Research_Desc", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    auto summary = std::make_shared<SlotCorvaneFacilityResearch::SlotState>(FacilityType::Laboratory);
    summary->Cost = 10;
    summary->ResearchTime = 60;
    auto* cost = popup->_payBtn->gameObject().find("Cost")->getComponent<engine::Label>();
    popup->onActivate(
        PopupCorvaneFacilityResearchDesc::MakeParam(FacilityType::Laboratory, RS::Wait, summary, nullptr));
    ASSERT_FALSE(cost->text().empty());
    popup->onDeactivate();
    popup->onActivate(
        PopupCorvaneFacilityResearchDesc::MakeParam(FacilityType::Laboratory, RS::Done, summary, nullptr));
    EXPECT_EQ(cost->text(), "") << "the reused popup's price of the start is emptied";
    EXPECT_EQ(popup->_timeText->text(), "");
    popup->onDeactivate();
}

}  // namespace

}  // namespace research_slot_test
