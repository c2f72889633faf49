// The player's share of the sample accounts: the account itself, its purses and its stage progress. A new player
// has no name yet (the prologue comes first); a returning one has played a little; a veteran has everything open;
// two more are banned, one for good (type 4) and one for some days.
#include "server/Sandbox.h"

namespace sandbox {

/// Every lesson of the story's tables, as a list of ids.
std::string tutorialIds();

namespace {

// One row per sample account, found by its name. The numbers feed several records at once: stage
// becomes "max_stage" and, less one, "clear_stage_id", and level also sets the play time.
struct Profile {
    const char* sample;
    int id;
    const char* name;
    int level;
    int stage;
    int returns;
    int cutscene;
    /// Stage bosses beaten: a returning player has left the fifth, which outclasses the crew, for later.
    int bosses;
};
constexpr Profile kProfiles[] = {
    {"new", 10001, "", 1, 1, 0, 0, 0},
    {"veteran", 10002, "Aldric", 80, 1200, 12, 20, 120},
    {"returning", 10003, "Wren", 12, 60, 1, 1, 4},
    {"banned", 10004, "Morrow", 20, 150, 2, 3, 15},
    {"suspended", 10005, "Tamsin", 15, 90, 1, 2, 9},
};

// Searches the short table in order and throws for a name it lacks, so a new sample account needs
// its row in kProfiles before makePlayer can build it. The reference points into the constant
// table and stays valid.
const Profile& profileOf(const std::string& sample) {
    for (auto& p : kProfiles)
        if (sample == p.sample) return p;
    throw std::invalid_argument("sandbox: no sample account " + sample);
}

// Writes the account's basic records from the profile and from two questions put to the sample: is
// it fresh, is it a veteran. Whatever is neither takes the middle values. It assigns whole
// objects, so anything put into "player_resource" or "player_contents" before it runs is lost;
// openEverything and the raid's sample change those objects and have to come later.
void makePlayer(json::object& account, SampleContext& sample) {
    auto& p = profileOf(sample.name);
    bool vet = sample.veteran();
    // A fresh account is created at this moment, a veteran's 180 days ago and the others' 7 days
    // ago.
    int64_t created = sample.now - (sample.fresh() ? 0 : 86400LL * (vet ? 180 : 7));
    // The cleared stage is one below the highest one reached: the returning player at stage 60 has
    // cleared 59, and a new player at stage 1 has cleared 0.
    account["player"] = json::object{{"id", p.id},
                                     {"channel", 1},
                                     {"name", p.name},
                                     {"level", p.level},
                                     {"return_count", p.returns},
                                     {"guild_id", 0},
                                     {"guild_name", ""},
                                     {"max_stage", p.stage},
                                     {"clear_stage_id", p.stage - 1},
                                     {"tag", 0},
                                     {"create_at", created},
                                     {"is_payed", vet ? 1 : 0},
                                     {"is_payed_rewarded", vet ? 1 : 0},
                                     {"last_boss_id", p.bosses},
                                     {"has_vip_privilege", vet}};
    account["cs_id"] = "CS" + std::to_string(p.id);

    // Long purses come from one scale: a veteran holds a few hundred times what a newcomer does.
    int64_t scale = vet ? 400 : (sample.fresh() ? 1 : 20);
    json::object resource;
    // Gives each listed purse the same plain amount: 10 for a new player, 200 for the middle
    // accounts, 4000 for a veteran. Purses that need another amount are overwritten after the
    // loop, so those lines must stay below it.
    for (auto* key : {"friend_point",
                      "fire_material",
                      "water_material",
                      "earth_material",
                      "wind_material",
                      "chaos_material",
                      "equipment_orb",
                      "honor_coin",
                      "gacha_ticket",
                      "awaken_stone",
                      "mutate_awaken_stone",
                      "guild_coin",
                      "essence",
                      "cube",
                      "pure_soul",
                      "core",
                      "mileage",
                      "raid_point",
                      "power_star",
                      "skin_ticket",
                      "corvane_component_metal",
                      "purchase_token",
                      "awaken_orb",
                      "black_cash",
                      "abyssstone"})
        resource[key] = 10 * scale;
    resource["gacha_ticket"] = 5 * scale;
    resource["essence"] = 500 * scale;
    // The two magicites grow with the square of the scale: 2000 for a new player, 800,000 at scale
    // 20 and 320,000,000 at scale 400. The floating-point factor comes first, so the whole product
    // is worked out as a double, and the result is stored as text.
    resource["magicite"] = Amount(2000.0 * scale * scale).text();
    resource["familiar_magicite"] = Amount(300.0 * scale * scale).text();
    account["player_resource"] = std::move(resource);
    account["player_cash"] = json::object{{"cash1", 300 * scale}, {"cash2", 0}};

    // Mana grows with the cube of the scale, 3000 for a new player and 24,000,000 at scale 20. The
    // veteran gets a fixed 5e8 instead, as the cube would give 1.92e11. Play time is an hour per
    // level, so level 12 has played 43,200 seconds.
    account["player_sync_data"] = json::object{{"player_id", p.id},
                                               {"stage", p.stage},
                                               {"mana", Amount(vet ? 5e8 : 3000.0 * scale * scale * scale).text()},
                                               {"metal", Amount(vet ? 4.2e12 : 0.0).text()},
                                               {"guide_count", vet ? 40 : 0},
                                               {"enchant_tanker", vet ? 150 : 1},
                                               {"enchant_melee_dealer", vet ? 150 : 1},
                                               {"enchant_range_dealer", vet ? 150 : 1},
                                               {"enchant_supporter", vet ? 150 : 1},
                                               {"play_time", sample.fresh() ? 0 : 3600 * p.level},
                                               {"sync_count", 1},
                                               {"change_at", sample.now}};

    // The three lists start empty for every sample; openEverything fills them afterwards for the
    // veteran.
    account["player_contents"] =
        json::object{{"cutscene_id", p.cutscene}, {"contents_list", ""},        {"tutorial_list", ""},
                     {"cutscene_list", ""},       {"is_promote_cutscene", vet}, {"review_time", 0}};
    account["mission_count_list"] = json::array{};

    // Buffs: the attack buff runs, the speed buff has ended, the mana and metal buff was never taken.
    account["player_buff"] = json::array{json::object{{"player_id", p.id},
                                                      {"buff_id", 1},
                                                      {"end_at", sample.now + 1200},
                                                      {"adv_count", 1},
                                                      {"adv_at", sample.now - 600},
                                                      {"refresh_at", sample.now + 3600}},
                                         json::object{{"player_id", p.id},
                                                      {"buff_id", 2},
                                                      {"end_at", sample.now - 60},
                                                      {"adv_count", 0},
                                                      {"adv_at", 0},
                                                      {"refresh_at", sample.now + 3600}},
                                         json::object{{"player_id", p.id},
                                                      {"buff_id", 4},
                                                      {"end_at", 0},
                                                      {"adv_count", 0},
                                                      {"adv_at", 0},
                                                      {"refresh_at", sample.now + 3600}}};
    // The ids of both titles refer to rows of the player table: 1 in "tag_model" and 101 in
    // "tag_limit_model". The timed title runs out a day after the account is made.
    account["tag"] = json::array{json::object{{"tag_id", 1}}};
    account["player_tag_limit"] = json::array{json::object{{"tag_id", 101}, {"end_at", sample.now + 86400}}};
    // The account-wide bonuses of each source, as the servers work them out; a new player has none yet.
    auto source = [&](const char* type, std::initializer_list<std::pair<const char*, double>> values) {
        // The type is set even for a new player, whose object then holds nothing else; a bonus
        // that does not apply is left out rather than written as zero.
        json::object o{{"type", type}};
        if (!sample.fresh())
            for (auto& [kind, v] : values) o[kind] = Amount(v).text();
        return o;
    };
    account["laboratory_feature_data"] = source("Laboratory", {{"DecLaboratoryCost", 0.95}, {"IncMagiciteEarn", 1.1}});
    account["facility_feature_data"] = source("Facility", {{"DecFacilityCost", 0.9}, {"IncPioneerMax", 0.1}});
    account["carrying_effect_feature_data"] = source("CarryingEffect", {{"IncSoulEarn", 2}});
    account["corvane_parts_feature_data"] = source("CorvaneParts", {{"IncMetalEarn", 1.05}});
    account["familiar_feature_data"] = source("Familiar", {{"IncMainCritMag", 0.05}});
    account["corvane_component_feature_data"] = source("CorvaneComponent", {{"IncEngineManaEarn", 1.05}});
    account["captain_skin_feature_data"] = source("CaptainSkin", {{"DecEngineCost", 0.95}});
    account["tag_feature_data"] = source("TagEffect", {{"IncPioneerSpeed", 0.0005}});
    account["player_return"] = json::object{{"player_id", p.id},
                                            {"last_return_at", sample.fresh() ? 0 : sample.now - 7200},
                                            {"pioneer_start_at", sample.fresh() ? 0 : sample.now - 1800}};

    // The ban goes into the account's "_sandbox" object as one more key, beside whatever other
    // samples keep there. It began an hour ago. The lasting one has type 4 and an end of 0; the
    // other has type 1 and ends in three days.
    if (sample.name == "banned" || sample.name == "suspended") {
        bool forGood = sample.name == "banned";
        objectAt(account, "_sandbox")["ban"] = json::object{{"type", forGood ? 4 : 1},
                                                            {"start_at", sample.now - 3600},
                                                            {"end_at", forGood ? 0 : sample.now + 3 * 86400},
                                                            {"name", p.name},
                                                            {"cs_id", "CS" + std::to_string(p.id)}};
    }
}

/// A veteran has seen the first chapters and every lesson, and opened every content row there is: a player for whom
/// everything is open has long used every screen.
void openEverything(json::object& account, SampleContext& sample, const json::object& contentsTable) {
    // The other samples keep the empty lists that makePlayer gave them.
    if (!sample.veteran()) return;
    std::string ids;
    // The ids are read from the contents table itself, so a content added there is open to the
    // veteran without a change here. They are joined with single spaces, as in "1 2 3"; a table
    // without the expected set or rows leaves the list empty.
    if (auto* set = contentsTable.if_contains("contents_model_set"); set && set->is_object())
        if (auto* rows = set->as_object().if_contains("model"); rows && rows->is_array())
            for (auto& row : rows->as_array())
                ids += (ids.empty() ? "" : " ") + std::to_string(intAt(row.as_object(), "id"));
    // Changes the object makePlayer has written and keeps its other fields, such as "cutscene_id"
    // and "review_time".
    auto& contents = objectAt(account, "player_contents");
    contents["contents_list"] = ids;
    contents["cutscene_list"] = "0 1 2 3 4 5";
    contents["tutorial_list"] = tutorialIds();
}

}  // namespace

// Declared outside the unnamed namespace so that it refers to the function defined in
// PlayerTables.cpp. Inside, it would declare a separate function local to this source file.
json::object contentsTable();

// Registers makePlayer first, because the second sample fills lists inside an object that
// makePlayer creates by assignment.
void installPlayerSamples(Server& server) {
    server.sample(makePlayer);
    server.sample(
        [](json::object& account, SampleContext& sample) { openEverything(account, sample, contentsTable()); });
}

}  // namespace sandbox
