#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UISequentialPlay.h"

namespace features {

/// One alchemy offer: the hero, the part to create at the shown tier, which rarities the player owns, and whether
/// it has been made already. A tap selects it.
class SlotAlchemyEquip : public engine::Component {
    COMPONENT(SlotAlchemyEquip)
public:
    using TapCb = std::function<void(const PlayerAlchemy::HeroData&, int)>;
    VIEW(SlotEquip, _slotEquip);
    VIEW(engine::Image, _heroImage);
    VIEW(engine::Image, _tierImage);
    VIEW(engine::Image, _attributeImage);
    VIEW(engine::Label, _nameText);
    VIEW(UIButtonUtil, _thisBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(UITypeSetting, _rarity0Type);
    VIEW(UITypeSetting, _rarity1Type);
    VIEW(UITypeSetting, _rarity2Type);
    VIEW(UITypeSetting, _rarity3Type);
    VIEW(UITypeSetting, _usedType);
    VIEW(engine::GameObject, _selectObj);
    void OnCreate(int slotNumber, TapCb tap);
    void Show(const PlayerAlchemy::HeroData& offer, int tier, bool selected);
    int slotNumber() const { return _slotNumber; }

private:
    int _slotNumber = 0, _tier = 0;
    PlayerAlchemy::HeroData _offer;
    TapCb _tap;
};

/// One hero of a special alchemy event's pool.
class SlotAlchemySpecialHero : public engine::Component {
    COMPONENT(SlotAlchemySpecialHero)
public:
    VIEW(engine::Image, _heroImage);
    VIEW(engine::Button, _infoBtn);
    void OnCreate(int slotNumber);
    void Show(int heroId, int tier);

private:
    int _slotNumber = 0, _heroId = 0, _tier = 0;
};

/// One created piece of the presentation: its icon, hero and tier, new or turned into crest orbs.
class SlotAlchemyEquipList : public engine::Component {
    COMPONENT(SlotAlchemyEquipList)
public:
    VIEW(SlotEquip, _slotEquip);
    VIEW(engine::Image, _heroImage);
    VIEW(engine::Image, _tierImage);
    VIEW(engine::Button, _thisBtn);
    /// Plays the "new" or "change" clip.
    VIEW(engine::GameObject, _anim);
    VIEW(engine::Label, _orbText);
    /// One effect per rarity, from the lowest.
    VIEW_LIST(engine::GameObject, _rarityEffectObjList);
    void onCreate();
    void onActivate(const Ref<EquipmentView>& view);
    Ref<EquipmentView> view() const { return _view; }

private:
    void OnClick();
    Ref<EquipmentView> _view;
};

/// The presentation of a creation inside the alchemy page: the pieces revealed one by one, then a confirm button.
class UIAlchemyResult : public engine::Component {
    COMPONENT(UIAlchemyResult)
public:
    VIEW(engine::Button, _confirmBtn);
    VIEW(UISequentialPlay, _creationSequentialPlay);
    VIEW_LIST(engine::GameObject, _effectObjList);
    void OnCreate();
    /// Starts the presentation of the last creation; false, with an error line, when there is nothing to show.
    bool BuildCreationOne();
    int goAlchemy = 0;
    bool skip = false;

private:
    void OnConfirm();
    /// The result slots: the children of the reveal, in order.
    std::vector<SlotAlchemyEquipList*> _creationSlotList;
};

/// The alchemy page: the offers of one tier, their summed material needs against the stocks, the creation and its
/// presentation, the refresh of the offers, the odds, and in its special state one special event.
class PageAlchemy : public UIBase {
    COMPONENT(PageAlchemy)
public:
    ENUM_NESTED(AlchemyState, int, Normal = 0, Special = 1)

    VIEW(UIObjEnum, _fireEnum);
    VIEW(UIObjEnum, _waterEnum);
    VIEW(UIObjEnum, _earthEnum);
    VIEW(UIObjEnum, _windEnum);
    VIEW(engine::Label, _fireNeedText);
    VIEW(engine::Label, _waterNeedText);
    VIEW(engine::Label, _earthNeedText);
    VIEW(engine::Label, _windNeedText);
    VIEW(UITypeSetting, _fireNeedType);
    VIEW(UITypeSetting, _waterNeedType);
    VIEW(UITypeSetting, _earthNeedType);
    VIEW(UITypeSetting, _windNeedType);
    /// A tap on an element's block shows what the selected offers of that element cost.
    VIEW(engine::Button, _fireCostBtn);
    VIEW(engine::Button, _waterCostBtn);
    VIEW(engine::Button, _earthCostBtn);
    VIEW(engine::Button, _windCostBtn);
    VIEW(UITypeSetting, _fireLackType);
    VIEW(UITypeSetting, _waterLackType);
    VIEW(UITypeSetting, _earthLackType);
    VIEW(UITypeSetting, _windLackType);
    VIEW(UITypeSetting, _alchemyTypeSetting);
    VIEW(engine::Toggle, _tier1Toggle);
    VIEW(engine::Toggle, _tier2Toggle);
    VIEW(engine::Toggle, _tier3Toggle);
    VIEW(engine::Toggle, _tier4Toggle);
    VIEW(UITypeSetting, _tier1TypeSetting);
    VIEW(UITypeSetting, _tier2TypeSetting);
    VIEW(UITypeSetting, _tier3TypeSetting);
    VIEW(UITypeSetting, _tier4TypeSetting);
    VIEW_LIST(SlotAlchemyEquip, _equipSlotList);
    VIEW_LIST(SlotAlchemySpecialHero, _specialHeroSlotList);
    VIEW(engine::Button, _refreshBtn);
    VIEW(UIButtonUtil, _createBtn);
    VIEW(engine::Button, _rateBtn);
    VIEW(engine::Button, _worldmapBtn);
    VIEW(engine::Button, _switchBtn);
    VIEW(engine::Button, _selectAllBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _specialPrevBtn);
    VIEW(engine::Button, _specialNextBtn);
    VIEW(engine::Button, _countDownBtn);
    VIEW(engine::Button, _countUpBtn);
    VIEW(engine::Label, _refreshCountText);
    VIEW(engine::Label, _refreshTimeText);
    VIEW(engine::GameObject, _refreshAnimObj);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _switchText);
    VIEW(engine::Image, _specialImage);
    VIEW(engine::Label, _specialTitleText);
    VIEW(engine::Label, _specialPageText);
    VIEW(engine::Slider, _countSlider);
    VIEW(engine::Label, _countText);
    VIEW(engine::GameObject, _dimObj);
    VIEW(UIAlchemyResult, _uiAlchemyResult);

    static ParamRef makeParam(bool isSpecial);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    int currentTier() const { return _currentTier; }
    bool isDirecting() const { return _isDirecting; }
    /// The selected slot numbers, in selection order.
    std::vector<int> selection() const {
        std::vector<int> slots;
        for (auto& [slot, offer] : curHeroDataDic) slots.push_back(slot);
        return slots;
    }
    const Dict<Attribute, BBNumber>& needs() const { return needResourceDic; }
    void OnClickCreate();
    void OnClickSelectAll();
    /// What the selected offers of one element cost, in the confirm popup; a toast when none is selected.
    void OnClickElementCost(Attribute attribute);
    /// A creation's reply: the page shows the new stocks and offers and reveals what the reply lists.
    void AfterCreation();

private:
    void ChooseTier();
    void BuildInfo();
    void BuildStocks();
    void BuildNeeds();
    void BuildOffers();
    void BuildCreateBtn();
    void BuildRefresh();
    void BuildRefreshBtn();
    void ChangeTier(int tier);
    void OnToggleTier(int tier, bool on);
    void PlayTierToast(int tier);
    void OnTapOffer(const PlayerAlchemy::HeroData& offer, int slot);
    void OnClickRefresh();
    void AfterRefresh();
    void OnDirectFinish();
    void SetCount(int count);
    void MoveSpecial(int delta);
    void RefreshTick();
    engine::Toggle& tierToggle(int tier);
    bool isLate() const;

    AlchemyState _alchemyState = AlchemyState::Normal;
    int _currentTier = 0;
    /// The selected offers by slot number, in selection order.
    Dict<int, PlayerAlchemy::HeroData> curHeroDataDic;
    Dict<Attribute, BBNumber> needResourceDic;
    AlchemyUtil _alchemyUtil;
    int _currentSpecialId = 1;
    int _currentCount = 0;
    int _maxCount = 0;
    bool _isDirecting = false;
    foundation::RemainTimer _refreshTimer;
};

}  // namespace features
