/*
 * Loads a table of illustration layouts from a JSON text asset and applies its entries to a
 * picture's rectangle and image. BeginLoad starts a routine that fetches the text and passes it to
 * ParseText, which fills `_map`; callers can await WaitUntilReady and then look up an entry with
 * TryGet, under a key built by MakeFullKey or MakeHalfKey. `_loaded` means that the attempt has
 * ended, not that it succeeded: `_loadFailed` tells the two apart, and waiting callers are
 * released either way.
 */
#include "foundation/ui/IllustLayoutCatalog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Image.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/UIManager.h"

using engine::Json;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kWaitSeconds = 30;

/// A vector member: two numbers or more, else the default.
Vec2 vec2(const Json& entry, const char* key, Vec2 fallback) {
    auto v = entry[key];
    if (!v.isArray() || v.size() < 2) return fallback;
    return {v[0].asFloat(), v[1].asFloat()};
}

// The third number is optional: [2, 3] with a fallback of (1, 1, 1) gives (2, 3, 1).
Vec3 vec3(const Json& entry, const char* key, Vec3 fallback) {
    auto v = entry[key];
    if (!v.isArray() || v.size() < 2) return fallback;
    return {v[0].asFloat(), v[1].asFloat(), v.size() >= 3 ? v[2].asFloat() : fallback.z};
}

IllustLayoutCatalog::Entry readEntry(const Json& e) {
    IllustLayoutCatalog::Entry out;
    if (auto key = e["key"]; key.isText()) out.key = key.asText();
    if (auto sprite = e["spriteAddress"]; sprite.isText()) out.spriteAddress = sprite.asText();
    // Each field passes its current value as the fallback, so a missing or malformed member keeps
    // the default of Entry.
    out.resAnchorMin = vec2(e, "resAnchorMin", out.resAnchorMin);
    out.resAnchorMax = vec2(e, "resAnchorMax", out.resAnchorMax);
    out.resPos = vec2(e, "resPos", out.resPos);
    out.resSize = vec2(e, "resSize", out.resSize);
    out.resScale = vec3(e, "resScale", out.resScale);
    if (auto raycast = e["raycast"]; raycast.isBool()) out.raycast = raycast.asBool();
    out.rootAnchorMin = vec2(e, "rootAnchorMin", out.rootAnchorMin);
    out.rootAnchorMax = vec2(e, "rootAnchorMax", out.rootAnchorMax);
    out.rootPos = vec2(e, "rootPos", out.rootPos);
    out.rootSize = vec2(e, "rootSize", out.rootSize);
    return out;
}
}  // namespace

void IllustLayoutCatalog::BeginLoad() {
    // Later calls do nothing, even after a failed load, since that sets `_loaded` too; reset makes
    // another attempt possible.
    if (_loadStarted || _loaded) return;
    _loadStarted = true;
    _map.clear();
    _map.reserve(256);
    // Without the UI root there is nothing to read the file with: the load fails at once.
    if (!UIManager::hasRunner()) {
        ParseText("");
        return;
    }
    UIManager::run(loadRoutine());
}

engine::Routine IllustLayoutCatalog::loadRoutine() {
    // Shared with the callbacks, which may run after this routine was stopped.
    struct Received {
        std::string text;
        bool done = false;
    };
    auto got = std::make_shared<Received>();
    ResourceManager::loadAsset<TextAsset>(
        YooAddress, {},
        [got](ResourceManager::Param, std::shared_ptr<const TextAsset> asset) {
            if (asset) got->text = asset->text;
            got->done = true;
        },
        [got](std::string) { got->done = true; });
    // Either callback ends the wait. A failure leaves the text empty, which ParseText records as a
    // failed load.
    co_await engine::until([got] { return got->done; });
    ParseText(got->text);
}

void IllustLayoutCatalog::ParseText(const std::string& text) {
    _map.clear();
    if (text.empty()) {
        _loaded = _loadFailed = true;
        engine::Log::e("[IllustLayoutCatalog] 加载失败: {}", YooAddress);
        return;
    }
    try {
        auto root = Json::parse(text);
        auto entries = root["entries"];
        if (entries.isArray())
            for (Json e : entries.elements()) {
                if (!e.isObject()) continue;
                auto entry = readEntry(e);
                // An entry without a key could not be looked up by name, so it is dropped.
                if (entry.key.empty()) continue;
                // When a key occurs twice, the later entry replaces the earlier one.
                _map.insert_or_assign(entry.key, std::move(entry));
            }
        _loaded = true;
        // Text that parses but yields no usable entry counts as loaded and failed.
        _loadFailed = _map.empty();
    } catch (const std::exception& e) {
        // What was read before the fault stays usable.
        _loaded = _loadFailed = true;
        engine::Log::e("[IllustLayoutCatalog] 解析失败: {}", e.what());
    }
}

engine::Routine IllustLayoutCatalog::WaitUntilReady() {
    BeginLoad();
    // Unscaled time keeps the deadline running while the game is paused or slowed: a wait begun at
    // 12 s gives up at 42 s. It ends in the same way on success, failure and timeout, so the
    // caller must still expect TryGet to miss.
    double until = engine::Time::unscaledTime + kWaitSeconds;
    while (!_loaded && engine::Time::unscaledTime < until) co_await engine::nextFrame();
}

bool IllustLayoutCatalog::TryGet(const std::string& key, Entry& entry) {
    // The first lookup starts the load but does not wait for it, so it can miss a key that a later
    // call finds. On a miss `entry` is left unchanged.
    if (!_loadStarted && !_loaded) BeginLoad();
    auto it = _map.find(key);
    if (it == _map.end()) return false;
    entry = it->second;
    return true;
}

// Hero 12 with skin 3 gives "full_12_3"; a skin id of 0 or less gives the plain "full_12".
std::string IllustLayoutCatalog::MakeFullKey(int heroId, int skinId) {
    return skinId < 1 ? fmt::format("full_{}", heroId) : fmt::format("full_{}_{}", heroId, skinId);
}

std::string IllustLayoutCatalog::MakeHalfKey(int id) { return fmt::format("half_{}", id); }

void IllustLayoutCatalog::ApplyResOnly(const Entry* entry, engine::RectTransform* resRect, engine::Image* resImage,
                                       std::shared_ptr<const engine::Sprite> sprite) {
    if (!entry || !resRect || !resImage) return;
    // The pivot last, as the layout is written: setting it keeps the position and size just set.
    resRect->setAnchors(entry->resAnchorMin, entry->resAnchorMax);
    resRect->setAnchoredPosition(entry->resPos);
    resRect->setSizeDelta(entry->resSize);
    resRect->gameObject().setLocalScale(entry->resScale);
    resRect->setPivot({0.5f, 0.5f});
    // No picture draws nothing, rather than the plain panel an image without a sprite would be.
    resImage->setEnabled(sprite != nullptr);
    // Moved only after the null test above, as the move can leave `sprite` empty.
    resImage->setSprite(std::move(sprite));
    resImage->preserveAspect = true;
    resImage->raycastTarget = entry->raycast;
}

void IllustLayoutCatalog::Apply(const Entry* entry, engine::RectTransform* root, engine::RectTransform* resRect,
                                engine::Image* resImage, std::shared_ptr<const engine::Sprite> sprite) {
    // Without an entry or a root nothing changes. A missing picture rectangle or image still lets
    // the root be placed, because ApplyResOnly checks those itself.
    if (!entry || !root) return;
    root->setAnchors(entry->rootAnchorMin, entry->rootAnchorMax);
    root->setAnchoredPosition(entry->rootPos);
    root->setSizeDelta(entry->rootSize);
    root->setPivot({0.5f, 0.5f});
    // An entry holds no root scale, so any earlier one is overwritten with 1 and `resScale` alone
    // sets the entry's scaling.
    root->gameObject().setLocalScale({1, 1, 1});
    ApplyResOnly(entry, resRect, resImage, std::move(sprite));
}

// Clearing all three flags together lets the next BeginLoad or TryGet start a fresh load.
void IllustLayoutCatalog::reset() {
    _map.clear();
    _loadStarted = _loaded = _loadFailed = false;
}
