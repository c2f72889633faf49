#pragma once
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/companions/data/FamiliarTables.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One familiar look of the skin table, with its own preview; an owned look can be chosen.
class SlotFamiliarSkinList : public CustomSlotInterface {
    COMPONENT(SlotFamiliarSkinList)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::SkeletonGraphic, _familiarSD);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::GameObject, _selectedObj);
    VIEW(UITypeSetting, _typeSetting);

    static ParamRef makeParam(int skinId, bool isSelect);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnActivate(int skinId, bool isSelected);

private:
    int _skinId = 0;
    bool _isSelected = false;
};

/// The look of the familiar in use: a live preview of the chosen look and every look of the table; confirm wears
/// the chosen one or, for the base look, takes the worn one off. Looks the player does not own cannot be chosen.
class UIFamiliar : public UIBase, public ParamSlotSource<SlotFamiliarSkinList> {
    COMPONENT(UIFamiliar)
public:
    VIEW(engine::SkeletonGraphic, _familiarSD);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _stepText);
    VIEW(engine::Button, _familiarBtn);
    VIEW(engine::Button, _currentSkinBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotFamiliarSkinList, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnSkinSelect(const std::vector<std::any>& args);
    void OnConfirm();
    int selectedId() const { return _selectedId; }

private:
    void BuildPreview();
    void BuildList(bool fresh);
    int _selectedId = 0;
    Ref<FamiliarSkin> _currentSkin;
};

}  // namespace features
