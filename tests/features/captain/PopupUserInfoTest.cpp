// The profile popup built from its layout: the level figures it writes, and how each is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ToastManager.h"
#include "support/EngineFixture.h"
#include "support/Journey.h"

namespace popup_user_info_test {

using namespace features;
using engine::Json;

namespace {

class PopupUserInfoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        expectErrors();  // the captain's figure and the badges' pictures are not loaded here
        installKit();
        installCaptain();
        engine::ComponentRegistry::add<SlotFormationPos>();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        foundation::Locale::localeDataSet(
            "COMMON.LEVEL||Lv.{0}\nUNIVERSAL_COLLECTION.NOT_UNLOCKED||Opens at level {0}");
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7,"level":40,"channel":1}})"));
        ContentsDataSet::reset();
        ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
          {"id":9,"contents_type":"Collection","unlock_type":"Level","unlock_value":1200,"is_active":true}],
          "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
          "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
        ui = testing_support::makeUiCanvas();
        if (auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", ui.get())) layer->OnCreate();
        popup = engine::Layouts::open<PopupUserInfo>("captain/Popup-UserInfo", ui.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
    }
    void TearDown() override {
        if (popup) popup->onDeactivate();
        ui.reset();
        frames(1);
        ContentsDataSet::reset();
        PlayerDataSet::reset();
        foundation::Locale::clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
    PopupUserInfo* popup = nullptr;
};

}  // namespace

// The player's level is written with digit grouping; the guild's level and the collection's unlock level are
// written as plain figures.
TEST_F(PopupUserInfoTest, OnlyThePlayersLevelIsWrittenWithDigitGrouping) {
    auto info = engine::makeRef<PlayerInfo>();
    info->player_id = 50001;
    info->player_name = "Rival";
    info->player_level = 1100;
    info->guild_name = "Gulls";
    info->guild_level = 1234;
    popup->isActive = true;
    popup->onActivate(PopupUserInfo::MakeParam(info, false));
    EXPECT_EQ(popup->_levelText->plainText(), "Lv.1,100");
    EXPECT_EQ(popup->_guildText->plainText(), "Gulls Lv.1234");
    popup->_collectBtn->onClick();
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("Opens at level 1200"), std::string::npos) << shown;
}

// The stage party is drawn during activation whichever party tab was left on; the stage tab is switched on only once
// the popup is in, and when it was on already the panel is drawn again then.
TEST_F(PopupUserInfoTest, TheStagePartyIsDrawnAtActivationAndItsTabSwitchedOnceIn) {
    auto info = engine::makeRef<PlayerInfo>();
    info->player_id = 50001;
    info->stagePartyView = engine::makeRef<PartyView>();
    info->arenaPartyView = engine::makeRef<PartyView>();
    popup->isActive = true;
    popup->_arenaPartyTab->setOnSilently(true);
    popup->_stagePartyTab->setOnSilently(false);
    popup->onActivate(PopupUserInfo::MakeParam(info, false));
    EXPECT_EQ(popup->curPartyView(), info->stagePartyView);
    EXPECT_FALSE(popup->_stagePartyTab->isOn());
    popup->AfterActivate();
    EXPECT_TRUE(popup->_stagePartyTab->isOn());
    EXPECT_EQ(popup->curPartyView(), info->stagePartyView);

    popup->_arenaPartyTab->setOn(true);
    popup->_stagePartyTab->setOnSilently(true);
    EXPECT_EQ(popup->curPartyView(), info->arenaPartyView);
    popup->AfterActivate();
    EXPECT_EQ(popup->curPartyView(), info->stagePartyView);
}

// A new name or title redraws the header of the player's own profile; the guild line is not part of it.
TEST_F(PopupUserInfoTest, ANewNameRedrawsTheHeaderButNotTheGuildLine) {
    auto info = engine::makeRef<PlayerInfo>();
    info->player_id = 7;
    info->player_name = "Old";
    info->guild_name = "Gulls";
    popup->isActive = true;
    popup->onActivate(PopupUserInfo::MakeParam(info, true));
    popup->_guildText->setText("stale");
    PlayerDataSet::getPlayer()->name = "New";
    foundation::MM::pub(foundation::MMKey::change_name);
    EXPECT_EQ(popup->_nameText->plainText(), "New");
    EXPECT_EQ(popup->_guildText->plainText(), "stale");
}

// The profile's captain wears the variant its own view names: the figure is loaded without an owner id, so a view
// that does not name the player is not dressed in the player's equipped variant.
TEST_F(PopupUserInfoTest, TheCaptainWearsTheVariantItsViewNames) {
    CaptainSkinColorDataSet::initModel(Json::parse(R"({"captain_model_set":{"captain_skin_color_model":[
      {"id":1,"captainskincolor_id":101,"color_id":1,"order":1,"skeleton_male_key":"variant101"}]}})"));
    CaptainSkinColorDataSet::SetPlayerCaptainSkinColorEquip(
        Json::parse(R"([{"captainskin_id":1,"equipped_captainskincolor_id":101}])"));
    std::vector<std::string> lines;
    int listener = engine::Log::listen(
        [&](engine::LogLevel, std::string_view marked) { lines.emplace_back(foundation::Log::plain(marked)); });
    auto info = engine::makeRef<PlayerInfo>();
    info->player_id = 7;
    info->captainView = Bean::makeBean<CaptainView>(Json::parse(R"({"gender":"Male","set_skin":1})"));
    popup->isActive = true;
    popup->onActivate(PopupUserInfo::MakeParam(info, true));
    engine::Log::unlisten(listener);
    CaptainSkinColorDataSet::initModel(Json());
    bool variant = false;
    for (auto& line : lines) variant = variant || line.find("variant101") != std::string::npos;
    EXPECT_FALSE(variant);
}

}  // namespace popup_user_info_test
