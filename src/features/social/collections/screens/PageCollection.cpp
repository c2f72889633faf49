/*
 * Runs the collection book as three toggled tabs for heroes by element, collaboration heroes and
 * equipment. A toggle turning on activates its tab, which refills its own hero list and has its
 * groups return their cards to a pool and take them again, one per hero. Groups and cards reach
 * that list through the tab's IUIHeroInfo pointer, so the hero tab must fill it before its groups
 * build. A claim goes from the card to CollectionLogic, and the reply redraws the card and
 * publishes the messages that refresh the red dots. OnCreate has to come before activation, since
 * it makes the pools and the toggle handlers.
 */
#include "features/social/collections/screens/PageCollection.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/logic/CollectionLogic.h"
#include "features/social/collections/screens/PageHeroCollection.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Attribute;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::Role;
using D = CollectionDataSet;
using Target = foundation::ResultItem::Target;

namespace {

/// How many card objects each group makes before it is first shown.
constexpr int kCardPool = 5;

// Cards go under the group's own object when the layout names no separate parent for them.
engine::GameObject& cardParentOr(engine::GameObject* parent, engine::Component& group) {
    return parent ? *parent : group.gameObject();
}

}  // namespace

// ---- a hero card ----

ParamRef SlotCollectionHeroCard::makeParam(int heroId, PageHeroInfo::IUIHeroInfo* source) {
    // The leading :: is needed: inside this class the plain name would find this two-argument
    // member and not the global function.
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    // A bare pointer goes in, so the source must outlive the cards that carry it. Here it is the
    // tab whose groups own those cards.
    p->set("i_ui_hero_info", source);
    return p;
}

SlotCollectionHeroCard::State SlotCollectionHeroCard::StateOf(int heroId) {
    // Ownership is settled first, so the claim question is asked only for an active hero.
    if (!HeroDataSet::IsActiveHero(heroId)) return NotOwned;
    return HeroDataSet::CanCollectionReward(heroId) ? CanClaim : Owned;
}

void SlotCollectionHeroCard::OnCreate() {
    // OnActivate calls this on each use of a pooled card. Without the guard a reused card would
    // gain another click handler each time, and one tap would send several claims.
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
    _cardSlot->OnCreate();
    _cardSlot->SetClickCb([this](int heroId) { OnClickCard(heroId); });
}

void SlotCollectionHeroCard::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _heroId = param.getOr<int>("hero_id", 0);
    _iUIHeroInfo = param.getOr<PageHeroInfo::IUIHeroInfo*>("i_ui_hero_info", nullptr);
    // A pooled card may now stand for another hero: the claim effect stays with the claim, not with the card.
    _rewardEffect->setActive(false);
    _cardSlot->OnActivate(*SlotHeroCard::MakeParam(_heroId, nullptr));
    BuildState();
    // Blanked after the card slot has been activated, so that nothing the slot wrote or lit during
    // activation stays on a book card.
    _cardSlot->LevelText().setText("");
    _cardSlot->ObjRedDot().setActive(false);
}

void SlotCollectionHeroCard::BuildState() {
    State state = StateOf(_heroId);
    // The enum's numbers are the ids of the layout's variants, so changing a State value means
    // changing the layout with it.
    _typeSetting->active(static_cast<int>(state));
    if (state != CanClaim) return;
    auto hero = HeroDataSet::getHero(_heroId);
    // collection_grade is the last grade claimed, and the reward on offer belongs to the next one:
    // a hero at 2 shows the reward of row 3. A missing hero or row gives an amount of 0.
    auto row = hero ? D::getHeroModel(hero->collection_grade + 1) : nullptr;
    _rewardText->setText(
        "x" + ResultItemUtil::getAmountStr(Target::Cash, static_cast<int64_t>(row ? row->reward_value : 0), false));
}

void SlotCollectionHeroCard::OnClickRewardBtn() {
    auto hero = HeroDataSet::getHero(_heroId);
    // The state is worked out again at the press, because the drawn one may be older than the
    // data.
    if (!hero || StateOf(_heroId) != CanClaim) return;
    // The reply may come after the card is destroyed, so the callback holds a handle and its own
    // copy of the id, not the card itself.
    auto self = handle<SlotCollectionHeroCard>();
    int id = _heroId;
    CollectionLogic::collectionHero(id, hero->collection_grade + 1, [self, id] {
        // The card may have been handed to another hero while the reply was on its way.
        if (auto* card = self.tryGet(); card && card->heroId() == id) card->AfterReward();
        // Published even when the card is gone or shows another hero, since the claim went through
        // and the red dots must follow it.
        MM::pub(MMKey::CollectionReward, MM::Args{id});
        MM::pub(MMKey::CollectionRewardReddot);
    });
}

void SlotCollectionHeroCard::AfterReward() {
    _cardSlot->Refresh();
    _cardSlot->LevelText().setText("");
    _cardSlot->ObjRedDot().setActive(false);
    // A hero more than one grade ahead keeps a claim, for the next grade.
    BuildState();
    // Shown, not replayed: an effect still playing from the last claim plays on.
    _rewardEffect->setActive(true);
}

void SlotCollectionHeroCard::OnClickCard(int heroId) {
    // Without a source there is no list for the hero page to walk, so the tap does nothing.
    if (!_iUIHeroInfo) return;
    UIManager::show(UI::Type::HeroCollection, PageHeroCollection::MakeParam(heroId, _iUIHeroInfo), true);
}

// ---- the groups ----

void CollectionCardPool::make(engine::GameObject& parent, SlotCollectionHeroCard& templateCard) {
    // The template only serves as the pattern for the pooled cards and must not appear among them.
    templateCard.gameObject().setActive(false);
    _slotPool = std::make_unique<SlotPool<SlotCollectionHeroCard>>(parent, templateCard.gameObject(), kCardPool);
}

void CollectionCardPool::add(int heroId, PageHeroInfo::IUIHeroInfo* source) {
    // Null before make has run or when the pool hands nothing out. The hero is then left out of
    // the group without an error.
    auto* card = _slotPool ? _slotPool->getObj() : nullptr;
    if (!card) return;
    card->OnActivate(*SlotCollectionHeroCard::makeParam(heroId, source));
    _cards.push_back(card);
}

// The list is emptied along with the return, so a card is never given back twice and slots() holds
// only cards in use.
void CollectionCardPool::returnAll() {
    if (_slotPool)
        for (auto* card : _cards) _slotPool->returnObj(*card);
    _cards.clear();
}

void CollectionGroupSlot::onCreate(Role role, PageHeroInfo::IUIHeroInfo* source) {
    _role = role;
    _iUIHeroInfo = source;
    // The role's number picks both the label and its text: a role with value 2 looks for
    // Text_RoleName2, then for the shared label, and shows COMMON.ROLE_2.
    int n = static_cast<int>(role);
    // The layout may give each role its own title label; one shared label serves otherwise.
    auto* title = gameObject().find("Box_Title/Text_RoleName" + std::to_string(n));
    if (!title) title = gameObject().find("Box_Title/Text_RoleName");
    if (auto* label = title ? title->getComponent<engine::Label>() : nullptr)
        label->setText(Locale::get("COMMON.ROLE_" + std::to_string(n)));
    _slotList.make(cardParentOr(_cardParent.get(), *this), *_tempSlot);
}

// Cards of the last build go back first, otherwise they would stay in the list beside the new
// ones. The heroes are then read from the tab's current list and kept in its order, filtered to
// this group's role.
void CollectionGroupSlot::onActivate() {
    returnSlot();
    if (_iUIHeroInfo)
        for (auto& model : _iUIHeroInfo->CurrentHeroModelList())
            if (model->role == _role) _slotList.add(model->id, _iUIHeroInfo);
}

void CollectionGroupEventSlot::onCreate(int collaborationId, PageHeroInfo::IUIHeroInfo* source) {
    _collaborationId = collaborationId;
    _iUIHeroInfo = source;
    _groupText->setText(Locale::get("COLLECTION.EVENT_GROUP_TITLE_" + std::to_string(collaborationId)));
    _slotList.make(cardParentOr(_cardParent.get(), *this), *_tempSlot);
}

void CollectionGroupEventSlot::onActivate() {
    returnSlot();
    // A collaboration without a list counts as an empty one, which leaves the group with no cards.
    auto list = D::getCollaborationHeroList(_collaborationId).value_or(std::vector<Ref<HeroModel>>{});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (auto& model : list) {
        auto manage = HeroDataSet::getManageModel(model->id);
        // Being in the list is not enough: the hero's manage row must exist and name this same
        // collaboration, or no card is made.
        if (manage && manage->is_collaboration == _collaborationId) _slotList.add(model->id, _iUIHeroInfo);
    }
}

// ---- the hero tab ----

std::vector<Ref<HeroModel>> UICollectionBase::HeroesOf(Attribute attribute) {
    auto list = D::getHeroList(attribute);
    // The sort has to be stable. Heroes of equal role keep the order of the data set, which an
    // ordinary sort could shuffle between builds.
    stableSort(list, [](const auto& a, const auto& b) { return a->role < b->role; });
    return list;
}

void UICollectionBase::OnCreate() {
    const std::pair<Attribute, engine::Toggle*> toggles[] = {{Attribute::Fire, _fireToggle.get()},
                                                             {Attribute::Water, _waterToggle.get()},
                                                             {Attribute::Earth, _earthToggle.get()},
                                                             {Attribute::Wind, _windToggle.get()}};
    for (auto& [attribute, toggle] : toggles) {
        // Each handler captures its own copy of the element, as it runs long after this loop has
        // ended.
        Attribute a = attribute;
        _toggleDic.set(a, toggle);
        toggle->onValueChanged.add(*this, [this, a](bool on) { OnChangeAttribute(a, on); });
    }
    _reddotDic.set(Attribute::Fire, _fireReddotObj.get());
    _reddotDic.set(Attribute::Water, _waterReddotObj.get());
    _reddotDic.set(Attribute::Earth, _earthReddotObj.get());
    _reddotDic.set(Attribute::Wind, _windReddotObj.get());
    // Roles are matched to groups by position, so this order must agree with the order of the
    // groups in the layout. With fewer groups than roles, the last roles get none.
    const Role roles[] = {Role::Tanker, Role::MeleeDealer, Role::RangeDealer, Role::Supporter};
    for (size_t i = 0; i < _groupSlotArr.size() && i < std::size(roles); ++i)
        _groupSlotArr[static_cast<long long>(i)].onCreate(roles[i], this);
    // Subscribed at creation, not at activation, so the element dots follow a claim made while
    // another tab is showing.
    MM::sub(MMKey::CollectionReward, this, &UICollectionBase::OnCollectionReward);
}

void UICollectionBase::OnActivate() {
    // The element left on by the last visit is switched off silently. With an event it would pass
    // through OnChangeAttribute, which has no work for it.
    if (auto* previous = _toggleDic.get(_currentAttribute, nullptr)) previous->setOnSilently(false);
    _currentAttribute = Attribute::Fire;
    BuildReddot();
    gameObject().setActive(true);
    // A build still waiting from an earlier activation is dropped, so at most one is pending.
    _deferred.stop();
    _deferred = startRoutine(afterFrame());
}

engine::Routine UICollectionBase::afterFrame() {
    co_await engine::endOfFrame();
    auto* fire = _toggleDic.get(Attribute::Fire, nullptr);
    if (!fire) co_return;
    // Turning the toggle on builds the groups through its change handler. If it is on already
    // there is no change to report, so the build is called directly.
    if (fire->isOn())
        BuildGroups();
    else
        fire->setOn(true);
}

void UICollectionBase::OnDeactivate() {
    // When the tab is left in the same frame it was opened, the waiting build must not run for a
    // hidden tab.
    _deferred.stop();
    gameObject().setActive(false);
}

void UICollectionBase::OnChangeAttribute(Attribute attribute, bool on) {
    // Switching element reports an off for the old toggle and an on for the new one. Acting on
    // both would build the groups twice.
    if (!on) return;
    _currentAttribute = attribute;
    BuildGroups();
}

void UICollectionBase::BuildGroups() {
    // Must come before the groups, which read this list back through CurrentHeroModelList.
    _currentHeroModelList = HeroesOf(_currentAttribute);
    for (auto* group : _groupSlotArr.all()) group->onActivate();
}

void UICollectionBase::BuildReddot() {
    for (auto& [attribute, dot] : _reddotDic)
        if (dot) dot->setActive(HeroDataSet::CanCollectionRewardAttribute(attribute));
}

// Only the dots need work here, since the claimed card redraws itself in AfterReward.
void UICollectionBase::OnCollectionReward(const MM::Args&) { BuildReddot(); }

// ---- the collaboration tab ----

void UICollectionCollaboration::OnCreate() {
    // Emptied first so that a second call would not list the same groups twice.
    _shownGroups.clear();
    for (size_t i = 0; i < _groupSlotList.size(); ++i) {
        auto& group = _groupSlotList[static_cast<long long>(i)];
        // Collaboration ids start at 1 and follow the position in the layout: the first group is
        // collaboration 1, the third is 3.
        int id = static_cast<int>(i) + 1;
        bool has = D::getCollaborationHeroList(id).has_value();
        group.gameObject().setActive(has);
        // A group skipped here never gets its pool or title. It also stays out of _shownGroups, so
        // OnActivate does not touch it.
        if (!has) continue;
        group.onCreate(id, this);
        _shownGroups.push_back(&group);
    }
}

void UICollectionCollaboration::OnActivate() {
    // The groups fetch their own heroes. This list is the one handed to the hero page when a card
    // is tapped, so its arrows walk this list and not a single group.
    _currentHeroModelList = D::getCollaborationHeroList();
    for (auto* group : _shownGroups) group->onActivate();
    gameObject().setActive(true);
}

void UICollectionCollaboration::OnDeactivate() { gameObject().setActive(false); }

// ---- the page ----

void PageCollection::onCreate() {
    UIBase::onCreate();
    // The tabs are created before the toggles get their handlers, because a handler may activate a
    // tab at once and that needs its groups and pools ready.
    _collectionBase->OnCreate();
    _collaboration->OnCreate();
    _collectionEquipment->OnCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _heroToggle->onValueChanged.add(
        *this, [this](bool on) { on ? _collectionBase->OnActivate() : _collectionBase->OnDeactivate(); });
    _eventToggle->onValueChanged.add(
        *this, [this](bool on) { on ? _collaboration->OnActivate() : _collaboration->OnDeactivate(); });
    _equipmentToggle->onValueChanged.add(
        *this, [this](bool on) { on ? _collectionEquipment->OnActivate() : _collectionEquipment->OnDeactivate(); });
}

void PageCollection::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildReddot();
    // Hidden directly, as no tab is chosen yet. AfterActivate opens the hero tab.
    _collectionBase->gameObject().setActive(false);
    _collaboration->gameObject().setActive(false);
    _collectionEquipment->gameObject().setActive(false);
    // Subscribed on each opening and paired with the unsub calls in onDeactivate. A message added
    // here needs its counterpart there.
    MM::sub(MMKey::CollectionReward, this, &PageCollection::OnReddotChanged);
    MM::sub(MMKey::CollectionEquipmentLevelUp, this, &PageCollection::OnReddotChanged);
}

void PageCollection::AfterActivate() {
    UIBase::AfterActivate();
    // The page always opens on the hero tab, freshly built.
    _eventToggle->setOnSilently(false);
    _equipmentToggle->setOnSilently(false);
    // Off and then on, so that a change is reported even if the toggle was left on by the last
    // visit. The on event is what activates and builds the tab.
    _heroToggle->setOn(false);
    _heroToggle->setOn(true);
}

void PageCollection::onDeactivate() {
    // This also stops a build the hero tab may still be waiting to run.
    _collectionBase->OnDeactivate();
    _collectionEquipment->OnDeactivate();
    MM::unsub(MMKey::CollectionReward, this, &PageCollection::OnReddotChanged);
    MM::unsub(MMKey::CollectionEquipmentLevelUp, this, &PageCollection::OnReddotChanged);
    UIBase::onDeactivate();
}

void PageCollection::BuildReddot() {
    // The flag splits the heroes between the two dots: false asks for the hero tab, true for the
    // collaboration tab.
    _baseReddot->setActive(HeroDataSet::CanCollectionReward(false));
    _collaborationReddot->setActive(HeroDataSet::CanCollectionReward(true));
    _equipmentReddot->setActive(EquipmentDataSet::CanCollectionLevelUp());
}

void PageCollection::OnReddotChanged(const MM::Args&) { BuildReddot(); }

}  // namespace features
