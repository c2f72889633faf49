// The exchange a client goes through from the title to the stage, in its order, and the switches that spoil it.
#include <fstream>
#include <set>

#include "SandboxFixture.h"
#include "server/Tables.h"

namespace sandbox_testing {
namespace login_exchange_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// The form four of the tests send to the gate. The client key in it matters: further down, a
// request with another key is answered 401.
const sandbox::Pairs kGate = {
    {"locale", "ChineseSimplified"}, {"client_key", "sandbox-client-key"}, {"provider", "pc"}, {"version", "1.0.0"}};

// Each stage leans on the one before: the gate needs no session, the login fills the cookie, and
// the tables, the player and the sync are asked for after that. ASSERT guards the replies whose
// contents are read next, so a refused request stops the test there.
TEST_F(SandboxTest, TheLoginExchangeRunsInOrderAndAnswersFromTheAccount) {
    open();
    auto gate = post("/service/zv/gate/info", kGate);
    ASSERT_EQ(gate.status, 200);
    // This is a reference into gate's own body, so gate has to stay a named local for as long as
    // server and locale are read.
    auto& server = gate.response().at("server").as_array().at(0).as_object();
    EXPECT_EQ(intAt(server, "state"), 1);
    EXPECT_EQ(textAt(server, "game_url"), "http://127.0.0.1:9/game/");
    auto& locale = gate.response().at("locale").as_array().at(0).as_object();
    EXPECT_EQ(textAt(locale, "locale"), "chinesesimplified");
    EXPECT_GT(intAt(locale, "checksum"), 0);

    // The texts are the English column, in the packaged line form; a text with no English is left to the package.
    auto texts =
        post("/service/zv/gate/locale/get", {{"locale", "ChineseSimplified"}, {"client_key", "sandbox-client-key"}});
    // The whole body is compared, so one extra line fails. The repository's texts also hold
    // TITLE.ONLY_ZH, which the Chinese test below receives and which must be absent here.
    EXPECT_EQ(texts.http.body, "TITLE.START||Start\n");

    auto login = post("/game/auth/login/ambrisk", {{"device_uid", "d"}, {"version", "1.0.0"}, {"json", "{}"}});
    ASSERT_EQ(login.status, 200);
    ASSERT_FALSE(cookie.empty());
    for (auto* key : {"time", "timezone", "user_id", "cs_id", "access_token", "setting_list"})
        EXPECT_TRUE(login.response().contains(key)) << key;
    EXPECT_EQ(intAt(login.response(), "time"), kBeforeDayChange);
    EXPECT_EQ(intAt(login.response(), "user_id"), 10001);
    EXPECT_EQ(post("/service/zv/user/check", {{"client_key", "sandbox-client-key"}, {"device_uid", "d"}}).status, 200);

    auto list = post("/game/model/list");
    ASSERT_EQ(list.status, 200);
    // Sets drop duplicates, so their sizes prove distinctness: two tables sharing a checksum would
    // leave 60 in sums, and a key listed twice would not raise keys above the number of different
    // tables.
    std::set<std::string> keys;
    std::set<int64_t> sums;
    for (auto& row : list.response().at("model").as_array()) {
        keys.insert(textAt(row.as_object(), "key"));
        sums.insert(intAt(row.as_object(), "checksum"));
        EXPECT_GT(intAt(row.as_object(), "checksum"), 0);
    }
    EXPECT_EQ(keys, std::set<std::string>(sandbox::Tables::clientKeys().begin(), sandbox::Tables::clientKeys().end()));
    EXPECT_EQ(keys.size(), 61u);
    EXPECT_EQ(sums.size(), 61u) << "each table has its own checksum";

    auto detail = post("/game/model/detail_multi", {{"key", "player,contents,hero"}});
    ASSERT_EQ(detail.status, 200);
    // Three keys asked for and three members back: the reply carries nothing besides the tables
    // named.
    EXPECT_EQ(detail.response().size(), 3u);
    EXPECT_TRUE(detail.at("contents").contains("contents_model_set"));

    auto main = post("/game/player/main");
    ASSERT_EQ(main.status, 200);
    EXPECT_EQ(textAt(main.at("player"), "name"), "") << "a new player has no name: the prologue comes first";
    EXPECT_TRUE(main.response().contains("player_sync_data"));
    EXPECT_FALSE(main.response().contains("_sandbox"));
    EXPECT_GT(intAt(main.body.as_object(), "event_check"), 0);

    // The amounts travel as text in exponent form. The second player/main below expects mana back
    // as exactly "3.500000E+003", so storing it as a number and printing it as 3500 would fail.
    auto sync = post("/game/player/sync", {{"stage", "2"},
                                           {"mana", "3.500000E+003"},
                                           {"metal", "1.000000E+002"},
                                           {"guide_count", "0"},
                                           {"play_time", "30"},
                                           {"sync_count", "1"},
                                           {"is_repeat_stage", "False"}});
    ASSERT_EQ(sync.status, 200);
    EXPECT_EQ(intAt(sync.at("player"), "max_stage"), 2);
    EXPECT_EQ(post("/game/auth/check/server_time").response().at("timezone").as_int64(), 8);

    auto again = post("/game/player/main");
    EXPECT_EQ(textAt(again.at("player_sync_data"), "mana"), "3.500000E+003");
    // The clock has not been moved in this test, so the sync is stamped with the same time the
    // login reported.
    EXPECT_EQ(intAt(again.at("player_sync_data"), "change_at"), kBeforeDayChange);
}

TEST_F(SandboxTest, TheTextsThePackerWroteComeFirst) {
    std::filesystem::create_directories(dir / "package/service/texts");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the servers open.
    std::ofstream(dir / "package/service/texts/English") << "TITLE.START||Begin\n";
    open();
    auto texts =
        post("/service/zv/gate/locale/get", {{"locale", "ChineseSimplified"}, {"client_key", "sandbox-client-key"}});
    EXPECT_EQ(texts.http.body, "TITLE.START||Begin\n");
    auto gate = post("/service/zv/gate/info", kGate);
    // The checksum is taken over the body exactly as sent, final newline included, so it follows
    // the packed text and not the repository's.
    EXPECT_EQ(intAt(gate.response().at("locale").as_array().at(0).as_object(), "checksum"),
              sandbox::checksumOf("TITLE.START||Begin\n"));
}

// Servers asked to write in Chinese send the Chinese column (the package's, else the repository's), their own
// messages in Chinese, and name the things of their tables in Chinese; the English ones are the default. The tables'
// checksums differ, so a client that kept the other language's tables takes these afresh.
TEST_F(SandboxTest, ServersWritingChineseSendTheChineseColumnAndChineseNames) {
    // Signs in before asking, because it runs once on each newly opened set of servers. The
    // checksum lambda below does not sign in, so it is called after this one and uses its session.
    auto runeNames = [&] {
        signIn();
        auto detail = post("/game/model/detail_multi", {{"key", "abyss_dungeon"}});
        std::vector<std::string> names;
        for (auto& row : detail.at("abyss_dungeon").at("abyss_dungeon_model_set").at("rune").as_array())
            names.push_back(textAt(row.as_object(), "name"));
        return names;
    };
    auto checksum = [&] {
        auto list = post("/game/model/list");
        for (auto& row : list.response().at("model").as_array())
            if (textAt(row.as_object(), "key") == "abyss_dungeon") return intAt(row.as_object(), "checksum");
        return int64_t{0};
    };
    const sandbox::Pairs ask = {{"locale", "ChineseSimplified"}, {"client_key", "sandbox-client-key"}};
    open();
    auto english = runeNames();
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(english.front(), "Ember Rune");
    int64_t englishSum = checksum();
    // The English servers are closed before the Chinese ones open. The names and the checksum were
    // copied out, so they can still be compared afterwards.
    servers.reset();

    auto chinese = options();
    chinese.speech = sandbox::Speech::Chinese;
    // A data directory of its own keeps this run from starting on what the English servers stored.
    chinese.dataDir = dir / "chinese";
    open(chinese);
    EXPECT_EQ(post("/service/zv/gate/locale/get", ask).http.body, "TITLE.START||开始\nTITLE.ONLY_ZH||只\n");
    EXPECT_EQ(textAt(post("/service/zv/gate/info", kGate).at("message"), "stop_title"), "停机维护");
    auto names = runeNames();
    // Equal sizes, with english already known not to be empty, make the call to front() below
    // valid.
    ASSERT_EQ(names.size(), english.size());
    EXPECT_EQ(names.front(), "余烬符石");
    EXPECT_NE(checksum(), englishSum);
    servers.reset();

    // The Chinese column is packed under resources/locale, not under service/texts where the
    // English one was written. The packed file replaces the repository's column as a whole:
    // TITLE.ONLY_ZH, sent a moment ago, is gone from the last body instead of being merged in.
    std::filesystem::create_directories(dir / "package/resources/locale");
    std::ofstream(dir / "package/resources/locale/ChineseSimplified") << "TITLE.START||启程\n";
    chinese.dataDir = dir / "chinese-packed";
    open(chinese);
    EXPECT_EQ(post("/service/zv/gate/locale/get", ask).http.body, "TITLE.START||启程\n");
}

TEST_F(SandboxTest, GateSwitchesChangeWhatTheGateSays) {
    open();
    // The switches are set on servers already running, and the next gate reply has to show them
    // without a reopen. State 0 contrasts with the 1 an untouched gate reports in the first test.
    servers->configure([](sandbox::Switches& s) {
        s.serverState = 0;
        s.isMaster = true;
        s.limitVersion = "1.2.0";
        s.recommendedVersion = "1.3.0";
    });
    auto gate = post("/service/zv/gate/info", kGate);
    EXPECT_EQ(intAt(gate.response().at("server").as_array().at(0).as_object(), "state"), 0);
    EXPECT_TRUE(gate.response().at("is_master").as_bool());
    EXPECT_EQ(textAt(gate.at("provider"), "limit_version"), "1.2.0");
    EXPECT_EQ(textAt(gate.at("provider"), "recom_version"), "1.3.0");
    auto update = post("/service/zv/gate/info/update", {{"provider", "pc"}, {"client_key", "sandbox-client-key"}});
    EXPECT_EQ(textAt(update.at("provider"), "limit_version"), "1.2.0");
    EXPECT_EQ(post("/service/zv/gate/info", {{"client_key", "wrong"}}).status, 401);
}

TEST_F(SandboxTest, DuringMaintenanceOnlyMastersPlay) {
    open();
    // Signing in comes before maintenance starts, so the 503 below is given to a player who
    // already holds a session and is not a refusal for lacking one.
    signIn();
    servers->configure([](sandbox::Switches& s) { s.serverState = 0; });
    auto sync = post("/game/player/main");
    EXPECT_EQ(sync.status, 503);
    EXPECT_EQ(textAt(sync.body.as_object(), "message"), "server_in_maintenance");
    // This sets isMaster alone and does not put serverState back, so the 200 that follows is meant
    // to come from the master flag, not from maintenance having ended.
    servers->configure([](sandbox::Switches& s) { s.isMaster = true; });
    EXPECT_EQ(post("/game/player/main").status, 200);
}

TEST_F(SandboxTest, TableSwitchesChangeOneChecksumOrLeaveOneTableOut) {
    open();
    signIn();
    // The array is copied by value: the reply is a temporary that ends with this statement, and a
    // reference into it would dangle.
    auto before = post("/game/model/list").response().at("model").as_array();
    servers->changeTable("hero");
    servers->configure([](sandbox::Switches& s) { s.missingTables = {"stage"}; });
    auto after = post("/game/model/list").response().at("model").as_array();
    // Rows are paired by index, which relies on both lists having the same order and length. A
    // table named in missingTables must therefore keep its row in the list, even though the detail
    // reply below leaves it out.
    for (size_t i = 0; i < before.size(); ++i) {
        bool hero = textAt(before[i].as_object(), "key") == "hero";
        // Comparing two bools checks both directions at once: hero's checksum must differ, and for
        // another key such as stage "differs" is false and must equal false.
        EXPECT_EQ(intAt(before[i].as_object(), "checksum") != intAt(after[i].as_object(), "checksum"), hero);
    }
    auto detail = post("/game/model/detail_multi", {{"key", "hero,stage"}});
    EXPECT_TRUE(detail.response().contains("hero"));
    EXPECT_FALSE(detail.response().contains("stage"));
    // A key that names no table is left out; asked for alone, it is not found. Neither is looked up anywhere.
    auto odd = post("/game/model/detail_multi", {{"key", "hero,../../etc"}});
    EXPECT_TRUE(odd.response().contains("hero"));
    EXPECT_EQ(odd.response().size(), 1u);
    EXPECT_EQ(post("/game/model/detail", {{"key", "nothing"}}).status, 404);
    EXPECT_EQ(post("/game/model/detail_multi", {{"key", "hero,,stage"}}).status, 400) << "an empty key is malformed";
}

TEST_F(SandboxTest, SampleAccountsSignInAsTheyShould) {
    struct Case {
        const char* account;
        int banType;  // 0: signs in
    };
    for (auto c : {Case{"new", 0}, Case{"veteran", 0}, Case{"returning", 0}, Case{"banned", 4}, Case{"suspended", 1}}) {
        SCOPED_TRACE(c.account);
        // The cookie outlives a turn of the loop. Without clearing it, the session of "returning"
        // would still be there when "banned" checks that it got none.
        cookie.clear();
        auto o = options();
        o.account = c.account;
        open(o);
        auto login = signIn();
        // A ban is not an HTTP failure: the login still answers 200 and carries user_ban in its
        // body. The refusal shows in the next request, which has no session and gets 401.
        ASSERT_EQ(login.status, 200);
        if (c.banType) {
            EXPECT_EQ(intAt(login.at("user_ban"), "type"), c.banType);
            EXPECT_TRUE(cookie.empty()) << "a banned player gets no session";
            EXPECT_EQ(post("/game/player/main").status, 401);
            continue;
        }
        auto main = post("/game/player/main");
        ASSERT_EQ(main.status, 200);
        if (std::string(c.account) == "returning") {
            EXPECT_EQ(intAt(main.at("player"), "return_count"), 1);
            EXPECT_GE(intAt(main.at("player_contents"), "cutscene_id"), 1);
            EXPECT_NE(textAt(main.at("player"), "name"), "");
        }
        if (std::string(c.account) == "veteran") {
            // The veteran must have every row of the contents table open, so the number of rows is
            // compared with the number of ids in the account's list.
            auto rows = post("/game/model/detail", {{"key", "contents"}})
                            .at("contents_model_set")
                            .at("model")
                            .as_array()
                            .size();
            auto open = textAt(main.at("player_contents"), "contents_list");
            // The ids are separated by single spaces, so there is one more id than there are
            // spaces: "1 2 3" has two spaces and three ids. A trailing space would count as an
            // extra id.
            EXPECT_EQ(static_cast<size_t>(std::count(open.begin(), open.end(), ' ') + 1), rows);
        }
    }
}

TEST_F(SandboxTest, ASuspensionEndsWithItsTime) {
    auto o = options();
    o.account = "suspended";
    open(o);
    EXPECT_TRUE(signIn().response().contains("user_ban"));
    // Moves on 259201 seconds, three days and one second, so the suspension is over even if it
    // lasts a full three days. A second sign-in is needed because the first, answered with
    // user_ban, is not expected to leave a usable session.
    servers->moveClock(3 * 86400 + 1);
    auto login = signIn();
    EXPECT_FALSE(login.response().contains("user_ban"));
    EXPECT_EQ(post("/game/player/main").status, 200);
}

TEST_F(SandboxTest, ThePublisherSignInCanBeRefused) {
    open();
    servers->configure([](sandbox::Switches& s) { s.refusePublisherLogin = true; });
    auto login = signIn();
    // The refusal is read from the body, where the result is the text "0" and not a number; the
    // empty cookie then confirms that no session was opened.
    EXPECT_EQ(textAt(login.response(), "ambrisk_result"), "0");
    EXPECT_TRUE(cookie.empty());
}

}  // namespace
}  // namespace login_exchange_test
}  // namespace sandbox_testing
