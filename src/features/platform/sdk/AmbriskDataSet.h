#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace platform {

/// The codes the server has recorded for this account, and the last level-up it saw.
struct AmbriskEventTracking : foundation::Bean {
    static constexpr const char* KEY = "ambrisk_event_tracking";
    int64_t lastLevelUpAt = 0;
    /// "eventKey" split at every comma, items kept as they are.
    std::vector<std::string> eventKeyList;
    BEAN_FIELDS(lastLevelUpAt)
    void setdata(const engine::Json& json) override;
    bool IsAlreadyTracking(const std::string& code) const;
};

/// The publisher's constants: the coupon version and the app ids whose installs may share pictures.
struct AmbriskConstModel : foundation::Bean {
    std::string coupon_version;
    /// "share_app_id_list" split at every single blank, empty items kept.
    std::vector<std::string> shareAppIdList;
    BEAN_FIELDS(coupon_version)
    void setdata(const engine::Json& json) override;
};

/// The publisher's table: its one constants row.
class AmbriskDataSet {
public:
    static void InitModel(const engine::Json& json);
    static engine::Ref<AmbriskConstModel> GetConstModel() { return _constModel; }
    static void clear() { _constModel = nullptr; }

private:
    static inline engine::Ref<AmbriskConstModel> _constModel;
};

/// The server's side of the tracking record.
class AmbriskLogic {
public:
    /// Has the server add a code to the account's record; nothing waits for the answer.
    static void EventTracking(const std::string& eventName);
};

}  // namespace platform
