/*
 * Turns a banner link into a package key and loads the picture found there. ImageLoad first
 * reduces the link to a key by text work alone, then starts loadImgEnumerator on the runner's
 * component. That routine asks the package which form of the key it knows, hot variant first, and
 * loads that one. A step that finds nothing ends the load quietly, so a caller must not wait for
 * the callback.
 */
#include "foundation/assets/WebBannerManager.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "foundation/assets/ResourceManagerYoo.h"

namespace {
bool isSubFolder(const std::string& folder) {
    for (auto* f : WebBannerManager::SUB_FOLDERS)
        if (folder == f) return true;
    return false;
}

// The file name keeps its extension: "banner" and "a.png" give
// "02Resource/UI/loadImg/banner/a.png". Folder names are compared case-sensitively.
std::optional<std::string> addressOf(const std::string& folder, const std::string& file) {
    if (file.empty() || !isSubFolder(folder)) return std::nullopt;
    return std::string(WebBannerManager::BASE_PATH) + "/" + folder + "/" + file;
}

/// The path of a web address: after the scheme and host, before any query or fragment.
std::optional<std::string> webPath(const std::string& link) {
    auto scheme = link.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    // Starting three characters on skips "://", whose own slashes would otherwise be taken for the
    // end of the host.
    auto hostEnd = link.find('/', scheme + 3);
    if (hostEnd == std::string::npos) return std::string();
    auto path = link.substr(hostEnd);
    path = path.substr(0, path.find_first_of("?#"));
    return path;
}
}  // namespace

std::optional<std::string> WebBannerManager::NormalizeAddress(const std::string& link) {
    if (link.empty()) return std::nullopt;
    if (link.find(BASE_PATH) != std::string::npos) return link;
    bool web = link.size() >= 4 && assets_text::equalsIgnoreCase(std::string_view(link).substr(0, 4), "http");
    if (!web) {
        if (link.find('/') != std::string::npos) return link;
        return std::nullopt;
    }
    if (auto path = webPath(link)) {
        std::string p = *path;
        std::replace(p.begin(), p.end(), '\\', '/');
        while (!p.empty() && p.front() == '/') p.erase(0, 1);
        auto cut = p.rfind('/');
        auto file = cut == std::string::npos ? p : p.substr(cut + 1);
        if (file.empty()) return std::nullopt;
        if (cut != std::string::npos) {
            auto rest = p.substr(0, cut);
            auto folder = rest.substr(rest.rfind('/') == std::string::npos ? 0 : rest.rfind('/') + 1);
            if (auto a = addressOf(folder, file)) return a;
        }
    }
    // The link as plain text: the file after the last slash, the folder before it.
    auto last = link.rfind('/');
    if (last == std::string::npos || last + 1 == link.size()) return std::nullopt;
    auto before = link.rfind('/', last == 0 ? 0 : last - 1);
    auto folder =
        before == std::string::npos || before >= last ? std::string() : link.substr(before + 1, last - before - 1);
    return addressOf(folder, link.substr(last + 1));
}

std::optional<std::string> WebBannerManager::ToHotAddress(const std::string& address) {
    return YooLegacyAddressMap::TryGetLoadImgHotOverridePath(address);
}

bool WebBannerManager::IsAddressAvailable(const std::string& address) {
    return !address.empty() && ResourceManagerYoo::Instance().CheckLocationValid(address);
}

std::optional<std::string> WebBannerManager::ResolveAddressPreferHot(const std::string& address) {
    if (auto hot = ToHotAddress(address); hot && IsAddressAvailable(*hot)) return hot;
    if (IsAddressAvailable(address)) return address;
    return std::nullopt;
}

void WebBannerManager::ImageLoad(const std::string& link, std::function<void(engine::SpriteRef)> callback) {
    auto address = NormalizeAddress(link);
    if (!address) return;
    auto* host = runner ? runner() : nullptr;
    if (!host) return;
    host->startRoutine(loadImgEnumerator(*address, std::move(callback)));
}

engine::Routine WebBannerManager::loadImgEnumerator(std::string address,
                                                    std::function<void(engine::SpriteRef)> callback) {
    auto& yoo = ResourceManagerYoo::Instance();
    if (!yoo.IsReady()) co_return;
    auto resolved = ResolveAddressPreferHot(address);
    if (!resolved) co_return;
    engine::SpriteRef sprite;
    // The capture by reference holds because this frame stays suspended until the load ends. A
    // null sprite covers both a load that reports nothing and one that never calls back.
    co_await yoo.LoadSpriteAsync(*resolved, [&sprite](engine::SpriteRef s) { sprite = std::move(s); });
    if (sprite && callback) callback(sprite);
}
