#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/screens/MissionToasts.h"
#include "features/missions/screens/PageMission.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/missions/screens/UIStageMainMission.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace mission_journey {

using namespace features;
using namespace testing_support;

namespace {

UIStageMainMission* box() {
    auto* stage = UIManager::get<UIBase>(UI::Type::StageMain);
    return stage ? stage->gameObject().getComponentInChildren<UIStageMainMission>(true) : nullptr;
}

int guideId() {
    auto m = MissionDataSet::playerMissionManager();
    return m ? m->guide_id : 0;
}

// A player on the guide's first step: the stage box names it and the arrow points at the recruitment tab. One pull
// meets it (the notice shows and the box shines); the box's tap claims it and the arrow moves on to the party
// button. The pull also finished a daily mission: its toast and red dot show, the mission page opens on the daily
// tab with it on top, and its claim pays and sinks it. The claims raised the season pass's score: its first level
// is claimed, claim-all has nothing left to send, and the dots clear. A restart keeps all of it.
TEST(MissionJourney, TheGuideLeadsTheDailyMissionPaysAndThePassClaimsSurviveARestart) {
    TempFolder dir("mission-journey");
    testing_support::DriverOptions options;
    options.account = "returning";
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(driver.until("StageMain").ok);
        driver.wait(1);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_NE(box(), nullptr);
        ASSERT_EQ(guideId(), 1);
        EXPECT_EQ(box()->currentType(), StageMissionType::Guide);
        EXPECT_EQ(UIGuideManager::shownOn(), UI::Type::BottomMenu) << "the arrow points at the recruitment tab";
        shot(driver, "mission-guide-1.png");

        // The task: one recruitment pull.
        ASSERT_TRUE(tapPast(driver, "_recruitBtn").ok);
        ASSERT_TRUE(driver.until("Gacha").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_oneBtn").ok);
        ASSERT_TRUE(driver.until("CommonPopup").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_yesBtn").ok);
        // The reveal plays first; a touch opens it.
        for (int i = 0; i < 300 && !UIManager::isActive(UI::Type::GachaResult); ++i) {
            if (driver.find("_startBtn")) driver.tap("_startBtn");
            driver.wait(0.2);
        }
        ASSERT_TRUE(UIManager::isActive(UI::Type::GachaResult));
        EXPECT_TRUE(MissionDataSet::playerMissionManager()->CanClearGuide());
        EXPECT_TRUE(MissionDataSet::CanClearDaily);
        EXPECT_EQ(MissionToastHost::instance() ? MissionToastHost::instance()->madeSlots() : 0, 0)
            << "the mission toast waits for the result to close";
        driver.wait(1);
        for (int i = 0; i < 30 && UIManager::isActive(UI::Type::GachaResult); ++i) {
            if (!driver.tap("_closeBtn").ok) driver.tap("_nextBtn");
            driver.wait(0.3);
        }
        ASSERT_FALSE(UIManager::isActive(UI::Type::GachaResult));
        ASSERT_NE(MissionToastHost::instance(), nullptr);
        EXPECT_GE(MissionToastHost::instance()->madeSlots(), 1) << "the daily mission's toast";
        shot(driver, "mission-toast.png");
        // Back to the stage: a popup that a stage's progress brought meanwhile takes a back of its own.
        for (int i = 0; i < 5 && UIManager::isActive(UI::Type::Gacha); ++i) {
            driver.back();
            driver.wait(0.5);
        }
        ASSERT_FALSE(UIManager::isActive(UI::Type::Gacha));
        ASSERT_TRUE(driver.until("StageMain").ok);
        driver.wait(0.5);

        // The box shines; its tap claims the guide step and the arrow moves on.
        EXPECT_EQ(box()->currentType(), StageMissionType::Guide);
        EXPECT_TRUE(box()->_canRewardObj->activeSelf());
        shot(driver, "mission-guide-claimable.png");
        {
            // The box's own button, on the stage display: another screen's reward button must not take the tap,
            // and a popup or a tutorial step that the stage's progress brings meanwhile is closed first.
            auto rr = tapOnScreen(driver, "StageMain", "_rewardBtn");
            for (int i = 0; i < 150 && !rr.ok; ++i) {
                UIManager::HideAllPopup();
                if (driver.find("Tutorial/_nextBtn")) driver.tap("Tutorial/_nextBtn");
                driver.wait(0.2);
                rr = tapOnScreen(driver, "StageMain", "_rewardBtn");
            }
            ASSERT_TRUE(rr.ok) << rr.output << "\nscreens: " << [&] {
                std::string open;
                for (auto& name : driver.screens()) open += name + " ";
                return open;
            }();
        }
        for (int i = 0; i < 50 && guideId() == 1; ++i) driver.wait(0.1);
        ASSERT_EQ(guideId(), 2);
        driver.wait(0.5);
        EXPECT_EQ(UIGuideManager::shownOn(), UI::Type::StageMain) << "the arrow is on the party button";

        // The daily mission: its dot, the page on its tab with it on top, the claim and its reward list.
        ASSERT_TRUE(tapPast(driver, "_homeBtn").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.find("_missionRedDot") != nullptr);
        ASSERT_TRUE(tapPast(driver, "_missionBtn").ok);
        ASSERT_TRUE(driver.until("Mission").ok);
        driver.wait(0.5);
        auto* page = UIManager::get<PageMission>(UI::Type::Mission);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->missionType(), MissionType::Daily);
        ASSERT_FALSE(page->entries().empty());
        auto firstId = [&] { return page->entries().front()->getOr("mission_id", 0); };
        int top = firstId();
        EXPECT_EQ(MissionDataSet::GetLimit(top)->state, MissionState::CanClear);
        shot(driver, "mission-page-daily.png");
        ASSERT_TRUE(driver.tap("_getRewardBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        driver.wait(0.8);
        EXPECT_FALSE(MissionDataSet::RewardList.empty());
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok || driver.tap("_closeBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(MissionDataSet::GetLimit(top)->state, MissionState::Clear);
        EXPECT_NE(firstId(), top) << "the claimed mission sinks";
        EXPECT_EQ(page->entries().back()->getOr("mission_id", 0), top);
        // A second claim, so that the pass has two levels to give.
        if (MissionDataSet::CanClearDaily) {
            ASSERT_TRUE(driver.tap("_getRewardBtn").ok);
            ASSERT_TRUE(driver.until("RewardList").ok);
            driver.wait(0.8);
            ASSERT_TRUE(driver.tap("_closeBtn", 1).ok || driver.tap("_closeBtn").ok);
            driver.wait(0.5);
        }
        shot(driver, "mission-page-claimed.png");
        driver.back();
        driver.wait(0.5);

        // The season pass: the claims raised its score.
        auto season = PassDataSet::GetPlayerPassSeason(1);
        ASSERT_TRUE(season);
        EXPECT_GE(season->score, 100);
        ASSERT_TRUE(tapPast(driver, "_passContentsBtn").ok);
        ASSERT_TRUE(driver.until("Pass").ok);
        driver.wait(0.8);
        shot(driver, "pass-season.png");
        ASSERT_TRUE(driver.tap("_baseRewardBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        driver.wait(0.8);
        ASSERT_TRUE(driver.tap("_closeBtn", 1).ok || driver.tap("_closeBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(PassDataSet::GetPlayerPassSeason(1)->base_level, 1);
        EXPECT_FALSE(PassDataSet::GetPlayerPassSeason(1)->CanGetReward());
        auto* pass = UIManager::get<PagePass>(UI::Type::Pass);
        ASSERT_NE(pass, nullptr);
        EXPECT_FALSE(pass->_seasonRedDot->activeSelf()) << "nothing left to claim lights no dot";
        shot(driver, "pass-claimed.png");
        // Claim-all with nothing left says so and sends nothing; a second tap of a claimed level does nothing.
        ASSERT_TRUE(driver.tap("_allClearBtn").ok);
        ASSERT_TRUE(driver.tap("_baseRewardBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList));
        // The gold track is bought through the shop's purchase popup, which lists the gold rewards it opens.
        ASSERT_FALSE(PassDataSet::GetPlayerPassSeason(1)->is_gold);
        ASSERT_TRUE(tapPast(driver, "_purchaseBtn").ok);
        ASSERT_TRUE(driver.until("ShopInAppPurchasePackage").ok);
        driver.wait(0.8);
        shot(driver, "pass-gold-purchase.png");
        ASSERT_TRUE(driver.tap("Popup-Shop_PurchasePackage/_buyBtn").ok);
        for (int i = 0; i < 60 && !UIManager::isActive(UI::Type::RewardList); ++i) {
            if (UIManager::isActive(UI::Type::CommonPopup)) driver.tap("Popup-Common/_yesBtn");
            driver.wait(0.2);
        }
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_TRUE(PassDataSet::GetPlayerPassSeason(1)->is_gold) << "the reply's pass state is stored";
        driver.wait(2.5);
        ASSERT_TRUE(driver.tap("Popup-RewardList/_closeBtn").ok);
        driver.wait(0.5);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(driver.until("StageMain").ok);
        EXPECT_EQ(guideId(), 2);
        EXPECT_GE(PassDataSet::GetPlayerPassSeason(1)->base_level, 1);
        EXPECT_TRUE(PassDataSet::GetPlayerPassSeason(1)->is_gold);
        int claimed = 0;
        for (auto& s : MissionDataSet::GetDailyLimitList()) claimed += s->state == MissionState::Clear;
        EXPECT_GE(claimed, 1);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {
/// A glyph drawn into a packed picture: the "glyph x y size" entries of its source's data-glyphs, in the source's
/// units (y down from the top), with the source's size.
struct Glyph {
    float x, y, size;
};
std::vector<Glyph> glyphsOf(const std::filesystem::path& svg, float& width, float& height) {
    std::ifstream in(svg);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto number = [&](const std::string& attr) {
        auto at = text.find(" " + attr + "=\"");
        return at == std::string::npos ? 0.f : std::stof(text.substr(at + attr.size() + 3));
    };
    width = number("width");
    height = number("height");
    std::vector<Glyph> out;
    auto at = text.find("data-glyphs=\"");
    if (at == std::string::npos) return out;
    std::string list = text.substr(at + 13, text.find('"', at + 13) - at - 13);
    std::stringstream entries(list);
    for (std::string entry; std::getline(entries, entry, ';');) {
        std::stringstream words(entry);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() >= 4)
            out.push_back({std::stof(w[w.size() - 3]), std::stof(w[w.size() - 2]), std::stof(w[w.size() - 1])});
    }
    return out;
}
}  // namespace

// Each season pass's tab shows its own pass, the one its event runs, and on every pass's tab the little pictures of
// its banner lie clear of the pass's name and description written over it.
TEST(MissionJourney, EachSeasonPassTabShowsItsOwnPassAndEveryBannerLeavesItsTextsClear) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    driver.wait(1);
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(tapPast(driver, "_passContentsBtn").ok);
    ASSERT_TRUE(driver.until("Pass").ok);
    driver.wait(0.8);
    const char* root = std::getenv("CORVANE_ROOT");
    ASSERT_NE(root, nullptr);
    auto images = std::filesystem::path(root) / "content/missions/images";
    // The banner of a panel, drawn from that source, against the texts written over it.
    auto clearOfTexts = [&](const std::string& panel, const std::filesystem::path& svg) {
        float w = 0, h = 0;
        auto glyphs = glyphsOf(svg, w, h);
        ASSERT_FALSE(glyphs.empty()) << svg;
        ASSERT_GT(w * h, 0);
        auto* banner = driver.find(panel + "/_bannerImage");
        ASSERT_TRUE(banner);
        auto at = banner->getComponent<engine::RectTransform>()->worldRect();
        for (const char* name : {"_titleText", "_descText"}) {
            auto* text = driver.find(panel + "/" + name);
            ASSERT_TRUE(text) << name;
            auto box = text->getComponent<engine::RectTransform>()->worldRect();
            auto size = text->getComponent<engine::Label>()->preferredSize(box.w);
            engine::Rect written{box.x, box.yMax() - size.y, size.x, size.y};
            float sx = at.w / w, sy = at.h / h;
            for (auto& g : glyphs) {
                engine::Rect drawn{at.x + (g.x - g.size / 2) * sx, at.yMax() - (g.y + g.size / 2) * sy, g.size * sx,
                                   g.size * sy};
                auto both = drawn.intersect(written);
                EXPECT_FALSE(both.w > 0 && both.h > 0)
                    << svg.filename() << ": a picture at " << g.x << "," << g.y << " lies under \""
                    << text->getComponent<engine::Label>()->text() << "\"";
            }
        }
    };
    struct Tab {
        const char* name;
        SeasonPassType type;
    };
    for (auto tab : {Tab{"tabSeasonPass", SeasonPassType::SeasonPass}, Tab{"tabRaidPass", SeasonPassType::RaidPass},
                     Tab{"tabSeasonalEventPass", SeasonPassType::SeasonalEventPass},
                     Tab{"tabDungeonEventPass", SeasonPassType::DungeonEventPass},
                     Tab{"tabAbyssPass", SeasonPassType::AbyssPass}}) {
        SCOPED_TRACE(tab.name);
        ASSERT_TRUE(driver.tap(std::string("_seasonPanel/") + tab.name).ok);
        driver.wait(0.8);
        int id = static_cast<int>(tab.type);
        auto row = PassDataSet::GetSeasonModel(id, PassDataSet::ActiveSeasonContentId(tab.type));
        ASSERT_TRUE(row) << "no season of this pass for the content its event runs";
        auto* title = driver.find("_seasonPanel/_titleText");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getComponent<engine::Label>()->text(), PassDataSet::GetPassSeasonName(id, row->content_id));
        clearOfTexts("_seasonPanel", images / "02Resource/UI/loadImg/banner" / (row->banner_url + ".svg"));
    }
    ASSERT_TRUE(driver.tap("tabContents").ok);
    driver.wait(0.8);
    for (const char* tab : {"tabStoryPass", "tabTowerPass", "tabRaidPass", "tabRelicPass"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(driver.tap(std::string("_contentsPanel/") + tab).ok);
        driver.wait(0.8);
        auto* banner = driver.find("_contentsPanel/_bannerImage");
        ASSERT_TRUE(banner && banner->getComponent<engine::Image>()->sprite());
        auto picture = std::filesystem::path(banner->getComponent<engine::Image>()->sprite()->name).stem();
        clearOfTexts("_contentsPanel", images / "02Resource/UI/loadImg/banner" / (picture.string() + ".svg"));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

/// From the stage, the missions page as a player opens it: the home tab, then its missions button.
void openMissionsFromStage(Driver& driver) {
    ASSERT_TRUE(driver.until("StageMain").ok);
    driver.wait(1);
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(tapPast(driver, "_homeBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapPast(driver, "_missionBtn").ok);
    ASSERT_TRUE(driver.until("Mission").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
}

// A claim the servers refuse, break or drop is told and pays nothing: the mission stays claimable and the next
// tap claims it. A slow reply tapped twice claims once.
TEST(MissionJourney, AFailedOrSlowClaimPaysOnce) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(openMissionsFromStage(driver));
    auto* page = UIManager::get<PageMission>(UI::Type::Mission);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->entries().empty());
    int top = page->entries().front()->getOr("mission_id", 0);
    ASSERT_EQ(MissionDataSet::GetLimit(top)->state, MissionState::CanClear);
    auto cash = [] { return PlayerDataSet::playerCash()->totalCash(); };
    int cashBefore = cash();
    for (int status : {406, 500, 0}) {
        SCOPED_TRACE(status);
        driver.fail("mission/limit_clear", status);
        ASSERT_TRUE(driver.tap("_getRewardBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(closeErrorPopup(driver)) << "the failure is told";
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList));
        EXPECT_EQ(MissionDataSet::GetLimit(top)->state, MissionState::CanClear);
        EXPECT_EQ(cash(), cashBefore);
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    driver.requests();
    driver.delay("mission/limit_clear", 2);
    ASSERT_TRUE(driver.tap("_getRewardBtn").ok);
    driver.tap("_getRewardBtn");  // covered by the server's overlay
    ASSERT_TRUE(driver.until("RewardList").ok);
    std::string seen = driver.requests();
    int claims = 0;
    for (size_t at = seen.find("mission/limit_clear"); at != std::string::npos;
         at = seen.find("mission/limit_clear", at + 1))
        ++claims;
    EXPECT_EQ(claims, 1) << "one claim for two taps";
    EXPECT_EQ(MissionDataSet::GetLimit(top)->state, MissionState::Clear);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A double tap on a claim claims that mission once: the list sorts the claimed row down under the finger, and the
// second tap must not claim the row that moved up in its place.
TEST(MissionJourney, ADoubleTapOnAClaimClaimsThatMissionOnly) {
    auto options = veteranOnStage();
    options.realHttp = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(openMissionsFromStage(driver));
    auto* page = UIManager::get<PageMission>(UI::Type::Mission);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.tap("_achievementToggle").ok);
    driver.wait(0.8);
    for (int round = 0; round < 2; ++round) {
        driver.requests();
        ASSERT_TRUE(driver.doubleTap("_getRewardBtn").ok);
        driver.wait(1);
        std::string seen = driver.requests();
        int claims = 0;
        for (size_t at = seen.find("game mission/"); at != std::string::npos; at = seen.find("game mission/", at + 1))
            ++claims;
        EXPECT_EQ(claims, 1) << seen;
        UIManager::HideAllPopup();
        driver.wait(0.5);
    }
}

// A mouse's double click on a claim, its second click a little later, after the claim's reply has come and the list
// has sorted the claimed row away: the reward list stands over the rows by then, so the second click claims nothing.
TEST(MissionJourney, ASecondClickAfterTheClaimsReplyClaimsNothingMore) {
    for (int frames : {3, 9, 18}) {
        SCOPED_TRACE(frames);
        Driver driver(veteranOnStage());
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(openMissionsFromStage(driver));
        ASSERT_TRUE(driver.tap("_achievementToggle").ok);
        driver.wait(0.8);
        auto* claim = driver.find("_getRewardBtn");
        ASSERT_NE(claim, nullptr);
        auto at = claim->getComponent<engine::RectTransform>()->worldRect().center();
        driver.requests();
        for (int click = 0; click < 2; ++click) {
            engine::Input::injectPointerDown(at);
            driver.frames(1);
            engine::Input::injectPointerUp(at);
            driver.frames(click == 0 ? frames : 2);
        }
        driver.wait(1);
        std::string seen = driver.requests();
        int claims = 0;
        for (size_t i = seen.find("game mission/"); i != std::string::npos; i = seen.find("game mission/", i + 1))
            ++claims;
        EXPECT_EQ(claims, 1) << seen;
        EXPECT_TRUE(UIManager::isActive(UI::Type::RewardList));
    }
}

// The switch between the main and the abyss page keeps the abyss tab last chosen; only the page's own entry for the
// abyss turns to its normal missions.
TEST(MissionJourney, TheAbyssSwitchKeepsTheAbyssTabLastChosen) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(openMissionsFromStage(driver));
    auto* page = UIManager::get<PageMission>(UI::Type::Mission);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsAbyssPageAvailable()) << "the veteran's abyss pass runs";
    auto flip = [&] {
        ASSERT_TRUE(driver.tap("tBtn_Convert").ok);
        driver.wait(0.8);
    };
    ASSERT_NO_FATAL_FAILURE(flip());
    ASSERT_EQ(page->currentPageIndex(), PageMission::AbyssPageIndex);
    ASSERT_TRUE(driver.tap("tAbyssTab4").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(flip());
    ASSERT_EQ(page->currentPageIndex(), PageMission::MainPageIndex);
    ASSERT_NO_FATAL_FAILURE(flip());
    ASSERT_EQ(page->currentPageIndex(), PageMission::AbyssPageIndex);
    EXPECT_TRUE(page->tAbyssTab4->isOn());
    EXPECT_FALSE(page->tAbyssTab3->isOn());
    EXPECT_EQ(page->_titleText->text(), foundation::Locale::get("MISSION.ABYSS_TITLE_4"));
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

}  // namespace

}  // namespace mission_journey
