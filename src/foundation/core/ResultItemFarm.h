#pragma once
#include <functional>
#include <string>

namespace foundation {

/// The part type name ("FarmDressUpWindmill" ...) of a dress-up look by its id, from the farm's tables; set by the
/// farm when it is installed. Empty when the look has no row.
inline std::function<std::string(int dressId)> farmDressTypeOfDressId;

}  // namespace foundation
