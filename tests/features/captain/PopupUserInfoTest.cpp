// The profile popup built from its layout: the level figures it writes, and how each is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "foundation/core/Locale.h"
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

}  // namespace popup_user_info_test
