#pragma once
#include <map>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"

namespace features {

/// One grade of the return to base: its price in premium cash and its magicite multiplier.
class ReturnBonusModel : public foundation::Bean {
public:
    int id = 0;
    int cash = 0;
    int bonus = 1;
    BEAN_FIELDS(id, cash, bonus)
};

/// The captain's tables and session values. So far the return to base's grades and the magicite of the last
/// return.
// TODO(captain): the captain rows, presets, traits, skins and the player captain.
class CaptainDataSet {
public:
    static void initModel(const engine::Json& json);
    static engine::Ref<ReturnBonusModel> GetReturnBonusModel(int id);
    /// The magicite the last return granted; zero when it granted none.
    static inline BBNumber returnMagicite = BBNumber::Zero;
    static void reset();

private:
    static inline std::map<int, engine::Ref<ReturnBonusModel>> _returnBonusDic;
};

}  // namespace features
