/*
 * Shows or hides the shop's shortcuts on the stage display according to the current shop data.
 * While enabled it listens for two refresh messages, and both run the same Build that enabling
 * runs once by itself. The frame update is separate and offers the timed suggestions.
 */
#include "features/shop/screens/stage/UIStageShopEntries.h"

#include "engine/scene/Time.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/logic/MoneySpentLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

// Returns 0 when no chain qualifies. Both the button's visibility and its click rely on that, so 0
// can't serve as a real chain id.
int UIStageShopEntries::MainChainId() {
    for (auto& chain : InAppDataSet::GetChainModelList()) {
        if (!chain->is_main_load) continue;
        auto first = InAppDataSet::GetInappModelChain(chain->id);
        if (first && InAppDataSet::IsRemainBuyCount(*first)) return chain->id;
    }
    return 0;
}

void UIStageShopEntries::awake() {
    _firstPurchaseBtn->onClick.add(*this, [] { UIManager::show(UI::Type::PopupFirstPurchase); });
    _chainBtn->onClick.add(*this, [] {
        // Looked up again at the click, since the chain on offer may have changed since the last
        // Build.
        if (int chain = MainChainId()) UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(chain));
    });
    _moneySpentBtn->onClick.add(
        *this, [] { MoneySpentLogic::Page([] { UIManager::show(UI::Type::PopupMoneySpent); }, true); });
}

void UIStageShopEntries::onEnable() {
    MM::sub(MMKey::ShopInAppRefresh, this, &UIStageShopEntries::Build);
    MM::sub(MMKey::MoneySpentRefresh, this, &UIStageShopEntries::Build);
    Build();
    // The campaign's entry follows its page; asked without the overlay.
    // Not before the session has its game server (the display is made while the title still runs).
    if (MoneySpentDataSet::CanShowEntry() && foundation::Comm::site(foundation::CommType::main))
        MoneySpentLogic::Page(nullptr, false);
}

void UIStageShopEntries::onDisable() {
    MM::unsub(MMKey::ShopInAppRefresh, this, &UIStageShopEntries::Build);
    MM::unsub(MMKey::MoneySpentRefresh, this, &UIStageShopEntries::Build);
}

void UIStageShopEntries::Build() {
    auto first = InAppDataSet::PlayerFirstPurchase();
    // With a last day of 3, reward_day 3 on a purchased record hides the button and reward_day 2
    // keeps it. A player without a record still sees it.
    bool allClaimed = first && first->is_purchase && first->reward_day >= InAppDataSet::FirstPurchaseMaxDay();
    _firstPurchaseBtn->gameObject().setActive(InAppDataSet::FirstPurchaseMaxDay() > 0 && !allClaimed);
    _firstPurchaseReddot->setActive((first && first->CanGetReward()) || InAppDataSet::CanGetRepeatPurchaseReward());
    _chainBtn->gameObject().setActive(MainChainId() != 0);
    _moneySpentBtn->gameObject().setActive(MoneySpentDataSet::CanShowEntry());
    _moneySpentReddot->setActive(MoneySpentDataSet::HasClear());
}

void UIStageShopEntries::update() {
    _tick -= static_cast<float>(engine::Time::deltaTime);
    if (_tick > 0) return;
    // Restarts from a full second and drops the overshoot: with frames of 0.4 s, the tick goes
    // 0.6, 0.2, -0.2 and fires after 1.2 s. It starts at 0, so the first frame with time passed
    // fires at once.
    _tick = 1;
    if (UIManager::isMainPage()) InAppLogic::ShowInducePopupContentsAll();
}

}  // namespace features
