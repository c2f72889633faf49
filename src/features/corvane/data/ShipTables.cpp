/*
 * Fills the ship rows and the player's fleet from JSON and answers questions about them. The
 * listed fields go through Bean::setdata first; the overrides then convert what it does not cover,
 * a text enum and a blank-separated id list. The fleet's effect total is summed on load and kept
 * up by addCorvane.
 */
#include "features/corvane/data/ShipTables.h"

#include <charconv>

#include "features/corvane/data/CorvaneDataSet.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::TimeControl;

void CorvaneModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("acquire_type"))
        acquireType = foundation::ZUtil::stringToEnum(json["acquire_type"].asNullableText(), AcquireType::NONE);
}

bool CorvaneModel::isActive() const { return is_active && TimeControl::nowIsAfter(active_time); }

void PlayerCorvane::setdata(const engine::Json& json) {
    Bean::setdata(json);
    have_corvane_id.clear();
    std::string text =
        json.contains("have_corvane_list") ? json["have_corvane_list"].asNullableText().value_or("") : "";
    // With "3 7" the first piece spans 0 to 1 and gives 3, start moves to 2, the second piece
    // gives 7, and start 4 ends the loop.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        int id = 0;
        // An empty piece (two blanks in a row) or one that is no number names no ship: it is left out, and the
        // rest of the fleet is still read.
        auto [p, ec] = std::from_chars(text.data() + start, text.data() + end, id);
        if (end > start && ec == std::errc() && p == text.data() + end) have_corvane_id.push_back(id);
        start = end + 1;
    }
    TotalEffectValue = CorvaneDataSet::SumOwnedEffect(have_corvane_id);
}

// Finished means research is under way and less than 1 is left of its time; with id 0 the time is
// not looked at.
bool PlayerCorvane::IsLaboratoryLevelingFinish() const {
    return laboratory_id != 0 && TimeControl::getRemainTime(laboratory_level_up_at) < 1;
}

bool PlayerCorvane::IsTrainingLevelingFinish() const {
    return training_id != 0 && TimeControl::getRemainTime(training_level_up_at) < 1;
}

bool PlayerCorvane::IsHaveCorvane(int id) const {
    for (int owned : have_corvane_id)
        if (owned == id) return true;
    return false;
}

void PlayerCorvane::addCorvane(int id) {
    have_corvane_id.push_back(id);
    if (auto row = CorvaneDataSet::getCorvaneModel(id)) TotalEffectValue += row->stat_value;
}

}  // namespace features
