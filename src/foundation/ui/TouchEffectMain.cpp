/*
 * Shows a burst where a finger comes down and, separately, sets a camera's depth once.
 * TouchEffectMain::start() builds the pool, update() takes a burst from it for a touch, and the
 * burst's particle callback runs finish(), which returns it through touchEffectCb().
 * CameraScaler::start() reads its ratio table, and depthFor() picks the depth from it.
 */
#include "foundation/ui/TouchEffectMain.h"

#include <cctype>

#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "foundation/ui/UIManager.h"

void TouchEffectObj::OnCreate() {
    CustomSlotInterface::OnCreate();
    // A burst whose asset brings no particles of its own gets a short spray of sparks that ends by itself, so that
    // its stop hides it and hands it back to the pool.
    if (!gameObject().getComponent<engine::ParticleSystem>())
        AddSparkBurst(gameObject(), {.color = engine::Color::hex(0xfff2c4)});
    // A burst stands where the finger came down and must never take the taps that follow it.
    for (auto* g : gameObject().getComponentsInChildren<engine::Graphic>(true)) g->raycastTarget = false;
    auto* cb = gameObject().getComponent<UIParticleCallback>();
    if (!cb) cb = &gameObject().addComponent<UIParticleCallback>();
    _callbackSystem = cb->handle<UIParticleCallback>();
    cb->addCallback(this, &TouchEffectObj::finish);
    gameObject().setLayer(UIManager::UI_LAYER);
}

// Anchored to the parent's bottom left corner, because update() passes a position counted from
// there. The layout is ignored so that a layout group does not move the burst.
void TouchEffectObj::build(engine::Vec3 position, std::function<void(TouchEffectObj&)> finishCb) {
    if (auto* rt = rectTransform()) {
        rt->setIgnoreLayout(true);
        rt->setAnchors({0, 0}, {0, 0});
        rt->setAnchoredPosition({position.x, position.y});
    }
    _finishCb = std::move(finishCb);
    gameObject().setActive(true);
}

void TouchEffectObj::finish() {
    auto cb = _finishCb;
    if (cb) cb(*this);
    gameObject().setActive(false);
}

void TouchEffectMain::start() {
    _touchObj->gameObject().setActive(false);
    UIManager::isTouchEffect = true;
    _objectPool = std::make_unique<SlotPool<TouchEffectObj>>(*_touchParent, _touchObj->gameObject(), 2);
    // The layout's own burst joins the pool as well, so it needs OnCreate() first: without it,
    // finish() would not be registered and the burst would not come back.
    if (!_touchObj->isInit) _touchObj->OnCreate();
    _objectPool->returnObj(*_touchObj);
}

// Several fingers down in one frame make one burst. With the effect switched off, onTouch is not
// called either.
void TouchEffectMain::update() {
    if (!UIManager::isTouchEffect || !_objectPool) return;
    bool down = false;
    for (auto& e : engine::Input::pointerEvents()) down = down || e.kind == engine::PointerEvent::Kind::Down;
    if (!down) return;
    if (_touchObj->gameObject().activeSelf()) _touchObj->gameObject().setActive(false);
    // The position on the screen, from the bottom left, in design units.
    engine::Vec2 p = engine::Input::pointerPosition();
    // Turns y around: with a design height of 1280, a touch at y 200 becomes 1080.
    _startPos = {p.x, engine::Screen::designHeight - p.y};
    if (auto* fx = _objectPool->getObj())
        fx->build({_startPos.x, _startPos.y, 0}, [this](TouchEffectObj& o) { touchEffectCb(o); });
    if (onTouch) onTouch();
}

void TouchEffectMain::touchEffectCb(TouchEffectObj& obj) {
    if (_objectPool) _objectPool->returnObj(obj);
}

// The entries must stand in rising order, since the first fit wins. With maxima 1.5 and 2.0, a
// ratio of 1.5 takes the second entry and 2.2 takes none.
std::optional<float> CameraScaler::depthFor(float ratio) const {
    for (auto& d : cameraScalerDatas)
        if (ratio < d.heightWidthRateMax) return d.posZ;
    return std::nullopt;
}

void CameraScaler::start() {
    if (!_datas->empty()) {
        cameraScalerDatas.clear();
        std::string w;
        // The added space closes the last entry, which would otherwise never be stored. A word
        // without a colon is skipped.
        for (char c : *_datas + " ") {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                w += c;
                continue;
            }
            if (auto colon = w.find(':'); colon != std::string::npos) {
                CameraScalerData d;
                d.heightWidthRateMax = std::stof(w.substr(0, colon));
                d.posZ = std::stof(w.substr(colon + 1));
                cameraScalerDatas.push_back(d);
            }
            w.clear();
        }
    }
    // A screen 1080 wide and 1920 high gives about 1.78. If no entry fits, the camera stays where
    // it is.
    float ratio = static_cast<float>(engine::Screen::pixelHeight) / static_cast<float>(engine::Screen::pixelWidth);
    if (auto z = depthFor(ratio)) {
        auto p = gameObject().localPosition();
        gameObject().setLocalPosition({p.x, p.y, *z});
    }
    gameObject().destroyComponent(*this);
}
