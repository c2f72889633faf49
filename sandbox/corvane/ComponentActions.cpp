// The ship components: a draw opens one box and rolls a grade by the box level's weights; a drawn component waits
// until it is kept (the one it replaces is sold) or sold; the box level costs component metal. The automatic draw
// opens one box a cycle, keeps what reaches the stop grade (or beats the equipped one's battle power) and sells the
// rest.
#include "corvane/CorvaneRules.h"

namespace sandbox {

// The definition sits beside the component tables and the shared header does not declare it, so a
// change to its parameters has to be made in both places.
json::object componentOf(int64_t id, int type, int grade, int level);

namespace {

// Returns a reference into the player's state, so writing through it changes the account directly.
json::object& box(Call& call) { return call.state("player_corvane_component"); }

// Pays one box and builds the component but stores it nowhere. The caller has to put it in the
// waiting list or sell it, or the paid box yields nothing.
json::object draw(Call& call) {
    auto& b = box(call);
    if (intAt(b, "box") < 1) call.refuse(406, "lack_corvane_component_box");
    call.spend("ComponentBox", 0, Amount(1));
    int64_t level = intAt(b, "level");
    auto& grades =
        call.table("corvane_component").at("corvane_component_model_set").as_object().at("grade_model").as_array();
    // Only the rows of the current box level count towards the total. In the table each level's
    // weights add up to 1000.
    int64_t total = 0;
    for (auto& g : grades)
        if (intAt(g.as_object(), "level") == level) total += intAt(g.as_object(), "prob");
    // If no row matches the box level the total is 0; the maximum keeps the range valid and the
    // grade stays at 1.
    int64_t roll = call.chance().range(1, std::max<int64_t>(total, 1)), grade = 1;
    for (auto& g : grades) {
        if (intAt(g.as_object(), "level") != level) continue;
        // Each weight is taken off the roll until it reaches 0 or less. At box level 1 a roll of
        // 850 becomes 350, then 50, then -70 at the third row, which gives grade 3.
        roll -= intAt(g.as_object(), "prob");
        if (roll <= 0) {
            grade = intAt(g.as_object(), "grade");
            break;
        }
    }
    int type = static_cast<int>(call.chance().range(1, 8));
    // Held by reference, so the assignment below advances the stored serial. With 100 stored, the
    // next component gets id 101, and selling a component never frees its id.
    auto& serial = call.notes()["component_serial"];
    int64_t id = intOf(serial, 100) + 1;
    serial = id;
    return componentOf(id, type, static_cast<int>(grade), static_cast<int>(call.chance().range(1, 3)));
}

// Compares by type name and returns a pointer into the equipped list, or null when that type has
// nothing. Adding to the list can make the pointer stale.
json::object* equippedOf(Call& call, std::string_view type) {
    for (auto& c : call.list("corvane_component"))
        if (textAt(c.as_object(), "type") == type) return &c.as_object();
    return nullptr;
}

// Returns the list's end when the id is not waiting, so callers compare with that before reading
// through the iterator.
json::array::iterator tempOf(Call& call, int64_t id) {
    auto& temps = call.list("corvane_component_temp");
    return std::find_if(temps.begin(), temps.end(),
                        [id](const json::value& c) { return intAt(c.as_object(), "id") == id; });
}

// Only pays the price; removing or overwriting the component is left to the caller.
void sell(Call& call, const json::object& component) {
    if (int64_t metal = sellMetalOf(call, component); metal > 0) call.grant("CorvaneComponentMetal", 0, Amount(metal));
}

}  // namespace

void installComponentActions(Server& server) {
    // The wallet works on the same `box` field that `draw` checks, so there is one count of boxes.
    // The change is added to it, and a spend is therefore a negative delta.
    server.wallet().define(
        "ComponentBox",
        {.balance = [](Call& call, int) { return Amount(intAt(box(call), "box")); },
         .change = [](Call& call, int, Amount delta) { box(call)["box"] = intAt(box(call), "box") + delta.whole(); },
         .bean = [](Call& call, int) -> std::optional<json::value> { return box(call); }});

    server.on("corvane_component/pick", [](Call& call) {
        auto component = draw(call);
        // The list takes a copy first, because the last line moves the component into the reply.
        call.list("corvane_component_temp").push_back(component);
        call.count("ComponentBoxCount");
        call.reply["corvane_component_temp"] = std::move(component);
    });
    server.on("corvane_component/select", [](Call& call) {
        int64_t id = call.integer("component_id");
        bool keep = call.flag("is_select_temp");
        auto it = tempOf(call, id);
        if (it == call.list("corvane_component_temp").end()) call.refuse(406, "no_temp_component");
        // Copied out before the erase, which invalidates the iterator and removes the element it
        // points to.
        json::object drawn = it->as_object();
        call.list("corvane_component_temp").erase(it);
        std::string type = textAt(drawn, "type");
        auto* equipped = equippedOf(call, type);
        if (keep) {
            if (equipped) {
                // The old component must be priced before it is overwritten. The sale still uses
                // the stored bonus lists from before the swap, since they are recomputed further
                // down.
                sell(call, *equipped);
                *equipped = drawn;
            } else {
                call.list("corvane_component").push_back(drawn);
            }
        } else {
            sell(call, drawn);
        }
        // Looked up again because adding to the list may have moved its elements. It is null when
        // the drawn component was sold and nothing of its type was equipped; the reply then
        // carries a row of zeros.
        auto* now = equippedOf(call, type);
        call.account()["corvane_component_feature_data"] = componentFeatures(call);
        call.reply["corvane_component"] = now ? json::value(*now)
                                              : json::value(json::object{{"id", 0},
                                                                         {"type", type},
                                                                         {"corvane_component_id", 0},
                                                                         {"grade", 0},
                                                                         {"level", 0},
                                                                         {"battle_power", 0}});
        call.reply["corvane_component_feature_data"] = call.account()["corvane_component_feature_data"];
    });
    server.on("corvane_component/level_up", [](Call& call) {
        auto& b = box(call);
        int64_t level = intAt(b, "level");
        if (level >= kComponentBoxMaxLevel) call.refuse(406, "max_level");
        auto& levels =
            call.table("corvane_component").at("corvane_component_model_set").as_object().at("level_model").as_array();
        // A row holds the price of leaving its level: 300 from level 1 and 600 from level 2.
        auto* row = rowWhere(levels, "level", level);
        call.spend("CorvaneComponentMetal", 0, Amount(row ? intAt(*row, "level_up_metal") : 0));
        b["level"] = level + 1;
        call.reply["player_corvane_component"] = b;
    });
    server.on("corvane_component/sell_component_temp", [](Call& call) {
        auto& temps = call.list("corvane_component_temp");
        if (temps.empty()) call.refuse(406, "no_temp_component");
        // Each price is cut to a whole number before it is added, so the sum equals that of single
        // sales under the same bonuses.
        int64_t metal = 0;
        for (auto& t : temps) metal += sellMetalOf(call, t.as_object());
        temps.clear();
        if (metal > 0) call.grant("CorvaneComponentMetal", 0, Amount(metal));
    });
    server.on("corvane_component/auto_pick", [](Call& call) {
        int64_t stop = call.integer("grade");
        bool byPower = call.flag("is_battle_power");
        auto component = draw(call);
        auto* equipped = equippedOf(call, textAt(component, "type"));
        // With a stop grade of 4, a grade 2 level 3 component has power 1200. It is kept over an
        // equipped one of 900 only if the power flag is set. An empty slot counts as beaten.
        bool keep = intAt(component, "grade") >= stop ||
                    (byPower && (!equipped || intAt(component, "battle_power") > intAt(*equipped, "battle_power")));
        // Stays empty when the component is sold, so the reply is an array here, while a single
        // pick answers with one object.
        json::array kept;
        if (keep) {
            // Keeping only parks the component in the waiting list; equipping it still takes a
            // select call.
            call.list("corvane_component_temp").push_back(component);
            kept.push_back(component);
        } else {
            sell(call, component);
        }
        call.count("ComponentBoxCount");
        call.reply["corvane_component_temp"] = std::move(kept);
    });
}

}  // namespace sandbox
