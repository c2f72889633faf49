#pragma once
#include <chrono>

#include "engine/net/InProcessHttpClient.h"

namespace sandbox {
class Sandbox;
}

namespace testing_support {

/// Hands the game's requests to the stand-in servers in this process, in the form a socket would carry them: the
/// path and query of the address, the form as the body, the cookies and a Host header.
engine::InProcessHttpClient::Handler sandboxHandler(sandbox::Sandbox& servers);

/// The time the stand-in servers have spent in this process, answering and moving their clock, in milliseconds
/// since the program began. It is not the client's: timings of the client's frames leave it out.
double serverMilliseconds();

/// Counts the time from its making to its end as the servers'.
class ServerWork {
public:
    ServerWork() : _start(std::chrono::steady_clock::now()) {}
    ~ServerWork();
    ServerWork(const ServerWork&) = delete;
    ServerWork& operator=(const ServerWork&) = delete;

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace testing_support
