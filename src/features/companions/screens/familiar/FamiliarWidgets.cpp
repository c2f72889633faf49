/*
 * Draws a familiar's grade mark by switching on one of five tier texts, and shows or hides the
 * familiar button by the raid unlock.
 */
#include "features/companions/screens/familiar/FamiliarWidgets.h"

#include "features/companions/data/FamiliarDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/Locale.h"

namespace features {

using foundation::Locale;

void ObjFamiliarGrade::BuildGrade(int grade, int transcend) {
    int tier = 0;
    if (transcend >= 1) {
        tier = 5;
    } else if (auto row = FamiliarDataSet::getGradeModel(grade)) {
        tier = row->tier;
    }
    // A grade without a row keeps tier 0, which hides all five texts below; a tier outside 0 to 5
    // returns here and leaves the mark as it was.
    if (tier < 0 || tier > 5) return;
    engine::Label* fields[] = {&*_tierGrade1, &*_tierGrade2, &*_tierGrade3, &*_tierGrade4, &*_tierGrade5};
    for (int i = 0; i < 5; ++i) fields[i]->gameObject().setActive(i + 1 == tier);
    // A transcended familiar names its transcendence in the fifth field; a grade names itself in its tier's field.
    if (transcend >= 1)
        _tierGrade5->setText(Locale::get(Locale::format("FAMILIAR.TRANSCEND_GRADE_{0}", {std::to_string(transcend)})));
    else if (tier >= 1 && tier <= 4)
        fields[tier - 1]->setText(Locale::get(Locale::format("FAMILIAR.GRADE_{0}", {std::to_string(grade)})));
}

void ObjFamiliarButton::Build(PartyType type) {
    gameObject().setActive(ContentsDataSet::IsContentsUnlock(ContentsType::Raid));
    partyType = type;
}

}  // namespace features
