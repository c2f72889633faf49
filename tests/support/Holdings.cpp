#include "support/Holdings.h"

#include "features/player/data/PlayerDataSet.h"
#include "server/Sandbox.h"
#include "support/Driver.h"

namespace testing_support {

Holdings serverHoldings(Driver& driver) {
    Holdings h;
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    if (!account) return h;
    auto number = [&](const char* key, const char* field) -> int64_t {
        auto* o = account->if_contains(key);
        auto* v = o && o->is_object() ? o->as_object().if_contains(field) : nullptr;
        return v && v->is_int64() ? v->as_int64() : 0;
    };
    h.cash = number("player_cash", "cash1") + number("player_cash", "cash2");
    h.essence = number("player_resource", "essence");
    return h;
}

Holdings clientHoldings() {
    Holdings h;
    if (auto c = features::PlayerDataSet::playerCash()) h.cash = c->totalCash();
    if (auto r = features::PlayerDataSet::playerResource()) h.essence = r->essence;
    return h;
}

}  // namespace testing_support
