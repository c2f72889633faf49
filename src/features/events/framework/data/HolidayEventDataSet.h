#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/events/framework/data/GameEvent.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// A holiday: the points a player may earn a day, and the pictures of its shop and of its package popup.
struct HolidayEventModel : foundation::Bean {
    int id = 0, daily_point = 0;
    std::string package_key, banner_url;
    /// Above 0: the holiday advertises an in-app package.
    int is_package = 0;
    BEAN_FIELDS(id, daily_point, package_key, banner_url, is_package)
};

/// One item of a holiday's point shop.
struct HolidayEventShopModel : foundation::Bean {
    int holiday_event_id = 0, shop_id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0, reward_value = 0, cost = 0, max_buy_count = 0;
    BEAN_FIELDS(holiday_event_id, shop_id, reward_id, reward_value, cost, max_buy_count)
    void setdata(const engine::Json& json) override;
};

/// The player's points in one holiday, today's share of them, and whether the package popup was seen.
struct PlayerHolidayEvent : PlayerEventContent {
    static constexpr const char* KEY = "player_holiday_event";
    int holiday_event_id = 0, point = 0, daily_point = 0;
    int64_t refresh_at = 0;
    int is_popup_view = 0;
    BEAN_FIELDS(holiday_event_id, point, daily_point, refresh_at, is_popup_view, start_at, end_at, view_start_at,
                view_end_at)
};

/// The purchases the player made of one holiday shop item.
struct PlayerHolidayEventShop : foundation::Bean {
    static constexpr const char* KEY = "player_holiday_event_shop";
    int holiday_event_id = 0, shop_id = 0, buy_count = 0;
    BEAN_FIELDS(holiday_event_id, shop_id, buy_count)
};

/// The holidays' table and the player's points and purchases in each. The calendar row of a holiday stays with the
/// event calendar.
class HolidayEventDataSet {
public:
    /// Reads the set "holiday_event"; a missing or malformed table fails the load and keeps the previous one.
    /// Empties the player's rows, which the player's data fills again.
    static void InitModel(const engine::Json& json);
    static engine::Ref<HolidayEventModel> GetModel(int id) { return _modelDic.get(id, nullptr); }
    static engine::Ref<HolidayEventShopModel> GetShopModel(int id, int shopId);
    static std::optional<std::vector<engine::Ref<HolidayEventShopModel>>> GetShopModelList(int id);
    static engine::Ref<PlayerHolidayEvent> GetPlayer(int id) { return _playerDic.get(id, nullptr); }
    static engine::Ref<PlayerHolidayEventShop> GetPlayerShop(int id, int shopId);
    static void SetPlayer(const engine::Json& json);
    static void SetPlayer(const engine::Ref<PlayerHolidayEvent>& row);
    static void SetPlayerShop(const engine::Json& json);
    static std::string GetTitle(int id);
    static std::string GetTokenTitle(int id);
    static std::string GetTokenDesc(int id);
    struct Colour {
        float r, g, b, a;
    };
    static Colour GetEndEventColor() { return {1.f, 0.f, 0.f, 1.f}; }
    static Colour GetOngoingEventColor() { return {0.243f, 0.204f, 0.196f, 1.f}; }
    /// The holiday in view whose package popup the player has not seen yet; none otherwise.
    static engine::Ref<HolidayEventModel> GetUnseenPackage();
    /// The points of an elite-stage report: its holiday rows are stored, and a positive "holiday_point" is
    /// announced and returned (0 otherwise).
    static int ApplyStageReport(const engine::Json& reply);
    static void clear();
    /// The player's points and shop purchases, which a login adds to rather than replaces; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline engine::Dict<int, engine::Ref<HolidayEventModel>> _modelDic;
    static inline engine::Dict<int, engine::Dict<int, engine::Ref<HolidayEventShopModel>>> _shopModelDic;
    static inline engine::Dict<int, engine::Ref<PlayerHolidayEvent>> _playerDic;
    static inline engine::Dict<int, engine::Dict<int, engine::Ref<PlayerHolidayEventShop>>> _playerShopDic;
};

}  // namespace features
