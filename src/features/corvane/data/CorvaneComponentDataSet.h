#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/corvane/data/ComponentTables.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/assets/ResourceManager.h"

namespace features {

/// The component tables, the player's box, the equipped components (one per slot) and the drawn ones still to
/// decide, with the automatic draw's settings. The components' bonuses reach the game through the server's bonus
/// list of the source CorvaneComponent.
class CorvaneComponentDataSet {
public:
    static constexpr const char* ATLAS = "UIAtlas_Dynamic_Component";

    static void InitModel(const engine::Json& json);
    static Ref<CorvaneComponentModel> GetModel(int id);
    static Ref<CorvaneComponentLevelModel> GetLevelModel(int level);
    static const engine::Dict<int, Ref<CorvaneComponentGradeProbModel>>* GetGradeModelList(int level);
    static Ref<CorvaneComponentGradeProbModel> GetGradeModel(int level, int grade);
    static int GetGradeTotalProb(int level);
    /// The percent of a grade at a box level, in single precision; 0 without a row.
    static float GetGradePercent(int level, int grade);
    static Ref<PlayerCorvaneComponent> GetPlayerComponent() { return _playerComponent; }
    static void SetPlayerComponent(const engine::Json& json);
    static Ref<CorvaneComponent> GetComponent(CorvaneComponentType type);
    static std::vector<Ref<CorvaneComponent>> GetComponentList();
    /// An object or (at login) an array of them; an absent one changes nothing.
    static void SetComponent(const engine::Json& json);
    static Ref<CorvaneComponent> GetComponentTemp(int64_t id);
    static std::vector<Ref<CorvaneComponent>> GetComponentTempList();
    /// Stores an object (and returns it) or every element of an array; temp components already held stay.
    static Ref<CorvaneComponent> SetComponentTemp(const engine::Json& json);
    static void RemoveComponentTemp(int64_t id);
    static void ClearComponentTempDic();
    /// Forgets the signed-in player's components, held and undecided, keeping the tables.
    static void ClearPlayerSessionData();
    static bool IsExistTemp() { return !_componentTempDic.empty(); }
    /// The battle-stat query of the equipped components. The components' stat lines are shown on the screens but
    /// do not act in battle: the answer is zero for every stat.
    static BBNumber GetStatValue(StatType stat);
    static ContentsType GetContentsType(CorvaneComponentType type);
    static bool IsExist(CorvaneComponentType type);
    static bool IsMaxLevel(int level) { return level >= _maxLevel; }
    static int MaxLevel() { return _maxLevel; }
    static int64_t TotalBattlePower();
    static ResourceManager::SpriteRef GetIcon(int componentId);
    static std::string GetGradeStr(int grade);
    static std::string GetName(int componentId);

    static inline bool IsAutoPick = false;
    static inline int StopAutoGrade = 2;
    static inline bool IsStopWhenBattlePower = false;

    static void clear();

private:
    static inline engine::Dict<int, Ref<CorvaneComponentModel>> _modelDic;
    static inline engine::Dict<int, Ref<CorvaneComponentLevelModel>> _levelModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<CorvaneComponentGradeProbModel>>> _gradeModelDic;
    static inline engine::Dict<int, int> _gradeTotalProbDic;
    static inline Ref<PlayerCorvaneComponent> _playerComponent;
    static inline engine::Dict<CorvaneComponentType, Ref<CorvaneComponent>> _componentDic;
    static inline engine::Dict<int64_t, Ref<CorvaneComponent>> _componentTempDic;
    static inline int _maxLevel = 0;
};

}  // namespace features
