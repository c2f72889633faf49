#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/heroes/data/Hero.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// Replacing a tier's offers: free while free refreshes last, then for a cube; it can be silenced for the day.
class PopupAlchemyRefresh : public UIBase {
    COMPONENT(PopupAlchemyRefresh)
public:
    VIEW(UIObjEnum, _cubeEnum);
    VIEW(engine::Label, _freeRefreshTimeText);
    VIEW(engine::Button, _refreshBtn);
    VIEW(UITypeSetting, _refreshBtnTypeSetting);
    VIEW(engine::Label, _freeRefreshCountText);
    VIEW(engine::Label, _cubeCostText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Toggle, _todayToggle);
    VIEW_OPTIONAL(engine::Label, _todayText);
    static ParamRef MakeParam(int tier);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickRefresh();

private:
    void AfterRefreshTick();
    void BuildCube();
    void BuildTimer();
    void BuildButton();
    void Tick();
    int _currentTier = 0;
    foundation::RemainTimer _freeRefreshTimer;
};

/// The rarity odds of alchemy at the player's alchemy level.
class PopupAlchemyRate : public UIBase {
    COMPONENT(PopupAlchemyRate)
public:
    VIEW(engine::Label, _advancedText);
    VIEW(engine::Label, _rareText);
    VIEW(engine::Label, _epicText);
    VIEW(engine::Label, _legendaryText);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// Every piece alchemy can make for one hero, by tier, with the owning bonus of the pieces the player has.
class PopupAlchemyEquipInfo : public UIBase {
    COMPONENT(PopupAlchemyEquipInfo)
public:
    VIEW(engine::Image, _heroImage);
    VIEW(engine::Label, _nameText);
    VIEW(SlotStat, _atkStat);
    VIEW(SlotStat, _hpStat);
    VIEW(SlotStat, _defStat);
    VIEW_LIST(SlotEquipList, _weaponSlotList);
    VIEW_LIST(SlotEquipList, _armorSlotList);
    VIEW_LIST(SlotEquipList, _accessorySlotList);
    VIEW(engine::Toggle, _tier1Toggle);
    VIEW(engine::Toggle, _tier2Toggle);
    VIEW(engine::Toggle, _tier3Toggle);
    VIEW(engine::Toggle, _tier4Toggle);
    VIEW(engine::Button, _closeBtn);
    static ParamRef MakeParam(int heroId, int tier);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;

private:
    void Build();
    engine::Toggle& toggleOf(int tier);
    Ref<HeroModel> _curHeroModel;
    Ref<Hero> _curHero;
    int _currentTier = 1;
};

/// What a creation of an element's hero at a tier costs, times a count. It sends nothing.
class PopupAlchemyConfirm : public UIBase {
    COMPONENT(PopupAlchemyConfirm)
public:
    VIEW(engine::Label, _fireText);
    VIEW(engine::Label, _waterText);
    VIEW(engine::Label, _earthText);
    VIEW(engine::Label, _windText);
    VIEW(engine::Image, _attributeImage);
    VIEW(engine::Image, _tierImage);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::Button, _confirmBtn);
    static ParamRef makeParam(Attribute attribute, int tier, std::shared_ptr<AlchemyUtil> util, int count);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
