/*
 * Routes requests to open or close a loading overlay to the object that serves its type, and
 * builds the game's set of overlays. The static calls go through one current manager, set in
 * awake; without it they do nothing or answer false. createIn makes the objects and files each
 * overlay with setOverlay, after which startLoading and endLoading look it up by type, wrap the
 * callback through the late-response policy and pass it on. Whether and when a callback runs is
 * then up to the overlay.
 */
#include "foundation/session/LoadingManager.h"

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingOverlays.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/UIGuildBossLoading.h"

namespace foundation {
namespace {
LoadingManager* g_instance = nullptr;
}

LoadingManager* LoadingManager::instance() { return g_instance; }
void LoadingManager::awake() { g_instance = this; }
void LoadingManager::onDestroy() {
    // A newer manager may have taken the place already; the check keeps the end of the old one
    // from clearing it.
    if (g_instance == this) g_instance = nullptr;
}

float LoadingManager::defaultFadeTime(Type type) {
    switch (type) {
        case Type::Common:
            return 0.75f;
        case Type::Below:
            return 0.5f;
        default:
            return 1.0f;
    }
}

void LoadingManager::setOverlay(Type type, ILoading& overlay) {
    // The order must match the values of LoadingType, which index this array directly: Server is
    // 3, so the fourth entry is _serverLoading. A new type needs an entry here and a larger size
    // for both tables in the header.
    ILoading** slots[] = {&_commonLoading, &_commonWhiteLoading, &_belowLoading,     &_serverLoading,
                          &_stageLoading,  &_transparentLoading, &_guildBossLoading, &_gameStartLoading};
    *slots[static_cast<size_t>(type)] = &overlay;
    // Lookup goes through the handle table, not through the slots above, so an overlay that is not
    // a Component is never found by overlay().
    auto* c = dynamic_cast<engine::Component*>(&overlay);
    if (c) _iLoadingDic[static_cast<size_t>(type)] = c->handle<engine::Component>();
}

ILoading* LoadingManager::overlay(Type type) const {
    auto i = static_cast<size_t>(type);
    if (i >= _iLoadingDic.size()) return nullptr;
    // The cast goes sideways from Component to ILoading, which needs dynamic_cast; a null from
    // tryGet stays null, so callers need to test one result only.
    return dynamic_cast<ILoading*>(_iLoadingDic[i].tryGet());
}

void LoadingManager::startLoading(Type type, Callback callback, float time, bool) {
    auto* m = g_instance;
    if (!m) {
        engine::Log::w("LoadingManager::startLoading() - instance is NULL. CHECK THIS OUT");
        return;
    }
    // A type that is switched off is refused without a log line, and its callback is dropped.
    if (!GetCanLoading(type)) return;
    auto* o = m->overlay(type);
    if (!o) {
        // Only a missing manager is a warning; a type without an overlay is an ordinary line.
        engine::Log::i("Fail startLoading!! Loading type is {}", engine::enumName(type));
        return;
    }
    auto cb = ServerLoadingLateResponsePolicy::Shared().WrapCurrentResponse(std::move(callback));
    Log::i("[LoadingManager] startLoading() - loadingType : " + engine::enumName(type));
    // The canvas is enabled before the overlay starts, because the fades built in createIn begin
    // with theirs disabled and disable it again after each fade-out.
    if (auto* c = o->canvas()) c->setEnabled(true);
    // Exactly -1 selects the default, so Common without a time fades over 0.75 s, while an
    // explicit 0 is passed on as 0.
    o->startLoading(time == -1 ? defaultFadeTime(type) : time, std::move(cb));
}

// Unlike startLoading this does not ask GetCanLoading, so an overlay opened before its type was
// switched off can still be closed.
void LoadingManager::endLoading(Type type, Callback callback) {
    auto* m = g_instance;
    if (!m) {
        engine::Log::w("LoadingManager::endLoading() - instance is NULL. CHECK THIS OUT");
        return;
    }
    auto* o = m->overlay(type);
    if (!o) {
        engine::Log::i("Fail endLoading!! Loading type is {}", engine::enumName(type));
        return;
    }
    auto cb = ServerLoadingLateResponsePolicy::Shared().WrapCurrentResponse(std::move(callback));
    Log::i("[LoadingManager] endLoading() - loadingType : " + engine::enumName(type));
    o->endLoading(std::move(cb));
}

void LoadingManager::SetCanLoading(Type type, bool canLoading) {
    if (auto* m = g_instance; m && static_cast<size_t>(type) < m->_canLoadingDic.size())
        m->_canLoadingDic[static_cast<size_t>(type)] = canLoading;
}

bool LoadingManager::GetCanLoading(Type type) {
    auto* m = g_instance;
    if (!m || static_cast<size_t>(type) >= m->_canLoadingDic.size()) return false;
    return m->_canLoadingDic[static_cast<size_t>(type)];
}

bool LoadingManager::GetNowLoading(Type type) {
    auto* m = g_instance;
    auto* o = m ? m->overlay(type) : nullptr;
    // This turns false when the overlay accepts a close, which for a fading one is before it has
    // left the screen.
    return o && o->nowLoading();
}

bool LoadingManager::GetNowLoading() {
    for (auto t : engine::enumValues<Type>())
        if (GetNowLoading(t)) return true;
    return false;
}

LoadingManager& LoadingManager::createIn(engine::GameObject& root) {
    auto holder = engine::GameObject::create("LoadingManager", &root);
    auto& manager = holder->addComponent<LoadingManager>();
    auto fullScreen = [](engine::GameObject& o, engine::Color color) {
        auto& dim = o.addComponent<engine::SolidRect>();
        // The rectangle is centred on the origin: x runs from -360 to 360 and y from -640 to 640.
        dim.setRect({-360, -640, 720, 1280});
        dim.color = color;
    };
    auto canvasFade = [&](const char* name, LoadingType type, engine::Color color) {
        auto o = engine::GameObject::create(name, holder.get());
        o->addComponent<engine::Canvas>().setEnabled(false);
        auto& fade = o->addComponent<UICommonLoading>();
        // A fade-in starts from the opacity it finds, so the cover has to begin fully clear.
        o->getOrAddComponent<engine::CanvasGroup>().alpha = 0;
        fullScreen(*o, color);
        manager.setOverlay(type, fade);
    };
    const auto dark = engine::Color::hex(0x0e1326);
    canvasFade("CommonLoading", LoadingType::Common, dark);
    canvasFade("CommonWhiteLoading", LoadingType::CommonWhite, engine::Color::hex(0xf3f5fb));
    canvasFade("BelowLoading", LoadingType::Below, dark);
    canvasFade("StageLoading", LoadingType::Stage, dark);
    manager.setOverlay(LoadingType::GuildBoss, UIGuildBossLoading::Create(*holder));
    canvasFade("GameStartLoading", LoadingType::GameStart, dark);

    auto server = engine::GameObject::create("ServerLoading", holder.get());
    server->addComponent<engine::Canvas>().setEnabled(false);
    auto& blocker = server->addComponent<engine::SolidRect>();  // invisible, but it takes the taps
    blocker.setRect({-360, -640, 720, 1280});
    blocker.color = engine::Color(0, 0, 0, 0);
    auto& serverLoading = server->addComponent<UIServerLoading>();
    auto visual = engine::GameObject::create("Tween", server.get());
    fullScreen(*visual, engine::Color::hex(0x0e1326, 0.6f));
    // The countdown's dim covers the whole screen around its centred text.
    visual->getComponent<engine::SolidRect>()->setRect({-360, -640, 720, 1280});
    auto text = engine::GameObject::create("Text_point", visual.get());
    auto& label = text->addComponent<engine::Label>();
    label.setRect({-300, -80, 600, 160});
    engine::TextStyle style;
    style.size = 26;
    style.align = engine::TextAlign::Center;
    label.setStyle(style);
    // Hidden apart from the blocker, which is on the parent: taps are taken as soon as the canvas
    // is enabled, while the dim and the text wait for the countdown to show them.
    visual->setActive(false);
    serverLoading._tweenObj = visual.get();
    serverLoading.Text_point = &label;
    manager.setOverlay(LoadingType::Server, serverLoading);

    auto transparent = engine::GameObject::create("TransparentLoading", holder.get());
    auto& blocking = transparent->addComponent<engine::SolidRect>();
    blocking.setRect({-360, -640, 720, 1280});
    blocking.color = engine::Color(0, 0, 0, 0);
    manager.setOverlay(LoadingType::Transparent, transparent->addComponent<UITransparentLoading>());
    return manager;
}

}  // namespace foundation
