/*
 * Runs a popup that trades one hero's souls for another hero's souls or for awaken stones. Open
 * loads the day's state before showing it, because the build steps read playerHeroConvert()
 * directly. The two pick buttons prepare a candidate list, a need count and a state, then open the
 * soul list, which reads them back through IUISoulList and answers with SelectHero. A pick id of 0
 * means nothing chosen and hides its slot. The convert button checks the picks and the day's
 * limit, sends the request, and AfterConvert repaints from the new state.
 */
#include "features/heroes/screens/PopupSoulConversion.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

namespace {
// A hero without a player record counts as 0 souls, so callers can compare and print the result
// without a null check.
int soulsOf(int heroId) {
    auto hero = HeroDataSet::getHero(heroId);
    return hero ? hero->soul : 0;
}
std::string owned(int64_t amount) { return Locale::get("COMMON.MYENUM") + " " + ZUtil::commaNotation(amount); }
}  // namespace

// The popup is shown from the callback, not straight after the call, so the state is there when
// the first build reads it.
void PopupSoulConversion::Open() {
    HeroLogic::convertPage([] { UIManager::show(UI::Type::SoulConversion); });
}

void PopupSoulConversion::onCreate() {
    UIBase::onCreate();
    _resourceBtn->onClick.add(*this, [this] { OnClickResourceBtn(); });
    _resultBtn->onClick.add(*this, [this] { OnClickResultBtn(); });
    _conversionBtn->onClick.add(*this, [this] { OnClickConversionBtn(); });
    _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The end time is read from the timer at every tick, so a later setTime in BuildTimer changes
    // the text without registering this again.
    _resetTimer.setTickCallback([this] {
        _timeText->setText(
            foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _resetTimer.end_time()));
    });
    // The day's reset is fetched even while the popup is hidden; the popup object lives for the whole run.
    _resetTimer.setCompleteCallback([this] {
        // BuildTimer comes with the texts because it hands the timer the newly fetched refresh
        // time; without it the countdown would stay on the moment that has just passed.
        HeroLogic::convertPage([this] {
            BuildRemainText();
            BuildRatio();
            BuildTimer();
        });
    });
}

void PopupSoulConversion::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Until a pick button sets a state, SelectHero ignores what it is given.
    _currentState = ConversionState::NONE;
}

// Both branches end in BuildMode(false), which also drops the picks left from the last opening.
void PopupSoulConversion::AfterActivate() {
    UIBase::AfterActivate();
    // It always opens on souls; switching the toggle on builds that mode through its handler.
    if (!_soulToggle->isOn())
        _soulToggle->setOn(true);
    else
        BuildMode(false);
}

// The isOn check keeps a toggle that is being switched off from building its mode over the one
// just chosen.
void PopupSoulConversion::OnChangeSoulToggle() {
    if (_soulToggle->isOn()) BuildMode(false);
}

void PopupSoulConversion::OnChangeAwakenStoneToggle() {
    if (_awakenStoneToggle->isOn()) BuildMode(true);
}

// The mode flag and the cleared picks come first because the builders below read them. The result
// slot serves both modes, so it must be rebuilt on a switch, or it would keep the other mode's
// content.
void PopupSoulConversion::BuildMode(bool awaken) {
    _isAwaken = awaken;
    _resourceId = _resultId = 0;
    BuildResourceSlot();
    if (awaken)
        BuildAwakenStoneSlot();
    else
        BuildResultSlot();
    BuildRemainText();
    BuildRatio();
    BuildTimer();
    _descText->setText(Locale::get(awaken ? "TARRANTS.CONVERSION_AWAKENSTONE_DESC" : "TARRANTS.CONVERSION_SOUL_DESC"));
    _timeDescText->setText(
        Locale::get(awaken ? "TARRANTS.CONVERSION_AWAKENSTONE_NOTICE" : "TARRANTS.CONVERSION.NOTICE"));
}

// A need of 0 switches the shortage colour off. With need 50, a hero with 30 souls is marked as
// lacking and one with 50 is not.
void PopupSoulConversion::BuildHeroSlot(SlotResultReward& slot, int heroId, int need) {
    int souls = soulsOf(heroId);
    slot.BuildInfo(RewardTarget::HeroSoul, heroId, BBNumber(souls));
    slot.BuildLackCountTextColor(need > 0 && souls < need);
    slot.gameObject().setActive(true);
}

void PopupSoulConversion::BuildResourceSlot() {
    bool chosen = _resourceId != 0;
    _resourceSlot->gameObject().setActive(chosen);
    _resourceSoultText->setActive(chosen);
    if (!chosen) return;
    auto& convert = *HeroDataSet::playerHeroConvert();
    BuildHeroSlot(*_resourceSlot, _resourceId, _isAwaken ? convert.awakenNeedCount() : convert.needCount());
    _haveResourceSoulText->setText(owned(soulsOf(_resourceId)));
}

// The result hero receives souls, so need is passed as 0 and a low count is not marked as a
// shortage.
void PopupSoulConversion::BuildResultSlot() {
    bool chosen = _resultId != 0;
    _resultSlot->gameObject().setActive(chosen);
    _resultSoultText->setActive(chosen);
    if (!chosen) return;
    BuildHeroSlot(*_resultSlot, _resultId, 0);
    _haveResultSoulText->setText(owned(soulsOf(_resultId)));
}

// The slot follows _resourceId, not _resultId: in this mode no result hero is chosen, and the
// stones appear once there is a material hero. It must therefore run after each change of the
// resource. The reward row is looked up by today's count of awaken conversions, and a missing row
// shows 0.
void PopupSoulConversion::BuildAwakenStoneSlot() {
    bool chosen = _resourceId != 0;
    _resultSlot->gameObject().setActive(chosen);
    _resultSoultText->setActive(chosen);
    if (!chosen) return;
    auto row = HeroDataSet::getConvertAwakenStoneModel(HeroDataSet::playerHeroConvert()->awaken_convert_count);
    _resultSlot->BuildInfo(RewardTarget::AwakenStone, 0, BBNumber(row ? row->reward_count : 0));
    _resultSlot->BuildLackCountTextColor(false);
    auto resource = PlayerDataSet::playerResource();
    _haveResultSoulText->setText(owned(resource ? resource->awaken_stone : 0));
}

void PopupSoulConversion::BuildRemainText() {
    auto& convert = *HeroDataSet::playerHeroConvert();
    // The two modes have separate limits and counts. With a limit of 5 and 2 conversions done, 3
    // are left.
    int left = _isAwaken ? HeroDataSet::maxSoulConvertAwakenStone() - convert.awaken_convert_count
                         : HeroDataSet::maxSoulConvert() - convert.convert_count;
    _remainText->setText(Locale::getValue("TARRANT.CONVERT_REMAINING", {ZUtil::commaNotation(left)}));
}

void PopupSoulConversion::BuildRatio() {
    auto& convert = *HeroDataSet::playerHeroConvert();
    auto show = [this](int need, int reward) {
        // The rate and its two sides group their digits, like the amounts owned and the conversions left.
        _needResourceText->setText(ZUtil::commaNotation(need) + ":" + ZUtil::commaNotation(reward));
        _resourceSoulText->setText(ZUtil::commaNotation(need));
        _resultSoulText->setText(ZUtil::commaNotation(reward));
    };
    // Awaken mode shows its rate whatever the count, while soul mode turns to dashes once the
    // day's limit is reached. A need of 40 and a reward of 10 show as "40:10", with 40 and 10 at
    // the two sides.
    if (_isAwaken) {
        show(convert.awakenNeedCount(), convert.awakenRewardCount());
    } else if (convert.convert_count < HeroDataSet::maxSoulConvert()) {
        show(convert.needCount(), convert.rewardCount());
    } else {
        _needResourceText->setText("-:-");
        _resourceSoulText->setText("-");
        _resultSoulText->setText("-");
    }
}

void PopupSoulConversion::BuildTimer() {
    int64_t refresh = HeroDataSet::playerHeroConvert()->refresh_at;
    _resetTimer.setTime(refresh);
    // Sets the label at once, so it does not show the old time until the next tick.
    _timeText->setText(foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, refresh));
}

void PopupSoulConversion::OnClickResourceBtn() {
    _heroSoulList.clear();
    auto& convert = *HeroDataSet::playerHeroConvert();
    for (auto& model : HeroListManager::ActiveHeroModelList()) {
        auto hero = HeroDataSet::getHero(model->id);
        if (!hero) continue;
        // The conditional splits the whole test: awaken mode wants a soul and a base grade above
        // 2, soul mode just a soul. A grade 2 hero with 40 souls is offered in soul mode but not
        // in awaken mode.
        if (_isAwaken ? hero->soul >= 1 && model->base_grade > 2 : hero->soul > 0) _heroSoulList.push_back(model);
    }
    _currentState = _isAwaken ? ConversionState::AwakenResource : ConversionState::Resource;
    // List, state and need must be set before the list popup opens, since it asks for them while
    // building its rows.
    _needCount = _isAwaken ? convert.awakenNeedCount() : convert.needCount();
    UIManager::show(UI::Type::SoulList, PopupSoulList::MakeParam(this, _resourceId, 0));
}

// In awaken mode the result is stones, so there is no hero to pick. In soul mode the need is 0,
// which lets heroes without souls be chosen, and the current resource is passed as the blocked
// hero so that it cannot be converted into itself.
void PopupSoulConversion::OnClickResultBtn() {
    if (_isAwaken) return;
    _heroSoulList.clear();
    for (auto& model : HeroListManager::ActiveHeroModelList())
        if (HeroDataSet::CanSoulConvert(model->id)) _heroSoulList.push_back(model);
    _currentState = ConversionState::Result;
    _needCount = 0;
    UIManager::show(UI::Type::SoulList, PopupSoulList::MakeParam(this, _resultId, _resourceId));
}

// The state left by the pick button tells which side the hero belongs to. An id of 0, from
// confirming without a choice, empties that side.
void PopupSoulConversion::SelectHero(int heroId) {
    switch (_currentState) {
        case ConversionState::AwakenResource:
            _resourceId = heroId;
            BuildResourceSlot();
            BuildAwakenStoneSlot();
            break;
        case ConversionState::Result:
            _resultId = heroId;
            BuildResultSlot();
            break;
        case ConversionState::Resource:
            _resourceId = heroId;
            BuildResourceSlot();
            // The resource list blocks nobody, so the player may pick the hero already set as
            // result. If the result is 7 and 7 becomes the resource, the result is cleared to keep
            // the two sides different.
            if (_resourceId == _resultId) {
                _resultId = 0;
                BuildResultSlot();
            }
            break;
        case ConversionState::NONE:
            break;
    }
}

// The checks run from missing picks to the day's limit, and the first that fails shows its toast
// and sends nothing. Awaken mode branches off before the result check because its _resultId stays
// 0.
void PopupSoulConversion::OnClickConversionBtn() {
    auto& convert = *HeroDataSet::playerHeroConvert();
    if (_resourceId == 0) {
        UIManager::playToast(Locale::get("TARRANT.CONVERT_NEED_RESOURCE"));
        return;
    }
    if (_isAwaken) {
        if (convert.awaken_convert_count == HeroDataSet::maxSoulConvertAwakenStone()) {
            UIManager::playToast(Locale::get("SERVER_lack_count"));
            return;
        }
        HeroLogic::convertToAwakenStone(_resourceId, [this] { AfterConvert(); });
        return;
    }
    if (_resultId == 0) {
        UIManager::playToast(Locale::get("TARRANT.CONVERT_NEED_RESULT"));
        return;
    }
    if (convert.convert_count == HeroDataSet::maxSoulConvert()) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto model = HeroDataSet::getHeroModel(_resourceId);
    // Using up souls of a base grade 3 hero needs a confirmation; the request then goes out from
    // the popup's callback instead of from here.
    if (model && model->base_grade == 3) {
        UIManager::showYesnoPopup(Locale::get("TARRANT.CONVERT_THREE_STAR_WARNING_DESC"), [this] { SendConvert(); });
        return;
    }
    SendConvert();
}

void PopupSoulConversion::SendConvert() {
    HeroLogic::convert(_resourceId, _resultId, [this] { AfterConvert(); });
}

// The picks are kept, so the player can convert again with the same heroes. The rate, the
// conversions left and both slots are rebuilt because the count and the souls have changed, and
// the message to other listeners goes out last.
void PopupSoulConversion::AfterConvert() {
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(HeroDataSet::convertResultList(), std::nullopt,
                                                                     nullptr, false, false, false));
    BuildRatio();
    BuildRemainText();
    BuildResourceSlot();
    if (_isAwaken)
        BuildAwakenStoneSlot();
    else
        BuildResultSlot();
    foundation::MM::pub(foundation::MMKey::HeroSoulConvert);
}

}  // namespace features
