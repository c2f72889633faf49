#pragma once
#include "engine/net/InProcessHttpClient.h"

namespace sandbox {
class Sandbox;
}

namespace testing_support {

/// Hands the game's requests to the stand-in servers in this process, in the form a socket would carry them: the
/// path and query of the address, the form as the body, the cookies and a Host header.
engine::InProcessHttpClient::Handler sandboxHandler(sandbox::Sandbox& servers);

}  // namespace testing_support
