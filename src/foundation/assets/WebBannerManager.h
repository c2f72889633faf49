#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"

namespace engine {
class Component;
}

/// Banner pictures of events, shops, passes and news. A link is a web address or a package key; either way the
/// picture comes from the asset package, never from the web: a web address only names the picture by its last
/// folder and file name. The hot variant of a picture wins when the package has it.
class WebBannerManager {
public:
    static constexpr const char* BASE_PATH = "02Resource/UI/loadImg";
    static constexpr const char* BANNER_IMG_URL = "02Resource/UI/loadImg/banner/";
    static constexpr const char* SUB_FOLDERS[] = {"inapp_new", "banner", "chain_pack", "hot_news"};

    /// Where the loads run: the start scene's component, which lives for the whole game.
    static inline std::function<engine::Component*()> runner;

    /// Loads the picture; `callback` gets it once when one arrives and is never called otherwise.
    static void ImageLoad(const std::string& link, std::function<void(engine::SpriteRef)> callback);
    static std::optional<std::string> NormalizeAddress(const std::string& link);
    static engine::Routine loadImgEnumerator(std::string address, std::function<void(engine::SpriteRef)> callback);
    static std::optional<std::string> ResolveAddressPreferHot(const std::string& address);
    static std::optional<std::string> ToHotAddress(const std::string& address);
    static bool IsAddressAvailable(const std::string& address);
};
