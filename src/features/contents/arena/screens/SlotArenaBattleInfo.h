#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"

namespace features {

/// One hero of a line-up before a duel: its place, face, grade, name, role, element, emblem and level, and, where
/// the duel keeps health from one fight to the next, its health bar with a mark for a hero that has fallen.
class SlotArenaBattleInfo : public engine::Component {
    COMPONENT(SlotArenaBattleInfo)
public:
    ENUM_NESTED(BlindType, int, None = 0, Level = 1, Full = 2)

    VIEW(SlotFormationPos, _slotFormation);
    VIEW(ObjHeroGradeGrid, _objHeroGradeGrid);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Image, _roleImg);
    VIEW_OPTIONAL(engine::Image, _attributeImage);
    VIEW_OPTIONAL(SlotEmblem, _slotEmblem);
    VIEW(engine::Label, _levelText);
    VIEW_OPTIONAL(engine::Gauge, _hpSlider);
    VIEW_OPTIONAL(engine::Label, _hpText);
    VIEW_OPTIONAL(engine::Image, _hpFillImage);
    VIEW_OPTIONAL(engine::GameObject, _dyingObj);
    VIEW_OPTIONAL(engine::Button, _thisBtn);
    /// Fill pictures of the bar: below 30 %, below 60 %, from 60 %.
    std::vector<std::string> _hpFillSprites{"bar_fill_red", "bar_fill_orange", "bar_fill_green"};

    void SetClickCallback(int slotIndex, std::function<void(int)> cb);
    void Build(int slotId, const PartyHeroView& view, int level, BlindType blind, int emblemReinforce);
    /// The hero's health from the islands roster, with the fallen mark.
    void BuildHp(int heroId);
    void BuildHp(int heroId, float ratio);
    void BuildPartyStatusHp(int heroId, int64_t hp, int64_t maxHp, const std::string& status);
    /// The whole percent of a ratio, halves upward, 0 to 100.
    static int RoundHpPercent(float ratio);

private:
    std::function<void(int)> _clickCb;
    int _clickSlotIndex = -1;
    bool _clickBound = false;
};

}  // namespace features
