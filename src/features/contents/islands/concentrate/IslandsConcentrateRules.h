#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "features/contents/islands/concentrate/ConcentrateHeroData.h"
#include "features/contents/islands/data/ConcentrateTables.h"
#include "foundation/core/BBNumber.h"

namespace features {

/// Why a stage cannot be opened; the first reason found, in this order.
enum class ConcentrateStageBlockReason {
    None = 0,
    AlreadyOpened,
    NotNextStage,
    TarrantStar,
    Equip,
    Reveal,
    PreviousStage,
    Cost
};

/// Why a star cannot be raised; the first reason found, in this order.
enum class ConcentrateStarBlockReason { None = 0, StageNotOpened, MaxLevel, PreviousStar, CostNotConfigured, Cost };

struct ConcentrateStageEligibility {
    bool TarrantStarReady = false, EquipReady = false, RevealReady = false, PreviousStageReady = false,
         CostReady = false;
    ConcentrateStageBlockReason BlockReason = ConcentrateStageBlockReason::None;
    bool CanOpen() const { return BlockReason == ConcentrateStageBlockReason::None; }
};

struct ConcentrateStarEligibility {
    bool StageReady = false, LevelReady = false, PreviousStarReady = false, CostConfigured = false, CostReady = false;
    ConcentrateStarBlockReason BlockReason = ConcentrateStarBlockReason::None;
    bool CanUpgrade() const { return BlockReason == ConcentrateStarBlockReason::None; }
};

/// The island mark's pure rules: what may be opened or raised and why not, how many levels the owned items pay for,
/// how a guard's single level spreads over its stars, how bonus fractions combine, who may take over a swapped
/// ladder, and the mark's texts. It reads no state; callers pass everything in.
class IslandsConcentrateRules {
public:
    /// The maximum of a star whose table maximum is 0 or less.
    static constexpr int DefaultStarMaxLevel = 10;
    /// The maximum a star is compared with: its table maximum, or the default for one of 0 or less.
    static int StarMaxLevel(int tableMaxLevel) { return tableMaxLevel < 1 ? DefaultStarMaxLevel : tableMaxLevel; }
    /// What the mark's lists (a star's effects, its costs) are joined with, in every language.
    static constexpr const char* ListSeparator = "、";

    static int GetTarrantStar(int grade, int awakening) { return grade + std::max(0, awakening); }

    static ConcentrateStageEligibility EvaluateStage(bool opened, bool isNextStage, int star, int requiredStar,
                                                     int equipCount, int requiredEquipCount, int revealLevel,
                                                     int requiredRevealLevel, bool needPreviousMaxed,
                                                     bool previousMaxed, int ownedCost, int requiredCost);
    /// A maximum of 0 or less reports `MaxLevel`: callers pass `DefaultStarMaxLevel` in its place.
    static ConcentrateStarEligibility EvaluateStar(bool stageOpened, int level, int maxLevel, bool needPreviousMaxed,
                                                   bool previousMaxed, bool costConfigured, bool costAffordable);

    /// Each position is its own resource.
    static int GetMaxUpgradeableCount(int level, int maxLevel, const std::vector<int64_t>* owned,
                                      const std::vector<int64_t>* costs);
    /// Positions sharing a resource key add their costs per level.
    static int GetMaxUpgradeableCount(int level, int maxLevel, const std::vector<std::string>* keys,
                                      const std::vector<int64_t>* owned, const std::vector<int64_t>* costs);

    /// A guard's one mark level filled into its stars in order, each up to its maximum (10 when below 1).
    static std::vector<int> UnpackMonsterConcentrateLevels(int level, const std::vector<int>* starMaxLevels);

    /// The product of (1 + b) less one; entries of exactly 0 are skipped, negatives count.
    static float CombineBonuses(const std::vector<float>* bonuses);
    /// The first `collectedLevel` entries, skipping those of 0 or less.
    static float CombineCollectedBonuses(const std::vector<float>* bonuses, int collectedLevel);
    static float CombineConcentrateBonuses(const std::vector<std::vector<float>>* stages);
    static float CombineConcentrateBonusesByStage(const std::map<int, std::vector<float>>* byStage);

    /// The collection's islands bonus belongs to the player's own islands units, never to guards.
    static bool ShouldApplyIslandCollectBonus(bool usesIslandsStats, bool isIslandsGuard) {
        return usesIslandsStats && !isIslandsGuard;
    }
    static int GetConcentrateTotalLevel(const Ref<IslandsConcentrateHeroData>& hero);

    /// Whether a hero meets the star, equipment and reveal needs of every stage it would take over in a swap.
    static bool CanReceiveConcentrateSwapProgress(int currentStageIndex, int incomingStageIndex, int maxStageIndex,
                                                  int star, int equipCount, int revealLevel,
                                                  const std::vector<Ref<HeroConcentrateStageModel>>* stages);

    /// "0.#" of the percent, then "%": 0.2 gives "20%".
    static std::string FormatBonusPercent(float fraction);
    /// An effect's display template with its {0} filled by FormatBonusPercent of the value: empty for an empty
    /// template, and the template as written when it cannot be formatted.
    static std::string FormatBonusTemplate(const std::string& pattern, float value);
    static std::string FormatBonusText(std::string_view key, std::string_view fallback, const BBNumber& fraction);
    static std::string FormatLocalizedText(std::string_view key, std::string_view fallback,
                                           const std::vector<std::string>& args = {});
    static std::string FormatConcentrateHeroTitle(const std::string& heroName, int level);
    static std::string FormatConcentrateSwapConfirmText(int64_t costCash, const std::string& nameA,
                                                        const std::string& nameB, int levelA, int levelB);
    static std::string FormatConcentrateSwapSuccessText();
};

}  // namespace features
