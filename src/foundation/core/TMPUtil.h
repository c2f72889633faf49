#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/core/Locale.h"

namespace foundation {

/// Chooses the fonts that every text falls back to, on the start scene before the first text shows: the English
/// font first, then the current language's, then the other languages' fonts; fonts read from device font files
/// afterwards join the end of the chain, until the chain is built again.
class TMPUtil : public engine::Component {
    COMPONENT(TMPUtil)
public:
    /// Language to font family, in the order the entries were set.
    using DefaultTMPFontAssetDic = std::vector<std::pair<Language, std::string>>;
    /// Language to text; kept with the component, read by nothing.
    using LanguageDic = std::map<Language, std::string>;

    TMPUtil();

    /// Rebuilds the fallback chain of the screen fonts from the font map of the device's platform.
    void Init();
    /// Adds the font of a device font file to the end of every screen font's chain, once per path.
    void AddFont(const std::string& fontPath);
    /// The family under which the font of that file is drawn, or none (with a warning) when it gives no font.
    std::optional<std::string> CreateFontAsset(const std::string& fontPath);

    /// The chain that `Init` and `AddFont` built.
    const std::vector<std::string>& fallbacks() const { return _fallbacks; }
    const std::map<std::string, std::string>& addedFonts() const { return _fontWithPathDic; }
    DefaultTMPFontAssetDic& platformFonts() { return _aosDefaultFontAssetDic; }

private:
    /// The screen fonts' shared chain (this renderer draws every screen font through one chain).
    std::vector<std::string> _fontAssetList;
    DefaultTMPFontAssetDic _editorDefaultFontAssetDic;
    DefaultTMPFontAssetDic _aosDefaultFontAssetDic;
    DefaultTMPFontAssetDic _iosDefaultFontAssetDic;
    /// Texts are shaped and drawn by the renderer itself, so fonts made at run time need no shader of their own.
    std::string _shader;
    std::map<std::string, std::string> _fontWithPathDic;
    std::vector<std::string> _fallbacks;

    void apply();
};

}  // namespace foundation
