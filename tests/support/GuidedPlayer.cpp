#include "support/GuidedPlayer.h"

#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "foundation/ui/UITutorialData.h"
#include "support/Driver.h"
#include "support/Journey.h"

using namespace features;

namespace testing_support {

namespace {

/// Whether a popup, or a system popup over everything, shows.
bool popupShown() {
    for (auto type : UIManager::shownTypes())
        if (auto* row = UIMeta::find(type); row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::System))
            return true;
    return false;
}

/// The button the guide's arrow sits on, when it shows.
engine::GameObject* arrowButton() {
    auto* arrow = UIGuideManager::arrow();
    if (!arrow || !arrow->activeInHierarchy()) return nullptr;
    for (auto* p = arrow->parent(); p; p = p->parent())
        if (p->getComponent<engine::Button>()) return p;
    return nullptr;
}

/// Why the player cannot see the guide's arrow where it shows, empty when it can: the middle of the arrow lies off the
/// screen, or a quarter of it or more under something drawn by a screen drawn after the arrow's own (the bar of
/// holdings over a button at the top of the stage).
std::string arrowUnseen() {
    auto* arrow = UIGuideManager::arrow();
    auto* rect = arrow ? arrow->getComponent<engine::RectTransform>() : nullptr;
    auto* canvas = arrow ? arrow->getComponentInParent<engine::Canvas>() : nullptr;
    if (!rect || !canvas) return {};
    auto box = rect->worldRect();
    auto c = box.center();
    if (!engine::Rect{0, 0, engine::Screen::designWidth, engine::Screen::designHeight}.contains(c))
        return "its arrow lies off the screen";
    auto& screen = canvas->gameObject();
    bool past = false;
    std::string over;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](engine::GameObject& o) {
                if (!over.empty() || !o.activeInHierarchy()) return false;
                if (&o == &screen) {
                    past = true;
                    return false;
                }
                auto* image = o.getComponent<engine::Image>();
                auto* r = o.getComponent<engine::RectTransform>();
                if (past && image && image->enabled() && image->color.a > 0.05f && r) {
                    auto hidden = r->worldRect().intersect(box);
                    if (hidden.w > 0 && hidden.h > 0 && hidden.w * hidden.h > box.w * box.h / 4) over = o.path();
                }
                return true;
            });
    return over.empty() ? std::string() : "its arrow lies under " + over;
}

/// The button the guide's step points at that still shows its padlock, or null: the step asks for what the player
/// cannot open yet.
engine::GameObject* lockedGuideButton(int indicatorId) {
    if (indicatorId == 0) return nullptr;
    engine::GameObject* locked = nullptr;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](engine::GameObject& o) {
                if (locked || !o.activeInHierarchy()) return false;
                auto* anchor = o.getComponent<UIGuideIndicatorAnchor>();
                if (!anchor || *anchor->guide != indicatorId) return true;
                for (auto* p = o.parent(); p; p = p->parent()) {
                    if (!p->getComponent<engine::Button>()) continue;
                    for (auto& c : p->children()) {
                        auto& name = c->name();
                        if (c->activeInHierarchy() && name.size() > 4 && name.ends_with("Lock")) locked = p;
                    }
                    break;
                }
                return true;
            });
    return locked;
}

/// A real tap on that very node: its index among the visible nodes of its name.
Driver::Result tapNode(Driver& driver, engine::GameObject* node) {
    for (int n = 0; n < 64; ++n) {
        auto* found = driver.find(node->name(), n);
        if (!found) break;
        if (found == node) return driver.tap(node->name(), n);
    }
    return {false, "not shown: " + node->path()};
}

bool active(UI::Type type) { return UIManager::isActive(type); }

/// Whether a page or a popup shows over the stage.
bool overStage() {
    for (auto type : UIManager::shownTypes())
        if (auto* row = UIMeta::find(type);
            row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::Page || row->layer == UI::Layer::System))
            return true;
    return false;
}

}  // namespace

/// The guide step the player is on; past the last one the chain is done.
int guideId() {
    auto m = MissionDataSet::playerMissionManager();
    return m ? m->guide_id : 0;
}

/// The back key until neither a page nor a popup shows over the stage.
bool backToTheStage(Driver& driver) {
    auto over = overStage;
    for (int i = 0; i < 20 && over(); ++i) {
        if (UITutorial::isPlaying()) passTutorial(driver);
        driver.back();
        driver.wait(0.6);
    }
    return !over() && active(UI::Type::StageMain);
}

void GuidedPlayer::note(const std::string& what) {
    if (did.empty() || did.back() != what) did.push_back(what);
    if (did.size() > 60) did.erase(did.begin());
}

bool GuidedPlayer::tapped(const std::string& name, const std::string& what) {
    if (!driver.find(name) || !driver.tap(name).ok) return false;
    note(what);
    driver.wait(0.4);
    return true;
}

void GuidedPlayer::step() {
    if (ContentsDataSet::isCutscenePlaying()) {
        if (!driver.skipCutscene() && !tapped("_choiceBtn", "story choice")) tapped("_coverBtn", "story on");
        driver.wait(0.3);
        return;
    }
    if (UITutorial::isPlaying()) {
        if (!tapped("Tutorial/_nextBtn", "tutorial next")) tapped("Tutorial/_indicatorBtn", "tutorial's widget");
        driver.wait(0.3);
        return;
    }
    if (foundation::LoadingManager::GetNowLoading()) {
        driver.wait(0.3);
        return;
    }
    // What a reply or a step brought up.
    if (active(UI::Type::RewardList) || active(UI::Type::ContentsOpen) || active(UI::Type::ReturnLevelUp)) {
        note("closed a result");
        driver.back();
        driver.wait(0.5);
        return;
    }
    // The first days' calendar, which the back key leaves open: closed with its button.
    if (active(UI::Type::AttendanceNewbie) && tapOnScreen(driver, "AttendanceNewbie", "_closeBtn").ok) {
        note("closed the first days' calendar");
        driver.wait(0.5);
        return;
    }
    // The request for a review after a chapter of the story, which the back key leaves open.
    if (active(UI::Type::PopupReview) && tapOnScreen(driver, "PopupReview", "_closeBtn").ok) {
        note("closed the review request");
        driver.wait(0.5);
        return;
    }
    // A recruitment's reveal waits for a touch.
    if (active(UI::Type::Gacha) && !active(UI::Type::GachaResult) && tapped("_startBtn", "opened the reveal")) return;
    if (active(UI::Type::GachaResult)) {
        if (!tapped("_closeBtn", "closed the recruits")) tapped("_nextBtn", "next recruit");
        return;
    }
    // The alchemy's creations, shown over its page until confirmed.
    if (active(UI::Type::Alchemy) && driver.find("_uiAlchemyResult/_confirmBtn")) {
        if (tapUnder(driver, "_confirmBtn", "_uiAlchemyResult", 0, 0.4).ok) note("saw the alchemy's creations");
        driver.wait(0.5);
        return;
    }
    // A fly island fight's result: back to its ladder's page.
    if (active(UI::Type::BattleResultFlyIsland)) {
        if (tapUnder(driver, "_confirm", "Popup-BattleResult_FlyIsland", 0, 0.4).ok) note("left the isle's result");
        driver.wait(1);
        return;
    }
    if (active(UI::Type::ReturnResult)) {
        if (!tapped("_magiciteBtn", "took the return's magicite")) driver.back();
        driver.wait(1);
        return;
    }
    // A question or a told failure: yes, or its confirm.
    if (popupShown() && driver.find("_yesBtn")) {
        tapped("_yesBtn", "yes to " + driver.screens().back());
        return;
    }
    auto manager = MissionDataSet::playerMissionManager();
    auto row = manager ? manager->getGuideModel() : nullptr;
    // The step the mission box shows asks for a button the player can use.
    if (row && manager && !manager->isCompleteGuide())
        if (auto* button = lockedGuideButton(row->indicator_id); button && lockedSteps.insert(manager->guide_id).second)
            ADD_FAILURE() << "guide step " << manager->guide_id << " points at " << button->path()
                          << ", which is still locked";
    // A finished step is claimed at the stage's mission box.
    if (active(UI::Type::StageMain) && manager && manager->CanClearGuide() && !popupShown()) {
        int claimed = guideId();
        if (tapOnScreen(driver, "StageMain", "_rewardBtn").ok) {
            note("claimed guide step " + std::to_string(claimed));
            driver.wait(0.8);
            return;
        }
    }
    // The heroes tab's step on its screen, which leaves the bottom menu, and the arrow on its tab, in view.
    if (row && row->objective == MissionObjective::TarrantLevelUpCount && !manager->CanClearGuide() && !popupShown() &&
        task(row->objective))
        return;
    if (auto* button = arrowButton()) {
        // Told only when the button itself can be tapped: a page over both hides the arrow with its button.
        auto why = arrowUnseen();
        auto path = button->path();
        if (tapNode(driver, button).ok) {
            if (!why.empty() && unseenArrows.insert(path).second)
                ADD_FAILURE() << "the guide points at " << path << ", but " << why;
            note("tapped the arrow's " + button->name());
            driver.wait(0.8);
            return;
        }
    }
    // A boss the player went to fight, or a content's fight.
    if (active(UI::Type::BossMain) || (CombatMain::gameMode() != GameMode::Stage && CombatMain::isPlaying())) {
        driver.wait(1);
        return;
    }
    if (active(UI::Type::StageMainBoss) && tapped("_battleBtn", "fought a boss")) return;
    // The task of the step on the screen the arrow opened.
    if (row && !manager->CanClearGuide() && task(row->objective)) return;
    // The stages stopped climbing: their boss waits.
    auto info = PlayerDataSet::getPlayerStageInfo();
    int stage = info ? info->GetStage() : 0;
    if (stage > highest) {
        highest = stage;
        climbedAt = reachedAt = engine::Time::unscaledTime;
    }
    // Only once the servers have heard of the boss's stage: the client offers a boss as soon as its own stage
    // reaches it, and the servers, which hear of the stages every few, refuse it until then.
    auto player = PlayerDataSet::getPlayer();
    auto boss = player ? StageDataSet::GetStageBossModel(player->last_boss_id + 1) : nullptr;
    bool heard = boss && player->max_stage >= boss->unlock_stage;
    double now = engine::Time::unscaledTime;
    bool due = bossEvery > 0 ? now - triedBossAt > bossEvery : now - climbedAt > 60;
    if (heard && active(UI::Type::StageMain) && !overStage() && due) {
        climbedAt = triedBossAt = now;
        if (tapped("_bossBtn", "went to the boss")) return;
    }
    // The stages stopped climbing: the crew grows before it goes on, between the tries of a boss it lost too.
    if (growEvery > 0 && active(UI::Type::StageMain) && !overStage() && now - reachedAt > 60 &&
        now - grewAt > growEvery) {
        grow();
        return;
    }
    // No arrow: the stage's mission box, which claims a finished mission or leads to the guide step's screen.
    if (active(UI::Type::StageMain) && !popupShown() && tapOnScreen(driver, "StageMain", "_rewardBtn").ok) {
        note("the mission box");
        driver.wait(1);
        return;
    }
    // Nothing to do here: back towards the stage, where the ship flies on.
    if (!active(UI::Type::StageMain) || overStage()) {
        note("back");
        driver.back();
    }
    driver.wait(1);
}

bool GuidedPlayer::task(MissionObjective objective) {
    switch (objective) {
        case MissionObjective::GachaCount:
            if (!active(UI::Type::Gacha)) return false;
            return tapped(recruitButton, "recruited with " + recruitButton);
        case MissionObjective::StagePositionCount:
            if (!active(UI::Type::PartyEdit)) return false;
            // Filled once, then saved.
            if (!partyFilled && tapped("_autoSetBtn", "filled the party")) return partyFilled = true;
            partyFilled = false;
            return tapped("_saveBtn", "saved the party");
        case MissionObjective::TarrantLevelUpCount:
            // A hero's page from the heroes tab (its first card is the captain's), and one level there.
            if (active(UI::Type::HeroInfo))
                return tapOnScreen(driver, "HeroInfo", "_levelUpBtn").ok && (note("levelled up a hero"), true);
            if (!active(UI::Type::HeroList)) return false;
            return tapIn(driver, "_thisBtn", "UI-HeroList", 1).ok && (note("a hero's page"), true);
        case MissionObjective::EnchantTanker:
            if (!active(UI::Type::Enchant)) return false;
            return tapped("_levelUpBtnUtil", "enchanted the tankers");
        case MissionObjective::FlyIslandEarthClear:
            // The earth ladder, the one open, and its fight; the guide's arrow shows the same way.
            if (active(UI::Type::FlyIslandChoice))
                return tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 2, 0.4).ok &&
                       (note("the earth ladder"), true);
            if (!active(UI::Type::FlyIsland)) return false;
            return tapOnScreen(driver, "FlyIsland", "_battleBtn").ok && (note("fought on the earth isle"), true);
        case MissionObjective::DudidedozAlchemy:
            // The player's offer chosen, then created.
            if (!active(UI::Type::Alchemy)) return false;
            if (!tapUnder(driver, "_thisBtn", "Page-Alchemy", alchemyOffer, 0.4).ok) return false;
            driver.wait(0.3);
            return tapOnScreen(driver, "Alchemy", "_createBtn").ok && (note("created at the alchemy"), true);
        case MissionObjective::EquipmentEquipCount: {
            // A piece the alchemy made, worn from its hero's page: the equipment tab, the piece's part, the piece,
            // and its details' button to wear it.
            if (active(UI::Type::EquipInfo))
                return tapOnScreen(driver, "EquipInfo", "_mountBtn").ok && (note("wore the new piece"), true);
            if (active(UI::Type::HeroInfo)) {
                auto* page = UIManager::get<PageHeroInfo>(UI::Type::HeroInfo);
                auto hero = page ? page->hero() : nullptr;
                PlayerEquipmentRef unworn;
                if (hero)
                    for (auto& piece : EquipmentDataSet::GetHeroPlayerEquipmentList(hero->hero_id))
                        if (piece && !piece->is_equip) unworn = piece;
                if (!unworn) return tapOnScreen(driver, "HeroInfo", "_rightHeroBtn").ok && (note("next hero"), true);
                int slot = nthWhere<SlotEquipList>(driver, "_thisBtn", [](SlotEquipList& s) {
                    return s._playerEquipment && !s._playerEquipment->is_equip;
                });
                if (slot >= 0) return driver.tap("_thisBtn", slot).ok && (note("the new piece"), true);
                if (!driver.find("_weaponToggle"))
                    return tapOnScreen(driver, "HeroInfo", "_equipmentToggle").ok && (note("the equipment tab"), true);
                auto model = EquipmentDataSet::GetModel(unworn->equipment_id);
                static const char* const kPartTabs[] = {"_weaponToggle", "_armorToggle", "_accessoryToggle"};
                int part = model ? static_cast<int>(model->equipPart()) : 1;
                if (part < 1 || part > 3) return false;
                return tapOnScreen(driver, "HeroInfo", kPartTabs[part - 1]).ok && (note("the piece's part"), true);
            }
            if (!active(UI::Type::HeroList)) return false;
            return tapIn(driver, "_thisBtn", "UI-HeroList", 1).ok && (note("a hero's page"), true);
        }
        case MissionObjective::ReturnCount:
            if (active(UI::Type::ReturnConfirm)) {
                // The confirm's own button, over the home screen's.
                if (driver.tap("_returnBtn", 1).ok) note("returned to base");
                driver.wait(0.5);
                return true;
            }
            if (!active(UI::Type::Home)) return false;
            return tapped("_returnBtn", "return");
        default:
            return false;
    }
}

namespace {

BBNumber magicite() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->magicite : BBNumber::Zero;
}

bool inParty(int heroId) {
    auto party = PartyDataSet::GetParty(PartyType::Basic);
    if (!party) return false;
    for (int id : party->heroIdList())
        if (id == heroId) return true;
    return false;
}

/// A tab's screen comes up under the transparent overlay; then the lesson it starts on a first visit is read through.
void readLesson(Driver& driver) {
    settleScreenChange(driver);
    if (UITutorial::isPlaying()) passTutorial(driver);
}

}  // namespace

void GuidedPlayer::grow() {
    grewAt = engine::Time::unscaledTime;
    collectVoyage();
    levelHeroes();
    enchant();
    reinforceEngine();
    backToTheStage(driver);
}

/// The voyage's log, once it has gathered something: its reward taken.
bool GuidedPlayer::collectVoyage() {
    if (!driver.find("_idleRewardCanRewardObj") || !tapped("_voyageLogBtn", "opened the voyage's log")) return false;
    bool got = driver.until("PopupIdleRewardBase", 5).ok && (driver.wait(0.5), true) &&
               tapOnScreen(driver, "PopupIdleRewardBase", "_getBtn").ok;
    if (got) {
        note("took the voyage's reward");
        driver.until("RewardList", 5);
        driver.wait(1);
    }
    backToTheStage(driver);
    return got;
}

/// The heroes tab's first hero, then each hero in turn with the page's arrow: every hero of the party gets levels
/// for an even share of the magicite left.
bool GuidedPlayer::levelHeroes() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::TarrantsTab)) return false;
    if (!tapped("_tarrantBtn", "the heroes tab") || !driver.until("HeroList", 5).ok) return false;
    readLesson(driver);
    // The strip's first card is the captain's.
    if (!tapIn(driver, "_thisBtn", "UI-HeroList", 1).ok || !driver.until("HeroInfo", 5).ok) {
        backToTheStage(driver);
        return false;
    }
    readLesson(driver);
    auto party = PartyDataSet::GetParty(PartyType::Basic);
    int left = 0;
    if (party)
        for (int id : party->heroIdList()) left += id != 0;
    int owned = static_cast<int>(HeroListManager::HaveHeroList().size());
    int levels = 0;
    for (int i = 0; i < owned && left > 0; ++i) {
        auto* page = UIManager::get<PageHeroInfo>(UI::Type::HeroInfo);
        auto hero = page ? page->hero() : nullptr;
        if (hero && inParty(hero->hero_id)) {
            BBNumber share = magicite() / BBNumber(left);
            BBNumber spent = BBNumber::Zero;
            for (int n = 0; n < 80; ++n) {
                BBNumber cost = HeroDataSet::GetDiffLevelUpCost(hero->GetHeroLevel(PartyType::None), 1);
                if (spent + cost > share || cost > magicite()) break;
                auto r = tapOnScreen(driver, "HeroInfo", "_levelUpBtn");
                if (!r.ok) {
                    note("the level-up: " + r.output);
                    break;
                }
                spent = spent + cost;
                ++levels;
                driver.wait(0.2);
                // Some levels strengthen the whole party and say so.
                if (UIManager::isActive(UI::Type::HeroInfoPartyEnhanceNotice)) {
                    driver.back();
                    driver.wait(0.3);
                }
            }
            --left;
        }
        if (!tapOnScreen(driver, "HeroInfo", "_rightHeroBtn").ok) break;
        driver.wait(0.4);
    }
    if (levels > 0) note("levelled the party's heroes");
    backToTheStage(driver);
    return levels > 0;
}

/// The enchant tab: its automatic buying switched on once it opens; until then a level for each role it affords.
bool GuidedPlayer::enchant() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::EnchantTab)) return false;
    if (ContentsDataSet::IsContentsUnlock(ContentsType::AutoEnchant) && EnchantLogic::isAutoLevelUp()) return false;
    if (!tapped("_enchantBtn", "the enchant tab") || !driver.until("Enchant", 5).ok) return false;
    readLesson(driver);
    bool did = false;
    if (ContentsDataSet::IsContentsUnlock(ContentsType::AutoEnchant)) {
        auto r = tapOnScreen(driver, "Enchant", "_autoLevelUpToggle");
        did = r.ok;
        note(did ? "set the enchants buying by themselves" : "the enchants' switch: " + r.output);
        driver.wait(0.5);
    } else {
        for (int slot = 0; slot < 4; ++slot)
            for (int n = 0; n < 20 && tapOnScreen(driver, "Enchant", "_levelUpBtnUtil", slot).ok; ++n) {
                did = true;
                driver.wait(0.2);
            }
    }
    backToTheStage(driver);
    return did;
}

/// The engine tab: its steps for the metal the stages paid.
bool GuidedPlayer::reinforceEngine() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::EngineTab)) return false;
    auto engine = EngineDataSet::playerEngine();
    auto res = PlayerDataSet::playerResource();
    if (!engine || !res || EngineDataSet::IsMaxGrade(engine->grade) ||
        res->Metal() < EngineDataSet::GetUpPrice(*engine))
        return false;
    if (!tapped("_engineBtn", "the engine tab") || !driver.until("Engine", 5).ok) return false;
    readLesson(driver);
    int steps = 0;
    for (int n = 0; n < 20; ++n) {
        engine = EngineDataSet::playerEngine();
        if (!engine || EngineDataSet::IsMaxGrade(engine->grade) || res->Metal() < EngineDataSet::GetUpPrice(*engine))
            break;
        if (!tapOnScreen(driver, "Engine", "_upBtn").ok) break;
        ++steps;
        driver.wait(0.6);
    }
    if (steps > 0) note("took the engine's steps");
    backToTheStage(driver);
    return steps > 0;
}

std::string GuidedPlayer::trail() const {
    std::string out;
    for (auto& d : did) out += d + "; ";
    out += "\nscreens: ";
    for (auto& s : driver.screens()) out += s + " ";
    return out;
}

/// From the title through the opening and the captain's card, then the guide's steps up to the return to base (the
/// later ones wait for contents further on), looking at the screen as `player` does; `between` runs after each look.
/// A step that leads nowhere for ten minutes of play is a dead end and fails.
void followTheGuide(Driver& driver, GuidedPlayer& player, const std::function<double()>& elapsed,
                    const std::function<void()>& between) {
    std::string why;
    ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.passOpening(&why)) << why;
    shot(driver, "guide-first-stage");
    constexpr int lastStep = 6;
    double stepStarted = elapsed();
    int step = guideId();
    while (guideId() <= lastStep && elapsed() < 1800) {
        player.step();
        if (between) between();
        if (guideId() != step) {
            step = guideId();
            stepStarted = elapsed();
            shot(driver, "guide-step-" + std::to_string(step));
        }
        ASSERT_LT(elapsed() - stepStarted, 600) << "guide step " << step << " led nowhere: " << player.trail();
    }
    ASSERT_GT(guideId(), lastStep) << "the guide stopped at step " << guideId() << ": " << player.trail();
}

}  // namespace testing_support
