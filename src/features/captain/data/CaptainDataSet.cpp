#include "features/captain/data/CaptainDataSet.h"

namespace features {

void CaptainDataSet::reset() {
    _returnBonusDic.clear();
    returnMagicite = BBNumber::Zero;
}

void CaptainDataSet::initModel(const engine::Json& json) {
    auto set = json["captain_model_set"];
    _returnBonusDic.clear();
    if (set.contains("return_bonus_model"))
        for (auto& row : foundation::Bean::makeBeanList<ReturnBonusModel>(set["return_bonus_model"]))
            _returnBonusDic[row->id] = row;
}

engine::Ref<ReturnBonusModel> CaptainDataSet::GetReturnBonusModel(int id) {
    auto it = _returnBonusDic.find(id);
    return it == _returnBonusDic.end() ? nullptr : it->second;
}

}  // namespace features
