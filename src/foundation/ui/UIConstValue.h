#pragma once
#include "engine/core/Math.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/core/CommonEnum.h"

/// The palette of the UI scene: a colour per element, for a resource that is short or enough, and for a timer far
/// from or near its end. The colours are set in the scene's layout.
class UIConstValue : public engine::Component {
    COMPONENT(UIConstValue)
public:
    VIEW_VALUE(engine::Color, fireColor, engine::Color());
    VIEW_VALUE(engine::Color, waterColor, engine::Color());
    VIEW_VALUE(engine::Color, windColor, engine::Color());
    VIEW_VALUE(engine::Color, earthColor, engine::Color());
    VIEW_VALUE(engine::Color, lackResourceColor, engine::Color());
    VIEW_VALUE(engine::Color, normalResourceColor, engine::Color());
    VIEW_VALUE(engine::Color, timeNormalColor, engine::Color());
    VIEW_VALUE(engine::Color, timeSoonColor, engine::Color());

    /// The first palette made, while it lives; null before.
    static UIConstValue* instance() { return _instance.tryGet(); }
    /// The element's colour; white for an attribute that is none of the four elements.
    engine::Color getAttributeColor(foundation::Attribute attribute) const;

protected:
    void awake() override;

private:
    static inline engine::Handle<UIConstValue> _instance;
};
