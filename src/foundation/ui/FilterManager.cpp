/*
 * Holds the on/off flags of a hero filter and ties them to a widget's toggles. A toggle change
 * writes its flag into the FilterManager reached through IFilter, then calls CompleteFilter so
 * that the owning screen filters again. Data also flows the other way: initToggles copies the
 * flags back to the toggles after a reset or when a screen is attached. Until initData has stored
 * an IFilter, changes and resets do nothing. The widget keeps a plain pointer to it, so the screen
 * must stay alive while the toggles can fire.
 */
#include "foundation/ui/FilterManager.h"

#include "engine/scene/GameObject.h"

using foundation::Attribute;
using foundation::Role;

namespace {
// The order of these two tables is the order in which the keys enter the dictionaries, so it
// decides which one firstSet returns when several are on: with Water and Wind set, it is Water.
// NONE is left out, as it stands for no selection.
constexpr Role kRoles[] = {Role::Tanker, Role::MeleeDealer, Role::RangeDealer, Role::Supporter};
constexpr Attribute kAttributes[] = {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind};

template <class K>
bool noneSet(const engine::Dict<K, bool>& d) {
    for (auto& [k, v] : d)
        if (v) return false;
    return true;
}
template <class K>
K firstSet(const engine::Dict<K, bool>& d) {
    for (auto& [k, v] : d)
        if (v) return k;
    return K::NONE;
}
}  // namespace

namespace foundation {

void FilterManager::Init() {
    InitRole();
    InitAttribute();
}

void FilterManager::InitRole() {
    // Cleared in place, so the order stays the one the keys were entered in.
    for (auto r : kRoles) RoleDic.set(r, false);
}

void FilterManager::InitAttribute() {
    for (auto a : kAttributes) AttributeDic.set(a, false);
}

bool FilterManager::IsRoleEmpty() const { return noneSet(RoleDic); }
bool FilterManager::IsAttributeEmpty() const { return noneSet(AttributeDic); }
Role FilterManager::SelectedRole() const { return firstSet(RoleDic); }
Attribute FilterManager::SelectedAttribute() const { return firstSet(AttributeDic); }

// An empty dimension passes everything, and a key missing from its dictionary counts as off. With
// Fire and Water on and no role chosen, a Water Supporter stays and an Earth one goes; turning
// Tanker on then removes the Water Supporter as well.
bool FilterManager::Allows(Attribute attribute, Role role) const {
    bool attr = IsAttributeEmpty() || AttributeDic.get(attribute, false);
    bool r = IsRoleEmpty() || RoleDic.get(role, false);
    return attr && r;
}

}  // namespace foundation

void UIObjFilter::init() {
    // Both awake and initData come through here, in either order. Without the guard the listeners
    // would be added twice and each change handled twice.
    if (_isInit) return;
    _isInit = true;
    std::pair<Attribute, engine::View<engine::Toggle>*> attrs[] = {{Attribute::Fire, &_fireToggle},
                                                                   {Attribute::Water, &_waterToggle},
                                                                   {Attribute::Earth, &_earthToggle},
                                                                   {Attribute::Wind, &_windToggle}};
    for (auto& [a, view] : attrs) {
        if (!*view) continue;
        // A copy for the lambda to capture by value, since the local array it comes from is gone
        // by the time the toggle fires.
        auto attribute = a;
        _attributeToggleDic.set(attribute, (*view)->handle<engine::Toggle>());
        (*view)->onValueChanged.add(*this, [this, attribute](bool on) { onChangeAttributeToggle(attribute, on); });
    }
    std::pair<Attribute, engine::View<engine::GameObject>*> dots[] = {{Attribute::Fire, &_fireRedDot},
                                                                      {Attribute::Water, &_waterRedDot},
                                                                      {Attribute::Earth, &_earthRedDot},
                                                                      {Attribute::Wind, &_windRedDot}};
    for (auto& [a, view] : dots)
        if (*view) _attributeRedDotDic.set(a, (*view)->handle());
    std::pair<Role, engine::View<engine::Toggle>*> roles[] = {{Role::Tanker, &_tankerToggle},
                                                              {Role::MeleeDealer, &_meleeDealerToggle},
                                                              {Role::RangeDealer, &_rangeDealerToggle},
                                                              {Role::Supporter, &_supporterToggle}};
    for (auto& [r, view] : roles) {
        if (!*view) continue;
        auto role = r;
        _roleToggleDic.set(role, (*view)->handle<engine::Toggle>());
        (*view)->onValueChanged.add(*this, [this, role](bool on) { onChangeRoleToggle(role, on); });
    }
    if (_resetBtn) _resetBtn->onClick.add(this, &UIObjFilter::onClickResetBtn);
}

void UIObjFilter::initData(IFilter& iFilter, std::function<void()> onResetCallback) {
    init();
    // Must be set before initToggles, which returns at once without it.
    _iFilter = &iFilter;
    _onResetCallback = std::move(onResetCallback);
    initToggles();
}

void UIObjFilter::initToggles() {
    if (!_iFilter) return;
    auto& fm = _iFilter->filterManager();
    // Only toggles that disagree with their flag are flipped; the others are not touched.
    for (auto& [a, h] : _attributeToggleDic)
        if (auto* t = h.tryGet(); t && t->isOn() != fm.AttributeDic.get(a, false)) t->setOn(!t->isOn());
    for (auto& [r, h] : _roleToggleDic)
        if (auto* t = h.tryGet(); t && t->isOn() != fm.RoleDic.get(r, false)) t->setOn(!t->isOn());
}

void UIObjFilter::onChangeAttributeToggle(Attribute attribute, bool change) {
    if (!_iFilter) return;
    // The flag is written before CompleteFilter, because the screen filters by these flags.
    _iFilter->filterManager().SelectAttribute(attribute, change);
    _iFilter->CompleteFilter();
}

void UIObjFilter::onChangeRoleToggle(Role role, bool change) {
    if (!_iFilter) return;
    _iFilter->filterManager().SelectRole(role, change);
    _iFilter->CompleteFilter();
}

void UIObjFilter::SetAttributeRedDots(const engine::Dict<Attribute, bool>& redDotDic) {
    // Attributes missing from the argument keep their dot as it was, and entries without a dot in
    // the layout are skipped.
    for (auto& [a, on] : redDotDic)
        if (auto* h = _attributeRedDotDic.find(a))
            if (auto* dot = h->tryGet()) dot->setActive(on);
}

void UIObjFilter::onClickResetBtn() {
    if (!_iFilter) return;
    // The flags are cleared first, as initToggles copies them to the toggles. The callback runs
    // before CompleteFilter, so whatever it resets is already in place when the list is rebuilt.
    _iFilter->filterManager().Init();
    initToggles();
    if (_onResetCallback) _onResetCallback();
    _iFilter->CompleteFilter();
}
