/*
 * Loads the engine grades and the player's engine and computes what a production yields and what
 * reinforcing costs. The grade rows must be loaded before the player's engine, because parsing the
 * engine walks them to find its step count since the first grade. That count then feeds the mana
 * and price formulas, whose results pass through the account bonuses. All state is static and
 * shared.
 */
#include "features/corvane/data/EngineDataSet.h"

#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::FeatureType;
using foundation::FeatureTypeManager;
using foundation::Locale;

void PlayerEngine::setdata(const engine::Json& json) {
    Bean::setdata(json);
    TotalReinforce = 0;
    Model = nullptr;
    for (auto& row : EngineDataSet::GetModelList()) {
        // Each finished grade counts its reinforce steps plus one for the upgrade out of it. With
        // 5 steps in grades 1 and 2, an engine at grade 3 with 2 steps taken has 6 + 6 + 2 = 14. A
        // grade without a row leaves Model null and its own steps uncounted.
        if (row->grade < grade) TotalReinforce += row->reinforce_count + 1;
        if (row->grade == grade) {
            Model = row;
            TotalReinforce += reinforce;
        }
    }
}

void EngineDataSet::InitModel(const engine::Json& json) {
    if (!json.isObject() || !json["engine_model_set"].isObject()) return;
    engine::Json set = json["engine_model_set"];
    if (set["engine_const"].isObject()) _constModel = Bean::makeBean<EngineConstModel>(set["engine_const"]);
    engine::Dict<int, Ref<EngineModel>> rows;
    _maxGrade = 0;
    if (set["engine_model"].isArray())
        for (auto& row : Bean::makeBeanList<EngineModel>(set["engine_model"])) {
            rows.set(row->grade, row);
            _maxGrade = std::max(_maxGrade, row->grade);
        }
    _modelDic = std::move(rows);
    // The player's engine holds a row and a step count taken from the old grades, so it is dropped
    // with them and must be set again.
    ClearPlayerSessionData();
}

void EngineDataSet::ClearPlayerSessionData() { _playerEngine = nullptr; }

Ref<EngineModel> EngineDataSet::GetEngineModel(int grade) { return _modelDic.get(grade, nullptr); }

std::vector<Ref<EngineModel>> EngineDataSet::GetModelList() {
    std::vector<Ref<EngineModel>> out;
    for (auto& [g, row] : _modelDic) out.push_back(row);
    return out;
}

void EngineDataSet::SetPlayerEngine(const engine::Json& json) {
    if (json.isObject()) _playerEngine = Bean::makeBean<PlayerEngine>(json);
}

BBNumber EngineDataSet::CreateManaAmount(int grade, int totalSteps) {
    if (!GetEngineModel(grade)) return BBNumber::Zero;
    // Each grade multiplies the mana by 10 and each step doubles it: grade 2 with 3 steps gives
    // 100 * 10 * 8 = 8000 before the bonus.
    BBNumber amount = BBNumber(100) * BBNumber::Pow(BBNumber(10), grade - 1) * BBNumber::Pow(BBNumber(2), totalSteps);
    return FeatureTypeManager::getResultValue(FeatureType::IncEngineManaEarn, amount);
}

BBNumber EngineDataSet::stepPrice(int step, bool upgrade) {
    BBNumber t(step);
    // Step 0 costs 1000. Step 2 costs (1000 + 200 * 4) * 1.3 * 1.3, about 3042, and twice that as
    // an upgrade.
    BBNumber price = (BBNumber(1000) + BBNumber(200) * BBNumber::Pow(t, 2)) *
                     (step == 0 ? BBNumber::One : BBNumber::Pow(BBNumber(PRICE_GROWTH), step));
    return upgrade ? price * BBNumber(2) : price;
}

BBNumber EngineDataSet::GetUpPrice(const PlayerEngine& engine) {
    BBNumber price = stepPrice(engine.TotalReinforce, engine.upgradeNext());
    // The reduction comes before the rounding, so the result is already the rounded price.
    price = FeatureTypeManager::getResultValue(FeatureType::DecEngineCost, price);
    price.gameRounding();
    return price;
}

BBNumber EngineDataSet::GetUpGradePrice(const PlayerEngine& engine) {
    int n = engine.Model ? engine.Model->reinforce_count : 0;
    BBNumber total = BBNumber::Zero;
    // Runs through the remaining reinforce steps and the upgrade itself: with 3 of 5 steps taken,
    // k goes 0, 1, 2, adding two reinforce prices and one doubled upgrade price.
    for (int k = 0; engine.reinforce + k <= n; ++k) {
        total += stepPrice(engine.TotalReinforce + k, engine.reinforce + k == n);
        // The running total is rounded after each step and the reduction is applied once to the
        // sum, so this can differ from adding up GetUpPrice results. Moving the rounding may
        // change the price.
        total.gameRounding();
    }
    total = FeatureTypeManager::getResultValue(FeatureType::DecEngineCost, total);
    total.gameRounding();
    return total;
}

std::string EngineDataSet::GetName(int grade) {
    // Twenty grades share one name: grades 1 to 20 read NAME_1, and grade 21 starts NAME_2.
    // GetDesc groups them the same way.
    return Locale::get("ENGINE.NAME_" + std::to_string((grade - 1) / 20 + 1));
}

std::string EngineDataSet::GetDesc(int grade) {
    return Locale::get("ENGINE.DESC_" + std::to_string((grade - 1) / 20 + 1));
}

std::string EngineDataSet::GetGradeStr(int grade) {
    return Locale::getValue("ENGINE.GRADE", {foundation::ZUtil::commaNotation(grade)});
}

std::string EngineDataSet::GetLevelStr(int number) { return foundation::ZUtil::commaNotation(number); }

void EngineDataSet::clear() {
    _modelDic = {};
    _constModel = nullptr;
    ClearPlayerSessionData();
    _maxGrade = 0;
}

}  // namespace features
