/*
 * Fills the ability line widget and three popups about one room: its information, its level-up and
 * the result of that level-up. Each popup gets only the room's type through its param and reads
 * the room, its model and its level rows from FacilityDataSet when it is activated. The level-up
 * popup first settles whether the room may rise, then draws the current and next level side by
 * side with the cost. A tap checks the rule and the essence again before FacilityLogic is called,
 * and the callback swaps this popup for the result and publishes the level change.
 */
#include "features/corvane/screens/hub/PopupCorvaneFacilityLevelUp.h"

#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/logic/CorvaneLogic.h"
#include "features/corvane/screens/FacilityParam.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {
// The room's information groups its level's digits; the level-up popup writes the two levels it compares as they are.
std::string levelText(int level) { return Locale::getValue("COMMON.LEVEL", {ZUtil::commaNotation(level)}); }
std::string plainLevelText(int level) { return Locale::getValue("COMMON.LEVEL", {std::to_string(level)}); }
}  // namespace

void SlotFacilityStat::onActivate(const std::pair<std::string, std::string>& line) {
    // A name without a value, or a value without a name, hides the whole line.
    gameObject().setActive(!line.first.empty() && !line.second.empty());
    _titleText->setText(line.first);
    _valueText->setText(line.second);
    _arrow->setActive(false);
    _nextText->gameObject().setActive(false);
}

void SlotFacilityStat::onActivate(const std::pair<std::string, std::string>& line, const std::string& next) {
    // The one-level form has to run first: it hides the arrow and the next value, so calling it
    // last would undo the lines below.
    onActivate(line);
    _arrow->setActive(!next.empty());
    _nextText->gameObject().setActive(!next.empty());
    _nextText->setText(next);
}

ParamRef PopupCorvaneFacilityInfo::makeParam(FacilityType type) { return facilityParam(type); }

void PopupCorvaneFacilityInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupCorvaneFacilityInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _facilityType = facilityOfParam(param);
    auto room = FacilityDataSet::GetFacility(_facilityType);
    auto model = FacilityDataSet::GetFacilityModel(_facilityType);
    _nameText->setText(FacilityDataSet::GetFacilityName(_facilityType));
    // A room the player does not have is written as level 0.
    _levelText->setText(levelText(room ? room->level : 0));
    if (auto sprite = FacilityDataSet::GetBgSprite(_facilityType)) _facilityImage->setSprite(sprite);
    _descText->setText(FacilityDataSet::GetFacilityDesc(_facilityType));
    auto row = room ? room->getFacilityLevelModel() : nullptr;
    if (!model) return;
    // The level row may be null here, when there is no room or no row for its level; the model is
    // dereferenced, hence the check before.
    _statDoubleSlot1->onActivate(FacilityUtil::getLocaleData(1, *model, row.tryGet()));
    _statDoubleSlot2->onActivate(FacilityUtil::getLocaleData(2, *model, row.tryGet()));
}

ParamRef PopupCorvaneFacilityLevelUp::MakeParam(FacilityType type) { return facilityParam(type); }

void PopupCorvaneFacilityLevelUp::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _levelUpBtn->onClick.add(*this, [this] { OnClickLevelUp(); });
}

void PopupCorvaneFacilityLevelUp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _facilityType = facilityOfParam(param);
    // Build draws from the room and the permission that RefreshRule stores, so the order matters.
    RefreshRule();
    Build();
    // A change of essence moves neither the level nor the cost, so only the price's look is
    // redone. onDeactivate takes the subscription back.
    MM::sub(MMKey::ChangeEssence, this, &PopupCorvaneFacilityLevelUp::BuildCostColor);
}

void PopupCorvaneFacilityLevelUp::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeEssence, this, &PopupCorvaneFacilityLevelUp::BuildCostColor);
}

void PopupCorvaneFacilityLevelUp::RefreshRule() {
    _playerFacility = FacilityDataSet::GetFacility(_facilityType);
    auto bridge = FacilityDataSet::GetFacility(FacilityType::Bridge);
    // The comparison is strict: with the Bridge at 5, a room at 4 may rise to 5 and then has to
    // wait for the Bridge. The Bridge itself has no such ceiling.
    _canLevelUp =
        _facilityType == FacilityType::Bridge || (_playerFacility && bridge && _playerFacility->level < bridge->level);
}

void PopupCorvaneFacilityLevelUp::Build() {
    if (!_playerFacility) return;
    auto next = _playerFacility->getFacilityNextLevelModel();
    auto current = _playerFacility->getFacilityLevelModel();
    auto model = FacilityDataSet::GetFacilityModel(_facilityType);
    if (!next || !current || !model) return;
    // The cost to leave the current level, after the account's reductions.
    _levelUpCost = current->levelUpCost();
    _currentLevelText->setText(plainLevelText(_playerFacility->level));
    _afterLevelText->setText(plainLevelText(next->level));
    _levelUpBtn->setCost(foundation::ResultItemUtil::getAmountStr(foundation::ResultItemTarget::Essence,
                                                                  static_cast<int64_t>(_levelUpCost), true));
    // Needs _levelUpCost already set, since the colour comes from comparing it with the essence
    // held.
    BuildCostColor();
    _descText->setText(Locale::getValue("FACILITY.ASK_LEVEL_UP", {FacilityDataSet::GetFacilityName(_facilityType)}));
    // The pair is the ability's name and its current value; from the next level's pair only the
    // value is taken, as the name is already shown.
    _statDoubleSlot1->onActivate(FacilityUtil::getLocaleData(1, *model, current.get()),
                                 FacilityUtil::getLocaleData(1, *model, next.get()).second);
    _statDoubleSlot2->onActivate(FacilityUtil::getLocaleData(2, *model, current.get()),
                                 FacilityUtil::getLocaleData(2, *model, next.get()).second);
    _levelUpBtn->setUsableLook(_canLevelUp);
}

void PopupCorvaneFacilityLevelUp::BuildCostColor() {
    auto res = PlayerDataSet::playerResource();
    // Essence equal to the cost is enough: 500 held against 500 is no lack, 499 is. Missing
    // resource data counts as a lack.
    _levelUpBtn->setLack(!res || res->essence < _levelUpCost);
}

void PopupCorvaneFacilityLevelUp::OnClickLevelUp() {
    // The Bridge rule is tested before the price, so a room held back by both shows the Bridge
    // message.
    if (!_canLevelUp) {
        UIManager::playToast(Locale::get("SERVER_facility_level_higher_than_control_room"));
        return;
    }
    auto res = PlayerDataSet::playerResource();
    if (!res || res->essence < _levelUpCost) {
        UIManager::playToast(Locale::get("SERVER_lack_essence"));
        return;
    }
    // Copied for the callback, which then opens the result for the room that was asked for even if
    // _facilityType has changed meanwhile.
    FacilityType type = _facilityType;
    FacilityLogic::levelUp(static_cast<int>(type), [this, type] {
        UIManager::hide(*this);
        UIManager::show(UI::Type::FacilityLevelUpResult, PopupCorvaneFacilityLevelUpResult::MakeParam(type));
        RefreshRule();
        // UICorvaneFacility listens for this while it is active and redraws its level and price.
        MM::pub(MMKey::FacilityLevelChange);
    });
}

ParamRef PopupCorvaneFacilityLevelUpResult::MakeParam(FacilityType type) { return facilityParam(type); }

void PopupCorvaneFacilityLevelUpResult::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupCorvaneFacilityLevelUpResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto type = facilityOfParam(param);
    // Read from the data set at opening, not carried in the param, so the lines show the level
    // held there at that moment.
    auto room = FacilityDataSet::GetFacility(type);
    auto model = FacilityDataSet::GetFacilityModel(type);
    if (!room || !model) return;
    auto row = room->getFacilityLevelModel();
    _statSlot1->onActivate(FacilityUtil::getLocaleData(1, *model, row.tryGet()));
    _statSlot2->onActivate(FacilityUtil::getLocaleData(2, *model, row.tryGet()));
}

}  // namespace features
