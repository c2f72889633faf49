/*
 * Places one shared illustration object under a screen's node and puts a different sprite and
 * layout on it for each request. The constructor starts the catalog and prefab loads. Each show
 * then takes a new serial and runs a routine that waits for both, picks a catalog entry, takes the
 * sprite from the cache or loads it, and applies it. The state sits in a shared block that the
 * routines hold, so every wait is followed by a check that the request still counts before the
 * shared object is touched.
 */
#include "foundation/ui/UIFullIllustManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Image.h"
#include "foundation/assets/AssetTypes.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/IllustLayoutCatalog.h"
#include "foundation/ui/UIManager.h"

using SpriteRef = std::shared_ptr<const engine::Sprite>;

namespace {
// Catalog key of the fallback look, used when a hero has no model or no entry, and again when the
// hero's own sprite does not load.
constexpr const char* kCommonKey = "full_common";
}

/// Everything the manager's routines touch. The routines hold it, so that a screen destroyed while a picture loads
/// leaves them nothing dangling; `alive` tells them the screen is gone.
struct UIFullIllustManager::State {
    engine::Handle<engine::GameObject> _parent;
    // Keyed by the skin that is really drawn, so skins 0, 1 and the ghosts' skin share the entry
    // {hero, 0}.
    std::map<CacheKey, SpriteRef> _spriteCache;
    engine::Handle<engine::GameObject> _sharedRoot;
    engine::Handle<engine::RectTransform> _resRect;
    engine::Handle<engine::Image> _resImage;
    // Both stay false while the prefab loads; OnSharedPrefabLoaded then sets exactly one of them.
    bool _sharedReady = false, _sharedFailed = false;
    // A single slot: a newer show overwrites the callback of the one it overtakes, which is why
    // that one is never called.
    Callback _cb;
    uint32_t _showSerial = 0;
    bool alive = true;

    engine::RectTransform* resRect() const { return _resRect.tryGet(); }
    engine::Image* resImage() const { return _resImage.tryGet(); }
    // Has to be asked again after each co_await, since a newer show or the destructor may have run
    // during the wait.
    bool current(uint32_t serial) const { return alive && serial == _showSerial; }
    void callBack() {
        // Calls a copy, because the callback may itself ask for another show, and that replaces
        // _cb while the function is still running.
        if (auto done = _cb) done();
    }
};

UIFullIllustManager::Hooks& UIFullIllustManager::hooks() {
    // One set for all managers. While hasHeroModel is unset, every hero counts as having no model
    // and gets the common entry.
    static Hooks h;
    return h;
}

UIFullIllustManager::UIFullIllustManager(engine::GameObject& parent) : _s(std::make_shared<State>()) {
    // Stored before the load starts, since the completion reads it to place the object.
    _s->_parent = parent.handle();
    IllustLayoutCatalog::BeginLoad();
    // The load holds the state weakly, so a pending load alone does not keep it in memory after
    // the screen is gone.
    std::weak_ptr<State> weak = _s;
    ResourceManager::loadAsset<ObjectTemplate>(
        SharedPrefabAddress, {},
        [weak](ResourceManager::Param, std::shared_ptr<const ObjectTemplate> prefab) {
            if (auto s = weak.lock()) OnSharedPrefabLoaded(s, std::move(prefab));
        },
        [weak](std::string) {
            // A failed load goes through the same path as an empty one, so that _sharedFailed is
            // set and waiting shows can end.
            if (auto s = weak.lock()) OnSharedPrefabLoaded(s, nullptr);
        });
}

UIFullIllustManager::~UIFullIllustManager() {
    // Routines may still own the state after this. The flag makes current() false for them and
    // ends the wait for the shared object; clearing the callback drops whatever it captured.
    _s->alive = false;
    _s->_cb = nullptr;
}

void UIFullIllustManager::OnSharedPrefabLoaded(const std::shared_ptr<State>& s,
                                               std::shared_ptr<const ObjectTemplate> prefab) {
    auto* parent = s->_parent.tryGet();
    engine::GameObject* root = prefab && parent ? prefab->instantiate(parent) : nullptr;
    if (!root) {
        engine::Log::e("[UIFullIllustManager] 共用预制体加载失败: {}", SharedPrefabAddress);
        s->_sharedFailed = true;
        return;
    }
    s->_sharedRoot = root->handle();
    BindToParent(root->getOrAddComponent<engine::RectTransform>(), parent);
    auto* res = root->findDeep("Res");
    if (!res || !res->getComponent<engine::Image>()) {
        engine::Log::e("[UIFullIllustManager] 共用预制体缺少 Res 节点");
        s->_sharedFailed = true;
        return;
    }
    s->_resRect = res->getOrAddComponent<engine::RectTransform>().handle<engine::RectTransform>();
    s->_resImage = res->getComponent<engine::Image>()->handle<engine::Image>();
    // Hidden until a show has put a picture on it, so the prefab's own look is not seen.
    root->setActive(false);
    // Set last, once the rect and image handles that the waiting shows use are filled.
    s->_sharedReady = true;
}

void UIFullIllustManager::BindToParent(engine::RectTransform& rect, engine::GameObject* parent) {
    auto& obj = rect.gameObject();
    if (parent && obj.parent() != parent) obj.setParent(parent, false);
    obj.setLocalPosition({0, 0, 0});
    // Anchors at opposite corners with zero offsets make the rect as large as its parent: under a
    // 1080 by 1920 node it measures 1080 by 1920.
    rect.setAnchors({0, 0}, {1, 1});
    rect.setOffsets({0, 0}, {0, 0});
    obj.setLocalScale({1, 1, 1});
}

void UIFullIllustManager::ShowFullIllust(int heroId, Callback cb) { ShowFullIllust(heroId, 0, std::move(cb)); }

void UIFullIllustManager::ShowFullIllust(int heroId, int skinId, Callback cb) {
    _s->_cb = std::move(cb);
    // Overtakes every earlier show: if the first holds serial 1 and this one takes 2, the first
    // finds 1 != 2 when it resumes and ends.
    uint32_t serial = ++_s->_showSerial;
    // The previous hero goes at once rather than staying up while the next picture loads.
    if (auto* root = _s->_sharedRoot.tryGet()) root->setActive(false);
    UIManager::run(ShowHeroWhenReady(_s, heroId, skinId, serial));
}

// Like the shows, this needs UIManager::init to have run, because UIManager::run fails without a
// runner.
void UIFullIllustManager::Preload(const std::vector<int>& heroIds) { UIManager::run(PreloadWhenReady(_s, heroIds)); }

void UIFullIllustManager::SetAllIllustActive(bool active) {
    // Leaves the serial alone, so a show still loading turns the object on again when it finishes.
    if (auto* root = _s->_sharedRoot.tryGet()) root->setActive(active);
}

bool UIFullIllustManager::sharedReady() const { return _s->_sharedReady; }
bool UIFullIllustManager::sharedFailed() const { return _s->_sharedFailed; }
engine::GameObject* UIFullIllustManager::sharedRoot() const { return _s->_sharedRoot.tryGet(); }
engine::Image* UIFullIllustManager::resImage() const { return _s->resImage(); }
size_t UIFullIllustManager::cachedSprites() const { return _s->_spriteCache.size(); }

namespace {
bool hasHeroModel(int heroId) {
    auto& h = UIFullIllustManager::hooks();
    return h.hasHeroModel && h.hasHeroModel(heroId);
}
}  // namespace

engine::Routine UIFullIllustManager::ShowHeroWhenReady(std::shared_ptr<State> s, int heroId, int skinId,
                                                       uint32_t serial) {
    co_await IllustLayoutCatalog::WaitUntilReady();
    if (!s->current(serial)) co_return;
    std::string key = kCommonKey;
    // A negative hero id marks a picture that is not to be cached.
    CacheKey cacheKey{-1, 0};
    if (hasHeroModel(heroId)) {
        // Skins 0 and 1, and the ghosts' skin, are the hero's own look.
        auto& h = hooks();
        if (skinId == 0 || skinId == 1 || (h.ghostSkinId && skinId == h.ghostSkinId())) skinId = 0;
        IllustLayoutCatalog::Entry entry;
        std::string full = IllustLayoutCatalog::MakeFullKey(heroId, skinId);
        // With hero 12 and skin 3 lacking an entry, the skin becomes 0 and the base entry is
        // tried. If that is missing too, the key stays the common one, with {12, 0} as cache key.
        if (!IllustLayoutCatalog::TryGet(full, entry) && skinId != 0) {
            full = IllustLayoutCatalog::MakeFullKey(heroId, 0);
            skinId = 0;
        }
        if (IllustLayoutCatalog::TryGet(full, entry)) key = full;
        cacheKey = {heroId, skinId};
    }
    co_await ShowEntryWhenReady(s, key, cacheKey, serial);
}

engine::Routine UIFullIllustManager::loadSprite(std::string address, std::shared_ptr<SpriteRef> out) {
    // The flag and the result are shared with the callbacks, which may outlive this routine. A
    // failure also sets the flag and leaves the result null, so the wait ends either way.
    auto done = std::make_shared<bool>(false);
    ResourceManager::loadAsset<engine::Sprite>(
        address, {},
        [out, done](ResourceManager::Param, SpriteRef sprite) {
            *out = std::move(sprite);
            *done = true;
        },
        [done](std::string) { *done = true; });
    co_await engine::until([done] { return *done; });
}

engine::Routine UIFullIllustManager::ShowEntryWhenReady(std::shared_ptr<State> s, std::string entryKey,
                                                        CacheKey cacheKey, uint32_t serial) {
    co_await IllustLayoutCatalog::WaitUntilReady();
    // Death and failure end the wait too; otherwise the routine would poll for an object that
    // never comes.
    co_await engine::until([s] { return !s->alive || s->_sharedFailed || (s->_sharedReady && s->resImage()); });
    if (!s->current(serial)) co_return;
    if (s->_sharedFailed) {
        // Without the shared object nothing can be shown; the caller still hears that the request ended.
        engine::Log::w("[UIFullIllustManager] 无共用预制体: {}", entryKey);
        s->callBack();
        co_return;
    }
    IllustLayoutCatalog::Entry entry;
    if (!IllustLayoutCatalog::TryGet(entryKey, entry)) {
        engine::Log::w("[UIFullIllustManager] 无布局: {}", entryKey);
        s->callBack();
        co_return;
    }
    SpriteRef sprite;
    if (auto hit = s->_spriteCache.find(cacheKey); hit != s->_spriteCache.end()) {
        sprite = hit->second;
    } else if (!entry.spriteAddress.empty()) {
        auto got = std::make_shared<SpriteRef>();
        co_await loadSprite(entry.spriteAddress, got);
        sprite = *got;
        // Stored before the serial is checked, so a picture loaded for an overtaken show still
        // serves a later one.
        if (sprite && cacheKey.first >= 0) s->_spriteCache[cacheKey] = sprite;
    }
    if (!s->current(serial)) co_return;
    IllustLayoutCatalog::Entry common;
    if (!sprite && entryKey != kCommonKey && IllustLayoutCatalog::TryGet(kCommonKey, common)) {
        // The layout is swapped along with the sprite, so the common picture is not drawn at the
        // hero's position. It is not cached under the hero, whose own picture is tried again next
        // time.
        entry = common;
        if (!entry.spriteAddress.empty()) {
            auto got = std::make_shared<SpriteRef>();
            co_await loadSprite(entry.spriteAddress, got);
            sprite = *got;
        }
    }
    if (!s->current(serial)) co_return;
    auto* root = s->_sharedRoot.tryGet();
    if (!root) co_return;
    BindToParent(root->getOrAddComponent<engine::RectTransform>(), s->_parent.tryGet());
    IllustLayoutCatalog::ApplyResOnly(&entry, s->resRect(), s->resImage(), sprite);
    // Activated after the layout is applied, so the picture first appears in its place.
    root->setActive(true);
    s->callBack();
}

engine::Routine UIFullIllustManager::PreloadWhenReady(std::shared_ptr<State> s, std::vector<int> heroIds) {
    co_await IllustLayoutCatalog::WaitUntilReady();
    std::vector<int> seen;
    for (int id : heroIds) {
        // The cache cannot catch repeats here, as the first load may still be under way: {7, 7, 9}
        // asks for 7 once.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        if (!s->alive || !hasHeroModel(id)) continue;
        IllustLayoutCatalog::Entry entry;
        if (!IllustLayoutCatalog::TryGet(IllustLayoutCatalog::MakeFullKey(id, 0), entry)) continue;
        if (entry.spriteAddress.empty() || s->_spriteCache.count({id, 0})) continue;
        std::weak_ptr<State> weak = s;
        // The hero id travels as the load's parameter and must stay an int, since the completion
        // reads it with any_cast<int>.
        ResourceManager::loadAsset<engine::Sprite>(entry.spriteAddress, id,
                                                   [weak](ResourceManager::Param p, SpriteRef sprite) {
                                                       auto st = weak.lock();
                                                       if (!st || !sprite) return;
                                                       // Keeps a picture that a show has cached in the
                                                       // meantime.
                                                       st->_spriteCache.try_emplace({std::any_cast<int>(p), 0}, sprite);
                                                   });
    }
}
