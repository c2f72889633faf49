#pragma once
// What the captain's tables and actions share: the sizes of the tables and the prices.
#include <cmath>

#include "server/Sandbox.h"

namespace sandbox {

constexpr int kEquipmentCount = 6;
constexpr int kPromoteBattleCount = 10;
constexpr int kAwakenStageCount = 8;
constexpr int kTraitTierCount = 5;
constexpr int kTraitMaxLevel = 3;
constexpr int kCaptainMaxGrade = 5;
/// Awakening levels 0 to 4 cost something; 5 is the highest.
constexpr int kCaptainMaxAwaken = 5;
constexpr int kAwakenHeroSoul = 20;
constexpr int kMaxPresets = 3;
constexpr int kPresetCost = 100;
/// The carried effects of the captain's grades 3 to 5 and its awakening: this base plus the grade, plus 6.
constexpr int kCaptainCarryBase = 9100;

struct ReturnGrade {
    int id, cash, bonus;
};
constexpr ReturnGrade kReturnGrades[] = {{0, 0, 1}, {1, 100, 2}, {2, 300, 4}};
/// What a privileged player pays and gets for the paid grades (the privilege table sends the same rows).
constexpr ReturnGrade kPrivilegeReturnGrades[] = {{1, 50, 2}, {2, 150, 4}};

/// The magicite a return from a stage pays before any bonus, as the client counts it: ten per ten stages and a
/// hundred, growing by the multiplier (1.15 for a return, 1.1 for the mine) every hundred of those.
inline BBNumber returnMagiciteBase(int64_t stage, double multiplier) {
    float tenth = static_cast<float>(stage) * 0.1f;
    BBNumber s = BBNumber(10) * BBNumber(std::floor(tenth) + 1);
    float hundredth = static_cast<float>(static_cast<double>(s)) * 0.01f;
    double e = static_cast<double>(BBNumber::Floor(BBNumber(hundredth)));
    return (BBNumber(10) * s + BBNumber(100)) * BBNumber::Pow(BBNumber(multiplier), e);
}

/// The pure souls that promoting from a grade costs: 1 to 4, ten in all, as many as the trials give.
inline int promoteCost(int grade) { return grade; }

/// The seven kinds of colour stone: 1 to 3 basic, the rest exclusive.
constexpr int kColorStoneKinds = 7;
constexpr int kColorRepeatCash = 50;
constexpr int64_t kColorPityCycle = 7 * 86400;

json::object captainTable();
/// The captain's tables, from the set the server sends.
inline const json::object& captainModelSet(Call& call) {
    return call.table("captain").at("captain_model_set").as_object();
}
void addColorTables(json::object& set);
void makeCaptainColors(json::object& account, SampleContext& sample);
/// The variant of an outfit's colour number; 0 when the outfit has no such colour.
int colorVariantId(int skin, int color);
json::object presetRow(int64_t playerId, int presetId);
void makeCaptain(json::object& account, SampleContext& sample);
void refreshCaptainPower(json::object& account);

}  // namespace sandbox
