#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "foundation/core/MM.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PageHeroCollection;

/// The details of the hero on the collection page as the tables define it: level-one stats, combat skill, grade
/// and awakening effects, reveal, and the hero's own equipment and emblem as previews, plain or fully awakened.
class PanelHeroCollection : public engine::Component {
    COMPONENT(PanelHeroCollection)
public:
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _atkStatText);
    VIEW(engine::Label, _hpStatText);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Image, _skillIconImage);
    VIEW(engine::Button, _skillBtn);
    VIEW(UITypeSetting, _skillType);
    VIEW(UITypeSetting, _carryingEffectType);
    VIEW(engine::Button, _carryingEffectBtn);
    VIEW_LIST(ObjSpecialAbility, _objGradeEffectList);
    VIEW(ObjSpecialAbility, _objAwakenEffect);
    VIEW(ObjReveal, _objReveal);
    VIEW(SlotEquipMount, _weaponSlot);
    VIEW(SlotEquipMount, _armorSlot);
    VIEW(SlotEquipMount, _accessorySlot);
    VIEW(SlotEmblem, _slotEmblem);

    void OnCreate(PageHeroCollection& page);
    void OnActivate();
    void OnDeactivate();
    void Build();
    void BuildLevelInfo();
    void BuildSkill();
    void BuildGradeEffect();
    void BuildAwakenEffect();
    void BuildEquipment();
    void OnChangeAwaken(bool isOn);

    int heroId() const;
    Ref<Hero> hero() const;
    bool IsHave() const;
    bool isAwaken() const { return _awakenToggle && _awakenToggle->isOn(); }

private:
    SlotEquipMount& equipSlot(EquipPart part);
    PageHeroCollection* _pageHeroCollection = nullptr;
    /// The awakened-look toggle as the panel follows it; the page's own in this layout.
    engine::Toggle* _awakenToggle = nullptr;
};

/// One hero of a list as the tables define it, whether or not the player has raised it: name, job, element, role,
/// the animated figure, the stars, and the details panel; a toggle shows the fully awakened look, the arrows walk
/// the list the page was opened from.
class PageHeroCollection : public UIBase {
    COMPONENT(PageHeroCollection)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _jobText);
    VIEW(engine::Label, _attributeText);
    VIEW(engine::Label, _roleText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(engine::Toggle, _awakenToggle);
    VIEW(engine::SkeletonGraphic, _mainSD);
    VIEW(engine::Button, _mainSDBtn);
    VIEW(engine::GameObject, _mainSDLoadingObj);
    VIEW(engine::Button, _leftHeroBtn);
    VIEW(engine::Button, _rightHeroBtn);
    VIEW(engine::Button, _etcBtn);
    VIEW(engine::Button, _storyBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(PanelHeroCollection, _levelPanel);

    static ParamRef MakeParam(int heroId, const PageHeroInfo::IUIHeroInfo* source);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void BuildGrade();
    void BuildSD();
    void UpdateHero();
    void OnClickMainSDBtn();
    void AfterChangeHero();
    void AfterPopupStoryHide(const foundation::MM::Args& args);

    /// The shown hero's row, and the player's hero for it (none when not owned).
    const Ref<features::HeroModel>& heroModel() const { return _heroModel; }
    const Ref<features::Hero>& hero() const { return _hero; }
    const PageHeroInfo::IUIHeroInfo* source() const { return _iUIHeroInfo.get(); }
    bool isPlayingSDAnim() const { return _isPlayingSDAnim; }
    bool isAwaken() const { return _awakenToggle->isOn(); }
    LinkedListMove<Ref<features::HeroModel>>& heroMove() { return *_heroMove; }

private:
    struct BookHeroes : PageHeroInfo::IUIHeroInfo {
        std::vector<Ref<features::HeroModel>> list;
        const std::vector<Ref<features::HeroModel>>& CurrentHeroModelList() const override { return list; }
    };
    /// Opened by name alone (a test that opens every screen does), the page walks the book's first element.
    static ParamRef bookParam();
    void AfterMainSDLoading();
    void AfterPlayHeroSkeletonAnim();

    Ref<features::HeroModel> _heroModel;
    Ref<features::Hero> _hero;
    PageHeroInfo::HeldHeroesRef _iUIHeroInfo;
    std::vector<Ref<features::HeroModel>> _sourceList;
    std::unique_ptr<LinkedListMove<Ref<features::HeroModel>>> _heroMove;
    std::shared_ptr<engine::Tween> _mainSDLoadingFinishTween;
    bool _isPlayingSDAnim = false;
    engine::Lifetime _animLife;
};

}  // namespace features
