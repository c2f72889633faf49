#include "features/companions/battle/CombatPet.h"

#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/companions/battle/CompanionCells.h"
#include "features/companions/data/PetDataSet.h"

namespace features {

void CombatPet::UpdatePetInfo(const PlayerPet& pet, CombatGroup& ally, CombatGroup&) {
    familiarId = pet.pet_id;
    curLevel = pet.level;
    auto level = PetDataSet::GetPetLevelModel(pet.level);
    curEvolution = level ? level->evolution_level : 0;
    auto info = std::make_shared<CombatUnitInfo>();
    info->m_unitName = "pet";
    info->m_unitType = CombatUnitType::none;
    info->m_skeletonKey = pet.GetBasePrefabKey();
    SetUnitInfo(&ally, info);
}

void CombatPet::CheckUpdate(const PlayerPet& pet) {
    std::string key = pet.GetBasePrefabKey();
    if (!hasFigure() || key != m_resKey) LoadFigure(key);
    CompanionCells::PetAlarm(false);
}

void CombatPet::LoadFigure(const std::string& key) {
    // The figure of the former stage goes back to its pool; the cell is not left empty meanwhile, so its alarm
    // stays as it is.
    ReturnFigure();
    m_resKey = key;
    auto figure = UnitFigure::forKey(key);
    if (!figure) return;
    figure->isDummy = true;  // it stands; its events make nothing happen
    unitView = std::move(figure);
    unitView->Bind(this);
    // On the field's pet cell; the battle root moves it with the cell afterwards.
    auto* field = CompanionCells::CurrentField();
    CompanionCells::StandOnCell(*this, "pet_view", field ? field->petCell.tryGet() : nullptr, cellPosition);
}

bool CombatPet::ReturnFigure() {
    if (!unitView) return false;
    // The figure goes back to the pool of its key for a later battle.
    if (auto* view = FigureProvider::ViewOf(unitView.get())) CombatUnitView::ReturnToEntryQueue(*view);
    unitView->Unbind();
    unitView = nullptr;
    return true;
}

void CombatPet::ResetView() {
    if (ReturnFigure()) CompanionCells::PetAlarm(true);
}

void CombatPet::UpdatePosition(float x, float y, float) {
    if (unitView) unitView->StandAt({x, y});
}

}  // namespace features
