/*
 * Runs HTTP exchanges side by side on one libcurl multi handle without blocking the caller. `send`
 * checks the request, sets up a transfer and files it under its easy handle; `poll` moves the
 * data, during which the body and header callbacks fill the reply, and then finishes the exchanges
 * that ended. A transfer leaves the map when it ends, is aborted or the client is destroyed.
 * Nothing advances between polls, so `poll` must be called regularly.
 */
#include <curl/curl.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

// libcurl's global setup belongs to the process, not to a client, so later clients skip it.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl reads 0 as its own default rather than as no time at all, so a tiny positive timeout
// must not round down to it: 0.0002 s is 0.2 ms, rounds to 0 and is raised to 1.
long millis(double seconds) { return seconds <= 0 ? 0 : std::max(1L, std::lround(seconds * 1000)); }

std::string_view trimHeaderValue(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

struct CurlHttpClient::Impl {
    // Holds what libcurl keeps raw pointers to during a transfer: the form body, the header list,
    // the error buffer and the Transfer itself as callback data. It must therefore stay at one
    // address until `release`, which the unique_ptr ensures even when the map rehashes.
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<HttpExchange> exchange;
        std::string url;
        std::string form;
        curl_slist* headerList = nullptr;
        HttpReply reply;
        char errors[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

    Impl() {
        globalInit();
        multi = curl_multi_init();
        share = curl_share_init();
        // One cookie store for all exchanges of this client: each server gets back the cookies it set.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        // The share is given no lock functions, so the transfers using it must all run on one
        // thread.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    ~Impl() {
        for (auto& [easy, t] : transfers) {
            // The abort hook erases from the map, which would upset this loop, so it is cleared
            // before the abort. The easy handles go before the share, which cannot be freed while
            // one still uses it.
            release(*t);
            t->exchange->setAbortHook(nullptr);
            t->exchange->abort();
        }
        transfers.clear();
        curl_multi_cleanup(multi);
        curl_share_cleanup(share);
    }

    // The easy handle must leave the multi handle before it is freed, and the header list must
    // outlast the easy handle that points to it. The Transfer itself stays, with its reply and
    // exchange.
    void release(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headerList);
        t.easy = nullptr;
        t.headerList = nullptr;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->reply.body.append(data, size * count);
        // Any count other than the one received makes libcurl fail the transfer.
        return size * count;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto& reply = static_cast<Transfer*>(user)->reply;
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new status line (after a redirect or an interim reply): what came before belongs to another one.
            reply.headers.clear();
            reply.reason.clear();
            // In "HTTP/1.1 404 Not Found" the spaces at 8 and 12 enclose the code and the reason
            // is "Not Found". A line without a second space leaves the reason empty.
            auto sp1 = line.find(' ');
            auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
            if (sp2 != std::string_view::npos) reply.reason = std::string(trimHeaderValue(line.substr(sp2 + 1)));
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            reply.headers.emplace_back(std::string(trimHeaderValue(line.substr(0, colon))),
                                       std::string(trimHeaderValue(line.substr(colon + 1))));
        }
        return size * count;
    }
};

CurlHttpClient::CurlHttpClient() : _impl(std::make_unique<Impl>()) {}
CurlHttpClient::~CurlHttpClient() = default;

std::shared_ptr<HttpExchange> CurlHttpClient::send(HttpRequest request) {
    checkHttpAddress(request.url);
    bool isGet = request.method == "GET";
    if (!isGet && request.method != "POST") fail("HTTP: unsupported method " + request.method);

    auto t = std::make_unique<Impl::Transfer>();
    t->url = request.url;
    // Fields of a GET travel in the query: after a `?` when the address has none yet, else after a
    // `&`.
    if (isGet && !request.fields.empty())
        t->url += (t->url.find('?') == std::string::npos ? "?" : "&") + formEncode(request.fields);
    // Parsed only to report a bad address now instead of from a later poll. The handle is freed
    // before the result is tested, so a failure leaks nothing.
    CURLU* parsed = curl_url();
    CURLUcode bad = curl_url_set(parsed, CURLUPART_URL, t->url.c_str(), 0);
    curl_url_cleanup(parsed);
    if (bad != CURLUE_OK) fail(fmt::format("HTTP: cannot read the address \"{}\": {}", t->url, curl_url_strerror(bad)));

    // A line break would split one header into several, and a colon in the name would move the
    // point where the value begins. These checks come before the easy handle exists, as a Transfer
    // does not free it by itself.
    for (auto& [name, value] : request.headers)
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            fail("HTTP: a header name or value holds a line break or a colon: " + name);

    CURL* e = curl_easy_init();
    if (!e) fail("HTTP: no transfer could be made");
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list: one that leads to another scheme ends the transfer with an
    // error.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(request.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(request.timeout));
    curl_easy_setopt(e, CURLOPT_SHARE, _impl->share);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the cookie engine on, starting empty
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (!request.keepAlive) curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (!isGet) {
        t->form = formEncode(request.fields);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->form.size()));
        // libcurl does not copy the body, so `form` must not change from here on.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->form.c_str());
        t->headerList = curl_slist_append(t->headerList, "Content-Type: application/x-www-form-urlencoded");
        t->headerList = curl_slist_append(t->headerList, "Expect:");  // no wait for an interim reply
    }
    for (auto& [name, value] : request.headers)
        t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    // The request is moved away here; nothing below may read it.
    auto exchange = std::make_shared<HttpExchange>(std::move(request));
    t->exchange = exchange;
    if (curl_multi_add_handle(_impl->multi, e) != CURLM_OK) {
        _impl->release(*t);
        fail("HTTP: the transfer could not be started");
    }
    Impl* impl = _impl.get();
    // An abort takes effect at once, without a poll: the libcurl handles are released first, then
    // the erase destroys the Transfer that the callbacks point to.
    exchange->setAbortHook([impl, e] {
        auto it = impl->transfers.find(e);
        if (it == impl->transfers.end()) return;
        impl->release(*it->second);
        impl->transfers.erase(it);
    });
    _impl->transfers.emplace(e, std::move(t));
    return exchange;
}

void CurlHttpClient::poll() {
    int stillRunning = 0;
    curl_multi_perform(_impl->multi, &stillRunning);
    std::vector<std::unique_ptr<Impl::Transfer>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = _impl->transfers.find(msg->easy_handle);
        if (it == _impl->transfers.end()) continue;
        auto& t = *it->second;
        // This means only that a reply came in whole; a 404 also lands here, with its status in
        // the reply.
        if (msg->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            t.reply.status = static_cast<int>(status);
        } else {
            // No usable reply: what arrived of one does not count.
            t.reply = HttpReply{};
            // The error buffer is more specific but may be empty; the general text for the code
            // then stands in.
            t.reply.error = t.errors[0] ? t.errors : curl_easy_strerror(msg->data.result);
        }
        ended.push_back(std::move(it->second));
        _impl->transfers.erase(it);
    }
    // Completions run after the bookkeeping, since they may send or abort other exchanges.
    for (auto& t : ended) {
        // Handles are freed before the completion runs, while `ended` keeps the exchange alive
        // through it.
        _impl->release(*t);
        t->exchange->finish(std::move(t->reply));
    }
}

size_t CurlHttpClient::running() const { return _impl->transfers.size(); }

}  // namespace engine
