/*
 * Shows what a return brought and steers the player to the next screen. The screens read the
 * magicite from CaptainDataSet::returnMagicite and compare beforeReturnLevel with the current
 * level, so both must be set before they open. Closing the result popup, or pressing the summary's
 * button with no new contents to show, ends in RunReturnEnding, which picks between the
 * first-return sequence and the shop's suggestions.
 */
#include "features/stage/screens/returns/ReturnResultScreens.h"

#include <cmath>

#include "features/captain/data/CaptainDataSet.h"
#include "features/home/screens/UIHome.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using features::CaptainDataSet;
using features::ContentsDataSet;
using features::PlayerDataSet;
using features::UserInfoBuffType;
using foundation::Locale;
using foundation::ResultItemTarget;
using foundation::ZUtil;

namespace {
// Without a loaded player the level counts as 1, so the formulas below still get a usable number.
int playerLevel() {
    auto player = PlayerDataSet::getPlayer();
    return player ? player->level : 1;
}

bool isFirstReturn() {
    auto player = PlayerDataSet::getPlayer();
    // The return just made is already counted, so the first one reads 1; 0 and 2 both fail.
    return player && player->return_count == 1;
}
}  // namespace

bool RunFirstReturnEnding() {
    if (!isFirstReturn()) return false;
    UIManager::isTutorialReturnChk = false;
    // Without a main screen the sequence is skipped, yet true is still returned, so
    // RunReturnEnding does not show the shop's suggestions instead.
    if (auto* ui = startup::UIMain::instance) ui->firstPage();
    return true;
}

void RunReturnEnding() {
    if (!RunFirstReturnEnding()) features::InAppLogic::checkViewPopup(nullptr);
}

// What a level is worth.

void SlotReturnInfo::BuildText() {
    int level = playerLevel();
    auto line = [level](engine::Label& label, const char* key, UserInfoBuffType type, bool asPercent) {
        BBNumber value = PlayerDataSet::GetUserInfoBuff(type, level);
        // The first two lines hold fractions and are multiplied by 100, so 0.5 reads 50; the idle
        // rewards are shown as they come.
        if (asPercent) value = value * BBNumber(100);
        label.setText(Locale::getValue(key, value.toSimpleString(0, 2), std::string()));
    };
    line(*_ATKHPtext, "RETURN.STAT_HERO", UserInfoBuffType::Stat, true);
    line(*_stageMetalText, "RETURN.STAT_STAGE", UserInfoBuffType::IncMetalEarn, true);
    line(*_idleRewardMetalText, "RETURN.STAT_METAL", UserInfoBuffType::IdleRewardMetal, false);
    line(*_idleRewardMagiciteText, "RETURN.STAT_MAGICITE", UserInfoBuffType::IdleRewardMagicite, false);
    line(*_idleRewardEssenceText, "RETURN.STAT_ESSENCE", UserInfoBuffType::IdleRewardEssence, false);
}

void SlotReturnStat::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    BuildText();
}

std::string SlotReturnStat::valueText(int index, int x) {
    double level = x;
    switch (index) {
        case 0:
        case 1:
            // Starts from nothing at level 1: level 5 gives 10 * 5 - 10 = 40.
            return ZUtil::commaNotationPercent(10 * x - 10);
        case 2:
            // Already counts at level 1, with 20; level 5 gives 100.
            return ZUtil::commaNotationPercent(20 * x);
        case 3:
            // The first factor is zero at level 1, so the line is too. Level 2 gives 5400000 * 1 *
            // 11 = 59400000 an hour, level 3 gives 10800000 * 2.2 * 16 = 380160000.
            return (BBNumber(5400000.0 * level - 5400000.0) * BBNumber::Pow(BBNumber(2.2), level - 2) *
                    BBNumber(5.0 * level + 1))
                       .toSimpleString(0, 2) +
                   "/h";
        case 4:
            // Grows by a tenth per level: 7200 at level 1, 7920 at level 2.
            return (BBNumber(7200) * BBNumber::Pow(BBNumber(1.1), level - 1)).toSimpleString(0, 2) + "/h";
        case 5:
            // A rate per second turned into an hour's worth: level 100 gives (0.0006 + 0.0025) *
            // 3600 = 11.16.
            return BBNumber((level * 0.000006 + 0.0025) * 3600).toSimpleString(0, 2) + "/h";
        default:
            return "";
    }
}

void SlotReturnStat::BuildText() {
    _titleText->setText(Locale::get("RETURN.LEVELUP_TITLE_" + std::to_string(idx)));
    _beforeValueText->setText(valueText(idx, PlayerDataSet::beforeReturnLevel()));
    _afterValueText->setText(valueText(idx, playerLevel()));
}

// The result of a return.

void PopupReturnResult::onCreate() {
    UIBase::onCreate();
    _slotResultRewardBtn->OnCreate();
    _magiciteBtn->onClick.add(*this, [this] { OnClickMagiciteBtn(); });
    _advLevelBtn->onClick.add(*this, [this] { OnClickAdvLevelBtn(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupReturnResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _slotResultRewardBtn->BuildInfo(ResultItemTarget::Magicite, 0, CaptainDataSet::returnMagicite);
    _advLevelObj->setActive(playerLevel() != PlayerDataSet::beforeReturnLevel());
}

void PopupReturnResult::onBack() {
    // Closes first, so whatever the ending opens does not appear under this popup.
    UIBase::onBack();
    RunReturnEnding();
}

void PopupReturnResult::OnClickMagiciteBtn() {
    // Goes through onBack, so the return's ending runs before the hero list is asked for.
    onBack();
    UIManager::ShortCut(UI::Type::HeroListPage);
}

// Hides the popup directly instead of calling onBack, so this button does not start the return's
// ending.
void PopupReturnResult::OnClickAdvLevelBtn() { UIManager::hide(*this); }

// The full-screen magicite.

void PageReturnReward::onCreate() {
    UIBase::onCreate();
    _magiciteSlot->OnCreate();
    _dimBtn->onClick.add(*this, [] { UIManager::show(UI::Type::ReturnInfo); });
}

void PageReturnReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _magiciteSlot->BuildInfo(ResultItemTarget::Magicite, 0, CaptainDataSet::returnMagicite);
}

// The level summary.

void PopupReturnReward::onCreate() {
    UIBase::onCreate();
    _btn->onClick.add(*this, [this] { OnClickBtn(); });
}

void PopupReturnReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int level = playerLevel();
    // An equal level is not a rise: 12 before and 12 now picks the level-kept texts.
    _isLevelup = PlayerDataSet::beforeReturnLevel() < level;
    // The level reached stands as a bare figure here; the level-up popup is the one that groups its levels.
    _levelText->setText(std::to_string(level));
    _specialContentsList = ContentsDataSet::GetNewSpecialContentsOpenList();
    _descText->setText(Locale::get(_isLevelup ? "RETURN.DESC_LEVELUP" : "RETURN.DESC_LEVELKEEP"));
    _slotReturnInfo->BuildText();
    _levelUpObj->setActive(_isLevelup);
    _leveldescText->setText(_isLevelup ? Locale::get("COMMON.LEVELUP")
                                       : Locale::getValue("COMMON.LEVEL_TEXT", ZUtil::commaNotation(level)));
}

void PopupReturnReward::OnClickBtn() {
    // Copied before closing, so the list does not depend on the popup's member afterwards.
    auto special = _specialContentsList;
    onBack();
    UIManager::hide(UI::Type::ReturnReward);
    UIHome::ReturnSet(false);
    if (!special.empty()) {
        // New contents take the place of the ending, which is not run on this path.
        UIManager::show(UI::Type::ContentsOpen, features::PopupContentsOpen::MakeParam(special));
        return;
    }
    RunReturnEnding();
}
