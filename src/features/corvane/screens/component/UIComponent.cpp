/*
 * Shows the ship's equipped components and the box new ones are drawn from, with popups to keep or
 * sell a draw, list the undecided ones, raise the box's level and set up the automatic draw. What
 * is shown is read from CorvaneComponentDataSet; requests go through CorvaneComponentLogic, and
 * its callbacks and MM messages trigger the redraws. A drawn part stays a temp entry until it is
 * decided, and while one exists both draw buttons lead to the inventory instead of a new draw.
 * Parameters carry only a temp id or a slot type, so each popup looks its part up again when it
 * opens.
 */
#include "features/corvane/screens/component/UIComponent.h"

#include <cmath>

#include "engine/animation/Tween.h"

#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using DS = CorvaneComponentDataSet;
using T = foundation::ResultItemTarget;

namespace {
// Without a player resource the amount counts as 0, so callers can compare it with a price without
// a null check.
int metal() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->corvane_component_metal : 0;
}

std::string levelText(int level) { return Locale::getValue("CORVANE_COMPONENT.LEVEL", {ZUtil::commaNotation(level)}); }
std::string percent(float v) { return ZUtil::commaNotationPercent(v, 2); }
}  // namespace

// A null or empty component hides the whole object and returns early, leaving the old texts in
// place unseen. A missing icon keeps the sprite set before.
void ObjComponent::Show(const CorvaneComponent* c) {
    gameObject().setActive(c && !c->IsEmpty());
    if (!c || c->IsEmpty()) return;
    if (auto icon = DS::GetIcon(c->corvane_component_id)) _componentIcon->setSprite(icon);
    // Grades count from 1 and looks from 0, so grade 3 picks look 2; the clamp puts a grade of 0
    // on look 0 instead of -1.
    _gradeType->active(std::max(0, c->grade - 1));
    _levelText->setText(levelText(c->level));
}

// Must run before OnActivate, which works out the state from _type. The click handler is added
// once and reads _state when clicked, so it follows later changes; an empty slot does not react.
void SlotComponentBase::OnCreate(CorvaneComponentType type) {
    _type = type;
    _typeText->setText(DS::GetName(static_cast<int>(type)));
    _thisBtn->onClick.add(*this, [this] {
        if (_state == State::Lock)
            UIManager::playToast(ContentsDataSet::GetLockToastMessage(DS::GetContentsType(_type)));
        else if (_state == State::Base)
            UIManager::show(UI::Type::CorvaneComponentInfo, PopupComponentInfo::MakeParam(_type));
    });
}

// The state is worked out afresh from the data set, so this can be called again whenever something
// may have changed. The lock is tested first and hides a part even if the slot holds one.
void SlotComponentBase::OnActivate() {
    if (!ContentsDataSet::IsContentsUnlock(DS::GetContentsType(_type))) {
        _state = State::Lock;
    } else if (DS::IsExist(_type)) {
        _state = State::Base;
    } else {
        _state = State::Empty;
    }
    // The values of State double as look indexes (Base 0, Empty 1, Lock 2), so the enum and the
    // looks must keep the same order.
    _stateType->active(static_cast<int>(_state));
    // Only a slot in the Base state passes a part; null makes ObjComponent hide itself. The raw
    // pointer is needed only for the length of this call.
    _objComponent->Show(_state == State::Base ? DS::GetComponent(_type).get() : nullptr);
}

void SlotComponentInfo::Show(const CorvaneComponent& c) {
    _levelText->setText(levelText(c.level));
    _gradeText->setText(DS::GetGradeStr(c.grade));
    _gradeType->active(std::max(0, c.grade - 1));
    _nameText->setText(DS::GetName(c.corvane_component_id));
    if (auto icon = DS::GetIcon(c.corvane_component_id)) _componentIcon->setSprite(icon);
    _battlePowerText->setText(ZUtil::commaNotation(c.battle_power));
    _sellPriceText->setText(
        ResultItemUtil::getAmountStr(T::CorvaneComponentMetal, static_cast<int64_t>(c.SellMetal()), false));
    // The rows are reused from part to part, so all are hidden first; otherwise a part with two
    // stats would still show the third row of the one before.
    for (size_t k = 0; k < _statSlotList.size(); ++k)
        _statSlotList[static_cast<long long>(k)].gameObject().setActive(false);
    // The stats are ratios, shown as percents; the account bonuses in their own unit, with their sign.
    long long i = 0;
    // A ratio of 0.125 is shown as 12.5 percent. The index runs on into the next loop, so stats
    // take the first rows and account bonuses follow; with four rows, three stats and two bonuses,
    // the second bonus is left out.
    for (auto& [stat, value] : c.statDic) {
        if (i >= static_cast<long long>(_statSlotList.size())) break;
        _statSlotList[i++].buildStatPercent(stat, value * BBNumber(100));
    }
    for (auto& [feature, value] : c.featureTypeDic) {
        if (i >= static_cast<long long>(_statSlotList.size())) break;
        _statSlotList[i++].BuildFeatureType(feature, value);
    }
    // The sub stat has a slot of its own and takes no row from the list above.
    if (c.subStatType != foundation::StatType::None)
        _subStatSlot->buildStatPercent(c.subStatType, c.subStatValue * BBNumber(100));
    else
        _subStatSlot->gameObject().setActive(false);
}

// ---- the main screen ----

void UIComponent::onCreate() {
    UIBase::onCreate();
    _metalEnum->OnCreate(T::CorvaneComponentMetal, true);
    _pickBtn->onClick.add(*this, [this] { OnClickPick(); });
    _autoBtn->onClick.add(*this, [this] { OnClickAuto(); });
    // Cancelling clears the shared flag and publishes nothing, so the buttons are rebuilt here
    // directly.
    _autoCancelBtn->onClick.add(*this, [this] {
        DS::IsAutoPick = false;
        BuildButtons();
    });
    _probBtn->onClick.add(*this, [] { UIManager::show(UI::Type::CorvaneComponentLevel); });
    // Each slot learns its type from its key in the map, and has to before onActivate refreshes
    // it.
    for (auto& [type, h] : _slotDic.items())
        if (auto* slot = h.tryGet()) slot->OnCreate(type);
    auto& box = *_boxIcon;
    auto pulse = engine::tween::value(box, 0, 1, 0.6f, [&box](float t) {
        // The scale runs from 1 to 1.06, passing 1.03 when t is 0.5, and the yoyo brings it back
        // the same way.
        float k = 1.0f + 0.06f * t;
        box.setLocalScale({k, k, 1});
    });
    // PlayBoxAnim finds the tween by this id. It repeats without end, so something has to rewind
    // it when the box should rest.
    pulse->id = CAN_PICK_TWEEN;
    pulse->loops = -1;
    pulse->yoyo = true;
    pulse->easing = engine::Ease::InOutSine;
    pulse->rewind();
    auto shake = engine::tween::value(box, 0, 1, 0.35f, [&box](float t) {
        // Two swings that die away, and the box back at rest at the end.
        float angle = 12.0f * (1 - t) * std::sin(t * 4 * 3.14159265f);
        // The factor (1 - t) shrinks the swings: the first peaks near 10.5 degrees at t = 0.125,
        // while the same point of the second swing, t = 0.625, reaches only 4.5.
        box.setLocalEulerAngles({0, 0, angle});
    });
    shake->id = PICK_TWEEN;
    shake->easing = engine::Ease::Linear;
    shake->onComplete.add(*this, [&box] { box.setLocalEulerAngles({0, 0, 0}); });
    shake->rewind();
}

// Everything is redrawn on opening, because the screen hears no messages while it is closed.
void UIComponent::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    for (auto& [type, h] : _slotDic.items())
        if (auto* slot = h.tryGet()) slot->OnActivate();
    // The label belongs to a gain that has just arrived, so one left from an earlier visit is
    // hidden until OnPlusMetal shows it again.
    _addMetalText->gameObject().setActive(false);
    BuildMetal();
    BuildButtons();
    BuildBoxCount();
    BuildBoxLevel();
    BuildBattlePower();
    BuildBoxState();
    // The transparent loading cover is ended only from the callback of the first, so the two go in
    // order.
    foundation::LoadingManager::endLoading(foundation::LoadingType::Below, [] {
        foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    });
    // Each subscription needs its counterpart in onDeactivate with the same key and method;
    // otherwise a closed screen would still be called, and reopening it would subscribe again.
    MM::sub(MMKey::CorvaneComponentSelect, this, &UIComponent::OnSelect);
    MM::sub(MMKey::CorvaneComponentBoxChange, this, &UIComponent::OnBoxChange);
    MM::sub(MMKey::CorvaneComponentAutoResult, this, &UIComponent::OnAutoResult);
    MM::sub(MMKey::CorvaneComponentChangeLevel, this, &UIComponent::OnChangeLevel);
    MM::sub(MMKey::CorvaneComponentChangeAutoState, this, &UIComponent::BuildButtons);
    MM::sub(MMKey::CorvaneComponentSellTemp, this, &UIComponent::BuildBoxState);
    MM::sub(MMKey::PlusCorvaneComponentMetal, this, &UIComponent::OnPlusMetal);
    MM::sub(MMKey::CorvaneComponentMetalChange, this, &UIComponent::BuildMetal);
    // A slot or the automatic draw that opens while the screen is open takes its padlock off at once.
    MM::sub(MMKey::TutorialUpdate, this, &UIComponent::OnContentsOpened);
}

void UIComponent::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::CorvaneComponentSelect, this, &UIComponent::OnSelect);
    MM::unsub(MMKey::CorvaneComponentBoxChange, this, &UIComponent::OnBoxChange);
    MM::unsub(MMKey::CorvaneComponentAutoResult, this, &UIComponent::OnAutoResult);
    MM::unsub(MMKey::CorvaneComponentChangeLevel, this, &UIComponent::OnChangeLevel);
    MM::unsub(MMKey::CorvaneComponentChangeAutoState, this, &UIComponent::BuildButtons);
    MM::unsub(MMKey::CorvaneComponentSellTemp, this, &UIComponent::BuildBoxState);
    MM::unsub(MMKey::PlusCorvaneComponentMetal, this, &UIComponent::OnPlusMetal);
    MM::unsub(MMKey::CorvaneComponentMetalChange, this, &UIComponent::BuildMetal);
    MM::unsub(MMKey::TutorialUpdate, this, &UIComponent::OnContentsOpened);
}

// The handler is not told which content opened, so every slot works out its state again.
void UIComponent::OnContentsOpened() {
    for (auto& [type, h] : _slotDic.items())
        if (auto* slot = h.tryGet()) slot->OnActivate();
    BuildButtons();
}

void UIComponent::BuildMetal() {
    _metalEnum->BuildValue(BBNumber(static_cast<int64_t>(metal())));
    auto box = DS::GetPlayerComponent();
    auto row = box ? DS::GetLevelModel(box->level) : nullptr;
    // The dot needs a box, a row for its level, a level below the top and enough metal; holding
    // exactly the price is enough.
    _canLevelUpReddot->setActive(box && row && !DS::IsMaxLevel(box->level) && metal() >= row->level_up_metal);
}

// This sets only how the buttons look. OnClickPick and OnClickAuto test the same conditions
// themselves, so a change to a rule here has to be made there too.
void UIComponent::BuildButtons() {
    bool autoOn = DS::IsAutoPick;
    _autoBtn->gameObject().setActive(!autoOn);
    _autoCancelBtn->gameObject().setActive(autoOn);
    _pickBtnType->active(autoOn ? 1 : 0);
    _pickBtn->setUsableLook(!autoOn);
    bool autoOpen = ContentsDataSet::IsContentsUnlock(ContentsType::AutoComponentBox);
    _autoBtnType->active(autoOpen ? 1 : 0);
    _autoBtn->setUsableLook(autoOpen);
}

void UIComponent::BuildBoxCount() {
    auto box = DS::GetPlayerComponent();
    _boxText->setText(ZUtil::commaNotation(box ? box->box : 0));
}

void UIComponent::BuildBoxLevel() {
    auto box = DS::GetPlayerComponent();
    _levelText->setText(ZUtil::commaNotation(box ? box->level : 0));
}

// The count also decides between a waiting draw and an idle box, so the animation state is worked
// out along with the text.
void UIComponent::OnBoxChange() {
    BuildBoxCount();
    BuildBoxState();
}

void UIComponent::BuildBattlePower() { _battlePowerText->setText(ZUtil::commaNotation(DS::TotalBattlePower())); }

// An undecided part comes before remaining draws: one temp part and five boxes give CanGet, five
// boxes alone give CanPick, neither gives Ready. Pick is never stored in _boxState, because
// OnClickPick plays that animation directly.
void UIComponent::BuildBoxState() {
    auto box = DS::GetPlayerComponent();
    _boxState = DS::IsExistTemp()     ? BoxAnimState::CanGet
                : box && box->box > 0 ? BoxAnimState::CanPick
                                      : BoxAnimState::Ready;
    PlayBoxAnim(_boxState);
}

void UIComponent::PlayBoxAnim(BoxAnimState state) {
    // Each change starts from a resting box with both effects off, so the cases below switch on
    // only what they need. The shake is not rewound: it ends by itself and sets the box upright.
    engine::Tweens::rewind(CAN_PICK_TWEEN);
    _boxIcon->setLocalScale({1, 1, 1});
    _rewardEffObj->setActive(false);
    _canPickEffObj->setActive(false);
    switch (state) {
        case BoxAnimState::CanPick:
            // The glow behind the box says a draw waits, and the box breathes: both are the can-pick animation's,
            // which this screen makes in code.
            _canPickEffObj->setActive(true);
            engine::Tweens::restart(CAN_PICK_TWEEN);
            break;
        case BoxAnimState::Pick:
            engine::Tweens::restart(PICK_TWEEN);
            break;
        case BoxAnimState::CanGet:
            _rewardEffObj->setActive(true);
            break;
        case BoxAnimState::Ready:
            break;
    }
}

// Static, so the draw's callback and the inventory rows can call it without a screen. An id whose
// part is already gone opens nothing. Both popups take the same parameter, since the comparing one
// derives from the other.
void UIComponent::OpenChoice(int64_t tempId) {
    auto temp = DS::GetComponentTemp(tempId);
    if (!temp) return;
    UIManager::show(DS::IsExist(temp->type) ? UI::Type::CorvaneComponentChange : UI::Type::CorvaneComponentGet,
                    PopupComponentGet::MakeParam(tempId));
}

// The order of the checks decides the answer: a running automatic draw ignores the click, an
// undecided part opens the inventory even when no boxes are left, and only then does an empty box
// give the toast.
void UIComponent::OnClickPick() {
    if (DS::IsAutoPick) return;
    if (DS::IsExistTemp()) {
        UIManager::show(UI::Type::CorvaneComponentInventory);
        return;
    }
    auto box = DS::GetPlayerComponent();
    if (!box || box->box < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_corvane_component_box"));
        return;
    }
    foundation::SoundManager::playEffectSound("effect_store_enter");
    // The callback captures nothing of this screen; it needs only the id of the drawn part. The
    // shake starts right after the request is sent and does not wait for that id.
    CorvaneComponentLogic::Pick([](int64_t tempId) { OpenChoice(tempId); });
    PlayBoxAnim(BoxAnimState::Pick);
}

// The same checks as for a draw by hand, with the content lock before them. Nothing is drawn yet:
// the popup opened at the end starts the automatic draw.
void UIComponent::OnClickAuto() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::AutoComponentBox)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::AutoComponentBox));
        return;
    }
    if (DS::IsExistTemp()) {
        UIManager::show(UI::Type::CorvaneComponentInventory);
        return;
    }
    auto box = DS::GetPlayerComponent();
    if (!box || box->box < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_corvane_component_box"));
        return;
    }
    UIManager::show(UI::Type::CorvaneComponentAutoPick);
}

// PopupComponentGet::Decide sends the slot's type, so only that slot is refreshed. With no
// argument, or one of another type, the cast gives null and just the shared parts are redrawn.
void UIComponent::OnSelect(const MM::Args& args) {
    BuildMetal();
    if (!args.empty())
        if (auto* type = std::any_cast<CorvaneComponentType>(&args[0]))
            if (auto* slot = _slotDic.find(*type)) slot->OnActivate();
    BuildBattlePower();
    BuildBoxState();
}

void UIComponent::OnAutoResult() {
    BuildMetal();
    BuildButtons();
    BuildBoxState();
}

void UIComponent::OnChangeLevel() {
    // The box's level and the metal it cost; the box itself, and its animation, stay as they are.
    BuildMetal();
    BuildBoxLevel();
}

void UIComponent::OnPlusMetal(const MM::Args& args) {
    int64_t amount = 0;
    if (!args.empty()) {
        // any_cast matches the exact type only, so both integer widths are tried: an int of 50
        // fails the first cast and is taken by the second. If neither fits, the amount stays 0.
        if (auto* v = std::any_cast<int64_t>(&args[0])) amount = *v;
        if (auto* v = std::any_cast<int>(&args[0])) amount = *v;
    }
    _addMetalText->gameObject().setActive(true);
    _addMetalText->setText("+" + ResultItemUtil::getAmountStr(T::CorvaneComponentMetal, amount, false));
    _metalEnum->ActiveDirection();
}

// ---- keep or sell ----

ParamRef PopupComponentGet::MakeParam(int64_t tempId) {
    auto p = makeParam();
    p->set("tempId", tempId);
    return p;
}

void PopupComponentGet::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _sellBtn->onClick.add(*this, [this] { Decide(false); });
    _selectBtn->onClick.add(*this, [this] { Decide(true); });
}

void PopupComponentGet::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A missing parameter gives id 0. The type is set again on each opening, falling back to NONE,
    // so nothing remains of the part shown before.
    _tempId = param ? param->getOr<int64_t>("tempId", 0) : 0;
    auto temp = DS::GetComponentTemp(_tempId);
    _changeType = temp ? temp->type : CorvaneComponentType::NONE;
    // Without its part the popup shows no empty part card.
    _slotInfo->gameObject().setActive(static_cast<bool>(temp));
    if (temp) _slotInfo->Show(*temp);
}

void PopupComponentGet::Decide(bool keep) {
    // Copied before the request, so the message names the slot this decision was about even if the
    // member has changed by the time the callback runs.
    CorvaneComponentType type = _changeType;
    CorvaneComponentLogic::Select(_tempId, keep, [this, type](CorvaneComponentLogic::Lines) {
        // The popup closes before the message goes out, because an open inventory answers that
        // message by rebuilding or by closing itself.
        onBack();
        MM::pub(MMKey::CorvaneComponentSelect, MM::Args{type});
    });
}

void PopupComponentChange::onActivate(const ParamRef& param) {
    // The base call has to come first: it sets _changeType, which the lookup of the equipped part
    // depends on.
    PopupComponentGet::onActivate(param);
    auto equipped = DS::GetComponent(_changeType);
    _beforeInfo->gameObject().setActive(static_cast<bool>(equipped));
    if (equipped) _beforeInfo->Show(*equipped);
}

ParamRef PopupComponentInfo::MakeParam(CorvaneComponentType type) {
    auto p = makeParam();
    p->set("componentType", type);
    return p;
}

void PopupComponentInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupComponentInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto type = param ? param->getOr<CorvaneComponentType>("componentType", CorvaneComponentType::NONE)
                      : CorvaneComponentType::NONE;
    // A slot opens this popup only in its Base state, when it holds a part. If none is found, the
    // card keeps its earlier content.
    if (auto c = DS::GetComponent(type)) _componentInfo->Show(*c);
}

// ---- the inventory ----

ParamRef SlotComponentInventory::MakeParam(int64_t tempId) {
    auto p = makeParam();
    // This key is spelled differently from the "tempId" of PopupComponentGet, so the two
    // parameters cannot stand in for each other.
    p->set("temp_id", tempId);
    return p;
}

void SlotComponentInventory::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Added once per row. It reads _componentTemp when clicked, so a row that has been refilled
    // opens the part it shows now.
    _thisBtn->onClick.add(*this, [this] {
        if (_componentTemp) UIComponent::OpenChoice(_componentTemp->id);
    });
}

void SlotComponentInventory::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _componentTemp = DS::GetComponentTemp(param.getOr<int64_t>("temp_id", 0));
    _objComponent->Show(_componentTemp.get());
}

void PopupComponentInventory::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _sellBtn->onClick.add(*this, [this] {
        if (!DS::IsExistTemp()) {
            UIManager::playToast(Locale::get("SERVER_no_temp_component"));
            return;
        }
        // The inventory listens only for single decisions, not for the sale message, so it closes
        // itself here. The message is for the main screen, whose box no longer has parts waiting.
        CorvaneComponentLogic::SellComponentTemp([this](CorvaneComponentLogic::Lines lines) {
            onBack();
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
            MM::pub(MMKey::CorvaneComponentSellTemp);
        });
    });
    _scrollInterface.Init(*_scroll, *_tempSlot, PooledEntries);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotComponentInventory>();
        if (!slot || i < 0 || i >= static_cast<int>(_ids.size())) return;
        // Rows are reused while scrolling, and OnCreate adds a click handler, so it must run only
        // on a row's first fill; running it again would make one click open the choice several
        // times.
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotComponentInventory::MakeParam(_ids[static_cast<size_t>(i)]));
    };
}

void PopupComponentInventory::Build() {
    // The ids must be in place before the list is built, since onFill looks each row up by its
    // index in them.
    _ids.clear();
    for (auto& c : DS::GetComponentTempList()) _ids.push_back(c->id);
    _scroll->build(static_cast<int>(_ids.size()));
}

void PopupComponentInventory::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
    MM::sub(MMKey::CorvaneComponentSelect, this, &PopupComponentInventory::OnSelect);
}

void PopupComponentInventory::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::CorvaneComponentSelect, this, &PopupComponentInventory::OnSelect);
}

// The decision names its slot with the message; the list needs only to know that one was made.
void PopupComponentInventory::OnSelect(const MM::Args&) {
    // After a decision the remaining parts are listed anew; when the last one is decided, the
    // popup closes.
    if (DS::IsExistTemp())
        Build();
    else
        onBack();
}

// ---- the box level ----

void SlotComponentGradeRate::OnCreate(int grade) {
    _grade = grade;
    _gradeText->setText(DS::GetGradeStr(grade));
    // Not clamped, unlike the part cards: the grades used as keys in the rate map have to start at
    // 1.
    _gradeType->active(grade - 1);
}

// Below the top, a box at level 4 shows the chances of levels 4 and 5 with the arrow between them.
// At the top there is one number, and the early return avoids asking for a level past the last.
void SlotComponentGradeRate::Show(int level, bool atMax) {
    _maxLevelProbText->gameObject().setActive(atMax);
    _currentProb->gameObject().setActive(!atMax);
    _arrow->setActive(!atMax);
    _nextProb->gameObject().setActive(!atMax);
    if (atMax) {
        _maxLevelProbText->setText(percent(DS::GetGradePercent(level, _grade)));
        return;
    }
    _currentProb->setText(percent(DS::GetGradePercent(level, _grade)));
    _nextProb->setText(percent(DS::GetGradePercent(level + 1, _grade)));
}

void PopupComponentLevel::onCreate() {
    UIBase::onCreate();
    _metalEnum->OnCreate(T::CorvaneComponentMetal, false);
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _levelUpBtn->onClick.add(*this, [this] { OnClickLevelUp(); });
    for (auto& [grade, h] : _gradeRateSlotDic.items())
        if (auto* slot = h.tryGet()) slot->OnCreate(grade);
}

void PopupComponentLevel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // This first call still compares against the price from the last opening; BuildInfo then reads
    // the current price and calls BuildMetal again, which settles the button.
    BuildMetal();
    BuildInfo();
    BuildOdds();
    MM::sub(MMKey::CorvaneComponentMetalChange, this, &PopupComponentLevel::BuildMetal);
}

void PopupComponentLevel::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::CorvaneComponentMetalChange, this, &PopupComponentLevel::BuildMetal);
}

void PopupComponentLevel::BuildMetal() {
    _metalEnum->BuildValue(BBNumber(static_cast<int64_t>(metal())));
    // The price's colour follows the metal as it changes (the automatic draw sells parts while the popup is open):
    // left as the popup opened, it would call a price the player can now pay too dear, or the other way round. At
    // the top level the button keeps its closed look.
    auto box = DS::GetPlayerComponent();
    // A player without box data is treated as level 1, here and in the two builders below.
    bool atMax = (box ? box->level : 1) == DS::MaxLevel();
    // Metal equal to the price is not a lack: 300 held against a price of 300 keeps the normal
    // colour.
    _levelUpBtn->setLack(!atMax && metal() < _levelUpPrice);
}

void PopupComponentLevel::BuildInfo() {
    auto box = DS::GetPlayerComponent();
    int level = box ? box->level : 1;
    auto row = DS::GetLevelModel(level);
    // Kept in a member because BuildMetal and OnClickLevelUp compare against it without looking
    // the row up again. It has to be read anew after each level-up; a level without a row gives 0.
    _levelUpPrice = row ? row->level_up_metal : 0;
    _levelUpBtn->setCost(
        ResultItemUtil::getAmountStr(T::CorvaneComponentMetal, static_cast<int64_t>(_levelUpPrice), true));
    _currentLevelText->setText(levelText(level));
    bool atMax = level == DS::MaxLevel();
    _maxLevelType->active(atMax ? 1 : 0);
    _levelArrow->setActive(!atMax);
    _nextLevelText->setText(atMax ? "" : levelText(level + 1));
    _levelUpBtn->setUsableLook(!atMax);
    // Comes last because the lack colour depends on the price just read.
    BuildMetal();
}

void PopupComponentLevel::BuildOdds() {
    auto box = DS::GetPlayerComponent();
    int level = box ? box->level : 1;
    for (auto& [grade, h] : _gradeRateSlotDic.items())
        if (auto* slot = h.tryGet()) slot->Show(level, level == DS::MaxLevel());
}

void PopupComponentLevel::OnClickLevelUp() {
    auto box = DS::GetPlayerComponent();
    if (metal() < _levelUpPrice) {
        UIManager::playToast(Locale::get("SERVER_lack_corvane_component_metal"));
        return;
    }
    if (!box || box->level == DS::MaxLevel()) {
        UIManager::playToast(Locale::get("SERVER_max_level"));
        return;
    }
    foundation::SoundManager::playEffectSound("effect_use_magicite");
    // The callback redraws from the data set, so the new level, price and odds appear together.
    // The main screen behind is told by message and updates its own level, metal and red dot.
    CorvaneComponentLogic::LevelUp([this] {
        BuildInfo();
        BuildOdds();
        BuildMetal();
        MM::pub(MMKey::CorvaneComponentChangeLevel);
    });
}

// ---- the automatic draw's settings ----

engine::Toggle* PopupComponentAutoPick::gradeToggle(int grade) {
    // Only grades 2 to 7 have a toggle; any other gives null, which callers passing a stored grade
    // must check. The loop in onCreate keeps to the same range and does without the check.
    switch (grade) {
        case 2:
            return _grade2Toggle.get();
        case 3:
            return _grade3Toggle.get();
        case 4:
            return _grade4Toggle.get();
        case 5:
            return _grade5Toggle.get();
        case 6:
            return _grade6Toggle.get();
        case 7:
            return _grade7Toggle.get();
        default:
            return nullptr;
    }
}

void PopupComponentAutoPick::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _autoBtn->onClick.add(*this, [this] { OnClickAuto(); });
    for (int g = 2; g <= 7; ++g)
        gradeToggle(g)->onValueChanged.add(*this, [g](bool on) {
            // Changing from grade 3 to 5 may report both toggles. Only the one switched on is
            // stored, so the order of the two reports does not matter.
            if (!on) return;
            DS::StopAutoGrade = g;
            CSave::SetInt(AUTO_GRADE, g);
        });
    _battlePowerToggle->onValueChanged.add(*this, [](bool on) {
        DS::IsStopWhenBattlePower = on;
        CSave::SetBool(AUTO_BATTLE_POWER, on);
    });
}

void PopupComponentAutoPick::AfterActivate() {
    UIBase::AfterActivate();
    int grade = CSave::GetInt(AUTO_GRADE, 2);
    // A stored grade outside the range has no toggle, hence the null check; a toggle that is
    // already on is left alone.
    if (auto* t = gradeToggle(grade); t && !t->isOn()) t->setOn(true);
    // The settings in memory are set from the stored ones also when the toggles already show them: the toggles keep
    // their states across a new sign-in, which puts the settings in memory back to their defaults, and the automatic
    // draw would then stop at another grade than the one the popup shows.
    DS::StopAutoGrade = grade >= 2 && grade <= 7 ? grade : DS::StopAutoGrade;
    bool power = CSave::GetBool(AUTO_BATTLE_POWER, false);
    if (_battlePowerToggle->isOn() != power) _battlePowerToggle->setOn(power);
    DS::IsStopWhenBattlePower = power;
}

void PopupComponentAutoPick::OnClickAuto() {
    // The draw starts before the message goes out, because the main screen answers it with
    // BuildButtons, which reads DS::IsAutoPick at that moment.
    CorvaneComponentLogic::StartAutoPick();
    onBack();
    MM::pub(MMKey::CorvaneComponentChangeAutoState);
}

}  // namespace features
