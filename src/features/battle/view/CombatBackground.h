#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Animator;
class Graphic;
class ParticleSystem;
class SkeletonAnimation;
class SkeletonData;
class TextureScroll;
}  // namespace engine

namespace features {

ENUM(BgType, int, Day = 0, Night = 1)

/// A strip of sky or cloud whose picture slides by itself.
class SpriteScroller : public engine::Component {
    COMPONENT(SpriteScroller)
public:
    float scroll_ratio = 1, scroll_spd_x = 0, scroll_spd_y = 0;
    bool is_no_move = false;
    engine::Vec2 curOffset{};
    engine::Vec2 renderer_size{};
    void init();
    void UpdateScroll(float flowSpeed);

private:
    engine::TextureScroll* _renderer = nullptr;
};

/// One piece of scenery that drifts towards the viewer in depth, fading in as it comes, and starts again far away.
class CombatMapFloatingObject : public engine::Component {
    COMPONENT(CombatMapFloatingObject)
public:
    float m_startZ = 0, m_endZ = -15, m_moveSpd = 1, m_moveSpdRatio = 1, m_fadeRange = 1.5f, m_fadeLine = -1.5f;
    engine::Color m_orgColor{1, 1, 1, 1};
    bool isAutoLoop = true, isActive = false, isRotatable = false;

    void Init(BgType lighting, float startDepth, float endDepth, bool autoLoop);
    void ActiveObject(bool on);
    void SetStartView(bool on);
    void UpdatePos(float speed);
    /// The alpha of a depth: clear beyond the horizon, opaque once nearer than the fade line.
    float AlphaAt(float z) const;
    float layAngle() const { return _angle; }
    /// The object's own animator, if it has one, found when it is set up.
    engine::Handle<engine::Animator> m_animator;

private:
    engine::Routine layCoroutine(float time);
    void setAngle(float degrees);
    /// Every picture under the object, found when it is set up.
    std::vector<engine::Handle<engine::Graphic>> m_sprList;
    float _angle = 0;
};

/// A ground strip that slides and wraps after one picture's height.
class CombatMapGroundScroller : public engine::Component {
    COMPONENT(CombatMapGroundScroller)
public:
    float m_startY = 0, m_endY = 0, y_offset = 0;
    engine::Handle<engine::GameObject> m_groundObj;
    engine::Handle<engine::Graphic> m_groundSpr;
    void init();
    void UpdateScroll(float speed);
};

/// A scrolling layer of a background: its ground and the scenery that passes over it.
class CombatFlowLayer : public engine::Component {
    COMPONENT(CombatFlowLayer)
public:
    float scrollRatio = 1, endY = -15;
    engine::Handle<CombatMapGroundScroller> m_scrollLayer;
    engine::Handle<engine::GameObject> m_flowObjLayer;
    std::vector<engine::Handle<CombatMapFloatingObject>> staticObjectList;

    void Init(BgType lighting);
    void SetStartView(bool on);
    void UpdateLayer(float speed);
    void UpdateScroll(float speed);
    void UpdateFloatingObject(float speed);
    void ActiveFlowObjectLayer(bool on);
};

/// A background template: ground and sky layers that scroll with the ship, particles, music and, in the sky tower,
/// tower figures.
class CombatBgObject : public engine::Component {
    COMPONENT(CombatBgObject)
public:
    std::string m_mapKey;
    bool is_init = false;
    BgType m_bgType = BgType::Day;
    float m_curFlowSpd = 0.5f;
    std::vector<engine::Handle<engine::ParticleSystem>> m_rayParticleList, m_flowParticleList, m_weatherParticleList;
    engine::Handle<engine::GameObject> m_bgLayer;
    std::vector<engine::Handle<SpriteScroller>> m_bgScrollList;
    engine::Handle<CombatFlowLayer> m_groundLayer, m_skyLayer;
    std::string m_bgm;
    std::vector<engine::Handle<engine::SkeletonAnimation>> towerSkeletonList;

    void uninit();
    void SetMapKey(std::string key) { m_mapKey = std::move(key); }
    void SetBgFlow(float speed);
    void PlayBgm();
    void SetStartView(bool on);
    void PlaySkyTowerUpAnim();
    void PlaySkyTowerIdleAnim();
    void PlaySkyTowerEnterAnim();
    void PlayRayParticleEffect(bool on);
    void PlayFlowParticleEffect(bool on);
    void PlayWeatherEffect(bool on);

protected:
    void update() override;

private:
    void setUp();
};

/// Loads the background of a stage or content by key and swaps it in when it has arrived; the last to arrive stays.
class CombatBgManager : public engine::Component {
    COMPONENT(CombatBgManager)
public:
    std::string curResKey;
    engine::Handle<CombatBgObject> bgObject;

    engine::Routine loadBgObject(std::string key);
    void LoadMapSuccessCallback(const std::string& key, engine::GameObject* instance);
    void SetLayerMask(const std::string& layerName);
    void ResetBg();
    void SetBgFlow(float speed);
    void PlayBgm();
    void SetStartView(bool on);
    void PlaySkyTowerUpAnim();
    void PlaySkyTowerIdleAnim();
    void PlaySkyTowerEnterAnim();
    /// The open sky for a background the package has no template of: its picture over the whole view, the sky's
    /// figure with the sun, the passing clouds, the island and the birds, and a bank of clouds that flows under the
    /// ship. A key that names the dusk or the night colours it so.
    static std::shared_ptr<engine::GameObject> MakeSkyBackground(const std::string& key);
    /// Where a skeleton of the package comes from; the presentation sets it.
    static inline std::function<std::shared_ptr<const engine::SkeletonData>(const std::string& key)> skeletonSource;
};

/// Gives an animated background the skeleton of the player's abyss floor.
class CombatBgSpineSwitcher : public engine::Component {
    COMPONENT(CombatBgSpineSwitcher)
public:
    static constexpr int LevelsPerBackground = 1;
    static constexpr const char* DefaultAnimationName = "idle";
    engine::Handle<engine::SkeletonAnimation> _skeletonAnimation;
    std::vector<std::shared_ptr<const engine::SkeletonData>> _backgroundSpines;
    /// The variant of a floor; floors below 1 count as 1.
    static int VariantIndex(int floor, int count);

protected:
    void start() override;
};

/// A flat rectangle of one colour in a drawn hall or lounge, `area` in world units, that takes no taps.
void AddFlatRect(engine::GameObject& parent, const char* label, engine::Rect area, uint32_t color, int sorting,
                 int order);

}  // namespace features
