#pragma once
#include <memory>

#include "engine/widgets/RecyclingList.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIParam.h"

/// The slot side of a screen's recycling list served from the screen's own `LoopScrollInterface`: the interface is
/// made over the list's content, the list takes its slots from it and gives them back to it, and the screen fills
/// the rows (`fillSlot`).
template <class T>
class LoopScrollSource : public engine::SlotSource {
public:
    /// Hides the template, makes `initSize` copies of it under the list's content and serves the list.
    void SetUpLoopScroll(engine::RecyclingList& list, T& templateSlot, int initSize = 10) {
        templateSlot.gameObject().setActive(false);
        if (auto* content = list.content())
            _scrollInterface = std::make_unique<LoopScrollInterface<T>>(content->gameObject(), templateSlot, initSize);
        list.setSource(this);
    }
    engine::GameObject* takeSlot(engine::RecyclingList&) override {
        auto* slot = _scrollInterface ? _scrollInterface->GetSlot(UIParam()) : nullptr;
        return slot ? &slot->gameObject() : nullptr;
    }
    void returnSlot(engine::GameObject& slot) override {
        if (auto* row = slot.template getComponent<T>(); row && _scrollInterface) _scrollInterface->ReturnSlot(*row);
    }
    /// The slots made and not in use.
    int idleSlots() const { return _scrollInterface ? _scrollInterface->pool().queueCount() : 0; }

protected:
    /// None until the list is set up (a layout without the list's content makes none).
    std::unique_ptr<LoopScrollInterface<T>> _scrollInterface;
};
