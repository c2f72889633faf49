/*
 * Prices, previews and confirms a return to base while holding the battle still. onActivate takes
 * the stage and stored grade, pauses combat and fills the texts; AfterActivate then selects the
 * grade's toggle, which leads to OnToggle and the total. OnClickReturnBtn checks the conditions,
 * asks for confirmation and starts the return, whose callback is AfterReturn. _successReturn
 * decides who releases the battle: onDeactivate when the popup is merely closed, AfterReturn when
 * the return went through.
 */
#include "features/stage/screens/returns/PopupReturnToggleConfirm.h"

#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/home/screens/UIHome.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/PrivilegeDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

using features::CaptainDataSet;
using features::CombatMain;
using features::PlayerDataSet;
using foundation::CSave;
using foundation::Locale;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {
// A privileged player's grade has its own price and multiplier where the privilege table has a row for it.
engine::Ref<features::PrivilegeReturnBonusModel> privilegeRow(int bonusType) {
    return PlayerDataSet::GetVipReturnBonusModel(bonusType);
}

// The privilege row wins over the captain table, and a grade found in neither costs 0. bonusOf
// looks in the same order, so price and multiplier come from the same table.
int cashOf(int bonusType) {
    if (auto row = privilegeRow(bonusType)) return row->cash;
    auto row = CaptainDataSet::GetReturnBonusModel(bonusType);
    return row ? row->cash : 0;
}

/// The stage a return starts from beyond the first: the laboratory's start-stage research at the player's level,
/// plus the privilege's share of it; empty when the laboratory has no such research.
std::string startStageText(bool privileged) {
    using foundation::FeatureType;
    constexpr int START_STAGE_RESEARCH = 5;
    auto model = features::LaboratoryDataSet::getModel(START_STAGE_RESEARCH);
    // Checks the feature type as well as the row, so that if entry 5 holds some other research its
    // value is not shown as a start stage.
    if (!model || model->featureType != FeatureType::IncStartStage) return "";
    auto row = features::LaboratoryDataSet::getLevelModel(START_STAGE_RESEARCH,
                                                          features::LaboratoryDataSet::levelOf(START_STAGE_RESEARCH));
    // A missing level row counts as zero, so the text is still built and a privileged player still
    // sees the extra.
    BBNumber value = row ? row->featureValue : BBNumber::Zero;
    auto extra = features::PrivilegeDataSet::GetPrivilegeFeatureValue(FeatureType::IncStartStage);
    if (privileged && extra > BBNumber::Zero) value += extra;
    return foundation::CommonEnumUtil::getFeatureTypeValueStr(FeatureType::IncStartStage, value, false);
}

int bonusOf(int bonusType) {
    if (auto row = privilegeRow(bonusType)) return row->bonus;
    auto row = CaptainDataSet::GetReturnBonusModel(bonusType);
    // Falls back to 1 rather than 0, so a grade without a row reads as an unchanged amount, "x1".
    return row ? row->bonus : 1;
}

int totalCash() {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : 0;
}

std::string magicite(const BBNumber& amount) {
    return ResultItemUtil::getAmountStr(ResultItemTarget::Magicite, amount, false);
}

std::string percent(const BBNumber& value) { return "+" + value.toSimpleString(0, 2) + "%"; }
}  // namespace

void PopupReturnToggleConfirm::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _returnBtn->onClick.add(*this, [this] { OnClickReturnBtn(); });
    _pioneerInfoBtn->onClick.add(*this, [this] { OnClickPioneerInfoBtn(); });
    _growthBuffBtn->onClick.add(*this, [this] { OnClickGrowthBuffInfoBtn(); });
    _privilegeBtn->onClick.add(*this, [this] { OnClickPrivilegeBtn(); });
    auto toggles = _bonusToggles.all();
    // The position in the toggle list is the grade itself, so the layout must keep the toggles in
    // grade order. The index is captured by value, giving each listener its own grade.
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
        toggles[static_cast<size_t>(i)]->onValueChanged.add(*this, [this, i](bool on) {
            // Switching grades also reports the toggle that goes off; acting on that one would
            // store the grade being left.
            if (on) OnToggle(i);
        });
    // Tick and completion share one method, because BuildCoolTime reads the remaining time afresh
    // and handles both the running and the finished case.
    _timer.setTickCallback([this] { BuildCoolTime(); });
    _timer.setCompleteCallback([this] { BuildCoolTime(); });
}

// Finds a named label somewhere below one grade's toggle. A bad index, a missing node or a node
// without a label gives null, so callers test the result before writing.
engine::Label* PopupReturnToggleConfirm::bonusLabel(int index, const char* name) const {
    auto toggles = _bonusToggles.all();
    if (index < 0 || index >= static_cast<int>(toggles.size())) return nullptr;
    auto* node = toggles[static_cast<size_t>(index)]->gameObject().findDeep(name);
    return node ? node->getComponent<engine::Label>() : nullptr;
}

void PopupReturnToggleConfirm::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _player = PlayerDataSet::getPlayer();
    // The stage is fixed here for the whole opening: the preview, the total and the confirmed
    // return use this same number.
    _stage = CombatMain::m_curStageIdx();
    // A damaged store must not point past the three grades; whichever grade it lands on is still priced and asked.
    _bonusType = std::clamp(CSave::GetInt(BONUS_TOGGLE_KEY, 0), 0, BONUS_COUNT - 1);
    // Without a loaded player the popup falls back to the unprivileged look and leaves out the
    // privilege's start-stage extra.
    bool privileged = _player && _player->has_vip_privilege;
    _privilegeImage->setSprite(privileged ? "privilege_002" : "privilege_001");
    _privilegeBtn->gameObject().setActive(true);
    // The lack look follows the stored grade only; choosing another does not change it.
    _returnBtn->setUsableLook(totalCash() >= cashOf(_bonusType));
    // The battle waits while the player decides.
    CombatMain::ChangePlayState(false);
    // Locked after the pause; onDeactivate goes the other way round, unlocking before it resumes,
    // so the resume call is not made under this lock.
    CombatMain::playStateLock = true;
    for (int i = 0; i < BONUS_COUNT; ++i)
        if (auto* label = bonusLabel(i, "_bonusText")) label->setText("x" + ZUtil::commaNotation(bonusOf(i)));
    _stageText->setText(ZUtil::commaNotation(_stage));
    // The plain amount for the stage: grade 0 with the three flags off. OnToggle asks the same
    // function with the chosen grade and all three on, so the two figures can differ even for
    // grade 0.
    _stageMagiciteText->setText(magicite(PlayerDataSet::GetReturnMagiciteForReturn(_stage, 0, false, false, false)));
    _pioneerText->setText(percent(PlayerDataSet::GetPioneerBuffBonus()));
    for (int i = 1; i < BONUS_COUNT; ++i)
        if (auto* label = bonusLabel(i, "_bonusCostText"))
            label->setText(ResultItemUtil::getAmountStr(ResultItemTarget::Cash, static_cast<int64_t>(cashOf(i)), true));
    // The start-stage research's value, under the name the laboratory gives it.
    std::string startStage = startStageText(privileged);
    // An empty text means there is no start-stage research, and the whole row is hidden.
    _startStageObj->setActive(!startStage.empty());
    _startStageName->setText(features::LaboratoryDataSet::GetDesc(foundation::FeatureType::IncStartStage));
    _startStageText->setText(startStage);
    // The return-magicite boost's line while it runs, the seasonal growth diary's while its event is in view.
    using features::EventDataSet;
    auto boost = EventDataSet::GetEventBoostEvent(features::EventBoostType::ReturnMagiciteBonus);
    auto boostRow = boost ? EventDataSet::GetEventBoostModel(boost->content_id) : nullptr;
    _eventBuffObj->setActive(boostRow != nullptr);
    if (boostRow) _eventBuffText->setText("+" + ZUtil::commaNotationPercent(boostRow->getDisplayValue(), 2));
    bool growth = EventDataSet::IsEventView(features::GameEventType::SeasonalEvent);
    _growthBuffObj->setActive(growth);
    // The seasonal value is a fraction and is multiplied by 100 here, so 0.15 is passed on as 15;
    // the boost's display value above is passed as it stands.
    if (growth)
        _growthBuffText->setText(
            "+" +
            ZUtil::commaNotationPercent(
                EventDataSet::GetSeasonalTotalBuffValue(features::EventSeasonalBuffType::ReturnMagicite) * 100, 2));
    _cashText->setText(ZUtil::commaNotation(totalCash()));
    _totalMagiciteIcon->setSprite(ResultItemUtil::getResultItemSprite(ResultItemTarget::Magicite, 0).name);
    BuildCoolTime();
    // Cleared on every opening. A true left over from an earlier return would make onDeactivate
    // keep the battle paused after a plain close.
    _successReturn = false;
}

void PopupReturnToggleConfirm::AfterActivate() {
    UIBase::AfterActivate();
    auto toggles = _bonusToggles.all();
    // The layout may hold fewer toggles than there are grades; then nothing is selected and the
    // total is not written here.
    if (_bonusType >= static_cast<int>(toggles.size())) return;
    auto* toggle = toggles[static_cast<size_t>(_bonusType)];
    // A toggle that is already on has no change to report, so OnToggle is called directly to write
    // the total. Otherwise turning it on reaches OnToggle through the listener added in onCreate.
    if (toggle->isOn())
        OnToggle(_bonusType);
    else
        toggle->setOn(true);
}

void PopupReturnToggleConfirm::onDeactivate() {
    // Stops the timer first, whatever the outcome, so its callback does not go on writing to a
    // closed popup.
    _timer.tickOff();
    // After a confirmed return the battle is left alone here, since AfterReturn lifts the lock
    // itself and hands over to ProcReturnBase.
    if (!_successReturn) {
        CombatMain::playStateLock = false;
        CombatMain::ChangePlayState(true);
    }
    UIBase::onDeactivate();
}

void PopupReturnToggleConfirm::BuildCoolTime() {
    int64_t remain = PlayerDataSet::getReturnCoolTime();
    // Less than one second counts as finished: the text disappears and the timer stops. This is
    // also the path taken on opening when no cool time is running.
    if (remain < 1) {
        _coolTimeText->gameObject().setActive(false);
        _timer.tickOff();
        return;
    }
    _coolTimeText->gameObject().setActive(true);
    _coolTimeText->setText(foundation::TimeControl::getSecondsToStr(static_cast<double>(remain)));
    // Each tick comes back through here, so the timer is armed only if it is not already running.
    // The end is the last return plus the cool time in minutes: a value of 30 adds 30 * 60 = 1800
    // seconds. Without return data or constants the text shows but does not count down.
    if (!_timer.is_tick()) {
        auto ret = PlayerDataSet::playerReturn();
        auto constants = PlayerDataSet::getReturnConstModel();
        if (ret && constants)
            _timer.setTime(ret->last_return_at + static_cast<int64_t>(constants->return_cool_time) * 60);
    }
}

void PopupReturnToggleConfirm::OnToggle(int bonusType) {
    _bonusType = bonusType;
    // Saved as soon as it is chosen, so the grade is remembered even if the player closes the
    // popup without returning.
    CSave::SetInt(BONUS_TOGGLE_KEY, bonusType);
    _totalMagiciteText->setText(
        magicite(PlayerDataSet::GetReturnMagiciteForReturn(_stage, _bonusType, true, true, true)));
}

void PopupReturnToggleConfirm::OnClickReturnBtn() {
    // Grade 0 skips the price check. For the others an exact match is enough: 300 held against a
    // price of 300 passes, 299 leads to the purchase prompt.
    if (_bonusType != 0 && totalCash() < cashOf(_bonusType)) {
        UIManager::showPurchaseInducement();
        return;
    }
    // Asks for the cool time again rather than relying on the label, which is only as fresh as the
    // last tick.
    if (PlayerDataSet::getReturnCoolTime() > 0) {
        UIManager::playToast(Locale::get("SERVER_return_cannot_get_reward"));
        return;
    }
    if (CombatMain::isStageChangeProc()) {
        UIManager::playToast(
            Locale::get("MAIN.STAGE_ONGOING_DESC", "스테이지 전환 중입니다. 잠시 후 다시 시도해주세요."));
        return;
    }
    // The question and the return can both outlast this popup, so the callbacks hold a handle and
    // look the popup up again instead of keeping a raw pointer.
    auto self = handle<PopupReturnToggleConfirm>();
    UIManager::showYesnoPopup(
        Locale::get("RETURN.WARNING_DESC"),
        [self] {
            auto* popup = self.tryGet();
            if (!popup) return;
            // Must come before returnBase: the result screens compare this remembered level with
            // the current one to tell whether the return raised it.
            PlayerDataSet::setBeforeReturnPlayerLevel();
            features::CaptainLogic::returnBase(popup->bonusType(), popup->stage(), false, [self] {
                if (auto* p = self.tryGet()) p->AfterReturn();
            });
            // Set straight after the request is made, not in its callback. The button of
            // PopupReturnReward sets it back to false.
            UIHome::ReturnSet(true);
        },
        nullptr, Locale::get("COMMON.RETURN"));
}

void PopupReturnToggleConfirm::AfterReturn() {
    // Has to be set before hide, because onDeactivate reads it to decide whether to resume the
    // battle. Nothing after hide touches a member of the popup.
    _successReturn = true;
    UIManager::hide(*this);
    // Some return counts are milestones the publisher's tracking hears of.
    if (auto count = features::MissionDataSet::GetPlayerMissionCount(features::MissionObjective::ReturnCount))
        for (int64_t mark : {5, 10, 15, 20, 30, 40, 50, 100})
            if (count->total_count == mark) platform::PluginManager::LogEvent("return_" + std::to_string(mark));
    // onDeactivate skipped the unlock for this return, so it is done here, before combat is told
    // to process the return.
    CombatMain::playStateLock = false;
    features::EngineLogic::autoLevelUpRestart();
    if (auto* root = CombatMain::instance()) root->ProcReturnBase();
}

void PopupReturnToggleConfirm::OnClickPioneerInfoBtn() {
    auto constants = PlayerDataSet::getReturnConstModel();
    using foundation::FeatureType;
    using foundation::FeatureTypeManager;
    // The feature results are fractions while the text wants percentages: 0.05 becomes 5. Missing
    // constants show both figures as zero.
    BBNumber hundred = 100;
    BBNumber perMin =
        constants
            ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerSpeed, constants->pioneer_per_min) * hundred
            : BBNumber::Zero;
    BBNumber max =
        constants
            ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, constants->max_pioneer_percent) * hundred
            : BBNumber::Zero;
    UIManager::show(
        UI::Type::CommonPopupTitle,
        PopupCommonTitle::makeParam(
            Locale::get("RETURN.INFO_TITLE_1"),
            Locale::getValue("RETURN.INFO_DESC_1", perMin.toSimpleString(0, 2), max.toSimpleString(0, 2)), true));
}

void PopupReturnToggleConfirm::OnClickGrowthBuffInfoBtn() {
    UIManager::show(UI::Type::CommonPopupTitle,
                    PopupCommonTitle::makeParam(Locale::get("RETURN.GROWTH_BUFF_TITLE"),
                                                Locale::get("RETURN.GROWTH_BUFF_DESC"), false));
}

void PopupReturnToggleConfirm::OnClickAdvLevelInfo() {
    UIManager::show(UI::Type::CommonPopupTitle, PopupCommonTitle::makeParam(Locale::get("RETURN.INFO_TITLE_2"),
                                                                            Locale::get("RETURN.INFO_DESC_2"), true));
}

void PopupReturnToggleConfirm::OnClickPrivilegeBtn() {
    // The confirm callback captures this as well as a handle. Opening the shop needs no member, so
    // it happens either way; onBack is called only if the handle still finds the object.
    auto handle = gameObject().handle();
    auto confirm = [this, handle] {
        features::InAppLogic::Page([this, handle] {
            UIManager::show(UI::Type::ShopInApp,
                            features::PageShopInAppVer3::MakeParam(static_cast<int>(features::ShopInAppType::Special),
                                                                   PrivilegeCardInAppId, nullptr));
            if (handle.tryGet()) onBack();
        });
    };
    UIManager::show(UI::Type::PopupCommonTitleV2,
                    PopupCommonTitleV2::makeParam(Locale::get("RETURN.PRIVILEGE_TITLE", "特权"),
                                                  Locale::get("RETURN.PRIVILEGE_DES", "特权描述内容"), confirm,
                                                  Locale::get("COMMON.RETURN.ACTIVATE", "激活"), ""));
}
