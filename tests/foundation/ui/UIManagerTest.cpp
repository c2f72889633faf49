#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ScreenFixture.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextAtlas.h"
#include "engine/text/TextEngine.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"
#include "foundation/ui/UITutorialData.h"
#include "support/EngineFixture.h"

namespace uimanager_test {

using engine::GameObject;
using UI::Type;

namespace {
/// A screen that counts its hooks and can be told to fail on activation.
class FakeScreen : public UIBase {
    COMPONENT(FakeScreen)
public:
    int activations = 0, deactivations = 0;
    std::string lastParam;
    static inline bool failNext = false;
    void onActivate(const ParamRef& param) override {
        if (failNext) {
            failNext = false;
            engine::fail("bad parameter");
        }
        ++activations;
        lastParam = param ? param->getOr<std::string>("tag", "") : "";
    }
    void onDeactivate() override {
        ++deactivations;
        UIBase::onDeactivate();
    }
    /// How many tutorial markers the manager listed while this screen was being made.
    size_t markersListedInOnCreate = 0;
    void onCreate() override {
        UIBase::onCreate();
        markersListedInOnCreate = UIManager::uiTutorialDataList.size();
    }
};

/// The plain lines of the log that begin with one of the prefixes, marked "W " or "E " by level.
class LogLines {
public:
    explicit LogLines(std::vector<std::string> prefixes) : _prefixes(std::move(prefixes)) {
        _id = engine::Log::listen([this](engine::LogLevel written, std::string_view marked) {
            auto level = foundation::Log::severity(written, marked);
            std::string line(foundation::Log::plain(marked));
            for (auto& p : _prefixes)
                if (line.starts_with(p)) {
                    std::string mark = level == engine::LogLevel::Warning ? "W "
                                       : level == engine::LogLevel::Error ? "E "
                                                                          : "I ";
                    lines.push_back(mark + line);
                    break;
                }
        });
    }
    ~LogLines() { engine::Log::unlisten(_id); }
    std::vector<std::string> lines;

private:
    std::vector<std::string> _prefixes;
    int _id = 0;
};

class Runner : public engine::Component {
    COMPONENT(Runner)
};
}  // namespace

class UIManagerTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<GameObject> root;
    std::vector<UIPopupLayer*> depths;

    void SetUp() override {
        EngineTest::SetUp();
        UIManager::reset();
        // Every row in these tests is driven by the fake screen, whatever class the table names.
        for (auto& [type, row] : UIMeta::dictionary())
            engine::ComponentRegistry::add(row->script_class, [] { return std::make_shared<FakeScreen>(); });
        ResourceManager::instantiator() = [](const std::string& path) { return GameObject::create(path); };
        root = GameObject::create("UI");
        UIManager::init(root->addComponent<Runner>());
        depths = testing_support::plainScreenLayers(*root);
    }
    void TearDown() override {
        UIManager::reset();
        EngineTest::TearDown();
    }
    FakeScreen& screen(Type t) { return *UIManager::get<FakeScreen>(t); }
    static ParamRef tagged(const std::string& tag) {
        auto p = makeParam();
        p->set("tag", tag);
        return p;
    }
    bool dimOn(int depth) { return depths[depth]->dimObj->activeSelf(); }
};

TEST_F(UIManagerTest, ASavedPageComesBackWithoutANewActivation) {
    UIManager::show(Type::Worldmap);
    frames(5);
    UIManager::show(Type::HeroListPage, nullptr, true);
    frames(5);
    EXPECT_EQ(UIManager::current(UI::Layer::Page)->type, Type::HeroListPage);
    EXPECT_TRUE(UIManager::isActive(Type::Worldmap)) << "a saved page stays active with its canvas off";
    UIManager::hide(Type::HeroListPage);
    frames(5);
    EXPECT_EQ(UIManager::current(UI::Layer::Page)->type, Type::Worldmap);
    EXPECT_EQ(screen(Type::Worldmap).activations, 1);
    EXPECT_FALSE(UIManager::isActive(Type::HeroListPage));

    UIManager::show(Type::Gacha);  // without saving: the old page is hidden through the full hide
    frames(5);
    EXPECT_EQ(screen(Type::Worldmap).deactivations, 1);
    EXPECT_FALSE(UIManager::isActive(Type::Worldmap));
}

// A page saved under a page that was itself saved (the arena under its line-up under a hero's page), the top one
// replaced without saving (a link to the islands): every page below is put away, none left running unseen with its
// handlers and timers, and closing the new page hands the layer back to none of them.
TEST_F(UIManagerTest, ReplacingAPageWithoutSavingPutsAwayEveryPageSavedBelowIt) {
    UIManager::show(Type::Arena);
    frames(5);
    UIManager::show(Type::PartyEdit, nullptr, true);
    frames(5);
    UIManager::show(Type::HeroInfo, nullptr, true);
    frames(5);
    UIManager::show(Type::PageWorldmapIsland);
    frames(5);
    for (auto t : {Type::Arena, Type::PartyEdit, Type::HeroInfo}) {
        EXPECT_FALSE(UIManager::isActive(t)) << engine::enumName(t);
        EXPECT_EQ(screen(t).deactivations, 1) << engine::enumName(t);
    }
    UIManager::hide(Type::PageWorldmapIsland);
    frames(5);
    EXPECT_EQ(UIManager::current(UI::Layer::Page), nullptr);
    EXPECT_EQ(screen(Type::Arena).activations, 1) << "nothing handed the layer back to the arena";
}

// The islands map saved under a hero's mark page, which is replaced without saving by the islands map itself (the
// islands button of the marks' collection): the map is the page shown, active and drawn, once activated afresh,
// and the mark page is put away. Put away with the mark page's history, the map would leave a blank window.
TEST_F(UIManagerTest, APageSavedBelowTheOneItReplacesIsShownAfresh) {
    UIManager::show(Type::PageWorldmapIsland);
    frames(5);
    UIManager::show(Type::PageIslandConcentrate, nullptr, true);
    frames(5);
    UIManager::show(Type::PageWorldmapIsland);
    frames(5);
    ASSERT_NE(UIManager::current(UI::Layer::Page), nullptr);
    EXPECT_EQ(UIManager::current(UI::Layer::Page)->type, Type::PageWorldmapIsland);
    EXPECT_TRUE(UIManager::isActive(Type::PageWorldmapIsland));
    EXPECT_TRUE(UIManager::get(Type::PageWorldmapIsland)->gameObject().activeSelf());
    auto& map = screen(Type::PageWorldmapIsland);
    EXPECT_EQ(map.activations, 2);
    EXPECT_EQ(map.deactivations, 1) << "each activation but the running one is matched by a deactivation";
    EXPECT_FALSE(UIManager::isActive(Type::PageIslandConcentrate));
    UIManager::hide(Type::PageWorldmapIsland);
    frames(5);
    EXPECT_EQ(map.deactivations, 2);
    EXPECT_EQ(UIManager::current(UI::Layer::Page), nullptr) << "nothing is left to hand the layer back to";
}

// A screen is made from its asset once: named after the asset's file, on the screens' engine layer, filling its
// layer's root, with a canvas that carries the second texture coordinates its effects draw with.
TEST_F(UIManagerTest, AScreenIsMadeOnItsLayerWithItsCanvas) {
    UIManager::show(Type::Worldmap);
    frames(5);
    auto row = UIManager::current(UI::Layer::Page);
    ASSERT_NE(row, nullptr);
    auto& obj = UIManager::get(Type::Worldmap)->gameObject();
    std::string asset = row->prefab_name.substr(row->prefab_name.rfind('/') + 1);
    EXPECT_EQ(obj.name() + ".prefab", asset);
    EXPECT_EQ(obj.layer(), UIManager::UI_LAYER);
    ASSERT_NE(obj.parent(), nullptr);
    EXPECT_EQ(obj.parent()->name(), "Page");
    auto* canvas = obj.getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_NE(canvas->shaderChannels & engine::Canvas::TexCoord2, 0u);
}

TEST_F(UIManagerTest, TwoShowsInOneFrameKeepTheFirstParameters) {
    UIManager::show(Type::CommonPopup, tagged("first"));
    UIManager::show(Type::CommonPopup, tagged("second"));
    frames(5);
    EXPECT_EQ(screen(Type::CommonPopup).activations, 1);
    EXPECT_EQ(screen(Type::CommonPopup).lastParam, "first");
    UIManager::show(Type::CommonPopup, tagged("again"));  // already the top popup: nothing happens
    frames(5);
    EXPECT_EQ(screen(Type::CommonPopup).activations, 1);
    EXPECT_TRUE(UIManager::loadingList().empty());
}

TEST_F(UIManagerTest, PopupsStackWithOneDimAndReleaseStaleDepths) {
    UIManager::show(Type::CommonPopup);
    frames(4);
    UIManager::show(Type::RewardInfo);
    frames(4);
    EXPECT_FALSE(dimOn(1));
    EXPECT_TRUE(dimOn(2));
    // Shown again while covered: it moves onto a new top depth; the depth it left keeps its record.
    UIManager::show(Type::CommonPopup);
    frames(4);
    EXPECT_EQ(depths[3]->currentType, Type::CommonPopup);
    UIManager::hide(Type::CommonPopup);
    frames(4);
    UIManager::hide(Type::RewardInfo);
    frames(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(dimOn(i)) << "depth " << i;
        EXPECT_EQ(depths[i]->currentType, Type::NONE) << "depth " << i;
    }
    EXPECT_EQ(UIManager::current(UI::Layer::Popup), nullptr);
    UIManager::show(Type::CommonPopup);
    frames(4);
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopup));
    EXPECT_EQ(depths[1]->currentType, Type::CommonPopup);
}

// A confirm that opens another popup before its own popup closes (a pay popup whose callback finds the gems short):
// the covered one closes quietly, and its depth is released with the one above it.
TEST_F(UIManagerTest, APopupClosedUnderTheOneItOpenedClosesQuietly) {
    // Made once before, the next popup takes its depth at once, ahead of the closing one.
    UIManager::show(Type::CommonPopup);
    frames(4);
    UIManager::hide(Type::CommonPopup);
    frames(4);
    UIManager::show(Type::CommonPopupPay);
    frames(4);
    UIManager::show(Type::CommonPopup);
    UIManager::hide(Type::CommonPopupPay);
    frames(4);
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopupPay));
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopup));
    UIManager::hide(Type::CommonPopup);
    frames(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(dimOn(i)) << "depth " << i;
        EXPECT_EQ(depths[i]->currentType, Type::NONE) << "depth " << i;
    }
}

// A popup hidden a second time runs the whole hide again: it calls no onDeactivate, leaves the popup stack as it is
// with the warning that the type is not on top, and ends as every hide ends.
TEST_F(UIManagerTest, APopupHiddenAgainRunsTheWholeHideOnceMore) {
    UIManager::show(Type::CommonPopup);
    frames(4);
    UIManager::show(Type::RewardInfo);
    frames(4);
    UIManager::hide(Type::CommonPopup);
    frames(4);
    LogLines log({"[UI hide", "[UIManager : hideCoroutine]"});
    UIManager::hide(Type::CommonPopup);
    frames(4);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "I [UI hide begin] CommonPopup",
                             "W [UIManager : hideCoroutine] This type is not last popup layer\tCommonPopup",
                             "I [UI hide end] CommonPopup",
                         }));
    EXPECT_EQ(screen(Type::CommonPopup).deactivations, 1);
    EXPECT_TRUE(UIManager::isActive(Type::RewardInfo));
    EXPECT_EQ(UIManager::current(UI::Layer::Popup)->type, Type::RewardInfo);
}

// A screen's tutorial markers join the tutorial overlay's list once the screen is made, after its own onCreate.
TEST_F(UIManagerTest, AScreensTutorialMarkersAreListedOnceItIsMade) {
    ResourceManager::instantiator() = [](const std::string& path) {
        auto obj = GameObject::create(path);
        auto marker = GameObject::create("Marker");
        marker->addComponent<ObjTutorialIndicator>();
        marker->setParent(obj.get(), false);
        return obj;
    };
    UIManager::show(Type::Worldmap);
    frames(5);
    auto& shown = screen(Type::Worldmap);
    ASSERT_NE(shown.TutorialData, nullptr);
    EXPECT_EQ(shown.markersListedInOnCreate, 0u) << "not listed while the screen is still being made";
    ASSERT_EQ(UIManager::uiTutorialDataList.size(), 1u);
    EXPECT_EQ(UIManager::uiTutorialDataList[0].tryGet(), shown.TutorialData);
}

// A screen made ahead at start whose asset gives nothing is told by the creation step, as a prepared entry without
// an asset is.
TEST_F(UIManagerTest, APreloadWhoseAssetGivesNothingSaysSo) {
    expectErrors();
    Type missing = UIMeta::preloadUIList().front();
    std::string path = UIMeta::find(missing)->prefab_name;
    ResourceManager::instantiator() = [path](const std::string& p) {
        return p == path ? nullptr : GameObject::create(p);
    };
    LogLines log({"[UIManager] UI load error"});
    UIManager::preload();
    frames(5);
    EXPECT_EQ(UIManager::get(missing), nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"E [UIManager] UI load error. Not exist asset , ui/" + path}));
    EXPECT_FALSE(foundation::Lock::onLock(foundation::LockKey::PreloadUI));
    takeErrors();
}

TEST_F(UIManagerTest, AFailedActivationAbortsOnlyThatShow) {
    expectErrors();
    FakeScreen::failNext = true;
    UIManager::show(Type::CommonPopup);
    frames(5);
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopup));
    EXPECT_EQ(depths[1]->currentType, Type::NONE);
    EXPECT_TRUE(UIManager::loadingList().empty());
    EXPECT_EQ(takeErrors().size(), 1u);
    UIManager::show(Type::CommonPopup);
    frames(5);
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopup));
}

TEST_F(UIManagerTest, TypesWithoutAScreenAreRefusedQuietly) {
    UIManager::show(Type::NONE);
    UIManager::show(Type::test_topmost);
    UIManager::show(Type::BelowFade);  // its class is no screen class
    engine::ComponentRegistry::add("UIBelowLoading", [] { return std::make_shared<Runner>(); });
    UIManager::show(Type::BelowFade);
    frames(5);
    EXPECT_EQ(UIManager::get(Type::BelowFade), nullptr);
    EXPECT_TRUE(UIManager::loadingList().empty());
}

// A packaged game whose asset package is not ready yet makes none of the screens ahead of time (the shipped layouts
// may be about to be replaced); they are made when first shown, and the start-up wait on the preload ends.
TEST_F(UIManagerTest, ThePreloadSkipsEveryScreenWhileTheAssetPackageIsNotReady) {
    expectErrors();
    ASSERT_FALSE(ResourceManagerYoo::Instance().IsReady());
    ResourceManager::layoutsFromPackage = true;
    UIManager::preload();
    frames(5);
    ResourceManager::layoutsFromPackage = false;
    for (Type t : UIMeta::preloadUIList()) EXPECT_EQ(UIManager::get(t), nullptr) << engine::enumName(t);
    EXPECT_FALSE(foundation::Lock::onLock(foundation::LockKey::PreloadUI));
    EXPECT_EQ(takeErrors().size(), 1u);

    UIManager::preload();  // from the content folder, as a run from the repository does
    frames(5);
    for (Type t : UIMeta::preloadUIList()) EXPECT_NE(UIManager::get(t), nullptr) << engine::enumName(t);
    EXPECT_FALSE(foundation::Lock::onLock(foundation::LockKey::PreloadUI));
}

// A show of a screen that the start-up preload is still making loads its own copy of the asset; the screen is made
// from one of them, and the other copy goes rather than stay in the scene beside it, unseen, alive and listening.
TEST_F(UIManagerTest, AScreenAskedForWhileItsPreloadRunsIsMadeOnceAndTheSpareCopyGoes) {
    std::vector<engine::Handle<GameObject>> made;
    ResourceManager::instantiator() = [&made](const std::string& path) {
        auto obj = GameObject::create(path);
        made.push_back(obj->handle());
        return obj;
    };
    UIManager::preload();
    UIManager::show(Type::HeroInfo);
    frames(6);
    ASSERT_TRUE(UIManager::isActive(Type::HeroInfo));
    GameObject* screenObj = &UIManager::get(Type::HeroInfo)->gameObject();
    std::string asset = UIMeta::find(Type::HeroInfo)->prefab_name;
    int live = 0;
    for (auto& h : made)
        if (auto* o = h.tryGet(); o && !o->isDestroying() && (o == screenObj || o->name() == asset)) ++live;
    EXPECT_EQ(live, 1) << "one object serves the screen, no spare copy is left behind";
}

TEST_F(UIManagerTest, WithNoPopupDepthsPopupsAreRefusedAndClosingThemAllIsHarmless) {
    expectErrors();
    UIManager::initLayer({}, {});
    UIManager::HideAllPopup();
    UIManager::show(Type::CommonPopup);
    frames(5);
    EXPECT_FALSE(UIManager::isActive(Type::CommonPopup));
    EXPECT_TRUE(UIManager::loadingList().empty());
}

TEST(UIMetaTable, HasEveryRowWithItsLayerAndBackType) {
    EXPECT_EQ(UIMeta::dictionary().size(), 444u);
    std::map<UI::Layer, int> layers;
    std::map<UI::BackType, int> backs;
    int pagesOverNoStage = 0;
    for (auto& [type, row] : UIMeta::dictionary()) {
        ++layers[row->layer];
        ++backs[row->backButtonType];
        // Only a page takes the stage away behind it, so the flag is read for pages alone; every popup keeps it on
        // as rows start, even one meant to show no stage, since on a popup it would change nothing.
        if (!row->isBackgroundOn) {
            EXPECT_EQ(row->layer, UI::Layer::Page) << engine::enumName(type);
            ++pagesOverNoStage;
        }
    }
    EXPECT_EQ(pagesOverNoStage, 34);
    EXPECT_EQ(static_cast<int>(Type::PageIslandConcentrateCollect), 392);
    EXPECT_EQ(layers[UI::Layer::Popup], 351);
    EXPECT_EQ(layers[UI::Layer::Page], 67);
    EXPECT_EQ(layers[UI::Layer::Below], 11);
    EXPECT_EQ(layers[UI::Layer::Top], 8);
    EXPECT_EQ(backs[UI::BackType::Back], 385);
    EXPECT_EQ(backs[UI::BackType::Exit], 12);
    EXPECT_EQ(UIMeta::find(Type::Home)->script_class, "UIHome");
    EXPECT_EQ(UIMeta::find(Type::FamiliarTranscendInfo)->script_class, "PopupFamiliarEvolutionInfo");
    EXPECT_EQ(engine::enumName(Type::PageIslandPartyEdit), "PageIslandPartyEdit");
    EXPECT_EQ(static_cast<int>(engine::enumValues<Type>().back()), 453);
}

// The asset names are the game's own, letter for letter, and often unlike the type's or the class's: the rows below
// stand for each way a name is formed (a plain one, one under a sub-folder, the class's own name, the four that
// follow no pattern, the two whose kind word is not their class's, two rows of one class).
TEST_F(UIManagerTest, RowsNameTheGamesOwnAssets) {
    const std::pair<Type, const char*> rows[] = {
        {Type::Home, "Common/UI-Home"},
        {Type::MailInfo, "Mail/Popup-Mail_Info"},
        {Type::NewbieRankingEnd, "Ranking/Popup-CheckBox_Beginner_Graduate"},
        {Type::Raid, "WorldMap/Page-Worldmap_Raid"},
        {Type::PopupIdleRewardOffline, "Common/Popup/Popup-IdleReward_Offline"},
        {Type::ShopInApp, "Shop/inapp_ver.3/Page-Shop_InApp_ver.3"},
        {Type::PetDungeon, "WorldMap/PetCrystalDungeon/Page-Worldmap_Pet_Crystal_Dungeon"},
        {Type::PageLevelTower, "LevelTower/PageLevelTower"},
        {Type::PopupIslandShop, "Islands/PopupIslandShop"},
        {Type::PopupAbyssRollbackClaim, "Abyss/PopupAbyssRollbackClaim"},
        {Type::BelowFade, "Common/UI_FadeInOutBelow"},
        {Type::PopupFarmBattleDifficulty, "Farm/Popup_FarmBattle_Difficulty"},
        {Type::PopupIslandConcentrateDetail, "Islands/PopupIslandConcentrateDeTail"},
        {Type::MagiciteMineDailyReward, "WorldMap/PopupWorldmapMagiciteMineDailyReward"},
        {Type::BubbleCommon, "Enchant/Popup-Enchant_Bubble"},
        {Type::test_combat_panel, "Test/UI-TestCombatPanel"},
        {Type::FamiliarEvolutionInfo, "Familiar/Popup-Familiar_Evolution_Info"},
        {Type::FamiliarTranscendInfo, "Familiar/Popup-Familiar_Transcend_Info"},
    };
    for (auto [type, path] : rows)
        EXPECT_EQ(UIMeta::find(type)->prefab_name, std::string("ui/") + path + ".prefab") << engine::enumName(type);
}

// The game makes a screen from the layout of its asset's last part, whatever folders the asset names: two rows with
// one name would open one screen for both, and a row whose layout was renamed without it would open nothing. Every
// row but the fade overlay, which is no screen, has a layout of its own under its asset's name.
TEST_F(UIManagerTest, NoTwoRowsShareAnAssetAndEveryScreensAssetHasItsLayout) {
    testing_support::loadRepositoryLayouts();
    std::map<std::string, Type> byName;
    for (auto& [type, row] : UIMeta::dictionary()) {
        const std::string& path = row->prefab_name;
        ASSERT_TRUE(path.starts_with("ui/") && path.ends_with(".prefab")) << path;
        auto folder = path.find('/', 3), name = path.rfind('/');
        EXPECT_TRUE(folder != std::string::npos && folder > 3) << path;  // a feature folder, then the name
        auto [at, fresh] = byName.emplace(path.substr(name + 1), type);
        EXPECT_TRUE(fresh) << engine::enumName(type) << " and " << engine::enumName(at->second) << ": " << path;
        if (type == Type::BelowFade) continue;
        auto layout = ResourceManager::layoutOf(path);
        EXPECT_EQ(layout.substr(layout.rfind('/') + 1) + ".prefab", path.substr(name + 1)) << engine::enumName(type);
    }
    EXPECT_EQ(byName.size(), 444u);
}

namespace {
/// What a shortcut did beyond showing screens: the tabs it selected and the stage display's entries it used.
struct Trail {
    std::vector<Type> tabs, stage;
};
}  // namespace

class ShortCutTest : public UIManagerTest {
protected:
    Trail trail;
    void SetUp() override {
        UIManagerTest::SetUp();
        UIManager::hooks().selectBottomMenuTab = [this](Type t) { trail.tabs.push_back(t); };
        UIManager::hooks().stageMainClick = [this](Type t) { trail.stage.push_back(t); };
    }
    void TearDown() override {
        UIManager::hooks().selectBottomMenuTab = nullptr;
        UIManager::hooks().stageMainClick = nullptr;
        UIManager::hooks().isStageMode = nullptr;
        UIManagerTest::TearDown();
    }
    std::vector<Type> shown() {
        std::vector<Type> out;
        for (auto t : UIManager::shownTypes()) out.push_back(t);
        return out;
    }
};

TEST_F(ShortCutTest, TheChainsLastScreenDecidesTheWay) {
    struct Case {
        Type shortcut;
        std::vector<Type> tabs, stage, shown;
    };
    const Case cases[] = {
        {Type::NONE, {}, {}, {}},
        {Type::CommonPopup, {}, {}, {}},             // no chain
        {Type::CaptainInfo, {}, {}, {}},             // an empty chain
        {Type::Enchant, {Type::Enchant}, {}, {}},    // a tab screen: the tab only
        {Type::HeroList, {Type::HeroList}, {}, {}},  //
        {Type::Gacha, {Type::Gacha}, {}, {}},        // the recruitment tab, nothing shown
        {Type::CorvaneComponent, {Type::CorvaneComponent}, {}, {}},
        {Type::HeroListPage, {Type::HeroList}, {}, {Type::HeroListPage}},
        {Type::Alchemy, {Type::Home}, {}, {Type::Alchemy}},
        {Type::Worldmap, {}, {Type::Worldmap}, {}},
        {Type::Arena, {}, {Type::Worldmap}, {}},
        {Type::SoulDungeon, {}, {}, {Type::SoulDungeon}},  // any other: a plain show of the target
        {Type::FacilityResearch, {}, {}, {Type::FacilityResearch}},
    };
    for (const auto& c : cases) {
        trail = {};
        UIManager::ShortCut(c.shortcut);
        frames(5);
        EXPECT_EQ(trail.tabs, c.tabs) << engine::enumName(c.shortcut);
        EXPECT_EQ(trail.stage, c.stage) << engine::enumName(c.shortcut);
        EXPECT_EQ(shown(), c.shown) << engine::enumName(c.shortcut);
        UIManager::HideAll();
        UIManager::HideAllPopup();
        frames(5);
    }
}

TEST_F(ShortCutTest, TheMissionGuideMapsObjectivesToShortcuts) {
    EXPECT_EQ(UIManager::guideShortCutType("GachaCount"), Type::Gacha);
    EXPECT_EQ(UIManager::guideShortCutType("ComponentBoxLevelUp"), Type::CorvaneComponent);
    EXPECT_EQ(UIManager::guideShortCutType("VoyageLogCount"), Type::PopupIdleRewardBase);
    EXPECT_EQ(UIManager::guideShortCutType("StageClear"), Type::NONE);
    UIManager::GuideShortCut("EnchantTanker");
    UIManager::GuideShortCut("NoSuchObjective");
    frames(5);
    EXPECT_EQ(trail.tabs, std::vector<Type>{Type::Enchant});
    EXPECT_TRUE(shown().empty());
}

// The mission guide's objective and the closing of every popup are debug lines: a build that logs from the info
// level up does not write them.
TEST_F(ShortCutTest, TheGuideAndClosingEveryPopupWriteDebugLines) {
    auto level = foundation::Log::level();
    int written = 0;
    int listener = engine::Log::listen([&written](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line == "[UIManager] GuideShortCut GachaCount" || line == "UIManager :: HideAllPopup()") ++written;
    });
    for (auto [threshold, expected] : {std::pair{foundation::LogLevel::INFO, 0}, {foundation::LogLevel::TRACE, 2}}) {
        written = 0;
        foundation::Log::setLevel(threshold);
        UIManager::GuideShortCut("GachaCount");
        UIManager::HideAllPopup();
        frames(2);
        EXPECT_EQ(written, expected);
    }
    engine::Log::unlisten(listener);
    foundation::Log::setLevel(level);
}

TEST_F(ShortCutTest, TheMainPageIsTheStageWithNothingOverIt) {
    bool stage = false;
    UIManager::hooks().isStageMode = [&] { return stage; };
    UIManager::show(Type::Home);
    frames(5);
    EXPECT_FALSE(UIManager::isMainPage()) << "outside stage mode";
    stage = true;
    EXPECT_TRUE(UIManager::isMainPage());
    UIManager::saveBelowLayer();
    EXPECT_EQ(UIManager::saveBelowType, Type::Home);
    for (Type over : {Type::Worldmap, Type::CommonPopup}) {
        UIManager::show(over);
        frames(5);
        EXPECT_FALSE(UIManager::isMainPage()) << engine::enumName(over);
        UIManager::hide(over);
        frames(5);
    }
    EXPECT_TRUE(UIManager::isMainPage());
}

TEST_F(ShortCutTest, TheTopPopupsDimCanBeTurnedOffAndOn) {
    UIManager::SetCurrentPopupDimActive(true);  // no popup: nothing
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(dimOn(i));
    UIManager::show(Type::CommonPopup);
    frames(5);
    ASSERT_TRUE(dimOn(1));
    UIManager::SetCurrentPopupDimActive(false);
    EXPECT_FALSE(dimOn(1));
    UIManager::SetCurrentPopupDimActive(true);
    EXPECT_TRUE(dimOn(1));
}

TEST_F(UIManagerTest, ClosedScreensBeyondTheLastFewAreLetGoAndBuiltAfreshWhenShownAgain) {
    // A saved page is held for the way back, however many screens close meanwhile.
    UIManager::show(Type::Worldmap);
    frames(5);
    UIManager::show(Type::HeroListPage, nullptr, true);
    frames(5);
    const Type popups[] = {Type::CommonPopup,        Type::CommonPopupPay,  Type::CommonPopupTitle,
                           Type::PopupCommonTitleV2, Type::PopupCommonRule, Type::PopupCommonGuide};
    for (Type t : popups) {
        UIManager::show(t);
        frames(5);
        ASSERT_TRUE(UIManager::isActive(t));
        UIManager::hide(t);
        frames(5);
    }
    EXPECT_EQ(UIManager::get(Type::CommonPopup), nullptr) << "closed longest ago";
    EXPECT_EQ(UIManager::get(Type::CommonPopupPay), nullptr);
    for (Type t : {Type::CommonPopupTitle, Type::PopupCommonTitleV2, Type::PopupCommonRule, Type::PopupCommonGuide})
        EXPECT_NE(UIManager::get(t), nullptr) << "one of the few closed last";
    EXPECT_NE(UIManager::get(Type::Worldmap), nullptr) << "saved in the page history";
    EXPECT_NE(UIManager::get(Type::HeroListPage), nullptr) << "the current page";

    // Shown again, the screen is made anew: no field of its last showing survives.
    UIManager::show(Type::CommonPopup, tagged("again"));
    frames(5);
    ASSERT_TRUE(UIManager::isActive(Type::CommonPopup));
    EXPECT_EQ(screen(Type::CommonPopup).activations, 1);
    EXPECT_EQ(screen(Type::CommonPopup).lastParam, "again");
    UIManager::hide(Type::CommonPopup);
    frames(5);
    EXPECT_NE(UIManager::get(Type::CommonPopup), nullptr) << "closed last now";

    UIManager::hide(Type::HeroListPage);
    frames(5);
    EXPECT_EQ(UIManager::current(UI::Layer::Page)->type, Type::Worldmap);
    EXPECT_EQ(screen(Type::Worldmap).activations, 1);
}

// A screen closed long ago goes while the player stays where they are, with no other screen hiding to sweep it.
TEST_F(UIManagerTest, AScreenClosedLongAgoIsLetGoWithoutAnotherHide) {
    UIManager::show(Type::CommonPopup);
    frames(5);
    UIManager::hide(Type::CommonPopup);
    frames(5);
    frames(90, 1.0 / 3);
    EXPECT_NE(UIManager::get(Type::CommonPopup), nullptr) << "closed half a minute ago";
    frames(180, 1.0 / 3);
    EXPECT_EQ(UIManager::get(Type::CommonPopup), nullptr) << "closed a minute and a half ago";
}

// A screen the game keeps built (one of the stage's) is never let go, but once closed long ago the page of drawn
// texts that nothing shown holds goes back, as it does when a screen is let go.
TEST_F(UIManagerTest, AKeptScreenClosedLongAgoGivesBackTheTextsNothingShows) {
    engine::TextStyle style;
    engine::TextEngine::render({"Guild notice", &style, engine::Color{1, 1, 1, 1}, {400, 60}});
    ASSERT_EQ(engine::TextAtlas::pageCount(engine::TextAtlas::Pool::Texts), 1u);
    ASSERT_FALSE(UIManager::mainStageUi.empty());
    Type kept = UIManager::mainStageUi.front();
    UIManager::show(kept);
    frames(5);
    UIManager::hide(kept);
    frames(5);
    frames(270, 1.0 / 3);
    EXPECT_NE(UIManager::get(kept), nullptr) << "still built";
    EXPECT_EQ(engine::TextAtlas::pageCount(engine::TextAtlas::Pool::Texts), 0u);
}

// Screens made at once from assets the caller holds: each entry's screen is made hidden, in order, with no load; a
// screen made already is left as it is, and an entry without its asset is told.
TEST_F(UIManagerTest, PreparedEntriesAreMadeAtOnceAndOnlyOnce) {
    testing_support::loadRepositoryLayouts();
    auto asset = [](std::string name) {
        return std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), "<column/>"});
    };
    UIManager::show(Type::CommonPopupPay);
    frames(5);
    UIBase* shown = UIManager::get(Type::CommonPopupPay);
    ASSERT_NE(shown, nullptr);
    std::vector<std::string> lines;
    int listener = engine::Log::listen([&lines](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (line.starts_with("----------[UI preload") || line.starts_with("[UIManager] UI load error"))
            lines.emplace_back(std::string(level == engine::LogLevel::Warning ? "W " : "E ") + std::string(line));
    });
    UIManager::preload({{Type::CommonPopup, asset("a")},
                        {Type::CommonPopupPay, asset("b")},
                        {Type::CommonPopupTitle, nullptr},
                        {Type::PopupCommonRule, asset("c")}});
    engine::Log::unlisten(listener);
    auto* made = UIManager::get(Type::CommonPopup);
    ASSERT_NE(made, nullptr) << "made within the call";
    EXPECT_FALSE(made->isActive);
    EXPECT_FALSE(made->gameObject().activeSelf()) << "made hidden";
    EXPECT_NE(UIManager::get(Type::PopupCommonRule), nullptr);
    EXPECT_EQ(UIManager::get(Type::CommonPopupPay), shown) << "a screen made already is not made again";
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopupPay));
    EXPECT_EQ(UIManager::get(Type::CommonPopupTitle), nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "W ----------[UI preload begin]----------");
    EXPECT_TRUE(lines[1].starts_with("E [UIManager] UI load error. Not exist asset , ui/")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("W ----------[UI preload end]---------- time : ")) << lines[2];
    takeErrors();
    UIManager::show(Type::CommonPopup, tagged("shown"));
    frames(5);
    EXPECT_TRUE(UIManager::isActive(Type::CommonPopup));
    EXPECT_EQ(UIManager::get(Type::CommonPopup), made);
    EXPECT_EQ(screen(Type::CommonPopup).lastParam, "shown");
}

}  // namespace uimanager_test
