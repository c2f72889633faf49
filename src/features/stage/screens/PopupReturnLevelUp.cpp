/*
 * Shows the levels before and after a stage boss win together with the essence and magicite it
 * brought, and makes sure the caller's close action runs when the popup goes. MakeParam packs the
 * action and the rewards under two keys, and onActivate reads them back with the same keys and
 * types. The button, the back key and a plain deactivation all end in runClose, which uses the
 * action up.
 */
#include "features/stage/screens/PopupReturnLevelUp.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/returns/ReturnResultScreens.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using features::PlayerDataSet;
using foundation::ResultItem;
using foundation::ZUtil;

ParamRef PopupReturnLevelUp::MakeParam(std::function<void()> closeCb,
                                       const std::vector<foundation::ResultItemRef>& rewards) {
    auto param = makeParam();
    param->set("closeCb", std::move(closeCb));
    param->set("rewardList", rewards);
    return param;
}

void PopupReturnLevelUp::onCreate() {
    UIBase::onCreate();
    _essenceSlot->OnCreate();
    _magiciteSlot->OnCreate();
    _btn->onClick.add(*this, [this] { onBack(); });
    if (_buffBtn) _buffBtn->onClick.add(*this, [] { UIManager::show(UI::Type::UserInfoBuff); });
}

void PopupReturnLevelUp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _closeCb = param ? param->getOr<std::function<void()>>("closeCb", nullptr) : nullptr;
    auto player = PlayerDataSet::getPlayer();
    _beforeLevelText->setText(ZUtil::commaNotation(PlayerDataSet::beforeReturnLevel()));
    _afterLevelText->setText(ZUtil::commaNotation(player ? player->level : 0));
    // A reward the win did not bring shows no amount, rather than the one of the last boss.
    _essenceSlot->gameObject().setActive(false);
    _magiciteSlot->gameObject().setActive(false);
    // With no param or no "rewardList" the list is empty, so both slots stay hidden.
    auto rewards = param ? param->getOr<std::vector<foundation::ResultItemRef>>("rewardList", {})
                         : std::vector<foundation::ResultItemRef>{};
    for (auto& line : rewards) {
        if (!line) continue;
        features::SlotResultRewardBtn* slot = line->target == ResultItem::Target::Magicite  ? _magiciteSlot.get()
                                              : line->target == ResultItem::Target::Essence ? _essenceSlot.get()
                                                                                            : nullptr;
        // Targets other than magicite and essence have no slot here and are skipped; of two lines
        // with the same target, the later one is shown.
        if (!slot) continue;
        slot->BuildInfo(*line);
        slot->gameObject().setActive(true);
    }
}

void PopupReturnLevelUp::onBack() {
    UIBase::onBack();
    runClose();
}

void PopupReturnLevelUp::onDeactivate() {
    // However the popup goes, the game must not stay in the boss's mode.
    runClose();
    UIBase::onDeactivate();
}

void PopupReturnLevelUp::runClose() {
    // The action is moved out before it is called, so if it closes the popup itself, the nested
    // runClose finds nothing left to run. A moved-from std::function has no guaranteed content,
    // hence the explicit null.
    auto cb = std::move(_closeCb);
    _closeCb = nullptr;
    if (cb) cb();
    RunFirstReturnEnding();
}
