/*
 * Shows one confirmation popup for the rows of eight different shops. Each MakeParam overload
 * stores its row under a key that names the row's type, together with the shop's purchase
 * callback. On activation the popup finds which key is present, turns that row's fields into the
 * common set of texts that face() displays, and only then keeps the callback. The buy button runs
 * the callback and closes; the popup itself knows nothing of how a shop sends its purchase.
 */
#include "features/shop/screens/token/PopupShopPurchase.h"

#include "features/contents/towers/data/TowerDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

namespace {
// The key and the row's type belong together: onActivate reads the value back under the same key
// as the same Ref type, so a change to one side needs the other. An empty callback is stored as an
// explicit null, which leaves the buyCb key present in either case.
template <class Row>
ParamRef form(const char* key, Row row, PopupShopPurchase::Action buyCb) {
    auto p = makeParam();
    p->set(key, std::move(row));
    if (buyCb)
        p->set("buyCb", std::move(buyCb));
    else
        p->setNull("buyCb");
    return p;
}
// Fills in the id first and looks up the result as a key: "EVENT.SHORT_TITLE_{0}" with id 3
// fetches the text of "EVENT.SHORT_TITLE_3". Each event or tower id therefore needs its own text
// entry.
std::string idKey(const char* pattern, int id) { return Locale::get(Locale::format(pattern, {std::to_string(id)})); }
// The keys of the forms in the order they are tried; a dictionary without any of them is the token form.
constexpr const char* kForms[] = {"shopSkinModel",       "eventSeasonalShopModel",         "eventDungeonShopModel",
                                  "eventShortShopModel", "eventShortMiniGameTradingModel", "towerInfiniteShopModel",
                                  "islandsShopModel"};
}  // namespace

// A further shop kind needs an overload here, its key in kForms and a branch in onActivate. With
// the key missing from kForms the popup would take it for the token form, find no token row and
// stay unfilled.
ParamRef PopupShopPurchase::MakeParam(const Ref<ShopTokenModel>& row, Action buyCb) {
    return form("shopTokenModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<ShopSkinModel>& row, Action buyCb) {
    return form("shopSkinModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<EventSeasonalShopModel>& row, Action buyCb) {
    return form("eventSeasonalShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<EventDungeonShopModel>& row, Action buyCb) {
    return form("eventDungeonShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<EventShortShopModel>& row, Action buyCb) {
    return form("eventShortShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<EventShortMiniGameTradingModel>& row, Action buyCb) {
    return form("eventShortMiniGameTradingModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<TowerInfiniteShopModel>& row, Action buyCb) {
    return form("towerInfiniteShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<IslandsShopModel>& row, Action buyCb) {
    return form("islandsShopModel", row, std::move(buyCb));
}

void PopupShopPurchase::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    if (!_slotReward->isInit) _slotReward->OnCreate();
}

// The one place that writes the views, so that all shops look alike. The price label and the
// sentence get separate strings for the cost. The sentence takes currency name, amount and goods
// name in that order, which the text's placeholders rely on.
void PopupShopPurchase::face(const std::string& title, T rewardType, int rewardId, const BBNumber& amount,
                             const std::string& price, const std::string& costName, const std::string& costAmount) {
    _titleText->setText(title);
    _nameText->setText(ResultItemUtil::GetName(rewardType, rewardId));
    _slotReward->BuildInfo(rewardType, rewardId, amount);
    _priceText->setText(price);
    _descText->setText(
        Locale::getValue("STORE.PURCHASE_DESC", {costName, costAmount, ResultItemUtil::GetName(rewardType, rewardId)}));
}

void PopupShopPurchase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Cleared before anything can return early, so that a popup opened again without a usable row
    // cannot run the callback of the shop that opened it before.
    _buyCb = nullptr;
    if (!param) return;
    std::string key = "shopTokenModel";
    // The first key found wins, and the token form remains when none is present.
    for (auto* k : kForms)
        if (param->has(k)) {
            key = k;
            break;
        }
    // Answers false when the row is missing, before any view is written. Each branch differs only
    // in where title, reward and cost come from.
    auto build = [&]() -> bool {
        std::string plainTitle = Locale::getValue("STORE.ITEM_PURCHASE");
        if (key == "shopTokenModel") {
            auto row = param->getOr<Ref<ShopTokenModel>>(key, nullptr);
            if (!row) return false;
            face(plainTitle, row->rewardType, row->reward_id, BBNumber(static_cast<double>(row->reward_value)),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, true),
                 ResultItemUtil::GetName(row->costType, row->reward_id),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, false));
            return true;
        }
        if (key == "shopSkinModel") {
            auto row = param->getOr<Ref<ShopSkinModel>>(key, nullptr);
            // The goods come from the skin's item model and the cost from the shop row. A missing
            // row also gives a null skin, so the one test below covers both.
            auto skin = row ? row->getSkinItemModel() : nullptr;
            if (!skin) return false;
            face(plainTitle, skin->rewardType, skin->reward_id, BBNumber(static_cast<double>(skin->reward_value)),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, true),
                 ResultItemUtil::GetName(row->costType, skin->reward_id),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, false));
            return true;
        }
        if (key == "eventSeasonalShopModel") {
            auto row = param->getOr<Ref<EventSeasonalShopModel>>(key, nullptr);
            if (!row) return false;
            // The event id picks the title and the token's name and amount. The currency is fixed
            // to the seasonal token, as this branch reads no cost type from the row.
            int id = row->seasonal_event_id;
            face(idKey("EVENT.SEASONAL_TITLE_{0}", id), row->rewardType, row->reward_id, row->rewardAmount,
                 ResultItemUtil::getAmountStr(T::SeasonalEventToken, id, row->cost, true),
                 ResultItemUtil::GetName(T::SeasonalEventToken, id),
                 ResultItemUtil::getAmountStr(T::SeasonalEventToken, row->cost, false));
            return true;
        }
        if (key == "eventDungeonShopModel") {
            auto row = param->getOr<Ref<EventDungeonShopModel>>(key, nullptr);
            if (!row) return false;
            // Here the row names its own currency, and the event id goes along to tell which
            // event's currency is meant. The amount in the sentence is formatted from the bare
            // number.
            int id = row->dungeon_event_id;
            face(idKey("EVENT.DUNGEON_TITLE_{0}", id), row->rewardType, row->reward_id, row->rewardAmount,
                 ResultItemUtil::getAmountStr(row->costType, id, row->cost, true),
                 ResultItemUtil::GetName(row->costType, id), foundation::ZUtil::commaNotation(row->cost));
            return true;
        }
        if (key == "eventShortShopModel") {
            auto row = param->getOr<Ref<EventShortShopModel>>(key, nullptr);
            if (!row) return false;
            int id = row->short_event_id;
            // A premium-currency price carries no event; every other price is the event's token.
            face(idKey("EVENT.SHORT_TITLE_{0}", id), row->reward_type, row->reward_id, BBNumber(row->reward_amount),
                 row->cost_type == T::Cash ? ResultItemUtil::getAmountStr(T::Cash, row->cost, true)
                                           : ResultItemUtil::getAmountStr(T::ShortEventToken, id, row->cost, true),
                 ResultItemUtil::GetName(row->cost_type, id),
                 ResultItemUtil::getAmountStr(row->cost_type, row->cost, false));
            return true;
        }
        if (key == "eventShortMiniGameTradingModel") {
            auto row = param->getOr<Ref<EventShortMiniGameTradingModel>>(key, nullptr);
            if (!row) return false;
            // The event comes from the one running now and not from the row. With none running the
            // id is 0, so the title is looked up as "EVENT.SHORT_TITLE_0" and the popup is still
            // filled.
            auto running = EventDataSet::getNowShortModel();
            int id = running ? running->id : 0;
            face(idKey("EVENT.SHORT_TITLE_{0}", id), row->reward_type, row->reward_id, BBNumber(row->reward_value),
                 ResultItemUtil::getAmountStr(T::ShortEventToken, id, row->cost, true),
                 ResultItemUtil::GetName(T::ShortEventToken, id),
                 ResultItemUtil::getAmountStr(T::ShortEventToken, row->cost, false));
            return true;
        }
        if (key == "towerInfiniteShopModel") {
            auto row = param->getOr<Ref<TowerInfiniteShopModel>>(key, nullptr);
            if (!row) return false;
            // The title and the stars name the running season's tower, not the row's.
            int id = TowerDataSet::infiniteTowerId();
            face(idKey("TOWER.INFINITE_TITLE_{0}", id), row->rewardType, row->reward_id, row->rewardAmount,
                 ResultItemUtil::getAmountStr(T::TowerInfiniteStar, id, row->cost, true),
                 ResultItemUtil::GetName(T::TowerInfiniteStar, id),
                 ResultItemUtil::getAmountStr(T::TowerInfiniteStar, row->cost, false));
            return true;
        }
        // Reached by elimination, as the other keys have returned above. A key added to kForms
        // without a branch of its own would end up here and be read as an islands row.
        auto row = param->getOr<Ref<IslandsShopModel>>(key, nullptr);
        if (!row) return false;
        face(plainTitle, row->rewardType, row->reward_id, BBNumber(row->rewardValue),
             ResultItemUtil::getAmountStr(row->costType, row->cost, true),
             ResultItemUtil::GetName(row->costType, row->reward_id),
             ResultItemUtil::getAmountStr(row->costType, row->cost, false));
        return true;
    };
    // Without a row the callback stays null, and the buy button then only closes the popup.
    if (!build()) return;
    _buyCb = param->getOr<Action>("buyCb", nullptr);
}

// Calls a copy, so the running function stays alive even if the callback leads to this popup being
// activated again, which resets _buyCb. The popup closes right after the call without waiting for
// the purchase's result; the token shop's row, for one, handles that in its own callback.
void PopupShopPurchase::OnClickBuyBtn() {
    auto cb = _buyCb;
    if (cb) cb();
    onBack();
}

}  // namespace features
