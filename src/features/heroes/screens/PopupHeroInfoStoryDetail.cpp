/*
 * Pages through a list of heroes and shows each one's story, looks, illustration and animated
 * figure. onActivate copies the opener's list and places _currentHero in it; previous, next and
 * opening all go through Build, which first resolves hero, model and look and then redraws every
 * section from them. Choosing a look redraws just the parts that depend on it, and equipping asks
 * the server and refreshes the list on the reply. Illustrations, figures and replies arrive
 * through callbacks, so these check a handle before they touch the popup. Skin slots are pooled
 * and refilled through SkinScrollInterface.
 */
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIFullIllustManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// ---- one look in the row

ParamRef SlotHeroSkin::MakeParam(const Ref<HeroSkinModel>& heroSkinModel, bool isMount, bool isHave, ClickCb clickCb) {
    // The slot's index is not part of these values: fillSlot adds it under "idx" before it
    // activates the slot.
    auto p = makeParam();
    p->set("heroSkinModel", heroSkinModel);
    p->set("isMount", isMount);
    p->set("isHave", isHave);
    p->set("clickCb", std::move(clickCb));
    return p;
}

void SlotHeroSkin::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Connected once per slot. Slots are reused for other looks, so the handler reads the model
    // and callback at the time of the click and captures neither.
    _thisBtn->onClick().add(*this, [this] {
        if (_clickCb && _heroSkinModel) _clickCb(idx, _heroSkinModel);
    });
}

void SlotHeroSkin::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // The look is required, while the other values fall back to not mounted, not owned and no
    // callback.
    _heroSkinModel = param.get<Ref<HeroSkinModel>>("heroSkinModel");
    bool isMount = param.getOr<bool>("isMount", false);
    bool isHave = param.getOr<bool>("isHave", false);
    _clickCb = param.getOr<ClickCb>("clickCb", nullptr);
    _thumbImage->setSprite(ResourceManager::getHeroThumbnail(_heroSkinModel->hero_id, _heroSkinModel->skin_id));
    // Grades count from 1 and the states of the setting from 0, so grade 1 picks state 0.
    _gradeType->active(_heroSkinModel->grade - 1);
    _mountObj->setActive(isMount);
    _thisBtn->EnableSettingActive(isHave);
    // This object is shown for looks the player does not have, the opposite of the button's
    // enabled setting.
    _ownObj->setActive(!isHave);
}

void SlotHeroSkin::BuildIsSelect(bool isSelect) { _selectObj->setActive(isSelect); }

// ---- the popup

ParamRef PopupHeroInfoStoryDetail::MakeParam(const PageHeroInfo::IUIHeroInfo* iUIHeroInfo, int heroId,
                                             bool isCollection) {
    auto p = makeParam();
    // The opener's list as it is now: the popup may open after its opener has gone.
    p->set("iUIHeroInfo", PageHeroInfo::holdHeroes(iUIHeroInfo));
    p->set("heroId", heroId);
    p->set("isCollection", isCollection);
    return p;
}

// Defaulted here and not in the header, because destroying a unique_ptr member needs the complete
// type, which this file includes.
PopupHeroInfoStoryDetail::PopupHeroInfoStoryDetail() = default;
PopupHeroInfoStoryDetail::~PopupHeroInfoStoryDetail() = default;

void PopupHeroInfoStoryDetail::onCreate() {
    UIBase::onCreate();
    _prevBtn->onClick.add(*this, [this] { OnClickPrev(); });
    _nextBtn->onClick.add(*this, [this] { OnClickNext(); });
    _uiOffBtn->onClick.add(*this, [this] { OnClickUiOff(); });
    _uiOnBtn->onClick.add(*this, [this] { OnClickUiOn(); });
    _skinEquipBtn->onClick.add(*this, [this] { OnClickSkinEquip(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _illustManager = std::make_unique<UIFullIllustManager>(*_illustParent);
    // Taken before any step-in has moved the figure. Each later step-in starts from and ends on
    // this position, so reading it again in mid-animation would make the figure drift.
    _mainSDRest = _mainSD->gameObject().localPosition();
    // This slot is the template the pool copies, so it is not shown itself.
    _skinTempSlot->gameObject().setActive(false);
    auto* content = _skinScroll->content();
    _skinScrollInterface = std::make_unique<SkinScrollInterface>(
        *this, content ? content->gameObject() : _skinScroll->gameObject(), *_skinTempSlot);
    // The scroll gets a plain pointer; the popup owns the source and has to keep it as long as the
    // scroll uses it.
    _skinScroll->setSource(_skinScrollInterface.get());
    _skinScroll->onSelected.add(*this, [this](int) { _skinScroll->refresh(); });
}

namespace {
/// What the popup pages through when it is opened by name alone (a tool that opens every screen does): every hero
/// of the table, as the collection shows them.
struct EveryHero : PageHeroInfo::IUIHeroInfo {
    std::vector<Ref<HeroModel>> list;
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return list; }
};

ParamRef everyHeroParam() {
    // A local object is enough: MakeParam takes its list while it is still alive. Entries with the
    // role NONE are left out, and an empty table gives no param at all.
    EveryHero every;
    for (auto& model : HeroDataSet::getHeroModelList())
        if (model->role != foundation::Role::NONE) every.list.push_back(model);
    if (every.list.empty()) return nullptr;
    return PopupHeroInfoStoryDetail::MakeParam(&every, every.list.front()->id, true);
}
}  // namespace

void PopupHeroInfoStoryDetail::onActivate(const ParamRef& given) {
    UIBase::onActivate(given);
    ParamRef param = given ? given : everyHeroParam();
    if (!param) {
        // No hero has arrived yet: an empty popup the player can only close.
        _heroList.clear();
        _heroModel = nullptr;
        _hero = nullptr;
        _currentSkinModel = nullptr;
        for (auto* label :
             {&*_nameText, &*_jobText, &*_CVText, &*_storyText, &*_skinNameText, &*_skinGradeText, &*_statText})
            label->setText("");
        // With no list there is nothing to page through or equip, so these buttons go away and
        // their handlers cannot run on a cleared list. The back button stays.
        for (auto* button : {&*_prevBtn, &*_nextBtn, &*_skinEquipBtn, &*_uiOffBtn})
            button->gameObject().setActive(false);
        _mainSD->gameObject().setActive(false);
        _loadingObj->setActive(false);
        _illustManager->SetAllIllustActive(false);
        _skins.clear();
        _skinScroll->build(0);
        // Remembered so that the next opening with heroes knows to restore what was hidden here.
        _shownEmpty = true;
        return;
    }
    // The interface keeps the look the player left it in; only the controls that the empty popup took away come
    // back.
    if (_shownEmpty) {
        _shownEmpty = false;
        _uiOffBtn->gameObject().setActive(true);
        // Brings back previous and next together with the interface. The equip button, figure and
        // loading mark are set again further down by the normal path.
        OnClickUiOn();
    }
    auto opener = PageHeroInfo::heldHeroes(param.get(), "iUIHeroInfo");
    int heroId = param->get<int>("heroId");
    // Both checks come before the search, which dereferences the first entry and would be
    // undefined on an empty list.
    if (!opener) engine::fail("the story popup has no list of heroes");
    // The popup keeps its own copy because _currentHero is an iterator into it. Assigning
    // invalidates the old iterator, so it has to be placed anew straight afterwards.
    _heroList.assign(opener->CurrentHeroModelList().begin(), opener->CurrentHeroModelList().end());
    if (_heroList.empty()) engine::fail("the story popup's list of heroes is empty");
    // An id that is not in the list ends on the last hero.
    _currentHero = _heroList.begin();
    while (std::next(_currentHero) != _heroList.end() && (*_currentHero)->id != heroId) ++_currentHero;
    _isCollection = param->getOr<bool>("isCollection", false);
    // The collection only displays looks, so equipping is not offered there.
    _skinEquipBtn->gameObject().setActive(!_isCollection);
    Build();
}

// The id is read before hiding and sent along, so the listener learns which hero was on show last,
// possibly not the one it opened with. It is 0 for the empty popup.
void PopupHeroInfoStoryDetail::onBack() {
    int heroId = _heroModel ? _heroModel->id : 0;
    UIManager::hide(*this);
    MM::pub(MMKey::HeroPopupStoryHide, MM::Args{heroId});
}

void PopupHeroInfoStoryDetail::Build() {
    // Has to come first: the other steps read the model, hero and look it sets.
    UpdateHero();
    BuildInfo();
    BuildCurrentSkin();
    BuildSkinList();
    BuildMainSD();
}

void PopupHeroInfoStoryDetail::UpdateHero() {
    int heroId = (*_currentHero)->id;
    _hero = HeroDataSet::getHero(heroId);
    _heroModel = HeroDataSet::getHeroModel(heroId);
    // If the table has no model under this id, the entry of the opener's list is used.
    if (!_heroModel) _heroModel = *_currentHero;
    // Outside the collection an owned hero starts on the look it wears. Otherwise, or when that
    // look has no model, look 0 is taken. Even that can be missing, which is why the builders
    // below fall back to skin 0 and grade 1.
    _currentSkinModel = !_isCollection && _hero ? HeroDataSet::getHeroSkin(heroId, _hero->set_skin) : nullptr;
    if (!_currentSkinModel) _currentSkinModel = HeroDataSet::getHeroSkin(heroId, 0);
}

void PopupHeroInfoStoryDetail::BuildInfo() {
    _loadingObj->setActive(true);
    // Ended by the illustration callback in BuildCurrentSkin, which Build runs right after this.
    LoadingManager::startLoading(LoadingType::Transparent);
    _nameText->setText(HeroDataSet::GetName(_heroModel->id));
    _jobText->setText(HeroDataSet::GetJob(_heroModel->id));
    _attributeTypeSetting->active(static_cast<int>(_heroModel->attribute));
    _CVText->setText(Locale::get(fmt::format("TARRANT.CV_{}", _heroModel->id)));
}

void PopupHeroInfoStoryDetail::BuildCurrentSkin() {
    int heroId = _heroModel->id;
    int skinId = _currentSkinModel ? _currentSkinModel->skin_id : 0;
    _storyText->setText(HeroDataSet::GetStory(heroId, skinId));
    // Back to the top, as the previous story may have been scrolled down.
    _storyScroll->setScrollPosition({0, 0});
    _skinNameText->setText(HeroDataSet::GetSkinName(heroId, skinId));
    auto handle = gameObject().handle();
    _illustManager->ShowFullIllust(heroId, skinId, [this, handle] {
        // The shared loading state is ended even when the popup is gone, or it would stay on for
        // the rest of the game. The popup's own mark is touched only while the handle still
        // resolves.
        LoadingManager::endLoading(LoadingType::Transparent);
        if (handle.tryGet()) _loadingObj->setActive(false);
    });
    int grade = _currentSkinModel ? _currentSkinModel->grade : 1;
    _skinGradeText->setText(Locale::get(fmt::format("TARRANT.SKIN_GRADE_{}", grade)));
    float atk = _currentSkinModel ? _currentSkinModel->atk_value : 0.f;
    float hp = _currentSkinModel ? _currentSkinModel->max_hp_value : 0.f;
    // The model stores fractions, so 0.05 is shown as 5 percent.
    _statText->setText(Locale::getValue("TARRANT.SKIN_OWNED_EFFECT_DESC_1", ZUtil::commaNotation(atk * 100, 2)) + "\n" +
                       Locale::getValue("TARRANT.SKIN_OWNED_EFFECT_DESC_2", ZUtil::commaNotation(hp * 100, 2)));
}

void PopupHeroInfoStoryDetail::BuildSkinList() {
    // The three vectors run in parallel: entry i of each describes the same slot, and fillSlot
    // reads them together. They must be cleared and filled in step.
    _skins.clear();
    _skinMounted.clear();
    _skinOwned.clear();
    int selected = 0;
    if (auto list = HeroDataSet::getHeroSkinModelList(_heroModel->id)) {
        for (auto& skin : *list) {
            if (!skin->isActive()) continue;
            bool mounted = !_isCollection && _hero && _hero->set_skin == skin->skin_id;
            bool owned = _hero && _hero->IsHaveSkin(skin->skin_id);
            // A hidden look is listed only for a player who owns it.
            if (!owned && skin->is_hide) continue;
            // The selected slot is counted among the listed ones, hidden looks left out.
            if (_currentSkinModel && skin->IsEqual(*_currentSkinModel)) selected = static_cast<int>(_skins.size());
            _skins.push_back(skin);
            _skinMounted.push_back(mounted);
            _skinOwned.push_back(owned);
        }
    }
    // Selected before building, because fillSlot compares its index with the scroll's selection to
    // draw the highlight. An empty list selects -1, meaning none.
    _skinScroll->select(_skins.empty() ? -1 : selected);
    _skinScroll->build(static_cast<int>(_skins.size()));
}

void PopupHeroInfoStoryDetail::BuildMainSD() {
    int skinId = _currentSkinModel ? _currentSkinModel->skin_id : 0;
    auto handle = gameObject().handle();
    // The empty popup may have switched the figure off.
    _mainSD->gameObject().setActive(true);
    HeroManager::setHeroSkinModelSkeletonGraphic(
        *_mainSD, _heroModel->id, skinId, "idle_armed", 1.f, false, [this, handle] {
            if (!handle.tryGet()) return;
            // The step-in runs on the UI root: the figure may load while the popup is still hidden.
            engine::Component* host = startup::UIMain::instance;
            if (!host) host = this;
            // Paging quickly can start a second step-in during the first. The old one is stopped
            // before the position is reset, or both would move the same figure.
            _mainSDTween.stop();
            // The figure's box is its skeleton's, fitted where the figure rests, not the layout's place for it.
            _mainSD->gameObject().setLocalPosition(_mainSDRest);
            _mainSD->MatchRectTransformWithBounds();
            _mainSDTween = host->startRoutine(playMainSDTween(_mainSD->gameObject().handle(), _mainSDRest));
        });
}

// Runs on another component and can outlive the popup, so it takes a handle and resolves it again
// on each frame. Both parameters are passed by value, which keeps them valid across the
// suspensions.
engine::Routine PopupHeroInfoStoryDetail::playMainSDTween(engine::Handle<engine::GameObject> figure,
                                                          engine::Vec3 start) {
    // The figure steps in: up from a little lower, growing to its size, with a small overshoot.
    constexpr float kSeconds = 0.35f;
    for (float t = 0; t < kSeconds; t += engine::Time::deltaTime) {
        // u runs from -1 to 0 and k from 0 to 1, overshooting on the way. At the start the scale
        // is 0.8 and the figure sits 24 lower; halfway k is about 1.09, giving a scale of about
        // 1.02 and a height about 2 above rest.
        float u = t / kSeconds - 1, k = 1 + 2.70158f * u * u * u + 1.70158f * u * u;
        if (auto* o = figure.tryGet()) {
            o->setLocalScale({0.8f + 0.2f * k, 0.8f + 0.2f * k, 1});
            o->setLocalPosition({start.x, start.y - 24 * (1 - k), start.z});
        }
        co_await engine::nextFrame();
    }
    // The last frame of the loop falls short of the full time, so the exact end values are set
    // here.
    if (auto* o = figure.tryGet()) {
        o->setLocalScale({1, 1, 1});
        o->setLocalPosition(start);
    }
}

PopupHeroInfoStoryDetail::SkinScrollInterface::SkinScrollInterface(PopupHeroInfoStoryDetail& popup,
                                                                   engine::GameObject& content,
                                                                   SlotHeroSkin& templateSlot)
    : _popup(popup), _pool(content, templateSlot.gameObject(), 3) {}

engine::GameObject* PopupHeroInfoStoryDetail::SkinScrollInterface::takeSlot(engine::RecyclingList&) {
    auto* slot = _pool.getObj();
    return slot ? &slot->gameObject() : nullptr;
}

// An object without the slot component is ignored and does not enter the pool.
void PopupHeroInfoStoryDetail::SkinScrollInterface::returnSlot(engine::GameObject& slot) {
    if (auto* s = slot.getComponent<SlotHeroSkin>()) _pool.returnObj(*s);
}

void PopupHeroInfoStoryDetail::SkinScrollInterface::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotHeroSkin>();
    auto& p = _popup;
    // Guards against an index outside the current list.
    if (!s || index < 0 || index >= static_cast<int>(p._skins.size())) return;
    auto at = static_cast<size_t>(index);
    auto param = SlotHeroSkin::MakeParam(p._skins[at], p._skinMounted[at], p._skinOwned[at],
                                         [&p](int i, const Ref<HeroSkinModel>& skin) { p.OnClickSkinSlot(i, skin); });
    // The click handler passes this index on to OnClickSkinSlot, which selects by it.
    param->set("idx", index);
    s->OnActivate(*param);
    // Set on every fill, as a reused slot may still carry the highlight of another look.
    s->BuildIsSelect(index == p._skinScroll->selected());
}

void PopupHeroInfoStoryDetail::SkinScrollInterface::selectSlot(engine::GameObject& slot, bool selected) {
    if (auto* s = slot.getComponent<SlotHeroSkin>()) s->BuildIsSelect(selected);
}

int PopupHeroInfoStoryDetail::selectedSkinIndex() const { return _skinScroll->selected(); }

void PopupHeroInfoStoryDetail::OnClickPrev() {
    // From the first hero it wraps to the last: the iterator moves to the end and the decrement
    // then lands on a valid entry. This needs a list that is not empty, which onActivate ensures.
    if (_currentHero == _heroList.begin()) _currentHero = _heroList.end();
    --_currentHero;
    Build();
}

void PopupHeroInfoStoryDetail::OnClickNext() {
    ++_currentHero;
    // Past the last hero it wraps to the first, before Build dereferences the iterator.
    if (_currentHero == _heroList.end()) _currentHero = _heroList.begin();
    Build();
}

void PopupHeroInfoStoryDetail::OnClickUiOff() {
    _uiTypeSetting->active(1);
    // The paging buttons are switched separately from the type setting, so OnClickUiOn has to turn
    // on the same two.
    _prevBtn->gameObject().setActive(false);
    _nextBtn->gameObject().setActive(false);
}

void PopupHeroInfoStoryDetail::OnClickUiOn() {
    _uiTypeSetting->active(0);
    _prevBtn->gameObject().setActive(true);
    _nextBtn->gameObject().setActive(true);
}

void PopupHeroInfoStoryDetail::OnClickSkinSlot(int index, const Ref<HeroSkinModel>& skin) {
    // UpdateHero is not called here, as it would replace the chosen look with the worn one.
    _currentSkinModel = skin;
    _skinScroll->select(index);
    BuildCurrentSkin();
    BuildMainSD();
}

void PopupHeroInfoStoryDetail::OnClickSkinEquip() {
    if (!_currentSkinModel) return;
    auto worn = _hero ? _hero->heroSkinModel() : nullptr;
    // The two refusals are decided locally, without a request. A hero the player does not own has
    // no worn look, so it passes this check and ends at the ownership one.
    if (worn && worn->IsEqual(*_currentSkinModel)) {
        UIManager::playToast(Locale::get("SERVER_tarrant_skin_already_mounted"));
        return;
    }
    if (!_hero || !_hero->IsHaveSkin(_currentSkinModel->skin_id)) {
        UIManager::playToast(Locale::get("SERVER_tarrant_no_skin"));
        return;
    }
    auto handle = gameObject().handle();
    HeroLogic::SetSkin(_heroModel->id, _currentSkinModel->skin_id, [this, handle] {
        if (!handle.tryGet()) return;
        // Reads the worn look again before the list is rebuilt, so that the mounted mark and the
        // selection follow the change. The message goes out last, when the popup is already up to
        // date.
        UpdateHero();
        BuildSkinList();
        MM::pub(MMKey::HeroSkinChange);
    });
}

}  // namespace features
