/*
 * Keeps an on/off state, its visuals and its group in step. A tap or a call from code ends in
 * Toggle::set, which has the group switch the others off, stores the new state, updates the
 * visuals and raises the toggle's event, then the group's. Toggle and group hold each other by
 * handle, and indices follow the order in which living toggles joined.
 */
#include "engine/widgets/Toggle.h"

#include "engine/layout/Looks.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"

namespace engine {

void Toggle::awake() {
    // Toggles made by a layout directly under a group's object join it.
    if (!_group)
        if (GameObject* p = gameObject().parent())
            if (auto* g = p->getComponent<ToggleGroup>()) setGroup(g);
    if (GameObject* on = gameObject().find("On")) on->setActive(_on);
}

void Toggle::onDestroy() { setGroup(nullptr); }

// Leaves the old group, clearing dead handles on the way, then joins the new one at the end of its
// list; null only leaves. A toggle that joins while on switches the others off without events.
void Toggle::setGroup(ToggleGroup* group) {
    if (auto* old = _group.tryGet())
        std::erase_if(old->_toggles, [this](const Handle<Toggle>& h) { return h.tryGet() == this || !h.alive(); });
    _group = group ? group->handle<ToggleGroup>() : Handle<ToggleGroup>();
    if (group) {
        group->_toggles.push_back(handle<Toggle>());
        if (_on) group->turningOn(*this, false);
    }
}

bool Toggle::connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) {
    if (event != "Change") return false;
    onValueChanged.add(owner, [fn = std::move(fn)](bool) { fn(); });
    return true;
}

void Toggle::onPointerClick(const PointerData&) {
    if (!interactableInHierarchy(*this, interactable)) return;
    if (_on && group() && !group()->allowSwitchOff) return;
    setOn(!_on);
}

void Toggle::set(bool on, bool notify) {
    if (_on == on) return;
    if (on)
        if (auto* g = group()) g->turningOn(*this, notify);
    _on = on;
    apply(notify);
    // Raised last, when the states are stored and the toggle's own listeners have run; the group
    // is looked up again because those listeners may have changed it.
    if (on && notify)
        if (auto* g = group()) g->onSelected(g->activeIndex());
}

void Toggle::apply(bool notify) {
    if (attached()) {
        GameObject* mark = gameObject().find("On");
        if (!mark) mark = gameObject().find("Box/On");
        if (mark) mark->setActive(_on);
        // Look 1 needs at least two looks and look 0 at least one, so a Looks with a single entry
        // is left alone when the toggle goes on.
        if (auto* looks = gameObject().getComponent<Looks>(); looks && looks->count() > (_on ? 1 : 0))
            looks->active(_on);
    }
    if (notify) onValueChanged(_on);
}

void ToggleGroup::awake() {
    // Children that have already joined are skipped, since joining again would move them to the
    // end and change their index.
    for (auto& child : gameObject().children())
        if (auto* t = child->getComponent<Toggle>(); t && t->group() != this) t->setGroup(this);
}

const std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    // Dead handles are passed over, so an index counts living toggles only and can shift when one
    // is destroyed.
    for (auto& h : _toggles)
        if (auto* t = h.tryGet()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::active() const {
    for (auto* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

int ToggleGroup::activeIndex() const {
    auto all = toggles();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->isOn()) return static_cast<int>(i);
    return -1;
}

void ToggleGroup::select(int index, bool notify) {
    auto all = toggles();
    if (index < 0) {
        if (!allowSwitchOff) return;
        // Raises each toggle's own change event when asked, but not onSelected, which is raised
        // only for a toggle going on.
        for (auto* t : all) t->set(false, notify);
        return;
    }
    Toggle& t = *at(all, index);
    t.set(true, notify);
}

void ToggleGroup::turningOn(Toggle& toggle, bool notify) {
    // Walks a fresh list, so listeners that join or leave the group do not disturb the loop. When
    // called from set(), the new toggle is not yet on, so a listener of the one going off finds no
    // active toggle.
    for (auto* t : toggles())
        if (t != &toggle && t->_on) {
            t->_on = false;
            t->apply(notify);
        }
}

bool ToggleGroup::connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) {
    if (event != "Change") return false;
    onSelected.add(owner, [fn = std::move(fn)](int) { fn(); });
    return true;
}

}  // namespace engine
