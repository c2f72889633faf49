#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"

namespace features {

/// A toggle whose label takes the bottom menu's colours when it switches: dark when on, pale when off.
class CorvaneToggle : public engine::Component {
    COMPONENT(CorvaneToggle)
public:
    ENUM_NESTED(CorvaneToggleType, int, None = 0, BottomMenu = 1)
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Label> text;
    CorvaneToggleType toggleType = CorvaneToggleType::None;
    void init(CorvaneToggleType type);
    void OnChange(bool on);

protected:
    void onDestroy() override;
};

}  // namespace features
