/*
 * Lays the current map out as a diamond of tiles, turns taps into digs or gun shots, and plays
 * what a reply uncovered. On start the board copies its picture tables into dictionaries the tiles
 * share; each tile then reads its own records from StarryCoastDataSet by its point. A press
 * travels from update through a tile's collider to SelectTile, which locks the board and calls
 * StarryCoastLogic. The reply returns through AfterTile to Reveal, which refreshes the tiles,
 * plays the finds and unlocks, while a failed request unlocks through onSelectTileFailed. A
 * separate small component lays a plain square of tiles for viewing.
 */
#include "features/contents/starry_coast/scene/StarryCoastMain.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/starry_coast/StarryCoastUtil.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::GameObject;
using engine::Vec2;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::SoundManager;
using D = StarryCoastDataSet;

namespace {

int coastLayer() { return engine::Layers::nameToLayer(StarryCoastMain::LAYER); }

void fx(const std::string& clip) { SoundManager::playContentFxSound(clip); }

/// The tile's moments: it settles in when laid, a relic piece rises out of it, a reward pops up and floats away.
std::shared_ptr<const engine::AnimatorController> tileController() {
    // Parsed on the first call and shared by the tiles. The Active curves show the relic or item
    // picture for the length of its clip and hide it at the end, so both pictures can start
    // switched off. The event name must match the string onMessage compares with.
    static std::shared_ptr<const engine::AnimatorController> controller = engine::AnimatorController::parse(R"({
      "parameters": {"init": "Trigger", "get_relic": "Trigger", "get_item": "Trigger"},
      "clips": {
        "idle": {"length": 1, "loop": true},
        "init": {"length": 0.25, "curves": [
          {"path": "tile", "property": "ScaleX", "keys": [[0, 0.7], [0.25, 1]]},
          {"path": "tile", "property": "ScaleY", "keys": [[0, 0.7], [0.25, 1]]}]},
        "get_relic": {"length": 1, "curves": [
          {"path": "relic", "property": "Active", "keys": [[0, 1], [0.98, 1], [1, 0]]},
          {"path": "relic", "property": "ScaleX", "keys": [[0, 0.3], [0.3, 1.3], [0.5, 1]]},
          {"path": "relic", "property": "ScaleY", "keys": [[0, 0.3], [0.3, 1.3], [0.5, 1]]},
          {"path": "relic", "property": "PositionY", "keys": [[0, 0], [0.5, 30], [1, 40]]},
          {"path": "relic", "property": "ColorA", "keys": [[0, 1], [0.7, 1], [1, 0]]}],
          "events": [{"time": 0.99, "function": "OnRelicAppearEnd", "argument": ""}]},
        "get_item": {"length": 1, "curves": [
          {"path": "item", "property": "Active", "keys": [[0, 1], [0.98, 1], [1, 0]]},
          {"path": "item", "property": "PositionY", "keys": [[0, 0], [1, 45]]},
          {"path": "item", "property": "ColorA", "keys": [[0, 1], [0.6, 1], [1, 0]]}]}
      },
      "layers": [{"name": "tile", "default": "idle", "states": [
          {"name": "idle", "clip": "idle", "loop": true}, {"name": "init", "clip": "init"},
          {"name": "get_relic", "clip": "get_relic"}, {"name": "get_item", "clip": "get_item"}],
        "transitions": [
          {"from": "any", "to": "init", "conditions": [["init", "If"]]},
          {"from": "any", "to": "get_relic", "conditions": [["get_relic", "If"]]},
          {"from": "any", "to": "get_item", "conditions": [["get_item", "If"]]},
          {"from": "init", "to": "idle", "exitTime": 1},
          {"from": "get_relic", "to": "idle", "exitTime": 1},
          {"from": "get_item", "to": "idle", "exitTime": 1}]}]
    })");
    return controller;
}

/// A picture of the tile, in coast-world units around the tile's centre; later parts of a cell draw over earlier.
engine::Image& picture(GameObject& parent, const char* name, engine::Rect rect, int order) {
    auto o = GameObject::create(name, &parent);
    auto& image = o->addComponent<engine::Image>();
    image.setRect(rect);
    // Pictures stay out of the event system's hits, so CanTouchMap sees only what lies over the
    // board; taps on a tile are found through its collider instead.
    image.raycastTarget = false;
    image.sortingOrder = order;
    return image;
}

// A name with no sprite switches the object off rather than leaving the previous picture up, and a
// later call with a known name switches it on again.
void showPicture(engine::Image* image, const std::string& name) {
    if (!image) return;
    auto sprite = engine::Sprites::tryFind(name);
    image->setSprite(sprite);
    image->gameObject().setActive(sprite != nullptr);
}

/// The board layouts, tile and obstacle pictures the scene is set up with: one layout per map type, one picture
/// per hit point of each kind the tables use.
void setUp(StarryCoastMain& main) {
    // The fields after the picture are width, height and size, in that order; the list order
    // matters too, because LayoutIndex maps type 1 to the first entry.
    main.mapTypes = {{"coast_board_1.png", 5, 5, 7}, {"coast_board_2.png", 6, 6, 8}};
    main.tileTypes = {{1, 1, {"coast_tile_sand_1.png"}, 1},
                      {2, 2, {"coast_tile_rock_1.png", "coast_tile_rock_2.png"}, 2}};
    main.obstacleTypes = {
        {1, {"coast_obstacle_shell_1.png", "coast_obstacle_shell_2.png"}, 2},
        {2, {"coast_obstacle_stone_1.png", "coast_obstacle_stone_2.png", "coast_obstacle_stone_3.png"}, 3}};
}

}  // namespace

// ---- a tile ----

int TileObject::SpriteIndex(int hp, int count) { return count <= 0 ? 0 : std::clamp(hp - 1, 0, count - 1); }

// The parts are handed to the tile as handles, and the tile starts inactive with no records:
// InitTile must follow before it can be tapped.
TileObject& TileObject::Create(GameObject& parent, int x, int y) {
    auto o = GameObject::create("coast_tile_" + std::to_string(x) + "_" + std::to_string(y), &parent);
    // Cells with a larger x + y sit lower on the screen and draw over those behind them. The parts
    // of a cell use offsets 0 to 5 within its ten, so cell (1, 2) takes 30 to 35 and stays
    // entirely below cell (2, 2), which starts at 40.
    int order = (x + y) * 10;
    auto& tile = o->addComponent<TileObject>();
    constexpr float w = 0.45f * kCoastUnit, h = 0.26f * kCoastUnit;
    tile.m_tileSpr = picture(*o, "tile", {-w, -h - 14, 2 * w, 2 * h + 14}, order).handle<engine::Image>();
    tile.m_obstacleSpr =
        picture(*o, "obstacle", {-w * 0.6f, -h * 0.4f, w * 1.2f, w * 1.2f}, order + 1).handle<engine::Image>();
    tile.m_itemSpr = picture(*o, "item", {-18, -10, 36, 36}, order + 3).handle<engine::Image>();
    auto amount = GameObject::create("amount", &tile.m_itemSpr->gameObject());
    auto& label = amount->addComponent<engine::Label>();
    label.setRect({-40, -28, 80, 20});
    label.setFontSize(14);
    label.raycastTarget = false;
    label.sortingOrder = order + 4;
    tile.m_itemAmountTxt = label.handle<engine::Label>();
    // Hidden until the get_item clip switches it on; the relic picture below works the same way
    // with get_relic.
    tile.m_itemSpr->gameObject().setActive(false);
    tile.m_relicSpr = picture(*o, "relic", {-22, -6, 44, 44}, order + 5).handle<engine::Image>();
    tile.m_relicSpr->gameObject().setActive(false);
    auto& sparks = o->addComponent<engine::ParticleSystem>();
    sparks.loop = false;
    sparks.playOnAwake = false;
    sparks.duration = 0.2f;
    // No steady stream: a single burst of 8 at time 0, and since it neither loops nor plays on
    // awake, it appears only when UpdateData plays it.
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, 8}};
    sparks.startLifetime = {0.3f, 0.5f};
    sparks.startSpeed = {40, 90};
    sparks.startSize = {4, 7};
    sparks.coneAngle = 70;
    sparks.gravity = {0, -160};
    sparks.startColor = engine::Color::hex(0xf3d9a0);
    sparks.colorTo = {1, 1, 1, 0};
    sparks.raycastTarget = false;
    sparks.sortingOrder = order + 2;
    tile.m_particle = sparks.handle<engine::ParticleSystem>();
    auto& collider = o->addComponent<engine::BoxCollider2D>();
    // With w at 45 and h at 26 the touch box is 54 by 31.2 units, so it covers the middle of the
    // 90 by 52 diamond and leaves out its tips.
    collider.size = {w * 1.2f, h * 1.2f};
    tile.m_collider = collider.handle<engine::BoxCollider2D>();
    auto& animator = o->addComponent<engine::Animator>();
    animator.setController(tileController());
    tile.m_animator = animator.handle<engine::Animator>();
    // Runs after the children exist so that they get the layer as well. The coast camera draws
    // only this layer and the tap query looks only in it, and tiles are made after the board's own
    // layer pass in awake.
    o->setLayerRecursively(coastLayer());
    return tile;
}

// Receives the event of the get_relic clip; other messages are reported as not handled.
bool TileObject::onMessage(std::string_view message, const std::string&) {
    if (message != "OnRelicAppearEnd") return false;
    OnRelicAppearEnd();
    return true;
}

// Looks the four records up again by point, so the tile follows what the data set holds after a
// reply. A record may be null, and the obstacle's often decides what is drawn, so test before
// reading.
void TileObject::takeRecords() {
    _tile = D::GetPlayerTile(_point);
    _relicTile = D::GetPlayerRelicTile(_point);
    _obstacleTile = D::GetPlayerObstacleTile(_point);
    _rewardTile = D::GetPlayerRewardTile(_point);
}

// The flag and the collider change together: a tile that is dug out or has no record neither
// catches taps nor passes the check in OnPointerDown.
void TileObject::SetTileEnable(bool on) {
    m_isActive = on;
    if (auto* c = m_collider.tryGet()) c->setEnabled(on);
}

// Starts disabled, so a cell without a tile record returns early and stays untappable. A tile laid
// with 0 hit points also stays disabled, and skips the settling animation.
void TileObject::InitTile(float x, float y) {
    SetTileEnable(false);
    _point = {x, y};
    takeRecords();
    if (!_tile) return;
    // Both remembered values are set before the first UpdateTileView. That call then sees no drop,
    // so laying a damaged board plays no dig or break sounds.
    lastTileHp = _tile->hp;
    lastObstacleHp = _obstacleTile ? _obstacleTile->current_hp : 0;
    auto map = D::PlayerMap;
    tileTypeId = map && map->mapModel ? map->mapModel->tile_id : 0;
    SetTileEnable(_tile->hp > 0);
    UpdateTileView();
    if (m_isActive)
        if (auto* a = m_animator.tryGet()) a->setTrigger("init");
}

// Draws the obstacle and the tile from their current hit points and plays a sound when they are
// lower than the remembered ones. An obstacle going from 3 to 2 shows entry 1 and plays the hit
// sound; from 1 to 0 it plays the break sound and disappears. The remembered values are updated
// last, so a second call without new damage is silent.
void TileObject::UpdateTileView() {
    auto* obstacle = m_obstacleSpr.tryGet();
    if (!_obstacleTile) {
        if (obstacle) obstacle->gameObject().setActive(false);
    } else {
        int hp = _obstacleTile->current_hp;
        bool dropped = hp < lastObstacleHp;
        if (hp < 1) {
            if (dropped) fx(m_obstacleDestroySound);
            if (obstacle) obstacle->gameObject().setActive(false);
        } else {
            const auto* sprites = m_obstacleSprDict.find(_obstacleTile->obstacle_id);
            if (sprites && !sprites->empty())
                showPicture(obstacle,
                            (*sprites)[static_cast<size_t>(SpriteIndex(hp, static_cast<int>(sprites->size())))]);
            else if (obstacle)
                obstacle->gameObject().setActive(false);
            if (dropped) fx(m_obstacleDmgSound);
        }
        lastObstacleHp = hp;
    }
    auto* tile = m_tileSpr.tryGet();
    int hp = _tile ? _tile->hp : 0;
    if (hp < 1) {
        if (hp < lastTileHp) fx(m_tileDmgSound);
        if (tile) tile->gameObject().setActive(false);
    } else {
        // tileTypeId picks the picture list, so it has to be set before this runs. A kind with no
        // list leaves the tile's picture as it was.
        const auto* sprites = m_tileSprDict.find(tileTypeId);
        if (sprites && !sprites->empty())
            showPicture(tile, (*sprites)[static_cast<size_t>(SpriteIndex(hp, static_cast<int>(sprites->size())))]);
        if (hp < lastTileHp) fx(m_tileDmgSound);
    }
    lastTileHp = hp;
}

// Called by Reveal for the points a reply changed, after the data set has been written.
void TileObject::UpdateData() {
    takeRecords();
    if (!_tile) return;
    auto map = D::PlayerMap;
    tileTypeId = map && map->mapModel ? map->mapModel->tile_id : tileTypeId;
    // A tile already dug out stays as it is.
    if (!m_isActive) return;
    // Stopping first restarts the burst if an earlier one is still running.
    if (auto* p = m_particle.tryGet()) {
        p->stop();
        p->play();
    }
    // The active check above still reflects the state before this reply, so the hit that takes the
    // last point gets its sparks and sound. Only afterwards is the tile disabled.
    UpdateTileView();
    SetTileEnable(_tile->hp > 0);
}

// The picture is set before the trigger because the clip only animates the object and does not
// choose its sprite. GetReward follows the same order.
void TileObject::GetRelic(const RelicTileGetView& view) {
    if (auto* image = m_relicSpr.tryGet())
        image->setSprite(RelicDataSet::GetRelicPartSprite(view.relic_id, view.piece_id));
    if (auto* a = m_animator.tryGet()) a->setTrigger("get_relic");
}

void TileObject::GetReward(const RewardTileGetView& view) {
    if (auto* image = m_itemSpr.tryGet())
        image->setSprite(foundation::ResultItemUtil::getResultItemSprite(view.rewardType, 0).name);
    if (auto* text = m_itemAmountTxt.tryGet()) text->setText("+" + std::to_string(view.reward_value));
    if (auto* a = m_animator.tryGet()) a->setTrigger("get_item");
}

bool TileObject::CanTouchMap(Vec2 design) {
    // The screens over the board take what lands on them; only the rest reaches the tiles.
    auto* hit = engine::EventSystem::hit(design);
    // A hit under a canvas belongs to a screen; no hit, or one outside a canvas, lets the tap
    // through.
    return !hit || !hit->getComponentInParent<engine::Canvas>();
}

void TileObject::OnPointerDown(Vec2 design) {
    if (!m_isActive || !CanTouchMap(design)) return;
    if (auto* main = StarryCoastMain::Instance()) main->SelectTile(_point.x, _point.y);
}

// ---- the board ----

void StarryCoastMain::registerScene() {
    engine::World::registerScene(SCENE, [](engine::Scene&) {
        auto root = GameObject::create("StarryCoastMain");
        root->addComponent<StarryCoastMain>();
    });
}

engine::Ref<PlayerStarryCoast> StarryCoastMain::PlayerStarryCoast() { return D::Player; }
engine::Ref<PlayerStarryCoastMap> StarryCoastMain::PlayerMap() { return D::PlayerMap; }

// Cuts the corners off the size by size grid. With width 5, height 5 and size 7, x + y must lie in
// 3 to 9 and x and y may differ by at most 3: (0, 0) falls away, (3, 0) stays, and 25 cells
// remain.
bool StarryCoastMain::IsOnBoard(const CoastType& b, int x, int y) {
    return b.width - 2 <= x + y && x + y <= 2 * b.size - b.width && std::abs(x - y) <= b.size - b.height + 1;
}

// On a taller screen the size grows with the ratio, which holds the visible width. At 1080 by 2400
// the ratio is 2.222, giving 4.375 instead of 3.5, and half the width stays 1.97 coast units in
// both cases. A zero or negative dimension gives 3.5.
float StarryCoastMain::OrthographicSize(float screenWidth, float screenHeight) {
    constexpr float wide = 16.f / 9.f;
    if (screenWidth <= 0 || screenHeight <= 0) return 3.5f;
    float r = screenHeight / screenWidth;
    return r <= 1.7777778f ? 3.5f : 3.5f * r / wide;
}

// With two layouts, types 1 and 2 give 0 and 1, type 3 is held at 1 and type 0 at 0. An empty list
// also gives 0, so the caller has to check for emptiness before indexing.
int StarryCoastMain::LayoutIndex(int mapType, int layoutCount) {
    return layoutCount <= 0 ? 0 : std::clamp(mapType - 1, 0, layoutCount - 1);
}

// Builds the camera, the board picture and the empty tile layer, and fills the tables that start
// copies. The layer pass comes last so that it reaches these children.
void StarryCoastMain::awake() {
    instance = handle<StarryCoastMain>();
    int layer = coastLayer();
    auto camObj = GameObject::create("coast_camera", &gameObject());
    camObj->setPosition({0, 0, -100});
    auto& cam = camObj->addComponent<engine::Camera>();
    cam.cullingMask = engine::Layers::mask({LAYER});
    cam.depth = 4;
    m_coastCamera = cam.handle<engine::Camera>();
    auto board = GameObject::create("coast_board", &gameObject());
    auto& sea = board->addComponent<engine::Image>();
    sea.setRect({-300, -380, 600, 760});
    sea.raycastTarget = false;
    sea.sortingOrder = -1000;
    boardSprite = sea.handle<engine::Image>();
    auto layerObj = GameObject::create("coast_tiles", &gameObject());
    tileLayer = layerObj->handle();
    setUp(*this);
    gameObject().setLayerRecursively(layer);
}

// The dictionaries are static and outlive a scene, hence the clearing. They must be filled before
// EnterCoast, because laying the tiles reads them.
void StarryCoastMain::start() {
    TileObject::m_tileSprDict.clear();
    TileObject::m_obstacleSprDict.clear();
    for (auto& t : tileTypes) TileObject::m_tileSprDict.set(t.id, t.tileSpr);
    for (auto& o : obstacleTypes) TileObject::m_obstacleSprDict.set(o.id, o.obstacleSpr);
    if (auto* cam = m_coastCamera.tryGet())
        cam->orthographicSize = OrthographicSize(static_cast<float>(foundation::GameScreen::resolutionWidth),
                                                 static_cast<float>(foundation::GameScreen::resolutionHeight)) *
                                kCoastUnit;
    // A dig or a shot the servers did not answer frees the board at once, with no reveal.
    auto self = handle<StarryCoastMain>();
    // The callback is static and may fire after this board is gone, so it holds a handle and
    // checks it instead of capturing this.
    StarryCoastLogic::onSelectTileFailed = [self] {
        if (auto* main = self.tryGet()) main->ReleaseTouchLock();
    };
    if (CombatMain::isInit()) EnterCoast();
}

void StarryCoastMain::onDestroy() {
    // The handle is cleared only if it still points here, so a board that has registered since
    // keeps its place.
    if (instance.tryGet() == this) instance = {};
    StarryCoastLogic::onSelectTileFailed = nullptr;
    if (CombatMain::isInit()) LeaveCoast();
}

// Works on pointer presses only. The collider lookup needs the world position, while the tile gets
// the original screen position, which CanTouchMap needs for its test against the screens.
void StarryCoastMain::update() {
    auto* cam = m_coastCamera.tryGet();
    if (!cam) return;
    for (const auto& e : engine::Input::pointerEvents()) {
        if (e.kind != engine::PointerEvent::Kind::Down) continue;
        auto w = cam->screenToWorld(e.position);
        auto* hit = engine::Physics2D::overlapPoint({w.x, w.y}, static_cast<int>(engine::Layers::mask({LAYER})));
        if (!hit) continue;
        if (auto* tile = hit->gameObject().getComponent<TileObject>()) tile->OnPointerDown(e.position);
    }
}

// Looked up when first needed and kept as a handle. The result can be null, so callers check it.
PageStarryCoast* StarryCoastMain::page() {
    if (!_pagestarryCoast) {
        if (auto* p = UIManager::get<PageStarryCoast>(UI::Type::StarryCoast))
            _pagestarryCoast = p->handle<PageStarryCoast>();
    }
    return _pagestarryCoast.tryGet();
}

// Clears the gun mode, shows the page and stops the combat stage before the tiles are laid. A map
// that is already finished gets the finish screen straight away.
void StarryCoastMain::EnterCoast() {
    isCoastGunState = false;
    SoundManager::PlayContentBgm(true, "bgm_coast");
    UIManager::show(UI::Type::StarryCoast);
    if (auto* main = CombatMain::instance()) main->SetStageEnable(false);
    StartGenerateTiles();
    if (auto map = D::PlayerMap; map && map->is_finish) UIManager::show(UI::Type::StarryCoastFinish);
}

void StarryCoastMain::StartGenerateTiles() { startRoutine(GenerateTiles()); }

// Replaces the whole board from the current map. Without map data it falls back to map type 1, and
// the touch lock covers the rebuild.
engine::Routine StarryCoastMain::GenerateTiles() {
    tileTouchLock = true;
    auto map = D::PlayerMap;
    int mapType = map && map->mapModel ? map->mapModel->map_type : 1;
    mapTypeIndex = LayoutIndex(mapType, static_cast<int>(mapTypes.size()));
    // The old board goes at once: nothing of it is drawn or tapped in this frame.
    for (auto& [point, tile] : _tileDict)
        if (auto* t = tile.tryGet()) {
            t->gameObject().setActive(false);
            t->gameObject().destroy();
        }
    _tileDict = {};
    if (mapTypes.empty()) co_return;
    const auto& layout = mapTypes[static_cast<size_t>(mapTypeIndex)];
    showPicture(boardSprite.tryGet(), layout.boardSprite);
    const int S = layout.size;
    const float ox = 0.45f * kCoastUnit, oy = 0.26f * kCoastUnit;
    auto* layer = tileLayer.tryGet();
    if (!layer) co_return;
    // Raises the layer so the diamond is centred: with size 7 it moves up 156 units, and cells
    // with x + y = 6, which sit 156 below the layer's origin, land at height 0.
    layer->setLocalPosition({0, oy * static_cast<float>(S - 1), 0});
    for (int x = 0; x < S; ++x)
        for (int y = 0; y < S; ++y) {
            if (!IsOnBoard(layout, x, y)) continue;
            auto& tile = TileObject::Create(*layer, x, y);
            tile.m_offset = {ox / kCoastUnit, oy / kCoastUnit};
            // One step in x goes right and down, one step in y left and down. With size 7, cell
            // (3, 0) lies at (135, -78) in the layer. The depth falls as x + y grows, here -2/14,
            // which brings lower cells nearer the camera.
            tile.gameObject().setLocalPosition({ox * static_cast<float>(x - y), -oy * static_cast<float>(x + y),
                                                static_cast<float>(1 - x - y) / static_cast<float>(2 * S)});
            tile.InitTile(static_cast<float>(x), static_cast<float>(y));
            // The key is compared as floats; whole cell numbers are exact in a float, so the
            // points of a reply find their tiles.
            _tileDict.set(CoastPoint{static_cast<float>(x), static_cast<float>(y)}, tile.handle<TileObject>());
        }
    // The lock is held until the next frame, so a press handled in the frame of the rebuild does
    // not dig on the new board.
    co_await engine::nextFrame();
    tileTouchLock = false;
}

// Null for a point with no cell on this layout or whose tile has been destroyed; Reveal then skips
// that tile.
TileObject* StarryCoastMain::TileAt(CoastPoint p) const {
    const auto* t = _tileDict.find(p);
    return t ? t->tryGet() : nullptr;
}

// Spends a gun shot or a shovel on the cell. The lock is taken just before a request goes out, so
// one dig or shot is pending at a time and its callback slot is not overwritten. The refusals that
// show a toast send nothing and leave the board unlocked.
void StarryCoastMain::SelectTile(float x, float y) {
    if (tileTouchLock) return;
    auto self = handle<StarryCoastMain>();
    // The reply can arrive after the scene has closed; the handle turns it into a no-op then.
    auto after = [self](const std::vector<CoastPoint>& points, const StarryCoastLogic::RelicViews& relics,
                        const StarryCoastLogic::RewardViews& rewards) {
        if (auto* main = self.tryGet()) main->AfterTile(points, relics, rewards);
    };
    auto coast = D::Player;
    if (isCoastGunState) {
        if (coast && coast->coast_gun > 0) {
            fx(useGunSound);
            tileTouchLock = true;
            StarryCoastLogic::CoastGun(x, y, after);
        } else {
            StarryCoastUtil::Toast("SERVER_lack_coast_gun");
        }
        return;
    }
    // Only the shovel path tests the map's hit points, and it does so before counting shovels, so
    // a spent map is reported first.
    auto map = D::PlayerMap;
    if (!map || map->current_hp < 1) {
        StarryCoastUtil::Toast("SERVER_coast_lack_hp");
        return;
    }
    if (coast && coast->coast_shovel > 0) {
        tileTouchLock = true;
        StarryCoastLogic::SelectTile(x, y, after);
    } else {
        StarryCoastUtil::Toast("SERVER_lack_coast_shovel");
    }
}

void StarryCoastMain::AfterTile(const std::vector<CoastPoint>& points, const StarryCoastLogic::RelicViews& relics,
                                const StarryCoastLogic::RewardViews& rewards) {
    startRoutine(Reveal(points, relics, rewards));
}

// The parameters are taken by value on purpose: the routine goes on after a one-second wait, when
// the references AfterTile received from the callback may no longer be valid.
engine::Routine StarryCoastMain::Reveal(std::vector<CoastPoint> points, StarryCoastLogic::RelicViews relics,
                                        StarryCoastLogic::RewardViews rewards) {
    LoadingManager::startLoading(LoadingType::Transparent);
    // Tiles are refreshed before the finds play, so a piece rises out of a cell that already shows
    // its new state.
    for (auto& p : points)
        if (auto* tile = TileAt(p)) tile->UpdateData();
    for (auto& view : relics) {
        fx(getRelicSound);
        if (auto* tile = TileAt(view->point)) tile->GetRelic(*view);
    }
    for (auto& view : rewards) {
        fx(getItemSound);
        if (auto* tile = TileAt(view->point)) tile->GetReward(*view);
    }
    if (auto* p = page()) p->AfterTileSelect();
    // With relics, the popup waits one second, the length of the get_relic clip, and the check for
    // a spent map moves to AfterRelicRewardPopup. Without relics the check happens here, so the
    // finish is requested from one of the two places, not both.
    if (!relics.empty()) {
        co_await engine::seconds(1);
        auto self = handle<StarryCoastMain>();
        UIManager::show(UI::Type::StarryCoastRelicReward, PopupStarryCoastRelicReward::MakeParam(relics, [self] {
                            if (auto* main = self.tryGet()) main->AfterRelicRewardPopup();
                        }));
    } else if (auto map = D::PlayerMap; map && map->current_hp == 0) {
        FinishMap();
    }
    // The lock and the transparent loading started above are released together, on both branches.
    tileTouchLock = false;
    LoadingManager::endLoading(LoadingType::Transparent);
}

void StarryCoastMain::FinishMap() {
    StarryCoastLogic::Finish([] { UIManager::show(UI::Type::StarryCoastFinish); });
}

// Runs when the relic popup calls back. A spent map finishes even if the last relic was just
// found; the completion popup appears only while hit points remain and the relic count equals the
// map's relic_count.
void StarryCoastMain::AfterRelicRewardPopup() {
    auto map = D::PlayerMap;
    if (!map) return;
    if (map->current_hp == 0) {
        FinishMap();
        return;
    }
    if (map->mapModel && D::GetRelicCount() == map->mapModel->relic_count)
        UIManager::show(UI::Type::StarryCoastComplete);
}

// Called from onDestroy, so the callback goes to a static method and captures nothing: this board
// no longer exists when the reply comes.
void StarryCoastMain::LeaveCoast() {
    ContentsLogic::worldmapPage([] { AfterWorldmap(); }, true);
}

// Undoes EnterCoast: the coast music stops, the combat stage is enabled again and the main stage
// UI returns. The stage and the UI are null-checked because either may be absent by then.
void StarryCoastMain::AfterWorldmap() {
    SoundManager::PlayContentBgm(false, "");
    if (auto* main = CombatMain::instance()) main->SetStageEnable(true);
    if (auto* ui = startup::UIMain::instance) ui->ShowStageMainUI(startup::FrameAnimKey::Show);
    LoadingManager::endLoading(LoadingType::Common);
}

// ---- the development board ----

void TileMapManager::Build() {
    Clear();
    auto* layer = tileLayer.tryGet();
    if (!layer || !tileTemplate) return;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            auto* o = tileTemplate(*layer);
            if (!o) continue;
            // The same diamond formula as GenerateTiles, but the offset is already in world units
            // and the layer is not raised, so cell (0, 0) sits at the layer's origin.
            o->setLocalPosition({offset.x * static_cast<float>(i - j), -offset.y * static_cast<float>(i + j),
                                 static_cast<float>(1 - i - j) / static_cast<float>(2 * size)});
            _tileList.push_back(o->handle());
        }
}

void TileMapManager::Clear() {
    // Tiles destroyed elsewhere have an empty handle and are skipped; the list is emptied in
    // either case.
    for (auto& h : _tileList)
        if (auto* o = h.tryGet()) {
            o->setActive(false);
            o->destroy();
        }
    _tileList.clear();
}

void TileMapManager::update() {
    if (engine::Input::keyPressed(engine::Key::Digit1)) Build();
    if (engine::Input::keyPressed(engine::Key::Digit2)) Clear();
}

}  // namespace features
