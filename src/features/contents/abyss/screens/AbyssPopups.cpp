/*
 * Draws the season chest popup and the shop popup, and sends their claims and purchases through
 * AbyssLogic. Both read rows and player records from AbyssDungeonDataSet when they build, so a
 * server reply has to be stored there before a rebuild can show it. The chest popup builds, sends
 * one claim, then refreshes the abyss page and either hides for the reward list or restores its
 * button. In the shop, a table row becomes slot params, the slot turns these into a
 * ContentShopGood, and its limit decides between buying at once and the count popup. Both buying
 * routes end in the same ShopBuy request.
 */
#include "features/contents/abyss/screens/AbyssPopups.h"

#include <algorithm>

#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using D = AbyssDungeonDataSet;
using T = foundation::ResultItemTarget;

// ---- the season chest ----

std::vector<Ref<ShopInAppProductItemModel>> PopupAbyssRollbackClaim::RewardRows(
    const PlayerAbyssRollbackReward* chest) {
    // A null chest gives an empty list. Amounts of zero or less get no row, so 3 tickets, 0 black
    // cash and 50 stones give two rows, tickets first, with the random resources after them.
    std::vector<Ref<ShopInAppProductItemModel>> rows;
    if (!chest) return rows;
    auto row = [&](T target, int id, int64_t amount) {
        rows.push_back(ShopInAppProductItemModel::makePassModel(0, target, id, amount));
    };
    if (chest->reward_ticket > 0) row(T::AbyssTicket, 0, chest->reward_ticket);
    if (chest->reward_blackcash > 0) row(T::BlackCash, 0, chest->reward_blackcash);
    if (chest->reward_abyss_stone > 0) row(T::AbyssStone, 0, chest->reward_abyss_stone);
    for (auto& r : chest->random_resource_rewards)
        if (r.count >= 1) row(T::RandomResource, r.reward_id, r.count);
    return rows;
}

void PopupAbyssRollbackClaim::onCreate() {
    UIBase::onCreate();
    SetUpLoopScroll(*_itemScroll, *tSlotShopItemList, 10);
    _claimBtn->onClick.add(*this, [this] { OnClickClaim(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// Rows are rebuilt separately from the slots, so an index outside the present list leaves the slot
// as it was instead of reading past the end.
void PopupAbyssRollbackClaim::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotShopInAppItemInfo>();
    if (!s || index < 0 || index >= rowCount()) return;
    s->OnActivate(*SlotShopInAppItemInfo::MakeParam(_rows[static_cast<size_t>(index)], 0));
}

void PopupAbyssRollbackClaim::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
}

void PopupAbyssRollbackClaim::Build() {
    BuildRewardList();
    BuildClaimState();
    BuildDesText();
}

void PopupAbyssRollbackClaim::BuildRewardList() {
    // The chest record may be absent; tryGet then passes null and the list builds with zero rows.
    _rows = RewardRows(D::GetPlayerAbyssRollbackReward().tryGet());
    _itemScroll->build(rowCount());
}

void PopupAbyssRollbackClaim::BuildClaimState() {
    // The button stays pressable even with nothing to claim, because it then carries the close
    // label and OnClickClaim turns the press into onBack.
    _claimBtn->interactable = true;
    bool claimable = D::CanClaimRollbackReward();
    Text_btn->setText(claimable ? Locale::get("ABYSS.ROLLBACK_CLAIM", "领取") : Locale::get("COMMON.CLOSE", "关闭"));
    mask->setActive(!claimable);
    Text_pointOut->gameObject().setActive(!claimable);
    if (!claimable)
        Text_pointOut->setText(D::HasClaimedRollbackReward()
                                   ? Locale::get("ABYSS.ROLLBACK_ALREADY_CLAIMED", "上赛季退层奖励已领取")
                                   : Locale::get("ABYSS.ROLLBACK_NO_REWARD", "上赛季没有退层奖励"));
}

// The floors come from the chest record if there is one, else from the player's current abyss
// record; with neither, both show as 0. A best floor of 120 and an applied floor of 80 fill {0}
// and {1} in that order.
void PopupAbyssRollbackClaim::BuildDesText() {
    int best = 0, applied = 0;
    if (auto chest = D::GetPlayerAbyssRollbackReward()) {
        best = chest->source_best_floor;
        applied = chest->applied_floor;
    } else if (auto abyss = D::GetPlayerAbyss()) {
        best = abyss->best_floor;
        applied = abyss->floor;
    }
    std::string format = Locale::get("ABYSS.ROLLBACK_DESC",
                                     "深渊赛季宝箱内容会随着船长的深渊最大挑战层的提高而增多。当前最高层：{0}，"
                                     "新赛季退层至：{1}。赛季宝箱领取状态每赛季刷新。");
    _desText->setText(Locale::format(format, {std::to_string(best), std::to_string(applied)}));
}

void PopupAbyssRollbackClaim::OnClickClaim() {
    if (!D::CanClaimRollbackReward()) return onBack();
    // Locked until the reply, since a second claim would replace the callbacks waiting in
    // AbyssLogic's single slot. AfterClaimFail unlocks it again.
    _claimBtn->interactable = false;
    // The popup can be destroyed while the request is under way, so both callbacks test this
    // handle before they touch `this`.
    auto handle = gameObject().handle();
    AbyssLogic::RollbackClaim(
        [this, handle](const AbyssLogic::Lines& lines) {
            if (handle.tryGet()) AfterClaimSuccess(lines);
        },
        [this, handle] {
            if (handle.tryGet()) AfterClaimFail();
        });
}

void PopupAbyssRollbackClaim::AfterClaimSuccess(const std::vector<ResultItemRef>& lines) {
    // The abyss page is refreshed only while it is active, and before this popup hides, so it
    // already shows the new state when uncovered.
    if (UIManager::isActive(UI::Type::PageAbyssInfinit))
        if (auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit))
            page->RefreshAfterRollbackClaim();
    UIManager::hide(*this);
    // Lines are merged and null entries dropped first; if nothing remains, no reward list opens.
    auto merged = ResultItemUtil::MergeResultItemList(lines);
    std::erase(merged, nullptr);
    if (!merged.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(merged, std::nullopt, nullptr, false, false, false));
}

void PopupAbyssRollbackClaim::AfterClaimFail() {
    if (UIManager::isActive(UI::Type::PageAbyssInfinit))
        if (auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit))
            page->RefreshAfterRollbackClaim();
    // The stored state may have changed despite the failure. If the chest can no longer be
    // claimed, the whole popup is rebuilt with its close button; otherwise unlocking the button is
    // enough for another try.
    if (!D::CanClaimRollbackReward())
        Build();
    else
        _claimBtn->interactable = true;
}

// ---- the shop ----

ContentShopGood AbyssShopGood(const AbyssShopModel& row) {
    ContentShopGood g;
    g.shopId = row.shop_id;
    g.rewardType = row.rewardTarget();
    g.rewardId = row.reward_id;
    g.rewardAmount = BBNumber(row.reward_amount);
    g.costType = row.costTarget();
    g.cost = row.cost;
    g.maxBuyCount = row.max_buy_count;
    auto record = D::GetPlayerAbyssShop(row.shop_id);
    // A row the player has no purchase record for counts as bought 0 times.
    g.buyCount = record ? record->buy_count : 0;
    return g;
}

ParamRef SlotAbyssTokenShop::MakeParam(const Ref<AbyssShopModel>& row, int buyCount) {
    auto p = makeParam();
    // A null row leaves the key out, which ReadGood later reports as false.
    if (row) p->set("abyss_shop_model", row);
    p->set("buy_count", buyCount);
    return p;
}

bool SlotAbyssTokenShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _abyssShopModel = param.getOr<Ref<AbyssShopModel>>("abyss_shop_model", nullptr);
    if (!_abyssShopModel) return false;
    good = AbyssShopGood(*_abyssShopModel);
    // Replaces the count AbyssShopGood has just looked up with the one stored in the param when
    // the list was built, or 0 if the param has none.
    good.buyCount = param.getOr<int>("buy_count", 0);
    return true;
}

SlotContentShop::Route SlotAbyssTokenShop::RouteOf() const {
    // A good that sells once is bought at once (a pick box asks for its entry first); any other limit opens the
    // count popup.
    if (_good.maxBuyCount != 1) return Route::Several;
    // Reached with a limit of exactly 1. Limits such as 5 or 0 have already gone to Several.
    return ResultItem::isPickItem(_good.rewardType) ? Route::Pick : Route::One;
}

bool SlotAbyssTokenShop::ChecksCost(T cost) const {
    return cost == T::Cash || cost == T::BlackCash || cost == T::AbyssStone;
}

void SlotAbyssTokenShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    AbyssLogic::ShopBuy(_good.shopId, count, std::move(done), pickId, std::move(failed));
}

void SlotAbyssTokenShop::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, PopupMultiPayItemAbyssState::MakeParam(_good.shopId));
}

void PopupAbyssTokenShop::onCreate() {
    PopupContentShop::onCreate();
    _tokenUIObjEnum->OnCreate(T::Cash, false);
    _tokenUIObjEnum2->OnCreate(T::BlackCash, false);
    _tokenUIObjEnum3->OnCreate(T::AbyssStone, false);
}

void PopupAbyssTokenShop::Load() {
    // Before the login there is no game server to ask: the shop shows what it holds.
    if (!foundation::Comm::site(foundation::CommType::main)) return BuildAll();
    auto handle = gameObject().handle();
    AbyssLogic::ShopPage([this, handle] {
        // The reply may come after the popup is destroyed or hidden; in either case nothing is
        // redrawn.
        if (handle.tryGet() && UIManager::isActive(type)) BuildAll();
    });
}

void PopupAbyssTokenShop::BuildToken() {
    _tokenUIObjEnum->BuildValue(ContentShop::Holding(T::Cash));
    _tokenUIObjEnum2->BuildValue(ContentShop::Holding(T::BlackCash));
    _tokenUIObjEnum3->BuildValue(ContentShop::Holding(T::AbyssStone));
}

std::vector<ParamRef> PopupAbyssTokenShop::ListOf() {
    std::vector<Ref<AbyssShopModel>> rows;
    for (auto& row : D::GetShopModelList())
        if (row->is_show == 1) rows.push_back(row);
    // Equal orders keep the table's order.
    std::vector<size_t> idx(rows.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // std::sort is not stable, so positions are sorted and equal orders fall back to the lower
    // position. Rows with orders 2, 1, 2 give positions 1, 0, 2.
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        return rows[a]->order != rows[b]->order ? rows[a]->order < rows[b]->order : a < b;
    });
    std::vector<Ref<AbyssShopModel>> sorted;
    for (size_t i : idx) sorted.push_back(rows[i]);
    rows = std::move(sorted);
    std::vector<ParamRef> out;
    for (auto& row : rows) {
        auto record = D::GetPlayerAbyssShop(row->shop_id);
        out.push_back(SlotAbyssTokenShop::MakeParam(row, record ? record->buy_count : 0));
    }
    return out;
}

int64_t PopupAbyssTokenShop::SeasonEnd() const {
    auto season = D::GetAbyssSeason();
    // 0 stands for no known season.
    return season ? season->close_at : 0;
}

ParamRef PopupMultiPayItemAbyssState::MakeParam(int shopId) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::Abyss);
    p->set("shopId", shopId);
    return p;
}

bool PopupMultiPayItemAbyssState::ReadGood(const ParamRef& param, ContentShopGood& good) {
    // A param without a shopId looks up id 0; when no row is found, `good` is left untouched and
    // false is returned. Unlike the slot, this keeps the bought count read from the player's
    // record.
    auto row = D::GetShopModel(param->getOr<int>("shopId", 0));
    if (!row) return false;
    good = AbyssShopGood(*row);
    return true;
}

std::string PopupMultiPayItemAbyssState::Title() const { return foundation::Locale::get("ABYSS.SHOP"); }

void PopupMultiPayItemAbyssState::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    AbyssLogic::ShopBuy(_good.shopId, count, std::move(done), pickId, std::move(failed));
}

}  // namespace features
