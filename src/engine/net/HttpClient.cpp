/*
 * Takes an exchange from running to ended, holds the client in use, and encodes and checks the
 * text of requests. A client ends an exchange through `finish`, a caller through `abort`;
 * whichever comes first sets `_done`, and the other then does nothing. `current` fills a shared
 * slot with the network client on first use, and the frame poll goes through the same slot.
 */
#include "engine/net/HttpClient.h"

#include <cctype>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The four-iterator `equal` also compares lengths, so "Cook" does not match "Cookie". The casts
// matter because `tolower` is undefined for a negative char.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string> findHeader(const HttpPairs& headers, std::string_view name) {
    for (auto& [k, v] : headers)
        if (sameName(k, name)) return v;
    return std::nullopt;
}

std::shared_ptr<HttpClient>& httpClientSlot() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

}  // namespace

std::optional<std::string> HttpRequest::header(std::string_view name) const { return findHeader(headers, name); }
std::optional<std::string> HttpExchange::header(std::string_view name) const {
    return findHeader(_reply.headers, name);
}

void HttpExchange::onDone(std::function<void(HttpExchange&)> handler) {
    _handler = std::move(handler);
    // A handler that comes after the end would otherwise wait for an event already past.
    if (_done && !_aborted) runHandler();
}

RoutineWait HttpExchange::finished() {
    // The condition holds a shared reference, so the exchange lives on while a routine waits, even
    // if its other owners let go. `shared_from_this` needs a shared_ptr to own the exchange
    // already.
    return until([self = shared_from_this()] { return self->done(); });
}

void HttpExchange::abort() {
    if (_done) return;
    _done = _aborted = true;
    _reply = {};
    _reply.error = "aborted";
    _handler = nullptr;
    // Comes last and runs from a local: the hook may drop the client's reference to this exchange,
    // so no member is touched after it.
    if (auto hook = std::move(_abortHook)) hook();
}

void HttpExchange::finish(HttpReply reply) {
    if (_done) return;
    _reply = std::move(reply);
    // A status that the table lacks, such as 299, keeps its empty reason.
    if (_reply.status != 0 && _reply.reason.empty()) _reply.reason = reasonPhrase(_reply.status);
    if (_reply.status == 0 && _reply.error.empty()) _reply.error = "no reply";
    // Set before the handler runs, so that it sees an ended exchange and an `abort` from inside it
    // does nothing.
    _done = true;
    _abortHook = nullptr;
    runHandler();
}

void HttpExchange::runHandler() {
    // Emptied before the call, so a handler runs once; one that it sets in turn through `onDone`
    // runs at once, nested in this call.
    auto handler = std::move(_handler);
    _handler = nullptr;
    if (!handler) return;
    try {
        handler(*this);
    } catch (const std::exception& e) {
        Log::e("[Http] the completion of {} failed: {}", _request.url, e.what());
    }
}

HttpClient& HttpClient::current() {
    if (!httpClientSlot()) install(nullptr);
    return *httpClientSlot();
}

void HttpClient::install(std::shared_ptr<HttpClient> client) {
    httpClientSlot() = client ? std::move(client) : std::make_shared<CurlHttpClient>();
    // Looking up the slot at each poll, instead of capturing the client, keeps no extra reference
    // to a replaced one.
    World::onPoll = [] { httpClientSlot()->poll(); };
}

std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            // A real plus sign takes the branch below and becomes "%2B", so the two stay distinct.
            out += '+';
        } else {
            out += '%';
            // High four bits first: byte 0xE9 gives hex[14] and hex[9], so "%E9".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string formEncode(const HttpPairs& pairs) {
    std::string out;
    for (auto& [name, value] : pairs) {
        // Even an empty pair has written its "=", so this test is false for the first pair alone.
        // The pairs (a, "1 2") and (b, "x&y") give "a=1+2&b=x%26y".
        if (!out.empty()) out += '&';
        out += urlEncode(name);
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

std::string_view reasonPhrase(int status) {
    struct Row {
        int status;
        std::string_view text;
    };
    static constexpr Row rows[] = {
        {100, "Continue"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {413, "Payload Too Large"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    for (auto& r : rows)
        if (r.status == status) return r.text;
    return {};
}

void checkHttpAddress(std::string_view url) {
    auto schemeEnd = url.find("://");
    // Without "://" the scheme comes out empty and is refused below, before `schemeEnd + 3` could
    // wrap around from npos.
    std::string scheme(url.substr(0, schemeEnd == std::string_view::npos ? 0 : schemeEnd));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") fail(fmt::format("HTTP: \"{}\" is not an http or https address", url));
    auto rest = url.substr(schemeEnd + 3);
    auto host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.front() == ':') fail(fmt::format("HTTP: the address \"{}\" names no host", url));
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            fail(fmt::format("HTTP: the address \"{}\" holds a blank or a control character", url));
}

}  // namespace engine
