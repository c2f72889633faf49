#pragma once
#include <string>

#include "features/battle/battle/units/CombatUnit.h"

namespace features {

struct PlayerPet;
class CombatGroup;

/// The party's pet as a figure beside the ship. It has no stats, is never targeted and never attacks: the pet acts
/// on a fight only through the account bonus the units already carry.
class CombatPet : public CombatUnit {
public:
    int familiarId = 0, curLevel = 0, curEvolution = 0;
    std::string m_resKey;

    void UpdatePetInfo(const PlayerPet& pet, CombatGroup& allyGroup, CombatGroup& enemyGroup);
    /// Shows the figure of the pet's evolution stage; a level within the same stage keeps the figure.
    void CheckUpdate(const PlayerPet& pet);
    void ResetView();
    void UpdatePosition(float x, float y, float z);
    bool hasFigure() const { return unitView != nullptr; }

    static inline engine::Vec2 cellPosition{-5.f, 12.f};

private:
    void LoadFigure(const std::string& key);
    /// Gives the figure back to its pool; false when there was none.
    bool ReturnFigure();
};

}  // namespace features
