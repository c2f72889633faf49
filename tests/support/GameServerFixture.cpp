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
    engine::HttpClient::install(nullptr);
    engine::PreferenceStore::install(nullptr);
    foundation::MM::reset();
    foundation::Comm::reset();
    EngineTest::TearDown();
}

}  // namespace testing_support
