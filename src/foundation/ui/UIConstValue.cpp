/*
 * Registers the first palette to wake as the shared one, which a later palette replaces only if it
 * wakes after that one is gone, and maps an element to its colour.
 */
#include "foundation/ui/UIConstValue.h"

void UIConstValue::awake() {
    if (!_instance.tryGet()) _instance = handle<UIConstValue>();
}

engine::Color UIConstValue::getAttributeColor(foundation::Attribute attribute) const {
    switch (attribute) {
        case foundation::Attribute::Fire:
            return fireColor;
        case foundation::Attribute::Water:
            return waterColor;
        case foundation::Attribute::Earth:
            return earthColor;
        case foundation::Attribute::Wind:
            return windColor;
        default:
            return engine::Color(1, 1, 1, 1);
    }
}
