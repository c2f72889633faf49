#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class CameraBrain;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace features {

/// The views of a battle, each a pair of a stage camera and a map camera.
ENUM(CamMode, int, None = 0, Default = 1, Start_01 = 2, Start_02 = 3, Stage = 4, Boss = 5, ChangeCorvane = 6,
     ArenaLounge = 7, Arena = 8, SkyTowerLounge = 9, Boss_GuildRaid = 10, Boss_GuildRaid_Start_01 = 11,
     Boss_GuildRaid_Start_02 = 12, Boss_GuildRaid_Clear_01 = 13)

/// The camera rig of a battle (and, a second one, of the lobby): the stage brain draws the field and its figures,
/// the map brain the background; a mode shows its pair of virtual cameras and the brains blend to them. Beside the
/// modes: a close-up that follows a point, far views for the return to base, and a shake.
class CombatCameraManager : public engine::Component {
    COMPONENT(CombatCameraManager)
public:
    CombatCameraManager();
    ~CombatCameraManager() override;
    /// The rig that a walk of every scene's active objects meets first, as getComponentInChildren finds it; null
    /// when none is active.
    static CombatCameraManager* firstActive();

    struct CamStateInfo {
        CamMode m_mode = CamMode::None;
        engine::Handle<engine::GameObject> m_stageCam, m_mapCam;
        void SetEnable(bool on) const;
    };

    /// Where the screens' top and bottom panels meet the battle, in world units; the UI root sets them. Without
    /// them the follow targets keep their places in the scene.
    static inline std::function<float()> belowTransformTopPos, battleInfoTransformTopPos;

    /// The battle scene's rig, which the battle's hits shake; the first rig to start takes it, a lobby's does not.
    static inline engine::Handle<CombatCameraManager> battleRig;
    bool isLobbyRig = false;

    std::vector<CamStateInfo> m_camStateInfoList;
    std::unordered_map<CamMode, CamStateInfo> m_camStateInfoDict;
    CamMode m_curCamMode = CamMode::None;
    const CamStateInfo* m_curCamStateInfo = nullptr;
    engine::Handle<engine::Camera> m_mainCam;
    engine::Handle<engine::CameraBrain> m_stageBrain, m_mapBrain;
    engine::Handle<engine::VirtualCamera> m_stageNormalCam, m_stageCloseCam, m_stageFarCam, m_mapNormalCam, m_mapFarCam,
        m_guildRaidBattleCam, m_guildRaidStartCam_Stage2, m_arenaLoungeCam, m_arenaCam;
    /// The title view's shots of the first stage after launch.
    engine::Handle<engine::VirtualCamera> m_stageStartCam_01, m_stageStartCam_02, m_mapStartCam;
    /// The guild boss's opening and closing shots, which only their modes' entries name.
    engine::Handle<engine::VirtualCamera> m_guildRaidStartCam_Stage, m_guildRaidStartCam_Map,
        m_guildRaidClearCam_Stage1;
    /// Where a shake is driven: the noise of the stage, map, arena lounge, arena and guild boss start cameras,
    /// taken when the rig starts.
    engine::Handle<engine::VirtualCamera> m_stageCamShakeChannel, m_mapCamShakeChannel, m_arenaLoungeCamShakeChannel,
        m_arenaCamShakeChannel, m_guildBossStartShakeChannel;
    engine::Handle<engine::GameObject> m_stageNormalCamFollower, m_stageCloseCamFollower, m_stageFarCamFollower,
        m_stageGuildBossCamFollower;
    bool isInit = false;

    /// Builds a rig under `parent`: an output camera that the stage brain drives, drawing the engine layers of
    /// `cullingMask` at `depth`, and a shot for each mode that a scene without a rig of its own looks through.
    static CombatCameraManager& MakeRig(engine::GameObject& parent, bool lobby, uint32_t cullingMask, int depth);
    /// The lens of each mode's shot in such a rig: its height of view and where it looks.
    struct Shot {
        CamMode mode;
        float orthographicSize;
        engine::Vec3 position;
    };
    static const std::vector<Shot>& plainShots(bool lobby);

    void Init();
    void InitCamFollower();
    void InitCamFollower(const CombatCameraManager& other);
    void InitCamStateInfo();
    float CalcGuildBossCamY() const;

    void SetCamMode(CamMode mode, float blendTime);
    void SetStageCamEnable(bool on);
    void SetCombatCameraEnable(bool on);
    void SetStageCloseCamEnable(bool on, float blendTime);
    void SetStageZoomInCamera(bool on, float x, float y, float time);
    void SetStageFarCamEnable(bool on, float time);
    void SetMapFarCamEnable(bool on, float time);
    void SetReturnBaseCamEnable(bool on);
    void ShakeCamera(float duration, float power);
    void TestCameraActivate();

    engine::Camera* mainCam() const;
    engine::CameraBrain* stageCam() const;
    engine::Vec3 GetCamPos() const;
    float GetCameraHeadPos() const;
    float GetCameraBottomPos() const;
    engine::Vec3 GetWorldPosFromViewport(float x, float y) const;
    engine::Vec3 GetStageWorldPosFromViewport(float x, float y) const;
    engine::Vec3 GetStagePosFromMouse() const;
    engine::Vec2 GetUIPosFromWorld(engine::Vec3 world) const;
    engine::Vec2 GetStageCameraSize() const;
    engine::Vec2 GetGuildRaidCameraSize() const;
    float GetRaidScreenWidthDiff() const { return GetGuildRaidCameraSize().x; }

    /// The shake's channels, in the order they are driven.
    std::vector<engine::VirtualCamera*> shakeChannels() const;

protected:
    void update() override;

private:
    engine::Routine ShakeCam(float duration, float power);
    engine::Camera* stageOutput() const;
    engine::RoutineHandle curShakeCoroutine;
};

}  // namespace features
