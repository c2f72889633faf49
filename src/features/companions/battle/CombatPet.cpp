#include "features/companions/battle/CombatPet.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/companions/data/PetDataSet.h"

namespace features {

namespace {
/// The pet cell's empty-cell alarm: on while no pet stands there.
void petCellAlarm(bool on) {
    auto* main = CombatMain::instance();
    auto* fields = main ? main->m_combatField.tryGet() : nullptr;
    if (auto* field = fields ? fields->combatFieldObj.tryGet() : nullptr) field->PlayPetCellAlarm(on);
}
}  // namespace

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
    if (hasFigure() && key == m_resKey) {
        petCellAlarm(false);
        return;
    }
    ResetView();
    m_resKey = key;
    auto figure = UnitFigure::forKey(key);
    petCellAlarm(false);
    if (!figure) return;
    figure->isDummy = true;  // it stands; its events make nothing happen
    figure->position = cellPosition;
    if (unit_group && !unit_group->GetAllUnitList().empty())
        if (auto* leader = unit_group->GetAllUnitList().front().tryGet(); leader && leader->unitView)
            figure->position = leader->unitView->position + engine::Vec2{-250.f, 10.f};
    figure->SetDir(CombatUnitDir::right);
    unitView = std::move(figure);
    unitView->Bind(this);
}

void CombatPet::ResetView() {
    if (!unitView) return;
    // The figure goes back to the pool of its key for a later battle.
    if (auto* view = FigureProvider::ViewOf(unitView.get())) CombatUnitView::ReturnToEntryQueue(*view);
    unitView->Unbind();
    unitView = nullptr;
    petCellAlarm(true);
}

void CombatPet::UpdatePosition(float x, float y, float) {
    if (unitView) unitView->position = {x, y};
}

void CombatPet::Update(float delta) {
    if (unitView && unitView->advancedByBattle) unitView->Advance(delta);
}

}  // namespace features
