#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace features {

/// Most captain outfits ship no unit template of their own: they use the shared captain template, or the shared
/// smash template when listed by name. This turns a skin's configured template key into the one to load. A
/// catalogue text may replace both shared keys and add names to either list.
class CaptainPrefabResolver {
public:
    static constexpr const char* SharedKey = "unit_prefab/captain/Captain_Shared.prefab";
    static constexpr const char* SharedSmashKey = "unit_prefab/captain/Captain_Shared_Smash.prefab";
    static constexpr const char* CatalogLogicalKey = "unit_prefab/captain/CaptainPrefabCatalog.json";
    static constexpr const char* CatalogAssetPath =
        "Assets/99AssetBundle/local/prefab/captain/CaptainPrefabCatalog.json";
    static const std::vector<std::string>& BuiltinSpecial();
    static const std::vector<std::string>& BuiltinSmash();

    static std::string Resolve(const std::string& configuredKey);
    static bool IsSpecial(const std::string& configuredKey);
    static void ReloadFromText(const std::string& catalogText);
    static void EnsureLoaded();

private:
    static void fillBuiltins();
    static bool inSet(const std::set<std::string>& set, std::string_view name);
    static inline std::set<std::string> SpecialNames, SmashNames;
    static inline bool _loaded = false;
    static inline std::string _sharedKey = SharedKey, _sharedSmashKey = SharedSmashKey;
};

}  // namespace features
