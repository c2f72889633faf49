// The in-app catalogue of the stand-in game server: cash packs, packages, special products, limited offers, step-up
// chains and the first- and repeat-purchase bonuses. Payment is in purchase tokens only: one token a yuan of price.
#include <string>

#include "shop/ShopRules.h"

namespace sandbox {
namespace {

constexpr int64_t kHour = 3600;
constexpr const char* kBannerFolder = "02Resource/UI/loadImg/inapp_new/";
/// The hero whose souls the first-purchase bonus ends with.
constexpr int kFirstPurchaseHero = 38;

struct Catalogue {
    json::array providers, prices, entries, products, items, premiumItems, chains, firstDays, repeatSteps;
    int64_t now = 0;

    /// A paid product's store row and price, in hundredths of a yuan.
    void sell(const std::string& key, int priceHundredths) {
        std::string code = "corvane." + key;
        providers.push_back(json::object{{"provider", "ambrisk"}, {"key", key}, {"code", code}, {"available", true}});
        prices.push_back(
            json::object{{"provider", "ambrisk"}, {"key", key}, {"code", code}, {"price", priceHundredths}});
    }
    void product(int id, const char* type, const std::string& banner, const char* rewardType = "None", int rewardId = 0,
                 int64_t rewardValue = 0, int induceType = 0, int termsType = 1) {
        // The new banner key names two pictures: the package slots take it in the player's language as their banner,
        // and the tiles and the offer card that sets an icon beside its texts read it as a sprite of the in-app atlas,
        // which has a small picture of each product under that key.
        std::string picture = std::string(kBannerFolder) + banner + ".jpg";
        products.push_back(json::object{{"id", id},
                                        {"product_type", type},
                                        {"name", banner},
                                        {"banner_key", picture},
                                        {"banner_locale_key", std::string(kBannerFolder) + banner + ".png"},
                                        {"new_banner_key", picture},
                                        {"period", 0},
                                        {"terms_type", termsType},
                                        {"induce_type", induceType},
                                        {"reward_type", rewardType},
                                        {"reward_id", rewardId},
                                        {"reward_value", rewardValue}});
    }
    void item(int productId, const char* type, int id, int64_t value, bool premium = false) {
        (premium ? premiumItems : items)
            .push_back(json::object{
                {"product_id", productId}, {"reward_type", type}, {"reward_id", id}, {"reward_value", value}});
    }
    json::object& entry(int id, const char* shopType, int productId, const std::string& key, int limit, int order) {
        entries.push_back(json::object{{"id", id},
                                       {"shop_type", shopType},
                                       {"tab_type", "NONE"},
                                       {"product_id", productId},
                                       {"key", key},
                                       {"price", 0},
                                       {"mileage", 0},
                                       {"start_at", 0},
                                       {"end_at", 0},
                                       {"buy_count", limit},
                                       {"refresh_type", "Always"},
                                       {"limit_time", 0},
                                       {"step_up_id", 0},
                                       {"group_id", 0},
                                       {"objective", ""},
                                       {"objective_value", 0},
                                       {"view_objective", ""},
                                       {"view_objective_value", 0},
                                       {"is_banner", 0},
                                       {"banner_type", 0},
                                       {"is_sale", 0},
                                       {"label", 0},
                                       {"order", order}});
        return entries.back().as_object();
    }
    /// Makes an entry a purchase suggestion once the player reaches level 4.
    static void suggest(json::object& e, int bannerType) {
        e["is_banner"] = 1;
        e["banner_type"] = bannerType;
        e["view_objective"] = "PlayerLevelTotal";
        e["view_objective_value"] = 4;
    }
};

}  // namespace

json::object inAppCatalogue(int64_t now) {
    Catalogue c;
    c.now = now;
    // The cash tab: two groups, three packs, a free claim (later ones by advert) and an advert claim.
    const struct {
        int id, group, cash, price;
    } packs[] = {{101, 1, 60, 600}, {102, 1, 300, 3000}, {103, 2, 980, 9800}};
    for (auto& p : packs) {
        std::string key = "cash_" + std::to_string(p.cash);
        c.sell(key, p.price);
        c.product(1000 + p.id, "Cash", "inapp_cash_" + std::to_string(p.id), "Cash", 0, p.cash);
        auto& e = c.entry(p.id, "Cash", 1000 + p.id, key, 0, p.id);
        e["group_id"] = p.group;
        e["mileage"] = p.price / 100;
        e["refresh_type"] = "Daily";
    }
    c.product(1104, "Free", "inapp_free_cash");
    c.item(1104, "Cash", 0, 20);
    c.entry(104, "Cash", 1104, "free_cash", 3, 104)["group_id"] = 2;
    c.product(1105, "Ad", "inapp_ad_cash");
    c.item(1105, "Cash", 0, 10);
    c.entry(105, "Cash", 1105, "ad_cash", 5, 105)["group_id"] = 2;

    // The package tab.
    c.sell("package_daily", 600);
    c.product(2001, "Package", "inapp_package_daily", "None", 0, 0, 2);
    c.item(2001, "GachaTicket", 0, 1);
    c.item(2001, "Cash", 0, 30);
    auto& daily = c.entry(201, "Package", 2001, "package_daily", 0, 1);
    daily["mileage"] = 6;
    Catalogue::suggest(daily, 0);

    c.sell("NewbiePackage", 3000);
    c.product(2002, "Package", "inapp_newbie", "None", 0, 0, 1);
    c.item(2002, "Cash", 0, 200);
    c.item(2002, "GachaTicket", 0, 10);
    c.item(2002, "Magicite", 0, 5000);
    auto& newbie = c.entry(202, "Package", 2002, "NewbiePackage", 1, 2);
    newbie["mileage"] = 30;
    Catalogue::suggest(newbie, 2);

    c.sell("package_stage", 600);
    c.product(2003, "Package", "inapp_package_stage");
    c.item(2003, "Magicite", 0, 20000);
    auto& locked = c.entry(203, "Package", 2003, "package_stage", 1, 3);
    locked["objective"] = "StageClearBest";
    locked["objective_value"] = 5000;

    c.sell("package_week", 3000);
    c.product(2004, "Package", "inapp_package_week", "None", 0, 0, 3);
    c.item(2004, "GachaTicket", 0, 5);
    c.item(2004, "SkinTicket", 0, 2);
    auto& week = c.entry(204, "Package", 2004, "package_week", 2, 4);
    week["refresh_type"] = "LimitedWeekly";
    week["start_at"] = now - ServerClock::kDay;
    week["end_at"] = now + 6 * ServerClock::kDay;
    Catalogue::suggest(week, 1);

    c.product(2005, "Free", "inapp_package_free");
    c.item(2005, "GachaTicket", 0, 1);
    c.entry(205, "Package", 2005, "package_free", 1, 5);

    // The magicite mine's package, which its page sells on the mine's bonus days: the sweep bonus's tickets.
    c.sell("package_mine", 600);
    c.product(kMinePackageProduct, "Package", "inapp_package_mine");
    c.item(kMinePackageProduct, "MineSweepBonusTicket", 0, 6);
    c.item(kMinePackageProduct, "MineTicket", 0, 2);
    c.entry(kMinePackageEntry, "NONE", kMinePackageProduct, "package_mine", 1, 6)["refresh_type"] = "Daily";

    // The special tab: ad removal, the two premium products, a skin and a pass.
    c.sell("remove_ad", 3000);
    c.product(3000, "RemoveAd", "inapp_remove_ad", "AdsRemove", 0, 1);
    c.item(3000, "Cash", 0, 100);
    c.entry(kAdRemoverEntry, "Special", 3000, "remove_ad", 1, 1);

    c.sell("premium_month", 3000);
    c.product(3001, "Premium", "inapp_premium_month", "None", 0, 0, 2);
    c.item(3001, "Cash", 0, 300);
    c.item(3001, "Cash", 0, 50, true);
    c.item(3001, "GachaTicket", 0, 1, true);
    c.entry(kPremiumEntry, "Special", 3001, "premium_month", 0, 2);

    c.sell("premium_farm", 1800);
    c.product(3005, "Premium", "inapp_premium_farm");
    c.item(3005, "Cash", 0, 100);
    c.item(3005, "Magicite", 0, 2000, true);
    c.entry(kFarmPremiumEntry, "Special", 3005, "premium_farm", 0, 3);

    c.sell("skin_ember", 3000);
    c.product(3009, "Skin", "inapp_skin_ember");
    c.item(3009, "HeroSkin", 101, 1);
    auto& skin = c.entry(206, "Special", 3009, "skin_ember", 1, 4);
    Catalogue::suggest(skin, 0);

    c.sell("pass_growth", 3000);
    c.product(3010, "Pass", "inapp_pass_growth", "PassContents", 1, 1);
    c.entry(207, "Special", 3010, "pass_growth", 1, 5);
    // The other contents' growth passes are sold from their pass page alone.
    for (int content = 2; content <= 4; ++content) {
        std::string key = "pass_growth_" + std::to_string(content);
        c.sell(key, 3000);
        c.product(3033 + content, "Pass", "inapp_pass_growth", "PassContents", content, 1);
        c.entry(672 + content, "NONE", 3033 + content, key, 1, 16 + content);
    }
    // The season pass's gold track, bought from the pass page. The first season's is on the special tab as well;
    // the later seasons' are sold from their pass page alone.
    c.sell("pass_season", 3000);
    c.product(3011, "Pass", "inapp_pass_season", "PassSeason", 1, 1);
    c.entry(208, "Special", 3011, "pass_season", 1, 6);
    for (int season = 2; season <= 5; ++season) {
        std::string key = "pass_season_" + std::to_string(season);
        c.sell(key, 3000);
        c.product(3029 + season, "Pass", "inapp_pass_growth", "PassSeason", season, 1);
        c.entry(668 + season, "NONE", 3029 + season, key, 1, 12 + season);
    }
    // The islands season's pass tracks, sold from the islands pass page alone.
    c.sell("islands_pass_advanced", 3000);
    c.product(3012, "Pass", "inapp_pass_growth", "PassIslands", 666, 1);
    c.entry(666, "NONE", 3012, "islands_pass_advanced", 1, 7);
    c.sell("islands_pass_premium", 6800);
    c.product(3013, "Pass", "inapp_pass_growth", "PassIslands", 667, 1);
    c.entry(667, "NONE", 3013, "islands_pass_premium", 1, 8);
    c.sell("islands_pass_bundle", 8800);
    c.product(3014, "Pass", "inapp_pass_growth", "PassIslands", 668, 1);
    c.entry(668, "NONE", 3014, "islands_pass_bundle", 1, 9);
    // The guild war pass's gold track, sold from the guild war pass page alone.
    c.sell("gvg_pass", 3000);
    c.product(3030, "Pass", "inapp_pass_growth", "PassGVG", 1, 1);
    c.entry(669, "NONE", 3030, "gvg_pass", 1, 13);
    // The relationship pass's gold track of each content, sold from the relationship pass alone.
    for (int content = 1; content <= 3; ++content) {
        std::string key = "relationship_pass_" + std::to_string(content);
        c.sell(key, 3000);
        c.product(3014 + content, "Pass", "inapp_pass_growth", "PassRelationship", content, 1);
        c.entry(662 + content, "NONE", 3014 + content, key, 1, 9 + content);
    }

    // The limited tab: a personal window that opens with the player's counter, and one of its own.
    c.sell("offer_timed", 3000);
    c.product(4001, "Package", "inapp_offer_timed", "None", 0, 0, 1);
    c.item(4001, "Cash", 0, 500);
    c.item(4001, "GachaTicket", 0, 5);
    auto& timed = c.entry(kTimedOfferEntry, "Limit", 4001, "offer_timed", 1, 1);
    timed["refresh_type"] = "Limited";
    timed["limit_time"] = 72;
    timed["is_banner"] = 1;
    timed["banner_type"] = 3;
    c.sell("offer_spring", 1200);
    c.product(4002, "Package", "inapp_offer_spring", "None", 0, 0, 2);
    c.item(4002, "Magicite", 0, 8000);
    c.item(4002, "GachaTicket", 0, 2);
    auto& spring = c.entry(501, "Limit", 4002, "offer_spring", 3, 2);
    spring["refresh_type"] = "LimitedDaily";
    spring["start_at"] = now - kHour;
    spring["end_at"] = now + 3 * ServerClock::kDay;
    spring["is_sale"] = 1;
    Catalogue::suggest(spring, 4);

    // Step-up chains: each step opens when the one before it is bought out.
    const struct {
        int id;
        const char* title;
        bool main;
        int steps;
    } chains[] = {{1, "INAPP.CHAIN_TITLE_1", true, 3},      {920, "INAPP.CHAIN_TITLE_920", false, 2},
                  {923, "INAPP.CHAIN_TITLE_923", false, 2}, {924, "INAPP.CHAIN_TITLE_924", false, 3},
                  {926, "INAPP.CHAIN_TITLE_926", false, 2}, {41, "INAPP.CHAIN_TITLE_41", false, 3},
                  {931, "INAPP.CHAIN_TITLE_931", false, 3}, {922, "INAPP.CHAIN_TITLE_922", false, 2},
                  {925, "INAPP.CHAIN_TITLE_925", false, 2}};
    for (auto& ch : chains) {
        c.chains.push_back(json::object{
            {"id", ch.id},
            {"title_locale_key", ch.title},
            {"banner_key", "02Resource/UI/loadImg/chain_pack/inapp_chain_" + std::to_string(ch.id) + ".png"},
            {"is_main_load", ch.main}});
        for (int s = 1; s <= ch.steps; ++s) {
            int id = 10000 + ch.id * 10 + s;
            std::string key = "chain_" + std::to_string(ch.id) + "_" + std::to_string(s);
            c.sell(key, 600 * s);
            c.product(id, "Chain", "inapp_chain_" + std::to_string(ch.id));
            c.item(id, "Cash", 0, 60 * s);
            if (ch.id == 41)
                c.item(id, "PetCrystal", 0, 200 * s);
            else if (ch.id == 931)
                c.item(id, "IslTicket", 0, 2 * s);
            else if (ch.id == 922 || ch.id == 925)
                c.item(id, "FarmToken", 0, 100 * s);
            else
                c.item(id, ch.id == 926 ? "SkinTicket" : "GachaTicket", 0, s);
            auto& e = c.entry(id, "Package", id, key, 1, 100 + s);
            e["tab_type"] = "Chain";
            e["group_id"] = ch.id;
            e["step_up_id"] = s == 1 ? 0 : id - 1;
        }
    }

    // The gift shop's products: the gift shop page sells them (the shop type lists them on no tab), and each adds
    // gift points to its content.
    c.sell("gift_pack_small", 600);
    c.product(6001, "Package", "inapp_gift_small");
    c.item(6001, "Cash", 0, 60);
    c.item(6001, "GachaTicket", 0, 2);
    c.entry(kGiftSmallEntry, "NONE", 6001, "gift_pack_small", 3, 1)["refresh_type"] = "Daily";
    c.sell("gift_pack_large", 1999);
    c.product(6002, "Package", "inapp_gift_large");
    c.item(6002, "Cash", 0, 300);
    c.item(6002, "SkinTicket", 0, 1);
    c.item(6002, "Magicite", 0, 10000);
    c.entry(kGiftLargeEntry, "NONE", 6002, "gift_pack_large", 1, 2)["refresh_type"] = "Weekly";
    c.product(6003, "Free", "inapp_gift_free");
    c.item(6003, "GachaTicket", 0, 1);
    c.item(6003, "Cash", 0, 20);
    c.entry(kGiftFreeEntry, "NONE", 6003, "gift_pack_free", 1, 3)["refresh_type"] = "Daily";
    c.sell("gift_pack_festival", 3000);
    c.product(6004, "Package", "inapp_gift_festival");
    c.item(6004, "Cash", 0, 500);
    c.item(6004, "GachaTicket", 0, 5);
    c.entry(kGiftFestivalEntry, "NONE", 6004, "gift_pack_festival", 0, 4);
    c.product(6005, "Free", "inapp_gift_festival_free");
    c.item(6005, "Magicite", 0, 5000);
    c.entry(kGiftFestivalFreeEntry, "NONE", 6005, "gift_pack_festival_free", 1, 5)["refresh_type"] = "Daily";

    // The newcomer contest's store packs: its rush-pack page sells them, each once.
    c.sell("rookie_pack", 3000);
    c.product(kRookiePackProduct, "Package", "inapp_rookie_pack");
    c.item(kRookiePackProduct, "Cash", 0, 300);
    c.item(kRookiePackProduct, "GachaTicket", 0, 5);
    c.entry(kRookiePackEntry, "NONE", kRookiePackProduct, "rookie_pack", 1, 6)["mileage"] = 30;
    c.sell("rookie_pack_big", 6800);
    c.product(kRookieBigPackProduct, "Package", "inapp_rookie_pack_big");
    c.item(kRookieBigPackProduct, "Cash", 0, 680);
    c.item(kRookieBigPackProduct, "SkinTicket", 0, 2);
    c.entry(kRookieBigPackEntry, "NONE", kRookieBigPackProduct, "rookie_pack_big", 1, 7)["mileage"] = 68;

    // The event popups' package tabs: each event row names its packages by entry id. The short events share a free
    // package (its claim lights their red dot) and have one of their own; the dungeon event has a pack and a
    // two-step offer whose second step replaces the first once that is bought; the seasonal event lists its own
    // pack and the dungeon's.
    auto eventPackage = [&c](int id, const char* type, const char* key, int priceHundredths, const char* banner,
                             int limit, int order) -> json::object& {
        if (priceHundredths > 0) c.sell(key, priceHundredths);
        c.product(id, type, banner);
        auto& e = c.entry(id, "NONE", id, key, limit, order);
        e["tab_type"] = "Event";
        e["is_banner"] = 1;
        e["mileage"] = priceHundredths / 100;
        return e;
    };
    eventPackage(9100, "Free", "event_pack_free", 0, "inapp_event_free", 1, 1)["refresh_type"] = "Daily";
    c.item(9100, "GachaTicket", 0, 1);
    for (int shortId = 1; shortId <= 3; ++shortId) {
        int id = 9100 + shortId;
        std::string banner = "inapp_event_short_" + std::to_string(shortId);
        eventPackage(id, "Package", ("event_pack_short_" + std::to_string(shortId)).c_str(), 1200, banner.c_str(), 3,
                     1 + shortId);
        c.item(id, "Cash", 0, 120);
        c.item(id, "GachaTicket", 0, 3);
    }
    eventPackage(9201, "Package", "event_pack_dungeon", 3000, "inapp_event_dungeon", 2, 10);
    c.item(9201, "Cash", 0, 300);
    c.item(9201, "Magicite", 0, 20000);
    for (int step = 1; step <= 2; ++step) {
        int id = 9210 + step;
        std::string banner = "inapp_event_step_" + std::to_string(step);
        auto& e = eventPackage(id, "Package", ("event_pack_dungeon_step_" + std::to_string(step)).c_str(), 600 * step,
                               banner.c_str(), 1, 10 + step);
        e["group_id"] = 9210;
        e["step_up_id"] = step == 1 ? 0 : id - 1;
        c.item(id, "Cash", 0, 60 * step);
        c.item(id, "GachaTicket", 0, 2 * step);
    }
    eventPackage(9301, "Package", "event_pack_seasonal", 3000, "inapp_event_seasonal", 2, 20);
    c.item(9301, "Cash", 0, 300);
    c.item(9301, "SkinTicket", 0, 1);

    // The first-purchase bonus: three days of rewards.
    for (int day = 1; day <= 3; ++day) {
        c.firstDays.push_back(json::object{{"id", day * 10 + 1},
                                           {"day", day},
                                           {"idx", 1},
                                           {"reward_type", "Cash"},
                                           {"reward_id", 0},
                                           {"reward_value", 100 * day}});
        // The last day brings the souls of the first-purchase hero, whose description says where they lead.
        bool last = day == 3;
        c.firstDays.push_back(json::object{{"id", day * 10 + 2},
                                           {"day", day},
                                           {"idx", 2},
                                           {"reward_type", last ? "HeroSoul" : "GachaTicket"},
                                           {"reward_id", last ? kFirstPurchaseHero : 0},
                                           {"reward_value", last ? 30 : day}});
    }
    // The repeat-purchase bonus: three sets of steps, counted in paid purchases.
    for (int set = 1; set <= 3; ++set)
        for (int idx = 1; idx <= 3; ++idx)
            c.repeatSteps.push_back(json::object{{"id", set},
                                                 {"idx", idx},
                                                 {"reward_type", idx == 3 ? "GachaTicket" : "Cash"},
                                                 {"reward_id", 0},
                                                 {"reward_value", idx == 3 ? 3 * set : 50 * set * idx},
                                                 {"objective_value", idx}});
    return json::object{{"in_app_provider_model", std::move(c.providers)},
                        {"in_app_provider_price_model", std::move(c.prices)},
                        {"shop_in_app_model", std::move(c.entries)},
                        {"shop_in_app_product_model", std::move(c.products)},
                        {"shop_in_app_product_item_model", std::move(c.items)},
                        {"shop_in_app_premium_item_model", std::move(c.premiumItems)},
                        {"shop_in_app_chain_model", std::move(c.chains)},
                        {"shop_first_purchase_model", std::move(c.firstDays)},
                        {"shop_repeat_purchase", std::move(c.repeatSteps)}};
}

const json::array& inAppRows(const json::object& catalogue, std::string_view table) {
    return catalogue.at(table).as_array();
}

const json::object* inAppEntry(const json::object& catalogue, int64_t id) {
    for (auto& e : inAppRows(catalogue, "shop_in_app_model"))
        if (intAt(e.as_object(), "id") == id) return &e.as_object();
    return nullptr;
}

const json::object* inAppProduct(const json::object& catalogue, int64_t productId) {
    for (auto& p : inAppRows(catalogue, "shop_in_app_product_model"))
        if (intAt(p.as_object(), "id") == productId) return &p.as_object();
    return nullptr;
}

}  // namespace sandbox
