/*
 * Builds the game server tests' world and tears it down again. Set-up ends by installing an HTTP
 * client whose handler cuts the action out of the address and passes it to the virtual `serve`,
 * where the scripted fixture logs the request and then looks up its reply.
 */
#include "support/GameServerFixture.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"

namespace testing_support {

namespace {
class GameServerRunner : public engine::Component {
    COMPONENT(GameServerRunner)
};
}  // namespace

void GameServerTest::SetUp() {
    EngineTest::SetUp();
    foundation::Comm::reset();
    foundation::MM::reset();
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    _root = engine::GameObject::create("Game");
    foundation::Comm::init(_root->addComponent<GameServerRunner>());
    foundation::Comm::setSite(foundation::CommType::main, "http://game.test/game/");
    foundation::LoadingManager::createIn(*_root);
    engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>(
        [this](const engine::HttpRequest& r) { return serve(r.url.substr(r.url.find("/game/") + 6), r); }));
}

void GameServerTest::TearDown() {
    // The installed handler captures `this`, so the client is replaced before the fixture goes.
    engine::HttpClient::install(nullptr);
    engine::PreferenceStore::install(nullptr);
    foundation::MM::reset();
    foundation::Comm::reset();
    EngineTest::TearDown();
}

engine::InProcessHttpClient::Reply ScriptedServerTest::serve(const std::string& action,
                                                             const engine::HttpRequest& request) {
    // Logged before the lookup, so unscripted and refused requests count too; `formOf` needs
    // `sent` and `forms` to share indexes.
    sent.push_back(action);
    std::string form;
    for (auto& [k, v] : request.fields) form += k + "=" + v + "&";
    forms.push_back(form);
    engine::InProcessHttpClient::Reply reply;
    auto it = replies.find(action);
    if (it == replies.end()) {
        reply.body = R"({"response":{}})";
    } else if (it->second.first != 200) {
        reply.status = it->second.first;
        reply.body = it->second.second;
    } else {
        // The script is pasted in unquoted, so it must itself be JSON: {"a":1} becomes
        // {"response":{"a":1}}.
        reply.body = R"({"response":)" + it->second.second + "}";
    }
    return reply;
}

}  // namespace testing_support
