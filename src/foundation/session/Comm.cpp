#include "foundation/session/Comm.h"

#include <unordered_map>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "engine/widgets/TapHold.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/PlayerDataVersion.h"
#include "foundation/session/SessionText.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

namespace foundation {
namespace {

struct CommState {
    engine::Handle<engine::Component> host;
    engine::Dict<int, std::string> siteMap;
    int _failCount = 0;
    /// The number of the latest request sent to each address.
    std::unordered_map<std::string, int> latestTry;
    /// What the requests sent now do when their reply is overtaken (`Comm::WhenOvertaken`).
    std::function<void()> askAgain;
    bool dropWhenOvertaken = false;
    /// An overtaken reply's holdings are being asked for again.
    bool askingAgain = false;
    int quiet = 0;  // see keepFailureQuiet
    /// The holds on the buttons whose taps sent requests still out, by request number (`engine::TapHold`).
    std::unordered_map<int, engine::TapHold::Hold> tapHolds;
};
CommState& commState() {
    static CommState s;
    return s;
}

/// Credentials and tokens never reach the log.
bool secret(const std::string& name) {
    static const char* names[] = {"client_key", "device_uid", "network_uid", "platform_uid", "json", "code"};
    for (auto* n : names)
        if (name == n) return true;
    return name.find("token") != std::string::npos;
}

long long elapsedMs(double since) {
    return static_cast<long long>((engine::Clock::current().monotonic() - since) * 1000.0);
}

}  // namespace

void Comm::quitApplication() {
    if (Comm::hooks().quit)
        Comm::hooks().quit();
    else
        engine::Application::quit();
}

void Comm::showSystemPopup(const std::string& message, std::function<void()> onConfirm) {
    int toldBefore = UIManager::toldCount();
    if (Comm::hooks().showSystemPopup)
        Comm::hooks().showSystemPopup(message, std::move(onConfirm));
    else
        // Before the screens are set up (a bare transport in a test) the message is only logged.
        engine::Log::w("[Comm] popup: {}", message);
    // A message that went by no screen of the manager's (or that it refused) counts as told all the same.
    if (UIManager::toldCount() == toldBefore) UIManager::noteTold();
}

/// The popups that end the game must reach the player even from inside a late reply, where the screen layer
/// refuses every other popup: they are opened from a scope that is not late.
static void quitPopup(const std::string& message) {
    auto scope = ServerLoadingLateResponsePolicy::Shared().EnterResponse(nullptr);
    Comm::showSystemPopup(message, Comm::quitApplication);
}

/// The popup of a failure chosen by its status, two of which end the application; and that of a refusal by its code.
static void tellByStatus(Response& response);
static void openError(const std::string& body);

void Comm::stopSync() {
    // The stage feature stops its progress sync through this hook.
    if (Comm::hooks().stopSync) Comm::hooks().stopSync();
}

Comm::Hooks& Comm::hooks() {
    static Hooks h;
    return h;
}

bool Response::processJson(const std::string& text) {
    if (text.empty()) return true;
    auto parsed = engine::Json::tryParse(text);
    if (!parsed || !parsed->isObject()) return false;
    if (parsed->contains("event_check")) eventCheck = (*parsed)["event_check"].asInt64();
    json = parsed->contains("response") ? (*parsed)["response"] : *parsed;
    return true;
}

std::shared_ptr<engine::HttpExchange> Request::send() const {
    engine::HttpRequest r;
    r.method = methods;
    r.url = uri;
    r.fields = paramList;
    return engine::HttpClient::current().send(std::move(r));
}

RequestBuilder& RequestBuilder::setAction(std::string action) {
    _action = std::move(action);
    return *this;
}
RequestBuilder& RequestBuilder::setMethods(std::string method) {
    _methods = std::move(method);
    return *this;
}
RequestBuilder& RequestBuilder::setSuccessCallback(ResponseCallback cb) {
    _success = std::move(cb);
    return *this;
}
RequestBuilder& RequestBuilder::setCommonCallback(ResponseCallback cb) {
    _common = std::move(cb);
    return *this;
}
RequestBuilder& RequestBuilder::setFailCallback(ResponseCallback cb) {
    _fail = std::move(cb);
    return *this;
}
RequestBuilder& RequestBuilder::setOnlyCallbackOnFail(bool only) {
    _onlyCallbackOnFail = only;
    return *this;
}
RequestBuilder& RequestBuilder::setResponseType(ResponseType type) {
    _responseType = type;
    return *this;
}
RequestBuilder& RequestBuilder::addParam(const std::string& name, const std::string& value) {
    _param.set(name, value);
    return *this;
}
RequestBuilder& RequestBuilder::addParams(const Params& params) {
    for (auto& p : params) {
        if (!p.value.present()) {
            // An absent value is left out, and told as a fault of the caller: "country" is absent only when the
            // geo-IP lookup failed or has not answered yet.
            foundation::Log::e("RequestBuilder", "addParamArray", "have_null_param");
            continue;
        }
        _param.set(p.name, *p.value.text());
    }
    return *this;
}

RequestBuilder& RequestBuilder::addParamArray(const std::vector<ParamValue>& list) {
    if (list.size() % 2 != 0) {
        foundation::Log::e("RequestBuilder", "addParamArray", "odds_number_param");
        return *this;
    }
    for (size_t k = 0; k + 1 < list.size(); k += 2) {
        if (!list[k].present() || !list[k + 1].present()) {
            foundation::Log::e("RequestBuilder", "addParamArray", "have_null_param");
            continue;
        }
        _param.set(*list[k].text(), *list[k + 1].text());
    }
    return *this;
}

std::shared_ptr<Request> RequestBuilder::build() const {
    auto r = std::make_shared<Request>();
    r->id = Counter::next("comm");
    r->uri = _site + _action;
    r->methods = _methods;
    r->commonCallback = _common;
    r->successCallback = _success;
    r->failCallback = _fail;
    r->onlyCallbackOnFail = _onlyCallbackOnFail;
    r->responsetype = _responseType;
    for (auto& [name, value] : _param) {
        r->paramList.emplace_back(name, value);
        if (!r->paramString.empty()) r->paramString += '&';
        r->paramString += name + "=" + (secret(name) ? std::string("***") : value);
    }
    return r;
}

void Comm::init(engine::Component& host) {
    commState().host = host.handle<engine::Component>();
    commState().siteMap.clear();
}

void Comm::setSite(Type type, const std::string& baseUrl) { commState().siteMap.set(static_cast<int>(type), baseUrl); }

std::optional<std::string> Comm::site(Type type) {
    auto* s = commState().siteMap.find(static_cast<int>(type));
    if (!s) return std::nullopt;
    return *s;
}

std::optional<RequestBuilder> Comm::newBuilder(Type type) {
    auto base = site(type);
    if (!base) {
        engine::Log::e("Comm.newBuilder site not exist\t{}", engine::enumName(type));
        return std::nullopt;
    }
    return RequestBuilder(*base);
}

void Comm::request(const std::string& action, ResponseCallback success, const Params& params) {
    request(Type::main, action, std::move(success), params);
}

void Comm::request(Type type, const std::string& action, ResponseCallback success, const Params& params) {
    auto b = newBuilder(type);
    if (!b) return;
    b->setAction(action).setSuccessCallback(std::move(success)).addParams(params);
    call(b->build());
}

void Comm::request(Type type, const std::string& action, ResponseCallback success, ResponseCallback fail,
                   const Params& params) {
    request(type, action, std::move(success), std::move(fail), ResponseType::json, params);
}

void Comm::request(Type type, const std::string& action, ResponseCallback success, ResponseCallback fail,
                   ResponseType responseType, const Params& params) {
    auto b = newBuilder(type);
    if (!b) return;
    b->setAction(action)
        .setSuccessCallback(std::move(success))
        .setFailCallback(std::move(fail))
        .setOnlyCallbackOnFail(true)
        .addParams(params);
    auto r = b->build();
    r->responsetype = responseType;
    call(r);
}

void Comm::request(const std::string& action, ResponseCallback success,
                   const engine::Dict<std::string, std::vector<std::string>>& params) {
    auto b = newBuilder(Type::main);
    if (!b) return;
    b->setAction(action).setSuccessCallback(std::move(success));
    auto r = b->build();
    for (auto& [name, values] : params)
        for (auto& v : values) {
            r->paramList.emplace_back(name, v);
            if (!r->paramString.empty()) r->paramString += '&';
            r->paramString += name + "=" + (secret(name) ? std::string("***") : v);
        }
    call(r);
}

void Comm::call(const RequestBuilder& builder) { call(builder.build()); }

Comm::WhenOvertaken::WhenOvertaken(std::function<void()> askAgain, bool drop)
    : _askAgainBefore(commState().askAgain), _dropBefore(commState().dropWhenOvertaken) {
    if (askAgain) commState().askAgain = std::move(askAgain);
    commState().dropWhenOvertaken = _dropBefore || drop;
}

Comm::WhenOvertaken::~WhenOvertaken() {
    commState().askAgain = std::move(_askAgainBefore);
    commState().dropWhenOvertaken = _dropBefore;
}

bool Comm::overtaken(const Request& request, bool late) {
    if (!late || request.askingAgain) return false;
    auto latest = commState().latestTry.find(request.uri);
    return latest != commState().latestTry.end() && latest->second > request.id;
}

void Comm::call(std::shared_ptr<Request> request) {
    request->serverLoadingContext =
        ServerLoadingLateResponsePolicy::Shared().CaptureRequestContext(static_cast<int>(engine::Time::frameCount));
    if (!request->askAgain) request->askAgain = commState().askAgain;
    request->dropWhenOvertaken = request->dropWhenOvertaken || commState().dropWhenOvertaken;
    request->askingAgain = request->askingAgain || commState().askingAgain;
    int& latest = commState().latestTry[request->uri];
    latest = std::max(latest, request->id);
    engine::Log::i("[Comm #{}] {}\t{}", request->id, request->uri, request->paramString);
    auto* host = commState().host.tryGet();
    if (!host) {
        engine::Log::e("[Comm #{}] no host to run the exchange on", request->id);
        return;
    }
    // A request that a tap sends holds the tapped button until its reply has been handled, so that a second tap
    // does not send it again; unless the server overlay was raised for it, which takes the taps (and once that has
    // given up, a second try is the player's to make).
    if (auto* button = engine::TapHold::clicking()) {
        auto hold = std::make_shared<std::function<bool()>>(
            [context = request->serverLoadingContext] { return !context->OwnsSession; });
        engine::TapHold::hold(*button, hold);
        commState().tapHolds[request->id] = std::move(hold);
    }
    host->startRoutine(callCoroutin(std::move(request)));
}

engine::Routine Comm::callCoroutin(std::shared_ptr<Request> request) {
    double started = engine::Clock::current().monotonic();
    // Once the reply has been handled (or the exchange is given up with its host), the button whose tap sent it
    // takes taps again.
    struct ReleaseTap {
        int id;
        ~ReleaseTap() { commState().tapHolds.erase(id); }
    } releaseTap{request->id};
    Response response;
    bool damaged = false;  // a reply came but could not be used
    // A caller with its own failure path is written for the servers' refusals and for dropped connections, and may
    // tell the player nothing of them. A damaged reply is neither: when that path shows nothing, the player is told
    // that the exchange failed, so the action does not end in silence.
    auto failDamaged = [](Request& failed, Response& unusable) {
        if (!failed.failCallback || !failed.onlyCallbackOnFail) return error(failed, unusable);  // its own popup
        tellIfSilent([&] { error(failed, unusable); });
    };
    std::shared_ptr<engine::HttpExchange> ex;
    try {
        ex = request->send();
    } catch (const std::exception& e) {
        // An address that cannot be used fails like a connection that never answered, so the caller's wait ends.
        engine::Log::e("[Comm #{} fail invalid uri {}ms]\t{}", request->id, elapsedMs(started), e.what());
        response.error = e.what();
    }
    // Its callbacks still run later, as every reply's do, never inside the call that sent it.
    if (!ex) co_await engine::nextFrame();
    if (ex) {
        co_await ex->finished();
        if (ex->status() != 0) {
            response.statusCode = ex->status();
            response.message = ex->reason();
            response.success = ex->ok();
            response.body = ex->body();
            if (response.success) {
                if (request->responsetype == ResponseType::text) {
                    response.text = ex->body();
                } else if (!response.processJson(ex->body())) {
                    // A 2xx body that is not a JSON object cannot be used: it is a failure without a reply.
                    engine::Log::e("[Comm #{}] reply is not a JSON object", request->id);
                    response = Response{};
                    response.error = "reply is not a JSON object";
                    damaged = true;
                }
            }
        } else {
            response.error = ex->error();
        }
        ex.reset();
    }

    auto scope = ServerLoadingLateResponsePolicy::Shared().EnterResponse(request->serverLoadingContext);
    bool overtaken = response.success &&
                     Comm::overtaken(*request, ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse());
    // The handlers below may change the player's data: what was made from it before is not kept past them, and
    // what they make in passing is not kept past their end.
    PlayerDataVersion::bump();
    struct Moved {
        ~Moved() { PlayerDataVersion::bump(); }
    } moved;
    if (request->commonCallback) request->commonCallback(response);
    if (overtaken && request->dropWhenOvertaken) {
        engine::Log::w(
            "[Comm #{} ok {}ms] the reply to {} came after its overlay gave up and a later try went out: "
            "dropped, the page waits for the latest try",
            request->id, elapsedMs(started), request->uri);
    } else if (response.success) {
        engine::Log::i("[Comm #{} ok {}ms]", request->id, elapsedMs(started));
        try {
            success(*request, response);
        } catch (const std::exception& e) {
            // A reply that parses but lacks what its handler needs (a key left out, a value of the wrong kind) is
            // as good as none: it fails like a dropped exchange, so the overlay ends, the player is told, and a
            // caller waiting on its failure callback is released instead of left under a countdown.
            engine::Log::e("[Comm #{}] the reply to {} could not be used: {}", request->id, request->uri, e.what());
            Response unusable;
            unusable.error = e.what();
            failDamaged(*request, unusable);
        }
    } else {
        if (response.statusCode != 0)
            engine::Log::e("[Comm #{} fail{} {}ms]\t{}", request->id, response.statusCode, elapsedMs(started),
                           response.message.value_or("NULL"));
        else
            engine::Log::e("[Comm #{} error{} {}ms]\t{}", request->id, response.error, elapsedMs(started),
                           response.message.value_or("NULL"));
        if (damaged)
            failDamaged(*request, response);
        else
            error(*request, response);
    }
    if (overtaken) {
        // Asked once this reply has been handled, as a request of the player's own, not a late one: its overlay
        // closes on its reply.
        scope.end();
        engine::Log::i(
            "[Comm #{}] the reply to {} came after its overlay gave up and a later try went out: the "
            "holdings it set are asked for again",
            request->id, request->uri);
        auto ask = request->askAgain ? request->askAgain : hooks().askHoldingsAgain;
        struct Asking {
            Asking() { commState().askingAgain = true; }
            ~Asking() { commState().askingAgain = false; }
        } asking;
        if (ask) ask();
    }
}

void Comm::success(Request& request, Response& response) {
    if (request.successCallback) request.successCallback(response);
    if (response.eventCheck > 0) {
        if (hooks().checkEvent) hooks().checkEvent(response.eventCheck);
    }
}

void Comm::error(Request& request, Response& response) {
    if (request.failCallback) {
        auto parsed = response.body.empty() ? std::nullopt : engine::Json::tryParse(response.body);
        // A body that reads as nothing (empty, or a bare null) gives the same mark as one that cannot be read.
        if (!parsed || parsed->isNull()) {
            if (!parsed && (response.statusCode == 0 || !response.body.empty()))
                engine::Log::e("error_callback\t{}", response.error.empty() ? "the body is not JSON" : response.error);
            response.message = "DATA_PARSE_ERROR";
        } else if (parsed->isObject() && parsed->contains("message") && !(*parsed)["message"].isNull()) {
            response.message = (*parsed)["message"].asText();
        } else {
            response.message.reset();
        }
        request.failCallback(response);
        if (request.onlyCallbackOnFail) return;
    }
    LoadingManager::endLoading(LoadingType::Server);
    tellByStatus(response);
}

static void tellByStatus(Response& response) {
    switch (response.statusCode) {
        case 0: {
            engine::Log::i("error_msg{}", response.statusCode);
            auto text = sessionText("SERVER_comm_error", response.message.value_or(""));
            Comm::showSystemPopup(text.empty() ? "SERVER_comm_error" : text, nullptr);
            break;
        }
        case 401:
        case 403:
            Comm::showSystemPopup(sessionText(response.message.value_or("")), nullptr);
            break;
        case 406:
            openError(response.body);
            break;
        case 409:
            Comm::stopSync();
            quitPopup(sessionText("SERVER_duplicate_user"));
            break;
        case 500:
            Comm::showSystemPopup(sessionText("SERVER_internal_server_error"), nullptr);
            break;
        case 503:
            Comm::stopSync();
            quitPopup(sessionText("SERVER_server_in_maintenance"));
            break;
        default:
            break;
    }
}

static void openError(const std::string& body) {
    auto parsed = engine::Json::tryParse(body);
    if (!parsed || !parsed->isObject()) {
        engine::Log::e("error_view_parse{} , StackTrace = the body is not JSON", body);
        Comm::showSystemPopup("", nullptr);
        return;
    }
    auto message = (*parsed)["message"];
    std::string code = message.exists() && !message.isNull() ? message.asText() : std::string();
    engine::Log::i("orgKey= SERVER_{}", code);
    Comm::showSystemPopup(refusalText(code), nullptr);
}

void Comm::tellIfSilent(const std::function<void()>& step) {
    int toldBefore = UIManager::toldCount();
    step();
    if (UIManager::toldCount() != toldBefore) return;
    auto text = sessionText("SERVER_comm_error", "");
    showSystemPopup(text.empty() ? "SERVER_comm_error" : text, nullptr);
}

void tellFailureIfSilent(const std::function<void()>& step, Response& failed) {
    int toldBefore = UIManager::toldCount(), quietBefore = commState().quiet;
    step();
    if (UIManager::toldCount() != toldBefore || commState().quiet != quietBefore) return;
    // Without a reply the message is only the transport's mark of a body it could not read: no words of the servers.
    Response told = failed;
    if (told.statusCode == 0) told.message.reset();
    tellByStatus(told);
}

void keepFailureQuiet() { ++commState().quiet; }

void Comm::ResetServerDisconnectCount() { commState()._failCount = 0; }

void Comm::checkSeverDisconnect(const Response& response) {
    if (response.statusCode != 0) return;
    if (++commState()._failCount < DISCONNECT_CHECK_COUNT) return;
    Comm::stopSync();
    // The battle freezes behind the popup: the game ends after it.
    if (hooks().stopBattle) hooks().stopBattle();
    quitPopup(sessionText("SERVER_internal_server_error"));
}

int Comm::failCount() { return commState()._failCount; }

void Comm::reset() {
    commState().host.reset();
    commState().siteMap.clear();
    commState()._failCount = 0;
    commState().latestTry.clear();
    commState().tapHolds.clear();
    commState().askAgain = nullptr;
    commState().dropWhenOvertaken = commState().askingAgain = false;
}

}  // namespace foundation
