/*
 * Checks how contents become open, what is announced about them and which text a locked one shows.
 * The fixture loads a small model table into ContentsDataSet, and the tests then feed it server
 * replies through contents(), whose list of row ids decides what is open. A tracked reply is
 * compared with the list held before it, so the order of the calls matters. The data sets are
 * static, and the fixture resets the contents and player sets around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"

namespace contents_test {

using namespace features;
using engine::Json;
using C = ContentsType;

namespace {

// Wraps the given rows in a full model set, so a test can swap the contents rows while the
// tutorial, cutscene, help and link tables stay fixed. The story lookups further down rely on
// these fixed rows.
std::string tables(const std::string& model) {
    return R"({"contents_model_set":{"model":)" + model +
           R"(,"tutorial":[{"id":1,"stage":3},{"id":2,"stage":0}],"tutorial_dialogue":[{"tutorial_id":1,"id":1}],
      "tutorial_stage":[{"id":1,"start_idx":1,"end_idx":10},{"id":2,"start_idx":11,"end_idx":30}],
      "cutscene":[{"id":0},{"id":1,"stage":5},{"id":10001}],"cutscene_dialogue":[],"cutscene_dialogue_select":[],
      "cutscene_dialogue_direction":[],"help":[{"id":4}],
      "external_source":[{"id":1,"language":"chinesesimplified","link":"https://example.invalid/help"}]}})";
}

class ContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        ContentsDataSet::reset();
        PlayerDataSet::reset();
        foundation::Locale::clear();
        // Set before the rows are loaded, so that their limit_version is judged against 1.2.10:
        // Farm asks for 1.2.11 and ends up inactive although its row says active, while Islands
        // asks for exactly 1.2.10 and stays active.
        ContentsModel::clientVersion = "1.2.10";
        // The server's lists name contents by these row ids, so "1 2" means Arena and Raid. The
        // first row's type is in lower case on purpose: the tests still find it as Arena.
        ContentsDataSet::initModel(Json::parse(tables(R"([
          {"id":1,"contents_type":"arena","unlock_type":"Stage","unlock_value":1200,"is_active":true,"is_special":true},
          {"id":2,"contents_type":"Raid","unlock_type":"Level","unlock_value":10,"is_active":true,"is_special":true,"unlock_objective":"NoSuchGoal"},
          {"id":3,"contents_type":"Tower","unlock_type":"Guide","unlock_value":0,"is_active":false,"unlock_objective":"gachacount"},
          {"id":4,"contents_type":"FlyIsland","unlock_type":"Level","unlock_value":3,"is_active":true},
          {"id":5,"contents_type":"Farm","unlock_type":"Level","unlock_value":1,"is_active":true,"limit_version":"1.2.11"},
          {"id":6,"contents_type":"Islands","unlock_type":"Level","unlock_value":1,"is_active":true,"limit_version":"1.2.10"},
          {"id":7,"contents_type":"CaptainAwakenBattle","unlock_type":"Level","unlock_value":1,"is_active":true},
          {"id":8,"contents_type":"CaptainPromoteBattle","unlock_type":"Level","unlock_value":1,"is_active":true},
          {"id":9,"contents_type":"Collection","unlock_type":"Relationship","unlock_value":4,"is_active":true},
          {"id":10,"contents_type":"Pet","unlock_type":"Relationship","unlock_value":6,"is_active":true}])")));
    }
    void TearDown() override {
        ContentsDataSet::reset();
        PlayerDataSet::reset();
        engine::PreferenceStore::install(nullptr);
    }
    // Sends a reply with the given ids, separated by spaces, and the same viewed tutorial and
    // cutscene every time. With track set, the contents not open before are collected as newly
    // opened; without it that collection is left alone. The doubled braces are fmt's way of
    // writing a literal one.
    void contents(const char* list, bool track) {
        ContentsDataSet::SetPlayerContents(
            Json::parse(fmt::format(R"({{"contents_list":"{}","tutorial_list":"1","cutscene_list":"10001"}})", list)),
            track);
    }
};

TEST_F(ContentsTest, OnlyTheServersListOpensContents) {
    EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(C::Arena));  // the stage is never tested on the client
    contents("1 2", false);
    EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(C::Arena));
    EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(C::Guild));              // no row: closed for good
    EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(C::Tower));              // inactive
    EXPECT_FALSE(ContentsDataSet::GetContentsModel(C::Farm)->is_active);    // needs 1.2.11
    EXPECT_TRUE(ContentsDataSet::GetContentsModel(C::Islands)->is_active);  // 1.2.10 is enough
    EXPECT_TRUE(ContentsModel::checkVersion("1.3.0", "1.2.10"));
    // Versions are compared number by number: 9 is below 10 here, while a plain text comparison
    // would place "1.2.9" after "1.2.10".
    EXPECT_FALSE(ContentsModel::checkVersion("1.2.9", "1.2.10"));
    // A guide row's objective is a mission objective by name, read without regard to case; absent or unknown, the
    // guide count.
    EXPECT_EQ(ContentsDataSet::GetContentsModel(C::Tower)->unlock_objective, MissionObjective::GachaCount);
    EXPECT_EQ(ContentsDataSet::GetContentsModel(C::Raid)->unlock_objective, MissionObjective::GuideCount);
    EXPECT_EQ(ContentsDataSet::GetContentsModel(C::Arena)->unlock_objective, MissionObjective::GuideCount);
}

// An objective left empty or out, as every row but a guide's comes, reads as the guide count with the enumeration
// reader's warning, as an unknown name does.
TEST_F(ContentsTest, AnEmptyOrAbsentObjectiveIsTheGuideCountWithTheReadersWarning) {
    std::vector<std::string> warnings;
    int id = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        // The listener receives marked text, so the real level and the plain line are worked out
        // from it before the filter can match.
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("[StringToEnum]") != std::string_view::npos)
            warnings.emplace_back(line);
    });
    ContentsDataSet::initModel(Json::parse(tables(R"([
      {"id":1,"contents_type":"Arena","unlock_type":"Stage","unlock_value":1,"is_active":true,"unlock_objective":""},
      {"id":2,"contents_type":"Raid","unlock_type":"Level","unlock_value":1,"is_active":true},
      {"id":3,"contents_type":"Tower","unlock_type":"Guide","unlock_value":0,"is_active":true,"unlock_objective":"GachaCount"}])")));
    // Taken off before the checks: the listener holds a reference to the local list, and a failed
    // ASSERT would leave the function with it still registered.
    engine::Log::unlisten(id);
    EXPECT_EQ(ContentsDataSet::GetContentsModel(C::Arena)->unlock_objective, MissionObjective::GuideCount);
    EXPECT_EQ(ContentsDataSet::GetContentsModel(C::Raid)->unlock_objective, MissionObjective::GuideCount);
    EXPECT_EQ(ContentsDataSet::GetContentsModel(C::Tower)->unlock_objective, MissionObjective::GachaCount);
    // One warning for Arena's empty text and one for Raid's absent field; Tower's valid name gives
    // none.
    ASSERT_EQ(warnings.size(), 2u);
    for (auto& w : warnings) EXPECT_NE(w.find("String is null"), std::string::npos) << w;
}

// A global, because the subscriber is a plain function with nowhere else to keep a count. The same
// function pointer is used to unsubscribe.
int padlockNews = 0;
void countPadlockNews() { ++padlockNews; }

// The reply that opens a content tells the screens once; the announcement after the stage clear tells them nothing
// more.
TEST_F(ContentsTest, WhatOpenedIsToldOnceWhenItArrives) {
    padlockNews = 0;
    foundation::MM::sub(foundation::MMKey::TutorialUpdate, &countPadlockNews);
    // The untracked reply sets the starting point, so that in the tracked one only id 2 is new.
    contents("1", false);
    contents("1 2", true);
    EXPECT_EQ(padlockNews, 1);
    ContentsLogic::AfterStageClear(12, false);
    EXPECT_EQ(padlockNews, 1);
    foundation::MM::unsub(foundation::MMKey::TutorialUpdate, &countPadlockNews);
}

TEST_F(ContentsTest, TrackedUpdatesListWhatOpened) {
    contents("1", false);
    contents("1 2 4 99", true);
    // Id 1 was open already and 99 has no row, which leaves 2 and 4. Of these only Raid is marked
    // special, so FlyIsland is missing from the second list.
    EXPECT_EQ(ContentsDataSet::newOpenContentsList(), (std::vector<C>{C::Raid, C::FlyIsland}));
    EXPECT_EQ(ContentsDataSet::GetNewSpecialContentsOpenList(), (std::vector<C>{C::Raid}));
    // An untracked reply keeps the earlier result of two. The tracked one after it finds nothing
    // new and empties it.
    contents("1 2 4 99", false);
    EXPECT_EQ(ContentsDataSet::newOpenContentsList().size(), 2u);
    contents("1 2 4 99", true);
    EXPECT_TRUE(ContentsDataSet::newOpenContentsList().empty());
    // An empty reply is not read as an empty list: what was open stays open.
    ContentsDataSet::SetPlayerContents(Json(), true);
    EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(C::Raid));
}

TEST_F(ContentsTest, RelationshipRowsAndLockTexts) {
    // The range leaves out the old level and takes in the new one: from 3 to 6 crosses the rows at
    // 4 and 6, from 4 to 4 crosses none. A negative old level gives nothing, although both rows
    // lie above it.
    EXPECT_EQ(ContentsDataSet::GetNewlyUnlockedRelationshipContents(3, 6), (std::vector<C>{C::Collection, C::Pet}));
    EXPECT_TRUE(ContentsDataSet::GetNewlyUnlockedRelationshipContents(4, 4).empty());
    EXPECT_TRUE(ContentsDataSet::GetNewlyUnlockedRelationshipContents(-1, 6).empty());

    foundation::Locale::localeDataSet(
        "CONTENTS.CAPTAIN_LEVEL_LOCKED||Level {0}\nWORLDMAP.LOCK_MESSAGE||Stage {0}\nCONTENTS.GUIDE_LOCKED||Guide\n"
        "COMMON.UPDATE_NOTICE||Soon");
    // The lock text follows the row: a stage row fills in its value with a thousands separator, an
    // inactive row gives the update notice, and a content without a row gives an empty text.
    EXPECT_EQ(ContentsDataSet::GetLockToastMessage(C::Arena), "Stage 1,200");
    EXPECT_EQ(ContentsDataSet::GetLockToastMessage(C::Tower), "Soon");
    EXPECT_EQ(ContentsDataSet::GetLockToastMessage(C::Guild), "");
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":1,"level":3}})"));
    // FlyIsland asks for level 3, yet at level 3 the level text is still shown. It changes to the
    // guide text at level 4, once the level is above the value.
    EXPECT_EQ(ContentsDataSet::GetLockToastMessage(C::FlyIsland), "Level 3");
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":1,"level":4}})"));
    EXPECT_EQ(ContentsDataSet::GetLockToastMessage(C::FlyIsland), "Guide");
    EXPECT_EQ(ContentsDataSet::GetContentsName(C::PioneerBuff), "PioneerBuff");

    // A ship won by captain level names it with the same condition text as the first ships' rows.
    foundation::Locale::localeDataSet("CORVANE.ACQUIRE_CONDITION_1||Captain level {0}");
    CorvaneDataSet::initModel(Json::parse(R"({"corvane_model_set":{"corvane_model":[
        {"id":5,"acquire_type":"CaptainLevel","acquire_value":1500}]}})"));
    EXPECT_EQ(ContentsDataSet::GetCorvaneAcquireDesc(5), "Captain level 1,500");
    // The fixture does not reset the ship table, so a set without rows is loaded to keep ship 5
    // out of later tests.
    CorvaneDataSet::initModel(Json::parse(R"({"corvane_model_set":{}})"));
    EXPECT_EQ(ContentsDataSet::GetContentsName(C::LevelTower), "巅峰试炼");
}

// A button that asks for a content goes on when it is open or names none; a locked one shows its lock text.
TEST_F(ContentsTest, ALockedContentToastsItsLockText) {
    foundation::Locale::localeDataSet("WORLDMAP.LOCK_MESSAGE||Stage {0}");
    std::vector<std::string> toasts;
    // The replacement toast function captures nothing, so it reaches the local list through this
    // static pointer. The kept function is put back before the list goes out of scope.
    static std::vector<std::string>* seen;
    seen = &toasts;
    auto kept = ContentsDataSet::playToast;
    ContentsDataSet::playToast = [](const std::string& text) { seen->push_back(text); };
    // NONE passes without a toast, and so does Arena once open; the single text expected at the
    // end comes from the locked call between them.
    EXPECT_TRUE(ContentsDataSet::UnlockedOrToast(C::NONE));
    EXPECT_FALSE(ContentsDataSet::UnlockedOrToast(C::Arena));
    contents("1", false);
    EXPECT_TRUE(ContentsDataSet::UnlockedOrToast(C::Arena));
    ContentsDataSet::playToast = kept;
    EXPECT_EQ(toasts, std::vector<std::string>{"Stage 1,200"});
}

TEST_F(ContentsTest, VisitedMarksAndStoryLookups) {
    contents("7 8", false);
    EXPECT_TRUE(ContentsDataSet::IsExistContentsNotAccess());
    ContentsDataSet::UpdateWorldmapContentsAccess(C::CaptainAwakenBattle);
    EXPECT_FALSE(ContentsDataSet::IsExistContentsNotAccess());  // the promotion temple gives way to the sanctuary
    ContentsDataSet::UpdateWorldmapContentsAccess(C::Gacha);    // not a world-map content: ignored
    EXPECT_FALSE(ContentsDataSet::IsWorldmapContentsAccess(C::Gacha));

    EXPECT_TRUE(ContentsDataSet::IsTutorialStage(3));
    // The second tutorial row has stage 0, but 0 does not count as a tutorial stage.
    EXPECT_FALSE(ContentsDataSet::IsTutorialStage(0));
    // Stage 15 falls in the second range, 11 to 30.
    EXPECT_EQ(ContentsDataSet::GetTutorialStageModel(15)->id, 2);
    EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(1));
    // 10001 is in the reply's cutscene list. 10002 has neither a row nor a mention there, and 1
    // has a row but is not in the list.
    EXPECT_TRUE(ContentsDataSet::CanReplayCutscene(10001));
    EXPECT_FALSE(ContentsDataSet::CanReplayCutscene(10002));
    EXPECT_FALSE(ContentsDataSet::CanReplayCutscene(1));
    EXPECT_EQ(ContentsDataSet::GetExternalSourceDic(1).at("chinesesimplified"), "https://example.invalid/help");
    EXPECT_TRUE(ContentsDataSet::GetExternalSourceDic(2).empty());
    ContentsDataSet::SetServerToday("SUNDAY");
    // Days count from Sunday as 0, which makes the TUESDAY of the world map test a 2.
    EXPECT_EQ(ContentsDataSet::today(), 0);
}

}  // namespace

// Four tickets are stored first, so the 0 at the end shows that a reply without a soul dungeon
// part clears the old state. The accessor must still return something that can be read, not null.
TEST_F(ContentsTest, AWorldMapPageWithoutASoulDungeonStateLeavesNone) {
    ContentsLogic::reset();
    SoulDungeonDataSet::setPlayerSoulDungeon(Json::parse(R"({"ticket_count":4})"));
    foundation::Response reply;
    reply.json = Json::parse(R"({"today":"TUESDAY"})");
    ContentsLogic::afterWorldmapPage(reply);
    EXPECT_EQ(ContentsDataSet::today(), 2);
    EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->ticket_count, 0) << "the servers hold no such state now";
}

}  // namespace contents_test
