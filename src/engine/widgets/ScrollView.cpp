#include "engine/widgets/ScrollView.h"

#include "engine/layout/LayoutGroup.h"
#include "engine/layout/OwnComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

RectTransform* ScrollView::content() const {
    GameObject* c = gameObject().find("Content");
    return c ? ownComponent<RectTransform>(*c) : nullptr;
}

void ScrollView::prepare() {
    if (_prepared) return;
    _prepared = true;
    if (auto* c = content()) {
        // The content hangs from the top left corner of the viewport and moves from there; along the scrolling
        // directions it is as large as what it holds. A content whose row or column stands its children in the
        // middle or at the end is at least as large as the viewport, so that a short one stands there too.
        auto* group = c->gameObject().getComponent<LayoutGroup>();
        bool fills = contentFits() && group && group->justify() != LayoutAlign::Start;
        if (vertical && !horizontal)
            c->setAnchors({0, fills ? 0.f : 1.f}, {1, 1});
        else if (horizontal && !vertical)
            c->setAnchors({0, 0}, {fills ? 1.f : 0.f, 1});
        else
            c->setAnchors({0, fills ? 0.f : 1.f}, {fills ? 1.f : 0.f, 1});
        c->setPivot({0, 1});
        c->setOffsets({0, 0}, {0, 0});
        if (contentFits()) c->setFit(horizontal, vertical);
        c->setFitFillsSpan(fills);
    }
    moveTo(_pos);
}

Vec2 ScrollView::viewportSize() const {
    Layout::flush();
    auto* rt = ownComponent<RectTransform>(gameObject());
    return rt ? rt->size() : Vec2{};
}

Vec2 ScrollView::maxScroll() const {
    Layout::flush();
    auto* c = content();
    if (!c) return {};
    Vec2 view = viewportSize(), size = c->size();
    return {horizontal ? std::max(0.f, size.x - view.x) : 0, vertical ? std::max(0.f, size.y - view.y) : 0};
}

void ScrollView::setScrollPosition(Vec2 position) {
    Vec2 m = maxScroll();
    _velocity = {};
    moveTo({std::clamp(position.x, 0.f, m.x), std::clamp(position.y, 0.f, m.y)});
}

void ScrollView::glideTo(Vec2 position, float seconds, std::function<float(float)> easing) {
    Vec2 m = maxScroll();
    _velocity = {};
    Vec2 to{std::clamp(position.x, 0.f, m.x), std::clamp(position.y, 0.f, m.y)};
    if (seconds <= 0) {
        _glide.active = false;
        moveTo(to);
        return;
    }
    _glide = {true, _pos, to, seconds, 0, std::move(easing)};
}

void ScrollView::moveTo(Vec2 position) {
    if (std::isnan(position.x) || std::isnan(position.y)) return;
    if (!horizontal) position.x = 0;
    if (!vertical) position.y = 0;
    bool changed = !(position == _pos);
    _pos = position;
    if (auto* c = content()) c->setAnchoredPosition({-_pos.x, _pos.y});
    if (changed) {
        scrolled();
        onScrolled(_pos);
    }
}

bool ScrollView::acceptsDrag(Vec2 d) {
    if (horizontal && vertical) return true;
    return horizontal ? std::abs(d.x) > std::abs(d.y) : std::abs(d.y) >= std::abs(d.x);
}

void ScrollView::onBeginDrag(const PointerData& e) {
    _dragging = true;
    _glide.active = false;
    _velocity = {};
    _prevPos = _dragStart = _pos;
    onDrag(e);
}

void ScrollView::onDrag(const PointerData& e) {
    // The content follows the finger from where the press began; past an end it follows at half the pace, so it
    // stretches rather than stops.
    Vec2 m = maxScroll();
    Vec2 moved = e.position - e.pressPosition;
    Vec2 want = _dragStart + Vec2{-moved.x, moved.y};
    auto resist = [](float v, float max) {
        if (v < 0) return v * 0.5f;
        if (v > max) return max + (v - max) * 0.5f;
        return v;
    };
    moveTo({resist(want.x, m.x), resist(want.y, m.y)});
}

void ScrollView::onEndDrag(const PointerData&) { _dragging = false; }

void ScrollView::onScroll(const PointerData& e) {
    Vec2 m = maxScroll();
    Vec2 next = _pos;
    if (vertical)
        next.y = std::clamp(_pos.y - e.scroll, 0.f, m.y);
    else
        next.x = std::clamp(_pos.x - e.scroll, 0.f, m.x);
    _velocity = {};
    moveTo(next);
}

Vec2 ScrollView::restingPlace(Vec2 from) const {
    Vec2 m = maxScroll();
    return {std::clamp(from.x, 0.f, m.x), std::clamp(from.y, 0.f, m.y)};
}

void ScrollView::lateUpdate() {
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    if (_dragging) {
        // The speed of the finger, smoothed, for the glide after release.
        Vec2 now = (_pos - _prevPos) / dt;
        _velocity = _velocity + (now - _velocity) * std::min(1.f, dt * 10);
        _prevPos = _pos;
        return;
    }
    if (_glide.active) {
        _glide.elapsed += dt;
        float t = std::min(1.f, _glide.elapsed / _glide.seconds);
        float k = _glide.easing ? _glide.easing(t) : t;
        moveTo(_glide.from + (_glide.to - _glide.from) * k);
        if (t >= 1) _glide.active = false;
        return;
    }
    Vec2 rest = restingPlace(_pos);
    if (!(rest == _pos) &&
        (_velocity.length() < 1 || !(restingPlace(_pos + _velocity * dt) == _pos + _velocity * dt))) {
        // Past an end or off its resting place: spring there.
        _velocity = {};
        Vec2 d = rest - _pos;
        Vec2 step = d * std::min(1.f, dt * 12);
        moveTo(d.length() < 0.5f ? rest : _pos + step);
        return;
    }
    if (_velocity.length() < 1) {
        _velocity = {};
        return;
    }
    moveTo(_pos + _velocity * dt);
    _velocity = _velocity * std::pow(decelerationRate, dt);
}

}  // namespace engine
