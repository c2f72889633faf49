#pragma once
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/stage/data/PartyDataSet.h"

namespace features {

/// The grade mark of a familiar: one text per tier, the fifth for a transcended familiar.
class ObjFamiliarGrade : public engine::Component {
    COMPONENT(ObjFamiliarGrade)
public:
    VIEW(engine::Label, _tierGrade1);
    VIEW(engine::Label, _tierGrade2);
    VIEW(engine::Label, _tierGrade3);
    VIEW(engine::Label, _tierGrade4);
    VIEW(engine::Label, _tierGrade5);
    void BuildGrade(int grade, int transcend);
};

/// The small familiar button of a content page; the page itself opens the list from its click.
class ObjFamiliarButton : public engine::Component {
    COMPONENT(ObjFamiliarButton)
public:
    VIEW(engine::Button, _thisBtn);
    /// Shown only once the raid content (which opens familiars) is unlocked.
    void Build(PartyType partyType);
    void onActivate() {}
    void onDeactivate() {}
    void onClickBtn() {}
    PartyType partyType = PartyType::None;
};

}  // namespace features
