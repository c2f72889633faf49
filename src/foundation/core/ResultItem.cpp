/*
 * Turns the result lines of a server reply into reward items and lets the rest of the game act on
 * them. setdata reads a line's fields and hands its bean to setBean, which corrects the reward id,
 * calls the receiver registered for the target and then publishes change messages through MM. The
 * rule table is built once and stays fixed, while the receivers are shared by the whole process
 * and must be registered before the lines they should see are read. The utility methods pick lines
 * out of a reply, merge them, and build inventory views through optional hooks.
 */
#include "foundation/core/ResultItem.h"

#include <map>
#include <unordered_map>

#include "foundation/core/JsonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

using engine::Json;
using T = ResultItemTarget;

namespace {

/// The integer under a key of the bean, as the owning record would read it: 0 when the key is missing.
int beanInt(const Json& bean, const char* key) { return bean.isObject() && bean.contains(key) ? bean[key].asInt() : 0; }

/// What the game does with the bean of one target, apart from storing it: how the line's reward id is rewritten
/// from the bean, and which change messages follow.
struct BeanRule {
    // Null leaves the reward id as the line carried it.
    void (*rewrite)(ResultItem& line, const Json& bean) = nullptr;
    // Sent in this order, each without arguments, so only the handlers without a value list run.
    std::vector<MMKey> publish;
    /// Messages that depend on the line itself, sent after `publish`.
    void (*after)(const ResultItem& line) = nullptr;
};

// Overwrites the id whatever the bean holds: when the key is missing, the line ends with reward id
// 0. The rewrites written out below keep the old id in that case.
template <const char* Key>
void idFrom(ResultItem& line, const Json& bean) {
    line.reward_id = beanInt(bean, Key);
}

// The keys are named arrays because a string literal cannot be a template argument.
constexpr char kId[] = "id";
constexpr char kHeroId[] = "hero_id";
constexpr char kEquipmentId[] = "equipment_id";
constexpr char kBuffSetId[] = "buff_set_id";
constexpr char kHolidayEventId[] = "holiday_event_id";
constexpr char kContentsId[] = "contents_id";
constexpr char kRuneId[] = "rune_id";
constexpr char kPassId[] = "pass_id";
constexpr char kSkinId[] = "skin_id";
constexpr char kFamiliarIdx[] = "familiar_idx";

// Only a positive id replaces the one on the line. With reward id 7 and a bean whose dress_id is
// 0, both readings give nothing usable and the line keeps 7.
void dressId(ResultItem& line, const Json& bean) {
    int id = Bean::GetJsonInt(bean, "dress_id", 0);
    if (id <= 0) id = beanInt(bean, "dress_id");
    if (id >= 1) line.reward_id = id;
}

// A positive item_id wins; colorstone_item_id is looked at only without one. A bean with just
// colorstone_item_id 12 gives reward id 12, and one with neither leaves the line alone.
void colorStoneId(ResultItem& line, const Json& bean) {
    int id = Bean::GetJsonInt(bean, "item_id", 0);
    if (id <= 0) {
        id = Bean::GetJsonInt(bean, "colorstone_item_id", 0);
        if (id < 1) id = beanInt(bean, "colorstone_item_id");
    }
    if (id >= 1) line.reward_id = id;
}

void skinColorId(ResultItem& line, const Json& bean) {
    int id = Bean::GetJsonInt(bean, "captainskincolor_id", 0);
    if (id < 1) id = beanInt(bean, "captainskincolor_id");
    if (id >= 1) line.reward_id = id;
}

// Here the line's own id has precedence and the bean only fills a gap, so the line's fields must
// be read before its bean.
void giftContentId(ResultItem& line, const Json& bean) {
    if (line.reward_id > 0) return;
    int id = Bean::GetJsonInt(bean, "content_id", 0);
    if (id >= 1) line.reward_id = id;
}

// The amount travels in a value list, so it reaches only handlers that take one. They must
// any_cast to the exact type of the amount field, as std::any does not convert between number
// types.
void componentMetalGain(const ResultItem& line) {
    if (line.type == ResultItemType::Acquire) MM::pub(MMKey::PlusCorvaneComponentMetal, {std::any(line.amount)});
}

// The table is filled on the first call and only read afterwards. A target's row also decides
// whether setBean does anything for it outside the wallet branch.
const std::unordered_map<T, BeanRule>& beanRules() {
    using K = MMKey;
    static const std::unordered_map<T, BeanRule> rules = [] {
        std::unordered_map<T, BeanRule> r;
        // Each listed target gets its own copy of the rule. A target named in two rows would keep
        // the later one.
        auto row = [&](std::initializer_list<T> targets, BeanRule rule) {
            for (T t : targets) r[t] = rule;
        };
        // An empty rule is not the same as no row: without the row setBean would return before
        // calling the target's receiver.
        row({T::Cash}, {});
        // Mana is kept by the device beside metal and goes to the servers with each sync; its line is applied like
        // a metal line, or a reward the servers counted would be lost at the next sync.
        row({T::Mana}, {});
        row({T::Tag}, {idFrom<kId>});
        row({T::TagLimit}, {idFrom<kId>});
        // The nullptr fills the rewrite slot, so these rows publish but keep the line's id.
        row({T::BlackCash, T::AbyssStone}, {nullptr, {K::ChangeCash}});
        row({T::PurchaseToken}, {nullptr, {K::ChangePurchaseToken}});
        row({T::HeroSoul}, {idFrom<kHeroId>});
        row({T::Magicite}, {nullptr, {K::ChangeMagicite}});
        row({T::AwakenStone, T::PureSoul, T::MutateAwakenStone}, {});
        row({T::Essence}, {});
        row({T::PowerStar}, {nullptr, {K::ChangePowerStar}});
        row({T::Metal}, {});
        row({T::FriendPoint}, {});
        row({T::FlyTicket}, {});
        row({T::FireMaterial, T::WaterMaterial, T::EarthMaterial, T::WindMaterial, T::ChaosMaterial, T::Cube,
             T::EquipmentOrb},
            {});
        row({T::GuildCoin, T::HonorCoin, T::GachaTicket, T::Core, T::Mileage, T::AwakenOrb, T::SkinTicket,
             T::RelationshipExp},
            {});
        row({T::GuildFame}, {nullptr, {K::ChangeFame}});
        row({T::ArenaTicket}, {});
        row({T::PetDungeonTicket, T::PetCrystal}, {});
        row({T::TowerInfiniteTicket, T::TowerInfiniteStar}, {nullptr, {K::TowerInfiniteShopBuy}});
        row({T::SummonStone}, {nullptr, {K::ChangeSummonStone}});
        row({T::RaidPoint}, {nullptr, {K::ChangeRaidPoint}});
        row({T::CaptainEquipment}, {idFrom<kEquipmentId>});
        row({T::CaptainSkin}, {idFrom<kId>});
        row({T::IdleReward2H}, {});
        row({T::PlayerBuffSet}, {idFrom<kBuffSetId>});
        row({T::HolidayEventToken}, {idFrom<kHolidayEventId>});
        row({T::GVGEventToken, T::GVGEventEntry}, {});
        row({T::CoastShovel}, {nullptr, {K::ChangeCoastShovel}});
        row({T::CoastGun}, {nullptr, {K::ChangeCoastGun}});
        row({T::CoastCoin}, {nullptr, {K::ChangeCoastCoin}});
        row({T::MineTicket, T::MineSweepBonusTicket}, {nullptr, {K::ChangeMagiciteMineTicket}});
        // A bean with contents_id 31 sets the reward id to 31, then the receiver runs, then
        // ChangeSeasonalToken goes out.
        row({T::SeasonalEventToken}, {idFrom<kContentsId>, {K::ChangeSeasonalToken}});
        // The mini-game kind comes from the event's table row, which its receiver reads.
        row({T::SeasonalEventMiniGameTicket}, {nullptr, {K::ChangeSeasonalMiniGameTicket}});
        row({T::DungeonEventTokenA, T::DungeonEventTokenB}, {idFrom<kContentsId>, {K::ChangeDungeonToken}});
        row({T::DungeonEventMiniGameTicket}, {nullptr, {K::ChangeDungeonMiniGameTicket}});
        row({T::DungeonEventTicket}, {idFrom<kContentsId>, {K::ChangeDungeonTicket}});
        row({T::ShortEventToken}, {idFrom<kContentsId>, {K::ChangeShortToken}});
        row({T::ShortEventMiniGameTicket}, {idFrom<kContentsId>, {K::ChangeShortMiniGameTicket}});
        row({T::ComponentBox}, {nullptr, {K::CorvaneComponentBoxChange}});
        // Both kinds of follow-up are used here: the change message goes out for every line type,
        // and the gain message after it only for an acquired amount.
        row({T::CorvaneComponentMetal}, {nullptr, {K::CorvaneComponentMetalChange}, componentMetalGain});
        row({T::AbyssRune}, {idFrom<kRuneId>});
        // A ticket line's bean is the player's abyss state: a ticket bought in the shop, whose reply carries no
        // other state, is counted at once.
        row({T::AbyssTicket}, {});
        row({T::FarmDressUpWindmill, T::FarmDressUpMailbox, T::FarmDressUpNeed, T::FarmDressUpField,
             T::FarmDressUpGrassland, T::FarmDressUpShip},
            {dressId});
        row({T::CaptainSkinColorStone}, {colorStoneId});
        row({T::CaptainSkinColor}, {skinColorId});
        row({T::CaptainHair, T::CaptainColor, T::CaptainFace}, {idFrom<kId>});
        row({T::GiftPoints, T::GiftToken}, {giftContentId});
        row({T::UniversePoints, T::CollectionValue, T::CollectorExperience}, {});
        row({T::MagiciteEssence}, {});
        row({T::AfkCore, T::LevelEssence}, {});
        row({T::PassSeasonScore, T::PassSeasonExp}, {idFrom<kPassId>});
        row({T::AdsRemove}, {});
        row({T::AdvRemovePeriod}, {idFrom<kId>});
        row({T::Hero}, {idFrom<kHeroId>, {K::RelationshipReddot}});
        row({T::HeroSkin}, {idFrom<kSkinId>});
        row({T::Corvane}, {idFrom<kId>});
        row({T::Familiar}, {idFrom<kFamiliarIdx>, {K::FamiliarSoulChange}});
        // The familiar's table row gives the reward id; its receiver sets it.
        row({T::FamiliarSoul}, {nullptr, {K::FamiliarSoulChange}});
        row({T::FamiliarMagicite}, {nullptr, {K::ChangeFamiliarMagicite}});
        row({T::Equipment}, {nullptr, {K::CollectionEquipmentLevelUp, K::AlchemyFinish}});
        return r;
    }();
    return rules;
}

// Being a local static, the map exists from its first use, so registration does not depend on the
// order in which source files initialise their globals.
std::unordered_map<T, ResultItem::Receiver>& receivers() {
    static std::unordered_map<T, ResultItem::Receiver> r;
    return r;
}

}  // namespace

// Finds the stone's number from which key is present, without looking at its value. A bean with
// only isl_meteor_stone_2 gives 2; one with both 1 and 3 is ambiguous and gives 0, as does one
// with none.
int ResultItem::InferMeteorStoneId(const Json& bean) {
    int found = 0;
    for (int n = 1; n <= 3; ++n) {
        if (bean.isObject() && bean.contains("isl_meteor_stone_" + std::to_string(n))) {
            if (found) return 0;
            found = n;
        }
    }
    return found;
}

// There is one receiver per target, and a second registration replaces the first. A receiver must
// not replace itself or clear the map while it runs, because setBean calls the stored function in
// place.
void ResultItem::setReceiver(Target target, Receiver receiver) { receivers()[target] = std::move(receiver); }
void ResultItem::clearReceivers() { receivers().clear(); }
// Looks at the table alone, so IslMeteorStone gives false although setBean has a step of its own
// for it.
bool ResultItem::hasBeanRule(Target target) { return beanRules().count(target) != 0; }
size_t ResultItem::beanRuleCount() { return beanRules().size(); }

// The first names are matched by hand because the server's word can differ from the member's, as
// RelationshipPass does from PassRelationship. An absent name equals none of them and falls
// through to the general lookup with None as its default.
ResultItem::Target ResultItem::parseTarget(std::optional<std::string_view> name) {
    if (name == "RelationshipPass") return T::PassRelationship;
    if (name == "IslandsPass") return T::PassIslands;
    if (name == "IslandsPassExp") return T::IslandsPassExp;
    return ZUtil::stringToEnum(name, T::None);
}

// The range tests here and below go by the numeric value of the target, both ends included.
// Renumbering a member, or adding one inside a range, changes the answer.
bool ResultItem::isPickItem(Target t) {
    int v = static_cast<int>(t);
    return t == T::PickRune || t == T::PickRuneCondition || t == T::PickCaptainSkinColorStone ||
           (v >= 10000 && v <= 10009) || t == T::PickCommon;
}
bool ResultItem::IsRandomItem(Target t) {
    int v = static_cast<int>(t);
    return v >= 20000 && v <= 20008;
}
bool ResultItem::IsFarmDressUp(Target t) {
    int v = static_cast<int>(t);
    return v >= 2820 && v <= 2825;
}
// This range also steers setBean: a target inside it takes the wallet branch and never reaches the
// rule table.
bool ResultItem::IsWalletItem(Target t) {
    int v = static_cast<int>(t);
    return v >= 3500 && v <= 3509;
}

// The order matters: the bean comes last because setBean chooses by target, and the rules read the
// type, amount and reward id already on the line. Without a bean key no receiver runs and no
// message is sent.
void ResultItem::setdata(const Json& json) {
    Bean::setdata(json);
    type = looseEnum(json, "type", Type::Acquire);
    // Reward lists fill many tables: a target written as a text is read where it lies.
    Json named = json.isObject() ? json["target"] : Json();
    target = named.isText() ? parseTarget(named.text()) : parseTarget(GetJsonText(json, "target"));
    if (json.contains("big_amount")) big_amount = GetJsonBigNumber(json["big_amount"]);
    if (json.contains("bean")) setBean(json["bean"]);
}

// Corrects the id first, so that the receiver sees the final one, and publishes last. MM delivers
// at once on this call stack, so a handler called before the receiver would read the state from
// before this line.
void ResultItem::setBean(const Json& bean) {
    if (IsWalletItem(target)) {
        // An id given by the line is kept; only a missing or non-positive one is worked out from
        // the bean's keys.
        if (target == T::IslMeteorStone && reward_id < 1) reward_id = InferMeteorStoneId(bean);
        if (auto it = receivers().find(target); it != receivers().end()) it->second(*this, bean);
        // Sent even when no receiver is registered for the target.
        MM::pub(MMKey::IslandsWalletChanged);
        return;
    }
    auto rule = beanRules().find(target);
    // A receiver registered for a target without a row is never called, so a new target needs a
    // row as well, even an empty one.
    if (rule == beanRules().end()) return;
    if (rule->second.rewrite) rule->second.rewrite(*this, bean);
    if (auto it = receivers().find(target); it != receivers().end()) it->second(*this, bean);
    for (MMKey key : rule->second.publish) MM::pub(key);
    if (rule->second.after) rule->second.after(*this);
}

// Nullopt means the reply has no result key, which callers can tell from a result that holds no
// lines.
std::optional<std::vector<ResultItemRef>> ResultItemUtil::setResultItemList(const Json& payload) {
    if (!payload.isObject() || !payload.contains("result")) return std::nullopt;
    return Bean::makeBeanList<ResultItem>(payload["result"]);
}

// The returned references point to the same objects as the full list; lines of other types are
// just left out.
std::optional<std::vector<ResultItemRef>> ResultItemUtil::setResultItemAndGetAcquireList(const Json& payload) {
    auto all = setResultItemList(payload);
    if (!all) return std::nullopt;
    std::vector<ResultItemRef> gained;
    for (auto& line : *all)
        if (line->type == ResultItemType::Acquire) gained.push_back(line);
    return gained;
}

// Null stands both for a reply without a result and for one with nothing acquired. With several
// acquired lines the first is returned and a warning is logged.
ResultItemRef ResultItemUtil::setResultItemAndGetAcquireOne(const Json& payload) {
    auto gained = setResultItemAndGetAcquireList(payload);
    if (!gained || gained->empty()) return nullptr;
    if (gained->size() > 1) Log::w("setResultItemAndGetAcquireOne Warning!! Multi reward.");
    return gained->front();
}

// An amount below 1 gives null, so a caller never gets an empty reward to show. The line is built
// directly, without setBean, so this call sends no ChangeCash message.
ResultItemRef ResultItemUtil::GetBlackCashReward(const Json& payload) {
    if (!payload.isObject() || !payload.contains("blackcash_reward")) return nullptr;
    int amount = payload["blackcash_reward"].asInt();
    if (amount < 1) return nullptr;
    return MakeResultItem(T::BlackCash, 0, amount);
}

// Sets just these three fields; the type and the big amount keep the defaults of a new item.
ResultItemRef ResultItemUtil::MakeResultItem(ResultItem::Target target, int rewardId, int64_t amount) {
    auto line = engine::makeRef<ResultItem>();
    line->target = target;
    line->reward_id = rewardId;
    line->amount = amount;
    return line;
}

// Adds up lines of equal target and reward id, in the order of first appearance. Amounts 5 and 3
// of one item become a single line of 8. The sum is written into the caller's own first line, so
// merging the same input again would add the 3 once more and give 11. The type is not part of the
// key, so lines to be kept apart by type must be separated beforehand.
std::vector<ResultItemRef> ResultItemUtil::MergeResultItemList(const std::vector<ResultItemRef>& lines) {
    std::vector<ResultItemRef> out;
    std::map<std::pair<int, int>, ResultItemRef> kept;
    for (const auto& line : lines) {
        auto key = std::make_pair(static_cast<int>(line->target), line->reward_id);
        auto it = kept.find(key);
        if (it == kept.end()) {
            kept.emplace(key, line);
            out.push_back(line);
        } else {
            it->second->amount += line->amount;
            it->second->big_amount = it->second->big_amount + line->big_amount;
        }
    }
    return out;
}

bool ResultItemUtil::IsUseBBNumber(ResultItem::Target t) {
    return t == T::Mana || t == T::Magicite || t == T::Metal || t == T::FamiliarMagicite;
}

// The order here is the order of the views that GetInventoryList returns.
const std::vector<ResultItem::Target>& ResultItemUtil::inventoryItemList() {
    static const std::vector<T> _inventoryItemList{
        T::Cash,          T::AwakenStone,  T::MutateAwakenStone, T::GachaTicket,    T::Essence,
        T::Magicite,      T::Cube,         T::EquipmentOrb,      T::FireMaterial,   T::WaterMaterial,
        T::EarthMaterial, T::WindMaterial, T::IslMeteorStone,    T::IslConcCrystal, T::HonorCoin,
        T::GuildCoin,     T::FriendPoint,  T::Mileage,           T::RaidPoint,      T::FamiliarMagicite,
        T::CoastCoin,     T::PowerStar,    T::PetCrystal,        T::AwakenOrb};
    return _inventoryItemList;
}

std::vector<ResultItemUtil::InventoryView> ResultItemUtil::GetInventoryList() {
    std::vector<InventoryView> out;
    // Without the hook each amount is a default BBNumber, and the list still has all its entries.
    auto amount = [](T target, int id) { return inventoryAmount ? inventoryAmount(target, id) : BBNumber(); };
    for (auto target : inventoryItemList()) {
        // One target covers three stones, told apart by ids 1 to 3, the same numbers
        // InferMeteorStoneId gives. The 24 targets therefore make 26 views.
        if (target == T::IslMeteorStone) {
            for (int n = 1; n <= 3; ++n) out.push_back({target, n, amount(target, n)});
            continue;
        }
        out.push_back({target, 0, amount(target, 0)});
    }
    return out;
}

// With no hook set, this list and the rune list below come back empty.
std::vector<ResultItemUtil::InventoryView> ResultItemUtil::GetInventorySoulList() {
    return inventorySouls ? inventorySouls() : std::vector<InventoryView>{};
}

std::vector<ResultItemUtil::InventoryView> ResultItemUtil::GetInventoryRuneList() {
    return inventoryRunes ? inventoryRunes() : std::vector<InventoryView>{};
}

// Unlike the rune list above, a missing hook gives nullopt, which keeps "no snapshot" apart from a
// snapshot without runes.
std::optional<std::vector<ResultItemUtil::InventoryView>> ResultItemUtil::GetTotalRuneListFromServerSnapshot() {
    return snapshotRunes ? snapshotRunes() : std::nullopt;
}

}  // namespace foundation
