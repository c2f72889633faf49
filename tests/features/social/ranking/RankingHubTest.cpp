#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "engine/widgets/Image.h"
#include "features/contents/abyss/screens/PanelAbyssRanking.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/ranking/RankingInstall.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/logic/RankingLogic.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/social/ranking/screens/RankingPanels.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/CommEvent.h"
#include "support/GameServerFixture.h"
#include "support/TrackedNames.h"

namespace ranking_hub_test {

using namespace features;
using engine::Json;
using Page = PageNewRanking::PageState;
using State = PageNewRanking::RankingState;

namespace {

/// The hub built from its layout, against scripted ranking replies.
class RankingHubTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        installKit();
        installRanking();
        foundation::Locale::clear();
        RankingDataSet::Clear();
        RankingLogic::reset();
        PlayerDataSet::reset();
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":40,"channel":1}})"));
        // No arena leagues, whatever tables an earlier test of the run loaded: a league row would ask its icon of
        // an atlas that no package here holds.
        ArenaDataSet::initModel(Json::parse("{}"));
        // The package's pictures: every icon a row asks for is there.
        engine::Sprites::setResolver([](std::string_view) { return std::make_shared<const engine::Sprite>(); });
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
        page = engine::Layouts::open<PageNewRanking>("ranking/Page-Ranking", ui.get());
        ASSERT_NE(page, nullptr);
        page->onCreate();
    }
    void TearDown() override {
        foundation::CommEvent::reset();
        ui.reset();
        frames(1);
        engine::Sprites::setResolver(nullptr);
        RankingDataSet::Clear();
        RankingLogic::reset();
        PlayerDataSet::reset();
        GameServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& request) override {
        engine::InProcessHttpClient::Reply reply;
        if (action.starts_with("event/")) {
            if (logServed) logServed(request);
            reply.body = "{}";
            return reply;
        }
        actions.push_back(action);
        std::string rows = R"([{"player_id":50001,"rank":1,"name":"a","stage":900,"grade5":3},
                               {"player_id":50002,"rank":2,"name":"b","stage":800,"grade5":2}])";
        std::string body = "{}";
        if (action == "ranking/ranking_hero")
            body = R"({"rank_hero_all":)" + rows + R"(,"rank_hero_player":{"player_id":7,"rank":12345}})";
        if (action == "ranking/ranking_stage") body = R"({"rank_stage_all":)" + rows + "}";
        if (action == "ranking/ranking_arena") body = R"({"rank_arena_all":)" + rows + "}";
        if (action == "ranking/ranking_abyss") body = R"({"rank_abyss_all":)" + rows + "}";
        if (action == "ranking/ranking_abyss_daily")
            body = R"({"abyss_daily_season":{"day_id":3,"end_at":)" + std::to_string(abyssDayEnd) + "}}";
        reply.body = R"({"response":)" + body + "}";
        if (refused.count(action)) {
            reply.status = 500;
            reply.body = R"({"message":"ranking_error"})";
        }
        return reply;
    }
    void open(ParamRef param = nullptr) {
        page->onActivate(param);
        page->Build();
        frames(5);
    }
    int sent(const std::string& action) { return static_cast<int>(std::count(actions.begin(), actions.end(), action)); }
    std::shared_ptr<engine::GameObject> ui;
    PageNewRanking* page = nullptr;
    std::vector<std::string> actions;
    std::function<void(const engine::HttpRequest&)> logServed;  // the event log's reports
    int64_t abyssDayEnd = 0;
    std::set<std::string> refused;  // actions answered with a server error
};

TEST_F(RankingHubTest, PagesTurnInTheirOrderAndAPanelComingBackDoesNotFetchAgain) {
    open();
    EXPECT_EQ(page->pageState(), Page::Player);
    EXPECT_EQ(sent("ranking/ranking_hero"), 1);
    EXPECT_EQ(page->panelPlayerRanking->rows().size(), 2u);
    EXPECT_EQ(page->panelPlayerRanking->_mySlotRanking->_rankingText->text(), "12K");

    page->OnClickRightBtn();
    frames(5);
    EXPECT_EQ(page->pageState(), Page::Contents);
    EXPECT_EQ(page->contentsState(), State::Arena) << "the contents panel's own default";
    EXPECT_EQ(sent("ranking/ranking_arena"), 1);
    EXPECT_FALSE(page->panelPlayerRanking->gameObject().activeSelf());
    EXPECT_EQ(page->panelPlayerRanking->rankingState(), State::Promote) << "hidden, not ended";

    page->OnClickLeftBtn();
    frames(5);
    EXPECT_EQ(page->pageState(), Page::Player);
    EXPECT_EQ(sent("ranking/ranking_hero"), 1) << "the promotion ranking is shown again from the store";
    page->OnClickLeftBtn();
    EXPECT_EQ(page->pageState(), Page::Abyss);
    page->OnClickLeftBtn();
    EXPECT_EQ(page->pageState(), Page::Guild);
    page->OnClickLeftBtn();
    EXPECT_EQ(page->pageState(), Page::Contents);

    // Promote, Stage, Promote: one fetch per entry.
    page->OnClickLeftBtn();
    frames(2);
    page->panelPlayerRanking->_stageToggle->setOn(true);
    frames(5);
    page->panelPlayerRanking->_promoteToggle->setOn(true);
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_stage"), 1);
    EXPECT_EQ(sent("ranking/ranking_hero"), 2);
    EXPECT_EQ(page->playerState(), State::Promote);
}

// The hub's opening, and each panel's, goes to the event log under its name alone: no running time with it.
TEST_F(RankingHubTest, TheOpeningEventsGoToTheEventLogWithoutTheRunningTime) {
    std::vector<engine::HttpPairs> logged;
    logServed = [&](const engine::HttpRequest& r) { logged.push_back(r.fields); };
    foundation::CommEvent::init(*page, std::string("http://game.test/game/event/"));
    open();
    page->OnClickRightBtn();
    frames(5);
    foundation::CommEvent::reset();
    int openings = 0;
    for (const auto& fields : logged) {
        bool ranking = false, timed = false;
        for (const auto& [k, v] : fields) {
            ranking = ranking || (k == "log_type" && v == "log_ui_open_ranking");
            timed = timed || k == "data";
        }
        if (!ranking) continue;
        ++openings;
        EXPECT_FALSE(timed) << "an opening is logged without the running time";
    }
    EXPECT_EQ(openings, 3) << "the hub, its player panel, then the contents panel";
}

TEST_F(RankingHubTest, AStoredAbyssStateOrAMissingOneShowsThePromotionRanking) {
    open(PageNewRanking::makeParam(Page::Player, State::AbyssSeason, State::None,
                                   PageNewRanking::GuildRankingState::None));
    EXPECT_EQ(page->panelPlayerRanking->rankingState(), State::Promote);
    EXPECT_EQ(page->playerState(), State::Promote);
    page->onDeactivate();
    EXPECT_EQ(page->panelPlayerRanking->rankingState(), State::None);
}

TEST_F(RankingHubTest, TheLevelTowerTitleHasItsOwnWordsWhereTheTextsLackThem) {
    open(PageNewRanking::makeParam(Page::Contents, State::None, State::LevelTower,
                                   PageNewRanking::GuildRankingState::None));
    EXPECT_EQ(page->contentsState(), State::LevelTower);
    EXPECT_EQ(page->panelContentsRanking->_titleText->text(), "等级塔");
}

/// The rows made under a list's content (its template apart), and how many of them show.
std::pair<int, int> hiddenRows(engine::GameObject& content) {
    int made = 0, shown = 0;
    for (auto& child : content.children()) {
        if (child->name() == "_rowTemplate") continue;  // the list's measure, never shown
        if (!child->getComponent<SlotRanking>() && !child->getComponent<SlotGuildRanking>()) continue;
        ++made;
        if (child->activeSelf()) ++shown;
    }
    return {made, shown};
}

// A panel keeps six rows ready from its making (every panel of the hub makes its pool alike): a ranking of two rows
// shows two of them and leaves four hidden. The rows are copies of the player's own row, in its look.
TEST_F(RankingHubTest, APanelHasSixRowsReadyOnceMadeInTheLookOfTheOwnRow) {
    open();
    auto& panel = *page->panelPlayerRanking;
    EXPECT_EQ(panel.rows().size(), 2u);
    auto& content = panel._scroll->content()->gameObject();
    EXPECT_EQ(hiddenRows(content), std::pair(6, 2));
    auto* own = panel._mySlotRanking->gameObject().getComponent<engine::Image>();
    ASSERT_NE(own, nullptr) << "the own row's card";
    for (auto& child : content.children()) {
        if (!child->getComponent<SlotRanking>() || child->name() == "_rowTemplate") continue;
        auto* card = child->getComponent<engine::Image>();
        ASSERT_NE(card, nullptr) << child->name();
        EXPECT_EQ(card->color, own->color) << child->name();
        EXPECT_EQ(card->radius, own->radius) << child->name();
        EXPECT_EQ(child->name(), "_mySlotRanking(Clone)");
    }
}

TEST_F(RankingHubTest, APlayerWithoutAChannelSeesTheEmptyViewThoughTheRankingIsFetched) {
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":40,"channel":0}})"));
    open();
    EXPECT_EQ(sent("ranking/ranking_hero"), 1);
    EXPECT_TRUE(page->panelPlayerRanking->_emptyObj->activeSelf());
    EXPECT_FALSE(page->panelPlayerRanking->_listObj->activeSelf());
}

TEST_F(RankingHubTest, TheAbyssDaysCountdownStopsAtItsEndWithoutAskingAgain) {
    foundation::TimeControl::setServerTime(1773178200);
    abyssDayEnd = 1773178200 + 2;
    open(PageNewRanking::makeParam(Page::Abyss, State::None, State::None, PageNewRanking::GuildRankingState::None));
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 1);
    auto shown = page->panelAbyssRanking->_remainSeasonText->text();
    EXPECT_FALSE(shown.empty());
    foundation::TimeControl::setServerTime(1773178200 + 5);
    foundation::TickGenerator::tick();
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 1) << "the ranked day's end asks for nothing";
    EXPECT_EQ(page->panelAbyssRanking->_remainSeasonText->text(), shown) << "the text keeps its last value";
}

// The abyss rankings share one countdown: the other ranking's reply sets it only when it brings its period, and a
// refused request leaves it running as well.
TEST_F(RankingHubTest, TheAbyssCountdownRunsOnWhenTheOtherRankingBringsNoPeriodOrIsRefused) {
    foundation::TimeControl::setServerTime(1773178200);
    abyssDayEnd = 1773178200 + 7200;
    open(PageNewRanking::makeParam(Page::Abyss, State::None, State::None, PageNewRanking::GuildRankingState::None));
    auto& abyss = *page->panelAbyssRanking;
    auto day = abyss._remainSeasonText->text();
    ASSERT_FALSE(day.empty());

    abyss._seasonToggle->setOn(true);  // its reply holds no season
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_abyss"), 1);
    EXPECT_EQ(abyss._titleText->text(), "赛季排行");
    EXPECT_EQ(abyss._remainSeasonText->text(), day) << "a reply without a period leaves the countdown as it was";
    foundation::TimeControl::setServerTime(1773178200 + 61);
    foundation::TickGenerator::tick();
    auto later = abyss._remainSeasonText->text();
    EXPECT_FALSE(later.empty());
    EXPECT_NE(later, day) << "and it goes on counting";

    refused.insert("ranking/ranking_abyss_daily");
    expectErrors();  // the refusal is logged
    abyss._dailyToggle->setOn(true);
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 2);
    EXPECT_EQ(abyss._remainSeasonText->text(), later) << "a refused request keeps the countdown";
    foundation::TimeControl::setServerTime(1773178200 + 122);
    foundation::TickGenerator::tick();
    EXPECT_NE(abyss._remainSeasonText->text(), later);

    page->onDeactivate();
    auto stopped = abyss._remainSeasonText->text();
    foundation::TimeControl::setServerTime(1773178200 + 183);
    foundation::TickGenerator::tick();
    EXPECT_EQ(abyss._remainSeasonText->text(), stopped) << "the panel put away stops its countdown";
}

// The abyss panel builds from a reply in one step and then waits on nothing: a refused request leaves no wait
// behind it, however often it is refused.
TEST_F(RankingHubTest, TheAbyssPanelLeavesNoWaitBehindARefusedRequest) {
    open(PageNewRanking::makeParam(Page::Abyss, State::None, State::None, PageNewRanking::GuildRankingState::None));
    auto& abyss = *page->panelAbyssRanking;
    EXPECT_EQ(engine::Routines::countOf(&abyss), 0) << "the build ends a frame after the reply";
    refused.insert("ranking/ranking_abyss");
    expectErrors();  // the refusals are logged
    for (int i = 0; i < 2; ++i) {
        abyss._seasonToggle->setOn(true);
        frames(5);
        abyss._dailyToggle->setOn(true);
        frames(5);
    }
    EXPECT_EQ(sent("ranking/ranking_abyss"), 2);
    EXPECT_EQ(abyss.rows().size(), 0u);
    EXPECT_EQ(engine::Routines::countOf(&abyss), 0);
    page->onDeactivate();
}

// The newcomers' countdown belongs to the window, not to one ranking: turning from one newcomer ranking to the
// other leaves it as it stands, also once the window has run out and the countdown no longer ticks.
TEST_F(RankingHubTest, TheNewcomersCountdownStaysWhenTheOtherNewcomerRankingIsShown) {
    foundation::TimeControl::setServerTime(1773178200);
    for (int64_t end : {int64_t{1773178200 + 3600}, int64_t{1773178200 - 60}}) {
        SCOPED_TRACE(end);
        PlayerDataSet::SetPlayerNewbie(
            Json::parse(R"({"is_start":1,"is_end":0,"end_ranking_at":)" + std::to_string(end) + "}"));
        open();
        page->OnClickNewbieRankingBtn();
        frames(5);
        auto* panel = page->panelNewbieRanking.tryGet();
        ASSERT_NE(panel, nullptr);
        panel->_promoteToggle->setOn(true);
        frames(2);
        auto shown = panel->_remainSeasonText->text();
        EXPECT_FALSE(shown.empty());
        panel->_stageToggle->setOn(true);
        EXPECT_EQ(panel->rankingState(), State::Stage);
        EXPECT_EQ(panel->_remainSeasonText->text(), shown);
        page->onDeactivate();
    }
}

TEST_F(RankingHubTest, TheAbyssTabAsksItsRankingAgainEachTimeItIsShown) {
    auto tracked = testing_support::TrackedNames::listen();
    open(PageNewRanking::makeParam(Page::Abyss, State::None, State::None, PageNewRanking::GuildRankingState::None));
    testing_support::TrackedNames::stop(tracked);
    EXPECT_EQ(std::count(tracked->names.begin(), tracked->names.end(), "log_ui_open_ranking"), 1)
        << "the hub logs its opening; the abyss panel adds nothing";
    auto& abyss = *page->panelAbyssRanking;
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 1);
    auto away = [&] {
        page->OnClickRightBtn();
        frames(5);
        page->OnClickLeftBtn();
        frames(5);
        EXPECT_EQ(page->pageState(), Page::Abyss);
    };
    // The other tab only hides the panel, which keeps its ranking; the tab shown again asks for it all the same.
    away();
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 2);
    abyss._seasonToggle->setOn(true);
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_abyss"), 1);
    EXPECT_EQ(abyss._titleText->text(), "赛季排行");
    away();
    EXPECT_EQ(sent("ranking/ranking_abyss"), 2) << "the mode last chosen";
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 2);
    EXPECT_EQ(abyss._titleText->text(), "赛季排行");
    abyss._dailyToggle->setOn(true);
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_abyss_daily"), 3) << "no list is kept for a mode left";
    EXPECT_EQ(abyss._titleText->text(), "每日排行");
}

// Showing the abyss tab leaves the page's player ranking alone; a mode chosen with its toggle becomes it, and the
// Player page, which has no abyss ranking, then shows its default one.
TEST_F(RankingHubTest, AnAbyssModeChosenWithItsToggleBecomesThePagesPlayerRanking) {
    open();
    page->panelPlayerRanking->_stageToggle->setOn(true);
    frames(5);
    ASSERT_EQ(page->playerState(), State::Stage);
    page->OnClickLeftBtn();
    frames(5);
    ASSERT_EQ(page->pageState(), Page::Abyss);
    auto& abyss = *page->panelAbyssRanking;
    EXPECT_TRUE(abyss._dailyToggle->isOn()) << "the day's ranking is the tab shown first";
    EXPECT_EQ(abyss._titleText->text(), "每日排行");
    EXPECT_EQ(page->playerState(), State::Stage) << "showing the tab stores nothing";
    abyss._seasonToggle->setOn(true);
    frames(5);
    EXPECT_EQ(page->playerState(), State::AbyssSeason);
    page->OnClickRightBtn();
    frames(5);
    ASSERT_EQ(page->pageState(), Page::Player);
    EXPECT_EQ(page->panelPlayerRanking->rankingState(), State::Promote);
    EXPECT_EQ(page->playerState(), State::Promote);
}

TEST_F(RankingHubTest, AReplyThatComesAfterTheHubIsGoneBuildsNothing) {
    page->onActivate(nullptr);
    page->Build();  // the promotion ranking is asked for; its reply comes in a later frame
    ui.reset();
    frames(5);
    EXPECT_EQ(sent("ranking/ranking_hero"), 1);
    EXPECT_EQ(RankingDataSet::getRankingHeroList().size(), 2u) << "the store still takes the reply";
}

}  // namespace

}  // namespace ranking_hub_test
