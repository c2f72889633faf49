#pragma once
#include <any>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"

namespace foundation {

/// Every change message of the game, in a fixed order: the values are part of what screens and data sets agree on.
ENUM(MMKey, int, on_click_back, game_camera_on, game_camera_off, ConfirmReturnBase, AfterReturnBase, relic_info_change,
     captain_custom_change, CaptainLevelUpEff, CaptainChangeSkin, change_name, change_tag, ChangeCaptainCostumeRedDot,
     ChangeCash, ChangeMana, ChangeMetal, ChangeEssence, ChangeEquipmentOrb, ChangeMagicite, ChangeCore,
     ChangeFamiliarMagicite, ChangeSummonStone, ChangeRaidPoint, ChangePowerStar, ChangeFame, ChangeMagiciteMineTicket,
     ChangePurchaseToken, ChangeLevelEssence, ChangeAfkCore, LevelTowerLaboratoryChange, PlayerDataUpdate,
     RookieKingRefresh, MemoirRefresh, MoneySpentRefresh, PlusCash, PlusMana, PlusMetal, PlusEssence,
     PlusCorvaneComponentMetal, EngineWork, AutoReinforce, NormalStageStart, EliteStageStart, StoryBossReady,
     StoryBossStart, StageBossFinish, PvpStageMode, IslandStageMode, SoulDungeonMode, TowerStageMode,
     PrepareContentsMode, StageClear, StageSkip, SelectTower, TowerInfiniteShopBuy, IslandsShopBuy,
     IslandsWalletChanged, IslandsConcentrateChanged, IslandsConcentrateCollectChanged,
     ChangeIslandConcentrateCollectFilter, IslandsConcentrateHeroChanged, IslandsStationChanged, IslandsPassChanged,
     IslandsMissionChanged, UnloadShop, ShowHeroDeck, PartyEditClose, click_default_party_slot, PartyPresetChange,
     PartyChange, EquipChangeMount, SelectAwakenMaterial, HeroLevelUpEff, HeroEquipCrestLockChange, HeroChange,
     HeroPromoteResult, HeroAwakenResult, HeroSoulConvert, HeroPopupStoryHide, HeroSkinChange, HeroFavoriteChange,
     EquipmentCrestChange, CallSoulLinkHeroList, SoulLinkRemove, SoulLinkAdd, SoulLinkOriginChange,
     SoulLinkMemberChange, SoulLinkSortChange, guild_request_update, guild_join_or_create_confirm, guild_reload,
     guild_build_member, guild_sort_change, guild_quit_confirm, GuildManageMember, GuildTeamworkJoin,
     guild_refresh_campfire, guild_chat_update, guild_reject_or_okay, GuildClickEmblemSlot, GuildInfoChange,
     GuildEmblemChange, GuildMoveToPanelTeamwork, GuildResearchUpdate, GuildMissionClear, GuildMissionUpdate,
     ChatUpdate, ChatBlockUpdate, ChatChangeChannel, UrgentNoticeUpdate, ChatNoticeUpdate, MailReceive, MailChangeNew,
     MailDelete, CorvaneChange, FacilityLevelChange, FacilityHeroChange, FacilityClickResearchSlot,
     FacilityResearchChange, CorvaneReddot, FamiliarSkinSelect, FamiliarChange, PartyFamiliarChange,
     FamiliarGradeChange, FamiliarSoulChange, FamiliarMultiEnchant, FamiliarTranscend, FamiliarTranscendExp,
     dungeon_update, select_hero_popup, AlchemyFinish, AlchemyRefreshHero, AlchemyDirectFinish, AlchemyRefreshTick,
     DialogueSelect, CaptainInfoChangeEquip, CaptainPromoteResult, CaptainChange, CaptainEquipChangeMount,
     CaptainAwakenBattleStageSelect, CaptainTraitSelect, CaptainAwakenResult, CaptainChangeJob, CaptainInfoPresetChange,
     CaptainInfoPresetSelect, CaptainInfoPresetBuy, CaptainInfoTraitChange, CollectionReward, CollectionRewardReddot,
     CollectionEquipmentLevelUp, UniversalCollectionUpdate, RelationshipReddot, ChangeRelationshipFilter,
     RelationshipLevelUp, ChangeRelationshipExp, RelationshipPassUpdate, EnchantAuto, EnchantSlotClick, MissionChange,
     MissionGuideCount, MissionUpdateRedDot, MissionEventChange, BingoMissionClear, PurchaseMissionClear, GachaSelect,
     GachaDirectionStart, GachaDirectionFinish, GachaSkipToggleChange, BattleResultConfirm, TutorialFinishCustom,
     TutorialUpdate, HelpSelect, StorySelect, FriendSendGift, FriendChangeInfo, FriendChange, FriendSortChange,
     LineInfoChange, LineRewardReceive, RefferalChange, WorldmapHome, FarmStageInputEnable, FarmShopBuy,
     FarmSeedAtlasReddotRefresh, FarmDressEquipRefresh, FarmVisitStealRefresh, platformLink, EventUpdate,
     EventAchieveRewardUpdate, EventMiniGameUpdate, EventMissionUpdate, EventHotTimeRewardUpdate, PlayerBuffUpdate,
     ChangeSeasonalToken, ChangeSeasonalMiniGameTicket, EventSeasonalShopBuy, ChangeDungeonToken,
     ChangeDungeonMiniGameTicket, ChangeDungeonTicket, ChangeUniversalSoul, EventDungeonShopBuy,
     ChangeShortMiniGameTicket, ChangeShortToken, EventShortShopBuy, EventShortMiniGame, EventShortMiniGameNextStage,
     EventShortMissionClear, EventShortNextFloor, EventShortScoreReward, EventShortStickerChange, DailyTimerTick,
     DailyTimerComplete, RelicChange, RelicRestore, ShopTokenRefresh, ShopInAppRefresh, ShopSkinRefresh,
     GiftShopRefresh, GiftShopExchangeBuy, PeriodMissionDetailClear, PeriodMissionScoreReward, UpdateCorvaneParts,
     SelectWasteland, PassContentsUpdate, PassSeasonUpdate, IdleRewardGetBase, FortuneWheelTickRefresh,
     FortuneWheelCompleteRefresh, FortuneWheelTickAdvRefresh, FortuneWheelCompleteAdvRefresh, FortuneWheelChange,
     HolidayEventShopBuy, HolidayEventPointChange, GVGShopBuy, GVGPassUpdated, ArenaBattleDirection,
     ArenaBattleSkipComplete, ArenaBattleSkipping, ArenaBattleAnimSpeed, RaidSearchAdv, RaidCheckMyRaidFinished,
     RaidRefresh, RaidSummon, RaidCalculate, RaidAssist, RaidSortChange, SelectFlyIsland, StarryCoastCreateMap,
     StarryCoastResearch, ChangeCoastCoin, ChangeCoastShovel, ChangeCoastGun, GuildBossTorch, GuildBossBattleUpdate,
     GuildBossPartyChange, GuildBossPurifyUpdate, AbyssPartyChange, AbyssShopBuy, AbyssRuneInlaidChange,
     AbyssRuneListChange, TutorialEnd, EmblemCraft, EmblemReinforce, EmblemCrest, EmblemChangePreset,
     CorvaneComponentMetalChange, CorvaneComponentBoxChange, CorvaneComponentSelect, CorvaneComponentAutoResult,
     CorvaneComponentChangeLevel, CorvaneComponentChangeAutoState, CorvaneComponentSellTemp, AttendanceNewbieGetReward,
     NewbieRankingRefresh, EventRankingRefresh, BingoChange, BingoAchieveRewardUpdate, BingoNextStage, PetChange)

/// The in-process message bus: data sets and request logic publish that something changed, and the screens that show
/// it refresh. Delivery is immediate, on the publisher's stack, in the order of subscription. A message has two
/// separate chains: handlers without arguments, run by a publish without a list, and handlers of a value list, run by
/// a publish with one (even an empty one). A publish runs the chain as it stood when it began, so a handler may
/// subscribe or unsubscribe freely; a handler that throws stops the rest of that publish.
class MM {
public:
    using Key = MMKey;
    using Args = std::vector<std::any>;
    using Plain = std::function<void()>;
    using WithArgs = std::function<void(const Args&)>;

    /// Adds `obj->method` at the end of the chain. When `obj` is a Lifetime, a handler whose owner died is skipped
    /// rather than called on freed memory.
    template <class O>
    static void sub(Key key, O* obj, void (O::*method)()) {
        add(key, false, handler(obj, method, Plain([obj, method] { (obj->*method)(); })));
    }
    template <class O>
    static void sub(Key key, O* obj, void (O::*method)(const Args&)) {
        add(key, true, handler(obj, method, WithArgs([obj, method](const Args& a) { (obj->*method)(a); })));
    }
    /// A static function as handler; it is identified by its address.
    static void sub(Key key, void (*fn)()) { add(key, false, handler<void>(nullptr, fn, Plain(fn))); }
    static void sub(Key key, void (*fn)(const Args&)) { add(key, true, handler<void>(nullptr, fn, WithArgs(fn))); }

    /// Removes the most recently added occurrence of that handler; nothing when it is not there.
    template <class O>
    static void unsub(Key key, O* obj, void (O::*method)()) {
        remove(key, false, obj, methodKey(method));
    }
    template <class O>
    static void unsub(Key key, O* obj, void (O::*method)(const Args&)) {
        remove(key, true, obj, methodKey(method));
    }
    static void unsub(Key key, void (*fn)()) { remove(key, false, nullptr, methodKey(fn)); }
    static void unsub(Key key, void (*fn)(const Args&)) { remove(key, true, nullptr, methodKey(fn)); }

    /// Runs the handlers without arguments.
    static void pub(Key key);
    /// Runs the handlers of a value list, each with this list.
    static void pub(Key key, const Args& args);

    /// Whether the message has an entry (made by its first subscription and never removed), and the lengths of its
    /// two chains.
    static bool hasEntry(Key key);
    /// Whether the message has an entry, making an empty one first when `create` is set.
    static bool getAction(Key key, bool create);
    static size_t count(Key key, bool withArgs);
    /// Forgets every subscription; for a test's clean start.
    static void reset();

    struct Handler {
        const void* target = nullptr;
        std::string method;
        std::weak_ptr<void> life;
        bool tracked = false;
        Plain plain;
        WithArgs withArgs;
    };

private:
    template <class M>
    static std::string methodKey(M method) {
        std::string k(sizeof(M), '\0');
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    template <class O, class M, class F>
    static Handler handler(O* obj, M method, F fn) {
        Handler h;
        h.target = obj;
        h.method = methodKey(method);
        if constexpr (std::is_base_of_v<engine::Lifetime, O>) {
            h.life = static_cast<const engine::Lifetime*>(obj)->lifetimeToken();
            h.tracked = true;
        }
        if constexpr (std::is_same_v<F, Plain>)
            h.plain = std::move(fn);
        else
            h.withArgs = std::move(fn);
        return h;
    }
    static void add(Key key, bool withArgs, Handler h);
    static void remove(Key key, bool withArgs, const void* target, const std::string& method);
};

}  // namespace foundation
