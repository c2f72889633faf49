/*
 * Lets the player choose the two heroes of a facility room. The popup copies the room's heroes
 * into _currentHero and edits that pair alone, with 0 for an empty place; each edit redraws the
 * two mounted slots and the list of heroes left to choose. Slots reach the popup through a handle
 * and pass their taps to setHero or removeHero. Nothing goes to FacilityLogic until the save
 * button is pressed, so closing the popup drops the edits.
 */
#include "features/corvane/screens/hub/PopupCorvaneFacilityFormation.h"

#include <algorithm>

#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/logic/CorvaneLogic.h"
#include "features/corvane/screens/FacilityParam.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

namespace {
// A hero without this skill has a null row, which matches no room.
bool skillFor(const HeroFacilityModel* row, FacilityType type) { return row && row->facilityType == type; }
}  // namespace

// Keeps a handle instead of a pointer, so the slots' tap handlers can find out that the popup is
// gone and do nothing.
void SlotCorvaneFacilityHero::FindPopup() {
    if (auto* popup = UIManager::get<PopupCorvaneFacilityFormation>(UI::Type::FacilityFormation))
        _popupCorvaneFacilityFormation = popup->handle<PopupCorvaneFacilityFormation>();
}

void SlotCorvaneFacilityHero::ShowThumbnail() {
    if (auto sprite = ResourceManager::getHeroThumbnail(_heroId, false)) _thumbnail->setSprite(sprite);
}

void SlotCorvaneFacilityHero::ShowSkills() {
    auto hero = HeroDataSet::getHeroModel(_heroId);
    auto r1 = hero ? hero->getFacilityModel1() : nullptr;
    auto r2 = hero ? hero->getFacilityModel2() : nullptr;
    if (r1)
        _statSlot1->onActivate(FacilityUtil::getLocaleData(*r1));
    else
        _statSlot1->gameObject().setActive(false);
    if (r2)
        _statSlot2->onActivate(FacilityUtil::getLocaleData(*r2));
    else
        _statSlot2->gameObject().setActive(false);
    // An icon that cannot be found leaves the former sprite in place.
    if (r1)
        if (auto icon = FacilityDataSet::GetIcon(r1->facilityType)) _abilityIcon1->setSprite(icon);
    if (r2)
        if (auto icon = FacilityDataSet::GetIcon(r2->facilityType)) _abilityIcon2->setSprite(icon);
    // Look 1 marks the first skill as the one that suits this room, 2 the second, and 0 neither.
    // If both suit it, the first wins.
    _typeSetting->active(skillFor(r1.get(), _facilityType) ? 1 : skillFor(r2.get(), _facilityType) ? 2 : 0);
}

void SlotCorvaneFacilityHero::ShowStandingRoom() {
    // This is the room held in the facility data, not the unsaved choice, so a hero just mounted
    // here still shows where it stood before.
    FacilityType standing = FacilityDataSet::GetHeroFacilityInfo(_heroId);
    _facilityIcon->gameObject().setActive(standing != FacilityType::NONE);
    if (standing != FacilityType::NONE)
        if (auto icon = FacilityDataSet::GetIcon(standing)) _facilityIcon->setSprite(icon);
}

void SlotCorvaneFacilityFormationMount::OnCreate() {
    CustomSlotInterface::OnCreate();
    FindPopup();
    _removeBtn->onClick.add(*this, [this] {
        if (auto* popup = _popupCorvaneFacilityFormation.tryGet()) popup->removeHero(_heroId);
    });
}

void SlotCorvaneFacilityFormationMount::Show(int heroId, FacilityType type) {
    // Stored even when it is 0, so that the remove button of an empty place passes 0, which
    // removeHero ignores.
    _heroId = heroId;
    _facilityType = type;
    // An empty place: its look puts away the hero's picture, skills and remove button.
    if (heroId == 0) {
        _facilityIcon->gameObject().setActive(false);
        _typeSetting->active(3);
        return;
    }
    ShowThumbnail();
    // The empty look puts the picture away, so it is switched on again when a hero comes into the
    // place.
    _thumbnail->gameObject().setActive(true);
    ShowSkills();
    ShowStandingRoom();
}

ParamRef SlotCorvaneFacilityFormationList::makeParam(FacilityType type, int heroId) {
    auto p = facilityParam(type);
    p->set("hero_id", heroId);
    return p;
}

void SlotCorvaneFacilityFormationList::OnCreate() {
    CustomSlotInterface::OnCreate();
    FindPopup();
    _thisBtn->onClick.add(*this, [this] {
        // The hero is read at the time of the tap, so a reused row acts for the hero it shows now.
        if (auto* popup = _popupCorvaneFacilityFormation.tryGet()) popup->setHero(_heroId);
    });
}

void SlotCorvaneFacilityFormationList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _heroId = param.getOr<int>("hero_id", 0);
    _facilityType = facilityOfParam(param);
    ShowThumbnail();
    ShowStandingRoom();
    ShowSkills();
}

ParamRef PopupCorvaneFacilityFormation::makeParam(FacilityType type) { return facilityParam(type); }

void PopupCorvaneFacilityFormation::onCreate() {
    UIBase::onCreate();
    _autoBtn->onClick.add(*this, [this] { OnClickAuto(); });
    _saveBtn->onClick.add(*this, [this] { OnClickSave(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _mountSlot1->OnCreate();
    _mountSlot2->OnCreate();
    _slotPool.Init(*_scroll, *_tempSlot, PooledEntries);
    // Fills a row from _listed by its index; an index outside the list leaves the row as it is.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCorvaneFacilityFormationList>();
        if (!slot || i < 0 || i >= static_cast<int>(_listed.size())) return;
        // Rows are reused for other heroes, so the tap handler is hooked up on the first fill and
        // not again; a second one would mount the hero twice with one tap.
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotCorvaneFacilityFormationList::makeParam(_facilityType, _listed[static_cast<size_t>(i)]));
    };
}

void PopupCorvaneFacilityFormation::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _facilityType = facilityOfParam(param);
    auto room = FacilityDataSet::GetFacility(_facilityType);
    // With no room data, both places start empty.
    _currentHero = room ? std::pair{room->heroes[0], room->heroes[1]} : std::pair{0, 0};
    _titleText->setText(FacilityDataSet::GetFacilityName(_facilityType));
    BuildMounts();
    BuildList(true);
}

void PopupCorvaneFacilityFormation::BuildMounts() {
    _mountSlot1->Show(_currentHero.first, _facilityType);
    _mountSlot2->Show(_currentHero.second, _facilityType);
}

// Lists the active heroes that are not in either place. The order is heroes with a skill for this
// room first, then by id: 3 without such a skill and 5 and 7 with it come out as 5, 7, 3.
void PopupCorvaneFacilityFormation::BuildList(bool first) {
    struct Entry {
        bool match;
        int id;
    };
    std::vector<Entry> entries;
    for (auto& hero : HeroDataSet::getHeroList()) {
        int id = hero->hero_id;
        if (!HeroDataSet::IsActiveHero(id) || id == _currentHero.first || id == _currentHero.second) continue;
        auto model = HeroDataSet::getHeroModel(id);
        bool match = model && (skillFor(model->getFacilityModel1().get(), _facilityType) ||
                               skillFor(model->getFacilityModel2().get(), _facilityType));
        entries.push_back({match, id});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.match != b.match ? a.match : a.id < b.id; });
    // _listed must be complete before the scroll is built or refreshed, because onFill looks the
    // rows up in it.
    _listed.clear();
    for (auto& e : entries) _listed.push_back(e.id);
    if (first)
        _scroll->build(static_cast<int>(_listed.size()));
    else
        _scroll->refresh(static_cast<int>(_listed.size()));
}

// Puts the hero in the first empty place: 5 added to (0, 8) gives (5, 8). When both places are
// taken, the tap changes nothing.
void PopupCorvaneFacilityFormation::setHero(int heroId) {
    if (_currentHero.first == 0)
        _currentHero.first = heroId;
    else if (_currentHero.second == 0)
        _currentHero.second = heroId;
    else
        return;
    BuildMounts();
    BuildList(false);
}

// Empties the hero's place without moving the other one: taking 5 out of (5, 8) leaves (0, 8), and
// the next hero chosen goes first.
void PopupCorvaneFacilityFormation::removeHero(int heroId) {
    // Without this check, 0 would match an empty place and redraw everything for nothing.
    if (heroId == 0) return;
    if (_currentHero.first == heroId)
        _currentHero.first = 0;
    else if (_currentHero.second == heroId)
        _currentHero.second = 0;
    BuildMounts();
    BuildList(false);
}

void PopupCorvaneFacilityFormation::OnClickAuto() {
    // Replaces the whole unsaved pair, including heroes picked by hand; it still has to be saved.
    _currentHero = FacilityUtil::autoSetHero(_facilityType);
    BuildMounts();
    BuildList(false);
}

void PopupCorvaneFacilityFormation::OnClickSave() {
    auto room = FacilityDataSet::GetFacility(_facilityType);
    // Places are compared one by one, so (5, 8) turned into (8, 5) counts as a change and is sent.
    // An unchanged pair, or a missing room, just closes the popup.
    if (!room || (room->heroes[0] == _currentHero.first && room->heroes[1] == _currentHero.second)) {
        onBack();
        return;
    }
    // The popup closes and the change is announced from the reply handler, not at the tap, so
    // listeners to FacilityHeroChange are not told before the reply.
    FacilityLogic::setHero(static_cast<int>(_facilityType), _currentHero.first, _currentHero.second, [this] {
        onBack();
        MM::pub(MMKey::FacilityHeroChange);
    });
}

}  // namespace features
