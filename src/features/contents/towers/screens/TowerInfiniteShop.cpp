/*
 * Connects the endless tower's star shop to the shared content shop screens. Table rows and the
 * player's records are combined into a ContentShopGood, which both the list slots and the
 * buy-several popup work from. Both send their purchases through TowerLogic::InfiniteBuy and name
 * the same BoughtKey. Each good is a snapshot, so it must be read again after a purchase to show
 * the new count and stars.
 */
#include "features/contents/towers/screens/TowerInfiniteShop.h"

#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using D = TowerDataSet;
using T = foundation::ResultItemTarget;

namespace {
/// Every purchase names the sky tower's season, as the servers expect of this action.
int seasonIdOfPurchase() {
    auto season = D::getTowerSeason();
    // Gives 0 when no such season is loaded. This is a different record from the infinite season
    // whose end SeasonEnd reports.
    return season ? season->id : 0;
}
}  // namespace

BBNumber TowerInfiniteStars() {
    auto tower = D::getPlayerTowerInfinite();
    // A player without an endless tower record holds 0 stars.
    return BBNumber(tower ? tower->star : 0);
}

ContentShopGood TowerInfiniteShopGood(const TowerInfiniteShopModel& row) {
    ContentShopGood g;
    g.shopId = row.shop_id;
    g.rewardType = row.rewardType;
    g.rewardId = row.reward_id;
    g.rewardAmount = row.rewardAmount;
    g.costType = T::TowerInfiniteStar;
    g.cost = row.cost;
    g.maxBuyCount = row.max_buy_count;
    auto record = D::getPlayerTowerInfiniteShop(row.tower_id, row.shop_id);
    // No record means the good has not been bought yet, so the count starts at 0.
    g.buyCount = record ? record->buy_count : 0;
    g.objectiveValue = row.objective_value;
    auto tower = D::getPlayerTowerInfinite();
    // Progress is measured in floors, the same unit ObjectiveText uses for objectiveValue. Without
    // a tower record it is 0.
    g.progress = tower ? tower->best_floor : 0;
    return g;
}

// ---- one good ----

ParamRef SlotTowerInfiniteShop::MakeParam(const Ref<TowerInfiniteShopModel>& row) {
    auto p = makeParam();
    if (row) p->set("tower_infinite_shop_model", row);
    return p;
}

bool SlotTowerInfiniteShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _towerInfiniteShopModel = param.getOr<Ref<TowerInfiniteShopModel>>("tower_infinite_shop_model", nullptr);
    // Without a row the good is left untouched and false tells the caller there is nothing to
    // show.
    if (!_towerInfiniteShopModel) return false;
    // Records are keyed by tower and shop id together, so both come from the same row.
    _playerTowerInfiniteShop =
        D::getPlayerTowerInfiniteShop(_towerInfiniteShopModel->tower_id, _towerInfiniteShopModel->shop_id);
    good = TowerInfiniteShopGood(*_towerInfiniteShopModel);
    return true;
}

BBNumber SlotTowerInfiniteShop::owned() const { return TowerInfiniteStars(); }

std::string SlotTowerInfiniteShop::ObjectiveText() const {
    return Locale::getValue("INFINITE_TOWER_FLOOR_REACHED", ZUtil::commaNotation(_good.objectiveValue));
}

void SlotTowerInfiniteShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    TowerLogic::InfiniteBuy(seasonIdOfPurchase(), _good.shopId, pickId, count, std::move(done), std::move(failed));
}

void SlotTowerInfiniteShop::OpenConfirm() {
    // The confirmation and the server's reply can both come after this slot's object is gone. The
    // handle is therefore tested in each callback before any member is used.
    auto handle = gameObject().handle();
    UIManager::show(
        UI::Type::ShopPurchase,
        PopupShopPurchase::MakeParam(_towerInfiniteShopModel,
                                     [this, handle] {
                                         if (!handle.tryGet()) return;
                                         // Buys a single unit with pick id 1; larger counts go
                                         // through OpenSeveral.
                                         Buy(
                                             1, 1,
                                             [this, handle](const std::vector<foundation::ResultItemRef>& lines) {
                                                 if (handle.tryGet()) AfterBuy(lines);
                                             },
                                             AfterFailedBuy());
                                     }),
        false);
}

void SlotTowerInfiniteShop::AfterBuy(const std::vector<foundation::ResultItemRef>& lines) {
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false),
                    false);
    // Published after the reward list has been requested, so listeners to BoughtKey react once the
    // gains are on their way to the screen.
    foundation::MM::pub(BoughtKey());
}

void SlotTowerInfiniteShop::AfterPick(const std::vector<foundation::ResultItemRef>& lines) {
    // Differs from AfterBuy only in the popup used; the same key is published afterwards.
    ResultItemPopup::ShowGetResultItemPopup(lines);
    foundation::MM::pub(BoughtKey());
}

void SlotTowerInfiniteShop::OpenSeveral() {
    // Only the two ids are passed on. The popup looks the row up again in
    // TowerInfiniteState::ReadGood and so builds its own fresh good.
    UIManager::show(UI::Type::MultiPayItem,
                    TowerInfiniteState::MakeParam(_towerInfiniteShopModel->tower_id, _good.shopId), false);
}

// ---- the list ----

void PopupTowerInfiniteShop::onCreate() {
    PopupContentShop::onCreate();
    // The token is fixed to stars once here, and BuildToken later changes only the amount.
    _tokenUIObjEnum->OnCreate(T::TowerInfiniteStar, 0, false);
}

void PopupTowerInfiniteShop::onActivate(const ParamRef& param) {
    // The goods are those of the tower the current infinite season runs.
    _towerId = D::infiniteTowerId();
    // Runs after _towerId is set, because MakeScrollParamList reads that field when the goods are
    // listed.
    PopupContentShop::onActivate(param);
}

void PopupTowerInfiniteShop::BuildToken() { _tokenUIObjEnum->BuildValue(TowerInfiniteStars()); }

std::vector<ParamRef> PopupTowerInfiniteShop::MakeScrollParamList() {
    std::vector<ParamRef> out;
    for (auto& row : D::getTowerInfiniteShopModelList(_towerId)) out.push_back(SlotTowerInfiniteShop::MakeParam(row));
    return out;
}

int64_t PopupTowerInfiniteShop::SeasonEnd() const {
    auto season = D::getTowerInfiniteSeason();
    // 0 stands for no running season.
    return season ? season->end_at : 0;
}

// ---- the buy-several popup ----

ParamRef TowerInfiniteState::MakeParam(int towerId, int shopId) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::TowerInfinite);
    p->set("towerId", towerId);
    p->set("shopId", shopId);
    return p;
}

int TowerInfiniteState::CountOf(const ContentShopGood& good, const BBNumber& stars) {
    // Takes the purchase limit and the count already bought separately, with the stars converted
    // to a whole number to set against the cost.
    return MultiPayLimits::Limited(good.maxBuyCount, good.buyCount, stars.toLong(), good.cost);
}

bool TowerInfiniteState::ReadGood(const ParamRef& param, ContentShopGood& good) {
    // The parameter must not be null. The tower id is kept in the field because Title needs it
    // later, while the shop id serves only this lookup.
    _towerId = param->getOr<int>("towerId", 0);
    auto row = D::getTowerInfiniteShopModel(_towerId, param->getOr<int>("shopId", 0));
    if (!row) return false;
    good = TowerInfiniteShopGood(*row);
    return true;
}

std::string TowerInfiniteState::Title() const {
    // The id is part of the text key, so tower 2 reads "TOWER.INFINITE_TITLE_2".
    return Locale::get("TOWER.INFINITE_TITLE_" + std::to_string(_towerId));
}

BBNumber TowerInfiniteState::Owned() const { return TowerInfiniteStars(); }

void TowerInfiniteState::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    // Uses the same season and call as the slot's Buy, but with this popup's own good and the
    // count chosen in it.
    TowerLogic::InfiniteBuy(seasonIdOfPurchase(), _good.shopId, pickId, count, std::move(done), std::move(failed));
}

}  // namespace features
