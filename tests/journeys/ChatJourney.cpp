// The chat as the veteran meets it: the stage's preview shows a rival's line as typed, the chat opens on the
// player's channel, a line goes out and a second one waits for the cooldown, a rival is blocked and his lines go,
// and after a restart he is still blocked.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "engine/json/Json.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/chat/screens/PageChat.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace chat_journey {

using features::ChatDataSet;
using features::SlotChat;
using namespace testing_support;

namespace {

constexpr int kRex = 7001;

std::string plain(Driver& driver, const std::string& path) {
    auto* o = driver.find(path);
    auto* l = o ? o->getComponent<engine::Label>() : nullptr;
    return l ? l->plainText() : "<none>";
}

bool hasLineOf(int playerId) {
    for (auto& line : ChatDataSet::getChatBoardList())
        if (line->player_id == playerId) return true;
    return false;
}

/// The rivals speak in turn every 20 seconds and Rex's turn comes every fifth slot: moves the clock to the start
/// of one of his talking slots, where his line is the newest.
void toRexsTurn(Driver& driver) {
    int64_t now = foundation::TimeControl::getCurrentServerTime();
    for (int64_t slot = now / 20 + 1;; ++slot)
        if (slot % 5 == 0 && slot % 7 != 3 && slot % 11 != 5 && slot % 13 != 6) {
            driver.clock(static_cast<double>(slot * 20 - now) + 1);
            return;
        }
}

/// Where the notice's content stands (its pivot) from the centre of its window, in the window's units.
float fromWindowCentre(features::PageChat& chat) {
    engine::Vec3 at = chat.contentRect->position();
    return chat.maskRect->getComponent<engine::RectTransform>()->toLocal({at.x, at.y}).x;
}

float windowWidth(features::PageChat& chat) { return chat.maskRect->getComponent<engine::RectTransform>()->size().x; }

}  // namespace

TEST(ChatJourney, ALineAsTypedTheCooldownABlockAndARestart) {
    TempFolder dir("chat-journey");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_EQ(ChatDataSet::curChatChannel, 3) << "the player's channel";
        toRexsTurn(driver);
        // A touch keeps the chat polling.
        ASSERT_TRUE(tapPast(driver, "_friendBtn").ok);
        ASSERT_TRUE(driver.until("Friend").ok);
        driver.back();
        driver.wait(12);
        EXPECT_EQ(plain(driver, "_chatObj/_contentText"), "Rex: lol, the tower boss got me again :(")
            << "the preview shows the newest line";
        shot(driver, "chat-preview");

        takeRequestsOf(driver, "");
        ASSERT_TRUE(driver.tap("_chatBtn").ok);
        ASSERT_TRUE(driver.until("Chat").ok);
        driver.wait(1);
        EXPECT_EQ(takeRequestsOf(driver, "chat/change_chat_channel"), 1) << "the world tab enters the channel";
        EXPECT_EQ(textOf(driver, "_channelNumText"), "Channel 3");
        EXPECT_TRUE(hasLineOf(kRex));
        EXPECT_FALSE(hasLineOf(7002)) << "the blocked rival's lines never come in";

        ASSERT_TRUE(tapIn(driver, "_inputField", "_worldObj").ok);
        ASSERT_TRUE(driver.type("hi <b>").ok);
        ASSERT_TRUE(tapIn(driver, "_chatBtn", "_worldObj").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "chat/send_chat"), 1);
        auto me = features::PlayerDataSet::getPlayer();
        int mine = nthWhere<SlotChat>(driver, "_nameText", [&](SlotChat& s) { return s.playerId() == me->id; });
        ASSERT_GE(mine, 0) << "the own line is listed";
        auto* mineRow = driver.find("_nameText", mine)->parent()->parent()->parent();
        ASSERT_TRUE(mineRow);
        auto* content = mineRow->findDeep("_contentText")->getComponent<engine::Label>();
        EXPECT_EQ(content->plainText(), "hi <b>") << "what the player typed stays as typed";
        EXPECT_NE(driver.find("_nameText", mine)->getComponent<engine::Label>()->text().find("#2882fc"),
                  std::string::npos)
            << "the own name is coloured";
        shot(driver, "chat-world");

        ASSERT_TRUE(tapIn(driver, "_inputField", "_worldObj").ok);
        ASSERT_TRUE(driver.type("again").ok);
        ASSERT_TRUE(tapIn(driver, "_chatBtn", "_worldObj").ok);
        driver.wait(0.3);
        EXPECT_EQ(takeRequestsOf(driver, "chat/send_chat"), 0) << "the cooldown holds the second line";
        EXPECT_NE(driver.tree().find("Wait a moment before sending again."), std::string::npos);

        ASSERT_TRUE(tapIn(driver, "_manageToggle", "_worldObj").ok);
        driver.wait(0.5);
        int rex = nthWhere<SlotChat>(driver, "_muteBtn", [](SlotChat& s) { return s.playerId() == kRex; });
        ASSERT_GE(rex, 0) << "manage mode shows block on Rex's line";
        ASSERT_TRUE(driver.tap("_muteBtn", rex).ok);
        ASSERT_TRUE(confirmYes(driver));
        driver.wait(0.8);
        EXPECT_EQ(takeRequestsOf(driver, "chat/block"), 1);
        EXPECT_FALSE(hasLineOf(kRex)) << "his lines go";
        EXPECT_LT(nthWhere<SlotChat>(driver, "_nameText", [](SlotChat& s) { return s.playerId() == kRex; }), 0);

        ASSERT_TRUE(tapIn(driver, "_blockListBtn", "_worldObj").ok);
        ASSERT_TRUE(driver.until("ChatBlockList").ok);
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_blockCountText"), "2/50");
        shot(driver, "chat-block-list");
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Chat_BlockList").ok);
        driver.wait(0.5);

        ASSERT_TRUE(tapIn(driver, "_systemToggle", "Page-Chat").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_worldToggle", "Page-Chat").ok);
        driver.wait(0.8);
        ASSERT_TRUE(tapIn(driver, "_channelBtn", "Page-Chat").ok);
        ASSERT_TRUE(driver.until("ChatChannel").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_inputField", "Popup-Chat_Channel").ok);
        ASSERT_TRUE(driver.type("12").ok);
        ASSERT_TRUE(tapIn(driver, "_changeChannelBtn", "Popup-Chat_Channel").ok);
        driver.wait(0.8);
        EXPECT_EQ(ChatDataSet::curChatChannel, 12);
        EXPECT_EQ(textOf(driver, "_channelNumText"), "Channel 12");

        // The etiquette notice of each opening plays its time out, over the screen after the chat too.
        const std::string notice = foundation::Locale::get("CHAT.WARNING_TOAST");
        driver.back();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_chatBtn").ok);
        ASSERT_TRUE(driver.until("Chat").ok);
        driver.frames(2);
        EXPECT_NE(driver.tree().find(notice), std::string::npos) << "the chat shows its notice";
        driver.back();
        driver.frames(2);
        EXPECT_FALSE(UIManager::isActive(UI::Type::Chat));
        EXPECT_NE(driver.tree().find(notice), std::string::npos) << "the notice is not taken back with the chat";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_TRUE(ChatDataSet::isBlocked(kRex)) << "Rex is still blocked";
        EXPECT_EQ(ChatDataSet::curChatChannel, 12) << "and the channel kept";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The stage's preview is one line that shrinks to fit: a line of wide letters (a 200-letter word, Chinese, a name as
// long as names go) that its smallest size cannot hold is cut shorter, so that it stays inside its box, name first.
TEST(ChatJourney, ThePreviewOfALineOfWideLettersStaysInItsBox) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    auto* preview = driver.find("UI-StageMain/_chatObj");
    ASSERT_TRUE(preview);
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string name, message;
    } cases[] = {
        {"Grim", repeat("W", 200)},
        {repeat("W", 20), repeat("W", 200)},
        {"\xE9\xBE\x8D", repeat("\xE9\xBE\x8D", 60)},
        {"Wren", repeat("\xF0\x9F\x90\x89", 60)},
        {"Rex", "Good morning, captains."},
    };
    int64_t chatId = 900000000;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::json::object line{{"chat_id", ++chatId},
                                 {"player_id", 30010},
                                 {"player_name", c.name},
                                 {"message", c.message},
                                 {"create_at", foundation::TimeControl::getCurrentServerTime()},
                                 {"action_type", "Message"}};
        ChatDataSet::UpdateChatBoard(engine::Json::parse(boost::json::serialize(boost::json::array{line})));
        foundation::MM::pub(foundation::MMKey::ChatUpdate);
        driver.wait(0.5);
        auto shown = plain(driver, "_chatObj/_contentText");
        EXPECT_EQ(shown.rfind(c.name.substr(0, 3), 0), 0u) << shown;
        for (auto& f : ScreenAudit().check(preview))
            if (f.kind == "clipped text") ADD_FAILURE() << f.kind << " at " << f.where << ": " << f.detail;
        shot(driver, "chat-preview-wide-" + std::to_string(++n));
    }
    EXPECT_EQ(plain(driver, "_chatObj/_contentText"), "Rex: Good morning, captains.") << "a short line stays whole";
}

// The stamp panel opens inside the frame of the lines: with the list full, the popup keeps its height, and its title
// and the send row stay on the screen.
TEST(ChatJourney, TheStampPanelOpensInsideTheWindowOverAFullList) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(driver.tap("_chatBtn").ok);
    ASSERT_TRUE(driver.until("Chat").ok);
    driver.wait(1);
    boost::json::array lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(boost::json::object{{"chat_id", 910000000 + i},
                                            {"player_id", 30010},
                                            {"player_name", "Wren"},
                                            {"message", "A line to fill the chat."},
                                            {"create_at", foundation::TimeControl::getCurrentServerTime()},
                                            {"action_type", "Message"}});
    ChatDataSet::UpdateChatBoard(engine::Json::parse(boost::json::serialize(lines)));
    foundation::MM::pub(foundation::MMKey::ChatUpdate);
    driver.wait(0.5);
    auto* panel = driver.find("Page-Chat/Panel");
    ASSERT_TRUE(panel);
    // The world tab with the lines above, the guild's with the veteran's guild's own.
    for (const char* tab : {"_worldObj", "_guildObj"}) {
        SCOPED_TRACE(tab);
        if (std::string(tab) == "_guildObj") {
            ASSERT_TRUE(tapIn(driver, "_guildToggle", "Page-Chat").ok);
            driver.wait(3);
        }
        float closedHeight = panel->getComponent<engine::RectTransform>()->worldRect().h;
        ASSERT_TRUE(tapIn(driver, "_stampBtn", tab).ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.find(std::string(tab) + "/_stampObj")->activeInHierarchy());
        EXPECT_NEAR(panel->getComponent<engine::RectTransform>()->worldRect().h, closedHeight, 1)
            << "the stamps take their room from the lines";
        for (auto& f : ScreenAudit().check(driver.find("Page-Chat")))
            if (f.kind == "off screen") ADD_FAILURE() << f.kind << " at " << f.where;
        EXPECT_TRUE(tapIn(driver, "_chatBtn", tab).ok) << "the send row can be tapped";
    }
    // The guild tab's stamps stay open over a visit to another tab; the world tab's close when it is left.
    ASSERT_TRUE(tapIn(driver, "_worldToggle", "Page-Chat").ok);
    driver.wait(1);
    auto* chat = UIManager::get<features::PageChat>(UI::Type::Chat);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->_worldObj->_stampObj->activeSelf());
    ASSERT_TRUE(tapIn(driver, "_guildToggle", "Page-Chat").ok);
    driver.wait(3);
    EXPECT_TRUE(chat->_guildObj->_stampObj->activeInHierarchy());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// In the Chinese column the servers' notice over the chat is their Chinese text, which the client takes before the
// English one. It runs in from past its window's right edge, and starts there again when the chat is opened again.
TEST(ChatJourney, TheNoticeIsWrittenInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(driver.tap("_chatBtn").ok);
    ASSERT_TRUE(driver.until("Chat").ok);
    auto* chat = UIManager::get<features::PageChat>(UI::Type::Chat);
    ASSERT_NE(chat, nullptr);
    // The notice comes with the chat's next poll.
    for (int i = 0; i < 1800 && chat->_noticeText->plainText().empty(); ++i) driver.frames(1);
    EXPECT_TRUE(chat->_noticeObj->activeSelf()) << "the notice runs now";
    EXPECT_EQ(chat->_noticeText->plainText(), "船长庆典本周末开幕，详情请关注官方主页。");
    // It starts 100 past the right edge of its window, and comes in.
    driver.frames(1);
    EXPECT_NEAR(fromWindowCentre(*chat), windowWidth(*chat) / 2 + 100, 3) << "the run starts outside the window";
    auto* content = chat->contentRect->getComponent<engine::RectTransform>();
    float start = content->anchoredPosition().x;
    driver.wait(2);
    EXPECT_LT(fromWindowCentre(*chat), windowWidth(*chat) / 2) << "and comes into it";
    // The notice runs past its link button, so its end is read too; the button stays inside the banner.
    auto rectOf = [](engine::GameObject& o) { return o.getComponent<engine::RectTransform>()->worldRect(); };
    float at = rectOf(*chat->contentRect).x;
    driver.wait(1);
    EXPECT_LT(rectOf(*chat->contentRect).x, at - 10) << "the notice moves along";
    auto banner = rectOf(*chat->_noticeObj), link = rectOf(chat->_communityBtn->gameObject());
    EXPECT_GE(link.y, banner.y);
    EXPECT_LE(link.y + link.h, banner.y + banner.h) << "the link button fits in the banner";
    // Opened again, the page puts the run back at its start as it shows, not where it stood: with no notice
    // to start afresh, that is where the content stays.
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    ChatDataSet::setChatNoticeMessage(engine::Json::parse(R"({"chat_notice_msg":{}})"));
    UIManager::show(UI::Type::Chat);
    for (int i = 0; i < 60 && !UIManager::isActive(UI::Type::Chat); ++i) driver.frames(1);
    EXPECT_NEAR(content->anchoredPosition().x, start, 3) << "rewound as the page shows";
    ASSERT_TRUE(driver.until("Chat").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A channel number that the servers do not have is refused in its own words, not the general ones, and the player
// stays where they were.
TEST(ChatJourney, AChannelThatDoesNotExistIsRefusedInItsOwnWords) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(driver.tap("_chatBtn").ok);
    ASSERT_TRUE(driver.until("Chat").ok);
    driver.wait(1);
    int channel = ChatDataSet::curChatChannel;
    for (const char* typed : {"0", "10000"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(tapIn(driver, "_channelBtn", "Page-Chat").ok);
        ASSERT_TRUE(driver.until("ChatChannel").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_inputField", "Popup-Chat_Channel").ok);
        ASSERT_TRUE(driver.type(typed).ok);
        ASSERT_TRUE(tapIn(driver, "_changeChannelBtn", "Popup-Chat_Channel").ok);
        ASSERT_TRUE(waitUntil(driver, [] { return UIManager::isActive(UI::Type::SystemPopup); }, 5));
        driver.wait(0.3);
        EXPECT_EQ(plain(driver, "Popup-System/_messageText"), foundation::Locale::get("SERVER_invalid_channel"));
        EXPECT_NE(plain(driver, "Popup-System/_messageText"), foundation::Locale::get("SYSTEM.ACTION_REFUSED"));
        EXPECT_TRUE(closeErrorPopup(driver));
        EXPECT_EQ(ChatDataSet::curChatChannel, channel);
        driver.back();
        driver.wait(0.5);
    }
    // The refusals themselves are logged by the transport.
    for (auto& e : driver.unexpectedErrors())
        if (e.find("fail406") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace chat_journey
