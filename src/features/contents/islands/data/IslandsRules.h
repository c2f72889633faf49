#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/data/BattleParse.h"
#include "features/contents/islands/data/IslandsBeans.h"

namespace features {

/// The three guard status texts; anything else reads as "none".
class IslandsNpcStatusRules {
public:
    static constexpr const char* None = "none";
    static constexpr const char* InProgress = "in_progress";
    static constexpr const char* Occupied = "occupied";
    static std::string Normalize(std::string_view status);
};

/// Health ratios, the guards' combined health and the persistent health a battle leaves behind. Every ratio is a
/// single float in [0, 1]; a negative ratio on a unit record means "not set", that is full health.
class IslandsBattleHpRules {
public:
    static std::optional<float> TryGetRatio(double hp, double maxHp);
    static bool IsDeadRatio(float ratio) { return ratio <= 0; }
    static bool IsPreBattleDead(float remainHpRatio) { return remainHpRatio >= 0 && IsDeadRatio(remainHpRatio); }
    /// The first index at or after the start whose ratio is not dead before the battle; −1 when none.
    static int FindNextAliveIndex(const std::vector<float>* ratios, int startIndex);
    /// The hero's stored ratio (clamped) when the map holds it; otherwise none, which callers read as full (1).
    static std::optional<float> TryGetHeroRatioOrFull(const std::map<int, float>* ratios, int heroId);
    static std::map<int, float> BuildRatioMap(const std::vector<IslandsBattleHpEntry>& entries);
    static std::optional<float> TryGetTotalRatio(const std::vector<IslandsBattleHpEntry>& entries) {
        return TryGetIslandNpcTotalRatio(nullptr, entries);
    }
    /// Guards without an entry count as unhurt guards of the entries' average size.
    static std::optional<float> TryGetIslandNpcTotalRatio(const std::vector<int>* allHeroIds,
                                                          const std::vector<IslandsBattleHpEntry>& entries);
    struct PersistentHp {
        int64_t hp = 0, maxHpBase = 0;
    };
    /// The hero keeps its own base maximum and takes over only the battle's ratio.
    static std::optional<PersistentHp> TryResolvePersistentHp(double battleHp, double battleMaxHp,
                                                              int64_t knownMaxHpBase);
    /// Rounds halves away from zero; non-finite or non-positive values give 0, the top saturates.
    static int64_t ToHpLong(double value);
    /// One reported health entry: an object with hero id and health, or a bare ratio.
    static std::optional<IslandsBattleHpEntry> TryParseNpcHpEntry(const engine::Json& token);
};

struct IslandsBattleRoundOutcome {
    bool attacker_wins = false;
    bool counts_as_kill = false;
};

class IslandsBattleRoundRules {
public:
    /// A time-out ends the round with a winner: the attacker only with a strictly greater ratio.
    static IslandsBattleRoundOutcome ResolveTimeout(float attackerHpRatio, float defenderHpRatio) {
        return {attackerHpRatio > defenderHpRatio, true};
    }
};

/// The four battle speeds, x1 to x12.
class IslandsBattleSpeedRules {
public:
    static int NormalizeMode(int mode) { return mode >= 0 && mode <= 3 ? mode : 0; }
    static int NextMode(int mode) { return (NormalizeMode(mode) + 1) % 4; }
    static float GetTimeScale(int mode);
    static std::string GetLabel(int mode);
};

struct IslandsBattlePartiesPayload {
    std::vector<Ref<IslandsBattleLogHero>> attacker, defender;
};

/// The per-hero statistics of one attack and the JSON the attack end reports.
class IslandsBattleHeroPayload {
public:
    using Stats = std::map<int, Ref<IslandsBattleLogHero>>;
    static void RecordKill(Stats* battleStats, int heroId);
    /// One record per snapshot with a hero: the battle's own entry when it has one, else the snapshot's health with
    /// zero statistics.
    static std::vector<Ref<IslandsBattleLogHero>> CompleteParty(const std::vector<Ref<IslandsBattleLogHero>>& snapshots,
                                                                const Stats& battleStats);
    static IslandsBattlePartiesPayload CompleteParties(const std::vector<Ref<IslandsBattleLogHero>>& attackerSnapshots,
                                                       const Stats& attackerStats,
                                                       const std::vector<Ref<IslandsBattleLogHero>>& defenderSnapshots,
                                                       const Stats& defenderStats);
    static std::string MakeJson(const std::vector<Ref<IslandsBattleLogHero>>& heroes);
};

/// Whether the season is open for the world map's islands marker.
class IslandsWorldmapEntryRules {
public:
    static bool IsSeasonOpen(int seasonId, const std::string& state) { return seasonId >= 1 && state == "running"; }
};

ENUM(IslandsRosterSlotState, int, Empty = 0, Have = 1, Locked = 2)
ENUM(IslandsRosterView, int, Set = 0, Get = 1)
ENUM(IslandsMedicineMode, int, None = 0, Heal = 1, Undying = 2)
ENUM(IslandsMedicineValidation, int, Allowed = 0, ModeNotSelected = 1, HeroStateMissing = 2, HpHealthy = 3,
     NotDying = 4, ItemNotEnough = 5)

/// The season roster's pure rules: places, selection, the health bar, medicine and the pickers' orderings.
class IslandsRosterRules {
public:
    static constexpr int MaxSlotCount = 18;
    static constexpr std::array<int, 3> RecommendedHeroIds{72, 75, 76};

    static int ClampSlotCount(int rosterSlotCount) { return std::clamp(rosterSlotCount, 0, MaxSlotCount); }
    static IslandsRosterSlotState ResolveSlotState(int slot, int rosterSlotCount, int heroId);
    static bool IsFull(const std::vector<int>* heroIds, int rosterSlotCount);
    /// Full as above, or, for a player who owns fewer heroes that may join than there are places, once every such
    /// hero is placed; a player with none to place has nothing left to fill.
    static bool IsFullOfEligible(const std::vector<int>* heroIds, int rosterSlotCount,
                                 const std::vector<int>& eligibleHeroIds);
    static bool CanSelectHero(const std::vector<int>* selectedHeroIds, int currentSlot, int rosterSlotCount, int heroId,
                              bool isBanned);
    static IslandsRosterView ResolveView(bool rosterConfirmed, bool isSelectableFull) {
        return rosterConfirmed && isSelectableFull ? IslandsRosterView::Get : IslandsRosterView::Set;
    }
    static bool IsRecommendedHero(int heroId);
    static std::string MakeHeroIds(const std::vector<int>& heroIds);
    static std::string MakeHeroesJson(const std::vector<IslandsRosterHeroHp>& heroes);
    static float GetHpRatio(int64_t hp, int64_t maxHp);
    /// 0 from 60 % up, 1 from 30 %, else 2.
    static int GetHpColorIndex(int64_t hp, int64_t maxHp);
    static bool ShouldShowHp(bool hasHeroState, bool showFullHpWithoutState) {
        return hasHeroState || showFullHpWithoutState;
    }
    static int GetAttributeStyleIndex(int attributeValue);

    template <class T>
    static std::vector<T> SortSelectedLast(const std::vector<T>& source,
                                           const std::function<bool(const T&)>& isSelected) {
        if (!isSelected) return source;
        std::vector<T> out;
        for (auto& s : source)
            if (!isSelected(s)) out.push_back(s);
        for (auto& s : source)
            if (isSelected(s)) out.push_back(s);
        return out;
    }
    template <class T>
    static std::vector<T> MoveRecommendedAvailableToFront(const std::vector<T>& source,
                                                          const std::function<int(const T&)>& getHeroId,
                                                          const std::function<bool(const T&)>& canMoveToFront) {
        std::vector<T> list = source;
        if (!getHeroId || !canMoveToFront) return list;
        std::vector<T> front, rest;
        for (auto& s : list) (canMoveToFront(s) && IsRecommendedHero(getHeroId(s)) ? front : rest).push_back(s);
        stableSort(front, [&](const T& a, const T& b) { return rankOf(getHeroId(a)) < rankOf(getHeroId(b)); });
        front.insert(front.end(), rest.begin(), rest.end());
        return front;
    }

    static int64_t GetHealCap(int64_t maxHpBase) { return std::max<int64_t>(0, maxHpBase); }
    static IslandsMedicineMode ToggleMedicineMode(IslandsMedicineMode current, IslandsMedicineMode clicked) {
        return clicked == current ? IslandsMedicineMode::None : clicked;
    }
    static IslandsMedicineValidation ValidateMedicine(IslandsMedicineMode mode, int64_t hp, int64_t hpCap, bool isDying,
                                                      int itemCount);
    static int GetFreeHealCountActiveIndex(int remain) { return remain > 0 ? 1 : 0; }

private:
    static int rankOf(int heroId);
};

/// The shop's display order and purchase gate.
class IslandsShopRules {
public:
    static constexpr const char* SeasonClearIslands = "SeasonClearIslands";
    static std::vector<Ref<IslandsShopModel>> OrderForDisplay(const std::vector<Ref<IslandsShopModel>>& rows);
    static bool IsPurchaseUnlocked(const IslandsShopModel* row, int maxClearedSmallId);
};

/// Finding the kind (1 to 3) of meteor stone lines that arrive without it.
class IslandsRewardRules {
public:
    using Lines = std::vector<foundation::ResultItemRef>;
    static int ParsePositiveInt(const engine::Json& value);
    static int InferMeteorStoneRewardId(const engine::Json& state);
    static int ReadMeteorStoneRewardId(const engine::Json& row);
    static std::vector<int> ReadMeteorStoneRewardIds(const engine::Json& rows);
    static bool IsMissingMeteorStoneId(const foundation::ResultItem* line);
    static void FillMissingMeteorStoneRewardId(Lines* lines, int id);
    static void FillMissingMeteorStoneRewardIds(Lines* lines, const std::vector<int>* ids);
    static void FillMissingMeteorStoneRewardIdsFromResultRows(Lines* lines, const engine::Json& rows);
};

}  // namespace features
