#include "foundation/ui/SlotPool.h"

#include <algorithm>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Time.h"

void CustomSlotInterface::OnActivate(const UIParam& param) {
    if (param.has("idx")) idx = param.get<int>("idx");
    gameObject().setActive(true);
}

engine::RectTransform* CustomSlotInterface::rectTransform() {
    if (!_thisRect)
        if (auto* rt = gameObject().getComponent<engine::RectTransform>())
            _thisRect = rt->handle<engine::RectTransform>();
    return _thisRect.tryGet();
}

namespace {

/// The pools with objects still to be made, oldest first, and the routine that makes them.
std::vector<std::weak_ptr<SlotBacklog*>>& backlogs() {
    static std::vector<std::weak_ptr<SlotBacklog*>> list;
    return list;
}
engine::RoutineHandle& maker() {
    static engine::RoutineHandle handle;
    return handle;
}

/// A frame that has worked this long by its end makes no copies.
constexpr double kBusyMs = 4;

engine::Routine makeEachFrame() {
    while (!backlogs().empty()) {
        co_await engine::endOfFrame();
        // A frame that has already worked its share (a reply that built a page, a screen that opened) makes none:
        // the copies wait for a lighter frame, of which there are many.
        if (engine::FrameClock::elapsedMs() < kBusyMs) SlotBacklog::makeSome();
    }
}

}  // namespace

SlotBacklog::SlotBacklog(engine::GameObject& parent, engine::GameObject& templateObject, int count)
    : _pending(std::max(0, count)),
      _bornInFrame(engine::Time::frameCount),
      _parent(parent.handle()),
      _template(templateObject.handle()) {
    if (_pending == 0) return;
    _self = std::make_shared<SlotBacklog*>(this);
    backlogs().push_back(_self);
    if (maker().done()) maker() = engine::Routines::start(nullptr, makeEachFrame());
}

SlotBacklog::~SlotBacklog() = default;

engine::GameObject* SlotBacklog::take() {
    while (!_made.empty()) {
        auto* obj = _made.front().tryGet();
        _made.pop_front();
        if (obj) return obj;
    }
    if (_pending == 0) return nullptr;
    --_pending;
    return makeCopy();
}

engine::GameObject* SlotBacklog::makeCopy() { return copySlotTemplate(_parent.tryGet(), _template.tryGet()); }

engine::GameObject* copySlotTemplate(engine::GameObject* parent, engine::GameObject* tmpl) {
    if (!parent || !tmpl) return nullptr;
    engine::GameObject* obj = engine::Layouts::clone(*tmpl, parent);
    if (!obj) return nullptr;
    obj->setLocalPosition({0, 0, 0});
    obj->setLocalScale({1, 1, 1});
    obj->setLocalEulerAngles({0, 0, 0});
    obj->setActive(false);
    return obj;
}

bool SlotBacklog::makeOne() {
    auto* obj = makeCopy();
    if (!obj) {
        _pending = 0;  // the template or its parent is gone: nothing more can be made
        return false;
    }
    --_pending;
    _made.push_back(obj->handle());
    return true;
}

void SlotBacklog::makeSome() {
    auto& list = backlogs();
    int made = 0;
    // By index: a copy's making may make a pool of its own, which joins the list's end.
    for (size_t i = 0; i < list.size() && made < kPerFrame; ++i) {
        auto self = list[i].lock();
        SlotBacklog* b = self ? *self : nullptr;
        if (!b || b->_bornInFrame >= engine::Time::frameCount) continue;
        while (made < kPerFrame && b->_pending > 0 && b->makeOne()) ++made;
    }
    std::erase_if(list, [](const std::weak_ptr<SlotBacklog*>& w) {
        auto self = w.lock();
        return !self || (*self)->_pending == 0;
    });
}
