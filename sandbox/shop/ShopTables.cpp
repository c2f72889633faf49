// The shop's static tables (token shops, skin shop, roulette, spending campaign, privilege terms) and its share of
// the sample accounts: purchase tokens and mileage to spend, and a returning player whose timed offer opened eight
// hours ago.
#include "captain/CaptainRules.h"
#include "shop/ShopRules.h"

namespace sandbox {
namespace {

/// The group of the limited skin packages, which the skin shop shows as banners.
constexpr int kLimitedSkinGroup = 7;

// Builds one token-shop row. The two trailing defaults are positional, so a row that needs a level
// must also spell out its group: the Arena SkinTicket row ends in 0, 50, for group 0 and level 50.
json::object token(const char* shop, int id, const char* reward, int rewardId, int64_t value, const char* cost,
                   int64_t price, int limit, const char* refresh, int group = 0, int level = 0) {
    // A level above 0 turns on the PlayerLevelTotal condition and is stored as its value. With the
    // default 0 the objective is an empty string and the value 0, so both fields are present in
    // each row whether or not it has a condition.
    return json::object{{"shop_type", shop},
                        {"id", id},
                        {"reward_type", reward},
                        {"reward_id", rewardId},
                        {"reward_value", value},
                        {"cost_type", cost},
                        {"cost", price},
                        {"buy_count", limit},
                        {"refresh_type", refresh},
                        {"group_id", group},
                        {"objective", level > 0 ? "PlayerLevelTotal" : ""},
                        {"objective_value", level}};
}

json::object shopTable() {
    // Ids start again at 1 in each shop, so a row is told apart by shop_type and id together,
    // never by id alone. Give a new row the next number within its own shop. Only the Mileage rows
    // use a group other than 0.
    json::array tokens{
        token("Arena", 1, "GachaTicket", 0, 1, "HonorCoin", 50, 99, "Always"),
        token("Arena", 2, "Magicite", 0, 5000, "HonorCoin", 30, 1, "Daily"),
        token("Arena", 3, "PickHero", 1, 1, "HonorCoin", 200, 3, "Daily"),
        token("Arena", 4, "SkinTicket", 0, 1, "HonorCoin", 400, 1, "Weekly", 0, 50),
        token("Friend", 1, "Essence", 0, 100, "FriendPoint", 10, 3, "Daily"),
        token("Friend", 2, "PickCommon", 10, 1, "FriendPoint", 100, 5, "Weekly"),
        // Boxes of chance, whose odds a tap on the reward shows.
        token("Friend", 3, "RandomHeroCondition", 2, 1, "FriendPoint", 20, 99, "Always"),
        token("Friend", 4, "RandomResource", 3, 1, "FriendPoint", 10, 99, "Always"),
        token("Friend", 5, "RandomFamiliarCondition", 6, 1, "FriendPoint", 30, 99, "Always"),
        token("Friend", 6, "RandomEquipmentCondition", 5, 1, "FriendPoint", 40, 99, "Always"),
        token("Guild", 1, "RandomEquipment", 4, 1, "GuildCoin", 60, 2, "Daily"),
        token("Guild", 2, "CaptainEquipment", 1, 1, "GuildCoin", 300, 1, "Monthly"),
        token("Cash", 1, "CaptainHair", 111, 1, "Cash", 100, 1, "Always"),
        token("Cash", 2, "SkinTicket", 0, 1, "Cash", 80, 3, "Daily"),
        token("StarryCoast", 1, "Magicite", 0, 10000, "CoastCoin", 20, 99, "Always"),
        token("Mileage", 1, "GachaTicket", 0, 1, "Mileage", 30, 99, "Always", 1),
        token("Mileage", 2, "SkinTicket", 0, 1, "Mileage", 80, 1, "Daily", 1),
        token("Mileage", 3, "PickHero", 1, 1, "Mileage", 300, 1, "Weekly", 2),
        token("Mileage", 4, "Cash", 0, 50, "Mileage", 40, 3, "Daily", 2),
    };
    // Fills a skin row with the values of a permanent sale: one purchase, group 1, and 0 for both
    // ends of the window. The limited packages start from the same row and overwrite what differs.
    // A hero of 0, as on the Costume row, ties the skin to no hero.
    auto skin = [](int id, const char* tab, const char* cost, int64_t price, int hero, int order) {
        return json::object{{"id", id},
                            {"tab_type", tab},
                            {"cost_type", cost},
                            {"cost", price},
                            {"buy_count", 1},
                            {"refresh_type", "Limited"},
                            {"start_at", 0},
                            {"end_at", 0},
                            {"group_id", 1},
                            {"banner_key", "02Resource/UI/loadImg/banner/skin_banner_" + std::to_string(id) + ".jpg"},
                            {"hero_id", hero},
                            {"view_objective", ""},
                            {"view_objective_value", 0},
                            {"view_skin_id", 1},
                            {"is_active", true},
                            {"order", order}};
    };
    // Every hero's first look shares one name, so the two hero skins on sale side by side are one hero's first look
    // and another's look of its own name.
    json::array skins{skin(1, "HeroSkin", "SkinTicket", 5, 2, 5), skin(2, "HeroSkin", "Cash", 600, 1, 9),
                      skin(3, "Costume", "SkinTicket", 8, 0, 1)};
    // A limited sale of two skin packages in one group, open from 2026 to 2036.
    for (int id : {4, 5}) {
        // The loop's id doubles as the hero id, so package 4 is for hero 4 at 6 SkinTicket and
        // package 5 for hero 5 at 900 Cash. Both get order 1.
        auto limited = skin(id, "Limited", id == 4 ? "SkinTicket" : "Cash", id == 4 ? 6 : 900, id, 1);
        limited["group_id"] = kLimitedSkinGroup;
        // Both ends are fixed Unix seconds, 315532800 apart or 3652 days, and do not move with the
        // server's clock as the sample accounts' personal window does.
        limited["start_at"] = 1767225600;
        limited["end_at"] = 2082758400;
        skins.push_back(std::move(limited));
    }
    auto item = [](int shop, const char* type, int id, int value = 1) {
        return json::object{{"shop_id", shop}, {"reward_type", type}, {"reward_id", id}, {"reward_value", value}};
    };
    // What each skin row hands out, joined by shop_id to the id given to skin(). Several rows may
    // share a shop_id: 4 and 5 have two each, the skin and some tickets, which makes them
    // packages. For hero skins the reward id divided by 100 gives the hero_id of the sale, as 201
    // does for hero 2, so change the two together.
    json::array skinItems{item(1, "HeroSkin", 201),    item(2, "HeroSkin", 103),    item(3, "CaptainSkin", 2),
                          item(4, "HeroSkin", 401),    item(4, "SkinTicket", 0, 2), item(5, "HeroSkin", 501),
                          item(5, "GachaTicket", 0, 5)};
    json::array roulette;
    // The weights add up to 178, not 100, so they are not percentages. Changing one weight shifts
    // the share of each other slot too.
    const struct {
        const char* type;
        int value, weight;
    } slots[] = {{"Cash", 50, 30}, {"GachaTicket", 1, 25}, {"Magicite", 5000, 40}, {"SkinTicket", 1, 10},
                 {"Cash", 200, 5}, {"GachaTicket", 3, 8},  {"HonorCoin", 100, 30}, {"Essence", 100, 30}};
    // The bound must equal the number of slots above: a ninth slot would be left out, and a
    // shorter list would be read past its end. The id 1 matches mileage_roulette_id below, and idx
    // counts from 1.
    for (int i = 0; i < 8; ++i)
        roulette.push_back(json::object{{"id", 1},
                                        {"idx", i + 1},
                                        {"reward_type", slots[i].type},
                                        {"reward_id", 0},
                                        {"reward_value", slots[i].value},
                                        {"weight", slots[i].weight}});
    return json::object{
        {"shop_data_set", json::object{{"shop_const_model", json::object{{"mileage_roulette_id", 1},
                                                                         {"mileage_roulette_cost", 100},
                                                                         {"mileage_roulette_limit", 20}}},
                                       {"shop_token_model", std::move(tokens)},
                                       {"shop_skin_model", std::move(skins)},
                                       {"shop_skin_item_model", std::move(skinItems)},
                                       {"mileage_roulette_model", std::move(roulette)}}}};
}

// Settings go out as field and value pairs, with each value a string, even the level "4". The
// three times run in order: start, then close, then end thirty days after the close.
json::object moneySpentTable() {
    auto row = [](const char* field, const char* value) { return json::object{{"field", field}, {"value", value}}; };
    return json::object{
        {"money_spent_model_set",
         json::object{{"money_spent_const",
                       json::array{row("money_spent_level", "4"), row("money_spent_start", "2026-01-01 00:00:00"),
                                   row("money_spent_close", "2035-12-01 00:00:00"),
                                   row("money_spent_end", "2035-12-31 00:00:00")}}}}};
}

json::object privilegeTable() {
    json::array bonus;
    // The grades come from the shared constant instead of being written out here, so a change to
    // it reaches this table by itself.
    for (auto& g : kPrivilegeReturnGrades)
        bonus.push_back(json::object{{"id", g.id}, {"cash", g.cash}, {"bonus", g.bonus}});
    json::array features{json::object{{"id", 1}, {"feature_type", "IncStartStage"}, {"feature_value", "5"}},
                         json::object{{"id", 2}, {"feature_type", "IncMagiciteEarn"}, {"feature_value", "0.1"}}};
    return json::object{{"privilege_model_set", json::object{{"privilege_return_bonus", std::move(bonus)},
                                                             {"privilege_return_feature", std::move(features)}}}};
}

// Adds the shop's part to a sample account. For the returning player and the veteran the account
// must already hold "player" with its id, since at() throws when the key is missing.
void makeShopState(json::object& account, SampleContext& sample) {
    auto& resource = objectAt(account, "player_resource");
    resource["purchase_token"] = sample.veteran() ? 5000 : 600;
    // At the roulette's cost of 100, 500 mileage covers five turns, while the veteran's 3000
    // covers more than the limit of 20.
    resource["mileage"] = sample.veteran() ? 3000 : 500;
    json::array users;
    if (sample.name == "returning") {
        // The timed offer's personal window opened eight hours ago; the returning player is privileged.
        auto user = newInAppUser(intAt(account.at("player").as_object(), "id"), kTimedOfferEntry);
        // The extra minute puts the opening just past the eight-hour mark instead of exactly on
        // it. With 64 hours still to run, the whole window is 72 hours and one minute.
        user["start_at"] = sample.now - 8 * 3600 - 60;
        user["end_at"] = sample.now + 64 * 3600;
        users.push_back(std::move(user));
        objectAt(account, "player")["has_vip_privilege"] = true;
    }
    if (sample.veteran()) {
        // The veteran has seen every offer; only the returning player is shown them.
        auto catalogue = inAppCatalogue(sample.now);
        // The rows are a reference into the catalogue, so the catalogue has to stay in a named
        // local for as long as the loop runs.
        for (auto& e : inAppRows(catalogue, "shop_in_app_model")) {
            if (intAt(e.as_object(), "is_banner") < 1) continue;
            // A view of 1 beside a count of 0 marks the offer as seen but not bought, leaving its
            // purchase allowance untouched.
            users.push_back(json::object{{"player_id", intAt(account.at("player").as_object(), "id")},
                                         {"shop_inapp_id", intAt(e.as_object(), "id")},
                                         {"buy_count", 0},
                                         {"start_at", 0},
                                         {"end_at", 0},
                                         {"is_view", 1}});
        }
    }
    // Assigned for each sample, so an account that is neither returning nor veteran gets an empty
    // array, not a missing key.
    account["inapp_user"] = std::move(users);
    account["premium_status_list"] = json::array{};
    account["player_shop_first_purchase"] =
        json::object{{"is_purchase", false}, {"first_purchase_at", 0}, {"reward_day", 0}};
    account["player_shop_repeat_purchase"] = json::object{{"last_purchase_at", 0}, {"reward_day", 0}};
    account["player_shop_repeat_purchase_mission"] = json::array{};
    account["player_shop_skin"] = json::array{};
    account["player_shop_mileage_roulette"] = json::object{{"count", 0}, {"refresh_at", 0}};
    // Unlike the keys above, which are overwritten, this one is filled in only when absent, so
    // values set earlier survive.
    if (!account.contains("player_adv"))
        account["player_adv"] = json::object{
            {"adv_removed", 0}, {"stamp_count", 0}, {"adv_mail_refresh_at", 0}, {"adv_remove_finish_at", 0}};
}

}  // namespace

// The builders are passed as functions and not called here, so registering them builds no table
// and touches no account.
void installShopTables(Server& server) {
    server.table("shop", shopTable);
    server.table("money_spent", moneySpentTable);
    server.table("privilege", privilegeTable);
    server.sample(makeShopState);
}

}  // namespace sandbox
