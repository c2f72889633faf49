/*
 * Drives the alchemy page: the player picks a tier and then offers, or in the special state a
 * count, and the page prices that against the element stock, sends the creation and plays the
 * reveal. The selection, count and tier are the shared state, and the Build methods redraw from
 * them after each change. BuildNeeds has to run before BuildCreateBtn, because the button compares
 * the needs it gathered with the stock. A finished creation hands control to the result panel,
 * whose confirm button publishes AlchemyDirectFinish to give it back to the page.
 */
#include "features/gear/screens/PageAlchemy.h"

#include "features/contents/dungeons/screens/PageFlyIsland.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/Sprite.h"
#include "features/gear/logic/AlchemyLogic.h"
#include "features/gear/screens/AlchemyPopups.h"
#include "features/gear/screens/PopupEquipInfo.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/ResultClip.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {
// The arrays of views in onCreate, BuildStocks and BuildNeeds follow this order and are read with
// the same index. Reordering one of them alone would put an amount under the wrong element.
constexpr Attribute kElements[] = {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind};

// Gives zero while the player's resources are not loaded or when the attribute maps to no
// resource, so a need above zero then counts as lacking.
BBNumber stock(Attribute a) {
    auto res = PlayerDataSet::playerResource();
    int target = CommonEnumUtil::attributeToTarget(a);
    return res && target >= 0 ? res->GetResource(static_cast<ResultItemTarget>(target)) : BBNumber::Zero;
}

// Hides the node when there is no sprite, so a reused slot does not keep the picture of what it
// showed before.
void showSprite(engine::Image& image, engine::SpriteRef sprite) {
    image.setSprite(sprite);
    image.gameObject().setActive(sprite != nullptr);
}

// An empty key skips the lookup and hides the image like a sprite that is not found.
void showKeySprite(engine::Image& image, const foundation::SpriteKey& key) {
    showSprite(image, key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
}
}  // namespace

// ---- offer slot ----

void SlotAlchemyEquip::OnCreate(int slotNumber, TapCb tap) {
    // The slot's index in the list, handed back on a tap; the page uses it as the key of its
    // selection.
    _slotNumber = slotNumber;
    _tap = std::move(tap);
    _slotEquip->OnCreate();
    // The handlers are added once and read _offer and _tier at the time of the tap, so they follow
    // whatever Show stored last. An offer already used gives a toast and never reaches the page.
    _thisBtn->onClick().add(*this, [this] {
        if (_offer.count > 0) {
            UIManager::playToast(Locale::get("SERVER_lack_count"));
            return;
        }
        if (_tap) _tap(_offer, _slotNumber);
    });
    _infoBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::AlchemyEquipInfo, PopupAlchemyEquipInfo::MakeParam(_offer.heroId, _tier));
    });
}

// Stores the offer and tier for the button handlers before it draws. Selection is not kept here:
// the page passes it in on each redraw.
void SlotAlchemyEquip::Show(const PlayerAlchemy::HeroData& offer, int tier, bool selected) {
    _offer = offer;
    _tier = tier;
    gameObject().setActive(true);
    showSprite(*_heroImage, ResourceManager::getHeroThumbnail(offer.heroId, true));
    _nameText->setText(HeroDataSet::GetName(offer.heroId));
    showKeySprite(*_tierImage, EquipmentDataSet::GetTierIcon(tier));
    auto row = HeroDataSet::getHeroModel(offer.heroId);
    // A hero without a row falls back to NONE, so the slot still draws.
    showKeySprite(*_attributeImage, CommonEnumUtil::getAttributeSprite(row ? row->attribute : Attribute::NONE));
    // The offered piece is found by hero and part; with no such piece the id is 0, and the icon
    // and the ownership marks are then asked for id 0.
    auto model = EquipmentDataSet::GetModel(offer.heroId, offer.equipPart);
    int id = model ? model->id : 0;
    _slotEquip->Show(EquipmentData(id, tier, EquipRarity::Advanced), false);
    // Index r pairs a look with kEquipRarities[r], so that list must not grow past these four
    // looks. If the player owns only the pieces of the first and third rarity, the looks become 1,
    // 0, 1, 0.
    UITypeSetting* looks[] = {_rarity0Type.get(), _rarity1Type.get(), _rarity2Type.get(), _rarity3Type.get()};
    for (size_t r = 0; r < kEquipRarities.size(); ++r)
        looks[r]->active(EquipmentDataSet::IsOwn(EquipmentData(id, tier, kEquipRarities[r])) ? 1 : 0);
    _usedType->active(offer.count > 0 ? 1 : 0);
    _thisBtn->EnableSettingActive(selected);
    _selectObj->setActive(selected);
}

void SlotAlchemySpecialHero::OnCreate(int slotNumber) {
    _slotNumber = slotNumber;
    _infoBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::AlchemyEquipInfo, PopupAlchemyEquipInfo::MakeParam(_heroId, _tier));
    });
}

// The info button reads the hero and tier stored here, so it opens the details of the hero shown
// last.
void SlotAlchemySpecialHero::Show(int heroId, int tier) {
    _heroId = heroId;
    _tier = tier;
    gameObject().setActive(true);
    showSprite(*_heroImage, ResourceManager::getHeroThumbnail(heroId, true));
}

// ---- result slot and presentation ----

void SlotAlchemyEquipList::onCreate() {
    _slotEquip->OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClick(); });
}

// A null view is stored too, which makes OnClick ignore taps, but the previous drawing stays as it
// was.
void SlotAlchemyEquipList::onActivate(const Ref<EquipmentView>& view) {
    _view = view;
    if (!view) return;
    _slotEquip->Show(EquipmentData(view->equipment_id, view->tier, view->rarity), view->is_new);
    auto model = view->getModel();
    showSprite(*_heroImage, model ? ResourceManager::getHeroThumbnail(model->hero_id, true) : nullptr);
    showKeySprite(*_tierImage, EquipmentDataSet::GetTierIcon(view->tier));
    // A new piece springs up; one the player had turns over into the crest orbs given instead.
    foundation::ResultClip::Play(*_anim, view->is_new);
    _orbText->setText(
        view->is_new ? "" : ResultItemUtil::getAmountStr(ResultItemTarget::EquipmentOrb, int64_t{view->orb}, false));
    // Only the effect of the piece's rarity shows, and none for a rarity past the effects.
    int r = static_cast<int>(view->rarity), i = 0;
    // The effects count from 0, like the rarity: rarity 2 turns on the third effect and turns the
    // others off.
    for (auto* fx : _rarityEffectObjList.all()) fx->setActive(i++ == r);
}

// A piece that was turned into orbs does not open; a new one opens the details rebuilt from its
// id, tier and rarity.
void SlotAlchemyEquipList::OnClick() {
    if (!_view || !_view->is_new) return;
    UIManager::show(UI::Type::EquipInfo,
                    PopupEquipInfo::MakeParam(EquipmentData(_view->equipment_id, _view->tier, _view->rarity)));
}

void UIAlchemyResult::OnCreate() {
    // The slots are gathered from the direct children in layout order, so the results fill them in
    // the order the layout holds them. Children without the slot component are skipped.
    _creationSlotList.clear();
    for (auto& child : _creationSequentialPlay->gameObject().children())
        if (auto* slot = child->getComponent<SlotAlchemyEquipList>()) _creationSlotList.push_back(slot);
    for (auto* slot : _creationSlotList) slot->onCreate();
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    // The layout brings the confirm button back once the last piece is revealed.
    _creationSequentialPlay->addFinishCb([this] { _confirmBtn->gameObject().setActive(true); });
    gameObject().setActive(false);
}

// Fills and starts the reveal. With no results it returns false before it touches the panel, and
// AfterCreation relies on that to keep the page out of its presenting state.
bool UIAlchemyResult::BuildCreationOne() {
    auto& list = AlchemyDataSet::AlchemyResultList();
    if (!list || list->empty()) {
        Log::e("[UIAlchmyResult] equipmentView is null");
        return false;
    }
    gameObject().setActive(true);
    // All slots are hidden first, so that a short result leaves no slot from a longer one before
    // it visible.
    for (auto* slot : _creationSlotList) slot->gameObject().setActive(false);
    size_t i = 0;
    for (auto* slot : _creationSlotList) {
        if (i >= list->size()) break;
        slot->onActivate((*list)[i++]);
        slot->gameObject().setActive(true);
    }
    // Hidden until the finish callback set in OnCreate shows it again, so the player cannot
    // confirm halfway through the reveal.
    _confirmBtn->gameObject().setActive(false);
    int lastTier = list->back()->tier;
    // Tiers count from 1, so e is raised before the comparison: a last piece of tier 3 lights the
    // third effect. The tier of the last result stands for the whole batch.
    int e = 0;
    for (auto* fx : _effectObjList.all()) fx->setActive(++e == lastTier);
    // Plays no more steps than there are slots: 12 results on 10 slots play 10, and 4 results play
    // 4.
    _creationSequentialPlay->play(static_cast<int>(std::min(list->size(), _creationSlotList.size())));
    goAlchemy = 1;
    return true;
}

// Closes the panel first and then publishes AlchemyDirectFinish, on which the page clears
// _isDirecting and accepts back and create again.
void UIAlchemyResult::OnConfirm() {
    goAlchemy = 0;
    skip = false;
    gameObject().setActive(false);
    MM::pub(MMKey::AlchemyDirectFinish);
}

// ---- page ----

ParamRef PageAlchemy::makeParam(bool isSpecial) {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    auto p = ::makeParam();
    p->set("is_special", isSpecial);
    return p;
}

// Numbers outside 2 to 4 fall to the first toggle, so callers that hold a tier of unknown range
// check for 1 to 4 before they ask.
engine::Toggle& PageAlchemy::tierToggle(int tier) {
    switch (tier) {
        case 2:
            return *_tier2Toggle;
        case 3:
            return *_tier3Toggle;
        case 4:
            return *_tier4Toggle;
        default:
            return *_tier1Toggle;
    }
}

void PageAlchemy::onCreate() {
    UIBase::onCreate();
    UIObjEnum* enums[] = {_fireEnum.get(), _waterEnum.get(), _earthEnum.get(), _windEnum.get()};
    for (int i = 0; i < 4; ++i)
        enums[i]->OnCreate(static_cast<ResultItemTarget>(CommonEnumUtil::attributeToTarget(kElements[i])), false);
    _uiAlchemyResult->OnCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _refreshBtn->onClick.add(*this, [this] { OnClickRefresh(); });
    _createBtn->onClick().add(*this, [this] { OnClickCreate(); });
    _rateBtn->onClick.add(*this, [] { UIManager::show(UI::Type::AlchemyRate); });
    _worldmapBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::FlyIslandChoice, PopupWorldmapChoiceFlyIsland::MakeParam(true)); });
    _selectAllBtn->onClick.add(*this, [this] { OnClickSelectAll(); });
    // Captures t by value, so each toggle reports its own tier after the loop has ended.
    for (int t = 1; t <= 4; ++t) tierToggle(t).onValueChanged.add(*this, [this, t](bool on) { OnToggleTier(t, on); });
    int n = 0;
    for (auto* slot : _equipSlotList.all())
        slot->OnCreate(n++, [this](const PlayerAlchemy::HeroData& offer, int slotNo) { OnTapOffer(offer, slotNo); });
    n = 0;
    for (auto* slot : _specialHeroSlotList.all()) slot->OnCreate(n++);
    _refreshTimer.setTickCallback([this] { RefreshTick(); });
    // When the recharge time runs out, the page's data is requested again and BuildRefresh redraws
    // from it, which starts the next countdown if the free refreshes are still below their
    // maximum.
    _refreshTimer.setCompleteCallback([this] {
        AlchemyLogic::Page([this] {
            BuildRefresh();
            MM::pub(MMKey::AlchemyRefreshTick);
        });
    });
    _maxCount = AlchemyDataSet::ConstModel()->hero_count;
    // The cast drops the fraction, so 3.9 counts as 3. SetCount then writes the whole number back
    // to the slider.
    _countSlider->onValueChanged.add(*this, [this](float v) { SetCount(static_cast<int>(v)); });
    _countDownBtn->onClick.add(*this, [this] {
        // The checks here and in the up button skip the redraw at the ends of the range, where
        // SetCount would only clamp back to the same count.
        if (_currentCount > 0) SetCount(_currentCount - 1);
    });
    _countUpBtn->onClick.add(*this, [this] {
        if (_currentCount < _maxCount) SetCount(_currentCount + 1);
    });
    _specialPrevBtn->onClick.add(*this, [this] { MoveSpecial(-1); });
    _specialNextBtn->onClick.add(*this, [this] { MoveSpecial(1); });
    _fireCostBtn->onClick.add(*this, [this] { OnClickElementCost(Attribute::Fire); });
    _waterCostBtn->onClick.add(*this, [this] { OnClickElementCost(Attribute::Water); });
    _earthCostBtn->onClick.add(*this, [this] { OnClickElementCost(Attribute::Earth); });
    _windCostBtn->onClick.add(*this, [this] { OnClickElementCost(Attribute::Wind); });
}

// Opens the confirm popup for the selected offers of one element. With two Fire offers and one
// Water offer selected, the Fire button passes a count of 2 and the Water button a count of 1.
void PageAlchemy::OnClickElementCost(Attribute attribute) {
    if (_alchemyState != AlchemyState::Normal) return;
    // The selected offers of that element all cost the same at this tier, so one of them prices them all.
    auto util = std::make_shared<AlchemyUtil>();
    int count = 0;
    for (auto& [slot, offer] : curHeroDataDic) {
        auto row = HeroDataSet::getHeroModel(offer.heroId);
        if (!row || row->attribute != attribute) continue;
        // Prices with a calculator of its own, so the page's _alchemyUtil keeps its hero and tier
        // while the popup holds this one.
        if (count++ == 0) util->Calculate(offer.heroId, _currentTier);
    }
    if (count == 0) {
        UIManager::playToast(Locale::get("ALCHEMY.NOT_SELECTED"));
        return;
    }
    UIManager::show(UI::Type::AlchemyConfirm, PopupAlchemyConfirm::makeParam(attribute, _currentTier, util, count));
}

// Starts from an empty selection on each opening, then draws the whole page. The tier and the
// event must be settled before the Build calls, which read both.
void PageAlchemy::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    curHeroDataDic.clear();
    _currentCount = 0;
    // Silent, so the reset does not run SetCount and redraw the page before its state is chosen.
    _countSlider->setValueSilently(0);
    _maxCount = AlchemyDataSet::ConstModel()->hero_count;
    _alchemyState = param && param->getOr<bool>("is_special", false) ? AlchemyState::Special : AlchemyState::Normal;
    // The special state opens on the newest event; MoveSpecial steps to the others.
    _currentSpecialId = AlchemyDataSet::AlchemySpecialLastId();
    ChooseTier();
    // Gives the calculator its tier with no hero yet; BuildNeeds then only changes the hero for
    // each selected offer.
    _alchemyUtil.Calculate(0, _currentTier);
    BuildInfo();
    BuildStocks();
    BuildNeeds();
    BuildOffers();
    BuildRefresh();
    BuildCreateBtn();
    BuildRefreshBtn();
    // Both subscriptions are taken back in onDeactivate; without that pairing a closed page would
    // still react, or react twice after it is opened again.
    MM::sub(MMKey::AlchemyRefreshHero, this, &PageAlchemy::AfterRefresh);
    MM::sub(MMKey::AlchemyDirectFinish, this, &PageAlchemy::OnDirectFinish);
}

void PageAlchemy::AfterActivate() {
    UIBase::AfterActivate();
    // ChooseTier sets the tier without moving the toggles, so the matching one is brought in line
    // here unless it is already on.
    if (_currentTier >= 1 && _currentTier <= 4 && !tierToggle(_currentTier).isOn())
        tierToggle(_currentTier).setOn(true);
    _dimObj->setActive(false);
}

void PageAlchemy::onDeactivate() {
    MM::unsub(MMKey::AlchemyRefreshHero, this, &PageAlchemy::AfterRefresh);
    MM::unsub(MMKey::AlchemyDirectFinish, this, &PageAlchemy::OnDirectFinish);
    // Stops the countdown, so a closed page does not go on ticking or ask for its data when the
    // time ends.
    _refreshTimer.tickOff();
    UIBase::onDeactivate();
}

// Ignored while the reveal plays; leaving is possible again once the result panel is confirmed.
void PageAlchemy::onBack() {
    if (_isDirecting) return;
    UIBase::onBack();
}

// Picks the highest open tier by walking down from max_tier and stops at 1 without testing it.
// With max_tier 4 and tiers 3 and 4 closed it goes 4, 3, 2 and settles on 2.
void PageAlchemy::ChooseTier() {
    int tier = AlchemyDataSet::ConstModel()->max_tier;
    while (tier >= 2 && !AlchemyDataSet::IsTierOpen(tier)) --tier;
    tier = std::max(tier, 1);
    // Look 1 marks the tiers above the chosen one: for tier 2 the third and fourth get it, while
    // the first and second get look 0.
    _tier1TypeSetting->active(0);
    _tier2TypeSetting->active(tier < 2 ? 1 : 0);
    _tier3TypeSetting->active(tier < 3 ? 1 : 0);
    _tier4TypeSetting->active(tier < 4 ? 1 : 0);
    // An unchanged tier skips the redraw here, since onActivate draws everything afterwards in
    // either case.
    if (tier != _currentTier) ChangeTier(tier);
}

void PageAlchemy::PlayTierToast(int tier) {
    UIManager::playToast(Locale::getValue("ALCHEMY.TIER_OPEN_GUIDE",
                                          ZUtil::commaNotation(AlchemyDataSet::ConstModel()->openFloor(tier))));
}

// A closed tier gives a toast and changes nothing. An open one drops the selection, because its
// keys are positions in the old tier's offer list and would point at other offers in the new one.
void PageAlchemy::ChangeTier(int tier) {
    if (!AlchemyDataSet::IsTierOpen(tier)) {
        PlayTierToast(tier);
        return;
    }
    curHeroDataDic.clear();
    _currentTier = tier;
    _alchemyUtil.ChangeTier(tier);
    BuildNeeds();
    BuildOffers();
    BuildCreateBtn();
}

void PageAlchemy::OnToggleTier(int tier, bool on) {
    // The toggle that goes off reports as well; only the one turned on decides the tier.
    if (!on) return;
    // An open tier is always changed to, the current one too: when a closed tier's toggle hands the choice back,
    // the current tier starts over with an empty selection.
    if (AlchemyDataSet::IsTierOpen(tier)) {
        ChangeTier(tier);
        return;
    }
    PlayTierToast(tier);
    // The tapped toggle is on although its tier is closed, so the choice goes back to the current
    // tier's toggle.
    if (_currentTier >= 1 && _currentTier <= 4 && !tierToggle(_currentTier).isOn())
        tierToggle(_currentTier).setOn(true);
}

void PageAlchemy::BuildInfo() {
    bool special = _alchemyState == AlchemyState::Special;
    _alchemyTypeSetting->active(special ? 1 : 0);
    if (special) {
        _titleText->setText(Locale::get("ALCHEMY.PAGE_SPECIAL_TITLE"));
        _switchText->setText(Locale::get("ALCHEMY.PAGE_NORMAL"));
        auto row = AlchemyDataSet::GetSpecialModel(_currentSpecialId);
        showSprite(
            *_specialImage,
            row ? ResourceManager::getSpriteFromAtlas(foundation::AtlasName::BASE_POINT, row->img_key) : nullptr);
        _specialTitleText->setText(Locale::get(fmt::format("ALCHEMY.SPECIAL_TITLE_{}", _currentSpecialId)));
        // Event ids double as page numbers, running from 1 to the last id: event 2 of 5 reads
        // "2/5".
        _specialPageText->setText(fmt::format("{}/{}", _currentSpecialId, AlchemyDataSet::AlchemySpecialLastId()));
        _countText->setText(ZUtil::commaNotation(_currentCount) + " / " + ZUtil::commaNotation(_maxCount));
    } else {
        _titleText->setText(Locale::get("ALCHEMY.PAGE_NORMAL_TITLE"));
        _switchText->setText(Locale::get("ALCHEMY.PAGE_SPECIAL"));
    }
}

void PageAlchemy::BuildStocks() {
    UIObjEnum* enums[] = {_fireEnum.get(), _waterEnum.get(), _earthEnum.get(), _windEnum.get()};
    for (int i = 0; i < 4; ++i) enums[i]->BuildValue(stock(kElements[i]));
}

// Totals the cost per element and marks each element as not needed, needed or lacking. The totals
// stay in needResourceDic for BuildCreateBtn.
void PageAlchemy::BuildNeeds() {
    engine::Label* texts[] = {_fireNeedText.get(), _waterNeedText.get(), _earthNeedText.get(), _windNeedText.get()};
    UITypeSetting* needs[] = {_fireNeedType.get(), _waterNeedType.get(), _earthNeedType.get(), _windNeedType.get()};
    UITypeSetting* lacks[] = {_fireLackType.get(), _waterLackType.get(), _earthLackType.get(), _windLackType.get()};
    auto showEmpty = [&] {
        for (int i = 0; i < 4; ++i) {
            needs[i]->active(1);
            lacks[i]->active(0);
        }
    };
    // Cleared before the early returns, so an empty selection leaves no old costs for the create
    // button to compare.
    needResourceDic.clear();
    if (_alchemyState == AlchemyState::Normal) {
        if (curHeroDataDic.empty()) return showEmpty();
        for (auto& [slot, offer] : curHeroDataDic) {
            _alchemyUtil.ChangeHero(offer.heroId);
            Attribute a = _alchemyUtil.selectedAttribute();
            // One offer costs its hero's own element and the three related to it. The amounts add
            // up over the selection: two offers that need 30 and 20 of Fire make 50.
            for (Attribute e :
                 {a, CommonEnumUtil::getSuperior(a), CommonEnumUtil::getEqual(a), CommonEnumUtil::getInferior(a)}) {
                if (e == Attribute::NONE) continue;
                needResourceDic[e] = needResourceDic[e] + BBNumber(_alchemyUtil.GetResource(e));
            }
        }
    } else {
        auto row = AlchemyDataSet::GetSpecialTierModel(_currentSpecialId, _currentTier);
        if (!row || _currentCount < 1) return showEmpty();
        // The price of one creation times the count: a cost of 20 at a count of 3 needs 60.
        for (auto e : kElements) needResourceDic.set(e, BBNumber(_currentCount * row->costOf(e)));
    }
    for (int i = 0; i < 4; ++i) {
        BBNumber amount = needResourceDic.get(kElements[i], BBNumber::Zero);
        texts[i]->setText(amount.toSimpleString(0, 2));
        needs[i]->active(amount <= BBNumber::Zero ? 1 : 0);
        // Having the exact amount is enough: a need of 50 with a stock of 50 is not lacking, while
        // a need of 51 is.
        lacks[i]->active(amount > stock(kElements[i]) ? 1 : 0);
    }
}

// Shows the slots of the current state and hides those of the other. In the normal state the
// position of an offer is both its slot and its key in the selection.
void PageAlchemy::BuildOffers() {
    if (_alchemyState == AlchemyState::Normal) {
        for (auto* slot : _specialHeroSlotList.all()) slot->gameObject().setActive(false);
        auto* offers =
            AlchemyDataSet::playerAlchemy() ? AlchemyDataSet::playerAlchemy()->HeroDataList(_currentTier) : nullptr;
        if (!offers) {
            Log::i(fmt::format("ERROR HERODATA : {}", _currentTier));
            // With no offers for the tier, all slots are hidden rather than left showing the
            // previous tier.
            for (auto* slot : _equipSlotList.all()) slot->gameObject().setActive(false);
            return;
        }
        size_t i = 0;
        for (auto* slot : _equipSlotList.all()) {
            if (i < offers->size()) {
                bool selected = curHeroDataDic.contains(static_cast<int>(i));
                slot->Show((*offers)[i], _currentTier, selected);
            } else {
                slot->gameObject().setActive(false);
            }
            ++i;
        }
        return;
    }
    for (auto* slot : _equipSlotList.all()) slot->gameObject().setActive(false);
    for (auto* slot : _specialHeroSlotList.all()) slot->gameObject().setActive(false);
    auto* pool = AlchemyDataSet::getSpecialHeroPoolList(_currentSpecialId);
    if (!pool) return;
    // Counts the slots filled, not the ids read, so an unknown hero leaves no gap: if the second
    // of three is unknown, the first and third take slots 0 and 1. Filling stops at eight or at
    // the end of the slot list.
    size_t filled = 0;
    for (int heroId : *pool) {
        if (filled >= _specialHeroSlotList.size() || filled >= 8) break;
        if (!HeroDataSet::getHeroModel(heroId)) continue;
        _specialHeroSlotList[static_cast<long long>(filled++)].Show(heroId, _currentTier);
    }
}

// The button takes its enabled look when something is chosen and no element falls short. It reads
// the totals of the last BuildNeeds, so that must have run for the current selection.
void PageAlchemy::BuildCreateBtn() {
    bool any = _alchemyState == AlchemyState::Normal ? !curHeroDataDic.empty() : _currentCount > 0;
    bool enough = true;
    for (auto e : kElements)
        if (needResourceDic.get(e, BBNumber::Zero) > stock(e)) enough = false;
    _createBtn->EnableSettingActive(any && enough);
    // The state is chosen by the page's parameter alone.
    _switchBtn->gameObject().setActive(false);
    // The event arrows follow the events alone; the normal state hides them with the whole event panel.
    int last = AlchemyDataSet::AlchemySpecialLastId();
    // With a single event both arrows are hidden; otherwise each disappears at its own end of the
    // range.
    _specialPrevBtn->gameObject().setActive(last != 1 && _currentSpecialId != 1);
    _specialNextBtn->gameObject().setActive(last != 1 && _currentSpecialId != last);
}

// Below the maximum the countdown to the next free refresh runs: 2 of 5 left reads "2/5". At 0 the
// text turns into the price of one cube, red if the player has none. At the maximum the timer
// stops and shows zero time.
void PageAlchemy::BuildRefresh() {
    auto record = AlchemyDataSet::playerAlchemy();
    if (!record) return;
    int r = record->RemainFreeRefreshCount(), m = record->MaxFreeRefreshCount();
    auto res = PlayerDataSet::playerResource();
    bool hasCube = res && res->cube > 0;
    // Reset on each call, since an earlier one may have left the text red.
    _refreshCountText->color = engine::Color(1, 1, 1, 1);
    if (r < m) {
        if (r < 1) {
            _refreshCountText->setText(ResultItemUtil::getAmountStr(ResultItemTarget::Cube, int64_t{1}, true));
            if (!hasCube) _refreshCountText->color = engine::Color(1, 0, 0, 1);
        } else {
            _refreshCountText->setText(ZUtil::commaNotation(r) + "/" + ZUtil::commaNotation(m));
        }
        _refreshTimer.setTime(record->free_refresh_at + AlchemyDataSet::ConstModel()->refresh_tick);
        // Writes the time at once, so the label does not wait for the timer's first tick.
        RefreshTick();
    } else {
        _refreshCountText->setText(ZUtil::commaNotation(r) + "/" + ZUtil::commaNotation(m));
        _refreshTimer.tickOff();
        _refreshTimeText->setText(Locale::getValue("ENGINE.METAL_CHARGE_TIME_LEFT", std::string("00:00:00")));
    }
}

void PageAlchemy::RefreshTick() {
    auto record = AlchemyDataSet::playerAlchemy();
    if (!record) return;
    // The text counts to one second past the end of the timer: with free_refresh_at 1000 and
    // refresh_tick 600 the timer ends at 1600 and the label counts down to 1601.
    int64_t end = record->free_refresh_at + AlchemyDataSet::ConstModel()->refresh_tick;
    _refreshTimeText->setText(
        Locale::getValue("ENGINE.METAL_CHARGE_TIME_LEFT",
                         foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, end + 1)));
}

void PageAlchemy::BuildRefreshBtn() {
    _refreshBtn->gameObject().setActive(_alchemyState == AlchemyState::Normal &&
                                        MissionDataSet::IsGuidePassed(MissionObjective::EquipmentEquipCount));
}

// A second tap on the same slot takes the offer out again. The selection changes before the Build
// calls, because they draw and price from it.
void PageAlchemy::OnTapOffer(const PlayerAlchemy::HeroData& offer, int slot) {
    if (curHeroDataDic.contains(slot))
        curHeroDataDic.erase(slot);
    else
        curHeroDataDic.set(slot, offer);
    BuildOffers();
    BuildNeeds();
    BuildCreateBtn();
}

void PageAlchemy::OnClickSelectAll() {
    auto* offers =
        AlchemyDataSet::playerAlchemy() ? AlchemyDataSet::playerAlchemy()->HeroDataList(_currentTier) : nullptr;
    if (!offers) {
        Log::i(fmt::format("ERROR HERODATA : {}", _currentTier));
        return;
    }
    // Replaces the selection instead of adding to it and leaves out used offers, which a tap would
    // refuse as well: counts of 0, 1 and 0 select positions 0 and 2.
    curHeroDataDic.clear();
    for (size_t i = 0; i < offers->size(); ++i)
        if ((*offers)[i].count < 1) curHeroDataDic.set(static_cast<int>(i), (*offers)[i]);
    BuildOffers();
    BuildNeeds();
    BuildCreateBtn();
}

// Does nothing during a reveal, so a second creation cannot start on top of it. A special count of
// 0 and an empty selection both end in the same toast.
void PageAlchemy::OnClickCreate() {
    if (_isDirecting) return;
    if (!AlchemyDataSet::IsTierOpen(_currentTier)) {
        PlayTierToast(_currentTier);
        return;
    }
    if (_alchemyState == AlchemyState::Special && _currentCount > 0) {
        AlchemyLogic::CreationSpecialMulti(_currentSpecialId, _currentTier, _currentCount, [this] { AfterCreation(); });
    } else if (_alchemyState == AlchemyState::Normal && !curHeroDataDic.empty()) {
        auto manager = MissionDataSet::playerMissionManager();
        // True while the player's current guide mission is the alchemy one; the creation request
        // carries it along.
        bool tutorial =
            manager && manager->guide_id == MissionDataSet::GetGuideModelIdx(MissionObjective::DudidedozAlchemy);
        AlchemyLogic::CreationMulti(selection(), _currentTier, [this] { AfterCreation(); }, tutorial);
    } else {
        UIManager::playToast(Locale::get("ALCHEMY.NOT_SELECTED"));
    }
}

bool PageAlchemy::isLate() const {
    return foundation::ServerLoadingLateResponsePolicy::Shared().ShouldSkipCustomResultPresentation();
}

// A late answer to a closed page is dropped. A late answer to an open page still redraws the
// stock, offers and button, but starts no reveal, sound or AlchemyFinish message.
void PageAlchemy::AfterCreation() {
    bool late = isLate();
    if (late && !isActive) return;
    curHeroDataDic.clear();
    BuildNeeds();
    BuildStocks();
    BuildOffers();
    BuildCreateBtn();
    if (late) return;
    // The page counts as presenting only once the panel has really started; an empty result leaves it usable.
    if (!_uiAlchemyResult->BuildCreationOne()) return;
    _isDirecting = true;
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_alchemy_create");
    MM::pub(MMKey::AlchemyFinish);
}

void PageAlchemy::OnDirectFinish() { _isDirecting = false; }

void PageAlchemy::OnClickRefresh() {
    if (NoEmptySlotPromptSave::ShouldSkipPrompt(PopupCommonTodayNoPromptKind::AlchemyRefresh))
        AlchemyLogic::RefreshHero(_currentTier, [this] { AfterRefresh(); });
    else
        UIManager::show(UI::Type::AlchemyRefresh, PopupAlchemyRefresh::MakeParam(_currentTier));
}

// Runs as the callback of a direct refresh and on each AlchemyRefreshHero message, so it rebuilds
// from the data and adds nothing up.
void PageAlchemy::AfterRefresh() {
    bool late = isLate();
    if (late && !isActive) return;
    // Switched off here and on again at the end, so the effect starts anew on repeated refreshes;
    // after a late answer it stays off.
    _refreshAnimObj->setActive(false);
    // The refreshed list may hold other offers at the same positions, so the old selection no
    // longer fits.
    curHeroDataDic.clear();
    BuildOffers();
    BuildRefresh();
    BuildNeeds();
    BuildCreateBtn();
    if (!late) _refreshAnimObj->setActive(true);
}

void PageAlchemy::SetCount(int count) {
    // Keeps the count between 0 and _maxCount: with a maximum of 10, a count of 12 becomes 10.
    // std::clamp needs _maxCount to be at least 0.
    _currentCount = std::clamp(count, 0, _maxCount);
    // Set silently, because the slider's change handler calls SetCount and would otherwise run it
    // again from here.
    _countSlider->setValueSilently(static_cast<float>(_currentCount));
    _countText->setText(ZUtil::commaNotation(_currentCount) + " / " + ZUtil::commaNotation(_maxCount));
    BuildNeeds();
    BuildCreateBtn();
}

// Steps through the event ids, which are taken to run without gaps from 1, and ignores a step past
// either end. The count carries over, so the needs are priced again with the new event's costs.
void PageAlchemy::MoveSpecial(int delta) {
    int next = _currentSpecialId + delta;
    if (next < 1 || next > AlchemyDataSet::AlchemySpecialLastId()) return;
    _currentSpecialId = next;
    BuildInfo();
    BuildNeeds();
    BuildOffers();
    BuildCreateBtn();
}

}  // namespace features
