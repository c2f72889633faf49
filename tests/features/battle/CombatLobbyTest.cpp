/*
 * Checks the lobby a player waits in before a fight, from the choice of its scenery to the lounge
 * that stands on screen. Static functions of CombatLobbyMain turn a game mode, an element or an
 * event row into asset keys, a camera mode and entry parameters; those tests need no engine and
 * run without the fixture. The other tests load a lounge by key through a CombatLobbyManager on a
 * host object, then check what came: who stands in it, its spark, the ship's place, layers and the
 * level tower's picture. Loading is a routine, so frames must run before a lounge can be read.
 */
#include <gtest/gtest.h>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/ShipTables.h"
#include "features/events/framework/data/EventTables.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/ui/UIParam.h"
#include "support/EngineFixture.h"

namespace combat_lobby_test {

using namespace features;
using engine::GameObject;

namespace {
// Holds one lobby field for each test. The manager is a component of the host, so the plain
// pointer to it is good only as long as the host lives.
class CombatLobbyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        host = GameObject::create("lobby_field");
        manager = &host->addComponent<CombatLobbyManager>();
    }
    // The player's ship record is static data that outlives a test, so it is cleared here;
    // otherwise the ship set by one test would still be the player's in the next.
    void TearDown() override {
        CorvaneDataSet::clear();
        EngineTest::TearDown();
    }
    // Runs the manager's load as a routine and gives it three frames to finish before reading the
    // result. Returns null when no lounge stands afterwards, as after an empty key, so callers
    // assert on the pointer before using it. The manager keeps the lounge; the caller only borrows
    // it until the next load with another key.
    CombatLobbyObject* load(const std::string& key) {
        manager->startRoutine(manager->LoadFieldObject(key, {}, {}));
        frames(3);
        return manager->combatLobbyObj.tryGet();
    }
    std::shared_ptr<GameObject> host;
    CombatLobbyManager* manager = nullptr;
};
}  // namespace

// Every content's scenery, and the default for a mode that has none of its own.
TEST(CombatLobbyScenery, EachContentHasItsBackgroundLoungeMusicAndCamera) {
    // What one mode should show. An empty background means the mode has no background key of its
    // own; the lounge, the music and the camera are filled in for each row.
    struct Row {
        GameMode mode;
        std::string bg, lounge, bgm;
        CamMode cam;
    };
    // The ship's lounge and the common music, named once because many rows share them; a row that
    // spells out a key differs from them there.
    const std::string ship = "combat_lobby/lounge_corvane.prefab", music = "bgm_flyisland_ready";
    // Ready and fighting modes of one content are looked up separately: FarmReady has a background
    // and the common music, while Farm has no background and plays other music. A new mode with
    // scenery of its own needs a row here.
    const Row rows[] = {
        {GameMode::ArenaReady, "", "combat_lobby/lounge_arena.prefab", music, CamMode::ArenaLounge},
        {GameMode::IslandReady, "", ship, music, CamMode::Stage},
        {GameMode::SoulDungeonReady, "", "combat_lobby/lounge_souldungeon.prefab", "bgm_souldungeon_ready",
         CamMode::Stage},
        {GameMode::TowerReady, "combat_lobby/lobby_tower.prefab", ship, music, CamMode::SkyTowerLounge},
        {GameMode::TowerInfiniteReady, "combat_lobby/lobby_tower_infinite.prefab", ship, music,
         CamMode::SkyTowerLounge},
        {GameMode::RaidReady, "combat_lobby/lobby_abyss.prefab", ship, "bgm_raid_ready", CamMode::Stage},
        {GameMode::CaptainPromoteReady, "", "combat_lobby/lounge_temple.prefab", "bgm_temple_normal",
         CamMode::ArenaLounge},
        {GameMode::WastelandReady, "combat_lobby/lobby_wasteland.prefab", ship, music, CamMode::Boss},
        {GameMode::EventDungeonReady, "", ship, music, CamMode::Stage},
        {GameMode::MagiciteReady, "", "combat_lobby/lounge_magicitemine.prefab", "bgm_magicitemine_lobby",
         CamMode::Stage},
        {GameMode::CaptainAwakeReady, "", "combat_lobby/lounge_temple_awaken.prefab", "bgm_temple_normal",
         CamMode::ArenaLounge},
        {GameMode::PetDungeonReady, "combat_lobby/lobby_bg_tesatown_invert.prefab", ship, music, CamMode::Boss},
        {GameMode::AbyssReady, "combat_lobby/lobby_abyss_infinite.prefab", ship, "bgm_souldungeon_battle",
         CamMode::SkyTowerLounge},
        {GameMode::FarmReady, "combat_lobby/lobby_farm.prefab", ship, music, CamMode::Boss},
        {GameMode::Farm, "", ship, "bgm_magicitemine_lobby", CamMode::Stage},
        {GameMode::IslandsReady, "combat_lobby/lobby_Islands.prefab", ship, music, CamMode::ArenaLounge},
        {GameMode::LevelTowerReady, "combat_lobby/lobby_leveltower.prefab", ship, music, CamMode::SkyTowerLounge},
        {GameMode::Stage, "", ship, music, CamMode::Stage},
        {GameMode::GuildBossReady, "", ship, music, CamMode::Stage},
    };
    for (auto& r : rows) {
        auto name = engine::enumName(r.mode);
        EXPECT_EQ(CombatLobbyMain::GetBgKey(r.mode), r.bg) << name;
        EXPECT_EQ(CombatLobbyMain::GetLobbyKey(r.mode), r.lounge) << name;
        EXPECT_EQ(CombatLobbyMain::GetBgmKey(r.mode), r.bgm) << name;
        EXPECT_EQ(CombatLobbyMain::GetCamMode(r.mode), r.cam) << name;
    }
    // Goes through the whole enum rather than a list, so a mode added later must not skip the
    // lounge unless it is named here as well.
    for (auto m : engine::enumValues<GameMode>())
        EXPECT_EQ(CombatLobbyMain::SkipsLounge(m),
                  m == GameMode::TowerInfiniteReady || m == GameMode::AbyssReady || m == GameMode::IslandsReady)
            << engine::enumName(m);
    using foundation::Attribute;
    // Only Fire, Earth and Wind lead away from the ocean: Water has it as its own, and Chaos and
    // NONE fall back to it.
    const std::pair<Attribute, std::string> islands[] = {{Attribute::Fire, "combat_lobby/lobby_bg_lava.prefab"},
                                                         {Attribute::Water, "combat_lobby/lobby_bg_ocean.prefab"},
                                                         {Attribute::Earth, "combat_lobby/lobby_bg_desert.prefab"},
                                                         {Attribute::Wind, "combat_lobby/lobby_bg_forest.prefab"},
                                                         {Attribute::Chaos, "combat_lobby/lobby_bg_ocean.prefab"},
                                                         {Attribute::NONE, "combat_lobby/lobby_bg_ocean.prefab"}};
    for (auto& [element, key] : islands) EXPECT_EQ(CombatLobbyMain::GetBgKey(element), key);
    // An event dungeon's row names its scenery; a row without music plays none rather than the default.
    EventDungeonModel event;
    // The row starts with its background alone, so the music is first asked for while its key is
    // unset and again once it is filled in.
    event.lobby_bg_key = "bg_event_dungeon";
    EXPECT_EQ(CombatLobbyMain::GetBgKey(event), "bg_event_dungeon");
    EXPECT_EQ(CombatLobbyMain::GetBgmKey(event), "");
    event.lobby_bgm_key = "bgm_event_dungeon";
    EXPECT_EQ(CombatLobbyMain::GetBgmKey(event), "bgm_event_dungeon");
}

// These parameters are read back by string key and type, so a renamed key or a changed value type
// breaks whoever reads them. Where a key must be missing the test asks has(), since a missing key
// and a default value are different answers.
TEST(CombatLobbyScenery, TheBuildersWriteTheirKeysAndTheTowerOneNamesNoScreen) {
    auto base = CombatLobbyMain::MakeBaseParam(GameMode::ArenaReady, PartyType::Arena, UI::Type::Arena, nullptr);
    EXPECT_EQ(base->get<GameMode>("game_mode"), GameMode::ArenaReady);
    EXPECT_EQ(base->get<PartyType>("party_type"), PartyType::Arena);
    EXPECT_EQ(base->get<UI::Type>("ui_type"), UI::Type::Arena);
    // The screen's parameter was passed as null, yet its key is written all the same.
    EXPECT_TRUE(base->has("ui_param"));
    auto tower = CombatLobbyMain::MakeTowerParam(GameMode::TowerReady, 12, true, false);
    EXPECT_EQ(tower->get<int>("floor"), 12);
    EXPECT_TRUE(tower->get<bool>("after_battle"));
    EXPECT_FALSE(tower->get<bool>("is_clear"));
    EXPECT_FALSE(tower->has("ui_type"));
    EXPECT_FALSE(tower->has("party_type"));
    // Without an event the builder still names the mode and the screen.
    auto event = CombatLobbyMain::MakeEventDungeonParam(nullptr);
    EXPECT_EQ(event->get<GameMode>("game_mode"), GameMode::EventDungeonReady);
    EXPECT_EQ(event->get<UI::Type>("ui_type"), UI::Type::EventDungeon);
}

// The lobby's state is static, so this holds only while nothing in the same process has left a
// lobby up. Leaving is called with no instance and must change nothing.
TEST(CombatLobbyFlags, NothingIsUpBeforeTheFirstEntryAndLeavingThenDoesNothing) {
    EXPECT_FALSE(CombatLobbyMain::isLobbyState());
    EXPECT_FALSE(CombatLobbyMain::isLobbyMaking());
    CombatLobbyMain::LeaveLobby();
    EXPECT_FALSE(CombatLobbyMain::isLobbyState());
    EXPECT_EQ(CombatLobbyMain::instance(), nullptr);
}

TEST_F(CombatLobbyTest, TheSameKeyKeepsTheLoungeAnEmptyKeyTakesItAway) {
    auto* first = load("combat_lobby/lounge_corvane.prefab");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CombatLobbyShipObject*>(first), nullptr) << "the ship's lounge shows the ship";
    EXPECT_EQ(first->viewList.size(), 7u) << "the captain and six heroes";
    // Compares addresses: the same key must give back the very object, not an equal lounge built
    // again.
    EXPECT_EQ(load("combat_lobby/lounge_corvane.prefab"), first) << "entering the same content keeps the lounge";
    auto* temple = load("combat_lobby/lounge_temple.prefab");
    ASSERT_NE(temple, nullptr);
    // From here on the first lounge may be gone, so its pointer is only compared, never followed.
    EXPECT_NE(temple, first);
    EXPECT_EQ(dynamic_cast<CombatLobbyShipObject*>(temple), nullptr);
    EXPECT_EQ(manager->curFieldKey, "combat_lobby/lounge_temple.prefab");
    frames(1);
    EXPECT_EQ(host->childCount(), 1) << "the old lounge went";
    // An empty key is a request to clear: no lounge stands afterwards, and the remembered key is
    // emptied too, so that the next load is not taken for a repeat.
    EXPECT_EQ(load(""), nullptr);
    EXPECT_TRUE(manager->curFieldKey.empty());
}

TEST_F(CombatLobbyTest, TheSparkPlaysWhileFewerStandThanPlacesAreOpen) {
    auto* lounge = load("combat_lobby/lounge_arena.prefab");
    ASSERT_NE(lounge, nullptr);
    // Counts include the captain: three heroes and seven places, then six heroes and seven places.
    const std::tuple<int, int, bool> cases[] = {{4, 7, true}, {7, 7, false}, {1, 2, true}, {3, 2, false}};
    // One lounge goes through all the cases, so the spark has to stop as well as start: 4 of 7
    // starts it, 7 of 7 stops it, 1 of 2 starts it again, and 3 of 2, more standing than open,
    // stops it.
    for (auto [valid, open, plays] : cases) {
        lounge->PlayEmptyCellAlarm(valid, open);
        EXPECT_EQ(lounge->emptySlotAlarmPlaying(), plays) << valid << " of " << open;
    }
}

// The islands party's captain stands three battle units above its place; any other party's stands on it.
TEST_F(CombatLobbyTest, TheIslandsCaptainStandsThreeUnitsHigher) {
    expectErrors();  // no player: the captain's skeleton is not found, in both parties alike
    auto* lounge = load("combat_lobby/lounge_arena.prefab");
    ASSERT_NE(lounge, nullptr);
    ASSERT_FALSE(lounge->viewList.empty());
    auto& captain = lounge->viewList[0]->skelObject;
    ASSERT_TRUE(captain);
    lounge->SetPlayerPartyView(PartyType::Arena);
    frames(5);
    // The arena party gives the height to measure from. Only the difference is checked, so the
    // lounge's own layout may move without breaking the test.
    float standing = captain->position().y;
    lounge->SetPlayerPartyView(PartyType::IslandsBattle);
    frames(5);
    EXPECT_FLOAT_EQ(captain->position().y - standing, 3 * kBattleUnit);
}

TEST_F(CombatLobbyTest, BigShipsSitHigherAndAnotherShipGoesBackToTheTemplatePlace) {
    auto* lounge = dynamic_cast<CombatLobbyShipObject*>(load("combat_lobby/lounge_corvane.prefab"));
    ASSERT_NE(lounge, nullptr);
    ASSERT_TRUE(lounge->m_shipSkeleton);
    auto& ship = lounge->m_shipSkeleton->gameObject();
    // Taken by value before any ship is set, since the loop moves this same object.
    auto laidOut = ship.localPosition();
    auto record = engine::makeRef<PlayerCorvane>();
    // The data set and the test share this record, so changing its id in the loop changes the
    // player's ship without setting it again.
    CorvaneDataSet::SetPlayerCorvane(record);
    // Big and ordinary ships alternate, so that a place left over from a big ship would show: 103
    // lifts the ship and 1 must bring it back. 102 and 106 are the neighbours of the range 103 to
    // 105 and stay ordinary.
    for (int id : {103, 1, 104, 105, 16, 2, 102, 106}) {
        record->corvane_id = id;
        lounge->ApplyShipSkeletonLocalPosition();
        bool big = id == 16 || (id >= 103 && id <= 105);
        auto p = ship.localPosition();
        // A big ship's place is absolute, 3.6 battle units up with x and z at zero; it is not
        // added to the template's place.
        auto want = big ? engine::Vec3{0, 3.6f * kBattleUnit, 0} : laidOut;
        EXPECT_FLOAT_EQ(p.x, want.x) << id;
        EXPECT_FLOAT_EQ(p.y, want.y) << id;
        EXPECT_FLOAT_EQ(p.z, want.z) << id;
    }
}

// The lobby's camera sees its own layer alone: a lounge comes with every one of its objects on it. Setting a layer
// on the lounge or on a background afterwards touches the root alone; what is below keeps the layer it has.
TEST_F(CombatLobbyTest, ALoungeComesOnTheLobbysLayerAndSettingALayerTouchesTheRootAlone) {
    int lobbyLayer = engine::Layers::nameToLayer(CombatLobbyMain::LAYER), field = engine::Layers::nameToLayer("Field");
    ASSERT_GE(lobbyLayer, 0);
    ASSERT_GE(field, 0);
    auto* lounge = load("combat_lobby/lounge_arena.prefab");
    ASSERT_NE(lounge, nullptr);
    int objects = 0, off = 0;
    lounge->gameObject().visit([&](GameObject& o) {
        ++objects;
        // Adds one for each object on another layer, so a single stray child is enough to fail the
        // check below.
        off += o.layer() != lobbyLayer;
        return true;
    });
    // Without this, a lounge of one bare root would pass the layer check and say nothing about
    // children.
    EXPECT_GT(objects, 1);
    EXPECT_EQ(off, 0) << "every object of the lounge is on the lobby's layer";

    auto bgHost = GameObject::create("lobby_bg");
    auto& bg = bgHost->addComponent<CombatBgManager>();
    auto sky = CombatBgManager::MakeSkyBackground("combat_lobby/lobby_tower.prefab");
    // Hands the background to the manager through its load callback directly, so no load has to be
    // waited for.
    bg.LoadMapSuccessCallback("combat_lobby/lobby_tower.prefab", sky.get());
    ASSERT_TRUE(bg.bgObject);
    struct Case {
        const char* what;
        GameObject* root;
        std::function<void()> set;
    };
    const Case cases[] = {{"lounge", &lounge->gameObject(), [&] { manager->SetLayerMask("Field"); }},
                          {"background", &bg.bgObject->gameObject(), [&] { bg.SetLayerMask("Field"); }}};
    for (auto& c : cases) {
        ASSERT_GT(c.root->childCount(), 0) << c.what;
        // The children's layers are noted before the change, as the check is that each keeps its
        // own, whichever that was. The assertion above makes sure there is at least one child to
        // compare.
        std::vector<int> before;
        for (auto& child : c.root->children()) before.push_back(child->layer());
        c.set();
        EXPECT_EQ(c.root->layer(), field) << c.what;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(c.root->children()[i]->layer(), before[i]) << c.what << " child " << i << " keeps its layer";
    }
}

// The level tower's picture is looked for in the lounge, hidden parts too, whatever content the lobby is for.
TEST_F(CombatLobbyTest, ALoungeCarryingTheLevelTowersPictureShowsItInAnyLobby) {
    auto* lounge = load("combat_lobby/lounge_corvane.prefab");
    ASSERT_NE(lounge, nullptr);
    // The picture hangs two levels down under an inactive parent, so a search that looks at direct
    // children or active objects alone would miss it.
    auto holder = GameObject::create("hidden", &lounge->gameObject());
    holder->setActive(false);
    auto picture = GameObject::create("level_tower_picture", holder.get());
    auto& renderer = picture->addComponent<engine::TextureScroll>();
    auto& bg = picture->addComponent<LevelTowerLobbyBg>();
    // One pixel of four full bytes is enough: the test compares which sprite is shown, not how it
    // looks.
    auto first = engine::Sprite::whole("stage_1", engine::Texture::create(1, 1, std::vector<uint8_t>(4, 255)));
    bg._stageSprites = {first};
    ASSERT_EQ(renderer.sprite, nullptr) << "a hidden picture does not show itself";
    auto root = GameObject::create("combat_lobby");
    auto& lobby = root->addComponent<CombatLobbyMain>();
    // This lobby was never entered, so it is given its field manager by hand; the refresh reaches
    // the lounge through it.
    lobby.lobbyFieldManager = manager->handle<CombatLobbyManager>();
    lobby.RefreshLevelTowerLobbyBg();
    EXPECT_EQ(renderer.sprite, first) << "nothing cleared: the first stage's picture";
}

}  // namespace combat_lobby_test
