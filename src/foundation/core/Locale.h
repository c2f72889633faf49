#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Enum.h"

namespace foundation {

/// The languages the game names, with the platform's numbers.
ENUM(Language, int, English = 10, French = 14, German = 15, Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23,
     Portuguese = 28, Russian = 30, Spanish = 34, Thai = 36, Vietnamese = 39, ChineseSimplified = 40,
     ChineseTraditional = 41)

/// Every text the player sees, by key ("SECTION.NAME"). Filled from the packaged file of the language, then laid over
/// with the service server's texts key by key. Lookups never fail: a missing key shows the caller's default or the
/// key itself.
class Locale {
public:
    static constexpr const char* LOCALE_CHECKSUM = "locale_checksum_";
    static constexpr const char* LOCALE_TEXT = "locale_text_";
    /// The age-rating notice: shown as it was at the first load, whatever the server sends later.
    static constexpr const char* CADPA_KEY = "COMMON.CADPA_DESC_CHINA";

    /// Empties the table and loads the packaged file "locale/<language>".
    static void init();
    static void initBaseLocale();
    /// Adds the lines "KEY||text" of a text; a key already there takes the new text.
    static void localeDataSet(std::string_view text);

    static std::string get(std::string_view key, std::optional<std::string_view> defaultValue = std::nullopt);
    /// The key's text with {0}, {1} ... filled in order; a missing key formats the key itself.
    static std::string getValue(std::string_view key, const std::vector<std::string>& param);
    template <class... A>
    static std::string getValue(std::string_view key, const A&... param) {
        return getValue(key, std::vector<std::string>{std::string(param)...});
    }
    /// Fills {n} placeholders of a composite format; "{{" and "}}" stand for braces, and a placeholder without a
    /// parameter stays as written.
    static std::string format(std::string_view pattern, const std::vector<std::string>& param);
    /// The same fill held to the composite format's own rules: nothing when a brace stands alone, a placeholder is
    /// not a number, or it names a parameter that is not given.
    static std::optional<std::string> tryFormat(std::string_view pattern, const std::vector<std::string>& param);

    static Language getCurLocaleLang() { return Language::ChineseSimplified; }
    static std::string getCurLocaleLangStr();
    static std::string GetLanguageLocale(Language language);
    /// Whether what comes in versions per language (event banners, chat notices) has one of its own for `language`:
    /// every language but Korean, the base version, and English, the fallback.
    static bool hasOwnVersion(Language language);

    /// The language chosen in the options is stored, but the game keeps its one language.
    static void changeLanguage(Language language);
    /// Shows the confirmation of a language choice; the screen floor sets it.
    static inline void (*showConfirm)(const std::string& text) = nullptr;

    /// The device's cache of the service server's texts for the current language.
    static int64_t getLocaleChecksum();
    static void setLocaleChecksum(int64_t checksum);
    static std::string getLocaleText();
    static void setLocaleText(const std::string& text);

    /// Makes the big numbers' display texts follow the interface language and its percent text.
    static void installNumberTexts();

    /// Whether the key has a non-empty text.
    static bool has(std::string_view key);
    static size_t size() { return codeDict.size(); }
    static void clear();

private:
    static inline std::unordered_map<std::string, std::string> codeDict;
    static inline std::optional<std::string> _saveCue;
};

}  // namespace foundation
