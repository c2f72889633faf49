#include "foundation/assets/ResourceManager.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/GameObject.h"

namespace {
/// A screen asset "ui/<folders>/<Name>.prefab" is the layout whose file is <Name>.xml, in whichever feature's
/// folder it lies; names are unique across features.
std::string layoutFor(const std::string& path) {
    std::string name = path;
    if (name.rfind("ui/", 0) == 0) name = name.substr(3);
    if (name.size() > 7 && name.ends_with(".prefab")) name.resize(name.size() - 7);
    auto slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    static std::unordered_map<std::string, std::string> index;
    auto found = index.find(base);
    if (found == index.end()) {
        // Layouts may have been added since the last look (they are read at run time).
        index.clear();
        for (auto& layout : engine::Layouts::names()) {
            auto s = layout.rfind('/');
            index.emplace(s == std::string::npos ? layout : layout.substr(s + 1), layout);
        }
        found = index.find(base);
    }
    return found == index.end() ? std::string() : found->second;
}

std::shared_ptr<engine::GameObject> fromLayouts(const std::string& path) {
    auto layout = layoutFor(path);
    if (layout.empty()) {
        engine::Log::e("[ResourceManager] no layout for {}", path);
        return nullptr;
    }
    auto* root = engine::Layouts::load(layout, nullptr);
    return root ? root->shared_from_this() : nullptr;
}
}  // namespace

ResourceManager::Instantiator& ResourceManager::instantiator() {
    static Instantiator fn = fromLayouts;
    return fn;
}

std::shared_ptr<engine::GameObject> ResourceManager::instantiate(const std::string& path) {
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
