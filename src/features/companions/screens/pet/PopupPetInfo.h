#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/companions/data/PetTables.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One unlocked effect of the pet: its name and value (a stat as a per-cent, a feature in its own format).
class PetEffectList : public engine::Component {
    COMPONENT(PetEffectList)
public:
    VIEW(UITypeSetting, _unlockSetting);
    VIEW(engine::Label, _statusName);
    VIEW(engine::Label, _statusValue);
    void Build(const Ref<PetEffectModel>& row);
    void Build(const Ref<PetEffectModel>& row, std::optional<BBNumber> value);
};

/// The pet's own page: its picture, stars, level within the current ascension step, the crystals towards the next
/// level and its unlocked effects, with the level-up; and the pet shop, a stepped purchase for cash and awaken
/// stones.
class PopupPetInfo : public UIBase {
    COMPONENT(PopupPetInfo)
public:
    static constexpr int PetAscensionLevelStep = 900;

    VIEW(UIObjEnum, _awakenStoneEnum);
    VIEW(UIObjEnum, _cashEnum);
    VIEW(UIObjEnum, _petCrystalEnum);
    /// The two parts of the popup: the pet itself, and its shop.
    VIEW(engine::Toggle, _infoToggle);
    VIEW(engine::Toggle, _shopToggle);
    VIEW(engine::GameObject, _infoObj);
    VIEW(engine::GameObject, _shopObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Image, _petImg);
    VIEW(ObjHeroGradeGrid, _petGradeGrid);
    VIEW(engine::Button, _petGradeGridBtn);
    VIEW(engine::GameObject, _particleSystem);
    VIEW(engine::Slider, _crystalSlider);
    VIEW(engine::Label, _crystalText);
    VIEW(engine::Button, _levelUpBtn);
    VIEW(engine::Label, tText_Evolution);
    VIEW(UITypeSetting, _levelUpBtnTypeSetting);
    VIEW_LIST(PetEffectList, _petEffectList);
    VIEW(engine::Button, _effectInfoBtn);
    VIEW(engine::Button, _levelInfoBtn);
    VIEW(engine::Button, _equipmentBtn1);
    VIEW(engine::Button, _equipmentBtn2);
    VIEW(engine::Button, _skinShopBtn);
    VIEW(engine::Label, _shopLevelText);
    VIEW(engine::Label, _costText);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Button, _shopInfoBtn);
    VIEW(engine::Button, _petPackageBtn);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();
    void BuildResource();
    void BuildPet();
    void BuildShop();
    void OnClickLevelUp();
    void OnClickBuy();

    // What the popup shows, read afresh at each use: replies replace these.
    Ref<PlayerPet> _playerPet() const;
    Ref<PetModel> _petModel() const;
    Ref<PetLevelModel> _petLevelModel() const;
    Ref<PlayerPetDungeon> _playerPetDungeon() const;
    Ref<PlayerPetShop> _playerPetShop() const;
    Ref<PetShopModel> _petShopModel() const;

    int _displayLevel() const;
    int PetStarCount() const;
    bool IsNextLevelAscension() const;

private:
    void sendLevelUp();
    /// After a paid action whose reply was lost or broken: the popup drawn again from the records asked again.
    std::function<void()> redrawAfterFailure();
    int _petId = 1;
};

/// The values each completed ascension step of the pet added.
class SlotPetAscendItem : public engine::Component {
    COMPONENT(SlotPetAscendItem)
public:
    VIEW(ObjHeroGradeGrid, _petGradeGrid);
    VIEW_LIST(PetEffectList, _petEffectList);
    void Build(int starIndex, int petId);
};

class PopupPetAscendValue : public UIBase {
    COMPONENT(PopupPetAscendValue)
public:
    static constexpr int PetId = 1;
    VIEW(engine::Button, _dimBtn);
    VIEW(SlotPetAscendItem, tpetAscendItem);
    VIEW(engine::GameObject, container);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The step rows made so far, the template first; those beyond the completed steps are hidden.
    const std::vector<SlotPetAscendItem*>& activeItems() const { return _activeItems; }

private:
    std::vector<SlotPetAscendItem*> _activeItems;
};

/// A title and an explanation, for the pet's information buttons.
class PopupPetSubInfo : public UIBase {
    COMPONENT(PopupPetSubInfo)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Label, _titlText);
    VIEW(engine::Label, _descText);
    static ParamRef MakeParam(const std::string& titleText, const std::string& descText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features
