#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace engine {

/// A viewport over a larger content (its child "Content"), moved by dragging and by the wheel. Released while
/// moving it glides on and slows down; pulled past an end it stretches a little and springs back. A touch stops
/// the glide. With only one direction it leaves drags across it to whatever is around it.
class ScrollView : public Component, public DragHandler, public ScrollHandler {
    COMPONENT(ScrollView)
public:
    bool horizontal = false, vertical = true;
    /// Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    Event<Vec2> onScrolled;

    RectTransform* content() const;
    /// How far the content is moved: x to the right, y downwards, from the start.
    Vec2 scrollPosition() const { return _pos; }
    void setScrollPosition(Vec2 position);
    /// Moves the content to a place (held within the ends) over `seconds` along an easing curve; a touch or a drag
    /// stops it where it is.
    void glideTo(Vec2 position, float seconds, std::function<float(float)> easing);
    bool isGliding() const { return _glide.active; }
    /// The furthest the content can move.
    Vec2 maxScroll() const;
    Vec2 velocity() const { return _velocity; }
    Vec2 viewportSize() const;
    bool isDragging() const { return _dragging; }

    void onPotentialDrag(const PointerData&) override {
        _velocity = {};
        _glide.active = false;
    }
    bool acceptsDrag(Vec2 delta) override;
    void onBeginDrag(const PointerData& e) override;
    void onDrag(const PointerData& e) override;
    void onEndDrag(const PointerData&) override;
    void onScroll(const PointerData& e) override;

protected:
    void awake() override { prepare(); }
    /// Hangs the content from the viewport; run at wake, or earlier when code fills a view before it shows.
    void prepare();
    bool _prepared = false;
    void lateUpdate() override;
    /// The content moved; subclasses place what has come into view.
    virtual void scrolled() {}
    /// Where gliding and springing back settle; a pager snaps to pages.
    virtual Vec2 restingPlace(Vec2 from) const;
    /// Whether the content takes its size from what it holds (a recycling list sizes it itself).
    virtual bool contentFits() const { return true; }
    void moveTo(Vec2 position);

    Vec2 _pos{};
    Vec2 _velocity{};
    bool _dragging = false;

private:
    Vec2 _prevPos{}, _dragStart{};
    struct Glide {
        bool active = false;
        Vec2 from{}, to{};
        float seconds = 0, elapsed = 0;
        std::function<float(float)> easing;
    } _glide;
};

}  // namespace engine
