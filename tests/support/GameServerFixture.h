#pragma once
#include <memory>
#include <string>

#include "engine/net/InProcessHttpClient.h"
#include "support/EngineFixture.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace testing_support {

/// A clean world whose requests to the game server are answered by the fixture's `serve`, with no sandbox: the
/// transport and the message bus start anew, with the server cover in the scene and a store in memory. For the
/// tests of a feature's requests and reply handlers against scripted replies.
class GameServerTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Answers one request; `action` is its path, such as "player/sync".
    virtual engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& request) = 0;

private:
    std::shared_ptr<engine::GameObject> _root;
};

}  // namespace testing_support
