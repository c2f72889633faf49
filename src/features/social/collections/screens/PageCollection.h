#pragma once
#include <memory>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/social/collections/screens/CollectionEquipment.h"
#include "foundation/core/MM.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One hero of the book: the common hero card, greyed while not owned, with the claim of each grade the hero has
/// reached since the last claim. A tap on the card opens the hero's collection page over the list it sits in.
class SlotCollectionHeroCard : public CustomSlotInterface {
    COMPONENT(SlotCollectionHeroCard)
public:
    /// 0 not owned, 1 owned with nothing to claim, 2 a grade to claim.
    enum State { NotOwned = 0, Owned = 1, CanClaim = 2 };

    VIEW(SlotHeroCard, _cardSlot);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Label, _rewardText);
    VIEW(engine::GameObject, _rewardEffect);
    VIEW(engine::Button, _rewardBtn);

    static ParamRef makeParam(int heroId, PageHeroInfo::IUIHeroInfo* source);
    void OnCreate() override;
    using CustomSlotInterface::OnActivate;
    void OnActivate(const UIParam& param) override;
    void BuildState();
    void OnClickRewardBtn();
    void OnClickCard(int heroId);

    int heroId() const { return _heroId; }
    int state() const { return _typeSetting->currentId; }
    /// What a card of the hero shows: not owned, owned, or a grade to claim.
    static State StateOf(int heroId);
    /// After a claim's reply: the card rebuilt and its claim effect shown.
    void AfterReward();

private:
    int _heroId = 0;
    PageHeroInfo::IUIHeroInfo* _iUIHeroInfo = nullptr;
};

/// The hero cards of one group of the book: a few made up front from the group's template, all given back to the
/// pool before each build and taken again in the order the group lists its heroes.
class CollectionCardPool {
public:
    void make(engine::GameObject& parent, SlotCollectionHeroCard& templateCard);
    void add(int heroId, PageHeroInfo::IUIHeroInfo* source);
    void returnAll();
    const std::vector<SlotCollectionHeroCard*>& slots() const { return _cards; }
    bool empty() const { return _cards.empty(); }

private:
    std::unique_ptr<SlotPool<SlotCollectionHeroCard>> _slotPool;
    std::vector<SlotCollectionHeroCard*> _cards;
};

/// The cards of one role in the hero tab, taken from a pool of card objects each time the tab is built.
class CollectionGroupSlot : public engine::Component {
    COMPONENT(CollectionGroupSlot)
public:
    VIEW(SlotCollectionHeroCard, _tempSlot);
    VIEW(engine::GameObject, _cardParent);

    void onCreate(foundation::Role role, PageHeroInfo::IUIHeroInfo* source);
    void onActivate();
    void returnSlot() { _slotList.returnAll(); }
    foundation::Role role() const { return _role; }
    const std::vector<SlotCollectionHeroCard*>& slots() const { return _slotList.slots(); }

private:
    foundation::Role _role = foundation::Role::Tanker;
    CollectionCardPool _slotList;
    PageHeroInfo::IUIHeroInfo* _iUIHeroInfo = nullptr;
};

/// The cards of one collaboration in its own tab, in hero id order.
class CollectionGroupEventSlot : public engine::Component {
    COMPONENT(CollectionGroupEventSlot)
public:
    VIEW(engine::Label, _groupText);
    VIEW(SlotCollectionHeroCard, _tempSlot);
    VIEW(engine::GameObject, _cardParent);

    void onCreate(int collaborationId, PageHeroInfo::IUIHeroInfo* source);
    void onActivate();
    void returnSlot() { _slotList.returnAll(); }
    int collaborationId() const { return _collaborationId; }
    const std::vector<SlotCollectionHeroCard*>& slots() const { return _slotList.slots(); }

private:
    int _collaborationId = 0;
    CollectionCardPool _slotList;
    PageHeroInfo::IUIHeroInfo* _iUIHeroInfo = nullptr;
};

/// The hero tab: one element at a time, its heroes in four role groups.
class UICollectionBase : public engine::Component, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(UICollectionBase)
public:
    using Attribute = foundation::Attribute;
    VIEW(engine::Toggle, _fireToggle);
    VIEW(engine::Toggle, _waterToggle);
    VIEW(engine::Toggle, _earthToggle);
    VIEW(engine::Toggle, _windToggle);
    VIEW(engine::GameObject, _fireReddotObj);
    VIEW(engine::GameObject, _waterReddotObj);
    VIEW(engine::GameObject, _earthReddotObj);
    VIEW(engine::GameObject, _windReddotObj);
    VIEW_LIST(CollectionGroupSlot, _groupSlotArr);

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    void OnChangeAttribute(Attribute attribute, bool on);
    void BuildGroups();
    void BuildReddot();
    void OnCollectionReward(const foundation::MM::Args& args);
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }
    Attribute currentAttribute() const { return _currentAttribute; }
    /// The heroes of an element as the tab lists them: by role, the data set's order within a role.
    static std::vector<Ref<HeroModel>> HeroesOf(Attribute attribute);

private:
    engine::Routine afterFrame();
    engine::Dict<Attribute, engine::Toggle*> _toggleDic;
    engine::Dict<Attribute, engine::GameObject*> _reddotDic;
    Attribute _currentAttribute = Attribute::Fire;
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    engine::RoutineHandle _deferred;
};

/// The collaboration tab: one group a collaboration that has heroes.
class UICollectionCollaboration : public engine::Component, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(UICollectionCollaboration)
public:
    VIEW_LIST(CollectionGroupEventSlot, _groupSlotList);

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }

private:
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    std::vector<CollectionGroupEventSlot*> _shownGroups;
};

/// The collection book: every hero by element and role, the collaboration heroes, and the equipment collections,
/// with a claim for each grade an owned hero has reached.
class PageCollection : public UIBase {
    COMPONENT(PageCollection)
public:
    VIEW(engine::Toggle, _heroToggle);
    VIEW(engine::Toggle, _eventToggle);
    VIEW(engine::Toggle, _equipmentToggle);
    VIEW(UICollectionBase, _collectionBase);
    VIEW(UICollectionCollaboration, _collaboration);
    VIEW(UICollectionEquipment, _collectionEquipment);
    VIEW(engine::GameObject, _baseReddot);
    VIEW(engine::GameObject, _collaborationReddot);
    VIEW(engine::GameObject, _equipmentReddot);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildReddot();
    void OnReddotChanged(const foundation::MM::Args& args);
};

}  // namespace features
