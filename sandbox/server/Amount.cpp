/*
 * Turns the number parser's format error, and any NaN or infinity it yields, into an empty
 * optional.
 */
#include "server/Amount.h"

namespace sandbox {

std::optional<Amount> Amount::parse(std::string_view text) {
    try {
        BBNumber value(text);
        if (BBNumber::IsNaN(value) || BBNumber::IsInfinity(value)) return std::nullopt;
        return Amount(value);
    } catch (const BBNumberFormatError&) {
        return std::nullopt;
    }
}

}  // namespace sandbox
