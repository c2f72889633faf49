#include "features/battle/view/CombatCameraManager.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace features {

namespace {
/// Every rig in being: a scene holds one or two, so the rig a frame asks for is found among them instead of by a
/// walk of every object of every scene.
std::vector<CombatCameraManager*>& rigs() {
    // Never torn down: a rig destroyed with the last scenes as the program ends still takes itself off the list.
    static auto* all = new std::vector<CombatCameraManager*>;
    return *all;
}
}  // namespace

CombatCameraManager::CombatCameraManager() { rigs().push_back(this); }

CombatCameraManager::~CombatCameraManager() { std::erase(rigs(), this); }

CombatCameraManager* CombatCameraManager::firstActive() {
    // Only a rig on an active object of a loaded scene can be met by the walk. When one alone is, it is the one
    // met; when several are, only the walk says which of them comes first.
    auto scenes = engine::World::scenes();
    auto inScenes = [&](const engine::GameObject& o) {
        const engine::GameObject* root = &o;
        while (root->parent()) root = root->parent();
        for (auto* scene : scenes)
            for (auto& r : scene->roots())
                if (r.get() == root) return true;
        return false;
    };
    CombatCameraManager* only = nullptr;
    int candidates = 0;
    for (auto* rig : rigs()) {
        if (!rig->attached() || rig->isDestroyed() || !rig->gameObject().activeInHierarchy()) continue;
        if (!inScenes(rig->gameObject())) continue;
        only = rig;
        ++candidates;
    }
    if (candidates <= 1) return only;
    for (auto* scene : scenes)
        for (auto& root : scene->roots())
            if (auto* found = root->getComponentInChildren<CombatCameraManager>()) return found;
    return nullptr;
}

void CombatCameraManager::CamStateInfo::SetEnable(bool on) const {
    if (m_stageCam) m_stageCam->setActive(on);
    if (m_mapCam) m_mapCam->setActive(on);
}

const std::vector<CombatCameraManager::Shot>& CombatCameraManager::plainShots(bool lobby) {
    // The lobby looks closer at its lounge than the battle does at the ship, so the party can be seen at rest.
    // The stage frames the ship with its crew and the foes off its bow large in the middle of the view, in the band
    // between the stage panel with the short side columns above and the row of entries below; the boss's shot sits a
    // little lower and to the left, under the boss bar and clear of the stern.
    // The title view of the first stage after launch looks wide and low over the ship from its bow, and the stage
    // view blends in from there.
    // The guild boss fight opens close on the boss, pulls back to show it rise, and then looks wide over the whole
    // field with the members' ships around the player's; its clear closes in on the boss again.
    static const std::vector<Shot> battle = {{CamMode::Default, 533, {0, 47, -100}},
                                             {CamMode::Start_01, 700, {90, 160, -100}},
                                             {CamMode::Start_02, 620, {-40, 100, -100}},
                                             {CamMode::Stage, 533, {0, 47, -100}},
                                             {CamMode::Boss, 533, {-10, 60, -100}},
                                             {CamMode::ArenaLounge, 560, {0, 20, -100}},
                                             {CamMode::Arena, 600, {0, 20, -100}},
                                             {CamMode::SkyTowerLounge, 600, {0, 40, -100}},
                                             {CamMode::Boss_GuildRaid, 640, {0, 60, -100}},
                                             {CamMode::Boss_GuildRaid_Start_01, 460, {150, 90, -100}},
                                             {CamMode::Boss_GuildRaid_Start_02, 560, {60, 70, -100}},
                                             {CamMode::Boss_GuildRaid_Clear_01, 480, {160, 90, -100}}};
    // The duels' lounges look over the party's heads, so that it stands below the trial's cards of its page.
    static const std::vector<Shot> lounge = {{CamMode::Default, 520, {0, 40, -100}},
                                             {CamMode::Stage, 520, {0, 40, -100}},
                                             {CamMode::Boss, 560, {20, 60, -100}},
                                             {CamMode::ArenaLounge, 560, {-100, 260, -100}},
                                             {CamMode::SkyTowerLounge, 560, {0, 90, -100}}};
    return lobby ? lounge : battle;
}

CombatCameraManager& CombatCameraManager::MakeRig(engine::GameObject& parent, bool lobby, uint32_t cullingMask,
                                                  int depth) {
    auto root = engine::GameObject::create(lobby ? "lobby_camera_rig" : "combat_camera_rig", &parent);
    auto& rig = root->addComponent<CombatCameraManager>();
    rig.isLobbyRig = lobby;
    auto out = engine::GameObject::create(lobby ? "lobby_camera" : "combat_camera", root.get());
    out->setPosition({0, 0, -100});
    auto& cam = out->addComponent<engine::Camera>();
    cam.cullingMask = cullingMask;
    cam.depth = depth;
    auto& brain = out->addComponent<engine::CameraBrain>();
    brain.channel = 0;
    brain.defaultBlend = 1;
    rig.m_mainCam = cam.handle<engine::Camera>();
    rig.m_stageBrain = brain.handle<engine::CameraBrain>();
    for (auto& shot : plainShots(lobby)) {
        auto o =
            engine::GameObject::create(std::string("shot_") + std::string(engine::enumName(shot.mode)), root.get());
        o->setPosition(shot.position);
        auto& v = o->addComponent<engine::VirtualCamera>();
        v.channel = 0;
        v.orthographicSize = shot.orthographicSize;
        CamStateInfo info;
        info.m_mode = shot.mode;
        info.m_stageCam = o->handle();
        o->setActive(false);
        rig.m_camStateInfoList.push_back(info);
        auto h = v.handle<engine::VirtualCamera>();
        if (shot.mode == CamMode::Stage) rig.m_stageNormalCam = h;
        if (shot.mode == CamMode::Start_01) rig.m_stageStartCam_01 = rig.m_mapStartCam = h;
        if (shot.mode == CamMode::Start_02) rig.m_stageStartCam_02 = h;
        if (shot.mode == CamMode::ArenaLounge) rig.m_arenaLoungeCam = h;
        if (shot.mode == CamMode::Arena) rig.m_arenaCam = h;
        if (shot.mode == CamMode::Boss_GuildRaid) rig.m_guildRaidBattleCam = h;
        if (shot.mode == CamMode::Boss_GuildRaid_Start_01)
            rig.m_guildRaidStartCam_Stage = rig.m_guildRaidStartCam_Map = h;
        if (shot.mode == CamMode::Boss_GuildRaid_Start_02) rig.m_guildRaidStartCam_Stage2 = h;
        if (shot.mode == CamMode::Boss_GuildRaid_Clear_01) rig.m_guildRaidClearCam_Stage1 = h;
    }
    // The lobby's rig has no close-up: nothing takes its lounge close-up back, and its shots share the battle's
    // channel, so one left shown would hold both views.
    if (lobby) return rig;
    // The close-up and the far view stand over every mode while they are shown, so they outrank the modes' shots:
    // the close-up follows its point at a third of the stage's width less, the far view looks over the whole field.
    // Their followers rest on the stage shot's point.
    engine::Vec3 rest{0, 47, 0};
    float stageSize = 533;
    for (auto& shot : plainShots(lobby))
        if (shot.mode == CamMode::Stage) {
            rest = {shot.position.x, shot.position.y, 0};
            stageSize = shot.orthographicSize;
        }
    auto follower = [&](const char* name) {
        auto o = engine::GameObject::create(name, root.get());
        o->setPosition(rest);
        return o->handle();
    };
    rig.m_stageNormalCamFollower = follower("normal_follower");
    rig.m_stageCloseCamFollower = follower("close_follower");
    rig.m_stageFarCamFollower = follower("far_follower");
    auto held = [&](const char* name, float size, int priority, const engine::Handle<engine::GameObject>& target) {
        auto o = engine::GameObject::create(name, root.get());
        auto& v = o->addComponent<engine::VirtualCamera>();
        v.channel = 0;
        v.priority = priority;
        v.orthographicSize = size;
        v.follow = target;
        v.followOffset = {0, 0, -100};
        o->setActive(false);
        return v.handle<engine::VirtualCamera>();
    };
    rig.m_stageFarCam = held("shot_Far", stageSize * 1.5f, 20, rig.m_stageFarCamFollower);
    rig.m_stageCloseCam = held("shot_Close", stageSize * 0.6f, 30, rig.m_stageCloseCamFollower);
    return rig;
}

void CombatCameraManager::update() {
    if (!isInit) Init();
}

void CombatCameraManager::Init() {
    if (!isLobbyRig && !battleRig) battleRig = handle<CombatCameraManager>();
    m_stageCamShakeChannel = m_stageNormalCam;
    m_mapCamShakeChannel = m_mapNormalCam;
    m_arenaLoungeCamShakeChannel = m_arenaLoungeCam;
    m_arenaCamShakeChannel = m_arenaCam;
    m_guildBossStartShakeChannel = m_guildRaidStartCam_Stage2;
    InitCamFollower();
    InitCamStateInfo();
    isInit = true;
}

void CombatCameraManager::InitCamStateInfo() {
    m_camStateInfoDict.clear();
    for (auto& info : m_camStateInfoList)
        if (!m_camStateInfoDict.emplace(info.m_mode, info).second)
            engine::Log::w("[CombatCameraManager] the mode {} has two entries; the first counts",
                           engine::enumName(info.m_mode));
    m_curCamStateInfo = nullptr;
}

namespace {
float lensRatio(const engine::Handle<engine::VirtualCamera>& a, const engine::Handle<engine::VirtualCamera>& b) {
    return a && b && b->orthographicSize != 0 ? a->orthographicSize / b->orthographicSize : 1.f;
}
void lift(engine::Handle<engine::GameObject>& o, float dy) {
    if (!o) return;
    auto p = o->position();
    o->setPosition({p.x, p.y + dy, p.z});
}
}  // namespace

void CombatCameraManager::InitCamFollower() {
    // The UI root reports where its panels meet the battle through the two hooks.
    if (!belowTransformTopPos || !battleInfoTransformTopPos) {
        engine::Log::w("CombatCameraControl::InitCamFollower() - UIMain.instance is null. CHECK THIS OUT");
        return;
    }
    float below = std::abs(belowTransformTopPos());
    if (m_stageNormalCamFollower) {
        auto p = m_stageNormalCamFollower->position();
        engine::Vec3 placed{p.x, p.y + below, p.z};
        m_stageNormalCamFollower->setPosition(placed);
        if (m_stageCloseCamFollower) m_stageCloseCamFollower->setPosition(placed);
    }
    float info = std::abs(battleInfoTransformTopPos());
    lift(m_stageFarCamFollower, info * lensRatio(m_stageFarCam, m_stageNormalCam));
    lift(m_stageGuildBossCamFollower, CalcGuildBossCamY());
}

void CombatCameraManager::InitCamFollower(const CombatCameraManager& other) {
    auto copy = [](engine::Handle<engine::GameObject>& to, const engine::Handle<engine::GameObject>& from) {
        if (to && from) to->setPosition(from->position());
    };
    copy(m_stageNormalCamFollower, other.m_stageNormalCamFollower);
    copy(m_stageCloseCamFollower, other.m_stageNormalCamFollower);
    copy(m_stageFarCamFollower, other.m_stageFarCamFollower);
    copy(m_stageGuildBossCamFollower, other.m_stageGuildBossCamFollower);
}

float CombatCameraManager::CalcGuildBossCamY() const {
    float info = battleInfoTransformTopPos ? std::abs(battleInfoTransformTopPos()) : 0.f;
    return info * lensRatio(m_guildRaidBattleCam, m_stageNormalCam);
}

void CombatCameraManager::SetCamMode(CamMode mode, float blendTime) {
    if (mode == m_curCamMode) return;
    if (m_stageBrain) m_stageBrain->defaultBlend = blendTime;
    if (m_mapBrain) m_mapBrain->defaultBlend = blendTime;
    auto it = m_camStateInfoDict.find(mode);
    if (it == m_camStateInfoDict.end()) it = m_camStateInfoDict.find(CamMode::Default);
    if (it == m_camStateInfoDict.end()) {
        engine::Log::e("[CombatCameraManager] no cameras for {} and no Default entry", engine::enumName(mode));
        return;
    }
    if (m_curCamStateInfo) m_curCamStateInfo->SetEnable(false);
    m_curCamMode = mode;
    m_curCamStateInfo = &it->second;
    m_curCamStateInfo->SetEnable(true);
    if (m_mapBrain)
        if (auto* out = m_mapBrain->outputCamera()) out->orthographic = mode == CamMode::SkyTowerLounge;
}

void CombatCameraManager::SetStageCamEnable(bool on) {
    if (m_stageBrain) m_stageBrain->gameObject().setActive(on);
    if (m_mapBrain) m_mapBrain->gameObject().setActive(on);
}

void CombatCameraManager::SetCombatCameraEnable(bool on) {
    if (m_mainCam) m_mainCam->gameObject().setActive(on);
}

void CombatCameraManager::SetStageCloseCamEnable(bool on, float blendTime) {
    if (m_stageBrain) {
        m_stageBrain->ignoreTimeScale = true;  // and so it stays
        m_stageBrain->defaultBlend = blendTime;
    }
    if (m_stageCloseCam) m_stageCloseCam->gameObject().setActive(on);
}

void CombatCameraManager::SetStageZoomInCamera(bool on, float x, float y, float time) {
    if (on) {
        if (m_stageCloseCamFollower) m_stageCloseCamFollower->setPosition({x, y, 0});
        SetStageCloseCamEnable(true, time);
        return;
    }
    if (m_stageCloseCamFollower && m_stageNormalCamFollower)
        m_stageCloseCamFollower->setPosition(m_stageNormalCamFollower->position());
    SetStageCloseCamEnable(false, 1);
}

void CombatCameraManager::SetStageFarCamEnable(bool on, float time) {
    if (m_stageBrain) m_stageBrain->defaultBlend = time;
    if (m_stageFarCam) m_stageFarCam->gameObject().setActive(on);
}

void CombatCameraManager::SetMapFarCamEnable(bool on, float time) {
    if (m_mapBrain) m_mapBrain->defaultBlend = time;
    if (m_mapFarCam) m_mapFarCam->gameObject().setActive(on);
}

void CombatCameraManager::SetReturnBaseCamEnable(bool on) {
    SetStageFarCamEnable(on, 1);
    SetMapFarCamEnable(on, 1);
}

std::vector<engine::VirtualCamera*> CombatCameraManager::shakeChannels() const {
    std::vector<engine::VirtualCamera*> out;
    for (auto* h : {&m_stageCamShakeChannel, &m_mapCamShakeChannel, &m_arenaLoungeCamShakeChannel,
                    &m_arenaCamShakeChannel, &m_guildBossStartShakeChannel})
        if (*h) out.push_back(h->get());
    return out;
}

void CombatCameraManager::ShakeCamera(float duration, float power) {
    curShakeCoroutine.stop();
    curShakeCoroutine = startRoutine(ShakeCam(duration, power));
}

engine::Routine CombatCameraManager::ShakeCam(float duration, float power) {
    for (auto* c : shakeChannels()) {
        c->amplitudeGain = power;
        c->frequencyGain = 1;
    }
    co_await engine::seconds(duration);
    for (auto* c : shakeChannels()) {
        c->amplitudeGain = 0;
        c->frequencyGain = 0;
    }
    curShakeCoroutine = {};
}

void CombatCameraManager::TestCameraActivate() {
    bool on = !(m_stageBrain && m_stageBrain->gameObject().activeSelf());
    SetStageCamEnable(on);
}

engine::CameraBrain* CombatCameraManager::stageCam() const { return m_stageBrain.tryGet(); }

engine::Camera* CombatCameraManager::mainCam() const { return m_mainCam ? m_mainCam.get() : engine::Camera::main(); }

engine::Camera* CombatCameraManager::stageOutput() const {
    return m_stageBrain && m_stageBrain->outputCamera() ? m_stageBrain->outputCamera() : mainCam();
}

engine::Vec3 CombatCameraManager::GetCamPos() const {
    auto* c = mainCam();
    return c ? c->gameObject().position() : engine::Vec3{};
}

float CombatCameraManager::GetCameraHeadPos() const {
    auto* c = mainCam();
    return c ? c->gameObject().position().y + c->orthographicSize : 0;
}

float CombatCameraManager::GetCameraBottomPos() const {
    auto* c = mainCam();
    return c ? c->gameObject().position().y - c->orthographicSize : 0;
}

engine::Vec3 CombatCameraManager::GetWorldPosFromViewport(float x, float y) const {
    auto* c = mainCam();
    if (!c) return {};
    auto p = c->viewportToWorld({x, y}, 0);
    return {p.x, p.y, 0};
}

engine::Vec3 CombatCameraManager::GetStageWorldPosFromViewport(float x, float y) const {
    auto* c = stageOutput();
    if (!c) return {};
    auto p = c->viewportToWorld({x, y}, 0);
    return {p.x, p.y, 0};
}

engine::Vec3 CombatCameraManager::GetStagePosFromMouse() const {
    auto* c = stageOutput();
    if (!c) return {};
    auto p = c->screenToWorld(engine::Input::pointerPosition(), 0);
    return {p.x, p.y, 0};
}

engine::Vec2 CombatCameraManager::GetUIPosFromWorld(engine::Vec3 world) const {
    auto* c = stageOutput();
    return c ? c->worldToScreen(world) : engine::Vec2{};
}

engine::Vec2 CombatCameraManager::GetStageCameraSize() const {
    auto* c = stageOutput();
    return c ? engine::Vec2{c->orthographicSize * c->aspect(), c->orthographicSize} : engine::Vec2{};
}

engine::Vec2 CombatCameraManager::GetGuildRaidCameraSize() const {
    auto* c = mainCam();
    float size = m_guildRaidBattleCam ? m_guildRaidBattleCam->orthographicSize : 0;
    return {size * (c ? c->aspect() : 1.f), size};
}

}  // namespace features
