/*
 * Works out which runes a rune box by condition offers and which of them are still locked for the
 * player. The row's comma lists are cut into pieces and matched against the rune table, and the
 * result is kept in the row. The lock is worked out afresh at each call from the player's best
 * abyss floor, so it can open while the kept list stays the same.
 */
#include <algorithm>
#include <cctype>

#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/rewards/data/PickItemTables.h"

namespace features {

namespace {
/// The pieces of a comma list, each trimmed; empty pieces are kept unless asked otherwise.
std::vector<std::string> pieces(const std::string& text, bool dropEmpty) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t at = 0;
    // `<=` lets a trailing comma yield a last empty piece: "a," gives "a" and "", the second from
    // at = 2, the text's size.
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        std::string p = text.substr(at, end - at);
        // std::isspace needs an unsigned char value; a negative char from UTF-8 text would be
        // undefined behaviour.
        auto space = [](unsigned char c) { return std::isspace(c) != 0; };
        while (!p.empty() && space(static_cast<unsigned char>(p.front()))) p.erase(p.begin());
        while (!p.empty() && space(static_cast<unsigned char>(p.back()))) p.pop_back();
        if (!p.empty() || !dropEmpty) out.push_back(p);
        at = end + 1;
    }
    return out;
}
bool listed(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

PickRuneConditionObjective PickRuneConditionModel::objectiveType() const {
    if (objective.empty()) return PickRuneConditionObjective::NONE;
    return engine::enumTryParse<PickRuneConditionObjective>(objective).value_or(PickRuneConditionObjective::NONE);
}

void PickRuneConditionModel::InitRuneModelList() {
    std::vector<Ref<RuneModel>> list;
    if (rune_id >= 1) {
        // An unknown id leaves the list empty, and that empty list is kept too.
        if (auto row = AbyssDungeonDataSet::GetRuneModel(rune_id)) list.push_back(row);
    } else {
        auto effects = pieces(effect, false), qualities = pieces(quality, false);
        for (auto& row : AbyssDungeonDataSet::GetRuneModelList()) {
            // An empty filter text accepts every rune. The check on the row's own effect matters
            // because the filter may hold an empty piece, which would otherwise match runes
            // without an effect.
            bool effectOk = effects.empty() || (!row->effect.empty() && listed(effects, row->effect));
            bool qualityOk = qualities.empty() || (!row->quality.empty() && listed(qualities, row->quality));
            if (effectOk && qualityOk) list.push_back(row);
        }
    }
    _runeModelList = std::move(list);
}

const std::vector<Ref<RuneModel>>& PickRuneConditionModel::GetRuneModelList() {
    if (!_runeModelList) InitRuneModelList();
    return *_runeModelList;
}

std::vector<std::string> PickRuneConditionModel::GetObjectiveRuneEffectTokens() const {
    return pieces(objective_rune, true);
}

bool PickRuneConditionModel::IsPickLockedByPlayerAbyssLevelCapForRune(const RuneModel* rune,
                                                                      const std::vector<std::string>* tokens) const {
    if (objectiveType() != PickRuneConditionObjective::PlayerAbyssLevelCap || objective_value < 1) return false;
    // Reaching the cap is enough: with a cap of 50, floor 49 is locked and floor 50 is open.
    if (AbyssDungeonDataSet::GetPlayerAbyssHistoricalBestFloor() >= objective_value) return false;
    // Declared outside the `if` so that `tokens` still points at a living list below.
    std::vector<std::string> own;
    if (!tokens) {
        own = GetObjectiveRuneEffectTokens();
        tokens = &own;
    }
    // With no effects named the lock covers the whole box, even for a null rune; otherwise it
    // covers only runes of a named effect.
    if (tokens->empty()) return true;
    return rune && !rune->effect.empty() && listed(*tokens, rune->effect);
}

int PickRuneConditionModel::GetLockDisplayAbyssFloor() const {
    return objectiveType() == PickRuneConditionObjective::PlayerAbyssLevelCap ? std::max(0, objective_value) : 0;
}

}  // namespace features
