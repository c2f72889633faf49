/*
 * Builds one ordered list of font families and hands it to the engine as the fallback chain.
 * `Init` starts the list over from the language map and `AddFont` appends a family loaded from a
 * file; both finish through `apply`, which passes the complete list again.
 */
#include "foundation/core/TMPUtil.h"

#include <algorithm>
#include <filesystem>

#include "engine/text/Fonts.h"
#include "foundation/core/Log.h"

namespace foundation {

TMPUtil::TMPUtil() {
    // The installed families, by language; every platform draws with the same fonts.
    _aosDefaultFontAssetDic = {{Language::English, "Lato"},
                               {Language::ChineseSimplified, "Noto Sans CJK SC"},
                               {Language::ChineseTraditional, "Noto Sans CJK TC"},
                               {Language::Japanese, "Noto Sans CJK JP"},
                               {Language::Korean, "Noto Sans CJK KR"}};
    // These are copies made once: a later edit through `platformFonts` reaches the map that `Init`
    // reads, but not these two.
    _editorDefaultFontAssetDic = _aosDefaultFontAssetDic;
    _iosDefaultFontAssetDic = _aosDefaultFontAssetDic;
}

void TMPUtil::Init() {
    _fallbacks.clear();
    const auto& fonts = _aosDefaultFontAssetDic;
    auto fontOf = [&fonts](Language language) -> std::string {
        auto it = std::find_if(fonts.begin(), fonts.end(), [language](auto& e) { return e.first == language; });
        return it == fonts.end() ? std::string() : it->second;
    };
    if (auto english = fontOf(Language::English); !english.empty()) {
        Log::i("[TMPUtil] Default Font Asset : " + english);
        _fallbacks.push_back(english);
    }
    Language current = Locale::getCurLocaleLang();
    if (current != Language::English)
        if (auto own = fontOf(current); !own.empty()) {
            Log::i("[TMPUtil] Current Locale Font Asset : " + own);
            _fallbacks.push_back(own);
        }
    // The remaining languages keep the map's order. With Korean as the current language the chain
    // is Lato, then Noto Sans CJK KR, SC, TC and JP; skipping the two already placed keeps them
    // from being listed twice.
    for (auto& [language, font] : fonts)
        if (language != Language::English && language != current && !font.empty()) _fallbacks.push_back(font);
    apply();
}

void TMPUtil::AddFont(const std::string& fontPath) {
    if (_fontWithPathDic.count(fontPath)) return;
    std::error_code ec;
    // The error_code overload makes an unreadable path count as no file instead of throwing.
    if (!std::filesystem::is_regular_file(fontPath, ec)) return;
    Log::i("[TMPUtil] AddFont. FontPath: " + fontPath);
    auto font = CreateFontAsset(fontPath);
    if (!font) return;
    // Recorded only after the font loaded, so a file that failed is tried again on the next call.
    _fontWithPathDic[fontPath] = *font;
    _fallbacks.push_back(*font);
    apply();
}

std::optional<std::string> TMPUtil::CreateFontAsset(const std::string& fontPath) {
    auto family = engine::Fonts::addFile(fontPath);
    if (family.empty()) {
        Log::w("[TMPUtil] fontAsset is null. Font: " + std::filesystem::path(fontPath).filename().string());
        return std::nullopt;
    }
    return family;
}

void TMPUtil::apply() {
    _fontAssetList = _fallbacks;
    engine::Fonts::setFallbacks(_fontAssetList);
}

}  // namespace foundation
