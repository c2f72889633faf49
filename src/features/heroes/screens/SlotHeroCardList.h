#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

class ObjPartyEditList;

namespace features {

/// One hero of a party picker: its look, rank and level, whether it stands in the place being edited or elsewhere
/// in the party, and whether the picker may place it at all. A tap places it; the unmount button empties the place;
/// the info button opens its page. In the abyss it tells the battles the hero has left.
class SlotHeroCardList : public CustomSlotInterface {
    COMPONENT(SlotHeroCardList)
public:
    VIEW(engine::Image, _thumbnailImage);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, tText_remainbattle);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(UITypeSetting, _attributeTypeSetting);
    VIEW(engine::GameObject, _mountObj);
    VIEW(engine::Button, _unmountBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _banObj);
    VIEW(engine::GameObject, _objFavorite);
    VIEW(engine::Label, _nameText);

    /// "hero_id", "party_edit_list", "is_equal" (the hero stands in the place being edited), "is_contains" (it
    /// stands somewhere in the party) and "is_ban" (the picker may not place it).
    static ParamRef MakeParam(int heroId, ObjPartyEditList* partyEditList, bool isEqual, bool isContains, bool isBan);
    using CustomSlotInterface::OnActivate;
    void OnActivate(const UIParam& param) override;
    void OnCreate() override;

    int heroId() const { return _heroId; }
    bool isBan() const { return _isBan; }

private:
    int _heroId = 0;
    ObjPartyEditList* _partyEditList = nullptr;
    bool _isBan = false;
};

}  // namespace features
