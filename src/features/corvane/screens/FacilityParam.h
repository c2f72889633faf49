#pragma once
#include "features/corvane/data/FacilityTables.h"
#include "foundation/ui/UIParam.h"

namespace features {

/// The parameter a room's screen, popups and research rows open with: the room, under one key.
inline constexpr const char* FACILITY_TYPE_KEY = "facility_type";

inline ParamRef facilityParam(FacilityType type) {
    auto p = makeParam();
    p->set(FACILITY_TYPE_KEY, type);
    return p;
}

/// The room a screen was opened for, or `absent` when the parameter names none.
inline FacilityType facilityOfParam(const UIParam& param, FacilityType absent = FacilityType::NONE) {
    return param.getOr<FacilityType>(FACILITY_TYPE_KEY, absent);
}

inline FacilityType facilityOfParam(const ParamRef& param, FacilityType absent = FacilityType::NONE) {
    return param ? facilityOfParam(*param, absent) : absent;
}

}  // namespace features
