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
    static std::vector<Ref<PlayerShopToken>> GetPlayerShopTokenList() { return _playerTokens.values(); }
    static Ref<PlayerShopToken> GetPlayerShopToken(ShopTokenType type, int id);
    static void SetPlayerShopToken(const Ref<PlayerShopToken>& state);
    /// One object or an array of them; anything else changes nothing.
    static void SetPlayerShopToken(const engine::Json& json);

    static std::vector<Ref<ShopSkinModel>> GetSkinModelList() { return _skinModels.values(); }
    static std::vector<Ref<ShopSkinModel>> GetShopSkinModelListByTab(ShopSkinTabType tab);
    static Ref<ShopSkinModel> GetSkinModel(int id) { return _skinModels.get(id, nullptr); }
    static std::vector<Ref<ShopSkinItemModel>> GetShopSkinItemModelList(int id) { return _skinItems.get(id, {}); }
    static std::vector<Ref<PlayerShopSkin>> GetPlayerShopSkinList() { return _playerSkins.values(); }
    static Ref<PlayerShopSkin> GetPlayerShopSkin(int id) { return _playerSkins.get(id, nullptr); }
    static void SetPlayerShopSkin(const Ref<PlayerShopSkin>& state);
    static void SetPlayerShopSkin(const engine::Json& json);

    static std::vector<Ref<MileageRouletteModel>> GetMileageRouletteModelList(int rouletteId);
    static int GetMileageRouletteTotalWeight(int rouletteId) { return _rouletteWeight.get(rouletteId, 0); }
    static Ref<PlayerShopMileageRoulette> GetPlayerShopMileageRoulette() { return _playerRoulette; }
    static void SetPlayerShopMileageRoulette(const engine::Json& json);

    static void clear();

private:
    static inline Ref<ShopConstModel> _const;
    static inline engine::Dict<ShopTokenType, engine::Dict<int, Ref<ShopTokenModel>>> _tokenModels;
    static inline engine::Dict<long long, Ref<PlayerShopToken>> _playerTokens;
    static inline engine::Dict<ShopSkinTabType, engine::Dict<int, Ref<ShopSkinModel>>> _skinByTab;
    static inline engine::Dict<int, Ref<ShopSkinModel>> _skinModels;
    static inline engine::Dict<int, std::vector<Ref<ShopSkinItemModel>>> _skinItems;
    static inline engine::Dict<int, Ref<PlayerShopSkin>> _playerSkins;
    static inline engine::Dict<int, engine::Dict<int, Ref<MileageRouletteModel>>> _roulette;
    static inline engine::Dict<int, int> _rouletteWeight;
    static inline Ref<PlayerShopMileageRoulette> _playerRoulette;
    static long long tokenKey(ShopTokenType type, int id) {
        return static_cast<long long>(type) << 32 | static_cast<unsigned>(id);
    }
};

}  // namespace features
