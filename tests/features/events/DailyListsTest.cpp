// The scrolled lists of the news page and of the first days' calendar keep their slots ready: each makes its batch
// of slots under its list as it is made, before it has a row to show. An ordinary calendar lets the server overlay go
// once it is up, unless today's mark is to land. And the outside links of the news, the banner
// list, the chat notice and two of the community pages open in the machine's own browser, not in a store's.
#include <gtest/gtest.h>

#include "engine/device/PlatformServices.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "features/events/EventScreens.h"
#include "features/events/daily/DailyInstall.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/events/daily/screens/banner/PopupBannerList.h"
#include "features/events/daily/screens/news/PageVersionHotNews.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/referral/screens/PopupCommunityFollow.h"
#include "foundation/core/Bean.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"
#include "support/FakeDevice.h"

namespace daily_lists_test {

using namespace features;

class DailyListsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        features::installDaily();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        EngineTest::TearDown();
    }
    /// The slots of that kind under the list's content, once the pools made everything they keep ready.
    template <class Slot>
    int slotsUnder(engine::RecyclingList& list) {
        frames(1);
        for (int i = 0; i < 40; ++i) SlotBacklog::makeSome();
        int n = 0;
        if (auto* content = list.content())
            for (auto& child : content->gameObject().children())
                if (child->getComponent<Slot>()) ++n;
        return n;
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(DailyListsTest, TheNewsPageAndTheFirstDaysCalendarMakeTheirSlotsAhead) {
    auto* news = engine::Layouts::open<PageVersionHotNews>("Common/Page-VersionHotNews", ui.get());
    ASSERT_NE(news, nullptr);
    news->onCreate();
    EXPECT_EQ(slotsUnder<SlotVersionHotNews>(*news->_scroll), 5);

    auto* days = engine::Layouts::open<PopupAttendanceNewbie>("Attendance/Popup-Attendance_Newbie", ui.get());
    ASSERT_NE(days, nullptr);
    days->onCreate();
    EXPECT_EQ(slotsUnder<SlotAttendanceNewbie>(*days->_scroll), 20);
}

/// Runs the screen manager's routines for a popup that is opened here.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

// An ordinary calendar opened from the quick menu lets the server overlay go once it is up, a frame after it opened;
// one opened after the day was counted keeps it until today's mark has landed and its rewards show.
TEST_F(DailyListsTest, ACalendarLetsTheOverlayGoOnceItIsUpUnlessTodaysMarkIsToLand) {
    AttendanceDataSet::InitModel(engine::Json::parse(R"({"attendance_model_set":{
        "attendance_model":[{"id":5,"type":"Normal","period":3,"event_type":-1}],
        "attendance_item_model":[{"attendance_id":5,"idx":1,"reward_type":"Mana","reward_value":10}]}})"));
    UIManager::init(ui->addComponent<Runner>());
    foundation::LoadingManager::createIn(*ui);
    auto* popup = engine::Layouts::open<PopupAttendanceNew>("Attendance/Popup-Attendance_new", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto overlay = [] { return foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server); };
    for (bool isReward : {false, true}) {
        SCOPED_TRACE(isReward);
        foundation::ServerOverlay::show();
        popup->onActivate(PopupAttendanceNew::MakeParam(AttendanceDataSet::getAttendanceModel(5), isReward));
        EXPECT_TRUE(overlay()) << "the overlay stays while the popup opens";
        popup->AfterActivate();
        EXPECT_EQ(overlay(), isReward);
        popup->onDeactivate();
        EXPECT_FALSE(overlay());
    }
    UIManager::reset();
    AttendanceDataSet::clear();
}

// A store with a browser of its own takes the news' inside links and the TapTap page only: an outside link, the banner
// list's community link, the chat notice's link and the Douyin and WeChat pages go to the machine's browser.
TEST_F(DailyListsTest, OutsideLinksOpenInTheMachinesBrowserWhereTheStoreHasOne) {
    struct StoreBrowser : engine::StandInPublisherSdk {
        bool showsPage(std::string_view) const override { return true; }
    };
    auto store = std::make_shared<StoreBrowser>();
    engine::PlatformServices::install(store);
    auto device = std::make_shared<testing_support::FakeDevice>();
    engine::Device::install(device);
    auto handedToStore = [&store] {
        std::vector<std::string> out;
        for (auto& [method, args] : store->calls)
            if (method == "gotoBrowser" && !args.empty()) out.push_back(args.front().text);
        return out;
    };

    auto* news = engine::Layouts::open<PageVersionHotNews>("Common/Page-VersionHotNews", ui.get());
    ASSERT_NE(news, nullptr);
    news->onCreate();
    auto banner = [](const char* kind, const char* address) {
        return foundation::Bean::makeBean<VersionHotNewsModel>(engine::Json::parse(
            std::string(R"({"id":1,"callback_type":")") + kind + R"(","data":")" + address + R"("})"));
    };
    auto& slot = *news->_tempSlot;
    slot.Build(banner("ExternalLink", "https://news.example/outside"));
    slot.OnClickThis();
    slot.Build(banner("InternalLink", "https://news.example/inside"));
    slot.OnClickThis();

    auto* list = engine::Layouts::open<PopupBannerList>("Common/Popup-EventNotice", ui.get());
    ASSERT_NE(list, nullptr);
    list->onCreate();
    list->clickCallback(foundation::Bean::makeBean<BannerBean>(
        engine::Json::parse(R"({"key":"","link":"https://notice.example/community","order":1})")));
    list->OnClickCommunity();

    ChatDataSet::setChatNoticeMessage(engine::Json::parse(
        R"({"chat_notice_msg":{"check_id":1,"link":"https://chat.example/x","link_English":"https://chat.example/x"}})"));
    auto chatHolder = engine::GameObject::create("Chat");
    chatHolder->addComponent<PageChat>().onClickCommunity();
    ChatDataSet::clear();

    // Every follow reward granted already, so the taps only open the pages.
    VersionHotNewsDataSet::SetPlayerCommunityFollow(
        engine::Json::parse(R"([{"community_id":1,"is_rewarded":true},{"community_id":2,"is_rewarded":true},)"
                            R"({"community_id":3,"is_rewarded":true}])"));
    auto followHolder = engine::GameObject::create("Follow");
    auto& follow = followHolder->addComponent<PopupCommunityFollow>();
    follow.onClickTaptapBtn();
    follow.onClickTiktokBtn();
    follow.onClickWechatBtn();
    VersionHotNewsDataSet::clear();
    auto taptap = PopupCommunityFollow::PageAddress(PopupCommunityFollow::kTaptap);

    EXPECT_EQ(handedToStore(), (std::vector<std::string>{"https://news.example/inside", taptap}));
    // The stand-in store's browser is the machine's too, so what it is handed shows there as well, in turn.
    EXPECT_EQ(device->opened,
              (std::vector<std::string>{"https://news.example/outside", "https://news.example/inside",
                                        "https://notice.example/community", "https://chat.example/x", taptap,
                                        PopupCommunityFollow::PageAddress(PopupCommunityFollow::kTiktok),
                                        PopupCommunityFollow::PageAddress(PopupCommunityFollow::kWechat)}));
    engine::PlatformServices::reset();
    engine::Device::install(nullptr);
}

}  // namespace daily_lists_test
