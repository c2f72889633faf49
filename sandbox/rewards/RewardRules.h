#pragma once
// What the recruitment and box actions share with their tables: banner ids, prices and the hero pools.
#include <string>
#include <vector>

#include "heroes/HeroRules.h"

namespace sandbox {

constexpr int kStandardBanner = 1, kSecondBanner = 2, kPickUpBanner = 3;
constexpr int kBasePool = 1, kPickUpPool = 3;
constexpr int kOnePrice = 300, kMultiPrice = 2700;
constexpr int kPickUpMileageMax = 100, kStandardMileageMax = 150;
/// Recruitable heroes (the guild, arena, collaboration and inactive heroes are not).
bool isRecruitable(int heroId);
int baseGradeOf(int heroId);
/// Souls a hero already owned turns into.
int duplicateSouls(int baseGrade);
std::vector<int> poolOf(int poolId);
const json::object* bannerRow(Call& call, int64_t bannerId);
/// The published odds of a banner, key to value.
std::vector<std::pair<std::string, double>> oddsOf(const json::object& banner);
/// Gives what `count` units of a choose-one box hold for the chosen entry, as opening them from the storehouse
/// does; refuses an entry the box does not hold.
void grantPicked(Call& call, const std::string& target, int64_t box, int64_t pickId, int64_t count);
/// Adds `count` units (negative takes them) of a choose-one box to the storehouse, where the player opens them later;
/// it writes no reward line.
void storePickBox(Call& call, const std::string& target, int64_t box, int64_t count);

}  // namespace sandbox
