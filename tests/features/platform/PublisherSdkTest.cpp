#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/device/PlatformServices.h"
#include "engine/layout/Layouts.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "features/platform/notify/LocalNotificationManager.h"
#include "features/platform/notify/PushDataSet.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/signin/SignInManager.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/screens/inapp/PopupShopInAppPurchase.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace publisher_sdk_test {

using namespace platform;
using foundation::Lock;
using foundation::LockKey;

namespace {

// Attached to the fixture's root object and registered as PluginManager::mb, this component turns
// each engine frame into a PluginManager::update call. A test that runs no frames therefore gives
// the manager no updates from here.
class Host : public engine::Component {
    COMPONENT(Host)
protected:
    void update() override { PluginManager::update(); }
};

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

/// The publisher's SDK stand-in and a tracking endpoint that records each post and answers as the test says.
class PublisherSdkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlatformServices::reset();
        sdk = std::make_shared<engine::StandInPublisherSdk>();
        engine::PlatformServices::install(std::shared_ptr<engine::PublisherSdk>(sdk));
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        // The clock takes milliseconds and a UTC offset in minutes, hence the factor of 1000. The
        // offset starts at 0, so local time and UTC agree until a test changes it.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        foundation::BuildConfig::clear();
        foundation::BuildConfig::parse("tracking_url=http://tracking.test/tracking/\n");
        Lock::reset();
        AmbriskManager::reset();
        root = engine::GameObject::create("Start");
        PluginManager::reset();
        // mb is a plain pointer to a component owned by root, so root has to outlive its use. As a
        // fixture member it is still there when TearDown resets PluginManager.
        PluginManager::mb = &root->addComponent<Host>();
        SocialPlatformManager::init();
        // The handler captures the fixture and reads trackingReply at the moment it answers, so a
        // test can change the reply between posts. It must be uninstalled before the fixture is
        // destroyed, which TearDown does first.
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            posts.push_back(r.fields);
            engine::InProcessHttpClient::Reply reply;
            reply.body = trackingReply;
            return reply;
        }));
    }
    void TearDown() override {
        engine::HttpClient::install(nullptr);
        engine::Clock::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        foundation::BuildConfig::clear();
        PluginManager::reset();
        AmbriskManager::reset();
        engine::PlatformServices::reset();
        EngineTest::TearDown();
    }
    std::string field(size_t post, const std::string& name) {
        for (auto& [n, v] : posts.at(post))
            if (n == name) return v;
        // The marker sets a field that was not sent apart from one sent with no text, a difference
        // the channel tests rely on.
        return "<absent>";
    }
    std::vector<std::string> names(size_t post) {
        std::vector<std::string> out;
        for (auto& [n, v] : posts.at(post)) out.push_back(n);
        return out;
    }

    std::shared_ptr<engine::StandInPublisherSdk> sdk;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> root;
    std::vector<engine::HttpPairs> posts;
    std::string trackingReply = R"({"code":1})";
};

TEST_F(PublisherSdkTest, TheLoginWaitsForTheInitReplyAndEndsTheFlagWhateverItSays) {
    struct Case {
        std::string reply;
        bool success;
    };
    // The code counts as 0 both as a number and as a text. Another code, a text that is no number
    // and a reply that is not JSON all fail the login, yet each still has to release the wait.
    for (const auto& c : std::vector<Case>{{R"({"code":0,"openId":"u1","appId":"100001"})", true},
                                           {R"({"code":"0","openId":"u1"})", true},
                                           {R"({"code":1})", false},
                                           {R"({"code":"x"})", false},
                                           {"not json", false}}) {
        SCOPED_TRACE(c.reply);
        sdk->loginReply = c.reply;
        Lock::start(LockKey::social_platform_auth);
        AmbriskManager::Login();
        EXPECT_TRUE(Lock::onLock(LockKey::social_platform_auth)) << "the answer never comes inside the call";
        frames(4);
        EXPECT_FALSE(Lock::onLock(LockKey::social_platform_auth));
        EXPECT_EQ(AmbriskManager::IsLoginSuccess, c.success);
        // network_time is written only on success. The store is emptied after each case so that a
        // time saved by an earlier success cannot pass for this one's.
        EXPECT_EQ(engine::PreferenceStore::current().exists("network_time"), c.success);
        engine::PreferenceStore::current().removeAll();
    }
    EXPECT_EQ(AmbriskManager::appId(), "100001") << "a reply without an app id keeps the last one";
    EXPECT_EQ(AmbriskManager::GetStore(), AmbriskStore::AppStore);
    int logins = 0;
    for (auto& [method, args] : sdk->calls) logins += method == "login";
    EXPECT_EQ(logins, 5);
}

// The sign-in's time is the device's local clock counted from 1970-01-01 00:00 of local time, and the eight days
// are reckoned on that same clock.
TEST_F(PublisherSdkTest, TheSignInsTimeIsTheDevicesLocalClock) {
    clock->setUtcOffsetMinutes(8 * 60);
    sdk->loginReply = R"({"code":0,"openId":"u1"})";
    Lock::start(LockKey::social_platform_auth);
    AmbriskManager::Login();
    frames(4);
    ASSERT_TRUE(AmbriskManager::IsLoginSuccess);
    auto& store = engine::PreferenceStore::current();
    // The stored number is local seconds, not a UTC timestamp: 1767225600 + 28800 = 1767254400.
    // Code that reads it as UTC would be eight hours off.
    EXPECT_EQ(store.getText("network_time"), std::to_string(kNow + 8 * 3600));
    // 7 days and 23 hours are 687600 s, short of the 691200 s in eight days. The next case is
    // exactly eight days old on the local clock; measured against UTC it would look eight hours
    // younger and still count.
    store.setText("network_time", std::to_string(kNow + 8 * 3600 - (7 * 86400 + 23 * 3600)));
    EXPECT_TRUE(AmbriskManager::IsChecked());
    store.setText("network_time", std::to_string(kNow + 8 * 3600 - 8 * 86400));
    EXPECT_FALSE(AmbriskManager::IsChecked());
    store.removeAll();
}

// The share call hands the SDK its sort as a number and the picture's path as a text; the callback's name stays here.
TEST_F(PublisherSdkTest, TheShareCallPassesItsSortAsANumber) {
    using Arg = engine::SdkArgument;
    SdkInterface::screenToShare(2, "/shots/link.png", "ShareCallback");
    ASSERT_FALSE(sdk->calls.empty());
    auto& [method, args] = sdk->calls.back();
    EXPECT_EQ(method, "screenToShare");
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].kind, Arg::Kind::Integer);
    EXPECT_EQ(args[0].integer, 2);
    EXPECT_EQ(args[1], Arg("/shots/link.png"));
}

TEST_F(PublisherSdkTest, ASavedSignInCountsForLessThanEightWholeDays) {
    auto& store = engine::PreferenceStore::current();
    auto save = [&](int64_t age) {
        store.setText("network_type", "ambrisk");
        store.setText("network_data", "");
        store.setText("network_time", std::to_string(kNow - age));
    };
    save(7 * 86400 + 23 * 3600);
    EXPECT_TRUE(AmbriskManager::IsChecked());
    save(8 * 86400);
    EXPECT_FALSE(AmbriskManager::IsChecked());
    // At age 0 the time cannot be the reason, so the missing network_data key alone makes the
    // check fail.
    save(0);
    store.remove("network_data");
    EXPECT_FALSE(AmbriskManager::IsChecked());
    save(0);
    SocialPlatformManager::Logout();
    EXPECT_TRUE(store.exists("network_time")) << "the logout keeps the time";
    EXPECT_FALSE(store.exists("network_type"));
}

TEST_F(PublisherSdkTest, ACodeIsPostedInOrderAndOnlyOnceAfterTheEndpointAcceptedIt) {
    AmbriskManager::TrackingEvent("A0004", true);
    frames(3);
    ASSERT_EQ(posts.size(), 1u) << "the stand-in knows its channel, so the post goes out at once";
    EXPECT_EQ(names(0), (std::vector<std::string>{"app_id", "event_num", "ld", "extend"}));
    EXPECT_EQ(field(0, "ld"), "desktop");
    EXPECT_EQ(field(0, "extend"), R"({"is_status":1})");
    EXPECT_TRUE(foundation::CSave::GetBool("ambrisk_event_tracking_A0004", false));
    AmbriskManager::TrackingEvent("A0004", true);
    for (int i = 0; i < 2; ++i) AmbriskManager::TrackingEvent("C0005", true);
    // One earlier post plus two of C0005 makes three. The repeated A0004 finds its saved flag and
    // sends nothing.
    frames(3);
    EXPECT_EQ(posts.size(), 3u) << "A0004 is held back; C0005 goes every time";

    // A reply that is not "code" 1 records nothing, "1" as a text counts.
    trackingReply = R"({"code":0})";
    // A refused code stays unmarked, so the same A0005 can be sent again below; had this reply
    // marked it, the second call would post nothing and the later flag check would prove little.
    AmbriskManager::TrackingEvent("A0005", 0);
    frames(3);
    EXPECT_FALSE(foundation::CSave::GetBool("ambrisk_event_tracking_A0005", false));
    trackingReply = R"({"code":"1"})";
    AmbriskManager::TrackingEvent("A0005", 0);
    frames(3);
    EXPECT_TRUE(foundation::CSave::GetBool("ambrisk_event_tracking_A0005", false));
    EXPECT_EQ(field(posts.size() - 1, "extend"), R"({"is_status":0})");
}

TEST_F(PublisherSdkTest, TheServersRecordBlocksOnlyExactCodes) {
    // The record is split at commas and compared as it stands: " B0008" keeps its blank and
    // "b0010" its small letter, so neither matches. Of the three codes sent, only B0003 is held
    // back.
    AmbriskManager::SetEventTracking(engine::Json::parse(R"({"eventKey":"A0001,B0003, B0008,b0010"})"));
    for (auto code : {"B0003", "B0008", "B0010"}) AmbriskManager::TrackingEvent(code, 1);
    frames(3);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(field(0, "event_num"), "B0008");
    EXPECT_EQ(field(1, "event_num"), "B0010");
}

TEST_F(PublisherSdkTest, WithoutAChannelTheCodeWaitsFiveSecondsThenGoesWithAnEmptyOne) {
    sdk->bridge = false;
    expectErrors();
    AmbriskManager::TrackingEvent("A0008", true);
    // 120 frames of 1/30 s make four seconds, still inside the five-second wait. The 60 frames
    // that follow bring the total to six seconds and past it.
    frames(30 * 4, 1.0 / 30);
    EXPECT_TRUE(posts.empty());
    frames(30 * 2, 1.0 / 30);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(field(0, "ld"), "");
}

// The newbie package's purchase popup posts its code as it opens, without waiting for a channel.
TEST_F(PublisherSdkTest, TheNewbiePackagePostsItsCodeAtOnceWithoutAChannel) {
    sdk->bridge = false;
    expectErrors();
    installKit();
    features::installRewards();
    features::installShop();
    features::InAppDataSet::InitModel(engine::Json::parse(R"({"in_app_data_set":{
        "shop_in_app_product_model":[{"id":1,"product_type":"Package"}],
        "shop_in_app_model":[{"id":20,"key":"NewbiePackage","product_id":1,"order":1}]}})"));
    auto canvas = testing_support::makeUiCanvas();
    auto* popup =
        engine::Layouts::open<features::PopupShopInAppPurchasePackage>("shop/Popup-Shop_PurchasePackage", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    // 20 is the id of the NewbiePackage entry above, which points to product 1 of type Package.
    // Activation with that id is what sends the code.
    popup->onActivate(features::PopupShopInAppPurchasePackage::MakeParam(20, nullptr));
    frames(2);
    ASSERT_EQ(posts.size(), 1u) << "the code waited for a channel";
    EXPECT_EQ(field(0, "event_num"), "B0018");
    EXPECT_EQ(field(0, "ld"), "");
    EXPECT_EQ(field(0, "extend"), R"({"is_status":1})");
    popup->onDeactivate();
    features::InAppDataSet::InitModel(engine::Json::parse("{}"));
}

TEST_F(PublisherSdkTest, InfoEventsCarryTheirExtendDataAndNoChannel) {
    // The list alternates names and values, and each value keeps its JSON type: 12 goes out as a
    // number and true as a boolean, in the order given. An odd count leaves a name without a
    // value, and the whole result is then empty, not partly filled.
    auto param = AmbriskManager::CreateTrackingExtendParam({"h_type", "captain", "h_level", 12, "ok", true});
    AmbriskManager::TrackingInfo("d0003", &param);
    AmbriskManager::TrackingInfo("d0003", &param);
    auto odd = AmbriskManager::CreateTrackingExtendParam({"a", 1, "b"});
    EXPECT_TRUE(odd.empty());
    frames(3);
    ASSERT_EQ(posts.size(), 2u) << "info events are never held back";
    EXPECT_EQ(names(0), (std::vector<std::string>{"app_id", "event_num", "extend"}));
    EXPECT_EQ(field(0, "extend"), R"({"h_type":"captain","h_level":12,"ok":true})");
}

// A hero's and the captain's level-up share one record: the level before is the level now less the last gained
// line, and the cost is every spent line's target and amount, run together.
TEST_F(PublisherSdkTest, ALevelUpRecordsTheLevelBeforeItsLastGainAndEverySpentLine) {
    auto line = [](foundation::ResultItemType type, foundation::ResultItemTarget target, int64_t amount) {
        auto l = engine::makeRef<foundation::ResultItem>();
        l->type = type;
        l->target = target;
        l->amount = amount;
        l->big_amount = BBNumber(static_cast<double>(amount));
        return l;
    };
    using T = foundation::ResultItemType;
    using R = foundation::ResultItemTarget;
    // The two Acquire lines are 2 and then 5. Only the last counts, so the level before is 65 - 5
    // = 60; summing both would give 58. The Consume lines keep their order, Mana then Cash, with
    // no separator between them.
    features::HeroLogic::TrackLevelUp(65, {line(T::Acquire, R::Mana, 2), line(T::Consume, R::Mana, 1200),
                                           line(T::Acquire, R::Mana, 5), line(T::Consume, R::Cash, 30)});
    features::HeroLogic::TrackLevelUp(65, {});
    frames(3);
    ASSERT_EQ(posts.size(), 1u) << "a reply without lines records nothing";
    auto extend = engine::Json::parse(field(0, "extend"));
    EXPECT_EQ(extend["h_up_before_lev"].asInt(), 60);
    EXPECT_EQ(extend["h_up_after_lev"].asInt(), 65);
    // The expected text uses BBNumber's own formatting, so the test fixes the layout of the cost
    // and not the way a number is written.
    EXPECT_EQ(extend["h_up_cost"].asText(),
              "Mana|" + BBNumber(1200.0).ToString() + "Cash|" + BBNumber(30.0).ToString());
    EXPECT_EQ(extend["is_status"].asInt(), 1);
}

TEST_F(PublisherSdkTest, EveryGuideObjectiveHasItsCodes) {
    std::set<std::string> codes;
    // A set is used so that the 62 below counts distinct codes and not the calls that gave them.
    // These objectives are tried with every value from 0 to 600 because a code can hang on a
    // particular value; values without a code give an empty text and are skipped.
    for (auto objective :
         {"GachaCount", "ReturnCount", "PlayerLevelTotal", "TarrantLevelUpCount", "BridgeLevel", "EnchantMeleeDealer",
          "EnchantTanker", "EnchantSupporter", "EnchantMaxLevel", "StageClearCheck", "BossStageClearCheck",
          "EngineGrade", "DudidedozDozaLevel", "PositionTarrants", "CaptainLevel", "EnchantMaxLevelTwice",
          "Tarrants20LvCount", "Tarrants30LvCount"})
        for (int v = 0; v <= 600; ++v)
            if (auto code = AmbriskManager::guideCode(objective, v); !code.empty()) codes.insert(code);
    for (auto objective :
         {"VoyageLogCount", "GuideCount", "PositionDoza", "DudidedozBridge", "WastelandBattle", "CorvanePartsUnlock"})
        codes.insert(AmbriskManager::guideCode(objective, 7));
    EXPECT_EQ(codes.size(), 62u);
    // StageClearCheck has codes only at certain values: 50 has none, 600 has one. An objective
    // without codes, such as Attendance, gives an empty text too, so one check covers both.
    EXPECT_EQ(AmbriskManager::guideCode("StageClearCheck", 50), "");
    EXPECT_EQ(AmbriskManager::guideCode("StageClearCheck", 600), "B0065");
    EXPECT_EQ(AmbriskManager::guideCode("Attendance", 1), "");
}

TEST_F(PublisherSdkTest, OtherBuildsEndTheSignInWaitAtOnce) {
    foundation::Setting::buildType = foundation::BuildType::korean;
    Lock::start(LockKey::social_platform_auth);
    Lock::start(LockKey::title);
    // No frames run between this call and the checks, so both locks must be released inside the
    // call itself. No login is sent on this build, so there is no SDK answer that could release
    // them later.
    SocialPlatformManager::ProcessAuthentication();
    EXPECT_FALSE(Lock::onLock(LockKey::social_platform_auth));
    EXPECT_FALSE(Lock::onLock(LockKey::title));
    int logins = 0;
    for (auto& [method, args] : sdk->calls) logins += method == "login";
    EXPECT_EQ(logins, 0);
    foundation::Setting::buildType = foundation::BuildType::ambrisk;
}

TEST_F(PublisherSdkTest, APlatformSignInEndsItsFlagOnSuccessAndOnFailure) {
    auto signIn = std::make_shared<engine::StandInPlatformSignIn>();
    engine::PlatformServices::install(std::shared_ptr<engine::PlatformSignIn>(signIn));
    Lock::start(LockKey::GoogleLogin);
    SignInManager::OnGoogleSignIn();
    EXPECT_TRUE(Lock::onLock(LockKey::GoogleLogin));
    frames(2);
    EXPECT_FALSE(Lock::onLock(LockKey::GoogleLogin));
    EXPECT_EQ(PlatformDataSet::loginPlatform.value_or(""), "Google");
    EXPECT_EQ(PlatformDataSet::loginPlatformUid.value_or(""), "desktop-platform-user");
    signIn->uid = std::nullopt;
    Lock::start(LockKey::IosLogin);
    SignInManager::OnIosSignIn();
    frames(2);
    EXPECT_FALSE(Lock::onLock(LockKey::IosLogin)) << "a failed sign-in frees its button too";
    EXPECT_FALSE(PlatformDataSet::loginPlatform) << "and leaves no identity behind";
}

TEST_F(PublisherSdkTest, TheRewardAddressEncodesItsTokenAndLogsWithoutIt) {
    foundation::BuildConfig::parse("reward_dev_url=https://reward-dev.example.com\n");
    foundation::Setting::isLive = false;
    // Here a blank becomes a plus, as in form encoding, and a real plus becomes %2B, so the two
    // stay apart. With isLive false the address is built from reward_dev_url.
    EXPECT_EQ(RewardPageManager::rewardAddress("a b&c=d/+"),
              "https://reward-dev.example.com/zv/main/login?token=a+b%26c%3Dd%2F%2B");
    // Everything from the question mark on is cut, the fragment included, which keeps the token
    // out of the log.
    EXPECT_EQ(addressForLog("https://reward.example.com/zv/main/login?token=secret#x"),
              "https://reward.example.com/zv/main/login");
}

TEST(PushDataSetTest, OnlyTheGuildTorchHasAFlag) {
    PushDataSet::clear();
    PushDataSet::SetPlayerPush(engine::Json::parse(R"({"is_guild_torch":false})"));
    ASSERT_TRUE(PushDataSet::GetPlayerPush());
    EXPECT_FALSE(PushDataSet::GetPlayerPush()->IsPush(PushContents::GuildTorch));
    // Normal has no flag in the object and counts as allowed, so a missing flag does not silence a
    // reminder.
    EXPECT_TRUE(PushDataSet::GetPlayerPush()->IsPush(PushContents::Normal));
    PushDataSet::SetPlayerPush(engine::Json());
    EXPECT_FALSE(PushDataSet::GetPlayerPush()->IsPush(PushContents::GuildTorch)) << "an absent object keeps them";
    PushDataSet::clear();
}

/// Reminders on a clock the test sets, local time eight hours ahead of UTC.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlatformServices::reset();
        service = std::make_shared<engine::StandInNotifications>();
        engine::PlatformServices::install(std::shared_ptr<engine::LocalNotifications>(service));
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        startup::GameOptionManager::reset();
        // No player signed in: only the days-away reminders are due.
        features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    }
    void TearDown() override {
        engine::Clock::install(nullptr);
        engine::PreferenceStore::install(nullptr);
        engine::PlatformServices::reset();
        startup::GameOptionManager::reset();
    }
    void at(int hour, int minute) {
        // 2026-01-01 at the given local time, in a zone of UTC+8.
        int64_t local = kNow + hour * 3600 + minute * 60;
        engine::Clock::install(std::make_shared<engine::ManualClock>((local - 8 * 3600) * 1000, 8 * 60));
    }
    std::shared_ptr<engine::StandInNotifications> service;
};

TEST_F(NotificationTest, NightIsFromNineInTheEveningToNineInTheMorning) {
    using foundation::DateTime;
    // The start hour belongs to the night and the end hour does not: 21:00 is night, 9:00 is day.
    // The range crosses midnight, so an hour counts when it is late enough or early enough, not
    // when it lies between two rising bounds.
    EXPECT_TRUE(LocalNotificationManager::IsNightHour(DateTime::of(2026, 1, 1, 21, 0)));
    EXPECT_TRUE(LocalNotificationManager::IsNightHour(DateTime::of(2026, 1, 1, 8, 59)));
    EXPECT_FALSE(LocalNotificationManager::IsNightHour(DateTime::of(2026, 1, 1, 9, 0)));
    EXPECT_FALSE(LocalNotificationManager::IsNightHour(DateTime::of(2026, 1, 1, 20, 59)));
}

TEST_F(NotificationTest, TheDaysAwayRemindersFollowTheNightRule) {
    at(22, 0);
    startup::GameOptionManager::SetBool(startup::GameOptionManager::PUSH_NIGHT_ENABLE, false);
    LocalNotificationManager::SetNotifications();
    EXPECT_TRUE(service->pending.empty()) << "each would fire at 22:00 some day: dropped, not moved";
    at(20, 30);
    LocalNotificationManager::SetNotifications();
    ASSERT_EQ(service->pending.size(), 4u);
    // The delays run from one day, 86400 s, to thirty, 2592000 s. A delay of whole days fires at
    // the clock time it was set, here 20:30, which is outside the night.
    EXPECT_EQ(service->pending[0].delaySeconds, 86400);
    EXPECT_EQ(service->pending[3].delaySeconds, 2592000);
    at(23, 0);
    startup::GameOptionManager::SetBool(startup::GameOptionManager::PUSH_NIGHT_ENABLE, true);
    LocalNotificationManager::SetNotifications();
    // Still four and not eight: each SetNotifications call replaces what was pending and does not
    // add to it.
    EXPECT_EQ(service->pending.size(), 4u) << "night reminders allowed";
    startup::GameOptionManager::SetBool(startup::GameOptionManager::PUSH_NOT_CONNECTED_ENABLE, false);
    LocalNotificationManager::SetNotifications();
    EXPECT_TRUE(service->pending.empty());
}

TEST_F(NotificationTest, ATicketWhoseNextTickIsAlreadyDueGetsNoReminderAndEachContentIsReckonedAlike) {
    at(12, 0);
    const int64_t now = kNow + 4 * 3600;  // 12:00 at UTC+8
    foundation::TimeControl::reset();
    // The device clock and the server time are set to the same moment, so an age such as now - 100
    // comes out the same whichever of them is read.
    foundation::TimeControl::setServerTime(now);
    // Two other kinds of reminder are switched off so that the list holds the ticket reminders
    // alone and can be read by index.
    startup::GameOptionManager::SetBool(startup::GameOptionManager::PUSH_NOT_CONNECTED_ENABLE, false);
    startup::GameOptionManager::SetBool(startup::GameOptionManager::PUSH_IDLE_REWARD_ENABLE, false);
    auto text = [](int64_t at) { return std::to_string(at); };
    // Five tickets at most, one each ten minutes.
    features::ArenaDataSet::initModel(
        engine::Json::parse(R"({"arena_model_set":{"arena_const_model":{"ticket_tick":600,"max_ticket":5}}})"));
    features::FlyIslandDataSet::initModel(engine::Json::parse(
        R"({"fly_island_model_set":{"fly_island_const_model":{"ticket_tick":600,"max_ticket":5}}})"));
    features::RaidDataSet::InitModel(
        engine::Json::parse(R"({"raid_model_set":{"const":{"summon_stone_count":5,"summon_stone_tick":600}}})"));
    // The arena's next ticket comes in 500 s and two more follow; the fly island's and the raid's are overdue.
    features::ArenaDataSet::setPlayerArena(
        engine::Json::parse(R"({"ticket_count":2,"ticket_update_at":)" + text(now - 100) + "}"));
    features::FlyIslandDataSet::SetPlayerFlyIsland(
        engine::Json::parse(R"({"ticket_count":2,"refresh_at":)" + text(now - 700) + "}"));
    features::RaidDataSet::SetPlayerRaid(
        engine::Json::parse(R"({"summon_stone":3,"last_summon_stone_at":)" + text(now - 601) + "}"));
    LocalNotificationManager::SetNotifications();
    ASSERT_EQ(service->pending.size(), 1u);
    // The arena holds 2 of 5 tickets and needs three: the next comes in 600 - 100 = 500 s and two
    // more ticks follow, 1700 s in all. The fly island's tick passed 100 s ago and the raid's 1 s
    // ago, so neither is listed.
    EXPECT_EQ(service->pending[0].delaySeconds, 500 + 2 * 600);

    // Due in the future, the fly island and the raid are reckoned the same way.
    features::FlyIslandDataSet::SetPlayerFlyIsland(
        engine::Json::parse(R"({"ticket_count":4,"refresh_at":)" + text(now - 60) + "}"));
    features::RaidDataSet::SetPlayerRaid(
        engine::Json::parse(R"({"summon_stone":1,"last_summon_stone_at":)" + text(now - 30) + "}"));
    LocalNotificationManager::SetNotifications();
    ASSERT_EQ(service->pending.size(), 3u);
    // The arena's data is unchanged and keeps index 0. The fly island needs one ticket, due in 600
    // - 60 = 540 s. The raid needs four stones: 570 s for the first and 1800 s for the other
    // three, 2370 s in all.
    EXPECT_EQ(service->pending[1].delaySeconds, 540);
    EXPECT_EQ(service->pending[2].delaySeconds, 570 + 3 * 600);

    // The content data and the server time are static, so they are emptied here; the fixture's
    // TearDown does not touch them.
    features::ArenaDataSet::initModel(engine::Json::parse("{}"));
    features::FlyIslandDataSet::reset();
    features::RaidDataSet::InitModel(engine::Json::parse("{}"));
    foundation::TimeControl::reset();
}

}  // namespace

}  // namespace publisher_sdk_test
