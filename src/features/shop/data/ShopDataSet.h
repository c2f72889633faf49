#pragma once
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/shop/data/ShopTables.h"

namespace features {

/// The in-game shops of the session: the token shops, the skin shop and the mileage roulette, with the player's
/// states of each. Token states come only with "shop/page" and "shop/buy_token"; skin and roulette states also with
/// the login.
class ShopDataSet {
public:
    static void InitModel(const engine::Json& json);
    static Ref<ShopConstModel> GetConst() { return _const; }
    static std::vector<Ref<ShopTokenModel>> GetTokenModelList(ShopTokenType type);
    static Ref<ShopTokenModel> GetTokenModel(ShopTokenType type, int id);
    static std::vector<Ref<PlayerShopToken>> GetPlayerShopTokenList() { return _playerShopTokenDic.values(); }
    static Ref<PlayerShopToken> GetPlayerShopToken(ShopTokenType type, int id);
    static void SetPlayerShopToken(const Ref<PlayerShopToken>& state);
    /// One object or an array of them; anything else changes nothing.
    static void SetPlayerShopToken(const engine::Json& json);

    static std::vector<Ref<ShopSkinModel>> GetSkinModelList() { return _skinModelDic.values(); }
    static std::vector<Ref<ShopSkinModel>> GetShopSkinModelListByTab(ShopSkinTabType tab);
    static Ref<ShopSkinModel> GetSkinModel(int id) { return _skinModelDic.get(id, nullptr); }
    static std::vector<Ref<ShopSkinItemModel>> GetShopSkinItemModelList(int id) {
        return _skinItemModelDic.get(id, {});
    }
    static std::vector<Ref<PlayerShopSkin>> GetPlayerShopSkinList() { return _playerShopSkinDic.values(); }
    static Ref<PlayerShopSkin> GetPlayerShopSkin(int id) { return _playerShopSkinDic.get(id, nullptr); }
    static void SetPlayerShopSkin(const Ref<PlayerShopSkin>& state);
    static void SetPlayerShopSkin(const engine::Json& json);

    static std::vector<Ref<MileageRouletteModel>> GetMileageRouletteModelList(int rouletteId);
    static int GetMileageRouletteTotalWeight(int rouletteId) {
        return _mileageRouletteTotalWeightDic.get(rouletteId, 0);
    }
    static Ref<PlayerShopMileageRoulette> GetPlayerShopMileageRoulette() { return _playerShopMileageRoulette; }
    static void SetPlayerShopMileageRoulette(const engine::Json& json);

    static void clear();
    /// Forgets the signed-in player's token purchases, looks bought and roulette, keeping the tables.
    static void ClearPlayerSessionData();

private:
    static inline Ref<ShopConstModel> _const;
    static inline engine::Dict<ShopTokenType, engine::Dict<int, Ref<ShopTokenModel>>> _tokenModelDic;
    static inline engine::Dict<long long, Ref<PlayerShopToken>> _playerShopTokenDic;
    static inline engine::Dict<ShopSkinTabType, engine::Dict<int, Ref<ShopSkinModel>>> _skinModelTypeDic;
    static inline engine::Dict<int, Ref<ShopSkinModel>> _skinModelDic;
    static inline engine::Dict<int, std::vector<Ref<ShopSkinItemModel>>> _skinItemModelDic;
    static inline engine::Dict<int, Ref<PlayerShopSkin>> _playerShopSkinDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<MileageRouletteModel>>> _mileageRouletteModelDic;
    static inline engine::Dict<int, int> _mileageRouletteTotalWeightDic;
    static inline Ref<PlayerShopMileageRoulette> _playerShopMileageRoulette;
    static long long tokenKey(ShopTokenType type, int id) {
        return static_cast<long long>(type) << 32 | static_cast<unsigned>(id);
    }
};

}  // namespace features
