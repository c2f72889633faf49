#pragma once
#include <memory>
#include <vector>

#include "engine/widgets/RecyclingList.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIParam.h"

/// The slot side of a recycling list whose rows come from a pool of copies of a template, some made ahead: the
/// pool's making, taking and giving back, shared by the two ways of filling the rows below.
template <class T>
class PooledSlotSource : public engine::SlotSource {
public:
    /// Hides the template, makes `poolSize` copies under the list's content and serves the list. With
    /// `clearGivenBack` a slot is cleared as it is given back, so that an idle slot keeps nothing of the row it showed.
    void InitSlots(engine::RecyclingList& list, T& templateSlot, int poolSize, bool clearGivenBack = false) {
        templateSlot.gameObject().setActive(false);
        _clearGivenBack = clearGivenBack;
        _list = list.template handle<engine::RecyclingList>();
        if (auto* content = list.content())
            _slotPool = std::make_unique<SlotPool<T>>(content->gameObject(), templateSlot.gameObject(), poolSize);
        list.setSource(this);
    }
    engine::GameObject* takeSlot(engine::RecyclingList&) override {
        auto* slot = _slotPool ? _slotPool->getObj() : nullptr;
        return slot ? &slot->gameObject() : nullptr;
    }
    void returnSlot(engine::GameObject& slot) override {
        if (auto* row = slot.template getComponent<T>(); row && _slotPool) {
            if (_clearGivenBack) row->Clear();
            _slotPool->returnObj(*row);
        }
    }
    SlotPool<T>* pool() { return _slotPool.get(); }
    const SlotPool<T>* pool() const { return _slotPool.get(); }

protected:
    /// Tells a slot the row it is about to show, as the list's parameters would; parameters that carry their own
    /// "idx" still set it when the slot is filled.
    static void markRow(engine::GameObject& slot, int index) {
        if (auto* row = slot.template getComponent<T>()) row->idx = index;
    }

    engine::Handle<engine::RecyclingList> _list;
    std::unique_ptr<SlotPool<T>> _slotPool;
    bool _clearGivenBack = false;
};

/// Rows filled from their parameters: a screen sets `_params` and builds the list.
template <class T>
class ParamSlotSource : public PooledSlotSource<T> {
public:
    void fillSlot(engine::GameObject& slot, int index) override {
        auto* row = slot.template getComponent<T>();
        if (!row || index < 0 || index >= static_cast<int>(_params.size())) return;
        this->markRow(slot, index);
        row->OnActivate(*_params[static_cast<size_t>(index)]);
    }

protected:
    std::vector<ParamRef> _params;
};

/// Rows filled by the list's own `onFill`: what a list that fills its rows itself takes in place of the list's bare
/// copies of its template, which makes none before a row shows.
template <class T>
class PooledSlots : public PooledSlotSource<T> {
public:
    void Init(engine::RecyclingList& list, T& templateSlot, int poolSize) {
        this->InitSlots(list, templateSlot, poolSize);
    }
    void fillSlot(engine::GameObject& slot, int index) override {
        this->markRow(slot, index);
        if (auto* list = this->_list.tryGet(); list && list->onFill) list->onFill(slot, index);
    }
};

/// Marks the row `selected` of the list as chosen and every other row in view as not, through each row's own mark;
/// the rows are not filled again.
template <class T>
void MarkSelectedRows(engine::RecyclingList& list, int selected) {
    for (auto& [index, handle] : list.visibleSlots())
        if (auto* o = handle.tryGet())
            if (auto* row = o->template getComponent<T>()) row->BuildIsSelect(index == selected);
}
