#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/data/BattleEnums.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
class Hero;
struct CombatUnitInfo;
using UnitInfoRef = std::shared_ptr<CombatUnitInfo>;

ENUM(PartyType, int, None = 0, Basic = 1, Arena = 2, ArenaDefense = 3, Tower = 4, TowerInfinite = 5, FlyIslandFire = 6,
     FlyIslandWater = 7, FlyIslandEarth = 8, FlyIslandWind = 9, SoulDungeon = 10, Raid = 11, CaptainPromote = 12,
     Wasteland = 13, GVG = 14, GuildBoss = 15, GuildCashBoss = 16, MagiciteMine = 17, CaptainAwaken = 18,
     EventDungeon = 19, StageBoss = 20, PetDungeon = 21, AbyssDungeon = 22, Farm = 23, IslandsBattle = 24,
     LevelTower = 25)

/// One content's line-up: six hero slots (1-3 melee, 4-6 range; 0 is empty), a captain preset and a familiar.
class Party : public foundation::Bean {
public:
    using PartyType = features::PartyType;
    static constexpr const char* KEY = "party";

    PartyType partyType = PartyType::None;
    /// Slot number to hero id, always the keys 1 to 6.
    std::map<int, int> heroMap{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    int familiar_id = 0;
    int captain_preset_id = 0;
    BEAN_FIELDS(familiar_id, captain_preset_id)

    void setdata(const engine::Json& json) override;
    /// The six hero ids in slot order.
    std::vector<int> heroIdList() const;
    /// Whether the first empty slot is one the player could fill; later slots are not looked at.
    bool IsEmptyHero() const;
};

/// A saved line-up that can be loaded into any party.
class PartyPreset : public foundation::Bean {
public:
    static constexpr const char* KEY = "party_preset";

    int preset_id = 0;
    std::string preset_name;
    int captain_preset_id = 1;
    int familiar_id = 0;
    BEAN_FIELDS(preset_id, preset_name, captain_preset_id, familiar_id)
    std::array<int, 6> heroList{};

    PartyPreset() = default;
    explicit PartyPreset(int id) : preset_id(id) {}
    void setdata(const engine::Json& json) override;
    bool isExistName() const { return !preset_name.empty(); }
    std::string GetPresetName() const;
};

class PartyConstModel : public foundation::Bean {
public:
    int preset_count = 0;
    BEAN_FIELDS(preset_count)
};

/// One hero of another player's party as a profile shows it.
class PartyHeroView : public foundation::Bean {
public:
    int hero_id = 0, set_skin = 0, grade = 0, awake = 0;
    BBNumber battle_power = BBNumber::Zero;
    BEAN_FIELDS(hero_id, set_skin, grade, awake)
    PartyHeroView() = default;
    PartyHeroView(int heroId, int skin, int grade, int awake)
        : hero_id(heroId), set_skin(skin), grade(grade), awake(awake) {}
    void setdata(const engine::Json& json) override;
};

/// The summary of a party shown for a player: profiles, arena opponents and records, guild views.
class PartyView : public foundation::Bean {
public:
    std::vector<Ref<PartyHeroView>> heroViewList;
    BBNumber battle_power = BBNumber::Zero, captain_battle_power = BBNumber::Zero;
    int familiar_id = 0, familiar_grade = 0;
    int captain_preset_id = 0;
    foundation::Role role = foundation::Role::MeleeDealer;
    foundation::Attribute attribute = foundation::Attribute::Normal;
    BEAN_FIELDS(captain_preset_id)

    void setdata(const engine::Json& json) override;
    /// The view of one of the player's own parties: plain sums of the battle powers, without the preset's factors.
    static Ref<PartyView> GetPlayerPartyView(const Ref<Party>& party, const Ref<class PlayerCaptain>& playerCaptain);
};

/// The player's parties by content, the party presets, the slot rules, and a party's battle power and enhance
/// bonus. The party edit page works on a copy; only replies write here.
class PartyDataSet {
public:
    static constexpr int MAX_PARTY = 6;
    static constexpr std::array<int, 3> MELEE_POSITION{1, 2, 3};
    static constexpr std::array<int, 3> RANGE_POSITION{4, 5, 6};

    static void InitModel(const engine::Json& json);
    /// An array (the login's "party") stores every element; an object stores one; anything else is ignored.
    static void SetParty(const engine::Json& json);
    static void SetParty(const Ref<Party>& party);
    static void SetPartyPresetList(const engine::Json& array);
    static void SetPartyPreset(const engine::Json& json);
    static void SetPartyPreset(const Ref<PartyPreset>& preset);
    static void RemoveParty(PartyType type);
    /// The replies of the guild bosses' party changes: the party, then the heroes and facilities it carries.
    static void AfterChangePartyMember(const engine::Json& partyJson, const engine::Json& heroList,
                                       const engine::Json& facilityList);
    static void AfterChangePartyFamiliar(const engine::Json& partyJson);
    /// The party's heroes in slot order, an empty entry for an empty slot or a hero the player does not own.
    static std::vector<Ref<Hero>> GetPartyHeroList(PartyType type);
    /// The player's side of a battle of that party: the heroes in slot order, each on the cell of its slot, so
    /// that empty slots leave gaps. Empty when the party is not stored.
    static std::vector<UnitInfoRef> MakeInfoList(PartyType type);
    /// The owned familiar set in the party, or null when the party has none.
    static Ref<class Familiar> GetPartyFamiliar(PartyType type);
    /// The islands records of the owned heroes of those ids that the season does not ban, in order, on cells from
    /// 1: islands battle stats, the islands battle level and the captain's grade. The islands battle party is made
    /// first when it is missing.
    static std::vector<UnitInfoRef> MakeIslandsHeroInfoListFromHeroIds(const std::vector<int>& heroIds,
                                                                       CombatUnitType type);
    /// The same for the heroes of one islands party slot.
    static std::vector<UnitInfoRef> MakeIslandsHeroInfoListFromSlot(int slot, CombatUnitType type);
    /// The same for the heroes of the stored party of a kind; none when that party is not stored.
    static std::vector<UnitInfoRef> MakeIslandsHeroInfoList(PartyType partyType, CombatUnitType type);

    static Ref<Party> GetParty(PartyType type);
    static int GetPartyFamiliarId(PartyType type);
    static int GetPartyPresetId(PartyType type);
    /// The preset of that id, or a fresh default one (not stored).
    static Ref<PartyPreset> GetPreset(int presetId);
    static std::vector<Ref<PartyPreset>> GetPresetList();
    static Ref<PartyConstModel> constModel() { return ConstModel; }

    static ContentsType GetSlotContentsType(int slotId);
    static bool IsSlotUnlock(int slotId);
    static int GetSlotUnlockLevel(int slotId);
    static bool IsMeleeSlot(int slotId) { return slotId >= 1 && slotId <= 3; }
    /// The battle cells the player's side can fill, captain included.
    static int GetUnlockSlotCount();
    static bool IsGroundBattle(PartyType type);

    static BBNumber GetBattlePower(const std::vector<int>& heroIdList, int captainPresetId);
    static BBNumber GetBattlePower(PartyType type);
    static int GetPartyEnhanceValue(const std::vector<int>& heroIdList);
    static int GetPartyEnhanceValue(PartyType type);
    static BBNumber GetPartyEnhanceEffectValue(PartyType type);
    static BBNumber GetPartyEnhanceEffectValue(int partyEnhanceValue);
    static std::string GetBattlePowerStr(const BBNumber& battlePower);
    static std::string GetPartyTypeStatNameStr(PartyType type);

    static void reset();
    /// The player's line-ups, which a login adds to by kind, and the presets emptied; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline Ref<PartyConstModel> ConstModel;
    static inline std::map<PartyType, Ref<Party>> _partyDic;
    static inline std::map<int, Ref<PartyPreset>> _presetDic;
};

}  // namespace features
