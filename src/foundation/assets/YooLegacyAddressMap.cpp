/*
 * Translates between logical asset keys and package paths by matching prefixes or folder endings
 * against fixed tables, without any changing state. Each entry point first turns backslashes into
 * slashes, then takes the first rule that matches, and returns nothing when none does.
 * LogicalKeyToAssetPath and AssetPathToLogicalKey work in opposite directions from separate
 * tables, so a folder moved in one needs the matching change in the other. The hot lookups only
 * rewrite text; they do not check that the hot asset exists.
 */
#include "foundation/assets/YooLegacyAddressMap.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "foundation/assets/YooAssetPolicies.h"

using OptText = YooLegacyAddressMap::OptText;

namespace {
std::string slashed(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}
// The size test comes first because the subtraction would wrap around for a suffix longer than the
// text.
bool endsWithIgnoreCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && assets_text::equalsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}
// Gives the whole text when there is no slash and an empty one when the path ends in a slash;
// captainPath treats the empty name as no match.
std::string fileNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// A rule that moves everything after a prefix under a new root.
struct Move {
    std::string_view prefix, root;
};
// The three hot prefixes must stand before the general "unit_skeleton/", which matches them too.
// With the general rule first, "unit_skeleton/hero_hot/a.asset" would land in
// "local/skeleton/hero_hot/" instead of "local/skeleton_hot/hero/".
constexpr Move kMoves[] = {
    {"unit_prefab/", "Assets/99AssetBundle/local/prefab/"},
    {"unit_skeleton/hero_hot/", "Assets/99AssetBundle/local/skeleton_hot/hero/"},
    {"unit_skeleton/monster_hot/", "Assets/99AssetBundle/local/skeleton_hot/monster/"},
    {"unit_skeleton/ghost_hot/", "Assets/99AssetBundle/local/skeleton_hot/ghost/"},
    {"unit_skeleton/", "Assets/99AssetBundle/local/skeleton/"},
};
// "corvane/skeleton/" has to precede "corvane/", or skeleton keys would be sent to the prefab
// folder.
constexpr Move kLaterMoves[] = {
    {"fx_prefab/", "Assets/99AssetBundle/local/fx_prefab/"},
    {"Combat/etc/", "Assets/99AssetBundle/local/combat_etc/"},
    {"familiar/", "Assets/99AssetBundle/local/familiar/"},
    {"sound/", "Assets/99AssetBundle/local/sound/"},
    {"bg/", "Assets/99AssetBundle/local/bg/prefab/"},
    {"field/", "Assets/99AssetBundle/local/field/prefab_field/"},
    {"corvane/skeleton/", "Assets/99AssetBundle/local/field/skeleton/corvane/"},
    {"corvane/", "Assets/99AssetBundle/local/field/prefab_corvane/"},
    {"cutscene/", "Assets/99AssetBundle/local/cutscene/"},
};
constexpr Move kLastMoves[] = {
    {"media/ingame_voice/", "Assets/99AssetBundle/local/media/ingame_voice/"},
    {"combat_lobby/", "Assets/99AssetBundle/local/combat_lobby/"},
    {"pet/", "Assets/99AssetBundle/local/pet/"},
};

OptText applyMoves(const std::string& key, std::span<const Move> moves) {
    for (auto& m : moves)
        if (assets_text::startsWithIgnoreCase(key, m.prefix)) return std::string(m.root) + key.substr(m.prefix.size());
    return std::nullopt;
}

// The caller must have checked that the key starts with one of the two prefixes, since the second
// half assumes the plain one without testing. Subfolders are dropped and only the file name
// survives.
OptText captainPath(const std::string& key) {
    static constexpr std::string_view hot = "captain/skeleton_hot/", plain = "captain/skeleton/";
    if (assets_text::startsWithIgnoreCase(key, hot)) {
        auto name = fileNameOf(key);
        if (name.empty() || key.size() == hot.size()) return std::nullopt;
        return std::string(YooLegacyAddressMap::EntryRoot) + "skeleton_hot/" + name;
    }
    auto name = fileNameOf(key);
    if (name.empty() || key.size() == plain.size()) return std::nullopt;
    std::string_view rest = std::string_view(key).substr(plain.size());
    std::string folder = "skeleton";
    // The added slash stops "costume" from claiming "costume_hair/" keys. The folder takes the
    // spelling of this list: "captain/skeleton/Costume_Hair/a/b.png" becomes
    // "Assets/99AssetBundle/entry/costume_hair/b.png".
    for (std::string_view f : {"costume_hair", "costume_hot", "costume"})
        if (assets_text::startsWithIgnoreCase(rest, std::string(f) + "/")) {
            folder = f;
            break;
        }
    return std::string(YooLegacyAddressMap::EntryRoot) + folder + "/" + name;
}
}  // namespace

OptText YooLegacyAddressMap::LogicalKeyToAssetPath(const std::string& rawKey) {
    if (rawKey.empty()) return std::nullopt;
    auto key = slashed(rawKey);
    if (auto p = applyMoves(key, kMoves)) return p;
    if (assets_text::startsWithIgnoreCase(key, "captain/skeleton_hot/") ||
        assets_text::startsWithIgnoreCase(key, "captain/skeleton/"))
        return captainPath(key);
    if (auto p = applyMoves(key, kLaterMoves)) return p;
    if (assets_text::startsWithIgnoreCase(key, "illust/")) {
        // The catalog and the hot folder are tested before the general illust rule, which would
        // otherwise place both under IllustRoot.
        if (assets_text::equalsIgnoreCase(key, IllustLayoutCatalogLogicalKey)) return IllustLayoutCatalogAssetPath;
        static constexpr std::string_view hotRes = "illust/Res_hot/";
        if (assets_text::startsWithIgnoreCase(key, hotRes))
            return "Assets/99AssetBundle/remote/UI/IllustRes_hot/" + key.substr(hotRes.size());
        // 7 is the length of "illust/", so "illust/Res/a.png" continues as "Res/a.png" below
        // IllustRoot.
        return IllustRoot + key.substr(7);
    }
    if (auto p = applyMoves(key, kLastMoves)) return p;
    // Unlike the table rules, this keeps the prefix as part of the path: "ui/x.prefab" becomes
    // "Assets/99AssetBundle/local/ui/x.prefab".
    if (assets_text::startsWithIgnoreCase(key, "ui/")) return LocalRoot + key;
    return std::nullopt;
}

OptText YooLegacyAddressMap::TryGetHotOverrideLogicalKey(const std::string& rawKey) {
    if (rawKey.empty()) return std::nullopt;
    auto key = slashed(rawKey);
    static constexpr std::string_view costume = "captain/skeleton/costume/", captain = "captain/skeleton/";
    // Costume keys also start with the captain prefix, so they are handled first; the rule below
    // would turn them into "captain/skeleton_hot/costume/" keys.
    if (assets_text::startsWithIgnoreCase(key, costume))
        return "captain/skeleton/costume_hot/" + key.substr(costume.size());
    if (assets_text::startsWithIgnoreCase(key, captain)) {
        std::string_view rest = std::string_view(key).substr(captain.size());
        if (assets_text::startsWithIgnoreCase(rest, "costume_hot/") ||
            assets_text::startsWithIgnoreCase(rest, "costume_hair/"))
            return std::nullopt;
        return "captain/skeleton_hot/" + std::string(rest);
    }
    // The closing slash in each prefix keeps hot keys out: "unit_skeleton/hero_hot/a" does not
    // start with "unit_skeleton/hero/", so no second "_hot" is added.
    static constexpr Move hot[] = {
        {"unit_skeleton/hero/", "unit_skeleton/hero_hot/"},
        {"unit_skeleton/monster/", "unit_skeleton/monster_hot/"},
        {"unit_skeleton/ghost/", "unit_skeleton/ghost_hot/"},
        {"illust/Res/", "illust/Res_hot/"},
    };
    if (auto p = applyMoves(key, hot)) return p;
    return TryGetLoadImgHotOverridePath(key);
}

OptText YooLegacyAddressMap::TryGetLoadImgHotOverridePath(const OptText& address) {
    if (!address || address->empty()) return std::nullopt;
    auto a = slashed(*address);
    static const std::string marker = "02resource/ui/loadimg/";
    // Lowering works byte by byte and keeps the length, so a position found in the lowered copy is
    // valid in the original, whose spelling the result keeps.
    std::string lower = a;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto at = lower.find(marker);
    if (at == std::string::npos) return std::nullopt;
    auto folderStart = at + marker.size();
    auto slash = a.find('/', folderStart);
    // A folder name and something after it are both required. "loadImg/shop/a.png" qualifies and
    // gives "loadImg/shop_hot/a.png", while "loadImg/a.png", "loadImg//a.png" and "loadImg/shop/"
    // give nothing.
    if (slash == std::string::npos || slash == folderStart || slash + 1 == a.size()) return std::nullopt;
    auto folder = a.substr(folderStart, slash - folderStart);
    if (endsWithIgnoreCase(folder, HotSuffix)) return std::nullopt;
    return a.substr(0, folderStart) + folder + "_hot/" + a.substr(slash + 1);
}

OptText YooLegacyAddressMap::AssetPathToLogicalKey(const std::string& rawPath, const OptText& rawCollector) {
    if (rawPath.empty()) return std::nullopt;
    auto path = slashed(rawPath);
    auto collector = slashed(rawCollector.value_or(""));
    while (!collector.empty() && collector.back() == '/') collector.pop_back();
    // Stays the full path when the asset does not lie under the collector folder.
    std::string relative = path;
    if (!collector.empty() && assets_text::startsWithIgnoreCase(path, collector + "/"))
        relative = path.substr(collector.size() + 1);
    auto file = fileNameOf(path);
    struct Rule {
        std::string_view ending, key;
        bool fileOnly;
    };
    // No ending here is the tail of another, so at most one rule can match and their order is
    // free. File-only rules mirror captainPath by dropping subfolders: "a/b.asset" collected from
    // "entry/costume" becomes "captain/skeleton/costume/b.asset". The others keep them:
    // "hero/x.asset" from "local/skeleton" becomes "unit_skeleton/hero/x.asset".
    static constexpr Rule rules[] = {
        {"/entry/costume_hot", "captain/skeleton/costume_hot/", true},
        {"/entry/skeleton_hot", "captain/skeleton_hot/", true},
        {"/entry/costume", "captain/skeleton/costume/", true},
        {"/entry/costume_hair", "captain/skeleton/costume_hair/", true},
        {"/entry/skeleton", "captain/skeleton/", true},
        {"/local/skeleton_hot/hero", "unit_skeleton/hero_hot/", false},
        {"/local/skeleton_hot/monster", "unit_skeleton/monster_hot/", false},
        {"/local/skeleton_hot/ghost", "unit_skeleton/ghost_hot/", false},
        {"/local/prefab", "unit_prefab/", false},
        {"/local/skeleton", "unit_skeleton/", false},
        {"/local/bg/prefab", "bg/", false},
        {"/local/field/prefab_field", "field/", false},
        {"/local/field/prefab_corvane", "corvane/", false},
        {"/local/field/skeleton/corvane", "corvane/skeleton/", false},
        {"/local/combat_etc", "Combat/etc/", false},
        {"/remote/UI/IllustRes_hot", "illust/Res_hot/", false},
        {"/remote/UI/Illust", "illust/", false},
        {"/remote/UI/IllustCatalog", "illust/", false},
    };
    for (auto& r : rules)
        if (endsWithIgnoreCase(collector, r.ending)) return std::string(r.key) + (r.fileOnly ? file : relative);
    // Other folders below local use their own path as the key: "a/b.wav" collected from
    // "Assets/99AssetBundle/local/sound" becomes "sound/a/b.wav". The local folder itself yields
    // nothing, because its trailing slash was stripped above and the marker needs one.
    static const std::string local = "/99assetbundle/local/";
    std::string lower = collector;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto at = lower.find(local); at != std::string::npos)
        return collector.substr(at + local.size()) + "/" + relative;
    return std::nullopt;
}
