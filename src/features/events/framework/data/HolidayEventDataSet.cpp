/*
 * Holds the holiday tables and the player's holiday rows in static dictionaries, with shop rows
 * nested by holiday id and then by shop id. Loading the tables empties the player's rows, so
 * server replies have to be stored after the load. A stored row replaces the earlier one under the
 * same key, and a lookup answers null for an unknown key. The package and stage report methods
 * work on top of these stores.
 */
#include "features/events/framework/data/HolidayEventDataSet.h"

#include "features/battle/data/BattleParse.h"
#include "features/events/framework/data/EventDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"

namespace features {

using engine::Json;
using engine::Ref;
using foundation::Bean;
using foundation::Locale;
using foundation::Log;

void HolidayEventShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The reward type is not among the BEAN_FIELDS, so the base call does not fill it and it is
    // converted to its enum here.
    rewardType = event_read::target(json, "reward_type");
}

void HolidayEventDataSet::InitModel(const Json& json) {
    if (!json.isObject() || !json["holiday_event"].isObject())
        engine::fail("the holiday table set has no \"holiday_event\" object");
    Json set = json["holiday_event"];
    if (!set["model"].isArray() || !set["shop_model"].isArray())
        engine::fail("the holiday table set lacks \"model\" or \"shop_model\"");
    // Both tables are built in locals and moved into place at the end, so a failure on the way
    // leaves the previous tables and player rows untouched.
    engine::Dict<int, Ref<HolidayEventModel>> models;
    for (auto& row : Bean::makeBeanList<HolidayEventModel>(set["model"])) {
        // A repeated id is only logged: the later row replaces the earlier one.
        if (models.contains(row->id)) Log::w("[HolidayEventDataSet] holiday", row->id, "is listed twice");
        models.set(row->id, row);
    }
    engine::Dict<int, engine::Dict<int, Ref<HolidayEventShopModel>>> shop;
    for (auto& row : Bean::makeBeanList<HolidayEventShopModel>(set["shop_model"]))
        shop[row->holiday_event_id].set(row->shop_id, row);
    _modelDic = std::move(models);
    _shopModelDic = std::move(shop);
    _playerDic.clear();
    _playerShopDic.clear();
}

Ref<HolidayEventShopModel> HolidayEventDataSet::GetShopModel(int id, int shopId) {
    auto* rows = _shopModelDic.find(id);
    return rows ? rows->get(shopId, nullptr) : nullptr;
}

// A holiday without shop rows gives nullopt, not an empty list, because its inner dictionary comes
// into being with its first row.
std::optional<std::vector<Ref<HolidayEventShopModel>>> HolidayEventDataSet::GetShopModelList(int id) {
    auto* rows = _shopModelDic.find(id);
    if (!rows) return std::nullopt;
    return rows->values();
}

Ref<PlayerHolidayEventShop> HolidayEventDataSet::GetPlayerShop(int id, int shopId) {
    auto* rows = _playerShopDic.find(id);
    return rows ? rows->get(shopId, nullptr) : nullptr;
}

// Takes one record or a list of them, going through a list by recursion. Anything else, such as
// null, changes nothing.
void HolidayEventDataSet::SetPlayer(const Json& json) {
    if (json.isArray())
        for (Json item : json.elements()) SetPlayer(item);
    else if (json.isObject())
        SetPlayer(Bean::makeBean<PlayerHolidayEvent>(json));
}

void HolidayEventDataSet::SetPlayer(const Ref<PlayerHolidayEvent>& row) {
    if (row) _playerDic.set(row->holiday_event_id, row);
}

void HolidayEventDataSet::SetPlayerShop(const Json& json) {
    if (json.isArray()) {
        for (Json item : json.elements()) SetPlayerShop(item);
    } else if (json.isObject()) {
        auto row = Bean::makeBean<PlayerHolidayEventShop>(json);
        _playerShopDic[row->holiday_event_id].set(row->shop_id, row);
    }
}

std::string HolidayEventDataSet::GetTitle(int id) { return Locale::get("EVENT.HOLIDAY_TITLE_" + std::to_string(id)); }
std::string HolidayEventDataSet::GetTokenTitle(int id) {
    return Locale::get("EVENT.HOLIDAY_TODAY_TOKEN_" + std::to_string(id));
}
std::string HolidayEventDataSet::GetTokenDesc(int id) {
    return Locale::get("EVENT.HOLIDAY_TODAY_TOKEN_DESC_" + std::to_string(id));
}

Ref<HolidayEventModel> HolidayEventDataSet::GetUnseenPackage() {
    auto event = EventDataSet::GetEventByType(GameEventType::HolidayEvent);
    if (!event || !event->isViewActive()) return nullptr;
    auto model = GetModel(event->content_id);
    if (!model || model->is_package <= 0) return nullptr;
    auto player = GetPlayer(model->id);
    // A player without a row for this holiday counts as not having seen the popup.
    return player && player->is_popup_view != 0 ? nullptr : model;
}

int HolidayEventDataSet::ApplyStageReport(const Json& reply) {
    if (!reply.isObject()) return 0;
    if (reply.contains(PlayerHolidayEvent::KEY)) SetPlayer(reply[PlayerHolidayEvent::KEY]);
    int points = 0;
    // A missing or non-numeric value becomes 0. Thus "30" is announced and returned as 30, while
    // "-5" returns 0 without an announcement.
    if (auto text = Bean::GetJsonText(reply, "holiday_point")) points = battle_parse::tryInt(*text).value_or(0);
    if (points <= 0) return 0;
    foundation::MM::pub(foundation::MMKey::HolidayEventPointChange);
    return points;
}

void HolidayEventDataSet::clear() {
    _modelDic.clear();
    _shopModelDic.clear();
    ClearPlayerSessionData();
}

void HolidayEventDataSet::ClearPlayerSessionData() {
    _playerDic.clear();
    _playerShopDic.clear();
}

}  // namespace features
