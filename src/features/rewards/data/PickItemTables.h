#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "features/contents/abyss/data/AbyssTables.h"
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
    int objective_value = 0;
    std::string objective_ext;
    int objective_ext_value = 0;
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

ENUM(PickRuneConditionObjective, int, NONE = 0, PlayerAbyssLevelCap = 1)

/// A rune box by condition: one fixed rune, or every rune of the listed effects and qualities; some of them may
/// wait until the player's best abyss floor reaches a level cap.
struct PickRuneConditionModel : Bean {
    int id = 0;
    int rune_id = 0;
    int rune_count = 0;
    std::string effect, quality, objective;
    int objective_value = 0;
    std::string objective_rune;
    BEAN_FIELDS(id, rune_id, rune_count, effect, quality, objective, objective_value, objective_rune)
    /// The lock condition read from "objective"; NONE for an empty text or a name it does not know.
    PickRuneConditionObjective objectiveType() const;
    /// The offered runes, found once and kept.
    const std::vector<Ref<RuneModel>>& GetRuneModelList();
    /// The effect names of "objective_rune", trimmed, empty pieces dropped.
    std::vector<std::string> GetObjectiveRuneEffectTokens() const;
    /// Whether the rune cannot be chosen yet; the caller may pass the tokens it already has.
    bool IsPickLockedByPlayerAbyssLevelCapForRune(const RuneModel* rune,
                                                  const std::vector<std::string>* tokens = nullptr) const;
    /// The floor the lock text names: the level cap, or 0 without one.
    int GetLockDisplayAbyssFloor() const;

private:
    void InitRuneModelList();
    std::optional<std::vector<Ref<RuneModel>>> _runeModelList;
};

}  // namespace features
