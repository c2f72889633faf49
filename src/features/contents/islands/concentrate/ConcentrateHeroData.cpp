#include "features/contents/islands/concentrate/ConcentrateHeroData.h"

#include "features/contents/islands/data/IslandsBeans.h"

namespace features {

void IslandsConcentrateUnlockSnapshot::setdata(const engine::Json& json) {
    Bean::setdata(json);
    can_open_next = false;
    if (!json.isObject() || !json.contains("can_open_next")) return;
    auto v = json["can_open_next"];
    if (v.isBool())
        can_open_next = v.asBool();
    else if (!v.isNull())
        can_open_next = Bean::GetJsonInt(json, "can_open_next", 0) != 0;
}

void IslandsConcentrateHeroData::setdata(const engine::Json& json) {
    Bean::setdata(json);
    auto snapshot = islands_json::object(json, "unlock_snapshot");
    has_unlock_snapshot = snapshot.isObject();
    unlock_snapshot = has_unlock_snapshot ? Bean::makeBean<IslandsConcentrateUnlockSnapshot>(snapshot)
                                          : engine::makeRef<IslandsConcentrateUnlockSnapshot>();
    star_progress = islands_json::beans<IslandsConcentrateStarProgress>(islands_json::array(json, "star_progress"));
}

int IslandsConcentrateHeroData::GetStarLevel(int starId) const {
    for (auto& star : star_progress)
        if (star && star->star_id == starId) return star->level;
    return 0;
}

}  // namespace features
