#include "foundation/assets/ResourceManager.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/package/Package.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "foundation/assets/ResourceManagerYoo.h"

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

namespace {
/// A sprite by name: "Atlas/sprite" in that atlas, otherwise the first atlas of the package that has one of that
/// name, otherwise a picture packed on its own under that path. Hits are kept, so each name is searched once.
engine::SpriteRef spriteOf(const engine::Ref<engine::Package>& package, std::string_view name) {
    auto& cache = ResourceManagerYoo::_spriteCache;
    std::string key(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::SpriteRef found;
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        if (auto* record = package->find(name.substr(0, slash));
            record && (record->kind == engine::package::AssetKind::Atlas ||
                       record->kind == engine::package::AssetKind::SpriteAsset))
            if (auto atlas = package->loadAtlas(name.substr(0, slash))) found = atlas->find(name.substr(slash + 1));
    }
    for (size_t i = 0; !found && i < package->manifest().assets.size(); ++i) {
        auto& record = package->manifest().assets[i];
        if (record.kind != engine::package::AssetKind::Atlas && record.kind != engine::package::AssetKind::SpriteAsset)
            continue;
        if (auto atlas = package->loadAtlas(record.path)) found = atlas->find(name);
    }
    if (!found) {
        auto* record = package->find(name);
        if (record && record->kind == engine::package::AssetKind::Image) found = package->loadSprite(name);
    }
    if (found) cache.emplace(key, found);
    return found;
}
}  // namespace

void ResourceManager::useActivePackage() {
    ResourceManagerYoo::_spriteCache.clear();
    auto package = ResourceManagerYoo::Instance().package();
    if (!package) {
        engine::Log::e("[ResourceManager] no asset package is active; pictures stay empty");
        return;
    }
    engine::Sprites::setResolver([package](std::string_view name) { return spriteOf(package, name); });
    if (layoutsFromPackage) useLayoutsOf(package);
}

void ResourceManager::useLayoutsOf(engine::Ref<engine::Package> package) {
    if (!package) return;
    // A screen "heroes/PopupX" is the template "ui/heroes/PopupX.prefab", found by that short address.
    engine::Layouts::setReader([package](const std::string& name) -> std::optional<std::string> {
        auto* record = package->find(name);
        if (!record || record->kind != engine::package::AssetKind::Template) return std::nullopt;
        return package->loadBytes(name, engine::package::AssetKind::Template);
    });
    engine::Layouts::setLister([package] {
        std::vector<std::string> out;
        for (auto& a : package->manifest().assets)
            if (a.kind == engine::package::AssetKind::Template && a.path.rfind("ui/", 0) == 0 && !a.address.empty())
                out.push_back(a.address);
        std::sort(out.begin(), out.end());
        return out;
    });
}
