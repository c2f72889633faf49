/*
 * Draws the exchange shop of one gift content and sends its purchases. The popup fetches the
 * exchange page, then turns its rows into slot parameters; each slot and the buy-several popup
 * convert their row through GiftExchangeGood, so prices, limits and requirements read the same in
 * both. GiftShopDataSet is the shared state: rows, bought counts and gift tokens are read from it,
 * and purchases go out through GiftShopLogic::ExchangeBuy. The content id travels in the
 * parameters and has to be stored before rows or tokens are looked up.
 */
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"

#include <algorithm>

#include "features/events/campaigns/logic/GiftShopLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using T = foundation::ResultItemTarget;

// The objective fields are filled just for a locked row; otherwise they keep the defaults of
// ContentShopGood. A row asking for 10 with a count of 7 gives objectiveValue 10 and progress 7,
// while a count of 10 leaves both untouched.
ContentShopGood GiftExchangeGood(int contentId, const GiftExchangeModel& row) {
    ContentShopGood good;
    good.shopId = row.shop_id;
    good.rewardType = row.rewardType;
    good.rewardId = row.reward_id;
    good.rewardAmount = BBNumber(row.reward_amount);
    good.costType = row.costType;
    good.costId = SlotCommonTokenShop::GetCostIconId(contentId, row);
    good.cost = row.cost_amount;
    good.maxBuyCount = row.max_buy_count;
    good.buyCount = row.buy_count;
    // The requirement as the shared refusal reads it: locked exactly when the objective's count falls short.
    if (SlotCommonTokenShop::IsObjectiveLocked(row)) {
        good.objectiveValue = row.objective_value;
        auto count = MissionDataSet::GetMissionCount(row.objectiveType);
        good.progress = count ? count->total_count : 0;
    }
    return good;
}

// ---- a good ----

ParamRef SlotCommonTokenShop::MakeParam(int contentId, const Ref<GiftExchangeModel>& row) {
    auto p = makeParam();
    p->set("content_id", contentId);
    p->set("gift_exchange_model", row);
    return p;
}

// Gift tokens belong to a content, so their icon goes by the content id and the row's cost_id is
// ignored: content 12 gives 12 for a token price, while a row in another currency with cost_id 5
// gives 5.
int SlotCommonTokenShop::GetCostIconId(int contentId, const GiftExchangeModel& row) {
    return row.costType == T::GiftToken ? contentId : row.cost_id;
}

// No objective, or a required value below 1, means no requirement. A missing count is taken as 0,
// so it locks any real requirement. Reaching the value is enough: with 10 asked, 9 is locked and
// 10 is open.
bool SlotCommonTokenShop::IsObjectiveLocked(const GiftExchangeModel& row) {
    if (row.objectiveType == MissionObjective::NONE || row.objective_value < 1) return false;
    auto count = MissionDataSet::GetMissionCount(row.objectiveType);
    return (count ? count->total_count : 0) < row.objective_value;
}

// Returns false and leaves good untouched when the parameter carries no row. The content id is
// read first because the conversion needs it for the cost icon.
bool SlotCommonTokenShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _contentId = param.getOr<int>("content_id", 0);
    _exchangeModel = param.getOr<Ref<GiftExchangeModel>>("gift_exchange_model", nullptr);
    if (!_exchangeModel) return false;
    good = GiftExchangeGood(_contentId, *_exchangeModel);
    return true;
}

// Both an owned skin and a reached limit give the sold-out look. The comparison is inclusive, so 3
// bought of 3 is sold out, and so is a limit of 0 from the start.
ContentShop::Look SlotCommonTokenShop::StockLookOf() const {
    return skinSoldOut || _good.buyCount >= _good.maxBuyCount ? ContentShop::SoldOut : ContentShop::OnSale;
}

// The route follows the limit, not what is left of it: a good with limit 5 and 4 bought still goes
// to the buy-several popup. A pick box takes the Pick route just when its limit is 1.
SlotContentShop::Route SlotCommonTokenShop::RouteOf() const {
    if (_good.maxBuyCount != 1) return Route::Several;
    return foundation::ResultItem::isPickItem(_good.rewardType) ? Route::Pick : Route::One;
}

BBNumber SlotCommonTokenShop::owned() const {
    if (_good.costType != T::GiftToken) return ContentShop::Holding(_good.costType);
    return BBNumber(GiftShopDataSet::GetGiftToken(_contentId));
}

void SlotCommonTokenShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    // The choice of a pick box is not sent: the request has no field for it. The reply shows the rewards and
    // tells the shop itself.
    GiftShopLogic::ExchangeBuy(_contentId, _good.shopId, count, nullptr, std::move(failed));
}

// Hands over ids instead of the row, so the popup looks the good up again in the data set when it
// opens.
void SlotCommonTokenShop::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, PopupMultiPayItemGiftShopState::MakeParam(_contentId, _good.shopId));
}

// ---- the popup ----

ParamRef PopupGiftShopTokenShop::MakeParam(int contentId) {
    auto p = makeParam();
    p->set("content_id", contentId);
    return p;
}

void PopupGiftShopTokenShop::onActivate(const ParamRef& param) {
    // The id is stored before the base activation, since Load, BuildToken and MakeScrollParamList
    // read it and would otherwise work with the content of an earlier opening.
    _contentId = param ? param->getOr<int>("content_id", 0) : 0;
    Text_Title->setText(BuildTitle(_contentId));
    PopupContentShop::onActivate(param);
}

// Three levels: a text keyed by the content id wins, then the name put into the format, then the
// general title. A name of "春" with the default format gives "春交易所". The page's own content row is
// preferred to the general contents row as the source of the name.
std::string PopupGiftShopTokenShop::BuildTitle(int contentId) {
    auto row = GiftShopDataSet::GetPageContentModel(contentId);
    if (!row) row = GiftShopDataSet::GetContentsModel(contentId);
    std::string fallback =
        !row || row->name.empty()
            ? Locale::get("GIFTSHOP.TOKEN_SHOP_TITLE", "礼阁交易所")
            : Locale::format(Locale::get("GIFTSHOP.TOKEN_SHOP_TITLE_FORMAT", "{0}交易所"), {row->name});
    return Locale::get("GIFTSHOP.TOKEN_SHOP_TITLE_" + std::to_string(contentId), fallback);
}

void PopupGiftShopTokenShop::Load() {
    // Without a main connection the shop is built at once from the data already held.
    if (!foundation::Comm::site(foundation::CommType::main)) return BuildAll();
    auto self = handle<PopupGiftShopTokenShop>();
    GiftShopLogic::ExchangePage(_contentId, [self] {
        // The reply may arrive after the popup was destroyed or closed, so both the handle and the
        // active state are checked before drawing.
        if (auto* popup = self.tryGet(); popup && UIManager::isActive(popup->type)) popup->BuildAll();
    });
}

void PopupGiftShopTokenShop::BuildToken() {
    auto rows = GiftShopDataSet::GetExchangePageList(_contentId);
    // The first row's currency decides the icon for the whole shop. An empty list falls back to
    // the content's gift token.
    T kind = rows.empty() ? T::GiftToken : rows.front()->costType;
    int id = kind == T::GiftToken || rows.empty() ? _contentId : rows.front()->cost_id;
    _tokenUIObjEnum->OnCreate(kind, id, false);
    _tokenUIObjEnum->BuildValue(BBNumber(GiftShopDataSet::GetGiftToken(_contentId)));
}

std::vector<ParamRef> PopupGiftShopTokenShop::MakeScrollParamList() {
    std::vector<ParamRef> out;
    for (auto& row : GiftShopDataSet::GetExchangePageList(_contentId))
        out.push_back(SlotCommonTokenShop::MakeParam(_contentId, row));
    return out;
}

// ---- buying several ----

ParamRef PopupMultiPayItemGiftShopState::MakeParam(int contentId, int shopId) {
    // These keys are spelled differently from the slot's "content_id"; ReadGood below has to read
    // the same spelling. The payType matches the one this state registers with in its constructor.
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::GiftShop);
    p->set("contentId", contentId);
    p->set("shopId", shopId);
    return p;
}

bool PopupMultiPayItemGiftShopState::ReadGood(const ParamRef& param, ContentShopGood& good) {
    _contentId = param->getOr<int>("contentId", 0);
    int shopId = param->getOr<int>("shopId", 0);
    auto row = GiftShopDataSet::GetExchangeModel(_contentId, shopId);
    if (!row) return false;
    good = GiftExchangeGood(_contentId, *row);
    // What was bought comes from the exchange reply's row of the same good.
    for (auto& page : GiftShopDataSet::GetExchangePageList(_contentId))
        if (page->shop_id == shopId) {
            // Overrides the count copied by GiftExchangeGood. If the page list has no row with
            // this shop id, the copied count stays.
            good.buyCount = page->buy_count;
            break;
        }
    return true;
}

bool PopupMultiPayItemGiftShopState::Read(const ParamRef& param) {
    // The base has to run first: it reads the good whose currency is tested next, and a failure
    // there ends the reading.
    if (!ContentShopPayState::Read(param)) return false;
    // The balance shows the plain icon of a currency other than the gift token; only the price names its cost id.
    if (_good.costType != T::GiftToken) _offer.costIconId = 0;
    return true;
}

std::string PopupMultiPayItemGiftShopState::Title() const { return Locale::get("GIFT.SHOP"); }

BBNumber PopupMultiPayItemGiftShopState::Owned() const {
    if (_good.costType == T::GiftToken) return BBNumber(GiftShopDataSet::GetGiftToken(_contentId));
    return ContentShop::Holding(_good.costType);
}

void PopupMultiPayItemGiftShopState::Buy(int pickId, int count, RewardLinesCallback done,
                                         std::function<void()> failed) {
    // Sent before the popup is closed, as the request still reads this state's members.
    GiftShopLogic::ExchangeBuy(_contentId, _good.shopId, count, nullptr, std::move(failed));
    // A purchase without a choice closes the popup at once; the reply opens the reward list itself.
    if (pickId == 0) outer.onBack();
}

}  // namespace features
