/*
 * Shows the player what was gained: a list popup whose slots come in one after another, a variant
 * made of hero cards, and a detail popup for a single reward. Both lists take their slots from
 * pools under the scroll's content, give them back before each build and leave the reveal to the
 * sequential player, whose finish callback brings up the close button. On closing, a list takes
 * the caller's callback out of its field, closes, and only then calls it.
 */
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/RewardPopupParams.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::ResultItem;
using foundation::ResultItemRef;

namespace {
void playEffect(const char* name) { foundation::SoundManager::playRealSound(foundation::SoundType::Effect, name); }
}  // namespace

ParamRef PopupRewardList::MakeParam(const RewardLines& lines, std::optional<std::string> msg,
                                    std::function<void()> closeCb, bool isMail, bool isAdv, bool isGuildAttendance) {
    return RewardPopupParams::rewardList(lines, std::move(msg), std::move(closeCb), isMail, isAdv, isGuildAttendance);
}

ParamRef PopupRewardList::MakeParam(const ResultItemRef& line, std::optional<std::string> msg,
                                    std::function<void()> closeCb, bool isMail, bool isAdv) {
    return MakeParam(RewardLines{line}, std::move(msg), std::move(closeCb), isMail, isAdv, false);
}

void PopupRewardList::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _sequentialPlay->onCreate();
    _sequentialPlay->SetSoundName("effect_reward_slot");
    // The close button waits for the last slot: the layout hides it while the slots come in.
    _sequentialPlay->addFinishCb([this] { _closeBtn->gameObject().setActive(true); });
    // The pools need the scroll's content as parent. Without it they are never made, and
    // BuildSlots returns before it places a slot.
    auto* content = _sequentialPlay->scroll() ? _sequentialPlay->scroll()->content() : nullptr;
    if (content) {
        _slotPool = std::make_unique<SlotPool<SlotResultRewardAnim>>(content->gameObject(), _tempSlot->gameObject(), 1);
        _slotEquipPool =
            std::make_unique<SlotPool<SlotEquipList>>(content->gameObject(), _tempEquipSlot->gameObject(), 1);
        _slotFamiliarPool =
            std::make_unique<SlotPool<SlotFamiliarResult>>(content->gameObject(), _tempFamiliarSlot->gameObject(), 1);
    }
    // The mail button closes the popup, and so continues the caller's flow, before the mailbox opens.
    if (_mailBtn) _mailBtn->SetBeforeOpenMailCallback([this] { CloseForOpenMail(); });
}

void PopupRewardList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A late list keeps neither the caller's close callback nor the adv flag, so closing it
    // continues no flow and opens no stamp popup.
    _isLateResponse = param && param->getOr<bool>(UIManager::LateRewardListParamKey, false);
    BuildSlots(param ? param->getOr<RewardLines>("reward_list", {}) : RewardLines{});
    // The message is optional: the key may be absent, or present with a null value. Both are ruled
    // out before the string is read, and the text is hidden otherwise, so that the message of an
    // earlier opening does not stay.
    if (param && param->has("msg") && !param->isNull("msg")) {
        _noticeText->gameObject().setActive(true);
        _noticeText->setText(param->get<std::string>("msg"));
    } else {
        _noticeText->gameObject().setActive(false);
    }
    _closeCb = !_isLateResponse && param ? param->getOr<std::function<void()>>("close_cb", nullptr) : nullptr;
    if (_guildTypeSetting) _guildTypeSetting->active(param && param->getOr<bool>("is_guild", false) ? 1 : 0);
    _mailNoticeObj->setActive(param && param->getOr<bool>("is_mail", false));
    _isAdv = !_isLateResponse && param && param->getOr<bool>("is_adv", false);
    foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    playEffect("effect_reward_popup");
}

// Each slot goes back to the pool of its own kind. The lists are emptied as well, because a slot
// left in them would be returned a second time by the next clear, when it may already be in use
// elsewhere.
void PopupRewardList::ClearSlot() {
    for (auto* slot : _slotList)
        if (_slotPool) _slotPool->returnObj(*slot);
    for (auto* slot : _slotEquipList)
        if (_slotEquipPool) _slotEquipPool->returnObj(*slot);
    for (auto* slot : _slotFamiliarList)
        if (_slotFamiliarPool) _slotFamiliarPool->returnObj(*slot);
    _slotList.clear();
    _slotEquipList.clear();
    _slotFamiliarList.clear();
}

// Null lines are skipped and do not count. For the lines A, null, B the slots stand in the order
// B, A, and the reveal is started for 2 slots.
void PopupRewardList::BuildSlots(const RewardLines& lines) {
    ClearSlot();
    if (!_slotPool || !_slotEquipPool || !_slotFamiliarPool) return;
    int shown = 0;
    for (auto& line : lines) {
        if (!line) continue;
        engine::GameObject* taken = nullptr;
        // A gained familiar and a gained piece of equipment have slots of their own; the rest share the reward slot.
        auto familiar = line->FamiliarView.as<FamiliarView>();
        auto equipment = line->EquipmentView.as<EquipmentView>();
        // The target decides first. A familiar line takes the familiar slot even without its view,
        // while an equipment line also needs its view, since id, tier and rarity are read from it;
        // without one it falls through to the shared reward slot.
        if (line->target == RewardTarget::Familiar) {
            if (auto* slot = _slotFamiliarPool->getObj()) {
                slot->OnActivate(SlotFamiliarResult::MakeParam(line, familiar));
                _slotFamiliarList.push_back(slot);
                taken = &slot->gameObject();
            }
        } else if (line->target == RewardTarget::Equipment && equipment) {
            if (auto* slot = _slotEquipPool->getObj()) {
                slot->OnActivate(EquipmentData(equipment->equipment_id, equipment->tier, equipment->rarity), false);
                _slotEquipList.push_back(slot);
                taken = &slot->gameObject();
            }
        } else if (auto* slot = _slotPool->getObj()) {
            slot->BuildInfo(*line);
            _slotList.push_back(slot);
            taken = &slot->gameObject();
        }
        // A line for which the pool gave no slot is left out of the count, so the reveal is not
        // told of more slots than were placed.
        if (!taken) continue;
        // Each slot goes to the front, so the reply's last line is the first shown.
        taken->setAsFirstSibling();
        ++shown;
    }
    // Hidden again for each new reveal: a list shown anew while it is open would otherwise keep a close button that
    // answers nothing (the back is ignored while the slots come in) until the reveal ends.
    _closeBtn->gameObject().setActive(false);
    // Comes after the loop, when the slots have their final order, and before play, which is given
    // the number of slots placed, not the number of lines.
    _sequentialPlay->setChildTransform();
    _sequentialPlay->play(shown);
}

// Back does nothing while the slots are still coming in. The mail button calls CloseForOpenMail
// directly and is not held up by this check.
void PopupRewardList::onBack() {
    if (_sequentialPlay->isPlaying) return;
    CloseForOpenMail();
}

// The callback is cleared before it runs, so a second close cannot call it again, and a callback
// that opens this popup anew does not have its new callback wiped afterwards.
void PopupRewardList::CloseForOpenMail() {
    auto cb = _closeCb;
    _closeCb = nullptr;
    UIBase::onBack();
    if (cb) cb();
}

// The stamp popup hangs on the deactivation and not on the back press, so it follows whichever way
// the popup was left. The flag is then reset, so that one opening shows it once at most.
void PopupRewardList::onDeactivate() {
    UIBase::onDeactivate();
    _closeBtn->gameObject().setActive(false);
    if (!_isLateResponse && _isAdv) {
        UIManager::show(UI::Type::EventStamp, PopupEventStamp::MakeParam(false));
    }
    _isAdv = false;
}

ParamRef SlotResultItemHero::MakeParam(const Ref<HeroView>& view) {
    auto p = makeParam();
    p->set("heroView", view);
    return p;
}

void SlotResultItemHero::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultItemHero::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A slot that is not initialised yet is created here, which binds its button before the card
    // can be clicked.
    if (!isInit) OnCreate();
    _heroView = param.getOr<Ref<HeroView>>("heroView", nullptr);
    _heroModel = _heroView ? HeroDataSet::getHeroModel(_heroView->hero_id) : nullptr;
    // Only a view marked as new gives the hero card. An owned hero and a missing view both go to
    // the soul form, which copes with null.
    if (_heroView && _heroView->is_new)
        BuildNew();
    else
        BuildSoul();
}

// A hero without a table row is drawn as base grade 1 with no attribute.
void SlotResultItemHero::BuildNew() {
    _type->active(0);
    int baseGrade = _heroModel ? _heroModel->base_grade : 1;
    _baseType->setText(SlotHeroCard::AttributeGlyph(_heroModel ? _heroModel->attribute : foundation::Attribute::NONE));
    _baseGrade->setText(SlotHeroCard::GradeText(baseGrade, 0));
    if (_heroModel) showSprite(*_baseRoleImage, foundation::CommonEnumUtil::getRoleSprite(_heroModel->role).name);
    // The card shows the hero in its first skin.
    auto thumb = _heroView ? ResourceManager::getHeroThumbnail(_heroView->hero_id, 1) : nullptr;
    _baseThumb->setSprite(thumb);
    // The slot is reused, so the image is switched both ways: off when there is no thumbnail, and
    // on again for the next hero that has one.
    _baseThumb->setEnabled(thumb != nullptr);
    _nameText->setText(_heroView ? HeroDataSet::GetName(_heroView->hero_id) : "");
}

// Without a view this shows hero id 0, an amount of 0, base grade 1 and an empty name.
void SlotResultItemHero::BuildSoul() {
    _type->active(1);
    int heroId = _heroView ? _heroView->hero_id : 0;
    int baseGrade = _heroModel ? _heroModel->base_grade : 1;
    _soulSlot->BuildInfo(RewardTarget::HeroSoul, heroId, BBNumber(_heroView ? _heroView->stone : 0));
    // Grades count from 1 and the variants from 0, with the ends clamped: grade 3 picks variant 2,
    // grade 1 picks 0, and grade 6 would stay at 4.
    _soulGradeType->active(std::clamp(baseGrade - 1, 0, 4));
    _soulGrade->setText(SlotHeroCard::GradeText(baseGrade, 0));
    _nameText->setText(heroId ? HeroDataSet::GetName(heroId) : "");
}

// Makes the same choice between hero and souls as OnActivate, so the detail popup describes what
// the card shows.
void SlotResultItemHero::OnClickThisBtn() {
    if (!_heroView) return;
    UIManager::show(UI::Type::RewardInfo,
                    PopupResultRewardInfo::MakeParam(_heroView->is_new ? RewardTarget::Hero : RewardTarget::HeroSoul,
                                                     _heroView->hero_id));
}

ParamRef PopupRewardListHero::MakeParam(const RewardLines& lines, std::function<void()> closeCb) {
    return RewardPopupParams::rewardListHero(lines, std::move(closeCb));
}

ParamRef PopupRewardListHero::MakeParam(const ResultItemRef& line, std::function<void()> closeCb) {
    return MakeParam(RewardLines{line}, std::move(closeCb));
}

void PopupRewardListHero::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _sequentialPlay->onCreate();
    _sequentialPlay->SetSoundName("effect_reward_slot");
    // Only the close button leaves this list, so it shows as soon as the last card is in.
    _sequentialPlay->addFinishCb([this] { _closeBtn->gameObject().setActive(true); });
    auto* content = _sequentialPlay->scroll() ? _sequentialPlay->scroll()->content() : nullptr;
    if (content)
        _slotPool = std::make_unique<SlotPool<SlotResultItemHero>>(content->gameObject(), _tempSlot->gameObject(), 1);
}

void PopupRewardListHero::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _closeBtn->gameObject().setActive(false);
    _closeCb = param ? param->getOr<std::function<void()>>("closeCb", nullptr) : nullptr;
    // The lines are kept in a field because the cards are built from them only in AfterActivate.
    _rewardList = param ? param->getOr<RewardLines>("rewardList", {}) : RewardLines{};
    // The cards of the last opening go now, not when the new ones are built after the activation: they would
    // otherwise show the previous rewards for a frame.
    ClearSlot();
}

void PopupRewardListHero::AfterActivate() {
    UIBase::AfterActivate();
    BuildSlots(_rewardList);
}

void PopupRewardListHero::ClearSlot() {
    for (auto* slot : _slotList)
        if (_slotPool) _slotPool->returnObj(*slot);
    _slotList.clear();
}

// Each line that is not null gets a card, even when it carries no hero view. The cards stand in
// reverse order: lines A, B, C are laid out as C, B, A.
void PopupRewardListHero::BuildSlots(const RewardLines& lines) {
    ClearSlot();
    if (!_slotPool) return;
    for (auto& line : lines) {
        if (!line) continue;
        auto view = line->HeroView.as<HeroView>();
        auto* slot = _slotPool->getObj();
        if (!slot) continue;
        // The parameter object lives only for this call, and the slot copies the hero view out of
        // it for later clicks.
        slot->OnActivate(*SlotResultItemHero::MakeParam(view));
        slot->gameObject().setAsFirstSibling();
        _slotList.push_back(slot);
    }
    _sequentialPlay->setChildTransform();
    _sequentialPlay->play(static_cast<int>(_slotList.size()));
}

void PopupRewardListHero::onBack() {
    // Taken out of the field first, as in the reward list, so that a callback which shows this
    // popup again keeps the one it sets.
    auto cb = _closeCb;
    _closeCb = nullptr;
    UIBase::onBack();
    if (cb) cb();
}

void PopupRewardListHero::onDeactivate() {
    UIBase::onDeactivate();
    _closeBtn->gameObject().setActive(false);
}

ParamRef PopupResultRewardInfo::MakeParam(RewardTarget target, int id) { return rewardInfoParam(target, id); }

void PopupResultRewardInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The amount area is the reward slot's own amount, unless the layout names another.
    if (!_countObj) _countObj.set(_rewardSlot->_amountText->gameObject());
}

// The popup is reused for different rewards, so each path sets the slot, the equipment image and
// both texts anew. Captain equipment has its own image and a fixed description and returns early;
// the other targets share the reward slot.
void PopupResultRewardInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    using foundation::ResultItemUtil;
    auto target = param ? param->getOr<RewardTarget>("target", RewardTarget::Cash) : RewardTarget::Cash;
    int id = param ? param->getOr<int>("id", 0) : 0;
    // Works on its own copy of the name and turns each line break into a space, so "Long\nName"
    // becomes "Long Name". Every pass removes one break, which ends the loop.
    auto oneLine = [](std::string s) {
        for (size_t p; (p = s.find('\n')) != std::string::npos;) s.replace(p, 1, " ");
        return s;
    };
    if (target == RewardTarget::CaptainEquipment) {
        _rewardSlot->gameObject().setActive(false);
        _equipImage->setActive(true);
        if (_equipSlot) _equipSlot->setSprite(ResultItemUtil::getResultItemSprite(target, id).name);
        _nameText->setText(oneLine(ResultItemUtil::GetName(target, id)));
        _descText->setText(foundation::Locale::get("REWARD.DESC_1100"));
        return;
    }
    _equipImage->setActive(false);
    _rewardSlot->gameObject().setActive(true);
    // The slot needs an amount, but this popup describes a kind of reward and no quantity, so zero
    // is passed and the amount area is hidden once the slot has been built.
    _rewardSlot->BuildInfo(target, id, BBNumber::Zero);
    if (_countObj) _countObj->setActive(false);
    if (target == RewardTarget::Tag || target == RewardTarget::TagLimit) {
        // A title reward is named by the title it gives, not by its kind.
        _nameText->setText(oneLine(PlayerDataSet::GetTagName(id)));
    } else if (target == RewardTarget::HeroSoul && id == 0) {
        // Id 0 stands for no particular hero, so the name is asked for by the target alone.
        _nameText->setText(ResultItemUtil::GetName(target, 0, true));
    } else {
        _nameText->setText(oneLine(ResultItemUtil::GetName(target, id)));
        // The first-purchase hero's souls say what they lead to while that offer is on screen.
        if (target == RewardTarget::HeroSoul && id == 38 && UIManager::isActive(UI::Type::PopupFirstPurchase)) {
            // Returns after this text, since the general description at the end would overwrite
            // it.
            _descText->setText(foundation::Locale::get("REWARD.DESC_100_38"));
            return;
        }
    }
    _descText->setText(ResultItemUtil::GetDesc(target, id));
}

}  // namespace features
