#include <gtest/gtest.h>

#include <map>

#include "engine/animation/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/GuidedPlayer.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace session_journey {

using features::PlayerDataSet;
using namespace testing_support;

namespace {

/// From the tapped start button to the running game.
bool waitForTheGame(Driver& driver, std::string* why) {
    for (int i = 0; i < 600 && (!startup::GameMain::instance ||
                                foundation::LoadingManager::GetNowLoading(foundation::LoadingType::GameStart));
         ++i)
        driver.wait(0.1);
    driver.wait(1);
    if (!startup::GameMain::instance) *why = "the game did not start";
    return startup::GameMain::instance != nullptr;
}

bool signIn(Driver& driver, std::string* why) { return tapThroughTitle(driver, why) && waitForTheGame(driver, why); }

/// From the title's start button to the running game, as a player taps, in a run that has already started.
bool throughTitle(Driver& driver, std::string* why) {
    return tapStartOnTitle(driver, why) && waitForTheGame(driver, why);
}

/// A run of the sample account that starts at the title.
testing_support::DriverOptions atTitle(const char* account) {
    testing_support::DriverOptions options;
    options.account = account;
    options.title = true;
    return options;
}

std::string text(Driver&, const std::string& name) {
    auto* o = engine::World::findObject(name);
    auto* l = o ? o->getComponent<engine::Label>() : nullptr;
    return l ? l->text() : "";
}

bool visible(const char* name) {
    auto* o = engine::World::findObject(name);
    return o && o->activeInHierarchy();
}

/// A reply held back: after a second the server overlay counts down from 15, then gives up.
void expectTheOverlayToCountDownAndGiveUp(Driver& driver, const char* shot) {
    driver.wait(0.5);
    EXPECT_FALSE(visible("Text_point")) << "no countdown in the first second";
    driver.wait(1);
    ASSERT_TRUE(visible("Text_point"));
    auto count = text(driver, "Text_point");
    EXPECT_TRUE(count.find("15") != std::string::npos || count.find("14") != std::string::npos) << count;
    if (const char* out = std::getenv("CORVANE_SHOTS"); out && shot)
        driver.shot(std::string(out) + "/" + shot + ".png");
    driver.wait(15);
    EXPECT_FALSE(visible("Text_point")) << "the overlay gives up";
}

/// An idle minute darkens the game to the power-saving view with the clock and the stage (and no battery on a
/// desktop); a double tap brings it back.
void expectPowerSavingAfterAMinuteUntilADoubleTap(Driver& driver, const char* shot) {
    driver.wait(30);
    EXPECT_FALSE(visible("_timeText"));
    driver.wait(31);
    ASSERT_TRUE(visible("_timeText")) << "a minute without a touch";
    EXPECT_FALSE(text(driver, "_timeText").empty());
    EXPECT_FALSE(text(driver, "_stageText").empty());
    EXPECT_FALSE(visible("_batteryText")) << "a desktop has no battery to show";
    EXPECT_EQ(text(driver, "_wakeText"), foundation::Locale::get("TITLE.SAFE_MODE_WAKE"))
        << "the wake line is in the texts the servers sent, not the packaged ones";
    if (const char* out = std::getenv("CORVANE_SHOTS"); out && shot)
        driver.shot(std::string(out) + "/" + shot + ".png");
    // Under the view the screens and the stage are no longer drawn; the battle goes on.
    auto drawn = [] {
        auto* layers = startup::UIMain::instance ? startup::UIMain::instance->gameObject().find("Layers") : nullptr;
        auto* canvas = layers ? layers->getComponent<engine::Canvas>() : nullptr;
        auto* rig = features::CombatCameraManager::battleRig.tryGet();
        auto* stage = rig ? rig->stageCam() : nullptr;
        return std::pair{!canvas || canvas->enabled(), stage && stage->gameObject().activeSelf()};
    };
    EXPECT_EQ(drawn(), std::pair(false, false)) << "the screens and the stage go dark";
    ASSERT_TRUE(driver.tap("SafeMode/_closeBtn").ok);
    driver.wait(0.1);
    ASSERT_TRUE(driver.tap("SafeMode/_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(visible("_timeText")) << "a double tap returns";
    EXPECT_EQ(drawn(), std::pair(true, true)) << "the screens and the stage are drawn again";
    // While a story scene plays the view waits for its end.
    features::ContentsDataSet::setCutscenePlayData(1, false);
    startup::GameSafeModeLogic::SetActiveSafeMode(true);
    EXPECT_FALSE(startup::GameSafeModeLogic::isActive()) << "no power saving over a story scene";
    features::ContentsDataSet::SetCutsceneFinish();
}

// A reply 20 s late: after a second the server overlay counts down from 15 and gives up, the game stays playable,
// and the late reply still lands. Then power saving darkens the idle game after a minute, showing the clock and
// the stage, until a double tap.
TEST(SessionJourney, ALateReplyCountsDownAndPowerSavingWaitsForADoubleTap) {
    Driver driver(atTitle("veteran"));
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;

    ASSERT_TRUE(driver.open("PlayerBuff").ok);
    driver.wait(0.5);
    driver.delay("player/player_buff", 20);
    ASSERT_TRUE(driver.tap("_advBtn", 1).ok);
    expectTheOverlayToCountDownAndGiveUp(driver, "late-reply");
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 0);
    driver.wait(5);
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 1) << "the late reply is applied";
    UIManager::HideAllPopup();
    driver.wait(1);

    startup::GameSafeModeLogic::SetEnableSafeMode(true);
    startup::GameSafeModeLogic::ResetSafeTime();
    expectPowerSavingAfterAMinuteUntilADoubleTap(driver, "power-saving");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A reward reply 20 s late: after a second the overlay counts down from 15 and gives up; the late reply then opens
// the reward list and nothing else. Power saving, switched on in the options, darkens the idle game after a minute;
// a double tap brings it back.
TEST(SessionJourney, ALateRewardReplyOpensOnlyTheRewardListAndPowerSavingIsSwitchedOnInTheOptions) {
    Driver driver(atTitle("veteran"));
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    driver.closeDayPopups();
    driver.clock(2 * 3600);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_voyageLogBtn").ok);
    ASSERT_TRUE(driver.until("PopupIdleRewardBase").ok);
    driver.wait(0.5);
    auto before = driver.screens();
    auto magicite = PlayerDataSet::playerResource()->magicite;
    driver.delay("idle_reward/base_reward", 20);
    ASSERT_TRUE(driver.tap("_getBtn").ok);
    expectTheOverlayToCountDownAndGiveUp(driver, nullptr);
    EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList));
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the late reply still pays and shows what it paid";
    driver.wait(1);
    EXPECT_GT(PlayerDataSet::playerResource()->magicite, magicite);
    std::vector<std::string> opened;
    for (auto& s : driver.screens())
        if (std::find(before.begin(), before.end(), s) == before.end()) opened.push_back(s);
    EXPECT_EQ(opened, std::vector<std::string>{"RewardList"}) << "a late reply opens the reward list only";
    UIManager::HideAllPopup();
    driver.wait(1);

    ASSERT_TRUE(testing_support::openOptions(driver));
    ASSERT_TRUE(driver.tap("_safeModeOnToggle").ok);
    driver.wait(0.3);
    EXPECT_TRUE(startup::GameSafeModeLogic::EnableSafeMode());
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.3);
    UIManager::HideAllPopup();
    expectPowerSavingAfterAMinuteUntilADoubleTap(driver, nullptr);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// Whose records the contents hold, in words that tell two accounts apart: the player's own rows in the rankings
/// and the arena, the mailbox, the chat's blocks, stamps, channel and guild lines, the friends, the guild with its
/// teamworks, research and requests, the farm with its lands, seeds and visits, the islands with their stations and
/// roster, the events, the towers and the coast.
std::map<std::string, std::string> contentsHeld() {
    using namespace features;
    auto n = [](size_t count) { return std::to_string(count); };
    auto whose = [](const auto& record) { return record ? std::to_string(record->player_id) : std::string("none"); };
    auto has = [](const auto& record) { return record ? std::string("yes") : std::string("no"); };
    std::map<std::string, std::string> held;
    held["rankings"] = whose(RankingDataSet::myRankingStage) + " " + whose(RankingDataSet::myRankingHero) + " " +
                       whose(RankingDataSet::myRankingArena) + " " + whose(RankingDataSet::myRankingTower) + " " +
                       whose(RankingDataSet::myRankingWasteland) + " " + has(RankingDataSet::myGuildRankingFame);
    held["mail"] = n(MailDataSet::GetMailList().size()) + " mails, new " + has(MailDataSet::isExistNewMail()) + ", " +
                   n(MailDataSet::RemainingMailCount) + " left";
    held["chat"] = n(ChatDataSet::blockPlayerList.size()) + " blocked, stamps " + has(ChatDataSet::playerChatStamp) +
                   ", channel " + std::to_string(ChatDataSet::curChatChannel) + ", " +
                   n(GuildDataSet::getGuildBoardList().size()) + " lines of the guild's chat";
    held["friends"] = n(FriendDataSet::getFriendList().size()) + " friends, " + n(FriendDataSet::getSendReqCount()) +
                      " asked, " + n(FriendDataSet::getReceivedReqCount()) + " asking, " +
                      n(FriendDataSet::getRecommendList().size()) + " suggested";
    auto guild = GuildDataSet::getGuild();
    held["guild"] = (guild ? std::to_string(guild->id) : std::string("none")) + ", member " +
                    whose(GuildDataSet::getPlayerGuild()) + ", " + n(GuildDataSet::getGuildMemberDict().size()) +
                    " members, " + n(GuildDataSet::teamworkList().size()) + " teamworks, " +
                    n(GuildDataSet::getGuildResearch().size()) + " researches, " +
                    n(GuildDataSet::getRequestList().size()) + " requests in, " +
                    n(GuildDataSet::getMyRequestList().size()) + " out";
    held["farm"] = whose(FarmDataSet::PlayerFarm()) + " visiting " +
                   std::to_string(FarmDataSet::CurrentFarmOwnerPlayerId()) + ", " + n(FarmDataSet::LandList().size()) +
                   " lands, " + n(FarmDataSet::SeedList().size()) + " seeds, " +
                   n(FarmDataSet::VisitLogList().size() + FarmDataSet::MyVisitLogList().size()) + " visits";
    held["islands"] = whose(IslandsDataSet::Wallet()) + " " + whose(IslandsDataSet::PlayerIslands()) + ", " +
                      n(IslandsDataSet::IslandList().size()) + " islands, " + n(IslandsDataSet::StationList().size()) +
                      " stations, " + n(IslandsDataSet::RosterList().size()) + " in the roster";
    auto contents = [](const auto& state) { return state ? std::to_string(state->contents_id) : std::string("none"); };
    held["events"] =
        contents(EventDataSet::_playerEventSeasonal) + " " + contents(EventDataSet::_playerEventDungeon) + " " +
        contents(EventDataSet::_playerEventShort) + ", score " +
        (EventDataSet::_playerEventSeasonal ? std::to_string(EventDataSet::_playerEventSeasonal->score) : "none");
    // The towers come with the world map's page, not with the login.
    auto sky = TowerDataSet::getPlayerTower();
    auto endless = TowerDataSet::getPlayerTowerInfinite();
    held["towers"] = (sky ? "floor " + std::to_string(sky->floor) : std::string("none")) + ", " +
                     (endless ? std::to_string(endless->star) + " stars at best " + std::to_string(endless->best_floor)
                              : std::string("none"));
    auto first = InAppDataSet::PlayerFirstPurchase();
    held["shop"] = n(InAppDataSet::GetInappUserList().size()) + " purchase counters, first purchase " +
                   (first ? std::to_string(first->is_purchase) + " day " + std::to_string(first->reward_day) : "none") +
                   ", repeat bonus " + (InAppDataSet::CanGetRepeatPurchaseReward() ? "claimable" : "none");
    held["missions"] = n(MissionDataSet::GetPlayerAchievementModelList().size()) + " achievements, " +
                       std::to_string(MissionDataSet::getMissionTotalCount(MissionObjective::GachaCount)) +
                       " recruits counted";
    std::string gifts;
    for (auto& entry : GiftShopDataSet::GetEntryModelList()) {
        auto state = GiftShopDataSet::GetPlayerGiftShop(entry->content_id);
        gifts += std::to_string(entry->content_id) + ": " + (state ? std::to_string(state->points) : "none") + " ";
    }
    held["gift shop"] = gifts;
    auto arena = ArenaDataSet::getPlayerArena();
    held["arena"] = (arena ? std::to_string(arena->score) + " in league " + std::to_string(arena->league_id) : "none") +
                    ", " + n(ArenaDataSet::battleHistoryAttackList.size()) + " attacks, " +
                    n(ArenaDataSet::battleHistoryDefenseList.size()) + " defences";
    return held;
}

/// What a session leaves hanging on the game: message handlers by key, handlers on the one-second tick,
/// account-wide bonuses, and the records the contents hold.
struct Footprint {
    std::map<std::string, size_t> handlers;
    size_t tickHandlers = 0;
    std::map<std::string, std::string> bonuses;
    std::map<std::string, std::string> contents;
};

Footprint footprint() {
    Footprint f;
    f.contents = contentsHeld();
    for (auto key : engine::enumValues<foundation::MMKey>())
        if (size_t n = foundation::MM::count(key, false) + foundation::MM::count(key, true))
            f.handlers[engine::enumName(key)] = n;
    // A handler whose owner died leaves at the next tick, and `settle` waits for two.
    f.tickHandlers = foundation::TickGenerator::count();
    for (auto type : engine::enumValues<foundation::FeatureType>())
        f.bonuses[engine::enumName(type)] = foundation::FeatureTypeManager::getValue(type).ToString();
    return f;
}

/// Settles on the main stage the same way before a footprint is taken.
void settle(Driver& driver) {
    driver.closeDayPopups();
    UIManager::HideAllPopup();
    driver.wait(2);
}

int ticksSeen = 0, dayTicksSeen = 0;
void countTick() { ++ticksSeen; }
void countDayTick() { ++dayTicksSeen; }

/// Seconds of game time pass as that many ticks, and the game day's countdown moves once a second with them.
void expectOneTickASecond(Driver& driver) {
    ticksSeen = dayTicksSeen = 0;
    foundation::TickGenerator::Register(&countTick);
    foundation::MM::sub(foundation::MMKey::DailyTimerTick, &countDayTick);
    driver.wait(5.5);
    foundation::TickGenerator::Unregister(&countTick);
    foundation::MM::unsub(foundation::MMKey::DailyTimerTick, &countDayTick);
    // 5.5 seconds hold five or six whole seconds, depending on where the tick stood.
    EXPECT_TRUE(ticksSeen == 5 || ticksSeen == 6) << ticksSeen << " ticks: one a second";
    EXPECT_EQ(dayTicksSeen, ticksSeen) << "the day's countdown moves with every tick";
}

/// The footprint after an account switch is that of the account signing in alone.
void expectAsIfAlone(const Footprint& after, const Footprint& alone) {
    for (auto& [key, n] : after.handlers)
        EXPECT_EQ(n, alone.handlers.count(key) ? alone.handlers.at(key) : 0u) << "handlers of " << key;
    for (auto& [key, n] : alone.handlers)
        EXPECT_EQ(after.handlers.count(key) ? after.handlers.at(key) : 0u, n) << "handlers of " << key;
    // A countdown that has already run out for this account leaves the tick (the idle reward's, when it has gathered
    // longer than at its first sign-in), so there may be fewer; a handler kept from the first account makes more.
    EXPECT_LE(after.tickHandlers, alone.tickHandlers) << "handlers on the one-second tick";
    EXPECT_GE(after.tickHandlers, 1u) << "the day's countdown at least";
    EXPECT_EQ(after.bonuses, alone.bonuses) << "the account-wide bonuses";
    for (auto& [content, held] : alone.contents)
        EXPECT_EQ(after.contents.count(content) ? after.contents.at(content) : "", held)
            << "what " << content << " holds";
}

// A player logs out through the options and another account signs in on the same run: the tick and the day's
// countdown run once a second, and the message handlers and account bonuses are those of the second account
// signing in alone.
TEST(SessionJourney, LoggingOutAndInAsAnotherAccountLeavesNoDoubledHandlerDeadTickOrBonus) {
    auto options = atTitle("returning");
    Footprint alone;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        settle(driver);
        alone = footprint();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    settle(driver);
    expectOneTickASecond(driver);
    // The first account also has a bonus from a source that the second has none of, as a guild's research gives.
    foundation::FeatureTypeManager::addFeatureData(
        foundation::FeatureListType::GuildResearch,
        engine::Json::parse(R"({"type":"GuildResearch","IncMetalEarn":"2.000000E+000"})"));
    ASSERT_NE(footprint().bonuses, alone.bonuses) << "the first account has bonuses of its own";
    // And a ship component drawn and left undecided.
    features::CorvaneComponentLogic::Pick([](int64_t) {});
    driver.wait(1);
    ASSERT_TRUE(features::CorvaneComponentDataSet::IsExistTemp()) << "the draw was not made";

    ASSERT_TRUE(testing_support::logOutThroughOptions(driver, &why)) << why;

    driver.servers().useAccount("returning");
    ASSERT_TRUE(throughTitle(driver, &why)) << why;
    ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Wren");
    settle(driver);
    EXPECT_FALSE(features::CorvaneComponentDataSet::IsExistTemp()) << "the first account's undecided draw";
    expectAsIfAlone(footprint(), alone);
    expectOneTickASecond(driver);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// The footprint of an account that signs in alone on a run of its own.
Footprint signedInAlone(const char* account) {
    Driver driver(atTitle(account));
    std::string why;
    if (!signIn(driver, &why)) {
        ADD_FAILURE() << account << ": " << why;
        return {};
    }
    settle(driver);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << account << " alone, error logged: " << e;
    return footprint();
}

/// Taps a world map content's button and waits for its page.
void openFromTheWorldMap(Driver& driver, const char* button, const char* page) {
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap", 10).ok);
    driver.wait(1);
    auto tap = driver.tap(button);
    ASSERT_TRUE(tap.ok && driver.until(page, 20).ok) << page << ": " << tap.output;
    driver.wait(2);
    ASSERT_TRUE(driver.home().ok) << "from " << page;
}

/// The veteran's contents, each opened and left for the main stage: the farm and the arena from the world map, the
/// others as their buttons open them, and the guild with its teamwork board.
void openEveryContent(Driver& driver) {
    openFromTheWorldMap(driver, "tBtn_Farm/_btn", "PageWorldmapFarm");
    openFromTheWorldMap(driver, "_arena/_btn", "Arena");
    for (const char* screen : {"NewRanking", "Mail", "Friend", "Chat", "PageWorldmapIsland", "SesonalEvent"}) {
        auto opened = driver.open(screen);
        EXPECT_TRUE(opened.ok) << screen << ": " << opened.output;
        driver.wait(2);
        auto home = driver.home();
        EXPECT_TRUE(home.ok) << "from " << screen << ": " << home.output;
    }
    // The guild through its button, which brings the guild's teamworks, and its teamwork board, where each teamwork
    // counts down.
    settle(driver);
    auto guild = tapPast(driver, "_guildBtn");
    ASSERT_TRUE(guild.ok && driver.until("GuildMain", 20).ok) << guild.output;
    driver.wait(2);
    closeRewards(driver);
    auto board = driver.tap("toggleTeamworkBoard");
    EXPECT_TRUE(board.ok) << board.output;
    driver.wait(2);
    EXPECT_TRUE(driver.find("_joinBtn")) << "the board lists the guild's teamworks";
    EXPECT_TRUE(driver.home().ok) << "from the guild";
    settle(driver);
}

// The veteran opens every content and signs out; the returning account signs in on the same run, then the new one.
// Each finds in every content only its own records (no row, guild, farm, ranking or mail of the veteran), each
// message and tick handler as many times as when it signs in alone, its own bonuses, and one tick a second.
TEST(SessionJourney, AfterTheVeteranOpensEveryContentTheNextAccountsFindOnlyTheirOwn) {
    auto returningAlone = signedInAlone("returning");
    auto newAlone = signedInAlone("new");
    Driver driver(atTitle("veteran"));
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    settle(driver);
    openEveryContent(driver);
    for (auto& [content, held] : contentsHeld())
        EXPECT_NE(held, newAlone.contents[content]) << "the veteran has records of its own in " << content;

    ASSERT_TRUE(testing_support::logOutThroughOptions(driver, &why)) << why;
    driver.servers().useAccount("returning");
    ASSERT_TRUE(throughTitle(driver, &why)) << why;
    ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Wren");
    settle(driver);
    expectAsIfAlone(footprint(), returningAlone);
    expectOneTickASecond(driver);
    // The rankings ask once for the page they open on, as on a run of their own.
    auto asked = [&] {
        return driver.sent("game/ranking/ranking_hero").count + driver.sent("game/ranking/ranking_newbie_hero").count;
    };
    int before = asked();
    ASSERT_TRUE(driver.open("NewRanking").ok);
    driver.wait(2);
    EXPECT_EQ(asked(), before + 1) << "one request for the rankings' first page";
    ASSERT_TRUE(driver.home().ok);

    // The new account, signing in after two others.
    ASSERT_TRUE(testing_support::logOutThroughOptions(driver, &why)) << why;
    driver.servers().useAccount("new");
    ASSERT_TRUE(throughTitle(driver, &why)) << why;
    settle(driver);
    expectAsIfAlone(footprint(), newAlone);
    expectOneTickASecond(driver);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// Where the guide's arrow shows, NONE while it is down.
UI::Type guideArrowOn() {
    auto* arrow = features::UIGuideManager::arrow();
    return arrow && arrow->activeInHierarchy() ? features::UIGuideManager::shownOn() : UI::Type::NONE;
}

/// Signs out through the options and in again as `account`, on the same run, and settles on its stage.
void switchTo(Driver& driver, const char* account) {
    std::string why;
    ASSERT_TRUE(testing_support::logOutThroughOptions(driver, &why)) << why;
    driver.servers().useAccount(account);
    ASSERT_TRUE(throughTitle(driver, &why)) << why;
    settle(driver);
}

// The guide's arrow is the signed-in account's: the returning player, whose guide points at the recruit tab, signs
// out, and the veteran, whose guide is done, finds no arrow, as when it signs in alone, also after its screens have
// shown and hidden; back as the returning player, the arrow points at its step again. Both ways, twice in one run.
TEST(SessionJourney, TheGuideArrowFollowsTheAccountSignedIn) {
    // A sign-out while the next stage's cover comes up starts no stage on the battle it takes down.
    std::vector<std::string> refused;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("routine not started") != std::string::npos)
            refused.emplace_back(line);
    });
    auto veteranAlone = [] {
        Driver driver(atTitle("veteran"));
        std::string why;
        if (!signIn(driver, &why)) ADD_FAILURE() << why;
        settle(driver);
        return guideArrowOn();
    }();
    ASSERT_EQ(veteranAlone, UI::Type::NONE) << "the veteran alone has finished the guide";

    Driver driver(atTitle("returning"));
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    settle(driver);
    // The returning player looks at its heroes and comes back: its guide's arrow is on the recruit tab.
    ASSERT_TRUE(driver.tap("_tarrantBtn").ok && driver.until("HeroList", 10).ok);
    ASSERT_TRUE(driver.home().ok);
    auto step = guideId();
    auto returningArrow = guideArrowOn();
    ASSERT_NE(returningArrow, UI::Type::NONE) << "the returning player's guide points at a button, step " << step;
    auto* recruit = driver.find("_recruitBtn");
    ASSERT_TRUE(recruit && features::UIGuideManager::arrow()->isChildOf(*recruit)) << "the arrow is on the recruit tab";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(switchTo(driver, "veteran"));
        ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Aldric");
        EXPECT_EQ(engine::enumName(guideArrowOn()), engine::enumName(veteranAlone))
            << "the returning player's arrow over the veteran's stage";
        // The veteran goes to its heroes and back: screens that show and hide move the arrow, if it has one.
        ASSERT_TRUE(driver.tap("_tarrantBtn").ok && driver.until("HeroList", 10).ok);
        ASSERT_TRUE(driver.home().ok);
        EXPECT_EQ(engine::enumName(guideArrowOn()), engine::enumName(veteranAlone)) << "after the heroes";
        ASSERT_NO_FATAL_FAILURE(switchTo(driver, "returning"));
        ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Wren");
        EXPECT_EQ(guideId(), step);
        EXPECT_EQ(engine::enumName(guideArrowOn()), engine::enumName(returningArrow)) << "its own step's arrow again";
    }
    engine::Log::unlisten(listener);
    for (auto& w : refused) ADD_FAILURE() << "warning logged: " << w;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// The options' guild torch notice switch on the user tab, as it reads; tapped first when `tap` is set, its reply
/// waited for. Back on the stage after.
bool torchNoticeSwitch(Driver& driver, bool tap) {
    EXPECT_TRUE(testing_support::openOptions(driver));
    EXPECT_TRUE(driver.tap("_userSettingToggle").ok);
    driver.wait(0.5);
    auto* object = driver.find("_pushGuildTorch");
    auto* toggle = object ? object->getComponent<engine::Toggle>() : nullptr;
    EXPECT_TRUE(toggle) << "the options show the guild torch's switch";
    if (tap && toggle) {
        int sent = driver.sent("game/push/set_is_push").count;
        EXPECT_TRUE(driver.tap("_pushGuildTorch").ok);
        driver.wait(1);
        EXPECT_EQ(driver.sent("game/push/set_is_push").count, sent + 1) << "one request a tap";
    }
    bool on = toggle && toggle->isOn();
    EXPECT_TRUE(driver.home().ok);
    return on;
}

// The guild torch's notice switch in the options is the account's own, kept by the servers and carried by no login:
// the veteran switches it on, signs out, and the returning player's switch reads off, as when it signs in alone; the
// returning player switches its own on, and the veteran, back, finds its switch as a first start shows it. Twice in
// one run.
TEST(SessionJourney, TheGuildTorchNoticeSwitchIsTheSignedInAccounts) {
    auto alone = [](const char* account) {
        Driver driver(atTitle(account));
        std::string why;
        if (!signIn(driver, &why)) ADD_FAILURE() << account << ": " << why;
        settle(driver);
        return torchNoticeSwitch(driver, false);
    };
    bool returningAlone = alone("returning"), veteranAlone = alone("veteran");

    Driver driver(atTitle("veteran"));
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    settle(driver);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(torchNoticeSwitch(driver, false), veteranAlone) << "the veteran's switch at sign-in";
        EXPECT_TRUE(torchNoticeSwitch(driver, !veteranAlone)) << "the veteran switched it on";
        ASSERT_NO_FATAL_FAILURE(switchTo(driver, "returning"));
        ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Wren");
        EXPECT_EQ(torchNoticeSwitch(driver, false), returningAlone) << "the veteran's switch in the returning options";
        EXPECT_TRUE(torchNoticeSwitch(driver, !returningAlone)) << "the returning player switched its own on";
        ASSERT_NO_FATAL_FAILURE(switchTo(driver, "veteran"));
        ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Aldric");
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// The ship's parts, through the engine tab and its parts button.
void openShipParts(Driver& driver) {
    ASSERT_TRUE(tapPast(driver, "_engineBtn").ok && driver.until("Engine", 10).ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapInWhenFree(driver, "_componentBtn", "UI-Engine").ok && driver.until("CorvaneComponent", 10).ok);
    driver.wait(1);
}

/// Back to the home screen through its tab, as from the engine or the parts.
void leaveForHome(Driver& driver) {
    ASSERT_TRUE(tapPast(driver, "_homeBtn").ok && driver.until("Home", 10).ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.home().ok);
}

// The ship parts' automatic draw is the account's that started it: the veteran starts one over its boxes and signs
// out while a draw's reply is still on its way; the returning player, signing in, draws nothing, finds no automatic
// draw on and no part of the veteran's among its undecided ones, as when it signs in alone. Back as the veteran, no
// draw runs that it did not start, and its draw button draws. Twice in one run.
TEST(SessionJourney, AnAutomaticDrawOfShipPartsEndsWithTheAccountThatStartedIt) {
    bool returningAlone = [] {
        Driver driver(atTitle("returning"));
        std::string why;
        if (!signIn(driver, &why)) ADD_FAILURE() << why;
        settle(driver);
        return features::CorvaneComponentDataSet::IsExistTemp();
    }();
    ASSERT_FALSE(returningAlone) << "the returning player alone has no undecided part";

    Driver driver(atTitle("veteran"));
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    settle(driver);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(openShipParts(driver));
        int boxes = features::CorvaneComponentDataSet::GetPlayerComponent()->box;
        ASSERT_GT(boxes, 2) << "the veteran has boxes to draw from";
        ASSERT_TRUE(driver.tap("_autoBtn").ok && driver.until("CorvaneComponentAutoPick").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapInWhenFree(driver, "_grade7Toggle", "Popup-Corvane_Component_AutoOpen").ok);
        // The first draw's reply takes a while, as on a slow network.
        driver.delay("corvane_component/auto_pick", 6);
        ASSERT_TRUE(tapInWhenFree(driver, "_autoBtn", "Popup-Corvane_Component_AutoOpen").ok);
        driver.wait(0.5);
        ASSERT_TRUE(features::CorvaneComponentDataSet::IsAutoPick) << "the automatic draw runs";
        ASSERT_NO_FATAL_FAILURE(leaveForHome(driver));
        ASSERT_NO_FATAL_FAILURE(switchTo(driver, "returning"));
        ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Wren");
        int drawn = driver.sent("game/corvane_component/auto_pick").count;
        driver.wait(8);
        EXPECT_EQ(driver.sent("game/corvane_component/auto_pick").count, drawn) << "draws under the returning player";
        EXPECT_FALSE(features::CorvaneComponentDataSet::IsAutoPick) << "the veteran's draw still on";
        EXPECT_EQ(features::CorvaneComponentDataSet::IsExistTemp(), returningAlone)
            << "the veteran's drawn part among the returning player's undecided ones";
        ASSERT_NO_FATAL_FAILURE(switchTo(driver, "veteran"));
        ASSERT_EQ(PlayerDataSet::getPlayer()->name, "Aldric");
        EXPECT_FALSE(features::CorvaneComponentDataSet::IsAutoPick) << "an automatic draw the veteran did not start";
        ASSERT_NO_FATAL_FAILURE(openShipParts(driver));
        auto box = [] { return features::CorvaneComponentDataSet::GetPlayerComponent()->box; };
        EXPECT_EQ(box(), boxes - 1) << "the one draw went through on the servers";
        // The draw button draws: one box more, its part sold.
        ASSERT_TRUE(tapInWhenFree(driver, "_pickBtn", "UI-Component").ok);
        driver.wait(1);
        EXPECT_EQ(box(), boxes - 2) << "the draw button drew nothing";
        if (features::CorvaneComponentDataSet::IsExistTemp()) {
            EXPECT_TRUE(driver.tap("_sellBtn").ok);
            driver.wait(1);
        }
        EXPECT_FALSE(features::CorvaneComponentDataSet::IsExistTemp());
        ASSERT_NO_FATAL_FAILURE(leaveForHome(driver));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

// A game that ends and starts again in the same process (as the journeys and the gallery do) begins as a first start:
// until it logs in it knows no player and no contents, so a screen opened at its title plays no tutorial and sends
// nothing to the game servers, which it has not reached yet.
TEST(SessionJourney, ANewStartInTheSameProcessKnowsNoPlayerUntilItLogsIn) {
    {
        Driver first(veteranOnStage());
        std::string why;
        ASSERT_TRUE(first.start(&why)) << why;
        ASSERT_TRUE(PlayerDataSet::getPlayer());
        ASSERT_TRUE(features::ContentsDataSet::PlayerContents());
    }
    Driver second(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(second.start(&why)) << why;
    EXPECT_FALSE(PlayerDataSet::getPlayer()) << "the last start's player is gone";
    EXPECT_FALSE(features::ContentsDataSet::PlayerContents()) << "and the contents and tutorials they saw";
    ASSERT_TRUE(second.open("CorvaneFacility").ok);
    second.wait(0.5);
    EXPECT_FALSE(UIManager::hooks().isTutorialActive && UIManager::hooks().isTutorialActive())
        << "no tutorial starts before the login";
    for (auto& e : second.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The start's fade, raised by the title before the game scene loads, stays over the battle while it is put together:
// it goes only once the first stage has its ship and its crew in place, not as soon as the game scene starts.
TEST(SessionJourney, TheStartFadeCoversTheBattleUntilItsCrewIsInPlace) {
    Driver driver(atTitle("veteran"));
    std::string why;
    ASSERT_TRUE(tapThroughTitle(driver, &why)) << why;
    using foundation::LoadingManager;
    using foundation::LoadingType;
    for (int i = 0; i < 600 && !startup::GameMain::instance; ++i) driver.wait(0.05);
    ASSERT_TRUE(startup::GameMain::instance) << "the game did not start";
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::GameStart)) << "the game scene has only just started";
    size_t crewWhenLifted = 0;
    for (int i = 0; i < 600 && LoadingManager::GetNowLoading(LoadingType::GameStart); ++i) {
        driver.wait(0.05);
        auto* combat = features::CombatMain::instance();
        crewWhenLifted = combat ? combat->m_playerGroup.GetAllUnitList().size() : 0;
    }
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::GameStart)) << "the fade goes in the end";
    EXPECT_GT(crewWhenLifted, 0u) << "the crew stood on the deck before the fade went";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The title logo fades in and out as the clips of its animator, and the stage's frame answers its keys with its own
// clips: each callback comes once its clip has played through, the way back from a return to base at 0.8015 of it.
TEST(SessionJourney, TheTitleLogoAndTheStageFramePlayTheirClipsThrough) {
    DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* ui = startup::UIMain::instance;
    ASSERT_TRUE(ui && ui->logoObj);
    auto& logo = *ui->logoObj;
    auto* logoAnim = logo.getComponent<engine::Animator>();
    auto* logoGroup = logo.getComponent<engine::CanvasGroup>();
    auto* touch = logo.find("_touchBtn");
    ASSERT_TRUE(logoAnim && logoGroup && touch);
    EXPECT_FALSE(logo.activeSelf()) << "the stage start takes the logo's layer down once the voyage has begun";

    ui->PlayTitleLogoStart();
    driver.wait(0.2);
    EXPECT_TRUE(logoAnim->currentState(0).isName("logo_show"));
    EXPECT_GT(logoGroup->alpha, 0.f);
    EXPECT_LT(logoGroup->alpha, 1.f) << "the logo fades in";
    driver.wait(1);
    EXPECT_FLOAT_EQ(logoGroup->alpha, 1.f);
    EXPECT_TRUE(touch->activeSelf());
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/title-logo.png");
    ui->PlayTitleLogoOut();
    driver.wait(0.2);
    EXPECT_TRUE(logoAnim->currentState(0).isName("logo_out"));
    EXPECT_TRUE(logo.activeSelf()) << "the logo is not cut off at the touch";
    EXPECT_LT(logoGroup->alpha, 1.f);
    EXPECT_FALSE(touch->activeSelf()) << "a fading logo takes no second touch";
    driver.wait(1);
    EXPECT_FLOAT_EQ(logoGroup->alpha, 0.f);
    ui->ActiveLogoCanvas(false);

    auto* layers = ui->gameObject().find("Layers");
    auto* frameAnim = layers ? layers->getComponent<engine::Animator>() : nullptr;
    auto* top = layers ? layers->find("Top") : nullptr;
    auto* topGroup = top ? top->getComponent<engine::CanvasGroup>() : nullptr;
    ASSERT_TRUE(frameAnim && topGroup);
    EXPECT_TRUE(frameAnim->currentState(0).isName("Show")) << "the first stage showed the frame";
    EXPECT_FLOAT_EQ(topGroup->alpha, 1.f);
    struct Case {
        startup::FrameAnimKey key;
        const char* state;
        float calledAfter, calledBefore, alphaAtEnd;
    };
    for (auto c : {Case{startup::FrameAnimKey::Hide, "Hide", 1.f, 1.2f, 0.f},
                   Case{startup::FrameAnimKey::Show, "Show", 1.f, 1.2f, 1.f},
                   Case{startup::FrameAnimKey::Return, "Return", 0.8015f, 0.9f, 1.f},
                   Case{startup::FrameAnimKey::Hide_Top, "Hide_Top", 1.f, 1.2f, 0.f},
                   Case{startup::FrameAnimKey::Show_Top, "Show_Top", 1.f, 1.2f, 1.f}}) {
        SCOPED_TRACE(c.state);
        float calledAt = -1;
        ui->ShowStageMainUI(c.key, [&] { calledAt = frameAnim->currentState(0).normalizedTime; });
        driver.wait(0.1);
        EXPECT_TRUE(frameAnim->currentState(0).isName(c.state));
        EXPECT_LT(calledAt, 0.f) << "no callback before the clip has played";
        for (int i = 0; i < 100 && calledAt < 0; ++i) driver.wait(0.02);
        EXPECT_GT(calledAt, c.calledAfter);
        EXPECT_LT(calledAt, c.calledBefore);
        driver.wait(0.5);
        EXPECT_FLOAT_EQ(topGroup->alpha, c.alphaAtEnd);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The interface's appear routine fades the whole of it out or in over the time it is given: input is off while it
// moves, stays off once faded out and comes back only once it is fully shown again.
TEST(SessionJourney, TheInterfaceFadesOutAndInAndTakesInputOnlyOnceWhole) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* ui = startup::UIMain::instance;
    ASSERT_TRUE(ui && ui->uiCanvasGroup);
    auto* group = ui->uiCanvasGroup;
    auto state = [group] { return std::pair(group->alpha, group->interactable); };
    ui->startRoutine(ui->appear(false, 1.0f));
    driver.wait(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.15f) << "half-way out";
    EXPECT_FALSE(group->interactable);
    driver.wait(0.7);
    EXPECT_EQ(state(), std::pair(0.f, false)) << "faded out, input stays off";
    ui->startRoutine(ui->appear(true, 0.5f));
    driver.wait(0.25);
    EXPECT_NEAR(group->alpha, 0.5f, 0.15f) << "half-way in";
    EXPECT_FALSE(group->interactable) << "no input until fully shown";
    driver.wait(0.4);
    EXPECT_EQ(state(), std::pair(1.f, true)) << "shown whole, input back";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace session_journey
