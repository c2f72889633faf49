#include "features/battle/battle/engine/CombatRoot.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/camera/CameraRig.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/FigureProvider.h"
#include "features/stage/battle/AnimatorEventCallback.h"
#include "features/stage/battle/StageCompanionCells.h"
#include "foundation/core/Log.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/BGScroll.h"

namespace features {

using engine::GameObject;
using engine::Vec3;

namespace {
// Where the plain ship puts its crew, in world units with the camera's centre at 0: the captain at the stern,
// the melee row (slots 1-3) at the bow, the range row (4-6) behind it. The foes stand close off the bow, so that
// the stage view can come near and still hold them all.
constexpr Vec3 kPlayerCells[] = {{-250, 40, 0},  {-70, 70, 0},  {-95, 10, 0},  {-120, -50, 0},
                                 {-170, 100, 0}, {-190, 30, 0}, {-210, -40, 0}};
constexpr Vec3 kEnemyCells[] = {{115, 60, 0},  {166, 110, 0}, {174, 10, 0}, {216, 60, 0},
                                {225, 140, 0}, {233, -20, 0}, {250, 90, 0}};
// The familiar and the pet stand where the stage's close view holds them, clear of the screen's side columns.
constexpr Vec3 kFamiliarCell{-40, 115, 0}, kPetCell{-5, 12, 0};

/// The ship that carries the crew when the package has no template of its own for it: the cells and, when the
/// package has its figure, the ship itself.
std::shared_ptr<GameObject> plainShip(const std::string& key) {
    auto root = GameObject::create("plain_" + key.substr(key.rfind('/') + 1));
    auto& ship = root->addComponent<CombatShipObject>();
    // The stage animator flies the ship home on a return; its clip's events reach the ship's relay.
    // It also shakes under a hit and goes down on its "dead" clip, whose three events pace the destruction.
    auto& animator = root->addComponent<engine::Animator>();
    animator.setController(AnimatorEventCallback::StageAnimator());
    ship.shipAnimator = animator.handle<engine::Animator>();
    AnimatorEventCallback::on(*root);
    ship.playerUnitLayer = GameObject::create("player_anchor", root.get())->handle();
    ship.enemyUnitLayer = GameObject::create("enemy_anchor", root.get())->handle();
    for (auto& p : kPlayerCells) {
        auto m = GameObject::create("player_cell", root.get());
        m->setPosition(p);
        ship.playerCellMarkers.push_back(m->handle());
    }
    for (auto& p : kEnemyCells) {
        auto m = GameObject::create("enemy_cell", root.get());
        m->setPosition(p);
        ship.enemyCellMarkers.push_back(m->handle());
    }
    // The familiar flies over the bow ahead of the sail; the pet waits on the deck at the bow.
    auto familiarCell = GameObject::create("familiar_cell", root.get());
    familiarCell->setPosition(kFamiliarCell);
    familiarCell->addComponent<StageFamiliarCell>();
    ship.familiarCell = familiarCell->handle();
    auto petCell = GameObject::create("pet_cell", root.get());
    petCell->setPosition(kPetCell);
    petCell->addComponent<StagePetCell>();
    ship.petCell = petCell->handle();
    auto name = key.substr(key.rfind('/') + 1);
    if (name.ends_with(".prefab")) name.resize(name.size() - 7);
    // A field of the ground battles is a hall of its own, with its wall and its floor.
    struct Hall {
        const char* name;
        uint32_t wall, floor, trim;
    };
    static constexpr Hall halls[] = {
        {"field_temple", 0x2b2350, 0x4a3f7a, 0xffd65c},      {"field_temple_awaken", 0x3b1f35, 0x6a3a5a, 0xffa62b},
        {"field_arena", 0x6b4a2f, 0xc9a66b, 0xffd65c},       {"field_Island", 0x1f4a5a, 0x3f7a6a, 0x6fe39a},
        {"field_souldungeon", 0x1c2144, 0x3a3f74, 0xa86bf0}, {"field_magicitemine", 0x2a2433, 0x5a4a3f, 0x3f9bf0}};
    for (auto& hall : halls) {
        if (name != hall.name) continue;
        int back = engine::SortingLayers::index("background"), ground = engine::SortingLayers::index("field_ground");
        AddFlatRect(*root, "hall_wall", {-480, -760, 960, 1520}, hall.wall, back, 5);
        AddFlatRect(*root, "hall_floor", {-480, -760, 960, 920}, hall.floor, ground, 0);
        AddFlatRect(*root, "hall_trim", {-480, 160, 960, 8}, hall.trim, ground, 1);
        return root;
    }
    auto data = FigureProvider::skeletonSource
                    ? FigureProvider::skeletonSource("corvane/skeleton/" + name + "_SkeletonData.asset")
                    : nullptr;
    if (data) {
        auto figure = GameObject::create("tcorvane_spine", root.get());
        figure->setPosition({-150, -20, 5});
        auto& skeleton = figure->addComponent<engine::SkeletonAnimation>();
        if (skeleton.setSkeletonData(data) && skeleton.hasAnimation("idle"))
            skeleton.state().setAnimation(0, "idle", true);
        ship.tcorvane_spine = figure->handle();
    }
    return root;
}

/// A place with nothing to show, for a background key the package does not ship.
std::shared_ptr<GameObject> plainBackground(const std::string& key) {
    auto root = GameObject::create("plain_" + key);
    root->addComponent<CombatBgObject>();
    return root;
}
}  // namespace

namespace {

/// The main stage's weather over the battle: snow, blossom or confetti drifting down, each hidden until asked for.
engine::Handle<WeatherEffectController> MakeWeather(GameObject& parent) {
    auto weather = GameObject::create("weather", &parent);
    auto& controller = weather->addComponent<WeatherEffectController>();
    struct Kind {
        const char* name;
        engine::Color color;
        float size, speed;
    };
    const Kind kinds[] = {{"snowObj", engine::Color::hex(0xf3f5fb, 0.8f), 8, 60},
                          {"blossomObj", engine::Color::hex(0xffb7d5, 0.85f), 10, 45},
                          {"confettiObj", engine::Color::hex(0xffd65c), 9, 80}};
    for (int k = 0; k < 3; ++k) {
        auto obj = GameObject::create(kinds[k].name, weather.get());
        obj->setLocalPosition({0, 700, 0});
        auto& p = obj->addComponent<engine::ParticleSystem>();
        p.loop = true;
        p.rateOverTime = 12;
        p.startLifetime = {8, 10};
        p.startSpeed = {kinds[k].speed * 0.6f, kinds[k].speed};
        p.startSize = {kinds[k].size * 0.6f, kinds[k].size};
        p.shapeRadius = 420;
        p.direction = 270;
        p.coneAngle = 15;
        p.startColor = kinds[k].color;
        if (k == 2) p.angularVelocity = {-180, 180};
        obj->setActive(false);
    }
    // The three kinds are found by name among the controller's children, as a layout would bind them.
    struct Children : engine::ViewScope {
        GameObject* root;
        GameObject* node(std::string_view name) override { return root->find(name); }
        std::string keyOf(GameObject& child) override { return child.name(); }
        const std::string* attribute(std::string_view) override { return nullptr; }
        void error(std::string_view member, const std::string& message) override {
            foundation::Log::w("[CombatRoot] weather " + std::string(member) + ": " + message);
        }
    } children;
    children.root = weather.get();
    controller.snowObj.bind(children);
    controller.blossomObj.bind(children);
    controller.confettiObj.bind(children);
    weather->setActive(false);
    return controller.handle<WeatherEffectController>();
}

}  // namespace

void CombatRoot::registerScene() {
    engine::World::registerScene(SCENE, [](engine::Scene&) {
        auto root = GameObject::create("CombatMain");
        root->addComponent<CombatRoot>();
    });
}

void CombatRoot::awake() {
    // Loaded on its own (a test, a stale start), the battle scene sends the game back to its start scene.
    foundation::SceneManager::checkInit();
    _combat = std::make_unique<CombatMain>();
    auto& c = *_combat;
    // A battle scene is loaded once a session: nothing of an earlier session's stage flow holds this one back.
    c.ResetSessionCombatFlags();
    CombatLobbyMain::ResetSession();
    CombatMain::IsReadyBossBattle = false;
    c.m_host = handle<engine::Component>();
    CombatMain::m_etcObjLayer = GameObject::create("etc_obj_layer", &gameObject())->handle();
    c.m_mapObjectLayer = GameObject::create("map_object_layer", &gameObject())->handle();
    auto units = GameObject::create("unit_layer", &gameObject());
    c.m_playerUnitLayer = GameObject::create("player_unit_layer", units.get())->handle();
    c.m_enemyUnitLayer = GameObject::create("enemy_unit_layer", units.get())->handle();
    FigureProvider::unitLayer = units->handle();
    // The battle's short effects are played into their own layer, over the units; the manager starts with its first
    // frame, from when on skills, states and deaths show them.
    auto effects = GameObject::create("eff_layer", &gameObject());
    effects->addComponent<CombatEffectManager>().eff_layer = effects->handle();
    // Interface that follows the units (their bars) sits on the battle's own canvas, which lets taps through.
    auto canvas = GameObject::create("combat_canvas", &gameObject());
    canvas->addComponent<engine::Canvas>();
    canvas->addComponent<engine::CanvasGroup>().blocksRaycasts = false;
    c.m_combatCanvas = canvas->handle();
    auto bg = GameObject::create("combat_bg", &gameObject());
    c.m_combatBg = bg->addComponent<CombatBgManager>().handle<CombatBgManager>();
    c.weatherController = MakeWeather(gameObject());
    auto field = GameObject::create("combat_field", &gameObject());
    c.m_combatField = field->addComponent<CombatFieldManager>().handle<CombatFieldManager>();
    // The battle's view: the stage brain blends between the shots of the modes; the lobby's and the coast's
    // layers are their own.
    auto everything = ~engine::Layers::mask({"CombatLobby", "StarryCoast"});
    c.stageCameraManager =
        CombatCameraManager::MakeRig(gameObject(), false, everything, 0).handle<CombatCameraManager>();
    CombatShipObject::cameraManager = c.stageCameraManager;
    // When the crew's shared health runs out the ship goes down, and its last event ends the battle.
    c.m_playerGroup.onShipDestroyed = [combat = &c](CombatGroup& group) {
        auto* field = combat->m_combatField.tryGet();
        auto* ship = field ? dynamic_cast<CombatShipObject*>(field->combatFieldObj.tryGet()) : nullptr;
        if (ship && ship->shipAnimator) return ship->PlayDeadEffect(group);
        CombatMain::ChangePlayState(true);
        CombatMain::StageClearProc(false);
    };
    if (!CombatMain::plainField) CombatMain::plainField = plainShip;
    if (!CombatMain::plainBackground) CombatMain::plainBackground = features::plainBackground;
    if (addDeveloperParts) addDeveloperParts(gameObject());
}

void CombatRoot::start() {
    if (_combat) startRoutine(_combat->OpeningRoutine());
}

void CombatRoot::update() {
    if (_combat) _combat->CombatUpdate(engine::Time::deltaTime);
}

void CombatRoot::onDestroy() {
    stopAllRoutines();
    _combat.reset();
    // Nothing pooled outlives the battle scene.
    ClearBattlePools();
}

}  // namespace features
