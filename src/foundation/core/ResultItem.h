#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {

ENUM(ResultItemType, int, Acquire = 0, Consume = 1)

/// The kinds of thing a reward or cost line can name, grouped in blocks by the floor that owns them.
ENUM(ResultItemTarget, int, None = -1, Cash = 0, Mana = 1, Tag = 2, TagLimit = 3, BlackCash = 4, AbyssStone = 5,
     PurchaseToken = 10, HeroSoul = 100, Magicite = 101, AwakenStone = 102, Essence = 103, PureSoul = 104,
     PowerStar = 105, MutateAwakenStone = 106, Metal = 200, FriendPoint = 300, FlyTicket = 400, FireMaterial = 401,
     WaterMaterial = 402, EarthMaterial = 403, WindMaterial = 404, ChaosMaterial = 405, Cube = 410, EquipmentOrb = 450,
     GuildContribution = 500, GuildCoin = 501, GuildFame = 502, GuildFrame = 503, ArenaTicket = 600, HonorCoin = 601,
     PetDungeonTicket = 700, PetCrystal = 701, Pet = 702, TowerTicket = 800, TowerInfiniteTicket = 801,
     TowerInfiniteStar = 802, SummonStone = 900, RaidPoint = 901, GachaTicket = 1000, GachaMileage = 1001,
     CaptainEquipment = 1100, CaptainSkin = 1101, Core = 1200, Mileage = 1300, IdleReward2H = 1500,
     PlayerBuffSet = 1501, HolidayEventToken = 1600, GVGEventToken = 1610, GVGEventEntry = 1611, CoastShovel = 1700,
     CoastGun = 1701, CoastCoin = 1702, GuildBossTicket = 1800, GuildBossTorch = 1801, GuildCashBossTicket = 1802,
     MineTicket = 1900, MineSweepBonusTicket = 1901, SeasonalEventToken = 2000, SeasonalEventMiniGameTicket = 2001,
     DungeonEventTokenA = 2100, DungeonEventMiniGameTicket = 2101, DungeonEventTicket = 2102, DungeonEventTokenB = 2103,
     ShortEventToken = 2200, ShortEventMiniGameTicket = 2201, ComponentBox = 2300, CorvaneComponentMetal = 2301,
     AwakenOrb = 2600, AbyssRune = 2700, RuneQuery = 2702, AbyssTicket = 2703, PickRune = 2710,
     PickRuneCondition = 2720, FarmTicket = 2800, FarmToken = 2801, FarmWater = 2802, FarmFertilize = 2803,
     FarmSeed = 2810, FarmDressUpWindmill = 2820, FarmDressUpMailbox = 2821, FarmDressUpNeed = 2822,
     FarmDressUpField = 2823, FarmDressUpGrassland = 2824, FarmDressUpShip = 2825, CaptainSkinColorStone = 2900,
     CaptainSkinColor = 2901, PickCaptainSkinColorStone = 2920, CaptainHair = 3000, CaptainColor = 3100,
     CaptainFace = 3200, GiftPoints = 3300, GiftToken = 3301, UniversePoints = 3400, CollectionValue = 3401,
     CollectorExperience = 3402, IslHealPill = 3500, IslUndyingItem = 3501, IslLgCoin = 3502, IslRarePowerStar = 3503,
     IslShell = 3504, IslMeteorStone = 3505, IslConcCrystal = 3506, IslOccupyPoint = 3507, IslPearlOrb = 3508,
     IslTicket = 3509, MagiciteEssence = 3600, AfkCore = 3601, LevelEssence = 3602, SkinTicket = 4000,
     PassContents = 5000, PassSeason = 5001, PassSeasonScore = 5002, PassGVG = 5003, PassAbyssScore = 5005,
     PassIslands = 5010, IslandsPassExp = 5011, IslandsPassBuyExp = 5012, PassSeasonExp = 5101, RelationshipExp = 5102,
     PassRelationship = 5103, AdsRemove = 6000, AdvRemovePeriod = 6001, PrivilegedCard = 6002,
     FarmPrivilegedCard = 6003, PickHero = 10000, PickHeroCondition = 10001, PickEquipment = 10002,
     PickEquipmentCondition = 10003, PickSoul = 10004, PickSoulCondition = 10005, PickFamiliar = 10006,
     PickFamiliarCondition = 10007, PickFamiliarSoul = 10008, PickFamiliarSoulCondition = 10009, RandomHero = 20000,
     RandomHeroCondition = 20001, RandomResource = 20002, RandomEquipment = 20003, RandomEquipmentCondition = 20004,
     RandomFamiliar = 20005, RandomFamiliarCondition = 20006, RandomFamiliarSoul = 20007,
     RandomFamiliarSoulCondition = 20008, Hero = 30000, HeroEnhance = 30001, HeroGrade = 30002, HeroAwake = 30003,
     HeroSkin = 30010, Corvane = 30100, Familiar = 30101, FamiliarSoul = 30102, FamiliarMagicite = 30103,
     Equipment = 30200, CaptainLevel = 30201, CaptainGrade = 30202, CaptainAwake = 30203, MagiciteBox = 40000,
     PickCommon = 40001)

/// One reward or cost line of a reply: gained or spent, which kind of thing, which one, how much, and under "bean"
/// the player's updated state of it. Reading a line applies it: the bean goes to the data set that owns the target
/// before any screen sees the line, exactly once, in the order of the reply's list.
class ResultItem : public Bean {
public:
    using Type = ResultItemType;
    using Target = ResultItemTarget;

    Type type = Type::Acquire;
    int64_t amount = 0;
    BBNumber big_amount;
    Target target = Target::None;
    int reward_id = 0;
    /// The views made from the bean of an equipment, hero or familiar line, by the feature that owns them.
    engine::Ref<Bean> EquipmentView, HeroView, FamiliarView;

    BEAN_FIELDS(amount, reward_id)
    void setdata(const engine::Json& json) override;
    /// Hands a line's bean to the data set that owns its target.
    void setBean(const engine::Json& bean);

    /// The name of a target as the server writes it: three aliases, then any member name ignoring case; None for
    /// anything else.
    static Target parseTarget(std::optional<std::string_view> name);
    static bool isPickItem(Target t);
    static bool IsRandomItem(Target t);
    static bool IsPickOrRandomItem(Target t) { return isPickItem(t) || IsRandomItem(t); }
    static bool IsFarmDressUp(Target t);
    static bool IsWalletItem(Target t);
    /// The kind (1 to 3) of a meteor stone whose line came without one: the single stone key its state holds, or 0
    /// when it holds none or several.
    static int InferMeteorStoneId(const engine::Json& bean);

    /// What stores a line's bean in the data set of its target: set by the feature that owns the target. A target
    /// without one still gets its reward id and its messages.
    using Receiver = std::function<void(ResultItem& line, const engine::Json& bean)>;
    static void setReceiver(Target target, Receiver receiver);
    static void clearReceivers();
    /// Whether the target has a row in the table of beans (and so may apply something).
    static bool hasBeanRule(Target target);
    static size_t beanRuleCount();
};

using ResultItemRef = engine::Ref<ResultItem>;

/// The static toolbox around reward and cost lines: reads a reply's lines, merges lines of one thing, and builds
/// lines in code.
class ResultItemUtil {
public:
    /// Every line of the payload's "result", applied in order; null when there is no "result".
    static std::optional<std::vector<ResultItemRef>> setResultItemList(const engine::Json& payload);
    /// The same, returning only the gained lines; every line is applied.
    static std::optional<std::vector<ResultItemRef>> setResultItemAndGetAcquireList(const engine::Json& payload);
    static ResultItemRef setResultItemAndGetAcquireOne(const engine::Json& payload);
    /// A gained line of the payload's "blackcash_reward", applied to nothing; null below 1.
    static ResultItemRef GetBlackCashReward(const engine::Json& payload);
    static ResultItemRef MakeResultItem(ResultItem::Target target, int rewardId, int64_t amount);
    /// Adds later lines of the same target and reward id into the first one (changed in place), in order of first
    /// appearance.
    static std::vector<ResultItemRef> MergeResultItemList(const std::vector<ResultItemRef>& lines);
    static bool IsUseBBNumber(ResultItem::Target t);

    // How lines are shown: names, descriptions, amounts and icons of a target and an id, for reply lines and for
    // anything else that names a target (goods, box contents, inventory rows).
    static std::string GetName(ResultItem::Target target, int rewardId, bool isDefault = false);
    static std::string GetDesc(ResultItem::Target target, int rewardId);
    static std::string getNameAmount(ResultItem::Target target, int rewardId, const BBNumber& amount);
    static std::string getNameAmount(const ResultItem& line);
    static std::string getAmountStr(ResultItem::Target target, const BBNumber& amount, bool useEmoji);
    static std::string getAmountStr(ResultItem::Target target, int64_t amount, bool useEmoji);
    static std::string getAmountStr(ResultItem::Target target, int targetId, int64_t amount, bool useEmoji);
    static std::string GetCurrentMaxAmountStr(ResultItem::Target target, int targetId, int64_t amount,
                                              int64_t maxAmount, bool useEmoji);
    /// The amount after the item's small icon, as a sprite tag of the text renderer.
    static std::string GetEmojiAmountStr(ResultItem::Target target, int targetId, const std::string& amountStr);
    static std::string GetFarmSeedName(int rewardId);
    /// Names and descriptions that live in a feature's own tables (heroes, captain gear and looks, ships,
    /// familiars): each feature fills in its targets when it is installed. A source may answer with nothing.
    using TextSource = std::function<std::optional<std::string>(int rewardId)>;
    static inline std::map<ResultItem::Target, TextSource> nameSources, descSources;
    /// Icons kept in a feature's tables, filled in the same way; an empty key where the feature has none.
    static inline std::map<ResultItem::Target, std::function<SpriteKey(int id)>> iconSources;
    /// The gender of the player captain's looks (0 when unknown); set by the captain.
    static inline std::function<int()> captainGender;
    static SpriteKey getResultItemSprite(ResultItem::Target target, int id);
    static SpriteKey getResultItemSmallSprite(ResultItem::Target target, int id);
    /// Gender 1 is male; any other value, or none, the captain's (male until the captain is known).
    static std::string GetCaptainSkinColorIconSpriteName(int captainskincolorId, int gender = 0);
    static SpriteKey getCaptainSkinColorIconSprite(int captainskincolorId, int gender = 0);
    /// 1 for a male captain, 2 otherwise.
    static int GetCaptainSkinColorGenderSuffix(int gender);
    /// The given gender (1 male, 2 female), or the captain's when none is given; male when it is not known.
    static int ResolveCaptainSkinColorGender(int gender);
    static SpriteKey getFarmDressUpSprite(ResultItem::Target target, int dressId);
    static ResultItem::Target resolveFarmDressUpTarget(ResultItem::Target target, int dressId);
    static int resolveFarmDressUpTargetByDressId(int dressId);

    // The popups that show lines to the player. They are screens, so they open from the screen floor.
    using Done = std::function<void()>;
    /// The selection popup of a pick box, which reports the chosen index; nothing for any other target.
    static void ShowPickItemPopup(ResultItem::Target rewardType, int rewardId, std::function<void(int)> selectCb);
    /// Shows gained lines in the popup their first line's target calls for; `cb` runs when it closes. Nothing
    /// happens, and `cb` never runs, for no lines.
    static void ShowGetResultItemPopup(const std::vector<ResultItemRef>& lines, Done cb);
    static void ShowGetResultItemPopup(const ResultItemRef& line, Done cb);
    /// Marks the heroes that could wear an equipment just shown; set by the equipment's owner.
    static inline std::function<void(const engine::Ref<Bean>& equipmentView)> updateCanEquip;

    struct InventoryView {
        ResultItem::Target target;
        int id;
        BBNumber amount;
    };
    /// The targets the inventory shows, in order.
    static const std::vector<ResultItem::Target>& inventoryItemList();
    /// One view per inventory target with what the player holds (the meteor stones as three views, ids 1 to 3).
    static std::vector<InventoryView> GetInventoryList();
    /// Every active hero's souls, by base grade (highest first), then id.
    static std::vector<InventoryView> GetInventorySoulList();
    static std::vector<InventoryView> GetInventoryRuneList();
    /// The rune counts of the server's last snapshot; nothing before one arrived.
    static std::optional<std::vector<InventoryView>> GetTotalRuneListFromServerSnapshot();
    /// Where the lists read the player's holdings: set by the player's data (the amount of a target and id) and
    /// by the heroes (the soul views, in order).
    static inline std::function<BBNumber(ResultItem::Target target, int id)> inventoryAmount;
    static inline std::function<std::vector<InventoryView>()> inventorySouls;
    /// Set by the abyss: every rune row with the owned count, and the same from the server's snapshot.
    static inline std::function<std::vector<InventoryView>()> inventoryRunes;
    static inline std::function<std::optional<std::vector<InventoryView>>()> snapshotRunes;
};

}  // namespace foundation
