/*
 * Checks the message hub, which runs the handlers subscribed to a key when that key is published.
 * The hub is shared by the process, so the fixture empties it before and after each test. Most
 * handlers write a tag into the fixture's journal, and comparing the journal shows who ran, in
 * which order and in which form.
 */
#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "foundation/core/MM.h"

namespace mmtest {

using foundation::MM;
using foundation::MMKey;

namespace {
struct Listener : engine::Lifetime {
    // Has to be set before a handler runs, since each of them writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void plain() { journal->push_back(tag); }
    void withArgs(const MM::Args& a) { journal->push_back(tag + "(" + std::to_string(a.size()) + ")"); }
    // Unsubscribes itself while the publish that called it is still running.
    void leave() {
        journal->push_back(tag + "-leaves");
        MM::unsub(MMKey::ChangeCash, this, &Listener::leave);
    }
};

class MMTest : public ::testing::Test {
protected:
    void SetUp() override { MM::reset(); }
    void TearDown() override { MM::reset(); }
    std::vector<std::string> j;
    // The listener is returned by value, so it is subscribed by its address only once it stands in
    // the caller's variable.
    Listener make(const std::string& tag) {
        Listener l;
        l.journal = &j;
        l.tag = tag;
        return l;
    }
};
}  // namespace

TEST_F(MMTest, KeysKeepTheirFixedValues) {
    EXPECT_EQ(engine::enumValues<MMKey>().size(), 278u);
    EXPECT_EQ(static_cast<int>(MMKey::on_click_back), 0);
    EXPECT_EQ(static_cast<int>(MMKey::DailyTimerTick), 209);
    EXPECT_EQ(static_cast<int>(MMKey::PetChange), 277);
    EXPECT_EQ(engine::enumName(MMKey::guild_reload), "guild_reload");
}

TEST_F(MMTest, AListSelectsTheListChainAndNothingElse) {
    auto a = make("a");
    MM::sub(MMKey::PlusCash, &a, &Listener::plain);
    MM::sub(MMKey::PlusCash, &a, &Listener::withArgs);
    // An empty list is still a list and reaches the handler that takes arguments, with size 0. The
    // publish without a list reaches the plain handler alone.
    MM::pub(MMKey::PlusCash, {});
    MM::pub(MMKey::PlusCash, {std::any(3), std::any(std::string("x"))});
    MM::pub(MMKey::PlusCash);
    EXPECT_EQ(j, (std::vector<std::string>{"a(0)", "a(2)", "a"}));
}

TEST_F(MMTest, DuplicatesRunTwiceAndOneUnsubscribeRemovesOne) {
    auto a = make("a"), b = make("b");
    MM::sub(MMKey::ChangeCash, &a, &Listener::plain);
    MM::sub(MMKey::ChangeCash, &b, &Listener::plain);
    MM::sub(MMKey::ChangeCash, &a, &Listener::plain);
    MM::pub(MMKey::ChangeCash);
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b", "a"}));
    j.clear();
    MM::unsub(MMKey::ChangeCash, &a, &Listener::plain);  // the last occurrence goes
    MM::pub(MMKey::ChangeCash);
    // From a, b, a the last a was removed. Taking the first one instead would leave b, a.
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b"}));
    MM::unsub(MMKey::ChangeMana, &a, &Listener::plain);  // no entry: nothing happens
    EXPECT_FALSE(MM::hasEntry(MMKey::ChangeMana));
}

TEST_F(MMTest, APublishRunsTheChainAsItStoodWhenItBegan) {
    auto a = make("a"), b = make("b"), late = make("late");
    MM::sub(MMKey::ChangeCash, &a, &Listener::leave);
    MM::sub(MMKey::ChangeCash, &b, &Listener::plain);
    MM::pub(MMKey::ChangeCash);
    // The first handler left during the publish, yet the second still ran. Walking the live chain
    // while it shrinks could skip it.
    EXPECT_EQ(j, (std::vector<std::string>{"a-leaves", "b"}));
    j.clear();
    MM::pub(MMKey::ChangeCash);
    EXPECT_EQ(j, (std::vector<std::string>{"b"}));
    MM::unsub(MMKey::ChangeCash, &b, &Listener::plain);
    EXPECT_TRUE(MM::hasEntry(MMKey::ChangeCash)) << "an emptied entry stays";
    EXPECT_EQ(MM::count(MMKey::ChangeCash, false), 0u);
}

TEST_F(MMTest, AThrowingHandlerStopsThePublishAndReachesThePublisher) {
    // Has no lifetime base to announce its end, so its entry is cleared by the fixture's reset.
    struct Bad {
        void boom() { throw engine::GameError("broken"); }
    } bad;
    auto b = make("b");
    MM::sub(MMKey::ChangeCash, &bad, &Bad::boom);
    MM::sub(MMKey::ChangeCash, &b, &Listener::plain);
    EXPECT_THROW(MM::pub(MMKey::ChangeCash), engine::GameError);
    // The throwing handler was subscribed first, so the one after it was not reached.
    EXPECT_TRUE(j.empty());
}

TEST_F(MMTest, StaticFunctionsAndDeadOwners) {
    // Static because a lambda that becomes a plain function pointer cannot capture. It is zeroed
    // on the next line so that a repeated run in the same process starts from 0.
    static int calls = 0;
    calls = 0;
    void (*fn)() = [] { ++calls; };
    MM::sub(MMKey::DailyTimerTick, fn);
    {
        auto gone = make("gone");
        MM::sub(MMKey::DailyTimerTick, &gone, &Listener::plain);
    }
    MM::pub(MMKey::DailyTimerTick);  // the dead listener is skipped, not called
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(j.empty());
    MM::unsub(MMKey::DailyTimerTick, fn);
    MM::pub(MMKey::DailyTimerTick);
    EXPECT_EQ(calls, 1);
}

TEST_F(MMTest, AHandlerWhoseOwnerDiedNeitherRunsNorCountsAndLeavesTheChain) {
    auto keep = make("keep");
    {
        auto gone = make("gone");
        MM::sub(MMKey::ChangeCash, &gone, &Listener::plain);
    }
    MM::sub(MMKey::ChangeCash, &keep, &Listener::plain);
    // The dead listener is already left out of the count before any publish has gone over the
    // chain.
    EXPECT_EQ(MM::count(MMKey::ChangeCash, false), 1u) << "the dead one is not a listener";
    MM::pub(MMKey::ChangeCash);
    EXPECT_EQ(j, std::vector<std::string>{"keep"});
    // Screens of an account that logged out die with their handlers; a new login's subscriptions leave them behind.
    for (int i = 0; i < 100; ++i) {
        auto brief = make("brief");
        MM::sub(MMKey::ChangeCash, &brief, &Listener::plain);
    }
    EXPECT_EQ(MM::count(MMKey::ChangeCash, false), 1u);
}

}  // namespace mmtest
