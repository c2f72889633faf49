#include "foundation/session/ServerOverlay.h"

#include "foundation/session/LoadingManager.h"

namespace foundation {

void ServerOverlay::show() { LoadingManager::startLoading(LoadingType::Server); }

void ServerOverlay::hide() { LoadingManager::endLoading(LoadingType::Server); }

void ServerOverlay::send(const std::string& action, ResponseCallback after, const Params& params) {
    show();
    Comm::request(CommType::main, action, std::move(after), params);
}

void ServerOverlay::send(const std::string& action, ResponseCallback after, ResponseCallback fail,
                         const Params& params) {
    show();
    Comm::request(CommType::main, action, std::move(after), std::move(fail), params);
}

}  // namespace foundation
