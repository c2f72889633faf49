#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/json/Json.h"
#include "engine/scene/Handle.h"
#include "foundation/core/ParamValue.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"

namespace engine {
class Component;
class HttpExchange;
class Routine;
}  // namespace engine

namespace foundation {

/// The site of a request.
ENUM(CommType, int, main = 0, service = 1, ip_api = 2, reward = 3)
ENUM(ResponseType, int, json = 0, text = 1)

/// One reply: whether the status was 2xx, the status (0 when no reply came), the status line's reason, and the
/// payload: for JSON replies the "response" member (or the whole body when there is none), for text replies the
/// body. "event_check" is kept apart.
struct Response {
    using Type = ResponseType;
    bool success = false;
    int statusCode = 0;
    std::optional<std::string> message;
    engine::Json json;
    std::string text;
    int64_t eventCheck = 0;
    /// The body as it came, for the error handlers.
    std::string body;
    /// Why no reply could be used: the transport's failure text.
    std::string error;

    /// Reads a JSON body into `json` and `eventCheck`; false when it is not empty and not a JSON object.
    bool processJson(const std::string& body);
};

using ResponseCallback = std::function<void(Response&)>;

/// A request ready to send: its number, address, form fields in order, the log text of its fields (secrets masked)
/// and its callbacks.
struct Request {
    int id = 0;
    std::string uri;
    std::string methods = "POST";
    ResponseCallback commonCallback, successCallback, failCallback;
    bool onlyCallbackOnFail = false;
    ResponseType responsetype = ResponseType::json;
    std::vector<std::pair<std::string, std::string>> paramList;
    std::string paramString;
    RequestContextRef serverLoadingContext;
    /// For a reply overtaken by a later try (see `Comm::WhenOvertaken`): what asks the servers again for what the
    /// reply sets (none: the transport's own, the player's gems and resources), and whether the reply is dropped.
    std::function<void()> askAgain;
    bool dropWhenOvertaken = false;
    /// Sent while an overtaken reply's holdings were being asked for again: its own reply is not asked about again.
    bool askingAgain = false;

    /// Starts the exchange. An address that cannot be used is a GameError.
    std::shared_ptr<engine::HttpExchange> send() const;
};

/// Collects the pieces of one request. Setting a name that is already there replaces its value in its place.
class RequestBuilder {
public:
    explicit RequestBuilder(std::string site) : _site(std::move(site)) {}
    RequestBuilder& setAction(std::string action);
    RequestBuilder& setMethods(std::string method);
    RequestBuilder& setSuccessCallback(ResponseCallback cb);
    RequestBuilder& setCommonCallback(ResponseCallback cb);
    RequestBuilder& setFailCallback(ResponseCallback cb);
    RequestBuilder& setOnlyCallbackOnFail(bool only);
    RequestBuilder& setResponseType(ResponseType type);
    RequestBuilder& addParam(const std::string& name, const std::string& value);
    /// Adds the pairs in order; a pair whose value is absent is left out.
    RequestBuilder& addParams(const Params& params);
    /// The same from a list of alternating names and values. A list of odd length adds nothing.
    RequestBuilder& addParamArray(const std::vector<ParamValue>& list);
    std::shared_ptr<Request> build() const;

private:
    std::string _site;
    std::string _action;
    std::string _methods = "POST";
    engine::Dict<std::string, std::string> _param;
    ResponseCallback _common, _success, _fail;
    bool _onlyCallbackOnFail = false;
    ResponseType _responseType = ResponseType::json;
};

/// The one client through which the game talks to its servers. Every request is a form POST of a base address plus
/// an action path; replies come back later on the main thread, never inside the call. A request without a fail
/// callback gets the common treatment of failures: the server overlay is closed and a popup chosen by the status
/// is shown, two of which end the application. A request with one handles its failures alone.
class Comm {
public:
    using Type = CommType;

    /// What the transport needs from higher floors; each feature sets its part in its install().
    struct Hooks {
        /// A system popup with one confirm button.
        std::function<void(const std::string& message, std::function<void()> onConfirm)> showSystemPopup;
        /// Stops the synchronisation of the stage progress.
        std::function<void()> stopSync;
        /// Switches the battle's play state off and locks it.
        std::function<void()> stopBattle;
        /// The event calendar changed on the server.
        std::function<void(int64_t)> checkEvent;
        /// Ends the application.
        std::function<void()> quit;
        /// Asks the servers for the player's gems and resources again, quietly: after an overtaken reply whose
        /// request named nothing of its own to ask again.
        std::function<void()> askHoldingsAgain;
    };
    static Hooks& hooks();

    static constexpr int DISCONNECT_CHECK_COUNT = 15;

    /// Remembers the object on which the exchanges run; called once at start.
    static void init(engine::Component& host);
    static void setSite(Type type, const std::string& baseUrl);
    static std::optional<std::string> site(Type type);

    static void request(const std::string& action, ResponseCallback success, const Params& params = {});
    static void request(Type type, const std::string& action, ResponseCallback success, const Params& params = {});
    static void request(Type type, const std::string& action, ResponseCallback success, ResponseCallback fail,
                        const Params& params = {});
    static void request(Type type, const std::string& action, ResponseCallback success, ResponseCallback fail,
                        ResponseType responseType, const Params& params = {});
    /// Each value of a name becomes a pair of its own, names in map order and values in list order.
    static void request(const std::string& action, ResponseCallback success,
                        const engine::Dict<std::string, std::vector<std::string>>& params);

    /// A builder on the site's address; none, with an error line, when the site has no address.
    static std::optional<RequestBuilder> newBuilder(Type type);
    static void call(std::shared_ptr<Request> request);
    static void call(const RequestBuilder& builder);

    /// The servers' replies carry nothing that tells the order the servers made them in (no time, no revision),
    /// and each sets the player's holdings whole, as the servers held them when they made it. A reply that comes
    /// after its overlay gave up, once the player has sent the same action again, is overtaken: it may have been
    /// made before that later try or after it, so the holdings it sets cannot be trusted. Its handlers run (what it
    /// pays by amounts, its reward list), and then the servers are asked for the holdings again, so that they end as
    /// the servers hold them whatever order the replies came in. While this lives, the requests sent name how to ask
    /// (the content's own state with the player's holdings; an inner scope's way before an outer one's), and whether
    /// an overtaken reply is dropped whole instead: a fight's start, whose page waits for the fight of the latest
    /// try, where the earlier start's reply would start it over with its own fight id.
    class WhenOvertaken {
    public:
        explicit WhenOvertaken(std::function<void()> askAgain, bool drop = false);
        ~WhenOvertaken();
        WhenOvertaken(const WhenOvertaken&) = delete;
        WhenOvertaken& operator=(const WhenOvertaken&) = delete;

    private:
        std::function<void()> _askAgainBefore;
        bool _dropBefore;
    };
    /// Whether a reply is overtaken: it came after its overlay gave up (`late`), and the same action went out again
    /// after its request.
    static bool overtaken(const Request& request, bool late);

    /// The connection-failure count of the periodic progress reports.
    static void ResetServerDisconnectCount();
    static void checkSeverDisconnect(const Response& response);
    static int failCount();

    /// Runs `step`, a caller's own failure path, and tells the player that the exchange failed when it said nothing.
    static void tellIfSilent(const std::function<void()>& step);
    /// The system popup of the screen layer (through the hook), and the end of the application after saving.
    static void showSystemPopup(const std::string& message, std::function<void()> onConfirm);
    static void quitApplication();
    /// Stops the synchronisation of the stage progress.
    static void stopSync();

    /// Forgets the sites, the host and the counts; for a test's clean start.
    static void reset();

private:
    static engine::Routine callCoroutin(std::shared_ptr<Request> request);
    static void success(Request& request, Response& response);
    static void error(Request& request, Response& response);
};

}  // namespace foundation
