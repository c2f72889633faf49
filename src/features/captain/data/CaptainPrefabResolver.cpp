/*
 * Maps a configured captain template key to the one to load, by comparing its bare file name, in
 * lower case, with two name sets. Special names keep their own key, smash names give the shared
 * smash key, and other names give the plain shared key. All state is static: the two sets, both
 * shared keys and a loaded flag. Lookups fill the sets from the built-in lists on first use, while
 * ReloadFromText rebuilds them and then lays a catalogue on top, and may run again at any time to
 * replace an earlier catalogue.
 */
#include "features/captain/data/CaptainPrefabResolver.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "engine/json/Json.h"
#include "foundation/core/Log.h"

namespace features {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string normalised(const std::string& key) {
    std::string out = key;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

/// The file name without its extension.
std::string templateName(const std::string& key) {
    auto slash = key.find_last_of('/');
    std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
    // The dot is sought in the file part only, so "a.b/Foo.prefab" gives "Foo" and a dot in a
    // folder name does no harm. A key that ends in a slash gives an empty name.
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Appends stem plus number for both ends inclusive. The padding is part of the name: 1 becomes
// "01" with twoDigits and "1" without, and the later set lookup is an exact match, so the two
// forms are not interchangeable.
void addRange(std::vector<std::string>& out, const std::string& stem, int from, int to, bool twoDigits) {
    for (int i = from; i <= to; ++i)
        out.push_back(twoDigits ? fmt::format("{}{:02}", stem, i) : stem + std::to_string(i));
}

}  // namespace

const std::vector<std::string>& CaptainPrefabResolver::BuiltinSpecial() {
    static const std::vector<std::string> names{"playable_captain_female_bingxuejie", "player_captain_backup",
                                                "player_captain_test", "player_captain_male_test", "player_captain_ui"};
    return names;
}

const std::vector<std::string>& CaptainPrefabResolver::BuiltinSmash() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        const std::string f = "player_captain_female_", m = "player_captain_male_";
        for (auto* s : {"2026duanwu", "51", "angelic", "armorhero", "holiday", "jellyfish", "jingling",
                        "mecha-style_new", "moonelle", "poolparty"})
            n.push_back(f + s);
        addRange(n, f + "school_color", 1, 13, false);
        for (auto* s : {"starguardian", "touming"}) n.push_back(f + s);
        addRange(n, f + "valentine_color", 1, 13, true);
        for (auto* s : {"xiaohongmao", "xmas", "xmas_new", "zongzi"}) n.push_back(f + s);
        addRange(n, f + "zongzi_color", 1, 13, true);
        n.push_back(f + "zoubaba");
        addRange(n, f + "zoubaba_color", 1, 13, false);
        for (auto* s : {"2026duanwu", "51", "angelic", "armorhero", "cocktail", "gov", "gov2", "jellyfish", "jingling",
                        "kid", "mecha-style_new", "moonelle", "newyear", "newyear_2", "poolparty"})
            n.push_back(m + s);
        addRange(n, m + "school_color", 1, 13, false);
        for (auto* s : {"spring", "starguardian", "touming", "valentine", "valentine_2", "valentine_new", "xiaohongmao",
                        "xmas", "xmas_new", "zongzi_color12", "zongzi_color13", "zoubaba"})
            n.push_back(m + s);
        addRange(n, m + "zoubaba_color", 1, 13, false);
        return n;
    }();
    return names;
}

bool CaptainPrefabResolver::inSet(const std::set<std::string>& set, std::string_view name) {
    return set.count(lower(name)) != 0;
}

void CaptainPrefabResolver::fillBuiltins() {
    SpecialNames.clear();
    SmashNames.clear();
    for (auto& n : BuiltinSpecial()) SpecialNames.insert(lower(n));
    for (auto& n : BuiltinSmash()) SmashNames.insert(lower(n));
}

void CaptainPrefabResolver::EnsureLoaded() {
    if (_loaded) return;
    // ReloadFromText sets this flag too, so a later lookup does not refill the sets and lose the
    // names a catalogue added.
    _loaded = true;
    fillBuiltins();
}

void CaptainPrefabResolver::ReloadFromText(const std::string& catalogText) {
    // Going back to the defaults first means that a key or name from an earlier catalogue does not
    // linger when the new text leaves it out.
    _sharedKey = SharedKey;
    _sharedSmashKey = SharedSmashKey;
    _loaded = true;
    fillBuiltins();
    if (catalogText.empty()) return;
    try {
        auto json = engine::Json::parse(catalogText);
        if (json["shared"].isText()) _sharedKey = json["shared"].asText();
        if (json["shared_smash"].isText()) _sharedSmashKey = json["shared_smash"].asText();
        // Catalogue names are added to the built-in ones and cannot remove any. They are stored in
        // lower case because inSet lowers the name it looks up.
        for (auto [key, set] : {std::pair{"special", &SpecialNames}, std::pair{"smash", &SmashNames}})
            if (json[key].isArray())
                for (auto item : json[key].elements())
                    if (item.isText() && !item.asText().empty()) set->insert(lower(item.asText()));
    } catch (const std::exception& e) {
        foundation::Log::w(std::string("[CaptainPrefabResolver] 解析 Catalog 失败，用内置名单: ") + e.what());
        // Drops any names that were inserted before the exception was thrown.
        fillBuiltins();
    }
}

bool CaptainPrefabResolver::IsSpecial(const std::string& configuredKey) {
    if (configuredKey.empty()) return false;
    EnsureLoaded();
    auto name = templateName(normalised(configuredKey));
    return !name.empty() && inSet(SpecialNames, name);
}

std::string CaptainPrefabResolver::Resolve(const std::string& configuredKey) {
    if (configuredKey.empty()) return configuredKey;
    EnsureLoaded();
    auto key = normalised(configuredKey);
    auto name = templateName(key);
    if (name.empty()) return configuredKey;
    auto low = lower(name);
    // A key that already names a shared template bypasses the lists. With the extension it is
    // returned with forward slashes; a bare "Captain_Shared" becomes
    // "unit_prefab/captain/Captain_Shared.prefab". The size test keeps the subtraction from
    // wrapping on short keys.
    if (low == "captain_shared" || low == "captain_shared_smash") {
        if (key.size() >= 7 && lower(key.substr(key.size() - 7)) == ".prefab") return key;
        return "unit_prefab/captain/" + name + ".prefab";
    }
    // Special is tested before smash, so a name in both sets keeps its own template. The key is
    // returned as configured, backslashes included.
    if (inSet(SpecialNames, name)) return configuredKey;
    if (inSet(SmashNames, name)) return _sharedSmashKey;
    return _sharedKey;
}

}  // namespace features
