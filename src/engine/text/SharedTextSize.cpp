#include "engine/text/SharedTextSize.h"

#include <algorithm>
#include <vector>

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"

namespace engine {
namespace {
/// The labels of the set: shown, shrinking on one line, laid out by their parent.
std::vector<Label*> members(GameObject& holder) {
    std::vector<Label*> out;
    holder.visit([&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        auto* label = o.getComponent<Label>();
        auto* rt = o.getComponent<RectTransform>();
        if (label && label->enabled() && rt && !rt->ignoreLayout() && label->style().shrink && !label->style().wrap &&
            !label->text().empty())
            out.push_back(label);
        return true;
    });
    return out;
}

/// The size a label fits its box at by itself: its style's size, made smaller by as much as its text runs past.
float ownFit(const Label& label) {
    const auto& style = label.style();
    Rect box = label.rect();
    Vec2 want = label.preferredSize(0);
    float k = 1;
    if (want.x > box.w && want.x > 0) k = std::min(k, box.w / want.x);
    if (want.y > box.h && want.y > 0) k = std::min(k, box.h / want.y);
    return std::max(style.minSize, style.size * k);
}
}  // namespace

// The set is gathered again every half second, for names shown or added meanwhile; between, only the names
// gathered are looked at, and they are sized again only when one of them changed.
constexpr int kFramesBetweenCollections = 30;

bool SharedTextSize::changed() const {
    for (auto& m : _members) {
        auto* l = m.label.tryGet();
        if (!l || !l->enabled() || !l->gameObject().activeInHierarchy() || l->text() != m.text) return true;
        Rect box = l->rect();
        if (box.w != m.w || box.h != m.h) return true;
    }
    return false;
}

void SharedTextSize::lateUpdate() {
    bool collect = _framesSinceCollected++ >= kFramesBetweenCollections;
    if (!collect && !changed()) return;
    if (collect) _framesSinceCollected = 0;
    resize();
}

void SharedTextSize::resize() {
    auto labels = members(gameObject());
    float shared = 0;
    for (auto* l : labels) {
        float fit = ownFit(*l);
        shared = shared == 0 ? fit : std::min(shared, fit);
    }
    bool held = false;
    _members.clear();
    for (auto* l : labels) {
        // A quarter of a point is not a size a player tells apart.
        bool hold = shared > 0 && shared < l->style().size - 0.25f;
        l->setLargestSize(hold ? shared : 0);
        held = held || hold;
        Rect box = l->rect();
        _members.push_back({l->handle<Label>(), l->text(), box.w, box.h});
    }
    _size = held ? shared : 0;
}

void SharedTextSize::onDisable() {
    for (auto* l : members(gameObject())) l->setLargestSize(0);
    _members.clear();
    _framesSinceCollected = kFramesBetweenCollections;
    _size = 0;
}

}  // namespace engine
