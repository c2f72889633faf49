#pragma once
#include <optional>
#include <string>

/// The fixed rules between the keys the game names assets by ("unit_skeleton/hero/x_SkeletonData.asset") and the
/// paths the package stores them under ("Assets/99AssetBundle/local/skeleton/hero/x_SkeletonData.asset"), and the
/// hot variants: assets delivered later in a parallel folder ending in "_hot", preferred when present.
/// Prefix tests ignore case; what follows a prefix keeps its spelling.
class YooLegacyAddressMap {
public:
    using OptText = std::optional<std::string>;
    static constexpr const char* HotSuffix = "_hot";
    static constexpr const char* LocalRoot = "Assets/99AssetBundle/local/";
    static constexpr const char* EntryRoot = "Assets/99AssetBundle/entry/";
    static constexpr const char* IllustRoot = "Assets/99AssetBundle/remote/UI/Illust/";
    static constexpr const char* IllustCatalogRoot = "Assets/99AssetBundle/remote/UI/IllustCatalog/";
    static constexpr const char* IllustLayoutCatalogLogicalKey = "illust/IllustLayoutCatalog.json";
    static constexpr const char* IllustLayoutCatalogAssetPath =
        "Assets/99AssetBundle/remote/UI/IllustCatalog/IllustLayoutCatalog.json";

    static OptText LogicalKeyToAssetPath(const std::string& key);
    /// The hot key of a key, or nothing (a hot key, a captain's hair or hot costume have none).
    static OptText TryGetHotOverrideLogicalKey(const std::string& key);
    /// "…/02Resource/UI/loadImg/<folder>/<rest>" becomes "…/02Resource/UI/loadImg/<folder>_hot/<rest>".
    static OptText TryGetLoadImgHotOverridePath(const OptText& address);
    /// The key of an asset collected from a folder of the package's sources; the packer's side of the first rule.
    static OptText AssetPathToLogicalKey(const std::string& assetPath, const OptText& collectorFolder);
};
