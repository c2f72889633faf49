// The names other players of the servers go by: a few players the samples and tests meet by name, and the rest
// drawn from a list by their id.
#pragma once
#include <cstdint>
#include <iterator>
#include <string>

namespace sandbox {
namespace player_names {

struct Named {
    int64_t id;
    const char* name;
};

/// Players whose names the samples rely on: the chat's talkers (the veteran blocked Grim) and the islands' rivals.
/// They are named as players name themselves; names with markup and worse are the servers' hostile runs' own
/// (`hostileText`).
constexpr Named kNamed[] = {{7001, "Rex"},     {7002, "Grim"},      {7003, "Nova"},  {7004, "Juniper"},
                            {7005, "Tarquin"}, {90001, "海风阿岚"}, {90002, "远帆"}, {90003, "白沙"}};

/// 64 names, none a sample account's own.
constexpr const char* kNames[] = {
    "Mira",  "Orrin", "Talia",  "Bram",  "Suki",   "Dorian", "Ysolde", "Kael",   "Nessa", "Pike",   "Lumen",
    "Astra", "Corin", "Halden", "Fen",   "Iris",   "Joss",   "Marek",  "Odile",  "Cora",  "Esme",   "Finn",
    "Gala",  "Jory",  "Kest",   "Nolan", "Opal",   "Quin",   "Rook",   "Sable",  "Tarn",  "Ulla",   "Vale",
    "Wynn",  "Yara",  "Zed",    "Leof",  "Tamsin", "Ivo",    "Petra",  "Sorrel", "Hagen", "Elowen", "Brisk",
    "星河",  "月影",  "风铃",   "青岚",  "孤鸿",   "白鹭",   "墨染",   "小鱼儿", "流云",  "夜雨",   "清歌",
    "霜叶",  "南风",  "烟火",   "阿狸",  "锦鲤",   "松间",   "北辰",   "桃夭",   "千帆"};
static_assert(std::size(kNames) == 64);

/// The high bits of a Fibonacci hash: neighbouring inputs land far apart.
inline uint64_t mix(uint64_t x) { return (x * 0x9E3779B97F4A7C15ull) >> 40; }

}  // namespace player_names

/// The name another player of the servers goes by, made from their id: every list, ranking, fight, raid, farm and
/// profile names one player alike. Names are what players typed: mostly Latin letters, some Chinese, now and then
/// with a number. Players with neighbouring ids (the rivals of one
/// ranking, the members of one guild) never share a name.
inline std::string playerName(int64_t id) {
    using namespace player_names;
    for (auto& n : kNamed)
        if (n.id == id) return n.name;
    uint64_t u = static_cast<uint64_t>(id < 0 ? -id : id);
    // Each thousand of ids walks the list by an odd stride of its own from a start of its own; an odd stride visits
    // all 64 names before it comes back, so any 64 neighbouring ids of one thousand are named apart.
    uint64_t block = mix(u / 1000), stride = 2 * (block % 32) + 1;
    std::string name = kNames[(u * stride + (block >> 5)) % std::size(kNames)];
    // One player in four put a number after the name.
    if (uint64_t h = mix(u); h % 4 == 3) name += std::to_string(10 + (h / 4) % 90);
    return name;
}

/// The first and last ids of the leaderboards' players: the rankings, the arena, the raids and the events' rankings
/// count their rivals from the first.
constexpr int64_t kFirstLeader = 50001, kLastLeader = 59999;

/// The level another player of the servers stands at, made from their id as the name is: every ranking, fight, raid,
/// guild, friend list and profile shows one player at one level. The leaderboards' players are the servers' seasoned
/// captains, from 40 to 99, past the level of every content a profile opens (the collection's is 40); the others,
/// met in chat, friend lists, guilds and farms, stand anywhere from 10 to 94.
inline int64_t playerLevelOf(int64_t id) {
    uint64_t u = static_cast<uint64_t>(id < 0 ? -id : id);
    uint64_t h = player_names::mix(player_names::mix(u) ^ 0x5BD1E995u);
    if (id >= kFirstLeader && id <= kLastLeader) return 40 + static_cast<int64_t>(h % 60);
    return 10 + static_cast<int64_t>(h % 85);
}

/// The battle power of another player's arena party: it grows with their level, so that a higher player fights
/// stronger, and reads the same in the arena and in their profile.
inline int64_t playerPowerOf(int64_t id) {
    uint64_t u = static_cast<uint64_t>(id < 0 ? -id : id);
    return 2500 * playerLevelOf(id) + static_cast<int64_t>(player_names::mix(u ^ 0x27D4EB2Fu) % 10000);
}

namespace player_names {

struct NamedGuild {
    int64_t id;
    const char* name;
};

/// The guilds of the servers whose names the samples give: the veteran's, the guilds a newcomer can join and the guild
/// boss's champions beside the veteran's; each its own.
constexpr NamedGuild kNamedGuilds[] = {{100, "Skyward Wings"}, {101, "Dawn Harbor"},  {102, "Iron Gale"},
                                       {103, "Silent Vault"},  {104, "Crowded Deck"}, {110, "Storm Riders"},
                                       {111, "Brass Compass"}, {112, "Cloud Lancers"}};

/// 20 guild names, as founders typed them, none a named guild's.
constexpr const char* kGuildNames[] = {
    "Tidecallers",   "Ember Watch",  "NightOwls", "Salt and Stone", "北境之盾",    "Moonrakers", "Last Lantern",
    "Copper Crows",  "星辰大海",     "Driftwood", "Ashen Oath",     "Gull Rock",   "晨曦",       "Wolfpack77",
    "Harbor Lights", "Nine Anchors", "青云阁",    "Red Tide",       "Hollow Reef", "Lucky Seven"};
static_assert(std::size(kGuildNames) == 20);

}  // namespace player_names

/// The name a guild of the servers goes by, made from its id: the same guild reads alike in every ranking and on its
/// page. Guilds with neighbouring ids (the rows of one ranking) never share a name.
inline std::string guildName(int64_t id) {
    using namespace player_names;
    for (auto& g : kNamedGuilds)
        if (g.id == id) return g.name;
    uint64_t u = static_cast<uint64_t>(id < 0 ? -id : id);
    return kGuildNames[u % std::size(kGuildNames)];
}

}  // namespace sandbox
