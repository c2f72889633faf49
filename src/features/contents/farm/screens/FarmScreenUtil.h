#pragma once
#include <cctype>
#include <string>

namespace features {

/// What several farm screens do alike.
class FarmScreenUtil {
public:
    /// The text with its first "{0}" replaced by the value.
    static std::string FillFirst(std::string text, const std::string& value) {
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
        return text;
    }
    /// The text in capitals.
    static std::string Upper(std::string text) {
        for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

}  // namespace features
