#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "features/battle/battle/field/StageCell.h"

namespace features {

/// The place of a party's companion on the field. A companion is never missing from the line-up in a way the
/// player should be told of, so its cell never glows as empty: asking it to only switches the glow off.
class StageCompanionCell : public engine::Component, public StageCell {
public:
    void PlayEmptyCellEffect(bool on) override;
    /// The field tells its companion cells by message ("PlayEmptyCellEffect" with "1" or "0").
    bool onMessage(std::string_view message, const std::string& argument) override;
};

/// The familiar's cell.
class StageFamiliarCell : public StageCompanionCell {
    COMPONENT(StageFamiliarCell)
};

/// The pet's cell.
class StagePetCell : public StageCompanionCell {
    COMPONENT(StagePetCell)
};

}  // namespace features
