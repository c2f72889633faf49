#pragma once
#include <cctype>
#include <string>

namespace features {

/// What several farm screens do alike.
class FarmScreenUtil {
public:
    /// The rule line of the seed bag and of the fruit sale, and its words where the texts lack them.
    static constexpr const char* InventoryRuleKey = "Farm_Inventory_Rule";
    static constexpr const char* InventoryRuleDefault = "每种种子/果实都有10个品阶，品阶不同边框不同";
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
