/*
 * Builds three report addresses from one base address and posts named fields to them through the
 * HTTP client. The state is one function-local static that all of CommEvent shares. init has to
 * switch it on first, since start, login and both log overloads return at once while is_enable is
 * false. They read the player's values from Setting at the time of the call and hand them to
 * request, which sends without waiting.
 */
#include "foundation/session/CommEvent.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/core/Setting.h"

namespace foundation {
namespace {
struct CommEventState {
    engine::Handle<engine::Component> mb;
    int id = 0;
    std::string event_url, start_url, log_url, login_url;
    bool is_enable = false;
};
CommEventState& comm() {
    static CommEventState s;
    return s;
}
Params identity() {
    return {{"user_id", Setting::user_id}, {"device_uid", Setting::uid}, {"session_key", Setting::session_key}};
}
}  // namespace

void CommEvent::init(engine::Component& host, const std::optional<std::string>& eventUrl) {
    // Only the switch is turned off: addresses from an earlier init stay in the state, unused
    // while the reports test the switch first.
    if (!eventUrl || eventUrl->empty()) {
        comm().is_enable = false;
        return;
    }
    comm().mb = host.handle<engine::Component>();
    comm().event_url = *eventUrl;
    // No separator is added, so the base must end in a slash: "v1/" gives "v1/api/start", but "v1"
    // would give "v1api/start".
    comm().start_url = *eventUrl + "api/start";
    comm().log_url = *eventUrl + "api/log";
    comm().login_url = *eventUrl + "api/login";
    comm().is_enable = true;
}

bool CommEvent::enabled() { return comm().is_enable; }

void CommEvent::start() {
    if (!comm().is_enable) return;
    request(comm().start_url, {{"device_uid", Setting::uid},
                               {"provider", Setting::getProvider()},
                               {"version", Setting::version},
                               {"culture", Setting::device.culture}});
}

void CommEvent::login() {
    if (!comm().is_enable) return;
    request(comm().login_url, identity());
}

void CommEvent::log(const std::string& logType) {
    if (!comm().is_enable) return;
    auto fields = identity();
    fields.push_back({"log_type", logType});
    request(comm().log_url, fields);
}

void CommEvent::log(const std::string& logType, const std::string& data) {
    if (!comm().is_enable) return;
    auto fields = identity();
    fields.push_back({"log_type", logType});
    fields.push_back({"data", data});
    request(comm().log_url, fields);
}

void CommEvent::request(const std::string& url, const Params& fields) {
    // Counted before the send is tried, so a report that throws still uses up a number; the first
    // after a reset is number 0.
    ++comm().id;
    try {
        engine::HttpRequest r;
        r.url = url;
        r.keepAlive = false;
        // A field whose value is not present is left out altogether, not sent empty.
        for (auto& f : fields)
            if (f.value.present()) r.fields.emplace_back(f.name, *f.value.text());
        // The exchange is held by the client until it ends; its reply is never read.
        int number = comm().id - 1;
        engine::HttpClient::current().send(std::move(r))->onDone([number](engine::HttpExchange&) {
            OnRequestFinished(number);
        });
    } catch (const std::exception&) {
        // A report that cannot be sent is dropped.
    }
}

void CommEvent::OnRequestFinished(int) {}

void CommEvent::reset() { comm() = CommEventState{}; }

void ChagingLog::Log(const std::string& message) { engine::Log::i("{}", message); }
void ChagingLog::LogWarning(const std::string& message) { engine::Log::w("{}", message); }
void ChagingLog::LogError(const std::string& message) { engine::Log::e("{}", message); }

}  // namespace foundation
