#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace foundation {
class ResultItem;
}

namespace features {

class PageHeroInfo;

/// The level-up tab of the hero page. A tap buys one level for magicite; holding the button opens the multi-level
/// popup; the reset button takes the hero back to level 1 for cash and returns the magicite.
class PanelHeroInfoLevelup : public engine::Component {
    COMPONENT(PanelHeroInfoLevelup)
public:
    static constexpr float minClickTime = 1.5f;
    /// What one level adds, as a hero's and the captain's level-up shows it over the button: attack, then health.
    static std::string GainText(const BBNumber& atk, const BBNumber& hp);

    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _atkStatText);
    VIEW(engine::Label, _hpStatText);
    VIEW(engine::Label, _atkStatPlusText);
    VIEW(engine::Label, _hpStatPlusText);
    VIEW(UIObjEnum, _magiciteEnum);
    VIEW(UIButtonUtil, _levelUpBtn);
    VIEW(engine::Button, _resetBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _carryingEffectBtn);
    VIEW(engine::Button, _skillBtn);
    VIEW(engine::Label, _levelUpPercentTextObj);
    VIEW(engine::GameObject, _levelUpUnityTextObj);
    VIEW(engine::GameObject, _levelUpPanelEffect);
    VIEW(engine::GameObject, _levelUp20PanelEffect);
    VIEW(UITypeSetting, _carryingEffectType);
    VIEW(UITypeSetting, _skillType);
    VIEW(engine::Image, _skillIconImage);
    VIEW_LIST(ObjSpecialAbility, _objGradeEffectList);
    VIEW(ObjSpecialAbility, _objAwakenEffect);
    VIEW(ObjReveal, _objReveal);
    VIEW(SlotEquipMount, _weaponSlot);
    VIEW(SlotEquipMount, _armorSlot);
    VIEW(SlotEquipMount, _accessorySlot);
    VIEW(engine::Button, _weaponBtn);
    VIEW(engine::Button, _armorBtn);
    VIEW(engine::Button, _accessoryBtn);
    VIEW(SlotEmblem, _emblemSlot);
    VIEW_EVENT(DownLevelUpBtn);
    VIEW_EVENT(UpLevelUpBtn);

    void OnCreate(PageHeroInfo& page);
    void OnActivate();
    void OnDeactivate();

    Ref<Hero> hero() const;
    bool IsHave() const;
    void BuildHaveLevelInfo(int level);
    void BuildSkill();
    void BuildPromote();
    void BuildAwaken();
    void BuildMagicite();
    void BuildButton();
    /// The pieces the hero wears and its emblem; a tap on one shows what it gives.
    void BuildEquipment();
    void BuildEmblem();
    void OnClickEquipBtn(foundation::EquipPart part);
    void OnClickEmblemBtn();
    void OnClickLevelUpBtn();
    void OnClickResetBtn();
    /// The multi-level popup's answer.
    void AfterLevelUp(bool isSuccess);

    bool isClick() const { return _isClick; }
    float clickTime() const { return _clickTime; }

protected:
    void update() override;

private:
    void AfterOneLevelUp();
    void AfterLevelUpFailed();
    void AfterResetConfirm();
    void AfterReset(Ref<foundation::ResultItem> item);
    std::string gainText(foundation::StatType type) const;
    SlotEquipMount& equipSlot(foundation::EquipPart part);

    PageHeroInfo* _pageHeroInfo = nullptr;
    // Parts of the level-up button's face, found under it.
    engine::Handle<engine::Label> _needMagiciteText;
    engine::Handle<engine::GameObject> _levelUpTextObj;
    /// The button's two looks (on its own node): the plain one, and the one of a level that completes a step.
    engine::Handle<UITypeSetting> _levelUpBtnType;
    bool _isClick = false;
    float _clickTime = 0;
    // A hold that opened the popup swallows the tap its release would make.
    bool _holdOpened = false;
};

}  // namespace features
