/*
 * Holds the islands season as one set of static tables and static player state that screens and
 * battle code share. Table loading fills the first group; the Apply functions turn JSON replies
 * into records for the second, and the getters hand those records out. An attack adds a
 * short-lived third group of queues, health ratios, token and extra bans, which lasts until the
 * battle queues are cleared. Tables should be loaded before replies are applied, since many
 * lookups join a reply's ids to table rows. Nothing here takes a lock, so calls that change the
 * data must not overlap with others.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/data/BattleEnums.h"
#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/data/ConcentrateTables.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

// Forward declarations are enough because this header uses these types through pointers and shared
// handles alone. A source file that reads their fields has to include the full definitions itself.
struct HeroModel;
class Hero;
struct CombatUnitInfo;
class CombatUnit;
using UnitInfoRef = std::shared_ptr<CombatUnitInfo>;

/// Everything the client knows of the islands season: the islands tables, which stay until the next table load, and
/// the player's islands state, which the islands replies fill and an account switch forgets. It has no instances.
/// Records handed out are the held ones; a reply that replaces one leaves a holder with the old record.
class IslandsDataSet {
public:
    using Lines = std::vector<foundation::ResultItemRef>;

    // ----- tables and the whole -----
    static void InitModel(const engine::Json& json);
    // Expects the set that holds the tables itself; InitModel has already looked inside the
    // wrapper object when it calls this.
    static void ApplyConcentrateModels(const engine::Json& modelSet);

    // ----- island mark tables -----
    static Ref<HeroConcentrateTypeModel> GetConcentrateTypeModel(int typeId);
    // Returned by value, so the caller may sort or trim the list without disturbing the tables.
    // The records in it are still shared handles and should be treated as read-only.
    static std::vector<Ref<HeroConcentrateTypeModel>> GetConcentrateTypeList();
    static int GetConcentrateStageIndex(int stageId);
    static int GetConcentrateTypeFromStageId(int stageId);
    static int MakeConcentrateStageId(int typeId, int stageIndex);
    static int GetNextConcentrateStageId(int typeId, int openedStageId);
    static Ref<HeroConcentrateStageModel> GetConcentrateStageModel(int typeId, int stageIndex);
    // Both overloads take plain ints: one argument is a stage id, two are a type and an index
    // within it. Passing an index alone compiles and looks up the wrong thing.
    static Ref<HeroConcentrateStageModel> GetConcentrateStageModel(int stageId);
    static std::vector<Ref<HeroConcentrateStageModel>> GetConcentrateStageList();
    static Ref<HeroConcentrateStarModel> GetConcentrateStarModel(int starId);
    static std::vector<Ref<HeroConcentrateStarModel>> GetConcentrateStars(int typeId, int stage);
    static std::vector<Ref<HeroConcentrateStarModel>> GetConcentrateStarsOrdered(int typeId);
    // The lines were merged by item when the tables were loaded, so an item of one type appears
    // once per id.
    static const std::vector<Ref<HeroConcentrateStarItemModel>>& GetConcentrateStarCost(int levelUpId);
    static const std::vector<Ref<HeroConcentrateCollectModel>>& GetConcentrateCollectModelList() {
        return _concentrateCollectModelList;
    }
    static int GetMaxConcentrateStageIndex(int typeId, int heroStageId);
    // Keep the result in a local while reading several fields: when no constants are held, each
    // call makes another empty record.
    static Ref<IslandsConstModel> GetConstModel();
    // Sorted by order_no, so a position in this list is not an island id; GetPveStage finds a
    // stage by its id.
    static const std::vector<Ref<IslandsPveStageModel>>& PveStageList() { return _pveStageList; }
    static Ref<IslandsPveStageModel> GetPveStage(int smallIslandsId);
    static Ref<IslandsPveStageEquipmentModel> GetPveStageEquipment(int smallIslandsId);
    static Ref<IslandsPveCaptainModel> GetPveCaptain(int smallIslandsId);
    static Ref<IslandsPveStageRewardModel> GetPveStageReward(int smallIslandsId);
    static const std::vector<Ref<IslandsPveStageRewardContentModel>>& GetStageRewardContentList(int groupId);
    // Sorted by min_layer, lowest first. The list survives a load that brings no table object,
    // unlike the stage list.
    static const std::vector<Ref<IslandsPveStageRetreat>>& PveStageRetreatList() { return _pveStageRetreatList; }
    static const std::vector<Ref<IslandsShopModel>>& ShopList() { return _shopList; }
    static Ref<PlayerIslandsWallet> Wallet();
    static Ref<IslandsSeason> Season();
    // The record type is written with its full namespace because inside this class the plain name
    // means this function. The same holds for the attack record, the pass and the hero records.
    static Ref<::features::PlayerIslands> PlayerIslands();
    // Null until a reply has brought an attack record, and again after a session clear. The
    // accessors just above give an empty record in that case, this one does not.
    static Ref<::features::PlayerIslandsAtk> PlayerIslandsAtk() { return _playerIslandsAtk; }
    // A reference to the live queue, not a copy: ClearBattleQueues empties it under a holder, so
    // copy it if it must outlast the battle.
    static const std::vector<UnitInfoRef>& BattleAttackerQueue() { return _battleAttackerQueue; }
    static const std::vector<UnitInfoRef>& BattleDefenderQueue() { return _battleDefenderQueue; }
    static void ClearPlayerSessionData();
    static void ClearBattleQueues();

    // Screen-reopen flags: raised by a popup that hides itself for a detour, lowered by whichever screen closes first.
    static inline bool PendingReopenPartyEditIsland = false;
    static inline bool PendingReopenBattleInfoIsland = false;
    // Belongs to the battle info flag above. The session clear resets both together, with 0 for no
    // island.
    static inline int PendingReopenBattleInfoIslandId = 0;
    static inline bool PendingReopenConcentrateSelect = false;

    // ----- page flow -----
    static void ApplyPageData(const engine::Json& payload);
    static void ApplyWorldmapPageData(const engine::Json& payload);
    /// The season a page, map or pass reply carries replaces the one held; a reply without one keeps it.
    static void ApplySeasonOf(const engine::Json& payload);
    static void ApplyPartyUnlockAndStatus(const engine::Json& payload);
    // One half of a handshake: whoever loads the map early raises the flag, and the screen that
    // would load it asks TryConsumeMapPrefetch first.
    static void MarkMapPrefetched() { _mapPrefetched = true; }
    static bool TryConsumeMapPrefetch();

    // ----- season map and islands -----
    static void ApplyMap(const engine::Json& payload);
    static void MergePlayerIslands(const engine::Json& json);
    static void ApplyMapToIslandList();
    static void SyncStationListFromMap();
    static IslandsStatus ResolveIslandStatus(const IslandsMapModel& row, int ownPlayerId);
    // The optional result separates text that gives no list at all from a list that is merely
    // empty. A second overload further down takes a JSON token in place of text.
    static std::optional<std::vector<int>> ParseHeroIdList(const std::optional<std::string>& text);
    static bool ApplyIslandInfo(const engine::Json& payload);
    static void ApplyIslandNpcHp(IslandsInfo* island, const engine::Json& hpList, const std::vector<int>& allHeroIds);
    static void ApplyIslandNpcHp(IslandsInfo* island, const std::vector<IslandsBattleHpEntry>& entries,
                                 const std::vector<int>& allHeroIds);
    static void ApplyPageFromConfig();
    // Another name for ApplyPageFromConfig; a change to that function changes both.
    static void ApplyPageMock() { ApplyPageFromConfig(); }
    static std::shared_ptr<IslandsInfo> MakeIslandFromStage(const IslandsPveStageModel& stage);
    // These are the islands prepared for display, kept apart from the map rows that
    // GetIslandsMapList returns. A session clear empties both.
    static const std::vector<std::shared_ptr<IslandsInfo>>& IslandList() { return _islandList; }
    static std::shared_ptr<IslandsInfo> GetIsland(int islandId);
    static void SelectIsland(int islandId);
    // 0 stands for no selection, at the start and after a session clear. GetSelectedIsland looks
    // this id up on each call, so it follows a rebuilt island list and does not hold on to an old
    // record.
    static inline int SelectedIslandId = 0;
    static const std::vector<Ref<IslandsMapModel>>& GetIslandsMapList() { return _islandsMapList; }
    // An empty result must not be read as 0: for the battle queue a ratio of exactly 0 means dead,
    // while a missing one means full health.
    static std::optional<float> TryGetGuardHpRatio(int islandId, int heroId);
    static float GetIslandNpcHpRatio(const IslandsInfo* island);
    static BBNumber GetPveStageHoldBonus(foundation::StatType statType);
    static bool IsPveStageDefeated(int smallIslandsId);
    static void ApplyPlayerIslandsAtk(const engine::Json& json);
    static void ApplyConcentrateCollectAtk(const engine::Json& json);

    // ----- layers and difficulty -----
    static int GetPlayableTopLayer();
    static int GetIslandDifficulty(int smallIslandsId);
    static int GetStageUnlockDifficulty(int smallIslandsId);
    static bool HasIslandDifficultyData();
    static int MaxIslandDifficulty();
    // Reports at least one level even when the tables give none, so a screen always has a level to
    // draw: 0 becomes 1, and 4 stays 4.
    static int ConfiguredDifficultyLevelCount() { return std::max(1, MaxIslandDifficulty()); }
    // -1 is the value before any choice and after a session clear, so it must not be used directly
    // as an index.
    static inline int SelectedStageDifficulty = -1;
    static int ResolveCurrentDifficultyIndex();
    static int GetPveStageRetreatIndex(int smallIslandsId);
    static int GetPveStageRollBackLayer(int smallIslandsId);
    static int GetStageBattleCap(const IslandsPveStageModel* stage, bool isTeamBattle);
    static int GetUnlockedTeamBattleCount();
    static int GetUnlockedHeroBattleCount();
    // The cap is passed in as a function of one stage row, so the caller decides which of the
    // row's limits is read and the search itself need not know.
    static int GetUnlockLayerByCap(int slot, const std::function<int(const IslandsPveStageModel&)>& cap);
    static int GetTeamBattleUnlockLayer(int slot);
    static int GetHeroBattleUnlockLayer(int slot);
    // Goes in two steps, from the slot to the layer that unlocks it and from that layer to its
    // difficulty. A change to either lookup shows up here at once.
    static int GetTeamBattleUnlockDifficulty(int slot) {
        return GetStageUnlockDifficulty(GetTeamBattleUnlockLayer(slot));
    }
    static int GetHeroBattleUnlockDifficulty(int slot) {
        return GetStageUnlockDifficulty(GetHeroBattleUnlockLayer(slot));
    }
    // The server's count is stored unchecked, so the lower limit is applied here; a stored 0 still
    // leaves one usable party. Read the count through this function and not from the field.
    static int PartyUnlockCount() { return std::max(1, _partyUnlockCount); }
    static int GetMaxTeamBattleCount();
    // Same value as GetMaxTeamBattleCount, under a second name.
    static int MaxTeamBattleCap() { return GetMaxTeamBattleCount(); }
    static int MaxHeroBattleSlotCount();
    static int RosterSelectableCount();
    static std::string GetDifficultyName(int level);
    static std::string GetDifficultyLockDesc(int level, const std::string& fallback);
    static std::string GetIslandLockDesc(int smallIslandsId, const std::string& fallback);

    // ----- stations and income -----
    static const std::vector<Ref<PlayerIslandsStation>>& StationList() { return _stationList; }
    static int GetStationSmallIslandsIdBySlot(int partySlot);
    static int GetStationPartySlot(int smallIslandsId);
    // The page reply passes its station array on without checking it, so a missing array has to be
    // handled inside.
    static void ApplyStationList(const engine::Json& array);
    /// `sentSmallIslandsId` is the island the withdrawal named, whose map row is cleared with the list.
    static void ApplyWithdraw(const engine::Json& payload, int sentSmallIslandsId = 0);
    static void RemoveStation(int partySlot, int smallIslandsId);
    static void TransferStation(int partySlot, int smallIslandsId);
    static void ClearAllStationsLocal();

    // ----- roster and hero health -----
    static const std::vector<Ref<IslandsRosterSlot>>& RosterList() { return _rosterList; }
    static int RosterSlotCount();
    static bool IsRosterConfirmed();
    static int GetRosterResetMaxCount();
    static int GetRosterResetRemainCount();
    static std::vector<int> GetRosterSelectableHeroIds();
    static bool IsRosterSelectableFull();
    static int GetRosterHeroId(int slot);
    static bool IsRosterHero(int heroId);
    static std::vector<Ref<Hero>> GetRosterPickerHeroes(bool excludeBanned);
    /// The owned heroes that may join the roster this season.
    static std::vector<int> GetRosterEligibleHeroIds();
    // The reference is to the held list itself. After a page reply with a hero array it shows the
    // new rows, so element references and iterators from before that reply are no longer valid.
    static const std::vector<Ref<::features::PlayerIslandsHero>>& PlayerIslandsHeroList() {
        return _playerIslandsHeroList;
    }
    static Ref<::features::PlayerIslandsHero> GetPlayerIslandsHero(int heroId);
    static bool IsPlayerHeroDying(int heroId);
    static std::string MakeRosterConfirmHeroesJson(const std::vector<int>& heroIds);
    static void ApplyRosterResponse(const engine::Json& json);
    static void ApplyRosterResetResponse(const engine::Json& json);
    static void ClearRosterLocal();
    static void ApplyResetHeroLimit(const engine::Json& json);
    static bool UpsertPlayerIslandsHero(const engine::Json& heroObj, int expectedHeroId);
    // An empty result means no usable number, which lets a caller keep its old value where a
    // default of 0 would overwrite it.
    static std::optional<int> TryGetJsonInt(const engine::Json& json, std::string_view key);

    // ----- party slots and bans -----
    static void EnsurePartySlotShells();
    static std::shared_ptr<IslandsPartySlot> GetPartySlot(int slot);
    static std::vector<int> GetPartySlotHeroIds(int slot);
    static void SetPartySlotHeroIds(int slot, const std::vector<int>& heroIds);
    static bool IsHeroInOtherPartySlot(int heroId, int editingSlot);
    static bool CanSetIslandsPartyHero(int heroId, int editingSlot);
    // Starts at 1 and returns to 1 on a session clear, since slots count from 1. The battle slot
    // field, by contrast, starts at 0.
    static inline int EditingPartySlot = 1;
    static int ClampPartySlot(int slot);
    static int GetBattlePartySlot();
    static void SetBattlePartySlot(int slot);
    static int LoadBattlePartySlot();
    static std::string GetBattlePartySlotSaveKey();
    static constexpr const char* BATTLE_PARTY_SLOT_SAVE_KEY = "islands_battle_party_slot";
    static void TryApplyBattlePartySlotFromJson(const engine::Json& json);
    static int CurrentBattleAttackSlot();
    static int LastAttackSlot();
    static void EnsureIslandsParty();
    static void SyncIslandsBattlePartyFromSlot(int slot);
    static void ApplyPartyResponse(const engine::Json& json);
    static void ApplyPartyGetResponse(const engine::Json& json);
    static const std::vector<Ref<IslandsPartyStatus>>& PartyStatusList() { return _partyStatusList; }
    static Ref<IslandsPartyStatusHero> GetPartyStatusHero(int partySlot, int heroId);
    static void MergePartyStatusHeroesIntoGlobalPool();
    static void ApplyBanList(const engine::Json& banArr);
    static void RebuildBanSetsFromConfig();
    // Ids below 1 are empty places and never count as banned, even if the ban table holds such a
    // number. The answer can change during a battle, because an attack start may add heroes to the
    // set.
    static bool IsHeroBanned(int heroId) { return heroId >= 1 && _banHeroSet.count(heroId); }
    // None is ruled out first, so a ban row without a buff does not block every effect that has no
    // type.
    static bool IsBuffBanned(BuffType buffType) { return buffType != BuffType::None && _banBuffSet.count(buffType); }
    // The live set, including heroes banned for the running battle alone; it is not a plain copy
    // of the ban table.
    static const std::set<int>& BanHeroIds() { return _banHeroSet; }
    /// For one battle the attack start widens the sets; clearing the battle queues rebuilds them from the table.
    static void AddBattleBans(const std::vector<int>& heroIds, const std::vector<BuffType>& buffs);
    static Ref<HeroModel> GetHeroModel(int heroId);
    static bool CanConcentrate(int heroId);

    // ----- wallet and shop -----
    static void ApplyWallet(const engine::Json& json);
    static void MergeWallet(const engine::Json& json);
    static void ApplyShopList(const engine::Json& array);

    // ----- pass -----
    static constexpr int PassShopIdAdvanced = 666, PassShopIdPremium = 667, PassShopIdBundle = 668;
    static void ApplyPassModels(const engine::Json& modelSet);
    static void ApplyPassPage(const engine::Json& payload);
    static void ApplyPlayerIslandsPass(const engine::Json& json);
    static void ApplyPassPurchaseState(const engine::Json& json);
    // The range has to match the three ids above, which follow one another: 666 and 668 are
    // accepted, 665 and 669 are not. A new id outside the range needs a change here too.
    static bool IsIslandsPassShopId(int shopId) { return shopId >= 666 && shopId <= 668; }
    static std::vector<Ref<IslandsPassModel>> GetIslandsPassList();
    static Ref<IslandsPassModel> GetIslandsPassModel(int level);
    static int GetIslandsPassReachedLevel();
    static int GetIslandsPassLevelCurrentExp(int level);
    static float GetIslandsPassLevelProgress(int level);
    static int GetIslandsPassMaxConfiguredLevel();
    static bool HasClaimableIslandsPassReward();
    static void RefreshIslandsPassRewardRedFromLocal();
    static bool HasIslandsPassEntryRedDot();
    // Takes the three old values beside the current pass, so the caller has to save them before a
    // reply overwrites the held pass. Read afterwards, old and new would be equal.
    static Lines CollectClaimedPassRewards(int oldBase, int oldAdvanced, int oldPremium,
                                           const ::features::PlayerIslandsPass& now);
    // Adds to the caller's list and does not replace it, so one list can gather the rewards of
    // several rows and slots.
    static void AppendClaimedPassReward(Lines& list, const IslandsPassModel& row, int slot);
    static Ref<::features::PlayerIslandsPass> PlayerIslandsPass();
    static Ref<IslandsPassPurchaseState> PassPurchaseState();
    static Ref<IslandsRed> Red();
    // This and the next three values stay 0 until a pass reply fills them, and a session clear
    // sets them back. Code that divides by one of them has to allow for 0.
    static int PassWeeklyCap() { return _passWeeklyCap; }
    static int PassAddExp() { return _passAddExp; }
    static int PassAddExpCash() { return _passAddExpCash; }
    static int PassMaxLevel() { return _passMaxLevel; }

    // ----- missions -----
    static void ApplyMissionModels(const engine::Json& modelSet);
    static bool CompareMissionModel(const IslandsMissionModel& a, const IslandsMissionModel& b);
    static Ref<IslandsMissionModel> GetIslandsMissionModel(int missionId, int step);
    static std::vector<Ref<IslandsMissionModel>> GetIslandsMissionModelsByMissionId(int missionId);
    // The flag selects one of two lists that exist from the start, so a reference can be returned
    // even before any table is loaded.
    static const std::vector<Ref<IslandsMissionModel>>& GetIslandsMissionModelList(bool isAchievement);
    static std::vector<Ref<IslandsMissionView>> GetIslandsMissionViewList(bool isAchievement);
    static Ref<IslandsMissionView> GetIslandsMissionView(int missionId);
    static Ref<IslandsMissionView> GetIslandsMissionView(int missionId, int step);
    static int64_t GetPlayerIslandsMissionCount(const std::string& objective);
    static void ApplyMissionPage(const engine::Json& payload);
    static void ApplyMissionResponse(const engine::Json& payload);
    static void MergeMissionProgressToken(const engine::Json& value);
    // Takes one progress entry, whereas MergeMissionProgressToken takes raw JSON.
    static void MergeMissionProgress(const PlayerIslandsMission& p);
    static void CopyMissionModelToView(const IslandsMissionModel& row, IslandsMissionView& view);
    static void RefreshIslandsMissionClearFlags();
    static bool TryApplyMissionRedDotResponse(const engine::Json& payload);
    static bool HasClaimableIslandsMissionReward();
    // Both clear flags and the page flag are plain stored values, lowered together by a session
    // clear; after changing mission progress, call RefreshIslandsMissionClearFlags so that they do
    // not go stale.
    static inline bool CanClearIslandsMissionNormal = false;
    static inline bool CanClearIslandsMissionAchievement = false;
    static inline bool HasLoadedMissionPage = false;

    // ----- rankings, reward info, battle logs -----
    static void ApplyRankList(const engine::Json& payload);
    static void ApplyRewardInfo(const engine::Json& payload);
    static void ApplyBattleLogList(const engine::Json& payload);
    static Ref<IslandsRankInfo> RankInfo();
    static Ref<IslandsRewardInfoResponse> RewardInfo();
    static Ref<IslandsBattleLogInfo> BattleLogInfo();
    static const std::vector<Ref<IslandsRewardInfo>>& GetRewardInfoList() { return RewardInfo()->reward_info; }
    static const std::vector<Ref<IslandsRankingRewardModel>>& GetRankingGroupRewardList() {
        return RewardInfo()->ranking_group_reward;
    }
    static const std::vector<Ref<IslandsRankingRewardModel>>& GetRankingGlobalRewardList() {
        return RewardInfo()->ranking_global_reward;
    }

    // ----- medicine and free heal -----
    static int GetFreeHealDailyMaxTimes();
    static int GetFreeHealRemainCount();
    static std::string GetFreeHealConfirmText();
    static std::string FormatFreeHealCountText(int remain, int dailyMax);
    static void ApplyFreeHealMeta(const engine::Json& json);
    static bool ApplyMedicineResponse(const engine::Json& json, int expectedHeroId);
    static void ApplyPartyFreeHealResponse(const engine::Json& json);

    // ----- island mark: the player's progress -----
    static Ref<IslandsConcentrateHeroData> GetConcentrateHero(int heroId);
    static const std::vector<Ref<IslandsConcentrateSummary>>& GetConcentrateSummaryList() {
        return _concentrateSummaryList;
    }
    static int GetConcentrateSwapUsed();
    static int GetConcentrateSwapDailyMaxTimes();
    static int GetConcentrateSwapRemain();
    static int GetConcentrateSwapCostCash();
    static int GetConcentrateTotalLevel(int heroId);
    // All three numbers start at 0, so a result that was never filled reads as no progress.
    struct ConcentrateUnlockProgress {
        int star = 0, equipCount = 0, revealLevel = 0;
    };
    static ConcentrateUnlockProgress GetConcentrateUnlockProgress(int heroId);
    static int GetHeroEquipCollectCount(int heroId);
    static bool IsConcentrateStageOpened(int heroId, int stageId);
    static bool IsConcentrateStageMaxed(int heroId, int stageId);
    static bool IsConcentratePreviousStarMaxed(int heroId, const HeroConcentrateStarModel* star);
    static ConcentrateStageEligibility GetConcentrateStageEligibility(int heroId, int typeId, int stageIndex);
    static ConcentrateStarEligibility GetConcentrateStarEligibility(int heroId, const HeroConcentrateStarModel* star);
    static int GetConcentrateStarUpgradeableCount(int heroId, const HeroConcentrateStarModel* star);
    // Zero in every field stands for a hero without anything to swap, which is also what a
    // default-made state says.
    struct ConcentrateSwapState {
        int typeId = 0, openedStageIndex = 0, maxStageIndex = 0;
    };
    static ConcentrateSwapState GetConcentrateSwapState(int heroId);
    // Works on plain numbers for one side, so a swap can be tested in both directions by calling
    // it once per hero.
    static bool CanReceiveConcentrateSwapProgress(int heroId, int typeId, int currentIndex, int incomingIndex,
                                                  int maxIndex);
    static bool CanSwapConcentrate(int sourceHeroId, int targetHeroId);
    static void ApplyConcentratePage(const engine::Json& payload);
    static void ApplyConcentrateSwapMeta(const engine::Json& payload);
    static void UpsertConcentrateHero(const engine::Json& heroObj);
    static void UpsertConcentrateSummary(const IslandsConcentrateHeroData& hero);
    static void ApplyConcentrateSwapResponse(const engine::Json& payload);

    // ----- island mark: battle bonuses and the page's totals -----
    static BBNumber GetIslandsConcentrateBonus(const CombatUnitInfo* unit, foundation::StatType stat);
    static BBNumber GetNpcConcentrateBonus(const CombatUnitInfo* unit, foundation::StatType stat);
    static std::vector<int> CollectConcentrateSourceHeroIds(const CombatUnitInfo* unit);
    // The values go into the caller's map as one list per stage and are not summed, so the caller
    // decides how the values of a stage combine. The map is passed by pointer because it is filled
    // over several calls, one star at a time.
    static void CollectStarBonusByStage(std::map<int, std::vector<float>>* byStage,
                                        const HeroConcentrateStarModel* star, int level, foundation::StatType stat,
                                        int ownerHeroId, const CombatUnitInfo* unit);
    static bool MatchConcentrateTarget(const std::string& targetKey, int ownerHeroId, const CombatUnitInfo* unit);
    static float GetConcentrateStageEffectBonus(int heroId, int typeId, int stageIndex, int effectIndex);
    static float GetConcentrateTotalEffectBonus(int heroId, int typeId, int effectIndex);

    // ----- island mark: the collection -----
    static const std::vector<Ref<IslandsConcentrateCollectCard>>& GetConcentrateCollectList() {
        return _concentrateCollectList;
    }
    static bool HasConcentrateCollectHero(int heroId);
    static std::vector<Ref<IslandsConcentrateCollectCard>> GetConcentrateCollectRenderList();
    static bool HasConcentrateCollectReward();
    // Returns the page record itself, which the next collection page replaces; a holder then keeps
    // the older one.
    static Ref<IslandsConcentrateCollectInfo> GetConcentrateCollectInfo() { return _concentrateCollectInfo; }
    static Ref<PlayerIslandsConcentrateCollectAtk> GetConcentrateCollectAtk() { return _concentrateCollectAtk; }
    static Ref<IslandsConcentrateCollectCard> GetConcentrateCollectCard(int heroId);
    static BBNumber GetConcentrateCollectAtkBonus();
    static BBNumber GetConcentrateCollectHeroIslandBonus(const IslandsConcentrateCollectCard* card,
                                                         foundation::StatType stat);
    static BBNumber GetConcentrateCollectIslandBonus(foundation::StatType stat);
    static void ApplyConcentrateCollectClaim(const engine::Json& payload);
    static void ApplyConcentrateCollectPatch(const engine::Json& patch);

    // ----- island mark state kept and cleared here -----
    static bool IsConcentrateCollectPageLoaded() { return _concentrateCollectPageLoaded; }
    static void ApplyConcentrateCollectPage(const engine::Json& payload);
    static void ClearConcentratePlayerSessionData();
    // Part of ClearConcentratePlayerSessionData, and callable alone when just the collection has
    // to be loaded again.
    static void ClearConcentrateCollectSessionData();
    // The same record as GetConcentrateCollectAtk returns.
    static Ref<PlayerIslandsConcentrateCollectAtk> ConcentrateCollectAtk() { return _concentrateCollectAtk; }
    static Ref<IslandsConcentrateCollectInfo> ConcentrateCollectInfo() { return _concentrateCollectInfo; }
    // This and the next three accessors give the live dictionaries. A table load refills them in
    // place, so a kept reference shows the new rows while references to single entries end.
    static const engine::Dict<int, Ref<HeroConcentrateTypeModel>>& ConcentrateTypeDic() { return _concentrateTypeDic; }
    static const engine::Dict<int, Ref<HeroConcentrateStageModel>>& ConcentrateStageDic() {
        return _concentrateStageDic;
    }
    static const engine::Dict<int, Ref<HeroConcentrateStarModel>>& ConcentrateStarDic() { return _concentrateStarDic; }
    static const engine::Dict<int, std::vector<Ref<HeroConcentrateStarItemModel>>>& ConcentrateStarItemDic() {
        return _concentrateStarItemDic;
    }
    // The same list as GetConcentrateCollectModelList, sorted by star_id and free of rows without
    // a positive id.
    static const std::vector<Ref<HeroConcentrateCollectModel>>& ConcentrateCollectModelList() {
        return _concentrateCollectModelList;
    }
    // Each is unset until a value arrives, so zero swaps left and an unknown number stay distinct.
    // Prefer the getters to these fields, and test for a value before reading one directly.
    static inline std::optional<int> _concentrateSwapUsed, _concentrateSwapRemain, _concentrateSwapDailyMaxTimes,
        _concentrateSwapCostCash;

    // ----- the attack: start reply, queues, end reply -----
    static std::shared_ptr<IslandsInfo> GetSelectedIsland() { return GetIsland(SelectedIslandId); }
    // Holds no value outside a battle, since clearing the queues drops it. Test for a value first,
    // as an empty text would still count as a token.
    static const std::optional<std::string>& BattleToken() { return _battleToken; }
    static void ApplyAttackStart(const engine::Json& payload);
    static void ApplyAttackStartHeroStates(const engine::Json& heroStates);
    static void ApplyBattleConstBans(const engine::Json& constObj);
    static void ApplyAttackStartNpc(const engine::Json& npc);
    /// Hero ids of a token: an array of ids, or a text of ids in the map's text form; none when absent.
    static std::optional<std::vector<int>> ParseHeroIdList(const engine::Json& token);
    static void PrepareBattleQueues(int slot);
    static std::vector<UnitInfoRef> BuildGuardQueue(const IslandsInfo* island);
    static std::map<int, float> GetAttackerHpRatiosOrFallback();
    static std::map<int, float> GetDefenderHpRatiosOrFallback();
    // Replaces the whole target, so ratios in it that the source lacks are gone afterwards; it
    // does not merge.
    static void CopyHpRatios(const std::map<int, float>& from, std::map<int, float>& to) { to = from; }
    // The queue holds shared records, so a change made to one is seen by everyone who holds that
    // record.
    static void ApplyBattleHpRatios(std::vector<UnitInfoRef>& queue, const std::map<int, float>& ratios);
    /// Only a ratio of exactly 0 is dead before the battle; an unset one is full health.
    static bool IsBattleQueueDead(const UnitInfoRef& record);
    static int FindNextAliveBattleIndex(const std::vector<UnitInfoRef>* queue, int startIndex);
    /// The round time in seconds: the start reply's, else the constant, else a minute.
    static float GetAttackDuration();
    /// The toast of a refused start; empty for no code.
    static std::string GetStartErrorText(const std::string& code);
    static void ApplyAttackEnd(const engine::Json& payload, const std::vector<Ref<IslandsBattleLogHero>>& attacker);
    // Returns the hero ids it handled. The other state functions take that set by reference and
    // can add to it, which lets a hero settled by one source be skipped by the next; call them
    // from the most reliable source to the least.
    static std::set<int> ApplyServerPlayerHeroStates(const engine::Json& payload);
    static void ApplyServerPlayerHeroState(const engine::Json& hero, std::set<int>& applied);
    static void ApplyServerBattleHeroStates(const engine::Json& payload, std::set<int>& applied);
    static void ApplyLocalPlayerHeroStates(const std::vector<Ref<IslandsBattleLogHero>>& stats, std::set<int>& applied);
    static bool TryApplyResolvedPlayerHp(int heroId, double battleHp, double battleMaxHp,
                                         const Ref<::features::PlayerIslandsHero>& state);
    static void ApplyOccupiedIsland(const engine::Json& obj);
    static void ApplyBattleEndLocal(int islandId, bool won);

    // ----- the duel's own rules (read from the constants at each use) -----
    using StatMap = std::map<foundation::StatType, BBNumber>;
    // A table value of zero or less counts as not set. Without this, a missing multiplier would
    // read as 0 and wipe out all damage, because the factors are multiplied. Values between 0 and
    // 1 pass unchanged, so 0.8 still weakens a hit while 0 and -2 both become 1.
    static float PositiveOrOne(float v) { return v > 0 ? v : 1.0f; }
    static float GetAttributeBeatMul(foundation::Attribute attacker, foundation::Attribute target);
    static float GetRoleBeatMul(foundation::Role attacker, foundation::Role target);
    // Accepts null, as the target's record may be absent.
    static float GetDyingTakenMul(const CombatUnitInfo* target);
    static BBNumber GetIslandsExtraDmgMul(const CombatUnit* attacker, const CombatUnit* target);
    // To be applied to the final speed: a bonus added after the clamp could exceed the cap again.
    static BBNumber ClampIslandsAtkSpd(const BBNumber& atkSpd);
    static BBNumber ClampIslandsSkillProb(const BBNumber& skillProb);
    static StatMap MakeNpcEmblemStat(int heroId, int reinforceLevel);
    static StatMap MakeNpcEquipCrestStat(const std::vector<int>* crestProbIds);
    static StatMap MakeNpcEmblemCrestStat(const std::vector<int>* crestProbIds);
    static BBNumber GetNpcRevealBaseStat(const HeroModel* model, int revealLevel, foundation::StatType type);
    // The three stat builders above go through this, so pieces that raise the same stat add up and
    // do not overwrite each other.
    static void AddStat(StatMap& map, foundation::StatType type, const BBNumber& value);
    /// The player's captain beside the duel, with the islands party's preset; none without captain or preset.
    static UnitInfoRef MakePlayerCaptainDisplayInfo();
    /// The island's captain: its own look on the player's preset; none without a captain row.
    static UnitInfoRef MakeNpcCaptainDisplayInfo(int smallIslandsId);

    // ----- the running battle (filled by the attack start) -----
    static inline std::vector<UnitInfoRef> _battleAttackerQueue, _battleDefenderQueue;
    // Kept apart from the queues so that the ratios can arrive before the unit records exist;
    // ApplyBattleHpRatios then joins the two.
    static inline std::map<int, float> _battleAttackerHpRatios, _battleDefenderHpRatios;
    static inline std::optional<std::string> _battleToken;
    // 0 means the start reply gave no time, and GetAttackDuration then moves on to its next
    // source.
    static inline int _battleAttackDuration = 0;
    // Cleared with the battle queues, while the last attack slot below survives until the session
    // clear.
    static inline int _battleAttackSlot = 0;
    static inline int _lastAttackSlot = 0;

private:
    static std::shared_ptr<IslandsInfo> findIsland(int smallIslandsId);

    // Starts as an empty record so that reads before the first table load find default values.
    // Zero caps and multipliers among them act as no cap and as a factor of 1.
    static inline Ref<IslandsConstModel> _constModel = engine::makeRef<IslandsConstModel>();
    static inline std::vector<Ref<IslandsPveStageModel>> _pveStageList;
    // Must be rebuilt whenever the list above is, since both share the same stage records.
    static inline std::map<int, Ref<IslandsPveStageModel>> _pveStageDic;
    static inline std::map<int, Ref<IslandsPveStageEquipmentModel>> _pveStageEquipmentDic;
    static inline std::map<int, Ref<IslandsPveCaptainModel>> _pveCaptainDic;
    static inline std::map<int, Ref<IslandsPveStageRewardModel>> _stageRewardDic;
    // Keyed by group id, with several rows under each key.
    static inline std::map<int, std::vector<Ref<IslandsPveStageRewardContentModel>>> _stageRewardContentDic;
    static inline std::vector<Ref<IslandsPveStageAtkModel>> _pveStageAtkList;
    static inline std::vector<Ref<IslandsPveStageRetreat>> _pveStageRetreatList;
    static inline engine::Dict<int, Ref<HeroModel>> _heroModelDic;  // in table order
    // The table rows are the lasting source and the two sets below are derived from them. Battle
    // bans go into the sets alone, which is what makes it possible to undo them by rebuilding.
    static inline std::vector<Ref<IslandsBanModel>> _banList;
    static inline std::set<int> _banHeroSet;
    static inline std::set<BuffType> _banBuffSet;
    static inline std::vector<Ref<IslandsShopModel>> _shopList;
    static inline std::vector<Ref<IslandsPassModel>> _passModelAllList;
    static inline std::map<int, std::map<int, Ref<IslandsMissionModel>>> _missionModelDic;
    // Both keys are created here, and a table load clears the two lists rather than the map, so
    // the keys stay present and lookups by 0 or 1 find a list.
    static inline std::map<int, std::vector<Ref<IslandsMissionModel>>> _missionModelListByAchievement{{0, {}}, {1, {}}};
    static inline engine::Dict<int, Ref<HeroConcentrateTypeModel>> _concentrateTypeDic;
    static inline engine::Dict<int, Ref<HeroConcentrateStageModel>> _concentrateStageDic;
    static inline engine::Dict<int, Ref<HeroConcentrateStarModel>> _concentrateStarDic;
    // Each list was merged by item on load; adding lines elsewhere without that merge would bring
    // back duplicates.
    static inline engine::Dict<int, std::vector<Ref<HeroConcentrateStarItemModel>>> _concentrateStarItemDic;
    static inline std::vector<Ref<HeroConcentrateCollectModel>> _concentrateCollectModelList;

    static inline Ref<IslandsSeason> _season = engine::makeRef<IslandsSeason>();
    static inline Ref<::features::PlayerIslands> _playerIslands = engine::makeRef<::features::PlayerIslands>();
    // The one record in this group that starts as null and not as an empty object.
    static inline Ref<::features::PlayerIslandsAtk> _playerIslandsAtk;
    static inline std::vector<Ref<IslandsMapModel>> _islandsMapList;
    static inline std::vector<std::shared_ptr<IslandsInfo>> _islandList;
    // Starts at 1, the same value the session clear restores, so the first party is open before
    // any reply arrives.
    static inline int _partyUnlockCount = 1;
    static inline std::vector<Ref<PlayerIslandsStation>> _stationList;
    static inline bool _mapPrefetched = false;

    static inline std::vector<Ref<::features::PlayerIslandsHero>> _playerIslandsHeroList;
    static inline std::vector<Ref<IslandsRosterSlot>> _rosterList;
    static inline int _rosterSlotCount = 0;
    static inline int _resetHeroLimit = 0;
    // Unset means the server has not said, which differs from 0 heals left. A new player record
    // that comes without the count unsets it again.
    static inline std::optional<int> _freeHealRemain, _freeHealDailyMaxTimes;
    static inline std::vector<Ref<IslandsPartyStatus>> _partyStatusList;
    // Keyed by slot number, and a slot may have no entry yet; EnsurePartySlotShells belongs before
    // code that expects every slot to be there.
    static inline std::map<int, std::shared_ptr<IslandsPartySlot>> _partySlotDic;
    // 0 stands for not chosen yet, as real slots count from 1.
    static inline int _battlePartySlot = 0;

    static inline Ref<PlayerIslandsWallet> _wallet = engine::makeRef<PlayerIslandsWallet>();
    static inline Ref<IslandsRed> _red = engine::makeRef<IslandsRed>();
    static inline Ref<::features::PlayerIslandsPass> _playerIslandsPass =
        engine::makeRef<::features::PlayerIslandsPass>();
    static inline Ref<IslandsPassPurchaseState> _passPurchaseState = engine::makeRef<IslandsPassPurchaseState>();
    static inline std::vector<Ref<IslandsPassModel>> _passPageList;
    static inline int _passWeeklyCap = 0, _passAddExp = 0, _passAddExpCash = 0, _passMaxLevel = 0;
    static inline std::vector<Ref<IslandsMissionView>> _missionViewList;
    // The counts are 64-bit because totals such as damage or income can outgrow an int.
    static inline std::map<std::string, int64_t> _missionCountDic;
    static inline Ref<IslandsRankInfo> _rankInfo = engine::makeRef<IslandsRankInfo>();
    static inline Ref<IslandsRewardInfoResponse> _rewardInfoResponse = engine::makeRef<IslandsRewardInfoResponse>();
    static inline Ref<IslandsBattleLogInfo> _battleLogInfo = engine::makeRef<IslandsBattleLogInfo>();

    static inline std::map<int, Ref<IslandsConcentrateHeroData>> _concentrateHeroDic;
    // Summaries repeat part of the hero data above, so an updated hero needs
    // UpsertConcentrateSummary as well, or the list shows old progress.
    static inline std::vector<Ref<IslandsConcentrateSummary>> _concentrateSummaryList;
    // Parsed out of the page record below; the two are replaced together and cleared together, and
    // changing one alone would let them disagree.
    static inline std::vector<Ref<IslandsConcentrateCollectCard>> _concentrateCollectList;
    static inline bool _concentrateCollectPageLoaded = false;
    static inline Ref<IslandsConcentrateCollectInfo> _concentrateCollectInfo =
        engine::makeRef<IslandsConcentrateCollectInfo>();
    // Held separately from the page record so that it survives a page that comes without this
    // part.
    static inline Ref<PlayerIslandsConcentrateCollectAtk> _concentrateCollectAtk =
        engine::makeRef<PlayerIslandsConcentrateCollectAtk>();
};

}  // namespace features
