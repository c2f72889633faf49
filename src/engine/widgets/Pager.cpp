/*
 * Lays the active children of the content out as pages, each as wide as the view, and keeps one
 * current. Turning a page with animation only changes `_page`: `restingPlace` gives its offset to
 * the scroll view, whose `lateUpdate` springs the content there. The `lateUpdate` here first
 * compares the view size and page count with those last laid out for, so pages may come and go.
 */
#include "engine/widgets/Pager.h"

#include "engine/layout/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Image.h"

namespace engine {

int Pager::pageCount() const {
    auto* c = content();
    if (!c) return 0;
    int n = 0;
    for (auto& child : c->gameObject().children()) n += child->activeSelf() ? 1 : 0;
    return n;
}

void Pager::awake() {
    prepare();
    layoutPages();
    showDots();
}

void Pager::layoutPages() {
    auto* c = content();
    if (!c) return;
    Vec2 view = viewportSize();
    _laidFor = view;
    _laidPages = pageCount();
    int i = 0;
    for (auto& child : c->gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto& rt = child->getOrAddComponent<RectTransform>();
        rt.setIgnoreLayout(true);
        // Pinned to the left edge and stretched over the full height: in a view 400 wide the third
        // active page (i = 2) spans 800 to 1200.
        rt.setAnchors({0, 0}, {0, 1});
        rt.setPivot({0, 0.5f});
        rt.setOffsets({view.x * static_cast<float>(i), 0}, {view.x * static_cast<float>(i + 1), 0});
        ++i;
    }
    c->setFixedSize(view.x * static_cast<float>(i), RectTransform::kAuto);
}

void Pager::showDots() {
    GameObject* dots = gameObject().find("Dots");
    if (!dots) return;
    int n = pageCount();
    if (_dots != n) {
        for (auto& d : dots->children()) d->destroy();
        for (int i = 0; i < n; ++i) {
            auto dot = GameObject::create("Dot", dots);
            dot->addComponent<RectTransform>().setFixedSize(12, 12);
            auto& img = dot->addComponent<Image>();
            img.radius = 6;
            img.raycastTarget = false;
        }
        _dots = n;
    }
    int i = 0;
    for (auto& d : dots->children()) {
        // Dots destroyed above may still be among the children; counting them would shift the
        // highlight.
        if (d->isDestroying()) continue;
        if (auto* img = d->getComponent<Image>()) img->color = Theme::color(i == _page ? "text" : "raised");
        ++i;
    }
}

Vec2 Pager::restingPlace(Vec2 from) const {
    float w = std::max(1.f, _laidFor.x);
    return {w * static_cast<float>(_page), 0};
}

void Pager::setPage(int page, bool animate) {
    int n = pageCount();
    // With no pages the clamp below would have its upper bound under its lower one.
    if (n == 0) return;
    page = std::clamp(page, 0, n - 1);
    bool changed = page != _page;
    _page = page;
    if (!animate) setScrollPosition({_laidFor.x * static_cast<float>(page), 0});
    _velocity = {};
    showDots();
    if (changed) onPageChanged(_page);
}

void Pager::glideToPage(int page, float seconds, std::function<float(float)> easing) {
    setPage(page, true);
    // `_page` is read once `setPage` has clamped it; the spring waits while the glide runs.
    if (pageCount() > 0) glideTo({_laidFor.x * static_cast<float>(_page), 0}, seconds, std::move(easing));
}

void Pager::onEndDrag(const PointerData& e) {
    ScrollView::onEndDrag(e);
    float w = std::max(1.f, _laidFor.x);
    // At 500 in a view 400 wide this rounds to page 1; leaving page 1 at a speed of 600 then makes
    // it 2.
    int target = static_cast<int>(std::lround(_pos.x / w));
    if (_velocity.x > flickSpeed && target <= _page) target = _page + 1;
    if (_velocity.x < -flickSpeed && target >= _page) target = _page - 1;
    setPage(target, true);
}

void Pager::lateUpdate() {
    // Pages added or taken away since the last layout (the dots may already count them) are laid out again.
    if (!(viewportSize() == _laidFor) || _laidPages != pageCount() || _dots != pageCount()) {
        layoutPages();
        setScrollPosition({_laidFor.x * static_cast<float>(_page), 0});
        showDots();
    }
    ScrollView::lateUpdate();
}

}  // namespace engine
