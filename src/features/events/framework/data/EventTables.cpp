/*
 * Loads event rows and player event state from JSON and answers small lookups on them. Each
 * setdata runs Bean::setdata first, then reads by hand the members left out of BEAN_FIELDS: enums,
 * reward kinds, id lists and big numbers. The event_read helpers do that reading and turn missing
 * keys into None, zero or an empty list. Unreadable entries in a text list are logged and skipped,
 * so one bad entry doesn't reject the row. The other methods only read the loaded members, so they
 * give default answers until setdata has run.
 */
#include "features/events/framework/data/EventTables.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/events/framework/data/BingoLines.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using battle_parse::tryFloat;
using battle_parse::tryInt;
using battle_parse::words;
using engine::Json;
using foundation::Bean;
using foundation::Log;
using foundation::ZUtil;

namespace event_read {

RewardTarget target(const Json& json, std::string_view key) {
    auto name = Bean::GetJsonText(json, key);
    if (!name || name->empty()) return RewardTarget::None;
    return foundation::ResultItem::parseTarget(*name);
}

// Order and duplicates are kept. A bad piece is dropped and later ones move up: "12 x 7" gives 12,
// 7 and a warning. Array items go through asInt without that check or warning.
std::vector<int> ids(const Json& json, std::string_view key) {
    std::vector<int> out;
    if (!json.isObject() || !json.contains(key)) return out;
    Json value = json[key];
    if (value.isArray()) {
        for (Json item : value.elements()) out.push_back(item.asInt());
        return out;
    }
    auto text = value.asNullableText();
    if (!text) return out;
    for (auto& piece : words(*text)) {
        if (auto n = tryInt(piece))
            out.push_back(*n);
        else
            Log::w("[EventTables] not a number in the list of", std::string(key), ":", piece);
    }
    return out;
}

BBNumber big(const Json& json, std::string_view key) {
    return foundation::Bean::GetJsonBigNumber(json, key, BBNumber::Zero);
}

// An empty name returns early, so a row without an objective doesn't reach the enum lookup and its
// warning.
MissionObjective objective(const Json& json) {
    auto name = Bean::GetJsonText(json, "objective");
    if (!name || name->empty()) return MissionObjective::NONE;
    return ZUtil::stringToEnum<MissionObjective>(std::optional<std::string_view>(*name), MissionObjective::NONE);
}

}  // namespace event_read

namespace {

// E is deduced from the fallback, so passing a type's NONE also selects which enum is read.
template <class E>
E enumAt(const Json& json, std::string_view key, E fallback) {
    return foundation::looseEnum(json, key, fallback);
}

bool holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

void EventAchieveReward::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = event_read::target(json, "reward_type");
}

// Bean::setdata has to run first because the warning below prints id.
void EventSeasonalModel::setdata(const Json& json) {
    Bean::setdata(json);
    miniGameType = enumAt(json, "mini_game_type", MiniGameType::NONE);
    // Cleared first so that a shorter list loaded into the same object leaves no heroes from the
    // previous load.
    target_hero_id = {};
    auto heroes = event_read::ids(json, "target_hero_id");
    if (heroes.size() > target_hero_id.size())
        Log::w("[EventSeasonalModel] seasonal event", id, "names", heroes.size(), "target heroes; the first",
               target_hero_id.size(), "count");
    // Stops at the shorter of the two: two ids fill places 0 and 1 and leave the rest 0, while a
    // fifth id is ignored.
    for (size_t i = 0; i < heroes.size() && i < target_hero_id.size(); ++i) target_hero_id[i] = heroes[i];
    shopProductId = event_read::ids(json, "shop_product_id");
}

bool EventSeasonalModel::isTargetShopInApp(int productId) const { return holds(shopProductId, productId); }

// The raw texts stay in skin_reward and tag_reward; the parsed lists keep their order, which
// matters because getFirstSkinId and getFirstTagId return the front entry.
void EventSeasonalAllRewardModel::setdata(const Json& json) {
    Bean::setdata(json);
    skinRewardList = event_read::ids(json, "skin_reward");
    tagRewardList = event_read::ids(json, "tag_reward");
}

int EventScoreModel::GetValue(int idx) const {
    switch (idx) {
        case 0:
            return token_score;
        case 1:
            return minigame_score;
        case 2:
            return repeat_mission_score;
        case 3:
            return daily_mission_score;
        default:
            return 0;
    }
}

void EventDungeonModel::setdata(const Json& json) {
    Bean::setdata(json);
    miniGameType = enumAt(json, "mini_game_type", MiniGameType::NONE);
    shopProductId = event_read::ids(json, "shop_product_id");
}

bool EventDungeonModel::isTargetShopInApp(int productId) const { return holds(shopProductId, productId); }

// Boss stats and both reward amounts are BBNumber members, so they are read here rather than
// through BEAN_FIELDS; a missing one becomes zero.
void EventDungeonFloorModel::setdata(const Json& json) {
    Bean::setdata(json);
    bossAtk = event_read::big(json, "boss_atk");
    bossHp = event_read::big(json, "boss_hp");
    bossDef = event_read::big(json, "boss_def");
    bossPen = event_read::big(json, "boss_pen");
    bonusHeroList = event_read::ids(json, "bonus_hero_id");
    rewardType = event_read::target(json, "reward_type");
    rewardAmount = event_read::big(json, "reward_amount");
    firstRewardType = event_read::target(json, "first_reward_type");
    firstRewardAmount = event_read::big(json, "first_reward_amount");
}

// Both members read here are replaced even when their key is missing: floor becomes empty and
// battle_id 0, so nothing from an earlier reply lingers.
void PlayerEventDungeon::setdata(const Json& json) {
    Bean::setdata(json);
    floor = event_read::ids(json, "floor");
    // The battle id travels as text; anything that is not a number is no battle.
    battle_id = 0;
    if (auto text = Bean::GetJsonText(json, "battle_id"))
        if (auto n = tryInt(*text)) battle_id = *n;
}

// The list needs no order: 2, 5, 3 gives 5. An empty list and a list holding only 1 both give 1,
// so use hasFloor to tell whether floor 1 was cleared.
int PlayerEventDungeon::getCurrentFloor() const {
    int best = 1;
    for (int f : floor) best = std::max(best, f);
    return best;
}

// Exact membership, not a comparison with the highest floor: with 1 and 3 cleared, floor 2 is
// false. isCanBattle and isCanSweep both rest on this.
bool PlayerEventDungeon::hasFloor(int f) const { return holds(floor, f); }

void EventSeasonalShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    objective = event_read::objective(json);
    rewardType = event_read::target(json, "reward_type");
    rewardAmount = event_read::big(json, "reward_amount");
}

void EventDungeonShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    objective = event_read::objective(json);
    rewardType = event_read::target(json, "reward_type");
    rewardAmount = event_read::big(json, "reward_amount");
    costType = event_read::target(json, "cost_type");
}

// reward_amount is a plain int listed in BEAN_FIELDS here, unlike the big rewardAmount of the
// other two shops.
void EventShortShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    objective = event_read::objective(json);
    reward_type = event_read::target(json, "reward_type");
    cost_type = event_read::target(json, "cost_type");
}

template <class BuffTypeT>
void EventBuffModel<BuffTypeT>::setdata(const Json& json) {
    Bean::setdata(json);
    buffType = enumAt(json, "buff_type", BuffType::NONE);
    // Zeroed first, so grades without a number read 0 even when the object is loaded again.
    value = {};
    auto text = Bean::GetJsonText(json, "value").value_or("");
    auto pieces = words(text);
    // Entry 0 is grade (or awakening) 0 and stays 0; the numbers fill 1 to 5.
    if (pieces.size() > value.size() - 1)
        Log::w("[EventBuffModel] buff", id, "has", pieces.size(), "values; the first", value.size() - 1, "count");
    // Position decides the grade, so a bad piece keeps its place, unlike in ids: "0.1 x 0.3" sets
    // entries 1 and 3 and leaves 2 at 0. The bound i + 1 < 6 admits five pieces.
    for (size_t i = 0; i < pieces.size() && i + 1 < value.size(); ++i) {
        if (auto v = tryFloat(pieces[i]))
            value[i + 1] = *v;
        else
            Log::w("[EventBuffModel] buff", id, "has a value that is not a number:", pieces[i]);
    }
}

// The template's setdata is defined in this source file, so each buff enum needs an explicit
// instantiation here for other files to link against it.
template struct EventBuffModel<EventSeasonalBuffType>;
template struct EventBuffModel<EventDungeonBuffType>;

void EventBoostModel::setdata(const Json& json) {
    Bean::setdata(json);
    boostType = enumAt(json, "boost_type", BoostType::NONE);
}

void EventHotTimeRewardModel::setdata(const Json& json) {
    Bean::setdata(json);
    reward_type = event_read::target(json, "reward_type");
    reward_amount = event_read::big(json, "reward_amount");
}

void EventMiniGameSlotRow::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = event_read::target(json, "reward_type");
}

void EventMiniGameRewardRow::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = event_read::target(json, "reward_type");
}

// Same key as the other events, but read into a different enum: 1 means Mining here and
// StarMachine there.
void EventShortModel::setdata(const Json& json) {
    Bean::setdata(json);
    shortMiniGameType = enumAt(json, "mini_game_type", ShortMiniGameType::NONE);
    shopProductId = event_read::ids(json, "shop_product_id");
}

bool EventShortModel::isTargetShopInApp(int productId) const { return holds(shopProductId, productId); }

// The derived reward rows don't override this; they list their own fields and rely on it for
// reward_type.
void EventShortRewardRow::setdata(const Json& json) {
    Bean::setdata(json);
    reward_type = event_read::target(json, "reward_type");
}

void PlayerEventShort::setdata(const Json& json) {
    Bean::setdata(json);
    obj_opened = event_read::ids(json, "obj_opened");
}

// Indexes count from 1, as in traded, whereas GetValue counts from 0.
bool PlayerEventShort::gotReward(int idx) const {
    switch (idx) {
        case 1:
            return got_reward_1;
        case 2:
            return got_reward_2;
        case 3:
            return got_reward_3;
        case 4:
            return got_reward_4;
        default:
            return false;
    }
}

bool PlayerEventShortTrading::traded(int idx) const {
    switch (idx) {
        case 1:
            return reward_1;
        case 2:
            return reward_2;
        case 3:
            return reward_3;
        default:
            return false;
    }
}

// Counts the flags set to true in the result; the cast narrows the signed difference type that
// std::count returns.
int BingoBoard::completedLines(const std::vector<int>& opened) {
    auto done = completedBingoLines<Size, false>(opened, 1);
    return static_cast<int>(std::count(done.begin(), done.end(), true));
}

}  // namespace features
