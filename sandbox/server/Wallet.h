#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/Amount.h"
#include "server/Json.h"

namespace sandbox {

class Call;

/// Every reward target the client knows, and where the account keeps each. Spending and granting write the
/// reward lines of "result", each with the player's updated state of its target under "bean", which is what the
/// client applies. A feature that owns a target defines how it is held; a target nobody defines is kept in the
/// servers' notes and its line goes without a bean (the client applies nothing for such targets).
class Wallet {
public:
    struct Holding {
        std::function<Amount(Call&, int rewardId)> balance;
        std::function<void(Call&, int rewardId, Amount delta)> change;
        /// The updated state sent with the line; null sends none.
        std::function<std::optional<json::value>(Call&, int rewardId)> bean;
        /// The amount travels as "big_amount" text as well.
        bool big = false;
    };

    Wallet();
    void define(std::string target, Holding holding);
    /// A whole-number field of "player_resource"; `big` for the big-number ones, kept as text.
    void defineResource(std::string target, std::string key, bool big = false);

    /// The canonical name of a target (case ignored, the three alias names accepted), or null when the client
    /// knows no such target.
    static std::optional<std::string> canonical(std::string_view target);

    Amount balance(Call& call, std::string_view target, int rewardId) const;
    void spend(Call& call, std::string_view target, int rewardId, Amount amount) const;
    void grant(Call& call, std::string_view target, int rewardId, Amount amount) const;

private:
    Holding holding(const std::string& canonicalTarget) const;
    void change(Call& call, const std::string& target, int rewardId, Amount amount, bool consume) const;

    std::map<std::string, Holding, std::less<>> _holdings;
};

}  // namespace sandbox
