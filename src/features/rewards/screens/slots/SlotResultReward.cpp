/*
 * Draws a reward, given as a target, an id and an amount, as an icon in a frame with an amount
 * text, and picks the screen a tap on it opens. The button slot and the reward list's slot each
 * hold a plain slot and hand the drawing to its BuildInfo, keeping their own copy of the three
 * values for the tap. A slot can be drawn repeatedly, so BuildInfo first clears what an earlier
 * reward may have left, then its switch turns on what the new target needs.
 */
#include "features/rewards/screens/slots/SlotResultReward.h"

#include "engine/render/Sprite.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/ObjSoul.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/skin/PopupShopSkinInfo.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIWidgets.h"

namespace features {

using foundation::ResultItem;
using foundation::ResultItemUtil;
using T = RewardTarget;

namespace {

/// The quality a seed's frame shows: its row's, and the first for a seed the tables do not know.
int seedQuality(int seedId) {
    auto row = FarmDataSet::GetSeedModel(seedId);
    return row ? row->quality : 1;
}
// The keys and value types set here must match what the OnActivate methods read back, so the
// amount has to go in as a BBNumber.
ParamRef rewardParam(RewardTarget target, int id, const BBNumber& amount) {
    auto p = makeParam();
    p->set("target", target);
    p->set("id", id);
    p->set("amount", amount);
    return p;
}

// An amount of 5 gives 5, while 0 or -5 gives big_amount.
BBNumber slotAmount(const ResultItem& line) { return line.amount < 1 ? line.big_amount : BBNumber(line.amount); }

// Only an exact 0 falls back to big_amount here, so -5 stays -5 where slotAmount would give
// big_amount.
BBNumber keptAmount(const ResultItem& line) { return line.amount == 0 ? line.big_amount : BBNumber(line.amount); }
}  // namespace

ParamRef SlotResultReward::makeParam(RewardTarget target, int id, const BBNumber& amount) {
    return rewardParam(target, id, amount);
}

void SlotResultReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    BuildInfo(param.get<RewardTarget>("target"), param.get<int>("id"), param.get<BBNumber>("amount"));
}

void SlotResultReward::showIcon(const foundation::SpriteKey& key) {
    // The lookup goes by the key's name alone; its atlas is not used here. An empty key skips the
    // lookup and ends as a hidden icon.
    engine::SpriteRef sprite = key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
    _iconImage->setSprite(sprite);
    // An image without a sprite would draw a white box, so a missing icon leaves only the frame and the amount.
    _iconImage->gameObject().setActive(sprite != nullptr);
}

void SlotResultReward::BuildInfo(RewardTarget target, int id, const BBNumber& amount) {
    // The frames are hidden by a zero scale and not by setActive, so a case that wants one must
    // set its scale back to 1.
    if (tBg) tBg->gameObject().setLocalScale({0, 0, 0});
    if (tBg_seep) tBg_seep->gameObject().setLocalScale({0, 0, 0});
    // The icon stays off until showIcon finds a sprite. The HeroSoul case never calls showIcon, so
    // there the soul object stands in for the icon.
    _iconImage->gameObject().setActive(false);
    _iconImage->gameObject().setLocalScale({1, 1, 1});
    if (_soul) _soul->setActive(false);
    _amountText->setText(ResultItemUtil::getAmountStr(target, amount, false));
    int look = 0;
    switch (target) {
        case T::HeroSoul:
            if (_soul && _objSoul) {
                _objSoul->onActive(ObjSoul::MakeParam(id));
                _soul->setActive(true);
                auto row = HeroDataSet::getHeroModel(id);
                // Looks count from 0: a base grade of 3 gives look 2, grade 1 gives look 0, and a
                // grade of 0 is held at 0 instead of becoming -1. An unknown hero also gets look
                // 0.
                look = row ? std::max(0, row->base_grade - 1) : 0;
            }
            break;
        case T::AbyssRune:
        case T::RuneQuery:
            showIcon(ResultItemUtil::getResultItemSprite(target, id));
            if (tBg) {
                tBg->gameObject().setLocalScale({1, 1, 1});
                tBg->setSprite(engine::Sprites::tryFind("rune_quality_bg"));
                auto rune = target == T::AbyssRune ? AbyssDungeonDataSet::GetRuneModel(id) : nullptr;
                // For RuneQuery the id itself is the quality index. For AbyssRune the index is
                // worked out from the rune's row, and a rune without a row gets 0.
                UIUtility::SetQualityColor(&*tBg, target == T::RuneQuery ? id
                                                  : rune                 ? UIUtility::GetRuneQualityIndex(rune->quality)
                                                                         : 0);
            }
            break;
        case T::FarmSeed:
            showIcon(ResultItemUtil::getResultItemSprite(target, id));
            if (tBg_seep) {
                tBg_seep->gameObject().setLocalScale({1, 1, 1});
                // A seed of quality 3 looks for "icon_crop_qualit_3"; an unknown seed gets the
                // frame ending in 1.
                tBg_seep->setSprite(engine::Sprites::tryFind("icon_crop_qualit_" + std::to_string(seedQuality(id))));
            }
            break;
        case T::CaptainSkinColor:
            showIcon(ResultItemUtil::getCaptainSkinColorIconSprite(id));
            _iconImage->gameObject().setLocalScale({1.25f, 1.25f, 1.25f});
            break;
        case T::IslMeteorStone: {
            auto key = ResultItemUtil::getResultItemSprite(target, id);
            // When the usual sprite is not found, the name is built from the id, so id 7 tries
            // "icon_resultitem_3505_7". An id below 1 keeps the first key, and showIcon then hides
            // the icon.
            if (!engine::Sprites::tryFind(key.name) && id >= 1)
                key = {AtlasName::RESULT_REWARD, "icon_resultitem_3505_" + std::to_string(id)};
            showIcon(key);
            break;
        }
        case T::Familiar:
            showIcon(FamiliarDataSet::getFamiliarCutIcon(id));
            break;
        default: {
            showIcon(ResultItemUtil::getResultItemSprite(target, id));
            bool large = target == T::CaptainSkin || target == T::Hero || target == T::HeroSkin;
            if (large) _iconImage->gameObject().setLocalScale({1.25f, 1.25f, 1.25f});
        }
    }
    // Set after the switch for every target, so a slot that last showed a soul with look 2 returns
    // to look 0 for any other kind.
    uITypeSetting->active(look);
}

void SlotResultReward::BuildKind(RewardTarget target, int id) {
    BuildInfo(target, id, BBNumber::Zero);
    // Must follow BuildInfo, which has just written the text for a zero amount.
    _amountText->setText("");
}

void SlotResultReward::BuildInfo(const ResultItem& line) { BuildInfo(line.target, line.reward_id, slotAmount(line)); }

void SlotResultReward::BuildInfo(RewardTarget target, int id, const BBNumber& have, const BBNumber& need) {
    BuildInfo(target, id, have);
    std::string haveText = ResultItemUtil::getAmountStr(target, have, false);
    std::string needText = ResultItemUtil::getAmountStr(target, need, false);
    // Replaces the single amount BuildInfo wrote. Amounts that read 3 and 5 give
    // "<color=#E70000>3</color>/5", with only the first part coloured; having exactly what is
    // needed counts as enough.
    _amountText->setText((have >= need ? "<color=#3D311F>" : "<color=#E70000>") + haveText + "</color>/" + needText);
}

// Sets the label's own colour, which BuildInfo does not reset, so it lasts on a slot drawn again
// until this is called with the other value.
void SlotResultReward::BuildLackCountTextColor(bool isLack) {
    _amountText->color = foundation::ZUtil::hexToColor(isLack ? "E70000" : "FBFF94");
}

// BuildInfo never writes the icon's colour, so a greyed icon stays grey through later draws until
// this is called with false.
void SlotResultReward::SetGray(bool isGray) {
    engine::Color c = isGray ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1);
    _iconImage->color = c;
    if (tBg) tBg->color = c;
    if (tBg_seep) tBg_seep->color = c;
}

// Swaps the icon alone; the frame, amount and look remain from the last draw.
void SlotResultReward::SetIconSprite(const std::string& atlas, const std::string& icon) { showIcon({atlas, icon}); }

// A fruit is shown with the icon of its seed. This does not go through BuildInfo, so it has to
// reset the frames, soul object, icon scale and look itself.
void SlotResultReward::BuildFarmWarehouseFruit(int fruitId, int quality, int count) {
    if (tBg) tBg->gameObject().setLocalScale({0, 0, 0});
    if (_soul) _soul->setActive(false);
    auto fruit = FarmDataSet::GetFruitModel(fruitId);
    // 0 stands for no seed, whether the fruit is unknown or its row names none; the icon is then
    // hidden.
    int seedId = fruit && fruit->seed_id > 0 ? fruit->seed_id : 0;
    // A given quality wins: 3 stays 3. With 0 the seed's own quality is used, and without a seed
    // it is 1.
    int q = quality >= 1 ? quality : seedId > 0 ? seedQuality(seedId) : 1;
    if (tBg_seep) {
        tBg_seep->gameObject().setLocalScale({1, 1, 1});
        tBg_seep->setSprite(engine::Sprites::tryFind("icon_crop_qualit_" + std::to_string(q)));
    }
    _iconImage->gameObject().setLocalScale({1, 1, 1});
    if (seedId == 0)
        _iconImage->gameObject().setActive(false);
    else
        showIcon(ResultItemUtil::getResultItemSprite(T::FarmSeed, seedId));
    uITypeSetting->active(0);
    _amountText->setText(ResultItemUtil::getAmountStr(T::FarmSeed, static_cast<int64_t>(count), false));
}

ParamRef SlotResultRewardBtn::makeParam(RewardTarget target, int id, const BBNumber& amount) {
    return rewardParam(target, id, amount);
}

// OnActivate and BuildInfo call this while isInit is false, so a slot filled before its creation
// still answers taps.
void SlotResultRewardBtn::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultRewardBtn::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    _target = param.get<RewardTarget>("target");
    _itemId = param.get<int>("id");
    _amount = param.get<BBNumber>("amount");
    // Replaced on every activation: without a callback in the parameters, an earlier one is
    // dropped and a tap leads to the information screen.
    _clickCb = param.getOr<RewardClick>("clickCb", nullptr);
    _rewardSlot->BuildInfo(_target, _itemId, _amount);
    bool isLocked = param.getOr<bool>("isLocked", false);
    bool isOwned = param.getOr<bool>("isOwned", false);
    std::string lockText = param.getOr<std::string>("lockText", "");
    // Only a lock stops taps; a reward already owned shows the lock views too but can still be
    // tapped.
    _thisBtn->interactable = !isLocked;
    // Without "isOwned" in the parameters the tint is left as it was; passing false clears it.
    if (param.has("isOwned")) SetGray(isOwned);
    SetLockUi(isLocked || isOwned, lockText);
}

// Leaves the click callback untouched, so one given at the last activation still answers taps, now
// with the new reward's values.
void SlotResultRewardBtn::BuildInfo(RewardTarget target, int id, const BBNumber& amount) {
    if (!isInit) OnCreate();
    _target = target;
    _itemId = id;
    _amount = amount;
    _rewardSlot->BuildInfo(target, id, amount);
}

// The kept amount becomes zero, and that is what a click callback receives after this.
void SlotResultRewardBtn::BuildKind(RewardTarget target, int id) {
    BuildInfo(target, id, BBNumber::Zero);
    BuildAmountStr("");
}

void SlotResultRewardBtn::BuildInfo(const ResultItem& line) {
    if (!isInit) OnCreate();
    _target = line.target;
    _itemId = line.reward_id;
    _amount = keptAmount(line);
    _rewardSlot->BuildInfo(line);
}

std::pair<UI::Type, ParamRef> SlotResultRewardBtn::InfoScreenOf(RewardTarget target, int id) {
    switch (target) {
        case T::RandomHeroCondition:
            return {UI::Type::ResultItemRateHero, PopupResultItemRateHero::MakeParam(target, id)};
        case T::RandomResource:
            return {UI::Type::ResultItemRateEnum, PopupResultItemRateEnum::MakeParam(target, id)};
        case T::RandomFamiliarCondition:
            return {UI::Type::ResultItemRateFamiliar, PopupResultItemRateFamiliar::MakeParam(target, id)};
        case T::RandomEquipmentCondition:
            return {UI::Type::ResultItemRateEquip, PopupResultItemRateEquipment::MakeParam(target, id)};
        case T::HeroSkin:
        case T::CaptainSkin:
            return {UI::Type::PopupShopSkinInfo, PopupShopSkinInfo::MakeParam(target, id)};
        case T::AbyssRune:
            // Both flags are read when this is called, so the parameters reflect which of the two
            // rune popups is open at that moment.
            return {UI::Type::PopupAbyssRuneInfo,
                    PopupAbyssRuneInfo::MakeParam(id, UIManager::isActive(UI::Type::PopupAbyssInlayRune), false,
                                                  UIManager::isActive(UI::Type::PopupAbyssRuneFuse))};
        case T::FarmSeed:
            return {UI::Type::PopupFarmCrop, PopupFarmCrop::MakeParam(id)};
        default:
            return {UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(target, id)};
    }
}

// A callback takes the tap over completely; no information screen opens after it.
void SlotResultRewardBtn::OnClickThisBtn() {
    if (_clickCb) {
        _clickCb(_target, _itemId, _amount);
        return;
    }
    auto [type, param] = InfoScreenOf(_target, _itemId);
    UIManager::show(type, param);
}

void SlotResultRewardBtn::SetLockUi(bool isLocked, const std::string& lockText) {
    if (_lockObj) _lockObj->setActive(isLocked);
    if (_lockText) {
        _lockText->gameObject().setActive(isLocked);
        // An empty text leaves the label's present wording in place, so a lock without its own
        // text shows whatever the label held.
        if (isLocked && !lockText.empty()) _lockText->setText(lockText);
    }
}

void SlotResultRewardBtn::SetRewardScale(float scale) {
    _rewardSlot->gameObject().setLocalScale({scale, scale, scale});
}

void SlotResultRewardBtn::SetTypeSetting(int index) {
    if (_uiTypeSetting) _uiTypeSetting->active(index);
}

void SlotResultRewardBtn::SetSelectedEffect(bool isSelected) {
    if (_selectedObj) _selectedObj->setActive(isSelected);
}

ParamRef SlotResultRewardAnim::makeParam(RewardTarget target, int id, const BBNumber& amount) {
    return rewardParam(target, id, amount);
}

void SlotResultRewardAnim::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultRewardAnim::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    _target = param.get<RewardTarget>("target");
    _itemId = param.get<int>("id");
    _amount = param.get<BBNumber>("amount");
    _rewardSlot->BuildInfo(_target, _itemId, _amount);
}

void SlotResultRewardAnim::BuildInfo(RewardTarget target, int id, const BBNumber& amount) {
    if (!isInit) OnCreate();
    _target = target;
    _itemId = id;
    _amount = amount;
    _rewardSlot->BuildInfo(target, id, amount);
    if (tFigure) {
        // Quality 2 looks for "icon_crop_qualit_b_2". Other kinds get no sprite, which also clears
        // the figure a seed left on a slot drawn again.
        engine::SpriteRef figure =
            target == T::FarmSeed
                ? engine::Sprites::tryFind("icon_crop_qualit_b_" + std::to_string(FarmDataSet::GetSeedQualityById(id)))
                : nullptr;
        tFigure->setSprite(figure);
        tFigure->gameObject().setActive(figure != nullptr);
    }
}

// The plain slot is handed the amount already chosen here, so a negative amount is drawn as it is
// instead of giving way to big_amount.
void SlotResultRewardAnim::BuildInfo(const ResultItem& line) {
    BuildInfo(line.target, line.reward_id, keptAmount(line));
}

// Does not use InfoScreenOf: apart from farm seeds, every target opens the general information
// popup, even a rune or a skin that has its own screen on the button slot.
void SlotResultRewardAnim::OnClickThisBtn() {
    if (_target == T::FarmSeed) {
        UIManager::show(UI::Type::PopupFarmCrop, PopupFarmCrop::MakeParam(_itemId));
        return;
    }
    UIManager::show(UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(_target, _itemId));
}

}  // namespace features
