// The event page and its banner slot: the page falls back to the running period mission when it is opened without
// an event (or with something else), the panel's after-activation runs once per frame however often it is shown,
// and a banner slot shows an event's date and dot but a recruitment banner's neither, and takes taps only with a
// callback; a picture still on its way from an earlier activation never shows over a later one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/package/PackageRuntime.h"
#include "engine/render/Canvas.h"
#include "engine/storage/PreferenceStore.h"
#include "features/events/EventScreens.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/framework/EventsInstall.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/SlotEventBanner.h"
#include "features/home/HomeInstall.h"
#include "features/missions/MissionsInstall.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/data/GachaDataSet.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace event_page_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

// In seconds, as the event rows and TimeControl take it; the engine clock takes milliseconds, so
// it gets this times 1000.
constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

/// A panel that counts its after-activations.
class CountingPanel : public PanelPageEvent {
    COMPONENT(CountingPanel)
public:
    // Counts and leaves the base's work undone, so the test sees just how often the call comes.
    void AfterActivate() override { ++afterActivations; }
    int afterActivations = 0;
};

// The calendar, recruitment data, texts, clock and preferences are static and shared by the whole
// process, so SetUp puts them in a known state before the screens exist and TearDown empties most
// of them again.
class EventPageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A manual clock stands still unless moved, which keeps the date texts of these tests
        // fixed.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        foundation::MM::reset();
        EventDataSet::clear();
        GachaDataSet::clear();
        foundation::Locale::clear();
        // The key stands before the bars and the text after them; {0} takes the date, which gives
        // the "until 2026-01-04" expected below.
        foundation::Locale::localeDataSet("EVENT.END_TIME_AT||until {0}");
        installKit();
        testing_support::installEventScreens();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        // The screens go first, and one frame runs while the data sets and the clock are still
        // there, so work left for the end of a frame does not meet emptied data.
        ui.reset();
        frames(1);
        EventDataSet::clear();
        GachaDataSet::clear();
        foundation::MM::reset();
        engine::PreferenceStore::install(nullptr);
        engine::Clock::install(nullptr);
        EngineTest::TearDown();
    }
    // Takes row objects joined by commas, without the outer brackets, and loads them the way a
    // server response arrives.
    void calendar(const std::string& rows) {
        foundation::Response res;
        res.json = Json::parse("{\"event\":[" + rows + "]}");
        EventDataSet::EventLoaded(res);
    }
    // The row is already running: it opened 100 seconds before kNow and ends three days after it,
    // on 2026-01-04, with one more day in view. Type and banner go in unescaped, so they must not
    // hold quotes.
    static std::string row(int id, const char* type, const char* banner) {
        return fmt::format(
            R"({{"id":{},"type":"{}","event_target_type":"Everyone","event_show_type":"All","content_id":1,)"
            R"("view_start_at":{},"start_at":{},"end_at":{},"view_end_at":{},"banner_img":"{}"}})",
            id, type, kNow - 100, kNow - 100, kNow + 3 * 86400, kNow + 4 * 86400, banner);
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(EventPageTest, ThePageShowsTheEventItIsGivenOrTheRunningPeriodMissionOrNothing) {
    auto* page = engine::Layouts::open<PageEvent>("Event/Page-Event", ui.get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->_panelPeriodMission);
    // The test drives the life cycle by hand: created once, then activated three times, so each
    // case starts from what the one before left.
    page->onCreate();
    auto* panel = page->_panelPeriodMission.get();

    // SetUp emptied the calendar and no parameter is given, so neither source has an event.
    page->onActivate(nullptr);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "no event anywhere: the page stays empty";
    EXPECT_EQ(panel->gameEvent, nullptr);

    calendar(row(5, "PeriodMission", ""));
    auto wrongType = makeParam();
    // A number under the event's key: the page has to notice the wrong type and not take it for an
    // event.
    wrongType->set("periodMissionEvent", 42);
    page->onActivate(wrongType);
    ASSERT_NE(panel->gameEvent, nullptr) << "a parameter that is not an event falls back to the calendar";
    EXPECT_EQ(panel->gameEvent->id, 5);
    EXPECT_TRUE(panel->gameObject().activeSelf());

    // Event 77 is not in the calendar, which holds only 5, so seeing 77 proves that the given
    // event goes before the fallback.
    auto given = engine::makeRef<GameEvent>();
    given->id = 77;
    given->type = GameEventType::PeriodMission;
    page->onActivate(PageEvent::MakeParam(given));
    EXPECT_EQ(panel->gameEvent->id, 77);
}

TEST_F(EventPageTest, TwoActivationsInOneFrameRunTheAfterActivationOnceAfterTheSecond) {
    auto object = engine::GameObject::create("Panel", ui.get());
    auto& panel = object->addComponent<CountingPanel>();
    auto first = engine::makeRef<GameEvent>(), second = engine::makeRef<GameEvent>();
    first->id = 1;
    second->id = 2;
    // No frame runs between the two calls, so both ask for an after-activation in the same frame.
    panel.OnActivate(first);
    panel.OnActivate(second);
    EXPECT_EQ(panel.afterActivations, 0) << "it waits for the end of the frame";
    // Two frames leave room for a second run, so a count of 1 shows that the activations shared
    // one.
    frames(2);
    EXPECT_EQ(panel.afterActivations, 1);
    EXPECT_EQ(panel.gameEvent->id, 2);
    panel.OnDeactivate();
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(EventPageTest, ABannerShowsItsEventsDateAndDotAndARecruitmentBannerNeither) {
    // Recruitment banners are numbered from 9999 up: 10000 is recruitment 1 and 10002 is
    // recruitment 3, so a row's id is the banner's number less 9999.
    GachaDataSet::initModel(Json::parse(
        R"({"gacha_model_set":{"gacha_const_model":{"default_banner_image":"std.png"},"gacha_hero_pool_str":"",
            "gacha_model":[{"id":1,"banner_img":"g1.png"},{"id":3,"banner_img":"g3.png"}]}})"));
    calendar(row(4, "PickUp", "") + "," + row(6, "PickUp", "b6.png"));
    auto* slot = engine::Layouts::open<SlotEventBanner>("events/Slot-EventBanner", ui.get());
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    // An empty banner means the picture is not compared, which also keeps the entry from being
    // read for 123, where it is null.
    struct Case {
        int id;
        bool hasEntry;
        std::string period, banner;
    };
    const Case cases[] = {
        {9999, true, "", "std.png"},        // the standard banner: the default picture
        {10000, true, "", "std.png"},       // recruitment 1 is the standard banner too
        {10002, true, "", ""},              // recruitment 3's own banner, read from its row
        {4, true, "until 2026-01-04", ""},  // a calendar row without a picture keeps its date
        {6, true, "until 2026-01-04", "b6.png"},
        {123, false, "", ""},  // a row the calendar lacks: nothing to show
    };
    // One slot serves all the cases in turn, so what an earlier one left must go: 123 follows 6
    // and has to lose its date.
    for (const auto& c : cases) {
        slot->OnActivate(*SlotEventBanner::MakeParam(c.id, nullptr));
        EXPECT_EQ(slot->entry() != nullptr, c.hasEntry) << c.id;
        EXPECT_EQ(slot->_periodText->text(), c.period) << c.id;
        EXPECT_FALSE(slot->_reddotObj->activeSelf()) << c.id;
        EXPECT_FALSE(slot->_bannerImage->gameObject().activeSelf()) << c.id << ": hidden until its picture loads";
        if (!c.banner.empty()) EXPECT_EQ(slot->entry()->banner_img, c.banner) << c.id;
        EXPECT_FALSE(slot->_thisBtn->interactable) << c.id << ": no callback, no taps";
    }
    // Zero is no banner's number here, so a 6 can come only from the callback. It holds this local
    // by reference and must not be called after the test body ends.
    int tapped = 0;
    slot->OnActivate(*SlotEventBanner::MakeParam(6, [&](int id) { tapped = id; }));
    EXPECT_TRUE(slot->_thisBtn->interactable);
    slot->OnClickThisBtn();
    EXPECT_EQ(tapped, 6);
}

TEST_F(EventPageTest, APictureAskedForByAnEarlierActivationDoesNotShowOverAnEventWithoutOne) {
    // This test loads real pictures from a built package, and keeps what is written at run time in
    // a folder of its own.
    testing_support::TempFolder data("event-banner");
    // The variable names the build folder; without it the path is relative to the working
    // directory. A null is replaced before it can reach std::string.
    const char* build = std::getenv("CORVANE_BUILD");
    ResourceManagerYoo::BuildinRoot = std::string(build ? build : "build/dev") + "/package";
    ResourceManagerYoo::PersistentDataPath = data.string();
    // Replaces the store from SetUp, which had no path, with one in the temporary folder, before
    // the package starts.
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(data.string()));
    engine::package::PackageRuntime::reset();
    auto* slot = engine::Layouts::open<SlotEventBanner>("events/Slot-EventBanner", ui.get());
    ASSERT_NE(slot, nullptr);
    // The start-up runs as a routine on the slot, so the slot has to be opened first.
    auto up = slot->startRoutine(
        ResourceManagerYoo::Instance().InitAndDownload(EPlayMode::OfflinePlayMode, std::nullopt, nullptr));
    // The limit of 600 frames turns a start-up that does not finish into a failure at the next
    // check instead of a hang.
    for (int i = 0; i < 600 && !up.done(); ++i) frames(1);
    ASSERT_TRUE(ResourceManagerYoo::Instance().IsReady());
    WebBannerManager::runner = [slot]() -> engine::Component* { return slot; };
    GachaDataSet::initModel(Json::parse(
        R"({"gacha_model_set":{"gacha_const_model":{"default_banner_image":"banner_1.png"},"gacha_hero_pool_str":"",
            "gacha_model":[]}})"));
    calendar(row(4, "PickUp", ""));
    slot->OnCreate();

    // The control case: left alone, this picture arrives within five frames, which gives meaning
    // to its absence after the same five frames below.
    slot->OnActivate(*SlotEventBanner::MakeParam(9999, nullptr));
    frames(5);
    ASSERT_TRUE(slot->_bannerImage->gameObject().activeSelf()) << "left alone, the standard banner arrives";

    // With no frame in between, the first picture is still on its way when event 4 takes the slot.
    // Event 4 has no picture that could cover a late one.
    slot->OnActivate(*SlotEventBanner::MakeParam(9999, nullptr));
    slot->OnActivate(*SlotEventBanner::MakeParam(4, nullptr));
    frames(5);
    EXPECT_FALSE(slot->_bannerImage->gameObject().activeSelf()) << "the standard banner's late picture stays out";
    // The date belongs to event 4, so the slot shows the second activation and is not merely
    // blank.
    EXPECT_EQ(slot->_periodText->text(), "until 2026-01-04");
    // The runner is static and hands out a raw pointer to the slot, which goes away with the
    // screens in TearDown.
    WebBannerManager::runner = nullptr;
}

}  // namespace

}  // namespace event_page_test
