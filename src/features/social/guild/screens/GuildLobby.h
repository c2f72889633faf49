#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/social/guild/data/GuildBeans.h"
#include "foundation/ui/SimpleSpineAnimator.h"

namespace engine {
class BoxCollider2D;
class Camera;
class GameObject;
class Image;
class Label;
class SkeletonAnimation;
class VirtualCamera;
}  // namespace engine

namespace features {

class GuildLobbyCaptainUnit;

/// The lobby counts in its own units; this many world units make one.
constexpr float kGuildLobbyUnit = 100.0f;

/// A spot one avatar can take: a seat or a standing place, with the point it is taken at and the point it is
/// approached from and left to.
class GuildLobbyUnitSlot : public engine::Component {
    COMPONENT(GuildLobbyUnitSlot)
public:
    /// Lobby units, relative to the lobby root.
    engine::Vec2 m_setPosition, m_outPosition;
    /// Facing while taken: -1 left, +1 right, 0 as it was.
    int m_unitDir = 0;
    SimpleAnimData animData;
    engine::Handle<GuildLobbyCaptainUnit> usingUnit;
    engine::Vec2 GetSetPos() const { return m_setPosition; }
    engine::Vec2 GetOutPos() const { return m_outPosition; }
};

/// The lobby state marker above an avatar: state N shows sprite N - 1.
class GuildPlayerStateObject : public engine::Component {
    COMPONENT(GuildPlayerStateObject)
public:
    engine::Handle<engine::GameObject> m_stateObject;
    engine::Handle<engine::Image> m_stateSpr;
    std::vector<std::string> m_stateSprites;
    void SetPlayerState(int state);
};

/// A decoration of the lobby: it is drawn by its height.
class GuildLobbyObject : public engine::Component {
    COMPONENT(GuildLobbyObject)
protected:
    void start() override;
};

/// What the avatar's state machine carries for its states; it adds no behaviour.
class GuildLobbyUnitStateBehaviour : public engine::Component {
    COMPONENT(GuildLobbyUnitStateBehaviour)
public:
    engine::Handle<SimpleSpineMecanim> m_spineAnimator;
    bool isInit = false, enterReset = false, exitReset = false;
};

/// One avatar of the lobby: the player's own, which walks and sits on taps, or another member's, placed on a seat
/// or a standing spot.
class GuildLobbyCaptainUnit : public engine::Component {
    COMPONENT(GuildLobbyCaptainUnit)
public:
    static constexpr float PLAYER_MOVE_SPD = 1.0f, NPC_MOVE_SPD = 0.75f;
    static constexpr float StopDistance = 0.1f, SitDistance = 0.2f;
    static constexpr float EmotionLock = 2.0f, SlotInLock = 1.0f, SlotOutLock = 0.5f;
    static constexpr std::array<const char*, 15> reactionAnimList = {
        "greet",    "promote",         "clap",          "lookaround",    "sit_ground", "sit_drink", "eat",    "scratch",
        "chesthit", "tremble_despair", "tremble_kneel", "tremble_point", "angry",      "cheer",     "depress"};

    engine::Vec3 destPos;
    engine::Handle<SimpleSpineMecanim> m_spineAnimator;
    engine::Handle<engine::SkeletonAnimation> m_skeleton;
    engine::Handle<engine::Label> m_playerNameTxt;
    engine::Handle<GuildPlayerStateObject> m_playerStateObj;
    engine::Handle<GuildLobbyUnitSlot> targetSlot, curUnitSlot;
    float nextMoveTime = 0;
    float actionLockTime = 0;
    int playerState = 0;
    bool isPlayer = false;

    bool isMoving() const { return movingState; }
    void setMoving(bool moving);

    void InitCaptain(const Ref<CaptainView>& view, const std::string& name, int lobbyState, bool isPlayer);
    void InitCaptain(const Ref<PlayerGuild>& member, bool isPlayer);
    void SetDestPos(float x, float y, float z);
    void SetDestPos(GuildLobbyUnitSlot& slot);
    void SetSlotIn(GuildLobbyUnitSlot* slot);
    void SetSlotOut();
    void DoMove();
    void UpdateNPC();
    /// Lobby units; the drawing order follows the height.
    void SetPosition(float x, float y, float z);
    engine::Vec2 lobbyPosition() const;
    void SetDir(int dir);
    void SetDir(const GuildLobbyCaptainUnit& unit);
    void PlayAnim(const std::string& key, bool flag, float speed);
    void PlayAnim(const SimpleAnimData& animData, bool flag, float speed);
    void PlayEmotion(const std::string& key);
    void PlayRandomEmotion();
    void SetActionCooltime(float seconds) { actionLockTime = seconds; }
    bool CheckActionAvailable() const { return actionLockTime <= 0; }
    /// The emotion a tap plays: the lobby state's own, or any at random without one.
    static int EmotionIndex(int playerState, int randomIndex);

protected:
    void awake() override;
    void update() override;

private:
    bool movingState = false;
};

/// The lobby's background: the walkable ground, its seats and standing spots, and the entry spot.
class GuildLobbyBG : public engine::Component {
    COMPONENT(GuildLobbyBG)
public:
    std::vector<engine::Handle<GuildLobbyUnitSlot>> m_unitSlotList, m_furnitureSlotList;
    engine::Handle<GuildLobbyUnitSlot> m_startSlot;
    /// Lobby units: the ground box's centre and size.
    engine::Vec2 m_groundCenter{0, -1.6f}, m_groundSize{6.4f, 3.6f};
    engine::Vec2 GetRandomGroundPos() const;
    GuildLobbyUnitSlot* GetAvailableFurnitureSlot() const;
    void InitGuildLobbyBG(const std::vector<Ref<PlayerGuild>>& memberList);
    void loadGuildLobby(const std::vector<Ref<PlayerGuild>>& memberList);
};

/// The root of the guild lobby scene: its camera, background and avatars, and the taps that walk the player's
/// captain, seat it and make avatars play.
class GuildLobbyMain : public engine::Component {
    COMPONENT(GuildLobbyMain)
public:
    static constexpr const char* SCENE = "GuildLobby";
    static void registerScene();
    /// The live lobby root, or null.
    static GuildLobbyMain* instance() { return _instance.tryGet(); }
    /// Read by the stage start; nothing sets it.
    static inline bool isGuildLobbyScene = false;
    /// The members in the order the lobby places them: the latest login first, ties in list order.
    static std::vector<Ref<PlayerGuild>> OrderByLogin(std::vector<Ref<PlayerGuild>> members);

    engine::Handle<engine::Camera> m_mainCam;
    engine::Handle<engine::VirtualCamera> m_lobbyCam;
    engine::Handle<GuildLobbyBG> m_lobbyBg;
    engine::Handle<GuildLobbyCaptainUnit> m_playerUnit;
    engine::Handle<engine::GameObject> m_groundCollider;
    std::vector<engine::Handle<GuildLobbyCaptainUnit>> m_captainUnitList;

    engine::Routine EnterGuildLobby();
    void LeaveGuildLobby();
    void UpdatePlayerInput();
    void CheckObjectCollider(bool isRun);
    bool CheckLobbyTouchable() const;
    /// Whether a tap reaches the lobby: the pointer is over no interface element and, while a first finger is
    /// lifting, neither is that finger.
    static bool TapReachesLobby(engine::Vec2 pointer, const std::vector<engine::Touch>& touches,
                                const std::function<bool(engine::Vec2)>& overInterface);
    bool IsPointerOverUIObject(engine::Vec2 point) const;
    /// The world point under the pointer, as the main camera converts it, with its depth.
    static engine::Vec3 PointerWorldPoint(const engine::Camera& cam);
    /// Another member's avatar: made from the template, dressed in the member's look, named and marked.
    GuildLobbyCaptainUnit& MakeMemberAvatar(const Ref<PlayerGuild>& member);
    /// A design point on the screen as lobby units.
    engine::Vec2 ScreenToLobby(engine::Vec2 design) const;
    /// Where a lobby point shows on the screen, in design units.
    engine::Vec2 LobbyToScreen(engine::Vec2 lobby) const;
    bool isEntered() const { return _entered; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    GuildLobbyCaptainUnit& MakeAvatar(const std::string& name);
    void BuildBackground();
    bool _entered = false;
    engine::Handle<engine::GameObject> _world;
    static inline engine::Handle<GuildLobbyMain> _instance;
};

}  // namespace features
