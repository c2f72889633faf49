/*
 * Fills the shared content shop with the farm's goods: the popup lists the rows of the tab in
 * view, and each cell turns its row into a good that the base class can check, price and buy. The
 * popup keeps the shop type in _shopType, which the tabs set and MakeScrollParamList reads, so it
 * has to be set before a list is built. A cell keeps its row from ReadGood, and its later steps
 * work on that row. Purchases go through FarmLogic, and the FarmShopBuy message refreshes the time
 * to the next turn.
 */
#include "features/contents/farm/screens/PopupFarmTokenShop.h"

#include <algorithm>

#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmShopPayState.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

// Without farm data the balance reads 0 instead of failing.
BBNumber FarmTokens() {
    auto farm = FarmDataSet::PlayerFarm();
    return BBNumber(farm ? farm->token_count : 0);
}

// ---- one good ----

ParamRef SlotFarmTokenShop::MakeParam(const Ref<FarmShopModel>& row) {
    auto p = makeParam();
    if (row) p->set("farm_shop_model", row);
    return p;
}

bool SlotFarmTokenShop::IsObjectiveLocked(const FarmShopModel& row) {
    // A row with an objective but a value of 0 or less counts as having none, so it is open to
    // everyone.
    if (row.objective == MissionObjective::NONE || row.objective_value <= 0) return false;
    return MissionDataSet::getMissionTotalCount(row.objective) < row.objective_value;
}

ContentShopGood SlotFarmTokenShop::GoodAtTapOf(const ContentShopGood& drawn, const FarmShopModel& row) {
    ContentShopGood good = drawn;
    if (IsObjectiveLocked(row)) {
        // If the good was drawn with progress 10 of 10 and the count is now 8, the progress falls
        // to 8. The smaller figure is kept, so the tap does not show more progress than is there
        // now.
        good.objectiveValue = row.objective_value;
        good.progress = std::min(good.progress, MissionDataSet::getMissionTotalCount(row.objective));
    }
    return good;
}

bool SlotFarmTokenShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _row = param.getOr<Ref<FarmShopModel>>("farm_shop_model", nullptr);
    // A cell without a row reports that there is no good to draw.
    if (!_row) return false;
    good = FarmShopGood(*_row);
    return true;
}

bool SlotFarmTokenShop::IsAlreadyOwned() const {
    return _row && foundation::ResultItem::IsFarmDressUp(_good.rewardType) &&
           FarmDataSet::IsDressUpOwned(_row->reward_type, _row->reward_id);
}

SlotContentShop::Route SlotFarmTokenShop::RouteFor(const ContentShopGood& good) {
    // The pick box is tested first, so one limited to a single purchase still opens the choice.
    // For other goods a limit of 1 buys at once, while 0 or 5 leads to the count popup.
    if (foundation::ResultItem::isPickItem(good.rewardType)) return Route::Pick;
    return good.maxBuyCount != 1 ? Route::Several : Route::One;
}

// Goods priced in anything but farm tokens or cash see a balance of zero.
BBNumber SlotFarmTokenShop::owned() const {
    if (_good.costType == T::FarmToken) return FarmTokens();
    if (_good.costType == T::Cash) return ContentShop::Holding(T::Cash);
    return BBNumber::Zero;
}

std::string SlotFarmTokenShop::ObjectiveText() const { return ObjectiveTextOf(_good.objectiveValue); }

std::string SlotFarmTokenShop::ObjectiveTextOf(int objectiveValue) {
    return Locale::format(Locale::get("FARM_EVENT.SEASONAL_SHOP_LIMIT_LEVEL", "达到{0}等级可购买"),
                          {ZUtil::commaNotation(objectiveValue)});
}

// Needs the row kept by ReadGood, since the shop type comes from it while the id comes from the
// good.
void SlotFarmTokenShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    FarmLogic::ShopBuy(_row->shop_type, _good.shopId, count, std::move(done), pickId, std::move(failed));
}

void SlotFarmTokenShop::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, PopupMultiPayItemFarmState::MakeParam(_row->shop_type, _good.shopId),
                    false);
}

// ---- the list ----

void PopupFarmTokenShop::onCreate() {
    PopupContentShop::onCreate();
    _cashEnum->OnCreate(T::Cash, false);
    _tokenEnum->OnCreate(T::FarmToken, false);
    _tokenTab->onValueChanged.add(*this, [this](bool on) { OnTabChanged(FarmDataSet::FarmShopTypeFarmToken, on); });
    _cashTab->onValueChanged.add(*this, [this](bool on) { OnTabChanged(FarmDataSet::FarmShopTypeCash, on); });
}

void PopupFarmTokenShop::onActivate(const ParamRef& param) {
    // On the first opening neither tab may be on; the token tab is then the default. On a later
    // opening the tab left on is kept.
    if (!_tokenTab->isOn() && !_cashTab->isOn()) _tokenTab->setOnSilently(true);
    // Set before the base class is activated, so a list built there already reads the right shop
    // type.
    _shopType = _tokenTab->isOn() ? FarmDataSet::FarmShopTypeFarmToken : FarmDataSet::FarmShopTypeCash;
    PopupContentShop::onActivate(param);
    foundation::MM::sub(foundation::MMKey::FarmShopBuy, this, &PopupFarmTokenShop::RefreshTurnTime);
}

void PopupFarmTokenShop::onDeactivate() {
    foundation::MM::unsub(foundation::MMKey::FarmShopBuy, this, &PopupFarmTokenShop::RefreshTurnTime);
    PopupContentShop::onDeactivate();
}

void PopupFarmTokenShop::OnTabChanged(const std::string& shopType, bool isOn) {
    // A switch of tabs can report both the tab going off and the one coming on; acting on the
    // latter alone builds the list once.
    if (!isOn) return;
    _shopType = shopType;
    BuildScroll(false);
}

void PopupFarmTokenShop::onBack() {
    // The farm under the shop takes the player's touches again.
    foundation::MM::pub(foundation::MMKey::FarmStageInputEnable);
    PopupContentShop::onBack();
}

void PopupFarmTokenShop::BuildToken() {
    _cashEnum->BuildValue(ContentShop::Holding(T::Cash));
    _tokenEnum->BuildValue(FarmTokens());
}

std::vector<ParamRef> PopupFarmTokenShop::MakeScrollParamList() {
    std::vector<ParamRef> out;
    for (auto& row : FarmDataSet::GetActiveFarmShopListByShopType(_shopType))
        out.push_back(SlotFarmTokenShop::MakeParam(row));
    return out;
}

int64_t PopupFarmTokenShop::SeasonEnd() const {
    auto turn = FarmDataSet::CurrentFarmShopTurn();
    // Without a current turn the end is 0.
    return turn ? turn->next_refresh_at : 0;
}

}  // namespace features
