#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/heroes/HeroKits.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CaptainAnimController.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace hero_kit_journey {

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

/// Plays on until the crew meets its limit, the first stage it loses (a lost stage throws it a few stages back):
/// from there on it fights stages that last to their time limit, long enough for its slowest hitters to strike, where
/// below its limit the others clear each wave before they do.
bool playToTheCrewsLimit(Driver& game, double seconds) {
    auto stage = [] {
        auto info = PlayerDataSet::getPlayerStageInfo();
        return info ? info->GetStage() : 0;
    };
    int best = stage();
    return waitUntil(
        game,
        [&] {
            best = std::max(best, stage());
            return stage() < best;
        },
        seconds);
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

/// Leaves the hero pages for the main stage with the back key, until its world map button can be reached.
void backToStage(Driver& game) {
    for (int i = 0; i < 8 && (!UIManager::isActive(UI::Type::StageMain) || !game.find("_worldmapBtn")); ++i) {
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
    TempFolder dir("hero-kit-journey");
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
        ASSERT_TRUE(playToTheCrewsLimit(game, 3600)) << "the crew meets its limit within an hour";
        // Her crits are a matter of chance at this grade: four minutes of fighting hold enough blows to see some.
        watch.watch(game, 240);
        auto before = watch.of(kAlicia);
        int crits = static_cast<int>(std::count_if(before.begin(), before.end(), [](auto& b) { return b.crit; }));
        ASSERT_GE(before.size(), 6u) << "alicia fights on the main stage";
        EXPECT_GT(crits, 0) << "some of her blows are critical at grade 3 (" << before.size() << " blows)";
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
}
namespace {

// The veteran's unawakened puppeteer (hero 13, grade 5) and spearman (hero 19, grade 5).
constexpr int kPuppeteer = 13, kSpearman = 19;

/// The runs of one hero's skill casts: skill blows less than half a second apart belong to one cast, and the blows
/// of one run land in the same frame.
std::vector<int> seriesOf(const std::vector<Blow>& blows) {
    std::vector<int> out;
    double last = -1;
    for (auto& b : blows) {
        if (!b.skill) continue;
        if (out.empty() || b.at - last > 0.5)
            out.push_back(1);
        else if (b.at > last)
            ++out.back();
        last = b.at;
    }
    return out;
}

/// The skill clip the player's captain plays now: 1 for its role's, -1 for any other skill clip, 0 for none.
int captainSkillClip() {
    auto* root = CombatMain::instance();
    if (!root) return 0;
    for (auto& u : root->m_playerGroup.m_unitList) {
        if (u->info().m_unitType != CombatUnitType::player_captain) continue;
        auto* view = FigureProvider::ViewOf(u->unitView.get());
        auto* e = view && view->skeleton() ? view->skeleton()->state().current(0) : nullptr;
        if (!e || e->animationName().rfind("skill", 0) != 0) return 0;
        return e->animationName() == CaptainAnimController::SkillAnimation(u->info().m_unitRole) ? 1 : -1;
    }
    return 0;
}

/// Opens the captain's awakening lounge from the world map.
void openAwakenLounge(Driver& game) {
    closePopups(game, 1);
    auto map = tapPast(game, "_worldmapBtn");
    ASSERT_TRUE(map.ok) << map.output << game.screens().size();
    ASSERT_TRUE(game.until("Worldmap").ok);
    game.wait(1);
    auto enter = game.tap("_sanctuary/_btn");
    ASSERT_TRUE(enter.ok) << enter.output;
    ASSERT_TRUE(game.until("CaptainAwakenBattle").ok);
    skipIntro(game);
    game.wait(1);
}

/// What one awakening fight showed: the puppeteer's skill series, whether a crowd control ever came in the middle
/// of one and nothing followed it, the foes that hit the spearman and then showed a status text, and the frames in
/// which the captain played its role's skill clip or another skill clip.
struct FightSeen {
    std::vector<int> series;
    int cutByControl = 0, runOnUnderControl = 0;
    int spearmanHitters = 0, markedHitters = 0;
    int captainRoleSkill = 0, captainOtherSkill = 0;
};

FightSeen fightInLounge(Driver& game, BlowWatch& watch) {
    FightSeen seen;
    EXPECT_TRUE(game.tap("_battleStartBtn").ok);
    game.wait(0.5);
    if (game.find("_yesBtn")) EXPECT_TRUE(game.tap("_yesBtn").ok);
    EXPECT_TRUE(game.until("BattleInfo").ok);
    EXPECT_TRUE(waitUntil(game, [] { return CombatMain::isPlaying(); }, 20));
    auto* root = CombatMain::instance();
    EXPECT_EQ(CombatMain::gameMode(), GameMode::CaptainAwakeBattle);
    size_t from = watch.blows.size();
    // The spearman's attackers, and the status texts over the foes after they struck it.
    struct Hit {
        CombatUnit* by;
        double at;
    };
    auto hits = std::make_shared<std::vector<Hit>>();
    auto marks = std::make_shared<std::vector<Hit>>();
    if (auto* spear = heroUnit(kSpearman))
        spear->RegisterAdditionalDefenceAction(
            [hits](CombatAttackInfo&, CombatUnit& a) { hits->push_back({&a, CombatMain::gameTime()}); });
    for (auto& u : root->m_enemyGroup.m_unitList)
        u->onStatusText.add([marks](CombatUnit& u, const std::string&, StatusType, bool) {
            marks->push_back({&u, CombatMain::gameTime()});
        });
    double controlledAt = -1;
    for (int f = 0; f < 30 * 120 && CombatMain::isPlaying(); ++f) {
        watch.poll();
        game.frames(1);
        auto mine = watch.of(kPuppeteer, from);
        double now = CombatMain::gameTime();
        auto* p = heroUnit(kPuppeteer);
        // A series is running while its last blow is fresh; a control that comes then must end it.
        bool running = !mine.empty() && mine.back().skill && now - mine.back().at < 0.15;
        if (p && running && controlledAt < 0 && (p->IsCcState(BuffType::Stun) || p->IsCcState(BuffType::Sleep)))
            controlledAt = now, ++seen.cutByControl;
        if (controlledAt >= 0 && !mine.empty() && mine.back().skill && mine.back().at > controlledAt &&
            mine.back().at - controlledAt < 0.3)
            ++seen.runOnUnderControl, controlledAt = -1;
        if (controlledAt >= 0 && now - controlledAt > 0.5) controlledAt = -1;
        int clip = captainSkillClip();
        seen.captainRoleSkill += clip > 0, seen.captainOtherSkill += clip < 0;
    }
    seen.series = seriesOf(watch.of(kPuppeteer, from));
    for (auto& h : *hits) {
        ++seen.spearmanHitters;
        for (auto& m : *marks)
            if (m.by == h.by && m.at >= h.at && m.at - h.at < 1) {
                ++seen.markedHitters;
                break;
            }
    }
    return seen;
}

/// Back from an awakening fight's result to the lounge.
void backToLounge(Driver& game) {
    EXPECT_TRUE(waitFor(game, "BattleResultCaptainAwakenBattle")) << "the fight never ended";
    game.wait(1);
    EXPECT_TRUE(game.tap("_confirm").ok);
    EXPECT_TRUE(game.until("CaptainAwakenBattle").ok);
    skipIntro(game);
    game.wait(1);
}

/// From the lounge to the main stage.
void leaveLounge(Driver& game) {
    EXPECT_TRUE(game.back().ok);
    for (int i = 0; i < 50 && CombatLobbyMain::isLobbyState(); ++i) game.wait(0.1);
    backToStage(game);
}

/// Fights in the lounge until the puppeteer has cast a whole series (a short fight may end, or fell it, first), at
/// most three times; all that the fights showed, together.
FightSeen fightsInLounge(Driver& game, BlowWatch& watch, int full) {
    FightSeen all;
    for (int round = 0; round < 3; ++round) {
        auto one = fightInLounge(game, watch);
        backToLounge(game);
        all.series.insert(all.series.end(), one.series.begin(), one.series.end());
        all.cutByControl += one.cutByControl, all.runOnUnderControl += one.runOnUnderControl;
        all.spearmanHitters += one.spearmanHitters, all.markedHitters += one.markedHitters;
        all.captainRoleSkill += one.captainRoleSkill, all.captainOtherSkill += one.captainOtherSkill;
        if (std::find(all.series.begin(), all.series.end(), full) != all.series.end()) break;
    }
    return all;
}

}  // namespace

// The puppeteer and the spearman in the captain's awakening fight, a ground battle against heroes: each puppeteer
// skill lands three quick blows, five once it is awakened, and a stun in the middle ends the series; a foe that
// hits the spearman shows the debuff it earns; the captain plays the skill animation of its role.
TEST(HeroKitJourney, ThePuppeteerRepeatsItsSkillAndTheSpearmanMarksItsAttackers) {
    BlowWatch watch;
    Driver game(veteranOnStage());
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_EQ(HeroDataSet::getHero(kPuppeteer)->grade, 5);
    ASSERT_EQ(HeroDataSet::getHero(kPuppeteer)->awake, 0);
    ASSERT_EQ(HeroDataSet::getHero(kSpearman)->grade, 5);

    // The awakening's party is emptied; the spearman and the puppeteer take a place each.
    openAwakenLounge(game);
    ASSERT_TRUE(game.tap("_formationBtn").ok);
    ASSERT_TRUE(game.until("PartyEdit").ok);
    skipIntro(game);
    ASSERT_TRUE(game.tap("_resetBtn").ok);
    game.wait(0.5);
    // The spearman, a tanker, stands in the front row's first place, the puppeteer, a supporter, in the back row's.
    for (auto [id, place] : {std::pair{kSpearman, 0}, std::pair{kPuppeteer, 3}}) {
        ASSERT_TRUE(game.tap("_changeBtn", place).ok);
        game.wait(0.5);
        auto card = [&] {
            return nthWhere<SlotHeroCardList>(game, "_thisBtn", [id](SlotHeroCardList& s) { return s.heroId() == id; });
        };
        for (int i = 0; i < 8 && card() < 0; ++i) {
            ASSERT_TRUE(game.drag("_partyEditList/_scroll", 0, i < 4 ? 300 : -300).ok);
            game.wait(0.5);
        }
        ASSERT_GE(card(), 0) << "hero " << id << " is on the picker's list";
        ASSERT_TRUE(game.tap("_thisBtn", card()).ok);
        game.wait(0.5);
        if (game.find("_partyEditList/_closeBtn")) tapUnder(game, "_closeBtn", "_partyEditList");
        game.wait(0.3);
    }
    ASSERT_TRUE(game.tap("_saveBtn").ok);
    game.wait(2);
    auto party = PartyDataSet::GetPartyHeroList(PartyType::CaptainAwaken);
    auto inParty = [&](int id) {
        return std::any_of(party.begin(), party.end(), [id](auto& h) { return h->hero_id == id; });
    };
    ASSERT_TRUE(inParty(kPuppeteer));
    ASSERT_TRUE(inParty(kSpearman));
    ASSERT_TRUE(game.until("CaptainAwakenBattle").ok);
    game.wait(1);

    auto first = fightsInLounge(game, watch, 3);
    shot(game, "hero-kit-puppeteer");
    ASSERT_FALSE(first.series.empty()) << "the puppeteer cast its skill";
    EXPECT_EQ(*std::max_element(first.series.begin(), first.series.end()), 3) << "three blows a skill";
    EXPECT_EQ(first.runOnUnderControl, 0) << "a stun ends the series";
    EXPECT_GT(first.spearmanHitters, 0) << "the foes strike the spearman";
    EXPECT_GT(first.markedHitters, 0) << "and show the debuff they earn";
    leaveLounge(game);

    // Awakened with the souls of two fire heroes, it repeats its skill five times.
    openHero(game, kPuppeteer);
    ASSERT_TRUE(game.tap("_awakenToggle").ok);
    game.wait(0.5);
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_TRUE(game.tap("_selectBtn", slot).ok);
        ASSERT_TRUE(game.until("SoulList").ok);
        game.wait(0.5);
        ASSERT_TRUE(tapIn(game, "_thisBtn", "Popup-SoulList", slot).ok);
        ASSERT_TRUE(tapIn(game, "_confirmBtn", "Popup-SoulList", 0).ok);
        game.wait(0.5);
    }
    ASSERT_TRUE(game.tap("_awakenBtn").ok);
    ASSERT_TRUE(game.until("HeroInfoAwakenResult").ok);
    EXPECT_EQ(HeroDataSet::getHero(kPuppeteer)->awake, 1);
    game.wait(0.5);
    ASSERT_TRUE(game.tap("_closeBtn", 1).ok);
    backToStage(game);

    openAwakenLounge(game);
    auto second = fightsInLounge(game, watch, 5);
    ASSERT_FALSE(second.series.empty());
    EXPECT_EQ(*std::max_element(second.series.begin(), second.series.end()), 5) << "five blows a skill";
    EXPECT_EQ(second.runOnUnderControl, 0);
    leaveLounge(game);
    if (first.cutByControl + second.cutByControl == 0)
        std::cout << "[HeroKitJourney] no stun came in the middle of a series in these fights\n";
    // The captain casts now and then: whenever it did, it played its role's clip and never the plain one.
    EXPECT_EQ(first.captainOtherSkill + second.captainOtherSkill, 0) << "the captain plays its role's skill";
    if (first.captainRoleSkill + second.captainRoleSkill == 0)
        std::cout << "[HeroKitJourney] the captain cast no skill in these fights\n";
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Every kit can be seen: the veteran owns a hero of each kit name, all on the heroes list; narrowed to a hero's
// element and role, the list shows the heroes that share them, and a card opens its hero's page.
TEST(HeroKitJourney, TheVeteranOwnsAHeroOfEveryKitAndTheListOpensEach) {
    DriverOptions options;
    options.account = "veteran";
    Driver game(options);
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    std::set<std::string> kits;
    for (auto& h : HeroListManager::HaveHeroList())
        if (auto row = HeroDataSet::getHeroModel(h->hero_id); row && HeroKits::HasKit(row->name))
            kits.insert(row->name);
    EXPECT_EQ(kits.size(), 57u) << "a hero of every kit name, its aliases too";
    const std::map<foundation::Attribute, std::string> elements{{foundation::Attribute::Fire, "_fireToggle"},
                                                                {foundation::Attribute::Water, "_waterToggle"},
                                                                {foundation::Attribute::Earth, "_earthToggle"},
                                                                {foundation::Attribute::Wind, "_windToggle"}};
    const std::map<foundation::Role, std::string> roles{{foundation::Role::Tanker, "_tankerToggle"},
                                                        {foundation::Role::MeleeDealer, "_meleeDealerToggle"},
                                                        {foundation::Role::RangeDealer, "_rangeDealerToggle"},
                                                        {foundation::Role::Supporter, "_supporterToggle"}};
    ASSERT_TRUE(game.open("HeroListPage").ok);
    game.wait(0.5);
    passTutorial(game, 0, 0.5);
    // Three heroes that only the full roster brings: the technomancer, the nurse and the young general.
    for (int heroId : {45, 33, 53}) {
        auto row = HeroDataSet::getHeroModel(heroId);
        ASSERT_TRUE(row);
        ASSERT_TRUE(HeroDataSet::getHero(heroId)) << row->name << " is owned";
        ASSERT_TRUE(game.tap("_resetBtn").ok);
        ASSERT_TRUE(game.tap(elements.at(row->attribute)).ok);
        ASSERT_TRUE(game.tap(roles.at(row->role)).ok);
        game.wait(0.3);
        int nth = nthWhere<SlotHeroCard>(game, "_thisBtn", [heroId](SlotHeroCard& s) { return s.heroId() == heroId; });
        ASSERT_GE(nth, 0) << row->name << " is on the narrowed list";
        ASSERT_TRUE(game.tap("_thisBtn", nth).ok);
        ASSERT_TRUE(game.until("HeroInfo").ok);
        game.wait(0.5);
        passTutorial(game, 0, 0.5);
        auto* page = UIManager::get<PageHeroInfo>(UI::Type::HeroInfo);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->hero());
        EXPECT_EQ(page->hero()->hero_id, heroId) << row->name << "'s page opened";
        for (int i = 0; i < 4 && UIManager::isActive(UI::Type::HeroInfo); ++i) {
            game.back();
            game.wait(0.5);
        }
        ASSERT_FALSE(UIManager::isActive(UI::Type::HeroInfo)) << "back on the list";
        ASSERT_TRUE(UIManager::isActive(UI::Type::HeroListPage));
    }
    backToStage(game);
    for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace hero_kit_journey
