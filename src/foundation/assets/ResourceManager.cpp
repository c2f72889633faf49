#include "foundation/assets/ResourceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/package/Atlas.h"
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
    for (auto& asset : ResourceManager::textSpriteChain())
        if (!found) found = asset->find(name);
    if (auto slash = name.find('/'); !found && slash != std::string_view::npos) {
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
    resourceKeys.clear();
    for (auto& key : package->keys())
        if (key.find_first_of("/.") != std::string::npos) resourceKeys.push_back(key);
    std::sort(resourceKeys.begin(), resourceKeys.end());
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

// ---- sprites of the UI atlases

ResourceManager::SpriteRef ResourceManager::getSpriteFromAtlas(const std::string& atlasKey,
                                                               const std::string& spriteName) {
    auto& yoo = ResourceManagerYoo::Instance();
    bool fromPackage =
        std::find(_yooAssetAtlasSet.begin(), _yooAssetAtlasSet.end(), atlasKey) != _yooAssetAtlasSet.end() &&
        yoo.IsReady();
    auto atlas = _atlas_dict.find(atlasKey);
    if (atlas == _atlas_dict.end()) {
        auto package = fromPackage ? yoo.package() : nullptr;
        auto loaded = package && package->contains(atlasKey) ? package->loadAtlas(atlasKey) : nullptr;
        if (!loaded) {
            // Nothing ships outside the package, so an atlas the package does not serve is missing.
            if (!fromPackage) engine::Log::e("ResourceManager::[{}.atlas] is NOT EXIST", atlasKey);
            return nullptr;
        }
        atlas = _atlas_dict.emplace(atlasKey, loaded).first;
    }
    auto& sprites = _atlas_sprite_cache[atlasKey];
    if (auto hit = sprites.find(spriteName); hit != sprites.end()) return hit->second;
    auto sprite = atlas->second->find(spriteName);
    if (!sprite) {
        engine::Log::e("==================Sprite is NULL. CHECK THIS OUT :: {} - {}", atlasKey, spriteName);
        return nullptr;
    }
    sprites.emplace(spriteName, sprite);
    return sprite;
}

namespace {
ResourceManager::SpriteRef orFallback(ResourceManager::SpriteRef s, const char* atlas, const char* fallback) {
    return s ? s : ResourceManager::getSpriteFromAtlas(atlas, fallback);
}
}  // namespace

ResourceManager::SpriteRef ResourceManager::getHeroThumbnail(int heroId, int skinNumber) {
    auto name = skinNumber != 0 ? fmt::format("thum_{}_{}", heroId, skinNumber) : fmt::format("thum_{}", heroId);
    return orFallback(getSpriteFromAtlas(AtlasName::TARRANT_THUMBNAIL, name), AtlasName::TARRANT_THUMBNAIL, "thum_1");
}

ResourceManager::SpriteRef ResourceManager::getHeroDialogueThumbnail(int heroId, int faceId) {
    return orFallback(getSpriteFromAtlas(AtlasName::DIALOG_THUMBNAIL, fmt::format("Dialog_Thum_{}_{}", heroId, faceId)),
                      AtlasName::DIALOG_THUMBNAIL, "Dialog_Thum_1_1");
}

ResourceManager::SpriteRef ResourceManager::getShortEventSticker(int floor) {
    return orFallback(getSpriteFromAtlas(AtlasName::EVENT, fmt::format("Img_EventShort_Sticker_{}", floor)),
                      AtlasName::EVENT, "Img_EventShort_Sticker_1");
}

ResourceManager::SpriteRef ResourceManager::getShortEventStickerThum(int floor) {
    return orFallback(getSpriteFromAtlas(AtlasName::EVENT, fmt::format("Img_EventShort_StickerThum_{}", floor)),
                      AtlasName::EVENT, "Img_EventShort_Sticker_1");
}

// ---- the start-up preloads

const std::vector<std::string> ResourceManager::YooAssetAtlasWhitelist = {AtlasName::UIAtlas_Abyss_Rune,
                                                                          AtlasName::BASE_BILINEAR,
                                                                          AtlasName::BASE_POINT,
                                                                          AtlasName::CUSTOMIZE,
                                                                          AtlasName::DIALOG_THUMBNAIL,
                                                                          AtlasName::EQUIP_ICON,
                                                                          AtlasName::TARRANT_THUMBNAIL,
                                                                          AtlasName::RESULT_REWARD,
                                                                          AtlasName::SKILL_ICON,
                                                                          AtlasName::GUILD_EMBLEM,
                                                                          AtlasName::GACHA,
                                                                          AtlasName::IMAGE_CORVANE,
                                                                          AtlasName::MONSTER_THUMBNAIL,
                                                                          AtlasName::CORVANE_PARTS,
                                                                          AtlasName::CAPTAIN_SKIN,
                                                                          AtlasName::INAPP,
                                                                          AtlasName::MAIN_BUFF,
                                                                          AtlasName::RELIC,
                                                                          AtlasName::CHATSTAMP,
                                                                          AtlasName::CAPTAIN_TRAIT,
                                                                          AtlasName::FAMILIAR,
                                                                          AtlasName::COMPONENT,
                                                                          AtlasName::EVENT,
                                                                          AtlasName::UIAtlas_Farm_System,
                                                                          AtlasName::UIAtlas_Colorskin_System,
                                                                          AtlasName::UIAtlas_FarmDressup_System};
const std::vector<std::string> ResourceManager::YooAssetSpriteAssetWhitelist = {
    "Emoji_ResultItem", "Emoji_ResultItem_Event", "Emoji_Bdc", "Emoji_Hero", "Emoji_Main_Default", "EmojiOne"};
const std::vector<std::string> ResourceManager::HotSpriteFallbackTailKeys = {
    "Emoji_ResultItem_Event", "Emoji_Bdc", "Emoji_Hero", "Emoji_Main_Default", "EmojiOne"};

namespace {
void fillSet(std::vector<std::string>& set, const std::vector<std::string>& whitelist) {
    set.clear();
    if (!ResourceManagerYoo::Instance().IsReady()) return;
    for (auto& key : whitelist)
        if (!key.empty()) set.push_back(key);
}
}  // namespace

void ResourceManager::InitYooAssetAtlasSet() { fillSet(_yooAssetAtlasSet, YooAssetAtlasWhitelist); }
void ResourceManager::InitYooAssetSpriteAssetSet() { fillSet(_yooAssetSpriteAssetSet, YooAssetSpriteAssetWhitelist); }

engine::Routine ResourceManager::PreloadYooAssetAtlas(Progress progress, std::function<void(bool)> completed) {
    if (_yooAssetAtlasSet.empty()) InitYooAssetAtlasSet();
    auto keys = _yooAssetAtlasSet;
    std::vector<std::string> failed;
    int counter = 0;
    for (auto& key : keys) {
        ++counter;
        if (progress)
            progress(keys.empty() ? 100.f : static_cast<float>(counter) / static_cast<float>(keys.size()) * 100.f,
                     "预加载图集: " + key);
        co_await engine::nextFrame();
        auto package = ResourceManagerYoo::Instance().package();
        auto atlas = package && package->contains(key) ? package->loadAtlas(key) : nullptr;
        if (atlas) {
            _atlas_dict[key] = atlas;
            _atlas_sprite_cache.erase(key);
        } else {
            failed.push_back(key);
        }
    }
    std::erase_if(_yooAssetAtlasSet,
                  [&](const std::string& k) { return std::find(failed.begin(), failed.end(), k) != failed.end(); });
    if (completed) completed(!keys.empty() && failed.empty());
}

engine::Routine ResourceManager::PreloadYooAssetSpriteAsset(Progress progress, std::function<void(bool)> completed) {
    if (_yooAssetSpriteAssetSet.empty()) InitYooAssetSpriteAssetSet();
    auto keys = _yooAssetSpriteAssetSet;
    std::vector<std::string> failed;
    int counter = 0;
    for (auto& key : keys) {
        ++counter;
        if (progress)
            progress(keys.empty() ? 100.f : static_cast<float>(counter) / static_cast<float>(keys.size()) * 100.f,
                     "预加载 Sprite Asset: " + key);
        co_await engine::nextFrame();
        auto package = ResourceManagerYoo::Instance().package();
        auto asset = package && package->contains(key) ? package->loadSpriteAsset(key) : nullptr;
        if (asset)
            _loadedSpriteAssetCache[key] = asset;
        else
            failed.push_back(key);
    }
    std::erase_if(_yooAssetSpriteAssetSet,
                  [&](const std::string& k) { return std::find(failed.begin(), failed.end(), k) != failed.end(); });
    EnsureHotTmpSpriteFallbackChain();
    // Inline sprites already looked up are looked up again in the new chain.
    ResourceManagerYoo::_spriteCache.clear();
    if (completed) completed(!keys.empty() && failed.empty());
}

void ResourceManager::EnsureHotTmpSpriteFallbackChain() {
    auto first = _loadedSpriteAssetCache.find("Emoji_ResultItem");
    if (first == _loadedSpriteAssetCache.end()) return;
    if (defaultSpriteAsset != first->second) defaultSpriteAssetFallbacks.clear();
    defaultSpriteAsset = first->second;
    std::vector<engine::Ref<engine::Atlas>> tail;
    for (auto& key : HotSpriteFallbackTailKeys)
        if (auto it = _loadedSpriteAssetCache.find(key); it != _loadedSpriteAssetCache.end())
            tail.push_back(it->second);
    std::erase_if(defaultSpriteAssetFallbacks, [&](const engine::Ref<engine::Atlas>& a) {
        return std::any_of(tail.begin(), tail.end(), [&](auto& t) { return t->name() == a->name(); });
    });
    for (auto& t : tail)
        if (std::find(defaultSpriteAssetFallbacks.begin(), defaultSpriteAssetFallbacks.end(), t) ==
            defaultSpriteAssetFallbacks.end())
            defaultSpriteAssetFallbacks.push_back(t);
}

std::vector<engine::Ref<engine::Atlas>> ResourceManager::textSpriteChain() {
    std::vector<engine::Ref<engine::Atlas>> out;
    if (defaultSpriteAsset) out.push_back(defaultSpriteAsset);
    out.insert(out.end(), defaultSpriteAssetFallbacks.begin(), defaultSpriteAssetFallbacks.end());
    return out;
}

std::string ResourceManager::getValidKey(const std::string& key, const std::string& defaultKey) {
    return std::binary_search(resourceKeys.begin(), resourceKeys.end(), key) ? key : defaultKey;
}

std::shared_ptr<const engine::AudioClip> ResourceManager::loadPackageSound(const std::string& key) {
    auto package = ResourceManagerYoo::Instance().package();
    if (!package || key.empty()) return nullptr;
    auto* record = package->find(key);
    if (!record || record->kind != engine::package::AssetKind::Audio) return nullptr;
    auto bytes = package->loadBytes(key, engine::package::AssetKind::Audio);
    if (!bytes) return nullptr;
    return engine::AudioClip::fromWav(key, {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
}

void ResourceManager::forgetLoadedAssets() {
    resourceKeys.clear();
    _yooAssetAtlasSet.clear();
    _yooAssetSpriteAssetSet.clear();
    _atlas_dict.clear();
    _atlas_sprite_cache.clear();
    _loadedSpriteAssetCache.clear();
    defaultSpriteAsset = nullptr;
    defaultSpriteAssetFallbacks.clear();
    ResourceManagerYoo::_spriteCache.clear();
}
