/*
 * Turns the server's JSON into the mark records, collection cards and claim replies. Each override
 * first lets the base class fill the plain fields, then handles what needs more care: nested
 * objects, lists, flags of mixed type and numbers sent as text. Absent parts end as null, as a
 * default object or as zero, and the code that merges replies depends on telling these apart.
 */
#include "features/contents/islands/concentrate/ConcentrateHeroData.h"

#include "features/contents/islands/data/IslandsBeans.h"

namespace features {

void IslandsConcentrateUnlockSnapshot::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Cleared first, so that an absent or null value reads as false even when the object is filled
    // a second time.
    can_open_next = false;
    if (!json.isObject() || !json.contains("can_open_next")) return;
    auto v = json["can_open_next"];
    // The flag may come as a boolean or as a number, where anything but 0 means true.
    if (v.isBool())
        can_open_next = v.asBool();
    else if (!v.isNull())
        can_open_next = Bean::GetJsonInt(json, "can_open_next", 0) != 0;
}

void IslandsConcentrateHeroData::setdata(const engine::Json& json) {
    Bean::setdata(json);
    auto snapshot = islands_json::object(json, "unlock_snapshot");
    // The snapshot object always exists after this, so the flag is what tells a real one from a
    // default filled with zeros.
    has_unlock_snapshot = snapshot.isObject();
    unlock_snapshot = has_unlock_snapshot ? Bean::makeBean<IslandsConcentrateUnlockSnapshot>(snapshot)
                                          : engine::makeRef<IslandsConcentrateUnlockSnapshot>();
    star_progress = islands_json::beans<IslandsConcentrateStarProgress>(islands_json::array(json, "star_progress"));
}

// A star the record does not list counts as level 0, the same as one never raised.
int IslandsConcentrateHeroData::GetStarLevel(int starId) const {
    for (auto& star : star_progress)
        if (star && star->star_id == starId) return star->level;
    return 0;
}

void IslandsConcentrateCollectCard::setdata(const engine::Json& json) {
    Bean::setdata(json);
    hero_id = Bean::GetJsonInt(json, "hero_id", 0);
    concentrate_type_id = Bean::GetJsonInt(json, "concentrate_type_id", 0);
    max_level = Bean::GetJsonInt(json, "max_level", 0);
    level = Bean::GetJsonInt(json, "level", 0);
    available_level = Bean::GetJsonInt(json, "available_level", 0);
    // The bonus is read as text and parsed by BBNumber; missing or empty text gives zero.
    auto bonus = Bean::GetJsonText(json, "hero_atk_bonus");
    hero_atk_bonus = bonus && !bonus->empty() ? BBNumber(*bonus) : BBNumber::Zero;
}

void IslandsConcentrateCollectClaimResult::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Leaves null for an absent part, which ApplyConcentrateCollectClaim takes as no change.
    auto opt = [&]<class T>(const char* key, Ref<T>& out) {
        auto o = islands_json::object(json, key);
        out = o.isObject() ? Bean::makeBean<T>(o) : nullptr;
    };
    opt("player_islands_concentrate_collect", progress);
    opt("collect_card", collectCard);
    opt(PlayerIslandsConcentrateCollectAtk::KEY, collectAtk);
    // Only the presence of these two parts is noted; their contents are not kept here.
    hasHeroList = json.isObject() && json["hero"].isArray();
    hasPlayerCaptain = json.isObject() && json["player_captain"].isObject();
}

}  // namespace features
