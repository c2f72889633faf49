#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

/// A game server of scripted replies: `replies` maps an action to its status and body (a 200 body is wrapped in
/// "response", any other status is sent as it stands; an action with no script gets an empty response). Every
/// request's action and form ("key=value&" in field order) is recorded in `sent` and `forms`.
class ScriptedServerTest : public GameServerTest {
protected:
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& request) override;
    /// Runs frames until the replies of the requests sent so far have been handled.
    void settle() { frames(40); }
    /// Scripts the answer to the requests of an action, as `replies` holds it.
    void reply(const std::string& action, const std::string& body, int status = 200) {
        replies[action] = {status, body};
    }
    /// The form of the last request of an action; "(none)" when none was sent.
    std::string formOf(const std::string& action) const {
        for (size_t i = sent.size(); i-- > 0;)
            if (sent[i] == action) return forms[i];
        return "(none)";
    }
    std::vector<std::string> sent, forms;
    std::map<std::string, std::pair<int, std::string>> replies;
};

}  // namespace testing_support
