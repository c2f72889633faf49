// The universal collection of the game server: modules of items (ships, captain outfits, hero looks, farm looks)
// that the player owns and raises through three stars with universe points. Stars add collection value, which fills
// each module's box stages, and collector experience, which raises the collector level and its rewards; the third
// star of some items adds an attack bonus. Another player's collection is answered as its owner allows.
//
// The items' state, the claimed boxes and level rewards, and the privacy setting are the servers' own notes; the
// main record and the module list are answered from them after every change.
#include <algorithm>
#include <set>

#include "server/Sandbox.h"

namespace sandbox {
namespace {

// Answers the universal collection's actions from a `Holder`, the decoded form of one player's
// collection, and builds the tables that describe its items. A changing action checks that it
// concerns the caller, loads a copy with `ownHolder`, validates, edits, and stores it with
// `saveOwn`, which also republishes the account keys that `answerOwn` sends. Points and experience
// are wallet targets that load and save the same notes, so an action has to store its own edit
// before it moves either of them. Looking at another player goes through `viewed`, which generates
// the owner from the id.
struct Tab {
    int module;
    Words moduleName;
    // Ties items to the tab through `Item::kind` and is what the hidden kinds of the privacy
    // setting name. The `id` below is just sent along.
    int kind;
    int id;
    Words name;
    // The first order is shared by a module's tabs, the second ranks them within the module.
    int order1, order2;
};

// Module 1 ships, 2 captain outfits, 3 hero looks, 4 farm looks, 101 the coming book, 1001 and 1002 empty shelves.
constexpr Tab kTabs[] = {
    {1, {"Sky Fleet", "天空舰队"}, 11, 1, {"Frigates", "护卫舰"}, 1, 1},
    {1, {"Sky Fleet", "天空舰队"}, 12, 2, {"Flagships", "旗舰"}, 1, 2},
    {2, {"Captain's Wardrobe", "船长衣橱"}, 21, 3, {"Outfits", "服装"}, 2, 1},
    {3, {"Hero Gallery", "英雄画廊"}, 31, 4, {"Looks", "装扮"}, 3, 1},
    {4, {"Farm Dress-up", "农场装扮"}, 41, 5, {"Buildings", "建筑"}, 4, 1},
    {4, {"Farm Dress-up", "农场装扮"}, 42, 6, {"Fields", "田园"}, 4, 2},
    {101, {"Coming Soon", "敬请期待"}, 1011, 7, {"Soon", "即将开放"}, 5, 1},
    {1001, {"Empty Shelf", "空书架"}, 10011, 8, {"Shelf", "书架"}, 6, 1},
    {1002, {"Empty Shelf", "空书架"}, 10021, 9, {"Shelf", "书架"}, 7, 1},
};

// An item is identified by module, type and id together. The id alone repeats: a ship, an outfit
// and no others have id 1, while a hero look and a windmill both have 101.
struct Item {
    int module;
    const char* type;
    int id;
    Words name;
    // Has to equal the `kind` of one of the module's tabs, since hiding that kind is what hides
    // the item.
    int kind;
    int stars;  // the star template
    // A `buy` of 1 lets `directPurchase` sell the item. The other two are passed on to the client
    // and decide nothing here.
    int buy, hide, order;
};

// The position matters, because `rivalHolder` derives stars from the index: an insertion shifts
// what generated players own. Ids of items for sale have to differ across the modules, since a
// purchase by `item_id` looks at the id alone.
constexpr Item kItems[] = {
    {1, "Corvane", 1, {"Morning Star", "晨星号"}, 11, 3, 0, 0, 30},
    {1, "Corvane", 2, {"Amethyst", "紫晶号"}, 11, 1, 0, 0, 20},
    {1, "Corvane", 3, {"Azure", "苍蓝号"}, 11, 2, 0, 1, 10},
    {1, "Corvane", 5, {"Golden Sail", "金帆号"}, 12, 2, 1, 0, 20},
    {1, "Corvane", 6, {"Festival", "节庆号"}, 12, 2, 0, 0, 10},
    {2, "CaptainSkin", 1, {"Star coat", "星海礼服"}, 21, 1, 1, 0, 30},
    {2, "CaptainSkin", 2, {"Trader's coat", "商旅外套"}, 21, 1, 1, 0, 20},
    {2, "CaptainSkin", 3, {"Dawn robe", "晨曦长袍"}, 21, 2, 0, 0, 10},
    {3, "HeroSkin", 101, {"Ember Blade Parade", "烬刃·巡游"}, 31, 1, 1, 0, 30},
    {3, "HeroSkin", 401, {"Wind Arrow Festival", "风矢·庆典"}, 31, 1, 0, 0, 20},
    {3, "HeroSkin", 501, {"Bloom Sage Gala", "花贤·盛宴"}, 31, 2, 1, 0, 10},
    {4, "FarmDressUpWindmill", 101, {"Meadow windmill", "田园风车"}, 41, 1, 0, 0, 30},
    {4, "FarmDressUpMailbox", 102, {"Meadow mailbox", "田园邮箱"}, 41, 1, 1, 0, 20},
    {4, "FarmDressUpField", 104, {"Meadow field", "田园田地"}, 42, 1, 0, 0, 20},
    {4, "FarmDressUpGrassland", 105, {"Meadow grassland", "田园草地"}, 42, 2, 0, 0, 10},
};

// One row per template and star. `cost` is the price of reaching that star from the one below and
// `exp` is what `starUp` grants for it, while `value` is the item's whole worth at that star, not
// an addition to the earlier ones.
struct Star {
    int tmpl, star, value, exp, cost;
    double atk;
};

// Three templates: the second's stars are worth more; the first two lend attack at the third star, the third
// template's stars lend none.
constexpr Star kStars[] = {
    {1, 1, 10, 20, 0, 0}, {1, 2, 20, 60, 100, 0},  {1, 3, 30, 150, 300, 0.05},
    {2, 1, 20, 40, 0, 0}, {2, 2, 35, 100, 200, 0}, {2, 3, 50, 250, 500, 0.08},
    {3, 1, 15, 30, 0, 0}, {3, 2, 25, 80, 150, 0},  {3, 3, 40, 200, 400, 0},
};

// `exp` is the total experience at which the level is reached, not the distance from the previous
// level.
struct Level {
    int id;
    Words name;
    int exp;
};

// Has to stay sorted by experience with ids running on from 1: `collectorLevel` keeps the last
// match, `nextLevelExp` the first, and `achieveReward` takes id - 1 as the level before.
constexpr Level kLevels[] = {
    {1, {"Curious Collector", "初识收藏家"}, 0},    {2, {"Keen Collector", "热忱收藏家"}, 100},
    {3, {"Seasoned Collector", "资深收藏家"}, 250}, {4, {"Expert Collector", "行家收藏家"}, 500},
    {5, {"Master Collector", "大师收藏家"}, 900},   {6, {"Grand Collector", "传奇收藏家"}, 1500}};

// The three box stages of every module start at these module values.
constexpr int kBoxAmounts[] = {0, 40, 100};

// Null when there is no such row, which includes star 0, as the rows begin at star 1.
const Star* starOf(int tmpl, int star) {
    for (auto& s : kStars)
        if (s.tmpl == tmpl && s.star == star) return &s;
    return nullptr;
}

// `type` is a string_view, so the last comparison is of the text and not of the pointers. Null
// means that no item matches all three parts.
const Item* itemOf(int64_t module, std::string_view type, int64_t id) {
    for (auto& i : kItems)
        if (i.module == module && i.id == id && type == i.type) return &i;
    return nullptr;
}

// Goes by the tabs, not the items, so modules 101, 1001 and 1002 pass although they hold no items.
bool knownModule(int64_t module) {
    return std::ranges::any_of(kTabs, [&](const Tab& t) { return t.module == module; });
}

/// A tab as the table and a module's page send it.
json::object tabRecord(const Tab& t) {
    return json::object{{"collection_id", t.module}, {"collection_name", t.moduleName.said()},
                        {"tab_type_id", t.kind},     {"tab_id", t.id},
                        {"tab_name", t.name.said()}, {"order_1", t.order1},
                        {"order_2", t.order2}};
}

// Gives for example "1:Corvane:2". The key is stored in the notes, so changing its format would
// make the stars already saved unfindable.
std::string itemKey(const Item& i) { return std::to_string(i.module) + ":" + i.type + ":" + std::to_string(i.id); }

json::object universalCollectionTables() {
    json::array achieve, rewards, tabs, details, stars, boxes;
    for (auto& l : kLevels) {
        achieve.push_back(
            json::object{{"id", l.id}, {"name", l.name.said()}, {"achieve_count", l.exp}, {"mail_id", 0}});
        // Two rewards per level: level 3 gets row 31 with 150 cash and row 32 with 300 points.
        // `achieveReward` computes the same 50 and 100 per level by itself, so the amounts have to
        // change in both places.
        rewards.push_back(json::object{{"id", l.id * 10 + 1},
                                       {"slot_id", l.id},
                                       {"reward_type", "Cash"},
                                       {"reward_id", 0},
                                       {"reward_value", 50 * l.id}});
        rewards.push_back(json::object{{"id", l.id * 10 + 2},
                                       {"slot_id", l.id},
                                       {"reward_type", "UniversePoints"},
                                       {"reward_id", 0},
                                       {"reward_value", 100 * l.id}});
    }
    for (auto& t : kTabs) tabs.push_back(tabRecord(t));
    for (auto& i : kItems)
        details.push_back(json::object{{"collection_id", i.module},
                                       {"reward_type", i.type},
                                       {"reward_id", i.id},
                                       {"name", i.name.said()},
                                       {"tab_type_id", i.kind},
                                       {"tab_type_name", ""},
                                       {"star_level_id", i.stars},
                                       {"is_buy", i.buy},
                                       {"is_hide", i.hide},
                                       {"order", i.order},
                                       {"collectionvalue_1", 0}});
    for (auto& s : kStars)
        stars.push_back(json::object{{"id", s.tmpl},
                                     {"star_level", s.star},
                                     {"consumption_collectionvalue", s.value},
                                     {"consumption_collectorexperience", s.exp},
                                     {"production_universepoints", s.cost},
                                     {"atk_value", s.atk}});
    // The box id is module * 100 + stage, so the third stage of module 2 is 203; `boxClaim` builds
    // its answer with the same formula. `item_amount` carries the module value at which the stage
    // starts.
    for (int module : {1, 2, 3, 4})
        for (int k = 0; k < 3; ++k)
            boxes.push_back(json::object{{"collection_id", module},
                                         {"box_id", module * 100 + k + 1},
                                         {"box_name", say("Stage ", "阶段") + std::to_string(k + 1)},
                                         {"item_type", "UniversePoints"},
                                         {"item_id", 0},
                                         {"item_amount", kBoxAmounts[k]},
                                         {"reward_id", 0},
                                         {"refresh_type", "Always"}});
    return json::object{{"universal_collection_model_set", json::object{{"collection_achieve", achieve},
                                                                        {"collection_achieve_reward", rewards},
                                                                        {"collection_component_tab", tabs},
                                                                        {"collection_component_details", details},
                                                                        {"collection_star_level", stars},
                                                                        {"collection_component_box", boxes}}}};
}

/// One collection as the servers hold it: the items' stars (0 not owned), the claimed box count per module, the
/// claimed level rewards, experience, points and the privacy setting.
struct Holder {
    // Keyed by `itemKey`; an absent entry means the item is not owned.
    std::map<std::string, int> stars;
    // An absent module counts as 1, not 0; read it through `claimedOf`.
    std::map<int, int> boxLevel;
    std::set<int> claimedSlots;
    int exp = 0, points = 0;
    // 1 hides nothing, 2 refuses visitors altogether, and 3 hides what the two lists below name.
    int privacyMode = 1;
    // These take effect in mode 3 alone; `privacySet` empties them for the other modes.
    std::vector<int> hiddenModules, hiddenKinds;
};

json::array intArray(const std::vector<int>& v) {
    json::array a;
    for (int x : v) a.push_back(x);
    return a;
}

// Takes the result of a lookup directly: a null pointer or a value that is no array gives an empty
// list, and elements that are not integers are skipped.
std::vector<int> intsOf(const json::value* v) {
    std::vector<int> out;
    if (v && v->is_array())
        for (auto& x : v->as_array())
            if (x.is_int64()) out.push_back(static_cast<int>(x.as_int64()));
    return out;
}

// Groups missing from the notes leave the defaults, so an empty object reads as a collection with
// no stars, no claims and privacy mode 1.
Holder readHolder(const json::object& o) {
    Holder h;
    if (auto* s = o.if_contains("stars"); s && s->is_object())
        for (auto& [k, v] : s->as_object()) h.stars[std::string(k)] = static_cast<int>(v.as_int64());
    // Object keys in JSON are text, so the module number is turned back from a string here;
    // `writeHolder` does the reverse.
    if (auto* b = o.if_contains("box_level"); b && b->is_object())
        for (auto& [k, v] : b->as_object()) h.boxLevel[std::stoi(std::string(k))] = static_cast<int>(v.as_int64());
    for (int slot : intsOf(o.if_contains("claimed"))) h.claimedSlots.insert(slot);
    h.exp = static_cast<int>(intAt(o, "exp"));
    h.points = static_cast<int>(intAt(o, "points"));
    h.privacyMode = static_cast<int>(intAt(o, "privacy_mode", 1));
    h.hiddenModules = intsOf(o.if_contains("hidden_collection_id"));
    h.hiddenKinds = intsOf(o.if_contains("hidden_tab_type_ids"));
    return h;
}

// The mirror of `readHolder`. The stored object is replaced as a whole on a save, so a new field
// has to be added to both functions or it is lost at the next change.
json::object writeHolder(const Holder& h) {
    json::object stars, boxes;
    for (auto& [k, v] : h.stars) stars[k] = v;
    for (auto& [k, v] : h.boxLevel) boxes[std::to_string(k)] = v;
    return json::object{{"stars", stars},
                        {"box_level", boxes},
                        {"claimed", intArray(std::vector<int>(h.claimedSlots.begin(), h.claimedSlots.end()))},
                        {"exp", h.exp},
                        {"points", h.points},
                        {"privacy_mode", h.privacyMode},
                        {"hidden_collection_id", intArray(h.hiddenModules)},
                        {"hidden_tab_type_ids", intArray(h.hiddenKinds)}};
}

int starOfItem(const Holder& h, const Item& i) {
    auto it = h.stars.find(itemKey(i));
    return it == h.stars.end() ? 0 : it->second;
}

// Takes the row of the current star alone: a template 1 item at star 3 is worth 30, not 10 + 20 +
// 30. Unowned items and unknown rows count 0.
int itemValue(const Item& i, int star) {
    const Star* s = star > 0 ? starOf(i.stars, star) : nullptr;
    return s ? s->value : 0;
}

// For the veteran's ships this is 40 (template 3, star 3) + 20 (template 1, star 2) + 20 (template
// 2, star 1) = 80.
int moduleValue(const Holder& h, int module) {
    int sum = 0;
    for (auto& i : kItems)
        if (i.module == module) sum += itemValue(i, starOfItem(h, i));
    return sum;
}

// Counts the thresholds reached. The first is 0, so even an empty module is at level 1; a value of
// 80 gives 2, and from 100 on it is 3.
int moduleLevel(int value) {
    int level = 0;
    for (int amount : kBoxAmounts)
        if (value >= amount) ++level;
    return level;
}

// The last level whose threshold is reached wins: 300 experience passes 0, 100 and 250 but not
// 500, so the level is 3.
int collectorLevel(int exp) {
    int level = 0;
    for (auto& l : kLevels)
        if (exp >= l.exp) level = l.id;
    return level;
}

// The total needed for the next level, not the rest still missing: 300 gives 500. At 1500 and
// above there is no next level and the answer is 0.
int nextLevelExp(int exp) {
    for (auto& l : kLevels)
        if (l.exp > exp) return l.exp;
    return 0;
}

// Two ranking rivals past the collection's level: one hides everything, the other its farm looks and flagships.
constexpr int64_t kHidingRival = 50015, kChoosyRival = 50016;

/// A generated owner for another player's id: what they hold follows from the id.
Holder rivalHolder(int64_t playerId) {
    Holder h;
    // Nothing is stored for these players. The remainder, 0 to 6 for a positive id, picks one of
    // seven patterns, so repeated looks at the same id agree.
    int n = static_cast<int>(playerId % 7);
    for (size_t k = 0; k < std::size(kItems); ++k) {
        // Walks through 0, 1, 2, 3 along the item table, starting at n. With n = 1 the first item
        // has star 1 and the fourth is not owned.
        int star = static_cast<int>((k + n) % 4);
        if (star > 0) h.stars[itemKey(kItems[k])] = star;
    }
    // Ranges from 120 to 480, which puts a generated owner at collector level 2 or 3.
    h.exp = 120 + 60 * n;
    if (playerId == kHidingRival) h.privacyMode = 2;
    if (playerId == kChoosyRival) {
        h.privacyMode = 3;
        h.hiddenModules = {4};
        h.hiddenKinds = {12};
    }
    return h;
}

/// The boxes claimed of a module; the first stage has nothing to claim, so a module starts with one.
int claimedOf(const Holder& h, int module) {
    // The sole place that supplies the default, so the claimable test, the module list and the
    // claim itself agree on a module without an entry.
    auto it = h.boxLevel.find(module);
    return it == h.boxLevel.end() ? 1 : it->second;
}

// The claiming order need not be tested: if a reached level is unclaimed, the lowest such level
// has its predecessor claimed and can be taken. Level 1 needs no experience, so a new account has
// one waiting at once.
bool hasClaimableSlot(const Holder& h) {
    return std::ranges::any_of(kLevels,
                               [&](const Level& l) { return h.exp >= l.exp && !h.claimedSlots.contains(l.id); });
}

// An untouched module has 1 claimed and is at level 1, so it does not light the flag.
bool hasClaimableBox(const Holder& h) {
    for (int module : {1, 2, 3, 4})
        if (claimedOf(h, module) < moduleLevel(moduleValue(h, module))) return true;
    return false;
}

// The balance of points is the owner's affair: visitors get 0 in its place. The total covers the
// four modules that hold items.
json::object mainRecord(const Holder& h, bool self) {
    int total = 0;
    for (int module : {1, 2, 3, 4}) total += moduleValue(h, module);
    return json::object{{"collector_level", collectorLevel(h.exp)},
                        {"collector_exp", h.exp},
                        {"next_level_exp", nextLevelExp(h.exp)},
                        {"total_collection_value", total},
                        {"universe_points", self ? h.points : 0},
                        {"is_self", self},
                        {"privacy_mode", h.privacyMode}};
}

json::array moduleList(const Holder& h) {
    json::array modules;
    for (int module : {1, 2, 3, 4}) {
        int value = moduleValue(h, module), level = moduleLevel(value);
        int claimed = claimedOf(h, module);
        // Being listed is not enough: the flag sent below also requires mode 3.
        bool hidden = std::ranges::find(h.hiddenModules, module) != h.hiddenModules.end();
        modules.push_back(json::object{{"module_id", module},
                                       {"module_level", level},
                                       {"module_collection_value", value},
                                       {"box_can_claim", claimed < level},
                                       {"box_level", claimed},
                                       {"is_hidden", h.privacyMode == 3 && hidden ? 1 : 0}});
    }
    return modules;
}

json::object privacyRecord(const Holder& h) {
    return json::object{{"privacy_mode", h.privacyMode},
                        {"hidden_collection_id", intArray(h.hiddenModules)},
                        {"hidden_tab_type_ids", intArray(h.hiddenKinds)}};
}

/// The account's own collection in the account's keys the client reads at sign-in and after each change.
void publishOwn(json::object& account, const Holder& h) {
    // The two records and three flags are all derived from the holder, so they are rebuilt
    // together; a partial update would leave the red dots out of step with the module list.
    account["universal_collection_main"] = mainRecord(h, true);
    account["universal_collection_module_list"] = moduleList(h);
    bool box = hasClaimableBox(h), achieve = hasClaimableSlot(h);
    account["has_universal_collection_box"] = box;
    account["has_universal_collection_achieve"] = achieve;
    account["has_universal_collection_clear"] = box || achieve;
}

// Decodes a fresh copy on each call. Edits to it are lost without `saveOwn`, and a copy kept
// across a wallet change of points or experience is out of date.
Holder ownHolder(Call& call) { return readHolder(objectAt(call.notes(), "universal_collection")); }

// Writes the whole holder, so storing a copy taken before a wallet change would undo that change.
// The account keys follow in the same step and cannot lag behind the notes.
void saveOwn(Call& call, const Holder& h) {
    call.notes()["universal_collection"] = writeHolder(h);
    publishOwn(call.account(), h);
}

/// The own collection's keys, answered after a change.
void answerOwn(Call& call) {
    auto& a = call.account();
    // Copies what `publishOwn` last wrote instead of computing it again, so call this after the
    // last change. `at` throws on a missing key; the sample step fills all five when the account
    // is made.
    for (const char* key :
         {"universal_collection_main", "universal_collection_module_list", "has_universal_collection_clear",
          "has_universal_collection_box", "has_universal_collection_achieve"})
        call.reply[key] = a.at(key);
}

int64_t ownId(Call& call) { return intAt(call.state("player"), "id"); }

/// Whose collection an action looks at: the caller's own (0 or their own id) or another player's, refused when the
/// owner hides it all.
struct Viewed {
    Holder holder;
    bool self;
};

Viewed viewed(Call& call) {
    // A form without the field counts as 0, the caller's own collection.
    int64_t target = call.optionalInteger("target_player_id").value_or(0);
    if (target == 0 || target == ownId(call)) return {ownHolder(call), true};
    if (target < 0) call.refuse(406, "not_found_player");
    // Any other positive id gets an owner made up on the spot, without a lookup of whether such a
    // player is known.
    Holder h = rivalHolder(target);
    if (h.privacyMode == 2) call.refuse(406, "collection_hidden");
    return {h, false};
}

/// Claims, upgrades, purchases, settings and the caller's own bonus and privacy act on the caller's own collection
/// only: a form that names another player's is refused, never carried out or answered with the caller's.
void requireOwn(Call& call) {
    // Leaving the field out, sending 0 or sending the own id all pass. Callers run this before
    // anything is read or changed.
    int64_t target = call.optionalInteger("target_player_id").value_or(0);
    if (target != 0 && target != ownId(call)) call.refuse(406, "not_found_collection");
}

bool moduleHidden(const Viewed& v, int module) {
    // Owners see their own hidden modules; the lists bind visitors, and in mode 3 alone.
    if (v.self || v.holder.privacyMode != 3) return false;
    return std::ranges::find(v.holder.hiddenModules, module) != v.holder.hiddenModules.end();
}

bool kindHidden(const Viewed& v, int kind) {
    if (v.self || v.holder.privacyMode != 3) return false;
    return std::ranges::find(v.holder.hiddenKinds, kind) != v.holder.hiddenKinds.end();
}

void mainAction(Call& call) {
    auto v = viewed(call);
    call.reply["universal_collection_main"] = mainRecord(v.holder, v.self);
    call.reply["universal_collection_module_list"] = moduleList(v.holder);
    if (v.self) {
        // For the caller's own collection this fills the two keys above a second time, from the
        // account, and adds the red dots.
        answerOwn(call);
    } else {
        // A visitor learns the owner's setting, never the owner's red dots.
        call.reply["privacy_detail"] = privacyRecord(v.holder);
    }
}

int moduleOf(Call& call) {
    int64_t module = call.integer("module_id");
    // Checked as 64 bits before the narrowing below, so an oversized number cannot wrap round to a
    // module that exists.
    if (!knownModule(module)) call.refuse(406, "not_found_collection");
    return static_cast<int>(module);
}

void moduleDetail(Call& call) {
    int module = moduleOf(call);
    auto v = viewed(call);
    // Comes after `viewed`, which has already refused an owner in mode 2; here it is just the
    // single module that may be closed.
    if (moduleHidden(v, module)) call.refuse(406, "collection_hidden");
    json::array tabs, items;
    for (auto& t : kTabs)
        if (t.module == module) tabs.push_back(tabRecord(t));
    for (auto& i : kItems) {
        // Items of a hidden kind drop out of a visitor's list without an error, whereas asking for
        // one by itself in `itemDetail` is refused.
        if (i.module != module || kindHidden(v, i.kind)) continue;
        int star = starOfItem(v.holder, i);
        // Unowned items are listed too, with star 0. `is_hidden` is the item table's own mark
        // here, not the privacy setting that the same key carries in the module list.
        items.push_back(json::object{{"reward_type", i.type},
                                     {"reward_id", i.id},
                                     {"name", i.name.said()},
                                     {"star_level", star},
                                     {"is_owned", star > 0},
                                     {"is_hidden", i.hide},
                                     {"is_buy", i.buy},
                                     {"tab_type_id", i.kind}});
    }
    int value = moduleValue(v.holder, module);
    call.reply["module_detail"] = json::object{{"module_id", module},
                                               {"module_level", moduleLevel(value)},
                                               {"module_collection_value", value},
                                               {"tab_list", tabs},
                                               {"item_list", items}};
}

const Item& requestedItem(Call& call, int module) {
    const Item* item = itemOf(module, call.text("reward_type"), call.integer("reward_id"));
    // The dereference below relies on `refuse` not returning.
    if (!item) call.refuse(406, "not_found_item");
    return *item;
}

void itemDetail(Call& call) {
    int module = moduleOf(call);
    // The item is looked up before the privacy check because that check needs its kind.
    const Item& item = requestedItem(call, module);
    auto v = viewed(call);
    if (moduleHidden(v, module) || kindHidden(v, item.kind)) call.refuse(406, "collection_hidden");
    int star = starOfItem(v.holder, item);
    call.reply["item_detail"] = json::object{{"details", json::object{{"collection_id", item.module},
                                                                      {"reward_type", item.type},
                                                                      {"reward_id", item.id},
                                                                      {"name", item.name.said()},
                                                                      {"star_level_id", item.stars},
                                                                      {"tab_type_id", item.kind},
                                                                      {"tab_type_name", ""},
                                                                      {"is_buy", item.buy},
                                                                      {"is_hide", item.hide},
                                                                      {"order", item.order}}},
                                             {"star_level", star},
                                             {"is_owned", star > 0},
                                             {"is_self", v.self}};
}

void boxClaim(Call& call) {
    requireOwn(call);
    int module = moduleOf(call);
    // `moduleOf` also lets through the modules that have tabs but no boxes, so they are turned
    // away here.
    if (module > 4) call.refuse(406, "not_found_box");
    Holder h = ownHolder(call);
    int claimed = claimedOf(h, module);
    // One stage is claimed per call, in order. The veteran's ships have 1 claimed and a value of
    // 80, which is level 2, so stage 2 can be claimed; a further call then finds 2 against 2 and
    // is refused.
    if (claimed >= moduleLevel(moduleValue(h, module))) call.refuse(406, "box_not_claimable");
    // Stage 2 gives 100 points and 40 cash. Stage 1 counts as claimed from the start, so no call
    // pays it.
    int stage = claimed + 1, gained = 50 * stage;
    h.boxLevel[module] = stage;
    // Has to come before the grants: the points go through the wallet target, which loads and
    // saves the holder itself. Saving `h` afterwards would put the old balance back.
    saveOwn(call, h);
    call.grant("UniversePoints", 0, gained);
    call.grant("Cash", 0, 20 * stage);
    call.reply["box_claim_result"] = json::object{
        {"module_id", module},
        {"box_id", module * 100 + stage},
        {"box_level", stage},
        {"gained_points", gained},
        {"rewards",
         json::array{json::object{{"reward_type", "UniversePoints"}, {"reward_id", 0}, {"reward_value", gained}},
                     json::object{{"reward_type", "Cash"}, {"reward_id", 0}, {"reward_value", 20 * stage}}}}};
    // Last, so that the main record in the answer already holds the granted points.
    answerOwn(call);
}

void starUp(Call& call) {
    requireOwn(call);
    int module = moduleOf(call);
    const Item& item = requestedItem(call, module);
    int target = static_cast<int>(call.integer("target_star"));
    Holder h = ownHolder(call);
    int star = starOfItem(h, item);
    // The state is checked before the requested target, so an unowned or finished item gets its
    // own error whatever `target_star` says. After that exactly the next star is accepted, with no
    // skipping.
    if (star < 1) call.refuse(406, "not_owned_item");
    if (star >= 3) call.refuse(406, "max_star");
    if (target != star + 1) call.refuse(406, "invalid_target_star");
    const Star* row = starOf(item.stars, target);
    if (!row) call.refuse(406, "max_star");
    // Checked before any change, because the wallet target stops at 0 and would not report a
    // shortfall by itself.
    if (h.points < row->cost) call.refuse(406, "lack_universe_points");
    // Noted before the experience is granted, to tell afterwards which levels this star opened.
    int before = collectorLevel(h.exp);
    h.stars[itemKey(item)] = target;
    // Stores the new star first, as the spend and the grant below each reload the holder from the
    // notes.
    saveOwn(call, h);
    call.spend("UniversePoints", 0, row->cost);
    call.grant("CollectorExperience", 0, row->exp);
    // The old copy still has the points and experience from before the wallet changes, so it is
    // replaced before the levels are compared.
    h = ownHolder(call);
    json::array slots;
    // Lists the levels newly reached by this star. From 400 experience, a third star of template 2
    // adds 250 and makes 650: the level goes from 3 to 4 and the list is [4].
    for (auto& l : kLevels)
        if (l.id > before && l.id <= collectorLevel(h.exp) && !h.claimedSlots.contains(l.id)) slots.push_back(l.id);
    call.reply["star_up_result"] =
        json::object{{"new_star", target},     {"consumed_points", row->cost}, {"returned_points", 0},
                     {"gained_exp", row->exp}, {"is_inspiration", false},      {"can_claim_achieve_slots", slots}};
    answerOwn(call);
}

void achieveInfo(Call& call) {
    auto v = viewed(call);
    json::array slots;
    // `reachable` looks at the experience alone; a reachable level may still have to wait for the
    // one before it to be claimed. Generated owners have no claims, so their levels all show as
    // unclaimed.
    for (auto& l : kLevels)
        slots.push_back(json::object{{"slot_id", l.id},
                                     {"name", l.name.said()},
                                     {"achieve_count", l.exp},
                                     {"claimed", v.holder.claimedSlots.contains(l.id)},
                                     {"reachable", v.holder.exp >= l.exp}});
    call.reply["achieve_info"] = json::object{{"collector_level", collectorLevel(v.holder.exp)},
                                              {"collector_exp", v.holder.exp},
                                              {"is_self", v.self},
                                              {"slot_list", slots}};
}

void achieveReward(Call& call) {
    requireOwn(call);
    int64_t slot = call.integer("slot_id");
    const Level* level = nullptr;
    for (auto& l : kLevels)
        if (l.id == slot) level = &l;
    if (!level) call.refuse(406, "not_found_slot");
    Holder h = ownHolder(call);
    if (h.claimedSlots.contains(level->id)) call.refuse(406, "already_claimed");
    if (h.exp < level->exp) call.refuse(406, "not_reachable");
    // Rewards are taken in order, so level 3 needs level 2 claimed first. Level 1 has nothing
    // before it and is exempt.
    if (level->id > 1 && !h.claimedSlots.contains(level->id - 1)) call.refuse(406, "prev_rank_not_claimed");
    h.claimedSlots.insert(level->id);
    // The claim is stored before the points are granted, since that grant reloads the notes. `h`
    // may still be used for the level below, because neither grant touches experience.
    saveOwn(call, h);
    // The same amounts per level as in the reward table: level 2 pays 100 cash and 200 points.
    call.grant("Cash", 0, 50 * level->id);
    call.grant("UniversePoints", 0, 100 * level->id);
    call.reply["achieve_reward_result"] = json::object{
        {"slot_id", level->id},
        {"collector_level", collectorLevel(h.exp)},
        {"mail_sent", 0},
        {"rewards",
         json::array{
             json::object{{"reward_type", "Cash"}, {"reward_id", 0}, {"reward_value", 50 * level->id}},
             json::object{{"reward_type", "UniversePoints"}, {"reward_id", 0}, {"reward_value", 100 * level->id}}}}};
    call.reply["mail_is_exist"] = false;
    answerOwn(call);
}

void universalCollectionBonusDetail(Call& call) {
    requireOwn(call);
    Holder h = ownHolder(call);
    json::array items;
    for (auto& i : kItems) {
        // The bonus hangs on the third star's row, whose attack is 0 for template 3. The veteran's
        // one ship at three stars uses that template, so the veteran's list starts out empty.
        const Star* s = starOf(i.stars, 3);
        if (starOfItem(h, i) >= 3 && s && s->atk > 0)
            items.push_back(json::object{{"module_id", i.module},
                                         {"reward_type", i.type},
                                         {"reward_id", i.id},
                                         {"name", i.name.said()},
                                         {"tier_id", i.stars},
                                         {"atk_value", s->atk}});
    }
    call.reply["universal_collection_bonus"] =
        json::object{{"calc_mode", "multiply"}, {"applies_in_abyss", false}, {"item_list", items}};
}

std::vector<int> fieldInts(Call& call, std::string_view name) {
    std::vector<int> out;
    for (auto& piece : call.fieldList(name)) {
        // Empty pieces are passed over, so they do not count as bad numbers.
        if (piece.empty()) continue;
        try {
            // `stoi` throws both on text without a number and on one too large for an int; either
            // is answered as a bad request.
            out.push_back(std::stoi(piece));
        } catch (...) {
            call.refuse(400, "invalid_list");
        }
    }
    return out;
}

void privacySet(Call& call) {
    requireOwn(call);
    int64_t mode = call.integer("privacy_mode");
    if (mode < 1 || mode > 3) call.refuse(406, "invalid_privacy_mode");
    Holder h = ownHolder(call);
    h.privacyMode = static_cast<int>(mode);
    // Cleared whatever the new mode is, so going from 3 to 1 and back does not bring the old lists
    // with it.
    h.hiddenModules.clear();
    h.hiddenKinds.clear();
    if (mode == 3) {
        // Modules that do not exist are dropped silently, but a piece that is no number refuses
        // the whole request. That happens before the save, so the earlier setting stays.
        for (int module : fieldInts(call, "hidden_collection_id"))
            if (knownModule(module)) h.hiddenModules.push_back(module);
        for (int kind : fieldInts(call, "hidden_tab_type_ids"))
            if (std::ranges::any_of(kTabs, [&](const Tab& t) { return t.kind == kind; })) h.hiddenKinds.push_back(kind);
    }
    // Goes through the full save because the published module list and main record carry the
    // privacy setting too.
    saveOwn(call, h);
    call.reply["privacy_detail"] = privacyRecord(h);
}

void privacyDetail(Call& call) {
    requireOwn(call);
    call.reply["privacy_detail"] = privacyRecord(ownHolder(call));
}

/// Buys an item that is for sale and not yet owned, for gems; it arrives at its first star.
void directPurchase(Call& call) {
    requireOwn(call);
    const Item* item = nullptr;
    // Two ways to name the item: `item_id` alone, searched among the items for sale, or module,
    // type and id together. When `item_id` is present the other fields are not read.
    if (auto itemId = call.optionalInteger("item_id")) {
        for (auto& i : kItems)
            if (i.buy == 1 && i.id == *itemId) item = &i;
    } else {
        item = itemOf(moduleOf(call), call.text("reward_type"), call.integer("reward_id"));
    }
    // The test of `buy` matters for the second way, since `itemOf` also finds items that are not
    // for sale.
    if (!item || item->buy != 1) call.refuse(406, "not_for_sale");
    Holder h = ownHolder(call);
    if (starOfItem(h, *item) > 0) call.refuse(406, "already_owned");
    // A flat price for all items. Cash is not kept in the holder, so `h` is still current after
    // the spend and can be saved below, unlike with points.
    call.spend("Cash", 0, 300);
    h.stars[itemKey(*item)] = 1;
    saveOwn(call, h);
    call.reply["direct_purchase"] = json::object{{"module_id", item->module},
                                                 {"reward_type", item->type},
                                                 {"reward_id", item->id},
                                                 {"name", item->name.said()},
                                                 {"route", "shop"}};
    answerOwn(call);
}

/// A wallet target of the collection: held in the notes, its line's bean is the new main record.
void defineTarget(Server& server, const char* target, int Holder::* field) {
    // The member pointer picks which of the holder's two counters the target moves, so points and
    // experience share one implementation.
    server.wallet().define(
        target,
        {.balance = [field](Call& call, int) { return Amount(int64_t(ownHolder(call).*field)); },
         .change =
             [field](Call& call, int, Amount d) {
                 // Loads the holder afresh for each change, so stars or claims saved just before
                 // by the running action are kept.
                 Holder h = ownHolder(call);
                 // The result does not go below 0: 900 points less 300 leave 600, but less 1000
                 // would leave 0. An action that needs an exact payment has to compare the balance
                 // first, as `starUp` does.
                 h.*field = std::max<int>(0, h.*field + static_cast<int>(d.whole()));
                 saveOwn(call, h);
             },
         .bean = [](Call& call, int) -> std::optional<json::value> { return mainRecord(ownHolder(call), true); }});
}

}  // namespace

/// A profile carries its owner's collector level and experience, so another player's badge shows their own level.
void addCollectorToProfile(Call& call) {
    // The hook is registered for all actions, so it leaves at once for the others.
    if (call.action() != "player/player_info") return;
    auto* info = call.reply.if_contains("player_info");
    // An answer without a profile is left as it is.
    if (!info || !info->is_object()) return;
    // Taken from the profile being answered, not from the request, so the badge belongs to the
    // player shown.
    int64_t target = intAt(info->as_object(), "player_id");
    Holder h = target == ownId(call) ? ownHolder(call) : rivalHolder(target);
    info->as_object()["collector_level"] = collectorLevel(h.exp);
    info->as_object()["collector_exp"] = h.exp;
}

// Registers the tables, the sample step, the wallet targets, the actions and the profile hook. The
// target names have to match the strings that the actions pass to `grant` and `spend`.
void installUniversalCollection(Server& server) {
    server.table("universal_collection", universalCollectionTables);
    server.sample([](json::object& account, SampleContext& sample) {
        // A new account keeps this empty holder, which is written and published all the same, so
        // the keys `answerOwn` reads are there from the start.
        Holder h;
        if (sample.veteran()) {
            // Every star from none to three, a box to claim on the ships, and the second level's reward waiting.
            for (auto& i : kItems) {
                // A std::string makes the comparisons below compare text; the table's pointers
                // would not.
                std::string type = i.type;
                // The resulting module values are 80 for the ships, 40 for the outfits and 10 each
                // for the hero and farm looks.
                int star = (type == "Corvane" && i.id == 1)       ? 3
                           : (type == "Corvane" && i.id == 2)     ? 2
                           : (type == "Corvane" && i.id == 6)     ? 1
                           : (type == "CaptainSkin" && i.id <= 2) ? 2
                           : (type == "HeroSkin" && i.id == 101)  ? 1
                           : (type == "FarmDressUpWindmill")      ? 1
                                                                  : 0;
                if (star > 0) h.stars[itemKey(i)] = star;
            }
            // Level 3 in experience with just the first level claimed, so level 2 can be taken and
            // then level 3.
            h.exp = 300;
            h.points = 900;
            h.claimedSlots = {1};
            // The outfits' 40 reaches stage 2, which is entered as claimed, and the hero and farm
            // looks are at stage 1. That leaves the ships, with 1 claimed of 2, as the one open
            // box.
            h.boxLevel = {{1, 1}, {2, 2}, {3, 1}, {4, 1}};
        }
        // `saveOwn` needs a `Call`, which a sample step does not have, so its two halves are done
        // by hand here: the notes first, then the published keys.
        objectAt(account, "_sandbox")["universal_collection"] = writeHolder(h);
        publishOwn(account, h);
    });
    defineTarget(server, "UniversePoints", &Holder::points);
    defineTarget(server, "CollectorExperience", &Holder::exp);
    server.on("universal_collection/main", mainAction);
    server.on("universal_collection/module_detail", moduleDetail);
    server.on("universal_collection/item_detail", itemDetail);
    server.on("universal_collection/box_claim", boxClaim);
    server.on("universal_collection/star_up", starUp);
    server.on("universal_collection/achieve_info", achieveInfo);
    server.on("universal_collection/achieve_reward", achieveReward);
    server.on("universal_collection/bonus_detail", universalCollectionBonusDetail);
    server.on("universal_collection/privacy_set", privacySet);
    server.on("universal_collection/privacy_detail", privacyDetail);
    server.on("universal_collection/direct_purchase", directPurchase);
    // Runs after the action has filled its reply, since the hook adds to a profile that is already
    // there.
    server.afterAction(addCollectorToProfile);
}

}  // namespace sandbox
