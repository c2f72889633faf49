#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/LoadingOverlays.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/UIGuildBossLoading.h"
#include "support/EngineFixture.h"

namespace loading_test {

using namespace foundation;
using engine::Time;

namespace {
class LoadingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        policy().reset();
        root = engine::GameObject::create("Start");
        LoadingManager::createIn(*root);
        server = root->getComponentInChildren<UIServerLoading>(true);
    }
    void TearDown() override {
        policy().reset();
        EngineTest::TearDown();
    }
    static ServerLoadingLateResponsePolicy& policy() { return ServerLoadingLateResponsePolicy::Shared(); }
    RequestContextRef send() { return policy().CaptureRequestContext(static_cast<int>(Time::frameCount)); }
    /// A reply arriving for the request: its handler closes the server overlay, as the transport's handlers do.
    void reply(const RequestContextRef& request, bool* late = nullptr) {
        auto scope = policy().EnterResponse(request);
        if (late) *late = policy().IsHandlingLateResponse();
        LoadingManager::endLoading(LoadingType::Server);
    }
    bool serverOpen() { return LoadingManager::GetNowLoading(LoadingType::Server); }
    bool visualShown() { return server->_tweenObj->activeSelf(); }
    std::shared_ptr<engine::GameObject> root;
    UIServerLoading* server = nullptr;
};
}  // namespace

TEST_F(LoadingTest, AQuickReplyClosesTheOverlayBeforeItsVisualShows) {
    auto request = send();
    LoadingManager::startLoading(LoadingType::Server);  // same frame, after the send: bound to this overlay
    EXPECT_TRUE(serverOpen());
    frames(30);
    EXPECT_FALSE(visualShown());
    reply(request);
    EXPECT_FALSE(serverOpen());
    frames(120);
    EXPECT_FALSE(visualShown());
}

TEST_F(LoadingTest, EachStartIsASessionThatOnlyItsOwnReplyCloses) {
    LoadingManager::startLoading(LoadingType::Server);
    auto first = send();
    LoadingManager::startLoading(LoadingType::Server);
    auto second = send();
    reply(first);
    EXPECT_TRUE(serverOpen()) << "the second request is still pending";
    reply(second);
    EXPECT_FALSE(serverOpen());

    LoadingManager::startLoading(LoadingType::Server);
    auto a = send(), b = send();
    reply(a);
    EXPECT_FALSE(serverOpen()) << "one start, two requests: the first reply closes it";
    reply(b);

    // The game's own request going out just before two actions' overlays in one frame takes neither.
    auto own = send();
    LoadingManager::startLoading(LoadingType::Server);
    auto c = send();
    LoadingManager::startLoading(LoadingType::Server);
    auto d = send();
    reply(c);
    EXPECT_TRUE(serverOpen()) << "the second action's request is still pending";
    reply(d);
    EXPECT_FALSE(serverOpen()) << "each action's overlay is closed by its own reply";
    policy().EnterResponse(own);  // the game's own reply, which closes nothing
}

TEST_F(LoadingTest, ARequestWithoutAnOverlayClosesNone) {
    auto lonely = send();
    frames(1);  // the next frame: no overlay opened in the frame of the send
    LoadingManager::startLoading(LoadingType::Server);
    auto bound = send();
    reply(lonely);
    EXPECT_TRUE(serverOpen());
    reply(bound);
    EXPECT_FALSE(serverOpen());
}

TEST_F(LoadingTest, TheCountdownClosesItselfAndALateReplyIsQuietAndClosesNothing) {
    LoadingManager::startLoading(LoadingType::Server);
    auto late = send();
    frames(61);  // the one-second delay
    EXPECT_TRUE(visualShown());
    EXPECT_NE(server->Text_point->text().find("<color=#FFDC47>15</color>"), std::string::npos);
    frames(14 * 60);
    EXPECT_NE(server->Text_point->text().find(">1</color>"), std::string::npos);
    frames(70);
    EXPECT_FALSE(serverOpen()) << "closed by itself about 16 seconds after it opened";

    LoadingManager::startLoading(LoadingType::Server);  // another request's overlay, opened meanwhile
    auto other = send();
    bool wasLate = false;
    {
        auto scope = policy().EnterResponse(late);
        wasLate = policy().IsHandlingLateResponse();
        EXPECT_FALSE(policy().CanShowPresentation(false));
        EXPECT_TRUE(policy().CanShowPresentation(true)) << "only the reward list may open";
        // A request sent while handling a late reply inherits its lateness, as does a deferred overlay callback.
        auto child = send();
        EXPECT_TRUE(child->InheritsLateResponse);
        LoadingManager::endLoading(LoadingType::Server);
    }
    EXPECT_TRUE(wasLate);
    EXPECT_TRUE(serverOpen()) << "a late reply closes nothing";
    reply(other);
    EXPECT_FALSE(serverOpen());
}

// A late reply that asks for its next part behind an overlay of its own (a page's reply come after its overlay gave
// up, and the player's second try meanwhile): that overlay is closed by its own request's reply, which still counts
// as late, also when the late reply sent a request of no overlay just before it, or raised it from a callback it
// deferred; and the late reply itself closes no overlay but its own.
TEST_F(LoadingTest, AnOverlayRaisedFromALateReplyIsClosedByItsOwnRequestsReply) {
    for (int order : {0, 1, 2}) {
        SCOPED_TRACE(order == 0 ? "overlay, then request" : order == 1 ? "another request first" : "deferred");
        LoadingManager::startLoading(LoadingType::Server);
        auto first = send();
        frames(17 * 60);
        ASSERT_FALSE(serverOpen()) << "closed by its countdown";
        LoadingManager::startLoading(LoadingType::Server);  // the player's second try
        auto second = send();
        RequestContextRef before, next;
        auto askNext = [&] {
            if (order == 1) before = send();
            LoadingManager::startLoading(LoadingType::Server);
            next = send();
        };
        bool lateNext = false;
        {
            auto scope = policy().EnterResponse(first);
            if (order == 2)
                LoadingManager::startLoading(LoadingType::Common, askNext);
            else
                askNext();
            LoadingManager::endLoading(LoadingType::Server);
        }
        if (order == 2) frames(60);
        ASSERT_TRUE(next);
        EXPECT_TRUE(serverOpen());
        reply(second);
        EXPECT_TRUE(serverOpen()) << "the late reply's own overlay is left to its request's reply";
        if (before) policy().EnterResponse(before);  // a reply that closes nothing
        reply(next, &lateNext);
        EXPECT_TRUE(lateNext) << "its reply still counts as late: it opens nothing but the reward list";
        EXPECT_FALSE(serverOpen()) << "the overlay raised for the request stayed up after its reply";
        frames(60);
        EXPECT_FALSE(visualShown());
        LoadingManager::endLoading(LoadingType::Common);
        frames(60);
    }
    EXPECT_EQ(policy().openSessionCount(), 0u);
}

TEST_F(LoadingTest, DeferredCallbacksKeepTheLatenessOfTheirReply) {
    LoadingManager::startLoading(LoadingType::Server);
    auto late = send();
    policy().MarkAutoClosed();
    bool lateInside = false;
    {
        auto scope = policy().EnterResponse(late);
        LoadingManager::startLoading(LoadingType::Common, [&] { lateInside = policy().IsHandlingLateResponse(); });
    }
    EXPECT_FALSE(policy().IsHandlingLateResponse());
    frames(60);
    EXPECT_TRUE(lateInside);
}

TEST_F(LoadingTest, ACanvasFadeHoldsAnEarlyCloseUntilItHasCoveredTheScreen) {
    std::vector<std::string> j;
    LoadingManager::startLoading(LoadingType::Common, [&] { j.push_back("covered"); });
    LoadingManager::endLoading(LoadingType::Common, [&] { j.push_back("gone"); });
    frames(44);  // 0.73 s: the default 0.75 s fade-in is not over
    EXPECT_TRUE(j.empty());
    frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"covered"}));
    frames(50);
    EXPECT_EQ(j, (std::vector<std::string>{"covered", "gone"}));
}

// A cover asked for again fades over the whole time it is given from wherever it is, and every caller hears once,
// at the end of its own fade, never before the screen is covered.
TEST_F(LoadingTest, ACoverAskedForAgainFadesOverItsWholeTimeAndTellsEveryCallerOnce) {
    auto* cover = root->getComponentInChildren<UICommonLoading>(true);
    auto alpha = [&] { return cover->gameObject().getComponent<engine::CanvasGroup>()->alpha; };
    std::vector<std::string> j;
    auto note = [&](std::string what) { return [&j, what] { j.push_back(what); }; };

    // Already covered: the new fade still takes its 0.75 s.
    LoadingManager::startLoading(LoadingType::Common, note("first"));
    frames(46);
    ASSERT_EQ(j, (std::vector<std::string>{"first"}));
    LoadingManager::startLoading(LoadingType::Common, note("again"));
    frames(40);
    EXPECT_EQ(j.size(), 1u) << "a start on a covered screen answered before its fade";
    frames(6);
    EXPECT_EQ(j.back(), "again");

    // Asked again and again while in place: each start ends at its own time, the first is not put off.
    j.clear();
    for (int i = 0; i < 50; ++i) {
        LoadingManager::startLoading(LoadingType::Common, note("each"));
        frames(1);
    }
    EXPECT_GE(j.size(), 4u) << "repeated starts never said the screen was covered";
    frames(50);
    EXPECT_EQ(j.size(), 50u);

    // Begun half-way through a fade-out: back to full over the whole time, and the close's callback is kept for
    // the fade-out that follows.
    j.clear();
    LoadingManager::endLoading(LoadingType::Common, note("gone early"));
    frames(23);
    float half = alpha();
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    LoadingManager::startLoading(LoadingType::Common, note("back"));
    frames(40);
    EXPECT_TRUE(j.empty()) << "a fade begun half-way ended early";
    EXPECT_LT(alpha(), 1.f);
    EXPECT_GT(alpha(), half);
    frames(6);
    EXPECT_EQ(j, (std::vector<std::string>{"back"}));
    EXPECT_EQ(alpha(), 1.f);

    // Two callers while fading in, and a close between them: each callback once, the close after the last.
    j.clear();
    LoadingManager::endLoading(LoadingType::Common, note("gone"));
    frames(60);
    ASSERT_EQ(j, (std::vector<std::string>{"gone early", "gone"}));
    j.clear();
    LoadingManager::startLoading(LoadingType::Common, note("a"));
    frames(20);
    LoadingManager::startLoading(LoadingType::Common, note("b"));
    LoadingManager::endLoading(LoadingType::Common, note("closed"));
    float last = alpha();
    for (int i = 0; i < 70 && j.size() < 2; ++i) {
        frames(1);
        EXPECT_GE(alpha(), last) << "the cover went back while fading in";
        last = alpha();
        if (!j.empty()) EXPECT_EQ(alpha(), 1.f) << "said covered before it was";
    }
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b"}));
    frames(50);
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b", "closed"}));
    EXPECT_FALSE(cover->canvas()->enabled());
}

TEST_F(LoadingTest, SwitchedOffOrMissingOverlaysNeverRunTheStartCallback) {
    bool ran = false;
    LoadingManager::SetCanLoading(LoadingType::Stage, false);
    LoadingManager::startLoading(LoadingType::Stage, [&] { ran = true; });
    frames(120);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Stage));
    LoadingManager::SetCanLoading(LoadingType::Stage, true);

    LoadingManager::startLoading(LoadingType::Transparent);
    LoadingManager::startLoading(LoadingType::Transparent);
    int ends = 0;
    LoadingManager::endLoading(LoadingType::Transparent, [&] { ++ends; });
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Transparent));
    LoadingManager::endLoading(LoadingType::Transparent, [&] { ++ends; });
    EXPECT_FALSE(LoadingManager::GetNowLoading());
    EXPECT_EQ(ends, 2);
}

TEST_F(LoadingTest, TheGuildBossCoverEndsAfterItsComingInAndEveryEndRunsItsCallback) {
    auto* cover = root->getComponentInChildren<UIGuildBossLoading>(true);
    ASSERT_NE(cover, nullptr);
    std::vector<std::string> j;
    // An end asked for while the cover still comes in waits for the start callback, then plays the way out.
    LoadingManager::startLoading(LoadingType::GuildBoss, [&] { j.push_back("covered"); });
    LoadingManager::endLoading(LoadingType::GuildBoss, [&] { j.push_back("gone"); });
    frames(12);
    EXPECT_TRUE(j.empty());
    frames(20);
    EXPECT_EQ(j, (std::vector<std::string>{"covered"}));
    frames(40);
    EXPECT_EQ(j, (std::vector<std::string>{"covered", "gone"}));
    EXPECT_FALSE(cover->canvas()->enabled());
    // The cover stays finished once gone: a later end plays the way out again and runs its own callback.
    LoadingManager::endLoading(LoadingType::GuildBoss, [&] { j.push_back("again"); });
    frames(60);
    EXPECT_EQ(j, (std::vector<std::string>{"covered", "gone", "again"}));
}

// The manager's own lines go through the game's log, so the build's level holds them back; a type without an
// overlay is an ordinary line, not a warning.
TEST_F(LoadingTest, ItsLinesFollowTheBuildsLevelAndAMissingOverlayIsNoWarning) {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    int listener = engine::Log::listen(
        [&](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, std::string(line)); });
    auto saved = Log::level();
    Log::setLevel(Log::Level::WARN);
    LoadingManager::startLoading(LoadingType::Transparent);
    LoadingManager::endLoading(LoadingType::Transparent);
    Log::setLevel(Log::Level::TRACE);
    LoadingManager::startLoading(LoadingType::Transparent);
    Log::setLevel(saved);
    LoadingManager::endLoading(LoadingType::Transparent);
    auto starts = std::count_if(lines.begin(), lines.end(),
                                [](auto& l) { return l.second.find("startLoading()") != std::string::npos; });
    EXPECT_EQ(starts, 1) << "a line below the build's level was written";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().second, "[LoadingManager] startLoading() - loadingType : Transparent");

    lines.clear();
    auto bare = engine::GameObject::create("BareManager");
    bare->addComponent<LoadingManager>();  // the live manager now, with no overlays
    LoadingManager::startLoading(LoadingType::Common);
    LoadingManager::endLoading(LoadingType::Common);
    engine::Log::unlisten(listener);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              std::make_pair(engine::LogLevel::Info, std::string("Fail startLoading!! Loading type is Common")));
    EXPECT_EQ(lines[1],
              std::make_pair(engine::LogLevel::Info, std::string("Fail endLoading!! Loading type is Common")));
}

// A request remembers the frame it was sent in as a 32-bit number.
static_assert(std::is_same_v<decltype(ServerLoadingRequestContext::DispatchFrame), int>);

TEST(ServerLoadingCountdownTest, TextAndSeconds) {
    EXPECT_EQ(ServerLoadingCountdown::BuildDisplayText(15, ""),
              "资源加载中...加载结果将在关闭后自动处理，请留意到账情况\n<size=26><b><color=#FFDC47>15</color>"
              "秒后将自动关闭加载界面</b></size>");
    EXPECT_EQ(ServerLoadingCountdown::BuildDisplayText(-3, "{0}s"), "<size=26><b><color=#FFDC47>0</color>s</b></size>");
    ServerLoadingCountdown c;
    EXPECT_EQ(c.RemainingDisplaySeconds(), 15);
    c.Advance(0.2f);
    EXPECT_EQ(c.RemainingDisplaySeconds(), 15);
    c.Advance(-5);
    c.Advance(20);
    EXPECT_TRUE(c.IsExpired());
    EXPECT_EQ(c.RemainingDisplaySeconds(), 0);
}

}  // namespace loading_test
