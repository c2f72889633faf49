#pragma once
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"

namespace engine {

/// The pop of a popup's panel: each time it shows it grows from a little smaller and fades in.
class PopupEase : public Component {
    COMPONENT(PopupEase)
public:
    float seconds = 0.22f;
    /// Whether the pop is still under way.
    bool playing() const { return _playing; }

protected:
    void onEnable() override;
    void onDisable() override { _playing = false; }

private:
    Routine play();
    bool _playing = false;
};

/// A button with a title and a cost under it ("Level up / 2.6B"); the cost turns red when the player lacks it.
class CostButton : public Button {
    COMPONENT(CostButton)
public:
    void setText(std::string_view text);
    void setCost(std::string_view cost);
    /// The cost's colour when the player has enough; red when not, greyed or not.
    void setLack(bool lacking);
    Color costColor = Color::hex(0x3a2200);

protected:
    void usableLookChanged() override { paintCost(); }

private:
    void paintCost();
    bool _lacking = false;
};

/// One reward or item: a frame in its grade's colour, an icon and an amount.
class RewardSlot : public Component {
    COMPONENT(RewardSlot)
public:
    /// A sprite name, or the text of an icon glyph when no sprite has that name.
    void setIcon(std::string_view icon);
    void setAmount(std::string_view amount);
    /// Grade 1 to 5; others show the plainest frame.
    void setGrade(int grade);
};

/// Registers the layout elements of the kit and the widgets' classes. Called once at start, before any layout loads.
void installWidgets();

}  // namespace engine
