#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "foundation/ui/UIParam.h"

/// The base of every list slot: a component on the root of a slot template. Slots are made from the template once,
/// then only taken, filled, returned and taken again; they are never destroyed while their screen lives.
class CustomSlotInterface : public engine::Component {
public:
    int idx = 0;
    bool isInit = false;

    /// Takes "idx" from the parameters when it is there, then shows the slot. Derived slots call it first.
    virtual void OnActivate(const UIParam& param);
    virtual void Refresh() {}
    virtual void Clear() {}
    virtual void BuildIsSelect(bool isSelect) {}
    /// The slot's one-time set-up; derived slots call the base.
    virtual void OnCreate() { isInit = true; }

    engine::RectTransform* rectTransform();

private:
    engine::Handle<engine::RectTransform> _thisRect;
};

/// A copy of a slot template under the parent, at the parent's origin with no scale or turn, inactive; null when
/// either is gone.
engine::GameObject* copySlotTemplate(engine::GameObject* parent, engine::GameObject* templateObject);

/// Slot objects kept ready for a list that makes its own rows rather than taking them from a pool. They are made
/// after the list, a few a frame once the frame that made it is over, and at once when a slot is asked for before its
/// turn.
class SlotBacklog {
public:
    SlotBacklog(engine::GameObject& parent, engine::GameObject& templateObject, int count);
    ~SlotBacklog();
    SlotBacklog(const SlotBacklog&) = delete;
    SlotBacklog& operator=(const SlotBacklog&) = delete;

    /// Idle objects of the first batch, made or still to be made.
    int count() const { return static_cast<int>(_made.size()) + _pending; }
    /// The oldest idle object of the first batch, made now if it is still to be made; null once the batch is out.
    engine::GameObject* take();
    /// A copy of the template under the parent, inactive; null when either is gone.
    engine::GameObject* makeCopy();

    /// Makes the objects still to be made of every pool made before this frame, a few each frame; after each frame's
    /// draw, and by hand in a test.
    static void makeSome();
    static constexpr int kPerFrame = 2;

private:
    std::deque<engine::Handle<engine::GameObject>> _made;
    int _pending = 0;
    int64_t _bornInFrame = 0;
    engine::Handle<engine::GameObject> _parent;
    engine::Handle<engine::GameObject> _template;
    std::shared_ptr<SlotBacklog*> _self;  // what the frames' list holds of it, emptied when the pool goes
    bool makeOne();
};

/// Idle slot objects of one template under one parent, reused first in, first out. The first `initSize` of them are
/// made with the pool.
template <class T>
class SlotPool {
public:
    SlotPool(engine::GameObject& parent, engine::GameObject& templateObject, int initSize)
        : _parent(parent.handle()), _createdObj(templateObject.handle()) {
        for (int i = 0; i < initSize; ++i)
            if (auto* obj = createObj()) _poolQueue.push_back(obj->handle());
    }

    int queueCount() const { return static_cast<int>(_poolQueue.size()); }

    /// The oldest idle slot, or a new one; it is placed last under the parent, shown and set up once.
    T* getObj() {
        engine::GameObject* obj = nullptr;
        while (!obj && !_poolQueue.empty()) {
            obj = _poolQueue.front().tryGet();
            _poolQueue.pop_front();
        }
        if (!obj) obj = createObj();
        if (!obj) return nullptr;
        initObj(*obj);
        T* slot = obj->getComponent<T>();
        // A pool of a base of several slot kinds takes the template's own slot; it cannot make one of its own.
        if constexpr (!std::is_abstract_v<T>)
            if (!slot) slot = &obj->addComponent<T>();
        if (!slot) return nullptr;
        if (!slot->isInit) slot->OnCreate();
        return slot;
    }
    /// Hides the slot and queues it. Each taker returns each slot it took exactly once.
    void returnObj(T& slot) {
        slot.gameObject().setActive(false);
        _poolQueue.push_back(slot.gameObject().handle());
    }
    engine::GameObject* createObj() { return copySlotTemplate(_parent.tryGet(), _createdObj.tryGet()); }
    void initObj(engine::GameObject& obj) {
        obj.setAsLastSibling();
        obj.setActive(true);
    }

private:
    std::deque<engine::Handle<engine::GameObject>> _poolQueue;
    engine::Handle<engine::GameObject> _parent;
    engine::Handle<engine::GameObject> _createdObj;
};

/// What a recycling list asks of a screen: a slot when a row comes into view, and the slot back when it leaves.
template <class T>
class LoopScrollInterface {
public:
    LoopScrollInterface(engine::GameObject& content, T& templateSlot, int initSize = 10)
        : _slotPool(content, templateSlot.gameObject(), initSize) {}
    virtual ~LoopScrollInterface() = default;
    /// The parameters are not used: slots come in queue order.
    virtual CustomSlotInterface* GetSlot(const UIParam& param) { return _slotPool.getObj(); }
    virtual void ReturnSlot(CustomSlotInterface& slot) {
        if (auto* t = dynamic_cast<T*>(&slot)) _slotPool.returnObj(*t);
    }
    SlotPool<T>& pool() { return _slotPool; }
    const SlotPool<T>& pool() const { return _slotPool; }

protected:
    SlotPool<T> _slotPool;
};
