#pragma once
#include <optional>
#include <vector>

#include "engine/json/Json.h"
#include "features/rewards/data/GachaTables.h"

namespace features {

/// The recruitment tables of the session (banners, hero pools, prices) and the player's recruitment state (free
/// pulls, mileage per banner). Replies and the login fill it; the recruitment screens read it.
class GachaDataSet {
public:
    enum class GachaCostType { Cash = 0, Adv = 1, GachaTicket = 2 };
    static const char* costTypeName(GachaCostType type);
    /// The device-wide flag of the toggle that skips the reveal.
    static constexpr const char* GACHA_SKIP_LOCAL_KEY = "gacha_skip_local_key";

    /// Loads the "gacha" table object; an object without "gacha_model_set" changes nothing. A load empties the
    /// player's recruitment state until the same reply's player keys arrive.
    static void initModel(const engine::Json& json);
    static Ref<PlayerGacha> setPlayerGacha(const engine::Json& json);
    static void setGachaAdjustList(const engine::Json& json);
    static void updateGachaAdjustList(const engine::Json& json);
    static void updateGachaAdjust(const Ref<GachaAdjust>& adjust);
    static void updateGachaAdjust(const engine::Json& json);

    static std::vector<Ref<GachaModel>> getModelList();
    /// Highest order first; equal orders keep table order.
    static std::vector<Ref<GachaModel>> getModelListByOrder();
    static const std::vector<int>* getHeroPoolList(int poolId);
    static Ref<GachaModel> getGachaModel(int gachaId);
    static Ref<GachaAdjust> getGachaAdjust(int gachaId);
    static Ref<GachaConstModel> getGachaConstModel() { return gachaConstModel; }
    static Ref<PlayerGacha> getPlayerGacha() { return playerGacha; }
    static int getMileageMax();
    /// The points of a banner, 0 without a mileage row.
    static int mileageOf(int gachaId);

    /// For tests and a fresh login.
    static void clear();

private:
    static inline Ref<GachaConstModel> gachaConstModel;
    static inline engine::Dict<int, Ref<GachaModel>> gachaModelDict;
    static inline Ref<PlayerGacha> playerGacha;
    static inline engine::Dict<int, Ref<GachaAdjust>> gachaAdjustDict;
    static inline engine::Dict<int, std::vector<int>> s_HeroPoolDic;
};

}  // namespace features
