/*
 * Declares the awakening tab together with the nested class for its two material slots. Each slot
 * implements the soul-list interface of the popup, and has room for a pointer to its sibling and
 * one to the tab, so a choice in one slot can be weighed against the other. The page, the sibling
 * and the tab are handed in through OnCreate, and the matching pointers start null, so creation
 * has to come before any use of them.
 */
#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

// A forward declaration is enough because the page appears here only by pointer and reference;
// code that calls into it needs the full header.
class PageHeroInfo;
class PanelHeroInfoAwaken;

/// The awakening tab of the hero page. An awakening costs the hero's own souls, the souls of two other heroes of
/// its attribute that the player picks, and awaken stones; the tab shows the awaken effect and the stats it adds.
class PanelHeroInfoAwaken : public engine::Component {
    COMPONENT(PanelHeroInfoAwaken)
public:
    /// One of the two material slots: the picked hero's soul, or an empty socket in the awakening hero's attribute.
    class SlotAwakenSelectSoul : public engine::Component, public PopupSoulList::IUISoulList {
        COMPONENT(SlotAwakenSelectSoul)
    public:
        VIEW(ObjAwakenSoul, _objAwakenSoul);
        VIEW(engine::Label, _needCountText);
        VIEW(UIButtonUtil, _selectBtn);

        void OnCreate(int idx, SlotAwakenSelectSoul& otherSlot, PanelHeroInfoAwaken& outer);
        void Init(int awakenHeroId, Ref<HeroAwakeModel> awakeModel);
        int needCount() const override;
        // Returns a copy of the vector, so a caller can sort or trim its list without disturbing
        // the slot's own.
        std::vector<Ref<HeroModel>> heroSoulList() const override { return _heroSoulList; }
        void SelectHero(int heroId) override;
        void OnClickSelectBtn();
        int HeroId() const { return _heroId; }

    private:
        int _idx = 1;
        // Plain pointers that own nothing: the sibling slot and the tab must stay alive for as
        // long as this slot uses them.
        SlotAwakenSelectSoul* _otherSlot = nullptr;
        PanelHeroInfoAwaken* _outer = nullptr;
        Ref<HeroAwakeModel> _awakeModel;
        int _awakenHeroId = 0;
        // Starts at 0, so HeroId() gives 0 until a hero's id has been stored.
        int _heroId = 0;
        std::vector<Ref<HeroModel>> _heroSoulList;
    };

    VIEW(UIObjEnum, _soulEnum);
    VIEW(UIObjEnum, _awakenEnum);
    VIEW(UIObjEnum, _awakenEnum2);
    VIEW(SlotStat, _atkSlot);
    VIEW(SlotStat, _maxHpSlot);
    VIEW(SlotStat, _defenceSlot);
    VIEW(SlotStat, _penetrationSlot);
    VIEW(engine::Label, _nextText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(ObjSpecialAbility, _carryingEffectObj);
    VIEW(engine::Label, _carryingEffectNameText);
    VIEW(engine::Label, _carryingEffectDescText);
    VIEW(engine::Image, _skillIconImage);
    VIEW(engine::Button, _skillBtn);
    VIEW(engine::GameObject, _soulObj);
    VIEW(ObjAwakenSoul, _awakenHeroSoul);
    VIEW(engine::Label, _needAwakenSoulCountText);
    VIEW(engine::Label, _awakenStoneCountText);
    VIEW(SlotAwakenSelectSoul, _slotAwakenSelect1);
    VIEW(SlotAwakenSelectSoul, _slotAwakenSelect2);
    VIEW(UIButtonUtil, _awakenBtn);

    void OnCreate(PageHeroInfo& page);
    void OnActivate();
    void OnDeactivate();
    Ref<Hero> hero() const;
    Ref<HeroModel> heroModel() const;

    void Build();
    void BuildAbility();
    void BuildStar();
    void BuildSkill();
    void BuildAwaken();
    void BuildAwakenBtn();
    void BuildSoul();
    void BuildAwakenStone();
    bool CanAwake(bool playToast) const;
    void OnClickAwakenBtn();
    void AfterAwakeResult();
    void AfterSoulConvert();

private:
    void AfterAwake();

    PageHeroInfo* _pageHeroInfo = nullptr;
    bool _isAwaken = false;
    // Both records are empty until a build stores them, so neither may be read before that.
    UnitInfoRef _currentUnitInfo;
    UnitInfoRef _nextUnitInfo;
};

}  // namespace features
