#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// The prices of recruitment and the standard banner's picture.
struct GachaConstModel : Bean {
    int mileage_use_price = 0;
    int one_gacha_price = 0;
    int multi_gacha_price = 0;
    std::string default_banner_image;
    BEAN_FIELDS(mileage_use_price, one_gacha_price, multi_gacha_price, default_banner_image)
};

/// One recruitment banner: its two hero pools, its published odds and the mileage that claims its reward.
struct GachaModel : Bean {
    int id = 0;
    int mileage_max = 0;
    float pick_prob = 0;
    int order = 0;
    std::string banner_img;
    int base_pool_id = 0;
    int pick_pool_id = 0;
    int is_event = 0;
    int is_collabo = 0;
    std::string prob_data;
    bool is_view = false;
    BEAN_FIELDS(id, mileage_max, pick_prob, order, banner_img, base_pool_id, pick_pool_id, is_event, is_collabo,
                prob_data, is_view)

    /// The odds of "prob_data", read with "." as decimal point whatever the process locale says.
    engine::Dict<std::string, float> probData;
    std::vector<int> basePoolList, pickPoolList;

    void setdata(const engine::Json& json) override;
    /// Hero id to its chance per drawn hero; made once per row, after the hero tables are in.
    const engine::Dict<int, float>& getHeroProbData();
    float baseProbOne(int grade) const;
    float eventProbOne(int grade) const;
    float grade1Prob() const { return prob("prob1") + prob("event_prob1"); }
    float grade2Prob() const { return prob("prob2") + prob("event_prob2"); }
    float grade3Prob() const { return prob("prob3") + prob("event_prob3"); }
    float prob(const std::string& key) const { return probData.get(key, 0.0f); }
    std::string getRatePopupTitleStr() const;
    std::string getRatePopupInfoStr() const;
    std::string getBannerUrl() const;
    std::string getEventBannerUrl() const;

    /// The entries of an odds text; malformed entries are skipped with a warning.
    static engine::Dict<std::string, float> parseProbData(const std::string& text);

private:
    void initHeroProbData();
    engine::Dict<int, float> heroProbData;
    bool _heroProbBuilt = false;
};

/// The player's free (advertisement) pulls.
struct PlayerGacha : Bean {
    int player_id = 0;
    int free_count = 0;
    int64_t free_reset_at = 0;
    int mileage = 0;
    BEAN_FIELDS(player_id, free_count, free_reset_at, mileage)
};

/// The mileage points the player has gathered on one banner.
struct GachaAdjust : Bean {
    int player_id = 0;
    int gacha_id = 0;
    int mileage = 0;
    BEAN_FIELDS(player_id, gacha_id, mileage)
};

/// One page of a banner carousel: a banner id.
class GachaSlotData {
public:
    explicit GachaSlotData(int gachaId) : _gachaId(gachaId) {}
    int gachaId() const { return _gachaId; }
    Ref<GachaModel> getModel() const;

private:
    int _gachaId;
};

}  // namespace features
