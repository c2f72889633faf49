/*
 * Opens, rebuilds and closes the lobby scene shown before a fight, and keeps a table of the
 * background, lounge, music and camera of each content. EnterLobby stores its request in static
 * members and raises the loading overlay; AfterLoadingOverlay then either loads the scene, whose
 * root starts the build in start(), or starts the build on the root already there. The MakeLobby
 * routine does the work in order: background, lounge, music and camera, figures, then the screen.
 * Its closing step runs the caller's action, ends the overlay and clears the flag that blocks
 * other requests, so a path that skips this step needs onDestroy to clear up.
 */
#include "features/battle/view/CombatLobbyMain.h"

#include "engine/layout/Layouts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/battle/view/ShippedTemplates.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/events/framework/data/EventTables.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIParam.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;

namespace {
// Used both for a mode with no row in the table and for a row whose lounge key is empty.
constexpr const char* kDefaultLounge = "combat_lobby/lounge_corvane.prefab";
constexpr const char* kDefaultBgm = "bgm_flyisland_ready";
// The same picture as the FarmReady row, kept apart because MakeLobby picks it by screen and not
// by mode.
constexpr const char* kFarmBattleBg = "combat_lobby/lobby_farm.prefab";

/// One content's scenery: its background ("" for none), lounge ("" for the ship's, and none where the content
/// skips it), music ("" for the default) and camera.
struct Scenery {
    // The lookup key. Each mode has one row; with two, sceneryOf would only ever find the first.
    GameMode mode;
    // The three keys must never be null: the getters below read their first character or build a
    // string from them without a test.
    const char* bg;
    const char* lounge;
    const char* bgm;
    CamMode cam;
};
// clang-format off
constexpr Scenery kScenery[] = {
    {GameMode::ArenaReady,          "",                                         "combat_lobby/lounge_arena.prefab",          "",                       CamMode::ArenaLounge},
    {GameMode::IslandReady,         "",                                         "",                                          "",                       CamMode::Stage},
    {GameMode::SoulDungeonReady,    "",                                         "combat_lobby/lounge_souldungeon.prefab",    "bgm_souldungeon_ready",  CamMode::Stage},
    {GameMode::TowerReady,          "combat_lobby/lobby_tower.prefab",          "",                                          "",                       CamMode::SkyTowerLounge},
    {GameMode::TowerInfiniteReady,  "combat_lobby/lobby_tower_infinite.prefab", "",                                          "",                       CamMode::SkyTowerLounge},
    {GameMode::RaidReady,           "combat_lobby/lobby_abyss.prefab",          "",                                          "bgm_raid_ready",         CamMode::Stage},
    {GameMode::CaptainPromoteReady, "",                                         "combat_lobby/lounge_temple.prefab",         "bgm_temple_normal",      CamMode::ArenaLounge},
    {GameMode::WastelandReady,      "combat_lobby/lobby_wasteland.prefab",      "",                                          "",                       CamMode::Boss},
    {GameMode::EventDungeonReady,   "",                                         "",                                          "",                       CamMode::Stage},
    {GameMode::MagiciteReady,       "",                                         "combat_lobby/lounge_magicitemine.prefab",   "bgm_magicitemine_lobby", CamMode::Stage},
    {GameMode::CaptainAwakeReady,   "",                                         "combat_lobby/lounge_temple_awaken.prefab",  "bgm_temple_normal",      CamMode::ArenaLounge},
    {GameMode::PetDungeonReady,     "combat_lobby/lobby_bg_tesatown_invert.prefab", "",                                      "",                       CamMode::Boss},
    {GameMode::AbyssReady,          "combat_lobby/lobby_abyss_infinite.prefab", "",                                          "bgm_souldungeon_battle", CamMode::SkyTowerLounge},
    {GameMode::FarmReady,           "combat_lobby/lobby_farm.prefab",           "",                                          "",                       CamMode::Boss},
    {GameMode::Farm,                "",                                         "",                                          "bgm_magicitemine_lobby", CamMode::Stage},
    {GameMode::IslandsReady,        "combat_lobby/lobby_Islands.prefab",        "",                                          "",                       CamMode::ArenaLounge},
    {GameMode::LevelTowerReady,     "combat_lobby/lobby_leveltower.prefab",     "",                                          "",                       CamMode::SkyTowerLounge},
};
// clang-format on

const Scenery* sceneryOf(GameMode mode) {
    // The loop variable has to be a reference, since its address is returned. It points into the
    // constant table and so stays valid for the whole run.
    for (auto& s : kScenery)
        if (s.mode == mode) return &s;
    // Null means "use the defaults" to the getters: the ship's lounge, the default music, the
    // Stage camera and no background.
    return nullptr;
}

std::shared_ptr<UIParam> newParam() { return std::make_shared<UIParam>(); }
}  // namespace

// ---- parameters ----

CombatLobbyMain::Param CombatLobbyMain::MakeBaseParam(GameMode mode, PartyType party, UI::Type screen,
                                                      Param screenParam) {
    auto p = newParam();
    // MakeLobby reads these values back by the same key strings and types, so a key renamed here
    // must be renamed there too.
    p->set("game_mode", mode).set("party_type", party).set("ui_type", screen).set("ui_param", std::move(screenParam));
    return p;
}

// Sets no party_type: for IslandReady the build takes both the party and the background's element
// from the island model. MakeLobby itself does not read after_battle.
CombatLobbyMain::Param CombatLobbyMain::MakeIslandParam(GameMode mode, int islandId, bool afterBattle,
                                                        Param screenParam) {
    auto p = newParam();
    p->set("game_mode", mode)
        .set("island_model", FlyIslandDataSet::GetModel(islandId))
        .set("after_battle", afterBattle)
        .set("ui_type", UI::Type::FlyIsland)
        .set("ui_param", std::move(screenParam));
    return p;
}

CombatLobbyMain::Param CombatLobbyMain::MakeTowerParam(GameMode mode, int floor, bool afterBattle, bool isClear) {
    auto p = newParam();
    p->set("game_mode", mode).set("floor", floor).set("after_battle", afterBattle).set("is_clear", isClear);
    return p;
}

// Needs no party, because MakeLobby sets PartyType::EventDungeon for this mode by itself. No
// ui_param is set either, so the screen is shown with null parameters.
CombatLobbyMain::Param CombatLobbyMain::MakeEventDungeonParam(engine::Ref<EventDungeonModel> row) {
    auto p = newParam();
    p->set("game_mode", GameMode::EventDungeonReady)
        .set("ui_type", UI::Type::EventDungeon)
        .set("event_dungeon_model", std::move(row));
    return p;
}

// ---- scenery ----

std::string CombatLobbyMain::GetLobbyKey(GameMode mode) {
    auto* s = sceneryOf(mode);
    // The second test reads the first character of the key, so an empty key counts as no entry.
    // ArenaReady gives the arena lounge; GameMode::Stage, which has no row, gives lounge_corvane.
    return s && *s->lounge ? s->lounge : kDefaultLounge;
}

std::string CombatLobbyMain::GetBgmKey(GameMode mode) {
    auto* s = sceneryOf(mode);
    // Same rule as for the lounge: RaidReady gives bgm_raid_ready, while a mode without a row or
    // with an empty key gives bgm_flyisland_ready.
    return s && *s->bgm ? s->bgm : kDefaultBgm;
}

CamMode CombatLobbyMain::GetCamMode(GameMode mode) {
    auto* s = sceneryOf(mode);
    return s ? s->cam : CamMode::Stage;
}

std::string CombatLobbyMain::GetBgKey(GameMode mode) {
    auto* s = sceneryOf(mode);
    // There is no default picture here. An empty result is a valid answer, and MakeLobby takes it
    // as the order to clear the background.
    return s ? s->bg : "";
}

std::string CombatLobbyMain::GetBgKey(foundation::Attribute bonus) {
    using foundation::Attribute;
    switch (bonus) {
        case Attribute::Fire:
            return "combat_lobby/lobby_bg_lava.prefab";
        case Attribute::Water:
            return "combat_lobby/lobby_bg_ocean.prefab";
        case Attribute::Earth:
            return "combat_lobby/lobby_bg_desert.prefab";
        case Attribute::Wind:
            return "combat_lobby/lobby_bg_forest.prefab";
        // Also reached with Attribute::NONE, which MakeLobby passes when the island has no model,
        // so such a lobby shows the ocean as Water does.
        default:
            return "combat_lobby/lobby_bg_ocean.prefab";
    }
}

std::string CombatLobbyMain::GetBgKey(const EventDungeonModel& row) { return row.lobby_bg_key; }
std::string CombatLobbyMain::GetBgmKey(const EventDungeonModel& row) { return row.lobby_bgm_key; }

bool CombatLobbyMain::SkipsLounge(GameMode mode) {
    // GetLobbyKey still answers with the default lounge for these modes, since their rows name
    // none. Only this test keeps MakeLobby from loading it, so a new mode without a lounge has to
    // be added here as well as to the table.
    return mode == GameMode::TowerInfiniteReady || mode == GameMode::AbyssReady || mode == GameMode::IslandsReady;
}

// ---- entry and exit ----

void CombatLobbyMain::EnterLobby(Param param, std::function<void()> after) {
    // Without this a second request would replace _curParam and afterLobbyAction before the first
    // build had used them, and the first caller's action would be lost. finish(), LeaveLobby,
    // ResetSession and onDestroy clear the flag.
    if (_isLobbyMaking) return;
    // A content's page asked for by a reply that came after its overlay gave up does not open: the player has gone
    // on meanwhile (to another page, or into the same page by a second try), and whatever the player went to stays.
    // A fight waiting on its report is no page the player went to: it still leaves for its lobby.
    if (foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse() &&
        (CombatMain::IsStageMode() || CombatMain::IsReadyState())) {
        Log::i("[CombatLobbyMain] a late reply opens no lobby");
        return;
    }
    // Tested before any static member changes, so a refused call leaves the lobby now shown and
    // its parameters as they were.
    if (!param) {
        Log::e("[CombatLobbyMain] EnterLobby without parameters");
        return;
    }
    // The request is stored before the overlay is asked for: when no overlay can open,
    // AfterLoadingOverlay runs at once, and the build it leads to reads these members.
    _curParam = std::move(param);
    _isLobbyMaking = true;
    // Assigned even when `after` is empty, so an action left from an earlier entry cannot run at
    // the end of this one.
    afterLobbyAction = std::move(after);
    // The overlay covers the change of scenery; when it cannot open (one is up already) the change goes on under it.
    if (LoadingManager::GetCanLoading(LoadingType::Common))
        LoadingManager::startLoading(LoadingType::Common, [] { AfterLoadingOverlay(); });
    else
        AfterLoadingOverlay();
}

void CombatLobbyMain::AfterLoadingOverlay() {
    if (!_isLobbyState) {
        // Set before the scene has arrived. From here on LeaveLobby will unload it, and another
        // pass through this function takes the rebuild path and does not load the scene twice.
        _isLobbyState = true;
        foundation::SceneManager::load(foundation::SceneType::combat_lobby);
        if (auto* root = CombatMain::instance()) root->changeFSMState(GameMode::Stage);
        return;  // the lobby root builds itself when it starts
    }
    // The scene was up or on its way already. A live root rebuilds in place with the new
    // _curParam; instance() stays null until the root's start() has run.
    if (auto* lobby = instance())
        lobby->MakeLobbyProc();
    else
        // The scene is on its way: its root starts the build when it arrives.
        Log::w("[CombatLobbyMain] the lobby scene is still loading; its root builds the lobby");
}

void CombatLobbyMain::LeaveLobby() {
    // Either sign is enough to go on: the flag covers a scene that was asked for but is not active
    // yet, and the scene test covers one that stands while the flag is down.
    if (!foundation::SceneManager::IsSceneActive(foundation::SceneType::combat_lobby) && !_isLobbyState) return;
    _isLobbyMaking = false;
    // With this flag down the next EnterLobby loads the scene anew; left up, it would look for a
    // root to rebuild.
    _isLobbyState = false;
    foundation::SoundManager::StopStageSound();
    foundation::SceneManager::unload(foundation::SceneType::combat_lobby);
}

// Touches static state only: no scene is unloaded, no sound stopped and no overlay ended. Emptying
// the action and the parameters also releases whatever they held on to.
void CombatLobbyMain::ResetSession() {
    _isLobbyMaking = false;
    _isLobbyState = false;
    afterLobbyAction = nullptr;
    _curParam = nullptr;
}

// ---- the root ----

void CombatLobbyMain::registerScene() {
    // The scene consists of one object with this component; awake() makes the rest beneath it.
    engine::World::registerScene(SCENE, [](engine::Scene&) {
        auto root = engine::GameObject::create("CombatLobbyMain");
        root->addComponent<CombatLobbyMain>();
    });
}

void CombatLobbyMain::PutOnLobbyLayer(engine::GameObject& made) {
    int layer = engine::Layers::nameToLayer(LAYER);
    // A negative index means the engine does not know the layer's name; the object then keeps the
    // layers it came with.
    if (layer >= 0) made.setLayerRecursively(layer);
}

// Makes the camera rig and the containers once per root. The build only fills them, so a rebuild
// in place uses the same managers again. They are kept as handles, which turn null when their
// object goes, hence the tests before each use.
void CombatLobbyMain::awake() {
    auto& rig = CombatCameraManager::MakeRig(gameObject(), true, engine::Layers::mask({LAYER}), 5);
    lobbyCameraManager = rig.handle<CombatCameraManager>();
    auto bg = engine::GameObject::create("bg_layer", &gameObject());
    bgLayer = bg->handle();
    lobbyBgManager = bg->addComponent<CombatBgManager>().handle<CombatBgManager>();
    auto field = engine::GameObject::create("field_layer", &gameObject());
    fieldLayer = field->handle();
    lobbyFieldManager = field->addComponent<CombatLobbyManager>().handle<CombatLobbyManager>();
    playerLayer = engine::GameObject::create("player_layer", &gameObject())->handle();
    enemyLayer = engine::GameObject::create("enemy_layer", &gameObject())->handle();
}

void CombatLobbyMain::start() {
    // Set here and not in awake(), so instance() gives out a root only when its managers exist and
    // it is about to build.
    _instance = handle<CombatLobbyMain>();
    if (lobbyCameraManager) lobbyCameraManager->Init();
    // The first build of a freshly loaded scene starts here, with the parameters EnterLobby left
    // in _curParam.
    MakeLobbyProc();
    // These three messages redraw the figures and nothing else; background, music and screen stay.
    // Each subscription needs its counterpart in onDestroy.
    MM::sub(MMKey::PartyChange, this, &CombatLobbyMain::UpdateLobby);
    MM::sub(MMKey::CaptainChangeSkin, this, &CombatLobbyMain::UpdateLobby);
    MM::sub(MMKey::HeroSkinChange, this, &CombatLobbyMain::UpdateLobby);
}

void CombatLobbyMain::onDestroy() {
    // The subscriptions were made with this object's pointer, so they have to go before the object
    // does, or a later party change would call into a destroyed root.
    MM::unsub(MMKey::PartyChange, this, &CombatLobbyMain::UpdateLobby);
    MM::unsub(MMKey::CaptainChangeSkin, this, &CombatLobbyMain::UpdateLobby);
    MM::unsub(MMKey::HeroSkinChange, this, &CombatLobbyMain::UpdateLobby);
    if (lobbyBgManager) lobbyBgManager->ResetBg();
    if (lobbyFieldManager) lobbyFieldManager->ResetField();
    foundation::SoundManager::PlayContentBgm(false, "");
    // Undoes the SetStageEnable(false) of MakeLobby, so the main stage comes back however the
    // lobby scene ends.
    if (auto* root = CombatMain::instance()) root->SetStageEnable(true);
    // Cleared only while it still points here: if another root has started meanwhile, its
    // registration stays.
    if (_instance.tryGet() == this) _instance = {};
    // A build cut short by the scene's end leaves nothing half-made: the next entry starts afresh.
    if (_isLobbyMaking) {
        _isLobbyMaking = false;
        if (LoadingManager::GetNowLoading(LoadingType::Common)) LoadingManager::endLoading(LoadingType::Common);
    }
}

void CombatLobbyMain::MakeLobbyProc() {
    // Two builds on one root would both load scenery and both open a screen. The stopped one never
    // reaches its finish(), so the new build takes over the duty to end the overlay and clear the
    // flag.
    _build.stop();
    _build = startRoutine(MakeLobby(handle<CombatLobbyMain>()));
}

void CombatLobbyMain::UpdateLobby() {
    // Goes by the registered root and by the party type the last build stored, so before the first
    // build has loaded a lounge it does nothing.
    auto* lobby = instance();
    if (lobby && lobby->lobbyFieldManager) lobby->lobbyFieldManager->UpdateLobbyView(lobby->partyType);
}

void CombatLobbyMain::RefreshLevelTowerLobbyBg() {
    // A lounge that carries the level tower's picture, hidden or shown, shows the highest stage reached, whatever
    // content the lobby is for.
    auto* lounge = lobbyFieldManager ? lobbyFieldManager->combatLobbyObj.tryGet() : nullptr;
    // There may be none: before the first lounge has loaded, or in a lobby whose mode skips it.
    if (!lounge) return;
    if (auto* picture = lounge->gameObject().getComponentInChildren<LevelTowerLobbyBg>(true)) picture->Apply();
}

// Static and given a handle, because the root can be destroyed during any wait. After each wait
// `self` is tested before it is used again.
engine::Routine CombatLobbyMain::MakeLobby(engine::Handle<CombatLobbyMain> self) {
    // A copy of its own keeps the parameters alive through the waits, even if ResetSession or a
    // new entry replaces _curParam.
    auto param = _curParam;
    auto finish = [] {
        // The action is moved out before it runs, so it runs once only. _isLobbyMaking is still
        // true at that point, so an EnterLobby called from within the action is ignored.
        if (auto after = std::move(afterLobbyAction)) {
            // A moved-from std::function may still hold something, so it is emptied explicitly.
            afterLobbyAction = nullptr;
            after();
        }
        LoadingManager::endLoading(LoadingType::Common);
        _isLobbyMaking = false;
    };
    if (!param || !param->has("game_mode")) {
        Log::e("[CombatLobbyMain] the lobby has no game mode");
        // Even a failed build has to finish: otherwise the overlay would stay up and
        // _isLobbyMaking would turn away every later EnterLobby.
        finish();
        co_return;
    }
    auto mode = param->get<GameMode>("game_mode");
    auto uiType = param->getOr<UI::Type>("ui_type", UI::Type::NONE);
    auto loungeKey = GetLobbyKey(mode);
    auto bgmKey = GetBgmKey(mode);
    auto camMode = GetCamMode(mode);
    std::string bgKey;
    if (mode == GameMode::EventDungeonReady) {
        self->partyType = PartyType::EventDungeon;
        auto row = param->getOr<engine::Ref<EventDungeonModel>>("event_dungeon_model", nullptr);
        // Without a row the background is cleared, and the music stays as GetBgmKey(mode) gave it
        // above.
        bgKey = row ? GetBgKey(*row) : "";
        if (row) bgmKey = GetBgmKey(*row);
        Log::w(bgKey + " / " + bgmKey);
    } else if (mode == GameMode::IslandReady) {
        auto row = param->getOr<engine::Ref<FlyIslandModel>>("island_model", nullptr);
        // Party and background both come from the island's model; without one the party is None
        // and the background the ocean.
        self->partyType = row ? row->partyType() : PartyType::None;
        bgKey = row ? GetBgKey(row->bonusType) : GetBgKey(foundation::Attribute::NONE);
    } else {
        bgKey = GetBgKey(mode);
        self->partyType = param->getOr<PartyType>("party_type", PartyType::None);
    }

    if (auto* root = CombatMain::instance()) root->SetStageEnable(false);
    // The screen overrules the mode here: whatever key was chosen above is replaced for this page.
    if (uiType == UI::Type::PageWorldmapFarmBattle) bgKey = kFarmBattleBg;
    if (auto* bg = self->lobbyBgManager.tryGet()) {
        // On a rebuild in place the background of the content before may still hang here, so an
        // empty key has to remove it and not merely load nothing.
        if (bgKey.empty())
            bg->ResetBg();
        else if (!shipsTemplate(bgKey)) {
            // The same background, still alive, is kept as it is, so going back into the same
            // content does not build it again.
            if (!(bg->bgObject && bg->curResKey == bgKey))
                if (auto made = CombatBgManager::MakeSkyBackground(bgKey)) {
                    // The level tower's sky carries the picture of the highest stage reached, which shows itself
                    // each time the sky is enabled.
                    if (bgKey == GetBgKey(GameMode::LevelTowerReady)) LevelTowerLobbyBg::Ensure(*made);
                    PutOnLobbyLayer(*made);
                    bg->LoadMapSuccessCallback(bgKey, made.get());
                }
        } else {
            // Waited for, so the layer can be set on the finished object and the overlay still
            // covers the change.
            co_await bg->startRoutine(bg->loadBgObject(bgKey));
            // A shipped template names no engine layer: the one that arrived for the lobby takes the lobby's.
            if (self && bg->bgObject && bg->curResKey == bgKey) PutOnLobbyLayer(bg->bgObject->gameObject());
        }
    }
    // The root went during the wait. finish() is skipped: onDestroy ends the overlay and clears
    // the flag if it finds the build still marked as running, and the waiting action is not run.
    if (!self) co_return;

    bool skipLounge = SkipsLounge(mode);
    // Waited for as well, since the figures and the level tower's picture below need the lounge in
    // place.
    if (!skipLounge)
        if (auto* lounge = self->lobbyFieldManager.tryGet())
            co_await lounge->startRoutine(lounge->LoadFieldObject(loungeKey, self->playerLayer, self->enemyLayer));
    if (!self) co_return;

    if (self->lobbyBgManager) self->lobbyBgManager->SetLayerMask(LAYER);
    if (self->lobbyFieldManager) self->lobbyFieldManager->SetLayerMask(LAYER);
    foundation::SoundManager::PlayContentBgm(true, bgmKey);
    if (self->lobbyCameraManager) self->lobbyCameraManager->SetCamMode(camMode, 1);

    if (!skipLounge) {
        // Only starts the figures' routines and does not wait for them, so the build goes on while
        // they are still being filled.
        if (self->lobbyFieldManager) self->lobbyFieldManager->UpdateLobbyView(self->partyType);
        self->RefreshLevelTowerLobbyBg();
    }

    if (uiType != UI::Type::NONE) {
        auto screenParam = param->getOr<Param>("ui_param", nullptr);
        UIManager::show(uiType, screenParam);
        // Holds the overlay up until the screen is really there; finish() is not reached before
        // that.
        co_await engine::until([uiType] { return UIManager::isActive(uiType); });
        if (!self) co_return;
    } else {
        // Logged but not fatal: the scenery stays and the build still runs to finish().
        Log::e("[CombatLobbyMain] the lobby of " + std::string(engine::enumName(mode)) + " names no screen");
    }

    if (mode == GameMode::TowerReady || mode == GameMode::LevelTowerReady) {
        // The tower climbs once after a won floor, and stands idle otherwise.
        if (self->lobbyBgManager) {
            if (CombatTowerReadyState::afterClearState)
                self->lobbyBgManager->PlaySkyTowerUpAnim();
            else
                self->lobbyBgManager->PlaySkyTowerIdleAnim();
        }
        // Cleared after it is read, and even if no background manager is there to play the climb.
        // Lobbies of other modes leave the flag alone, so it waits for the next tower lobby.
        CombatTowerReadyState::afterClearState = false;
    }
    finish();
}

}  // namespace features
