/*
 * Fills three kinds of reward choice slot: a hero, souls or colour stones, and a familiar's souls.
 * A static maker packs one choice into a param, OnActivate unpacks it into the slot's fields, and
 * a Build method then draws from those fields. Makers and OnActivate share plain string keys, so a
 * key renamed on one side only makes the other side fall back to its default. A tap passes the
 * slot's idx and the id of the choice to the callback, and does nothing when there is no callback.
 */
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"

#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::ZUtil;

namespace {
/// A hero's own portrait, whatever skin the player dresses it in; a hero without one shows the common portrait.
void thumb(engine::Image& image, const Ref<HeroModel>& hero) {
    // A null hero and a hero without a portrait both end as a null sprite, so callers need no
    // check of their own.
    auto sprite = hero ? ResourceManager::getHeroThumbnail(hero->id, true) : nullptr;
    image.setSprite(sprite);
    // Set on each call, not only when the sprite is missing, so that a slot filled again after an
    // empty choice shows its image once more.
    image.setEnabled(sprite != nullptr);  // an empty image would draw a white box
}
}  // namespace

ParamRef SlotResultItemHeroSelect::MakeParam(const Ref<HeroModel>& hero, SelectClick clickCb) {
    auto p = makeParam();
    p->set("heroModel", hero);
    p->set("clickCb", std::move(clickCb));
    return p;
}

void SlotResultItemHeroSelect::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultItemHeroSelect::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // OnCreate adds the click handler, so it must not run on every activation: each extra run
    // would add another handler and one tap would report several times.
    if (!isInit) OnCreate();
    // Both values have null defaults, which overwrite what an earlier activation left in the slot.
    _heroModel = param.getOr<Ref<HeroModel>>("heroModel", nullptr);
    _clickCb = param.getOr<SelectClick>("clickCb", nullptr);
    BuildHeroInfo();
}

void SlotResultItemHeroSelect::BuildHeroInfo() {
    thumb(*_heroImage, _heroModel);
    auto attribute = _heroModel ? _heroModel->attribute : foundation::Attribute::NONE;
    // Without a hero the icons are hidden rather than cleared, and the sprite lookups below are
    // skipped because they need the hero's role and attribute.
    _attributeIconImage->gameObject().setActive(_heroModel != nullptr);
    _roleIconImage->gameObject().setActive(_heroModel != nullptr);
    if (_heroModel) {
        showSprite(*_attributeIconImage, foundation::CommonEnumUtil::getAttributeSprite(attribute).name);
        showSprite(*_roleIconImage, foundation::CommonEnumUtil::getRoleSprite(_heroModel->role).name);
    }
    if (_heroModel) _attributeType->active(static_cast<int>(attribute));
    _nameText->setText(_heroModel ? HeroDataSet::GetName(_heroModel->id) : "");
    // Ownership is looked up at build time, so the mark is as old as the last BuildHeroInfo call.
    _alreadyHaveObj->setActive(_heroModel && HeroDataSet::IsActiveHero(_heroModel->id));
}

void SlotResultItemHeroSelect::OnClickThisBtn() {
    if (_clickCb && _heroModel) _clickCb(idx, _heroModel->id);
}

ParamRef SlotResultItemSoulSelect::MakeParam(const Ref<HeroModel>& hero, int count, SelectClick clickCb) {
    auto p = makeParam();
    p->set("isColorStoneSelect", false);
    p->set("heroModel", hero);
    p->set("count", count);
    p->set("clickCb", std::move(clickCb));
    return p;
}

// Shares the count and callback keys with MakeParam; the isColorStoneSelect flag decides which id
// OnActivate reads and which Build method runs.
ParamRef SlotResultItemSoulSelect::MakeColorStoneParam(int stoneId, int count, SelectClick clickCb) {
    auto p = makeParam();
    p->set("isColorStoneSelect", true);
    p->set("colorstoneItemId", stoneId);
    p->set("count", count);
    p->set("clickCb", std::move(clickCb));
    return p;
}

void SlotResultItemSoulSelect::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultItemSoulSelect::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    _isColorStoneSelect = param.getOr<bool>("isColorStoneSelect", false);
    _count = param.getOr<int>("count", 0);
    _clickCb = param.getOr<SelectClick>("clickCb", nullptr);
    // Only the chosen form's field is refreshed. The other may still hold the value of an earlier
    // activation, so code that uses _heroModel or _colorstoneItemId has to test
    // _isColorStoneSelect first, as OnClickThisBtn does.
    if (_isColorStoneSelect) {
        _colorstoneItemId = param.getOr<int>("colorstoneItemId", 0);
        BuildColorStoneInfo();
    } else {
        _heroModel = param.getOr<Ref<HeroModel>>("heroModel", nullptr);
        BuildHeroInfo();
    }
}

// Switches the parts the two forms do not share. The optional views are tested because a layout
// may lack them; _gradeType2 stays on in both forms, since each of them sets its look.
void SlotResultItemSoulSelect::SetSoulSelectDisplay(bool soulMode) {
    _heroImage->gameObject().setActive(soulMode);
    Text_Name->gameObject().setActive(soulMode);
    if (_gradeType) _gradeType->gameObject().setActive(soulMode);
    if (_gradeType2) _gradeType2->gameObject().setActive(true);
    if (Icon_Enum) Icon_Enum->gameObject().setActive(!soulMode);
}

void SlotResultItemSoulSelect::BuildHeroInfo() {
    SetSoulSelectDisplay(true);
    thumb(*_heroImage, _heroModel);
    // Grades count from 1 and looks from 0: grade 3 gives look 2. A grade of 0 would give -1, so
    // it is held at 0, which is also the look without a hero.
    int look = _heroModel ? std::max(0, _heroModel->base_grade - 1) : 0;
    if (_gradeType) _gradeType->active(look);
    if (_gradeType2) _gradeType2->active(look);
    _countText->setText(ZUtil::commaNotation(_count));
    // The table's own name is the designers' working name; a player reads the hero's name from the texts.
    Text_Name->setText(_heroModel ? HeroDataSet::GetName(_heroModel->id) : "");
}

void SlotResultItemSoulSelect::BuildColorStoneInfo() {
    using foundation::ResultItemUtil;
    using T = foundation::ResultItemTarget;
    // Must come before the name is switched on: this call hides Text_Name along with the hero
    // parts, and the reverse order would leave the stone without a name.
    SetSoulSelectDisplay(false);
    Text_Name->gameObject().setActive(true);
    if (Icon_Enum)
        showSprite(*Icon_Enum, ResultItemUtil::getResultItemSprite(T::CaptainSkinColorStone, _colorstoneItemId).name);
    if (_gradeType2) _gradeType2->active(0);
    Text_Name->setText(ResultItemUtil::GetName(T::CaptainSkinColorStone, _colorstoneItemId));
    _countText->setText(ZUtil::commaNotation(_count));
}

void SlotResultItemSoulSelect::OnClickThisBtn() {
    if (!_clickCb) return;
    // A stone is reported by its item id and souls by their hero's id, so the receiver has to know
    // which form it asked for. Souls without a hero report nothing.
    if (_isColorStoneSelect)
        _clickCb(idx, _colorstoneItemId);
    else if (_heroModel)
        _clickCb(idx, _heroModel->id);
}

ParamRef SlotResultItemFamiliarSoulSelect::MakeParam(int familiarId, int count, SelectClick clickCb, bool selectable) {
    auto p = makeParam();
    p->set("familiarId", familiarId);
    p->set("count", count);
    // An empty callback is left out; OnActivate then reads the null default, and taps are ignored.
    if (clickCb) p->set("clickCb", std::move(clickCb));
    p->set("is_selectable", selectable);
    return p;
}

void SlotResultItemFamiliarSoulSelect::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultItemFamiliarSoulSelect::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    _familiarId = param.getOr<int>("familiarId", 0);
    _count = param.getOr<int>("count", 0);
    _clickCb = param.getOr<SelectClick>("clickCb", nullptr);
    // Selectable unless the param says otherwise, so a param built without this key still gives a
    // slot that can be tapped.
    _isSelectable = param.getOr<bool>("is_selectable", true);
    // MakeParam sets neither of the two exchange keys; a caller that wants the exchange look adds
    // them to the param itself.
    _isExchangeMode = param.getOr<bool>("familiar_exchange_mode", false);
    _thisBtn->interactable = _isSelectable;
    // The mask is the inverse of _isSelectable and is set on every activation, so a reused slot
    // does not stay grey.
    SetFamiliarExchangeGrayMask(!_isSelectable);
    SetFamiliarExchangeHighlight(param.getOr<bool>("familiar_exchange_selected", false));
    BuildFamiliarSoul();
}

void SlotResultItemFamiliarSoulSelect::BuildFamiliarSoul() {
    using foundation::ResultItemUtil;
    showSprite(*_familiarSoulImage, FamiliarDataSet::getSoulIcon(_familiarId).name);
    _countText->setText(
        ResultItemUtil::getAmountStr(foundation::ResultItemTarget::FamiliarSoul, static_cast<int64_t>(_count), false));
    // Only the exchange names its familiars; elsewhere the name stays as the layout has it.
    if (!_isExchangeMode || !_nameObj) return;
    // An empty name leaves the label's present text alone, while the name object is shown either
    // way.
    if (auto name = FamiliarDataSet::getFamiliarName(_familiarId); _nameText && !name.empty()) _nameText->setText(name);
    _nameObj->setActive(true);
}

void SlotResultItemFamiliarSoulSelect::OnClickThisBtn() {
    // Tests _isSelectable again, so a direct call on a greyed slot reports nothing even though the
    // button's own state is not consulted.
    if (_isSelectable && _clickCb) _clickCb(idx, _familiarId);
}

void SlotResultItemFamiliarSoulSelect::SetFamiliarExchangeGrayMask(bool shown) {
    if (_familiarExchangeGrayMask) _familiarExchangeGrayMask->setActive(shown);
}

void SlotResultItemFamiliarSoulSelect::SetFamiliarExchangeHighlight(bool shown) {
    if (_familiarExchangeHighlightObj) _familiarExchangeHighlightObj->setActive(shown);
}

}  // namespace features
