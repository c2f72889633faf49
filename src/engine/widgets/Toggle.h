#pragma once
#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace engine {

class ToggleGroup;

/// An on/off control. A tap flips it (in a group, a tap on the one that is on leaves it on). Setting it from code
/// raises `onValueChanged` only when the value really changes; `setOnSilently` raises nothing. Its child "On" (or
/// the tick "Box/On" of a check box), when there is one, is shown while it is on; a Looks on the same object shows look
/// 1 or 0 from its first change on.
class Toggle : public Component, public ClickHandler, public EventSource {
    COMPONENT(Toggle)
public:
    Event<bool> onValueChanged;
    bool interactable = true;

    bool isOn() const { return _on; }
    void setOn(bool on) { set(on, true); }
    void setOnSilently(bool on) { set(on, false); }
    ToggleGroup* group() const { return _group.tryGet(); }
    void setGroup(ToggleGroup* group);

    bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) override;
    void onPointerClick(const PointerData&) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void apply(bool notify);
    bool _on = false;
    Handle<ToggleGroup> _group;
};

/// Toggles of which at most one is on (exactly one unless `allowSwitchOff`). Turning one on turns the other off
/// first, so the one switched off reports before the one switched on.
class ToggleGroup : public Component, public EventSource {
    COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;
    /// The index among the group's toggles of the one that went on.
    Event<int> onSelected;

    const std::vector<Toggle*> toggles() const;
    Toggle* active() const;
    int activeIndex() const;
    /// Turns on the toggle at that index (with events when it changes), or all off with -1 when allowed.
    void select(int index, bool notify = true);
    bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) override;

protected:
    void awake() override;

private:
    friend class Toggle;
    void turningOn(Toggle& toggle, bool notify);
    std::vector<Handle<Toggle>> _toggles;
};

}  // namespace engine
