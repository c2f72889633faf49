/*
 * Reads what the player holds from two sides, the account the servers stored and the data sets the
 * client keeps, so that a test can compare them. One pair of functions fills the same small struct
 * from each side, for a plain equality check. The wider check starts from the client: it lists
 * each loaded count under a target name and id, then asks the servers for the balance of that same
 * name and id. Differences come back as text lines, which the last function joins into one
 * message. No state is kept between calls, so each result is a snapshot of the moment it was
 * taken.
 */
#include "support/Holdings.h"

#include <exception>

#include "features/companions/data/PetDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "server/Call.h"
#include "server/Sandbox.h"
#include "support/Driver.h"

namespace testing_support {

// With no stored account both counts stay 0, the same result as an account that holds nothing.
Holdings serverHoldings(Driver& driver) {
    Holdings h;
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    if (!account) return h;
    // A missing record, a record that is not an object, a missing field and a value not stored as
    // a signed integer each count as 0, so the reads below need no checks of their own.
    auto number = [&](const char* key, const char* field) -> int64_t {
        auto* o = account->if_contains(key);
        auto* v = o && o->is_object() ? o->as_object().if_contains(field) : nullptr;
        return v && v->is_int64() ? v->as_int64() : 0;
    };
    // The stored gems are split over two fields and only their sum is kept: 30 and 12 give 42.
    h.cash = number("player_cash", "cash1") + number("player_cash", "cash2");
    h.essence = number("player_resource", "essence");
    return h;
}

// A record the client has not loaded leaves its count at 0.
Holdings clientHoldings() {
    Holdings h;
    if (auto c = features::PlayerDataSet::playerCash()) h.cash = c->totalCash();
    if (auto r = features::PlayerDataSet::playerResource()) h.essence = r->essence;
    return h;
}

// A record that is not loaded adds no entry at all, while a loaded one adds its counts even at 0,
// so a missing entry and a zero amount mean different things to a caller.
std::vector<CountedHolding> clientCountedHoldings() {
    using T = foundation::ResultItemTarget;
    std::vector<CountedHolding> out;
    auto add = [&](const char* target, int64_t amount, int id = 0) { out.push_back({target, id, amount}); };
    if (auto c = features::PlayerDataSet::playerCash()) add("Cash", c->totalCash());
    // The player's resources in whole numbers (magicite's big numbers outgrow them and are left out).
    if (auto r = features::PlayerDataSet::playerResource()) {
        // Each name is what the servers are asked for and each enumerator is what the client's
        // record is asked for, so the two of a pair must stay matched; a mismatch would compare
        // two different resources.
        const std::pair<const char*, T> resources[] = {
            {"BlackCash", T::BlackCash},
            {"AbyssStone", T::AbyssStone},
            {"AwakenStone", T::AwakenStone},
            {"Essence", T::Essence},
            {"PureSoul", T::PureSoul},
            {"PowerStar", T::PowerStar},
            {"MutateAwakenStone", T::MutateAwakenStone},
            {"FriendPoint", T::FriendPoint},
            {"FireMaterial", T::FireMaterial},
            {"WaterMaterial", T::WaterMaterial},
            {"EarthMaterial", T::EarthMaterial},
            {"WindMaterial", T::WindMaterial},
            {"ChaosMaterial", T::ChaosMaterial},
            {"Cube", T::Cube},
            {"EquipmentOrb", T::EquipmentOrb},
            {"GuildCoin", T::GuildCoin},
            {"HonorCoin", T::HonorCoin},
            {"RaidPoint", T::RaidPoint},
            {"GachaTicket", T::GachaTicket},
            {"Core", T::Core},
            {"Mileage", T::Mileage},
            {"CorvaneComponentMetal", T::CorvaneComponentMetal},
            {"AwakenOrb", T::AwakenOrb},
            {"SkinTicket", T::SkinTicket},
        };
        for (auto& [name, target] : resources) add(name, r->GetResource(target).toLong());
        // The shop's own purse, which the in-app shop reads from the record itself.
        add("PurchaseToken", r->purchase_token);
    }
    // The islands' wallet: the servers stamp it whenever it changes, so a wallet with no stamp was never loaded.
    if (auto w = features::IslandsDataSet::Wallet(); w && w->update_at != 0) {
        add("IslHealPill", w->isl_heal_pill);
        add("IslUndyingItem", w->isl_undying_item);
        add("IslLgCoin", w->isl_lg_coin);
        add("IslRarePowerStar", w->isl_rare_power_star);
        add("IslShell", w->isl_shell);
        // Three fields share one target name, and the id alone tells them apart when the servers
        // are asked.
        add("IslMeteorStone", w->isl_meteor_stone_1, 1);
        add("IslMeteorStone", w->isl_meteor_stone_2, 2);
        add("IslMeteorStone", w->isl_meteor_stone_3, 3);
        add("IslConcCrystal", w->isl_conc_crystal);
        add("IslOccupyPoint", w->isl_occupy_point);
        add("IslPearlOrb", w->isl_pearl_orb);
        add("IslTicket", w->isl_ticket);
    }
    if (auto g = features::GVGDataSet::PlayerGVG()) {
        add("GVGEventToken", g->token);
        add("GVGEventEntry", g->ticket);
    }
    if (auto t = features::LevelTowerDataSet::getPlayerLevelTower()) {
        add("LevelEssence", t->level_essence);
        add("AfkCore", t->afk_core);
    }
    if (auto d = features::LevelTowerDataSet::getPlayerDaily()) add("MagiciteEssence", d->magicite_essence);
    if (auto f = features::FarmDataSet::PlayerFarm()) add("FarmToken", f->token_count);
    if (auto c = features::StarryCoastDataSet::Player) add("CoastCoin", c->coast_coin);
    if (auto i = features::TowerDataSet::getPlayerTowerInfinite()) add("TowerInfiniteStar", i->star);
    if (auto p = features::PetDataSet::GetPlayerPetDungeon()) add("PetCrystal", p->pet_crystal);
    // The running events' tokens (their tickets come back each day, so the servers' count moves on its own).
    if (auto e = features::EventDataSet::_playerEventSeasonal) add("SeasonalEventToken", e->token);
    if (auto e = features::EventDataSet::_playerEventDungeon) {
        add("DungeonEventTokenA", e->token1);
        add("DungeonEventTokenB", e->token2);
    }
    if (auto e = features::EventDataSet::_playerEventShort) add("ShortEventToken", e->token);
    return out;
}

// Only what the client lists is compared, so a count of content it has not loaded is not reported.
// An account that is not stored gives an empty list too.
std::vector<std::string> holdingsThatDiffer(Driver& driver) {
    std::vector<std::string> out;
    auto stored = driver.servers().storedAccount(driver.servers().accountName());
    if (!stored) return out;
    // The servers' own count of each, read on a copy of the stored account the way their actions read it.
    sandbox::Call call(driver.servers(), "holdings", sandbox::Form{}, &*stored, sandbox::HttpRequest{});
    for (auto& h : clientCountedHoldings()) {
        int64_t held = 0;
        try {
            // Caught for each holding on its own, so a target that throws becomes a line of its
            // own and the rest are still compared.
            held = call.balance(h.target, h.id).whole();
        } catch (const std::exception& e) {
            out.push_back(h.target + ": the servers cannot count it (" + e.what() + ")");
            continue;
        }
        if (held == h.amount) continue;
        // The id is written only when it is not 0: id 2 with 5 shown and 3 held reads
        // "IslMeteorStone 2: the client shows 5, the servers hold 3".
        out.push_back(h.target + (h.id ? " " + std::to_string(h.id) : std::string()) + ": the client shows " +
                      std::to_string(h.amount) + ", the servers hold " + std::to_string(held));
    }
    return out;
}

// No lines give an empty string, so a test can compare the result with "" and have the differences
// printed when it fails.
std::string joinedDifferences(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

}  // namespace testing_support
