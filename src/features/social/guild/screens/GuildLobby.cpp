/*
 * Builds the guild lobby as a small scene in code and lets the player walk, sit and trigger
 * emotions in it. awake makes the camera, the world and the background with its slots; start then
 * brings in the player's avatar and after it the members, one a frame. A tap passes the interface
 * test, finds a collider and ends at an avatar, a seat or the ground, while each unit walks in its
 * own update. Unit and slot hold handles to each other, which SetSlotIn and SetSlotOut change
 * together. Positions are in lobby units, multiplied by kGuildLobbyUnit for the scene.
 */
#include "features/social/guild/screens/GuildLobby.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/camera/CameraRig.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"

namespace features {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;

namespace {

/// Drawing order added to names and markers so that they stand over every figure of the lobby.
constexpr int kLobbyOverFigures = 100000;

std::mt19937& random() {
    // One generator, seeded on first use, serves the whole lobby, so avatars created in the same
    // moment still draw different numbers.
    static std::mt19937 r{std::random_device{}()};
    return r;
}
float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random()); }

// This name also stands in the camera's culling mask and in the tap query. An object left off the
// layer would be neither drawn by the lobby camera nor found by a tap.
int lobbyLayer() { return engine::Layers::nameToLayer("GuildLobby"); }

/// The avatar's states: standing, walking (while "move" is on) and one emotion per trigger, which returns to
/// standing when it has played.
std::shared_ptr<const engine::AnimatorController> avatarController() {
    // Built on the first call and then shared by every avatar, as the description is constant and
    // only the animators hold a state of their own.
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        // The strings here are left open on purpose and closed where they are joined below. Each
        // starts with a fixed entry, so the loop can put a comma before everything it adds.
        std::string parameters = R"({"move":"Bool")";
        std::string states = R"([{"name":"idle_general","loop":true},{"name":"move_general","loop":true})";
        std::string clips = R"({"idle_general":{"length":1},"move_general":{"length":1})";
        std::string transitions = R"([{"from":"idle_general","to":"move_general","conditions":[["move","If"]]},
            {"from":"move_general","to":"idle_general","conditions":[["move","IfNot"]]})";
        // An entry "cheer" adds a trigger, a state and a clip of length 1.2 under that name, a
        // transition into it from any state, and one back to idle_general at exit time 1, when the
        // clip has run through.
        for (const char* e : GuildLobbyCaptainUnit::reactionAnimList) {
            std::string n = e;
            parameters += ",\"" + n + "\":\"Trigger\"";
            states += ",{\"name\":\"" + n + "\",\"clip\":\"" + n + "\"}";
            clips += ",\"" + n + "\":{\"length\":1.2}";
            transitions += ",{\"from\":\"any\",\"to\":\"" + n + "\",\"conditions\":[[\"" + n + "\",\"If\"]]}";
            transitions += ",{\"from\":\"" + n + "\",\"to\":\"idle_general\",\"exitTime\":1}";
        }
        std::string json = "{\"parameters\":" + parameters + "},\"clips\":" + clips +
                           "},\"layers\":[{\"name\":\"lobby\",\"default\":\"idle_general\",\"states\":" + states +
                           "],\"transitions\":" + transitions + "]}]}";
        return engine::AnimatorController::parse(json);
    }();
    return controller;
}

/// The figure's clip for each state of the avatar's state machine.
const char* clipOf(std::string_view state) {
    // Many states share a few clips, so the names returned here are the ones the figure's skeleton
    // needs. idle_general and any state without a line of its own end at the last return.
    if (state == "move_general") return "move_general";
    if (state == "promote" || state == "cheer" || state == "chesthit") return "promote";
    if (state == "angry" || state == "scratch") return "angry";
    if (state == "greet" || state == "clap" || state == "eat" || state == "sit_drink") return "laugh";
    if (state == "sit_ground" || state == "depress" || state == "tremble_kneel") return "sleep";
    if (state == "tremble_despair" || state == "tremble_point") return "shock";
    return "idle_general";
}

// Distance on the ground plane; depth is left out because it only serves the drawing order.
float planar(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// The figure the avatar template stands in until a member's own look arrives: the plain captain.
constexpr const char* kTemplateFigure = "captain/skeleton/playable_captain_male_SkeletonData.asset";

}  // namespace

// ---- GuildPlayerStateObject

void GuildPlayerStateObject::SetPlayerState(int state) {
    // States count from 1 while the sprite table counts from 0. With three sprites, state 1 takes
    // index 0 and state 3 takes index 2, while 0, 4 and negative values hide the marker.
    auto* marker = m_stateObject.tryGet();
    if (!marker) return;
    // A state the table does not know shows as none.
    if (state <= 0 || state > static_cast<int>(m_stateSprites.size())) {
        marker->setActive(false);
        return;
    }
    marker->setActive(true);
    if (auto* image = m_stateSpr.tryGet())
        image->setSprite(engine::Sprites::tryFind(m_stateSprites[static_cast<size_t>(state - 1)]));
}

// ---- GuildLobbyObject

void GuildLobbyObject::start() {
    auto p = gameObject().localPosition();
    // Height is copied into depth. With the camera on the negative side, an object at y -50 gets z
    // -50 and stands nearer than one at y 50.
    gameObject().setLocalPosition({p.x, p.y, p.y});
}

// ---- GuildLobbyCaptainUnit

int GuildLobbyCaptainUnit::EmotionIndex(int playerState, int randomIndex) {
    // A state beyond the emotions counts as none.
    if (playerState > 0 && playerState < static_cast<int>(reactionAnimList.size())) return playerState;
    // Reached for state 0 and for states past the table. Entry 0 can therefore come up only
    // through the random pick: with 10 entries, state 3 gives 3, while state 0 or 10 gives the
    // pick.
    return randomIndex;
}

void GuildLobbyCaptainUnit::awake() {
    actionLockTime = 0;
    destPos = gameObject().localPosition();
    nextMoveTime += uniform(15, 30);
}

void GuildLobbyCaptainUnit::setMoving(bool moving) {
    // The walk state and the figure's "move" flag are set together here. Changing movingState
    // alone would let an avatar slide while standing, or walk on the spot.
    movingState = moving;
    PlayAnim("move", moving, 1);
}

void GuildLobbyCaptainUnit::InitCaptain(const Ref<CaptainView>& view, const std::string& name, int lobbyState,
                                        bool own) {
    // The player's own avatar shows neither name nor marker, and its state is forced to 0 whatever
    // was passed in, which leaves its emotions to chance.
    isPlayer = own;
    auto* label = m_playerNameTxt.tryGet();
    auto* marker = m_playerStateObj.tryGet();
    if (own) {
        if (label) label->gameObject().setActive(false);
        if (marker) marker->SetPlayerState(0);
        playerState = 0;
        return;
    }
    gameObject().setName("LobbyCaptain_" + name);
    playerState = lobbyState;
    if (label) {
        label->gameObject().setActive(true);
        label->setText(GuildScreenUtil::Name(name));
    }
    if (marker) marker->SetPlayerState(lobbyState);
}

// Takes everything from a guild member. A null member is allowed and gives an avatar without name
// and marker; unlike the other overload, the player's own avatar keeps its member's state here.
void GuildLobbyCaptainUnit::InitCaptain(const Ref<PlayerGuild>& member, bool own) {
    isPlayer = own;
    auto* label = m_playerNameTxt.tryGet();
    auto* marker = m_playerStateObj.tryGet();
    if (!member) {
        if (label) label->gameObject().setActive(false);
        if (marker) marker->SetPlayerState(0);
        return;
    }
    if (label) {
        label->setText(GuildScreenUtil::Name(member->player_name));
        label->gameObject().setActive(!own);
    }
    playerState = member->lobby_state_id;
    if (marker) marker->SetPlayerState(member->lobby_state_id);
}

// The reverse of the scaling in SetPosition. Distances and targets in this class are compared in
// these units, not in scene units.
Vec2 GuildLobbyCaptainUnit::lobbyPosition() const {
    auto p = gameObject().localPosition();
    return {p.x / kGuildLobbyUnit, p.y / kGuildLobbyUnit};
}

void GuildLobbyCaptainUnit::SetPosition(float x, float y, float) {
    // The depth follows the height: the lower an avatar stands, the nearer it is drawn.
    gameObject().setLocalPosition({x * kGuildLobbyUnit, y * kGuildLobbyUnit, 0.01f * y});
    // An avatar at y -2.7 gets order 270 and one at y -0.35 gets 35, so the lower one is drawn in
    // front. Rounding keeps a float such as 269.99 from dropping to 269.
    int order = static_cast<int>(std::lround(-y * 100));
    if (auto* s = m_skeleton.tryGet()) s->sortingOrder = order;
    // Names and markers stand above every figure, so a member walking in front never hides another's name.
    if (auto* l = m_playerNameTxt.tryGet()) l->sortingOrder = kLobbyOverFigures + order;
    if (auto* m = m_playerStateObj.tryGet())
        if (auto* image = m->m_stateSpr.tryGet()) image->sortingOrder = kLobbyOverFigures + order;
}

void GuildLobbyCaptainUnit::SetDir(int dir) {
    // Zero means no direction and keeps the present facing.
    if (dir == 0) return;
    if (auto* a = m_spineAnimator.tryGet()) a->SetFlip(dir);
}

void GuildLobbyCaptainUnit::SetDir(const GuildLobbyCaptainUnit& unit) {
    // Faces the other unit: 1 is to the right, -1 to the left. Two units at the same x count as
    // left.
    SetDir(unit.lobbyPosition().x > lobbyPosition().x ? 1 : -1);
}

void GuildLobbyCaptainUnit::SetDestPos(float x, float y, float z) {
    // A seated avatar spends the order on standing up. The destination is dropped, and a further
    // order is needed to walk there.
    if (curUnitSlot) {
        SetSlotOut();
        return;
    }
    if (!CheckActionAvailable()) return;
    // A walk to the ground cancels a seat the avatar was heading for; otherwise DoMove would sit
    // it down on arrival at the new place.
    targetSlot = {};
    auto* animator = m_spineAnimator.tryGet();
    if (!animator || !animator->IsMovable()) return;
    destPos = {x, y, z};
    auto here = lobbyPosition();
    SetDir(here.x > x ? -1 : 1);
    // A target within StopDistance starts no walk, though the avatar has already turned towards
    // it.
    if (planar(here, {x, y}) > StopDistance) setMoving(true);
}

void GuildLobbyCaptainUnit::SetDestPos(GuildLobbyUnitSlot& slot) {
    if (curUnitSlot) {
        SetSlotOut();
        return;
    }
    if (!CheckActionAvailable()) return;
    // The seat is only remembered here. The walk leads to the slot's out position, and DoMove
    // calls SetSlotIn when it gets there.
    targetSlot = slot.handle<GuildLobbyUnitSlot>();
    auto here = lobbyPosition();
    auto out = slot.GetOutPos();
    // Close enough already, so the avatar sits down without a walk.
    if (planar(here, out) <= SitDistance) {
        SetSlotIn(&slot);
        return;
    }
    destPos = {out.x, out.y, 0};
    SetDir(here.x > out.x ? -1 : 1);
    setMoving(true);
}

void GuildLobbyCaptainUnit::SetSlotIn(GuildLobbyUnitSlot* slot) {
    // Nothing changes for a null slot, for the slot already in use or while an action lock runs.
    // This test must come before SetActionCooltime, which would otherwise block the very action it
    // belongs to.
    if (!slot || slot == curUnitSlot.tryGet() || !CheckActionAvailable()) return;
    // A slot belongs to its first user. If that unit has been destroyed, its handle yields null
    // and the slot counts as free again.
    if (auto* other = slot->usingUnit.tryGet(); other && other != this) return;
    SetActionCooltime(SlotInLock);
    // Both directions of the link are set together, and SetSlotOut clears both. A link on one side
    // only would leave a seat blocked or an avatar that cannot get up.
    curUnitSlot = slot->handle<GuildLobbyUnitSlot>();
    slot->usingUnit = handle<GuildLobbyCaptainUnit>();
    setMoving(false);
    auto at = slot->GetSetPos();
    SetPosition(at.x, at.y, 0);
    // The old destination is replaced by the seat, so no unfinished walk is left to pull the
    // avatar away.
    destPos = {at.x, at.y, 0};
    SetDir(slot->m_unitDir);
    // Standing spots carry no animation. Their empty key makes this call do nothing, and the
    // avatar simply stands.
    PlayAnim(slot->animData, true, 1);
    targetSlot = {};
}

// Getting up does not ask for the action lock, so it works at any time, but it sets one of its own
// that holds back the next walk or emotion.
void GuildLobbyCaptainUnit::SetSlotOut() {
    auto* slot = curUnitSlot.tryGet();
    if (!slot) return;
    PlayAnim(slot->animData, false, 1);
    auto out = slot->GetOutPos();
    // The avatar moves to the free place beside the slot, the same point from which a walk to this
    // slot ends.
    SetPosition(out.x, out.y, 0);
    slot->usingUnit = {};
    curUnitSlot = {};
    SetActionCooltime(SlotOutLock);
}

void GuildLobbyCaptainUnit::DoMove() {
    // The distance for this frame, in lobby units, so the pace does not depend on the frame rate.
    float step = (isPlayer ? PLAYER_MOVE_SPD : NPC_MOVE_SPD) * engine::Time::deltaTime;
    auto here = lobbyPosition();
    Vec2 to{destPos.x, destPos.y};
    // When the rest is no longer than a step, the avatar lands exactly on the target, which also
    // avoids a division by zero at distance 0. From (0, 0) to (3, 4) with a step of 0.5, the rest
    // is 5 and the next point is (0.3, 0.4).
    float left = planar(here, to);
    Vec2 next =
        left <= step ? to : Vec2{here.x + (to.x - here.x) / left * step, here.y + (to.y - here.y) / left * step};
    SetPosition(next.x, next.y, 0);
    // Every step writes the walk state, and with it the figure's walk flag, so the flag follows the walk.
    bool moving = planar(next, to) > StopDistance;
    setMoving(moving);
    // Arrival completes a walk towards a slot. If another avatar took it in the meantime,
    // SetSlotIn refuses and this one stays standing beside it.
    if (!moving)
        if (auto* slot = targetSlot.tryGet()) SetSlotIn(slot);
}

void GuildLobbyCaptainUnit::UpdateNPC() {
    if (nextMoveTime <= 0) return;
    nextMoveTime -= engine::Time::deltaTime;
    if (nextMoveTime > 0) return;
    if (auto* main = GuildLobbyMain::instance())
        if (auto* bg = main->m_lobbyBg.tryGet()) {
            auto p = bg->GetRandomGroundPos();
            SetDestPos(p.x, p.y, 0);
        }
    nextMoveTime += uniform(4, 10);
}

void GuildLobbyCaptainUnit::update() {
    // The lock stops at 0 and is counted down before the walk, so an avatar arriving in the frame
    // in which its lock ends can sit down at once.
    if (actionLockTime > 0) actionLockTime = std::max(0.0f, actionLockTime - engine::Time::deltaTime);
    if (movingState) DoMove();
}

void GuildLobbyCaptainUnit::PlayAnim(const std::string& key, bool flag, float speed) {
    if (key.empty()) {
        Log::w("PlayAnim key is null or empty");
        return;
    }
    if (auto* a = m_spineAnimator.tryGet()) a->PlayAnim(key, flag, speed);
}

void GuildLobbyCaptainUnit::PlayAnim(const SimpleAnimData& animData, bool flag, float speed) {
    // No warning here, unlike the overload by key, because a slot without an animation is a normal
    // case.
    if (animData.animKey.empty()) return;
    if (auto* a = m_spineAnimator.tryGet()) a->PlayAnim(animData, flag, speed);
}

void GuildLobbyCaptainUnit::PlayEmotion(const std::string& key) {
    if (!CheckActionAvailable()) return;
    // A member turns to the player's avatar before reacting. The player's own avatar keeps its
    // facing.
    if (!isPlayer)
        if (auto* main = GuildLobbyMain::instance())
            if (auto* own = main->m_playerUnit.tryGet()) SetDir(*own);
    auto here = lobbyPosition();
    // The target is moved to where the avatar stands, so a walk under way ends here and is not
    // taken up again after the emotion.
    destPos = {here.x, here.y, 0};
    setMoving(false);
    PlayAnim(SimpleAnimData{key, key, 0, PlayType::Once}, true, 1);
    SetActionCooltime(EmotionLock);
}

void GuildLobbyCaptainUnit::PlayRandomEmotion() {
    // Both bounds of the distribution are included, hence the minus one. A member's lobby state
    // overrides the pick through EmotionIndex.
    int pick = std::uniform_int_distribution<int>(0, static_cast<int>(reactionAnimList.size()) - 1)(random());
    PlayEmotion(reactionAnimList[static_cast<size_t>(EmotionIndex(playerState, pick))]);
}

// ---- GuildLobbyBG

Vec2 GuildLobbyBG::GetRandomGroundPos() const {
    // Uses the middle 80 percent of the ground in each direction, so nobody is sent right to the
    // edge. With a width of 6, x stays within 2.4 of the centre.
    return {m_groundCenter.x + uniform(-0.4f * m_groundSize.x, 0.4f * m_groundSize.x),
            m_groundCenter.y + uniform(-0.4f * m_groundSize.y, 0.4f * m_groundSize.y)};
}

GuildLobbyUnitSlot* GuildLobbyBG::GetAvailableFurnitureSlot() const {
    // Takes the first free seat in list order. Slots that no longer exist are passed over.
    for (auto& s : m_furnitureSlotList)
        if (auto* slot = s.tryGet(); slot && !slot->usingUnit) return slot;
    return nullptr;
}

void GuildLobbyBG::InitGuildLobbyBG(const std::vector<Ref<PlayerGuild>>&) {
    startRoutine([]() -> engine::Routine { co_await engine::nextFrame(); }());
}

void GuildLobbyBG::loadGuildLobby(const std::vector<Ref<PlayerGuild>>&) {
    startRoutine([]() -> engine::Routine { co_await engine::nextFrame(); }());
}

// ---- GuildLobbyMain

void GuildLobbyMain::registerScene() {
    // The scene is nothing but this one object; GuildLobbyMain creates all the rest in awake.
    engine::World::registerScene(SCENE, [](engine::Scene&) {
        auto root = GameObject::create("GuildLobbyMain");
        root->addComponent<GuildLobbyMain>();
    });
}

std::vector<Ref<PlayerGuild>> GuildLobbyMain::OrderByLogin(std::vector<Ref<PlayerGuild>> members) {
    // The latest login comes first, and members with equal times keep their order. The list is
    // taken by value, so the caller's own order is not disturbed. Its entries must not be null.
    stableSort(members, [](const Ref<PlayerGuild>& a, const Ref<PlayerGuild>& b) { return a->login_at > b->login_at; });
    return members;
}

void GuildLobbyMain::awake() {
    // Set first, as avatars reach the background and the player's unit through this instance.
    _instance = handle<GuildLobbyMain>();
    int layer = lobbyLayer();
    auto camObj = GameObject::create("guild_lobby_camera", &gameObject());
    camObj->setPosition({0, 0, -100});
    auto& cam = camObj->addComponent<engine::Camera>();
    cam.cullingMask = engine::Layers::mask({"GuildLobby"});
    cam.depth = 4;
    auto& brain = camObj->addComponent<engine::CameraBrain>();
    // Has to equal the channel of the virtual camera below, which is how this brain finds that
    // camera and no other.
    brain.channel = 3;
    brain.defaultBlend = 0;
    m_mainCam = cam.handle<engine::Camera>();
    auto follow = GameObject::create("guild_lobby_follow", &gameObject());
    auto& vcam = follow->addComponent<engine::VirtualCamera>();
    vcam.channel = 3;
    vcam.orthographicSize = 640;
    vcam.followDamping = 0.3f;
    vcam.followOffset = {0, 250, -100};
    // The same rectangle as the background picture, x from -720 to 720 and y from -760 to 640, so
    // the camera does not travel past the painted area.
    vcam.confiner = engine::Rect{-720, -760, 1440, 1400};
    m_lobbyCam = vcam.handle<engine::VirtualCamera>();
    auto world = GameObject::create("guild_lobby_world", &gameObject());
    world->setLayer(layer);
    _world = world->handle();
    BuildBackground();
    // Comes last so that it reaches everything made above. Avatars are created later and set the
    // layer for themselves.
    gameObject().setLayerRecursively(layer);
}

void GuildLobbyMain::BuildBackground() {
    auto* world = _world.tryGet();
    auto bgObj = GameObject::create("guild_lobby_bg", world);
    auto& bg = bgObj->addComponent<GuildLobbyBG>();
    m_lobbyBg = bg.handle<GuildLobbyBG>();
    auto picture = GameObject::create("guild_lobby_picture", bgObj.get());
    auto& image = picture->addComponent<engine::Image>();
    image.setSprite(engine::Sprites::tryFind("guild_lobby_bg.png"));
    image.setRect({-720, -760, 1440, 1400});
    // The picture fills the scene, and as a target it would count as interface under every tap and
    // keep the lobby from reacting.
    image.raycastTarget = false;
    // Far below the figures, whose order is -100 times their height: an avatar would have to stand
    // at y 10 to sink to this value.
    image.sortingOrder = -1000;
    // The walkable ground takes the taps that no seat or avatar takes.
    auto ground = GameObject::create("guild_lobby_ground", bgObj.get());
    auto& box = ground->addComponent<engine::BoxCollider2D>();
    // Centre and size are kept in lobby units, while the collider needs scene units.
    box.offset = {bg.m_groundCenter.x * kGuildLobbyUnit, bg.m_groundCenter.y * kGuildLobbyUnit};
    box.size = {bg.m_groundSize.x * kGuildLobbyUnit, bg.m_groundSize.y * kGuildLobbyUnit};
    auto& listener = ground->addComponent<SimpleColliderListener>();
    m_groundCollider = ground->handle();
    listener.SetCallback([this](GameObject&) {
        auto* cam = m_mainCam.tryGet();
        auto* own = m_playerUnit.tryGet();
        if (!cam || !own) return;
        auto w = PointerWorldPoint(*cam);
        own->SetDestPos(w.x / kGuildLobbyUnit, w.y / kGuildLobbyUnit, w.z / kGuildLobbyUnit);
    });
    // Makes a seat or a plain standing spot. Only a seat gets a picture and a collider, so only a
    // seat can be tapped; spots are filled by EnterGuildLobby alone.
    auto slot = [&](const std::string& name, Vec2 set, Vec2 out, int dir, const char* anim, bool seat) {
        auto o = GameObject::create(name, bgObj.get());
        o->setLocalPosition({set.x * kGuildLobbyUnit, set.y * kGuildLobbyUnit, 0});
        auto& s = o->addComponent<GuildLobbyUnitSlot>();
        s.m_setPosition = set;
        s.m_outPosition = out;
        s.m_unitDir = dir;
        if (anim) s.animData = SimpleAnimData{anim, anim, 0, PlayType::Once};
        if (seat) {
            auto& c = o->addComponent<engine::BoxCollider2D>();
            c.size = {90, 70};
            c.offset = {0, -10};
            auto& bench = o->addComponent<engine::Image>();
            bench.setSprite(engine::Sprites::tryFind("guild_lobby_seat.png"));
            bench.setRect({-50, -55, 100, 70});
            bench.raycastTarget = false;
            // One below the order of the avatar sitting on it: at y -0.35 the bench gets 34 and
            // the sitter 35.
            bench.sortingOrder = static_cast<int>(std::lround(-set.y * 100)) - 1;
        }
        return s.handle<GuildLobbyUnitSlot>();
    };
    for (int i = 0; i < 4; ++i) {
        // Gives x of -2.4, -0.8, 0.8 and 2.4. The two on the left face right and the two on the
        // right face left, so all look to the middle, and each is left 0.4 below the seat.
        float x = -2.4f + 1.6f * static_cast<float>(i);
        bg.m_furnitureSlotList.push_back(
            slot("seat_" + std::to_string(i), {x, -0.35f}, {x, -0.75f}, i < 2 ? 1 : -1, "sit_ground", true));
    }
    for (int i = 0; i < 8; ++i) {
        // Spreads eight spots from -2.7 to 2.69 and alternates between two rows, so that
        // neighbours do not hide each other.
        float x = -2.7f + 0.77f * static_cast<float>(i);
        float y = i % 2 ? -2.1f : -2.7f;
        bg.m_unitSlotList.push_back(
            slot("spot_" + std::to_string(i), {x, y}, {x, y - 0.2f}, x < 0 ? 1 : -1, nullptr, false));
    }
    // Marks only where the player's avatar appears and which way it faces. The avatar never
    // occupies it and can therefore walk off with the first tap.
    bg.m_startSlot = slot("start", {-1.2f, -1.25f}, {-1.2f, -1.25f}, 1, nullptr, false);
}

GuildLobbyCaptainUnit& GuildLobbyMain::MakeAvatar(const std::string& name) {
    auto* world = _world.tryGet();
    auto o = GameObject::create(name, world);
    // The figure turns by its own scale, so that the name and the marker above it read the right way round.
    auto figure = GameObject::create("figure", o.get());
    auto& skel = figure->addComponent<engine::SkeletonAnimation>();
    skel.raycastTarget = false;
    // The template's own figure, built as the template comes to life; a dressed look replaces it.
    skel.skeletonData = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(kTemplateFigure);
    if (skel.skeletonData) skel.initialize();
    auto& animator = figure->addComponent<engine::Animator>();
    animator.setController(avatarController());
    auto& mecanim = figure->addComponent<SimpleSpineMecanim>();
    // The rows the figure's keys map to; its start builds its key table from them.
    mecanim.animDataList.push_back(SimpleAnimData{"move", "move", 0, PlayType::Loop});
    for (const char* e : GuildLobbyCaptainUnit::reactionAnimList)
        mecanim.animDataList.push_back(SimpleAnimData{e, e, 0, PlayType::Once});
    // The collider sits on the avatar's root next to the unit, because CheckObjectCollider looks
    // for the unit on the object that was hit. It covers y from -5 to 105, about the whole figure.
    auto& collider = o->addComponent<engine::BoxCollider2D>();
    collider.size = {70, 110};
    collider.offset = {0, 50};
    auto& unit = o->addComponent<GuildLobbyCaptainUnit>();
    unit.m_spineAnimator = mecanim.handle<SimpleSpineMecanim>();
    unit.m_skeleton = skel.handle<engine::SkeletonAnimation>();
    // The figure plays the clip of each state its machine enters.
    auto skelHandle = skel.handle<engine::SkeletonAnimation>();
    animator.onStateEnter.add(unit, [skelHandle](engine::Animator&, int, const engine::AnimatorStateInfo& info) {
        auto* s = skelHandle.tryGet();
        // A state may be entered while the figure has no look loaded, and then there is no clip to
        // play.
        if (!s || !info.state || !s->skeletonData) return;
        bool loop = info.state->loop;
        s->state().setAnimation(0, clipOf(info.state->name), loop);
    });
    // The name over the head (the figure is about 110 units tall), on one outlined line, and the marker above it.
    auto nameObj = GameObject::create("name", o.get());
    nameObj->setLocalPosition({0, 124, 0});
    auto& label = nameObj->addComponent<engine::Label>();
    // Centred at 124, the name covers the heights 108 to 140. The marker at 168 covers 146 to 190,
    // so the two do not touch.
    label.setRect({-110, -16, 220, 32});
    auto style = label.style();
    style.size = 20;
    // A long name is shrunk to the width of 220 instead of breaking into a second line that would
    // run into the marker or the head.
    style.wrap = false;
    style.shrink = true;
    style.outlineWidth = 2;
    style.align = engine::TextAlign::Center;
    label.setStyle(style);
    label.color = engine::Color(1, 0.97f, 0.86f, 1);
    label.raycastTarget = false;
    unit.m_playerNameTxt = label.handle<engine::Label>();
    auto markerObj = GameObject::create("state", o.get());
    markerObj->setLocalPosition({0, 168, 0});
    auto& marker = markerObj->addComponent<GuildPlayerStateObject>();
    auto& icon = markerObj->addComponent<engine::Image>();
    icon.setRect({-22, -22, 44, 44});
    icon.raycastTarget = false;
    marker.m_stateObject = markerObj->handle();
    marker.m_stateSpr = icon.handle<engine::Image>();
    // One icon per lobby state in id order, so that state N finds its own as the N-th, however the rows came.
    auto states = GuildDataSet::GetLobbyStateModelList();
    stableSort(states, [](const auto& a, const auto& b) { return a->id < b->id; });
    // The table is read by position, so the ids have to run from 1 without gaps for each state to
    // meet its own icon.
    for (auto& row : states) marker.m_stateSprites.push_back(row->icon_name);
    unit.m_playerStateObj = marker.handle<GuildPlayerStateObject>();
    // Done after figure, name and marker exist, since the call covers only the children present at
    // that moment.
    o->setLayerRecursively(lobbyLayer());
    return unit;
}

void GuildLobbyMain::start() {
    if (!CombatMain::instance()) {
        // The lobby on its own (a test scene): one avatar stands in, without name or marker.
        auto& unit = MakeAvatar("LobbyCaptain");
        unit.InitCaptain(Ref<PlayerGuild>(), true);
        m_playerUnit = unit.handle<GuildLobbyCaptainUnit>();
        _entered = true;
        return;
    }
    startRoutine(EnterGuildLobby());
}

// Places the player first, then up to one member per frame, to spread the cost of building
// avatars. Both ways out set _entered and end the loading overlay; a further exit has to do the
// same or the overlay would stay.
engine::Routine GuildLobbyMain::EnterGuildLobby() {
    auto* bg = m_lobbyBg.tryGet();
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto player = PlayerDataSet::getPlayer();
    auto& own = MakeAvatar("LobbyCaptain_Player");
    m_playerUnit = own.handle<GuildLobbyCaptainUnit>();
    Ref<CaptainView> ownView = captain ? captain->captainView : nullptr;
    SDManager::loadTargetCaptainAsset(&*own.m_skeleton, ownView, true, nullptr);
    // Without a background or start slot the avatar stays where it was created, and the entry goes
    // on.
    if (auto* start = bg ? bg->m_startSlot.tryGet() : nullptr) {
        own.SetPosition(start->GetSetPos().x, start->GetSetPos().y, 0);
        own.SetDir(start->m_unitDir);
    }
    own.InitCaptain(ownView, player ? player->name : std::string(), 0, true);
    // The camera follows the player's avatar from here on, within its confiner.
    if (auto* vcam = m_lobbyCam.tryGet()) vcam->follow = own.gameObject().handle();
    co_await engine::nextFrame();

    auto members = GuildDataSet::getGuildMemberList();
    if (!members) {
        _entered = true;
        LoadingManager::endLoading(LoadingType::Common);
        co_return;
    }
    auto ordered = OrderByLogin(*members);
    std::vector<Ref<PlayerGuild>> seatCandidates;
    for (auto& m : ordered)
        if (m->lobby_state_id == 0) seatCandidates.push_back(m);
    auto place = [this](const Ref<PlayerGuild>& member) -> GuildLobbyCaptainUnit& {
        auto& unit = MakeMemberAvatar(member);
        m_captainUnitList.push_back(unit.handle<GuildLobbyCaptainUnit>());
        return unit;
    };
    // The most recent logins win. With 14 members, 6 of them without a state, the first 4 of those
    // 6 are seated, the next 8 of the remaining 10 stand, and 2 get no avatar.
    size_t seats = bg ? std::min(seatCandidates.size(), bg->m_furnitureSlotList.size()) : 0;
    for (size_t i = 0; i < seats; ++i) {
        auto& unit = place(seatCandidates[i]);
        // A new avatar has no action lock, so it is put on its seat directly, without walking
        // there.
        unit.SetSlotIn(bg->m_furnitureSlotList[i].tryGet());
        // Takes the seated member out of the order, or the loop over the standing spots would
        // create a second avatar for it. The entry is always found, as the candidates were copied
        // from this list.
        ordered.erase(std::find(ordered.begin(), ordered.end(), seatCandidates[i]));
        co_await engine::nextFrame();
    }
    size_t stands = bg ? std::min(ordered.size(), bg->m_unitSlotList.size()) : 0;
    for (size_t i = 0; i < stands; ++i) {
        auto& unit = place(ordered[i]);
        // A spot has no animation, so this sets only place, facing and occupancy.
        unit.SetSlotIn(bg->m_unitSlotList[i].tryGet());
        co_await engine::nextFrame();
    }
    _entered = true;
    LoadingManager::endLoading(LoadingType::Common);
}

GuildLobbyCaptainUnit& GuildLobbyMain::MakeMemberAvatar(const Ref<PlayerGuild>& member) {
    auto& unit = MakeAvatar("LobbyCaptain_" + member->player_name);
    auto& figure = *unit.m_skeleton;
    // Remembers the template's data, so that the comparison below can tell whether the member's
    // look arrived during the load call itself.
    auto standIn = figure.skeletonData;
    auto key = SDManager::ResolveEquippedChromaSkeletonKey(member->captainView, member->player_id);
    SDManager::loadTargetCaptainAsset(&figure, member->captainView, key.value_or(std::string()), true, nullptr);
    // The figure is set up at once from what it holds, and the member's look replaces it when it arrives. A look
    // that has already arrived is not set up again, which would take its dressing off.
    if (figure.skeletonData && figure.skeletonData == standIn) figure.initialize(true);
    unit.InitCaptain(member->captainView, member->player_name, member->lobby_state_id, false);
    return unit;
}

void GuildLobbyMain::LeaveGuildLobby() { LoadingManager::endLoading(LoadingType::Common); }

void GuildLobbyMain::update() { UpdatePlayerInput(); }

void GuildLobbyMain::onDestroy() {
    // Matches start: without CombatMain the lobby runs on its own and has no loading overlay to
    // end.
    if (CombatMain::instance()) LeaveGuildLobby();
}

bool GuildLobbyMain::IsPointerOverUIObject(Vec2 point) const {
    // On its own the lobby ignores the interface, and every tap goes through.
    if (!CombatMain::instance()) return false;
    return engine::EventSystem::hit(point) != nullptr;
}

bool GuildLobbyMain::TapReachesLobby(Vec2 pointer, const std::vector<engine::Touch>& touches,
                                     const std::function<bool(Vec2)>& overInterface) {
    // The interface test comes in as a function, so the rule can be applied to any layout. A
    // pointer over the interface ends the matter, whatever the touches say.
    if (overInterface(pointer)) return false;
    // A finger that has just been lifted is tested at its own position as well, as it can differ
    // from the pointer's. Ended over a button, it blocks the tap even when the pointer is on free
    // ground; while it is still moving, only the pointer counts.
    return touches.empty() || touches.front().phase != engine::Touch::Phase::Ended ||
           !overInterface(touches.front().position);
}

bool GuildLobbyMain::CheckLobbyTouchable() const {
    return TapReachesLobby(engine::Input::pointerPosition(), engine::Input::touches(),
                           [this](Vec2 p) { return IsPointerOverUIObject(p); });
}

Vec3 GuildLobbyMain::PointerWorldPoint(const engine::Camera& cam) {
    // The pointer as a point of the screen at no distance from the camera: on the camera's own plane.
    return cam.screenToWorld(engine::Input::pointerPosition(), cam.gameObject().position().z);
}

Vec2 GuildLobbyMain::ScreenToLobby(Vec2 design) const {
    auto* cam = m_mainCam.tryGet();
    // Without a camera the result is the origin, which a caller cannot tell from a real point
    // there.
    if (!cam) return {};
    auto w = cam->screenToWorld(design);
    return {w.x / kGuildLobbyUnit, w.y / kGuildLobbyUnit};
}

Vec2 GuildLobbyMain::LobbyToScreen(Vec2 lobby) const {
    auto* cam = m_mainCam.tryGet();
    if (!cam) return {};
    return cam->worldToScreen({lobby.x * kGuildLobbyUnit, lobby.y * kGuildLobbyUnit, 0});
}

void GuildLobbyMain::UpdatePlayerInput() {
    // The press is asked for first, so the interface test runs only in frames with a press. Until
    // the player's avatar exists, taps are ignored.
    if (!m_playerUnit || !engine::Input::pointerPressed()) return;
    if (!CheckLobbyTouchable()) return;
    CheckObjectCollider(false);
}

void GuildLobbyMain::CheckObjectCollider(bool) {
    auto* cam = m_mainCam.tryGet();
    auto* own = m_playerUnit.tryGet();
    if (!cam || !own) return;
    auto w = cam->screenToWorld(engine::Input::pointerPosition());
    // The query uses the lobby layer alone, so colliders of other scenes are not hit.
    auto* hit = engine::Physics2D::overlapPoint({w.x, w.y}, static_cast<int>(engine::Layers::mask({"GuildLobby"})));
    if (!hit) return;
    auto& o = hit->gameObject();
    if (auto* unit = o.getComponent<GuildLobbyCaptainUnit>()) {
        // Covers the player's own avatar too, which plays an emotion when tapped.
        unit->PlayRandomEmotion();
    } else if (auto* slot = o.getComponent<GuildLobbyUnitSlot>()) {
        // While seated, a tap on any seat, even another one, only makes the avatar stand up.
        // Changing seats takes a second tap.
        if (own->curUnitSlot)
            own->SetSlotOut();
        else
            own->SetDestPos(*slot);
    } else if (o.getComponent<SimpleColliderListener>()) {
        // On the ground a seated avatar gets up as well, because SetDestPos handles that case
        // itself.
        own->SetDestPos(w.x / kGuildLobbyUnit, w.y / kGuildLobbyUnit, 0);
    }
}

}  // namespace features
