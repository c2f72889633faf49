#pragma once
#include "engine/core/Dict.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {

/// The role and attribute choice of a list's filter: one flag per role and per element. Flags of one kind combine
/// by "or", the two kinds by "and", and a kind with no flag set lets everything through.
class FilterManager {
public:
    FilterManager() { Init(); }
    engine::Dict<Role, bool> RoleDic;
    engine::Dict<Attribute, bool> AttributeDic;

    void Init() {
        for (auto r : {Role::Tanker, Role::MeleeDealer, Role::RangeDealer, Role::Supporter}) RoleDic.set(r, false);
        for (auto a : {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind})
            AttributeDic.set(a, false);
    }
    void SelectRole(Role role, bool on) { RoleDic.set(role, on); }
    void SelectAttribute(Attribute attribute, bool on) { AttributeDic.set(attribute, on); }
    bool IsRoleEmpty() const { return none(RoleDic); }
    bool IsAttributeEmpty() const { return none(AttributeDic); }
    bool Allows(Attribute attribute, Role role) const {
        return (IsAttributeEmpty() || AttributeDic.get(attribute, false)) &&
               (IsRoleEmpty() || RoleDic.get(role, false));
    }

private:
    template <class D>
    static bool none(const D& flags) {
        for (const auto& [k, on] : flags)
            if (on) return false;
        return true;
    }
};

}  // namespace foundation
