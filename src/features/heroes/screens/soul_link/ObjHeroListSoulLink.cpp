/*
 * Lets the player pick a hero for one origin or member slot of the soul link. OnActivate stores
 * the slot, builds the card list and the hero page's order from current data, then shows the
 * picker and subscribes to hero changes, which rebuild both. Recycled rows receive their card as
 * parameters and pass taps back to the picker, which sends the request through SoulLinkLogic. A
 * successful reply publishes the change and closes the picker.
 */
#include "features/heroes/screens/soul_link/ObjHeroListSoulLink.h"

#include <algorithm>

#include "engine/animation/Tween.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/SoulLinkLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {

std::vector<int> originIds() { return ObjHeroListSoulLink::originIdList(); }

// Member records without a hero carry id 0 and are left out, so no card is made for an empty
// place.
std::vector<int> memberIds() {
    std::vector<int> out;
    for (auto& m : ObjHeroListSoulLink::memberList())
        if (m->hero_id != 0) out.push_back(m->hero_id);
    return out;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The first insertion decides an id's position, so callers add the most important heroes first; id
// 0, an empty slot, is dropped.
void addOnce(std::vector<int>& ids, int id) {
    if (id != 0 && !contains(ids, id)) ids.push_back(id);
}

}  // namespace

ParamRef SlotHeroCardSoulLink::MakeParam(int heroId, bool isEqual, bool isContains, ObjHeroListSoulLink* list) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    p->set("is_equal", isEqual);
    p->set("is_contains", isContains);
    p->set("obj_hero_list", list);
    return p;
}

// Runs once per card object, guarded by _created, because a recycled row is activated many times
// and would otherwise gather listeners. The handlers read the fields at the tap, so they act on
// the hero the row shows then.
void SlotHeroCardSoulLink::OnCreate() {
    _created = true;
    _thisBtn->onClick.add(*this, [this] {
        // This includes the slot's own hero, whose card has both flags set; it leaves through the
        // unmount button instead.
        if (_isContains) {
            UIManager::playToast(Locale::get("SERVER_soul_link_already_link_origin"));
            return;
        }
        if (_objHeroListSoulLink) _objHeroListSoulLink->AddHero(_heroId);
    });
    _unmountBtn->onClick.add(*this, [this] {
        if (_isEqual && _objHeroListSoulLink) _objHeroListSoulLink->RemoveHero();
    });
    // The picker is passed as the page's hero source, so the page steps through the picker's
    // CurrentHeroModelList.
    _infoBtn->onClick.add(*this, [this] {
        UIManager::show(
            UI::Type::HeroInfo,
            PageHeroInfo::MakeParam(_heroId, _objHeroListSoulLink, false, 1, PageHeroInfo::PanelType::LevelUp), true);
    });
}

void SlotHeroCardSoulLink::OnActivate(const ParamRef& param) {
    if (!_created) OnCreate();
    _heroId = param->get<int>("hero_id");
    _objHeroListSoulLink = param->getOr<ObjHeroListSoulLink*>("obj_hero_list", nullptr);
    _isEqual = param->get<bool>("is_equal");
    _isContains = param->get<bool>("is_contains");
    auto hero = HeroDataSet::getHero(_heroId);
    auto model = HeroDataSet::getHeroModel(_heroId);
    // Without an owned record the thumbnail uses skin 0 and the level is blank.
    _thumbnailImage->setSprite(ResourceManager::getHeroThumbnail(_heroId, hero ? hero->set_skin : 0));
    if (model) {
        showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(model->role).name);
        _attributeTypeSetting->active(model->attribute);
    }
    _infoBtn->gameObject().setActive(ContentsDataSet::IsContentsUnlock(ContentsType::TarrantsTab));
    _levelText->setText(hero ? hero->GetDisplayLevelStr() : "");
    if (hero) _gradeGrid->Build(*hero);
    // The two marks exclude each other: the hero of this slot gets the unmount button, one placed
    // elsewhere gets the mounted mark, and a free hero gets neither.
    _unmountBtn->gameObject().setActive(_isEqual);
    _mountObj->setActive(!_isEqual && _isContains);
}

// Returns a copy, empty when the player has no soul link; a position in it is the origin slot's
// number.
std::vector<int> ObjHeroListSoulLink::originIdList() {
    auto link = HeroDataSet::GetPlayerSoulLink();
    return link ? link->originList : std::vector<int>{};
}

std::vector<Ref<PlayerSoulLinkMember>> ObjHeroListSoulLink::memberList() {
    return HeroDataSet::GetPlayerSoulLinkMemberList();
}

// The chosen slot's hero comes first, then the others of the same kind, then the rest by level.
// With origins 7, 0, 9 and slot 2 the order starts 9, 7; the empty slot is skipped and neither
// hero is repeated further down.
std::vector<int> ObjHeroListSoulLink::HeroOrder(bool isOrigin, int slotId) {
    std::vector<int> ids;
    if (isOrigin) {
        auto origins = originIds();
        if (slotId >= 0 && static_cast<size_t>(slotId) < origins.size())
            addOnce(ids, origins[static_cast<size_t>(slotId)]);
        for (int id : origins) addOnce(ids, id);
    } else {
        if (auto member = HeroDataSet::GetPlayerSoulLinkMember(slotId)) addOnce(ids, member->hero_id);
        for (int id : memberIds()) addOnce(ids, id);
    }
    // Then every owned hero by the level it fights at, highest first; equal levels keep their stored order.
    auto owned = HeroDataSet::getHeroList();
    std::vector<size_t> order(owned.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions rather than heroes, since std::sort does not keep equal elements in order by
    // itself: levels 30, 50, 30 give positions 1, 0, 2.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int la = owned[a]->GetHeroLevel(0), lb = owned[b]->GetHeroLevel(0);
        return la != lb ? la > lb : a < b;
    });
    for (size_t i : order) addOnce(ids, owned[i]->hero_id);
    return ids;
}

// Origin slots list placed heroes first, member slots list free ones first. With origins 7, 0, 9
// and slot 2, hero 9 is marked as equal, 7 as contained, then come members and free heroes. For a
// member slot the origins get no card, and no card is equal, so none offers removal.
std::vector<ObjHeroListSoulLink::Card> ObjHeroListSoulLink::Cards(bool isOrigin, int slotId) {
    auto origins = originIds();
    auto members = memberIds();
    std::vector<Card> out;
    std::vector<int> free;
    for (auto& hero : HeroListManager::normalSorting(HeroListManager::HaveHeroList()))
        if (!contains(origins, hero->hero_id) && !contains(members, hero->hero_id)) free.push_back(hero->hero_id);
    if (isOrigin) {
        // A slot outside the list counts as empty, so no card is marked as this slot's own.
        int own =
            slotId >= 0 && static_cast<size_t>(slotId) < origins.size() ? origins[static_cast<size_t>(slotId)] : 0;
        if (own != 0) out.push_back({own, true, true});
        for (size_t i = 0; i < origins.size(); ++i)
            if (static_cast<int>(i) != slotId && origins[i] != 0) out.push_back({origins[i], false, true});
        for (int id : members) out.push_back({id, false, true});
        for (int id : free) out.push_back({id, false, false});
    } else {
        for (int id : free) out.push_back({id, false, false});
        for (int id : members) out.push_back({id, false, true});
    }
    return out;
}

// Called on every opening, but the guard lets the listeners, the tween and the fill callback be
// set up only once.
void ObjHeroListSoulLink::OnCreate() {
    if (_created) return;
    _created = true;
    _dimBtn->onClick.add(*this, [this] { OnDeactivate(); });
    auto& sheet = *_sheet;
    sheet.setLocalScale({0.92f, 0.92f, 1});
    engine::tween::scaleTo(sheet, {1, 1, 1}, 0.18f);
    auto& manager = sheet.addComponent<DoTweenAnimationManager>();
    manager.onEnableBehaviour = 2;
    // Starts disabled: OnActivate enables it after the cards are built and OnDeactivate disables
    // it, so each opening switches it on anew.
    manager.setEnabled(false);
    _tweenVisualManager = manager.handle<DoTweenAnimationManager>();
    // Rows are filled by index from _cards, so that list must match the count last given to the
    // scroll.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* card = row.getComponent<SlotHeroCardSoulLink>();
        if (!card) return;
        const auto& c = _cards.at(static_cast<size_t>(i));
        card->OnActivate(SlotHeroCardSoulLink::MakeParam(c.heroId, c.isEqual, c.isContains, this));
    };
}

// Keeps two separate orders: _currentHeroModelList for stepping through the hero page and _cards
// for the scroll. They differ, so a card's index must not be used in the other list.
void ObjHeroListSoulLink::BuildHeroList() {
    auto order = HeroOrder(_isOrigin, _slotId);
    // Only owned heroes, in that order: the hero page can show no other.
    _currentHeroModelList.clear();
    for (int id : order)
        if (HeroDataSet::getHero(id))
            if (auto model = HeroDataSet::getHeroModel(id)) _currentHeroModelList.push_back(model);
    // Has to be replaced before build, whose fill callback reads it.
    _cards = Cards(_isOrigin, _slotId);
    _scroll->build(static_cast<int>(_cards.size()));
}

void ObjHeroListSoulLink::OnActivate(bool isOrigin, int slotId) {
    OnCreate();
    _isOrigin = isOrigin;
    _slotId = slotId;
    // Its cards first; then the picker shows and its animation starts.
    BuildHeroList();
    if (_titleText) _titleText->setText(Locale::get(isOrigin ? "SOULLINK.PICK_ORIGIN" : "SOULLINK.PICK_MEMBER"));
    gameObject().setActive(true);
    if (auto* tween = _tweenVisualManager.tryGet()) tween->setEnabled(true);
    // A change of level or skin on the hero page redraws the cards while the picker is open.
    // OnDeactivate must drop both subscriptions.
    MM::sub(MMKey::HeroChange, this, &ObjHeroListSoulLink::AfterChangeHeroInfo);
    MM::sub(MMKey::HeroSkinChange, this, &ObjHeroListSoulLink::AfterChangeHeroInfo);
}

void ObjHeroListSoulLink::OnDeactivate() {
    gameObject().setActive(false);
    if (auto* tween = _tweenVisualManager.tryGet()) tween->setEnabled(false);
    MM::unsub(MMKey::HeroChange, this, &ObjHeroListSoulLink::AfterChangeHeroInfo);
    MM::unsub(MMKey::HeroSkinChange, this, &ObjHeroListSoulLink::AfterChangeHeroInfo);
}

void ObjHeroListSoulLink::AfterChangeHeroInfo() { BuildHeroList(); }

// An origin is sent at once, while a member needs a confirmation first.
void ObjHeroListSoulLink::AddHero(int heroId) {
    if (_isOrigin) {
        SoulLinkLogic::AddOrigin(heroId, _slotId, [this] { AfterAddHero(); });
        return;
    }
    // Copied so that the confirmed request uses the slot the question was asked for, even if
    // _slotId changes while it is open.
    int slot = _slotId;
    UIManager::showYesnoPopup(Locale::get("SOULLINK.REGISTER_DESC"), [this, heroId, slot] {
        SoulLinkLogic::AddMember(heroId, slot, [this] { AfterAddHero(); });
    });
}

void ObjHeroListSoulLink::RemoveHero() {
    // Only origins can be removed here; for a member slot the call does nothing.
    if (_isOrigin) SoulLinkLogic::RemoveOrigin(_slotId, [this] { AfterRemoveHero(); });
}

void ObjHeroListSoulLink::AfterRemoveHero() { AfterAddHero(); }

// Shared by adding and removing. An origin change is announced to origin and member listeners
// alike, a member change does not touch the origin key. Closing comes last, so the picker is still
// subscribed to HeroChange when that is published.
void ObjHeroListSoulLink::AfterAddHero() {
    if (_isOrigin) {
        MM::pub(MMKey::SoulLinkOriginChange);
        MM::pub(MMKey::SoulLinkMemberChange);
        MM::pub(MMKey::HeroChange);
    } else {
        MM::pub(MMKey::HeroChange);
        MM::pub(MMKey::SoulLinkMemberChange);
    }
    OnDeactivate();
}

}  // namespace features
