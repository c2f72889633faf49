#include "foundation/ui/SlotPool.h"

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
