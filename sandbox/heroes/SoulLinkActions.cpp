// The soul link of the game server: origin heroes set the shared level, member slots take it, a removal makes the
// slot wait, cash ends the wait or buys a slot.
#include <algorithm>
#include <sstream>

#include "heroes/HeroRules.h"

namespace sandbox {

// Answers the seven soul link requests on state kept per player: a text list of origin hero ids
// with the shared level, and an array of member slots. Origin requests read the list into a
// vector, change that copy and store it whole, and storing is what recomputes the level. Member
// requests fetch a slot by index, creating its entry on first use, and change it in place. Each
// handler makes its checks before it changes a hero, a link or a balance, then puts what changed
// in the reply.
json::object& heroOf(Call& call, int64_t heroId);

namespace {

const json::object& linkRules(Call& call) {
    return call.table("hero").at("hero_model_set").as_object().at("soul_link_const").as_object();
}

// Parses the space-separated ids into a copy, so a change lasts only once it goes through
// storeOrigins. Missing entries become 0, which marks an empty slot; this padding lets callers
// index every origin slot with at().
std::vector<int64_t> origins(Call& call) {
    std::vector<int64_t> out;
    std::istringstream in(textAt(call.state("player_soul_link"), "origin_list"));
    for (int64_t id; in >> id;) out.push_back(id);
    // One number per origin widget, the locked one included.
    size_t widgets = static_cast<size_t>(intAt(linkRules(call), "default_origin_count") + 1);
    if (out.size() < widgets) out.resize(widgets, 0);
    return out;
}

int64_t originSlots(Call& call) { return intAt(linkRules(call), "default_origin_count"); }

json::array& members(Call& call) { return call.list("player_soul_link_member"); }

json::object* memberAt(Call& call, int64_t idx) {
    for (auto& m : members(call))
        if (intAt(m.as_object(), "idx") == idx) return &m.as_object();
    return nullptr;
}

// Empty slots hold hero_id 0, so a search for 0 matches them too.
bool isMember(Call& call, int64_t heroId) {
    for (auto& m : members(call))
        if (intAt(m.as_object(), "hero_id") == heroId) return true;
    return false;
}

/// The shared level: the lowest level among the origin heroes once every origin slot holds one, else 1.
void storeOrigins(Call& call, const std::vector<int64_t>& list) {
    std::string text;
    for (auto id : list) text += (text.empty() ? "" : " ") + std::to_string(id);
    auto& link = call.state("player_soul_link");
    link["origin_list"] = text;
    // 0 means no level taken yet. With three origin slots at levels 40, 25 and 30 the result is
    // 25; with any of the three empty, the loop stops and the link level is 1.
    int64_t level = 0;
    bool full = true;
    for (int64_t i = 0; i < originSlots(call); ++i) {
        auto id = list.at(static_cast<size_t>(i));
        if (id == 0) {
            full = false;
            break;
        }
        auto lv = intAt(heroOf(call, id), "level", 1);
        level = level == 0 ? lv : std::min(level, lv);
    }
    link["link_level"] = full ? std::max<int64_t>(1, level) : 1;
    call.reply["player_soul_link"] = link;
}

// A hero entry of grade 0 or less counts as not owned and is refused like a missing one.
json::object& fieldedHero(Call& call, int64_t heroId) {
    auto& hero = heroOf(call, heroId);
    if (intAt(hero, "grade") <= 0) call.refuse(406, "not_found_hero");
    return hero;
}

void originAdd(Call& call) {
    int64_t heroId = call.integer("hero_id"), idx = call.integer("idx");
    if (idx < 0 || idx >= originSlots(call)) call.refuse(406, "soul_link_locked_slot");
    auto& hero = fieldedHero(call, heroId);
    auto list = origins(call);
    if (std::find(list.begin(), list.end(), heroId) != list.end()) call.refuse(406, "soul_link_already_link_origin");
    if (isMember(call, heroId)) call.refuse(406, "soul_link_already_link_member");
    // An occupied slot is not refused: the new hero replaces the one there. The checks above keep
    // a hero from being origin twice, or origin and member at once.
    list.at(static_cast<size_t>(idx)) = heroId;
    storeOrigins(call, list);
    call.reply["hero"] = json::array{hero};
}

void originAuto(Call& call) {
    auto list = origins(call);
    // These pointers refer into the account's hero list, so nothing may add to or remove from that
    // list until the slots are filled.
    std::vector<json::object*> free;
    for (auto& h : call.list("hero")) {
        auto& hero = h.as_object();
        auto id = intAt(hero, "hero_id");
        if (intAt(hero, "grade") > 0 && !isMember(call, id) && std::find(list.begin(), list.end(), id) == list.end())
            free.push_back(&hero);
    }
    // Highest level first; equal levels keep the list's order (the index breaks ties).
    std::vector<size_t> order(free.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        auto la = intAt(*free[a], "level", 1), lb = intAt(*free[b], "level", 1);
        return la != lb ? la > lb : a < b;
    });
    std::vector<json::object*> ranked;
    for (auto k : order) ranked.push_back(free[k]);
    free = std::move(ranked);
    json::array changed;
    size_t next = 0;
    // Fills only the empty slots, and next moves on only when a hero is placed. With slots 7, 0, 0
    // and free heroes of levels 50, 80 and 60, the 80 and then the 60 go in. With no free hero the
    // request still succeeds, with an empty hero list.
    for (int64_t i = 0; i < originSlots(call) && next < free.size(); ++i)
        if (list.at(static_cast<size_t>(i)) == 0) {
            list.at(static_cast<size_t>(i)) = intAt(*free[next], "hero_id");
            changed.push_back(*free[next++]);
        }
    storeOrigins(call, list);
    call.reply["hero"] = std::move(changed);
}

void originRemove(Call& call) {
    int64_t idx = call.integer("idx");
    auto list = origins(call);
    if (idx < 0 || idx >= originSlots(call) || list.at(static_cast<size_t>(idx)) == 0)
        call.refuse(406, "soul_link_empty_slot");
    auto& hero = heroOf(call, list.at(static_cast<size_t>(idx)));
    list.at(static_cast<size_t>(idx)) = 0;
    // The slot just emptied makes the shared level fall to 1 until it is filled again.
    storeOrigins(call, list);
    call.reply["hero"] = json::array{hero};
}

int64_t memberSlots(Call& call) {
    return intAt(linkRules(call), "default_count") + intAt(call.state("player_soul_link"), "add_member_count");
}

// The range check comes first, so no entry is made for a locked index. Adding an entry may move
// the others, so don't hold an earlier slot reference across this call.
json::object& memberSlot(Call& call, int64_t idx) {
    if (idx < 0 || idx >= memberSlots(call)) call.refuse(406, "soul_link_locked_slot");
    if (auto* m = memberAt(call, idx)) return *m;
    members(call).push_back(json::object{{"idx", idx}, {"hero_id", 0}, {"can_link_at", 0}});
    return members(call).back().as_object();
}

void linkAdd(Call& call) {
    int64_t heroId = call.integer("hero_id"), idx = call.integer("idx");
    auto& hero = fieldedHero(call, heroId);
    auto& slot = memberSlot(call, idx);
    if (intAt(slot, "hero_id") != 0) call.refuse(406, "soul_link_full_slot");
    // The slot is free again at the exact second: removed at 1000 with a wait of 600, it refuses
    // at 1599 and accepts at 1600.
    if (intAt(slot, "can_link_at") > call.now()) call.refuse(406, "soul_link_wait_slot");
    auto list = origins(call);
    if (std::find(list.begin(), list.end(), heroId) != list.end()) call.refuse(406, "soul_link_already_link_origin");
    if (isMember(call, heroId)) call.refuse(406, "soul_link_already_link_member");
    slot["hero_id"] = heroId;
    hero["is_soul_link"] = true;
    call.reply["player_soul_link_member"] = slot;
    call.reply["hero"] = hero;
}

void linkRemove(Call& call) {
    auto& slot = memberSlot(call, call.integer("idx"));
    if (intAt(slot, "hero_id") == 0) call.refuse(406, "soul_link_empty_slot");
    // The hero must be looked up before the slot's hero_id is cleared below, as the slot is the
    // only record here of who was in it.
    auto& hero = heroOf(call, intAt(slot, "hero_id"));
    hero["is_soul_link"] = false;
    slot["hero_id"] = 0;
    slot["can_link_at"] = call.now() + intAt(linkRules(call), "wait_member_tick");
    call.reply["player_soul_link_member"] = slot;
    call.reply["hero"] = hero;
}

void linkResetTime(Call& call) {
    auto& slot = memberSlot(call, call.integer("idx"));
    // Checked before the spending, so an occupied slot or a wait already over costs nothing.
    if (intAt(slot, "hero_id") != 0 || intAt(slot, "can_link_at") <= call.now())
        call.refuse(406, "soul_link_not_waiting");
    call.spend("Cash", 0, Amount(intAt(linkRules(call), "wait_member_reset_cost")));
    slot["can_link_at"] = call.now();
    call.reply["player_soul_link_member"] = slot;
}

void linkBuyCount(Call& call) {
    auto& link = call.state("player_soul_link");
    // The same key names two things: in the player's state the slots bought so far, in the rules
    // the most that can be bought.
    if (intAt(link, "add_member_count") >= intAt(linkRules(call), "add_member_count"))
        call.refuse(406, "soul_link_max_member_count");
    call.spend("Cash", 0, Amount(intAt(linkRules(call), "add_member_cost")));
    link["add_member_count"] = intAt(link, "add_member_count") + 1;
    // Creates the entry of the new last slot. The count must be raised first, or this index would
    // be the previous last slot: 5 default slots and 3 bought give index 7.
    memberSlot(call, memberSlots(call) - 1);
    call.reply["player_soul_link"] = link;
}

}  // namespace

void installSoulLink(Server& server) {
    server.on("soul_link/origin_add", originAdd);
    server.on("soul_link/origin_auto", originAuto);
    server.on("soul_link/origin_remove", originRemove);
    server.on("soul_link/link_add", linkAdd);
    server.on("soul_link/link_remove", linkRemove);
    server.on("soul_link/link_reset_time", linkResetTime);
    server.on("soul_link/link_buy_count", linkBuyCount);
}

}  // namespace sandbox
