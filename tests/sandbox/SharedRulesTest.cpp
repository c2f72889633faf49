// The rules every action relies on: refusals that change nothing, sessions, the wallet's reward lines, the
// objective counters and the day change, content unlocks, the content folder and the account on disk.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace shared_rules_test {
namespace {

using sandbox::Amount;
using sandbox::Call;
using sandbox::intAt;
using sandbox::textAt;

// Returns the hero inside the call's own list, so writing through the reference changes the
// account. When no hero matches, refuse ends the action, which is why no return follows it.
object& heroOf(Call& call, int64_t heroId) {
    for (auto& h : call.list("probe_hero"))
        if (intAt(h.as_object(), "hero_id") == heroId) return h.as_object();
    call.refuse(406, "not_found_hero");
}

/// Probe actions, answered the way a feature's handlers are.
sandbox::SandboxOptions withProbes(sandbox::SandboxOptions o) {
    // The probes come with the options, so a test that opens the servers again passes withProbes
    // again to keep them.
    o.extra = [](sandbox::Server& server) {
        // A feature that holds a target of its own: souls kept on each hero, the hero sent back as the bean.
        server.sample([](object& account, sandbox::SampleContext&) {
            // With 25 souls the first promotion, at 10 * (1 + 1) = 20, leaves 5, and the second,
            // at 10 * (2 + 1) = 30, is refused.
            account["probe_hero"] = array{object{{"hero_id", 7}, {"grade", 1}, {"soul", 25}}};
        });
        // The id of this target is the hero's id, and the souls live on the hero. The change
        // arrives signed: spending 20 comes as -20 and is added to the 25 there.
        server.wallet().define(
            "HeroSoul",
            {.balance = [](Call& call, int id) { return Amount(intAt(heroOf(call, id), "soul")); },
             .change =
                 [](Call& call, int id, Amount d) {
                     auto& h = heroOf(call, id);
                     h["soul"] = intAt(h, "soul") + d.whole();
                 },
             .bean = [](Call& call, int id) -> std::optional<sandbox::json::value> { return heroOf(call, id); }});
        server.on("probe/promote", [](Call& call) {
            auto& hero = heroOf(call, call.integer("hero_id"));
            int64_t grade = intAt(hero, "grade");
            // Spent before the grade is raised: too few souls end the action here, and the line's
            // bean still shows the old grade.
            call.spend("HeroSoul", static_cast<int>(intAt(hero, "hero_id")), Amount(10 * (grade + 1)));
            hero["grade"] = grade + 1;
            call.reply["hero"] = hero;
        });
        server.on("probe/trade", [](Call& call) {
            // The gain comes before the cost, so a spend that is refused leaves a change already
            // made, which the test of refusals needs to see undone.
            call.grant(call.text("gain"), 0, Amount(call.integer("gain_amount")));
            call.spend(call.text("cost"), 0, Amount(call.integer("cost_amount")));
        });
        // The amount is read as an Amount and not as an integer as in the trade, so it can go
        // beyond 64 bits.
        server.on("probe/grant", [](Call& call) { call.grant(call.text("gain"), 0, call.amount("amount")); });
        server.on("probe/count", [](Call& call) { call.count(call.text("objective"), call.integer("amount")); });
        // As the missions do: hear every counter that moves, with its new counts.
        server.onCount([](Call& call, std::string_view objective, const object& counts) {
            sandbox::arrayAt(call.reply, "heard")
                .push_back(object{{"objective", objective}, {"total", intAt(counts, "total_count")}});
        });
        // A change through one key, a new key, and one through the whole account that takes a key away.
        server.on("probe/part", [](Call& call) {
            call.state("probe_part")["n"] = call.integer("n");
            call.list("probe_list").push_back(call.integer("n"));
        });
        // Removes one key and sets another through the account as a whole, without naming either
        // through state or list, so the store has to find out by itself what changed.
        server.on("probe/whole", [](Call& call) {
            call.account().erase("probe_part");
            call.account()["probe_whole"] = call.integer("n");
        });
        // Through the whole account with every key kept: one changed, one new, and a number held unsigned whose
        // text the store already has.
        server.on("probe/whole_kept", [](Call& call) {
            call.account()["probe_whole"] = call.integer("n");
            call.account()["probe_added"] = call.integer("n");
            call.account()["probe_unsigned"] = static_cast<uint64_t>(call.integer("n"));
        });
        // Tells whether the number set as unsigned by the probe above is held as signed, which its
        // text alone would not show.
        server.on("probe/kinds",
                  [](Call& call) { call.reply["signed"] = call.readAccount().at("probe_unsigned").is_int64(); });
        // The guide and the grade are written when they are sent; left out, they keep the value of
        // an earlier call.
        server.on("probe/level", [](Call& call) {
            call.state("player")["level"] = call.integer("level");
            call.state("player")["max_stage"] = call.integer("stage");
            if (auto guide = call.optionalInteger("guide")) call.state("mission_manager")["guide_id"] = *guide;
            if (auto grade = call.optionalInteger("grade")) call.state("player_captain")["grade"] = *grade;
        });
    };
    return o;
}

// Points into the reply, which has to outlive it; at() throws when there are fewer lines, rather
// than reading past the end.
const object& line(const Reply& r, size_t i) { return r.response().at("result").as_array().at(i).as_object(); }

TEST_F(SandboxTest, TheWalletSpendsAndGrantsWithResultLinesThatCarryTheNewState) {
    open(withProbes(options()));
    signIn();
    auto trade = post("/game/probe/trade",
                      {{"gain", "Essence"}, {"gain_amount", "40"}, {"cost", "Cash"}, {"cost_amount", "120"}});
    ASSERT_EQ(trade.status, 200);
    auto& gain = line(trade, 0);
    EXPECT_EQ(textAt(gain, "type"), "Acquire");
    EXPECT_EQ(textAt(gain, "target"), "Essence");
    EXPECT_EQ(intAt(gain, "amount"), 40);
    // The account starts with 500 essence, and 500 + 40 = 540. The cash below goes the same way:
    // 300 - 120 = 180.
    EXPECT_EQ(intAt(gain.at("bean").as_object(), "essence"), 540);
    auto& cost = line(trade, 1);
    EXPECT_EQ(textAt(cost, "type"), "Consume");
    EXPECT_EQ(intAt(cost.at("bean").as_object(), "cash1"), 180);
    EXPECT_EQ(intAt(stored().at("player_cash").as_object(), "cash1"), 180);

    // Big-number targets send their amount as text as well; a target nobody holds yet travels without a bean.
    auto metal =
        post("/game/probe/trade", {{"gain", "Metal"}, {"gain_amount", "2500"}, {"cost", "Cash"}, {"cost_amount", "0"}});
    // 2500 is 2.5 * 10^3, written with six decimals and a three-digit exponent. The bean shows the
    // same number, as the account held no metal before.
    EXPECT_EQ(textAt(line(metal, 0), "big_amount"), "2.500000E+003");
    EXPECT_EQ(textAt(line(metal, 0).at("bean").as_object(), "metal"), "2.500000E+003");
    auto box = post("/game/probe/trade",
                    {{"gain", "pickhero"}, {"gain_amount", "1"}, {"cost", "PickHero"}, {"cost_amount", "1"}});
    ASSERT_EQ(box.status, 200) << "names are read without regard to case";
    // The line gives the name in the servers' own spelling, although the request wrote the gain in
    // small letters.
    EXPECT_EQ(textAt(line(box, 0), "target"), "PickHero");
    EXPECT_FALSE(line(box, 0).contains("bean"));
    EXPECT_EQ(
        post("/game/probe/trade", {{"gain", "Nothing"}, {"gain_amount", "1"}, {"cost", "Cash"}, {"cost_amount", "0"}})
            .status,
        500)
        << "a target the client does not know is the servers' fault";
}

// A line's whole amount is 0 when the amount has none in 64 bits, so that the client reads the text beside it: a
// huge metal then shows as its number rather than as the largest whole count.
TEST_F(SandboxTest, ARewardLineBeyond64BitsCarriesNoWholeAmount) {
    open(withProbes(options()));
    signIn();
    struct Case {
        const char* amount;
        int64_t whole;
        const char* text;
    };
    // The largest signed 64-bit number is about 9.22 * 10^18: 9 * 10^18 still fits and is given
    // whole, 10^19 does not and gives 0. The rows add up on one account, but a line tells the
    // amount of its own grant and not the balance.
    for (auto c :
         {Case{"2500", 2500, "2.500000E+003"}, Case{"9.000000E+018", 9'000'000'000'000'000'000, "9.000000E+018"},
          Case{"1.000000E+019", 0, "1.000000E+019"}, Case{"2.760000E+038", 0, "2.760000E+038"}}) {
        auto granted = post("/game/probe/grant", {{"gain", "Metal"}, {"amount", c.amount}});
        ASSERT_EQ(granted.status, 200) << c.amount;
        EXPECT_EQ(intAt(line(granted, 0), "amount"), c.whole) << c.amount;
        EXPECT_EQ(textAt(line(granted, 0), "big_amount"), c.text) << c.amount;
    }
}

TEST_F(SandboxTest, AFeatureHoldsItsOwnTargetAndItsLinesCarryItsState) {
    open(withProbes(options()));
    signIn();
    auto promoted = post("/game/probe/promote", {{"hero_id", "7"}});
    ASSERT_EQ(promoted.status, 200);
    EXPECT_EQ(intAt(promoted.at("hero"), "grade"), 2);
    auto& spent = line(promoted, 0);
    EXPECT_EQ(textAt(spent, "target"), "HeroSoul");
    EXPECT_EQ(intAt(spent, "reward_id"), 7);
    EXPECT_EQ(intAt(spent, "amount"), 20);
    // 25 - 20 = 5: the souls are those after the spend, while the grade is not yet raised, in the
    // order of the probe's steps.
    EXPECT_EQ(intAt(spent.at("bean").as_object(), "soul"), 5);
    EXPECT_EQ(intAt(spent.at("bean").as_object(), "grade"), 1) << "the bean is the state when the line was written";
    // The second promotion costs 30 and 5 souls are left.
    auto refused = post("/game/probe/promote", {{"hero_id", "7"}});
    EXPECT_EQ(refused.status, 406);
    // Hero 8 is not on the account, so this refusal comes from heroOf before any cost is looked
    // at.
    EXPECT_EQ(post("/game/probe/promote", {{"hero_id", "8"}}).status, 406);
    EXPECT_EQ(intAt(stored().at("probe_hero").as_array().at(0).as_object(), "grade"), 2);
}

TEST_F(SandboxTest, ARefusalChangesNothingEvenWhatTheActionDidBeforeIt) {
    open(withProbes(options()));
    signIn();
    auto before = stored();
    // The probe grants the 40 essence before the spend of 100000 fails, so an account equal to
    // `before` shows that the grant was undone.
    auto refused = post("/game/probe/trade",
                        {{"gain", "Essence"}, {"gain_amount", "40"}, {"cost", "Cash"}, {"cost_amount", "100000"}});
    EXPECT_EQ(refused.status, 406);
    EXPECT_EQ(textAt(refused.body.as_object(), "message"), "not_enough_resource");
    EXPECT_EQ(stored(), before);

    // The same holds for spoiled replies, malformed fields and the client's own refused syncs.
    servers->fail("probe/trade", 503);
    EXPECT_EQ(
        post("/game/probe/trade", {{"gain", "Essence"}, {"gain_amount", "1"}, {"cost", "Cash"}, {"cost_amount", "1"}})
            .status,
        503);
    EXPECT_EQ(post("/game/probe/trade", {{"gain", "Essence"}, {"gain_amount", "x"}}).status, 400);
    EXPECT_EQ(
        post("/game/player/sync", {{"stage", "1"}, {"mana", "lots"}, {"metal", "1"}, {"guide_count", "0"}}).status,
        400);
    // Here every field can be read and the stage itself is turned down, hence 406; mana that is
    // not a number got 400 above.
    EXPECT_EQ(post("/game/player/sync", {{"stage", "900"}, {"mana", "1"}, {"metal", "1"}, {"guide_count", "0"}}).status,
              406);
    EXPECT_EQ(stored(), before);
    // Nor does the next action find what the refused one changed.
    auto next =
        post("/game/probe/trade", {{"gain", "Essence"}, {"gain_amount", "1"}, {"cost", "Cash"}, {"cost_amount", "0"}});
    EXPECT_EQ(intAt(line(next, 0).at("bean").as_object(), "essence"),
              intAt(before.at("player_resource").as_object(), "essence") + 1);
}

/// What "player/main" sends of the account as the store holds it, in the store's order of keys.
std::string mainOf(const object& account) {
    object reply;
    // Keys that begin with an underscore are the servers' own and are not sent to the client, so
    // they are left out here too.
    for (auto& [key, value] : account)
        if (!key.starts_with("_")) reply[key] = value;
    return sandbox::json::serialize(reply);
}

/// The account's share of a "player/main" reply: beside the account, the reply tells other features' news and what
/// opened since the client was last told; `news` names those keys.
std::string accountIn(const Reply& main, const std::set<std::string>& news) {
    auto reply = main.response();
    // stable_erase keeps the other keys in order, where a plain erase moves the last key into the
    // gap; the texts are compared with their order.
    for (auto& key : news) reply.stable_erase(key);
    reply.stable_erase("before_player_contents");
    return sandbox::json::serialize(reply);
}

TEST_F(SandboxTest, EveryChangeOfAnActionIsInTheStoreHoweverTheActionReachedIt) {
    open(withProbes(options()));
    signIn();
    std::set<std::string> news;
    auto first = post("/game/player/main");
    ASSERT_EQ(first.status, 200);
    // What the first reply holds beyond the account is taken as news for the whole test.
    // "before_player_contents" comes only at times and could be absent here, so accountIn removes
    // it by name.
    for (auto& [key, value] : first.response())
        if (!stored().contains(key)) news.emplace(key);
    auto expectStored = [&](const char* after) {
        // The reply comes first and the store is read after it, because this call can itself
        // change the account, as when it marks contents as told.
        auto main = post("/game/player/main");
        ASSERT_EQ(main.status, 200) << after;
        EXPECT_EQ(accountIn(main, news), mainOf(stored())) << after;
    };
    ASSERT_EQ(post("/game/probe/level", {{"level", "30"}, {"stage", "40"}, {"guide", "12"}}).status, 200);
    ASSERT_EQ(post("/game/probe/part", {{"n", "1"}}).status, 200);
    ASSERT_EQ(post("/game/player/sync", {{"stage", "41"}, {"mana", "9"}, {"metal", "5"}, {"guide_count", "1"}}).status,
              200);
    expectStored("changes through single keys and a new key");
    ASSERT_EQ(post("/game/probe/whole", {{"n", "2"}}).status, 200);
    EXPECT_FALSE(stored().contains("probe_part"));
    expectStored("a change through the whole account");
    // The key was erased just before, so this makes it anew, and its new place among the keys has
    // to be the same in the reply and in the store.
    ASSERT_EQ(post("/game/probe/part", {{"n", "3"}}).status, 200);
    expectStored("a key made again");
    ASSERT_EQ(post("/game/probe/whole_kept", {{"n", "4"}}).status, 200);
    expectStored("a change and a new key through the whole account");
    // Nothing differs as text this time: the unsigned 4 is written just as the 4 already stored.
    ASSERT_EQ(post("/game/probe/whole_kept", {{"n", "4"}}).status, 200);
    expectStored("the same values set through the whole account");
    // Parsing the text "4" gives a signed number, while the probe set an unsigned one; true means
    // that the account in use matches what reading it back would give.
    EXPECT_TRUE(post("/game/probe/kinds").response().at("signed").as_bool()) << "held as a read of the store gives it";

    // Opened again, as after a kill, the servers read the same account in the same order.
    auto before = mainOf(stored());
    open(withProbes(options()));
    // No sign-in comes before this call: the cookie is still the one from before the reopening, so
    // the session has to be in the store as well.
    auto main = post("/game/player/main");
    ASSERT_EQ(main.status, 200);
    EXPECT_EQ(accountIn(main, news), before);
}

TEST_F(SandboxTest, AnAccountKeptAsOneTextByAnEarlierVersionIsStillServed) {
    open(withProbes(options()));
    signIn();
    ASSERT_EQ(post("/game/probe/level", {{"level", "30"}, {"stage", "40"}}).status, 200);
    auto account = stored();
    auto name = servers->accountName();
    // The account and its name are copied first; then the servers are closed, so that the test can
    // change the tables with no other connection open.
    servers.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data/sandbox.sqlite").c_str(), &db), SQLITE_OK);
    auto exec = [&](const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    auto quoted = [](std::string text) {
        // Doubles each quote for SQL. In "it's" the quote is at 2, the insertion makes a pair at 2
        // and 3, and the search goes on at 4; from 3 it would find the pair again and never end.
        for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2)) text.insert(at, "'");
        return "'" + text + "'";
    };
    // The account is now held nowhere but in the single row written below, so whatever the
    // reopened servers serve must come from that row. The other tables stay, and the session with
    // them.
    exec("DROP TABLE account_part");
    exec("CREATE TABLE account (name TEXT PRIMARY KEY, data TEXT NOT NULL)");
    exec("INSERT INTO account VALUES (" + quoted(name) + ", " + quoted(sandbox::json::serialize(account)) + ")");
    sqlite3_close(db);

    open(withProbes(options()));
    EXPECT_EQ(servers->accountNames(), std::vector<std::string>{name});
    EXPECT_EQ(sandbox::json::serialize(stored()), sandbox::json::serialize(account)) << "in its order of keys";
    auto main = post("/game/player/main");
    ASSERT_EQ(main.status, 200) << "the session of before goes on";
    EXPECT_EQ(intAt(main.at("player"), "level"), 30);
}

TEST_F(SandboxTest, RequestsWithoutAValidSessionOrFormGetAFourHundredAndChangeNothing) {
    open();
    EXPECT_EQ(post("/game/player/main").status, 401);
    // Two ways to have no session, no cookie and an unknown one, get the same 401.
    cookie = "forged";
    EXPECT_EQ(post("/game/player/main").status, 401);
    cookie.clear();
    signIn();
    auto first = cookie;
    // Built by hand, because post encodes its fields and could not send "%zz", an escape that is
    // not hexadecimal. It carries the valid cookie, so the 400 is about the form and not the
    // session.
    sandbox::HttpRequest broken;
    broken.path = "/game/player/sync";
    broken.body = "stage=%zz";
    broken.headers = {{"Cookie", "session=" + cookie}};
    EXPECT_EQ(servers->handle(broken).status, 400);
    EXPECT_EQ(post("/game/no/such_action").status, 404);
    EXPECT_EQ(post("/nowhere/at/all").status, 404);

    // Signing in again on the same device keeps the first session; on another device it ends it.
    signIn();
    // Each sign-in overwrites the fixture's cookie, so the sessions are kept aside to be tried
    // again later.
    auto second = cookie;
    cookie = first;
    EXPECT_EQ(post("/game/player/main").status, 200);
    signIn("device-2");
    auto third = cookie;
    for (auto& old : {first, second}) {
        cookie = old;
        // A session ended by another device gets 409, so the client can tell it from the 401 of a
        // session that was never known.
        EXPECT_EQ(post("/game/player/main").status, 409);
    }
    cookie = third;
    EXPECT_EQ(post("/game/player/main").status, 200);
}

TEST_F(SandboxTest, CountersResetAtSixInTheMorningAndWeeklyOnMonday) {
    open(withProbes(options()));
    signIn();
    auto counted = post("/game/probe/count", {{"objective", "StageClear"}, {"amount", "3"}});
    auto& update = counted.at("player_mission_list").at("update_count_list").as_array().at(0).as_object();
    EXPECT_EQ(intAt(update, "daily_count"), 3);
    auto& heard = counted.response().at("heard").as_array();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(textAt(heard[0].as_object(), "objective"), "StageClear");
    EXPECT_EQ(intAt(heard[0].as_object(), "total"), 3);

    // Asks through "player/main" each time, so the counts are those a client would be given at the
    // current clock. An objective without a row gives an empty object.
    auto counts = [&] {
        auto main = post("/game/player/main");
        for (auto& v : main.response().at("mission_count_list").as_array())
            if (textAt(v.as_object(), "objective") == "StageClear") return v.as_object();
        return sandbox::json::object{};
    };
    // The clock starts at 05:59:50, so nine seconds stop just short of the change and one more
    // lands on it: both sides of the boundary are tried.
    servers->moveClock(9);  // 05:59:59
    EXPECT_EQ(intAt(counts(), "daily_count"), 3);
    servers->moveClock(1);  // 06:00:00, Thursday
    EXPECT_EQ(intAt(counts(), "daily_count"), 0);
    EXPECT_EQ(intAt(counts(), "weekly_count"), 3);
    EXPECT_EQ(intAt(counts(), "total_count"), 3);
    // Four whole days from Thursday 06:00 end on Monday 06:00 exactly, the first moment of the new
    // week. The total does not reset.
    servers->moveClock(4 * 86400);  // Monday, 06:00
    EXPECT_EQ(intAt(counts(), "weekly_count"), 0);
    EXPECT_EQ(intAt(counts(), "total_count"), 3);
}

TEST_F(SandboxTest, TheServersCanReadTheGamesClock) {
    int64_t gameNow = kBeforeDayChange;
    auto o = withProbes(options());
    // Captured by reference, so raising gameNow moves the servers' clock without a call to them.
    o.clockSource = [&] { return gameNow; };
    open(o);
    signIn();
    post("/game/probe/count", {{"objective", "StageClear"}, {"amount", "2"}});
    gameNow += 10;  // the game ran past 06:00
    EXPECT_EQ(servers->now(), kBeforeDayChange + 10);
    auto counts = post("/game/player/main").response().at("mission_count_list").as_array().at(0).as_object();
    EXPECT_EQ(intAt(counts, "daily_count"), 0);
    servers->moveClock(60);
    // The game gave 10 seconds and moveClock 60 on top of them, 70 in all: the move is added to
    // the source and does not replace it.
    EXPECT_EQ(servers->now(), kBeforeDayChange + 70) << "a moved clock keeps its offset from the game's";
}

// The clock moves a second at a time while the game plays. Closed in order, the servers go on from that very
// moment; killed, from no earlier than it (anything stamped before the kill must not lie ahead of the clock), and
// not far on.
TEST_F(SandboxTest, TheClockGoesOnFromWhereAClosedOrKilledRunLeftIt) {
    open();
    for (int s = 0; s < 25; ++s) servers->moveClock(1);
    int64_t closedAt = servers->now();
    // Closes the running servers before it opens new ones, so this is the orderly case and the
    // time has to match to the second.
    open();
    EXPECT_EQ(servers->now(), closedAt);
    // Nothing may be open at the fork: the child opens the same data folder itself, and an SQLite
    // connection must not be carried into a forked process.
    servers.reset();
    // The runs follow one another in one folder, each child starting from the clock the last run
    // left, so the checks use the time the child reports and not a fixed sum.
    for (int seconds : {1, 9, 10, 11, 47}) {
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            sandbox::Sandbox killed(options());
            for (int s = 0; s < seconds; ++s) killed.moveClock(1);
            // Sent before the kill; what was written stays in the pipe after the writer is gone.
            int64_t at = killed.now();
            (void)!write(pipes[1], &at, sizeof at);
            // SIGKILL cannot be caught and runs no destructors, so nothing is closed in order, and
            // the child never goes on into the parent's part of the loop.
            raise(SIGKILL);
        }
        // With the parent's copy of the writing end closed, a child that dies before it writes
        // makes the read end at once instead of waiting forever; killedAt then stays 0 and the
        // ASSERT below fails.
        close(pipes[1]);
        int64_t killedAt = 0;
        (void)!read(pipes[0], &killedAt, sizeof killedAt);
        close(pipes[0]);
        int status = 0;
        // Waits until the child is gone, so that its hold on the database has ended before the
        // servers open there again.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && killedAt > 0);
        open();
        EXPECT_GE(servers->now(), killedAt) << "killed after " << seconds << " s";
        EXPECT_LT(servers->now(), killedAt + 60) << "killed after " << seconds << " s";
        servers.reset();
    }
}

TEST_F(SandboxTest, ContentsOpenWhenThePlayerReachesThem) {
    open(withProbes(options()));
    signIn();
    // Tells the client what is open at the start, so that the news of the level-up is measured
    // from a known list.
    post("/game/player/main");
    auto before = textAt(stored().at("player_contents").as_object(), "contents_list");
    auto up = post("/game/probe/level", {{"level", "15"}, {"stage", "30"}});
    ASSERT_TRUE(up.response().contains("player_contents"));
    EXPECT_EQ(textAt(up.at("before_player_contents"), "contents_list"), before);
    auto after = textAt(up.at("player_contents"), "contents_list");
    EXPECT_GT(after.size(), before.size());
    // New contents go to the end, so the earlier list is still the beginning of the later one.
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_FALSE(post("/game/probe/level", {{"level", "15"}, {"stage", "30"}}).response().contains("player_contents"))
        << "nothing new opened, nothing said";

    // A progress report opens what its stage reaches but says nothing of it; the next sign-in does.
    auto sync = post("/game/player/sync", {{"stage", "40"}, {"mana", "0"}, {"metal", "0"}, {"guide_count", "0"}});
    ASSERT_EQ(sync.status, 200);
    EXPECT_FALSE(sync.response().contains("player_contents"));
    auto reached = textAt(stored().at("player_contents").as_object(), "contents_list");
    EXPECT_GT(reached.size(), after.size()) << "the stage opened a content";
    auto main = post("/game/player/main");
    // The earlier list in the reply is the one last told, at the level-up, and not the one the
    // account held before this call, which the progress report had already lengthened.
    EXPECT_EQ(textAt(main.at("before_player_contents"), "contents_list"), after) << "what the client was told";
    EXPECT_EQ(textAt(main.at("player_contents"), "contents_list"), reached);
    EXPECT_FALSE(post("/game/player/main").response().contains("before_player_contents")) << "told once";

    // Each kind of condition opens its rows: a guide step passed, a captain grade reached.
    auto rows = post("/game/model/detail", {{"key", "contents"}}).at("contents_model_set").at("model").as_array();
    // Takes the first row with this kind of condition; when there is none, the empty text fails
    // the ASSERTs below instead of being searched for.
    auto idOf = [&](std::string_view unlock) {
        for (auto& r : rows)
            if (textAt(r.as_object(), "unlock_type") == unlock) return std::to_string(intAt(r.as_object(), "id"));
        return std::string();
    };
    auto opened = [&](const Reply& r, const std::string& id) {
        // Spaces are put around both the list and the id, so that 1 is not found inside 12: " 1 "
        // does not occur in " 12 7 ".
        auto list = " " + textAt(stored().at("player_contents").as_object(), "contents_list") + " ";
        return r.status == 200 && list.find(" " + id + " ") != std::string::npos;
    };
    auto guide = idOf("Guide"), promote = idOf("CaptainPromote");
    ASSERT_FALSE(guide.empty());
    ASSERT_FALSE(promote.empty());
    // The action is an argument and so has run before opened() reads the store. In each pair the
    // level and the stage stay the same, so the guide step or the grade alone can open the row.
    EXPECT_FALSE(opened(post("/game/probe/level", {{"level", "15"}, {"stage", "30"}, {"guide", "2"}}), guide));
    EXPECT_TRUE(opened(post("/game/probe/level", {{"level", "15"}, {"stage", "30"}, {"guide", "50"}}), guide));
    EXPECT_FALSE(opened(post("/game/probe/level", {{"level", "15"}, {"stage", "30"}, {"grade", "1"}}), promote));
    EXPECT_TRUE(opened(post("/game/probe/level", {{"level", "15"}, {"stage", "30"}, {"grade", "9"}}), promote));

    // The party's third to sixth places open one after another along the stages, the fourth first, as the fight's
    // cells count them.
    int64_t lower = 0;
    int places = 0;
    for (std::string_view slot : {"PartySlot4", "PartySlot3", "PartySlot5", "PartySlot6"})
        for (auto& r : rows)
            if (textAt(r.as_object(), "contents_type") == slot) {
                EXPECT_EQ(textAt(r.as_object(), "unlock_type"), "Stage") << slot;
                // Every place has to come at a strictly later stage than the one before it; two at
                // the same stage would fail.
                EXPECT_GT(intAt(r.as_object(), "unlock_value"), lower) << slot;
                lower = intAt(r.as_object(), "unlock_value");
                ++places;
            }
    // A place without a row would pass the loop unnoticed, as no check runs for it, so the rows
    // found are counted.
    EXPECT_EQ(places, 4);
}

TEST_F(SandboxTest, ContentPathsCannotLeaveTheContentFolder) {
    open();
    // The link itself lies within the content folder and its target outside, so a look at the
    // path's text would not be enough to refuse it.
    std::filesystem::create_symlink(dir / "secret.txt", dir / "package/link.txt");
    EXPECT_EQ(get("/content/PC/ResourceUpdateGate.json").status, 200);
    // A path that stays inside but has no file gets 404; 403 is for those that lead out.
    EXPECT_EQ(get("/content/PC/missing.json").status, 404);
    // SetUp writes no such file, so the servers have to make up this answer themselves.
    auto endpoint = get("/content/endpoint_1.7_PC.version");
    EXPECT_EQ(endpoint.status, 200);
    EXPECT_EQ(endpoint.http.body, "http://127.0.0.1/service/\nsandbox-client-key\n")
        << "the endpoint file names the service server and its key";
    // The ways out are plain dots, dots written as %2e, a doubled slash before an absolute path,
    // the link, and backslashes written as %5c.
    for (auto* path : {"/content/../secret.txt", "/content/PC/../../secret.txt", "/content/%2e%2e/secret.txt",
                       "/content//etc/passwd", "/content/link.txt", "/content/PC%5c..%5c..%5csecret.txt"}) {
        auto r = get(path);
        EXPECT_EQ(r.status, 403) << path;
        // "outside" is all that the file beyond the folder holds, so finding it would mean that a
        // refusal still gave the file away.
        EXPECT_EQ(r.http.body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(SandboxTest, AnAccountAndTheMovedClockSurviveReopening) {
    open();
    signIn();
    ASSERT_EQ(
        post("/game/player/sync", {{"stage", "7"}, {"mana", "9000"}, {"metal", "5"}, {"guide_count", "1"}}).status,
        200);
    servers->moveClock(3600);
    open();  // as after a kill: nothing is kept in memory between the two
    // The options name the same clockStart again, yet the saved clock wins: the hour it was moved
    // is still there.
    EXPECT_EQ(servers->now(), kBeforeDayChange + 3600);
    signIn();
    auto main = post("/game/player/main");
    EXPECT_EQ(intAt(main.at("player_sync_data"), "stage"), 7);
    // Sent as 9000 and given back in the form of big numbers, 9 * 10^3.
    EXPECT_EQ(textAt(main.at("player_sync_data"), "mana"), "9.000000E+003");
}

}  // namespace
}  // namespace shared_rules_test
}  // namespace sandbox_testing
