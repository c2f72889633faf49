// The guild chat's requests against scripted replies: they speak as the member the guild data knows, a reply
// replaces the guild's lines only when it brings some, and a quiet reload, answered or refused, leaves the overlay
// of another request up. The row kind of a guild line follows its event.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/chat/screens/ChatRows.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerOverlay.h"

namespace guild_chat_test {

using namespace features;
using engine::Json;
using foundation::LoadingManager;
using foundation::LoadingType;

namespace {

// The stamp line carries its stamp in target_name_1 and has no message, so the reader must cope
// with a line without text.
constexpr const char* kTwoLines = R"({"message_all":[
    {"chat_id":1,"player_id":8,"player_name":"Mira","message":"hello","action_type":"Message"},
    {"chat_id":2,"player_id":9,"player_name":"Oren","target_name_1":"2","action_type":"Stamp"}]})";

class GuildChatTest : public testing_support::ScriptedGuildServerTest {
protected:
    // The stores are static and outlive a test, so they are emptied before member 7 of guild 5 is
    // put in. The requests below send those two ids without being given them as arguments.
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        ChatLogic::reset();
        GuildDataSet::clear();
        GuildDataSet::setPlayerGuild(Json::parse(R"({"player_guild":{"player_id":7,"guild_id":5}})"));
    }
    void TearDown() override {
        ChatLogic::reset();
        GuildDataSet::clear();
        ScriptedGuildServerTest::TearDown();
    }
};

TEST_F(GuildChatTest, TheMemberAsksAndOnlyAReplyWithLinesReplacesThem) {
    replies["chat/guild_chat_list"] = {200, kTwoLines};
    int called = 0;
    // The last argument is what separates this loading call from the quiet reload in the next
    // test, which passes false.
    ChatLogic::getGuildChatList([&] { ++called; }, false, true);
    settle();
    EXPECT_EQ(fields["guild_id"], "5");
    EXPECT_EQ(fields["player_id"], "7");
    EXPECT_EQ(fields["is_new"], "False");
    ASSERT_EQ(GuildDataSet::getGuildBoardList().size(), 2u);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the loading call ends its own overlay";

    // Two lines are held from the first reply, so a count of 2 after this empty one can only mean
    // they were kept. The callback still runs, which takes the counter from 1 to 2.
    replies["chat/send_guild_chat"] = {200, R"({"message_all":[]})"};
    ChatLogic::sendGuildChat("hi", [&] { ++called; });
    settle();
    EXPECT_EQ(fields["msg"], "hi");
    EXPECT_EQ(GuildDataSet::getGuildBoardList().size(), 2u) << "an empty list keeps the lines shown";
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
}

TEST_F(GuildChatTest, AQuietReloadLeavesAnotherRequestsOverlayUpAnsweredOrRefused) {
    expectErrors();
    for (int status : {200, 406}) {
        replies["chat/guild_chat_list"] = {status, status == 200 ? kTwoLines : R"({"message":"not_guild_member"})"};
        // The overlay is raised here by hand, so the reload does not own it. It is taken down at
        // the end of each pass, or the second status would start with a leftover one.
        foundation::ServerOverlay::show();  // a send on its way
        ChatLogic::getGuildChatList(nullptr, false, false);
        settle();
        EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server)) << status;
        foundation::ServerOverlay::hide();
        settle();
    }
    // Both totals cover the two passes together: two requests went out, and only the 406 left an
    // error behind.
    EXPECT_EQ(count("chat/guild_chat_list"), 2);
    EXPECT_EQ(takeErrors().size(), 1u) << "the refusal is a log line, not a popup";
}

// No server or guild data is needed: the row kind is worked out from the line alone, with
// action_type as the one field set.
TEST(GuildChatRows, AGuildLineIsDrawnByTheRowOfItsEvent) {
    using Action = GuildBoard::ActionType;
    // Not every guild event gets the System row: WarSeasonStart is drawn as Normal, and so is the
    // bare number 22 cast into the enum.
    struct Case {
        Action action;
        ChatSlotType kind;
    } cases[] = {{Action::Join, ChatSlotType::System},           {Action::Teamwork, ChatSlotType::Teamwork},
                 {Action::TeamworkJoin, ChatSlotType::System},   {Action::GuildBossTorch, ChatSlotType::System},
                 {Action::WarSeasonStart, ChatSlotType::Normal}, {Action::HeroAwake, ChatSlotType::System},
                 {Action::Message, ChatSlotType::Normal},        {Action::Stamp, ChatSlotType::Stamp},
                 {static_cast<Action>(22), ChatSlotType::Normal}};
    for (auto& c : cases) {
        GuildBoard line;
        line.action_type = c.action;
        EXPECT_EQ(SlotChatBase::GetSlotType(line), c.kind) << static_cast<int>(c.action);
    }
}

}  // namespace

}  // namespace guild_chat_test
