#pragma once
#include <string>

#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIParam.h"

/// Puts the named sprite into an image; a name the package lacks clears it with a warning, as a missing icon
/// spoils no screen.
void showSprite(engine::Image& image, std::string_view name);

/// The parameters of the reward information popup: the target it explains and the item id within the target.
ParamRef rewardInfoParam(foundation::ResultItem::Target target, int id);

/// An amount of one reward target: its icon, the amount, an optional change effect, and a tap that explains the
/// target. Used wherever a price, a cost or a balance is shown.
class UIObjEnum : public engine::Component {
    COMPONENT(UIObjEnum)
public:
    using Target = foundation::ResultItem::Target;

    VIEW_OPTIONAL(engine::Image, _enumIcon);
    VIEW_OPTIONAL(engine::Label, _enumValueText);
    VIEW_OPTIONAL(engine::TweenPlayer, _direction);
    VIEW_OPTIONAL(engine::Button, _thisBtn);

    void OnCreate(Target target, bool isActiveDirection);
    void OnCreate(Target target, int enumId, bool isActiveDirection);
    /// Changes what a tap explains; the icon stays.
    void setEnumType(Target target) { _enumType = target; }
    void BuildValue(const BBNumber& value);
    void BuildValue(const std::string& text);
    /// "3 / 5": a count against a maximum.
    void SetEnumValueText(int val_1, int val_2);
    /// Plays the layout's prepared change effect, when this widget was made with it; without one nothing plays.
    void ActiveDirection();
    /// How many times the change effect was asked for while the widget allows it.
    int directionsAsked() const { return _directionsAsked; }
    void BuildIcon();
    void OnClickThisBtn();

    Target enumType() const { return _enumType; }
    int enumId() const { return _enumId; }

protected:
    void awake() override;

private:
    Target _enumType = Target::None;
    int _enumId = 0;
    bool _isActiveDirection = false;
    int _directionsAsked = 0;
};

/// Flashes an amount text in another colour for a while (bound by layouts and animation cues).
class UIResourceDirection : public engine::Component {
    COMPONENT(UIResourceDirection)
public:
    VIEW(engine::Label, _valueText);
    VIEW_OPTIONAL(engine::TweenPlayer, _tween);
    VIEW_VALUE(engine::Color, _defaultTextColor, engine::Color(0.953f, 0.961f, 0.984f, 1));
    VIEW_VALUE(engine::Color, _directionTextColor, engine::Color(0.435f, 0.890f, 0.604f, 1));
    VIEW_VALUE(float, _directionTime, 0.6f);

    VIEW_EVENT(play);
    void finishTweenCb();

protected:
    void awake() override;
};
