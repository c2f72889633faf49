/*
 * Draws the pet popup with its info and shop tabs, and the smaller popups for star steps and help
 * texts. What is shown is read from PetDataSet and PlayerDataSet at each build, so a reply is
 * shown by building again rather than by patching the widgets. Level-ups and purchases are first
 * checked here against the held amounts, then sent through PetLogic, whose callbacks redraw.
 * PetEffectList is the shared effect row, filled by both the main popup and the star steps.
 */
#include "features/companions/screens/pet/PopupPetInfo.h"

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "features/companions/CompanionUtil.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {
void toast(const char* key) { UIManager::playToast(Locale::get(key)); }
int awakenStones() {
    // Without a resource record the player counts as holding none, as in the two helpers below, so
    // callers need no null check.
    auto res = PlayerDataSet::playerResource();
    return res ? res->awaken_stone : 0;
}
int totalCash() {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : 0;
}
int crystals() {
    auto d = PetDataSet::GetPlayerPetDungeon();
    return d ? d->pet_crystal : 0;
}
/// The pet's picture at an evolution stage; the pet figures' thumbnails stand in for a stage without one.
engine::SpriteRef petSprite(int petId, int stage) {
    if (auto s = engine::Sprites::tryFind(PetDataSet::getPetIcon(petId, stage).name)) return s;
    return engine::Sprites::tryFind("familiar_thum_6");
}
}  // namespace

void PetEffectList::Build(const Ref<PetEffectModel>& row) { Build(row, std::nullopt); }

// A given value replaces the one in the row; without it the row's own stat_value or feature_value
// is written.
void PetEffectList::Build(const Ref<PetEffectModel>& row, std::optional<BBNumber> value) {
    if (!row) {
        _unlockSetting->active(0);
        return;
    }
    _unlockSetting->active(1);
    _statusName->setText(Locale::get(CompanionUtil::Filled("PET.EFFECT_TITLE_{0}", row->id)));
    std::string desc = Locale::get(CompanionUtil::Filled("PET.EFFECT_DESC_{0}", row->id));
    if (!row->isFeature()) {
        BBNumber v = value.value_or(row->stat_value);
        // Stats are stored as fractions and the cast drops what is left after the point: 0.125
        // becomes 12.5 and reads "+12%".
        _statusValue->setText(desc + " +" + ZUtil::commaNotation(static_cast<int64_t>((v * 100).toDouble())) + "%");
    } else if (row->feature_type != foundation::FeatureType::NONE) {
        BBNumber v = value.value_or(row->feature_value);
        _statusValue->setText(desc + " " +
                              foundation::CommonEnumUtil::getFeatureTypeValueStr(row->feature_type, v, false));
    } else {
        // A feature row with no feature type has no value to format, so it falls back to the same
        // state as a missing row.
        _unlockSetting->active(0);
    }
}

Ref<PlayerPet> PopupPetInfo::_playerPet() const { return PetDataSet::GetPlayerPet(_petId); }
Ref<PetModel> PopupPetInfo::_petModel() const { return PetDataSet::GetPetModel(_petId); }
Ref<PetLevelModel> PopupPetInfo::_petLevelModel() const {
    auto pet = _playerPet();
    // Without a pet the popup is drawn from the row of level 1.
    return PetDataSet::GetPetLevelModel(pet ? pet->level : 1);
}
Ref<PlayerPetDungeon> PopupPetInfo::_playerPetDungeon() const { return PetDataSet::GetPlayerPetDungeon(); }
Ref<PlayerPetShop> PopupPetInfo::_playerPetShop() const { return PetDataSet::GetPlayerPetShop(); }
Ref<PetShopModel> PopupPetInfo::_petShopModel() const {
    auto shop = _playerPetShop();
    return PetDataSet::GetPetShopModel(shop ? shop->level : 1);
}

int PopupPetInfo::_displayLevel() const {
    auto pet = _playerPet();
    return pet ? PetDataSet::DisplayLevel(pet->level) : 1;
}

int PopupPetInfo::PetStarCount() const {
    auto pet = _playerPet();
    return pet ? PetDataSet::StarCount(pet->level) : 0;
}

bool PopupPetInfo::IsNextLevelAscension() const {
    auto pet = _playerPet();
    // Tests the level the pet has now, because the ascension is the step that leaves it. Were the
    // step 10, levels 10 and 20 would ascend next and 11 would not. The lower bound keeps 0, a
    // multiple of everything, out.
    return pet && pet->level >= 1 && pet->level % PetAscensionLevelStep == 0;
}

void PopupPetInfo::onCreate() {
    UIBase::onCreate();
    _awakenStoneEnum->OnCreate(foundation::ResultItem::Target::AwakenStone, false);
    _cashEnum->OnCreate(foundation::ResultItem::Target::Cash, false);
    _petCrystalEnum->OnCreate(foundation::ResultItem::Target::PetCrystal, false);
    _infoToggle->onValueChanged.add(*this, [this](bool on) { _infoObj->setActive(on); });
    _shopToggle->onValueChanged.add(*this, [this](bool on) { _shopObj->setActive(on); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _levelUpBtn->onClick.add(*this, [this] { OnClickLevelUp(); });
    _buyBtn->onClick.add(*this, [this] { OnClickBuy(); });
    // The handlers below capture this by copy, since the local is gone once onCreate returns.
    auto info = [](const char* title, const char* desc) {
        UIManager::show(UI::Type::PetSubInfo, PopupPetSubInfo::MakeParam(Locale::get(title), Locale::get(desc)));
    };
    _effectInfoBtn->onClick.add(*this, [info] { info("PET.STAT_BUFF_INFO_TITLE", "PET.STAT_BUFF_INFO_DESC"); });
    _levelInfoBtn->onClick.add(*this, [info] { info("PET.STAT_LEVEL_INFO_TITLE", "PET.STAT_LEVEL_INFO_DESC"); });
    _shopInfoBtn->onClick.add(*this, [info] { info("PET.SHOP_INFO_TITLE", "PET.SHOP_INFO_DESC"); });
    _petPackageBtn->onClick.add(*this, [] { UIManager::show(UI::Type::PetPackage); });
    _petGradeGridBtn->onClick.add(*this, [this] {
        // The ascension popup shows one row per star, so with no star there is nothing to open.
        if (PetStarCount() > 0) UIManager::show(UI::Type::PopupPetAscendValue);
    });
    for (auto* b : {&*_equipmentBtn1, &*_equipmentBtn2, &*_skinShopBtn})
        b->onClick.add(*this, [] { toast("PET.COMING_SOON"); });
}

void PopupPetInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Must be set before Build, because the pet, its model and its effects are all looked up by
    // this id.
    _petId = 1;
    // It opens on the pet; the shop is the other tab.
    if (_infoToggle->isOn())
        _infoObj->setActive(true);
    else
        _infoToggle->setOn(true);
    // Set straight from the toggle, so the panel agrees with it even when no change callback has
    // run.
    _shopObj->setActive(_shopToggle->isOn());
    Build();
}

void PopupPetInfo::Build() {
    BuildResource();
    BuildPet();
    BuildShop();
}

void PopupPetInfo::BuildResource() {
    _awakenStoneEnum->BuildValue(BBNumber(awakenStones()));
    _cashEnum->BuildValue(BBNumber(totalCash()));
    _petCrystalEnum->BuildValue(BBNumber(crystals()));
}

void PopupPetInfo::BuildPet() {
    auto pet = _playerPet();
    int level = pet ? pet->level : 1;
    auto levelRow = _petLevelModel();
    _petGradeGrid->BuildGrade(PetStarCount(), 0);
    _nameText->setText(Locale::get(CompanionUtil::Filled("PET.NAME_{0}", _petId)));
    _descText->setText(Locale::get("PET.STAT_DESC"));
    _levelText->setText(Locale::getValue("PET.LEVEL", ZUtil::commaNotation(_displayLevel())));
    // A cost of -1 means that no further level can be bought; a missing level row is treated the
    // same way.
    int cost = levelRow ? levelRow->level_up_cost : -1;
    int held = crystals();
    // The last level is tested before the ascension, so a pet whose last level is also a multiple
    // of the step reads as max grade. Both cases show a full bar by setting 1 in a range of 0 to
    // 1.
    if (cost == -1) {
        _crystalSlider->setRange(0, 1);
        _crystalSlider->setValueSilently(1);
        _crystalText->setText(ZUtil::commaNotation(held) + "/" + Locale::get("PET.MAX_GRADE"));
    } else if (IsNextLevelAscension()) {
        _crystalSlider->setRange(0, 1);
        _crystalSlider->setValueSilently(1);
        _crystalText->setText("MAX");
    } else {
        // At least 1 keeps the range from being empty when the level costs nothing. The bar stops
        // at the cost while the text shows the true amount: 250 held against 100 fills the bar and
        // reads "250/100".
        _crystalSlider->setRange(0, static_cast<float>(std::max(1, cost)));
        _crystalSlider->setValueSilently(static_cast<float>(std::min(held, cost)));
        _crystalText->setText(ZUtil::commaNotation(held) + "/" + ZUtil::commaNotation(cost));
    }
    auto model = _petModel();
    // The smallest of three numbers ends the loop: effects unlocked at this level, effects of the
    // model, and rows in the popup. With 3 unlocked, 5 in the model and 2 rows, two are filled.
    int n = PetDataSet::GetUnlockedPetEffectCount(_petId, level);
    for (int i = 0; model && i < n && i < static_cast<int>(model->effectList.size()) &&
                    i < static_cast<int>(_petEffectList.size());
         ++i) {
        auto row = PetDataSet::GetPetEffectModel(model->effectList[static_cast<size_t>(i)], level);
        bool feature = row && row->isFeature();
        _petEffectList[static_cast<size_t>(i)].Build(
            row,
            PetDataSet::GetPetEffectCurrentStarTierValue(model->effectList[static_cast<size_t>(i)], level, feature));
    }
    // Rows past the unlocked effects are left as they stand: the count only grows with the pet's level.
    _levelUpBtn->setUsableLook(cost != -1 && held >= cost);
    auto next = PetDataSet::GetPetLevelModel(level + 1);
    // The next level evolves the pet when its row names another evolution stage than the present
    // one, as from stage 1 to 2. Both rows are needed for the comparison.
    bool evolves = cost != -1 && next && levelRow && next->evolution_level != levelRow->evolution_level;
    _levelUpBtnTypeSetting->active(evolves ? 1 : 0);
    // The words follow the ascension and the button's type follows the evolution; the two are
    // worked out separately, so a level-up may be either one without the other.
    tText_Evolution->setText(Locale::get(IsNextLevelAscension() ? "PET.ASCEND" : "COMMON.LEVELUP"));
    _petImg->setSprite(petSprite(_petId, levelRow ? levelRow->evolution_level : 1));
}

void PopupPetInfo::BuildShop() {
    auto shop = _playerPetShop();
    int shopLevel = shop ? shop->level : 1;
    auto row = _petShopModel();
    _shopLevelText->setText(Locale::getValue("PET.SHOP_LEVEL", ZUtil::commaNotation(shopLevel)));
    _costText->setText(Locale::getValue("PET.SHOP_COST", ZUtil::commaNotation(row ? row->dia_cost : 0)));
    // This sets only the look. OnClickBuy tests the same costs again and answers a tap that cannot
    // be paid with a toast.
    _buyBtn->setUsableLook(row && totalCash() >= row->dia_cost && awakenStones() >= row->awaken_stone_cost);
}

void PopupPetInfo::sendLevelUp() {
    // Both ways of levelling up end here, the direct tap and the confirmed ascension. The amounts
    // and the pet are redrawn on success; the shop tab is left alone, as it shows neither crystals
    // nor the pet's level.
    PetLogic::LevelUp(
        [this] {
            BuildResource();
            BuildPet();
            // Off and on again restarts the effect, which may still be active from the level-up
            // before.
            _particleSystem->setActive(false);
            _particleSystem->setActive(true);
            MM::pub(MMKey::PetChange);
        },
        _petId, redrawAfterFailure());
}

std::function<void()> PopupPetInfo::redrawAfterFailure() {
    // The reply may come after the popup is gone, so a handle is captured instead of this. The
    // redraw is then skipped, but PetChange is still published for other listeners.
    return [self = handle<PopupPetInfo>()] {
        if (auto* popup = self.tryGet()) popup->Build();
        MM::pub(MMKey::PetChange);
    };
}

void PopupPetInfo::OnClickLevelUp() {
    auto levelRow = _playerPet() ? _petLevelModel() : nullptr;
    int cost = levelRow ? levelRow->level_up_cost : -1;
    if (cost == -1) {
        toast("SERVER_max_level");
        return;
    }
    // Checked before the ascension question, so the player is asked to confirm only a step the
    // held crystals cover.
    if (crystals() < cost) {
        toast("SERVER_lack_resource");
        return;
    }
    if (IsNextLevelAscension()) {
        UIManager::show(UI::Type::CommonPopup, PopupCommon::makeParam(
                                                   CommonPopupType::YesOrNo, Locale::get("PET.ASCEND_CONFIRM_CONTENT"),
                                                   [this] { sendLevelUp(); }, nullptr, Locale::get("COMMON.CONFIRM"),
                                                   Locale::get("COMMON.CANCEL")));
        return;
    }
    sendLevelUp();
}

void PopupPetInfo::OnClickBuy() {
    auto row = _petShopModel();
    if (!row || totalCash() < row->dia_cost || awakenStones() < row->awaken_stone_cost) {
        toast("SERVER_lack_resource");
        return;
    }
    PetLogic::Buy(
        [this] {
            // The reward list is opened with PetDataSet::RewardList as it stands when the success
            // callback runs. Build then redraws everything, since the shop's level and cost and
            // the held amounts are all read afresh.
            UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(PetDataSet::RewardList, std::nullopt,
                                                                             nullptr, false, false, false));
            Build();
        },
        redrawAfterFailure());
}

void SlotPetAscendItem::Build(int starIndex, int petId) {
    // The index counts from 0 and the stars from 1, so the first slot shows one star.
    _petGradeGrid->BuildGrade(starIndex + 1, 0);
    // A slot holds one step for good; the rows it does not fill are left as they stand.
    auto model = PetDataSet::GetPetModel(petId);
    if (!model || model->effectList.empty()) return;
    // The level that completes this step: with a step of 10, index 2 gives level 30. Unlocked
    // effects and their rows are looked up for that level, not for the pet's present one.
    int last = (starIndex + 1) * PetDataSet::PetAscensionLevelStep;
    int n = PetDataSet::GetUnlockedPetEffectCount(petId, last);
    for (int i = 0;
         i < n && i < static_cast<int>(_petEffectList.size()) && i < static_cast<int>(model->effectList.size()); ++i) {
        int id = model->effectList[static_cast<size_t>(i)];
        auto row = PetDataSet::GetPetEffectModel(id, last);
        if (!row) continue;
        // The first step writes the value in the row itself; later steps take the value of their
        // star tier at that level.
        BBNumber value = starIndex == 0 ? (row->isFeature() ? row->feature_value : row->stat_value)
                                        : PetDataSet::GetPetEffectCurrentStarTierValue(id, last, row->isFeature());
        _petEffectList[static_cast<size_t>(i)].Build(row, value);
    }
}

void PopupPetAscendValue::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The template is the first step's row; the other steps' rows are its copies, made as the steps need them.
    if (auto* rt = tpetAscendItem->gameObject().getComponent<engine::RectTransform>()) rt->setIgnoreLayout(false);
    // The template takes index 0, so copies are needed only from the second star on.
    _activeItems = {&*tpetAscendItem};
}

void PopupPetAscendValue::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto pet = PetDataSet::GetPlayerPet(PetId);
    // Clamped before the cast, since a negative count would turn into a huge unsigned one.
    size_t count = pet ? static_cast<size_t>(std::max(0, PetDataSet::StarCount(pet->level))) : 0;
    // Rows are kept between openings and only added to: three stars with one row make two copies,
    // and the next opening at three stars makes none. If a copy fails, the popup goes on with the
    // rows it has.
    while (_activeItems.size() < count) {
        auto* copy = engine::Layouts::clone(tpetAscendItem->gameObject(), &*container);
        auto* slot = copy ? copy->getComponent<SlotPetAscendItem>() : nullptr;
        if (!slot) break;
        _activeItems.push_back(slot);
    }
    // Runs over the rows, not the stars, so surplus rows are hidden and the index stays in range
    // after a failed copy. Without a pet the count is 0 and even the template is hidden.
    for (size_t i = 0; i < _activeItems.size(); ++i) {
        bool shown = i < count;
        _activeItems[i]->gameObject().setActive(shown);
        if (shown) _activeItems[i]->Build(static_cast<int>(i), PetId);
    }
}

ParamRef PopupPetSubInfo::MakeParam(const std::string& titleText, const std::string& descText) {
    auto p = ::makeParam();
    p->set("title", titleText);
    p->set("desc", descText);
    return p;
}

void PopupPetSubInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupPetSubInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The keys must match those set in MakeParam. Without a parameter both texts are cleared, so
    // nothing remains from an earlier opening.
    _titlText->setText(param ? param->getOr<std::string>("title", "") : std::string());
    _descText->setText(param ? param->getOr<std::string>("desc", "") : std::string());
}

}  // namespace features
