// The holiday package popup tells the server it was seen at every close, and the purchase suggestions that wait on
// it go on whether that note is taken or refused; a taken note is kept so that the popup is not offered again.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/storage/PreferenceStore.h"
#include "features/events/EventScreens.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/framework/EventsInstall.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/core/Lock.h"
#include "support/GameServerFixture.h"

namespace holiday_package_test {

using namespace features;
using foundation::Lock;
using foundation::LockKey;

namespace {

class HolidayPackageTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        HolidayEventDataSet::clear();
        installKit();
        testing_support::installEventScreens();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        Lock::end(LockKey::InAppFlow);
        HolidayEventDataSet::clear();
        engine::PreferenceStore::install(nullptr);
        ScriptedServerTest::TearDown();
    }
    /// Opens the popup as the suggestions do, holding the flag, and closes it again.
    void openAndClose() {
        auto* popup = engine::Layouts::open<PopupEventInAppPackage>("Event/Popup-EventPackage", ui.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
        Lock::start(LockKey::InAppFlow);
        popup->onActivate(PopupEventInAppPackage::MakeParam(1, nullptr));
        popup->onDeactivate();
        settle();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(HolidayPackageTest, ARefusedNoteOfTheSeenPopupStillLetsTheSuggestionsGoOn) {
    expectErrors();
    replies["holiday_event/view_popup"] = {500, R"({"message":"boom"})"};
    openAndClose();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "holiday_event/view_popup"), 1);
    EXPECT_FALSE(Lock::onLock(LockKey::InAppFlow)) << "the flag is released after the failure";
    EXPECT_EQ(HolidayEventDataSet::GetPlayer(1), nullptr) << "nothing is noted as seen";
}

TEST_F(HolidayPackageTest, ATakenNoteIsKeptAndReleasesTheSuggestions) {
    replies["holiday_event/view_popup"] = {
        200, R"({"player_holiday_event":{"holiday_event_id":1,"point":5,"is_popup_view":1}})"};
    openAndClose();
    EXPECT_FALSE(Lock::onLock(LockKey::InAppFlow));
    auto row = HolidayEventDataSet::GetPlayer(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->is_popup_view, 1);
}

}  // namespace

}  // namespace holiday_package_test
