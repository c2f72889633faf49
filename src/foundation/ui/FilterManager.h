#pragma once
#include <functional>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {

/// Which hero attributes and roles a list is narrowed to. Several in one dimension widen the list; the two
/// dimensions narrow it together; none selected keeps everything.
class FilterManager {
public:
    FilterManager() { Init(); }
    void Init();
    void InitRole();
    void InitAttribute();
    void SelectRole(Role role, bool isSelect) { RoleDic.set(role, isSelect); }
    void SelectAttribute(Attribute attribute, bool isSelect) { AttributeDic.set(attribute, isSelect); }
    bool IsRoleEmpty() const;
    bool IsAttributeEmpty() const;
    Role SelectedRole() const;
    Attribute SelectedAttribute() const;
    /// Whether an item of that attribute and role stays in the list.
    bool Allows(Attribute attribute, Role role) const;

    engine::Dict<Role, bool> RoleDic;
    engine::Dict<Attribute, bool> AttributeDic;
};

}  // namespace foundation

/// What a filter widget asks of the screen that owns the list.
class IFilter {
public:
    virtual ~IFilter() = default;
    virtual foundation::FilterManager& filterManager() = 0;
    /// The selection changed: filter again and rebuild the list.
    virtual void CompleteFilter() = 0;
};

/// The filter widget: a toggle per attribute and role, a red dot per attribute and a reset button, any of which
/// a layout may leave out.
class UIObjFilter : public engine::Component {
    COMPONENT(UIObjFilter)
public:
    using Role = foundation::Role;
    using Attribute = foundation::Attribute;
    VIEW_OPTIONAL(engine::ToggleGroup, _attributeToggleGroup);
    VIEW_OPTIONAL(engine::Toggle, _fireToggle);
    VIEW_OPTIONAL(engine::Toggle, _waterToggle);
    VIEW_OPTIONAL(engine::Toggle, _earthToggle);
    VIEW_OPTIONAL(engine::Toggle, _windToggle);
    VIEW_OPTIONAL(engine::GameObject, _fireRedDot);
    VIEW_OPTIONAL(engine::GameObject, _waterRedDot);
    VIEW_OPTIONAL(engine::GameObject, _earthRedDot);
    VIEW_OPTIONAL(engine::GameObject, _windRedDot);
    VIEW_OPTIONAL(engine::ToggleGroup, _roleToggleGroup);
    VIEW_OPTIONAL(engine::Toggle, _tankerToggle);
    VIEW_OPTIONAL(engine::Toggle, _meleeDealerToggle);
    VIEW_OPTIONAL(engine::Toggle, _rangeDealerToggle);
    VIEW_OPTIONAL(engine::Toggle, _supporterToggle);
    VIEW_OPTIONAL(engine::Button, _resetBtn);

    void init();
    void initData(IFilter& iFilter, std::function<void()> onResetCallback);
    void initToggles();
    void onChangeAttributeToggle(Attribute attribute, bool change);
    void onChangeRoleToggle(Role role, bool change);
    void SetAttributeRedDots(const engine::Dict<Attribute, bool>& redDotDic);
    void onClickResetBtn();

protected:
    void awake() override { init(); }

private:
    engine::Dict<Attribute, engine::Handle<engine::Toggle>> _attributeToggleDic;
    engine::Dict<Attribute, engine::Handle<engine::GameObject>> _attributeRedDotDic;
    engine::Dict<Role, engine::Handle<engine::Toggle>> _roleToggleDic;
    IFilter* _iFilter = nullptr;
    std::function<void()> _onResetCallback;
    bool _isInit = false;
};
