#pragma once
#include <functional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Canvas;
}

namespace foundation {

ENUM(LoadingType, int, Common = 0, CommonWhite = 1, Below = 2, Server = 3, Stage = 4, Transparent = 5, GuildBoss = 6,
     GameStart = 7)

/// What every loading overlay offers: open with a fade time and a callback for when the screen is covered, close with
/// a callback for when it has gone, its full-screen canvas (or none), and whether it is open and not yet told to close.
class ILoading {
public:
    using Callback = std::function<void()>;
    virtual ~ILoading() = default;
    virtual void startLoading(float time, Callback cb) = 0;
    virtual void endLoading(Callback cb) = 0;
    virtual engine::Canvas* canvas() = 0;
    virtual bool nowLoading() const = 0;
};

/// The loading overlays of the game, one per type, each opened and closed on request. The server overlay brackets
/// nearly every game-server request; it never blocks for long (see UIServerLoading).
class LoadingManager : public engine::Component {
    COMPONENT(LoadingManager)
public:
    using Type = LoadingType;
    using Callback = ILoading::Callback;

    static LoadingManager* instance();

    /// Opens the overlay of the type. `time` -1 takes the type's default fade time. The callback runs when the
    /// overlay covers the screen; a refused start (no manager, no overlay, or the type switched off) never runs it.
    static void startLoading(Type type, Callback callback = nullptr, float time = -1, bool useStageTime = false);
    static void endLoading(Type type, Callback callback = nullptr);
    static void SetCanLoading(Type type, bool canLoading);
    static bool GetCanLoading(Type type);
    static bool GetNowLoading(Type type);
    /// Whether any overlay is open.
    static bool GetNowLoading();
    static float defaultFadeTime(Type type);

    /// Sets the overlay that serves a type (the scene that holds the manager does so when it is built).
    void setOverlay(Type type, ILoading& overlay);
    /// Builds the overlays of the game under `root` and hands them to a new manager there.
    static LoadingManager& createIn(engine::GameObject& root);

protected:
    void awake() override;
    void onDestroy() override;

    /// The overlays of the eight types, as the scene assigns them; `setOverlay` files each in the table.
    ILoading *_commonLoading = nullptr, *_commonWhiteLoading = nullptr, *_belowLoading = nullptr,
             *_serverLoading = nullptr, *_stageLoading = nullptr, *_transparentLoading = nullptr,
             *_guildBossLoading = nullptr, *_gameStartLoading = nullptr;

private:
    ILoading* overlay(Type type) const;
    std::vector<engine::Handle<engine::Component>> _iLoadingDic = std::vector<engine::Handle<engine::Component>>(8);
    std::vector<bool> _canLoadingDic = std::vector<bool>(8, true);
};

}  // namespace foundation
