#pragma once
#include <functional>
#include <string>

namespace foundation {

/// The part type name ("FarmDressUpWindmill" ...) of a dress-up look by its id, from the farm's tables; set by the
/// farm when it is installed. Empty when the look has no row.
inline std::function<std::string(int dressId)> farmDressTypeOfDressId;

/// A seed's id is its crop type, two digits of quality and two of growth stage ("30205": crop 3, quality 2, stage 5).
inline int farmSeedType(int seedId) { return seedId / 10000; }
inline int farmSeedQuality(int seedId) { return seedId % 10000 / 100; }

}  // namespace foundation
