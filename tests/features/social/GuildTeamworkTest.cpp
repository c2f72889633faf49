// The guild's teamwork tab: a teamwork row's join button in each of its states, and the guild missions' clear effect,
// whose end opens the rewards.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/rewards/RewardsInstall.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/guild/GuildInstall.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildTeamworkScreens.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Locale.h"

namespace guild_teamwork_test {

using namespace features;
using engine::Json;

namespace {

class GuildTeamworkTest : public testing_support::ScriptedGuildServerTest {
protected:
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        installKit();
        installGuild();
        installRewards();
        GuildLogic::reset();
        GuildDataSet::clear();
        foundation::Locale::clear();
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
        // The player 7 may join twice more; members 8 to 10 share the guild.
        GuildDataSet::initGuild(Json::parse(R"({"guild":{"id":3},"player_guild":{"player_id":7,"teamwork_count":2},
            "guild_member_list":[{"player_id":7},{"player_id":8},{"player_id":9},{"player_id":10}]})"));
    }
    void TearDown() override {
        ui.reset();
        GuildLogic::reset();
        GuildDataSet::clear();
        foundation::Locale::clear();
        ScriptedGuildServerTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// The row says why its teamwork cannot be joined on the tap itself: the button stays in every state, and only the
// states the join checks let through send the request (a full teamwork is left to the server). A hidden row stops
// counting down and starts again when it shows.
TEST_F(GuildTeamworkTest, TheJoinButtonAnswersInEveryRowState) {
    replies["guild/join_teamwork"] = {200, "{}"};
    struct Case {
        const char* name;
        int creator;
        const char* places;
        SlotGuildTeamwork::State state;
        int sends;
    } cases[] = {
        {"another's, open", 8, "8,0,0", SlotGuildTeamwork::State::Normal, 1},
        {"the player's own", 7, "9,0,0", SlotGuildTeamwork::State::MyTeamwork, 0},
        {"joined by the player", 8, "8,7,0", SlotGuildTeamwork::State::AlreadyJoin, 0},
        {"another's, full", 8, "8,9,10", SlotGuildTeamwork::State::Complete, 1},
        {"the player's own, full", 7, "8,9,10", SlotGuildTeamwork::State::MyComplete, 1},
    };
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        GuildDataSet::addGuildTeamwork(Bean::makeBean<GuildTeamwork>(
            Json::parse(fmt::format(R"({{"id":{},"create_id":{},"create_name":"c","data":"{}","expire_at":{}}})", id,
                                    c.creator, c.places, kNow + 3600))));
        auto* row = engine::Layouts::open<SlotGuildTeamwork>("Guild/Slot-GuildTeamwork", ui.get());
        ASSERT_TRUE(row) << c.name;
        row->OnCreate();
        row->OnActivate(*SlotGuildTeamwork::MakeParam(id));
        EXPECT_EQ(row->state(), c.state) << c.name;
        ASSERT_TRUE(row->_joinBtn->gameObject().activeInHierarchy()) << c.name;
        int before = count("guild/join_teamwork");
        row->_joinBtn->onClick();
        settle();
        EXPECT_EQ(count("guild/join_teamwork") - before, c.sends) << c.name;
        // Hidden, the row leaves the tick (no countdown of a closed board may outlive the account); shown again, it
        // counts down once more.
        row->gameObject().setActive(false);
        EXPECT_FALSE(row->countdownRunning()) << c.name;
        row->gameObject().setActive(true);
        EXPECT_TRUE(row->countdownRunning()) << c.name;
    }
}

// Behind another tab the panel's countdowns run on, as the day's turn must still ask for the guild missions; they
// stop when the page closes.
TEST_F(GuildTeamworkTest, TheCountdownsRunBehindAnotherTabAndStopWithThePage) {
    GuildDataSet::setPlayerGuild(
        Json::parse(fmt::format(R"({{"player_guild":{{"player_id":7,"teamwork_create_at":{}}}}})", kNow + 60)));
    auto* panel = engine::Layouts::open<PanelGuildTeamwork>("Guild/Panel-GuildTeamwork", ui.get());
    ASSERT_TRUE(panel);
    panel->OnCreate();
    panel->BuildTeamwork();
    ASSERT_TRUE(panel->createCountdownRunning());
    panel->OnDeactivate();
    EXPECT_TRUE(panel->createCountdownRunning()) << "another tab was chosen";
    panel->StopCountdowns();
    EXPECT_FALSE(panel->createCountdownRunning());
}

// A cleared guild mission plays the tab's clear effect from its start; the effect's own end, not a count of the
// panel's, opens the rewards and rebuilds the missions.
TEST_F(GuildTeamworkTest, TheClearEffectPlaysAndItsEndOpensTheRewards) {
    auto* panel = engine::Layouts::open<PanelGuildTeamwork>("Guild/Panel-GuildTeamwork", ui.get());
    ASSERT_TRUE(panel);
    panel->OnCreate();
    panel->_missionTab->setActive(true);
    panel->_guildMissionTimerText->setText("before");
    auto& fx = *panel->_fxObj;
    fx.setActive(true);
    frames(30);
    EXPECT_TRUE(fx.activeSelf()) << "half-way through, the effect still shows";
    EXPECT_EQ(panel->_guildMissionTimerText->text(), "before");
    // Played again from its start, it runs its whole length once more.
    fx.setActive(false);
    fx.setActive(true);
    frames(60);
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_EQ(panel->_guildMissionTimerText->text(), "before");
    frames(20);
    EXPECT_FALSE(fx.activeSelf()) << "the effect ends by itself";
    EXPECT_EQ(panel->_guildMissionTimerText->text(), "-") << "its end rebuilt the missions (no season is known)";
}

}  // namespace

}  // namespace guild_teamwork_test
