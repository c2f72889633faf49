/*
 * Offers one static access point to the collection tables and the player's progress, so callers
 * hold no instance and see the same state. Lookups by key return null or a neutral value such as 0
 * for an unknown key, which callers have to expect. Records go in through the Set methods, which
 * keep the derived flags and bonuses in step with them. Tables come first through initModel, then
 * the hero lists, then the player's data, because initModel clears relationships already stored.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/social/collections/data/CollectionBeans.h"
#include "foundation/core/BBNumber.h"

namespace features {

using engine::Dict;
// A declaration is enough for the Ref lists here; code that reads a hero's fields includes the
// hero data header itself.
struct HeroModel;

/// The collection book, the equipment collections, the hero relationships and the relationship pass for the whole
/// session. The tables arrive at login; the player's side comes with the login and the replies. Every batch store
/// of relationships rebuilds the stat bonus that every hero and the captain take into battle.
class CollectionDataSet {
public:
    // The highest content id for which GetRelationshipPassShopId gives a shop id.
    static constexpr int RelationshipPassStageCount = 3;
    static constexpr int RelationshipMaxLevel = 10;

    // The tables and the book's hero lists.
    static void initModel(const engine::Json& json);
    // Call it after the hero tables are in place; initModel does not call it.
    static void InitHeroListDic();
    static Ref<CollectionHeroModel> getHeroModel(int grade) { return _heroDic.get(grade, nullptr); }
    // An attribute outside the book's four gives an empty list.
    static std::vector<Ref<HeroModel>> getHeroList(foundation::Attribute attribute);
    static std::vector<Ref<HeroModel>> getNoneCollaborationHeroList();
    // Unlike the overload without an argument, this one tells an unknown collaboration apart by
    // returning no value.
    static std::optional<std::vector<Ref<HeroModel>>> getCollaborationHeroList(int collaborationId);
    static std::vector<Ref<HeroModel>> getCollaborationHeroList();

    // Equipment collections.
    static Ref<CollectionEquipmentDataModel> getEquipmentCollectionModel(int id) { return _equipDic.get(id, nullptr); }
    static std::vector<Ref<CollectionEquipmentDataModel>> GetCollectionEquipmentDataModelList();
    static std::vector<Ref<CollectionEquipmentDataModel>> GetCollectionEquipmentDataModelList(EquipPart part);
    // NONE for an id that the table does not hold.
    static EquipPart GetCollectionEquipmentEquipPart(int id);
    static foundation::SpriteKey GetStatIcon(EquipPart part);
    static std::optional<std::string> GetStatStr(EquipPart part, const BBNumber& value);

    // Relationships.
    static void SetPlayerRelationship(const Ref<PlayerRelationship>& relationship);
    // The batch overload rebuilds the stat bonus once at the end. The overload for a single record
    // does not, so after using it alone GetRelationStatBonus still answers with the old value.
    static void SetPlayerRelationship(const std::vector<Ref<PlayerRelationship>>& list);
    /// One object (a claim's reply) or an array (promotions); either rebuilds the bonus.
    static void SetPlayerRelationship(const engine::Json& json);
    /// The login's value: an array, or an object holding "player_relationship_list" (else "list") and
    /// "player_relationship_exp".
    static void SetPlayerRelationshipLogin(const engine::Json& json);
    static void SetPlayerRelationshipExp(const engine::Json& json);
    // Stores the reference as given, null included; a null state means level 0 and no abyss cap.
    // The Json overload, by contrast, ignores a value that is not an object.
    static void SetPlayerRelationshipExp(const Ref<PlayerRelationshipExp>& state) { _playerRelationshipExp = state; }

    static Ref<RelationshipModel> getRelationshipModel(int id) { return _relationshipModelDic.get(id, nullptr); }
    static std::vector<Ref<RelationshipModel>> getRelationShipModelList();
    static Ref<RelationshipLevelModel> getRelationshipLevelModel(int level) {
        return _relationshipLevelModelDic.get(level, nullptr);
    }
    static Ref<RelationshipExpModel> getRelationshipExpModel(int level) {
        return _relationshipExpModelDic.get(level, nullptr);
    }
    static std::vector<Ref<RelationshipExpModel>> getRelationshipExpModelList();
    // Null for a relationship the player has no record of, even when the table lists it.
    static Ref<PlayerRelationship> getPlayerRelationship(int id) { return _playerRelationshipDic.get(id, nullptr); }
    static std::vector<Ref<PlayerRelationship>> getPlayerRelationshipList();
    static Ref<PlayerRelationshipExp> GetPlayerRelationshipExp() { return _playerRelationshipExp; }
    /// The account relationship level; 0 without a state.
    static int GetRelationshipLevel();
    // Reads the flags saved when records were stored, without comparing levels again.
    static bool CanRewardRelationship();
    // A fraction over all relationships of that stat, so 0.0815 means 8.15 percent more; a stat
    // that nothing raises gives 0.
    static float GetRelationStatBonus(StatType stat) { return _relationStatBonusDic.get(stat, 0.0f); }
    static int GetRelationshipLevelByExp(int exp);
    static int GetRelationshipLayersUnlockedByLevel(int level);
    // The level picks the row and the member count the column; a missing row or a group size
    // without a column gives 0.
    static int GetRelationshipExpReward(int memberCount, int level);
    static bool IsAbyssRelationshipRestrictionActive();
    static int GetAbyssRelationshipUnlockedMaxFloor();
    static bool IsAbyssFloorRelationshipLocked(int floor);
    // A page is judged by its first floor only. With a cap of 12, a page of floors 11 to 20 is
    // open although floor 13 is locked.
    static bool IsAbyssPageRelationshipLocked(int firstFloor) { return IsAbyssFloorRelationshipLocked(firstFloor); }
    static int GetRequiredRelationshipLevelForAbyssFloor(int floor);
    static int GetMaxRestrictedLayersUnlocked();
    static int GetLastRestrictedRelationshipLevel();
    static std::optional<int> GetFirstUnrestrictedRelationshipLevel();

    // The relationship pass.
    static int RefreshRelationshipPassLevelCount();
    // 0 until a pass table with rows is loaded; the level mapping then works as if each content
    // had one level.
    static int RelationshipPassLevelCount() { return _relationshipPassLevelCount; }
    static int GetRelationshipPassShopId(int contentId);
    static int GetRelationshipPassContentIdByRelationshipLevel(int runningLevel);
    static int GetRelationshipPassLevelInStage(int runningLevel);
    static int GetRelationshipPassMailId(int contentId);
    static Ref<RelationshipPassModel> getRelationshipPassModel(int contentId, int level);
    static std::vector<Ref<RelationshipPassModel>> getRelationshipPassModelList(int contentId);
    static std::vector<int> getRelationshipPassContentIdList();
    // The requirement has to match exactly; a level between two requirements finds nothing.
    static Ref<RelationshipPassModel> getRelationshipPassModelByRelationshipExp(int requirement);
    static Ref<PlayerRelationshipPass> GetPlayerRelationshipPass(int contentId) {
        return _playerRelationshipPassDic.get(contentId, nullptr);
    }
    static std::vector<Ref<PlayerRelationshipPass>> GetPlayerRelationshipPassList();
    static bool IsRelationshipPassIconVisible() { return _relationshipPassIconVisible; }
    static Ref<RelationshipPassPurchaseState> GetRelationshipPassPurchaseState() {
        return _relationshipPassPurchaseState;
    }
    static bool IsRelationshipPassReexpBackfilled() { return _relationshipPassReexpBackfilled; }
    static bool CanGetRelationshipPassReward();
    static bool HasRelationshipPassClear() { return _hasRelationshipPassClear; }
    static void SetRelationshipPassClear(const engine::Json& json);
    // Recomputes the flag from the stored records, for instance after a claim, and holds until
    // SetRelationshipPassClear brings a new value. Records and account level have to be updated
    // first.
    static void RefreshRelationshipPassClearLocal() { _hasRelationshipPassClear = CanGetRelationshipPassReward(); }
    static void SetRelationshipPassPage(const engine::Json& json);
    static void SetPlayerRelationshipPassList(const engine::Json& array);
    static void SetPlayerRelationshipPass(const Ref<PlayerRelationshipPass>& record);
    static void SetRelationshipPassIconVisible(bool visible) { _relationshipPassIconVisible = visible; }
    // Replaces the offer as a whole; anything but an object leaves no offer.
    static void SetRelationshipPassPurchaseState(const engine::Json& json) {
        _relationshipPassPurchaseState = RelationshipPassPurchaseState::FromJson(json);
    }

    /// Forgets tables and the player's side; for a test's clean start.
    static void reset();
    /// Forgets the signed-in player's relationships and relationship pass, keeping the tables.
    static void ClearPlayerSessionData();

private:
    // Has to run after each change to the relationship records, because battle reads the stored
    // result and not the records.
    static void UpdateRelationStatBonus();

    static inline Dict<int, Ref<CollectionHeroModel>> _heroDic;
    // Filled by InitHeroListDic and not by initModel, as is the collaboration list below.
    static inline Dict<foundation::Attribute, std::vector<Ref<HeroModel>>> _heroListDic;
    static inline Dict<int, std::vector<Ref<HeroModel>>> _collaboHeroDic;
    static inline Dict<int, Ref<CollectionEquipmentDataModel>> _equipDic;

    static inline Dict<int, Ref<RelationshipModel>> _relationshipModelDic;
    static inline Dict<int, Ref<RelationshipLevelModel>> _relationshipLevelModelDic;
    static inline Dict<int, Ref<RelationshipExpModel>> _relationshipExpModelDic;
    static inline Dict<int, Ref<PlayerRelationship>> _playerRelationshipDic;
    // Derived from the records, by relationship id: true while the claimed level is behind the
    // level reached.
    static inline Dict<int, bool> _canRewardRelationship;
    // Holds only stats that some known relationship raises; rebuilt as a whole and not patched.
    static inline Dict<StatType, float> _relationStatBonusDic;
    static inline Ref<PlayerRelationshipExp> _playerRelationshipExp;

    // Keyed by content id, then by level within that content.
    static inline Dict<int, Dict<int, Ref<RelationshipPassModel>>> _relationshipPassModelDic;
    static inline int _relationshipPassLevelCount = 0;
    // By content id; initModel leaves these records in place, while ClearPlayerSessionData removes
    // them.
    static inline Dict<int, Ref<PlayerRelationshipPass>> _playerRelationshipPassDic;
    static inline bool _relationshipPassIconVisible = false;
    static inline Ref<RelationshipPassPurchaseState> _relationshipPassPurchaseState;
    static inline bool _relationshipPassReexpBackfilled = false;
    // Written from two sides, a reply's field and the local recomputation, and the later one wins.
    static inline bool _hasRelationshipPassClear = false;
};

}  // namespace features
