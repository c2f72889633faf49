// The captain's battle result popups built from their layouts: they play the result animation of every result popup,
// and the awaken battle's stars tell a condition met in this battle from one met before.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Image.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/heroes/HeroesInstall.h"
#include "features/home/HomeInstall.h"
#include "features/rewards/RewardsInstall.h"
#include "features/story/StoryInstall.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace captain_battle_result_test {

using namespace features;
using engine::Json;

namespace {

using testing_support::anySprite;

/// Runs the screen manager's routines in a test.
class CaptainScreenRunner : public engine::Component {
    COMPONENT(CaptainScreenRunner)
};

class CaptainBattleResultTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        home::install();
        installRewards();
        installCaptain();
        // The awaken battles' page shows the captain's grade stars and a tutorial mark.
        installHeroes();
        installStory();
        engine::Sprites::setResolver(anySprite);
        ui = testing_support::makeUiCanvas();
        // The result's routines run on the UI root, as in the game.
        auto* root = ui->getComponent<engine::Canvas>();
        UIBase::uiRootHost = [root] { return static_cast<engine::Component*>(root); };
    }
    void TearDown() override {
        UIBase::uiRootHost = nullptr;
        UIManager::reset();
        CaptainDataSet::reset();
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    /// Loads a popup with an animator of the result flag, as a layout that animates its result would hold.
    template <class T>
    T* load(const std::string& layout) {
        auto* popup = engine::Layouts::open<T>(layout, ui.get());
        if (!popup) return nullptr;
        auto& a = popup->gameObject().template addComponent<engine::Animator>();
        a.setController(engine::AnimatorController::parse(
            R"({"parameters": {"BattleResult_Flag": "Int"}, "layers": [{"name": "base", "states": [{"name": "s"}]}]})"));
        popup->_anim = a.template handle<engine::Animator>();
        popup->onCreate();
        return popup;
    }
    /// Opens it as the screens do: activated while hidden, shown a frame later.
    void open(UIBattleResultBase& popup, bool isWin) {
        popup.gameObject().setActive(false);
        popup.onActivate(UIBattleResultBase::makeParam(isWin));
        frames(1);
        popup.gameObject().setActive(true);
        popup.AfterActivate();
        frames(2);
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(CaptainBattleResultTest, BothPopupsPlayTheResultAnimation) {
    auto* awaken = load<PopupBattleResultCaptainAwaken>("captain/Popup-BattleResult_CaptainAwaken");
    auto* promote = load<PopupBattleResultCaptainPromote>("captain/Popup-BattleResult_Promo");
    ASSERT_TRUE(awaken && promote);
    for (UIBattleResultBase* popup :
         {static_cast<UIBattleResultBase*>(awaken), static_cast<UIBattleResultBase*>(promote)})
        for (bool isWin : {true, false}) {
            SCOPED_TRACE(std::string(popup == awaken ? "awaken " : "promote ") + (isWin ? "win" : "defeat"));
            open(*popup, isWin);
            EXPECT_EQ(popup->_anim->getInteger("BattleResult_Flag"), isWin ? 1 : -1);
            popup->onDeactivate();
        }
}

TEST_F(CaptainBattleResultTest, AStarTellsAConditionMetNowFromOneMetBefore) {
    auto* popup = load<PopupBattleResultCaptainAwaken>("captain/Popup-BattleResult_CaptainAwaken");
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->_pureStarTypeList.size(), 3u);
    struct Case {
        bool isWin;
        const char *cleared, *fresh;
        int looks[3];
    };
    // Look 0: not met; 1: met for the first time in this battle; 2: met in an earlier one.
    const Case cases[] = {
        {true, R"({"stage":2,"grade_clear_1":true,"grade_clear_2":true,"grade_clear_3":true})", "1 3", {1, 2, 1}},
        {false, R"({"stage":2,"grade_clear_2":true})", "", {0, 2, 0}},
        {true, R"({"stage":3,"grade_clear_1":true})", "1", {0, 0, 0}},  // no record of stage 2: nothing met
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.cleared);
        CaptainDataSet::SetPlayerAwakenBattleStage(Json::parse(std::string("[") + c.cleared + "]"));
        CaptainDataSet::AfterAwakenBattle(2, std::nullopt, c.fresh);
        open(*popup, c.isWin);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->_pureStarTypeList[i].currentId, c.looks[i]) << i;
        popup->onDeactivate();
    }
}

// The awaken battles' page from its layout: it opens on the next stage to clear, or on the last one once all are
// cleared, and its first-clear rewards take their button's unusable look once that clear is behind the player.
TEST_F(CaptainBattleResultTest, TheAwakenPageOpensOnTheNextStageAndGreysRewardsAlreadyWon) {
    struct Case {
        const char* stages;
        int best;
        int current;
        bool usable;  // the first-clear rewards' look
    };
    const Case cases[] = {
        {R"([{"stage":1,"clear_pure_soul":3,"clear_awaken_stone":2,"monster_list":"8"},
             {"stage":2,"clear_pure_soul":3,"clear_awaken_stone":2,"monster_list":"8"}])",
         0, 1, true},
        {R"([{"stage":1,"clear_pure_soul":3,"clear_awaken_stone":2,"monster_list":"8"},
             {"stage":2,"clear_pure_soul":3,"clear_awaken_stone":2,"monster_list":"8"}])",
         2, 2, false},
        // No stage at all: the page stands on the best stage, as the table gives nothing beyond it.
        {"[]", 0, 0, false},
    };
    // The captain's figure and the enemies' pictures are asked of a package this test does not load: those lines,
    // and only those, are expected.
    expectErrors();
    // A content page hides the stage screens as it opens.
    UIManager::init(ui->addComponent<CaptainScreenRunner>());
    auto* page = engine::Layouts::open<PageCaptainAwakenBattle>("captain/Page-Worldmap_CaptainAwaken", ui.get());
    ASSERT_TRUE(page);
    page->onCreate();
    for (auto& c : cases) {
        SCOPED_TRACE(c.best);
        CaptainDataSet::initModel(
            Json::parse(std::string(R"({"captain_model_set":{"awaken_battle_stage_model":)") + c.stages + "}}"));
        CaptainDataSet::SetPlayerAwakenBattle(Json::parse(R"({"best_stage":)" + std::to_string(c.best) + "}"));
        page->onActivate(nullptr);
        frames(1);
        EXPECT_EQ(page->currentStage(), c.current);
        for (auto* util : {&*page->_pureSoulRewardBtnUtil, &*page->_awakenStoneRewardBtnUtil}) {
            if (c.current == 0) {
                EXPECT_FALSE(util->gameObject().activeSelf());
                continue;
            }
            ASSERT_TRUE(util->gameObject().activeSelf());
            auto* off = util->gameObject().findDeep(util == &*page->_pureSoulRewardBtnUtil ? "_pureSoulRewardOff"
                                                                                           : "_awakenStoneRewardOff");
            ASSERT_TRUE(off);
            EXPECT_EQ(off->getComponent<engine::Image>()->enabled(), !c.usable) << util->gameObject().name();
        }
        page->onDeactivate();
    }
    for (auto& line : takeErrors()) EXPECT_NE(line.find("ResourceManager"), std::string::npos) << line;
}

}  // namespace
}  // namespace captain_battle_result_test
