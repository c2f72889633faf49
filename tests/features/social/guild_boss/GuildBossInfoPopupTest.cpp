// The guild boss info popup: which tab shows as it opens, and a member row's captain figure.
#include <gtest/gtest.h>

#include "GuildBossScreens.h"
#include "app/Features.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Kit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/screens/GuildBossPopups.h"
#include "features/startup/StartupInstall.h"
#include "support/EngineFixture.h"

namespace guild_boss_info_popup_test {

using namespace features;
using engine::Json;

namespace {

class GuildBossInfoPopupTest : public testing_support::GuildBossScreensTest {
protected:
    std::string constants() const override { return R"({"max_ticket":2})"; }
    void TearDown() override {
        host.reset();
        frames(1);
        GuildDataSet::clear();
        GuildBossScreensTest::TearDown();
    }
};

// Only the grade toggle shows a panel, once the popup is up: a reopening draws neither tab until then, and never the
// member tab over the grade tab.
TEST_F(GuildBossInfoPopupTest, BothPanelsWaitForTheGradeToggle) {
    auto* popup = engine::Layouts::open<PopupGuildBossInfo>("guild_boss/Popup-Worldmap_GuildBoss_BossInfo", host.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto grade = [&] { return popup->_gradePanel->gameObject().activeSelf(); };
    auto member = [&] { return popup->_memberPanel->gameObject().activeSelf(); };
    popup->onActivate(PopupGuildBossInfo::MakeParam(1));
    EXPECT_FALSE(member()) << "the member tab is not shown by the opening";
    popup->AfterActivate();
    EXPECT_TRUE(grade());
    EXPECT_FALSE(member());
    popup->_guildMemberToggle->setOn(true);
    EXPECT_FALSE(grade());
    EXPECT_TRUE(member());
    popup->onDeactivate();
    EXPECT_FALSE(grade());
    EXPECT_FALSE(member());
    popup->onActivate(PopupGuildBossInfo::MakeParam(1));
    EXPECT_FALSE(grade()) << "a reopening shows no tab before the grade toggle does";
    EXPECT_FALSE(member());
    popup->AfterActivate();
    EXPECT_TRUE(popup->_gradeToggle->isOn());
    EXPECT_TRUE(grade());
    EXPECT_FALSE(member());
}

// The figure is the loader's to show once its look is in; the load's end only takes the loading marker away.
TEST_F(GuildBossInfoPopupTest, AMembersFigureStaysHiddenWhenItsLookFailsToLoad) {
    expectErrors();  // no captain assets here: the load logs that they are missing
    GuildDataSet::setGuildMemberList(
        Json::parse(R"({"guild_member_list":[{"player_id":21,"player_name":"Aldric","position":1}]})"));
    auto* root = engine::Layouts::load("guild_boss/Slot-GuildBossInfoMember", host.get());
    ASSERT_NE(root, nullptr);
    auto* slot = root->getComponent<SlotGuildBossInfoMember>();
    ASSERT_NE(slot, nullptr);
    PlayerGuildBoss p;
    p.setdata(Json::parse(R"({"player_id":21,"ticket":1,"battle_count":3})"));
    slot->Build(p);
    frames(3);
    EXPECT_FALSE(slot->_captainLoadingObj->activeSelf());
    EXPECT_FALSE(slot->_captainSD->gameObject().activeSelf());
    root->destroy();
}

}  // namespace

}  // namespace guild_boss_info_popup_test
