#include "foundation/assets/ResourceManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

ResourceManager::Instantiator& ResourceManager::instantiator() {
    static Instantiator fn;
    return fn;
}

std::shared_ptr<engine::GameObject> ResourceManager::instantiate(const std::string& path) {
    if (!instantiator()) {
        engine::Log::e("[ResourceManager] no asset loader installed for {}", path);
        return nullptr;
    }
    try {
        return instantiator()(path);
    } catch (const std::exception& e) {
        engine::Log::e("[ResourceManager] {} could not be made: {}", path, e.what());
        return nullptr;
    }
}

engine::Routine ResourceManager::procInstantiateAsync(std::string path, Created created) {
    co_await engine::nextFrame();
    auto obj = instantiate(path);
    if (obj && created) created(obj.get());
}
