#pragma once
#include "engine/widgets/ScrollView.h"

namespace engine {

/// Pages side by side (the children of "Content"), one filling the view at a time. A drag moves them; on release
/// it settles on the nearest page, or the next one in the direction of a flick. The dots (children of "Dots", one
/// made per page) show which page is current.
class Pager : public ScrollView {
    COMPONENT(Pager)
public:
    Pager() {
        horizontal = true;
        vertical = false;
    }
    Event<int> onPageChanged;
    /// Speed, in units a second, above which a release turns the page.
    float flickSpeed = 400;

    int page() const { return _page; }
    int pageCount() const;
    void setPage(int page, bool animate = true);
    /// Turns to the page in the given time along the easing, rather than springing there.
    void glideToPage(int page, float seconds, std::function<float(float)> easing);

    void onEndDrag(const PointerData& e) override;

protected:
    void awake() override;
    void lateUpdate() override;
    bool contentFits() const override { return false; }
    Vec2 restingPlace(Vec2 from) const override;

private:
    void layoutPages();
    void showDots();
    int _page = 0;
    int _dots = -1;
    /// The view size and page count the pages were last laid out for.
    Vec2 _laidFor{};
    int _laidPages = -1;
};

}  // namespace engine
