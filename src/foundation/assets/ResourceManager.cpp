#include "foundation/assets/ResourceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/animation/SkeletonData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/package/Atlas.h"
#include "engine/package/Package.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/YooAssetPolicies.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextResources.h"

namespace {
/// A screen asset "ui/<folders>/<Name>.prefab" is the layout whose file is <Name>.xml, in whichever feature's
/// folder it lies: the asset's folders need not be the feature's, and names are unique across features.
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
    // An object template of the package ("cutscene/prefab/Cutscene1.prefab") is a layout of its own.
    if (layout.empty() && path.rfind("ui/", 0) != 0) {
        auto package = ResourceManagerYoo::Instance().package();
        auto* record = package ? package->find(path) : nullptr;
        if (record && record->kind == engine::package::AssetKind::Template) {
            auto text = package->loadBytes(path, engine::package::AssetKind::Template);
            auto* root = text ? engine::Layouts::loadText(path, *text, nullptr) : nullptr;
            return root ? root->shared_from_this() : nullptr;
        }
    }
    if (layout.empty()) {
        engine::Log::e("[ResourceManager] no layout for {}", path);
        return nullptr;
    }
    auto* root = engine::Layouts::load(layout, nullptr);
    return root ? root->shared_from_this() : nullptr;
}
}  // namespace

std::string ResourceManager::layoutOf(const std::string& path) { return layoutFor(path); }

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

namespace {
/// A sprite by name: "Atlas/sprite" in that atlas, otherwise the first atlas of the package that has one of that
/// name, otherwise a picture packed on its own under that path. Hits are kept, so each name is searched once.
engine::SpriteRef spriteOf(const engine::Ref<engine::Package>& package, std::string_view name) {
    auto& cache = ResourceManager::_spriteNameCache;
    std::string key(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::SpriteRef found;
    for (auto& asset : ResourceManager::textSpriteChain())
        if (!found) found = asset->find(name);
    if (size_t slash = name.find('/'); !found && slash != std::string_view::npos)
        if (auto it = ResourceManager::_textSpriteAssets.find(std::string(name.substr(0, slash)));
            it != ResourceManager::_textSpriteAssets.end())
            found = it->second->find(name.substr(slash + 1));
    // The atlas's own name may hold slashes too ("captain/skeleton/hair_Atlas/front"): the first slash, then the last.
    for (size_t slash : {name.find('/'), name.rfind('/')}) {
        if (found || slash == std::string_view::npos) continue;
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
    _spriteNameCache.clear();
    auto package = ResourceManagerYoo::Instance().package();
    if (!package) {
        engine::Log::e("[ResourceManager] no asset package is active; pictures stay empty");
        return;
    }
    engine::Sprites::setResolver([package](std::string_view name) { return spriteOf(package, name); });
    // The icons with a stand-in for a missing picture (a skill's, a reward's, an attribute's) ask the package, which
    // finds a sprite by its name alone, as the screens draw it.
    foundation::CommonEnumUtil::spriteExists = [](const std::string&, const std::string& name) {
        return engine::Sprites::tryFind(name) != nullptr;
    };
    locatorPreload();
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
    // A package's templates are fixed, so they are listed once: a battle asks at each stage whether its place and
    // ship are among them.
    auto listed = std::make_shared<std::optional<std::vector<std::string>>>();
    engine::Layouts::setLister([package, listed] {
        if (!*listed) {
            std::vector<std::string> out;
            for (auto& a : package->manifest().assets)
                if (a.kind == engine::package::AssetKind::Template && a.path.rfind("ui/", 0) == 0 && !a.address.empty())
                    out.push_back(a.address);
            std::sort(out.begin(), out.end());
            *listed = std::move(out);
        }
        return **listed;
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
        if (!fromPackage) {
            engine::Log::e("ResourceManager::[{}.atlas] is NOT EXIST", atlasKey);
            return nullptr;
        }
        auto loaded = yoo.LoadAtlasSync(atlasKey);
        if (!loaded) return nullptr;
        atlas = _atlas_dict.emplace(atlasKey, loaded).first;
    }
    auto& sprites = _atlas_sprite_cache[atlasKey];
    if (auto hit = sprites.find(spriteName); hit != sprites.end()) return hit->second;
    auto sprite = fromPackage ? yoo.GetSpriteFromAtlas(atlas->second, spriteName) : atlas->second->find(spriteName);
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

namespace {
std::string heroThumbnailName(int heroId, int skinNumber) {
    return skinNumber != 0 ? fmt::format("thum_{}_{}", heroId, skinNumber) : fmt::format("thum_{}", heroId);
}
}  // namespace

ResourceManager::SpriteRef ResourceManager::getHeroThumbnail(int heroId, int skinNumber) {
    return orFallback(getSpriteFromAtlas(AtlasName::TARRANT_THUMBNAIL, heroThumbnailName(heroId, skinNumber)),
                      AtlasName::TARRANT_THUMBNAIL, "thum_1");
}

foundation::SpriteKey ResourceManager::heroThumbnailKey(int heroId, int skinNumber) {
    auto name = heroThumbnailName(heroId, skinNumber);
    auto exists = foundation::CommonEnumUtil::spriteExists;
    return {AtlasName::TARRANT_THUMBNAIL, !exists || exists(AtlasName::TARRANT_THUMBNAIL, name) ? name : "thum_1"};
}

ResourceManager::SpriteRef ResourceManager::getHeroThumbnail(int heroId, bool useBasic) {
    auto skin = useBasic || !ownedHeroSkin ? std::nullopt : ownedHeroSkin(heroId);
    // The skin's lookup falls back to "thum_1" itself; that fallback is not asked for a second time.
    if (skin) return getHeroThumbnail(heroId, *skin);
    return orFallback(getSpriteFromAtlas(AtlasName::TARRANT_THUMBNAIL, heroThumbnailName(heroId, 0)),
                      AtlasName::TARRANT_THUMBNAIL, "thum_1");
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

/// Loads one key of a preload set from the package over the next frame; `done` hears the asset or nothing.
using PreloadLoad =
    std::function<engine::Routine(std::string key, std::function<void(engine::Ref<engine::Atlas>)> done)>;

/// Fills an empty preload set from its whitelist, then loads its keys one after the other, telling the progress as
/// `label` and the key before each, keeps what arrived (`keep`) and takes the keys that did not load out of the set;
/// `finish` hears whether the set had keys and every one loaded.
engine::Routine preloadSet(std::vector<std::string>& set, const std::vector<std::string>& whitelist, std::string label,
                           ResourceManager::Progress progress, PreloadLoad load,
                           std::function<void(const std::string&, engine::Ref<engine::Atlas>)> keep,
                           std::function<void(bool)> finish) {
    if (set.empty()) fillSet(set, whitelist);
    auto keys = set;
    std::vector<std::string> failed;
    int counter = 0;
    for (auto& key : keys) {
        ++counter;
        if (progress)
            progress(keys.empty() ? 100.f : static_cast<float>(counter) / static_cast<float>(keys.size()) * 100.f,
                     label + key);
        engine::Ref<engine::Atlas> arrived;
        co_await load(key, [&arrived](engine::Ref<engine::Atlas> a) { arrived = std::move(a); });
        if (arrived)
            keep(key, arrived);
        else
            failed.push_back(key);
    }
    std::erase_if(set,
                  [&](const std::string& k) { return std::find(failed.begin(), failed.end(), k) != failed.end(); });
    finish(!keys.empty() && failed.empty());
}
}  // namespace

void ResourceManager::InitYooAssetAtlasSet() { fillSet(_yooAssetAtlasSet, YooAssetAtlasWhitelist); }
void ResourceManager::InitYooAssetSpriteAssetSet() { fillSet(_yooAssetSpriteAssetSet, YooAssetSpriteAssetWhitelist); }

engine::Routine ResourceManager::PreloadYooAssetAtlas(Progress progress, std::function<void(bool)> completed) {
    return preloadSet(
        _yooAssetAtlasSet, YooAssetAtlasWhitelist, "预加载图集: ", std::move(progress),
        [](std::string key, std::function<void(engine::Ref<engine::Atlas>)> done) {
            return ResourceManagerYoo::Instance().LoadAtlasAsync(std::move(key), std::move(done));
        },
        [](const std::string& key, engine::Ref<engine::Atlas> atlas) {
            _atlas_dict[key] = std::move(atlas);
            _atlas_sprite_cache.erase(key);
        },
        [completed = std::move(completed)](bool ok) {
            if (completed) completed(ok);
        });
}

engine::Routine ResourceManager::PreloadYooAssetSpriteAsset(Progress progress, std::function<void(bool)> completed) {
    return preloadSet(
        _yooAssetSpriteAssetSet, YooAssetSpriteAssetWhitelist, "预加载 Sprite Asset: ", std::move(progress),
        [](std::string key, std::function<void(engine::Ref<engine::Atlas>)> done) {
            return ResourceManagerYoo::Instance().LoadSpriteAssetAsync(std::move(key), std::move(done));
        },
        [](const std::string& key, engine::Ref<engine::Atlas> asset) {
            _loadedSpriteAssetCache[key] = asset;
            // The names it draws are looked up afresh, in it, rather than where an earlier lookup found them.
            for (auto& [sprite, _] : asset->sprites()) _spriteNameCache.erase(sprite);
            _textSpriteAssets[asset->name()] = asset;
        },
        [completed = std::move(completed)](bool ok) {
            EnsureHotTmpSpriteFallbackChain();
            // Every text laid out so far, shown or not, is laid out again with the new assets when next drawn.
            engine::Label::spritesChanged();
            if (completed) completed(ok);
        });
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

void ResourceManager::locatorPreload() {
    resourceKeys.clear();
    auto package = ResourceManagerYoo::Instance().package();
    if (!package) return;
    for (auto& key : package->keys())
        if (key.find_first_of("/.") != std::string::npos) resourceKeys.push_back(key);
    std::sort(resourceKeys.begin(), resourceKeys.end());
    resourceKeys.erase(std::unique(resourceKeys.begin(), resourceKeys.end()), resourceKeys.end());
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
    _sound_cache.clear();
    _prefab_cache.clear();
    _skel_cache.clear();
    _sprite_dict.clear();
    _sprite_cache.clear();
    _illustCacheDic.clear();
    _flyIlslandImageDic.clear();
    _yooAssetAtlasSet.clear();
    _yooAssetSpriteAssetSet.clear();
    _atlas_dict.clear();
    _atlas_sprite_cache.clear();
    _loadedSpriteAssetCache.clear();
    _textSpriteAssets.clear();
    defaultSpriteAsset = nullptr;
    defaultSpriteAssetFallbacks.clear();
    _spriteNameCache.clear();
    ResourceManagerYoo::_spriteCache.clear();
}

// ---- the facade's object

void ResourceManager::awake() {
    if (instance && instance != this) return;
    instance = this;
    init();
    preloadSprite();
    PreloadSound();
}

void ResourceManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void ResourceManager::init() {
    // The key set is the active package's; before the bring-up every key answers its default.
    if (ResourceManagerYoo::Instance().IsReady()) locatorPreload();
}

void ResourceManager::preloadSprite() {
    _sprite_cache.clear();
    _atlas_dict.clear();
    for (auto& sprite : sprite_list)
        if (sprite && !sprite->name.empty()) _sprite_cache[sprite->name] = sprite;
    for (auto& atlas : atlas_list)
        if (atlas && !atlas->name().empty()) {
            _atlas_dict[atlas->name()] = atlas;
            _atlas_sprite_cache.erase(atlas->name());
        }
}

void ResourceManager::PreloadSound() {
    for (auto& name : preloadSoundData) loadSound(name);
}

// ---- loads from the package

namespace {
std::optional<std::string> withoutAssetsPrefix(const std::optional<std::string>& path) {
    if (!path || !assets_text::startsWithIgnoreCase(*path, "Assets/")) return std::nullopt;
    return path->substr(7);
}
}  // namespace

std::vector<std::string> ResourceManager::BuildYooCandidates(const std::string& key) {
    std::vector<std::string> out;
    if (key.empty()) return out;
    auto add = [&out](const std::optional<std::string>& c) {
        if (c && !c->empty() && std::find(out.begin(), out.end(), *c) == out.end()) out.push_back(*c);
    };
    auto hot = YooLegacyAddressMap::TryGetHotOverrideLogicalKey(key);
    if (hot) {
        add(hot);
        auto hotPath = YooLegacyAddressMap::LogicalKeyToAssetPath(*hot);
        add(hotPath);
        add(withoutAssetsPrefix(hotPath));
    }
    add(key);
    auto path = YooLegacyAddressMap::LogicalKeyToAssetPath(key);
    add(path);
    add(withoutAssetsPrefix(path));
    if (assets_text::startsWithIgnoreCase(key, "ui/")) {
        auto name = std::filesystem::path(key).filename().replace_extension().string();
        add(name);
        add(name + ".prefab");
    }
    return out;
}

namespace {
/// Tries the candidates of a key in order; one that exists but fails to load does not end the search.
template <class T>
engine::Routine genericLoad(std::string key, ResourceManager::Param param, ResourceManager::Served<T> success,
                            ResourceManager::NotServed fail) {
    auto& yoo = ResourceManagerYoo::Instance();
    if (yoo.IsReady()) {
        auto candidates = ResourceManager::BuildYooCandidates(key);
        for (auto& candidate : candidates) {
            if (!yoo.CheckLocationValid(candidate)) continue;
            std::shared_ptr<const T> asset;
            co_await yoo.LoadAssetAsync<T>(candidate, [&asset](std::shared_ptr<const T> a) { asset = std::move(a); });
            if (asset) {
                if (success) success(std::move(param), std::move(asset));
                co_return;
            }
        }
    }
    if (fail) fail(key);
}
}  // namespace

template <class T>
void ResourceManager::loadAsset(const std::string& key, Param param, Served<T> success, NotServed fail) {
    if (!instance) {
        engine::Log::e("[ResourceManager] {} asked for before the facade exists", key);
        if (fail) fail(key);
        return;
    }
    instance->startRoutine(genericLoad<T>(key, std::move(param), std::move(success), std::move(fail)));
}

template void ResourceManager::loadAsset(const std::string&, Param, Served<engine::Sprite>, NotServed);
template void ResourceManager::loadAsset(const std::string&, Param, Served<engine::Atlas>, NotServed);
template void ResourceManager::loadAsset(const std::string&, Param, Served<engine::SkeletonData>, NotServed);
template void ResourceManager::loadAsset(const std::string&, Param, Served<engine::AudioClip>, NotServed);
template void ResourceManager::loadAsset(const std::string&, Param, Served<ObjectTemplate>, NotServed);
template void ResourceManager::loadAsset(const std::string&, Param, Served<TextAsset>, NotServed);

void ResourceManager::loadSprite(const std::string& key, Param param, Served<engine::Sprite> success) {
    loadAsset<engine::Sprite>(key, std::move(param), std::move(success), nullptr);
}

engine::Routine ResourceManager::InstantiateViaYoo(std::string key, Created onLoaded) {
    auto& yoo = ResourceManagerYoo::Instance();
    engine::GameObject* made = nullptr;
    auto keep = [&made](ResourceManagerYoo::Param, engine::GameObject* obj) { made = obj; };
    if (yoo.IsReady()) {
        auto candidates = BuildYooCandidates(key);
        for (auto& candidate : candidates) {
            if (!yoo.CheckLocationValid(candidate)) continue;
            co_await yoo.InstantiateAsync(candidate, candidate, keep, nullptr);
            if (made) break;
        }
        // A screen key gets one more try, in the package's own conversions of it.
        if (!made && assets_text::startsWithIgnoreCase(key, "ui/"))
            co_await yoo.InstantiateAsync(key, key, keep, nullptr);
    }
    if (onLoaded) onLoaded(made);
}

engine::Routine ResourceManager::procInstantiateAsync(std::string key, Param param, Instantiated success,
                                                      NotServed fail) {
    engine::GameObject* made = nullptr;
    if (layoutsFromPackage && ResourceManagerYoo::Instance().IsReady()) {
        co_await InstantiateViaYoo(key, [&made](engine::GameObject* obj) { made = obj; });
    } else {
        // A run from the repository builds its screens from the content folder, so that edits show at once.
        co_await engine::nextFrame();
        made = instantiate(key).get();
    }
    if (made) {
        if (success) success(std::move(param), made);
    } else if (fail) {
        fail(key);
    }
}

engine::Routine ResourceManager::procInstantiateAsync(std::string path, Created created) {
    if (layoutsFromPackage && ResourceManagerYoo::Instance().IsReady()) {
        engine::GameObject* made = nullptr;
        co_await InstantiateViaYoo(path, [&made](engine::GameObject* obj) { made = obj; });
        if (!made) engine::Log::e("[ResourceManager] no template of the package serves {}", path);
        if (made && created) created(made);
        co_return;
    }
    // Made in the next frame, as screens expect; the layouts say themselves why nothing could be made.
    co_await engine::nextFrame();
    auto obj = instantiate(path);
    if (obj && created) created(obj.get());
}

void ResourceManager::loadLocaleSound(const std::string& key, int soundType, SoundLoaded success) {
    // The cache also keeps the built-in sounds found missing by name; such an empty entry hands no empty clip to the
    // caller but asks the package.
    if (auto hit = _sound_cache.find(key); hit != _sound_cache.end() && hit->second) {
        if (success) success(soundType, hit->second);
        return;
    }
    if (!instance) return;
    instance->startRoutine(loadAudioAsset(
        key, soundType,
        [success](Param type, std::shared_ptr<const engine::AudioClip> clip) {
            if (success) success(std::any_cast<int>(type), std::move(clip));
        },
        nullptr));
}

engine::Routine ResourceManager::loadAudioAsset(std::string key, Param param, Served<engine::AudioClip> success,
                                                NotServed fail) {
    co_await genericLoad<engine::AudioClip>(
        key, std::move(param),
        [key, success](Param p, std::shared_ptr<const engine::AudioClip> clip) {
            if (clip) _sound_cache.try_emplace(key, clip);
            if (success) success(std::move(p), std::move(clip));
        },
        std::move(fail));
}

// ---- the resources built into the client

namespace {
engine::BuiltinResources builtin() { return engine::BuiltinResources(foundation::TextResources::root()); }
/// The path of a built-in key whose file has one of the endings.
std::optional<std::string> builtinFile(const std::string& key, std::initializer_list<std::string_view> endings) {
    auto path = builtin().locate(key);
    if (!path) return std::nullopt;
    auto ext = std::filesystem::path(*path).extension().string();
    for (auto e : endings)
        if (ext == e) return path;
    return std::nullopt;
}
}  // namespace

std::shared_ptr<const engine::AudioClip> ResourceManager::loadSound(const std::string& name) {
    if (auto hit = _sound_cache.find(name); hit != _sound_cache.end()) return hit->second;
    std::shared_ptr<const engine::AudioClip> clip;
    if (auto path = builtinFile(name, {".wav"})) clip = engine::AudioClip::fromFile(*path);
    // A miss is kept too, so that a sound the client lacks is looked for once.
    _sound_cache[name] = clip;
    return clip;
}

std::shared_ptr<const ObjectTemplate> ResourceManager::loadPrefab(const std::string& key) {
    if (auto hit = _prefab_cache.find(key); hit != _prefab_cache.end()) return hit->second;
    auto path = builtinFile(key, {".xml"});
    auto text = path ? builtin().read(key) : std::nullopt;
    if (!text) return nullptr;
    auto made = std::make_shared<const ObjectTemplate>(ObjectTemplate{key, *text});
    _prefab_cache[key] = made;
    return made;
}

ResourceManager::SpriteRef ResourceManager::loadSprite(const std::string& key) {
    if (auto hit = _sprite_dict.find(key); hit != _sprite_dict.end()) return hit->second;
    auto sprite = builtin().loadSprite(key);
    if (sprite) _sprite_dict[key] = sprite;
    return sprite;
}

std::shared_ptr<const engine::SkeletonData> ResourceManager::loadSkeleton(const std::string& key) {
    if (auto hit = _skel_cache.find(key); hit != _skel_cache.end()) return hit->second;
    auto path = builtinFile(key, {".skel", ".json", ""});
    auto text = path ? builtin().read(key) : std::nullopt;
    if (!text) return nullptr;
    std::shared_ptr<const engine::SkeletonData> data;
    try {
        data = engine::SkeletonData::parse(*text, *path);
    } catch (const std::exception& e) {
        engine::Log::e("[ResourceManager] the skeleton {} is damaged: {}", key, e.what());
    }
    if (data) _skel_cache[key] = data;
    return data;
}

std::shared_ptr<const TextAsset> ResourceManager::loadTextAsset(const std::string& key) {
    auto text = builtin().read(key);
    if (!text) return nullptr;
    return std::make_shared<const TextAsset>(TextAsset{key, *text});
}

engine::GameObject* ResourceManager::getIllust(int illustId) {
    auto it = _illustCacheDic.find(illustId);
    if (it == _illustCacheDic.end()) {
        auto tpl = loadPrefab(fmt::format("Cutscene/Character/ld_{}", illustId));
        if (!tpl) return nullptr;
        it = _illustCacheDic.emplace(illustId, tpl).first;
    }
    // Made under an inactive holder, as from an inactive template: nothing on the copy wakes before its cutscene
    // shows it.
    auto holder = engine::GameObject::create("IllustHolder");
    holder->setActive(false);
    auto* copy = it->second->instantiate(holder.get());
    if (copy) {
        copy->setActive(false);
        copy->setParent(nullptr, false);
    }
    holder->destroy();
    return copy;
}

ResourceManager::SpriteRef ResourceManager::getFlyIslandImage(int elementId) {
    if (auto hit = _flyIlslandImageDic.find(elementId); hit != _flyIlslandImageDic.end()) return hit->second;
    auto sprite =
        builtin().loadSprite(fmt::format("UI/Dynamic/Common/Point/Contents/Icon_WorldCont_Element{}", elementId));
    if (sprite) _flyIlslandImageDic[elementId] = sprite;
    return sprite;
}

ResourceManager::SpriteRef ResourceManager::getSprite(const std::string& name) {
    auto hit = _sprite_cache.find(name);
    return hit == _sprite_cache.end() ? nullptr : hit->second;
}

// ---- a download of named bundles ahead of need
//
// A label is a bundle of the package. Its size is what the cache still lacks of it.

namespace {
using foundation::Log;
int64_t missingBytes(const std::string& label) {
    auto package = ResourceManagerYoo::Instance().package();
    if (!package) return 0;
    int64_t bytes = 0;
    for (auto& b : package->missingBundles())
        if (b.name == label) bytes += static_cast<int64_t>(b.size);
    return bytes;
}
void startSizeCheck(std::vector<std::string> labels) {
    ResourceManager::downloadSize = 0;
    ResourceManager::sizeCheckQueue = labels;
    ResourceManager::downloadList = std::vector<std::string>{};
    if (labels.empty()) {
        ResourceManager::sizeCheckQueue.reset();
        Log::i("AssetControl", "catalog", "0 ab need preload");
        ResourceManager::assetTotalCount = 0;
        foundation::Lock::end(foundation::LockKey::asset_download);
        return;
    }
    ResourceManager::getDownlodsize(labels.front(), missingBytes(labels.front()));
}
engine::Routine downloadLabel(std::string label) {
    auto& yoo = ResourceManagerYoo::Instance();
    auto transfer = yoo.defaultPackage ? yoo.defaultPackage->createBundleDownloader({label}, 10, 3) : nullptr;
    if (transfer) {
        transfer->start();
        co_await engine::until([transfer] { return transfer->done(); });
        if (!transfer->succeeded())
            engine::Log::e("[ResourceManager] the bundle {} could not be downloaded: {}", label, transfer->error);
    }
    ResourceManager::singlePreloaded(label);
}
engine::Routine whenCatalogActive(std::shared_ptr<engine::package::Operation> op) {
    co_await engine::until([op] { return op->done(); });
    if (op->succeeded())
        ResourceManager::catalogLoaded2();
    else
        Log::i("AssetControl", "catalog", op->error);
}
}  // namespace

void ResourceManager::applyCatalog(const std::string& catalogAddress) {
    // The catalogue is a version of the package: once its manifest is active, its labels are counted.
    auto& yoo = ResourceManagerYoo::Instance();
    if (!yoo.defaultPackage || !instance) {
        Log::i("AssetControl", "catalog", "no package");
        return;
    }
    auto op = yoo.defaultPackage->updatePackageManifest(catalogAddress, 5);
    instance->startRoutine(whenCatalogActive(op));
}

void ResourceManager::catalogLoaded() {
    std::vector<std::string> labels;
    if (auto package = ResourceManagerYoo::Instance().package())
        for (auto& b : package->manifest().bundles)
            if (b.name.rfind("dummy_", 0) == 0) labels.push_back(b.name);
    Log::i("AssetControl", "catalog", fmt::format("{} ab found", labels.size()));
    startSizeCheck(std::move(labels));
}

void ResourceManager::catalogLoaded2() { startSizeCheck({"lang_01", "lang_02"}); }

void ResourceManager::getDownlodsize(const std::string& label, int64_t bytes) {
    if (bytes > 0) {
        downloadSize += bytes;
        if (downloadList) downloadList->push_back(label);
    }
    if (sizeCheckQueue) {
        auto& q = *sizeCheckQueue;
        if (auto it = std::find(q.begin(), q.end(), label); it != q.end()) q.erase(it);
        if (!q.empty()) {
            getDownlodsize(q.front(), missingBytes(q.front()));
            return;
        }
    }
    sizeCheckQueue.reset();
    int count = downloadList ? static_cast<int>(downloadList->size()) : 0;
    Log::i("AssetControl", "catalog", fmt::format("{} ab need preload", count));
    assetTotalCount = count;
    foundation::Lock::end(foundation::LockKey::asset_download);
}

void ResourceManager::preload() {
    if (!downloadList || downloadList->empty() || !instance) {
        Log::i("AssetControl", "preload", "no item");
        foundation::Lock::end(foundation::LockKey::asset_download);
        return;
    }
    Log::i("AssetControl", "preload", fmt::format("{} item(s)", downloadList->size()));
    isStartDownload = true;
    assetLeftCount = static_cast<int>(downloadList->size());
    curAssetAsync = downloadList->front();
    instance->startRoutine(downloadLabel(curAssetAsync));
}

void ResourceManager::singlePreloaded(const std::string& label) {
    if (!downloadList) return;
    auto& list = *downloadList;
    if (auto it = std::find(list.begin(), list.end(), label); it != list.end()) list.erase(it);
    if (!list.empty() && instance) {
        Log::i("AssetControl", "preload", fmt::format("{} left", list.size()));
        assetLeftCount = static_cast<int>(list.size());
        curAssetAsync = list.front();
        instance->startRoutine(downloadLabel(curAssetAsync));
        return;
    }
    downloadList.reset();
    assetLeftCount = 0;
    curAssetAsync.clear();
    foundation::Lock::end(foundation::LockKey::asset_download);
    Log::i("AssetControl", "preload", "complete");
}

void ResourceManager::CheckLabelDownloaded(const std::string& label) { GetLabelDownloadSize(missingBytes(label)); }

void ResourceManager::GetLabelDownloadSize(int64_t bytes) { Log::i(fmt::format("download size : {}KB", bytes / 1024)); }
