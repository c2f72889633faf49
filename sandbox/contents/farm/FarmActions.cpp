// The farm's actions: the own farm's lands and growth, the warehouse and the market, seeds and the seed atlas, the
// shop's weekly turn, dress-up, visits and steals on friends' farms, seed gifts, and the boss with its tickets.
#include <algorithm>
#include <map>
#include <string>

#include "contents/farm/FarmRules.h"
#include "corvane/CorvaneRules.h"
#include "others/PlayerNames.h"

namespace sandbox {

namespace {

int64_t playerIdOf(Call& call) { return intAt(call.state("player"), "id"); }

const json::object& farmSet(Call& call) { return call.table("farm").at("farm_model_set").as_object(); }

// Linear search that returns the first row whose field equals id, or nullptr when none does. The
// pointer leads into the given array, so it is good only while that array is neither changed nor
// moved.
const json::object* rowById(const json::array& rows, std::string_view key, int64_t id) {
    for (auto& r : rows)
        if (intAt(r.as_object(), key) == id) return &r.as_object();
    return nullptr;
}

// The whole id is compared, stage digits included, so one crop of one quality has a separate row
// for each of its stages.
const json::object* seedRow(Call& call, int64_t id) { return rowById(farmSet(call).at("seed").as_array(), "id", id); }

// A seed id packs three numbers: kind times 10000, quality times 100, and stage. Id 30201 splits
// into kind 3, quality 2 and stage 1. Dividing an id by 100 therefore gives kind and quality
// together, here 302, which the atlas code uses as the name of a crop line.
int kindOf(int64_t seedId) { return static_cast<int>(seedId / 10000); }
int qualityOf(int64_t seedId) { return static_cast<int>(seedId / 100 % 100); }
int stageOf(int64_t seedId) { return static_cast<int>(seedId % 100); }

json::object& farmRecord(Call& call) { return objectAt(farmState(call), "farm"); }

// Day number whose boundary lies six hours after the clock's own: the time one day and six hours
// gives 1, one second earlier still gives 0. The daily counters and the ticket refresh both count
// by this day, so they turn over at the same moment.
int64_t dayOf(int64_t t) { return (t - 6 * 3600) / ServerClock::kDay; }

/// The indexes of a "land_index" or "slot_index" field: a JSON array of whole numbers.
std::vector<int64_t> indexList(Call& call, std::string_view name) {
    // Order and duplicates of the request are kept, so an action may meet the same index twice and
    // has to cope with the state its own first pass left behind.
    std::vector<int64_t> out;
    auto text = call.text(name);
    json::error_code ec;
    // Parsing with an error code turns malformed text into a refusal instead of an exception. Text
    // that is valid JSON but no array is refused the same way.
    auto v = json::parse(text, ec);
    if (ec || !v.is_array()) call.refuse(400, "bad_" + std::string(name));
    for (auto& e : v.as_array()) {
        // The type check is strict: 2.0 parses as a floating number and is refused, as is a quoted
        // "2".
        if (!e.is_int64()) call.refuse(400, "bad_" + std::string(name));
        out.push_back(e.as_int64());
    }
    // With the empty list refused here, callers may count on at least one index, as when they read
    // the first result of a single-index request.
    if (out.empty()) call.refuse(400, "bad_" + std::string(name));
    return out;
}

// ----- growth -----

int seedGrowSeconds(int64_t seedId) {
    int total = 0;
    // Sums all three stages for the quality alone. The stage digits of the id are not looked at,
    // so any stage of a crop gives the same total.
    for (int s = 1; s <= 3; ++s) total += farmStageSeconds(qualityOf(seedId), s);
    return total;
}

/// Moves a planted land to the stage its time has reached and fills the derived fields.
void grow(json::object& land, int64_t now) {
    // A land without a seed, or one marked harvested, is just labelled empty. The remaining fields
    // stay as they were, so readers must go by the status or the seed id before trusting them.
    int64_t seed = intAt(land, "seed_id");
    if (seed < 1 || intAt(land, "harvested") != 0) {
        land["status"] = "empty";
        return;
    }
    int q = qualityOf(seed);
    // Watering and fertilizing are kept as two sums of saved seconds. Everything below is worked
    // out anew from these sums and the planting time, not from the last stage seen, so grow may be
    // called as often as wanted with the same result for the same time.
    int64_t reduce = intAt(land, "water_reduce_total") + intAt(land, "fertilize_reduce_total");
    int64_t plantAt = intAt(land, "plant_at");
    // The floor of one second keeps the ripening time after the planting time even when the saved
    // seconds exceed the whole growing time.
    int64_t mature = plantAt + std::max<int64_t>(1, seedGrowSeconds(seed) - reduce);
    // Saved seconds count as time already lived. If the first stage took 100 seconds and 50 were
    // saved, a land planted 60 seconds ago has an elapsed time of 110 and stands in stage 2.
    int64_t elapsed = now - plantAt + reduce;
    int stage = elapsed >= farmStageSeconds(q, 1) + farmStageSeconds(q, 2) ? 3
                : elapsed >= farmStageSeconds(q, 1)                        ? 2
                                                                           : 1;
    if (now >= mature) stage = 3;
    // The stage is written back into the seed id, so the id on a land changes while the crop
    // grows: 30201 becomes 30202 and then 30203. Code that needs the plantable seed must rebuild
    // the id with stage 1, as stealFruit does.
    land["seed_id"] = farmSeedId(kindOf(seed), q, stage);
    land["mature_time"] = mature;
    land["status"] = stage == 3 ? "ripe" : "growing";
    int64_t begin = plantAt + (stage == 1 ? 0 : stage == 2 ? farmStageSeconds(q, 1) : mature - plantAt) - reduce;
    // Saved seconds would pull the start of the first stage before the planting. With 50 seconds
    // saved the sum gives plantAt minus 50, and the maximum lifts it back to plantAt.
    land["stage_begin_at"] = std::max(plantAt, begin);
    land["stage_end_at"] =
        stage == 3 ? mature : plantAt + (stage == 1 ? farmStageSeconds(q, 1) : mature - plantAt) - reduce;
    // Until this time blockReason answers "in_protect", which gives the owner a head start on
    // thieves.
    land["protect_end_time"] = mature + kFarmProtectSeconds;
    int stolen = static_cast<int>(intAt(land, "stolen_fruit_total"));
    // Derived from the full crop and the stolen total, so whoever raises the stolen total must
    // call grow again to bring this up to date. A quality 2 crop has 12 fruits, and one theft of 2
    // leaves 10.
    land["remaining_fruit"] = std::max<int64_t>(0, intAt(land, "pending_fruit_count") - stolen);
}

// The id joins owner and position: land 3 of player 7 becomes 703, which stays unique while a farm
// has fewer than 100 lands. Callers assign the result over a used land, which drops every field of
// the old crop at once.
json::object emptyLand(int64_t owner, int index) {
    return json::object{{"id", owner * 100 + index}, {"player_id", owner}, {"land_index", index}, {"seed_id", 0},
                        {"status", "empty"},         {"harvested", 0}};
}

// Plants one land as of the given time, which may lie in the past: friendFarm uses that to make
// crops that are already old. Such a caller has to run grow again with the present time, because
// the call at the end of this method works with the planting time.
void plantOn(json::object& land, int64_t seed, int64_t now, int64_t growth) {
    // Better seeds bear more: quality 1 gives 10 fruits, quality 3 gives 14.
    auto fruitCount = 8 + 2 * qualityOf(seed);
    // The stage is forced back to 1, whatever stage the given id carries.
    land["seed_id"] = farmSeedId(kindOf(seed), qualityOf(seed), 1);
    land["plant_at"] = now;
    land["growth_id"] = growth;
    // The limits on tending and stealing apply to one crop, so these counters start again with
    // each planting. The two reduction sums must be cleared before grow runs, or the new crop
    // would inherit the time saved on the last one.
    for (const char* k :
         {"water_self_used", "water_friend_used", "fertilize_self_used", "fertilize_friend_used", "water_reduce_total",
          "fertilize_reduce_total", "harvested", "stolen_fruit_total", "steal_count", "self_stolen"})
        land[k] = 0;
    land["pending_fruit_id"] = farmFruitId(kindOf(seed), qualityOf(seed));
    land["pending_fruit_quality"] = qualityOf(seed);
    land["pending_fruit_count"] = fruitCount;
    land["steal_cap"] = kFarmStealsPerCrop;
    land["steal_block_reason"] = "";
    grow(land, now);
}

// Hands out the player's lands, brought up to date: lands the level has opened since the last call
// are appended, then each land is grown to the present. Appending can move the elements, so
// pointers from landAt must be taken after this call and not be used across another one.
json::array& lands(Call& call) {
    auto& list = arrayAt(farmState(call), "lands");
    int open = farmUnlockedLands(static_cast<int>(std::max<int64_t>(1, intAt(farmRecord(call), "level"))));
    // Land indexes start at 1 and follow the list's length. With 4 lands kept and 6 open, lands 5
    // and 6 are added; a list that is already long enough is left alone.
    for (int i = static_cast<int>(list.size()) + 1; i <= open; ++i) list.push_back(emptyLand(playerIdOf(call), i));
    for (auto& l : list) grow(l.as_object(), call.now());
    return list;
}

// Answers nullptr for an index the farm has no land for, which the planting and shovelling actions
// report as a locked land.
json::object* landAt(json::array& list, int64_t index) {
    for (auto& l : list)
        if (intAt(l.as_object(), "land_index") == index) return &l.as_object();
    return nullptr;
}

bool anyRipe(json::array& list) {
    for (auto& l : list)
        if (textAt(l.as_object(), "status") == "ripe") return true;
    return false;
}

// The flag sits on the account itself, outside the farm's state. Going through lands first grows
// the crops, so one that ripened since the last request is counted.
void noteRipe(Call& call) { call.account()["is_my_farm_riped"] = anyRipe(lands(call)) ? 1 : 0; }

/// Experience for one action of a behaviour, with the level-ups it brings.
void gainExp(Call& call, std::string_view behavior, int times) {
    // A behaviour without a row in the table is worth 0 points. If several rows named the same
    // behaviour, the last one would count.
    int points = 0;
    for (auto& r : farmSet(call).at("level_exp").as_array())
        if (textAt(r.as_object(), "behavior") == behavior) points = static_cast<int>(intAt(r.as_object(), "exp"));
    auto& farm = farmRecord(call);
    int64_t level = std::max<int64_t>(1, intAt(farm, "level")), exp = intAt(farm, "exp") + points * times;
    // Points beyond a level carry over, and one action can bring several levels. If two levels
    // cost 100 and 150, a total of 270 passes both and leaves 20. At the highest level the loop
    // stops and further points just pile up.
    while (level < kFarmLevels && exp >= farmLevelUpExp(static_cast<int>(level))) {
        exp -= farmLevelUpExp(static_cast<int>(level));
        ++level;
    }
    // New lands are not added here. They appear at the next call of lands, so actions call gainExp
    // before farmReply, which then sees the new level.
    farm["level"] = level;
    farm["exp"] = exp;
}

// ----- seeds and the warehouse -----

json::array& seeds(Call& call) { return arrayAt(farmState(call), "seeds"); }

// Seeds are held by exact id, and an id without an entry counts as 0.
int64_t seedCount(Call& call, int64_t seedId) {
    for (auto& s : seeds(call))
        if (intAt(s.as_object(), "seed_id") == seedId) return intAt(s.as_object(), "count");
    return 0;
}

// Adds or, with a negative delta, takes away seeds. Taking seeds that are not in the list does
// nothing, and the method does not tell its caller, so actions check seedCount before they take
// any.
void addSeeds(Call& call, int64_t seedId, int64_t delta) {
    auto& list = seeds(call);
    for (auto it = list.begin(); it != list.end(); ++it) {
        auto& s = it->as_object();
        if (intAt(s, "seed_id") != seedId) continue;
        s["count"] = intAt(s, "count") + delta;
        s["update_at"] = call.now();
        // An entry that reaches zero is removed, so the list holds no used-up seeds. Erasing makes
        // both the iterator and s invalid, which is why the method returns right after it.
        if (intAt(s, "count") <= 0) list.erase(it);
        return;
    }
    if (delta > 0)
        list.push_back(json::object{{"id", seedId},
                                    {"player_id", playerIdOf(call)},
                                    {"seed_id", seedId},
                                    {"count", delta},
                                    {"create_at", call.now()},
                                    {"update_at", call.now()}});
}

// Makes the warehouse record on first use and settles an expansion whose time is over. No timer
// runs: the new slot opens when the record is next asked for, so readers must come through here
// and not take the stored record directly.
json::object& meta(Call& call) {
    auto& m = objectAt(farmState(call), "warehouse_meta");
    if (m.empty())
        m = json::object{{"player_id", playerIdOf(call)},
                         {"unlocked_normal_slots", kFarmWarehouseStart},
                         {"expand_status", 0},
                         {"expand_finish_at", 0},
                         {"updated_at", call.now()}};
    // Setting the status back to 0 in the same step as adding the slot makes sure that one paid
    // expansion counts once.
    if (intAt(m, "expand_status") == 1 && call.now() >= intAt(m, "expand_finish_at")) {
        m["expand_status"] = 0;
        m["unlocked_normal_slots"] = std::min<int64_t>(kFarmWarehouseMax, intAt(m, "unlocked_normal_slots") + 1);
    }
    return m;
}

json::array& slots(Call& call) { return arrayAt(farmState(call), "slots"); }

// A slot's record is made when fruit first goes into it, so nullptr can mean an open slot that was
// never used as well as an index that does not exist.
json::object* slotAt(Call& call, int64_t index) {
    for (auto& s : slots(call))
        if (intAt(s.as_object(), "slot_index") == index) return &s.as_object();
    return nullptr;
}

bool vip(Call& call) { return intAt(farmState(call), "vip") == 1; }

/// Puts fruit in the warehouse: onto a slot of the same fruit, else into the first empty open slot. False when full.
bool store(Call& call, int64_t fruitId, int quality, int64_t count) {
    // Slots are tried in this order: the normal ones from 1 up, then the VIP ones, numbered from
    // 1001. The gap keeps the two ranges apart and lets the number alone tell the type.
    std::vector<int64_t> open;
    for (int64_t i = 1; i <= intAt(meta(call), "unlocked_normal_slots"); ++i) open.push_back(i);
    if (vip(call))
        for (int i = 0; i < kFarmVipSlots; ++i) open.push_back(1001 + i);
    // The whole list is searched for the same fruit before an empty slot is taken, so a fruit does
    // not spread over several slots while one already holds it. With 5 of a fruit in slot 2,
    // storing 8 more makes 13 there even if slot 1 is empty. There is no upper limit to a stack.
    for (int64_t i : open)
        if (auto* s = slotAt(call, i); s && intAt(*s, "fruit_id") == fruitId && intAt(*s, "count") > 0) {
            (*s)["count"] = intAt(*s, "count") + count;
            return true;
        }
    for (int64_t i : open) {
        auto* s = slotAt(call, i);
        // An emptied slot keeps its record with a count of 0 and is free again, just like a slot
        // without a record.
        if (s && intAt(*s, "count") > 0) continue;
        json::object slot{{"player_id", playerIdOf(call)},
                          {"slot_index", i},
                          {"slot_type", i > 1000 ? "vip" : "normal"},
                          {"is_unlocked", 1},
                          {"fruit_id", fruitId},
                          {"quality", quality},
                          {"count", count},
                          {"market_status", "open"},
                          {"updated_at", call.now()}};
        // An existing record is overwritten in place, which keeps a single record for each slot
        // index; slotAt would find just the first of two.
        if (s)
            *s = std::move(slot);
        else
            slots(call).push_back(std::move(slot));
        return true;
    }
    return false;
}

void warehouseReply(Call& call) {
    // Fetching the record first lets a finished expansion open its slot before the reply is
    // filled. The remaining seconds are then 0 unless an expansion is still running.
    auto& m = meta(call);
    call.reply["warehouse_meta"] = m;
    call.reply["warehouse_slot_list"] = slots(call);
    call.reply["expand_remain_seconds"] =
        intAt(m, "expand_status") == 1 ? std::max<int64_t>(0, intAt(m, "expand_finish_at") - call.now()) : 0;
    call.reply["has_farm_vip"] = vip(call);
    // The week turns three days after each full multiple of seven days: days 3 to 9 give week 0,
    // day 10 gives week 1.
    call.reply["futures_week_key"] = std::to_string((call.now() - 3 * ServerClock::kDay) / (7 * ServerClock::kDay));
    call.reply["futures_sell_paused"] = false;
}

// ----- daily counters -----

json::object& daily(Call& call) {
    // The counters of the current farm day. There is no separate reset: a record of another day is
    // replaced whole on first use, which clears thefts, help, sales and the gifts that are kept
    // under it. Actions must therefore reach the counters through this method.
    auto& d = objectAt(farmState(call), "daily");
    // The default of -1 makes a still empty record differ from the current day, so the first use
    // fills it too.
    if (intAt(d, "biz_day", -1) != dayOf(call.now()))
        d = json::object{{"biz_day", dayOf(call.now())}, {"steal_count", 0},     {"help_water_used", 0},
                         {"help_fertilize_used", 0},     {"to", json::object{}}, {"sold", json::object{}}};
    return d;
}

json::object stealDaily(Call& call) {
    auto& d = daily(call);
    return json::object{{"biz_day", intAt(d, "biz_day")},
                        {"steal_count", intAt(d, "steal_count")},
                        {"steal_daily_remain", std::max<int64_t>(0, kFarmStealsPerDay - intAt(d, "steal_count"))}};
}

json::object assistDaily(Call& call) {
    auto& d = daily(call);
    return json::object{{"player_id", playerIdOf(call)},
                        {"biz_date", intAt(d, "biz_day")},
                        {"help_water_used", intAt(d, "help_water_used")},
                        {"help_fertilize_used", intAt(d, "help_fertilize_used")},
                        {"update_at", call.now()},
                        {"create_at", call.now()}};
}

// ----- friends' farms -----

/// A friend's farm, made from the owner's id on the first visit and kept on the visitor's account after that.
json::object& friendFarm(Call& call, int64_t owner) {
    auto& farms = objectAt(farmState(call), "friends");
    auto key = std::to_string(owner);
    auto& f = objectAt(farms, key);
    // A known farm keeps its thefts and waterings and is merely grown to the present before it is
    // handed out.
    if (!f.empty()) {
        for (auto& l : f.at("lands").as_array()) grow(l.as_object(), call.now());
        return f;
    }
    // Level, crops and equipment are computed from the owner's id, so the same id gives the same
    // starting farm. Owner 10 leaves 3 when divided by 7 and gets level 9; the range is 6 to 12.
    int level = 6 + static_cast<int>(owner % 7);
    json::array list;
    int open = farmUnlockedLands(level);
    for (int i = 1; i <= open; ++i) {
        auto land = emptyLand(owner, i);
        // Kind and quality shift by one from land to land, so neighbouring lands differ. For owner
        // 10, land 1 gives 11, which leaves 2 when divided by 3, hence quality 3.
        int kind = 1 + static_cast<int>((owner + i) % kFarmCropKinds), q = 1 + static_cast<int>((owner + i) % 3);
        int64_t seed = farmSeedId(kind, q, 1);
        // Lands 1 and 2 ripened long ago, land 3 just now (protected), land 4 grows, the rest lie empty.
        int64_t ago = i <= 2   ? seedGrowSeconds(seed) + kFarmProtectSeconds + 600
                      : i == 3 ? seedGrowSeconds(seed) + 60
                      : i == 4 ? 300
                               : -1;
        // The crop is planted in the past by the wanted age. plantOn leaves it as it was at
        // planting, and the following grow brings it to its present stage. A land with an age of
        // -1 skips the planting and is just marked empty.
        if (ago >= 0) plantOn(land, seed, call.now() - ago, owner * 1000 + i);
        grow(land, call.now());
        list.push_back(std::move(land));
    }
    f = json::object{
        {"farm",
         json::object{{"player_id", owner}, {"level", level}, {"exp", 0}, {"assist_received_count", owner % 3}}},
        {"lands", std::move(list)},
        {"name", playerName(owner)},
        {"stolen", 0},
        {"equip", json::object{{"player_id", owner},
                               {"windmill_id", 101 + 100 * (owner % 2)},
                               {"mailbox_id", 102},
                               {"nest_id", 103},
                               {"field_id", 104},
                               {"grassland_id", 105},
                               {"ship_id", 106}}}};
    return f;
}

// A friend's entry may carry the id under either field, so both are compared. Entries that are not
// objects are passed over.
bool isFriend(Call& call, int64_t owner) {
    for (auto& f : call.list("friend"))
        if (f.is_object() && (intAt(f.as_object(), "friend_id") == owner || intAt(f.as_object(), "player_id") == owner))
            return true;
    return false;
}

// Two different counts meet here: how often this player stole from the owner today, kept in the
// player's daily counters, and how many thefts the owner's farm has taken, kept on the farm
// record. Both remainders stop at 0.
json::object ownerStealDaily(Call& call, int64_t owner, json::object& friendFarm) {
    auto& to = objectAt(daily(call), "to");
    int64_t mine = intAt(to, std::to_string(owner));
    return json::object{{"biz_day", intAt(daily(call), "biz_day")},
                        {"owner_player_id", owner},
                        {"steal_count_to_friend", mine},
                        {"steal_remain_to_friend", std::max<int64_t>(0, kFarmStealsPerFriend - mine)},
                        {"owner_stolen_count", intAt(friendFarm, "stolen")},
                        {"owner_stolen_remain", std::max<int64_t>(0, kFarmStolenPerDay - intAt(friendFarm, "stolen"))}};
}

// Says why a land cannot be robbed, with an empty string meaning that it can. The first rule that
// applies decides the answer, so a land that is both protected and already robbed reports the
// protection.
std::string blockReason(Call& call, const json::object& land) {
    if (textAt(land, "status") != "ripe") return "not_ripe";
    if (call.now() < intAt(land, "protect_end_time")) return "in_protect";
    if (intAt(land, "self_stolen") == 1) return "plot_self_steal_limit";
    if (intAt(land, "steal_count") >= kFarmStealsPerCrop) return "plot_global_steal_limit";
    // A theft needs more than half of the crop still there. Of 14 fruits, 8 left still allow a
    // theft and 6 do not; exactly half, 7, is refused as well.
    if (intAt(land, "remaining_fruit") <= intAt(land, "pending_fruit_count") / 2) return "fruit_remain_limit";
    return "";
}

// Lists the ripe lands, including those that are blocked at the moment, with the reason given. It
// also writes the reason and the flag onto the lands of f, so it changes the farm record it is
// given.
json::array stealable(Call& call, int64_t owner, json::object& f) {
    json::array out;
    for (auto& l : f.at("lands").as_array()) {
        auto& land = l.as_object();
        if (intAt(land, "seed_id") < 1 || textAt(land, "status") != "ripe") continue;
        auto reason = blockReason(call, land);
        land["steal_block_reason"] = reason;
        land["stealable"] = reason.empty() ? 1 : 0;
        out.push_back(json::object{{"owner_player_id", owner},
                                   {"owner_name", textAt(f, "name")},
                                   {"land_id", intAt(land, "id")},
                                   {"land_index", intAt(land, "land_index")},
                                   {"seed_id", intAt(land, "seed_id")},
                                   {"fruit_id", intAt(land, "pending_fruit_id")},
                                   {"fruit_quality", intAt(land, "pending_fruit_quality")},
                                   {"remaining_fruit", intAt(land, "remaining_fruit")},
                                   {"original_fruit", intAt(land, "pending_fruit_count")},
                                   {"stolen_fruit_total", intAt(land, "stolen_fruit_total")},
                                   {"steal_cap", kFarmStealsPerCrop},
                                   {"mature_time", intAt(land, "mature_time")},
                                   {"protect_end_time", intAt(land, "protect_end_time")},
                                   {"stealable", reason.empty() ? 1 : 0},
                                   {"steal_block_reason", reason},
                                   {"steal_count", intAt(land, "steal_count")},
                                   {"self_stolen", intAt(land, "self_stolen")}});
    }
    return out;
}

void visitReply(Call& call, int64_t owner) {
    auto& f = friendFarm(call, owner);
    call.reply["owner_player_farm"] = f.at("farm");
    call.reply["owner_land_list"] = f.at("lands");
    call.reply["owner_dress_equip"] = f.at("equip");
    call.reply["stealable_list"] = stealable(call, owner, f);
    // The lock depends on the visitor's own level, not on the owner's, and matches the check in
    // stealFruit.
    call.reply["steal_locked"] = intAt(farmRecord(call), "level") < kFarmStealUnlockLevel ? 1 : 0;
    call.reply["steal_daily"] = stealDaily(call);
    call.reply["owner_steal_daily"] = ownerStealDaily(call, owner, f);
    call.reply["my_assist_daily"] = assistDaily(call);
    call.reply["every_land_assist"] = arrayAt(f, "assists");
    // Farms whose owner id divides by 5 have a guard. stealFruit tests the same condition before
    // it rolls for being caught, so the two must be changed together.
    call.reply["owner_guard_active"] = owner % 5 == 0 ? 1 : 0;
    call.reply["owner_guard_familiar_id"] = owner % 5 == 0 ? 1 : 0;
    call.reply["owner_guard_end_at"] = 0;
    call.reply["visit_log"] = json::array{};
}

// Keeps one entry for each owner and raises the counter named by field. An amount of 0 still makes
// the entry and renews its time.
void logVisit(Call& call, int64_t owner, const char* field, int64_t n) {
    auto& mine = arrayAt(farmState(call), "my_visit_log");
    json::object* entry = nullptr;
    for (auto& e : mine)
        if (intAt(e.as_object(), "owner_player_id") == owner) entry = &e.as_object();
    if (!entry) {
        // Asking for the name makes the friend's farm if this is the first contact. That writes
        // under "friends" and not to this log, so the reference to the log stays good.
        mine.push_back(json::object{{"id", owner},
                                    {"owner_player_id", owner},
                                    {"owner_name", textAt(friendFarm(call, owner), "name")},
                                    {"visit_count", 0},
                                    {"water_count", 0},
                                    {"fertilize_count", 0},
                                    {"steal_count", 0},
                                    {"steal_seed_total", 0},
                                    {"update_at", call.now()}});
        // The pointer is taken after the insertion, since adding an element may move the earlier
        // ones.
        entry = &mine.back().as_object();
    }
    (*entry)[field] = intAt(*entry, field) + n;
    (*entry)["update_at"] = call.now();
}

// ----- replies -----

void farmReply(Call& call) {
    // The lands are brought up to date before the record is copied into the reply. Call this after
    // any experience has been given, or the reply shows the old level.
    noteRipe(call);
    call.reply["player_farm"] = farmRecord(call);
}

void ownPage(Call& call) {
    farmReply(call);
    auto& list = lands(call);
    call.reply["land_list"] = list;
    // The list has been filled up to the player's level by lands, so its length serves as the
    // number of unlocked lands.
    call.reply["unlock_land_count"] = static_cast<int64_t>(list.size());
    call.reply["seed_list"] = seeds(call);
    call.reply["visit_log"] = arrayAt(farmState(call), "visit_log");
    call.reply["my_visit_log"] = arrayAt(farmState(call), "my_visit_log");
    call.reply["assist_daily"] = assistDaily(call);
    call.reply["assist_limit"] = json::object{{"assist_in_watering", 10}, {"assist_in_fertilizing", 5}};
    call.reply["steal_daily"] = stealDaily(call);
    call.reply["player_dress_equip"] = objectAt(farmState(call), "dress_equip");
    call.reply["every_land_assist"] = json::array{};
}

void requireFarmOpen(Call& call) {
    if (!contentOpen(call, "Farm")) call.refuse(406, "contents_not_open_farm");
}

// ----- actions -----

void farmPage(Call& call) {
    requireFarmOpen(call);
    ownPage(call);
}

void plant(Call& call) {
    requireFarmOpen(call);
    auto indexes = indexList(call, "land_index");
    int64_t seed = call.integer("seed_id");
    const auto* row = seedRow(call, seed);
    // Just first-stage seeds can be planted. The atlas has rows for the later stages too, so
    // finding a row is not enough.
    if (!row || stageOf(seed) != 1 || intAt(*row, "is_active") != 1) call.refuse(406, "farm_seed_not_found");
    // One seed is needed for each index given: three lands with two seeds in hand are refused
    // before anything is planted.
    if (seedCount(call, seed) < static_cast<int64_t>(indexes.size())) call.refuse(406, "farm_seed_insufficient");
    auto& list = lands(call);
    json::array changed;
    auto& farm = farmRecord(call);
    for (int64_t i : indexes) {
        auto* land = landAt(list, i);
        if (!land) call.refuse(406, "farm_land_locked");
        // A land named twice is refused on its second turn, because the first turn has already
        // planted it.
        if (intAt(*land, "seed_id") > 0 && intAt(*land, "harvested") == 0) call.refuse(406, "farm_land_not_empty");
        // The sequence lives on the farm record and goes on rising, so a new crop on the same land
        // gets a new growth id.
        int64_t growth = intAt(farm, "growth_seq") + 1;
        farm["growth_seq"] = growth;
        plantOn(*land, seed, call.now(), growth);
        // A copy goes into the reply list. farmReply below may append lands after a level-up, and
        // a pointer kept until then could be stale.
        changed.push_back(*land);
    }
    addSeeds(call, seed, -static_cast<int64_t>(indexes.size()));
    gainExp(call, "plant", static_cast<int>(indexes.size()));
    call.reply["land_list"] = changed;
    call.reply["seed_list"] = seeds(call);
    farmReply(call);
}

void shovel(Call& call) {
    requireFarmOpen(call);
    auto indexes = indexList(call, "land_index");
    auto& list = lands(call);
    json::array changed;
    for (int64_t i : indexes) {
        auto* land = landAt(list, i);
        if (!land) call.refuse(406, "farm_land_locked");
        // Any planted land can be cleared, growing or ripe. Neither the seed nor the fruits are
        // given back, and no experience is earned.
        if (intAt(*land, "seed_id") < 1) call.refuse(406, "farm_land_empty");
        *land = emptyLand(playerIdOf(call), static_cast<int>(i));
        changed.push_back(*land);
    }
    call.reply["land_list"] = changed;
    farmReply(call);
}

/// Waterings and fertilizings, on the own farm or a friend's: one result per land.
void assist(Call& call, bool water) {
    requireFarmOpen(call);
    auto indexes = indexList(call, "land_index");
    int64_t owner = call.optionalInteger("owner_player_id").value_or(0);
    // An owner id that is left out, below 1 or the player's own means the own farm. The rest of
    // the method chooses its lands, limits and counters by this flag.
    bool own = owner < 1 || owner == playerIdOf(call);
    // Only a friend's farm may be tended.
    if (!own && !isFriend(call, owner)) call.refuse(406, "farm_not_friend");
    const char* reduceKey = water ? "water_reduce_total" : "fertilize_reduce_total";
    int seconds = water ? kFarmWaterSeconds : kFarmFertilizeSeconds;
    json::array results, changed;
    json::object* f = own ? nullptr : &friendFarm(call, owner);
    // A friend's farm record is made before its lands are held: adding it may move them.
    if (f) objectAt(*f, "farm");
    auto& list = own ? lands(call) : f->at("lands").as_array();
    auto& farm = own ? farmRecord(call) : objectAt(*f, "farm");
    int ok = 0;
    // Each land is judged by itself: a failure is noted in its result and the remaining lands are
    // still tended. Stock and limits are read again in each round, so with one watering left and
    // two lands asked for, the first succeeds and the second reports too little water.
    for (int64_t i : indexes) {
        auto* land = landAt(list, i);
        std::string error;
        const char* usedKey = own ? (water ? "water_self_used" : "fertilize_self_used")
                                  : (water ? "water_friend_used" : "fertilize_friend_used");
        int cap =
            own ? (water ? kFarmSelfWater : kFarmSelfFertilize) : (water ? kFarmFriendWater : kFarmFriendFertilize);
        // The order of the tests sets the reason that is reported. On the own farm the stock of
        // water or fertilizer is the last hurdle; on a friend's farm it is the number of assists
        // the owner has received.
        if (!land || intAt(*land, "seed_id") < 1)
            error = "farm_land_empty";
        else if (textAt(*land, "status") == "ripe")
            error = "farm_land_ripe";
        else if (intAt(*land, usedKey) >= cap)
            error = "farm_assist_limit";
        else if (own && intAt(farm, water ? "water_count" : "fertilize_count") < 1)
            error = water ? "farm_water_insufficient" : "farm_fertilize_insufficient";
        else if (!own && intAt(farm, "assist_received_count") >= kFarmAssistsReceived)
            error = "farm_owner_assist_limit";
        if (error.empty()) {
            (*land)[usedKey] = intAt(*land, usedKey) + 1;
            (*land)[reduceKey] = intAt(*land, reduceKey) + seconds;
            // Growing right away applies the saved seconds, so the copy sent back already shows
            // the new stage and ripening time. The crop may ripen at this point.
            grow(*land, call.now());
            if (own) {
                const char* k = water ? "water_count" : "fertilize_count";
                farm[k] = intAt(farm, k) - 1;
            } else {
                // Help for a friend costs the helper no water or fertilizer. It is charged to the
                // owner's received assists and to the helper's counters of the day.
                farm["assist_received_count"] = intAt(farm, "assist_received_count") + 1;
                auto& d = daily(call);
                const char* k = water ? "help_water_used" : "help_fertilize_used";
                d[k] = intAt(d, k) + 1;
            }
            changed.push_back(*land);
            ++ok;
        }
        results.push_back(json::object{{"land_index", i}, {"success", error.empty() ? 1 : 0}, {"error", error}});
    }
    // With a single land the failure becomes the answer to the request. With several lands the
    // reply succeeds even if none could be tended, and the reasons stand in the result list.
    if (ok == 0 && indexes.size() == 1) call.refuse(406, results[0].as_object().at("error").as_string().c_str());
    call.reply["op_result_list"] = results;
    call.reply["land_list"] = changed;
    if (own) {
        gainExp(call, water ? "water" : "fertilize", ok);
        farmReply(call);
    } else {
        logVisit(call, owner, water ? "water_count" : "fertilize_count", ok);
        call.reply["owner_player_farm"] = farm;
        call.reply["my_assist_daily"] = assistDaily(call);
        call.reply["player_farm"] = farmRecord(call);
    }
}

void water(Call& call) { assist(call, true); }
void fertilize(Call& call) { assist(call, false); }

void collect(Call& call) {
    requireFarmOpen(call);
    auto indexes = indexList(call, "land_index");
    auto& list = lands(call);
    json::array results, changed;
    int64_t dewTotal = 0;
    int ok = 0;
    for (int64_t i : indexes) {
        auto* land = landAt(list, i);
        json::object result{{"land_index", i}, {"success", 0}, {"error", ""}, {"dew_reward", 0}};
        if (!land || textAt(*land, "status") != "ripe") {
            result["error"] = "farm_land_not_ripe";
        } else {
            // Seed, fruit and count are read before the land is replaced, since emptyLand wipes
            // them.
            int64_t seed = intAt(*land, "seed_id");
            int64_t fruit = intAt(*land, "pending_fruit_id"), count = intAt(*land, "remaining_fruit");
            int q = qualityOf(seed);
            // The count is tested first so that an empty harvest does not occupy a slot. When
            // store finds no room it has changed nothing, and the dew branch takes over.
            if (count > 0 && store(call, fruit, q, count)) {
                result["reward_type"] = "Fruit";
                result["fruit_reward"] = json::object{{"fruit_id", std::to_string(fruit)},
                                                      {"quality", std::to_string(q)},
                                                      {"count", std::to_string(count)}};
            } else {
                // No room in the warehouse: the harvest turns into dew.
                int64_t dew = 20 * q;
                result["reward_type"] = "Dew";
                result["dew_reward"] = dew;
                dewTotal += dew;
                farmRecord(call)["token_count"] = intAt(farmRecord(call), "token_count") + dew;
            }
            result["success"] = 1;
            // Remembers the harvested line, that is kind and quality without the stage: seed 30203
            // is kept as 302. The atlas hints and atlasUnlock work from this list, and the check
            // keeps a line from being entered twice.
            auto& grown = arrayAt(farmState(call), "grown");
            if (std::none_of(grown.begin(), grown.end(), [&](auto& v) { return v.as_int64() == seed / 100; }))
                grown.push_back(seed / 100);
            *land = emptyLand(playerIdOf(call), static_cast<int>(i));
            changed.push_back(*land);
            ++ok;
        }
        results.push_back(std::move(result));
    }
    // Unlike tending, a harvest where no land succeeds is refused whatever the number of lands. If
    // at least one succeeds, the failures are reported in the result list.
    if (ok == 0) call.refuse(406, "farm_land_not_ripe");
    gainExp(call, "collect", ok);
    call.reply["op_result_list"] = results;
    call.reply["dew_reward_total"] = dewTotal;
    call.reply["land_list"] = changed;
    farmReply(call);
}

void stealFruit(Call& call) {
    requireFarmOpen(call);
    int64_t owner = call.integer("owner_player_id");
    if (owner == playerIdOf(call)) call.refuse(406, "farm_steal_self");
    auto indexes = indexList(call, "land_index");
    if (intAt(farmRecord(call), "level") < kFarmStealUnlockLevel) call.refuse(406, "steal_locked");
    // The friend's farm and the day's counters are changed as copies and written back at the end, so that no
    // reference into the account is held while it changes.
    json::object f = friendFarm(call, owner);
    json::object d = daily(call);
    auto key = std::to_string(owner);
    json::array results;
    int64_t seedsTotal = 0;
    for (int64_t i : indexes) {
        // The land is looked up in the copy, so a second entry for the same index sees the first
        // theft and is blocked by the self_stolen mark.
        auto* land = landAt(f.at("lands").as_array(), i);
        json::object result{{"land_index", i}, {"success", 0}, {"error", ""}};
        std::string error = !land ? "not_ripe" : blockReason(call, *land);
        // The three limits are read again from the copies for each land, so they also hold within
        // a single request over several lands.
        if (error.empty() && intAt(d, "steal_count") >= kFarmStealsPerDay) error = "daily_steal_cap";
        if (error.empty() && intAt(objectAt(d, "to"), key) >= kFarmStealsPerFriend) error = "friend_steal_cap";
        if (error.empty() && intAt(f, "stolen") >= kFarmStolenPerDay) error = "owner_stolen_cap";
        // The guard is rolled for last, when nothing else forbids the theft, and catches the thief
        // in 30 of 100 cases. A caught attempt raises none of the limits.
        if (error.empty() && owner % 5 == 0 && call.chance().range(1, 100) <= 30) {
            error = "guard_caught";
            result["guard_triggered"] = 1;
            result["guard_success"] = 1;
        }
        if (error.empty()) {
            int64_t seed = intAt(*land, "seed_id");
            // A ripe land carries a stage 3 id, but the loot must be plantable: 30203 yields seed
            // 30201.
            int64_t stealSeed = farmSeedId(kindOf(seed), qualityOf(seed), 1);
            int64_t n = 1 + call.chance().range(0, 1);
            (*land)["stolen_fruit_total"] = intAt(*land, "stolen_fruit_total") + 2;
            (*land)["steal_count"] = intAt(*land, "steal_count") + 1;
            (*land)["self_stolen"] = 1;
            // Recomputes the remaining fruits from the raised stolen total.
            grow(*land, call.now());
            // The seeds go straight to the account. That does not clash with the two copies,
            // because the seed list belongs to neither of them and is not overwritten when they
            // are written back.
            addSeeds(call, stealSeed, n);
            d["steal_count"] = intAt(d, "steal_count") + 1;
            objectAt(d, "to")[key] = intAt(objectAt(d, "to"), key) + 1;
            f["stolen"] = intAt(f, "stolen") + 1;
            seedsTotal += n;
            result["success"] = 1;
            result["seed_stolen"] = n;
            result["seed_stolen_id"] = stealSeed;
            result["fruit_id"] = intAt(*land, "pending_fruit_id");
            result["fruit_quality"] = qualityOf(seed);
        } else {
            result["error"] = error;
        }
        results.push_back(std::move(result));
    }
    // The copies must be back in the account before the log and the reply are made, because
    // stealDaily, ownerStealDaily and friendFarm read the account and not the local copies.
    friendFarm(call, owner) = f;
    daily(call) = d;
    // Experience and the count of thefts in the log are given once for a request, however many
    // lands were robbed. The number of seeds is logged in full.
    gainExp(call, "steal", static_cast<int>(seedsTotal > 0 ? 1 : 0));
    logVisit(call, owner, "steal_count", seedsTotal > 0 ? 1 : 0);
    logVisit(call, owner, "steal_seed_total", seedsTotal);
    call.reply["op_result_list"] = results;
    call.reply["seed_stolen_total"] = seedsTotal;
    call.reply["seed_list"] = seeds(call);
    auto& kept = friendFarm(call, owner);
    call.reply["land_list"] = kept.at("lands");
    call.reply["stealable_list"] = stealable(call, owner, kept);
    call.reply["steal_daily"] = stealDaily(call);
    call.reply["owner_steal_daily"] = ownerStealDaily(call, owner, kept);
    call.reply["owner_player_farm"] = kept.at("farm");
}

void visitPage(Call& call) {
    requireFarmOpen(call);
    int64_t owner = call.integer("owner_player_id");
    if (owner < 1) call.refuse(400, "bad_owner_player_id");
    if (owner == playerIdOf(call)) return ownPage(call);
    // Logging comes first, and on a first visit it already makes the friend's farm, which
    // visitReply then finds.
    logVisit(call, owner, "visit_count", 1);
    visitReply(call, owner);
    call.reply["player_farm"] = farmRecord(call);
}

void seedList(Call& call) {
    requireFarmOpen(call);
    call.reply["seed_list"] = seeds(call);
}

void seedSynthesize(Call& call) {
    requireFarmOpen(call);
    int64_t from = call.integer("from_seed_id"), count = call.integer("count");
    if (count < 1) call.refuse(400, "bad_count");
    const json::object* rule = nullptr;
    for (auto& r : farmSet(call).at("seed_synthesize").as_array())
        if (intAt(r.as_object(), "from_seed_id") == from && intAt(r.as_object(), "is_active") == 1)
            rule = &r.as_object();
    if (!rule) call.refuse(406, "farm_synthesize_not_found");
    // Need and cost grow with the count. For a rule of 3 seeds into 1, a count of 2 takes 6 seeds
    // and gives 2.
    int64_t need = intAt(*rule, "need_seed_amount") * count, cost = intAt(*rule, "farmtoken_cost") * count;
    // The seeds are checked before the tokens are spent, so too few seeds cost the player nothing.
    if (seedCount(call, from) < need) call.refuse(406, "farm_seed_insufficient");
    call.spend("FarmToken", 0, Amount(cost));
    addSeeds(call, from, -need);
    addSeeds(call, intAt(*rule, "to_seed_id"), intAt(*rule, "reward_seed_count") * count);
    call.reply["seed_list"] = seeds(call);
}

/// The attack bonuses of the complete atlas lines whose ripe page carries one, as the login reports them.
json::array farmAtk(Call& call) {
    auto& unlocked = arrayAt(farmState(call), "atlas");
    auto has = [&](int64_t id) {
        return std::any_of(unlocked.begin(), unlocked.end(), [&](auto& v) { return v.as_int64() == id; });
    };
    json::array out;
    // A line counts when all three of its stages are unlocked and the table has its ripe row. Each
    // such line with an "Atk" bonus gives its own entry; the values are not added up here.
    for (int kind = 1; kind <= kFarmCropKinds; ++kind)
        for (int q = 1; q <= kFarmQualities; ++q) {
            const auto* ripe = seedRow(call, farmSeedId(kind, q, 3));
            if (!has(farmSeedId(kind, q, 1)) || !has(farmSeedId(kind, q, 2)) || !has(farmSeedId(kind, q, 3)) || !ripe)
                continue;
            if (textAt(*ripe, "bonus_type") != "Atk") continue;
            out.push_back(json::object{
                {"player_id", playerIdOf(call)}, {"bonus_type", "Atk"}, {"bonus_value", ripe->at("bonus_value")}});
        }
    return out;
}

json::array atlasChains(Call& call) {
    auto& unlocked = arrayAt(farmState(call), "atlas");
    auto isUnlocked = [&](int64_t id) {
        return std::any_of(unlocked.begin(), unlocked.end(), [&](auto& v) { return v.as_int64() == id; });
    };
    json::array chains;
    for (int kind = 1; kind <= kFarmCropKinds; ++kind)
        for (int q = 1; q <= kFarmQualities; ++q) {
            json::array pages;
            for (int stage = 1; stage <= 3; ++stage) {
                // The row is copied, so the renaming below leaves the shared table alone. It is
                // used without a test for nullptr: the seed table must hold a row for each kind,
                // quality and stage in these loops.
                json::object page = *seedRow(call, farmSeedId(kind, q, stage));
                // The client gets the id under the name "seed_id", with the unlocked mark beside
                // it.
                page["seed_id"] = page["id"];
                page.erase("id");
                page["is_unlocked"] = isUnlocked(farmSeedId(kind, q, stage)) ? 1 : 0;
                pages.push_back(std::move(page));
            }
            chains.push_back(json::object{{"chain_id", farmSeedId(kind, q, 1)}, {"stage_list", std::move(pages)}});
        }
    return chains;
}

/// The next stage page a line can unlock: the first stage not unlocked whose crop the player has harvested or holds.
json::array atlasHints(Call& call) {
    auto& unlocked = arrayAt(farmState(call), "atlas");
    auto& grown = arrayAt(farmState(call), "grown");
    json::array hints;
    for (auto& g : grown) {
        int64_t line = g.as_int64();
        for (int stage = 1; stage <= 3; ++stage) {
            int64_t id = line * 100 + stage;
            if (std::none_of(unlocked.begin(), unlocked.end(), [&](auto& v) { return v.as_int64() == id; })) {
                hints.push_back(json::object{{"id", id},
                                             {"player_id", playerIdOf(call)},
                                             {"seed_id", id},
                                             {"state", stage},
                                             {"unlocked_at", 0},
                                             {"reward_cash", 0}});
                break;
            }
        }
    }
    return hints;
}

void farmAtlasPage(Call& call) {
    requireFarmOpen(call);
    call.reply["atlas_list_all"] = atlasChains(call);
    call.reply["atlas_stage_list"] = atlasHints(call);
}

void atlasUnlock(Call& call) {
    requireFarmOpen(call);
    int64_t seed = call.integer("seed_id"), state = call.integer("state");
    // The page is built from the line of the seed and the requested stage, whatever stage the seed
    // id itself has: seed 30203 with state 2 means page 30202. States outside 1 to 3 are moved to
    // the nearer end.
    int64_t id = seed / 100 * 100 + std::clamp<int64_t>(state, 1, 3);
    const auto* row = seedRow(call, id);
    if (!row) call.refuse(406, "farm_seed_not_found");
    auto& unlocked = arrayAt(farmState(call), "atlas");
    if (std::any_of(unlocked.begin(), unlocked.end(), [&](auto& v) { return v.as_int64() == id; }))
        call.refuse(406, "farm_atlas_already_unlocked");
    auto& grown = arrayAt(farmState(call), "grown");
    if (std::none_of(grown.begin(), grown.end(), [&](auto& v) { return v.as_int64() == seed / 100; }))
        call.refuse(406, "farm_atlas_locked");
    // Stages open in order. Page 30202 needs 30201, which is the id one lower because the stage is
    // the last part of the number.
    if (stageOf(id) > 1 &&
        std::none_of(unlocked.begin(), unlocked.end(), [&](auto& v) { return v.as_int64() == id - 1; }))
        call.refuse(406, "farm_atlas_previous_locked");
    // The page must be entered before the hints and the bonuses are computed below, or both would
    // still describe the atlas without it.
    unlocked.push_back(id);
    call.grant("Cash", 0, Amount(intAt(*row, "stat_reward_cash")));
    // The client takes the gems from the new total, not from the reward lines.
    call.reply["cash_amount"] = call.balance("Cash").whole();
    call.reply["atlas_stage_list"] = atlasHints(call);
    // The bonuses are stored on the account as well as sent, so the two stay the same after an
    // unlock.
    call.reply["player_farm_atk"] = call.account()["player_farm_atk"] = farmAtk(call);
}

// ----- shop -----

json::object& shopTurn(Call& call) {
    // Gives the shop's current week and, when a new week has begun, starts it and forgets the
    // purchases of the old one. It has to run before the purchase list is read, or last week's
    // purchases would still count against the limits.
    auto& t = objectAt(farmState(call), "shop_turn");
    // The week begins three days and six hours after a multiple of seven days. The next refresh
    // time below is the same formula turned round, so both need the same offsets.
    int64_t week = (call.now() - 3 * ServerClock::kDay - 6 * 3600) / (7 * ServerClock::kDay);
    if (intAt(t, "week_key", -1) != week) {
        t = json::object{{"id", 1},
                         {"turn_id", 1 + week % 2},
                         {"week_key", week},
                         {"next_refresh_at", (week + 1) * 7 * ServerClock::kDay + 3 * ServerClock::kDay + 6 * 3600},
                         {"update_at", call.now()}};
        arrayAt(farmState(call), "shop_bought").clear();
    }
    return t;
}

json::array farmShopList(Call& call) {
    json::array out;
    int64_t turn = intAt(shopTurn(call), "turn_id");
    // In the shop table "id" is the turn a row belongs to, so many rows share it; an article is
    // told apart by shop type and shop id.
    for (auto& r : farmSet(call).at("shop").as_array())
        if (intAt(r.as_object(), "id") == turn) out.push_back(r);
    return out;
}

json::object* boughtOf(Call& call, const std::string& type, int64_t shopId) {
    for (auto& b : arrayAt(farmState(call), "shop_bought"))
        if (textAt(b.as_object(), "shop_type") == type && intAt(b.as_object(), "shop_id") == shopId)
            return &b.as_object();
    return nullptr;
}

void farmShopPage(Call& call) {
    requireFarmOpen(call);
    call.reply["farm_shop_turn"] = shopTurn(call);
    call.reply["farm_shop_list"] = farmShopList(call);
    call.reply["player_farm_shop"] = arrayAt(farmState(call), "shop_bought");
    call.reply["player_farm"] = farmRecord(call);
}

bool ownsLook(Call& call, int64_t dressId) {
    for (auto& d : call.list("player_farm_dress_own"))
        if (intAt(d.as_object(), "dress_id") == dressId) return true;
    return false;
}

void giveLook(Call& call, int64_t dressId) {
    // Giving a look that is already owned changes nothing, so a look is held at most once.
    if (ownsLook(call, dressId)) return;
    const json::object* row = rowById(farmSet(call).at("dress_up").as_array(), "dress_id", dressId);
    if (!row) call.refuse(406, "farm_dress_up_not_found");
    // The table's values are copied into the owned entry, which lets dressByType list the looks
    // without going back to the table.
    call.list("player_farm_dress_own")
        .push_back(json::object{{"player_id", playerIdOf(call)},
                                {"dress_id", dressId},
                                {"acquire_type", textAt(*row, "acquire_type")},
                                {"acquired_at", call.now()},
                                {"set_id", intAt(*row, "set_id")},
                                {"dress_type", textAt(*row, "dress_type")},
                                {"name", textAt(*row, "name")},
                                {"stat_value", row->at("stat_value")},
                                {"is_active", true},
                                {"active_time", 0},
                                {"is_hide", row->at("is_hide")}});
}

void farmShopBuy(Call& call) {
    requireFarmOpen(call);
    std::string type = call.text("shop_type");
    int64_t shopId = call.integer("shop_id");
    int64_t count = call.optionalInteger("count").value_or(1);
    if (count < 1) call.refuse(400, "bad_count");
    const json::object* row = nullptr;
    // Asking for the turn also clears the purchases of a past week, so this stands before the look
    // at what was already bought.
    int64_t turn = intAt(shopTurn(call), "turn_id");
    for (auto& r : farmSet(call).at("shop").as_array())
        if (intAt(r.as_object(), "id") == turn && textAt(r.as_object(), "shop_type") == type &&
            intAt(r.as_object(), "shop_id") == shopId)
            row = &r.as_object();
    if (!row) call.refuse(406, "farm_shop_not_found");
    auto* bought = boughtOf(call, type, shopId);
    int64_t already = bought ? intAt(*bought, "buy_count") : 0;
    // The limit covers the whole week: with 2 bought and a limit of 3, a further 2 are refused and
    // not cut down to 1.
    if (already + count > intAt(*row, "buy_count")) call.refuse(406, "farm_shop_buy_limit");
    std::string objective = textAt(*row, "objective");
    // A row opens with the adventurer's level or with the best stage, as its objective names.
    auto& player = call.state("player");
    int64_t reached = intAt(player, objective == "PlayerLevelTotal" ? "level" : "max_stage");
    // An empty objective puts no condition on the row.
    if (!objective.empty() && reached < intAt(*row, "objective_value")) call.refuse(406, "farm_shop_objective");
    std::string reward = textAt(*row, "reward_type");
    // The search at position 0 is a test for the prefix and covers all the kinds of looks. It must
    // come before the spending, because giveLook passes over an owned look silently and the price
    // would be lost.
    if (reward.rfind("FarmDressUp", 0) == 0 && ownsLook(call, intAt(*row, "reward_id")))
        call.refuse(406, "farm_dress_up_owned");
    int64_t cost = intAt(*row, "cost") * count;
    call.spend(type == "Cash" ? "Cash" : "FarmToken", 0, Amount(cost));
    int64_t amount = intAt(*row, "reward_value") * count;
    call.grant(reward, static_cast<int>(intAt(*row, "reward_id")), Amount(amount));
    // Looked up again because the spending and the grant may have changed the account since the
    // first look. After an insertion it is looked up once more for the same reason.
    bought = boughtOf(call, type, shopId);
    if (!bought) {
        arrayAt(farmState(call), "shop_bought")
            .push_back(json::object{{"player_id", playerIdOf(call)},
                                    {"week_key", intAt(shopTurn(call), "week_key")},
                                    {"turn_id", intAt(shopTurn(call), "turn_id")},
                                    {"shop_type", type},
                                    {"shop_id", shopId},
                                    {"buy_count", 0},
                                    {"create_at", call.now()},
                                    {"update_at", call.now()}});
        bought = boughtOf(call, type, shopId);
    }
    (*bought)["buy_count"] = already + count;
    (*bought)["update_at"] = call.now();
    call.count("ShopTokenUse", cost);
    call.reply["player_farm_shop"] = *bought;
    // The client adds gained counters itself; only the spent tokens and the seeds come as they now stand.
    if (type != "Cash") call.reply["farmtoken_amount"] = intAt(farmRecord(call), "token_count");
    if (reward == "FarmSeed") call.reply["seed_list"] = seeds(call);
}

// ----- warehouse and market -----

void warehousePage(Call& call) {
    requireFarmOpen(call);
    warehouseReply(call);
}

void warehouseExpand(Call& call) {
    requireFarmOpen(call);
    auto& m = meta(call);
    // meta has already closed an expansion whose time is over, so a status of 1 means one that is
    // still running. Both checks stand before the spending.
    if (intAt(m, "expand_status") == 1) call.refuse(406, "farm_warehouse_expanding");
    if (intAt(m, "unlocked_normal_slots") >= kFarmWarehouseMax) call.refuse(406, "farm_warehouse_full");
    call.spend("FarmToken", 0, Amount(kFarmExpandCost));
    // Just the start is noted here. The slot itself is added by meta once the finishing time has
    // passed.
    m["expand_status"] = 1;
    m["expand_finish_at"] = call.now() + kFarmExpandSeconds;
    m["updated_at"] = call.now();
    warehouseReply(call);
    call.reply["farmtoken_amount"] = intAt(farmRecord(call), "token_count");
}

void fruitSell(Call& call) {
    requireFarmOpen(call);
    auto indexes = indexList(call, "slot_index");
    bool all = call.flagOr("is_all", false);
    int64_t count = call.integer("count");
    auto& sold = objectAt(daily(call), "sold");
    json::array results;
    int64_t dew = 0;
    int ok = 0;
    for (int64_t i : indexes) {
        auto* slot = slotAt(call, i);
        json::object result{{"slot_index", i}, {"success", "0"}, {"error", ""}};
        int64_t have = slot ? intAt(*slot, "count") : 0;
        // With is_all, or with more than one slot named, each slot is sold whole and the count of
        // the request is not used. The count matters for a single slot alone.
        int64_t n = all || indexes.size() > 1 ? have : count;
        std::string key = slot ? std::to_string(intAt(*slot, "fruit_id")) : "0";
        if (!slot || have < 1)
            result["error"] = "farm_fruit_slot_not_sellable";
        else if (n < 1 || n > have)
            result["error"] = "farm_fruit_insufficient";
        else if (intAt(sold, key) + n > kFarmSellLimit)
            result["error"] = "farm_fruit_sell_limit_exceeded";
        else {
            int64_t price = farmFruitPrice(static_cast<int>(intAt(*slot, "quality")));
            (*slot)["count"] = have - n;
            // The record stays for later use by store. Clearing the fruit id marks the slot as
            // holding nothing.
            if (have - n == 0) (*slot)["fruit_id"] = 0;
            sold[key] = intAt(sold, key) + n;
            dew += price * n;
            result["success"] = "1";
            result["unit_price"] = json::object{{"dew", std::to_string(price)}};
            ++ok;
        }
        results.push_back(std::move(result));
    }
    if (ok == 0 && indexes.size() == 1) call.refuse(406, results[0].as_object().at("error").as_string().c_str());
    // The dew is summed and granted once after the loop. The reply below reads the balance
    // afterwards, so it shows the new total.
    if (dew > 0) call.grant("FarmToken", 0, Amount(dew));
    warehouseReply(call);
    call.reply["sell_result_list"] = results;
    call.reply["farmtoken_amount"] = intAt(farmRecord(call), "token_count");
}

// ----- dress-up -----

json::object dressByType(Call& call) {
    json::object out;
    auto& equip = objectAt(farmState(call), "dress_equip");
    static const std::map<std::string, std::string> field{
        {"FarmDressUpWindmill", "windmill_id"},   {"FarmDressUpMailbox", "mailbox_id"},
        {"FarmDressUpNeed", "nest_id"},           {"FarmDressUpField", "field_id"},
        {"FarmDressUpGrassland", "grassland_id"}, {"FarmDressUpShip", "ship_id"}};
    // Each type gets its array up front, so the client also finds the types the player owns no
    // look for.
    for (auto& [type, f] : field) out[type] = json::array{};
    for (auto& d : call.list("player_farm_dress_own")) {
        auto& own = d.as_object();
        std::string type = textAt(own, "dress_type");
        // A look of a type without a place on the farm is left out; the lookup with at below
        // relies on this check.
        if (!field.count(type)) continue;
        out[type].as_array().push_back(
            json::object{{"dress_id", intAt(own, "dress_id")},
                         {"set_id", intAt(own, "set_id")},
                         {"name", textAt(own, "name")},
                         {"stat_value", own.at("stat_value")},
                         {"is_equipped", intAt(equip, field.at(type)) == intAt(own, "dress_id") ? 1 : 0},
                         {"acquire_type", textAt(own, "acquire_type")},
                         {"acquired_at", intAt(own, "acquired_at")}});
    }
    return out;
}

void dressUpPage(Call& call) {
    requireFarmOpen(call);
    call.reply["dress_up_by_type"] = dressByType(call);
    call.reply["player_dress_equip"] = objectAt(farmState(call), "dress_equip");
    call.reply["dress_attack_bonus"] = 0;
}

void dressUpEquip(Call& call) {
    requireFarmOpen(call);
    std::string type = call.text("dress_type");
    int64_t dressId = call.integer("dress_id");
    static const std::map<std::string, std::string> field{
        {"FarmDressUpWindmill", "windmill_id"},   {"FarmDressUpMailbox", "mailbox_id"},
        {"FarmDressUpNeed", "nest_id"},           {"FarmDressUpField", "field_id"},
        {"FarmDressUpGrassland", "grassland_id"}, {"FarmDressUpShip", "ship_id"}};
    auto it = field.find(type);
    if (it == field.end()) call.refuse(400, "bad_dress_type");
    const json::object* row = rowById(farmSet(call).at("dress_up").as_array(), "dress_id", dressId);
    // The look's type in the table must agree with the type in the request, or a mailbox could end
    // up in the windmill's place.
    if (!row || textAt(*row, "dress_type") != type) call.refuse(406, "farm_dress_up_not_found");
    if (!ownsLook(call, dressId)) call.refuse(406, "farm_dress_up_not_owned");
    auto& equip = objectAt(farmState(call), "dress_equip");
    equip["player_id"] = playerIdOf(call);
    // Each type has one field, so equipping a look replaces the previous one without a separate
    // step to take it off.
    equip[it->second] = dressId;
    equip["update_at"] = call.now();
    call.reply["player_dress_equip"] = equip;
    call.reply["dress_attack_bonus"] = 0;
}

// ----- seed gifts -----

json::array friendFarmStatus(Call& call) {
    json::array out;
    // The gifts lie inside the daily record, so all friends can be given to again when the farm
    // day turns.
    auto& sent = objectAt(daily(call), "gifts");
    for (auto& f : call.list("friend")) {
        if (!f.is_object()) continue;
        int64_t id = intAt(f.as_object(), "friend_id");
        out.push_back(json::object{{"friend_id", id},
                                   {"hasFarmPage", true},
                                   {"availableSendFarmSeedReward", !sent.contains(std::to_string(id))},
                                   {"availableReceiveFarmSeedReward", false}});
    }
    return out;
}

/// One gift: the friend gets seeds and the giver earns one starter seed for the friendship.
bool giveSeed(Call& call, int64_t friendId) {
    auto& sent = objectAt(daily(call), "gifts");
    auto key = std::to_string(friendId);
    if (sent.contains(key)) return false;
    // The mark is set before the grant, while the reference into the daily record is fresh; it is
    // not used after the grant.
    sent[key] = call.now();
    // The friend's id decides the kind, so the same friend brings the same seed each day. It is a
    // quality 1 seed in stage 1 and can be planted at once.
    int64_t seed = farmSeedId(1 + static_cast<int>(friendId % kFarmCropKinds), 1, 1);
    call.grant("FarmSeed", static_cast<int>(seed), Amount(1));
    return true;
}

void exchangeFarmseed(Call& call) {
    requireFarmOpen(call);
    int64_t friendId = call.integer("friend_id");
    if (!isFriend(call, friendId)) call.refuse(406, "not_found_friend");
    if (!giveSeed(call, friendId)) call.refuse(406, "farm_seed_already_sent");
    call.reply["friend_seed"] = json::object{{"friend_id", friendId}};
    call.reply["friend_farm_status"] = friendFarmStatus(call);
    call.reply["seed_list"] = seeds(call);
}

/// The seeds of the gifts to all: the friends' page asks for them after every gift to all, so a player without a
/// farm, or whose friends all have their seed today, is answered that none was sent.
void exchangeFarmseedAll(Call& call) {
    if (!contentOpen(call, "Farm")) {
        call.reply["send_count"] = 0;
        return;
    }
    int sent = 0;
    // giveSeed answers false for a friend already served today, so repeating the request adds
    // nothing and counts 0.
    for (auto& f : call.list("friend"))
        if (f.is_object() && giveSeed(call, intAt(f.as_object(), "friend_id"))) ++sent;
    call.reply["send_count"] = sent;
    call.reply["friend_farm_status"] = friendFarmStatus(call);
    call.reply["seed_list"] = seeds(call);
}

// ----- the boss -----

void farmRefreshTickets(Call& call) {
    auto& farm = farmRecord(call);
    // A record without a refresh time reads as due, so the first call sets it up. Only the number
    // bought today goes back to 0; the tickets in hand are kept.
    if (call.now() >= intAt(farm, "buy_ticket_refresh_at")) {
        farm["buy_ticket_count"] = 0;
        // The start of the next farm day, found by turning the formula of dayOf round.
        farm["buy_ticket_refresh_at"] = (dayOf(call.now()) + 1) * ServerClock::kDay + 6 * 3600;
    }
}

json::array farmSummaries(Call& call) { return arrayAt(farmState(call), "summaries"); }

void battlePage(Call& call) {
    requireFarmOpen(call);
    farmRefreshTickets(call);
    json::array bosses;
    for (auto& r : farmSet(call).at("boss_stage").as_array()) bosses.push_back(r);
    call.reply["boss_list"] = bosses;
    call.reply["player_farm_boss_stage_summary_list"] = farmSummaries(call);
    call.reply["player_farm"] = farmRecord(call);
}

void buyFarmTicket(Call& call) {
    requireFarmOpen(call);
    // The refresh has to come before the limit is tested, or yesterday's purchases would still
    // count.
    farmRefreshTickets(call);
    int64_t n = call.integer("buy_count");
    auto& farm = farmRecord(call);
    if (n < 1) call.refuse(400, "bad_buy_count");
    if (intAt(farm, "buy_ticket_count") + n > kFarmMaxBuyTickets) call.refuse(406, "farm_buy_ticket_limit");
    call.spend("Cash", 0, Amount(kFarmTicketCash * n));
    farm["buy_ticket_count"] = intAt(farm, "buy_ticket_count") + n;
    farm["ticket_count"] = intAt(farm, "ticket_count") + n;
    call.reply["player_farm"] = farm;
}

void farmBattleStart(Call& call) {
    requireFarmOpen(call);
    int64_t stageId = call.integer("stage_id");
    const auto* stage = rowById(farmSet(call).at("boss_stage").as_array(), "id", stageId);
    if (!stage) call.refuse(406, "farm_stage_not_found");
    auto& farm = farmRecord(call);
    if (intAt(farm, "ticket_count") < 1) call.refuse(406, "lack_ticket");
    // The ticket is used up at the start of the battle; farmBattleEnd neither takes nor returns
    // one.
    farm["ticket_count"] = intAt(farm, "ticket_count") - 1;
    farm["boss_cur_stage_id"] = stageId;
    farm["boss_battle_at"] = call.now();
    std::string id = std::to_string(call.now()) + "-" + std::to_string(call.chance().range(1000, 9999));
    // One battle is remembered at a time. Starting another overwrites it, and the earlier one can
    // then no longer be reported.
    objectAt(farmState(call), "battle") = json::object{{"battle_id", id}, {"stage_id", stageId}};
    call.reply["battle_id"] = id;
    call.reply["stage"] = *stage;
    call.reply["player_farm"] = farm;
}

void farmBattleEnd(Call& call) {
    requireFarmOpen(call);
    std::string id = call.text("battle_id");
    int64_t stageId = call.integer("stage_id");
    {
        // The block ends the life of this reference before the grants below, which may move what
        // it points to. Battle id and stage must both match the battle that was started.
        auto& battle = objectAt(farmState(call), "battle");
        if (textAt(battle, "battle_id") != id || intAt(battle, "stage_id") != stageId)
            call.refuse(406, "farm_battle_not_found");
    }
    const auto* stage = rowById(farmSet(call).at("boss_stage").as_array(), "id", stageId);
    // The reported level is brought into the range from 1 to the stage's maximum. The maximum in
    // the table must be at least 1 for the clamp to be defined.
    int64_t level = std::clamp<int64_t>(call.integer("attack_level"), 1, intAt(*stage, "monster_level_max"));
    // Seeds by weight among the difficulty's drops, more for a higher level, and colour stones.
    std::vector<const json::object*> drops;
    int64_t total = 0;
    for (auto& r : farmSet(call).at("boss_seed_drop").as_array())
        if (intAt(r.as_object(), "difficulty_id") == stageId) {
            drops.push_back(&r.as_object());
            total += intAt(r.as_object(), "weight");
        }
    int64_t firstSeed = 0;
    // Half of level times reward, rounded down, but at least one draw: level 5 with reward 3 gives
    // 7, level 1 with reward 1 would give 0 and is raised to 1.
    int64_t times = std::max<int64_t>(1, level * intAt(*stage, "monster_level_reward") / 2);
    for (int64_t t = 0; t < times && total > 0; ++t) {
        // A weighted draw: the weights are taken off the roll until it is no longer above 0. With
        // weights 50, 30 and 20, a roll of 60 leaves 10 after the first and falls to -20 at the
        // second, which is chosen. Without drops the total is 0 and the loop does not run.
        int64_t roll = call.chance().range(1, total);
        for (auto* d : drops) {
            roll -= intAt(*d, "weight");
            if (roll > 0) continue;
            std::string list = textAt(*d, "drop_seed");
            std::vector<int64_t> ids;
            // Splits the ids at spaces; doubled spaces give empty pieces, which are skipped. Each
            // piece must be a number, since stoll throws otherwise.
            for (size_t a = 0; a < list.size();) {
                size_t b = list.find(' ', a);
                if (b == std::string::npos) b = list.size();
                if (b > a) ids.push_back(std::stoll(list.substr(a, b - a)));
                a = b + 1;
            }
            // One id of the chosen drop is picked with equal chances, so the list of a drop has to
            // name at least one.
            int64_t seed = ids[static_cast<size_t>(call.chance().range(0, static_cast<int64_t>(ids.size()) - 1))];
            // The reply has room for one seed id, so the first one drawn is kept for it. The
            // others are granted just the same.
            if (!firstSeed) firstSeed = seed;
            call.grant("FarmSeed", static_cast<int>(seed), Amount(1));
            break;
        }
    }
    // Granting may add keys to the account, so the farm's state is looked up afresh afterwards.
    call.grant("CaptainSkinColorStone", 1, Amount(level));
    auto& list = arrayAt(farmState(call), "summaries");
    json::object* summary = nullptr;
    for (auto& s : list)
        if (intAt(s.as_object(), "stage_id") == stageId) summary = &s.as_object();
    // The first battle on a stage makes its summary; later ones raise the count and replace the
    // best level only when it is beaten.
    if (!summary) {
        list.push_back(json::object{{"player_id", playerIdOf(call)},
                                    {"stage_id", stageId},
                                    {"attack_count", 0},
                                    {"highest_floor", 0},
                                    {"first_attack_time", call.now()}});
        summary = &list.back().as_object();
    }
    (*summary)["attack_count"] = intAt(*summary, "attack_count") + 1;
    (*summary)["last_floor"] = level;
    (*summary)["highest_floor"] = std::max(level, intAt(*summary, "highest_floor"));
    (*summary)["last_attack_time"] = call.now();
    // Emptying the record closes the battle, so sending the same battle id again is refused and
    // brings no second reward.
    objectAt(farmState(call), "battle") = json::object{};
    call.reply["farm_boss_battle"] =
        json::object{{"stage_id", stageId}, {"attack_level", level}, {"seed_id", firstSeed}};
    call.reply["player_farm_boss_stage_summary_list"] = list;
    call.reply["player_farm"] = farmRecord(call);
    // The stones won come with the whole stock: the reward line names them but the client keeps its stock from here.
    call.reply["player_captain_skin_color_stone"] = call.list("player_captain_skin_color_stone");
}

}  // namespace

json::object& farmState(Call& call) {
    auto& state = objectAt(call.account(), "_farm");
    // Every key is made before any action holds a reference into the state: adding a key later would move the
    // others.
    if (!state.contains("daily")) {
        for (const char* k : {"farm", "warehouse_meta", "daily", "friends", "shop_turn", "dress_equip", "battle"})
            if (!state.contains(k)) state[k] = json::object{};
        for (const char* k :
             {"lands", "seeds", "slots", "my_visit_log", "visit_log", "atlas", "grown", "shop_bought", "summaries"})
            if (!state.contains(k)) state[k] = json::array{};
    }
    // An empty farm record means a new player, who gets the starting stock and three seeds of the
    // first crop. This comes after the keys are made, so both assignments fill existing keys and
    // move nothing.
    if (state.at("farm").as_object().empty()) {
        state["farm"] = json::object{{"player_id", intAt(call.state("player"), "id")},
                                     {"level", 1},
                                     {"exp", 0},
                                     {"token_count", 0},
                                     {"ticket_count", kFarmMaxTickets},
                                     {"water_count", 5},
                                     {"fertilize_count", 3}};
        state["seeds"] = json::array{json::object{{"id", 1},
                                                  {"player_id", intAt(call.state("player"), "id")},
                                                  {"seed_id", farmSeedId(1, 1, 1)},
                                                  {"count", 3}}};
    }
    return state;
}

void installFarm(Server& server) {
    server.table("farm", [] { return farmTables(); });
    installFarmSamples(server);
    // The counters of the farm live on the farm record; the client learns them from the record, never from a line.
    auto counter = [](const char* field) {
        return Wallet::Holding{
            .balance = [field](Call& call, int) { return Amount(intAt(farmRecord(call), field)); },
            .change = [field](Call& call, int,
                              Amount d) { farmRecord(call)[field] = intAt(farmRecord(call), field) + d.whole(); },
            .bean = [](Call&, int) -> std::optional<json::value> { return std::nullopt; }};
    };
    server.wallet().define("FarmToken", counter("token_count"));
    server.wallet().define("FarmTicket", counter("ticket_count"));
    server.wallet().define("FarmWater", counter("water_count"));
    server.wallet().define("FarmFertilize", counter("fertilize_count"));
    // Here the wallet's id is the full seed id. Balance and change go through seedCount and
    // addSeeds, so used-up seeds leave the list on this way too.
    server.wallet().define("FarmSeed", {.balance = [](Call& call, int id) { return Amount(seedCount(call, id)); },
                                        .change = [](Call& call, int id, Amount d) { addSeeds(call, id, d.whole()); },
                                        .bean = [](Call&, int id) -> std::optional<json::value> {
                                            return json::object{{"seed_id", id}};
                                        }});
    for (const char* look : {"FarmDressUpWindmill", "FarmDressUpMailbox", "FarmDressUpNeed", "FarmDressUpField",
                             "FarmDressUpGrassland", "FarmDressUpShip"})
        server.wallet().define(look, {.balance = [](Call& call, int id) { return Amount(ownsLook(call, id) ? 1 : 0); },
                                      .change =
                                          [](Call& call, int id, Amount d) {
                                              if (d.whole() > 0) giveLook(call, id);
                                          },
                                      .bean = [](Call&, int) -> std::optional<json::value> { return std::nullopt; }});
    // The friends' page tells which friends have a farm to visit and to send seeds to.
    server.afterAction([](Call& call) {
        if (call.action() == "friend/friend_page" && contentOpen(call, "Farm"))
            call.reply["friend_farm_status"] = friendFarmStatus(call);
    });
    server.on("farm/page", farmPage);
    server.on("farm/battle_page", battlePage);
    server.on("farm/battle_start", farmBattleStart);
    server.on("farm/battle_end", farmBattleEnd);
    server.on("farm/plant", plant);
    server.on("farm/shovel", shovel);
    server.on("farm/collect", collect);
    server.on("farm/water", water);
    server.on("farm/fertilize", fertilize);
    server.on("farm/steal_fruit", stealFruit);
    server.on("farm/visit_page", visitPage);
    server.on("farm/seed_list", seedList);
    server.on("farm/seed_synthesize", seedSynthesize);
    server.on("farm/atlas_page", farmAtlasPage);
    server.on("farm/atlas_unlock", atlasUnlock);
    server.on("farm/shop_page", farmShopPage);
    server.on("farm/shop_buy", farmShopBuy);
    server.on("farm/warehouse_page", warehousePage);
    server.on("farm/warehouse_expand", warehouseExpand);
    server.on("farm/fruit_sell", fruitSell);
    server.on("farm/dress_up_page", dressUpPage);
    server.on("farm/dress_up_equip", dressUpEquip);
    server.on("farm/exchange_farmseed", exchangeFarmseed);
    server.on("farm/exchange_farmseed_all", exchangeFarmseedAll);
    server.on("farm/buy_ticket", buyFarmTicket);
}

}  // namespace sandbox
