// The one-line chat preview built from its layout: on the stage it previews the channel's chat without choosing a
// tab until the chat data changes, however often the layout fits its text again.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/CommunityInstall.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/chat/screens/ChatPopups.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "support/EngineFixture.h"

namespace chat_preview_test {

using namespace features;
using engine::Json;

class ChatPreviewTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCommunity();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("CHAT.STAGE_CHAT_MSG||{0}: {1}");
        PlayerDataSet::reset();
        ChatDataSet::clear();
        ChatDataSet::isLanguage = false;
        ChatDataSet::setCurChatChannel(3);
        ui = testing_support::makeUiCanvas();
        preview = engine::Layouts::open<UIObjChat>("Chat/Obj-Chat", ui.get());
        ASSERT_NE(preview, nullptr);
        preview->OnCreate();
    }
    void TearDown() override {
        if (preview) preview->OnDeactivate();
        ChatDataSet::clear();
        PlayerDataSet::reset();
        foundation::Locale::clear();
        ui.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
    UIObjChat* preview = nullptr;
};

TEST_F(ChatPreviewTest, TheStagesPreviewKeepsNoTabUntilTheChatChanges) {
    ChatDataSet::UpdateChatBoard(Json::parse(
        R"([{"chat_id":5,"player_id":8,"player_name":"Mira","message":"hello","create_at":0,"action_type":"Message"}])"));
    openScreen();
    preview->OnActivate(ChatType::NONE, false);
    frames(3);  // the layout gives the text its width, and the preview fits its line to it
    EXPECT_EQ(preview->_contentText->plainText(), "Mira: hello");
    EXPECT_EQ(preview->chatType(), ChatType::NONE) << "a tap before the first update opens the chat on no tab";
    foundation::MM::pub(foundation::MMKey::ChatUpdate);
    EXPECT_EQ(preview->chatType(), ChatType::World) << "an update chooses the channel's chat";
}

}  // namespace chat_preview_test
