#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// Told of a tap on a choice: the slot's index in its list and the id it stands for.
using SelectClick = std::function<void(int index, int id)>;

/// A hero to choose: portrait, element, role, name and whether the player has it.
class SlotResultItemHeroSelect : public CustomSlotInterface {
    COMPONENT(SlotResultItemHeroSelect)
public:
    VIEW(engine::Image, _heroImage);
    VIEW(engine::Image, _attributeIconImage);
    VIEW(engine::Image, _roleIconImage);
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Label, _nameText);
    VIEW(engine::GameObject, _alreadyHaveObj);
    VIEW(engine::GameObject, _selectedObj);
    VIEW(engine::Button, _thisBtn);

    static ParamRef MakeParam(const Ref<HeroModel>& hero, SelectClick clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override { _selectedObj->setActive(isSelect); }
    void BuildHeroInfo();
    void OnClickThisBtn();
    const Ref<HeroModel>& heroModel() const { return _heroModel; }

private:
    Ref<HeroModel> _heroModel;
    SelectClick _clickCb;
};

/// Souls of one hero to choose, or (colour stone form) a number of captain colour stones of one kind.
class SlotResultItemSoulSelect : public CustomSlotInterface {
    COMPONENT(SlotResultItemSoulSelect)
public:
    VIEW(engine::Image, _heroImage);
    VIEW_OPTIONAL(engine::Image, Icon_Enum);
    VIEW_OPTIONAL(UITypeSetting, _gradeType);
    VIEW_OPTIONAL(UITypeSetting, _gradeType2);
    VIEW(engine::Label, _countText);
    VIEW(engine::GameObject, _selectedObj);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Label, Text_Name);

    static ParamRef MakeParam(const Ref<HeroModel>& hero, int count, SelectClick clickCb);
    static ParamRef MakeColorStoneParam(int stoneId, int count, SelectClick clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override { _selectedObj->setActive(isSelect); }
    void SetSoulSelectDisplay(bool soulMode);
    void BuildHeroInfo();
    void BuildColorStoneInfo();
    void OnClickThisBtn();

private:
    bool _isColorStoneSelect = false;
    Ref<HeroModel> _heroModel;
    int _colorstoneItemId = 0;
    int _count = 0;
    SelectClick _clickCb;
};

/// Souls of one familiar to choose; it may be greyed out, highlighted and named.
class SlotResultItemFamiliarSoulSelect : public CustomSlotInterface {
    COMPONENT(SlotResultItemFamiliarSoulSelect)
public:
    VIEW(engine::Image, _familiarSoulImage);
    VIEW(engine::Label, _countText);
    VIEW_OPTIONAL(engine::Label, _nameText);
    VIEW_OPTIONAL(engine::GameObject, _nameObj);
    VIEW(engine::GameObject, _selectObj);
    VIEW(engine::Button, _thisBtn);
    VIEW_OPTIONAL(engine::GameObject, _familiarExchangeGrayMask);
    VIEW_OPTIONAL(engine::GameObject, _familiarExchangeHighlightObj);

    static ParamRef MakeParam(int familiarId, int count, SelectClick clickCb, bool selectable);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override { _selectObj->setActive(isSelect); }
    void BuildFamiliarSoul();
    void OnClickThisBtn();
    void SetFamiliarExchangeGrayMask(bool shown);
    void SetFamiliarExchangeHighlight(bool shown);

private:
    int _familiarId = 0;
    int _count = 0;
    SelectClick _clickCb;
    bool _isSelectable = true;
    bool _isExchangeMode = false;
};

}  // namespace features
