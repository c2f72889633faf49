#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIWidgets.h"

/// One burst of the touch effect: shown at a touch, hidden and returned when its particles stop.
class TouchEffectObj : public CustomSlotInterface {
    COMPONENT(TouchEffectObj)
public:
    void OnCreate() override;
    void build(engine::Vec3 position, std::function<void(TouchEffectObj&)> finishCb);
    void finish();

private:
    engine::Handle<UIParticleCallback> _callbackSystem;
    std::function<void(TouchEffectObj&)> _finishCb;
};

/// A short burst wherever the player touches the screen, from a small pool; every touch also tells the chat that
/// the player is active.
class TouchEffectMain : public engine::Component {
    COMPONENT(TouchEffectMain)
public:
    VIEW(TouchEffectObj, _touchObj);
    VIEW(engine::GameObject, _touchParent);

    void touchEffectCb(TouchEffectObj& obj);
    engine::Vec2 startPos() const { return _startPos; }
    /// Tells the chat that the player is active; the chat sets it when it installs.
    static inline std::function<void()> onTouch;

protected:
    void start() override;
    void update() override;

private:
    engine::Vec2 _startPos;
    std::unique_ptr<SlotPool<TouchEffectObj>> _objectPool;
};

/// Moves its camera along its depth once, by the screen's height-to-width ratio, so that wide and tall screens
/// frame the scene alike; then it removes itself.
class CameraScaler : public engine::Component {
    COMPONENT(CameraScaler)
public:
    static constexpr float cHeightWidthRateMin = 1.3f;
    static constexpr float cHeightWidthRateMax = 2.5f;
    struct CameraScalerData {
        float heightWidthRateMin = cHeightWidthRateMin;
        float heightWidthRateMax = cHeightWidthRateMax;
        float posZ = 0;
    };
    /// "max:z max:z ...": the first entry whose maximum ratio is above the screen's gives the depth.
    VIEW_VALUE(std::string, _datas, "");
    std::vector<CameraScalerData> cameraScalerDatas{CameraScalerData{}};

    /// The depth for a ratio, or none when no entry fits.
    std::optional<float> depthFor(float ratio) const;

protected:
    void start() override;
};
