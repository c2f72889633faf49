/*
 * Fills ranking rows from JSON where the plain bean reading is not enough, and derives key lists
 * from the rows' own field tables. The general player row lets `Bean` read the listed fields and
 * then adds the captain look, the wasteland row builds on that, and the level tower row bypasses
 * both.
 */
#include "features/social/ranking/data/RankingItems.h"

#include <algorithm>

#include "features/captain/data/PlayerCaptain.h"

namespace features {

namespace {
// Only the extras are checked for repeats, against everything gathered so far: for a player row,
// extras "rank" and "stage" add just "stage" after the seven shared keys.
std::vector<std::string> keysOf(const std::vector<foundation::BeanField>& fields,
                                const std::vector<std::string>& extra) {
    std::vector<std::string> keys;
    for (const auto& f : fields) keys.push_back(f.name);
    for (const auto& k : extra)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    return keys;
}

engine::Ref<CaptainView> captainViewOf(const engine::Json& json) {
    engine::Json view = json["captain_view"];
    if (!view.isObject()) return nullptr;
    return foundation::Bean::makeBean<CaptainView>(view);
}
}  // namespace

std::vector<std::string> RankingItem::getInitBeanData(const std::vector<std::string>& extra) {
    return keysOf(RankingItem().RankingItem::beanFields(), extra);
}

// `captainView` is not a listed bean field, so it is set separately, and refilling a row without a
// look clears the old one.
void RankingItem::setdata(const engine::Json& json) {
    Bean::setdata(json);
    captainView = captainViewOf(json);
}

void RankingItemWasteland::setdata(const engine::Json& json) {
    RankingItem::setdata(json);
    auto damage = GetJsonText(json, "week_damage");
    weekDamage = damage ? BBNumber(*damage) : BBNumber();
}

// Nothing here goes through the bean field table, so a field added to the declaration must also be
// read here. A value that is not an object leaves the row as it was.
void RankingItemLevelTower::setdata(const engine::Json& json) {
    if (!json.isObject()) return;
    player_id = GetJsonInt(json, "player_id", 0);
    rank = GetJsonInt(json, "rank", 0);
    level = GetJsonInt(json, "level", 0);
    tag = GetJsonInt(json, "tag", 0);
    // Texts as every ranking row reads them: a name sent as a number is that number's text.
    name = GetJsonText(json, "name");
    guild_name = GetJsonText(json, "guild_name");
    player_frame = GetJsonText(json, "player_frame");
    captainView = captainViewOf(json);
    score = GetJsonLong(json, "score", 0);
    time_score = GetJsonLong(json, "time_score", 0);
    max_floor_cleared_at = GetJsonLong(json, "max_floor_cleared_at", 0);
    max_cleared_floor = GetJsonInt(json, "max_cleared_floor", 0);
    max_floor_clear_ms = GetJsonInt(json, "max_floor_clear_ms", 0);
}

std::vector<std::string> RankingItemGuild::getInitBeanData(const std::vector<std::string>& extra) {
    return keysOf(RankingItemGuild().RankingItemGuild::beanFields(), extra);
}

}  // namespace features
