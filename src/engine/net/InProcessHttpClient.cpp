/*
 * Plays the server's side of HTTP exchanges inside the process, on a clock that can be replaced.
 * `send` checks and queues a request; `poll` has `answer` call the handler once for it, then holds
 * the reply until it is due or the time-out passes, and finishes the exchange. Cookies are kept in
 * one jar per origin: `answer` adds them to the request and stores what the reply sets.
 */
#include "engine/net/InProcessHttpClient.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool iequals(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Keeps or drops one cookie of a "Set-Cookie" header. Attributes other than an expiry are of no concern to a jar
// that belongs to one server.
void takeCookie(std::map<std::string, std::string>& jar, std::string_view header) {
    // The first part holds the cookie itself, split at its first "=": "a=b=c" gives the name "a"
    // and the value "b=c".
    auto first = header.substr(0, header.find(';'));
    auto eq = first.find('=');
    if (eq == std::string_view::npos) return;
    std::string name(trimBlanks(first.substr(0, eq)));
    std::string value(trimBlanks(first.substr(eq + 1)));
    if (name.empty()) return;
    bool expired = false;
    // Each turn starts at a semicolon. For "a=1; Max-Age=0" the rest is "; Max-Age=0": the
    // semicolon goes, the attribute reads "Max-Age=0", and the cookie "a" is erased. The `min`
    // below turns npos into the end of the text.
    for (auto rest = header.substr(std::min(header.size(), first.size())); !rest.empty();) {
        rest.remove_prefix(1);
        auto attr = trimBlanks(rest.substr(0, rest.find(';')));
        rest = rest.substr(std::min(rest.size(), rest.find(';')));
        auto aeq = attr.find('=');
        if (aeq != std::string_view::npos && iequals(attr.substr(0, aeq), "Max-Age")) {
            auto age = trimBlanks(attr.substr(aeq + 1));
            expired = !age.empty() && (age.front() == '-' || age == "0");
        }
    }
    if (expired)
        jar.erase(name);
    else
        jar[name] = value;
}

}  // namespace

std::string httpOrigin(std::string_view url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    auto hostEnd = url.find_first_of("/?#", schemeEnd + 3);
    std::string origin(url.substr(0, hostEnd));
    for (auto& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

InProcessHttpClient::InProcessHttpClient(Handler handler, std::function<double()> now)
    : _handler(std::move(handler)), _now(now ? std::move(now) : [] { return Time::unscaledTime; }) {}

InProcessHttpClient::~InProcessHttpClient() {
    // The list is emptied first, and each hook is cleared because it would reach back into this
    // client. Aborting runs no completion, yet routines that wait on an exchange still see it end.
    for (auto& p : std::exchange(_pending, {})) {
        p->exchange->setAbortHook(nullptr);
        p->exchange->abort();
    }
}

std::shared_ptr<HttpExchange> InProcessHttpClient::send(HttpRequest request) {
    checkHttpAddress(request.url);
    if (request.method != "GET" && request.method != "POST") fail("HTTP: unsupported method " + request.method);
    if (request.method == "GET" && !request.fields.empty()) {
        request.url += (request.url.find('?') == std::string::npos ? "?" : "&") + formEncode(request.fields);
        request.fields.clear();
    }
    auto exchange = std::make_shared<HttpExchange>(std::move(request));
    auto pending = std::make_shared<Pending>();
    pending->exchange = exchange;
    pending->sentAt = _now();
    // The hook holds a plain pointer, used just for comparison; a shared one would close a cycle,
    // since the pending entry owns the exchange and the exchange owns the hook.
    exchange->setAbortHook([this, p = pending.get()] {
        std::erase_if(_pending, [p](const std::shared_ptr<Pending>& q) { return q.get() == p; });
    });
    _pending.push_back(pending);
    return exchange;
}

void InProcessHttpClient::answer(Pending& p) {
    // A copy, so the added "Cookie" header reaches the handler but not the exchange's own request.
    HttpRequest request = p.exchange->request();
    auto origin = httpOrigin(request.url);
    auto& jar = _jars[origin];
    // A "Cookie" header set by the caller wins over the jar. Otherwise the cookies are joined in
    // name order, as "a=1; b=2".
    if (!jar.empty() && !request.header("Cookie")) {
        std::string cookie;
        for (auto& [name, value] : jar) cookie += (cookie.empty() ? "" : "; ") + name + "=" + value;
        request.headers.emplace_back("Cookie", cookie);
    }
    Reply reply;
    try {
        reply = _handler(request);
    } catch (const std::exception& e) {
        Log::e("[Http] the in-process server failed on {}: {}", request.url, e.what());
        // The empty reason is filled in by `finish`.
        reply = Reply{500, {}, {}, {}, 0};
    }
    p.answered = true;
    // The delay counts from the send, not from this poll; a negative one counts as none.
    p.dueAt = p.sentAt + std::max(0.0, reply.delaySeconds);
    if (reply.status == 0) {
        p.reply.error = "the connection closed without a reply";
        return;
    }
    // Cookies enter the jar now, before the delay has run, and stay there even if the exchange
    // later times out.
    for (auto& [name, value] : reply.headers)
        if (iequals(name, "Set-Cookie")) takeCookie(jar, value);
    p.reply.status = reply.status;
    p.reply.reason = std::move(reply.reason);
    p.reply.headers = std::move(reply.headers);
    p.reply.body = std::move(reply.body);
}

void InProcessHttpClient::poll() {
    double now = _now();
    std::vector<std::shared_ptr<Pending>> ended;
    // The server sees requests in the order they were sent, each once, in the first poll after its send.
    for (auto pending : std::vector(_pending)) {
        auto& p = *pending;
        if (p.exchange->done()) continue;
        if (!p.answered) answer(p);
        const auto& rq = p.exchange->request();
        double limit = p.sentAt + rq.timeout;
        // The due time decides, not the frame's time. Sent at 10 with a time-out of 5 and a delay
        // of 8, the reply is due at 18, past the limit of 15, so it fails from 15 on, even if the
        // next poll comes at 20. A reply due exactly at the limit still arrives, and a time-out of
        // 0 or less sets no limit.
        if (rq.timeout > 0 && p.dueAt > limit) {
            if (now < limit) continue;
            p.reply = HttpReply{};
            p.reply.error = fmt::format("Operation timed out after {} milliseconds with 0 bytes received",
                                        static_cast<long long>(rq.timeout * 1000));
        } else if (now < p.dueAt) {
            continue;
        }
        ended.push_back(pending);
    }
    // Entries leave the queue before any completion runs, so a completion can send, abort or read
    // `running` on a settled list, while `ended` keeps the finished ones alive.
    std::erase_if(_pending, [&](const std::shared_ptr<Pending>& p) {
        return p->exchange->done() || std::find(ended.begin(), ended.end(), p) != ended.end();
    });
    for (auto& p : ended) p->exchange->finish(std::move(p->reply));
}

const std::map<std::string, std::string>* InProcessHttpClient::cookies(const std::string& origin) const {
    // The origin must have the lower-case form that `httpOrigin` gives. The result is null until a
    // request to that server has been answered, then points at the live jar, which may be empty.
    auto it = _jars.find(origin);
    return it == _jars.end() ? nullptr : &it->second;
}

}  // namespace engine
