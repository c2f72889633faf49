/*
 * Keeps one ordered list of fallback font families and joins it, after a style's own font, into a
 * comma-separated family list. Installed families are looked up through fontconfig, and font files
 * are registered with its current configuration. All functions share one state object, made on
 * first use. A change to the fallback list or a newly added file ends in
 * `TextEngine::fontsChanged`, called once the state is updated.
 */
#include "engine/text/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

namespace engine {
namespace {
constexpr std::string_view kEmojiFamily = "Noto Color Emoji";

struct FontState {
    std::vector<std::string> fallbacks{"Lato", "Noto Sans CJK SC", std::string(kEmojiFamily)};
    // Families and font files already complained about, so each is logged once; files go in as
    // "file:" plus the path, which keeps them apart from family names.
    std::set<std::string> reported;
    std::set<std::string> added;
    std::map<std::string, bool> known;         // families asked about, and whether they are installed
    std::map<std::string, std::string> files;  // font files added, and their families
};
FontState& F() {
    static FontState s;
    return s;
}
}  // namespace

const std::vector<std::string>& Fonts::fallbacks() { return F().fallbacks; }

void Fonts::setFallbacks(const std::vector<std::string>& families) {
    std::vector<std::string> list;
    // Empty names and repeats are dropped, and the emoji family is held back for the end: {"Lato",
    // "", "Lato"} becomes Lato, then the emoji font.
    for (auto& f : families)
        if (!f.empty() && f != kEmojiFamily && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
    list.emplace_back(kEmojiFamily);
    if (list == F().fallbacks) return;
    F().fallbacks = std::move(list);
    TextEngine::fontsChanged();
}

bool Fonts::has(const std::string& family) {
    // Asked before `known`, which may still hold a "no" from before the family's file was added.
    if (F().added.count(family)) return true;
    if (auto it = F().known.find(family); it != F().known.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, os);
    bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pattern);
    F().known[family] = found;
    return found;
}

std::string Fonts::addFile(const std::string& path) {
    auto fail = [&](const char* why) {
        if (F().reported.insert("file:" + path).second) Log::e("[Fonts] cannot add font file {}: {}", path, why);
        return std::string();
    };
    if (auto it = F().files.find(path); it != F().files.end()) return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    int count = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!face) return fail("not a font");
    FcChar8* family = nullptr;
    std::string name;
    if (FcPatternGetString(face, FC_FAMILY, 0, &family) == FcResultMatch) name = reinterpret_cast<char*>(family);
    // `family` points into the pattern, so the name is copied out before the pattern goes.
    FcPatternDestroy(face);
    if (name.empty()) return fail("the font has no family name");
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str())))
        return fail("the font could not be loaded");
    // Reached only after every check has passed, so a file that failed is tried again on the next
    // call.
    F().added.insert(name);
    F().files[path] = name;
    if (std::find(F().fallbacks.begin(), F().fallbacks.end(), name) == F().fallbacks.end())
        F().fallbacks.push_back(name);
    Log::i("[Fonts] added {} from {}", name, path);
    TextEngine::fontsChanged();
    return name;
}

std::string Fonts::familyList(const std::string& font) {
    std::string list;
    if (!font.empty()) {
        if (has(font))
            list = font + ",";
        else if (F().reported.insert(font).second)
            Log::e("[Fonts] no font named {}; using the default fonts", font);
    }
    // The colour emoji font is left out of the list: named there, it would lend its keycap glyphs to plain digits.
    // Pango takes emoji from it by itself.
    for (auto& f : F().fallbacks)
        if (f != kEmojiFamily) list += f + ",";
    // Each family brought a comma with it; the last one goes: "Lato,Noto Sans CJK SC," loses its
    // final comma.
    if (!list.empty()) list.pop_back();
    return list;
}

}  // namespace engine
