#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/Amount.h"
#include "server/Clock.h"
#include "server/Http.h"
#include "server/Json.h"

namespace sandbox {

class Sandbox;
class Tables;

/// A refused action: the reply gets this status and {"message": message}, and the account stays as it was.
struct Refusal : std::exception {
    Refusal(int status, std::string message) : status(status), message(std::move(message)) {}
    const char* what() const noexcept override { return message.c_str(); }
    int status;
    std::string message;
};

/// One action being answered. A handler reads the form through the typed getters (a missing or malformed field
/// refuses with 400), checks costs and conditions, changes the account and writes what the client must learn into
/// `reply`, which goes out under "response". Everything it changes is kept only when it returns normally.
class Call {
public:
    Call(Sandbox& sandbox, std::string action, const Form& form, json::object* account, const HttpRequest& request);

    const std::string& action() const { return _action; }
    const Form& form() const { return _form; }
    const HttpRequest& request() const { return _request; }

    int64_t integer(std::string_view name) const;
    std::optional<int64_t> optionalInteger(std::string_view name) const;
    std::string text(std::string_view name) const;
    std::string textOr(std::string_view name, std::string_view fallback) const;
    /// True and False as the client writes them (any case), and 1 and 0.
    bool flag(std::string_view name) const;
    bool flagOr(std::string_view name, bool fallback) const;
    Amount amount(std::string_view name) const;
    /// A list of whole numbers or names joined by `separator`.
    std::vector<std::string> fieldList(std::string_view name, char separator = ',') const;

    [[noreturn]] void refuse(int status, std::string message) const { throw Refusal(status, std::move(message)); }

    /// The signed-in player's whole account, kept as JSON; its top-level keys are those of "player/main". What is
    /// reached this way may all have changed and is all written back; `readAccount` only looks.
    json::object& account();
    const json::object& readAccount() const;
    bool hasAccount() const { return _account != nullptr; }
    /// The object or array under a top-level key of the account, made when absent; only that key is written back.
    json::object& state(std::string_view key) { return objectAt(reach(key), key); }
    json::array& list(std::string_view key) { return arrayAt(reach(key), key); }
    /// The servers' own notes on the account, never sent to the client.
    json::object& notes() { return state("_sandbox"); }
    /// The top-level keys of the account that the action reached to change, unless it reached the whole.
    bool reachedWhole() const { return _reachedWhole; }
    const std::set<std::string, std::less<>>& reachedKeys() const { return _reached; }

    json::object reply;

    int64_t now() const;
    Chance& chance();
    const json::object& table(std::string_view key) const;
    Sandbox& sandbox() { return _sandbox; }

    /// Takes an amount of a reward target (a `ResultItem` target name) and writes its "Consume" line; refuses
    /// with 406 when the player holds less.
    void spend(std::string_view target, int rewardId, Amount amount);
    /// Gives an amount and writes its "Acquire" line.
    void grant(std::string_view target, int rewardId, Amount amount);
    Amount balance(std::string_view target, int rewardId = 0);
    /// Moves an objective counter (daily, weekly and total) and tells the missions.
    void count(std::string_view objective, int64_t amount = 1);

    /// Answers with a plain text body in place of the JSON envelope.
    void replyText(std::string text) { _text = std::move(text); }
    const std::optional<std::string>& textReply() const { return _text; }
    /// Sets a cookie on the reply.
    void setCookie(std::string header) { _cookies.push_back(std::move(header)); }
    const std::vector<std::string>& cookies() const { return _cookies; }

private:
    const std::string* field(std::string_view name) const;
    /// The account, with `key` counted among the changed ones.
    json::object& reach(std::string_view key);

    Sandbox& _sandbox;
    std::string _action;
    const Form& _form;
    json::object* _account;
    const HttpRequest& _request;
    std::optional<std::string> _text;
    std::vector<std::string> _cookies;
    std::set<std::string, std::less<>> _reached;
    bool _reachedWhole = false;
};

}  // namespace sandbox
