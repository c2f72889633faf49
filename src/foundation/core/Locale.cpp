/*
 * Keeps the table of texts by key and builds the strings shown from it. init empties the table and
 * loads the packaged file through localeDataSet, and a later call of localeDataSet lays further
 * texts over the same table. Reading goes through get, which getValue passes on to format for the
 * placeholders. Whatever changes the table also calls Label::textsChanged, so a new way of
 * changing it must do the same. The cached text and its checksum are kept apart from the table, in
 * CSave under keys that end in the language name.
 */
#include "foundation/core/Locale.h"

#include <cctype>

#include "engine/text/Label.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextResources.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

namespace {
std::string upper(std::string s) {
    // The cast to unsigned char matters: bytes of UTF-8 text can be negative as char, which
    // toupper does not accept.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void Locale::clear() {
    codeDict.clear();
    // Dropping the kept notice lets the next init take a fresh one from the packaged file.
    _saveCue.reset();
    engine::Label::textsChanged();
}

void Locale::init() {
    codeDict.clear();
    initBaseLocale();
    // Taken only while nothing is kept, and after the packaged file is in, so a repeated init
    // leaves the first notice standing.
    if (!_saveCue) {
        auto it = codeDict.find(CADPA_KEY);
        _saveCue = ZUtil::replacecrnl(it == codeDict.end() ? std::string() : it->second);
    }
    // Needed even though localeDataSet notifies too: when the packaged file is missing, that call
    // never happens, yet the table has been emptied.
    engine::Label::textsChanged();
}

void Locale::initBaseLocale() {
    std::string path = "locale/" + engine::enumName(getCurLocaleLang());
    auto text = TextResources::load(path);
    if (!text) {
        Log::e("[Locale]", "missing text file", path);
        return;
    }
    localeDataSet(*text);
}

namespace {
// A packaged text line is "KEY||text"; lines end in carriage returns, line feeds or both.
constexpr std::string_view DELIMITER_LOCALE_SE = "||";
constexpr std::string_view DELIMITER_LOCALE_LINE = "\r\n";
}  // namespace

void Locale::localeDataSet(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // Either character ends a line, so a CR LF pair leaves an empty piece between the two,
        // which the check below skips.
        size_t end = text.find_first_of(DELIMITER_LOCALE_LINE, i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(i, end - i);
        i = end + 1;
        // Only the first bars split the line: "A||x||y" stores "x||y" under "A".
        auto bars = line.find(DELIMITER_LOCALE_SE);
        if (line.empty() || bars == std::string_view::npos) continue;
        // Every blank around the key goes, Unicode's too (a text file from a CJK editor may hold ideographic ones).
        codeDict[std::string(ZUtil::trimBlanks(line.substr(0, bars)))] =
            std::string(line.substr(bars + DELIMITER_LOCALE_SE.size()));
    }
    // Labels built from layouts show the new lines, so a screen made before the servers' texts came keeps none of
    // the packaged ones.
    engine::Label::textsChanged();
}

bool Locale::has(std::string_view key) {
    auto it = codeDict.find(std::string(key));
    return it != codeDict.end() && !it->second.empty();
}

std::string Locale::get(std::string_view key, std::optional<std::string_view> defaultValue) {
    auto it = key.empty() ? codeDict.end() : codeDict.find(std::string(key));
    // An empty text counts as missing, and an empty default counts as none, so the caller then
    // sees the key.
    if (it == codeDict.end() || it->second.empty())
        return defaultValue && !defaultValue->empty() ? std::string(*defaultValue) : std::string(key);
    // Reached only if the table still has a text for the notice. The kept copy went through
    // replacecrnl in init, so it is returned as it is.
    if (key == CADPA_KEY && _saveCue) return *_saveCue;
    return ZUtil::replacecrnl(it->second);
}

std::string Locale::format(std::string_view pattern, const std::vector<std::string>& param) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces must be tested before placeholders: "{{0}}" comes out as "{0}" and takes
        // no parameter.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = pattern.substr(i + 1, close - i - 1);
                size_t digits = 0;
                while (digits < inner.size() && std::isdigit(static_cast<unsigned char>(inner[digits]))) ++digits;
                // Only the leading digits count. "{0:N0}" inserts parameter 0 unchanged and drops
                // the rest up to the closing brace.
                if (digits > 0) {
                    size_t n = std::stoul(std::string(inner.substr(0, digits)));
                    if (n < param.size()) {
                        out += param[n];
                        // Lands on the closing brace, which the loop's own increment then passes.
                        i = close;
                        continue;
                    }
                }
            }
        }
        // Also reached by a brace that opened no usable placeholder. With two parameters "{5}" is
        // copied character by character and stays "{5}".
        out += c;
    }
    return out;
}

std::optional<std::string> Locale::tryFormat(std::string_view pattern, const std::vector<std::string>& param) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        // A placeholder's own closing brace never gets here, because the index jumps over it
        // below, so this one stands alone.
        if (c == '}') return std::nullopt;
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view inner = pattern.substr(i + 1, close - i - 1);
        size_t digits = 0;
        while (digits < inner.size() && std::isdigit(static_cast<unsigned char>(inner[digits]))) ++digits;
        // The limit of nine digits keeps the number within what stoul can return, even where
        // unsigned long has 32 bits.
        if (digits == 0 || digits > 9) return std::nullopt;
        // After the number only blanks, then an alignment or a format of the value, may follow.
        size_t rest = inner.find_first_not_of(' ', digits);
        // "{0 ,5}" and "{0:N0}" pass while "{0x}" is refused. The alignment or format is only
        // checked, not applied, so the parameter goes in as given.
        if (rest != std::string_view::npos && inner[rest] != ',' && inner[rest] != ':') return std::nullopt;
        size_t n = std::stoul(std::string(inner.substr(0, digits)));
        if (n >= param.size()) return std::nullopt;
        out += param[n];
        i = close;
    }
    return out;
}

std::string Locale::getValue(std::string_view key, const std::vector<std::string>& param) {
    return format(get(key), param);
}

void Locale::changeLanguage(Language language) {
    // Choosing the language already in use stores nothing and shows no confirmation.
    if (language == getCurLocaleLang()) return;
    CSave::SetString("device_lang", engine::enumName(language));
    CSave::save();
    // The sentence comes from the current language's table, with the chosen language's name as
    // {0}.
    std::string text = getValue("OPTION.LANGUAGE_CHANGE_DESC_CONFIRM", {GetLanguageLocale(language)});
    if (showConfirm) showConfirm(text);
}

namespace {
// Gives each language its own cache entries, for example "locale_checksum_ChineseSimplified".
std::string langName() { return engine::enumName(Locale::getCurLocaleLang()); }
}  // namespace

int64_t Locale::getLocaleChecksum() { return CSave::GetLong(LOCALE_CHECKSUM + langName(), 0); }
void Locale::setLocaleChecksum(int64_t checksum) { CSave::SetLong(LOCALE_CHECKSUM + langName(), checksum); }
std::string Locale::getLocaleText() { return CSave::GetString(LOCALE_TEXT + langName(), ""); }
void Locale::setLocaleText(const std::string& text) { CSave::SetString(LOCALE_TEXT + langName(), text); }

void Locale::installNumberTexts() {
    BBNumber::localeNumHook = [](const std::string& s) { return ZUtil::getLocaleNum(s); };
    // The text is looked up at each call, so a table loaded after this hook is set still takes
    // effect.
    BBNumber::percentHook = [](const std::string& s) { return getValue("COMMON.PERCENT", {s}); };
}

std::string Locale::getCurLocaleLangStr() { return lower(engine::enumName(getCurLocaleLang())); }

bool Locale::hasOwnVersion(Language language) {
    switch (language) {
        case Language::French:
        case Language::German:
        case Language::Indonesian:
        case Language::Italian:
        case Language::Japanese:
        case Language::Portuguese:
        case Language::Russian:
        case Language::Spanish:
        case Language::Thai:
        case Language::Vietnamese:
        case Language::ChineseSimplified:
        case Language::ChineseTraditional:
            return true;
        // A language added to the enumeration lands here until it is listed above.
        default:
            return false;
    }
}

std::string Locale::GetLanguageLocale(Language language) {
    // French is looked up as "LANGUAGE.FRENCH", and that key itself is shown if it has no text.
    return get("LANGUAGE." + upper(engine::enumName(language)));
}

}  // namespace foundation
