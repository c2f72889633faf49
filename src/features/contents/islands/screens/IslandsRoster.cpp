/*
 * Draws the places of the island roster and runs the two popups built from them: one picks heroes
 * and submits the list, the other shows the saved roster and heals, resets or inspects its heroes.
 * Both turn the state in IslandsDataSet into one param per place, which a SlotHeroIslandRoster row
 * reads on activation; clicks come back through callbacks carried in that param. Picks stay in
 * _selectedHeroIds until OK sends them through IslandsLogic. Replies reach a popup through a
 * handle that is tested first, since the popup may be gone by then. Flags and disabled buttons
 * block repeated requests, and activation resets them.
 */
#include "features/contents/islands/screens/IslandsRoster.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Tween.h"
#include "engine/layout/RectTransform.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using D = IslandsDataSet;
using R = IslandsRosterRules;
using S = IslandsRosterSlotState;
using M = IslandsMedicineMode;
using Target = foundation::ResultItemTarget;

namespace {

// Key and text are passed together to Locale::get at each spot that refuses to change a hero whose
// place is already confirmed, so the picker, the edit panel and OK give the same message.
constexpr const char* kConfirmedCannotChange = "ISLANDS.ROSTER_CONFIRMED_CANNOT_CHANGE";
constexpr const char* kConfirmedCannotChangeText = "已确认登岛Tarrant不可更换";

std::string lockText(int slot) {
    return D::GetIslandLockDesc(D::GetHeroBattleUnlockLayer(slot), Locale::get("ISLANDS.ROSTER_SLOT_LOCKED", "未解锁"));
}

engine::RectTransform* rectOf(engine::Component& c) { return c.gameObject().getComponent<engine::RectTransform>(); }

void setColor(engine::Image& image, engine::Color c) { image.color = c; }

/// The image on the object, else the first image among its children (inactive ones included).
engine::Image* backgroundOf(engine::GameObject& root) {
    // The search goes depth first: a child's whole subtree is tried before its next sibling, so an
    // image deep under the first child wins over one sitting directly on the second.
    if (auto* i = root.getComponent<engine::Image>()) return i;
    for (auto& child : root.children())
        if (auto* i = backgroundOf(*child)) return i;
    return nullptr;
}

/// The first label under an object, inactive ones included.
engine::Label* firstLabel(engine::GameObject& root) {
    if (auto* l = root.getComponent<engine::Label>()) return l;
    for (auto& child : root.children())
        if (auto* l = firstLabel(*child)) return l;
    return nullptr;
}

// A missing wallet counts as zero, and so does the None mode, so callers can compare the result
// with a needed amount without testing for either case.
int walletCount(M mode) {
    auto w = D::Wallet();
    if (!w) return 0;
    return mode == M::Heal ? w->isl_heal_pill : mode == M::Undying ? w->isl_undying_item : 0;
}

// Any mode other than Heal yields the second name, so callers must rule out None first, as
// SetMedicineMode does before it fills the tip.
std::string medicineName(M mode) {
    return mode == M::Heal ? Locale::get("ISLANDS.MEDICINE_NAME_HEAL", "补血玉浆")
                           : Locale::get("ISLANDS.MEDICINE_NAME_UNDYING", "渡厄玉浆");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// One roster place

ParamRef SlotHeroIslandRoster::MakeParam(int slot, S state, int heroId, const Ref<PlayerIslandsHero>& heroState,
                                         ClickCb clickCb, bool showFullHpWithoutState, ClickCb infoClickCb,
                                         const IslandsRosterConcentrateLook& concentrate) {
    // The keys written here are read back by name in OnActivate, where a missing or misspelt key
    // falls back to a default without an error. A field added on one side has to be added on the
    // other.
    auto p = makeParam();
    p->set("slot", slot);
    p->set("state", state);
    p->set("hero_id", heroId);
    p->set("hero_state", heroState);
    p->set("click_cb", std::move(clickCb));
    p->set("show_full_hp_without_state", showFullHpWithoutState);
    p->set("info_click_cb", std::move(infoClickCb));
    p->set("concentrate_select", concentrate.concentrateSelect);
    p->set("show_island_tag", concentrate.showIslandTag);
    p->set("concentrate_interactive", concentrate.concentrateInteractive);
    p->set("selected", concentrate.selected);
    return p;
}

void SlotHeroIslandRoster::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The listener is registered once and reads the fields at the moment of the click. A row that
    // is activated again with another param therefore reports its new place and hero without
    // registering again.
    thisBtn->onClick.add(*this, [this] {
        if (_clickCb) _clickCb(_slot, _heroId, _state);
    });
    if (infoBtn)
        infoBtn->onClick.add(*this, [this] {
            if (_infoClickCb) _infoClickCb(_slot, _heroId, _state);
        });
}

void SlotHeroIslandRoster::OnActivate(const UIParam& param) {
    // Activation may come before creation; creating here first makes sure the button listeners
    // exist.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _slot = param.getOr<int>("slot", 0);
    _heroId = param.getOr<int>("hero_id", 0);
    _state = param.getOr<S>("state", S::Empty);
    _showFullHpWithoutState = param.getOr<bool>("show_full_hp_without_state", false);
    _concentrateSelect = param.getOr<bool>("concentrate_select", false);
    _showIslandTag = param.getOr<bool>("show_island_tag", false);
    _concentrateInteractive = param.getOr<bool>("concentrate_interactive", false);
    _selected = param.getOr<bool>("selected", false);
    _clickCb = param.getOr<ClickCb>("click_cb", nullptr);
    _infoClickCb = param.getOr<ClickCb>("info_click_cb", nullptr);
    _heroState = param.getOr<Ref<PlayerIslandsHero>>("hero_state", nullptr);
    // The name's resting position is taken once, before BuildConcentrateLook can move the label.
    // Taking it again on a later activation could record the raised position, and the label would
    // climb 10 units each time.
    if (!_nameOriginCached)
        if (auto* rt = rectOf(*Text_Name)) {
            _nameOriginPos = rt->anchoredPosition();
            _nameOriginCached = true;
        }
    // The info button shows just for rows that were given an info callback. This has to come
    // before BuildConcentrateLook, which hides the button again in concentrate mode.
    if (infoBtn) infoBtn->gameObject().setActive(_infoClickCb != nullptr);
    // The order matters: BuildState may switch the HP parts on, and BuildConcentrateLook then
    // switches them off for concentrate mode.
    BuildState();
    BuildConcentrateLook();
}

void SlotHeroIslandRoster::BuildState() {
    // A Have state without a valid hero id is drawn as an open place, not a locked one, because
    // the flag passed on is true for Locked alone.
    if (_state == S::Have && _heroId > 0) return BuildHero();
    BuildEmpty(_state == S::Locked);
}

void SlotHeroIslandRoster::BuildEmpty(bool locked) {
    empty->setActive(true);
    have->setActive(false);
    beDying->setActive(false);
    Slider_HP->gameObject().setActive(false);
    UITypeSetting_Slider->gameObject().setActive(false);
    // The slider's parent is switched together with it, unless that parent is the row's own
    // object: deactivating that would hide the entire place. BuildHp and BuildConcentrateLook keep
    // the same guard.
    if (auto* bar = Slider_HP->gameObject().parent(); bar && bar != &gameObject()) bar->setActive(false);
    Text_Name->setText("");
    Icon_Role->setSprite(std::string_view());
    Thumnail->setSprite(std::string_view());
    // The tint is put back to white because PlayMedicineEffect may have left it part of the way to
    // gold when its tween was killed.
    setColor(*Thumnail, engine::Color(1, 1, 1, 1));
    setColor(*Img_add, locked ? engine::Color(0.35f, 0.35f, 0.35f, 1) : engine::Color(1, 1, 1, 1));
}

void SlotHeroIslandRoster::BuildHero() {
    auto model = HeroDataSet::getHeroModel(_heroId);
    if (!model) {
        // A hero the tables do not know shows as an open place.
        _state = S::Empty;
        return BuildEmpty(false);
    }
    empty->setActive(false);
    have->setActive(true);
    Icon_Role->setSprite(std::string_view(CommonEnumUtil::getRoleSprite(model->role).name));
    Thumnail->setSprite(ResourceManager::getHeroThumbnail(_heroId, false));
    setColor(*Thumnail, engine::Color(1, 1, 1, 1));
    Text_Name->setText(HeroDataSet::GetName(_heroId));
    // A hero found by getHero shows its own grade; one known just from the tables shows the
    // model's base grade with 0 as the second value.
    if (auto hero = HeroDataSet::getHero(_heroId))
        tObjHeroGradeGrid->Build(*hero);
    else
        tObjHeroGradeGrid->BuildGrade(model->base_grade, 0);
    int style = R::GetAttributeStyleIndex(static_cast<int>(model->attribute));
    // A negative style index means the attribute has no style. The type setting still needs a
    // valid index, so -1 becomes 0, and the icon is hidden instead of showing a wrong attribute.
    UITypeSetting_this->active(std::max(0, style));
    Icon_Type->gameObject().setActive(style >= 0);
    if (style >= 0) Icon_Type->setSprite(std::string_view(CommonEnumUtil::getAttributeSprite(model->attribute).name));
    BuildHp();
}

void SlotHeroIslandRoster::BuildHp() {
    // Visibility depends on whether a hero state exists and on the flag from the param. With a
    // state, the bar shows its ratio and colour; without one but with the bar shown, it is drawn
    // full with colour index 0, and the dying mark stays off.
    bool shown = R::ShouldShowHp(_heroState != nullptr, _showFullHpWithoutState);
    UITypeSetting_Slider->gameObject().setActive(shown);
    Slider_HP->gameObject().setActive(shown);
    if (auto* bar = Slider_HP->gameObject().parent(); bar && bar != &gameObject()) bar->setActive(shown);
    if (_heroState) {
        Slider_HP->setValue(R::GetHpRatio(_heroState->hp, _heroState->max_hp_base));
        UITypeSetting_Slider->active(R::GetHpColorIndex(_heroState->hp, _heroState->max_hp_base));
        beDying->setActive(_heroState->IsDying());
        return;
    }
    if (shown) {
        Slider_HP->setValue(1);
        UITypeSetting_Slider->active(0);
    }
    beDying->setActive(false);
}

void SlotHeroIslandRoster::BuildConcentrateLook() {
    auto* rt = rectOf(*Text_Name);
    // The label goes back to its resting place before anything else, so a row that had the island
    // tag and is now used without it does not keep the raised name.
    if (rt && _nameOriginCached) rt->setAnchoredPosition(_nameOriginPos);
    // The selection frame needs all three flags: concentrate mode, an interactive row and the
    // selected mark. One of them missing hides it.
    if (Obj_select) Obj_select->setActive(_concentrateSelect && _concentrateInteractive && _selected);
    if (!_concentrateSelect) {
        if (bg_IslandTag) bg_IslandTag->setActive(false);
        return;
    }
    // Concentrate mode takes away the info button and the whole HP display, whatever BuildState
    // and OnActivate decided just before.
    if (infoBtn) infoBtn->gameObject().setActive(false);
    Slider_HP->gameObject().setActive(false);
    if (auto* bar = Slider_HP->gameObject().parent(); bar && bar != &gameObject()) bar->setActive(false);
    UITypeSetting_Slider->gameObject().setActive(false);
    if (bg_IslandTag) bg_IslandTag->setActive(_showIslandTag);
    // The offset is added to the remembered origin, not to the current position, so repeated calls
    // give the same result: an origin y of 30 becomes 40 each time, not 40 and then 50.
    if (_showIslandTag && rt && _nameOriginCached) rt->setAnchoredPosition(_nameOriginPos + engine::Vec2{0, 10});
}

// Both build steps run again, because BuildHp alone would bring the HP bar back in a row that is
// in concentrate mode.
void SlotHeroIslandRoster::RefreshHeroState(const Ref<PlayerIslandsHero>& heroState) {
    _heroState = heroState;
    BuildState();
    BuildConcentrateLook();
}

void SlotHeroIslandRoster::StopTweens() {
    if (auto* p = have->getComponent<engine::TweenPlayer>()) p->killAll();
    // A punch killed midway leaves the face at an odd scale, so it is reset by hand. The thumbnail
    // tint is not reset here; PlayMedicineEffect and the Build methods set it to white themselves.
    have->setLocalScale({1, 1, 1});
    if (auto* p = Thumnail->gameObject().getComponent<engine::TweenPlayer>()) p->killAll();
}

void SlotHeroIslandRoster::PlayMedicineEffect() {
    if (!have->activeInHierarchy()) return;
    StopTweens();
    // A short elastic punch of the face, then the thumbnail glows gold twice.
    engine::GameObject* face = &*have;
    engine::tween::value(*have, 0, 1, 0.35f, [face](float t) {
        // Five sine swings fade out towards the end. At t = 0.05 the sine is 1 and the damping
        // 0.95 * 0.975, about 0.93, so the scale is about 1.07. At t = 1 the factor (1 - t) is 0,
        // which brings the scale back to 1 without a jump.
        float wave = std::sin(t * 5 * 2 * 3.14159265f) * (1 - t) * (0.5f + 0.5f * (1 - t));
        float s = 1 + 0.08f * wave;
        face->setLocalScale({s, s, 1});
    });
    // White is set before the glow starts, so a glow cut off by a second dose does not become the
    // starting colour of the next one.
    setColor(*Thumnail, engine::Color(1, 1, 1, 1));
    auto glow = engine::tween::colorTo(Thumnail->gameObject(), engine::Color(1, 0.85f, 0.3f, 1), 0.12f);
    glow->loops = 2;
    glow->yoyo = true;
}

// Tweens stop first so that they cannot write to the row after it is emptied. Dropping the
// callbacks turns a click on a cleared row into a no-op, and releasing _heroState lets go of the
// shared hero data. The cached name origin is kept, since it belongs to the layout and not to the
// hero.
void SlotHeroIslandRoster::Clear() {
    StopTweens();
    _slot = _heroId = 0;
    _state = S::Empty;
    _heroState = nullptr;
    _clickCb = _infoClickCb = nullptr;
    _concentrateSelect = _showIslandTag = _concentrateInteractive = _selected = false;
    _showFullHpWithoutState = false;
    if (infoBtn) infoBtn->gameObject().setActive(false);
    if (auto* rt = rectOf(*Text_Name); rt && _nameOriginCached) rt->setAnchoredPosition(_nameOriginPos);
    if (bg_IslandTag) bg_IslandTag->setActive(false);
    if (Obj_select) Obj_select->setActive(false);
    BuildEmpty(false);
}

// ---------------------------------------------------------------------------------------------------------------
// The roster pick

void PopupIslandRosterSet::onCreate() {
    UIBase::onCreate();
    // The vector is sized for the larger of the two limits, so entry slot - 1 exists for each
    // place BuildRoster draws. Zero means an empty place, and the size stays fixed afterwards;
    // LoadDraft refills the entries without resizing.
    _selectedHeroIds.assign(static_cast<size_t>(std::max(R::MaxSlotCount, D::MaxHeroBattleSlotCount())), 0);
    Dim->onClick.add(*this, [this] { onBack(); });
    Btn_Red->onClick.add(*this, [this] { onBack(); });
    Btn_OK->onClick.add(*this, [this] { OnClickOk(); });
    InitSlots(*_scroll, *tSlotHeroIslandRoster, 18, true);
    if (_partyEditList) {
        auto self = handle<PopupIslandRosterSet>();
        // Wraps a function so that it runs on the popup only while the popup still exists.
        // Otherwise the caller gets a default value of the function's result type: 0 for a hero
        // id, false for a test, nothing for the two edits.
        auto with = [self](auto fn) {
            return [self, fn](auto... args) {
                auto* p = self.tryGet();
                return p ? fn(*p, args...) : decltype(fn(*p, args...))();
            };
        };
        // The edit panel holds no roster of its own in these calls: it asks the popup for the
        // current picks and hands changes back to SetRosterMember and RemoveRosterMember, which
        // apply the confirmed-place rule.
        _partyEditList->OnCreateForRoster(
            [] { return GetRosterHeroModels(); },
            with([](PopupIslandRosterSet& p, int slot) { return p.GetSelectedHeroId(slot); }),
            with([](PopupIslandRosterSet& p, int hero) { return p.ContainsSelectedHero(hero); }),
            with([](PopupIslandRosterSet& p, int hero) { return p.CanSetRosterHero(hero); }),
            with([](PopupIslandRosterSet& p, int slot, int hero) { p.SetRosterMember(slot, hero); }),
            with([](PopupIslandRosterSet& p, int slot) { p.RemoveRosterMember(slot); }));
    }
}

void PopupIslandRosterSet::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _showingHeroPicker = false;
    // A previous visit may have ended with a request under way, leaving the flag set and the
    // button disabled, so both are reset before the new draft is shown.
    _isSubmitting = false;
    _editingSlot = 0;
    Btn_OK->interactable = true;
    ClosePanel();
    // The draft has to be loaded before BuildRoster, which draws from _selectedHeroIds.
    LoadDraft();
    BuildRoster(false);
}

void PopupIslandRosterSet::onDeactivate() {
    ClosePanel();
    UIBase::onDeactivate();
}

bool PopupIslandRosterSet::PanelOpen() const { return _partyEditList && _partyEditList->gameObject().activeSelf(); }

void PopupIslandRosterSet::ClosePanel() {
    if (_partyEditList) _partyEditList->OnDeactivate();
}

std::vector<Ref<Hero>> PopupIslandRosterSet::GetRosterHeroModels() { return D::GetRosterPickerHeroes(false); }

// Just the leading selectable places count. With 3 selectable places, a hero stored in the fourth
// entry is reported as not selected. Ids below 1 are refused first, since 0 would match an empty
// place.
bool PopupIslandRosterSet::ContainsSelectedHero(int heroId) const {
    if (heroId < 1) return false;
    int count = std::min<int>(D::RosterSelectableCount(), static_cast<int>(_selectedHeroIds.size()));
    return std::find(_selectedHeroIds.begin(), _selectedHeroIds.begin() + std::max(0, count), heroId) !=
           _selectedHeroIds.begin() + std::max(0, count);
}

// Fills three views of the saved roster: _selectedHeroIds is the copy the player edits,
// _draftHeroIdsBySlot remembers which places were taken at the start, and _draftHeroIds answers
// whether a hero was already in. The last two stay unchanged during editing and are what later
// steps compare against.
void PopupIslandRosterSet::LoadDraft() {
    _draftHeroIds.clear();
    _sessionSelectOrder.clear();
    _pendingNewHeroIds.clear();
    _pendingDefaultPartyStartSlot = 1;
    _draftHeroIdsBySlot.assign(_selectedHeroIds.size(), 0);
    std::fill(_selectedHeroIds.begin(), _selectedHeroIds.end(), 0);
    for (auto& place : D::RosterList()) {
        // Places count from 1 and entries from 0, so a hero at place 3 goes to entry 2. Rows
        // without a hero, or with a place outside the vector, are skipped before the index is
        // formed.
        if (!place || place->hero_id < 1 || place->slot < 1 || place->slot > static_cast<int>(_selectedHeroIds.size()))
            continue;
        _selectedHeroIds[static_cast<size_t>(place->slot - 1)] = place->hero_id;
        _draftHeroIdsBySlot[static_cast<size_t>(place->slot - 1)] = place->hero_id;
        _draftHeroIds.insert(place->hero_id);
    }
}

// A place out of range reads as 0, the same as an empty one, so loops over places need no bounds
// check of their own.
int PopupIslandRosterSet::SelectedAt(int slot) const {
    if (slot < 1 || slot > static_cast<int>(_selectedHeroIds.size())) return 0;
    return _selectedHeroIds[static_cast<size_t>(slot - 1)];
}

// A place is fixed only if the roster is confirmed and the place held a hero when the draft was
// loaded. Places that were empty then stay open, which lets the player add heroes to a confirmed
// roster.
bool PopupIslandRosterSet::IsConfirmedDraftSlot(int slot) const {
    return D::IsRosterConfirmed() && slot >= 1 && slot <= static_cast<int>(_draftHeroIdsBySlot.size()) &&
           _draftHeroIdsBySlot[static_cast<size_t>(slot - 1)] > 0;
}

// Keeps the order in which new heroes were picked, which later decides their order in the default
// parties. Heroes from the draft are not new and are ignored. The id is removed before it is
// appended, so 7 recorded again in [7, 9] gives [9, 7] without a duplicate.
void PopupIslandRosterSet::Record(int heroId) {
    if (heroId < 1 || _draftHeroIds.count(heroId)) return;
    std::erase(_sessionSelectOrder, heroId);
    _sessionSelectOrder.push_back(heroId);
}

void PopupIslandRosterSet::Forget(int heroId) {
    if (heroId >= 1) std::erase(_sessionSelectOrder, heroId);
}

void PopupIslandRosterSet::BuildRoster(bool keepPosition) {
    _showingHeroPicker = false;
    _params.clear();
    int count = D::RosterSelectableCount();
    auto self = handle<PopupIslandRosterSet>();
    // The loop covers all places up to the maximum, not just the selectable ones, so that places
    // beyond the count can be drawn in whatever state ResolveSlotState gives them.
    for (int slot = 1; slot <= D::MaxHeroBattleSlotCount(); ++slot) {
        int hero = SelectedAt(slot);
        _params.push_back(SlotHeroIslandRoster::MakeParam(
            slot, R::ResolveSlotState(slot, count, hero), hero, nullptr,
            [self](int s, int h, S st) {
                if (auto* p = self.tryGet()) p->OnClickRosterSlot(s, h, st);
            },
            true, nullptr));
    }
    // Edits from the panel keep the scroll position so the list does not jump under the player;
    // opening the popup or coming back from the picker starts at the top.
    if (keepPosition)
        _scroll->refresh(rowCount());
    else
        _scroll->build(rowCount(), 0);
    if (Text_Title) Text_Title->setText(Locale::get("ISLANDS.ROSTER_SET_TITLE"));
}

void PopupIslandRosterSet::BuildHeroPicker() {
    // While this flag is set, OK and back return to the roster instead of submitting or closing.
    // BuildRoster clears it.
    _showingHeroPicker = true;
    _params.clear();
    auto self = handle<PopupIslandRosterSet>();
    for (auto& hero : HeroListManager::HaveHeroList()) {
        // Heroes without a model are left out because BuildHero would draw them as empty places;
        // banned heroes are not offered at all.
        if (!hero || hero->hero_id <= 0 || !HeroDataSet::getHeroModel(hero->hero_id) || D::IsHeroBanned(hero->hero_id))
            continue;
        _params.push_back(SlotHeroIslandRoster::MakeParam(
            _editingSlot, S::Have, hero->hero_id, nullptr,
            [self](int s, int h, S st) {
                if (auto* p = self.tryGet()) p->OnClickHero(s, h, st);
            },
            true, nullptr));
    }
    _scroll->build(rowCount(), 0);
    if (Text_Title) Text_Title->setText(Locale::get("ISLANDS.ROSTER_PICK_TITLE"));
}

void PopupIslandRosterSet::OnClickRosterSlot(int slot, int heroId, S state) {
    // The confirmed test comes first, so a fixed hero gives its own message. An open place passes
    // both tests, and its number is stored before the panel or picker opens, because the later
    // choice is applied to _editingSlot.
    if (state == S::Have && IsConfirmedDraftSlot(slot))
        return UIManager::playToast(Locale::get(kConfirmedCannotChange, kConfirmedCannotChangeText));
    if (state == S::Locked) return UIManager::playToast(lockText(slot));
    _editingSlot = slot;
    if (_partyEditList) return _partyEditList->OnActivate(slot);
    BuildHeroPicker();
}

// The place judged is _editingSlot, not a parameter, so a caller has to set that field first, as
// SetRosterMember does.
bool PopupIslandRosterSet::CanSetRosterHero(int heroId) const {
    return R::CanSelectHero(&_selectedHeroIds, _editingSlot, D::RosterSelectableCount(), heroId,
                            D::IsHeroBanned(heroId));
}

void PopupIslandRosterSet::SetRosterMember(int slot, int heroId) {
    _editingSlot = slot;
    if (IsConfirmedDraftSlot(slot))
        return UIManager::playToast(Locale::get(kConfirmedCannotChange, kConfirmedCannotChangeText));
    if (!CanSetRosterHero(heroId)) return;
    auto& entry = _selectedHeroIds[static_cast<size_t>(slot - 1)];
    // The old hero must leave the pick order before the entry is overwritten: entry is a reference
    // into the vector, and after the assignment the old id is lost.
    Forget(entry);
    entry = heroId;
    Record(heroId);
    BuildRoster(true);
}

void PopupIslandRosterSet::RemoveRosterMember(int slot) {
    if (slot < 1 || slot > D::RosterSelectableCount() || slot > static_cast<int>(_selectedHeroIds.size())) return;
    if (IsConfirmedDraftSlot(slot))
        return UIManager::playToast(Locale::get(kConfirmedCannotChange, kConfirmedCannotChangeText));
    auto& entry = _selectedHeroIds[static_cast<size_t>(slot - 1)];
    Forget(entry);
    entry = 0;
    BuildRoster(true);
}

// The place and state from the row are ignored; _editingSlot decides where the hero goes. Choosing
// the hero already there takes it out again. A banned or duplicate hero gives a message and leaves
// the picker open for another choice, while the other outcomes go back to the roster.
void PopupIslandRosterSet::OnClickHero(int, int heroId, S) {
    int e = _editingSlot;
    int count = D::RosterSelectableCount();
    // The number of selectable places is read again at the click, so a place outside the present
    // range leads back to the roster before it is used as an index.
    if (e < 1 || e > count || e > static_cast<int>(_selectedHeroIds.size())) return BuildRoster(false);
    // The pick's own refusals are the game's words as they stand; the servers' texts do not cover them.
    if (D::IsHeroBanned(heroId)) return UIManager::playToast(std::string("该Tarrant本赛季无法登岛"));
    if (IsConfirmedDraftSlot(e)) {
        UIManager::playToast(Locale::get(kConfirmedCannotChange, kConfirmedCannotChangeText));
        return BuildRoster(false);
    }
    auto& entry = _selectedHeroIds[static_cast<size_t>(e - 1)];
    if (entry == heroId) {
        Forget(heroId);
        entry = 0;
        return BuildRoster(false);
    }
    // The edited place is skipped because choosing its own hero was already handled above as a
    // removal. Places beyond the selectable count are not compared.
    for (int s = 1; s <= count; ++s)
        if (s != e && SelectedAt(s) == heroId) return UIManager::playToast(std::string("该Tarrant已在登岛名单中"));
    Forget(entry);
    entry = heroId;
    Record(heroId);
    BuildRoster(false);
}

std::vector<int> PopupIslandRosterSet::CollectNewlySelectedHeroIds(const std::vector<int>& submitted) const {
    std::vector<int> out;
    auto add = [&](int id) {
        if (id > 0 && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    };
    // The order of picking is kept: with 11 in the draft, a submitted list of [11, 22, 33] and
    // picks made as 33 then 22, the result is [33, 22]. Picks that did not end up in the submitted
    // list drop out.
    for (int id : _sessionSelectOrder)
        if (id > 0 && std::find(submitted.begin(), submitted.end(), id) != submitted.end() && !_draftHeroIds.count(id))
            add(id);
    if (!out.empty()) return out;
    // Used when the pick order yields nothing: whatever stands in a place that was empty in the
    // draft counts as new, in place order. The add helper drops zeros and repeats in both passes.
    for (size_t k = 0; k < submitted.size(); ++k)
        if (submitted[k] > 0 && (k >= _draftHeroIdsBySlot.size() || _draftHeroIdsBySlot[k] == 0)) add(submitted[k]);
    return out;
}

std::vector<std::pair<int, std::vector<int>>> PopupIslandRosterSet::DefaultPartyJobs(const std::vector<int>& ids,
                                                                                     int startSlot, int usable) {
    std::vector<std::pair<int, std::vector<int>>> jobs;
    int n = std::max(1, usable);
    int slot = std::clamp(startSlot, 1, n);
    // Cuts the ids into parties of six on consecutive slots. Eight ids from slot 2 with 3 usable
    // slots give slot 2 six heroes and slot 3 two heroes plus four zeros. With twenty ids the
    // first twelve are placed and the remaining eight are left out, because the slots run out.
    for (size_t k = 0; k < ids.size() && slot <= n; k += 6, ++slot) {
        std::vector<int> six(6, 0);
        for (size_t j = 0; j < 6 && k + j < ids.size(); ++j) six[j] = ids[k + j];
        jobs.emplace_back(slot, std::move(six));
    }
    return jobs;
}

void PopupIslandRosterSet::SetSubmitting(bool on) {
    _isSubmitting = on;
    Btn_OK->interactable = !on;
}

void PopupIslandRosterSet::OnClickOk() {
    // OK confirms the innermost open layer first: it closes the panel, or returns from the picker,
    // and submits only when the plain roster is showing.
    if (PanelOpen()) return ClosePanel();
    if (_showingHeroPicker) return BuildRoster(false);
    if (_isSubmitting) return;
    int count = D::RosterSelectableCount();
    // Submits the selectable places alone. The clamp keeps the end inside the vector: a count of
    // 30 over 24 entries takes 24, and a negative count takes none.
    std::vector<int> submitted(
        _selectedHeroIds.begin(),
        _selectedHeroIds.begin() + std::clamp<long>(count, 0, static_cast<long>(_selectedHeroIds.size())));
    if (!R::IsFullOfEligible(&submitted, count, D::GetRosterEligibleHeroIds()))
        return UIManager::playToast(std::string("未选满登岛Tarrant，无法保存"));
    for (int id : submitted)
        if (id > 0 && !HeroDataSet::getHero(id))
            return UIManager::playToast(std::string("包含未拥有或无效的Tarrant，请重新选择"));
    for (int id : submitted)
        if (D::IsHeroBanned(id)) return UIManager::playToast(std::string("包含本赛季无法登岛的Tarrant，请重新选择"));
    // The lock is set after the plain checks. The two refusals further down, for a confirmed
    // roster, have to release it themselves, since no reply will follow them.
    SetSubmitting(true);
    // Both pending values are worked out now, while the draft still describes the roster before
    // this submission, and are kept in fields because AfterConfirm uses them when the reply
    // arrives.
    _pendingNewHeroIds = CollectNewlySelectedHeroIds(submitted);
    int usable = std::max(1, D::GetUnlockedTeamBattleCount());
    // New parties start after those the old roster would fill. Twelve draft heroes give 12 / 6 + 1
    // = 3, seven give 2 and none gives 1; with 4 usable slots, twenty-four give 5, which is cut to
    // 4.
    _pendingDefaultPartyStartSlot = std::min(static_cast<int>(_draftHeroIds.size()) / 6 + 1, usable);
    auto self = handle<PopupIslandRosterSet>();
    auto fail = [self] {
        if (auto* p = self.tryGet()) p->AfterSubmitFail();
    };
    auto confirmed = [self] {
        if (auto* p = self.tryGet()) p->AfterConfirm();
    };
    // A confirmed roster can only grow: each draft hero must still be in the list and at least one
    // new hero is needed. The test looks at membership, not at places. The new ids go along with
    // the request, and no separate confirm follows.
    if (D::IsRosterConfirmed()) {
        for (int id : _draftHeroIds)
            if (std::find(submitted.begin(), submitted.end(), id) == submitted.end()) {
                UIManager::playToast(Locale::get(kConfirmedCannotChange, kConfirmedCannotChangeText));
                return SetSubmitting(false);
            }
        if (_pendingNewHeroIds.empty()) {
            UIManager::playToast(Locale::get("ISLANDS.ROSTER_APPEND_EMPTY", "请选择新增的登岛Tarrant"));
            return SetSubmitting(false);
        }
        IslandsLogic::RosterSet(submitted, _pendingNewHeroIds, confirmed, fail);
        return;
    }
    // A first submission takes two steps, setting the roster and then confirming it. The confirm
    // is sent from the success callback, so it does not run after a failed set, and a failure in
    // either step ends in the same handler.
    IslandsLogic::RosterSet(
        submitted, {}, [submitted, confirmed, fail] { IslandsLogic::RosterConfirm(submitted, confirmed, fail); }, fail);
}

void PopupIslandRosterSet::AfterConfirm() {
    RunPartyJobs(DefaultPartyJobs(_pendingNewHeroIds, _pendingDefaultPartyStartSlot,
                                  std::max(1, D::GetUnlockedTeamBattleCount())),
                 0);
}

// Sends one party at a time: each reply calls this method again with the next index, and the jobs
// are copied into the callback so they outlive the call. With no jobs, or after the last one, the
// roster status is fetched again.
void PopupIslandRosterSet::RunPartyJobs(std::vector<std::pair<int, std::vector<int>>> jobs, size_t next) {
    auto self = handle<PopupIslandRosterSet>();
    if (next < jobs.size()) {
        auto [slot, ids] = jobs[next];
        D::EditingPartySlot = slot;
        // A refused party leaves its heroes out; the other parties are still made.
        auto go_on = [self, jobs, next] {
            if (auto* p = self.tryGet()) p->RunPartyJobs(jobs, next + 1);
        };
        // The same callback serves success and failure, so a refusal moves on to the next party
        // instead of stopping the chain and leaving the popup locked.
        IslandsLogic::PartySet(slot, ids, go_on, go_on);
        return;
    }
    IslandsLogic::RosterPage(
        [self] {
            if (auto* p = self.tryGet()) p->AfterStatusRefresh();
        },
        [self] {
            if (auto* p = self.tryGet()) p->AfterStatusRefreshFail();
        });
}

// With fresh status loaded, this popup gives way to the one that shows the saved roster. It is
// hidden first so that the two do not overlap.
void PopupIslandRosterSet::AfterStatusRefresh() {
    SetSubmitting(false);
    UIManager::hide(*this);
    UIManager::show(UI::Type::PopupIslandRosterGet, nullptr, true);
}

// The roster itself is already confirmed at this point, so the popup closes and tells the player
// so. The roster popup is not opened, because its data may be out of date.
void PopupIslandRosterSet::AfterStatusRefreshFail() {
    SetSubmitting(false);
    UIManager::hide(*this);
    UIManager::playToast(std::string("登岛Tarrant已确认，状态刷新失败，请稍后重新打开"));
}

void PopupIslandRosterSet::onBack() {
    // Back peels off one layer at a time, in the same order as OK: panel, picker, then the popup.
    if (PanelOpen()) return ClosePanel();
    if (_showingHeroPicker) return BuildRoster(false);
    // Only a map page that shows is left by its back action: a page the player has already left would take them to
    // the world map from wherever they are.
    if (auto* map = UIManager::get<PageWorldmapIsland>(UI::Type::PageWorldmapIsland);
        map && UIManager::isActive(UI::Type::PageWorldmapIsland)) {
        UIManager::hide(*this);
        map->onBack();
        return;
    }
    UIBase::onBack();
}

// ---------------------------------------------------------------------------------------------------------------
// The roster

void PopupIslandRosterGet::onCreate() {
    UIBase::onCreate();
    for (auto* b : {&*Dim, &*Btn_Red, &*Btn_OK}) b->onClick.add(*this, [this] { UIBase::onBack(); });
    Btn_free_heal->onClick.add(*this, [this] { OnClickFreeHealBtn(); });
    if (Btn_Reset) Btn_Reset->onClick.add(*this, [this] { OnClickResetBtn(); });
    if (Btn_Heal) Btn_Heal->onClick.add(*this, [this] { OnClickHealBtn(); });
    if (Btn_Undying) Btn_Undying->onClick.add(*this, [this] { OnClickUndyingBtn(); });
    if (Btn_MedicineDim) Btn_MedicineDim->onClick.add(*this, [this] { OnClickMedicineDimBtn(); });
    if (Btn_Heal)
        if (auto* l = firstLabel(Btn_Heal->gameObject())) {
            // The label and its text are remembered before SetMedicineMode first changes them, so
            // the normal caption can be restored when the mode is switched off. The background
            // colours further down are kept for the same reason.
            _healBtnLabel = l->handle<engine::Label>();
            _healBtnNormalLabel = std::string(l->text());
        }
    if (Btn_Undying)
        if (auto* l = firstLabel(Btn_Undying->gameObject())) {
            _undyingBtnLabel = l->handle<engine::Label>();
            _undyingBtnNormalLabel = std::string(l->text());
        }
    if (Btn_Heal)
        if (auto* bg = backgroundOf(Btn_Heal->gameObject())) {
            _healButtonBg = bg->handle<engine::Image>();
            _healButtonNormalColor = bg->color;
        }
    if (Btn_Undying)
        if (auto* bg = backgroundOf(Btn_Undying->gameObject())) {
            _undyingButtonBg = bg->handle<engine::Image>();
            _undyingButtonNormalColor = bg->color;
        }
    // Covers a button without a label, or with an empty one, by using the medicine's name as the
    // normal caption.
    if (_healBtnNormalLabel.empty()) _healBtnNormalLabel = medicineName(M::Heal);
    if (_undyingBtnNormalLabel.empty()) _undyingBtnNormalLabel = medicineName(M::Undying);
    if (UIObjEnum_HealPill) UIObjEnum_HealPill->OnCreate(Target::IslHealPill, 0, false);
    if (UIObjEnum_UndyingItem) UIObjEnum_UndyingItem->OnCreate(Target::IslUndyingItem, 0, false);
    InitSlots(*_scroll, *tSlotHeroIslandRoster, 18, true);
    // Has to come after the captions and colours are stored: it writes them back to the buttons,
    // and earlier it would write empty texts.
    SetMedicineMode(M::None);
}

void PopupIslandRosterGet::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _batchRunning = _resetRequesting = _freeHealRequesting = false;
    SetMedicineRequesting(false);
    Btn_free_heal->interactable = true;
    SetMedicineMode(M::None);
    // Subscribed on activation and released in onDeactivate, so a purchase reaches the popup only
    // while it is open.
    foundation::MM::sub(foundation::MMKey::IslandsShopBuy, this, &PopupIslandRosterGet::OnWalletChanged);
    BuildMedicineCounts();
    BuildResetCount();
    BuildFreeHealCount();
    BuildRoster();
}

void PopupIslandRosterGet::onDeactivate() {
    foundation::MM::unsub(foundation::MMKey::IslandsShopBuy, this, &PopupIslandRosterGet::OnWalletChanged);
    // Clearing _batchRunning here also ends a running batch: a reply that arrives later finds it
    // false in RequestNextBatch and asks for no further hero.
    _batchRunning = _resetRequesting = _freeHealRequesting = false;
    SetMedicineRequesting(false);
    Btn_free_heal->interactable = true;
    SetMedicineMode(M::None);
    UIBase::onDeactivate();
    // When the popup hides because hero info opens, the pending battle info request is left
    // untouched and waits for the next real close. The exchange reads the mark and clears it in
    // one step, so it holds for one closing.
    if (std::exchange(_openingHeroInfo, false)) return;
    if (D::PendingReopenBattleInfoIsland) {
        // Cleared before the battle info popup opens, so the request is used up once and does not
        // reopen it on a later close.
        D::PendingReopenBattleInfoIsland = false;
        UIManager::show(UI::Type::PopupBattleInfoIsland,
                        PopupBattleInfoIsland::MakeParam(D::PendingReopenBattleInfoIslandId), true);
    }
}

void PopupIslandRosterGet::BuildMedicineCounts() {
    if (UIObjEnum_HealPill) UIObjEnum_HealPill->BuildValue(BBNumber(walletCount(M::Heal)));
    if (UIObjEnum_UndyingItem) UIObjEnum_UndyingItem->BuildValue(BBNumber(walletCount(M::Undying)));
}

void PopupIslandRosterGet::BuildResetCount() {
    if (Text_ResetCount)
        Text_ResetCount->setText(std::to_string(D::GetRosterResetRemainCount()) + "/" +
                                 std::to_string(D::GetRosterResetMaxCount()));
}

void PopupIslandRosterGet::BuildFreeHealCount() {
    int remain = D::GetFreeHealRemainCount();
    free_healCount_UITypeSetting->active(R::GetFreeHealCountActiveIndex(remain));
    Text_free_healCount->setText(D::FormatFreeHealCountText(remain, D::GetFreeHealDailyMaxTimes()));
}

void PopupIslandRosterGet::BuildRoster() {
    _params.clear();
    int count = D::RosterSelectableCount();
    auto self = handle<PopupIslandRosterGet>();
    for (int slot = 1; slot <= D::MaxHeroBattleSlotCount(); ++slot) {
        int hero = D::GetRosterHeroId(slot);
        // Unlike the picking popup, this one passes the live island state of each hero, does not
        // ask for a full bar when that state is missing, and adds the info callback that makes the
        // info button appear.
        _params.push_back(SlotHeroIslandRoster::MakeParam(
            slot, R::ResolveSlotState(slot, count, hero), hero, hero >= 1 ? D::GetPlayerIslandsHero(hero) : nullptr,
            [self](int s, int h, S st) {
                if (auto* p = self.tryGet()) p->OnClickRosterSlot(s, h, st);
            },
            false,
            [self](int s, int h, S st) {
                if (auto* p = self.tryGet()) p->OnClickRosterInfoSlot(s, h, st);
            }));
    }
    _scroll->build(static_cast<int>(_params.size()), 0);
    RebuildHeroModelList();
}

// Collects the models of the heroes in place order, skipping empty places and unknown ids, so the
// list has no gaps and its indexes do not match place numbers.
void PopupIslandRosterGet::RebuildHeroModelList() {
    _currentHeroModelList.clear();
    for (int slot = 1; slot <= D::RosterSelectableCount(); ++slot)
        if (int hero = D::GetRosterHeroId(slot); hero >= 1)
            if (auto model = HeroDataSet::getHeroModel(hero)) _currentHeroModelList.push_back(model);
}

void PopupIslandRosterGet::SetMedicineMode(M mode) {
    _medicineMode = mode;
    auto look = [](UITypeSetting* setting, bool on) {
        if (setting) setting->active(on ? 1 : 0);
    };
    look(UITypeSetting_Heal.get(), mode == M::Heal);
    look(UITypeSetting_Undying.get(), mode == M::Undying);
    // Tinting is the fallback for a layout without a type setting; where one exists, it alone
    // changes the look and the background colour is left as it is.
    if (!UITypeSetting_Heal)
        if (auto* bg = _healButtonBg.tryGet())
            bg->color = mode == M::Heal ? MedicineSelectedColor : _healButtonNormalColor;
    if (!UITypeSetting_Undying)
        if (auto* bg = _undyingButtonBg.tryGet())
            bg->color = mode == M::Undying ? MedicineSelectedColor : _undyingButtonNormalColor;
    // The chosen medicine's button stays and takes the "use on all" caption, while the other one
    // is hidden. With None both are visible under their normal captions.
    if (Btn_Heal) Btn_Heal->gameObject().setActive(mode != M::Undying);
    if (Btn_Undying) Btn_Undying->gameObject().setActive(mode != M::Heal);
    if (auto* l = _healBtnLabel.tryGet())
        l->setText(mode == M::Heal ? Locale::get("ISLANDS.MEDICINE_HEAL_ALL_BTN", "一键全补") : _healBtnNormalLabel);
    if (auto* l = _undyingBtnLabel.tryGet())
        l->setText(mode == M::Undying ? Locale::get("ISLANDS.MEDICINE_UNDYING_ALL_BTN", "一键渡厄")
                                      : _undyingBtnNormalLabel);
    // The dim area is active just while a medicine is chosen; a click on it leaves the mode.
    if (Btn_MedicineDim) Btn_MedicineDim->gameObject().setActive(mode != M::None);
    if (useMedicineTip)
        useMedicineTip->setText(
            mode == M::None ? Locale::get("ISLANDS.ROSTER_STATE_TITLE", "状态恢复")
                            : Locale::format(Locale::get("ISLANDS.ROSTER_MEDICINE_TIP", "点击Tarrant使用{0}恢复状态"),
                                             {medicineName(mode)}));
}

void PopupIslandRosterGet::SetMedicineRequesting(bool on) {
    _medicineRequesting = on;
    if (Btn_Heal) Btn_Heal->interactable = !on;
    if (Btn_Undying) Btn_Undying->interactable = !on;
}

void PopupIslandRosterGet::OnClickMedicineBtn(M mode) {
    if (_medicineRequesting) return;
    // The first press selects the medicine and a second press on the same button starts using it
    // on all heroes in need.
    if (_medicineMode == mode) return StartBatch();
    SetMedicineMode(mode);
}

void PopupIslandRosterGet::OnClickRosterSlot(int slot, int heroId, S state) {
    // An empty place opens the picking popup even while a medicine is chosen. Only a place with a
    // hero goes on to the medicine, and only when no request is waiting.
    if (state == S::Empty) return UIManager::show(UI::Type::PopupIslandRosterSet, nullptr, true);
    if (state == S::Locked) return UIManager::playToast(lockText(slot));
    if (_medicineMode != M::None && !_medicineRequesting) UseMedicine(heroId);
}

void PopupIslandRosterGet::OnClickRosterInfoSlot(int, int heroId, S state) {
    if (state == S::Have && heroId > 0) OpenHeroInfo(heroId);
}

void PopupIslandRosterGet::UseMedicine(int heroId) {
    auto hero = D::GetPlayerIslandsHero(heroId);
    // A hero without island state is passed on as zero hp and zero maximum, so the null case needs
    // no early exit and ValidateMedicine picks the answer.
    int64_t hp = hero ? hero->hp : 0;
    int64_t cap = R::GetHealCap(hero ? hero->max_hp_base : 0);
    auto result = R::ValidateMedicine(_medicineMode, hp, cap, hero && hero->IsDying(), walletCount(_medicineMode));
    switch (result) {
        case IslandsMedicineValidation::Allowed:
            break;
        case IslandsMedicineValidation::ModeNotSelected:
            return;
        // The refusals before any request are the game's own words, whatever texts the servers lay over.
        case IslandsMedicineValidation::HeroStateMissing:
            return UIManager::playToast(std::string("Tarrant状态数据异常"));
        case IslandsMedicineValidation::HpHealthy:
            return UIManager::playToast(std::string("该Tarrant血量健康"));
        case IslandsMedicineValidation::NotDying:
            return UIManager::playToast(std::string("该Tarrant非虚弱状态"));
        case IslandsMedicineValidation::ItemNotEnough:
            return UIManager::playToast(_medicineMode == M::Heal ? std::string("补血玉浆不足")
                                                                 : std::string("渡厄玉浆不足"));
    }
    SetMedicineRequesting(true);
    auto self = handle<PopupIslandRosterGet>();
    auto done = [self, heroId] {
        if (auto* p = self.tryGet()) p->AfterMedicineUsed(heroId);
    };
    auto fail = [self](const std::string&) {
        // The failure text is ignored here. The buttons are released unless a batch is running,
        // since a batch keeps them locked until EndBatch.
        if (auto* p = self.tryGet(); p && !p->_batchRunning) p->SetMedicineRequesting(false);
    };
    if (_medicineMode == M::Heal)
        IslandsLogic::Heal(heroId, done, fail, false, RedrawAfterFailure());
    else
        IslandsLogic::Undying(heroId, done, fail, false, RedrawAfterFailure());
}

// Returns the first hero in place order who can use the chosen medicine, or 0 when there is none.
// For healing, the hp must be below the heal cap: 400 of 900 qualifies, 900 of 900 does not, and a
// cap below 1 rules the hero out. The other medicine needs a dying hero.
int PopupIslandRosterGet::FindNextMedicineHeroId() const {
    for (int slot = 1; slot <= D::RosterSelectableCount(); ++slot) {
        int hero = D::GetRosterHeroId(slot);
        if (hero < 1 || _batchSkipHeroIds.count(hero)) continue;
        auto state = D::GetPlayerIslandsHero(hero);
        if (!state) continue;
        if (_medicineMode == M::Heal) {
            int64_t cap = R::GetHealCap(state->max_hp_base);
            if (cap >= 1 && state->hp < cap) return hero;
        } else if (_medicineMode == M::Undying && state->IsDying()) {
            return hero;
        }
    }
    return 0;
}

void PopupIslandRosterGet::StartBatch() {
    // An empty wallet and a lack of targets are told before the buttons are locked, so neither
    // case needs an unlock.
    if (walletCount(_medicineMode) < 1) return IslandsLogic::PlayMedicineEmptyToast(_medicineMode);
    if (FindNextMedicineHeroId() == 0) return IslandsLogic::PlayMedicineNoTargetToast();
    SetMedicineRequesting(true);
    _batchRunning = true;
    _batchSkipHeroIds.clear();
    RequestNextBatch();
}

// One step of a loop driven by replies: find a hero, send one request, and let its success
// callback call this method again. The target is looked up anew each time from current data, so
// heroes who need nothing are passed over.
void PopupIslandRosterGet::RequestNextBatch() {
    if (!_batchRunning) return;
    int hero = FindNextMedicineHeroId();
    if (hero == 0) return EndBatch();
    auto self = handle<PopupIslandRosterGet>();
    // The mode is copied because closing the popup resets _medicineMode to None, and a late
    // failure still has to name the right medicine in its message.
    M mode = _medicineMode;
    auto done = [self, hero] {
        auto* p = self.tryGet();
        if (!p) return;
        // This still sees _batchRunning set, so it redraws the hero and the counts without
        // releasing the buttons between two heroes.
        p->AfterMedicineUsed(hero);
        p->RequestNextBatch();
    };
    auto fail = [self, hero, mode](const std::string& code) {
        auto* p = self.tryGet();
        // A reply after the popup closed is handled alike, though it asks for no further hero: a refusal is told.
        if (!p) return;
        // These two codes say that this hero needs no healing, so the batch goes on. The hero must
        // enter the skip set first, or the next search could return the same one again and repeat
        // the request without end. Other codes end the batch and are shown.
        if (code == "islands_hero_hp_healthy" || code == "islands_hero_hp_full") {
            p->_batchSkipHeroIds.insert(hero);
            return p->RequestNextBatch();
        }
        p->EndBatch();
        IslandsLogic::PlayMedicineFailToast(code, mode);
    };
    if (mode == M::Heal)
        IslandsLogic::Heal(hero, done, fail, true, RedrawAfterFailure());
    else
        IslandsLogic::Undying(hero, done, fail, true, RedrawAfterFailure());
}

std::function<void()> PopupIslandRosterGet::RedrawAfterFailure() {
    return [self = handle<PopupIslandRosterGet>()] {
        auto* p = self.tryGet();
        // The popup object can outlive its closing, so besides the handle the active flag is
        // tested; a closed popup is not redrawn.
        if (!p || !p->isActive) return;
        p->BuildMedicineCounts();
        p->BuildRoster();
    };
}

void PopupIslandRosterGet::EndBatch() {
    // The mode is left as it is, so after a batch the player can go on using the same medicine on
    // single heroes.
    _batchRunning = false;
    _batchSkipHeroIds.clear();
    SetMedicineRequesting(false);
}

void PopupIslandRosterGet::AfterMedicineUsed(int heroId) {
    if (!_batchRunning) SetMedicineRequesting(false);
    BuildMedicineCounts();
    auto* content = _scroll->content();
    if (!content) return;
    for (auto& child : content->gameObject().children()) {
        auto* row = child->getComponent<SlotHeroIslandRoster>();
        // Rows are matched by hero id among the scroll's children, and inactive ones are passed
        // over because they are not on screen. If no visible row shows the hero, only the counts
        // change. Redrawing one row keeps the scroll position, which BuildRoster would reset.
        if (!row || row->HeroId() != heroId || !child->activeInHierarchy()) continue;
        row->RefreshHeroState(D::GetPlayerIslandsHero(heroId));
        row->PlayMedicineEffect();
        return;
    }
}

void PopupIslandRosterGet::OnClickFreeHealBtn() {
    if (_freeHealRequesting) return;
    auto self = handle<PopupIslandRosterGet>();
    UIManager::showYesnoPopup(D::GetFreeHealConfirmText(), [self] {
        if (auto* p = self.tryGet()) p->RequestFreeHeal();
    });
}

void PopupIslandRosterGet::RequestFreeHeal() {
    // Tested again after the question, because the flag may have been set between asking and
    // answering.
    if (_freeHealRequesting) return;
    _freeHealRequesting = true;
    Btn_free_heal->interactable = false;
    auto self = handle<PopupIslandRosterGet>();
    // Serves both outcomes: the lock is released and the remaining count redrawn either way, while
    // the roster is rebuilt after a success alone, since that also moves the list back to the top.
    auto finish = [self](bool ok) {
        auto* q = self.tryGet();
        if (!q) return;
        q->_freeHealRequesting = false;
        q->Btn_free_heal->interactable = true;
        q->BuildFreeHealCount();
        if (ok) q->BuildRoster();
    };
    IslandsLogic::PartyFreeHeal([finish] { finish(true); }, [finish] { finish(false); });
}

void PopupIslandRosterGet::OnClickMedicineDimBtn() {
    // Ignored while a request is waiting, because a running batch reads _medicineMode to choose
    // its next hero; with None it would find nobody and stop early.
    if (!_medicineRequesting) SetMedicineMode(M::None);
}

void PopupIslandRosterGet::OnClickResetBtn() {
    // A reset is refused while medicine is in use, so it cannot clear the roster in the middle of
    // a batch.
    if (_resetRequesting || _medicineRequesting || _batchRunning) return;
    if (D::GetRosterResetRemainCount() < 1)
        return UIManager::playToast(Locale::get("islands_reset_hero_limit", "本赛季重置次数已用尽"));
    auto self = handle<PopupIslandRosterGet>();
    UIManager::showYesnoPopup(Locale::get("ISLANDS.ROSTER_RESET_CONFIRM",
                                          "确定重置登岛Tarrant吗？重置后所有编队将从岛屿撤离，驻守状态失效。"),
                              [self] {
                                  auto* p = self.tryGet();
                                  if (!p) return;
                                  // Set after the player agrees, not when the question opens, so
                                  // declining leaves nothing to undo.
                                  p->_resetRequesting = true;
                                  IslandsLogic::RosterReset(
                                      [self] {
                                          auto* q = self.tryGet();
                                          if (!q) return;
                                          q->_resetRequesting = false;
                                          // Must come before hide: onDeactivate would otherwise
                                          // act on the pending request and open the battle info
                                          // popup along with the picking popup.
                                          D::PendingReopenBattleInfoIsland = false;
                                          UIManager::hide(*q);
                                          UIManager::show(UI::Type::PopupIslandRosterSet, nullptr, true);
                                      },
                                      [self] {
                                          if (auto* q = self.tryGet()) q->_resetRequesting = false;
                                      });
                              });
}

void PopupIslandRosterGet::OpenHeroInfo(int heroId) {
    if (heroId <= 0 || !HeroDataSet::getHeroModel(heroId)) return;
    RebuildHeroModelList();
    // Set before hide so that onDeactivate knows the popup is making way for hero info and keeps
    // the pending battle info request.
    _openingHeroInfo = true;
    UIManager::hide(*this);
    UIManager::show(UI::Type::HeroInfo,
                    PageHeroInfo::MakeParam(heroId, this, false, 1, PageHeroInfo::PanelType::LevelUp), true);
}

}  // namespace features
