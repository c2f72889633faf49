// The raid with real taps: the world map's stones, two fights against the veteran's current raid until its own
// fights are spent and it opens to others, a new summon, the player's raids collected one by one and all at once,
// assists by sweep past the day's rewarded ones, the searches, the records and the rewards; a restart keeps it all.
#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "features/social/raid/screens/RaidSummon.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace raid_journey {

using namespace features;
using namespace testing_support;
using D = RaidDataSet;

namespace {

std::string raidText(Driver& driver, const std::string& name, int nth = 0) {
    auto* o = driver.find(name, nth);
    auto* label = o ? o->getComponent<engine::Label>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
}

bool openWorldmap(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    if (!driver.tap("_worldmapBtn").ok || !driver.until("Worldmap").ok) {
        *why = "the world map did not open";
        return false;
    }
    driver.wait(1);
    return true;
}

bool enterRaid(Driver& driver, std::string* why) {
    auto tap = driver.tap("_raid/_btn");
    if (!tap.ok || !driver.until("Raid").ok) {
        *why = "the raid did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

int stones() { return D::PlayerRaid ? D::PlayerRaid->summon_stone : -1; }

/// A fight of the current raid to its result (the boss outlasts the time), then back to the page.
void fightToResult(Driver& driver, int64_t battleId, const BBNumber& hpBefore) {
    ASSERT_TAP(driver.tap("_battleBtn"));
    ASSERT_TRUE(driver.until("BossMain_Raid", 60).ok);
    auto* bar = UIManager::get<UIBossMain_Raid>(UI::Type::BossMain_Raid);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->m_bossLevelTxt->plainText().find("/"), std::string::npos) << "tier and level";
    ASSERT_TRUE(driver.until("BattleResultRaid", 240).ok);
    driver.wait(1);
    auto raid = D::BattleRaidInfo;
    ASSERT_TRUE(raid);
    EXPECT_EQ(raid->battle_id, battleId);
    auto* result = UIManager::get<PopupBattleResultRaid>(UI::Type::BattleResultRaid);
    ASSERT_NE(result, nullptr);
    // A fight that breaks one of the boss's hearts (a strong party's may, and the health then counts from the next
    // heart) says so in place of the health left; any other shows the health the server kept, less than before.
    int state = D::BattleHeartState;
    if (state == 1 || state == 2) {
        EXPECT_EQ(result->_hpText->plainText(), "0 (0%)");
        EXPECT_NE(result->_stateText->plainText().find(foundation::Locale::get(
                      state == 1 ? "RAID.BATTLE_END_HEART_BREAKER" : "RAID.BATTLE_END_FINISH_ATTACKER")),
                  std::string::npos)
            << result->_stateText->plainText();
    } else {
        EXPECT_LT(raid->remainHp, hpBefore) << "the fight took some of the boss's health";
        EXPECT_EQ(result->_hpText->plainText(), UIRaidBattleInfo::HpText(*raid)) << "the server's health and share";
    }
    EXPECT_TRUE(result->_raidPointSlot->gameObject().activeSelf()) << "the raid points of the fight";
    ASSERT_TAP(driver.tap("_confirm"));
    ASSERT_TRUE(driver.until("Raid", 30).ok);
    driver.wait(1.5);
}

}  // namespace

TEST(RaidJourney, FightsSummonsCollectionsAssistsAndSearchesSurviveARestart) {
    TempFolder dir("raid-journey");
    auto options = veteranAtTitleIn(dir.path());
    int stonesAfter = 0, pointsAfter = 0;
    int64_t newRaid = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openWorldmap(driver, &why)) << why;
        EXPECT_EQ(raidText(driver, "_raid/_ticketText"), "2 / 5");
        ASSERT_TRUE(enterRaid(driver, &why)) << why;
        auto* page = UIManager::get<PageRaid>(UI::Type::Raid);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_panelSummon->_summonStoneText->plainText(), "2 / 5");
        EXPECT_FALSE(page->_panelSummon->_summonStoneTimeText->plainText().empty()) << "the next stone counts down";
        EXPECT_TRUE(page->_panelSummon->_myListReddot->activeSelf()) << "two raids wait to be collected";
        EXPECT_TRUE(page->_panelSummon->_assistReddot->activeSelf());
        auto current = D::GetMyLastBattleInfo();
        ASSERT_TRUE(current);
        EXPECT_EQ(page->_panelSummon->_battleCountText->plainText(),
                  foundation::Locale::getValue("RAID.BATTLE_COUNT", "2", "3"));

        // Two fights spend the summoner's fights; the raid opens to others and the guide tells so once.
        fightToResult(driver, current->battle_id, current->remainHp);
        page = UIManager::get<PageRaid>(UI::Type::Raid);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_panelSummon->_battleCountText->plainText(),
                  foundation::Locale::getValue("RAID.BATTLE_COUNT", "1", "3"))
            << "one fight less";
        fightToResult(driver, current->battle_id, D::GetMyRaidBattleInfo(current->battle_id)->remainHp);
        ASSERT_TRUE(driver.until("RaidAssistGuide", 10).ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidAssistGuide", "_notShowTodayToggle"));
        ASSERT_TAP(tapOnScreen(driver, "RaidAssistGuide", "_closeBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(D::GetMyLastBattleInfo()) << "a raid open to others is no longer the current one";

        // A new boss at the remembered choice, with a stone.
        page = UIManager::get<PageRaid>(UI::Type::Raid);
        ASSERT_TRUE(page->_panelSummon->_summonObj->activeSelf());
        int before = stones();
        ASSERT_TAP(driver.tap("_summonBtn"));
        ASSERT_TRUE(driver.until("RaidLevel").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidLevel", "_prevLevelBtn"));
        ASSERT_TAP(tapOnScreen(driver, "RaidLevel", "_summonBtn"));
        driver.wait(1.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RaidLevel));
        EXPECT_EQ(stones(), before - 1);
        ASSERT_TRUE(D::GetMyLastBattleInfo());
        newRaid = D::GetMyLastBattleInfo()->battle_id;
        EXPECT_EQ(D::GetMyLastBattleInfo()->level, 11) << "one below the best";
        EXPECT_TRUE(page->_panelSummon->_battleObj->activeSelf());

        // The player's raids: the cleared one collected, its ranking, then the rest at once.
        ASSERT_TAP(driver.tap("_myListBtn"));
        ASSERT_TRUE(driver.until("RaidSummonList").ok);
        driver.wait(1);
        auto* list = UIManager::get<PopupRaidSummonList>(UI::Type::RaidSummonList);
        ASSERT_NE(list, nullptr);
        // Each raid's state (running, ended, gold boss) reads inside that raid's summary, not between two of them.
        int tags = 0;
        for (auto* slot : list->gameObject().getComponentsInChildren<SlotRaidSummonList>()) {
            auto* thumb = slot->gameObject().findDeep("_bossThumb");
            auto* card = thumb && thumb->parent() ? thumb->parent()->parent() : nullptr;
            ASSERT_TRUE(card && card->getComponent<engine::RectTransform>());
            auto inside = card->getComponent<engine::RectTransform>()->worldRect();
            for (const char* tag : {"_goldText", "_runningText", "_endedText"}) {
                auto* o = slot->gameObject().findDeep(tag);
                if (!o || !o->activeInHierarchy()) continue;
                ++tags;
                auto at = o->getComponent<engine::RectTransform>()->worldRect();
                EXPECT_TRUE(at.x >= inside.x - 1 && at.xMax() <= inside.xMax() + 1 && at.y >= inside.y - 1 &&
                            at.yMax() <= inside.yMax() + 1)
                    << tag << " at " << at.x << "," << at.y << " lies outside its raid's summary at " << inside.x << ","
                    << inside.y << " " << inside.w << "x" << inside.h;
            }
        }
        EXPECT_GT(tags, 0);
        int cleared = nthWhere<SlotRaidSummonList>(
            driver, "_thisBtn", [](SlotRaidSummonList& s) { return s._raidBattleInfo && s._raidBattleInfo->is_clear; });
        ASSERT_GE(cleared, 0);
        ASSERT_TAP(driver.tap("_thisBtn", cleared));
        driver.wait(0.5);
        ASSERT_TRUE(list->_calculateBtn->gameObject().activeSelf()) << "an ended raid can be collected";
        ASSERT_TAP(driver.tap("_rankingBtn"));
        ASSERT_TRUE(driver.until("RaidRank").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidRank", "_closeBtn"));
        driver.wait(0.5);
        ASSERT_TAP(driver.tap("_calculateBtn"));
        ASSERT_TRUE(driver.until("RaidCalculateResult").ok);
        driver.wait(0.5);
        auto* collected = UIManager::get<PopupRaidCalculateResult>(UI::Type::RaidCalculateResult);
        ASSERT_NE(collected, nullptr);
        EXPECT_EQ(collected->_titleText->plainText(), foundation::Locale::get("RAID.CLEAR"));
        ASSERT_TAP(tapOnScreen(driver, "RaidCalculateResult", "_closeBtn"));
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidSummonList", "_calculateAllBtn"));
        ASSERT_TRUE(driver.until("RaidCalculateAllResult").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidCalculateAllResult", "_closeBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(D::IsMyRaidFinished);
        ASSERT_TAP(tapOnScreen(driver, "RaidSummonList", "_closeBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(page->_panelSummon->_myListReddot->activeSelf()) << "nothing waits to be collected";

        // Assists: the order by tier, a sweep that pays, then one past the day's rewarded ones after the question.
        ASSERT_TAP(driver.tap("_assistBtn"));
        ASSERT_TRUE(driver.until("RaidAssist").ok);
        driver.wait(1);
        ASSERT_TAP(tapOnScreen(driver, "RaidAssist", "_sortBtn"));
        ASSERT_TRUE(driver.until("RaidSortingOption").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidSortingOption", "_tierToggle"));
        ASSERT_TAP(tapOnScreen(driver, "RaidSortingOption", "_confirmBtn"));
        driver.wait(0.5);
        auto* assist = UIManager::get<PopupRaidAssist>(UI::Type::RaidAssist);
        ASSERT_NE(assist, nullptr);
        EXPECT_EQ(assist->_sortType, PopupRaidAssist::SortType::Tier);
        auto sweepable = [](SlotRaidAssist& s) {
            return s._raidBattleInfo && !s._raidBattleInfo->is_battle &&
                   RaidDataSet::CheckCanSweep(*s._raidBattleInfo) &&
                   RaidDataSet::GetBattleCount(*s._raidBattleInfo).second > 0;
        };
        int row = nthWhere<SlotRaidAssist>(driver, "_thisBtn", sweepable);
        ASSERT_GE(row, 0);
        ASSERT_TAP(driver.tap("_thisBtn", row));
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidAssist", "_rankingBtn"));
        ASSERT_TRUE(driver.until("RaidRank").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidRank", "_closeBtn"));
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidAssist", "_sweepBtn"));
        ASSERT_TRUE(driver.until("RewardList").ok) << "the fifth assist of the day pays";
        driver.wait(0.5);
        driver.back();
        driver.wait(0.5);
        ASSERT_TRUE(UIManager::isActive(UI::Type::RaidAssist));
        // A raid not entered yet: today's entries that pay are used up.
        row = nthWhere<SlotRaidAssist>(driver, "_thisBtn", [&](SlotRaidAssist& s) {
            return sweepable(s) && !RaidDataSet::GetMyJoinPlayerRaidBattle(s._raidBattleInfo->battle_id);
        });
        ASSERT_GE(row, 0);
        ASSERT_TAP(driver.tap("_thisBtn", row));
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidAssist", "_sweepBtn"));
        ASSERT_TRUE(driver.until("RaidAssistCheck").ok) << "the sixth asks first";
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidAssistCheck", "_confirmBtn"));
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "an assist past the limit pays nothing";
        ASSERT_TAP(tapOnScreen(driver, "RaidAssist", "_closeBtn"));
        driver.wait(0.5);

        // The searches: the odds, five searches with raid points revealed one by one, one by advert.
        ASSERT_TAP(driver.tap("_researchToggle"));
        driver.wait(0.5);
        // The page's head gives the season's total of raid points, the search the raid points held: two figures that
        // differ, so they are named apart.
        EXPECT_NE(textOf(driver, "_raidPointText"), textOf(driver, "_raidPointEnum/_enumValueText"));
        EXPECT_NE(foundation::Locale::get("RAID.RAID_POINT_TOTAL"), foundation::Locale::get("REWARD.NAME_901"))
            << "both read as the raid points held";
        ASSERT_TAP(driver.tap("_rateBtn"));
        ASSERT_TRUE(driver.until("RaidSearchRate").ok);
        driver.wait(0.5);
        // Each prize reads its name and count once, with no place of the text left unfilled.
        int prizes = 0;
        for (; auto* o = driver.find("Popup-Worldmap_Raid_Rate/_nameText", prizes); ++prizes) {
            auto text = o->getComponent<engine::Label>()->plainText();
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            EXPECT_EQ(text.find(" x"), text.rfind(" x")) << text;
        }
        EXPECT_GT(prizes, 0);
        ASSERT_TAP(tapOnScreen(driver, "RaidSearchRate", "_closeBtn"));
        driver.wait(0.5);
        ASSERT_TAP(driver.tap("_searchBtn"));
        ASSERT_TRUE(driver.until("MultiPay").ok);
        driver.wait(0.5);
        for (int k = 0; k < 4; ++k) ASSERT_TAP(tapOnScreen(driver, "MultiPay", "_upBtn"));
        ASSERT_TAP(tapOnScreen(driver, "MultiPay", "_confirmBtn"));
        ASSERT_TRUE(driver.until("RaidSearchResult").ok);
        driver.wait(0.5);
        auto* reveal = UIManager::get<PageRaidSearchResult>(UI::Type::RaidSearchResult);
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(reveal->_rewardList.size(), 5u) << "five searches, five prizes";
        ASSERT_TAP(tapOnScreen(driver, "RaidSearchResult", "_skipBtn"));
        driver.wait(0.5);
        int shown = 0;
        for (auto* slot : reveal->_slotList) shown += slot->gameObject().activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(shown, 5);
        ASSERT_TAP(tapOnScreen(driver, "RaidSearchResult", "_closeBtn"));
        ASSERT_TRUE(driver.until("Raid").ok);
        driver.wait(0.5);
        ASSERT_TAP(driver.tap("_advSearchBtn"));
        ASSERT_TRUE(driver.until("RaidSearchAdv").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidSearchAdv", "_searchBtn"));
        ASSERT_TRUE(driver.until("RaidSearchResult", 30).ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidSearchResult", "_closeBtn"));
        ASSERT_TRUE(passStampCard(driver)) << "the advert search stamps the card";
        driver.wait(1);

        // The records of every raid taken part in, with a ranking, and the rewards of raids.
        ASSERT_TAP(driver.tap("_recordToggle"));
        driver.wait(1);
        ASSERT_TAP(tapUnder(driver, "_thisBtn", "_panelRecord"));
        ASSERT_TRUE(driver.until("RaidRank").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidRank", "_closeBtn"));
        driver.wait(0.5);
        ASSERT_TAP(driver.tap("_rewardInfoBtn"));
        ASSERT_TRUE(driver.until("RaidRewardInfo").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidRewardInfo", "_closeBtn"));
        driver.wait(0.5);
        // The familiar button opens the familiars of the raid party.
        ASSERT_TAP(driver.tap("_familiarBtn/_thisBtn"));
        ASSERT_TRUE(driver.until("FamiliarList").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapBeside(driver, "FamiliarList"));
        driver.wait(0.5);
        stonesAfter = stones();
        pointsAfter = D::PlayerRaid->accumulate_raid_point;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openWorldmap(driver, &why)) << why;
        ASSERT_TRUE(enterRaid(driver, &why)) << why;
        EXPECT_EQ(stones(), stonesAfter);
        EXPECT_EQ(D::PlayerRaid->accumulate_raid_point, pointsAfter);
        ASSERT_TRUE(D::GetMyLastBattleInfo());
        EXPECT_EQ(D::GetMyLastBattleInfo()->battle_id, newRaid) << "the summoned raid is still the current one";
        EXPECT_FALSE(UIManager::isActive(UI::Type::RaidAssistGuide)) << "the guide was asked not to show again";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The searches for raid points and for gems, each with its reply lost and then cut short after the servers took the
// payment and drew the prizes: after the one popup the chooser is gone, the tab shows the servers' search
// experience and the holdings are theirs.
TEST(RaidJourney, SearchesWhoseRepliesAreLostShowTheServersRecord) {
    const std::pair<const char*, const char*> cases[] = {{"raid/search", "_searchBtn"},
                                                         {"raid/search_dia", "_diaSearchBtn"}};
    for (auto [action, button] : cases) {
        SCOPED_TRACE(action);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(openWorldmap(driver, &why)) << why;
        ASSERT_TRUE(enterRaid(driver, &why)) << why;
        ASSERT_TAP(driver.tap("_researchToggle"));
        driver.wait(0.5);
        auto* page = UIManager::get<PageRaid>(UI::Type::Raid);
        ASSERT_NE(page, nullptr);
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut short" : "lost");
            int64_t exp = serverValue(driver, "player_raid", "reward_exp");
            driver.loseReply(action, cut);
            ASSERT_TAP(driver.tap(button));
            ASSERT_TRUE(driver.until("MultiPay").ok);
            driver.wait(0.5);
            ASSERT_TAP(tapOnScreen(driver, "MultiPay", "_confirmBtn"));
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1);
            ASSERT_NE(serverValue(driver, "player_raid", "reward_exp"), exp) << "the servers made the search";
            EXPECT_EQ(D::PlayerRaid->reward_exp, serverValue(driver, "player_raid", "reward_exp"));
            EXPECT_EQ(page->_panelSearch->_expText->plainText().rfind(
                          foundation::ZUtil::commaNotation(D::PlayerRaid->reward_exp) + " /", 0),
                      0u)
                << page->_panelSearch->_expText->plainText();
            EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the chooser on spent points is gone";
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A summon whose reply is lost or comes cut short after the servers took a stone and summoned the boss: after the
// one popup the level popup is gone and the page shows the servers' boss and stones. The veteran's current raid is
// past its day first.
TEST(RaidJourney, ASummonWhoseReplyIsLostShowsTheServersBoss) {
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(openWorldmap(driver, &why)) << why;
        // A day on: the new day's popups, and the ended raid's results on the way in.
        driver.clock(86400 + 60);
        closePopups(driver);
        ASSERT_TRUE(enterRaid(driver, &why)) << why;
        closePopups(driver, 2);
        auto* page = UIManager::get<PageRaid>(UI::Type::Raid);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(D::GetMyLastBattleInfo()) << "no current raid";
        int before = stones();
        driver.loseReply("raid/summon", cut);
        ASSERT_TAP(driver.tap("_summonBtn"));
        ASSERT_TRUE(driver.until("RaidLevel").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapOnScreen(driver, "RaidLevel", "_summonBtn"));
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RaidLevel));
        EXPECT_TRUE(D::GetMyLastBattleInfo()) << "the boss the servers summoned";
        EXPECT_TRUE(page->_panelSummon->_battleObj->activeSelf());
        EXPECT_EQ(stones(), before - 1);
        EXPECT_EQ(stones(), serverValue(driver, "player_raid", "summon_stone"));
        EXPECT_EQ(page->_panelSummon->_summonStoneText->plainText().rfind(std::to_string(stones()) + " /", 0), 0u)
            << page->_panelSummon->_summonStoneText->plainText();
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
        // The page needs to be told whether it is entered from a fight; without that it does not open.
        if (cut) EXPECT_ANY_THROW(page->onActivate(::makeParam()));
    }
}

// A report whose reply comes after its overlay gave up is applied but opens no result: the fight goes back to the
// raid page instead of staying in the ended battle.
TEST(RaidJourney, ALateReportLeavesTheFightForThePage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(openWorldmap(driver, &why)) << why;
    ASSERT_TRUE(enterRaid(driver, &why)) << why;
    closePopups(driver, 2);
    ASSERT_TRUE(D::GetMyLastBattleInfo()) << "a raid to fight";
    driver.delay("raid/battle_finish", 20);
    ASSERT_TAP(driver.tap("_battleBtn"));
    ASSERT_TRUE(driver.until("BossMain_Raid", 60).ok);
    bool back = waitUntil(
        driver,
        [] {
            return UIManager::isActive(UI::Type::Raid) && !UIManager::isActive(UI::Type::BossMain_Raid) &&
                   !foundation::LoadingManager::GetNowLoading();
        },
        400);
    EXPECT_TRUE(back) << "the page comes back with nothing over it";
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultRaid));
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleInfo));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

#undef ASSERT_TAP

}  // namespace raid_journey
