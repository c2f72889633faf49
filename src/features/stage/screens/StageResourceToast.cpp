/*
 * Floats up to three won amounts over the battle, each in its own fixed slot. The static calls go
 * through the instance, which is set in the first update, so before that they do nothing.
 * SetPosition moves the whole layer, while play starts one slot's clock and update raises that
 * object until SHOW_TIME is over. The slot number ties a Play call to its clock in _shown and to
 * its object in update's array.
 */
#include "features/stage/screens/StageResourceToast.h"

#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "foundation/core/ResultItem.h"

namespace {
// The height a toast gains over its whole SHOW_TIME, in anchored position units.
constexpr float kRise = 70;

/// The battle's cameras, which turn a point of the battle into a point of the screen.
features::CombatCameraManager* battleCameras() {
    auto* root = features::CombatMain::instance();
    return root ? root->stageCameraManager.tryGet() : nullptr;
}
}  // namespace

void StageResourceToast::awake() {
    for (auto* obj : {m_metalObj.get(), m_magiciteObj.get(), m_eventPointObj.get()}) obj->setActive(false);
}

void StageResourceToast::onDestroy() {
    // Clears the pointer only if it is still this object's, so a newer instance stays registered.
    if (instance == this) instance = nullptr;
}

void StageResourceToast::update() {
    // Runs once, so the token picture is chosen at the first update and does not follow a holiday
    // that is listed later.
    if (!_registered) {
        _registered = true;
        instance = this;
        // While a holiday is listed its points show with the holiday's own token.
        auto holiday = features::EventDataSet::GetEventByType(features::GameEventType::HolidayEvent);
        auto row = holiday ? features::HolidayEventDataSet::GetModel(holiday->content_id) : nullptr;
        auto icon = row ? foundation::ResultItemUtil::getResultItemSmallSprite(
                              foundation::ResultItemTarget::HolidayEventToken, row->id)
                        : foundation::ResultItemUtil::getResultItemSmallSprite(foundation::ResultItemTarget::Metal, 0);
        if (auto sprite = engine::Sprites::tryFind(icon.name)) m_tokenImage->setSprite(sprite);
    }
    float dt = engine::Time::deltaTime;
    std::array<engine::GameObject*, 3> objs{m_metalObj.get(), m_magiciteObj.get(), m_eventPointObj.get()};
    for (size_t i = 0; i < objs.size(); ++i) {
        // A negative clock marks an idle slot.
        if (_shown[i] < 0) continue;
        _shown[i] += dt;
        auto* rect = objs[i]->getComponent<engine::RectTransform>();
        // Each slot starts 40 higher than the one before, so toasts shown together do not overlap.
        // Magicite (slot 1) at 0.55 of 1.1 seconds stands at 70 * 0.5 + 40 = 75. The min stops a
        // long frame from overshooting the top.
        if (rect) rect->setAnchoredPosition({0, kRise * std::min(1.f, _shown[i] / SHOW_TIME) + 40.f * i});
        if (_shown[i] >= SHOW_TIME) {
            _shown[i] = -1;
            objs[i]->setActive(false);
        }
    }
}

void StageResourceToast::SetPosition(engine::Vec3 world) {
    if (instance) PlaceOverBattle(instance->gameObject(), world);
}

void StageResourceToast::PlaceOverBattle(engine::GameObject& object, engine::Vec3 world) {
    auto* cameras = battleCameras();
    auto* rect = object.getComponent<engine::RectTransform>();
    auto* parent = object.parent();
    auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    if (!cameras || !rect || !parentRect) return;
    // The screen point, in the parent's own measure.
    auto p = cameras->GetUIPosFromWorld(world);
    auto size = parentRect->rect();
    // Scales from the design resolution to the parent's real size: a point at half the design
    // width lands at 400 in a parent 800 wide.
    rect->setAnchoredPosition(
        {p.x / engine::Screen::designWidth * size.w, p.y / engine::Screen::designHeight * size.h});
}

void StageResourceToast::play(engine::GameObject& obj, engine::Label& text, const BBNumber& amount, int slot) {
    // A zero amount shows nothing and leaves a toast already floating in that slot undisturbed.
    if (amount == BBNumber::Zero) return;
    text.setText(amount.toSimpleString(0, 2));
    // Shown again from the start, so a second win restarts its float.
    obj.setActive(false);
    obj.setActive(true);
    // Setting the clock to 0 is what makes update move the object and hide it in the end.
    _shown[static_cast<size_t>(slot)] = 0;
}

void StageResourceToast::PlayMetalToast(const BBNumber& amount) {
    if (instance) instance->play(*instance->m_metalObj, *instance->m_metalText, amount, 0);
}

void StageResourceToast::PlayMagiciteToast(const BBNumber& amount) {
    if (instance) instance->play(*instance->m_magiciteObj, *instance->m_magiciteText, amount, 1);
}

void StageResourceToast::PlayEventPointToast(const BBNumber& amount) {
    if (instance) instance->play(*instance->m_eventPointObj, *instance->m_eventPointText, amount, 2);
}
