/*
 * Pairs the server overlay with requests on the main channel. The sending methods open the overlay
 * and then issue the request, and differ only in what happens on failure; closing is left to the
 * handlers or the transport.
 */
#include "foundation/session/ServerOverlay.h"

#include "foundation/session/LoadingManager.h"
#include "foundation/session/TellFailure.h"

namespace foundation {

void ServerOverlay::show() { LoadingManager::startLoading(LoadingType::Server); }

void ServerOverlay::hide() { LoadingManager::endLoading(LoadingType::Server); }

void ServerOverlay::send(const std::string& action, ResponseCallback after, const Params& params) {
    // The overlay opens before the request, since the late-response policy pairs a session with
    // the first request captured after it in the same frame.
    show();
    Comm::request(CommType::main, action, std::move(after), params);
}

void ServerOverlay::sendThenOnFailure(const std::string& action, ResponseCallback after, std::function<void()> failed,
                                      const Params& params) {
    sendThenOnFailureWithReply(
        action, std::move(after),
        [failed = std::move(failed)](Response&) {
            // The wrapper itself is never empty, so an empty handler has to be caught here.
            if (failed) failed();
        },
        params);
}

void ServerOverlay::sendThenOnFailureWithReply(const std::string& action, ResponseCallback after,
                                               ResponseCallback failed, const Params& params) {
    auto b = Comm::newBuilder(CommType::main);
    // Checked before the overlay opens: without a builder no request goes out, and no reply would
    // come to close it.
    if (!b) return;
    show();
    b->setAction(action)
        .setSuccessCallback(std::move(after))
        .setFailCallback([failed = std::move(failed)](Response& res) {
            if (failed) failed(res);
        })
        .setOnlyCallbackOnFail(false)
        .addParams(params);
    Comm::call(*b);
}

void ServerOverlay::send(const std::string& action, ResponseCallback after, ResponseCallback fail,
                         const Params& params) {
    show();
    // An empty handler takes the plain request, leaving the failure to the transport.
    if (!fail) return Comm::request(CommType::main, action, std::move(after), params);
    // A refusal, a servers' error or a connection that dropped with no reply is told to the player where the path
    // says nothing of it, as the transport tells it to any other action.
    Comm::request(
        CommType::main, action, std::move(after),
        [fail = std::move(fail)](Response& res) { tellFailureIfSilent([&] { fail(res); }, res); }, params);
}

}  // namespace foundation
