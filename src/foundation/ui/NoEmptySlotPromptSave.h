#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Enum.h"

/// The confirmations a player may silence for the rest of the game day.
ENUM(PopupCommonTodayNoPromptKind, int, None = 0, AbyssEmptySlot = 1, GachaRecruitConfirm = 2, AlchemyRefresh = 3,
     IslandsRecoverAll = 4)

/// Remembers, per account and on the device, the server time at which the player silenced a confirmation; while that
/// time falls on the current game day the feature goes on as if the player had confirmed.
class NoEmptySlotPromptSave {
public:
    static bool ShouldSkipPrompt(PopupCommonTodayNoPromptKind kind);
    static void SaveTodayNoPrompt(PopupCommonTodayNoPromptKind kind);
    static void ClearTodayNoPrompt(PopupCommonTodayNoPromptKind kind);
    static std::optional<std::string> GetKey(PopupCommonTodayNoPromptKind kind);
    /// The loaded player's id in decimal, or empty before a player is loaded.
    static std::string AccountId();

    /// Gives the loaded player's id (0 for none); the player feature sets it when it installs.
    static inline std::function<int()> accountIdSource;
};

/// Remembers, per account and on the device, which paged guides the player has closed once.
class CommonGuideSeenSave {
public:
    static constexpr const char* BaseKey = "CSave_COMMON_GUIDE_SEEN_";
    /// True for an empty type, so that no guide opens for it.
    static bool HasSeen(const std::string& guideType);
    static void MarkSeen(const std::string& guideType);
    static std::string AccountId() { return NoEmptySlotPromptSave::AccountId(); }
};
