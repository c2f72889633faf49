#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routines/Routine.h"

namespace engine {

/// Names and values in their order; a name may appear more than once.
using HttpPairs = std::vector<std::pair<std::string, std::string>>;

/// One request to send. A POST carries `fields` as a url-encoded form; a GET adds them to the address's query.
struct HttpRequest {
    std::string method = "POST";
    std::string url;
    HttpPairs fields;
    HttpPairs headers;
    /// Seconds to reach the server, and for the whole exchange; past either, the exchange fails without a reply.
    double connectTimeout = 20;
    double timeout = 60;
    /// False closes the connection after this exchange instead of keeping it for the next one.
    bool keepAlive = true;

    /// The first header of that name, compared without regard to letter case.
    std::optional<std::string> header(std::string_view name) const;
};

/// What came back: a reply with its status line, headers and body, or no reply (status 0) and a failure text.
struct HttpReply {
    int status = 0;
    std::string reason;
    HttpPairs headers;
    std::string body;
    std::string error;
};

/// An exchange in flight or finished. The client moves it on while the frames poll it, on the main thread; its
/// completion runs there too, never inside the call that sent it. A routine waits for it with
/// `co_await exchange->finished();`.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
public:
    explicit HttpExchange(HttpRequest request) : _request(std::move(request)) {}

    const HttpRequest& request() const { return _request; }
    /// A reply arrived, the exchange failed or timed out, or it was aborted.
    bool done() const { return _done; }
    bool aborted() const { return _aborted; }
    /// The HTTP status, 0 while running and when no reply arrived.
    int status() const { return _reply.status; }
    /// Status 200 to 299.
    bool ok() const { return _reply.status >= 200 && _reply.status <= 299; }
    /// The reason text of the status line ("Not Acceptable"); empty when no reply arrived.
    const std::string& reason() const { return _reply.reason; }
    const std::string& body() const { return _reply.body; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(_reply.body.data()), _reply.body.size()};
    }
    const HttpPairs& headers() const { return _reply.headers; }
    std::optional<std::string> header(std::string_view name) const;
    /// Why no reply arrived (refused, timed out, aborted); empty when one did.
    const std::string& error() const { return _reply.error; }

    /// Runs once when the exchange ends by a reply or a failure; not after `abort`. When it has already ended the
    /// handler runs at once. A handler that throws is logged and the game goes on.
    void onDone(std::function<void(HttpExchange&)> handler);
    /// A wait for a routine: resumes in the first frame after the exchange has ended.
    RoutineWait finished();
    /// Stops the exchange now: it ends without a reply and without running its completion.
    void abort();

    // For the clients that carry exchanges.
    /// Records the outcome and runs the completion.
    void finish(HttpReply reply);
    /// What `abort` must also do to the transfer underneath.
    void setAbortHook(std::function<void()> hook) { _abortHook = std::move(hook); }

private:
    void runHandler();
    HttpRequest _request;
    HttpReply _reply;
    bool _done = false;
    bool _aborted = false;
    std::function<void(HttpExchange&)> _handler;
    std::function<void()> _abortHook;
};

/// Sends HTTP requests. The game uses the installed one; tests put an in-process one in its place.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Starts an exchange. An address that is not http or https, or cannot be read, is a GameError here.
    virtual std::shared_ptr<HttpExchange> send(HttpRequest request) = 0;
    /// Moves the exchanges on and completes those that ended. The frame loop calls it once a frame.
    virtual void poll() = 0;
    /// Exchanges still running.
    virtual size_t running() const = 0;

    /// The installed client; one over the network until another is installed.
    static HttpClient& current();
    /// Replaces the client; null puts back a network one.
    static void install(std::shared_ptr<HttpClient> client);
};

/// The client over the network: libcurl's multi interface, moved on once a frame and never blocking. Cookies that
/// a server sets are kept for the life of the client and sent back to that server; certificates are checked.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    std::shared_ptr<HttpExchange> send(HttpRequest request) override;
    void poll() override;
    size_t running() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// `application/x-www-form-urlencoded` text of the pairs, in their order.
std::string formEncode(const HttpPairs& pairs);
std::string urlEncode(std::string_view text);
/// The standard reason text of a status ("Not Found"), empty for an unknown one.
std::string_view reasonPhrase(int status);
/// Throws a GameError unless the address is http or https with a host.
void checkHttpAddress(std::string_view url);

}  // namespace engine
