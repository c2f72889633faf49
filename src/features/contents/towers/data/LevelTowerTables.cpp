/*
 * Turns loosely typed JSON replies into level tower records, accepting numbers sent as text,
 * decimals or exponents. The readers at the top reduce a token to text, try an exact integer parse
 * first and fall back to a decimal one, handing back a value with a diagnostic instead of
 * throwing. The setdata methods below use them, or the Bean base, to fill the fields, and the
 * development log receives the diagnostics. Enum names arrive as text and become None when they
 * are not recognised.
 */
#include "features/contents/towers/data/LevelTowerTables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::ResultItemTarget;
using foundation::ZUtil;

namespace level_tower_read {
namespace {

/// The token of a key, or none for a null object, an absent or null value and an empty text.
std::optional<std::string> tokenText(const Json& token) {
    if (token.isAbsent() || token.isNull()) return std::nullopt;
    // A container becomes its JSON text, so it counts as present, then fails the number parse and
    // shows up whole in the diagnostic.
    if (token.isObject() || token.isArray()) return token.dump();
    std::string text = token.asText();
    if (text.empty()) return std::nullopt;
    return text;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

/// A whole number as the servers write one: digits with a leading sign, '+' as well as '-'.
template <class I>
std::optional<I> wholeOf(std::string_view s) {
    // std::from_chars accepts a minus but no plus, so the plus has to go first.
    s = ZUtil::withoutPlusSign(s);
    I v{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "12.5" stops at the point and yields none, as does a value
    // too large for I. Both then get their second chance in decimalOf.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

/// A decimal in the invariant form: white space around, a sign, thousands separators, a point, an exponent.
std::optional<double> decimalOf(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    std::string plain;
    // Commas are dropped wherever they stand, without checking the grouping: "1,234" becomes
    // "1234".
    for (char c : s)
        if (c != ',') plain += c;
    if (plain.empty() || plain == "+" || plain == "-") return std::nullopt;
    const char* start = plain.c_str();
    if (*start == '+') ++start;
    // Only digits, one point, one exponent with its sign: no hexadecimal, infinity or NaN.
    for (const char* p = start; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.' && *p != 'e' && *p != 'E' && *p != '-' &&
            *p != '+')
            return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(start, &end);
    // Text that passed the character check can still be malformed, such as "1e" or "1-2", where
    // strtod stops early. "1e999" overflows to infinity and is refused too.
    if (end == start || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

bool tokenPresent(const Json& token) { return tokenText(token).has_value(); }

// Reads a 64-bit integer when bits is 64, otherwise a 32-bit one. A missing or empty token gives a
// default Read, without complaint. At 32 bits "12.7" gives 12 with a diagnostic only, while "abc"
// and "3000000000" give 0 with the error flag set.
Read Whole(const Json& token, int bits, std::string_view prefix, std::string_view longNoun) {
    auto text = tokenText(token);
    if (!text) return {};
    const bool wide = bits == 64;
    std::string_view plain = trimmed(*text);
    if (wide) {
        if (auto v = wholeOf<int64_t>(plain)) return {*v, ""};
    } else if (auto v = wholeOf<int32_t>(plain)) {
        return {*v, ""};
    }
    auto d = decimalOf(*text);
    if (!d) {
        return {0, std::string(prefix) + " 字段不是合法" + std::string(longNoun) + "，已按 0 兜底 (" + *text + ")",
                true};
    }
    double lo = wide ? -9.223372036854776e18 : -2147483648.0;
    double hi = wide ? 9.223372036854776e18 : 2147483647.0;
    if (*d < lo || *d > hi) {
        return {0, std::string(prefix) + " 字段超出 " + (wide ? "long" : "int") + " 范围，已按 0 兜底 (" + *text + ")",
                true};
    }
    double cut = std::trunc(*d);
    // As a double the upper bound rounds to 2^63, one more than int64_t can hold, and casting that
    // would be undefined. So "9223372036854775808" passes the range check and is returned here as
    // 9223372036854775807.
    int64_t v = cut >= 9.2233720368547748e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(cut);
    return {v, std::string(prefix) + " 的整数字段按小数下发，已取整 (" + *text + ")"};
}

// Unlike Whole, this never sets the error flag and pins an oversized number instead of zeroing it.
// Unreadable text still gives 0.
Read Wide(const Json& token, std::string_view prefix) {
    auto text = tokenText(token);
    if (!text) return {};
    if (auto v = wholeOf<int64_t>(trimmed(*text))) return {*v, ""};
    auto d = decimalOf(*text);
    if (!d) return {0, std::string(prefix) + " 字段不是合法数字，已按 0 兜底 (" + *text + ")"};
    // Beyond the 64-bit range the value is pinned to its end.
    double cut = std::clamp(std::trunc(*d), -9.2233720368547758e18, 9.2233720368547748e18);
    // The clamp's upper end is the largest double below 2^63, which keeps this cast defined:
    // "1e30" gives 9223372036854774784, slightly under the int64_t maximum.
    return {static_cast<int64_t>(cut),
            std::string(prefix) + " 的大数字段按小数 / 科学计数法下发，已取整 (" + *text + ")"};
}

// The default covers only an absent, null or empty token. Other text such as "yes" is false even
// when the default is true.
bool Flag(const Json& token, bool defaultValue) {
    if (token.isAbsent() || token.isNull()) return defaultValue;
    if (token.isBool()) return token.asBool();
    auto text = tokenText(token);
    if (!text) return defaultValue;
    if (*text == "1") return true;
    std::string lower = *text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "true";
}

}  // namespace level_tower_read

namespace {

namespace R = level_tower_read;

ResultItemTarget targetNamed(const std::optional<std::string>& name) {
    if (!name || name->empty()) return ResultItemTarget::None;
    return ZUtil::parseEnum<ResultItemTarget>(*name).value_or(ResultItemTarget::None);
}

Json at(const Json& json, const char* key) { return json.isObject() ? json[key] : Json(); }

}  // namespace

void LevelTowerFloor::setdata(const Json& json) {
    Bean::setdata(json);
    // These flags record whether the reply carried a non-empty value, so a base stat sent as "0"
    // can be told from one not sent.
    auto gives = [&](const char* key) {
        auto text = GetJsonText(json, key);
        return text && !text->empty();
    };
    givesAtk = gives("base_atk"), givesLife = gives("base_life");
    givesDef = gives("base_def"), givesPenetration = gives("base_penetration");
}

namespace {

/// A whole number of a reply, with its diagnostic for the development build.
template <class I>
I whole(const Json& json, const char* key, std::string_view prefix, std::string_view noun) {
    // The width comes from I, so Whole has already confined the value to what the cast below can
    // hold.
    auto r = R::Whole(at(json, key), sizeof(I) * 8, prefix, noun);
    if (r.error)
        Log::eEditor(r.diagnostic + " key=" + key);
    else if (!r.diagnostic.empty())
        Log::wEditor(r.diagnostic + " key=" + key);
    return static_cast<I>(r.value);
}

// Unlike tokenText, this keeps an empty text as an empty string, so callers that parse names test
// for emptiness themselves.
std::optional<std::string> textOf(const Json& json, const char* key) {
    Json v = at(json, key);
    if (v.isAbsent() || v.isNull()) return std::nullopt;
    return v.isObject() || v.isArray() ? v.dump() : v.asText();
}

constexpr std::string_view kShop = "[LevelTower] shop";
constexpr std::string_view kChest = "[MagiciteMine] chest_info";

}  // namespace

void LevelTowerLaboratory::setdata(const Json& json) {
    Bean::setdata(json);
    auto stat = textOf(json, "effect_stat");
    effect_stat = stat && !stat->empty()
                      ? ZUtil::parseEnum<foundation::StatType>(*stat).value_or(foundation::StatType::None)
                      : foundation::StatType::None;
}

ResultItemTarget LevelTowerLaboratory::cost1Target() const { return targetNamed(cost1); }
ResultItemTarget LevelTowerLaboratory::cost2Target() const { return targetNamed(cost2); }

void LevelTowerLaboratoryLevel::setdata(const Json& json) {
    Bean::setdata(json);
    // The raw text is kept because a missing objective and a name the enum lacks both end up as
    // NONE; only this field tells them apart.
    objective_raw = textOf(json, "objective");
    objective = objective_raw && !objective_raw->empty()
                    ? ZUtil::parseEnum<MissionObjective>(*objective_raw).value_or(MissionObjective::NONE)
                    : MissionObjective::NONE;
}

void LevelTowerIdlePreview::setdata(const Json& json) {
    Bean::setdata(json);
    elapsed_seconds = Bean::GetJsonLong(json, "elapsed_seconds", 0);
    Json hour = at(json, "per_hour");
    // Stays null unless the reply holds an object here, so readers must test it before use.
    per_hour = hour.isObject() ? Bean::makeBean<LevelTowerIdlePerHour>(hour) : nullptr;
}

std::optional<std::string> LevelTowerShop::ReadString(const Json& json, const char* key) { return textOf(json, key); }

// The default applies only when the key is absent, null or empty. A present but unreadable value
// such as "abc" gives 0, whatever the default.
int LevelTowerShop::ReadInt(const Json& json, const char* key, int defaultValue) {
    if (!R::tokenPresent(at(json, key))) return defaultValue;
    return whole<int>(json, key, kShop, "整数");
}

int64_t LevelTowerShop::ReadLong(const Json& json, const char* key, int64_t defaultValue) {
    if (!R::tokenPresent(at(json, key))) return defaultValue;
    return whole<int64_t>(json, key, kShop, "长整数");
}

// Every field is assigned on each call, so a key missing from a later reply resets its field
// instead of keeping the earlier value.
void LevelTowerShop::setdata(const Json& json) {
    id = ReadInt(json, "id");
    reward_type = ReadString(json, "reward_type");
    reward_id = ReadInt(json, "reward_id");
    reward_value = ReadInt(json, "reward_value");
    cost_type = ReadString(json, "cost_type");
    cost_id = ReadInt(json, "cost_id");
    cost_value = ReadLong(json, "cost_value");
    buy_count = ReadInt(json, "buy_count");
    objective = ReadString(json, "objective");
    objective_value = ReadInt(json, "objective_value");
    bought_count = ReadInt(json, "bought_count");
}

ResultItemTarget LevelTowerShop::rewardTarget() const { return targetNamed(reward_type); }
ResultItemTarget LevelTowerShop::costTarget() const { return targetNamed(cost_type); }

void MagiciteChestInfo::setdata(const Json& json) {
    remain_count = whole<int>(json, "remain_count", kChest, "整数");
    daily_limit = whole<int>(json, "daily_limit", kChest, "整数");
    mine_stage = whole<int>(json, "mine_stage", kChest, "整数");
    max_cleared_floor = whole<int>(json, "max_cleared_floor", kChest, "整数");
    // Read with Wide, so a reward beyond 64 bits is pinned to the limit, where Whole would have
    // made it 0.
    auto reward = R::Wide(at(json, "single_magicite_reward"), kChest);
    if (!reward.diagnostic.empty()) Log::wEditor(reward.diagnostic);
    single_magicite_reward = reward.value;
    claimable = R::Flag(at(json, "claimable"), false);
    next_reset_at = Bean::GetJsonLong(json, "next_reset_at", 0);
    pending_makeup_chest_count = whole<int>(json, "pending_makeup_chest_count", kChest, "整数");
    daily_claimed = whole<int>(json, "daily_claimed", kChest, "整数");
}

}  // namespace features
