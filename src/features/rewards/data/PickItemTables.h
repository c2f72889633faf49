#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/gear/data/EquipmentBoxRows.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

// The rows of the choose-one box table "pick_item". In every row `id` is the box id; the rows of one id are the
// offers of one box.

/// A hero offered by a hero box.
struct PickHeroModel : Bean {
    int id = 0;
    int hero_id = 0;
    BEAN_FIELDS(id, hero_id)
};

/// Souls of one hero offered by a soul box.
struct PickSoulModel : Bean {
    int id = 0;
    int hero_id = 0;
    int soul_count = 0;
    BEAN_FIELDS(id, hero_id, soul_count)
};

/// Souls of one familiar offered by a familiar soul box.
struct PickFamiliarSoulModel : Bean {
    int id = 0;
    int familiar_id = 0;
    int soul_count = 0;
    BEAN_FIELDS(id, familiar_id, soul_count)
};

/// Captain colour stones offered by a colour stone box.
struct PickCaptainSkinColorStoneModel : Bean {
    int id = 0;
    int captainskincolorstone_id = 0;
    int captainskincolorstone_count = 0;
    BEAN_FIELDS(id, captainskincolorstone_id, captainskincolorstone_count)
};

/// One offer of a mixed box: any reward, found across all mixed boxes by its own `pick_id`, possibly locked behind
/// one or two mission objectives.
struct PickMixedModel : Bean {
    int id = 0;
    int pick_id = 0;
    std::string reward_type;
    int reward_id = 0;
    int64_t reward_amount = 0;
    int tier = 0;
    std::string rarity;
    int order = 0;
    std::string objective;
    int64_t objective_value = 0;
    std::string objective_ext;
    int64_t objective_ext_value = 0;
    BEAN_FIELDS(id, pick_id, reward_type, reward_id, reward_amount, tier, rarity, order, objective, objective_value,
                objective_ext, objective_ext_value)
};

/// A hero box by condition: every recruitable hero of the flagged elements and base grades.
struct PickHeroConditionModel : Bean {
    int id = 0;
    BEAN_FIELDS(id)
    engine::Dict<foundation::Attribute, bool> _isAttributeDic;
    engine::Dict<int, bool> _isGradeDic;
    void setdata(const engine::Json& json) override;
    /// Expanded once per row from the hero pools: elements Fire to Wind, then grades 1 to 3.
    const std::vector<Ref<HeroModel>>& GetHeroModelList();

private:
    std::optional<std::vector<Ref<HeroModel>>> _heroModelList;
};

/// A soul box by condition: the same flags, and the souls granted of the chosen hero.
struct PickSoulConditionModel : PickHeroConditionModel {
    int soul_count = 0;
    BEAN_FIELDS_EXTEND(PickHeroConditionModel, soul_count)
};

/// A rune offered by a rune box.
struct PickRuneModel : Bean {
    int id = 0;
    int rune_id = 0;
    int rune_count = 0;
    BEAN_FIELDS(id, rune_id, rune_count)
};

/// A rune box by condition, whose runes may wait for the player's abyss progress.
struct PickRuneConditionModel : Bean {
    int id = 0;
    int rune_id = 0;
    int rune_count = 0;
    std::string effect, quality, objective;
    int objective_value = 0;
    std::string objective_rune;
    BEAN_FIELDS(id, rune_id, rune_count, effect, quality, objective, objective_value, objective_rune)
};

}  // namespace features
