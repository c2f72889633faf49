/*
 * Tells a script outside the game, through the log, where the nodes it wants to click are.
 * Game::boot passes the list of names to watch and then has frame run after the input handler.
 * Four times a second at most, frame searches the scenes for each entry, turns the middle of the
 * node found into window points and logs it only when it differs from the last report. The entries
 * and their last reports share one static state, which watch replaces as a whole.
 */
#include "app/NodeReport.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/EventSystem.h"

namespace app {
namespace {

struct Watched {
    std::string entry;
    std::string ancestor;
    std::string name;
    /// The last point reported, none while gone.
    std::optional<engine::Vec2> at;
    // Tells "not reported yet" from "reported as gone", since the point is empty in both cases.
    bool reported = false;
    /// A text's last height (window points) and words reported.
    int textHeight = -1;
    std::string text;
};

struct State {
    std::vector<Watched> watched;
    double nextLook = 0;
};

// The state lives as long as the process, so Game::shutdown empties it by watching an empty list.
State& S() {
    static State s;
    return s;
}

bool shows(const engine::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const engine::GameObject* p = &o; p; p = p->parent()) {
        if (auto* c = p->getComponent<engine::Canvas>(); c && !c->enabled()) return false;
        // Each group is judged alone and the values are not multiplied: two nested groups at 0.05
        // still count as showing.
        if (auto* g = p->getComponent<engine::CanvasGroup>(); g && g->alpha <= 0.01f) return false;
    }
    return true;
}

bool under(const engine::GameObject& o, const std::string& ancestor) {
    if (ancestor.empty()) return true;
    // The walk starts at the parent, so a node never counts as its own ancestor; the ancestor may
    // be any number of levels up.
    for (auto* p = o.parent(); p; p = p->parent())
        if (p->name() == ancestor) return true;
    return false;
}

/// The middle of the first node of that entry, in drawing order, that a click there would reach, and the node.
std::optional<engine::Vec2> clickable(const Watched& w, engine::GameObject** node) {
    const engine::Rect screen{0, 0, engine::Screen::designWidth, engine::Screen::designHeight};
    std::optional<engine::Vec2> found;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](engine::GameObject& o) {
                // The walk begins anew for each root, so without the check of found a later match
                // would replace the first.
                if (found || !shows(o)) return false;
                auto* rt = o.getComponent<engine::RectTransform>();
                if (o.name() != w.name || !rt || !under(o, w.ancestor)) return true;
                auto middle = rt->worldRect().center();
                if (!screen.contains(middle)) return true;
                auto* hit = engine::EventSystem::hit(middle);
                // The hit may be the node, something inside it such as a button's label, or a
                // parent that takes the click for it. Anything else covers the node, and the
                // search goes on to the next one of that name.
                if (hit && (hit == &o || hit->isChildOf(o) || o.isChildOf(*hit))) {
                    found = middle;
                    *node = &o;
                }
                return !found;
            });
    return found;
}

}  // namespace

// "Shop/Buy,Close" gives Buy somewhere under Shop, and Close anywhere. The split is at the last
// slash, and empty entries are skipped.
void NodeReport::watch(const std::string& entries) {
    auto& s = S();
    s.watched.clear();
    s.nextLook = 0;
    size_t from = 0;
    while (from <= entries.size()) {
        auto comma = entries.find(',', from);
        auto entry = entries.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!entry.empty()) {
            Watched w;
            w.entry = entry;
            auto slash = entry.rfind('/');
            w.name = slash == std::string::npos ? entry : entry.substr(slash + 1);
            if (slash != std::string::npos) w.ancestor = entry.substr(0, slash);
            s.watched.push_back(std::move(w));
        }
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
}

void NodeReport::frame() {
    auto& s = S();
    if (s.watched.empty() || engine::Time::unscaledTime < s.nextLook) return;
    s.nextLook = engine::Time::unscaledTime + 0.25;
    for (auto& w : s.watched) {
        engine::GameObject* node = nullptr;
        auto middle = clickable(w, &node);
        // A text says what it shows and how high it is laid out: a script can tell that typing reached the field.
        if (auto* label = node ? node->getComponent<engine::Label>() : nullptr) {
            // No null check is needed, because clickable accepts only nodes with a RectTransform.
            auto rect = node->getComponent<engine::RectTransform>()->worldRect();
            // Subtracting two mapped points cancels any offset of the mapping, leaving the height
            // alone: 120 pixels at 2 pixels a point give 60.
            float pixels = std::abs(engine::Screen::toPixels({0, rect.h}).y - engine::Screen::toPixels({0, 0}).y);
            int height = static_cast<int>(std::round(pixels / engine::Screen::pixelsPerPoint));
            std::string text = label->plainText();
            // The height starts at -1, which no layout gives, so even an empty text is reported
            // once.
            if (height != w.textHeight || text != w.text) {
                w.textHeight = height;
                w.text = text;
                engine::Log::i("[text] {} {} {}", w.entry, height, text);
            }
        }
        std::optional<engine::Vec2> point;
        if (middle) {
            auto pixels = engine::Screen::toPixels(*middle) * (1.0f / engine::Screen::pixelsPerPoint);
            // Rounding before the comparison keeps movements too small to change the whole point
            // out of the log.
            point = engine::Vec2{std::round(pixels.x), std::round(pixels.y)};
        }
        // A node missing from the start gets one "gone" line, then silence until it appears.
        bool same = w.reported && point.has_value() == w.at.has_value() &&
                    (!point || (point->x == w.at->x && point->y == w.at->y));
        if (same) continue;
        w.reported = true;
        w.at = point;
        if (point)
            engine::Log::i("[node] {} {} {}", w.entry, static_cast<int>(point->x), static_cast<int>(point->y));
        else
            engine::Log::i("[node] {} gone", w.entry);
    }
}

}  // namespace app
