/*
 * Runs a look's stored steps by its number, and builds looks from layout settings.
 */
#include "engine/layout/Looks.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Looks::active(int id) {
    if (id < 0 || id >= count()) {
        Log::e("[Looks] {}: no look {}; there are {}", gameObject().path(), id, count());
        return;
    }
    // Set first, so a step that asks currentId() gets the new look.
    _current = id;
    for (auto& step : _looks[static_cast<size_t>(id)]) step();
}

void Looks::addSettings(std::vector<Setting> settings) {
    std::vector<Step> steps;
    steps.reserve(settings.size());
    for (auto& s : settings)
        if (s.step) steps.push_back(std::move(s.step));
    // Added even with no steps left, so later looks keep their numbers.
    addLook(std::move(steps));
}

}  // namespace engine
