#pragma once
#include <optional>
#include <string>

#include "foundation/core/ParamValue.h"

namespace engine {
class Component;
}

namespace foundation {

/// Reports the client's progress to the event-log server: a "start" report at launch, a "login" report after the
/// game-server login, and a "log" report per tracked event. They are posted and forgotten: nothing waits for them and
/// their replies and failures are never read, so the log server can neither slow nor break the game. Without a log
/// address every report does nothing.
class CommEvent {
public:
    static void init(engine::Component& host, const std::optional<std::string>& eventUrl);
    static bool enabled();
    static void start();
    static void login();
    static void log(const std::string& logType);
    static void log(const std::string& logType, const std::string& data);
    /// Posts the fields to the address; a failure is dropped silently.
    static void request(const std::string& url, const Params& fields);
    /// The completion of a report: releases the exchange; the reply is not read.
    static void OnRequestFinished(int number);
    static void reset();
};

/// A pass-through to the platform log with no level filter.
class ChagingLog {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
};

}  // namespace foundation
