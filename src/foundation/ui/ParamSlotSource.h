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
