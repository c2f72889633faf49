// The guild requests against scripted replies: the day's attendance flag, the guarded teamwork actions and how a
// refusal or an empty reply opens their guard again, and what a reply without a guild leaves behind. The lobby's
// emotion rule sits beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Clock.h"
#include "engine/net/InProcessHttpClient.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildLobby.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"

namespace guild_logic_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

class GuildLogicTest : public testing_support::ScriptedGuildServerTest {
protected:
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        GuildLogic::reset();
        GuildDataSet::clear();
    }
    void TearDown() override {
        GuildLogic::reset();
        GuildDataSet::clear();
        ScriptedGuildServerTest::TearDown();
    }
    // Splices extra in just before the closing braces of the row, so it is either empty or starts
    // with a comma. The row begins with two joins left; an extra that names teamwork_count again
    // relies on the parser keeping the later value.
    void member(const std::string& extra) {
        GuildDataSet::setPlayerGuild(
            Json::parse(R"({"player_guild":{"player_id":7,"guild_id":5,"teamwork_count":2)" + extra + "}}"));
    }
};

TEST_F(GuildLogicTest, TheReloadAsksForTheAttendanceOnlyOnceAGameDay) {
    // The game day began at 06:00 server time (UTC+8); the clock stands later on the same day.
    constexpr int64_t kZone = 8 * 3600, kSix = 6 * 3600, kDay = 86400;
    // Shifts to server time, moves 06:00 onto the day boundary, cuts to whole days and shifts
    // back. For example, 00:00 UTC is 08:00 server time; less six hours that is 02:00, which cuts
    // to the day's start, and adding 6 and taking 8 hours gives 22:00 UTC the evening before,
    // which is 06:00 server time.
    int64_t dayStart = (kNow + kZone - kSix) / kDay * kDay + kSix - kZone;
    struct Case {
        int64_t attendanceAt;
        const char* sent;
    };
    // An attendance at 07:00 of this game day is already counted, so the reload does not ask; one
    // at 05:59 belongs to the day before, and 0 lies before any current day's start, so both ask.
    for (const Case& c : {Case{dayStart + 3600, "False"}, Case{dayStart - 60, "True"}, Case{0, "True"}}) {
        member(",\"attendance_at\":" + std::to_string(c.attendanceAt));
        GuildLogic::reloadGuild(nullptr);
        frames(10);
        EXPECT_EQ(fields["check_attendance"], c.sent) << c.attendanceAt;
    }
    // Two reloads before the first reply both run the second one's callback.
    int first = 0, second = 0;
    GuildLogic::reloadGuild([&] { ++first; });
    GuildLogic::reloadGuild([&] { ++second; });
    // Both replies must land within these frames, since the callbacks refer to the locals above.
    frames(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(GuildLogicTest, ARefusedOrEmptyTeamworkCreationOpensItsGuardAgain) {
    expectErrors();  // the transport logs the refusal
    member("");
    replies["guild/make_teamwork"] = {406, R"({"message":"teamwork_create_wait"})"};
    int done = 0;
    GuildLogic::createTeamwork([&] { ++done; });
    GuildLogic::createTeamwork([&] { ++done; });  // a second tap while the first is on its way
    frames(20);
    // The guard is taken as soon as the first call is made, so the second tap never reaches the
    // server.
    EXPECT_EQ(count("guild/make_teamwork"), 1);
    // A refusal does not run the caller's callback.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(GuildLogic::isTeamworkCreateLocked()) << "the refusal must not leave later taps unheard";

    // A success without its payload ends the overlay and the guard too.
    replies["guild/make_teamwork"] = {200, R"(null)"};
    GuildLogic::createTeamwork([&] { ++done; });
    frames(20);
    // The count runs over the whole test: one refused request plus this one, which also shows that
    // the guard really let a new tap through.
    EXPECT_EQ(count("guild/make_teamwork"), 2);
    EXPECT_FALSE(GuildLogic::isTeamworkCreateLocked());
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));

    replies["guild/make_teamwork"] = {200, R"({"teamwork":{"id":9,"create_id":7,"data":"7,0,0"}})"};
    GuildLogic::createTeamwork([&] { ++done; });
    frames(20);
    // Four calls have been handed a callback by now, and only the one whose reply carried a
    // teamwork ran it.
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(GuildDataSet::getGuildTeamwork(9));
}

TEST_F(GuildLogicTest, JoiningATeamworkWithoutJoinsLeftSendsNothingAndARefusalFreesTheGuard) {
    member(",\"teamwork_count\":0");
    GuildLogic::joinTeamwork(3, nullptr);
    frames(5);
    // Asked twice with frames between, so that a guard left closed by the first attempt could not
    // be mistaken for the check on the joins left.
    GuildLogic::joinTeamwork(3, nullptr);
    frames(5);
    EXPECT_EQ(count("guild/join_teamwork"), 0);
    EXPECT_FALSE(GuildLogic::isTeamworkJoinLocked());

    expectErrors();
    // With joins left the request does go out, so the refusal comes from the server and not from
    // the local check.
    member(",\"teamwork_count\":2");
    replies["guild/join_teamwork"] = {406, R"({"message":"teamwork_member_full"})"};
    GuildLogic::joinTeamwork(3, nullptr);
    frames(20);
    EXPECT_EQ(count("guild/join_teamwork"), 1);
    EXPECT_FALSE(GuildLogic::isTeamworkJoinLocked());
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

TEST_F(GuildLogicTest, APlayerRowWithoutAGuildForgetsTheGuild) {
    GuildDataSet::initGuild(Json::parse(R"({"guild":{"id":5},"player_guild":{"player_id":7,"guild_id":5},
        "guild_member_list":[{"player_id":7,"guild_id":5},{"player_id":8,"guild_id":5}]})"));
    // The reply still holds a player row, but its guild_id of 0 means no guild: the guild and its
    // member list go, while the row itself stays with that 0.
    replies["guild/refresh_player"] = {200, R"({"player_guild":{"player_id":7,"guild_id":0}})"};
    bool called = false;
    GuildLogic::refreshPlayerGuild([&] { called = true; });
    frames(20);
    EXPECT_TRUE(called);
    EXPECT_FALSE(GuildDataSet::getGuild());
    EXPECT_FALSE(GuildDataSet::getGuildMemberList());
    ASSERT_TRUE(GuildDataSet::getPlayerGuild());
    EXPECT_EQ(GuildDataSet::getPlayerGuild()->guild_id, 0);
}

// The second argument is the fallback. State 0 and states from 15 on give it back, while 14 is the
// last state that plays its own emotion.
TEST(GuildLobbyRules, AStatePlaysItsOwnEmotionAndOneBeyondTheListCountsAsNone) {
    EXPECT_EQ(GuildLobbyCaptainUnit::EmotionIndex(3, 9), 3);  // "lookaround"
    EXPECT_EQ(GuildLobbyCaptainUnit::EmotionIndex(0, 9), 9);
    EXPECT_EQ(GuildLobbyCaptainUnit::EmotionIndex(14, 9), 14);
    EXPECT_EQ(GuildLobbyCaptainUnit::EmotionIndex(15, 9), 9);
    EXPECT_EQ(GuildLobbyCaptainUnit::EmotionIndex(40, 2), 2);
    auto a = engine::makeRef<PlayerGuild>(), b = engine::makeRef<PlayerGuild>(), c = engine::makeRef<PlayerGuild>();
    a->player_id = 1, a->login_at = 10;
    b->player_id = 2, b->login_at = 30;
    c->player_id = 3, c->login_at = 10;
    // The latest login comes first: 30 leads, and the two members with 10 follow in the order they
    // were given, which takes a stable sort.
    auto order = GuildLobbyMain::OrderByLogin({a, b, c});
    EXPECT_EQ(order[0]->player_id, 2);
    EXPECT_EQ(order[1]->player_id, 1) << "equal logins keep the list's order";
    EXPECT_EQ(order[2]->player_id, 3);
}

// The pointer must be off the interface, and the first touch matters only in its Ended phase. A
// first finger lifting over the button blocks the tap even with the pointer on the ground; one
// merely moving there does not, and neither does a second finger lifting there.
TEST(GuildLobbyRules, ATapReachesTheLobbyOnlyAwayFromTheInterfaceAndFromALiftingFirstFinger) {
    using Phase = engine::Touch::Phase;
    // The interface covers the left half of the screen.
    auto overInterface = [](engine::Vec2 p) { return p.x < 0; };
    // One point on each side of the predicate's edge at x = 0: 100 is open ground, -100 is
    // covered.
    engine::Vec2 ground{100, 0}, button{-100, 0};
    struct Case {
        engine::Vec2 pointer;
        std::vector<engine::Touch> touches;
        bool reaches;
    } cases[] = {
        {ground, {}, true},
        {button, {}, false},
        {ground, {{0, button, {}, Phase::Ended}}, false},
        {ground, {{0, ground, {}, Phase::Ended}}, true},
        {ground, {{0, button, {}, Phase::Moved}}, true},
        {ground, {{0, ground, {}, Phase::Began}, {1, button, {}, Phase::Ended}}, true},
    };
    // The index goes into the failure message because the cases carry no names of their own.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GuildLobbyMain::TapReachesLobby(cases[i].pointer, cases[i].touches, overInterface), cases[i].reaches)
            << "case " << i;
}

}  // namespace

}  // namespace guild_logic_test
