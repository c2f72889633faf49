#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

/// An HTTP client that hands each request to a function in the same process instead of a socket, so tests and
/// scripted runs talk to the stand-in servers with no network. It behaves like the network client where the game
/// can tell: replies arrive in a later frame, never inside `send`; a cookie jar per server sends back what the
/// server set; a reply held back longer than the request's time-out fails it without a reply.
///
/// The handler receives the request as sent: a GET has its fields in the address's query, and a "Cookie" header
/// carries the server's cookies. Its reply may set cookies with "Set-Cookie" headers. Status 0 stands for a
/// connection dropped without a reply; an empty reason is filled with the standard one.
class InProcessHttpClient : public HttpClient {
public:
    struct Reply {
        int status = 200;
        std::string reason;
        HttpPairs headers;
        std::string body;
        /// Seconds the reply is held back, on this client's clock.
        double delaySeconds = 0;
    };
    using Handler = std::function<Reply(const HttpRequest&)>;

    /// `now` gives the seconds the delays and time-outs count in; by default the frame loop's real time.
    explicit InProcessHttpClient(Handler handler, std::function<double()> now = {});
    ~InProcessHttpClient() override;

    std::shared_ptr<HttpExchange> send(HttpRequest request) override;
    void poll() override;
    size_t running() const override { return _pending.size(); }

    /// The cookies kept for a server ("http://127.0.0.1:8080"), name to value.
    const std::map<std::string, std::string>* cookies(const std::string& origin) const;

private:
    struct Pending {
        std::shared_ptr<HttpExchange> exchange;
        double sentAt = 0;
        bool answered = false;
        double dueAt = 0;
        HttpReply reply;
    };
    void answer(Pending& p);
    Handler _handler;
    std::function<double()> _now;
    std::vector<std::shared_ptr<Pending>> _pending;
    std::map<std::string, std::map<std::string, std::string>> _jars;
};

/// The server part of an address: scheme, host and port ("https://a.example:8443"), lower case.
std::string httpOrigin(std::string_view url);

}  // namespace engine
