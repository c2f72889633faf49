#pragma once
#include <array>

namespace sandbox {

/// A sample hero's unit name, which picks its way of fighting, and its grade effects at grades 3, 4 and 5.
struct HeroKitRow {
    const char* name;
    std::array<const char*, 3> gradeEffects;
};

/// The row of a hero id (1 to the number of sample heroes).
const HeroKitRow& heroKitRow(int heroId);
constexpr int kKitHeroCount = 58;

}  // namespace sandbox
