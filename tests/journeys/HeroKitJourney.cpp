#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/CaptainAnimController.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"

using namespace features;
using namespace testing_support;
using foundation::StatType;

namespace {

// The veteran's alicia, hero 6 at grade 3.
constexpr int kAlicia = 6;

/// One blow as the side that took it saw it: who struck, when, whether it was a skill and whether critical.
struct Blow {
    int heroId;
    double at;
    bool skill, crit;
};

/// Listens to every foe of the player's side, as each comes onto the field, for the blows the player's heroes land
/// on it. It must outlive the game, whose foes hold its listeners.
class BlowWatch {
public:
    std::vector<Blow> blows;
    void poll() {
        auto* root = CombatMain::instance();
        if (!root) return;
        for (auto& u : root->m_enemyGroup.m_unitList) {
            auto* raw = u.get();
            bool known = std::any_of(_seen.begin(), _seen.end(), [raw](auto& w) {
                auto s = w.lock();
                return s && s.get() == raw;
            });
            if (known) continue;
            _seen.push_back(raw->shared_from_this());
            raw->RegisterAdditionalDefenceAction([this](CombatAttackInfo& b, CombatUnit& a) {
                if (a.info().m_unitType == CombatUnitType::hero)
                    blows.push_back({a.info().m_unitModelId, CombatMain::gameTime(), b.isSkill, b.IsCritical()});
            });
        }
    }
    /// Runs the game `seconds` of game time, a frame at a time, listening all along.
    void watch(Driver& game, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            poll();
            game.wait(1.0 / 30);
        }
    }
    std::vector<Blow> of(int heroId, size_t from = 0) const {
        std::vector<Blow> out;
        for (size_t i = from; i < blows.size(); ++i)
            if (blows[i].heroId == heroId) out.push_back(blows[i]);
        return out;
    }

private:
    std::vector<std::weak_ptr<CombatUnit>> _seen;
};

CombatUnit* heroUnit(int heroId) {
    auto* root = CombatMain::instance();
    if (!root) return nullptr;
    for (auto& u : root->m_playerGroup.m_unitList)
        if (u->info().m_unitType == CombatUnitType::hero && u->info().m_unitModelId == heroId) return u.get();
    return nullptr;
}

/// Opens the page of one hero from the heroes list.
void openHero(Driver& game, int heroId) {
    ASSERT_TRUE(game.open("HeroListPage").ok);
    game.wait(0.5);
    int nth = nthWhere<SlotHeroCard>(game, "_thisBtn", [heroId](SlotHeroCard& s) { return s.heroId() == heroId; });
    ASSERT_GE(nth, 0) << "hero " << heroId << " is on the list";
    ASSERT_TRUE(game.tap("_thisBtn", nth).ok);
    ASSERT_TRUE(game.until("HeroInfo").ok);
    game.wait(0.5);
    passTutorial(game, 0, 0.5);
}

/// Leaves the hero pages for the main stage with the back key.
void backToStage(Driver& game) {
    for (int i = 0; i < 6 && !UIManager::isActive(UI::Type::StageMain); ++i) {
        game.back();
        game.wait(0.5);
    }
    closePopups(game, 2);
}

}  // namespace

// Alicia at her third grade is critical now and then; her page shows her attack, a level and a promotion to the
// fourth grade raise it, and from then on every number she deals on the main stage is critical, also after a
// restart.
TEST(HeroKitJourney, AliciaPromotedToHerFourthGradeIsCriticalOnEveryBlow) {
    auto dir = std::filesystem::temp_directory_path() / ("corvane-hero-kit-journey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    BlowWatch watch;
    DriverOptions options;
    options.account = "veteran";
    options.dataDir = dir.string();
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        ASSERT_EQ(HeroDataSet::getHero(kAlicia)->grade, 3);
        ASSERT_TRUE(waitUntil(game, [] { return CombatMain::isPlaying(); }, 20));
        watch.watch(game, 30);
        auto before = watch.of(kAlicia);
        int crits = static_cast<int>(std::count_if(before.begin(), before.end(), [](auto& b) { return b.crit; }));
        ASSERT_GE(before.size(), 6u) << "alicia fights on the main stage";
        EXPECT_GT(crits, 0) << "some of her blows are critical at grade 3";
        EXPECT_LT(crits, static_cast<int>(before.size())) << "but not all of them";

        openHero(game, kAlicia);
        std::string atkBefore = textOf(game, "_atkStatText");
        ASSERT_FALSE(atkBefore.empty());
        BBNumber atk = HeroDataSet::getHero(kAlicia)->CalcBaseAtk(HeroDataSet::getHero(kAlicia)->level);
        int level = HeroDataSet::getHero(kAlicia)->level;
        ASSERT_TRUE(game.tap("_levelUpBtn").ok);
        game.wait(1);
        closePopups(game, 1);
        EXPECT_EQ(HeroDataSet::getHero(kAlicia)->level, level + 1);
        ASSERT_TRUE(game.tap("_promoteToggle").ok);
        game.wait(0.5);
        ASSERT_TRUE(game.tap("_promoteBtn").ok);
        ASSERT_TRUE(game.until("HeroInfoPromoteResult").ok);
        game.wait(0.5);
        EXPECT_EQ(HeroDataSet::getHero(kAlicia)->grade, 4);
        ASSERT_TRUE(game.tap("_closeBtn", 1).ok);
        game.wait(0.5);
        EXPECT_GT(HeroDataSet::getHero(kAlicia)->CalcBaseAtk(HeroDataSet::getHero(kAlicia)->level), atk);
        shot(game, "hero-kit-alicia-promoted");
        backToStage(game);

        // The next stage brings her in at her new grade.
        ASSERT_TRUE(waitUntil(
            game,
            [] {
                auto* u = heroUnit(kAlicia);
                return u && u->info().m_unitGrade == 4 && CombatMain::isPlaying();
            },
            60));
        size_t from = watch.blows.size();
        watch.watch(game, 30);
        auto after = watch.of(kAlicia, from);
        ASSERT_GE(after.size(), 6u);
        for (auto& b : after) EXPECT_TRUE(b.crit) << "a blow at " << b.at << " was not critical";
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        EXPECT_EQ(HeroDataSet::getHero(kAlicia)->grade, 4) << "the promotion is kept";
        ASSERT_TRUE(waitUntil(game, [] { return CombatMain::isPlaying() && heroUnit(kAlicia); }, 20));
        size_t from = watch.blows.size();
        watch.watch(game, 20);
        auto after = watch.of(kAlicia, from);
        ASSERT_GE(after.size(), 3u);
        for (auto& b : after) EXPECT_TRUE(b.crit);
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    std::filesystem::remove_all(dir);
}
