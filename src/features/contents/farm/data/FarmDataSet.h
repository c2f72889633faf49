/*
 * Holds the client's farm data in static members and declares the calls that fill and read it.
 * InitModel comes first: it loads the tables and ends by clearing the farm on screen, so a reply
 * applied before a table load is lost. Replies then enter through ApplyFarmResponse, which settles
 * the record, the owner and the lands before it passes the reply on to the warehouse, dress-up and
 * steal methods. Getters hand out what is held at that moment, which is an empty Ref, an empty
 * list or a default number until something has filled it. FarmStealUtil keeps no data members of
 * its own.
 */
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ResultItemFarm.h"

namespace engine {
// A forward declaration is enough because the class appears below just as a pointer parameter.
// Code that uses the image itself has to include its full definition.
class Image;
}

namespace features {

/// Everything the client knows of the farm: the farm tables, which stay until the next table load, and the state of
/// the farm on screen (the player's own, or a visited one), which the farm replies fill. One set of members serves
/// whichever farm is shown; the player's own counters (seeds, daily assists and steals, own farm level) keep meaning
/// the player's during a visit. It has no instances.
class FarmDataSet {
public:
    // Rows are held through Ref, so an entry can be empty; BuildSeedModelCaches tests for that
    // before it reads a row.
    template <class T>
    using List = std::vector<Ref<T>>;
    using Lines = std::vector<foundation::ResultItemRef>;
    static constexpr const char* FarmShopTypeFarmToken = "FarmToken";
    static constexpr const char* FarmShopTypeCash = "Cash";
    static constexpr int VipWarehouseSlotIndexBase = 1001;
    static constexpr bool IsDressUpStatBonusCalculationEnabled = false;

    // ----- tables -----
    static void InitModel(const engine::Json& json);
    // Replaces the three grouped seed caches and nothing else. GetSeedModel reads _seedModelDic
    // and keeps answering from the last InitModel, so calling this with other rows makes the two
    // disagree. The rows may come in any order and may include empty ones.
    static void BuildSeedModelCaches(const List<FarmSeedModel>& rows);
    // Empty until the first table load, so a caller that can run earlier has to test it before
    // use.
    static Ref<FarmConstModel> GetConstModel() { return _constModel; }
    // An id that the table lacks gives an empty Ref rather than a failure, and the same holds for
    // the other lookups by id below that go through the tables.
    static Ref<FarmSeedModel> GetSeedModel(int id);
    static Ref<FarmFruitModel> GetFruitModel(int id);
    // Levels are indexed by their row id and looked up by level number, so the id of a level row
    // has to be the level itself.
    static Ref<FarmLevelModel> GetLevelModel(int level);

    // ----- seeds and levels -----
    static int GetSeedTypeKey(int id) { return foundation::farmSeedType(id); }
    static int GetSeedQualityLineKey(int id) { return id / 100; }
    static int GetSeedQualityById(int id) { return foundation::farmSeedQuality(id); }
    // The counterpart of the line key: 1203 gives stage 3, and 12 * 100 + 3 leads back to the id.
    static int GetSeedStageById(int id) { return id % 100; }
    static Ref<FarmSeedModel> GetSeedModelByTypeQualityStage(int type, int quality, int stage);
    static List<FarmSeedModel> GetSeedModelList();
    // The key is a quality from 1 to 10, and a quality without a row in state 3 has no entry at
    // all, so look it up with find. The reference is to the live cache, which the next table load
    // clears and refills; do not keep it or its iterators across a load.
    static const std::map<int, List<FarmSeedModel>>& FruitByQualityDic() { return _fruitByQualityDic; }
    static const std::map<int, List<FarmSeedModel>>& SeedByTypeDic() { return _seedByTypeDic; }
    // Keyed by GetSeedQualityLineKey, so a seed id has to be turned into its line first: the rows
    // of seed 1203 are under 12. Within a line the rows ascend by id, and so by stage.
    static const std::map<int, List<FarmSeedModel>>& SeedByQualityLineDic() { return _seedByQualityLineDic; }
    static List<FarmSeedModel> GetFruitListByQuality(int quality);
    static List<FarmSeedModel> GetSeedStageListByQualityLineKey(int key);
    static List<FarmSeedModel> GetSeedStageListBySeedId(int id) {
        return GetSeedStageListByQualityLineKey(GetSeedQualityLineKey(id));
    }
    // Answers from the index by seed, which leaves out fruits with a seed_id below 1 and keeps the
    // first fruit in table order when several name the same seed.
    static Ref<FarmFruitModel> GetFruitModelBySeedId(int seedId);
    static Ref<FarmSeedSynthesizeModel> GetSeedSynthesizeModel(int id);
    static Ref<FarmSeedSynthesizeModel> GetSeedSynthesizeModelByFromSeedId(int seedId);
    static List<FarmLevelModel> GetLevelModelList();
    static List<FarmLevelExpModel> GetLevelExpModelList();
    // The behaviour is matched as an exact text, upper and lower case included. Within the table
    // it is unique, since a repeated one fails the load.
    static Ref<FarmLevelExpModel> GetLevelExpModel(const std::string& behavior);
    /// Growth seconds of a crop: its line's stage times, negative ones skipped; 0 for ids below 1.
    static int GetTotalConfiguredGrowSeconds(int seedId);
    /// The stage times of a seed's crop from one stage to another (1 to 3), negative times counted as none.
    static int GetConfiguredGrowSecondsFromStage(int seedId, int fromStage, int toStage);
    /// Whether a planted, unharvested crop has grown its whole configured time, less its waterings and
    /// fertilizings, since it was planted (server time): the one growth test of the crop bubble and the steals.
    static bool IsLandGrowthComplete(const PlayerFarmLand* land);

    // ----- seed atlas -----
    static void ParseAtlasListAll(const engine::Json& array);
    // Receives the same atlas_stage_list array that has just filled AtlasStageList(), so the hints
    // and the stage rows come from one reply. The value is passed on without a check that it is a
    // list.
    static void ParseAtlasStageHintList(const engine::Json& array);
    static void ApplyAtlasStageUnlockLocal(int seedId, int state);
    // Belongs to the farm on screen rather than to the tables, so ClearPlayerFarmPage empties it
    // and a table load does so too.
    static const std::map<int, List<FarmAtlasStagePageModel>>& AtlasPagesByQualityLine() { return _atlasPageDic; }
    static bool IsAtlasStageUnlocked(int line, int stage);
    static bool IsAtlasQualityLineUnlocked(int line);
    static int GetAtlasUnlockedStageCountByQualityLine(int line);
    // A crop line has three stages, so a count above 2 means all of them: 3 gives true, 2 gives
    // false.
    static bool IsAtlasQualityLineFullyUnlocked(int line) { return GetAtlasUnlockedStageCountByQualityLine(line) > 2; }
    static std::string GetAtlasSeedNameByQualityLine(int line);
    static int GetAtlasRewardCashByQualityLine(int line);
    static Ref<FarmAtlasStageHintModel> GetAtlasStageHintByQualityLine(int line);
    static bool IsAtlasRewardAvailableByQualityLine(int line);
    static int GetAtlasProgressStageByQualityLine(int line);
    static void ApplySeedRewardDelta(const Lines& lines);
    static void ApplySeedRewardDelta(int seedId, int gain);

    // ----- the farm on screen -----
    static void ClearPlayerFarmPage();
    // With fullReplace, several parts that the reply does not name are reset; the seeds, the
    // atlas, the shop and the boss lists are among those that stay. ClearPlayerFarmPage goes
    // further and empties these as well. A reply that is no object clears the farm on screen
    // whichever way the flag is set.
    static void ApplyFarmResponse(const engine::Json& reply, bool fullReplace);
    // For a reply that describes a farm as a whole. Sending a partial reply through here would
    // empty the lands and logs that it does not mention.
    static void ApplyFarmPage(const engine::Json& reply) { ApplyFarmResponse(reply, true); }
    // The return type needs its full name because this method has the same name as the type and
    // hides it inside the class. The Ref is empty when no record is held.
    static Ref<::features::PlayerFarm> PlayerFarm() { return _playerFarm; }
    static int CurrentFarmOwnerPlayerId() { return _currentFarmOwnerPlayerId; }
    // Ignores ids below 1, so the owner cannot be reset to 0 this way. It changes the id alone,
    // not the record or the lands, yet it already affects the next partial reply: after setting 9
    // for player 7, a plain record of player 7 no longer replaces the one held.
    static void SetCurrentFarmOwnerPlayerId(int id) {
        if (id > 0) _currentFarmOwnerPlayerId = id;
    }
    // Either the number a reply sent or, when it brought a filled owner_land_list, the count of
    // that list's lands with an index above 0.
    static int UnlockLandCount() { return _unlockLandCount; }
    // At least 1, also before the first reply. It follows the player's own record and not
    // PlayerFarm(), which can be a visited farm's.
    static int SelfFarmLevel() { return _selfFarmLevel; }
    /// The logged-in player's id, 0 without one.
    static int MyPlayerId();
    /// Whether the farm on screen belongs to someone else.
    static bool IsVisitingOtherFarm();
    // The lists are handed out by reference and replaced whole when a reply names them, so a loop
    // over one must not apply a reply, and a caller that needs the rows later has to copy them.
    static const List<PlayerFarmSeed>& SeedList() { return _seedList; }
    static const List<PlayerFarmSeedAtlasStage>& AtlasStageList() { return _atlasStageList; }
    static const List<PlayerFarmVisitLog>& VisitLogList() { return _visitLogList; }
    static const List<PlayerFarmMyVisitLog>& MyVisitLogList() { return _myVisitLogList; }
    static Ref<FarmAssistDaily> AssistDaily() { return _assistDaily; }
    static Ref<FarmAssistLimit> AssistLimit() { return _assistLimit; }

    // ----- lands and crops -----
    static const List<PlayerFarmLand>& LandList() { return _landList; }
    // A full reply without every_land_assist empties this list, whereas a partial one leaves it.
    static const List<PlayerFarmEveryLandAssist>& EveryLandAssistList() { return _everyLandAssistList; }
    // This and the next two describe one collect. ClearPlayerFarmPage returns them to an empty
    // list, false and 0, so they have to be read before the farm on screen is cleared.
    static const List<FarmCollectOpResult>& LastCollectOpResultList() { return _lastCollectOpResultList; }
    static bool LastCollectResponseSuccess() { return _lastCollectResponseSuccess; }
    static int LastCollectDewRewardTotal() { return _lastCollectDewRewardTotal; }
    static Ref<PlayerFarmLand> GetLand(int landIndex);
    // ApplyFarmResponse comes here just for a partial reply with a plain land_list, which holds
    // the changed lands. Full replies and owner lists replace LandList() instead.
    static void MergeLandList(const engine::Json& array);
    static int GetEffectiveUnlockLandCount();
    static void EnsurePlaceholderFarmLandsForUnlock();
    static Ref<PlayerFarmEveryLandAssist> GetEveryLandAssist(int landIndex, int64_t growthId);
    static void ApplyEveryLandAssistOpResult(const std::string& action, const engine::Json& reply);
    static void ApplyCollectResponse(const engine::Json& reply, bool success);
    static int GetCollectDewRewardTotal();
    static int GetCollectFruitRewardTotal();
    static bool IsCollectLandSuccess(int landIndex);
    static std::vector<int> GetSuccessfulCollectLandIndexes();

    // ----- warehouse -----
    static Ref<PlayerFarmFruitWarehouseMeta> WarehouseMeta() { return _warehouseMeta; }
    static const List<PlayerFarmFruitWarehouseSlot>& WarehouseSlotList() { return _warehouseSlotList; }
    static int64_t ExpandRemainSeconds() { return _expandRemainSeconds; }
    static bool HasVipPrivilege() { return _hasVipPrivilege; }
    static const std::string& FuturesWeekKey() { return _futuresWeekKey; }
    static bool FuturesSellPaused() { return _futuresSellPaused; }
    /// What a sale refused while the market is paused says.
    static std::string SellPausedToast();
    static int LastFruitSellUnitPriceDew() { return _lastFruitSellUnitPriceDew; }
    // ApplyFarmResponse calls this when the reply has warehouse_meta or warehouse_slot_list, so
    // either one may be absent. Without both, even a full reply leaves the warehouse as it was.
    static void ApplyWarehousePage(const engine::Json& reply);
    static void ApplyFruitSellResponse(const engine::Json& reply);
    static void ClearWarehousePage();
    // Judged by the meta record alone; whether any slots are held plays no part.
    static bool HasWarehousePageData() { return static_cast<bool>(_warehouseMeta); }
    static Ref<PlayerFarmFruitWarehouseSlot> GetWarehouseSlotByIndex(int slotIndex);
    static bool IsWarehouseSlotEmpty(int slotIndex);
    static bool HasWarehouseEmptySlot();
    static bool IsWarehouseExpandCooldown();
    static int GetWarehouseFruitUnitSellPrice(const PlayerFarmFruitWarehouseSlot* slot);
    // The total is 64 bits wide while the unit price is an int, because a product of two ints can
    // pass the 32-bit limit: 50,000 pieces at 50,000 each make 2,500,000,000, above 2,147,483,647.
    static int64_t GetWarehouseFruitTotalSellPrice(const PlayerFarmFruitWarehouseSlot* slot, int count);
    static int64_t GetBatchSellTotalIncomeEstimate(const std::vector<int>& slotIndexes);
    static int GetWarehouseFruitTotalCount(int fruitId);
    static int ParseFruitSellUnitPriceDew(const engine::Json& obj);
    static int ParseFruitSellUnitPriceDewFromResponse(const engine::Json& reply);
    static void ApplyWarehouseFruitIcon(engine::Image* icon, engine::Image* frame, int fruitId, int quality);

    // ----- stealing and visits -----
    static Ref<FarmStealDaily> StealDaily() { return _stealDaily; }
    // Kept apart from StealDaily(), and filled by its own step: ApplyFarmResponse sets the other
    // one directly and leaves this one to ApplyOwnerStealDaily.
    static Ref<FarmOwnerStealDaily> OwnerStealDaily() { return _ownerStealDaily; }
    static const List<FarmStealableLandItem>& StealableList() { return _stealableList; }
    // An empty StealableList() cannot show whether a list without entries was held or none at all,
    // so this flag is kept beside it.
    static bool HasVisitStealableList() { return _hasVisitStealableList; }
    static bool VisitStealLocked() { return _visitStealLocked; }
    // Built from fields at the top level of a reply, and empty when none is known. A full reply
    // that has neither guard fields nor an owner land list removes it.
    static Ref<FarmVisitOwnerGuard> VisitOwnerGuard() { return _visitOwnerGuard; }
    static const List<FarmStealOpResult>& LastStealOpResultList() { return _lastStealOpResultList; }
    static int LastStealSeedStolenTotal() { return _lastStealSeedStolenTotal; }
    // Called for every reply that is an object, whether or not it mentions stealing, so it has to
    // cope with the absence of its keys. The flag tells it whether the reply was a full one; the
    // lock and the owner's daily steals are handled in the same way.
    static void ApplyVisitStealableList(const engine::Json& reply, bool fullReplace);
    static void ApplyVisitStealLocked(const engine::Json& reply, bool fullReplace);
    static bool ParseBoolLikeInt(const engine::Json& token);
    static void ClearVisitStealableList();
    static Ref<FarmStealableLandItem> GetVisitStealableListItem(int landIndex);
    static bool IsVisitStealableLand(int landIndex);
    static void RemoveVisitStealableLand(int landIndex);
    static void SyncVisitStealableListAfterSteal();
    static void ApplyOwnerStealDaily(const engine::Json& reply, bool fullReplace);
    static void SyncVisitStealDailyAfterVisit(const engine::Json& reply, int ownerPlayerId);
    static void ApplyStealFruitResponse(const engine::Json& reply);
    static List<FarmStealSeedModel> GetStealSeedList(int seedId);
    static float GetStealWeightFactor(int quality);
    static float GetStealSeedEffectiveWeight(const FarmStealSeedModel* row);

    // ----- dress-up -----
    static void SetPlayerFarmDressOwn(const engine::Json& array);
    static void RebuildDressUpByTypeFromMain();
    // Called when at least one of dress_up_by_type, player_dress_equip, owner_dress_equip and
    // dress_attack_bonus is in the reply, so the other three may be absent.
    static void ApplyDressUpPage(const engine::Json& reply);
    static void ApplyDressUpEquip(const engine::Json& reply);
    static void ClearDressUpPage();
    static void SyncDressUpEquippedState();
    using DressDic = engine::Dict<std::string, List<PlayerFarmDressUpItem>>;
    static const DressDic& GetActiveDressUpByTypeDic();
    static List<PlayerFarmDressUpItem> GetDressUpListByType(const std::string& type);
    static Ref<PlayerFarmDressUpItem> GetOwnedDressUpItem(int dressId);
    static Ref<PlayerFarmDressUpItem> GetDressUpItem(const std::string& type, int dressId);
    static int GetEquippedDressId(const std::string& type);
    static bool IsDressUpEquipped(const std::string& type, int dressId);
    static bool IsDressUpOwned(const std::string& type, int dressId);
    static Ref<PlayerFarmDressEquip> GetActiveDressEquip();
    static Ref<PlayerFarmDressEquip> DressEquip() { return _dressEquip; }
    static Ref<PlayerFarmDressEquip> OwnerDressEquip() { return _ownerDressEquip; }
    static float DressAttackBonus() { return _dressAttackBonus; }
    // Ids below 1 give an empty Ref without a lookup, as InitModel stores no such row.
    static Ref<FarmDressUpModel> GetDressUpModel(int dressId);
    // Returns a copy in ascending dress id, empty for a type the table does not name. Rows that
    // have no type are not reachable here, only through GetDressUpModel.
    static List<FarmDressUpModel> GetDressUpModelListByType(const std::string& type);
    static std::string GetDressUpName(int dressId);
    static std::string GetDressUpDesc(int dressId, const std::string& type);
    static int ResolveDressUpResultTarget(int dressId, const std::string& type);
    static foundation::SpriteKey GetDressUpListIcon(const std::string& type, int dressId);
    static std::string GetDressUpScenePartKey(const std::string& type);
    static foundation::SpriteKey GetDressUpSceneSprite(const std::string& type, int dressId,
                                                       const std::string& suffix = {});
    static std::string GetDressUpAcquireDesc(const std::string& acquireType);
    static float GetDressUpStatValue(const std::string&, int) { return 0; }

    // ----- shop -----
    static const List<FarmShopModel>& GetShopModelList() { return _shopModelList; }
    // Empty before a reply has brought a turn, and again after one that sends farm_shop_turn as
    // null.
    static Ref<FarmShopTurn> CurrentFarmShopTurn() { return _currentFarmShopTurn; }
    // Gets whatever stands under player_farm_shop: the caller checks that the key is there, not
    // what kind of value it holds.
    static void ParsePlayerFarmShop(const engine::Json& token);
    static void SetPlayerFarmShop(const Ref<PlayerFarmShop>& record);
    static Ref<PlayerFarmShop> GetPlayerFarmShop(const std::string& type, int id);
    static std::string MakePlayerFarmShopKey(const std::string& type, int id);
    static List<FarmShopModel> GetActiveFarmShopListByShopType(const std::string& type);
    static Ref<FarmShopModel> GetActiveFarmShopItem(const std::string& type, int id);

    // ----- bonuses and the harvest reminder -----
    static float GetAtlasAtkBonus();
    static float GetPlayerMainFarmAtkBonus();
    static void SetPlayerFarmAtk(const engine::Json& array);
    // These hold bonuses are neutral: 0 adds nothing to a sum, and the multiplier of 1 leaves a
    // product as it was.
    static float GetDressUpHoldAtkBonus() { return 0; }
    static float GetDressUpHoldAtkBonusPercent() { return 0; }
    static float GetDressUpHoldAtkMultiplier() { return 1; }
    static float GetDressUpOwnedStatSumPercent(const std::string&) { return 0; }
    static bool IsMyFarmRiped() { return _isMyFarmRiped; }
    static bool IsFarmHarvestTipsConsumed() { return _isFarmHarvestTipsConsumed; }
    // Both flags start false, so nothing is shown at first. Ripe and not consumed shows the
    // reminder; once it is consumed, ripeness alone no longer does. Clearing the farm on screen
    // leaves both flags as they are.
    static bool ShouldShowFarmHarvestTips() { return _isMyFarmRiped && !_isFarmHarvestTipsConsumed; }
    static void SetIsMyFarmRiped(bool ripe);
    static void ConsumeFarmHarvestTips();
    /// Asks the stage screen to redraw its harvest reminder; set by the stage screen.
    static inline std::function<void()> harvestTipsChanged;

    // ----- boss -----
    static Ref<FarmBossMonsterModel> GetBossMonsterModel(int id);
    static Ref<FarmBossStageModel> GetBossStageModel(int id);
    static Ref<FarmBossMileageRewardModel> GetBossMileageRewardModel(int id);
    static Ref<FarmBossMonthlyRewardModel> GetBossMonthlyRewardModel(int id);
    static Ref<FarmBossRewardContentModel> GetBossRewardContentModel(int id);
    // Rows come heaviest weight first, and a difficulty without rows gives an empty list.
    static List<FarmBossSeedDropModel> GetBossSeedDropList(int difficultyId);
    static List<FarmBossMileageRewardModel> GetBossMileageRewardList();
    static List<FarmBossMonthlyRewardModel> GetBossMonthlyRewardList();
    static int GetBossStageHistoryHighestFloor(int stageId);
    static BBNumber GetFarmBossHp(const BBNumber& baseHp, int level);
    static BBNumber GetFarmBossAtk(const BBNumber& baseAtk, int level);
    // The mode stays on until it is switched off here or the farm on screen is cleared, which a
    // table load also does.
    static void SetFarmBossBattleMode(bool on) { _isFarmBossBattleMode = on; }
    static bool IsFarmBossBattleMode() { return _isFarmBossBattleMode; }
    static bool ShouldLockFarmBattlePartyLevelToOne();
    // An empty text means that no battle is known. A reply without battle_id keeps the former id,
    // while one that sends it as null empties it.
    static const std::string& BossBattleId() { return _bossBattleId; }
    // Comes from the "stage" object of a reply, not from the boss stage table, though both use the
    // same bean. GetBossStageModel gives the table's row.
    static Ref<FarmBossStageModel> BattleStage() { return _battleStage; }
    // Set together with the attack level from a reply's farm_boss_battle object. A field missing
    // in that object reads as 0, while a reply without the object leaves both values.
    static int LastBossBattleStageId() { return _lastBossBattleStageId; }
    static int LastBossAttackLevel() { return _lastBossAttackLevel; }
    // The stages that a reply listed under boss_list. They are held apart from the table, so
    // clearing the farm on screen empties them without touching the table's rows.
    static const List<FarmBossStageModel>& BossStagePageList() { return _bossStagePageList; }
    static const List<PlayerFarmBossStageSummary>& BossStageSummaryList() { return _bossStageSummaryList; }
    /// The boss battle's time limit: the constants' battle time when above 0, else the given one.
    static float BattleTimeLimit(float fallback);

private:
    // tables
    static inline Ref<FarmConstModel> _constModel;
    // The members are inline, so these lines are their definitions and the whole program shares
    // one instance of each; a new member needs no second line in a source file.
    static inline std::map<int, Ref<FarmBossMonsterModel>> _bossMonsterModelDic;
    static inline std::map<int, Ref<FarmBossStageModel>> _bossStageModelDic;
    static inline std::map<int, List<FarmBossSeedDropModel>> _bossSeedDropModelDic;
    static inline std::map<int, Ref<FarmSeedModel>> _seedModelDic;
    // The first map holds all fruits by their own id. The second is keyed by seed id and may hold
    // fewer, so it cannot stand in for the first when walking all the fruits.
    static inline std::map<int, Ref<FarmFruitModel>> _fruitModelDic, _fruitModelBySeedIdDic;
    static inline std::map<int, List<FarmStealSeedModel>> _stealSeedModelBySeedIdDic;
    static inline std::map<int, Ref<FarmStealWeightFactorModel>> _stealWeightFactorDic;
    static inline std::map<int, Ref<FarmSeedSynthesizeModel>> _seedSynthesizeModelDic;
    // Keeps the order of the table, which the map by id above loses by sorting its keys.
    static inline List<FarmSeedSynthesizeModel> _seedSynthesizeModelList;
    static inline std::map<int, Ref<FarmLevelModel>> _levelModelDic;
    static inline std::map<std::string, Ref<FarmLevelExpModel>> _levelExpModelDic;
    static inline List<FarmShopModel> _shopModelList;
    static inline std::map<int, Ref<FarmBossMileageRewardModel>> _bossMileageRewardModelDic;
    static inline std::map<int, Ref<FarmBossMonthlyRewardModel>> _bossMonthlyRewardModelDic;
    static inline std::map<int, Ref<FarmBossRewardContentModel>> _bossRewardContentModelDic;
    static inline std::map<int, Ref<FarmDressUpModel>> _dressUpModelDic;
    static inline std::map<std::string, List<FarmDressUpModel>> _dressUpModelListByTypeDic;
    // All three are derived from the seed rows and refilled together by BuildSeedModelCaches. A
    // seed is in one list by type and one by line, but in the quality map just when it is in state
    // 3 with a quality from 1 to 10.
    static inline std::map<int, List<FarmSeedModel>> _seedByTypeDic, _seedByQualityLineDic, _fruitByQualityDic;

    // the farm on screen
    static inline Ref<::features::PlayerFarm> _playerFarm;
    // The first two describe the farm on screen and return to 0 when it is cleared. The last
    // describes the player's own farm and is kept, so it must not be added to that reset.
    static inline int _currentFarmOwnerPlayerId = 0, _unlockLandCount = 0, _selfFarmLevel = 1;
    // Replaced whole by a full reply or an owner's land list, and merged into by a partial reply
    // that brings a plain one.
    static inline List<PlayerFarmLand> _landList;
    static inline List<PlayerFarmSeed> _seedList;
    static inline List<PlayerFarmSeedAtlasStage> _atlasStageList;
    static inline std::map<int, List<FarmAtlasStagePageModel>> _atlasPageDic;
    static inline std::map<int, Ref<FarmAtlasStageHintModel>> _atlasHintDic;
    static inline List<PlayerFarmVisitLog> _visitLogList;
    static inline List<PlayerFarmMyVisitLog> _myVisitLogList;
    static inline List<PlayerFarmEveryLandAssist> _everyLandAssistList;
    static inline Ref<FarmAssistDaily> _assistDaily;
    static inline Ref<FarmAssistLimit> _assistLimit;
    static inline Ref<FarmStealDaily> _stealDaily;
    static inline Ref<FarmOwnerStealDaily> _ownerStealDaily;
    static inline List<FarmStealableLandItem> _stealableList;
    static inline bool _hasVisitStealableList = false, _visitStealLocked = false;
    static inline Ref<FarmVisitOwnerGuard> _visitOwnerGuard;
    static inline List<FarmStealOpResult> _lastStealOpResultList;
    static inline int _lastStealSeedStolenTotal = 0;
    static inline List<FarmCollectOpResult> _lastCollectOpResultList;
    static inline bool _lastCollectResponseSuccess = false;
    static inline int _lastCollectDewRewardTotal = 0;
    static inline Ref<FarmShopTurn> _currentFarmShopTurn;
    static inline List<FarmShopModel> _activeShopList;
    static inline std::map<std::string, Ref<PlayerFarmShop>> _playerFarmShopDic;
    static inline Ref<PlayerFarmFruitWarehouseMeta> _warehouseMeta;
    static inline List<PlayerFarmFruitWarehouseSlot> _warehouseSlotList;
    static inline int64_t _expandRemainSeconds = 0;
    static inline bool _hasVipPrivilege = false, _futuresSellPaused = false;
    static inline std::string _futuresWeekKey;
    static inline int _lastFruitSellUnitPriceDew = 0;
    static inline DressDic _dressUpByTypeDic, _dressUpByTypeFromMainDic;
    static inline List<PlayerFarmDressOwn> _dressOwnList;
    static inline Ref<PlayerFarmDressEquip> _dressEquip, _ownerDressEquip;
    static inline float _dressAttackBonus = 0;
    static inline List<PlayerFarmAtk> _farmAtkList;
    // Both concern the player's own farm, which is why ClearPlayerFarmPage does not list them.
    static inline bool _isMyFarmRiped = false, _isFarmHarvestTipsConsumed = false;
    static inline std::string _bossBattleId;
    static inline Ref<FarmBossStageModel> _battleStage;
    static inline int _lastBossBattleStageId = 0, _lastBossAttackLevel = 0;
    static inline bool _isFarmBossBattleMode = false;
    static inline List<FarmBossStageModel> _bossStagePageList;
    static inline List<PlayerFarmBossStageSummary> _bossStageSummaryList;
};

/// The checks and messages of stealing from a visited farm. The server decides every steal; these rules keep the
/// client from sending hopeless ones and turn the server's answers into messages. It has no instances.
class FarmStealUtil {
public:
    using Land = PlayerFarmLand;
    // These are keys of the text table and not messages, so they have to match its entries letter
    // for letter. A key that the table lacks makes Text give the default instead.
    static constexpr const char* LocaleStealProtect = "FARM.TPIS_STEAL_PROTECT";
    static constexpr const char* LocaleStealLocked = "FARM.TPIS_STEAL_LOCKED";
    static constexpr const char* LocaleStealDailyLimit = "FARM.TPIS_STEAL_DAILY_LIMIT";
    static constexpr const char* LocaleStealFriendDailyLimit = "FARM.TPIS_STEAL_FRIEND_DAILY_LIMIT";
    static constexpr const char* LocaleStealOwnerStolenDailyLimit = "FARM.TPIS_STEAL_OWNER_STOLEN_DAILY_LIMIT";
    static constexpr const char* LocaleStealPlotSelfLimit = "FARM.TPIS_STEAL_PLOT_SELF_LIMIT";
    static constexpr const char* LocaleStealPlotGlobalLimit = "FARM.TPIS_STEAL_PLOT_GLOBAL_LIMIT";
    static constexpr const char* LocaleStealFruitRemainLimit = "FARM.TPIS_STEAL_FRUIT_REMAIN_LIMIT";
    static constexpr const char* LocaleStealSuccess = "FARM.TPIS_STEAL_SUCCESS";
    static constexpr const char* LocaleStealGuardCaught = "FARM.TPIS_STEAL_GUARD_CAUGHT";
    static constexpr const char* LocaleStealErrDefault = "FARM.STEAL_ERR_DEFAULT";
    static constexpr const char* LocaleVisitMyLogStealSeed = "FARM.VISIT_MY_LOG_STEAL_SEED";
    static constexpr const char* LocaleVisitLogStolenSeed = "FARM.VISIT_LOG_STOLEN_SEED";

    static int UnlockLevel();
    static int StealLimitPerCrop();
    static int ProtectSeconds();
    static float BaseStealLimit();

    static bool IsStealFeatureUnlocked();
    static bool IsVisitStealAllowed();
    static int GetMaxStealOpsRemaining(int owner);
    // Passes on the rule of GetMaxStealOpsRemaining as a yes or no: 0 or less means that no steal
    // is left for this owner.
    static bool HasVisitStealQuota(int owner) { return GetMaxStealOpsRemaining(owner) > 0; }
    static bool IsRipeLand(const Land* land);
    static bool IsInProtectPeriod(const Land* land);
    // Not the plain opposite of IsInProtectPeriod: without a land this is false, so a missing land
    // is not taken for one that is open to stealing.
    static bool IsProtectEnded(const Land* land) { return land && !IsInProtectPeriod(land); }
    static int64_t GetLandMatureAtSec(const Land* land);
    // Forwards to the data set instead of summing again, so the steal checks and the crop display
    // count the same growth time.
    static int GetTotalConfiguredGrowSeconds(int seedId) { return FarmDataSet::GetTotalConfiguredGrowSeconds(seedId); }
    static bool CanStealLandByPlotRules(const Land* land);
    static bool IsFruitRemainAboveStealLimit(const Land* land);
    static bool IsEffectivelyStealable(const Land* land, int owner);
    static std::vector<int> BuildBatchStealLandIndexes(int owner);
    static bool ShouldShowVisitStealButton(int owner);
    static bool ShouldShowVisitMatureBubble(const Land* land, int owner, int displayState);
    static bool TryHandleVisitStealClick(const Land* land, int owner, int displayState);
    /// True when the steal may be sent; otherwise `message` names why (empty when there is nothing to say).
    static bool TryBeginSteal(const Land* land, int owner, std::string& message);
    static void TryShowStealBlockToast(const Land* land);
    static std::string GetStealLockedToast();
    static std::string GetVisitStealQuotaBlockToast(int owner);
    static std::string GetStealBlockToast(const Land* land);
    static std::string GetVisitStealableListBlockToast(int landIndex);
    static std::string GetStealErrorToast(const std::string& code);
    static void ShowStealOpResultToasts(const FarmDataSet::List<FarmStealOpResult>& results);
    static void ShowStealSuccessToasts(const FarmDataSet::List<FarmStealOpResult>& results);
    static int GetStealSeedStolenCount(const FarmDataSet::List<FarmStealOpResult>& results);
    // Takes the row by reference, unlike the checks above that accept a pointer to a land, so the
    // caller needs an actual row.
    static int ResolveStealOpSeedCount(const FarmStealOpResult& row);
    static std::vector<int> GetSuccessfulStealLandIndexes();
    /// The text of a message key, or its default when the text table lacks it.
    static std::string Text(const char* key);
};

/// The farm's texts: a key's text, else the default the code carries.
std::string farmText(std::string_view key, std::string_view fallback);

}  // namespace features
