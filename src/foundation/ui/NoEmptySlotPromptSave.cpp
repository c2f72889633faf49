/*
 * Keeps small marks per account through CSave: the server time at which a prompt was silenced, and
 * a flag for each guide seen. Both classes file them under the id from AccountId, and every change
 * is followed at once by CSave::save.
 */
#include "foundation/ui/NoEmptySlotPromptSave.h"

#include "foundation/core/CSave.h"
#include "foundation/core/TimeControl.h"

using foundation::CSave;
using foundation::TimeControl;

// These strings are the stored keys: changing one forgets what was saved under it. A kind without
// a key makes saving and clearing do nothing, and its prompt is shown.
std::optional<std::string> NoEmptySlotPromptSave::GetKey(PopupCommonTodayNoPromptKind kind) {
    switch (kind) {
        case PopupCommonTodayNoPromptKind::AbyssEmptySlot:
            return "CSave_ABYSS_NO_EMPTY_SLOT_PROMPT_DAY";
        case PopupCommonTodayNoPromptKind::GachaRecruitConfirm:
            return "CSave_GACHA_RECRUIT_CONFIRM_PROMPT_DAY";
        case PopupCommonTodayNoPromptKind::AlchemyRefresh:
            return "CSave_ALCHEMY_REFRESH_PROMPT_DAY";
        case PopupCommonTodayNoPromptKind::IslandsRecoverAll:
            return "CSave_ISLANDS_RECOVER_PROMPT_DAY";
        default:
            return std::nullopt;
    }
}

std::string NoEmptySlotPromptSave::AccountId() {
    // An unset source counts as id 0, which gives the empty account id.
    int id = accountIdSource ? accountIdSource() : 0;
    return id > 0 ? std::to_string(id) : std::string();
}

bool NoEmptySlotPromptSave::ShouldSkipPrompt(PopupCommonTodayNoPromptKind kind) {
    auto key = GetKey(kind);
    if (!key) return false;
    int64_t saved = CSave::GetLongByAccount(*key, AccountId(), 0);
    // Zero is the answer when nothing was saved, so it must not reach the day comparison.
    return saved > 0 && TimeControl::isSameDayByGame(saved, TimeControl::getCurrentServerTime());
}

void NoEmptySlotPromptSave::SaveTodayNoPrompt(PopupCommonTodayNoPromptKind kind) {
    auto key = GetKey(kind);
    if (!key) return;
    CSave::SetLongByAccount(*key, AccountId(), TimeControl::getCurrentServerTime());
    CSave::save();
}

void NoEmptySlotPromptSave::ClearTodayNoPrompt(PopupCommonTodayNoPromptKind kind) {
    auto key = GetKey(kind);
    if (!key) return;
    CSave::DelDataByAccount(*key, AccountId());
    CSave::save();
}

bool CommonGuideSeenSave::HasSeen(const std::string& guideType) {
    if (guideType.empty()) return true;
    return CSave::GetBoolByAccount(BaseKey + guideType, AccountId(), false);
}

void CommonGuideSeenSave::MarkSeen(const std::string& guideType) {
    if (guideType.empty()) return;
    CSave::SetBoolByAccount(BaseKey + guideType, AccountId(), true);
    CSave::save();
}
