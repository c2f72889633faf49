#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/corvane/data/EngineTables.h"
#include "foundation/core/BBNumber.h"

namespace features {

/// The engine grades and the player's engine, with the mana one production gives and the metal each step costs.
class EngineDataSet {
public:
    /// Growth of a step's price, the single-precision 1.3 widened to double.
    static constexpr double PRICE_GROWTH = static_cast<double>(1.3f);

    static void InitModel(const engine::Json& json);
    static Ref<EngineModel> GetEngineModel(int grade);
    static std::vector<Ref<EngineModel>> GetModelList();
    static Ref<EngineConstModel> ConstModel() { return _constModel; }
    static Ref<PlayerEngine> playerEngine() { return _playerEngine; }
    static int MaxGrade() { return _maxGrade; }
    /// An absent object changes nothing.
    static void SetPlayerEngine(const engine::Json& json);

    static BBNumber CreateManaAmount(int grade, int totalSteps);
    static BBNumber GetUpPrice(const PlayerEngine& engine);
    static BBNumber GetUpGradePrice(const PlayerEngine& engine);
    static bool IsMaxGrade(int grade) { return grade == _maxGrade; }
    static std::string GetName(int grade);
    static std::string GetDesc(int grade);
    static std::string GetGradeStr(int grade);
    static std::string GetLevelStr(int number);
    /// The price of step `step` before account reductions; doubled for an upgrade.
    static BBNumber stepPrice(int step, bool upgrade);

    static void clear();
    /// Forgets the player's engine and keeps the tables (the table load and the sign-out).
    static void ClearPlayerSessionData();

private:
    static inline engine::Dict<int, Ref<EngineModel>> _modelDic;
    static inline Ref<EngineConstModel> _constModel;
    static inline Ref<PlayerEngine> _playerEngine;
    static inline int _maxGrade = 0;
};

}  // namespace features
