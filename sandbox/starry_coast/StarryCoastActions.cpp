// The starry coast's actions of the game server: the page (with a first map for a player without one), a new map
// laid out on its board, digs and gun shots that wear tiles and obstacles down and uncover relic pieces and rewards,
// the shovel purchase, research, the end of a map and its sweep. A refusal changes nothing.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/Sandbox.h"

namespace sandbox {

// This function is defined beside the coast tables, and the two below it beside the relics. The
// references and pointers they return point into the account, so they are fetched again after a
// grant or a new key.
json::object& starryCoastRecord(Call& call);
json::object* coastRelicRecord(Call& call, int64_t relicId);
int64_t coastRelicDupCoin(int64_t relicId);

namespace {

// This map has no map to clear before it, so it can be laid out for a player whose clear list is
// still empty.
constexpr int kFirstMap = 11;  // Cancer, Easy
// Must match the keys piece_1 to piece_5 of a relic record. layOut also relies on it to stay
// inside its list of pieces.
constexpr int kPieces = 5;

/// The boards by map type: the grid's side and the two cuts of its corners, as the map scene lays them out.
struct Board {
    // The size bounds x and y from 0 to size - 1. The width limits x + y and the height limits the
    // distance between x and y.
    int size, width, height;
};
// Indexed by map_type - 1. By the test in onBoard, the first board keeps 25 cells and the second
// 24.
constexpr Board kBoards[] = {{7, 5, 5}, {8, 6, 6}};

const json::object& starryCoastSet(Call& call) {
    return call.table("starry_coast").at("starry_coast_model_set").as_object();
}

// Looks a row up by a numeric key in one of the set's lists. It returns null when no row matches,
// which the callers turn into a refusal.
const json::object* starryCoastRowOf(Call& call, const char* table, const char* key, int64_t id) {
    for (auto& r : starryCoastSet(call).at(table).as_array())
        if (intAt(r.as_object(), key) == id) return &r.as_object();
    return nullptr;
}

const json::object& starryCoastConstants(Call& call) { return starryCoastSet(call).at("const").as_object(); }

bool onBoard(const Board& b, int x, int y) {
    // The grid is turned by 45 degrees: the sum cuts two opposite corners and the difference the
    // other two. On the first board 3 <= x + y <= 9 and |x - y| <= 3, so (3, 0) is in while (2, 0)
    // and (4, 0) are out.
    return b.width - 2 <= x + y && x + y <= 2 * b.size - b.width && std::abs(x - y) <= b.size - b.height + 1;
}

/// Takes the amount, or refuses with the content's own message when the player holds less.
void pay(Call& call, const char* target, int64_t amount, const char* lack) {
    // The balance is checked before the spend, so the player reads the message given in lack, such
    // as "lack_coast_gun".
    if (call.balance(target) < Amount(amount)) call.refuse(406, lack);
    call.spend(target, 0, Amount(amount));
}

// The common start of each tile, piece, reward, obstacle and view record. find matches on these
// two keys.
json::object at(int x, int y) { return json::object{{"pos_x", x}, {"pos_y", y}}; }

bool samePoint(const json::object& o, int64_t x, int64_t y) { return intAt(o, "pos_x") == x && intAt(o, "pos_y") == y; }

// Returns null for a cell with no entry, which is also how a position off the board is recognised.
// The pointer goes into the list and must not be kept across anything that may add to the account.
json::object* find(json::array& list, int64_t x, int64_t y) {
    for (auto& v : list)
        if (samePoint(v.as_object(), x, y)) return &v.as_object();
    return nullptr;
}

int researchLevel(Call& call, int64_t id) {
    for (auto& r : call.list("player_starry_coast_research"))
        if (intAt(r.as_object(), "research_id") == id) return static_cast<int>(intAt(r.as_object(), "level"));
    // A research never raised has no record and counts as level 0, a level that has its own row in
    // research_level.
    return 0;
}

/// The effect of the player's level of the first research of that type.
int64_t researchValue(Call& call, const char* type) {
    for (auto& r : starryCoastSet(call).at("research").as_array())
        if (textAt(r.as_object(), "research_type") == type) {
            // The value comes from the row of the exact level held. For "SweepCost", level 0 gives
            // 5 and level 1 gives 4.
            int64_t id = intAt(r.as_object(), "id");
            int level = researchLevel(call, id);
            for (auto& l : starryCoastSet(call).at("research_level").as_array())
                if (intAt(l.as_object(), "research_id") == id && intAt(l.as_object(), "level") == level)
                    return intAt(l.as_object(), "stat_value");
        }
    return 0;
}

int difficultyValue(const std::string& name) {
    // The order gives the values 1 to 4, which starryCoastSweep compares with the
    // "SweepDifficulty" research. An unknown name counts as 2, like Normal.
    const char* names[] = {"Easy", "Normal", "Hard", "VeryHard"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i]) return i + 1;
    return 2;
}

bool cleared(const json::object& coast, int64_t mapId) {
    // An unlock_map_id of 0 means that no map has to be cleared first.
    if (mapId == 0) return true;
    // Spaces are put around both the list and the id so that whole ids match: in "11 12", map 1 is
    // not found, but 11 and 12 are.
    std::string list = " " + textAt(coast, "clear_map_list") + " ";
    return list.find(" " + std::to_string(mapId) + " ") != std::string::npos;
}

/// Shovels come back one a tick up to the cap, on the server's clock.
void starryCoastRegenerate(Call& call) {
    auto& c = starryCoastConstants(call);
    // A tick of at least 1 keeps the division below from dividing by zero.
    int64_t cap = intAt(c, "max_coast_shovel"), tick = std::max<int64_t>(1, intAt(c, "coast_shovel_tick"));
    auto& coast = starryCoastRecord(call);
    int64_t shovels = intAt(coast, "coast_shovel"), last = intAt(coast, "last_coast_shovel_at");
    // At the cap or above it no time is saved up: the clock restarts now, so a shovel spent right
    // after this takes a whole tick to come back.
    if (shovels >= cap) {
        coast["last_coast_shovel_at"] = call.now();
        return;
    }
    // With 7 shovels of 10, a tick of 1800 and 4000 gone by, min(2, 3) gives 2 shovels.
    int64_t steps = std::min((call.now() - last) / tick, cap - shovels);
    if (steps <= 0) return;
    coast["coast_shovel"] = shovels + steps;
    // Moves on by the ticks paid out and not to the present, so the part of a tick already waited
    // is kept: in the case of 4000 gone by, 400 still count towards the next shovel.
    coast["last_coast_shovel_at"] = last + steps * tick;
}

/// Lays a map out: its tiles, the relic pieces under some (pieces the player lacks first), the rewards under others
/// and the obstacles on others still.
void layOut(json::object& account, const json::object& tables, int64_t mapId, Chance& chance) {
    // Works on a plain account and a table object, without a Call, so that the sample accounts can
    // be laid out by the same code as a player's map.
    auto& s = tables.at("starry_coast_model_set").as_object();
    const json::object* map = nullptr;
    for (auto& r : s.at("map").as_array())
        if (intAt(r.as_object(), "id") == mapId) map = &r.as_object();
    // With an unknown map the account keeps the board it had, since nothing is written before the
    // end.
    if (!map) return;
    // A map_type outside 1 and 2 is clamped to the nearest board, so the index stays in range.
    const Board& board = kBoards[std::clamp<int64_t>(intAt(*map, "map_type") - 1, 0, 1)];
    int64_t tileHp = 1;
    for (auto& t : s.at("tile").as_array())
        if (intAt(t.as_object(), "id") == intAt(*map, "tile_id")) tileHp = intAt(t.as_object(), "hp");
    // Holds the same cells as the tiles. It is this list that gets shuffled, so the tiles
    // themselves stay in order of x, then y.
    std::vector<std::pair<int, int>> cells;
    json::array tiles;
    for (int x = 0; x < board.size; ++x)
        for (int y = 0; y < board.size; ++y)
            if (onBoard(board, x, y)) {
                cells.emplace_back(x, y);
                auto t = at(x, y);
                t["hp"] = tileHp;
                tiles.push_back(std::move(t));
            }
    // Cells in a shuffled order: the first hold the pieces, the next the rewards, then the obstacles.
    for (size_t i = cells.size(); i > 1; --i)
        std::swap(cells[i - 1], cells[static_cast<size_t>(chance.range(0, static_cast<int64_t>(i) - 1))]);
    // One cursor runs through the shuffled cells for pieces, rewards and obstacles alike. No cell
    // is used twice, so an obstacle never stands on a piece or a reward.
    size_t next = 0;
    json::array relics, rewards, obstacles;
    // One relic is drawn for the whole map, by weight among the rows of the map's pool, and all
    // its pieces belong to that relic.
    int64_t relicId = 0, weightSum = 0;
    for (auto& p : s.at("relic_pool").as_array())
        if (intAt(p.as_object(), "id") == intAt(*map, "relic_pool_id")) weightSum += intAt(p.as_object(), "weight");
    int64_t roll = weightSum > 0 ? chance.range(1, weightSum) : 0;
    for (auto& p : s.at("relic_pool").as_array())
        if (intAt(p.as_object(), "id") == intAt(*map, "relic_pool_id") && relicId == 0) {
            // Each row takes its weight off the roll, and the one that brings it to 0 or below
            // wins. With weights 70 and 30, a roll of 70 picks the first row, while 75 leaves 5
            // and picks the second.
            roll -= intAt(p.as_object(), "weight");
            if (roll <= 0) relicId = intAt(p.as_object(), "relic_id");
        }
    std::vector<int> pieces;
    // Stays null when the player has no record of the drawn relic; every piece then counts as
    // lacking.
    const json::object* held = nullptr;
    if (auto* owned = account.if_contains("player_relic"); owned && owned->is_array())
        for (auto& r : owned->as_array())
            if (intAt(r.as_object(), "relic_id") == relicId) held = &r.as_object();
    auto has = [&](int piece) {
        auto* v = held ? held->if_contains("piece_" + std::to_string(piece)) : nullptr;
        return v && v->is_bool() && v->as_bool();
    };
    // Lacking pieces go in first and held ones after them. A player with pieces 1 and 3 gets the
    // order 2, 4, 5, 1, 3, so a map of three pieces lays 2, 4 and 5.
    for (int p = 1; p <= kPieces; ++p)
        if (!has(p)) pieces.push_back(p);
    for (int p = 1; p <= kPieces; ++p)
        if (has(p)) pieces.push_back(p);
    // The list holds exactly kPieces entries, so the bound on i keeps the index valid even if a
    // map asks for more pieces.
    for (int64_t i = 0; i < intAt(*map, "relic_count") && next < cells.size() && i < kPieces; ++i, ++next) {
        auto r = at(cells[next].first, cells[next].second);
        r["relic_id"] = relicId;
        r["piece_id"] = pieces[static_cast<size_t>(i)];
        r["get_hp"] = 0;
        r["is_get"] = false;
        relics.push_back(std::move(r));
    }
    json::array pool;
    for (auto& p : s.at("reward_pool").as_array()) pool.push_back(p);
    // A drawn entry stays in the pool, so the same reward can lie under several tiles. An empty
    // pool ends the loop before a draw from an empty range.
    for (int64_t i = 0; i < intAt(*map, "reward_count") && next < cells.size() && !pool.empty(); ++i, ++next) {
        auto& pick = pool[static_cast<size_t>(chance.range(0, static_cast<int64_t>(pool.size()) - 1))].as_object();
        auto r = at(cells[next].first, cells[next].second);
        r["reward_type"] = textAt(pick, "reward_type");
        r["reward_value"] = intAt(pick, "reward_value");
        r["get_hp"] = 0;
        r["is_get"] = false;
        rewards.push_back(std::move(r));
    }
    // The kind is both the id in the obstacle table and the choice of the map's count column.
    for (int kind = 1; kind <= 2; ++kind) {
        int64_t hp = 1;
        for (auto& o : s.at("obstacle").as_array())
            if (intAt(o.as_object(), "id") == kind) hp = intAt(o.as_object(), "max_hp");
        int64_t n = intAt(*map, kind == 1 ? "obstacle_1_count" : "obstacle_2_count");
        for (int64_t i = 0; i < n && next < cells.size(); ++i, ++next) {
            auto o = at(cells[next].first, cells[next].second);
            o["obstacle_id"] = kind;
            o["current_hp"] = hp;
            obstacles.push_back(std::move(o));
        }
    }
    // The four lists are replaced together with the map record below, so nothing of the former
    // board is left to be found by position.
    account["player_starry_coast_tile"] = std::move(tiles);
    account["player_starry_coast_relic_tile"] = std::move(relics);
    account["player_starry_coast_reward_tile"] = std::move(rewards);
    account["player_starry_coast_obstacle_tile"] = std::move(obstacles);
    // The budget is the number of single digs the map allows: selectTile takes one off for each
    // and refuses below 1.
    int64_t budget = intAt(s.at("const").as_object(), "default_hp");
    account["player_starry_coast_map"] =
        json::object{{"map_id", mapId}, {"current_hp", budget}, {"max_hp", budget}, {"is_finish", false}};
}

void replyBoard(Call& call) {
    // Sends the whole lists, as a page or a new map needs them. A dig answers through replyDig
    // with the cells around it instead.
    for (auto* key : {"player_starry_coast_tile", "player_starry_coast_relic_tile", "player_starry_coast_obstacle_tile",
                      "player_starry_coast_reward_tile"})
        call.reply[key] = call.list(key);
}

void starryCoastPage(Call& call) {
    // Runs before the record is put in the reply, so the page shows the shovels that have come
    // back by now.
    starryCoastRegenerate(call);
    // Once a map record exists, finished or not, opening the page leaves it alone.
    if (call.state("player_starry_coast_map").empty()) {
        layOut(call.account(), call.table("starry_coast"), kFirstMap, call.chance());
        call.count("StarryCoastStart");
    }
    call.reply["player_starry_coast"] = starryCoastRecord(call);
    call.reply["player_starry_coast_map"] = call.state("player_starry_coast_map");
    replyBoard(call);
    call.reply["player_starry_coast_research"] = call.list("player_starry_coast_research");
}

void createMap(Call& call) {
    int64_t id = call.integer("map_id");
    const json::object* map = starryCoastRowOf(call, "map", "id", id);
    // The lines after a refusal use the pointer without another test: they count on refuse not
    // returning.
    if (!map) call.refuse(406, "not_found_map");
    if (!cleared(starryCoastRecord(call), intAt(*map, "unlock_map_id"))) call.refuse(406, "coast_map_lock");
    // Replaces the board the player had, including pieces and rewards still under its tiles.
    layOut(call.account(), call.table("starry_coast"), id, call.chance());
    call.count("StarryCoastStart");
    call.reply["player_starry_coast_map"] = call.state("player_starry_coast_map");
    replyBoard(call);
}

/// One hit on a cell: the obstacle on it takes it first; a tile worn to nothing gives what lies under it.
void hit(Call& call, int64_t x, int64_t y, json::array& changedTiles, json::array& relicViews,
         json::array& rewardViews) {
    auto* tile = find(call.list("player_starry_coast_tile"), x, y);
    // A cell off the board or already dug out is passed over quietly. The gun needs this at the
    // edges, and it keeps a dug tile from giving its contents twice.
    if (!tile || intAt(*tile, "hp") < 1) return;
    // An obstacle takes the whole hit and the tile is not reported as changed. An obstacle of 2 on
    // a tile of 2 therefore needs four hits before the tile is gone.
    if (auto* o = find(call.list("player_starry_coast_obstacle_tile"), x, y); o && intAt(*o, "current_hp") > 0) {
        (*o)["current_hp"] = intAt(*o, "current_hp") - 1;
        return;
    }
    (*tile)["hp"] = intAt(*tile, "hp") - 1;
    // The tile is copied now, while the pointer is still good; the grants further down may move
    // the list.
    changedTiles.push_back(*tile);
    if (intAt(*tile, "hp") > 0) return;
    if (auto* r = find(call.list("player_starry_coast_relic_tile"), x, y); r && !intAt(*r, "is_get")) {
        (*r)["is_get"] = true;
        // Both values are read out before coastRelicRecord, which may add a record to the account.
        int64_t relicId = intAt(*r, "relic_id"), piece = intAt(*r, "piece_id");
        auto* owned = coastRelicRecord(call, relicId);
        std::string key = "piece_" + std::to_string(piece);
        // Read before the piece is set below; afterwards a new piece could not be told from a
        // duplicate. A duplicate pays the relic's own coins, 10 for relic 101.
        bool already = owned->if_contains(key) && owned->at(key).is_bool() && owned->at(key).as_bool();
        (*owned)[key] = true;
        call.count("RelicPieceCount");
        if (already) call.grant("CoastCoin", 0, Amount(coastRelicDupCoin(relicId)));
        auto view = at(static_cast<int>(x), static_cast<int>(y));
        view["relic_id"] = relicId;
        view["piece_id"] = piece;
        view["is_already_get"] = already;
        relicViews.push_back(std::move(view));
    }
    // Searched for only now, after the counting and granting for a piece, so that the pointer is
    // fresh.
    if (auto* w = find(call.list("player_starry_coast_reward_tile"), x, y); w && !intAt(*w, "is_get")) {
        (*w)["is_get"] = true;
        std::string type = textAt(*w, "reward_type");
        int64_t value = intAt(*w, "reward_value");
        // Granting may add keys to the account and move the lists: nothing of them is read after it.
        call.grant(type, 0, Amount(value));
        auto view = at(static_cast<int>(x), static_cast<int>(y));
        view["reward_type"] = type;
        view["reward_value"] = value;
        rewardViews.push_back(std::move(view));
    }
}

void replyDig(Call& call, int64_t x0, int64_t y0, int radius, json::array& tiles, json::array& relics,
              json::array& rewards) {
    // Picks the entries in a square around the cell: a radius of 0 is the cell alone, 1 is the
    // cell and its eight neighbours.
    auto around = [&](const char* key) {
        json::array out;
        for (auto& v : call.list(key)) {
            auto& o = v.as_object();
            if (std::abs(intAt(o, "pos_x") - x0) <= radius && std::abs(intAt(o, "pos_y") - y0) <= radius)
                out.push_back(o);
        }
        return out;
    };
    // Holds the tiles that lost hp and no others. A hit taken by an obstacle shows in the obstacle
    // list instead. The arrays are moved from, so the caller must be done with them.
    call.reply["player_starry_coast_tile"] = std::move(tiles);
    call.reply["player_starry_coast_relic_tile"] = around("player_starry_coast_relic_tile");
    call.reply["player_starry_coast_obstacle_tile"] = around("player_starry_coast_obstacle_tile");
    call.reply["player_starry_coast_reward_tile"] = around("player_starry_coast_reward_tile");
    call.reply["player_relic"] = call.list("player_relic");
    // The views are left out of the reply when nothing was uncovered.
    if (!relics.empty()) call.reply["relic_tile_get_view"] = std::move(relics);
    if (!rewards.empty()) call.reply["reward_tile_get_view"] = std::move(rewards);
}

void selectTile(Call& call) {
    int64_t x = call.integer("pos_x"), y = call.integer("pos_y");
    // Comes before the payment, so a shovel that has just come due can pay for this dig.
    starryCoastRegenerate(call);
    if (intAt(call.state("player_starry_coast_map"), "current_hp") < 1) call.refuse(406, "coast_lack_hp");
    auto* tile = find(call.list("player_starry_coast_tile"), x, y);
    // The tile is checked before the payment, so a dig on a missing or worn cell costs no shovel.
    if (!tile || intAt(*tile, "hp") < 1) call.refuse(406, "invalid_tile");
    pay(call, "CoastShovel", 1, "lack_coast_shovel");
    call.count("CoastShovelUseCount");
    json::array tiles, relics, rewards;
    hit(call, x, y, tiles, relics, rewards);
    // Fetched after the hit, whose grants may have moved the account's values.
    auto& map = call.state("player_starry_coast_map");
    // Each dig uses up the budget by one, also when an obstacle took the hit.
    map["current_hp"] = intAt(map, "current_hp") - 1;
    call.reply["player_starry_coast_map"] = map;
    replyDig(call, x, y, 0, tiles, relics, rewards);
}

/// The gun hits the cell and the eight around it, and leaves the dig budget alone.
void coastGun(Call& call) {
    int64_t x = call.integer("pos_x"), y = call.integer("pos_y");
    // Only the middle cell has to be on the board, and it may already be dug out. The neighbours
    // are left to hit, which passes over those it cannot wear down.
    if (!find(call.list("player_starry_coast_tile"), x, y)) call.refuse(406, "invalid_tile");
    pay(call, "CoastGun", 1, "lack_coast_gun");
    // The three arrays gather the results of all nine hits, for one reply.
    json::array tiles, relics, rewards;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) hit(call, x + dx, y + dy, tiles, relics, rewards);
    replyDig(call, x, y, 1, tiles, relics, rewards);
}

void buyCoastShovel(Call& call) {
    auto& c = starryCoastConstants(call);
    // The limit is checked before the price, so a player at the limit is told of it even when
    // short of cash.
    if (intAt(starryCoastRecord(call), "buy_coast_shovel_count") >= intAt(c, "buy_coast_shovel_count"))
        call.refuse(406, "coast_lack_shovel_buy_count");
    pay(call, "Cash", intAt(c, "buy_coast_shovel_cost"), "lack_cash");
    call.grant("CoastShovel", 0, Amount(intAt(c, "buy_coast_shovel_amount")));
    // Fetched again because paying and granting both work on the account, and the grant changes
    // this very record.
    auto& coast = starryCoastRecord(call);
    coast["buy_coast_shovel_count"] = intAt(coast, "buy_coast_shovel_count") + 1;
}

void researchLevelUp(Call& call) {
    int64_t id = call.integer("research_id");
    const json::object* research = starryCoastRowOf(call, "research", "id", id);
    if (!research) call.refuse(406, "not_found_research");
    // An unlock_id of 0 means no condition. Research 5, for one, waits until research 2 has
    // reached level 2.
    if (intAt(*research, "unlock_id") != 0 &&
        researchLevel(call, intAt(*research, "unlock_id")) < intAt(*research, "unlock_level"))
        call.refuse(406, "coast_research_lock");
    int level = researchLevel(call, id);
    const json::object* row = nullptr;
    // The row of the present level holds the price of the next one, while the next row only proves
    // that there is a next level. At the top level the first is found and the second is not, so
    // the raise is refused.
    bool hasNext = false;
    for (auto& l : starryCoastSet(call).at("research_level").as_array()) {
        if (intAt(l.as_object(), "research_id") != id) continue;
        if (intAt(l.as_object(), "level") == level) row = &l.as_object();
        if (intAt(l.as_object(), "level") == level + 1) hasNext = true;
    }
    if (!row || !hasNext) call.refuse(406, "coast_research_max_level");
    pay(call, "CoastCoin", intAt(*row, "level_up_cost"), "lack_coast_coin");
    // Looked up after the payment, so the pointer is not held across a change to the account.
    json::object* mine = nullptr;
    for (auto& r : call.list("player_starry_coast_research"))
        if (intAt(r.as_object(), "research_id") == id) mine = &r.as_object();
    // The first raise makes the record at level 0, and the common line below then lifts it to 1.
    if (!mine) {
        call.list("player_starry_coast_research").push_back(json::object{{"research_id", id}, {"level", 0}});
        mine = &call.list("player_starry_coast_research").back().as_object();
    }
    (*mine)["level"] = level + 1;
    // Sends the one research that changed, where the page sends the whole list.
    call.reply["player_starry_coast_research"] = *mine;
}

/// The map ends; once all its pieces are found it counts as cleared, which opens the maps that wait for it.
void starryCoastFinish(Call& call) {
    auto& map = call.state("player_starry_coast_map");
    // The id is copied out, so the later steps do not depend on the reference to the map.
    int64_t id = intAt(map, "map_id");
    bool allFound = true;
    for (auto& r : call.list("player_starry_coast_relic_tile")) allFound = allFound && intAt(r.as_object(), "is_get");
    std::string unlocked;
    auto& coast = starryCoastRecord(call);
    // A map cleared before is not added again, and its reply names no unlocked maps a second time.
    if (allFound && !cleared(coast, id)) {
        std::string list = textAt(coast, "clear_map_list");
        // Ids are joined by single spaces, the form that cleared searches: "11" becomes "11 12".
        coast["clear_map_list"] = list.empty() ? std::to_string(id) : list + " " + std::to_string(id);
        for (auto& m : starryCoastSet(call).at("map").as_array())
            if (intAt(m.as_object(), "unlock_map_id") == id)
                unlocked += (unlocked.empty() ? "" : " ") + std::to_string(intAt(m.as_object(), "id"));
    }
    // The map is marked finished even when pieces are left; it just does not count as cleared
    // then.
    call.state("player_starry_coast_map")["is_finish"] = true;
    call.reply["player_starry_coast"] = starryCoastRecord(call);
    call.reply["player_starry_coast_map"] = call.state("player_starry_coast_map");
    if (!unlocked.empty()) call.reply["unlock_map"] = unlocked;
}

/// A cleared map is taken at once: its pieces and rewards, for the shovels the research asks.
void starryCoastSweep(Call& call) {
    auto& map = call.state("player_starry_coast_map");
    int64_t id = intAt(map, "map_id");
    const json::object* row = starryCoastRowOf(call, "map", "id", id);
    if (!row) call.refuse(406, "not_found_map");
    // Shovels that have come due are added first, so they can go towards the price of the sweep.
    starryCoastRegenerate(call);
    pay(call, "CoastShovel", researchValue(call, "SweepCost"), "lack_coast_shovel");
    if (!cleared(starryCoastRecord(call), id)) call.refuse(406, "coast_sweep_before_clear");
    // The research value is the highest difficulty that may be swept: 2 allows Easy and Normal,
    // and 0 allows none.
    if (researchValue(call, "SweepDifficulty") < difficultyValue(textAt(*row, "difficulty")))
        call.refuse(406, "coast_sweep_cannot_difficulty");
    // The tile changes go into an array that is never sent, as the reply carries no tile list.
    json::array relics, rewards, ignored;
    std::vector<std::pair<int64_t, int64_t>> cells;
    for (auto& t : call.list("player_starry_coast_tile"))
        cells.emplace_back(intAt(t.as_object(), "pos_x"), intAt(t.as_object(), "pos_y"));
    // Every tile worn to nothing; each lookup anew, as granting may move the lists.
    for (auto [x, y] : cells) {
        // Set to nothing first, or the obstacle would take the hits meant for the tile.
        if (auto* ob = find(call.list("player_starry_coast_obstacle_tile"), x, y)) (*ob)["current_hp"] = 0;
        // Ends as soon as the tile is worn out; the count merely bounds the loop. Tiles dug before
        // the sweep stop it at once, so their contents are not given again.
        for (int guard = 0; guard < 100; ++guard) {
            auto* tile = find(call.list("player_starry_coast_tile"), x, y);
            if (!tile || intAt(*tile, "hp") < 1) break;
            hit(call, x, y, ignored, relics, rewards);
        }
    }
    call.state("player_starry_coast_map")["is_finish"] = true;
    call.reply["player_starry_coast_map"] = call.state("player_starry_coast_map");
    call.reply["player_relic"] = call.list("player_relic");
    call.reply["relic_tile_get_view"] = std::move(relics);
    call.reply["reward_tile_get_view"] = std::move(rewards);
}

}  // namespace

/// The veteran's map: Cancer Normal, half dug, an obstacle worn down, a reward tile, one piece of three found.
void makeVeteranCoastMap(json::object& account, const json::object& tables, Chance& chance) {
    // Map 12 has tiles of 1 hp, and its obstacles, rewards and pieces leave enough plain cells for
    // the digging below.
    layOut(account, tables, 12, chance);
    auto& map = account["player_starry_coast_map"].as_object();
    map["current_hp"] = 12;
    map["max_hp"] = 20;
    auto& tiles = account["player_starry_coast_tile"].as_array();
    auto& relics = account["player_starry_coast_relic_tile"].as_array();
    if (!relics.empty()) {
        auto& first = relics[0].as_object();
        first["is_get"] = true;
        // The tile over the found piece is worn out as well, to agree with the piece being taken.
        if (auto* t = find(tiles, intAt(first, "pos_x"), intAt(first, "pos_y"))) (*t)["hp"] = 0;
    }
    auto& obstacles = account["player_starry_coast_obstacle_tile"].as_array();
    if (!obstacles.empty()) {
        auto& o = obstacles[0].as_object();
        // At least 1 is left, so the obstacle still stands: one of 2 goes down to 1.
        o["current_hp"] = std::max<int64_t>(1, intAt(o, "current_hp") - 1);
    }
    // Some plain tiles already dug out.
    int dug = 0;
    for (auto& t : tiles) {
        auto& o = t.as_object();
        int64_t x = intAt(o, "pos_x"), y = intAt(o, "pos_y");
        // Cells with something on or under them are skipped, since a tile at 0 hp can no longer be
        // hit and would never give up its contents.
        if (dug < 4 && !find(relics, x, y) && !find(obstacles, x, y) &&
            !find(account["player_starry_coast_reward_tile"].as_array(), x, y)) {
            o["hp"] = 0;
            ++dug;
        }
    }
}

void worldmapCoastShovels(Call& call) {
    // The test comes first so that an account without a coast record is left without one.
    if (call.readAccount().contains("player_starry_coast")) starryCoastRegenerate(call);
}

// Called by installStarryCoast once the wallet knows the shovels, gun charges and coins that these
// actions pay with and grant.
void installStarryCoastActions(Server& server) {
    server.on("starry_coast/page", starryCoastPage);
    server.on("starry_coast/create_map", createMap);
    server.on("starry_coast/select_tile", selectTile);
    server.on("starry_coast/coast_gun", coastGun);
    server.on("starry_coast/buy_coast_shovel", buyCoastShovel);
    server.on("starry_coast/research_level_up", researchLevelUp);
    server.on("starry_coast/finish", starryCoastFinish);
    server.on("starry_coast/sweep", starryCoastSweep);
}

}  // namespace sandbox
