// The guild records and the guild data set: packed lists and names read from the replies, what an empty reply
// keeps, the orders the screens rely on, and the teamwork rules against the clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "foundation/core/TimeControl.h"

namespace guild_data_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

// Server time in seconds. The manual clock is built in milliseconds, hence the factor of 1000 in
// SetUp.
constexpr int64_t kNow = 1'800'000'000;
// Must match the player id 7 written out in SetUp's player record and in the JSON literals below.
constexpr int kMe = 7;

// Several rows exist for one rule each: the join limit of 0, the single reward amount beside three
// targets, the research level with contribution -1, and the colour type spelled "Sigil". Changing
// them changes what the tests below prove.
const char* kTables = R"({"guild_model_set":{
  "guild_model":{"create_price":300,"create_req_level":10,"max_teamwork_join_member":0,
                 "teamwork_reward_target_1":"GuildContribution","teamwork_reward_target_2":"GuildCoin",
                 "teamwork_reward_target_3":"Cash","teamwork_reward_amount_1":50},
  "level_model":[{"level":1,"next_exp":100,"max_member":20}],
  "research_model":[{"id":5,"feature_type":"NONE","stat_type":"Penetration","max_level":3,"unlock_level":1}],
  "research_level_model":[{"id":5,"level":0,"contribution":10,"value":"0E0"},
                          {"id":5,"level":1,"contribution":-1,"value":"5E-2"}],
  "frame_model":[{"id":1,"unlock_type":"NONE","unlock_level":0}],
  "thumb_model":[{"id":1,"hero_id":3,"unlock_type":"Level","unlock_level":2}],
  "color_model":[{"color_id":9,"code":"#fff","type":"sigil"},{"color_id":2,"code":"#000","type":"sigil"},
                 {"color_id":3,"code":"#f00","type":"Sigil"},{"color_id":4,"code":"#0f0","type":"shape"}],
  "member_lobby_state_model":[{"id":1,"icon_name":"sleep","animation_key":"sleep"}]}})";

// The fame of the month comes before the total fame. Both are plain ints, so swapped arguments
// would compile and quietly alter the ranking tests.
std::string member(int id, int monthFame, int fame, int64_t joinAt, const char* position = "member") {
    return "{\"player_id\":" + std::to_string(id) + ",\"guild_id\":5,\"month_fame\":" + std::to_string(monthFame) +
           ",\"fame\":" + std::to_string(fame) + ",\"join_at\":" + std::to_string(joinAt) + ",\"position\":\"" +
           position + "\",\"player_name\":\"m" + std::to_string(id) + "\",\"captain_view\":{}}";
}

// The creation time grows with the id, so teamwork 1 is made at kNow - 99 and teamwork 2 a second
// later. The expire flag is separate from expire_at: a teamwork can be closed while its time still
// runs.
std::string teamwork(int id, int creator, const char* data, int64_t expireAt, bool expire = false) {
    return "{\"id\":" + std::to_string(id) + ",\"create_id\":" + std::to_string(creator) + ",\"create_name\":\"c" +
           std::to_string(creator) + "\",\"create_at\":" + std::to_string(kNow - 100 + id) +
           ",\"expire_at\":" + std::to_string(expireAt) + ",\"data\":\"" + data +
           "\",\"expire\":" + (expire ? "true" : "false") + "}";
}

// Gives each test a guild of four members, the player as master among them, at a fixed server time
// that moves only when the test advances the clock.
class GuildDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTimezone(8);
        TimeControl::setServerTime(kNow);
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":12}})"));
        GuildDataSet::clear();
        // Tables go in before the guild: loading a guild table set empties the player's guild, so
        // the other order would leave the tests without members.
        GuildDataSet::initModel(Json::parse(kTables));
        // The player's own record is sent twice, as player_guild and as a row of the member list.
        // The list therefore holds ids 7, 8, 9 and 10, and the screens' list of others holds
        // three.
        GuildDataSet::initGuild(Json::parse(
            "{\"guild\":{\"id\":5,\"name\":\"Wings\",\"level\":3,\"guild_accept\":\"Apply\"},"
            "\"player_guild\":" +
            member(kMe, 0, 0, 10, "master") + ",\"guild_member_list\":[" + member(kMe, 0, 0, 10, "master") + "," +
            member(8, 500, 40, 30, "subMaster") + "," + member(9, 500, 40, 20) + "," + member(10, 100, 900, 5) + "]}"));
    }
    // The clock is global, so it is uninstalled here; otherwise later tests in the same program
    // would run on this fixture's frozen time.
    void TearDown() override {
        GuildDataSet::clear();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    // Kept so that a test can move time on after SetUp; advance counts in seconds.
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(GuildDataTest, RecordsReadTheirPackedListsAndNamesWithTheirDefaults) {
    // Extra spaces in a packed list add no zero entries, so " 3  5 " gives 3 and 5, and an empty
    // string gives an empty list. The accept type is matched in any case, and an unknown word
    // falls back to Instant.
    auto guild = Bean::makeBean<Guild>(
        Json::parse(R"({"id":1,"frame_list":" 3  5 ","thumb_list":"","guild_accept":"aPPly","fame":900})"));
    EXPECT_EQ(guild->frameList, (std::vector<int>{3, 5}));
    EXPECT_TRUE(guild->thumbList.empty());
    EXPECT_FALSE(guild->isHaveThumb(3));
    EXPECT_EQ(guild->guildAccept, Guild::GuildAccept::Apply);
    EXPECT_EQ(Bean::makeBean<Guild>(Json::parse(R"({"guild_accept":"Sometimes"})"))->guildAccept,
              Guild::GuildAccept::Instant);
    // A clone is not a full copy: the frame list comes along, while the fame of 900 starts again
    // at 0.
    auto copy = guild->Clone();
    EXPECT_EQ(copy->fame, 0);
    EXPECT_EQ(copy->frameList, guild->frameList);

    struct Case {
        const char* data;
        std::vector<int> slots;
        int members;
        bool complete;
    };
    // A teamwork has three slots whatever the text holds. In "1201,,77" the empty middle part
    // reads as 0, a free slot, so two members are counted; "1201" alone is filled up with zeros.
    // It is complete only when no slot is 0.
    for (const Case& c : {Case{"1201,,77", {1201, 0, 77}, 2, false}, Case{"1201", {1201, 0, 0}, 1, false},
                          Case{"", {0, 0, 0}, 0, false}, Case{"55,56,57", {55, 56, 57}, 3, true}}) {
        auto t = Bean::makeBean<GuildTeamwork>(Json::parse(std::string("{\"data\":\"") + c.data + "\"}"));
        EXPECT_EQ(t->dataList, c.slots) << c.data;
        EXPECT_EQ(t->getMember(), c.members) << c.data;
        EXPECT_EQ(t->isComplete(), c.complete) << c.data;
    }

    auto model = GuildDataSet::getGuildModel();
    ASSERT_TRUE(model);
    // The table's limit of 0 reads as 3, the number of slots. Reward indexes start at 0, so index
    // 0 finds teamwork_reward_amount_1 with its 50, while 3 and -1 lie outside and give -1 for a
    // target and 0 for an amount.
    EXPECT_EQ(model->getMaxTeamworkJoinMember(), 3);
    EXPECT_EQ(model->getTeamworkRewardTarget(3), -1);
    EXPECT_EQ(model->getTeamworkRewardAmount(-1), 0);
    EXPECT_EQ(model->getTeamworkRewardAmount(0), 50);
    EXPECT_FALSE(Bean::makeBean<PlayerGuild>(Json::parse("{}"))->isManagePosition());
    // Level 1 counts as the last one although the research's own max_level is 3; its row has the
    // contribution -1.
    EXPECT_TRUE(GuildDataSet::getResearchLevelModel(5, 1)->isLastLevel());
    EXPECT_TRUE(GuildDataSet::GetAcceptTypeStr(Guild::GuildAccept::NONE).empty());
}

// A research's effect as its slot and the guild's profile show it: the penetration and attack speed researches, which
// the units' stats take as a factor, in the percent they add (a stat's whole points would read "0 -> 0" for 0.02
// a level); the others in their stat's or feature's own wording.
TEST_F(GuildDataTest, AResearchShowsItsEffectAsThePlayerCanReadIt) {
    // Values are fractions shown as percent: 2E-2 is 0.02 and reads "2%", 125E-3 is 0.125 and
    // keeps its decimal as "12.5%". Research 9 has neither a stat nor a feature, so its text is
    // empty instead of a bare number.
    struct Case {
        const char* research;
        const char* value;
        std::string shown;
    } cases[] = {
        {R"({"id":5,"stat_type":"Penetration"})", "2E-2", "2%"},
        {R"({"id":5,"stat_type":"Penetration"})", "0E0", "0%"},
        {R"({"id":6,"stat_type":"AtkSpd"})", "125E-3", "12.5%"},
        {R"({"id":7,"stat_type":"SkillProb"})", "3E-2", "3%"},
        {R"({"id":9})", "1E0", ""},
    };
    for (auto& c : cases) {
        // Both records are built straight from JSON, so the text depends on the research's types
        // and the value passed in, not on the tables loaded by SetUp.
        auto model = Bean::makeBean<GuildResearchModel>(Json::parse(c.research));
        auto level =
            Bean::makeBean<GuildResearchLevelModel>(Json::parse(std::string(R"({"value":")") + c.value + "\"}"));
        EXPECT_EQ(model->ValueText(level->value), c.shown) << c.research << " " << c.value;
    }
}

TEST_F(GuildDataTest, ATableLoadWithoutTheGuildSetKeepsEverythingAndWithItEmptiesThePlayersGuild) {
    // A load that lacks the guild_model_set key belongs to other tables and must not touch the
    // guild.
    GuildDataSet::initModel(Json::parse(R"({"other":{}})"));
    ASSERT_TRUE(GuildDataSet::getGuild());
    EXPECT_TRUE(GuildDataSet::getResearchLevelModel(5, 1));

    // Colour rows: "Sigil" with a capital letter is a colour but in neither ordered map; those list ids ascending.
    EXPECT_TRUE(GuildDataSet::getColorModel(3));
    EXPECT_FALSE(GuildDataSet::getSigilColorModel(3));
    // The table lists colour 9 before colour 2, so the result 2, 9 comes from the map's order by
    // id and not from the order of the rows.
    std::vector<int> sigils;
    for (auto& [id, row] : GuildDataSet::getSigilColorMap()) sigils.push_back(id);
    EXPECT_EQ(sigils, (std::vector<int>{2, 9}));
    EXPECT_TRUE(GuildDataSet::getShapeColorModel(4));

    // The key alone is enough to empty the player's guild and the research levels, even with
    // nothing inside it. The member list is then null, which differs from the empty list of a
    // guild whose only member is the player.
    GuildDataSet::initModel(Json::parse(R"({"guild_model_set":{}})"));
    EXPECT_FALSE(GuildDataSet::getGuild());
    EXPECT_FALSE(GuildDataSet::getPlayerGuild());
    EXPECT_FALSE(GuildDataSet::getGuildMemberList());
    EXPECT_FALSE(GuildDataSet::getResearchLevelModel(5, 1));
    // The other tables stay as the last load left them.
    EXPECT_TRUE(GuildDataSet::getResearchModel(5));
}

TEST_F(GuildDataTest, EmptyRepliesKeepMembersTeamworksAndBoardLinesButRequestListsStartAgain) {
    // The dictionary counts the player too, hence 4 here against the 3 others listed elsewhere.
    GuildDataSet::setGuildMemberList(Json::parse(R"({"guild_member_list":[]})"));
    EXPECT_EQ(GuildDataSet::getGuildMemberDict().size(), 4u);
    // The result tells whether the reply carried a record; on false the old record stays in place.
    EXPECT_FALSE(GuildDataSet::setPlayerGuild(Json::parse("{}")));
    EXPECT_EQ(GuildDataSet::getPlayerGuild()->player_id, kMe);

    // Two rows share id 1. Within one reply the first row wins, so the creator is 8, whereas
    // addGuildTeamwork further down replaces the stored one and makes it 9.
    GuildDataSet::setTeamworkList(Json::parse("{\"guild_teamwork_list\":[" + teamwork(1, 8, "8,0,0", kNow + 60) + "," +
                                              teamwork(1, 9, "9,0,0", kNow + 60) + "]}"));
    EXPECT_EQ(GuildDataSet::getGuildTeamwork(1)->create_id, 8);
    GuildDataSet::setTeamworkList(Json::parse(R"({"guild_teamwork_list":[]})"));
    ASSERT_TRUE(GuildDataSet::getGuildTeamwork(1));
    GuildDataSet::addGuildTeamwork(Bean::makeBean<GuildTeamwork>(Json::parse(teamwork(1, 9, "9,0,0", kNow + 60))));
    EXPECT_EQ(GuildDataSet::getGuildTeamwork(1)->create_id, 9);

    // Lines keep the order of the reply. A stamp has no action text, so its string is empty.
    GuildDataSet::updateGuildBoardList(
        Json::parse(R"({"message_all":[{"chat_id":1,"action_type":"Stamp"},{"chat_id":2,"action_type":"Message"}]})"));
    GuildDataSet::updateGuildBoardList(Json::parse(R"({"message_all":[]})"));
    ASSERT_EQ(GuildDataSet::getGuildBoardList().size(), 2u);
    EXPECT_EQ(GuildDataSet::getGuildBoardList()[0]->chat_id, 1);
    EXPECT_TRUE(GuildDataSet::getGuildBoardList()[0]->returnActionString().empty());

    // Here a missing list means that no request is open, so the old ones must go; keeping them
    // would show guild 11 as still asked.
    GuildDataSet::setMyRequestList(Json::parse(R"({"my_request_list":[{"id":3,"guild_id":11}]})"));
    EXPECT_TRUE(GuildDataSet::isSendRequestGuild(11));
    GuildDataSet::setMyRequestList(Json::parse("{}"));
    EXPECT_FALSE(GuildDataSet::isSendRequest());

    // The attendance lines survive a reply without lines; the teamwork creation's do not.
    GuildDataSet::setGuildAttendenceRewardList(
        Json::parse(R"({"result":[{"type":"Acquire","target":"GuildContribution","amount":5}]})"));
    // Both stores are given the same line first, so the difference after the two empty replies
    // comes from their setters alone.
    GuildDataSet::setGuildRewardList(
        Json::parse(R"({"result":[{"type":"Acquire","target":"GuildContribution","amount":5}]})"));
    GuildDataSet::setGuildAttendenceRewardList(Json::parse("{}"));
    GuildDataSet::setGuildRewardList(Json::parse("{}"));
    EXPECT_TRUE(GuildDataSet::getGuildAttendenceRewardList());
    EXPECT_FALSE(GuildDataSet::getGuildRewardList());
}

TEST_F(GuildDataTest, MembersListOthersAndTheBestOfTheMonthBreaksTiesByFameThenByJoining) {
    // The player is left out of this list, and IsGuildMember finds the player only when its second
    // argument is true.
    auto others = GuildDataSet::getGuildMemberList();
    ASSERT_TRUE(others);
    EXPECT_EQ(others->size(), 3u);
    EXPECT_FALSE(GuildDataSet::IsGuildMember(kMe, false));
    EXPECT_TRUE(GuildDataSet::IsGuildMember(kMe, true));
    EXPECT_EQ(GuildDataSet::getSubMasterNum(), 1);
    // 8 and 9 have 500 this month and equal fame: 9 joined first.
    EXPECT_EQ(GuildDataSet::GetBestMonthlyFameGuildMember()->player_id, 9);

    // Id 0 belongs to nobody and removes nobody. With 9 gone as well, 8 leads with 500 for the
    // month; member 10 has the higher total fame of 900 but only 100 this month.
    GuildDataSet::removeMemberOne(0);
    GuildDataSet::removeMemberOne(9);
    EXPECT_EQ(GuildDataSet::GetBestMonthlyFameGuildMember()->player_id, 8);

    // A list that has rows replaces the members as a whole. Only the player is left, so the list
    // of others exists but is empty.
    GuildDataSet::setGuildMemberList(Json::parse("{\"guild_member_list\":[" + member(kMe, 0, 0, 1) + "]}"));
    ASSERT_TRUE(GuildDataSet::getGuildMemberList());
    EXPECT_TRUE(GuildDataSet::getGuildMemberList()->empty());

    // A research without a record stands at level 0 and takes the value of that level's row, 0E0.
    // With a record at level 1 it takes 5E-2, compared with a tolerance because it passes through
    // a double.
    EXPECT_EQ(GuildDataSet::getCurResearchLevel(5), 0);
    EXPECT_EQ(GuildDataSet::getCurResearchValue(5).toDouble(), 0.0);
    GuildDataSet::setGuildResearchList(Json::parse(R"({"guild_research":[{"research_id":5,"level":1,"exp":0}]})"));
    EXPECT_NEAR(GuildDataSet::getCurResearchValue(5).toDouble(), 0.05, 1e-9);

    // Leaving drops the members but keeps the player's own guild record.
    GuildDataSet::leaveGuild();
    EXPECT_FALSE(GuildDataSet::IsGuildMember(8, true));
    EXPECT_TRUE(GuildDataSet::getPlayerGuild());
}

TEST_F(GuildDataTest, TeamworkLinesFollowTheirSlotsTheClockAndTheirCreatorsMembership) {
    // One teamwork for each outcome: 1 has a free slot, 2 is full, 3 carries the closed flag, and
    // 4 was made by 42, who is not in the member list. All four end at kNow + 60.
    GuildDataSet::setTeamworkList(Json::parse(
        "{\"guild_teamwork_list\":[" + teamwork(1, 8, "8,9,0", kNow + 60) + "," + teamwork(2, 9, "9,8,10", kNow + 60) +
        "," + teamwork(3, 8, "8,0,0", kNow + 60, true) + "," + teamwork(4, 42, "42,0,0", kNow + 60) + "]}"));
    // The line holds only the teamwork's id, so whether it is shown is looked up in the data set
    // at the moment of asking.
    auto line = [](int teamworkId) {
        auto board = engine::makeRef<GuildBoard>();
        board->action_type = GuildBoard::ActionType::Teamwork;
        board->teamwork_id = teamworkId;
        return board;
    };
    EXPECT_TRUE(line(1)->isViewTeamwork());
    EXPECT_FALSE(line(2)->isViewTeamwork());   // every slot taken
    EXPECT_FALSE(line(3)->isViewTeamwork());   // closed by the server
    EXPECT_FALSE(line(99)->isViewTeamwork());  // unknown

    // Only teamwork 1 offers a line: 2 is full, 3 closed, 4's creator left the guild.
    auto lines = GuildDataSet::getGuildTeamworkBoardList();
    // These lines are made from the teamworks and not sent by the chat, so they carry the chat id
    // -1 and take the creator's name, "c8", from the teamwork.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->teamwork_id, 1);
    EXPECT_EQ(lines[0]->chat_id, -1);
    ASSERT_TRUE(GuildDataSet::getAbleJoinTeamworkMessage());
    EXPECT_EQ(GuildDataSet::getAbleJoinTeamworkMessage()->target_name_1, "c8");

    // Joining waits for the own join time whatever the free slots; a full teamwork may still be joined.
    auto full = GuildDataSet::getGuildTeamwork(2);
    // The wait ends at kNow + 30. Teamwork 1 has a free slot and still cannot be joined at kNow,
    // but after 31 seconds even the full teamwork 2 answers yes. Callers must check the slots
    // themselves.
    GuildDataSet::setPlayerGuild(
        Json::parse(R"({"player_guild":{"player_id":7,"teamwork_join_at":)" + std::to_string(kNow + 30) + "}}"));
    EXPECT_FALSE(GuildDataSet::getGuildTeamwork(1)->isAbleJoin());
    clock->advance(31);
    EXPECT_TRUE(full->isAbleJoin());
    // 31 and 30 seconds make 61, just past the end at kNow + 60. No reply arrives in between: the
    // clock alone withdraws the line.
    clock->advance(30);
    EXPECT_FALSE(line(1)->isViewTeamwork());  // one second past its end
    EXPECT_FALSE(GuildDataSet::getAbleJoinTeamworkMessage());
}

// Runs without the fixture, so it clears the static mission store itself at the end.
TEST(GuildMissionDataTest, MissionsStoreByDifficultyNumberAndReadTheirStateInAnyCase) {
    GuildMissionDataSet::InitModel(Json::parse(R"({"guild_mission_model_set":{
        "model":[{"id":1,"objective":"DailyClear","objective_value":10,"difficulty":1}],
        "difficulty":[{"difficulty":1,"torch":0,"guild_cash":30}]}})"));
    EXPECT_FALSE(GuildMissionDataSet::IsExistCanClear());
    // The difficulty arrives as text and becomes the number that missions are stored under. The
    // two rows for "2" share a place and the later one stays, so its state is CanClear. The
    // unknown state "Gone" falls back to Ready, which leaves difficulty 2 as the one that can be
    // cleared.
    GuildMissionDataSet::SetPlayerMission(Json::parse(R"([{"difficulty":"2","mission_id":1,"state":"Ready"},
        {"difficulty":"2","mission_id":1,"state":"canclear"},{"difficulty":"4","mission_id":1,"state":"Gone"}])"));
    ASSERT_TRUE(GuildMissionDataSet::GetPlayerMission(2));
    EXPECT_EQ(GuildMissionDataSet::GetPlayerMission(2)->state, MissionState::CanClear);
    EXPECT_EQ(GuildMissionDataSet::GetPlayerMission(4)->state, MissionState::Ready);
    EXPECT_TRUE(GuildMissionDataSet::IsExistCanClear());
    // JSON that is not a list of missions is ignored, and the stored ones stay.
    GuildMissionDataSet::SetPlayerMission(Json::parse(R"("nothing")"));
    EXPECT_TRUE(GuildMissionDataSet::GetPlayerMission(4));
    GuildMissionDataSet::clear();
}

}  // namespace

namespace {

// Steps build on one another: the tokens set early decide the pass level that the later claim
// cases are measured against.
TEST(GVGDataTest, TablesRecordsAndThePassDotFollowTheTokensAndTheClaims) {
    GVGDataSet::clear();
    GVGDataSet::InitModel(Json::parse(R"({"gvg_model_set":{
        "const":{"max_ticket":5,"ticket_tick":3600},
        "floor":[{"floor":1,"attribute":"Fire","base_atk":"1E3","base_life":"2E6"},{"floor":2},{"floor":5},{"floor":3}],
        "shop":[{"shop_id":1,"reward_type":"PickHero","cost":120,"max_buy_count":2}],
        "pass":[{"id":1,"level_score":100}],
        "pass_level":[{"pass_id":1,"level":1},{"pass_id":1,"level":2},{"pass_id":1,"level":3},{"pass_id":1,"level":4}]}})"));
    EXPECT_EQ(GVGDataSet::MaxFloor(), 3) << "the last row's floor, not the largest";
    EXPECT_EQ(GVGDataSet::GetFloorModel(1)->attribute, foundation::Attribute::Fire);
    EXPECT_EQ(GVGDataSet::GetFloorModel(2)->attribute, foundation::Attribute::Normal);
    EXPECT_EQ(GVGDataSet::GetShopModel(1)->reward_type, foundation::ResultItemTarget::PickHero);

    // Floor 0 means nothing is cleared yet, and only the next floor, 1, is open. With 100 tokens
    // per level, the 300 gathered reach pass level 3.
    GVGDataSet::SetPlayerGVG(Json::parse(R"({"floor":0,"accumulate_token":300,"ticket":5,"last_ticket_at":10})"));
    auto gvg = GVGDataSet::PlayerGVG();
    EXPECT_TRUE(gvg->CanPlayFloor(1));
    EXPECT_FALSE(gvg->CanPlayFloor(2));
    EXPECT_EQ(GVGDataSet::PassLevel(), 3);
    gvg->UpdateTicket();
    EXPECT_EQ(gvg->ticket, 5);
    EXPECT_EQ(gvg->last_ticket_at, 10) << "no ticket above the cap";
    // Below the cap a step adds one ticket and moves last_ticket_at on by one tick, 10 + 3600 =
    // 3610, rather than to the present time, so part of a running wait is not lost.
    gvg->ticket = 4;
    gvg->UpdateTicket();
    EXPECT_EQ(gvg->ticket, 5);
    EXPECT_EQ(gvg->last_ticket_at, 3610);

    struct Case {
        const char* pass;
        bool dot;
    };
    // The level reached is 3. The dot shows while a claim lags behind it: gold at 1 counts only
    // when the gold track is bought, and base at 2 counts without it. With both at 3 nothing is
    // left to claim.
    for (const Case& c : {Case{R"({"base_level":3,"gold_level":1,"is_gold":true})", true},
                          Case{R"({"base_level":3,"gold_level":1,"is_gold":false})", false},
                          Case{R"({"base_level":2,"gold_level":0,"is_gold":false})", true},
                          Case{R"({"base_level":3,"gold_level":3,"is_gold":true})", false}}) {
        GVGDataSet::SetPlayerGVGPass(Json::parse(c.pass));
        EXPECT_EQ(GVGDataSet::PlayerGVGPass()->CanGetReward(), c.dot) << c.pass;
    }
    // A pass row without tokens per level reaches nothing.
    GVGDataSet::InitModel(Json::parse(R"({"gvg_model_set":{"const":{},"floor":[],"shop":[],
        "pass":[{"id":1,"level_score":0}],"pass_level":[{"pass_id":1,"level":1}]}})"));
    EXPECT_EQ(GVGDataSet::PassLevel(), 0);
    EXPECT_FALSE(GVGDataSet::PlayerGVGPass()->CanGetReward());

    // A reply may bring one floor as an object or several as an array. Either way floors are
    // merged by number, so floor 1 keeps its level 4 after the array with 2 and 3.
    GVGDataSet::SetPlayerFloor(Json::parse(R"({"floor":1,"level":4,"damage":"3E5"})"));
    GVGDataSet::SetPlayerFloor(Json::parse(R"([{"floor":2,"level":1},{"floor":3,"level":2}])"));
    EXPECT_EQ(GVGDataSet::GetPlayerFloor(1)->level, 4);
    EXPECT_EQ(GVGDataSet::GetPlayerFloor(3)->level, 2);
    GVGDataSet::SetPlayerGVG(Json());
    EXPECT_EQ(GVGDataSet::PlayerGVG(), gvg) << "an absent record keeps the old one";
    GVGDataSet::clear();
}

}  // namespace

}  // namespace guild_data_test
