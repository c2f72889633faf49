/*
 * Reads and changes what a player holds of each reward target. A target name is first brought to
 * one spelling, then matched to a holding: a set of functions that read the balance, apply a
 * change and optionally supply the state object for the reply. Targets without a holding of their
 * own are counted in the call's notes. spend and grant check their input and both end in change,
 * which updates the state and then appends a line to the reply's "result".
 */
#include "server/Wallet.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "server/Call.h"

namespace sandbox {
namespace {

// The client's reward targets, by the names they travel under.
constexpr std::array kTargets = {
    "Cash",
    "Mana",
    "Tag",
    "TagLimit",
    "BlackCash",
    "AbyssStone",
    "PurchaseToken",
    "HeroSoul",
    "Magicite",
    "AwakenStone",
    "Essence",
    "PureSoul",
    "PowerStar",
    "MutateAwakenStone",
    "Metal",
    "FriendPoint",
    "FlyTicket",
    "FireMaterial",
    "WaterMaterial",
    "EarthMaterial",
    "WindMaterial",
    "ChaosMaterial",
    "Cube",
    "EquipmentOrb",
    "GuildContribution",
    "GuildCoin",
    "GuildFame",
    "GuildFrame",
    "ArenaTicket",
    "HonorCoin",
    "PetDungeonTicket",
    "PetCrystal",
    "Pet",
    "TowerTicket",
    "TowerInfiniteTicket",
    "TowerInfiniteStar",
    "SummonStone",
    "RaidPoint",
    "GachaTicket",
    "GachaMileage",
    "CaptainEquipment",
    "CaptainSkin",
    "Core",
    "Mileage",
    "IdleReward2H",
    "PlayerBuffSet",
    "HolidayEventToken",
    "GVGEventToken",
    "GVGEventEntry",
    "CoastShovel",
    "CoastGun",
    "CoastCoin",
    "GuildBossTicket",
    "GuildBossTorch",
    "GuildCashBossTicket",
    "MineTicket",
    "MineSweepBonusTicket",
    "SeasonalEventToken",
    "SeasonalEventMiniGameTicket",
    "DungeonEventTokenA",
    "DungeonEventMiniGameTicket",
    "DungeonEventTicket",
    "DungeonEventTokenB",
    "ShortEventToken",
    "ShortEventMiniGameTicket",
    "ComponentBox",
    "CorvaneComponentMetal",
    "AwakenOrb",
    "AbyssRune",
    "RuneQuery",
    "AbyssTicket",
    "PickRune",
    "PickRuneCondition",
    "FarmTicket",
    "FarmToken",
    "FarmWater",
    "FarmFertilize",
    "FarmSeed",
    "FarmDressUpWindmill",
    "FarmDressUpMailbox",
    "FarmDressUpNeed",
    "FarmDressUpField",
    "FarmDressUpGrassland",
    "FarmDressUpShip",
    "CaptainSkinColorStone",
    "CaptainSkinColor",
    "PickCaptainSkinColorStone",
    "CaptainHair",
    "CaptainColor",
    "CaptainFace",
    "GiftPoints",
    "GiftToken",
    "UniversePoints",
    "CollectionValue",
    "CollectorExperience",
    "IslHealPill",
    "IslUndyingItem",
    "IslLgCoin",
    "IslRarePowerStar",
    "IslShell",
    "IslMeteorStone",
    "IslConcCrystal",
    "IslOccupyPoint",
    "IslPearlOrb",
    "IslTicket",
    "MagiciteEssence",
    "AfkCore",
    "LevelEssence",
    "SkinTicket",
    "PassContents",
    "PassSeason",
    "PassSeasonScore",
    "PassGVG",
    "PassAbyssScore",
    "PassIslands",
    "IslandsPassExp",
    "IslandsPassBuyExp",
    "PassSeasonExp",
    "RelationshipExp",
    "PassRelationship",
    "AdsRemove",
    "AdvRemovePeriod",
    "PrivilegedCard",
    "FarmPrivilegedCard",
    "PickHero",
    "PickHeroCondition",
    "PickEquipment",
    "PickEquipmentCondition",
    "PickSoul",
    "PickSoulCondition",
    "PickFamiliar",
    "PickFamiliarCondition",
    "PickFamiliarSoul",
    "PickFamiliarSoulCondition",
    "RandomHero",
    "RandomHeroCondition",
    "RandomResource",
    "RandomEquipment",
    "RandomEquipmentCondition",
    "RandomFamiliar",
    "RandomFamiliarCondition",
    "RandomFamiliarSoul",
    "RandomFamiliarSoulCondition",
    "Hero",
    "HeroEnhance",
    "HeroGrade",
    "HeroAwake",
    "HeroSkin",
    "Corvane",
    "Familiar",
    "FamiliarSoul",
    "FamiliarMagicite",
    "Equipment",
    "CaptainLevel",
    "CaptainGrade",
    "CaptainAwake",
    "MagiciteBox",
    "PickCommon",
};

// JSON object keys are text, so reward id 7 is kept under "7".
std::string idKey(int rewardId) { return std::to_string(rewardId); }

}  // namespace

// Gives the one spelling that the holdings are looked up by, or nullopt for an unknown target. The
// two pass aliases match only in exactly this case; the listed names match in any case, so "cash"
// becomes "Cash".
std::optional<std::string> Wallet::canonical(std::string_view target) {
    if (target == "RelationshipPass") return "PassRelationship";
    if (target == "IslandsPass") return "PassIslands";
    for (const char* name : kTargets)
        if (equalsIgnoringCase(name, target)) return std::string(name);
    return std::nullopt;
}

// Defines the holdings that live in the player's own state objects. Each function looks the state
// up through the call it is given, so one wallet serves every account.
Wallet::Wallet() {
    // Premium currency: two purses; spending takes the first before the second.
    define("Cash", {.balance =
                        [](Call& call, int) {
                            auto& cash = call.state("player_cash");
                            return Amount(intAt(cash, "cash1") + intAt(cash, "cash2"));
                        },
                    .change =
                        [](Call& call, int, Amount delta) {
                            auto& cash = call.state("player_cash");
                            int64_t first = intAt(cash, "cash1"), second = intAt(cash, "cash2");
                            int64_t d = delta.whole();
                            // Gains go to cash1 only; cash2 is touched only by spending.
                            if (d >= 0) {
                                first += d;
                            } else {
                                // With cash1 at 30 and cash2 at 50, a change of -40 takes 30 from
                                // cash1 and the other 10 from cash2, leaving 0 and 40. Nothing
                                // here stops cash2 from going below zero; the balance check in
                                // spend has to come first.
                                int64_t fromFirst = std::min(first, -d);
                                first -= fromFirst;
                                second -= -d - fromFirst;
                            }
                            cash["cash1"] = first;
                            cash["cash2"] = second;
                        },
                    .bean = [](Call& call, int) -> std::optional<json::value> { return call.state("player_cash"); }});

    // Mana and metal belong to the stage progress, which the client also syncs.
    for (auto [target, key] : {std::pair{"Mana", "mana"}, std::pair{"Metal", "metal"}}) {
        // The functions below capture their own copy of the key, because they run long after this
        // loop has ended.
        std::string k = key;
        define(target,
               {.balance =
                    [k](Call& call, int) {
                        // The amount is stored as text, so it is not bound to 64 bits. A missing
                        // or unparsable value counts as a default Amount, the same value that
                        // spend and grant use as zero.
                        return Amount::parse(textAt(call.state("player_sync_data"), k, "0")).value_or(Amount());
                    },
                .change =
                    [k](Call& call, int, Amount delta) {
                        auto& sync = call.state("player_sync_data");
                        // Parsed, added and written back as text: 100 held and a delta of -40
                        // leave the text of 60. An unparsable old value is replaced by the delta
                        // alone.
                        sync[k] = (Amount::parse(textAt(sync, k, "0")).value_or(Amount()) + delta).text();
                    },
                .bean = [](Call& call, int) -> std::optional<json::value> { return call.state("player_sync_data"); },
                .big = true});
    }

    // Each pair ties a target to its key in player_resource. These are stored as plain integers,
    // in contrast to the two big ones after the loop.
    for (auto [target, key] : {std::pair{"BlackCash", "black_cash"},
                               {"AbyssStone", "abyssstone"},
                               {"PurchaseToken", "purchase_token"},
                               {"AwakenStone", "awaken_stone"},
                               {"Essence", "essence"},
                               {"PureSoul", "pure_soul"},
                               {"PowerStar", "power_star"},
                               {"MutateAwakenStone", "mutate_awaken_stone"},
                               {"FriendPoint", "friend_point"},
                               {"FireMaterial", "fire_material"},
                               {"WaterMaterial", "water_material"},
                               {"EarthMaterial", "earth_material"},
                               {"WindMaterial", "wind_material"},
                               {"ChaosMaterial", "chaos_material"},
                               {"Cube", "cube"},
                               {"EquipmentOrb", "equipment_orb"},
                               {"GuildCoin", "guild_coin"},
                               {"HonorCoin", "honor_coin"},
                               {"RaidPoint", "raid_point"},
                               {"GachaTicket", "gacha_ticket"},
                               {"Core", "core"},
                               {"Mileage", "mileage"},
                               {"CorvaneComponentMetal", "corvane_component_metal"},
                               {"AwakenOrb", "awaken_orb"},
                               {"SkinTicket", "skin_ticket"}})
        defineResource(target, key);
    // The last argument marks a big resource, stored as text, whose result lines also carry
    // "big_amount".
    defineResource("Magicite", "magicite", true);
    defineResource("FamiliarMagicite", "familiar_magicite", true);
}

// A second definition of a target replaces the first without an error. The name must be spelled as
// canonical returns it, since the lookup is exact: a holding defined as "cash" would not be found.
void Wallet::define(std::string target, Holding holding) { _holdings[std::move(target)] = std::move(holding); }

// Builds the holding for one key of player_resource. Balance and change must agree on how the
// value is stored, so both are chosen together by `big`: text amounts or integers.
void Wallet::defineResource(std::string target, std::string key, bool big) {
    Holding h;
    if (big) {
        h.balance = [key](Call& call, int) {
            return Amount::parse(textAt(call.state("player_resource"), key, "0")).value_or(Amount());
        };
        h.change = [key](Call& call, int, Amount delta) {
            auto& res = call.state("player_resource");
            res[key] = (Amount::parse(textAt(res, key, "0")).value_or(Amount()) + delta).text();
        };
    } else {
        h.balance = [key](Call& call, int) { return Amount(intAt(call.state("player_resource"), key)); };
        h.change = [key](Call& call, int, Amount delta) {
            auto& res = call.state("player_resource");
            // A key that is not there yet is created by this assignment.
            res[key] = intAt(res, key) + delta.whole();
        };
    }
    // The reply gets the whole player_resource object, not just the key that changed.
    h.bean = [](Call& call, int) -> std::optional<json::value> { return call.state("player_resource"); };
    h.big = big;
    define(std::move(target), std::move(h));
}

// Returns a copy of the defined holding, or makes one on the spot, so a known target always has
// something to work with.
Wallet::Holding Wallet::holding(const std::string& target) const {
    if (auto it = _holdings.find(target); it != _holdings.end()) return it->second;
    // Targets nobody has claimed yet are counted in the servers' notes, per reward id.
    Holding h;
    h.balance = [target](Call& call, int rewardId) {
        // For a target "Tag" that has no holding and reward id 7, the count sits in the notes
        // under "holdings", "Tag", "7". Defined resources ignore the reward id, but here each id
        // has its own count.
        auto& held = objectAt(objectAt(call.notes(), "holdings"), target);
        return Amount::parse(textAt(held, idKey(rewardId), "0")).value_or(Amount());
    };
    h.change = [target](Call& call, int rewardId, Amount delta) {
        auto& held = objectAt(objectAt(call.notes(), "holdings"), target);
        held[idKey(rewardId)] = (Amount::parse(textAt(held, idKey(rewardId), "0")).value_or(Amount()) + delta).text();
    };
    return h;
}

// An unknown target is treated as a programming error and throws std::logic_error, as in spend and
// grant; it is not a refusal to the player.
Amount Wallet::balance(Call& call, std::string_view target, int rewardId) const {
    auto name = canonical(target);
    if (!name) throw std::logic_error("sandbox: no reward target " + std::string(target));
    return holding(*name).balance(call, rewardId);
}

void Wallet::spend(Call& call, std::string_view target, int rewardId, Amount amount) const {
    auto name = canonical(target);
    if (!name) throw std::logic_error("sandbox: no reward target " + std::string(target));
    // A negative cost would turn into a gain once change flips the sign, so it is rejected before
    // any state is read. Zero passes and still produces a result line.
    if (amount < Amount()) throw std::logic_error("sandbox: a negative cost of " + *name);
    // A cost equal to the balance is allowed: 100 held covers 100 and leaves 0, while 101 is
    // refused. This is the only check of the balance, since change applies whatever it is given.
    if (balance(call, *name, rewardId) < amount) call.refuse(406, "not_enough_resource");
    change(call, *name, rewardId, amount, true);
}

// Takes no upper limit into account: whatever non-negative amount is given is added in full.
void Wallet::grant(Call& call, std::string_view target, int rewardId, Amount amount) const {
    auto name = canonical(target);
    if (!name) throw std::logic_error("sandbox: no reward target " + std::string(target));
    if (amount < Amount()) throw std::logic_error("sandbox: a negative reward of " + *name);
    change(call, *name, rewardId, amount, false);
}

// Expects a canonical target and a non-negative amount; `consume` alone decides the direction.
// Spending 5 passes -5 to the holding, while the result line shows "Consume" with an amount of 5.
void Wallet::change(Call& call, const std::string& target, int rewardId, Amount amount, bool consume) const {
    auto h = holding(target);
    // Must run before the bean is read below, so that the reply shows the state after the change.
    h.change(call, rewardId, consume ? -amount : amount);

    json::object line;
    line["type"] = consume ? "Consume" : "Acquire";
    line["target"] = target;
    line["reward_id"] = rewardId;
    // An amount beyond 64 bits has no whole count: the line says 0 there, and the client reads its text instead.
    line["amount"] = amount.fitsWhole() ? amount.whole() : 0;
    if (h.big) line["big_amount"] = amount.text();
    // Both the function and its result are optional. Targets counted in the notes have no bean, so
    // their lines carry only the type, target, id and amount.
    if (h.bean)
        if (auto bean = h.bean(call, rewardId)) line["bean"] = std::move(*bean);
    // Appended, so several changes in one call are reported in the order they were made, each with
    // the bean as it stood at that point.
    arrayAt(call.reply, "result").push_back(std::move(line));
}

}  // namespace sandbox
