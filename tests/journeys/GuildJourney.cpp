#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <regex>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/input/Collider2D.h"
#include "engine/layout/RectTransform.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/InputField.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/chat/screens/ChatRows.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild/screens/GuildEmblemScreens.h"
#include "features/social/guild/screens/GuildLobby.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "features/social/guild/screens/GuildResearchScreens.h"
#include "features/social/guild/screens/GuildTeamworkScreens.h"
#include "features/social/guild/screens/PageGuildMain.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace guild_journey {

using namespace features;
using namespace testing_support;

namespace {

#define TAP(driver, ...)                         \
    do {                                         \
        auto tapped = (driver).tap(__VA_ARGS__); \
        ASSERT_TRUE(tapped.ok) << tapped.output; \
    } while (0)
// A popup closed by a tap beside its panel.
#define CLOSE_BESIDE(driver, screen, dim)                                                      \
    do {                                                                                       \
        auto beside = tapBeside((driver), #screen, dim);                                       \
        ASSERT_TRUE(beside.ok) << beside.output;                                               \
        (driver).wait(0.5);                                                                    \
        EXPECT_FALSE(UIManager::isActive(UI::Type::screen)) << "a tap beside it left it open"; \
    } while (0)
// A screen is shown, and has eased in.
#define UNTIL(driver, screen)                             \
    do {                                                  \
        ASSERT_TRUE((driver).until(screen).ok) << screen; \
        (driver).wait(0.6);                               \
    } while (0)

/// Through the title to the home screen with the day's popups closed.
bool enterHome(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    for (int i = 0; i < 600 && foundation::SceneManager::checkSceneActive(foundation::SceneType::title); ++i)
        driver.wait(0.1);
    driver.wait(1);
    if (!driver.passOpening(why)) return false;
    if (!driver.until("Home").ok) {
        *why = "the home screen did not open";
        return false;
    }
    driver.wait(1);
    driver.closeDayPopups();
    return true;
}

/// The guild main page is up and its lobby has placed every avatar.
bool lobbyEntered(Driver& driver) {
    if (!driver.until("GuildMain").ok) return false;
    return waitUntil(
        driver,
        [] {
            auto* lobby = GuildLobbyMain::instance();
            return lobby && lobby->isEntered() && !foundation::LoadingManager::GetNowLoading();
        },
        20);
}

/// From the title to the guild page's chat tab, with the day's attendance closed if it is listed.
bool toGuildChat(Driver& driver, std::string* why) {
    if (!enterHome(driver, why)) return false;
    if (!tapPast(driver, "_guildBtn").ok || !lobbyEntered(driver)) {
        *why = "the guild page did not open";
        return false;
    }
    closeRewards(driver);
    takeRequestsOf(driver, "");
    if (!driver.tap("toggleChat").ok) {
        *why = "no chat tab";
        return false;
    }
    driver.wait(1);
    return true;
}

PageChatGuild* guildChatPanel() {
    auto* page = dynamic_cast<PageGuildMain*>(UIManager::get(UI::Type::GuildMain));
    return page ? &*page->_chatPanel : nullptr;
}

/// Whether a shown row of the guild's chat reads this text as the player sees it.
bool rowReads(Driver& driver, const std::string& where, const std::string& text) {
    for (int k = 0;; ++k) {
        int at = nthIn(driver, "_contentText", where, k);
        if (at < 0) return false;
        auto* o = driver.find("_contentText", at);
        auto* l = o ? o->getComponent<engine::Label>() : nullptr;
        if (l && o->activeInHierarchy() && l->plainText() == text) return true;
    }
}

/// From the title into the player's own guild, with the day's attendance closed.
void enterGuild(Driver& driver) {
    std::string why;
    ASSERT_TRUE(enterHome(driver, &why)) << why;
    ASSERT_TRUE(tapPast(driver, "_guildBtn").ok);
    ASSERT_TRUE(lobbyEntered(driver));
    ASSERT_TRUE(closeRewards(driver));
}

PanelGuildMember* memberPanel() {
    auto* page = dynamic_cast<PageGuildMain*>(UIManager::get(UI::Type::GuildMain));
    return page ? &*page->_memberPanel : nullptr;
}

}  // namespace

// A player without a guild looks around the entry page, joins a guild anyone may join, walks in its lobby and
// reads its members; after a restart the guild button leads straight back in.
TEST(GuildJourney, APlayerJoinsAnOpenGuildWalksItsLobbyAndComesBackToIt) {
    TempFolder dir("guild-journey");
    auto options = returningAtTitle();
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterHome(driver, &why)) << why;
        ASSERT_TRUE(tapPast(driver, "_guildBtn").ok);
        UNTIL(driver, "GuildBefore");
        driver.wait(1);

        // Searching, the own requests and the founding page are a tap away.
        TAP(driver, "searchBtn");
        UNTIL(driver, "GuildSearch");
        TAP(driver, "_inputField");
        ASSERT_TRUE(driver.type("Harbor").ok);
        TAP(driver, "_searchBtn");
        driver.wait(1);
        EXPECT_GE(nthUnder(driver, "btnJoin", "Popup-Guild_Search"), 0);
        ASSERT_TRUE(driver.back().ok);
        TAP(driver, "requestBtn");
        UNTIL(driver, "GuildRequest");
        ASSERT_TRUE(driver.back().ok);
        TAP(driver, "createBtn");
        UNTIL(driver, "GuildCreate");
        TAP(driver, "_nextBtn");  // no name yet: a toast, no request
        EXPECT_TRUE(UIManager::isActive(UI::Type::GuildCreate));
        TAP(driver, "_exitBtn");
        UNTIL(driver, "GuildBefore");
        driver.wait(0.5);

        // The first guild takes anyone: join, yes, and yes to the welcome.
        TAP(driver, "btnJoin");
        UNTIL(driver, "GuildCommon");
        TAP(driver, "yesBtn");
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(lobbyEntered(driver));
        // The first visit of the day reports the attendance, once.
        ASSERT_TRUE(closeRewards(driver));
        auto guild = GuildDataSet::getGuild();
        ASSERT_TRUE(guild);
        EXPECT_EQ(guild->name, "Dawn Harbor");
        auto* lobby = GuildLobbyMain::instance();
        ASSERT_TRUE(lobby);
        EXPECT_EQ(lobby->m_captainUnitList.size(), GuildDataSet::getGuildMemberList()->size());
        // Every other member's name stands over its head and is drawn over every figure, so none hides it.
        int figuresTop = std::numeric_limits<int>::min(), shownNames = 0;
        for (auto& h : lobby->m_captainUnitList)
            if (auto* unit = h.tryGet(); unit && unit->m_skeleton.tryGet())
                figuresTop = std::max(figuresTop, unit->m_skeleton.tryGet()->sortingOrder);
        for (auto& h : lobby->m_captainUnitList) {
            auto* unit = h.tryGet();
            auto* name = unit ? unit->m_playerNameTxt.tryGet() : nullptr;
            if (!name || unit->isPlayer) continue;
            auto* body = unit->gameObject().getComponent<engine::BoxCollider2D>();
            ASSERT_TRUE(body);
            EXPECT_TRUE(name->gameObject().activeSelf()) << unit->gameObject().name();
            EXPECT_GE(name->gameObject().localPosition().y + name->rect().y, body->offset.y + body->size.y / 2)
                << unit->gameObject().name() << ": the name reaches into the figure";
            EXPECT_GT(name->sortingOrder, figuresTop) << unit->gameObject().name();
            EXPECT_EQ(name->style().align, engine::TextAlign::Center) << "centred over the figure";
            EXPECT_EQ(name->gameObject().localPosition().x + name->rect().center().x, 0.f);
            ++shownNames;
        }
        EXPECT_GE(shownNames, 1);

        // A tap on the ground walks the player's captain there.
        auto* own = lobby->m_playerUnit.tryGet();
        ASSERT_TRUE(own);
        auto before = own->lobbyPosition();
        TAP(driver, "guild_lobby_ground");
        driver.wait(0.3);
        EXPECT_TRUE(own->isMoving());
        // The figure walks while the captain does, and its walk flag follows every step: put off beside the walk,
        // the next step puts it on again.
        auto* figure = own->m_spineAnimator.tryGet();
        auto* animator = figure ? figure->gameObject().getComponent<engine::Animator>() : nullptr;
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->getBool("move"));
        EXPECT_TRUE(animator->currentState(0).isName("move_general"));
        animator->setBool("move", false);
        driver.frames(1);
        EXPECT_TRUE(own->isMoving());
        EXPECT_TRUE(animator->getBool("move"));
        driver.wait(2);
        EXPECT_NE(own->lobbyPosition().x, before.x);

        // The member tab lists every member, the player included.
        TAP(driver, "toggleMember");
        driver.wait(1);
        auto* members = memberPanel();
        ASSERT_TRUE(members);
        EXPECT_EQ(static_cast<int>(members->shownMembers().size()), guild->member);

        // Opened again, the tab goes back to the newest logins first, once the frame it opened in has ended.
        auto* page = dynamic_cast<PageGuildMain*>(UIManager::get(UI::Type::GuildMain));
        ASSERT_TRUE(page);
        page->toggleLobby->setOn(true);
        members->_sortToggle->setOn(true);
        int onGameRoot = engine::Routines::countOf(startup::GameMain::instance);
        page->toggleMember->setOn(true);
        EXPECT_EQ(engine::Routines::countOf(startup::GameMain::instance), onGameRoot + 1)
            << "the sub-tab is chosen from the game root";
        EXPECT_TRUE(members->_sortToggle->isOn());
        driver.frames(1);
        EXPECT_FALSE(members->_sortToggle->isOn());
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterHome(driver, &why)) << why;
        ASSERT_TRUE(tapPast(driver, "_guildBtn").ok);
        ASSERT_TRUE(lobbyEntered(driver));
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBefore));
        ASSERT_TRUE(GuildDataSet::getGuild());
        EXPECT_EQ(GuildDataSet::getGuild()->name, "Dawn Harbor");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
}

// The master starts a teamwork and invests in a research; after a restart the day's attendance is not listed again
// and both are kept.
TEST(GuildJourney, ATeamworkAndAResearchInvestmentSurviveARestart) {
    TempFolder dir("guild-teamwork-journey");
    auto options = veteranAtTitleIn(dir);
    int me = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterHome(driver, &why)) << why;
        TAP(driver, "_guildBtn");
        ASSERT_TRUE(lobbyEntered(driver));
        ASSERT_TRUE(closeRewards(driver));
        me = GuildDataSet::getPlayerGuild()->player_id;

        TAP(driver, "toggleTeamworkBoard");
        driver.wait(1);
        {
            // Activated out of sight, the board keeps its sub-tab until it shows, and then opens on the teamworks.
            auto* page = dynamic_cast<PageGuildMain*>(UIManager::get(UI::Type::GuildMain));
            ASSERT_TRUE(page);
            auto& board = *page->_teamworkPanel;
            board._missionToggle->setOn(true);
            driver.wait(0.5);
            auto* holder = board.gameObject().parent();
            ASSERT_TRUE(holder);
            holder->setActive(false);
            int onGameRoot = engine::Routines::countOf(startup::GameMain::instance);
            board.OnActivate();
            EXPECT_EQ(engine::Routines::countOf(startup::GameMain::instance), onGameRoot + 1)
                << "the wait for the board to show runs on the game root";
            driver.frames(2);
            EXPECT_TRUE(board._missionToggle->isOn());
            holder->setActive(true);
            driver.frames(2);
            EXPECT_TRUE(board._teamworkToggle->isOn());
            // The rows come from ten made ahead under the list, not one copy made for each row in view.
            driver.frames(10);
            EXPECT_GE(board.pooledRows() + static_cast<int>(board._scroll->visibleSlots().size()), 10);
        }
        size_t before = GuildDataSet::teamworkList().size();
        TAP(driver, "_teamworkBtn");
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(GuildDataSet::teamworkList().size(), before + 1);
        EXPECT_FALSE(textOf(driver, "_teamworkTimeText").empty()) << "the next creation counts down";
        // Joining another member's teamwork lists its rewards under the teamwork's words, not their key.
        bool joined = false;
        for (int n = 0; !joined && driver.find("_joinBtn", n); ++n) {
            driver.tap("_joinBtn", n);
            driver.wait(1);
            joined = UIManager::isActive(UI::Type::RewardList);
        }
        ASSERT_TRUE(joined) << "no teamwork could be joined";
        EXPECT_EQ(textOf(driver, "Popup-RewardList/_noticeText"), foundation::Locale::get("GUILD.REWARD_DESC"));
        ASSERT_TRUE(closeRewards(driver));

        // Today's first mission is done: its clear plays, then lists its rewards, and nothing stays covered.
        TAP(driver, "_missionToggle");
        driver.wait(1);
        {
            // A guild boss season already over counts down to nothing: the time left reads as none, not a dash.
            auto* page = dynamic_cast<PageGuildMain*>(UIManager::get(UI::Type::GuildMain));
            ASSERT_TRUE(page);
            auto season = GuildBossDataSet::GetGuildBossSeason();
            ASSERT_TRUE(season);
            int64_t end = season->end_at;
            season->end_at = foundation::TimeControl::getCurrentServerTime() - 5;
            page->_teamworkPanel->BuildMission();
            EXPECT_EQ(page->_teamworkPanel->_guildMissionTimerText->plainText(),
                      foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, season->end_at));
            // One that ends while the board shows keeps the last time it showed: its countdown does nothing at its end.
            season->end_at = foundation::TimeControl::getCurrentServerTime() + 2;
            page->_teamworkPanel->BuildMission();
            driver.wait(4);
            EXPECT_NE(page->_teamworkPanel->_guildMissionTimerText->plainText(), "-");
            season->end_at = end;
            page->_teamworkPanel->BuildMission();
        }
        TAP(driver, "_clearBtn");
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent));
        EXPECT_EQ(GuildMissionDataSet::GetPlayerMission(1)->state, MissionState::Clear);

        TAP(driver, "toggleResearch");
        driver.wait(1);
        int level = GuildDataSet::getCurResearchLevel(1);
        int contribution = GuildDataSet::getPlayerGuild()->contribution;
        // A tap beside the investment closes it and invests nothing.
        TAP(driver, "_researchBtn");
        UNTIL(driver, "GuildResearchMultiPay");
        // The attendance contribution it adds reads in whole points, now and at the next level.
        auto* invest = UIManager::get<PopupGuildResearchMultiPay>(UI::Type::GuildResearchMultiPay);
        ASSERT_NE(invest, nullptr);
        for (auto* value : {&*invest->_currentValueText, &*invest->_nextValueText})
            EXPECT_EQ(value->plainText().find('.'), std::string::npos) << value->plainText();
        EXPECT_NE(invest->_nextValueText->plainText(), invest->_currentValueText->plainText());
        CLOSE_BESIDE(driver, GuildResearchMultiPay, "_dimBtn");
        EXPECT_EQ(GuildDataSet::getPlayerGuild()->contribution, contribution);
        TAP(driver, "_researchBtn");
        UNTIL(driver, "GuildResearchMultiPay");
        TAP(driver, "Popup-Guild_Study_MultiPay/_confirmBtn");
        driver.wait(1);
        EXPECT_EQ(GuildDataSet::getCurResearchLevel(1), level + 1);
        EXPECT_LT(GuildDataSet::getPlayerGuild()->contribution, contribution);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildResearchMultiPay));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterHome(driver, &why)) << why;
        TAP(driver, "_guildBtn");
        ASSERT_TRUE(lobbyEntered(driver));
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "the attendance was listed once today";
        EXPECT_GE(GuildDataSet::getCurResearchLevel(1), 1);
        bool mine = false;
        for (auto& t : GuildDataSet::teamworkList())
            if (t->create_id == me && t->isViewChatTeamwork()) mine = true;
        EXPECT_TRUE(mine);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
}

// The master of a guild opens its info and every editor, changes the lobby state, sorts and manages members.
// What a research, a relic or a facility adds reads in words in both text columns: the value texts of every kind
// ("+5" for a count, "+1 grade", "+2 times", "+30s") have their texts, where a count read "+LABORATORY.EA".
TEST(GuildJourney, EveryResearchValueReadsInWordsInBothColumns) {
    static const std::regex key(R"([A-Z][A-Z0-9_]{2,}\.[A-Z][A-Z0-9_]*)");
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "packed texts" : "the servers' texts");
        auto options = veteranAtTitle();
        options.chinese = chinese;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterHome(driver, &why)) << why;
        for (auto f : engine::enumValues<foundation::FeatureType>()) {
            if (f == foundation::FeatureType::NONE) continue;
            auto text = foundation::CommonEnumUtil::getFeatureTypeValueStr(f, 2, false);
            EXPECT_FALSE(std::regex_search(text, key)) << engine::enumName(f) << " reads \"" << text << "\"";
        }
    }
}

TEST(GuildJourney, TheMasterRunsTheGuildFromItsMainPage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterHome(driver, &why)) << why;
    ASSERT_TRUE(tapPast(driver, "_guildBtn").ok);
    ASSERT_TRUE(lobbyEntered(driver));
    // The attendance of a new day is listed once.
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_FALSE(GuildDataSet::isGetReward());

    TAP(driver, "Page-Guild_Main/_infoBtn");
    UNTIL(driver, "GuildInfo");
    driver.wait(0.5);
    TAP(driver, "Popup-Guild_Info/_emblemBtn");
    UNTIL(driver, "GuildEmblemEdit");
    {
        auto* editor = dynamic_cast<PopupGuildEmblemEdit*>(UIManager::get(UI::Type::GuildEmblemEdit));
        ASSERT_TRUE(editor);
        auto& chooser = *editor->_slotGuildEmblem;
        // The emblem shown again stands at its own size, whatever was done to it meanwhile, and keeps its own place
        // in the holder.
        engine::GameObject* shown = nullptr;
        for (auto& child : chooser._frameParent->children())
            if (child->activeInHierarchy() && child->getComponent<ObjGuildEmblem>()) shown = child.get();
        ASSERT_TRUE(shown);
        auto* shownRect = shown->getComponent<engine::RectTransform>();
        ASSERT_TRUE(shownRect);
        shown->setLocalScale({2, 2, 1});
        shownRect->setOffsets({6, -4}, {-10, 8});
        chooser.BuildEmblem();
        EXPECT_EQ(shown->localScale().x, 1.f);
        EXPECT_EQ(shownRect->offsetMin().x, 6.f);
        EXPECT_EQ(shownRect->offsetMax().y, 8.f);
        shownRect->setOffsets({0, 0}, {0, 0});
        // A frame not made yet is loaded from the game root.
        int frameId = chooser.currentFrameId;
        int onGameRoot = engine::Routines::countOf(startup::GameMain::instance);
        chooser.currentFrameId = frameId % 6 + 1;
        chooser.BuildEmblem();
        EXPECT_EQ(engine::Routines::countOf(startup::GameMain::instance), onGameRoot + 1)
            << "the emblem's template is loaded from the game root";
        driver.wait(0.5);
        chooser.currentFrameId = frameId;
        chooser.BuildEmblem();
        // Started while hidden, the chooser keeps its tab until it shows, and then opens on the frames.
        chooser._thumbnailToggle->setOn(true);
        chooser.gameObject().setActive(false);
        chooser.OnActivate(chooser.currentFrameId, chooser.currentThumbId);
        driver.frames(2);
        EXPECT_EQ(chooser.state(), GuildEmblemState::Thumb);
        chooser.gameObject().setActive(true);
        driver.frames(2);
        EXPECT_EQ(chooser.state(), GuildEmblemState::Frame);
        EXPECT_TRUE(chooser._frameToggle->isOn());
    }
    // A tap beside the emblem chooser closes it.
    CLOSE_BESIDE(driver, GuildEmblemEdit, "_dimBtn");
    auto inputText = [&](const char* name) {
        auto* input = driver.find(name);
        return input ? input->getComponent<engine::InputField>()->text() : std::string("(no input)");
    };
    TAP(driver, "Popup-Guild_Info/_infoBtn");
    UNTIL(driver, "GuildInfoEdit");
    driver.wait(0.5);
    EXPECT_EQ(inputText("_guildNameInput"), GuildDataSet::getGuild()->name) << "the settings show the name whole";
    CLOSE_BESIDE(driver, GuildInfoEdit, "_dimBtn");
    // A new name as long as a guild name may be, which the search can also find: taken whole, and kept.
    const std::string longest = "Skyward Sailors!";
    TAP(driver, "_nameChangeBtn");
    UNTIL(driver, "GuildNameChange");
    TAP(driver, "guildNameInput");
    ASSERT_TRUE(driver.type(longest + "?").ok);
    EXPECT_EQ(inputText("guildNameInput"), longest);
    TAP(driver, "changeBtn");
    UNTIL(driver, "GuildNameConfirm");
    driver.wait(0.5);
    TAP(driver, "Popup-Guild_Name_Confirm/_yesBtn");
    driver.wait(1);
    EXPECT_EQ(GuildDataSet::getGuild()->name, longest) << "the servers take the longest name";
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildNameChange));
    // The rename opened again closes with a tap beside it.
    TAP(driver, "_nameChangeBtn");
    UNTIL(driver, "GuildNameChange");
    CLOSE_BESIDE(driver, GuildNameChange, "dimBtn");
    ASSERT_TRUE(driver.back().ok);

    TAP(driver, "_noticeBtn");
    UNTIL(driver, "GuildNoticeEdit");
    CLOSE_BESIDE(driver, GuildNoticeEdit, "dimBtn");

    // A new lobby state is sent and marked as worn.
    TAP(driver, "_changeStateBtn");
    UNTIL(driver, "GuildMemberLobbyState");
    driver.wait(0.5);
    // The preview plays the state once and loops its idle pose again after as many seconds as its speed.
    auto* statePopup = dynamic_cast<PopupGuildMemberLobbyState*>(UIManager::get(UI::Type::GuildMemberLobbyState));
    ASSERT_TRUE(statePopup);
    statePopup->_captainSD->timeScale = 3;
    TAP(driver, "_thisBtn", 2);
    driver.wait(1.5);
    auto* preview = statePopup->_captainSD->state().current(0);
    EXPECT_TRUE(preview && !preview->loop);
    driver.wait(2);
    preview = statePopup->_captainSD->state().current(0);
    EXPECT_TRUE(preview && preview->loop);
    statePopup->_captainSD->timeScale = 1;
    TAP(driver, "Popup-GuildMemberLobbyState/_confirmBtn");
    driver.wait(1);
    EXPECT_EQ(GuildDataSet::getPlayerGuild()->lobby_state_id, 3);
    ASSERT_TRUE(driver.back().ok);

    TAP(driver, "toggleMember");
    driver.wait(1);
    // Each member's fame has the room its number takes, the master's too (its row has no manage button to stop it),
    // so that it reads whole inside the row.
    {
        int shown = 0;
        for (int n = 0; auto* o = driver.find("_fameText", n); ++n) {
            auto* label = o->getComponent<engine::Label>();
            auto box = o->getComponent<engine::RectTransform>()->worldRect();
            auto want = label->preferredSize(0);
            ++shown;
            EXPECT_GE(box.w + 2, want.x) << "\"" << label->plainText() << "\" takes " << want.x << " in a box of "
                                         << box.w;
        }
        EXPECT_GT(shown, 0);
    }
    TAP(driver, "_sortBtn");
    UNTIL(driver, "GuildSorting");
    TAP(driver, "Level");
    TAP(driver, "Popup-Guild_SortingOption/_confirmBtn");
    driver.wait(0.5);
    ASSERT_TRUE(memberPanel());
    EXPECT_EQ(memberPanel()->sortType(), GuildSortType::Level);
    // The member count is written each time the tab opens, also when it opens on an ascending order (whose
    // switching back redraws only the list): a guild that grew meanwhile shows its new count.
    {
        TAP(driver, "_sortToggle");
        driver.wait(0.5);
        TAP(driver, "toggleLobby");
        driver.wait(1);
        auto guild = GuildDataSet::getGuild();
        ASSERT_TRUE(guild);
        int before = guild->member;
        guild->member = before + 1;
        TAP(driver, "toggleMember");
        driver.wait(1);
        auto* count = memberPanel() ? &*memberPanel()->_curMemberText : nullptr;
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(),
                  foundation::Locale::getValue("GUILD.MEMBER_COUNT", foundation::ZUtil::commaNotation(before + 1),
                                               foundation::ZUtil::commaNotation(guild->max_member)));
        EXPECT_EQ(memberPanel()->sortType(), GuildSortType::Login) << "each opening sorts by the last login again";
        guild->member = before;
    }
    TAP(driver, "_manageBtn");
    UNTIL(driver, "GuildMemberManage");
    CLOSE_BESIDE(driver, GuildMemberManage, "_dimBtn");
    TAP(driver, "_disbandmentBtn");
    UNTIL(driver, "GuildCommon1");
    ASSERT_TRUE(driver.back().ok);

    TAP(driver, "Page-Guild_Main/_closeBtn");
    UNTIL(driver, "Home");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
}

// The guild's chat as the master meets it: the guild page's chat tab lists the members' lines, stamps and the
// guild's events (an ended teamwork is not offered), a line goes out, the open teamwork's shortcut leads to the
// teamwork tab; the chat page has a guild tab whose stamps go to the guild; after a restart the line is still there.
TEST(GuildJourney, TheMasterTalksInTheGuildChat) {
    TempFolder dir("guild-chat-journey");
    auto options = veteranAtTitleIn(dir);
    const std::string mine = "Ships ready at dawn <i>";
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(toGuildChat(driver, &why)) << why;
        EXPECT_EQ(takeRequestsOf(driver, "chat/guild_chat_list"), 1) << "the tab loads the guild's lines";
        auto* panel = guildChatPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->rows().size(), 7u) << "eight lines, the ended teamwork left out";
        EXPECT_TRUE(rowReads(driver, "_chatPanel", "Two more tickets and I am out for today")) << "a member's line";
        EXPECT_TRUE(
            rowReads(driver, "_chatPanel", foundation::Locale::getValue("GUILDBOSS.BOARD_PURIFY_SUCCESS", "3")));
        shot(driver, "guild-chat-panel");

        TAP(driver, "_chatPanel/_inputField");
        ASSERT_TRUE(driver.type(mine).ok);
        TAP(driver, "_chatPanel/_chatBtn");
        driver.wait(1);
        EXPECT_EQ(takeRequestsOf(driver, "chat/send_guild_chat"), 1);
        ASSERT_FALSE(GuildDataSet::getGuildBoardList().empty());
        EXPECT_EQ(GuildDataSet::getGuildBoardList().back()->message, mine);
        EXPECT_TRUE(rowReads(driver, "_chatPanel", mine));
        // One reload comes ten seconds after the tab opened, and no more.
        driver.wait(25);
        EXPECT_EQ(takeRequestsOf(driver, "chat/guild_chat_list"), 1) << "one reload per opening";

        int shortcut = nthWhere<SlotChatTeamwork>(driver, "_shortcutBtn", [](SlotChatTeamwork&) { return true; });
        ASSERT_GE(shortcut, 0) << "the open teamwork is offered";
        TAP(driver, "_shortcutBtn", shortcut);
        driver.wait(1);
        auto* page = dynamic_cast<PageGuildMain*>(UIManager::get(UI::Type::GuildMain));
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->toggleTeamworkBoard->isOn()) << "the shortcut leads to the teamworks";

        TAP(driver, "Page-Guild_Main/_closeBtn");
        UNTIL(driver, "Home");
        ASSERT_TRUE(tapPast(driver, "_chatBtn").ok);
        UNTIL(driver, "Chat");
        TAP(driver, "Page-Chat/_guildToggle");
        driver.wait(1);
        EXPECT_GE(takeRequestsOf(driver, "chat/guild_chat_list"), 1);
        EXPECT_TRUE(rowReads(driver, "_guildObj", mine)) << "the chat page's guild tab shows the same lines";
        TAP(driver, "_guildObj/_stampBtn");
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "_guildObj").ok);
        driver.wait(1);
        EXPECT_EQ(takeRequestsOf(driver, "chat/send_guild_chat_stamp"), 1);
        EXPECT_EQ(GuildDataSet::getGuildBoardList().back()->action_type, GuildBoard::ActionType::Stamp);
        shot(driver, "guild-chat-tab");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(toGuildChat(driver, &why)) << why;
        EXPECT_TRUE(rowReads(driver, "_chatPanel", mine)) << "the guild kept the line";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
}

// A research investment and a new name, each with its reply lost and then cut short after the servers made them:
// after the one popup the popups opened on the past state are gone and the guild shows the servers' research,
// contribution, name and gems. A guild takes a new name once a while, so each name has a run of its own.
TEST(GuildJourney, PaymentsWhoseRepliesAreLostShowTheServersGuild) {
    {
        Driver driver(veteranAtTitle());
        ASSERT_NO_FATAL_FAILURE(enterGuild(driver));
        TAP(driver, "toggleResearch");
        driver.wait(1);
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "research, cut short" : "research, lost");
            int level = GuildDataSet::getCurResearchLevel(1);
            int contribution = GuildDataSet::getPlayerGuild()->contribution;
            driver.loseReply("guild/research", cut);
            TAP(driver, "_researchBtn");
            UNTIL(driver, "GuildResearchMultiPay");
            TAP(driver, "Popup-Guild_Study_MultiPay/_confirmBtn");
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1);
            EXPECT_EQ(GuildDataSet::getCurResearchLevel(1), level + 1) << "the level the servers raised";
            EXPECT_LT(GuildDataSet::getPlayerGuild()->contribution, contribution) << "the contribution they took";
            EXPECT_FALSE(UIManager::isActive(UI::Type::GuildResearchMultiPay));
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        }
        {
            // Refused, the investment made nothing: the popup stays open as it was.
            SCOPED_TRACE("research, refused");
            int level = GuildDataSet::getCurResearchLevel(1), exp = GuildDataSet::getCurResearchExp(1);
            driver.fail("guild/research", 406);
            TAP(driver, "_researchBtn");
            UNTIL(driver, "GuildResearchMultiPay");
            TAP(driver, "Popup-Guild_Study_MultiPay/_confirmBtn");
            EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
            driver.wait(1);
            EXPECT_EQ(GuildDataSet::getCurResearchLevel(1), level);
            EXPECT_EQ(GuildDataSet::getCurResearchExp(1), exp);
            EXPECT_TRUE(UIManager::isActive(UI::Type::GuildResearchMultiPay)) << "a refused investment closes nothing";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
            ASSERT_TRUE(driver.back().ok);
            driver.wait(0.5);
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "name, cut short" : "name, lost");
        Driver driver(veteranAtTitle());
        ASSERT_NO_FATAL_FAILURE(enterGuild(driver));
        TAP(driver, "Page-Guild_Main/_infoBtn");
        UNTIL(driver, "GuildInfo");
        const std::string name = "Second Tide";
        driver.loseReply("guild/change_guild_name", cut);
        TAP(driver, "_nameChangeBtn");
        UNTIL(driver, "GuildNameChange");
        TAP(driver, "guildNameInput");
        ASSERT_TRUE(driver.type(name).ok);
        TAP(driver, "changeBtn");
        UNTIL(driver, "GuildNameConfirm");
        TAP(driver, "Popup-Guild_Name_Confirm/_yesBtn");
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_EQ(GuildDataSet::getGuild()->name, name) << "the name the servers took";
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildNameConfirm));
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildNameChange));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
}

// A new name the servers refuse is told by the refusal's popup alone: no word of a change follows, and the
// confirmation and the rename stay open. Refused twice, once as planned and once for an empty name (which the rename
// sends for the servers to judge); then a name goes through.
TEST(GuildJourney, ARenameTheServersRefuseIsNotToldAsDone) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(enterGuild(driver));
    const std::string before = GuildDataSet::getGuild()->name;
    const std::string name = "Second Tide";
    const std::string changed = foundation::Locale::get("GUILD.NAME_EDIT_SUCCESS", "길드이름을 변경했습니다.");
    auto toldChanged = [&] { return driver.tree().find(changed) != std::string::npos; };
    TAP(driver, "Page-Guild_Main/_infoBtn");
    UNTIL(driver, "GuildInfo");
    auto rename = [&](const std::string& typed) {
        TAP(driver, "_nameChangeBtn");
        UNTIL(driver, "GuildNameChange");
        if (!typed.empty()) {
            TAP(driver, "guildNameInput");
            ASSERT_TRUE(driver.type(typed).ok);
        }
        TAP(driver, "changeBtn");
        UNTIL(driver, "GuildNameConfirm");
        TAP(driver, "Popup-Guild_Name_Confirm/_yesBtn");
    };
    for (const std::string& typed : {name, std::string()}) {
        SCOPED_TRACE(typed.empty() ? "empty" : "planned");
        if (!typed.empty()) driver.fail("guild/change_guild_name", 406);
        ASSERT_NO_FATAL_FAILURE(rename(typed));
        EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
        driver.wait(0.5);
        EXPECT_FALSE(toldChanged()) << "a refused name told as taken";
        EXPECT_EQ(GuildDataSet::getGuild()->name, before);
        EXPECT_TRUE(UIManager::isActive(UI::Type::GuildNameConfirm)) << "the confirmation stays";
        EXPECT_TRUE(UIManager::isActive(UI::Type::GuildNameChange)) << "the rename stays";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildNameConfirm));
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
    }
    ASSERT_NO_FATAL_FAILURE(rename(name));
    driver.wait(0.5);
    EXPECT_TRUE(toldChanged());
    EXPECT_EQ(GuildDataSet::getGuild()->name, name);
    EXPECT_FALSE(UIManager::isActive(UI::Type::GuildNameChange));
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

// A guild's creation that fails before the servers made it leaves the creation page on its step, and one whose
// reply is lost or cut short after they made it (and took its price) moves the player into the new guild as a
// successful creation does: one popup tells of the failure, the creation's popup follows, and the lobby opens.
TEST(GuildJourney, ACreationWhoseReplyIsLostLeadsIntoTheNewGuild) {
    // A name that reads as markup where it is not escaped.
    const std::string name = "Lost <b>Lantern";
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        Driver driver(returningAtTitle());
        std::string why;
        ASSERT_TRUE(enterHome(driver, &why)) << why;
        ASSERT_TRUE(tapPast(driver, "_guildBtn").ok);
        UNTIL(driver, "GuildBefore");
        TAP(driver, "createBtn");
        UNTIL(driver, "GuildCreate");
        TAP(driver, "_guildNameInput");
        ASSERT_TRUE(driver.type(name).ok);
        TAP(driver, "_guildDescInput");
        ASSERT_TRUE(driver.type("We keep the lamps lit").ok);
        TAP(driver, "_nextBtn");
        driver.wait(1);
        auto create = [&] {
            TAP(driver, "_createBtn");
            UNTIL(driver, "GuildCommon");
            // The confirmation names the new guild as it was typed.
            auto* title = driver.find("Popup-Guild_Common/titleText");
            auto* label = title ? title->getComponent<engine::Label>() : nullptr;
            ASSERT_TRUE(label);
            EXPECT_EQ(label->plainText(), name);
            TAP(driver, "Popup-Guild_Common/yesBtn");
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1);
        };
        if (!cut) {
            // Refused before anything was made: the page stays, showing the gems the servers hold.
            driver.fail("guild/create", 500);
            ASSERT_NO_FATAL_FAILURE(create());
            EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
            EXPECT_TRUE(UIManager::isActive(UI::Type::GuildCreate));
            EXPECT_FALSE(GuildDataSet::getGuild());
            EXPECT_EQ(textOf(driver, "_playerCashText"),
                      foundation::ZUtil::commaNotation(PlayerDataSet::playerCash()->totalCash()));
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        }
        driver.loseReply("guild/create", cut);
        ASSERT_NO_FATAL_FAILURE(create());
        ASSERT_TRUE(confirmYes(driver)) << "the creation is told as after a success";
        ASSERT_TRUE(lobbyEntered(driver));
        ASSERT_TRUE(GuildDataSet::getGuild());
        EXPECT_EQ(GuildDataSet::getGuild()->name, name);
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildCreate));
        EXPECT_FALSE(UIManager::isActive(UI::Type::GuildBefore));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << e;
    }
}

#undef TAP
#undef UNTIL

}  // namespace guild_journey
