/*
 * Fills one popup in two ways, chosen in onActivate by the "mode" parameter. Either way the reward
 * lines go into _items first and the list is built afterwards, because the list's fill callback
 * looks each row up in _items by index. In the roll-back use the close button is locked and the
 * claim button sends the request. Success closes the popup and shows the gains, while failure
 * unlocks both buttons for another try.
 */
#include "features/contents/towers/screens/PopupMoneyInfo.h"

#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/PageTowerInfinite.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemTarget;

namespace {
/// The product the spending campaign's daily prize lines are shown under.
constexpr int kDailyPrizeProduct = 2201;

// Does nothing when UIManager holds no endless tower page. The claim runs it twice, once before
// the popup hides and once as the callback handed to worldmapPage.
void refreshInfinitePage() {
    if (auto* page = UIManager::get<PageTowerInfinite>(UI::Type::TowerInfinite)) page->RefreshTowerInfinite();
}
}  // namespace

ParamRef PopupMoneyInfo::MakeTowerBackParam() {
    auto p = ::makeParam();
    p->set("mode", std::string(MODE_TOWER_BACK));
    return p;
}

void PopupMoneyInfo::onCreate() {
    UIBase::onCreate();
    Btn_Back->onClick.add(*this, [this] { onBack(); });
    // The header label is looked up by object name and the first match wins. Without a match
    // _headerTitle stays null and ShowTitle falls back to the title line in the body.
    for (auto* label : gameObject().getComponentsInChildren<engine::Label>(true))
        if (label->gameObject().name() == "Title") {
            _headerTitle = label;
            break;
        }
    if (tSlotShopItemList) _scrollInterface.Init(*_itemScroll, *tSlotShopItemList, 10);
    _itemScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopInAppItemInfo>();
        // A row without the slot component, or an index outside _items, is left as it is instead
        // of reading past the end.
        if (!slot || i < 0 || i >= static_cast<int>(_items.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotShopInAppItemInfo::MakeParam(_items[static_cast<size_t>(i)], 0));
    };
}

void PopupMoneyInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A null parameter, or one without "mode", counts as the daily prize.
    _towerBack = param && param->getOr<std::string>("mode", "") == MODE_TOWER_BACK;
    if (_towerBack) {
        BuildTowerBack();
        return;
    }
    // The daily prize's title, the roll-back's description and its button's words are the game's own fixed texts,
    // which the servers' texts do not replace.
    ShowTitle("开学金奖");
    _descText->gameObject().setActive(false);
    _claimBtn->gameObject().setActive(false);
    // An earlier roll-back showing may have left this button locked, so it is unlocked here.
    Btn_Back->interactable = true;
    Build();
}

void PopupMoneyInfo::ShowTitle(const std::string& title) {
    // The popup's header carries the title; the title line below it stands in where there is no header.
    if (_headerTitle) _headerTitle->setText(title);
    _titleText->setText(title);
    _titleText->gameObject().setActive(_headerTitle == nullptr);
}

void PopupMoneyInfo::Build() {
    _items.clear();
    // Without a mission the list is built with zero rows, so nothing from an earlier showing
    // remains.
    if (auto mission = MoneySpentDataSet::GetDailyLoopMission())
        for (auto& line : mission->reward_item_list) {
            auto target = foundation::ZUtil::parseEnum<ResultItemTarget>(line->reward_type);
            // Lines whose reward type is unknown or None are dropped, so the list can be shorter
            // than the mission's own.
            if (!target || *target == ResultItemTarget::None) continue;
            _items.push_back(ShopInAppProductItemModel::makePassModel(kDailyPrizeProduct, *target,
                                                                      line->DisplayItemId(), line->reward_value));
        }
    _itemScroll->build(static_cast<int>(_items.size()));
}

void PopupMoneyInfo::BuildTowerBack() {
    // The reward must be claimed: the close button stays in sight but does nothing until a claim fails.
    Btn_Back->interactable = false;
    ShowTitle(Locale::get("TOWER.INFINITE_ROLLBACK_TITLE", "退层奖励"));
    std::string league;
    // Both floor bounds are inclusive and the first matching row wins. With leagues covering
    // floors 1-50 and 51-100, a best floor of 51 picks the second. If no row matches, the league
    // name in the description is empty.
    for (auto& row : TowerDataSet::GetLeagueModelList())
        if (row->min_floor <= TowerDataSet::best_floor && TowerDataSet::best_floor <= row->max_floor) {
            league = Locale::get("TOWER.INFINITE_LEAGUE_" + std::to_string(row->league));
            break;
        }
    _descText->setText(Locale::format("您上赛季的段位是{0}，可以获得以上奖励", {league}));
    _descText->gameObject().setActive(true);
    // Both lines are listed even when an amount is zero.
    _items = {ShopInAppProductItemModel::makePassModel(0, ResultItemTarget::Cash, 0, TowerDataSet::roll_back_cash),
              ShopInAppProductItemModel::makePassModel(0, ResultItemTarget::TowerInfiniteStar, 0,
                                                       TowerDataSet::roll_back_star)};
    _itemScroll->build(static_cast<int>(_items.size()));
    // The claim is bound afresh at each showing, whatever listened to the button before.
    _claimBtn->onClick.clear();
    _claimBtn->onClick.add(*this, [this] { OnClickClaimBtn(); });
    _claimBtn->interactable = true;
    // Only the button's words depend on this: 0 cash and 5 stars reads as a claim, 0 and 0 as a
    // plain confirmation. Both send the same request.
    bool any = TowerDataSet::roll_back_cash != 0 || TowerDataSet::roll_back_star != 0;
    if (_claimBtnText) _claimBtnText->setText(any ? "领取" : "确定");
    _claimBtn->gameObject().setActive(true);
}

void PopupMoneyInfo::OnClickClaimBtn() {
    // The button's interactable flag also marks a claim under way, so a second tap is dropped
    // until a failure sets it again.
    if (!_towerBack || !_claimBtn->interactable) return;
    _claimBtn->interactable = false;
    TowerLogic::InfiniteRollbackClaim(
        [this](const std::vector<foundation::ResultItemRef>& gained) {
            refreshInfinitePage();
            // Cleared before hiding, so a late tap on the claim button stops at the guard above.
            _towerBack = false;
            UIManager::hide(*this);
            ContentsLogic::worldmapPage([] { refreshInfinitePage(); }, false);
            // An empty gain opens no reward list; otherwise the lines are merged before they are
            // shown.
            if (!gained.empty())
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(foundation::ResultItemUtil::MergeResultItemList(gained),
                                                           std::nullopt, nullptr, false, false, false));
        },
        [this] {
            // _towerBack is still true here, so a retry passes the guard, and the player may now
            // also leave without claiming.
            _claimBtn->interactable = true;
            Btn_Back->interactable = true;
        });
}

}  // namespace features
