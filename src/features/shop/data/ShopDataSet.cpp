/*
 * Keeps the shop tables and the player's shop states in static dictionaries for the token shops,
 * the skin shop and the mileage roulette. `InitModel` has to run before token states are read,
 * because each state looks up its table row while it is parsed. The JSON setters merge states by
 * key, `ClearPlayerSessionData` drops the player's side, and `clear` drops the tables too.
 */
#include "features/shop/data/ShopDataSet.h"

#include "features/shop/data/ShopRows.h"
#include "foundation/core/Log.h"

namespace features {

void ShopDataSet::InitModel(const engine::Json& json) {
    if (!json.isObject() || !json["shop_data_set"].isObject()) return;
    engine::Json set = json["shop_data_set"];
    // With the set present but no constants in it, the default object with zeros stands in, so
    // `GetConst` gives null only before the first load or after `clear`.
    _const = set["shop_const_model"].isObject() ? Bean::makeBean<ShopConstModel>(set["shop_const_model"])
                                                : engine::makeRef<ShopConstModel>();
    _tokenModelDic = {};
    for (auto& row : shopRowsOf<ShopTokenModel>(set, "shop_token_model"))
        _tokenModelDic[row->shopType].set(row->id, row);
    _skinModelTypeDic = {};
    _skinModelDic = {};
    if (set["shop_skin_model"].exists())
        foundation::Log::i("[ShopDataSet] shop_skin_model", set["shop_skin_model"].dump());
    for (auto& row : shopRowsOf<ShopSkinModel>(set, "shop_skin_model")) {
        // The same row object goes into both dictionaries, so a change made through the tab list
        // shows in the lookup by id.
        _skinModelTypeDic[row->tabType].set(row->id, row);
        _skinModelDic.set(row->id, row);
    }
    _skinItemModelDic = {};
    // Rows are appended, not keyed, since one shop entry can grant several items; their order in
    // the array is kept.
    for (auto& row : shopRowsOf<ShopSkinItemModel>(set, "shop_skin_item_model"))
        _skinItemModelDic[row->shop_id].push_back(row);
    _mileageRouletteModelDic = {};
    _mileageRouletteTotalWeightDic = {};
    for (auto& row : shopRowsOf<MileageRouletteModel>(set, "mileage_roulette_model")) {
        _mileageRouletteModelDic[row->id].set(row->idx, row);
        // A new entry starts at 0 and adds up: weights 10, 30 and 60 under one roulette id give
        // 100.
        _mileageRouletteTotalWeightDic[row->id] += row->weight;
    }
    // Token states hold a reference to their row from the replaced table, so they go with it and
    // must be set again.
    _playerShopTokenDic = {};
    _playerShopSkinDic = {};
}

std::vector<Ref<ShopTokenModel>> ShopDataSet::GetTokenModelList(ShopTokenType type) {
    auto* rows = _tokenModelDic.find(type);
    return rows ? rows->values() : std::vector<Ref<ShopTokenModel>>{};
}

Ref<ShopTokenModel> ShopDataSet::GetTokenModel(ShopTokenType type, int id) {
    auto* rows = _tokenModelDic.find(type);
    return rows ? rows->get(id, nullptr) : nullptr;
}

Ref<PlayerShopToken> ShopDataSet::GetPlayerShopToken(ShopTokenType type, int id) {
    // The shop type fills the upper 32 bits and the id the lower ones: item 5 of Arena (1) gets
    // 4294967301, apart from item 5 of Friend.
    return _playerShopTokenDic.get(tokenKey(type, id), nullptr);
}

void ShopDataSet::SetPlayerShopToken(const Ref<PlayerShopToken>& state) {
    if (state) _playerShopTokenDic.set(tokenKey(state->shopType, state->id), state);
}

void ShopDataSet::SetPlayerShopToken(const engine::Json& json) {
    if (json.isObject()) {
        SetPlayerShopToken(Bean::makeBean<PlayerShopToken>(json));
    } else if (json.isArray()) {
        // Merges row by row: a state with a known key is replaced, and items absent from the array
        // keep theirs.
        for (auto& row : Bean::makeBeanList<PlayerShopToken>(json)) SetPlayerShopToken(row);
    }
}

std::vector<Ref<ShopSkinModel>> ShopDataSet::GetShopSkinModelListByTab(ShopSkinTabType tab) {
    auto* rows = _skinModelTypeDic.find(tab);
    return rows ? rows->values() : std::vector<Ref<ShopSkinModel>>{};
}

void ShopDataSet::SetPlayerShopSkin(const Ref<PlayerShopSkin>& state) {
    if (state) _playerShopSkinDic.set(state->shop_id, state);
}

void ShopDataSet::SetPlayerShopSkin(const engine::Json& json) {
    if (json.isObject()) {
        SetPlayerShopSkin(Bean::makeBean<PlayerShopSkin>(json));
    } else if (json.isArray()) {
        for (auto& row : Bean::makeBeanList<PlayerShopSkin>(json)) SetPlayerShopSkin(row);
    }
}

std::vector<Ref<MileageRouletteModel>> ShopDataSet::GetMileageRouletteModelList(int rouletteId) {
    auto* rows = _mileageRouletteModelDic.find(rouletteId);
    return rows ? rows->values() : std::vector<Ref<MileageRouletteModel>>{};
}

void ShopDataSet::SetPlayerShopMileageRoulette(const engine::Json& json) {
    if (json.isObject()) _playerShopMileageRoulette = Bean::makeBean<PlayerShopMileageRoulette>(json);
}

void ShopDataSet::clear() {
    _const = nullptr;
    _tokenModelDic = {};
    _skinModelTypeDic = {};
    _skinModelDic = {};
    _skinItemModelDic = {};
    _mileageRouletteModelDic = {};
    _mileageRouletteTotalWeightDic = {};
    ClearPlayerSessionData();
}

void ShopDataSet::ClearPlayerSessionData() {
    _playerShopTokenDic = {};
    _playerShopSkinDic = {};
    _playerShopMileageRoulette = nullptr;
}

}  // namespace features
