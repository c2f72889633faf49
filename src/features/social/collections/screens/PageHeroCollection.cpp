/*
 * Shows one hero as the tables define it, with a toggle between the plain and the fully awakened
 * look and arrows through the list it was opened from. Opening resolves the hero, copies the
 * usable rows of that list into _sourceList and gives it to the mover, whose callback
 * AfterChangeHero redraws everything for the next hero. The details panel keeps no hero of its own
 * but asks the page, so the page must update its hero before the panel builds. Both listen to the
 * same awakening toggle: the page redoes stars and figure, the panel its effects and equipment.
 * The figure loads with a callback, so its state is settled only in AfterMainSDLoading.
 */
#include "features/social/collections/screens/PageHeroCollection.h"

#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "features/home/screens/InfoToasts.h"
#include "features/social/collections/screens/PageCollection.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {

/// The grade and awakening of the fully awakened look, and the preview pieces of both looks.
constexpr int kFullGrade = 5;
constexpr int kAwakenedTier = 4, kPlainTier = 1;

}  // namespace

// ---- the details panel ----

void PanelHeroCollection::OnCreate(PageHeroCollection& page) {
    // The panel keeps only the page pointer. Its buttons ask the page for the hero at the moment
    // of the press, so these handlers stay right as the arrows change the hero.
    _pageHeroCollection = &page;
    _infoBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::HeroInfoToastLevel, PopupToastInfoLevel::MakeParam(heroId(), true));
    });
    _carryingEffectBtn->onClick.add(*this, [this] {
        auto model = _pageHeroCollection->heroModel();
        if (!model) return;
        // The popup follows the look on screen: grade 5 when awakened, otherwise the hero's base
        // grade.
        UIManager::show(UI::Type::HeroInfoCarryingEffect,
                        PopupHeroInfoCarryingEffect::MakeParam(model->id, isAwaken() ? kFullGrade : model->base_grade));
    });
    _skillBtn->onClick.add(*this, [this] {
        auto model = _pageHeroCollection->heroModel();
        if (!model) return;
        UIManager::show(UI::Type::ToastInfoSkill,
                        PopupToastInfoSkill::MakeParam(model->combat_skill_id, isAwaken() ? 1 : 0));
    });
    // The toggle belongs to the page, which adds a handler of its own. Each of the two redraws
    // only its own parts.
    _awakenToggle = page._awakenToggle.get();
    _awakenToggle->onValueChanged.add(*this, [this](bool on) { OnChangeAwaken(on); });
    for (auto* ability : _objGradeEffectList.all()) ability->OnCreate();
    _objAwakenEffect->OnCreate();
    _objReveal->onCreate();
    // The emblem here is a preview of the hero's own; it opens nothing.
    _slotEmblem->_thisBtn->interactable = false;
}

// Gives 0 while there is no page or no hero, so callers need no null check.
int PanelHeroCollection::heroId() const {
    auto model = _pageHeroCollection ? _pageHeroCollection->heroModel() : nullptr;
    return model ? model->id : 0;
}

Ref<Hero> PanelHeroCollection::hero() const { return _pageHeroCollection ? _pageHeroCollection->hero() : nullptr; }

bool PanelHeroCollection::IsHave() const { return HeroDataSet::IsActiveHero(heroId()); }

void PanelHeroCollection::OnActivate() {
    Build();
    gameObject().setActive(true);
}

void PanelHeroCollection::OnDeactivate() { gameObject().setActive(false); }

void PanelHeroCollection::Build() {
    // The build steps below use the hero's row without checking it, so this test covers them all.
    if (!_pageHeroCollection || !_pageHeroCollection->heroModel()) return;
    BuildLevelInfo();
    BuildSkill();
    BuildGradeEffect();
    BuildAwakenEffect();
    BuildEquipment();
    // The reveal is given its hero first and the look second, the same look call that the toggle
    // repeats later.
    _objReveal->onActivate(heroId(), true);
    _objReveal->ChangeCollectionAwaken(isAwaken());
}

void PanelHeroCollection::BuildLevelInfo() {
    auto model = _pageHeroCollection->heroModel();
    // The level is a fixed 1 to match the base stats beneath it. The player's own hero and its
    // level play no part.
    _levelText->setText(Locale::getValue("COMMON.LEVEL", "1"));
    _atkStatText->setText(CommonEnumUtil::getStatStr(StatType::Atk, model->getBaseStat(StatType::Atk)));
    _hpStatText->setText(CommonEnumUtil::getStatStr(StatType::MaxHp, model->getBaseStat(StatType::MaxHp)));
}

void PanelHeroCollection::BuildSkill() {
    auto model = _pageHeroCollection->heroModel();
    showSprite(*_skillIconImage, SkillDataSet::GetCombatSkillIcon(model->combat_skill_id).name);
}

void PanelHeroCollection::BuildGradeEffect() {
    auto model = _pageHeroCollection->heroModel();
    // Base grades 1, 2 and 3 select variants 0, 1 and 2. The clamp keeps anything higher at 2 and
    // anything lower at 0.
    _carryingEffectType->active(std::clamp(model->base_grade - 1, 0, 2));
    for (size_t i = 0; i < _objGradeEffectList.size() && i < 3; ++i) {
        // The three entries stand for grades 3, 4 and 5. In the plain look a hero of base grade 4
        // has the first two marked as reached and the third not, while the awakened look marks
        // them all.
        int grade = static_cast<int>(i) + 3;
        _objGradeEffectList[static_cast<long long>(i)].OnActivate(HeroDataSet::GetGradeEffectModel(model->id, grade),
                                                                  grade, isAwaken() || model->base_grade >= grade);
    }
}

void PanelHeroCollection::BuildAwakenEffect() {
    auto model = _pageHeroCollection->heroModel();
    // The awakening effect goes with the awakened look alone. Unlike the grade effects, a high
    // base grade does not switch it on.
    _objAwakenEffect->OnActivate(CarryingEffectDataSet::GetModel(model->awaken_effect_1), kFullGrade, isAwaken());
}

SlotEquipMount& PanelHeroCollection::equipSlot(EquipPart part) {
    switch (part) {
        case EquipPart::Armor:
            return *_armorSlot;
        case EquipPart::Accessory:
            return *_accessorySlot;
        // Any part other than armor and accessory lands in the weapon slot, so a new part needs
        // its own case.
        default:
            return *_weaponSlot;
    }
}

void PanelHeroCollection::BuildEquipment() {
    bool awakened = isAwaken();
    for (EquipPart part : kEquipParts) {
        auto& slot = equipSlot(part);
        auto row = EquipmentDataSet::GetModel(heroId(), part);
        if (!row) {
            // Cleared explicitly, otherwise the slot would go on showing the previous hero's
            // piece.
            slot.OnActivate(nullptr);
            continue;
        }
        // A preview piece: the hero's own equipment at the look's tier and rarity, owned or not.
        auto piece = Ref<PlayerEquipment>::make();
        // The piece is made up for this slot and is not added to the player's equipment. Awakened
        // gives tier 4 and Legendary, plain gives tier 1 and Advanced.
        piece->equipment_id = row->id;
        piece->model = row;
        piece->tier = awakened ? kAwakenedTier : kPlainTier;
        piece->rarity = awakened ? EquipRarity::Legendary : EquipRarity::Advanced;
        slot.OnActivate(piece);
    }
    _slotEmblem->OnActivate(heroId(), awakened, true, -1);
}

void PanelHeroCollection::OnChangeAwaken(bool isOn) {
    // The skill variant and the reveal need no hero row, so they follow the toggle even on an
    // empty page. The rest waits for the check below.
    _skillType->active(isOn ? 1 : 0);
    _objReveal->ChangeCollectionAwaken(isOn);
    if (!_pageHeroCollection || !_pageHeroCollection->heroModel()) return;
    // Stats and skill icon are not rebuilt, because neither depends on the look.
    BuildGradeEffect();
    BuildAwakenEffect();
    BuildEquipment();
}

// ---- the page ----

ParamRef PageHeroCollection::MakeParam(int heroId, const PageHeroInfo::IUIHeroInfo* source) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    // The opener's list as it is now (a recruitment's result, the collection): the opener may go first.
    p->set("i_ui_hero_info", PageHeroInfo::holdHeroes(source));
    return p;
}

ParamRef PageHeroCollection::bookParam() {
    BookHeroes book;
    book.list = UICollectionBase::HeroesOf(foundation::Attribute::Fire);
    // With no heroes in the tables there is nothing to open. The null param leads onActivate to
    // its empty page.
    if (book.list.empty()) return nullptr;
    // The book is a local that ends with this call, so the param must carry the held heroes that
    // MakeParam makes and not a pointer to it.
    return MakeParam(book.list.front()->id, &book);
}

void PageHeroCollection::onCreate() {
    UIBase::onCreate();
    // The panel takes the awakening toggle from the page here, so the page's views must be in
    // place by now.
    _levelPanel->OnCreate(*this);
    _etcBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroInfoToastRole); });
    _storyBtn->onClick.add(*this, [this] {
        if (!_heroModel || !_iUIHeroInfo) return;
        UIManager::show(UI::Type::HeroInfoStoryDetail,
                        PopupHeroInfoStoryDetail::MakeParam(_iUIHeroInfo.get(), _heroModel->id, true));
    });
    _mainSDBtn->onClick.add(*this, [this] { OnClickMainSDBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _awakenToggle->onValueChanged.add(*this, [this](bool) {
        // On an empty page the toggle can still be pressed, and BuildGrade and BuildSD both read
        // the hero's row.
        if (!_heroModel) return;
        BuildGrade();
        BuildSD();
    });
    // The mover owns the position in the list and the two arrow buttons. The page learns of a move
    // only through this callback, which reads the new hero back from the mover.
    _heroMove = std::make_unique<LinkedListMove<Ref<features::HeroModel>>>(
        true, [this](bool) { AfterChangeHero(); }, &*_leftHeroBtn, &*_rightHeroBtn, nullptr, std::nullopt);
    // The figure steps in when it has loaded.
    _mainSDLoadingFinishTween = HeroManager::makeFigureStepIn(*_mainSD);
}

void PageHeroCollection::onActivate(const ParamRef& given) {
    UIBase::onActivate(given);
    _isPlayingSDAnim = false;
    ParamRef param = given ? given : bookParam();
    _heroModel = param ? HeroDataSet::getHeroModel(param->getOr<int>("hero_id", 0)) : nullptr;
    _iUIHeroInfo = PageHeroInfo::heldHeroes(param.get(), "i_ui_hero_info");
    if (!_heroModel) {
        // No tables yet: an empty page the player can only close.
        for (auto* label : {&*_nameText, &*_jobText, &*_attributeText, &*_roleText}) label->setText("");
        _gradeGrid->BuildGrade(0, 0);
        _leftHeroBtn->gameObject().setActive(false);
        _rightHeroBtn->gameObject().setActive(false);
        _mainSD->gameObject().setActive(false);
        _mainSDLoadingObj->setActive(false);
        _levelPanel->OnDeactivate();
        // Leaves before the mover gets data and before the subscription below, so the parts that
        // need a hero stay untouched.
        return;
    }
    // Comes before the panel is activated, since the panel reads both the row and the player's
    // hero from the page.
    UpdateHero();
    _sourceList.clear();
    // A list may hold a place for a hero whose row is missing; the page walks only the rows it has.
    if (_iUIHeroInfo)
        for (auto& row : _iUIHeroInfo->CurrentHeroModelList())
            if (row) _sourceList.push_back(row);
    // Both openers pass a hero of their list; the row from the list keeps the mover on it.
    Ref<features::HeroModel> first = _heroModel;
    // The row is looked up by id, because the one from the data set and the one in the list may be
    // different objects. If an id occurs twice, the last row is taken.
    for (auto& row : _sourceList)
        if (row->id == _heroModel->id) first = row;
    // Without a usable list the hero forms a list of one, so the mover always has an entry to
    // stand on.
    if (_sourceList.empty()) _sourceList.push_back(_heroModel);
    // The mover gets a pointer to the page's own vector, so the vector is filled completely before
    // this call.
    _heroMove->SetData(&_sourceList, first);
    _levelPanel->OnActivate();
    Build();
    // Paired with the unsub in onDeactivate.
    MM::sub(MMKey::HeroPopupStoryHide, this, &PageHeroCollection::AfterPopupStoryHide);
}

void PageHeroCollection::onDeactivate() {
    _levelPanel->OnDeactivate();
    // A new lifetime ends the old one and drops the handler waiting for the attack to finish, so
    // it cannot fire on a closed page.
    _animLife = engine::Lifetime();
    MM::unsub(MMKey::HeroPopupStoryHide, this, &PageHeroCollection::AfterPopupStoryHide);
    UIBase::onDeactivate();
}

// Has to follow each change of _heroModel, or hero() would still return the previous one.
void PageHeroCollection::UpdateHero() { _hero = _heroModel ? HeroDataSet::getHero(_heroModel->id) : nullptr; }

void PageHeroCollection::Build() {
    _nameText->setText(HeroDataSet::GetName(_heroModel->id));
    _jobText->setText(HeroDataSet::GetJob(_heroModel->id));
    _attributeText->setText(CommonEnumUtil::getAttributeName(_heroModel->attribute));
    _roleText->setText(CommonEnumUtil::getRoleName(_heroModel->role));
    BuildGrade();
    BuildSD();
}

// The awakened look passes 5 and 5. In the plain look a hero of base grade 3 passes 3 and 0, with
// no awakening.
void PageHeroCollection::BuildGrade() {
    if (isAwaken())
        _gradeGrid->BuildGrade(kFullGrade, kFullGrade);
    else
        _gradeGrid->BuildGrade(_heroModel->base_grade, 0);
}

void PageHeroCollection::BuildSD() {
    _mainSDLoadingObj->setActive(true);
    _mainSD->gameObject().setActive(false);
    // An attack may still be playing on the old figure. Its finish handler is dropped before the
    // skeleton is replaced.
    _animLife = engine::Lifetime();
    auto self = handle<PageHeroCollection>();
    HeroManager::setHeroModelSkeletonGraphic(
        *_mainSD, _heroModel->id, "idle_armed", 1, false,
        [self] {
            if (auto* page = self.tryGet()) page->AfterMainSDLoading();
        },
        isAwaken());
}

void PageHeroCollection::AfterMainSDLoading() {
    // If the hero or look changed in the middle of an attack, the finish handler was dropped and
    // could not clear this flag. Without the reset here, taps on the figure would be ignored from
    // then on.
    _isPlayingSDAnim = false;
    _mainSDLoadingObj->setActive(false);
    _mainSDLoadingFinishTween->rewind();
    _mainSDLoadingFinishTween->restart();
    // The figure's box is its skeleton's, not the layout's place for it.
    _mainSD->MatchRectTransformWithBounds();
}

void PageHeroCollection::OnClickMainSDBtn() {
    // Ignores taps while an attack is running, so it is not restarted and no second handler is
    // added, and while the figure has no usable skeleton.
    if (_isPlayingSDAnim || !_mainSD->valid()) return;
    _isPlayingSDAnim = true;
    _animLife = engine::Lifetime();
    // Attached before the attack starts, and tied to a lifetime of its own so that it can be
    // dropped without touching the page's other handlers.
    _mainSD->state().onComplete.add(_animLife, [this](engine::TrackEntry&) { AfterPlayHeroSkeletonAnim(); });
    HeroManager::playHeroSkeletonGraphicAnim(*_mainSD, "attack", false);
}

void PageHeroCollection::AfterPlayHeroSkeletonAnim() {
    // The handler drops out with its owner.
    _animLife = engine::Lifetime();
    // The idle loop starts only after the handler is gone. Otherwise each finished round of it
    // could lead back here.
    HeroManager::playHeroSkeletonGraphicAnim(*_mainSD, "idle_armed", true);
    _isPlayingSDAnim = false;
}

void PageHeroCollection::AfterChangeHero() {
    // The mover may report a change while it stands on no entry, and then the shown hero stays.
    if (!_heroMove->hasCurrent()) return;
    _heroModel = _heroMove->CurrentValue();
    UpdateHero();
    Build();
    // The panel is closed and opened again after the page has its new hero, and opening is what
    // rebuilds it.
    _levelPanel->OnDeactivate();
    _levelPanel->OnActivate();
}

void PageHeroCollection::AfterPopupStoryHide(const MM::Args& args) {
    if (args.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a message
    // without an int in front is ignored.
    auto* id = std::any_cast<int>(&args.front());
    if (!id) return;
    // The page moves to the hero the story ended on; the same hero is shown afresh, as after an arrow.
    for (auto& row : _sourceList)
        if (row->id == *id) {
            // SetFirst moves the mover, and the redraw comes through its callback as for an arrow.
            // An id that is not in the list leaves the page as it is.
            _heroMove->SetFirst(row);
            return;
        }
}

}  // namespace features
