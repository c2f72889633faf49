/*
 * Reads and checks the form fields of one request, gives access to its account and moves currency
 * and mission counters for the action. A missing or malformed field is refused with 400 and a
 * missing account with 401, and the code after a refusal relies on refuse not returning. Spending,
 * granting and balances pass through to the server's wallet, while count changes the account
 * first, then the reply, and tells the listeners last.
 */
#include "server/Call.h"

#include <algorithm>
#include <charconv>

#include "server/Sandbox.h"

namespace sandbox {

Call::Call(Sandbox& sandbox, std::string action, const Form& form, json::object* account, const HttpRequest& request)
    : _sandbox(sandbox), _action(std::move(action)), _form(form), _account(account), _request(request) {}

const std::string* Call::field(std::string_view name) const { return _form.find(name); }

int64_t Call::integer(std::string_view name) const {
    auto v = optionalInteger(name);
    if (!v) refuse(400, "invalid_parameter");
    return *v;
}

// Only an absent field gives null; one that is present but malformed is refused. The whole text
// must be a number within 64 bits, so 12x, +5 and an empty value all fail.
std::optional<int64_t> Call::optionalInteger(std::string_view name) const {
    auto* f = field(name);
    if (!f) return std::nullopt;
    int64_t out = 0;
    auto [end, ec] = std::from_chars(f->data(), f->data() + f->size(), out);
    if (f->empty() || ec != std::errc{} || end != f->data() + f->size()) refuse(400, "invalid_parameter");
    return out;
}

std::string Call::text(std::string_view name) const {
    auto* f = field(name);
    if (!f) refuse(400, "invalid_parameter");
    return *f;
}

std::string Call::textOr(std::string_view name, std::string_view fallback) const {
    auto* f = field(name);
    return f ? *f : std::string(fallback);
}

bool Call::flag(std::string_view name) const {
    auto* f = field(name);
    if (!f) refuse(400, "invalid_parameter");
    std::string v = *f;
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    refuse(400, "invalid_parameter");
}

bool Call::flagOr(std::string_view name, bool fallback) const { return field(name) ? flag(name) : fallback; }

Amount Call::amount(std::string_view name) const {
    auto a = Amount::parse(text(name));
    if (!a) refuse(400, "invalid_parameter");
    return *a;
}

// An empty field gives an empty list, but an empty item is refused: with a comma as separator, a,b
// gives two items and a,,b fails.
std::vector<std::string> Call::fieldList(std::string_view name, char separator) const {
    std::vector<std::string> out;
    std::string whole = text(name);
    std::string_view rest = whole;
    while (!rest.empty()) {
        auto cut = rest.find(separator);
        auto item = rest.substr(0, cut);
        if (item.empty()) refuse(400, "invalid_parameter");
        out.emplace_back(item);
        if (cut == std::string_view::npos) break;
        rest = rest.substr(cut + 1);
        // Without this check a trailing separator would end the loop unnoticed, and a, would pass
        // as one item.
        if (rest.empty()) refuse(400, "invalid_parameter");
    }
    return out;
}

// Marks the whole account as reached, after which reach records no more single keys. Code that
// only reads should use readAccount, which leaves no mark.
json::object& Call::account() {
    if (!_account) refuse(401, "invalid_session");
    _reachedWhole = true;
    return *_account;
}

const json::object& Call::readAccount() const {
    if (!_account) refuse(401, "invalid_session");
    return *_account;
}

// Records just this key but returns the entire account, so a caller that changes another part
// through the result leaves that change unrecorded.
json::object& Call::reach(std::string_view key) {
    if (!_account) refuse(401, "invalid_session");
    if (!_reachedWhole && !_reached.contains(key)) _reached.emplace(key);
    return *_account;
}

int64_t Call::now() const { return _sandbox.clock().now(); }
Chance& Call::chance() { return _sandbox.chance(); }
const json::object& Call::table(std::string_view key) const { return _sandbox.tables().get(key); }

void Call::spend(std::string_view target, int rewardId, Amount amount) {
    _sandbox.server().wallet().spend(*this, target, rewardId, amount);
}
void Call::grant(std::string_view target, int rewardId, Amount amount) {
    _sandbox.server().wallet().grant(*this, target, rewardId, amount);
}
Amount Call::balance(std::string_view target, int rewardId) {
    return _sandbox.server().wallet().balance(*this, target, rewardId);
}

// Raises all three counters by the same amount, starting from zero for a new objective. Counting 3
// and then 2 leaves each at 5, with one entry of 5 in the reply.
void Call::count(std::string_view objective, int64_t amount) {
    auto& counts = list("mission_count_list");
    json::object* entry = nullptr;
    for (auto& v : counts)
        if (v.is_object() && textAt(v.as_object(), "objective") == objective) entry = &v.as_object();
    if (!entry) {
        counts.push_back(
            json::object{{"objective", objective}, {"daily_count", 0}, {"weekly_count", 0}, {"total_count", 0}});
        entry = &counts.back().as_object();
    }
    for (auto* key : {"daily_count", "weekly_count", "total_count"}) (*entry)[key] = intAt(*entry, key) + amount;

    // The reply carries each moved counter once, in its latest state.
    auto& updates = arrayAt(objectAt(reply, "player_mission_list"), "update_count_list");
    auto same = std::find_if(updates.begin(), updates.end(), [&](const json::value& v) {
        return v.is_object() && textAt(v.as_object(), "objective") == objective;
    });
    if (same != updates.end())
        *same = *entry;
    else
        updates.push_back(*entry);

    // Listeners get a copy because one of them may count again, and growing the list could move
    // the element that entry points to.
    json::object snapshot = *entry;
    for (auto& listener : _sandbox.server().countListeners()) listener(*this, objective, snapshot);
}

}  // namespace sandbox
