#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UIMeta.h"

/// One depth of the stacked popup layer. It holds at most one popup, parented under it, and a "Dim" backdrop
/// that only the top depth shows.
class UIPopupLayer : public engine::Component {
    COMPONENT(UIPopupLayer)
public:
    engine::GameObject* dimObj = nullptr;
    UI::Type currentType = UI::Type::NONE;
    UIMeta::Ref meta;

    void dimSetActive(bool active);
    /// Takes a popup row's screen under this depth and turns the dim on; rows of other layers are ignored.
    void show(const UIMeta::Ref& row);
    void hide();

protected:
    void awake() override;
};
