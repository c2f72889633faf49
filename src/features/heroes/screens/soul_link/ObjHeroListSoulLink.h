#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class ObjHeroListSoulLink;

/// One hero of the soul-link picker: its look and rank, whether it already holds a place, and the ways out
/// (take it out of this origin slot, or open its page).
class SlotHeroCardSoulLink : public engine::Component {
    COMPONENT(SlotHeroCardSoulLink)
public:
    VIEW(engine::Image, _thumbnailImage);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Label, _levelText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(UITypeSetting, _attributeTypeSetting);
    VIEW(engine::GameObject, _mountObj);
    VIEW(engine::Button, _unmountBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _thisBtn);

    static ParamRef MakeParam(int heroId, bool isEqual, bool isContains, ObjHeroListSoulLink* list);
    void OnActivate(const ParamRef& param);
    int heroId() const { return _heroId; }
    bool isEqual() const { return _isEqual; }
    bool isContains() const { return _isContains; }

private:
    void OnCreate();
    int _heroId = 0;
    ObjHeroListSoulLink* _objHeroListSoulLink = nullptr;
    bool _isEqual = false;
    bool _isContains = false;
    bool _created = false;
};

/// The hero picker over the soul-link page, opened for one origin slot or one member slot. A free hero is placed
/// (a member after a confirmation); heroes already placed are marked and refused.
class ObjHeroListSoulLink : public engine::Component, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(ObjHeroListSoulLink)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Label, _titleText);
    /// The sheet that holds the cards; it rises whenever the picker opens.
    VIEW(engine::GameObject, _sheet);

    struct Card {
        int heroId = 0;
        bool isEqual = false;
        bool isContains = false;
    };

    void OnCreate();
    void OnActivate(bool isOrigin, int slotId);
    void OnDeactivate();
    void AddHero(int heroId);
    void RemoveHero();
    /// Owned heroes only, in the order that the hero page steps through.
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }
    const std::vector<Card>& cards() const { return _cards; }
    bool isOrigin() const { return _isOrigin; }
    int slotId() const { return _slotId; }

    /// The hero in each origin slot (0 for none), and every member record.
    static std::vector<int> originIdList();
    static std::vector<Ref<PlayerSoulLinkMember>> memberList();
    /// The picker's two orders, from the player's heroes and soul link as they stand.
    static std::vector<int> HeroOrder(bool isOrigin, int slotId);
    static std::vector<Card> Cards(bool isOrigin, int slotId);

private:
    void BuildHeroList();
    void AfterChangeHeroInfo();
    void AfterAddHero();
    void AfterRemoveHero();
    /// Runs the sheet's rise: switched on while the picker is shown, off while it is closed.
    engine::Handle<DoTweenAnimationManager> _tweenVisualManager;
    bool _created = false;
    bool _isOrigin = false;
    int _slotId = 0;
    std::vector<Card> _cards;
    std::vector<Ref<HeroModel>> _currentHeroModelList;
};

}  // namespace features
