/*
 * Puts a popup's screen under this depth and switches the backdrop with it; hiding forgets the row
 * but leaves the screen's object where it is.
 */
#include "foundation/ui/UIPopupLayer.h"

#include "engine/scene/GameObject.h"
#include "foundation/ui/UIBase.h"

void UIPopupLayer::awake() {
    dimObj = gameObject().find("Dim");
    dimSetActive(false);
}

void UIPopupLayer::dimSetActive(bool active) {
    // A depth without a "Dim" child simply has no backdrop.
    if (dimObj) dimObj->setActive(active);
}

void UIPopupLayer::show(const UIMeta::Ref& row) {
    if (!row || row->layer != UI::Layer::Popup) return;
    meta = row;
    if (auto* obj = row->obj.tryGet()) obj->setParent(&gameObject(), false);
    dimSetActive(true);
    currentType = row->type;
}

void UIPopupLayer::hide() {
    dimSetActive(false);
    meta.reset();
    currentType = UI::Type::NONE;
}
