#pragma once
#include <string>
#include <utility>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "features/corvane/data/FacilityTables.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One ability line: its name and value, and the value after a level-up when one is given. Hidden when empty.
class SlotFacilityStat : public engine::Component {
    COMPONENT(SlotFacilityStat)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _valueText);
    VIEW(engine::GameObject, _arrow);
    VIEW(engine::Label, _nextText);
    void onActivate(const std::pair<std::string, std::string>& line);
    void onActivate(const std::pair<std::string, std::string>& line, const std::string& next);
};

/// What a room is and what its level gives now.
class PopupCorvaneFacilityInfo : public UIBase {
    COMPONENT(PopupCorvaneFacilityInfo)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Image, _facilityImage);
    VIEW(engine::Label, _descText);
    VIEW(SlotFacilityStat, _statDoubleSlot1);
    VIEW(SlotFacilityStat, _statDoubleSlot2);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef makeParam(FacilityType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    FacilityType _facilityType = FacilityType::NONE;
};

/// A room's level-up: no room may pass the Bridge, and the essence must cover the current level's cost.
class PopupCorvaneFacilityLevelUp : public UIBase {
    COMPONENT(PopupCorvaneFacilityLevelUp)
public:
    VIEW(engine::Label, _currentLevelText);
    VIEW(engine::Label, _afterLevelText);
    VIEW(SlotFacilityStat, _statDoubleSlot1);
    VIEW(SlotFacilityStat, _statDoubleSlot2);
    VIEW(engine::Label, _descText);
    VIEW(engine::CostButton, _levelUpBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(FacilityType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickLevelUp();
    bool canLevelUp() const { return _canLevelUp; }

private:
    void RefreshRule();
    void Build();
    void BuildCostColor();
    FacilityType _facilityType = FacilityType::NONE;
    Ref<PlayerFacility> _playerFacility;
    bool _canLevelUp = false;
    int _levelUpCost = 0;
};

/// What a room's new level gives.
class PopupCorvaneFacilityLevelUpResult : public UIBase {
    COMPONENT(PopupCorvaneFacilityLevelUpResult)
public:
    VIEW(engine::Label, _levelText);
    VIEW(SlotFacilityStat, _statSlot1);
    VIEW(SlotFacilityStat, _statSlot2);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(FacilityType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
