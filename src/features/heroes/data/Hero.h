#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

struct PlayerRelationship;

struct CombatUnitInfo;
struct TestUnitData;
enum class GameMode : int;
class PlayerEmblem;
class PlayerEquipment;

/// One hero the player owns, exactly as the server last reported it. A reply never edits a hero: it brings a new
/// bean that replaces this one, so a screen holding the old one can compare it with the new. The three stat caches
/// hold what the hero's equipment and emblem add.
class Hero : public Bean {
public:
    static constexpr const char* KEY = "hero";

    int hero_id = 0;
    int level = 1;
    int grade = 0;
    int soul = 0;
    int awake = 0;
    std::string skin_list;
    int set_skin = 0;
    int collection_grade = 0;
    int reveal_level = 0;
    bool is_soul_link = false;
    bool is_favorite = false;
    BBNumber battle_power;
    std::vector<int> skinList;
    Dict<StatType, BBNumber> equipStatDict;
    Dict<StatType, BBNumber> crestStatDict;
    Dict<StatType, BBNumber> equipOwnStatDict;

    BEAN_FIELDS(hero_id, grade, soul, awake, skin_list, set_skin, collection_grade, reveal_level, is_soul_link,
                is_favorite)

    Hero() = default;
    /// A hero known only from a reward: level 1 in its default skin.
    Hero(int heroId, int grade, int soul);
    /// From tab-separated hero id, level, grade and awakening.
    explicit Hero(const std::string& data);
    /// A hero written as numbers (a developer test player): its id, level, grade and awakening, in the base skin.
    explicit Hero(const TestUnitData& data);

    /// "level" and "battle_power" must be present; a skin list piece that is not a number is refused.
    void setdata(const engine::Json& json) override;

    Ref<HeroModel> heroModel() const;
    Ref<HeroGradeModel> getHeroGradeModel() const;
    Ref<HeroSkinModel> heroSkinModel() const;
    /// The row the hero fights with: under the islands battle stats the islands' own row when it has one.
    Ref<HeroModel> GetCombatHeroModel(bool islandsBattleStat = false) const;
    std::string GetPrefabKey() const;
    std::string GetSkeletonKey() const;
    bool IsHaveSkin(int skinId) const;

    /// The level in effect: the shared soul-link level for a linked hero, else its own.
    int GetApplyLevel() const;
    /// The level with which the hero enters a party of a type (the party's type number): towers, the abyss and
    /// islands battles fight at level 1.
    int GetHeroLevel(int partyType) const;
    template <class PartyType>
    int GetHeroLevel(PartyType partyType) const {
        return GetHeroLevel(static_cast<int>(partyType));
    }
    /// The same for an opponent's hero, which never takes a soul-link level.
    int GetEnemyHeroLevel(int partyType) const;
    template <class PartyType>
    int GetEnemyHeroLevel(PartyType partyType) const {
        return GetEnemyHeroLevel(static_cast<int>(partyType));
    }
    int GetHeroOriginalLevel() const { return level; }
    /// The reveal level, held within what the hero's grade and awakening allow.
    int GetApplyRevealLevel() const;
    int GetEnhance() const { return level / 20; }
    bool isAwaken() const { return awake > 0; }
    static int CalcNormalSkillLevel(int skillIdx, int heroLevel);

    std::string GetDisplayLevelStr() const;
    std::string GetDisplayLevelStrWithoutLocale() const;

    /// The hero's emblem, none before it is crafted; another player's hero has its owner's.
    Ref<PlayerEmblem> getEmblem() const;
    /// The pieces the hero wears, by part.
    Dict<foundation::EquipPart, Ref<PlayerEquipment>> GetEquipmentDic() const;
    /// The piece worn on a part, none when the part is empty.
    Ref<PlayerEquipment> getEquipment(foundation::EquipPart part) const;
    /// Equipment stats from tiers alone, for a hero the player does not own (a made-up opponent): each part whose
    /// tier is above 0 adds its row's main and two sub stats at that tier. The other two caches stay as they are.
    void MakeEquipStatByData(int weaponTier, int armorTier, int accTier);
    /// Rebuilds the three stat caches from the hero's equipment and emblem: every owned piece's owning bonus, every
    /// worn piece's stats and crests of its current preset, then the emblem's main and sub stats and its crests.
    void UpdateEquipStat();
    /// Another player's hero (an arena opponent's): its own pieces and emblem replace the local player's in every
    /// later `UpdateEquipStat`.
    void UseOwnerGear(std::vector<Ref<PlayerEquipment>> pieces, Ref<PlayerEmblem> emblem);
    BBNumber GetEquipStat(StatType type) const { return equipStatDict.get(type, BBNumber(0)); }
    BBNumber GetCrestStat(StatType type) const { return crestStatDict.get(type, BBNumber(0)); }
    BBNumber GetEquipOwnBonus(StatType type) const { return equipOwnStatDict.get(type, BBNumber(0)); }
    /// The hero's own share of its hidden ability at the reveal level in effect, from the row it fights with.
    BBNumber GetHeroRevealBaseStatBonus(StatType type, bool islandsBattleStat = false) const;

    // ---- battle stats ----
    // Each gathers the hero's own terms and the account's bonuses for one stat and hands them to the battle record's
    // formula. `unitInfo` says for which battle (unit type, islands rule, captain grade, level); without one the
    // hero's own context record is used, so screens show what an ordinary battle would use.
    BBNumber CalcBaseAtk(int heroLevel, const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseMaxHp(int heroLevel, const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseDef(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBasePen(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseAtkSpd(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseThreat(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseCritProb(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseCritMag(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseCritRes(const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseSkillProb(const CombatUnitInfo* unitInfo = nullptr) const;
    /// One of the five resists (all and the four elements), or the debuff or crowd-control resist.
    BBNumber CalcBaseResist(StatType statType, const CombatUnitInfo* unitInfo = nullptr) const;
    BBNumber CalcBaseBBCResist(StatType statType, const CombatUnitInfo* unitInfo = nullptr) const;

    // ---- what the screens show ----
    /// Attack and health at the hero's own level (or the gain of one more level); the other main stats with no
    /// record. The captain grade and game mode change nothing; every other stat is 0.
    BBNumber GetStatValue(StatType statType, int captainGrade, GameMode gameMode, bool isIncrement) const;
    /// The stat for a battle record: attack and health at its level, the other main stats with it.
    BBNumber GetStatValue(StatType statType, const CombatUnitInfo& unitInfo) const;
    /// The stat the hero has in ordinary battles: at the level in effect, resists included.
    BBNumber GetStatValueSoulLink(StatType statType) const;
    /// The ten main stats the hero has in ship battles.
    std::map<StatType, BBNumber> GetIndoorStatValue() const;
    /// The factors of the attack breakdown, by index (28 of them; others 0).
    BBNumber GetAtkStatValue(int idx) const;
    /// The factors of the ship-battle attack breakdown, by index (1 to 4; others 0).
    BBNumber GetCorvaneAtkStatValue(int idx) const;

private:
    mutable Ref<HeroModel> _heroModel;
    bool _ownerGear = false;
    std::vector<Ref<PlayerEquipment>> _ownerPieces;
    Ref<PlayerEmblem> _ownerEmblem;
};

/// A hero as a reward line names it: the grade after the reward and the souls it brought.
struct HeroView : Bean {
    int hero_id = 0;
    int grade = 0;
    bool is_new = false;
    int stone = 0;
    /// The relationships this hero opened, handed to the collection; empty when the line names none.
    std::vector<Ref<PlayerRelationship>> player_relationship_list;
    BEAN_FIELDS(hero_id, grade, is_new, stone)
    void setdata(const engine::Json& json) override;
};

/// A skin as a reward line names it, with the whole hero that now wears or owns it.
struct HeroSkinView : Bean {
    int skin_id = 0;
    Ref<Hero> hero;
    BEAN_FIELDS(skin_id)
    void setdata(const engine::Json& json) override;
};

/// Today's soul conversions and when they start again.
struct PlayerHeroConvert : Bean {
    int convert_count = 0;
    int awaken_convert_count = 0;
    int64_t refresh_at = 0;
    BEAN_FIELDS(convert_count, awaken_convert_count, refresh_at)
    int needCount() const;
    int rewardCount() const;
    int awakenNeedCount() const;
    int awakenRewardCount() const;
};

/// The soul link: the shared level, the bought member slots and the hero in each origin slot (0 for none).
struct PlayerSoulLink : Bean {
    static constexpr const char* KEY = "player_soul_link";
    int add_member_count = 0;
    int link_level = 0;
    std::vector<int> originList;
    BEAN_FIELDS(add_member_count, link_level)
    void setdata(const engine::Json& json) override;
    /// Every origin slot holds a hero.
    bool IsFull() const;
};

/// What a member slot of the soul link shows: a linked hero, the wait after a removal, or room for a hero.
ENUM(SoulLinkSlotState, int, Empty = 0, CoolTime = 1, Filled = 2)

/// One member slot of the soul link; after a removal it takes no hero before `can_link_at`.
struct PlayerSoulLinkMember : Bean {
    static constexpr const char* KEY = "player_soul_link_member";
    int idx = 0;
    int hero_id = 0;
    int64_t can_link_at = 0;
    BEAN_FIELDS(idx, hero_id, can_link_at)
    /// A wait counts as over once no whole second of it is left, the moment its countdown shows 00:00:00.
    SoulLinkSlotState State() const;
};

/// What a hero's red dot stands for: a better piece to equip per part, a possible promotion, a collection reward.
struct HeroRedDotData {
    Dict<foundation::EquipPart, bool> _canEquipDic;
    bool canPromote = false;
    bool canCollectionReward = false;

    void SetCanEquip(foundation::EquipPart part, bool canEquip) { _canEquipDic.set(part, canEquip); }
    bool GetCanEquip(foundation::EquipPart part) const { return _canEquipDic.get(part, false); }
    bool GetCanEquip() const;
    void ClearCanEquip();
    bool CanActiveAnything() const { return GetCanEquip() || canPromote; }
};

}  // namespace features
