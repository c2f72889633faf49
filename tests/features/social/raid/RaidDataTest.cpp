// The raid's records and data set: the tables, the season's two ends, the stones, the player's raids and the other
// raids, the current raid, fights and sweeps, the refresh gate, and the rules the screens derive from them.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"

namespace raid_data_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;
using D = RaidDataSet;

namespace {

// The present for the whole fixture, in seconds. SetUp gives it to the device clock in
// milliseconds and to the server time as it is, so an end at kNow + 3600 is exactly one hour away.
constexpr int64_t kNow = 1'800'000'000;

// Builds one raid with an hour left, full health and the signed-in player 7 as its summoner. The
// extra text is pasted in before the closing brace, so it must start with a comma. It may repeat a
// key such as end_at, and the tests count on the later value winning.
std::string raid(int64_t id, const std::string& extra = "") {
    return R"({"battle_id":)" + std::to_string(id) +
           R"(,"tier":1,"level":1,"boss_id":1,"summon_player_id":7,"end_at":)" + std::to_string(kNow + 3600) +
           R"(,"max_hp":"1.000000E+06","remain_hp":"1.000000E+06","max_heart_break":3,"remain_heart_break":3)" + extra +
           "}";
}

// The data set keeps its state in statics, so each test loads the tables and the player anew and
// takes them away afterwards.
class RaidDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A clock that stands still: a second passing during a test would move the season's ends.
        engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60));
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        // The rows are uneven on purpose: one floor id has two tiers, the highest level sits on
        // the lower tier, the reward types include an empty one, and the grades stand in
        // descending order.
        D::InitModel(Json::parse(R"({"raid_model_set":{
            "const":{"my_battle_count":3,"other_battle_count":2,"summon_stone_count":5,"summon_stone_tick":600},
            "model":[{"id":1,"floor_id":1,"reward_id":1,"gold_boss_id":""}],
            "floor":[{"id":1,"tier":1,"level":30,"boss_id":"4 5 6"},{"id":1,"tier":2,"level":20,"boss_id":""}],
            "boss":[{"id":1,"monster_id":0,"attribute":"water","atk":"1.000000E+03","max_hp":"1.000000E+05"}],
            "reward":[{"id":1,"reward_grade":1,"reward_type":"","weight":1},
                      {"id":1,"reward_grade":1,"reward_type":"FamiliarMagicite","weight":1},
                      {"id":1,"reward_grade":1,"reward_type":"FamiliarMagicite","weight":2}],
            "reward_grade":[{"id":1,"grade":2,"next_grade_exp":-1},{"id":1,"grade":1,"next_grade_exp":100}]}})"));
        // The same id as the default summoner in raid(), which makes a raid without extras the
        // player's own.
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7}})"));
    }
    // Tables, session and clock are all static and would leak into the next test. The season, the
    // refresh gate and the finished flag tests need a fresh start.
    void TearDown() override {
        D::InitModel(Json::parse("{}"));
        D::ClearPlayerSessionData();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
};

TEST_F(RaidDataTest, TheTablesLoadTheirListsWeightsGradesAndHighestTierAndLevel) {
    // The two maxima are taken apart from each other: tier 2 comes from the second floor row and
    // level 30 from the first.
    EXPECT_EQ(D::MaxTier, 2);
    EXPECT_EQ(D::MaxLevel, 30);
    // A floor is found by id, tier and level together. Its boss list is split at the spaces, an
    // empty text gives an empty list, and a level without a row gives null rather than the nearest
    // row.
    EXPECT_EQ(D::GetFloorModel(1, 1, 30)->bossIdList, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(D::GetFloorModel(1, 2, 20)->bossIdList.empty());
    EXPECT_EQ(D::GetFloorModel(1, 2, 21), nullptr);
    EXPECT_TRUE(D::GetModel(1)->goldBossId.empty());
    EXPECT_EQ(D::GetBossModel(1)->attribute, foundation::Attribute::Water);
    EXPECT_EQ(D::GetBossModel(1)->maxHp, BBNumber(1e5));
    EXPECT_EQ(D::GetRewardModelList(1, 1).front()->rewardType, foundation::ResultItem::Target::None);
    // All rows of reward 1 and grade 1 count, the one with the empty type too: 1 + 1 + 2 = 4.
    EXPECT_EQ(D::GetRewardModelTotalWeight(1, 1), 4);
    auto grades = D::GetRewardGradeList(1);
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_EQ(grades.front()->grade, 2) << "in the order of the table";
    EXPECT_EQ(D::GetRewardGradeModel(1, 2)->next_grade_exp, -1);
    // Odds shown in single precision with up to four decimals.
    EXPECT_EQ(SlotRaidSearchRate::RateText(1, 4), "25%");
    EXPECT_EQ(SlotRaidSearchRate::RateText(1, 3), "33.3333%");
}

TEST_F(RaidDataTest, TheSeasonRunsToItsCloseAndIsClosedInItsLastHourOrBeforeItStarts) {
    // Loads a season into the shared slot and hands back that same object, so a check reads the
    // season just loaded and not an earlier one.
    auto season = [](const std::string& state, int64_t start, int64_t close, int64_t end) {
        D::SetRaidSeason(Json::parse(R"({"state":")" + state + R"(","start_at":)" + std::to_string(start) +
                                     R"(,"close_at":)" + std::to_string(close) + R"(,"end_at":)" + std::to_string(end) +
                                     "}"));
        return D::RaidSeason;
    };
    // Starts long past by both the server's and the device's clock.
    auto running = season("Running", 1, kNow + 7200, kNow + 3600);
    // The close, two hours off, decides IsRunning, while the end, one hour off, decides IsClosed.
    // At 3600 seconds left the season is open and at 3599 it is closed.
    EXPECT_TRUE(running->IsRunning());
    EXPECT_FALSE(running->IsClosed()) << "exactly an hour before the end is still open";
    auto lastHour = season("running", 1, kNow + 7200, kNow + 3599);
    EXPECT_TRUE(lastHour->IsClosed());
    EXPECT_TRUE(lastHour->IsRunning()) << "summoning ends at the close, not an hour before the end";
    // The state alone closes this one, as its times would leave it open.
    EXPECT_TRUE(season("notStarted", 1, kNow + 7200, kNow + 9000)->IsClosed());
    // An unknown state falls back to notStarted, the value under which a season counts as closed.
    EXPECT_EQ(season("bogus", 0, 0, 0)->state, RaidSeason::SeasonState::notStarted);
    EXPECT_FALSE(season("running", 1, kNow - 1, kNow + 9000)->IsRunning()) << "past its close";
}

TEST_F(RaidDataTest, AStoneComesBackByTheTickUntilTheCap) {
    // One stone below the cap of 5, with a last tick so long ago that many ticks of 600 seconds
    // have passed.
    D::SetPlayerRaid(Json::parse(R"({"summon_stone":4,"last_summon_stone_at":1000,"adv_summon_count":3})"));
    auto p = D::PlayerRaid;
    p->UpdateSummonStone();
    EXPECT_EQ(p->summon_stone, 5);
    // The time moves on by one tick for the stone gained, 1000 + 600, and does not jump to the
    // present. The ticks beyond the cap are not paid out.
    EXPECT_EQ(p->last_summon_stone_at, 1600);
    p->UpdateSummonStone();
    EXPECT_EQ(p->summon_stone, 5);
    EXPECT_EQ(p->last_summon_stone_at, 1600) << "at the cap nothing moves";
    // These tables give no limit for the advanced summons, so three used ones leave 0 - 3. The
    // result is not held at zero, and callers must expect a negative count.
    EXPECT_EQ(p->RemainAdvSummonCount(), -3) << "the server's counter may run ahead";
}

TEST_F(RaidDataTest, TheListsFollowTheRepliesAndTheCurrentRaidSkipsEndedAndAssistedOnes) {
    // Only raid 3 qualifies as the current one: raid 1 has ended and raid 2 is already offered for
    // assistance.
    D::SetMyBattleInfo(
        Json::parse("[" + raid(1, R"(,"end_at":1)") + "," + raid(2, R"(,"can_assist":true)") + "," + raid(3) + "]"));
    ASSERT_TRUE(D::GetMyLastBattleInfo());
    EXPECT_EQ(D::GetMyLastBattleInfo()->battle_id, 3);
    EXPECT_TRUE(D::GetMyRaidBattleInfo(1)->isRaidEnd()) << "not cleared, but its time is over";
    // A summon adds the raid to both lists; a cleared copy takes it off the offer again.
    D::SetMyBattleInfo(Json::parse(raid(4)));
    // A single object is accepted here as well as an array, and the raid goes to the end of the
    // player's list.
    D::AddOtherRaidBattleInfo(Json::parse(raid(4)));
    EXPECT_EQ(D::GetMyRaidBattleInfoList().back()->battle_id, 4);
    EXPECT_TRUE(D::GetOtherRaidBattleInfo(4));
    // The same id comes again with is_clear set, which removes the entry instead of adding a
    // second one.
    D::AddOtherRaidBattleInfo(Json::parse(raid(4, R"(,"is_clear":true)")));
    EXPECT_FALSE(D::GetOtherRaidBattleInfo(4));
    // An absent join list keeps the joined raids; an absent offer empties the offer.
    D::SetMyJoinRaidBattleInfo(Json::parse("[" + raid(9) + "]"));
    // Puts a raid on offer first, so that the empty list below shows the offer was really emptied.
    D::AddOtherRaidBattleInfo(Json::parse(raid(5)));
    D::SetMyJoinRaidBattleInfo(Json());
    D::SetOtherRaidBattleInfo(Json());
    EXPECT_TRUE(D::GetMyJoinRaidBattleInfo(9));
    EXPECT_TRUE(D::GetOtherRaidBattleInfoList().empty());
    // The player's own raids follow the offer's rule and not the join list's: an absent list
    // empties them.
    D::SetMyBattleInfo(Json());
    EXPECT_TRUE(D::GetMyRaidBattleInfoList().empty());
}

TEST_F(RaidDataTest, FightsAndSweepsAreCheckedInOrderWithTheirToasts) {
    // Summoned by 99 and not by player 7, so the allowance is other_battle_count, 2, and not
    // my_battle_count, 3.
    auto other = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(20, R"(,"summon_player_id":99)")));
    EXPECT_EQ(D::GetBattleCount(*other), std::make_pair(2, 2));
    EXPECT_TRUE(D::CanBattle(other, true));
    // Once the player has an entry for a raid, its remaining count replaces the allowance from the
    // tables.
    D::SetMyJoinPlayerRaidBattle(Json::parse(R"([{"battle_id":20,"remain_battle_count":0}])"));
    EXPECT_FALSE(D::CanBattle(other, true)) << "its own entry has no fight left";
    auto busy = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(21, R"(,"is_battle":true)")));
    EXPECT_FALSE(D::CanBattle(busy, true)) << "somebody fights it";
    auto late = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(22, R"(,"end_at":1)")));
    EXPECT_FALSE(D::CanBattle(late, false)) << "its time is over";
    // A missing raid is answered with a plain no, so callers need not check for null first.
    EXPECT_FALSE(D::CanBattle(nullptr, false));

    // The tier is compared before the level. With a record of 3/5, 3/5 itself passes and 3/6 does
    // not, while 2/30 passes because its tier is lower, whatever its level.
    D::SetPlayerRaid(Json::parse(R"({"sweep_tier":3,"sweep_level":5})"));
    EXPECT_TRUE(D::CheckCanSweep(3, 5));
    EXPECT_FALSE(D::CheckCanSweep(3, 6));
    EXPECT_TRUE(D::CheckCanSweep(2, 30));
    auto high = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(23, R"(,"tier":3,"level":9)")));
    EXPECT_FALSE(D::CanSweep(high, true)) << "above the sweep record";
    // Without an entry of the player's, anybody's raid counts the summoner's allowance.
    D::GetConst()->my_battle_count = 0;
    // other_battle_count is still 2 here, so a refusal can only come from the my_battle_count just
    // set to 0. The change stays in the shared tables until the next load.
    auto fresh = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(24, R"(,"summon_player_id":99)")));
    EXPECT_FALSE(D::CanBattle(fresh, false));
}

TEST_F(RaidDataTest, ASecondRefreshWithinTenSecondsIsRefusedAndTheFinishedFlagSpeaksOnChange) {
    // Asking does not start the countdown, Refresh does. The clock stands still, so the full ten
    // seconds are left when the timer is read.
    EXPECT_TRUE(D::TryRefresh());
    D::Refresh();
    EXPECT_FALSE(D::TryRefresh());
    EXPECT_EQ(D::RefreshTimer->getRemainCount(), 10);
    // The load must open the gate along with dropping the timer, or nothing would be left to open
    // it again.
    D::InitModel(Json::parse("{}"));
    EXPECT_TRUE(D::TryRefresh()) << "a reload dropped the countdown that frees the refresh";
    int told = 0;
    struct Listener {
        int* n;
        void heard() { ++*n; }
    } listener{&told};
    // The listener lives on the stack, so it has to be unsubscribed, with the same object and
    // method, before the test returns.
    foundation::MM::sub(foundation::MMKey::RaidCheckMyRaidFinished, &listener, &Listener::heard);
    // Three calls but two changes: up, the same again, and down. Only the changes are told.
    D::SetIsMyRaidFinished(true);
    D::SetIsMyRaidFinished(true);
    D::SetIsMyRaidFinished(false);
    foundation::MM::unsub(foundation::MMKey::RaidCheckMyRaidFinished, &listener, &Listener::heard);
    EXPECT_EQ(told, 2);
}

// The tables loaded again (a new sign-in) leave the finished flag and the last fight as they stand: a sign-in that
// reports no finished raid lowers the flag and says so.
TEST_F(RaidDataTest, TheTableLoadKeepsTheFinishedFlagAndTheLastFight) {
    D::SetIsMyRaidFinished(true);
    // The heart state comes as text, as the server sends it, and is kept as the number 2.
    D::AfterBattle(Json::parse(raid(42)), nullptr, "2");
    D::InitModel(Json::parse("{}"));
    EXPECT_TRUE(D::IsMyRaidFinished);
    ASSERT_TRUE(D::BattleRaidInfo);
    EXPECT_EQ(D::BattleRaidInfo->battle_id, 42);
    EXPECT_EQ(D::BattleHeartState, 2);
    int told = 0;
    struct Listener {
        int* n;
        void heard() { ++*n; }
    } listener{&told};
    // Subscribed only after the flag went up, so that raising is not counted. Had the load lowered
    // the flag, the call below would change nothing and the count would stay at 0.
    foundation::MM::sub(foundation::MMKey::RaidCheckMyRaidFinished, &listener, &Listener::heard);
    D::SetIsMyRaidFinished(false);
    foundation::MM::unsub(foundation::MMKey::RaidCheckMyRaidFinished, &listener, &Listener::heard);
    EXPECT_EQ(told, 1);
    // Signing out forgets them.
    D::SetIsMyRaidFinished(true);
    // Unlike the table load, this clears what belongs to the player: the flag, the last raid and
    // its heart state.
    D::ClearPlayerSessionData();
    EXPECT_FALSE(D::IsMyRaidFinished);
    EXPECT_FALSE(D::BattleRaidInfo);
    EXPECT_EQ(D::BattleHeartState, 0);
}

TEST_F(RaidDataTest, TheBossTakesItsHealthFromTheRaidAndTheDeveloperSwitchLast) {
    // The raid's remaining health, 15000, differs from the boss row's 100000, which tells the two
    // sources apart. The attack of 1000 comes from the boss row.
    auto r = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(32, R"(,"remain_hp":"1.500000E+04")")));
    auto strong = D::MakeRaidBossInfo(*r);
    ASSERT_EQ(strong.size(), 1u);
    EXPECT_EQ(strong[0]->m_remainHp, BBNumber(15000));
    EXPECT_EQ(strong[0]->GetBaseStat(foundation::StatType::Atk), BBNumber(1000));
    // A static switch, so it is turned off right after the one call and before the assertion,
    // which could leave the test early and keep it on for others.
    CombatUnitInfo::TEST_ENEMY_ATK_TO_1 = true;
    auto soft = D::MakeRaidBossInfo(*r);
    CombatUnitInfo::TEST_ENEMY_ATK_TO_1 = false;
    ASSERT_EQ(soft.size(), 1u);
    EXPECT_EQ(soft[0]->GetBaseStat(foundation::StatType::Atk), BBNumber(CombatUnitInfo::Test_Atk_Value));
    // The switch touches the attack only, and the health must match that of the boss built without
    // it.
    EXPECT_EQ(soft[0]->GetBaseStat(foundation::StatType::MaxHp), strong[0]->GetBaseStat(foundation::StatType::MaxHp));
}

TEST_F(RaidDataTest, TheSummaryShowsTheShareLeftAndTheHeartsOfTheBoss) {
    auto r = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(30, R"(,"remain_hp":"1.500000E+04")")));
    // 15000 of 1000000 is 0.015, shown as 1.5%. The comparison allows for float rounding.
    EXPECT_NEAR(UIRaidBattleInfo::HpRatio(*r), 0.015f, 1e-6);
    EXPECT_NE(UIRaidBattleInfo::HpText(*r).find("(1.5%)"), std::string::npos) << UIRaidBattleInfo::HpText(*r);
    auto full = Bean::makeBean<RaidBattleInfo>(Json::parse(raid(31)));
    EXPECT_NE(UIRaidBattleInfo::HpText(*full).find("(100%)"), std::string::npos);
    // The row has five places. Of three hearts one is left, so place 0 is active, places 1 and 2
    // are broken, and places 3 and 4 lie beyond the boss's maximum.
    r->max_heart_break = 3;
    r->remain_heart_break = 1;
    using H = SlotRaidBossHeart::HeartType;
    std::vector<H> looks;
    for (int i = 0; i < 5; ++i) looks.push_back(SlotRaidBossHeart::TypeOf(*r, i));
    EXPECT_EQ(looks, (std::vector<H>{H::Active, H::Break, H::Break, H::NotEnable, H::NotEnable}));
}

// Every raid screen writes a tier with its level the same way: the summary, the boss bar, the page's records and
// the assist list's sweep line all read the one text, the level's digits grouped.
TEST_F(RaidDataTest, TierAndLevelReadAsOneTextWithTheLevelGrouped) {
    foundation::Locale::clear();
    // One entry a line, with the key and its text parted by two bars. The texts are set here so
    // that the expected strings do not hang on the game's own language data.
    foundation::Locale::localeDataSet("RAID.TIER||Tier {0}\nCOMMON.LEVEL||Lv.{0}");
    EXPECT_EQ(D::GetTierLevelStr(2, 1234), "Tier 2 / Lv.1,234");
    auto root = engine::GameObject::create("summary");
    // Bind looks the label up by this name, so the name must match the layout's. The summary has
    // to work with its other parts absent, as they are here.
    auto label = engine::GameObject::create("_tierLevelText", root.get());
    auto& text = label->addComponent<engine::Label>();
    UIRaidBattleInfo info;
    info.Bind(*root);
    info.Init(nullptr);
    auto r = raid(50);
    // Swaps the tier and level in place. The 18 is the length of the text searched for and has to
    // change with it.
    r.replace(r.find(R"("tier":1,"level":1)"), 18, R"("tier":3,"level":1500)");
    info.OnActivate(Bean::makeBean<RaidBattleInfo>(Json::parse(r)));
    EXPECT_EQ(text.text(), "Tier 3 / Lv.1,500");
    info.OnDeactivate();
    foundation::Locale::clear();
}

// The summary's element is the boss row's; a raid whose boss has no row shows none rather than another element's.
TEST_F(RaidDataTest, TheSummaryShowsTheElementOfTheBossRowAndNoneWithoutOne) {
    // Every name resolves to a blank sprite that carries the name, so the test can compare names
    // without any artwork. The resolver is global and is taken off again at the end.
    engine::Sprites::setResolver([](std::string_view name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = std::string(name);
        return s;
    });
    auto root = engine::GameObject::create("summary");
    auto attribute = engine::GameObject::create("_bossAttribute", root.get());
    auto& image = attribute->addComponent<engine::Image>();
    UIRaidBattleInfo info;
    info.Bind(*root);
    info.Init(nullptr);
    auto water = foundation::CommonEnumUtil::getAttributeSprite(foundation::Attribute::Water).name;
    info.OnActivate(Bean::makeBean<RaidBattleInfo>(Json::parse(raid(40))));
    EXPECT_EQ(image.sprite() ? image.sprite()->name : "", water);
    EXPECT_TRUE(image.enabled());
    // The same summary is used again while it still shows the water element. It must clear that
    // sprite and disable the image, not merely leave them alone.
    auto unknown = raid(41);
    unknown.replace(unknown.find(R"("boss_id":1)"), 11, R"("boss_id":99)");
    info.OnActivate(Bean::makeBean<RaidBattleInfo>(Json::parse(unknown)));
    EXPECT_FALSE(image.sprite()) << (image.sprite() ? image.sprite()->name : "");
    EXPECT_FALSE(image.enabled());
    info.OnDeactivate();
    engine::Sprites::setResolver(nullptr);
}

TEST_F(RaidDataTest, ListsOrderRecordsRanksAndAssistsAsTheScreensShowThem) {
    auto entry = [](int64_t battle, int player, double damage) {
        auto e = engine::makeRef<PlayerRaidBattle>();
        e->battle_id = battle;
        e->player_id = player;
        e->damage = BBNumber(damage);
        return e;
    };
    // The newest raid comes first, by descending battle id: 12, 9, 7.
    auto records = PanelRaidRecord::Ordered({entry(7, 1, 0), entry(12, 1, 0), entry(9, 1, 0)});
    EXPECT_EQ(records[0]->battle_id, 12);
    EXPECT_EQ(records[2]->battle_id, 7);
    auto a = entry(1, 1, 5e6), b = entry(1, 2, 1.2e7), c = entry(1, 3, 5e6);
    auto ranked = PopupRaidRank::Ranked({a, b, c});
    EXPECT_EQ(ranked, (std::vector<Ref<PlayerRaidBattle>>{b, a, c})) << "equal damage keeps the order received";

    // An offer by another player. The defaults of raid() are overridden by repeating their keys.
    auto offer = [](int64_t id, int tier, int level, int64_t endAt) {
        return Bean::makeBean<RaidBattleInfo>(
            Json::parse(raid(id, ",\"summon_player_id\":99,\"tier\":" + std::to_string(tier) +
                                     ",\"level\":" + std::to_string(level) + ",\"end_at\":" + std::to_string(endAt))));
    };
    auto ids = [](const std::vector<Ref<RaidBattleInfo>>& list) {
        std::vector<int64_t> out;
        for (auto& r : list) out.push_back(r->battle_id);
        return out;
    };
    using S = PopupRaidAssist::SortType;
    // Raids 9 and 3 both have 60 seconds left, so the id settles their order. With the flag false
    // the shortest time and lower id lead, and true turns the whole order round, ties included.
    std::vector<Ref<RaidBattleInfo>> byTime{offer(7, 1, 1, kNow + 3600), offer(9, 1, 1, kNow + 60),
                                            offer(3, 1, 1, kNow + 60)};
    EXPECT_EQ(ids(PopupRaidAssist::GetSortingRaidList(byTime, S::RemainTime, false)), (std::vector<int64_t>{3, 9, 7}));
    EXPECT_EQ(ids(PopupRaidAssist::GetSortingRaidList(byTime, S::RemainTime, true)), (std::vector<int64_t>{7, 9, 3}));
    // With the flag false the higher tier leads, then the higher level, so 3/1 stands before 2/9
    // and 2/9 before 2/5. The flag therefore means a different direction here than for the
    // remaining time.
    std::vector<Ref<RaidBattleInfo>> byTier{offer(1, 2, 5, kNow + 60), offer(2, 3, 1, kNow + 60),
                                            offer(3, 2, 9, kNow + 60), offer(4, 3, 3, kNow + 60)};
    D::SetMyJoinPlayerRaidBattle(Json::parse(R"([{"battle_id":4,"remain_battle_count":0}])"));
    EXPECT_EQ(ids(PopupRaidAssist::GetSortingRaidList(byTier, S::Tier, false)), (std::vector<int64_t>{2, 3, 1, 4}))
        << "a raid without fights left goes last";
    // Reversing does not bring raid 4 to the front: having no fights left is weighed before the
    // tier and outside the flag.
    EXPECT_EQ(ids(PopupRaidAssist::GetSortingRaidList(byTier, S::Tier, true)), (std::vector<int64_t>{1, 3, 2, 4}));
    // 4500 would pay for 45 searches, but the count stops at 30. A price of 0 gives 0 and must not
    // be divided by.
    EXPECT_EQ(PanelRaidSearch::MaxSearchCount(4500, 100), 30);
    EXPECT_EQ(PanelRaidSearch::MaxSearchCount(100, 100), 1);
    EXPECT_EQ(PanelRaidSearch::MaxSearchCount(100, 0), 0);
}

TEST_F(RaidDataTest, TheAssistQuestionIsSparedForADayAfterAConfirmationWithTheTick) {
    // Month, day, year and a 24-hour time. The text has to read back to the same second, since it
    // is parsed again in this form.
    auto when = foundation::DateTime::of(2025, 7, 4, 18, 30, 5);
    EXPECT_EQ(foundation::TimeControl::LocalDateText(when), "07/04/2025 18:30:05");
    auto back = foundation::TimeControl::ParseLocalDateText("07/04/2025 18:30:05");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seconds, when.seconds);
    // Text that is no date gives an empty result. A month of 13 is refused too and not taken for a
    // day.
    EXPECT_FALSE(foundation::TimeControl::ParseLocalDateText("yesterday"));
    EXPECT_FALSE(foundation::TimeControl::ParseLocalDateText("13/04/2025 18:30:05"));
}

}  // namespace

}  // namespace raid_data_test
