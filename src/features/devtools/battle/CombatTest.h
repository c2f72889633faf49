#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/captain/data/TestUnitData.h"
#include "foundation/assets/AssetTypes.h"

namespace features {

class Hero;
class PlayerCaptain;
class PlayerEquipment;
struct PlayerTraining;
struct PlayerCarryingEffect;
class UnitFigure;

/// A player made of numbers for developer battles: a captain and heroes read from a test file, one unit a line.
class TestPlayerData {
public:
    GroupType groupType = GroupType::none;
    std::shared_ptr<PlayerCaptain> m_playerCaptain;
    std::vector<TestUnitData> m_heroDataList;
    std::vector<engine::Ref<Hero>> m_heroList;
    // A test player fights with no gear, training or carrying effects of an account.
    std::vector<engine::Ref<PlayerEquipment>> m_equipList;
    std::vector<engine::Ref<PlayerTraining>> m_trainingList;
    std::vector<engine::Ref<PlayerCarryingEffect>> m_carryingList;

    /// Reads the file's lines; a later captain line replaces an earlier one. A blank line is skipped, and so is a
    /// line the unit reader refuses, with a warning naming it. The enemy side becomes the arena's test opponent.
    TestPlayerData(const std::string& text, GroupType groupType);
    /// The heroes' battle records: cell = position + 1, and an entry of model 0 keeps its cell empty.
    std::vector<UnitInfoRef> MakeInfoList() const;
};

/// The developer switches of the battle scene and two test players read from packaged files. Live battle code reads
/// the switches through `instance()`; a scene without this component (every live build) reads every switch off.
class CombatTest : public engine::Component {
    COMPONENT(CombatTest)
public:
    static constexpr const char* PLAYER_DATA_01 = "pvp_player_data_01";
    static constexpr const char* PLAYER_DATA_02 = "pvp_player_data_02";

    /// The scene's combat test, or null.
    static CombatTest* instance();

    std::shared_ptr<const TextAsset> playerData_01, playerData_02;
    std::shared_ptr<TestPlayerData> player01, player02;
    std::shared_ptr<UnitFigure> monsterPrefab;
    int stageIdx = 0;
    bool testFlag_01 = false;
    bool useOnlyNormalAttack = false;
    bool useOnlySkill = false;
    bool use1Dmg = false;
    bool use10000dmg = false;
    bool useIgnoreDef = false;
    bool testHeroGradeEffect_3 = true;
    bool testHeroGradeEffect_4 = true;
    bool testHeroGradeEffect_5 = true;
    int TestCount = 1;

    /// Player 1 or 2's battle records; any other index, or no test or player, gives none.
    static std::vector<UnitInfoRef> MakePlayerData(int playerIndex);

    void StartStageTest();
    void StartMonsterTest();
    void StartPvpTest();
    void TestHit();

    /// Only when the slot already holds a file: the packaged file replaces it and the player is built from it.
    void LoadPlayerData01();
    void LoadPlayerData02();

protected:
    void start() override;
    void onDestroy() override;

private:
    engine::Routine TestHitProc();
};

}  // namespace features
