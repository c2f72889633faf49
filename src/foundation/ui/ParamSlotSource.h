#pragma once
#include <memory>
#include <vector>

#include "engine/widgets/RecyclingList.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIParam.h"

/// The rows of a recycling list from a pool of slots copied from a template, each row filled from its parameters:
/// a screen sets `_params` and builds the list.
template <class T>
class ParamSlotSource : public engine::SlotSource {
public:
    /// Hides the template, makes `poolSize` copies under the list's content and serves the list.
    void InitSlots(engine::RecyclingList& list, T& templateSlot, int poolSize) {
        templateSlot.gameObject().setActive(false);
        if (auto* content = list.content())
            _slotPool = std::make_unique<SlotPool<T>>(content->gameObject(), templateSlot.gameObject(), poolSize);
        list.setSource(this);
    }
    engine::GameObject* takeSlot(engine::RecyclingList&) override {
        auto* slot = _slotPool ? _slotPool->getObj() : nullptr;
        return slot ? &slot->gameObject() : nullptr;
    }
    void returnSlot(engine::GameObject& slot) override {
        if (auto* row = slot.getComponent<T>(); row && _slotPool) _slotPool->returnObj(*row);
    }
    void fillSlot(engine::GameObject& slot, int index) override {
        auto* row = slot.getComponent<T>();
        if (!row || index < 0 || index >= static_cast<int>(_params.size())) return;
        row->OnActivate(*_params[static_cast<size_t>(index)]);
    }

protected:
    std::unique_ptr<SlotPool<T>> _slotPool;
    std::vector<ParamRef> _params;
};

/// The rows of a recycling list from a pool of slots copied from a template, with that many kept ready from the
/// start, each row filled by the list's own `onFill`: what a list that fills its rows itself takes in place of the
/// list's bare copies of its template, which makes none before a row shows.
template <class T>
class PooledSlots : public engine::SlotSource {
public:
    /// Hides the template, makes the pool under the list's content and serves the list.
    void Init(engine::RecyclingList& list, T& templateSlot, int poolSize) {
        templateSlot.gameObject().setActive(false);
        _list = list.handle<engine::RecyclingList>();
        if (auto* content = list.content())
            _slotPool = std::make_unique<SlotPool<T>>(content->gameObject(), templateSlot.gameObject(), poolSize);
        list.setSource(this);
    }
    engine::GameObject* takeSlot(engine::RecyclingList&) override {
        auto* slot = _slotPool ? _slotPool->getObj() : nullptr;
        return slot ? &slot->gameObject() : nullptr;
    }
    void returnSlot(engine::GameObject& slot) override {
        if (auto* row = slot.getComponent<T>(); row && _slotPool) _slotPool->returnObj(*row);
    }
    void fillSlot(engine::GameObject& slot, int index) override {
        if (auto* list = _list.tryGet(); list && list->onFill) list->onFill(slot, index);
    }
    SlotPool<T>* pool() { return _slotPool.get(); }

private:
    engine::Handle<engine::RecyclingList> _list;
    std::unique_ptr<SlotPool<T>> _slotPool;
};
