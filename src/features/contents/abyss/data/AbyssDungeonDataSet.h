/*
 * Declares one store made wholly of static members, so the whole program shares a single copy and
 * no object is needed. The tables last until the next initModel or reset, while the player half is
 * wiped separately by resetPlayer. Most getters hand out a Ref to the stored record, so a change
 * made through it shows up for other holders, and a missing entry comes back as null. The
 * calculations for layers and the altar read both halves and keep no results, so they follow the
 * latest data.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "features/contents/abyss/data/AbyssPlayer.h"
#include "features/contents/abyss/data/AbyssTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// The abyss: its tables, the player's floors, tickets and seasons, the runes in the bag, the layers and the
/// altar, and the bonuses the battle asks for. Everything comes from the server's replies; nothing here sends.
class AbyssDungeonDataSet {
public:
    static constexpr const char* ABYSS_BG_KEY = "bg/bg_abyssDungeon.prefab";
    // Can change at run time: initModel overwrites it with the table's max_battle, and reset puts
    // 5 back.
    static inline int ABYSS_HERO_MAX_BATTLE_COUNT = 5;
    // The total at which the exponent of the reduction curve reaches 1. A larger divisor would
    // make the same rune total reduce less.
    static constexpr float AbyssRuneReductionExponentDivisor = 600.0f;
    using RuneProbabilities = std::vector<std::pair<std::string, float>>;

    // ---- tables ----
    static void initModel(const engine::Json& json);
    // Null until initModel has run and again after reset, so callers check it first.
    static Ref<AbyssConstModel> GetConstModel() { return _constModel; }
    static Ref<LevelMonsterModel> GetLevelMonsterModel(int floor) { return find(_levelMonsterModelDict, floor); }
    // The vector is a new one on each call, but its Refs point to the stored rows.
    static std::vector<Ref<LevelMonsterModel>> GetLevelMonsterModelList() { return _levelMonsterModelDict.values(); }
    static Ref<AbyssBossModel> GetAbyssBossModel(int floor);
    static std::vector<int> GetBossBuffList(int floor);
    static Ref<RuneModel> GetRuneModel(int id) { return find(_runeModelDict, id); }
    static std::vector<Ref<RuneModel>> GetRuneModelList() { return _runeModelDict.values(); }
    static Ref<RunePromotionModel> GetRunePromotionModel(int id) { return find(_runePromotionModelDict, id); }
    static std::vector<Ref<RunePromotionModel>> GetRunePromotionModelList() { return _runePromotionModelDict.values(); }
    static Ref<RunePromotionModel> GetRunePromotionModelByQuality(const std::string& quality);
    static Ref<RuneInlaidLayerModel> GetRuneInlaidLayerModel(int id) { return find(_runeInlaidLayerModelDict, id); }
    static std::vector<Ref<RuneInlaidLayerModel>> GetRuneInlaidLayerModelList() {
        return _runeInlaidLayerModelDict.values();
    }
    // The floor is matched against the row's id. GetRuneProbabilities uses this row for its
    // percentages.
    static Ref<LevelRewardRuneWeightModel> GetLevelRewardRuneWeightModel(int floor) {
        return find(_levelRewardRuneWeightModelDict, floor);
    }
    static std::vector<Ref<LevelRewardRuneWeightModel>> GetLevelRewardRuneWeightModelList() {
        return _levelRewardRuneWeightModelDict.values();
    }
    static Ref<LevelRewardRuneAmountModel> GetLevelRewardRuneAmountModel(int floor) {
        return find(_levelRewardRuneAmountModelDict, floor);
    }
    static std::vector<Ref<LevelRewardRuneAmountModel>> GetLevelRewardRuneAmountModelList() {
        return _levelRewardRuneAmountModelDict.values();
    }
    // Takes the row's own id. To search by floor, use GetLevelRewardAtkModelByLevelId.
    static Ref<LevelRewardAtkModel> GetLevelRewardAtkModel(int id) { return find(_levelRewardAtkModelDict, id); }
    static std::vector<Ref<LevelRewardAtkModel>> GetLevelRewardAtkModelList() {
        return _levelRewardAtkModelDict.values();
    }
    static Ref<LevelRewardAtkModel> GetLevelRewardAtkModelByLevelId(int floor);
    // Gives five pairs of name and percentage, from Common to Peerless, even for a floor without a
    // row.
    static RuneProbabilities GetRuneProbabilities(int floor);
    static void FillRuneProbabilities(const LevelRewardRuneWeightModel* row, RuneProbabilities& out);
    static Ref<AbyssShopModel> GetShopModel(int shopId) { return find(_shopModelDict, shopId); }
    static std::vector<Ref<AbyssShopModel>> GetShopModelList() { return _shopModelDict.values(); }
    static void SetShopModelList(const engine::Json& array);
    // Returns the stored vector itself, so the reference shows later loads, and iterators into it
    // don't survive them.
    static const std::vector<Ref<AbyssBlockModel>>& GetBlockModelList() { return _blockModelList; }
    static const std::vector<Ref<AbyssRankingRewardModel>>& GetRankingRewardList() { return _rankingRewardList; }
    static const std::vector<Ref<AbyssRankingDailyRewardModel>>& GetRankingDailyRewardList() {
        return _rankingDailyRewardList;
    }
    static Ref<AbyssRankingRewardModel> GetRankingRewardByRank(int rank);
    // A step from 0 to 4. As 0 also covers missing and unknown names, it can't be used to test
    // whether a name is valid.
    static int GetRuneQualityIndex(const std::optional<std::string>& quality);
    static bool IsPeerlessRune(int runeId);

    // ---- the player: seasons, floors, heroes, the chest, the shop ----
    static void SetAbyssSeason(const engine::Json& json);
    static Ref<AbyssSeason> GetAbyssSeason() { return _abyssSeason; }
    static void SetAbyssDailySeason(const engine::Json& json);
    static Ref<AbyssDailySeason> GetAbyssDailySeason() { return _abyssDailySeason; }
    static void SetPlayerAbyss(const engine::Json& json);
    static Ref<PlayerAbyss> GetPlayerAbyss() { return _playerAbyss; }
    static void SetPlayerAbyssAtk(const engine::Json& json);
    static Ref<PlayerAbyssAtk> GetPlayerAbyssAtk() { return _playerAbyssAtk; }
    // Read from the attack record's level, not from PlayerAbyss, so it stays 0 until that record
    // has been set.
    static int GetPlayerAbyssHistoricalBestFloor() { return _playerAbyssAtk ? _playerAbyssAtk->level : 0; }
    static int GetPlayerAbyssCurrentSeasonBestFloor();
    // The value that GetAbyssBonus returns for Atk outside the abyss.
    static float GetTotalAtkAddition() { return _playerAbyssAtk ? _playerAbyssAtk->atk_value : 0.0f; }
    static void SetPlayerAbyssRollbackReward(const engine::Json& json);
    static Ref<PlayerAbyssRollbackReward> GetPlayerAbyssRollbackReward() { return _playerAbyssRollbackReward; }
    // Drops the chest even when it was claimed, which SetPlayerAbyssRollbackReward does not do for
    // a reply without an object.
    static void ClearPlayerAbyssRollbackReward() { _playerAbyssRollbackReward = nullptr; }
    static bool HasClaimedRollbackReward();
    static bool CanClaimRollbackReward();
    static bool ShouldAutoOpenRollbackClaim();
    static int GetHeroBattleCount(int heroId);
    // Returned by value, so it is a picture of the moment. Ask again after a fight has been
    // counted.
    static std::set<int> GetBlockHeroList();
    /// Whether a line-up holds a hero barred from abyss fights (0 is an empty cell).
    static bool HasBlockedHero(const std::vector<int>& heroIds);
    // Heroes barred by the table stay barred; only the fights counted for this player are
    // forgotten.
    static void ClearPlayerAbyssPartyList() { _playerAbyssHeroBattleCount = {}; }
    static void SetPlayerAbyssPartyList(const engine::Json& array);
    static void AddBattleHeroesToBlockList(const engine::Json& party);
    static void SetBattleId(std::optional<std::string> id) { _battleId = std::move(id); }
    // Empty until SetBattleId has been given an id, and again after the player's data is wiped.
    static const std::optional<std::string>& GetBattleId() { return _battleId; }
    static void SetPlayerAbyssShopList(const engine::Json& array);
    static void SetPlayerAbyssShop(const Ref<PlayerAbyssShop>& record);
    static Ref<PlayerAbyssShop> GetPlayerAbyssShop(int shopId) { return find(_playerAbyssShopDict, shopId); }
    static std::vector<Ref<PlayerAbyssShop>> GetPlayerAbyssShopList() { return _playerAbyssShopDict.values(); }

    // ---- runes ----
    static void SetPlayerAbyssRuneList(const engine::Json& array);
    /// One rune's count from a reward or cost line, which counts the altar's copies too, as the list does.
    static void SetPlayerAbyssRune(const Ref<PlayerAbyssRune>& rune);
    // Changes the rune it is given and relies on the altar panel held now. Run it once per freshly
    // received count, because it can't tell whether the copies were already taken off.
    static void TakeOffAltarCopies(PlayerAbyssRune& rune);
    static Ref<PlayerAbyssRune> GetPlayerAbyssRune(int runeId) { return find(_playerAbyssRuneDict, runeId); }
    static std::vector<Ref<PlayerAbyssRune>> GetPlayerAbyssRuneList() { return _playerAbyssRuneDict.values(); }
    // Tells whether there are entries, not whether runes are owned: entries with a count of 0 also
    // make it true.
    static bool HasPlayerAbyssRuneData() { return !_playerAbyssRuneDict.empty(); }
    /// Sets a rune's count, making its stock entry when there is none.
    static void SetRuneCount(int runeId, int count);
    static void SetPlayerAbyssRuneInstanceList(const engine::Json& array);
    // The id is that of a single unit, 64 bits wide, not the rune_id its kind shares.
    static Ref<PlayerAbyssRuneInstance> GetPlayerAbyssRuneInstance(int64_t id) {
        return find(_playerAbyssRuneInstanceDict, id);
    }
    static std::vector<Ref<PlayerAbyssRuneInstance>> GetPlayerAbyssRuneInstanceList() {
        return _playerAbyssRuneInstanceDict.values();
    }
    static std::vector<Ref<PlayerAbyssRuneInstance>> GetPlayerAbyssRuneInstanceInBagList();
    static bool HasPlayerAbyssRuneInstanceData() { return !_playerAbyssRuneInstanceDict.empty(); }
    // Overwrites the counts taken from the rune list, and adds inlaid runes to those in the bag.
    static void RecalculatePlayerAbyssRuneCountFromInstances();
    static void SetPlayerAbyssRuneInlaidList(const engine::Json& array);
    // Finds its place by the record's own layer_id, so that field has to be filled in.
    static void SetPlayerAbyssRuneInlaid(const Ref<PlayerAbyssRuneInlaid>& record);
    // Empties the whole layer, not a single rune.
    static void DownLevelRune(int layerId);
    // A joined copy of the layers' lists. To add or remove records, use the list of one layer.
    static std::vector<Ref<PlayerAbyssRuneInlaid>> GetPlayerAbyssRuneInlaidList();
    /// The layer's own list, so that a change to it is a change to the store; a layer with none gets an empty list
    /// of its own that is not stored (and that the next such call empties again).
    static std::vector<Ref<PlayerAbyssRuneInlaid>>& GetPlayerAbyssRuneInlaidByLayerId(int layerId);
    static Ref<PlayerAbyssRuneInlaid> GetPlayerAbyssRuneInlaidByLayerAndSlot(int layerId, int slotId);
    static int GetInlaidPeerlessRuneCount();
    static void SetServerRuneCountSnapshot(const engine::Json& array);
    static bool HasServerRuneCountSnapshot() { return _serverRuneCountSnapshotLoaded; }
    // Can be -1 when no snapshot has come, so check HasServerRuneCountSnapshot or the sign before
    // adding the result to anything.
    static int GetRuneCountFromServerSnapshot(int runeId);
    static int GetPeerlessRuneCountFromServerSnapshot();
    static bool IsHideAbyssRune() { return _playerAbyssAtk && _playerAbyssAtk->hide_rune == 1; }
    // The owner always sees their own counts. For others the count is hidden only when the owner's
    // flag is exactly 1.
    static bool ShouldHideAbyssRuneCount(bool isSelf, int ownerHideRune) { return ownerHideRune == 1 && !isSelf; }
    // With hide set the result is "?" whatever the count is; otherwise the number is written with
    // separators.
    static std::string FormatAbyssRuneCountDisplay(int64_t count, bool hide);
    // Missing text sets the remainder to 0 and doesn't keep the earlier value.
    static void SetRuneConverDailyInfo(const std::optional<std::string>& text) {
        _runeConverRemainDaily = ParseDailyCount(text);
    }
    static int ParseDailyCount(const std::optional<std::string>& text);
    static int GetRuneConverRemainDaily() { return _runeConverRemainDaily; }

    // ---- bonuses ----
    static void SetPlayerAbyssRuneEffectBonus(const engine::Json& json);
    static Ref<PlayerAbyssRuneEffectBonus> GetPlayerAbyssRuneEffectBonus() { return _playerAbyssRuneEffectBonus; }
    static BBNumber GetAbyssBonus(foundation::StatType type);
    static BBNumber GetAbyssRuneEffectBonus(foundation::StatType type);
    // The result lies between 0 and 1. The caps for boss combat are applied by the two functions
    // below, not here.
    static float ComputeAbyssRuneReductionRateFromTotalA(float totalA, float baseC);
    static float GetAbyssRuneHpReductionRateForBossCombat();
    static float GetAbyssRuneDefenseReductionRateForBossCombat();

    // ---- layers ----
    static bool IsRuneInlaidLayerUnlocked(int layerId);
    // Never below 1, even with no tables loaded, so the result doesn't prove that the layer has a
    // row.
    static int GetHighestUnlockedLayerId();
    // 0 when no layer holds a rune, unlike GetHighestUnlockedLayerId, which falls back to 1.
    static int GetHighestInlaidLayerId();
    static bool IsRuneAlreadyInlaidInLayer(int layerId, int runeId);
    static bool CanUnmountRuneWithoutLockingNextLayer(int layerId, int runeId);
    /// The same with the runes already chosen for removal from that layer left out too, so that several removals
    /// together cannot close the layer above.
    static bool CanUnmountRuneWithoutLockingNextLayer(int layerId, int runeId, const std::set<int>& alsoRemoved);
    // Stricter than removing runes one by one: a single rune may be removable while the whole
    // layer is not.
    static bool CanUnmountAllRunesInLayerWithoutLockingNextLayer(int layerId);

    // ---- the spirit altar ----
    static void SetAbyssDuckPanel(const engine::Json& json);
    static Ref<AbyssDuckPanel> GetAbyssDuckPanel() { return _abyssDuckPanel; }
    static void SetPlayerAbyssDuck(const engine::Json& json);
    static Ref<PlayerAbyssDuck> GetPlayerAbyssDuck() { return _playerAbyssDuck; }
    static void SetAbyssDuckAvailableRuneList(const engine::Json& array);
    static const std::vector<Ref<AbyssDuckAvailableRune>>& GetAbyssDuckAvailableRuneList() {
        return _abyssDuckAvailableRunes;
    }
    static void SetAbyssDuckBonus(const engine::Json& json);
    static Ref<AbyssDuckBonus> GetAbyssDuckBonus() { return _abyssDuckBonus; }
    static const std::vector<Ref<AbyssDuckSlotBuffModel>>& GetDuckSlotBuffModelList() { return _duckSlotBuffModelList; }
    static Ref<AbyssDuckSlotBuffModel> GetDuckSlotBuffModel(int slotNumber);
    // A null panel counts as 0 runes, so GetAbyssDuckPanel().get() may be passed without a check.
    static int CountDuckInlaidRunes(const AbyssDuckPanel* panel);
    static float CalcDuckMainWorldAtkMultiplier(const AbyssDuckPanel* panel);
    // Both outputs are written in any case, and are 0 when the stat isn't supported.
    static bool TryGetDuckAbyssBonusConfig(foundation::StatType type, float& rate, int& floor);
    static float CalcDuckAbyssBonusMultiplierByRate(const AbyssDuckPanel* panel, float rate);
    static float CalcDuckAbyssBonusMultiplier(const AbyssDuckPanel* panel, foundation::StatType type);
    // Turns a factor into the share it adds: 1.25 gives 0.25. A factor of 1 or less gives 0, so a
    // bonus never becomes a penalty.
    static float MultiplierToBonusDecimal(float multiplier) { return multiplier - 1 > 0 ? multiplier - 1 : 0.0f; }
    static int64_t MultiplierToBonusPercent(float multiplier);
    // This and the next function ignore the combat mode and the floor, so they can describe a
    // panel that isn't in effect. The functions returning BBNumber below do check.
    static int64_t GetDuckMainWorldAtkPercent(const AbyssDuckPanel* panel);
    static int64_t GetDuckAbyssBonusPercent(const AbyssDuckPanel* panel, foundation::StatType type);
    static bool IsDuckAbyssBonusFloorActive(int floorNeeded);
    static BBNumber GetDuckMainWorldAtkBonus();
    // Zero unless an abyss fight is on, the stat is Atk or Penetration, the player's floor is high
    // enough and a panel is held.
    static BBNumber GetDuckAbyssBonus(foundation::StatType type);
    static constexpr const char* LOG_TAG_DUCK_MAIN_WORLD = "chaging_!!!深渊鸭霸加成-主世界";
    static constexpr const char* LOG_TAG_DUCK_ABYSS = "chaging_!!!深渊鸭霸加成-深渊";
    /// A hit of the player's party, for the trace log: what it would have dealt without the altar's share. It
    /// changes nothing in the battle.
    static void LogDuckCombatDamage(const BBNumber& damage);
    /// The hit without the altar's share inside the abyss (the hit itself when the altar adds nothing there).
    static BBNumber LogDuckAbyssCombatDamage(const AbyssDuckPanel& panel, const BBNumber& damage);
    /// The same for the main stages.
    static BBNumber LogDuckMainWorldCombatDamage(const AbyssDuckPanel& panel, const BBNumber& damage);

    /// Forgets everything (tests and a new login).
    static void reset();
    /// Forgets the signed-in player's abyss, runes, altar and their bonuses, keeping the tables.
    static void ClearPlayerSessionData() { resetPlayer(); }

private:
    // Turns a missing key into a null Ref. K is deduced from both the dictionary and the key, so
    // the two types have to match exactly; an int passed for the 64-bit unit ids would not
    // compile.
    template <class K, class V>
    static Ref<V> find(const engine::Dict<K, Ref<V>>& dict, const K& key) {
        auto* v = dict.find(key);
        return v ? *v : nullptr;
    }
    static void resetPlayer();
    // Works on the records of layerId, while demand is the row of the layer above it. Passing the
    // same layer for both would test the wrong runes.
    static int countQualifying(int layerId, const RuneInlaidLayerModel& demand, const std::set<int>& leaveOut);
    // Has to be asked before the demand's quality is used, as an empty or "None" quality would
    // otherwise read as common.
    static bool hasDemand(const RuneInlaidLayerModel& row);
    // True only if a record is occupied; having records is not enough.
    static bool layerHoldsRune(int layerId);

    // This field and the tables below survive a change of player. They are filled by initModel and
    // emptied by reset.
    static inline Ref<AbyssConstModel> _constModel;
    static inline std::vector<Ref<AbyssBlockModel>> _blockModelList;
    // Taken from _blockModelList so that barred heroes can be looked up by id. It has to be
    // rebuilt whenever that list changes.
    static inline std::set<int> _configBlockHeroSet;
    static inline engine::Dict<int, Ref<LevelMonsterModel>> _levelMonsterModelDict;
    static inline engine::Dict<int, Ref<RuneModel>> _runeModelDict;
    static inline engine::Dict<int, Ref<RuneInlaidLayerModel>> _runeInlaidLayerModelDict;
    static inline engine::Dict<int, Ref<LevelRewardRuneWeightModel>> _levelRewardRuneWeightModelDict;
    static inline engine::Dict<int, Ref<LevelRewardRuneAmountModel>> _levelRewardRuneAmountModelDict;
    static inline engine::Dict<int, Ref<LevelRewardAtkModel>> _levelRewardAtkModelDict;
    // The one table that can also grow after loading, through SetShopModelList.
    static inline engine::Dict<int, Ref<AbyssShopModel>> _shopModelDict;
    static inline engine::Dict<int, Ref<RunePromotionModel>> _runePromotionModelDict;
    static inline std::vector<Ref<AbyssDuckSlotBuffModel>> _duckSlotBuffModelList;
    static inline std::vector<Ref<AbyssRankingRewardModel>> _rankingRewardList;
    static inline std::vector<Ref<AbyssRankingDailyRewardModel>> _rankingDailyRewardList;

    // From here on the fields belong to the signed-in player and are cleared in resetPlayer.
    static inline Ref<AbyssSeason> _abyssSeason;
    static inline Ref<AbyssDailySeason> _abyssDailySeason;
    static inline Ref<PlayerAbyss> _playerAbyss;
    static inline Ref<PlayerAbyssAtk> _playerAbyssAtk;
    static inline Ref<PlayerAbyssRollbackReward> _playerAbyssRollbackReward;
    static inline engine::Dict<int, Ref<PlayerAbyssShop>> _playerAbyssShopDict;
    // Hero id to fights used. Heroes who haven't fought have no entry.
    static inline engine::Dict<int, int> _playerAbyssHeroBattleCount;
    static inline std::optional<std::string> _battleId;

    // Rune id to stock, with the altar's copies already taken off when a panel was held as the
    // count came in.
    static inline engine::Dict<int, Ref<PlayerAbyssRune>> _playerAbyssRuneDict;
    static inline engine::Dict<int64_t, Ref<PlayerAbyssRuneInstance>> _playerAbyssRuneInstanceDict;
    // Layer id to the records of that layer. A layer may be present with an empty list after
    // DownLevelRune.
    static inline engine::Dict<int, std::vector<Ref<PlayerAbyssRuneInlaid>>> _playerAbyssRuneInlaidDict;
    // Lent out by GetPlayerAbyssRuneInlaidByLayerId for layers without an entry. References given
    // for two such layers are the same vector.
    static inline std::vector<Ref<PlayerAbyssRuneInlaid>> _unstoredLayerRecords;
    // Counts as the server sent them, with nothing taken off for the altar, so they may differ
    // from _playerAbyssRuneDict.
    static inline engine::Dict<int, int> _serverRuneCountSnapshot;
    static inline bool _serverRuneCountSnapshotLoaded = false;
    static inline int _runeConverRemainDaily = 0;
    static inline Ref<PlayerAbyssRuneEffectBonus> _playerAbyssRuneEffectBonus;

    // Read by the rune counts, the season's best floor and the altar bonuses, so replacing it
    // affects all three.
    static inline Ref<AbyssDuckPanel> _abyssDuckPanel;
    static inline Ref<PlayerAbyssDuck> _playerAbyssDuck;
    static inline std::vector<Ref<AbyssDuckAvailableRune>> _abyssDuckAvailableRunes;
    static inline Ref<AbyssDuckBonus> _abyssDuckBonus;
};

}  // namespace features
