// The ship popup built from its layout: its thumbnail list draws from slots made ahead, and a change of the flown
// ship against a scripted reply.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "features/corvane/CorvaneInstall.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/screens/ship/PopupCorvaneInfo.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/EngineFixture.h"

namespace ship_popup_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

class ShipRequestHost : public engine::Component {
    COMPONENT(ShipRequestHost)
};

class ShipPopupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCorvane();
        Comm::reset();
        MM::reset();
        FeatureTypeManager::clear();
        Locale::clear();
        root = engine::GameObject::create("GameMain");
        Comm::init(root->addComponent<ShipRequestHost>());
        Comm::setSite(CommType::main, "http://game.test/game/");
        LoadingManager::createIn(*root);
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest&) {
            engine::InProcessHttpClient::Reply reply;
            reply.body = R"({"response":{"player_corvane":)" + confirmed + "}}";
            return reply;
        }));
        CorvaneDataSet::initModel(Json::parse(R"({"corvane_model_set":{"corvane_const":{},"corvane_model":[
            {"id":1,"acquire_type":"CaptainLevel","stat_value":5,"is_active":true},{"id":2,"acquire_type":"CaptainLevel","stat_value":6,"is_active":true},
            {"id":3,"acquire_type":"CaptainLevel","stat_value":7,"is_active":true,"is_hide":true}]}})"));
        CorvaneDataSet::SetPlayerCorvane(Json::parse(R"({"corvane_id":1,"have_corvane_list":"1 2"})"));
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        engine::HttpClient::install(nullptr);
        CorvaneDataSet::clear();
        FeatureTypeManager::clear();
        MM::reset();
        Comm::reset();
        ui.reset();
        root.reset();
        EngineTest::TearDown();
    }
    // The thumbnails under the list's content, the template aside.
    static std::vector<SlotCorvaneThumbnail*> thumbnails(PopupCorvaneInfo& popup, bool shownOnly) {
        std::vector<SlotCorvaneThumbnail*> out;
        for (auto* slot : popup._scroll->content()->gameObject().getComponentsInChildren<SlotCorvaneThumbnail>(true))
            if (slot != &*popup._tempSlot && (!shownOnly || slot->gameObject().activeSelf())) out.push_back(slot);
        return out;
    }
    std::shared_ptr<engine::GameObject> root, ui;
    std::string confirmed;
};

}  // namespace

// Five thumbnails are ready from the popup's making, before any ship is listed; the two listed ships (the hidden
// one not owned is left out) take two of them, and the flown ship's is selected and marked as flown.
TEST_F(ShipPopupTest, TheShipListHoldsFiveThumbnailsReadyFromItsOpening) {
    auto* popup = engine::Layouts::open<PopupCorvaneInfo>("corvane/Popup-Corvane_Info", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    expectErrors();  // the package has no ship pictures
    frames(PopupCorvaneInfo::kReadySlots);
    EXPECT_EQ(thumbnails(*popup, false).size(), 5u) << "the slots are made before any ship is listed";
    popup->onActivate(nullptr);
    frames(2);
    EXPECT_EQ(popup->listed(), (std::vector<int>{1, 2}));
    auto shown = thumbnails(*popup, true);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->corvaneId(), 1);
    EXPECT_TRUE(shown[0]->_selectObj->activeSelf());
    EXPECT_EQ(shown[0]->_typeSetting->currentId(), static_cast<int>(SlotCorvaneThumbnail::TypeSetting::Equipped));
    EXPECT_EQ(shown[1]->_typeSetting->currentId(), static_cast<int>(SlotCorvaneThumbnail::TypeSetting::Base));
    EXPECT_EQ(thumbnails(*popup, false).size(), 5u) << "the listed ships took ready slots";
}

// A confirmed change marks the new flown ship's thumbnail in place and tells the game nothing beyond the missions
// the reply carries: nothing in the game listens for a change of ship.
TEST_F(ShipPopupTest, AChangeMarksTheNewFlownShipAndAnnouncesNothingElse) {
    static int heard = 0;
    heard = 0;
    MM::sub(MMKey::CorvaneChange, +[] { ++heard; });
    auto* popup = engine::Layouts::open<PopupCorvaneInfo>("corvane/Popup-Corvane_Info", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    expectErrors();  // the package has no ship pictures
    popup->onActivate(nullptr);
    frames(2);
    auto shown = thumbnails(*popup, true);
    ASSERT_EQ(shown.size(), 2u);
    shown[1]->_thisBtn->onClick();
    EXPECT_EQ(popup->currentCorvane(), 2);
    confirmed = R"({"corvane_id":2,"have_corvane_list":"1 2"})";
    popup->_changeBtn->onClick();
    frames(5);
    ASSERT_EQ(CorvaneDataSet::playerCorvane()->corvane_id, 2);
    EXPECT_EQ(shown[1]->_typeSetting->currentId(), static_cast<int>(SlotCorvaneThumbnail::TypeSetting::Equipped));
    EXPECT_EQ(shown[0]->_typeSetting->currentId(), static_cast<int>(SlotCorvaneThumbnail::TypeSetting::Base));
    EXPECT_EQ(heard, 0);
}

}  // namespace ship_popup_test
