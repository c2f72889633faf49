/*
 * Turns plain numbers and table rows into decisions, level counts, combined bonus fractions and
 * display texts. The two eligibility functions fill every readiness flag first and then pick a
 * single block reason. Lists come in by pointer, and a null one gives zero, an empty list or,
 * where a stage has to be looked up, a refusal. The per-stage bonus functions all end in
 * CombineBonuses, so they share its treatment of zero and negative entries. The localized texts
 * pass through FormatLocalizedText, whose arguments must follow the placeholder order of the text.
 */
#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"

#include <climits>

#include "foundation/core/Locale.h"

namespace features {

using foundation::Locale;

// The flags are worked out independently of the reason, so they stay meaningful on a blocked
// stage. With star 5 of 6 and 1 of 4 equips, both flags are false while the reason names only the
// star.
ConcentrateStageEligibility IslandsConcentrateRules::EvaluateStage(
    bool opened, bool isNextStage, int star, int requiredStar, int equipCount, int requiredEquipCount, int revealLevel,
    int requiredRevealLevel, bool needPreviousMaxed, bool previousMaxed, int ownedCost, int requiredCost) {
    ConcentrateStageEligibility e;
    e.TarrantStarReady = star >= requiredStar;
    e.EquipReady = equipCount >= requiredEquipCount;
    e.RevealReady = revealLevel >= requiredRevealLevel;
    e.PreviousStageReady = !needPreviousMaxed || previousMaxed;
    // A stage without a positive cost is payable whatever is owned.
    e.CostReady = requiredCost <= 0 || ownedCost >= requiredCost;
    using R = ConcentrateStageBlockReason;
    // The order of the tests is the priority of the reasons: an opened stage reports AlreadyOpened
    // even if its needs are no longer met. CanOpen depends on None being reached only when every
    // test passes.
    e.BlockReason = opened                  ? R::AlreadyOpened
                    : !isNextStage          ? R::NotNextStage
                    : !e.TarrantStarReady   ? R::TarrantStar
                    : !e.EquipReady         ? R::Equip
                    : !e.RevealReady        ? R::Reveal
                    : !e.PreviousStageReady ? R::PreviousStage
                    : !e.CostReady          ? R::Cost
                                            : R::None;
    return e;
}

// A star without a configured cost is blocked, even if `costAffordable` is true, whereas
// EvaluateStage treats a cost of zero as free. `previousMaxed` matters only when
// `needPreviousMaxed` is set.
ConcentrateStarEligibility IslandsConcentrateRules::EvaluateStar(bool stageOpened, int level, int maxLevel,
                                                                 bool needPreviousMaxed, bool previousMaxed,
                                                                 bool costConfigured, bool costAffordable) {
    ConcentrateStarEligibility e;
    e.StageReady = stageOpened;
    e.LevelReady = maxLevel > 0 && level < maxLevel;
    e.PreviousStarReady = !needPreviousMaxed || previousMaxed;
    e.CostConfigured = costConfigured;
    e.CostReady = costAffordable;
    using R = ConcentrateStarBlockReason;
    e.BlockReason = !e.StageReady          ? R::StageNotOpened
                    : !e.LevelReady        ? R::MaxLevel
                    : !e.PreviousStarReady ? R::PreviousStar
                    : !e.CostConfigured    ? R::CostNotConfigured
                    : !e.CostReady         ? R::Cost
                                           : R::None;
    return e;
}

int IslandsConcentrateRules::GetMaxUpgradeableCount(int level, int maxLevel, const std::vector<int64_t>* owned,
                                                    const std::vector<int64_t>* costs) {
    if (!owned || !costs || owned->size() != costs->size()) return 0;
    std::vector<std::string> keys;
    // The position serves as the key, so no two entries are merged in the keyed overload.
    for (size_t i = 0; i < owned->size(); ++i) keys.push_back(std::to_string(i));
    return GetMaxUpgradeableCount(level, maxLevel, &keys, owned, costs);
}

// The scarcest resource sets the count, capped by the levels left. With keys a, a, b, costs 2, 3,
// 4 and owned 20, 18, 9, a level takes 5 of a and 4 of b; 18 / 5 gives 3 and 9 / 4 gives 2, so the
// answer is 2 if at least two levels remain.
int IslandsConcentrateRules::GetMaxUpgradeableCount(int level, int maxLevel, const std::vector<std::string>* keys,
                                                    const std::vector<int64_t>* owned,
                                                    const std::vector<int64_t>* costs) {
    if (level >= maxLevel || !keys || !owned || !costs || keys->empty() || keys->size() != owned->size() ||
        keys->size() != costs->size())
        return 0;
    std::map<std::string, int64_t> totalCost, leastOwned;
    for (size_t i = 0; i < keys->size(); ++i) {
        // Lines without a positive cost limit nothing, and leaving them out keeps zero from
        // becoming a divisor below.
        if ((*costs)[i] <= 0) continue;
        const auto& key = (*keys)[i];
        totalCost[key] += (*costs)[i];
        // Positions with the same key describe one stock, so their owned amounts are not added up;
        // if they differ, the smallest counts.
        int64_t have = std::max<int64_t>(0, (*owned)[i]);
        auto it = leastOwned.find(key);
        if (it == leastOwned.end())
            leastOwned[key] = have;
        else
            it->second = std::min(it->second, have);
    }
    // With no positive cost at all the answer is 0, not the number of levels left.
    if (totalCost.empty()) return 0;
    int64_t count = static_cast<int64_t>(maxLevel) - level;
    for (auto& [key, cost] : totalCost) count = std::min(count, leastOwned[key] / cost);
    return static_cast<int>(std::max<int64_t>(0, count));
}

// Level 23 over maxima 10, 0, 5 gives 10, 10, 3, the 0 being read as the default of 10. Levels
// beyond the sum of the maxima are dropped: 30 gives 10, 10, 5.
std::vector<int> IslandsConcentrateRules::UnpackMonsterConcentrateLevels(int level,
                                                                         const std::vector<int>* starMaxLevels) {
    if (!starMaxLevels || starMaxLevels->empty()) return {};
    std::vector<int> levels(starMaxLevels->size(), 0);
    int remaining = std::max(0, level);
    for (size_t i = 0; i < levels.size() && remaining > 0; ++i) {
        int cap = StarMaxLevel((*starMaxLevels)[i]);
        levels[i] = std::min(remaining, cap);
        remaining -= levels[i];
    }
    return levels;
}

// Bonuses of 0.1 and 0.2 give 1.1 * 1.2 - 1 = 0.32. An entry of -1 makes the product zero, so the
// result is -1 whatever the others are.
float IslandsConcentrateRules::CombineBonuses(const std::vector<float>* bonuses) {
    if (!bonuses || bonuses->empty()) return 0.f;
    float product = 1.f;
    for (float b : *bonuses)
        if (b != 0.f) product *= 1.f + b;
    return product - 1.f;
}

float IslandsConcentrateRules::CombineCollectedBonuses(const std::vector<float>* bonuses, int collectedLevel) {
    // A level of 0 or less has to leave here, because a negative one would turn into a huge count
    // in the cast below.
    if (!bonuses || collectedLevel <= 0 || bonuses->empty()) return 0.f;
    float product = 1.f;
    size_t count = std::min(bonuses->size(), static_cast<size_t>(collectedLevel));
    for (size_t i = 0; i < count; ++i)
        if ((*bonuses)[i] > 0.f) product *= 1.f + (*bonuses)[i];
    return product - 1.f;
}

// Each stage is combined first and the stage results are then combined the same way: {0.1, 0.2}
// and {0.5} give 0.32 and 0.5, then 1.32 * 1.5 - 1 = 0.98. An empty stage yields 0 and changes
// nothing.
float IslandsConcentrateRules::CombineConcentrateBonuses(const std::vector<std::vector<float>>* stages) {
    if (!stages || stages->empty()) return 0.f;
    std::vector<float> combined;
    for (auto& stage : *stages) combined.push_back(CombineBonuses(&stage));
    return CombineBonuses(&combined);
}

// The keys only group the bonuses and set the order of the stages; their values do not enter the
// result.
float IslandsConcentrateRules::CombineConcentrateBonusesByStage(const std::map<int, std::vector<float>>* byStage) {
    if (!byStage || byStage->empty()) return 0.f;
    std::vector<std::vector<float>> stages;
    for (auto& [key, list] : *byStage) stages.push_back(list);
    return CombineConcentrateBonuses(&stages);
}

int IslandsConcentrateRules::GetConcentrateTotalLevel(const Ref<IslandsConcentrateHeroData>& hero) {
    if (!hero) return 0;
    int total = 0;
    // Null entries and levels of 0 or less add nothing, so a negative level cannot lower the
    // total.
    for (auto& star : hero->star_progress)
        if (star && star->level > 0) total += star->level;
    return total;
}

// Only the stages the hero would gain are checked: going from 2 to 4 tests 3 and 4. An incoming
// ladder that is no higher passes without any test, but the ceiling applies first in every case.
// Item costs and the previous-stage rule play no part.
bool IslandsConcentrateRules::CanReceiveConcentrateSwapProgress(
    int currentStageIndex, int incomingStageIndex, int maxStageIndex, int star, int equipCount, int revealLevel,
    const std::vector<Ref<HeroConcentrateStageModel>>* stages) {
    int incoming = std::max(0, incomingStageIndex);
    if (incoming > maxStageIndex) return false;
    int current = std::max(0, currentStageIndex);
    if (current >= incoming) return true;
    if (!stages) return false;
    for (int index = current + 1; index <= incoming; ++index) {
        Ref<HeroConcentrateStageModel> row;
        for (auto& s : *stages)
            if (s && s->StageIndex() == index) {
                row = s;
                break;
            }
        // A gap in the table refuses the swap, since the needs of that stage cannot be checked.
        if (!row) return false;
        if (star < row->unlock_tarrant_star || equipCount < row->unlock_equip_count ||
            revealLevel < row->unlock_find_effect)
            return false;
    }
    return true;
}

std::string IslandsConcentrateRules::FormatBonusPercent(float fraction) {
    return bbtext::trimmed(static_cast<double>(fraction * 100.f), 1, false, 7) + "%";
}

std::string IslandsConcentrateRules::FormatBonusTemplate(const std::string& pattern, float value) {
    if (pattern.empty()) return "";
    // The value is inserted with its percent sign, so a template must not add another after {0}.
    return Locale::tryFormat(pattern, {FormatBonusPercent(value)}).value_or(pattern);
}

std::string IslandsConcentrateRules::FormatLocalizedText(std::string_view key, std::string_view fallback,
                                                         const std::vector<std::string>& args) {
    std::string text = Locale::get(key, fallback);
    // Without arguments the text skips formatting, so any braces in it stay as they are.
    return args.empty() ? text : Locale::format(text, args);
}

std::string IslandsConcentrateRules::FormatBonusText(std::string_view key, std::string_view fallback,
                                                     const BBNumber& fraction) {
    // The percent sign follows the whole localized text, not the number, so the text has to end
    // with its placeholder. A fraction of 0.2 is passed in as 20.
    return FormatLocalizedText(key, fallback, {(fraction * BBNumber(100)).toSimpleString(0, 2)}) + "%";
}

std::string IslandsConcentrateRules::FormatConcentrateHeroTitle(const std::string& heroName, int level) {
    return FormatLocalizedText("ISLANDS.CONCENTRATE_HERO_TITLE",
                               "碧屿印记<size=20>{0}</size><size=18>印记Lv.{1}</size>",
                               {heroName, std::to_string(std::max(0, level))});
}

// The text announces {3} as the level {1} will have once the swap is done, and {4} likewise for
// {2}. `levelA` and `levelB` are therefore the levels after the exchange, inserted unchanged. A
// negative cost is shown as 0.
std::string IslandsConcentrateRules::FormatConcentrateSwapConfirmText(int64_t costCash, const std::string& nameA,
                                                                      const std::string& nameB, int levelA,
                                                                      int levelB) {
    return FormatLocalizedText(
        "ISLANDS.CONCENTRATE_SWAP_CONFIRM",
        "是否消耗钻石{0}将  {1}  和  {2}  "
        "的碧屿印记相互置换？确认后两位Tarrant的碧屿印记等级与收集效果均互相置换。确认后，{1}的碧屿印记将变为【{3}"
        "】级、{2}的碧屿印记将变为【{4}】级。",
        {BBNumber(static_cast<double>(std::max<int64_t>(0, costCash))).toSimpleString(0, 2), nameA, nameB,
         std::to_string(levelA), std::to_string(levelB)});
}

std::string IslandsConcentrateRules::FormatConcentrateSwapSuccessText() {
    return FormatLocalizedText("ISLANDS.CONCENTRATE_SWAP_SUCCESS", "碧屿印记置换成功");
}

}  // namespace features
