#pragma once
#include "engine/core/Enum.h"

/// The screen types, layers and back behaviours that every screen of the game uses. Type names are also part of
/// the server's interface (banners name a screen to open), so they are kept letter for letter.
namespace UI {

// clang-format off
ENUM(Type, int,
    NONE, CommonPopup, CommonPopupPay, CommonPopupTitle, PopupCommonTitleV2, PopupCommonRule, PopupCommonGuide, CommonPopupChangeText, Home, BattleInfo,
    BattleInfo_Enemy, BattleStart, Worldmap, HeroList, HeroListPage, Enchant, Corvane, CorvaneFacility, Engine, Familiar,
    SoulDungeon, FlyIsland, Arena, CaptainPromoteBattle, SoulDungeonBattleInfo_Enemy, EventDungeon, BelowFade, StageMain, StageMainBoss, PopupStageRecordInfo,
    BossMain, BossMain_Wasteland, BossMain_Raid, HeroInfo, Alchemy, PartyEdit, Collection, HeroCollection, Relationship, SoulLink,
    SoulLinkSort, NewRanking, NewbieRankingInfo, NewbieRankingEnd, NewbieRankingRewardInfo, NewbieRankingCheck, Gacha, GachaResult, ShopToken, MileageRoulette,
    MileageRouletteRate, Story, Mission, PageGiftShop, PopupGiftShopTokenShop, PageCollectorDetail, PageCollect, PopupCollectPrivacy, PopupCollectAnyPrivacy, PageCollectBook,
    PopupCollectInfo, PopupCollectLevelUp, PopupCollectLevelUpResult, PopupCollectorSuccess, PageRookieKingVanGuard, PageRookieKingEnter, PageRookieKingRanking, PopupRookieKingRankingReward, PageRookieKingRushPack, PageRookieKingSpend,
    PopupMoneySpent, PopupMoneyInfo, ShopInApp, ShopInAppPurchaseDia, ShopInAppPurchasePackage, ShopInAppInducePurchase, ShopInAppInducePurchaseSkin, ShopInAppChain, ShopInAppMileage, ShopInAppSkin,
    ShopInAppSpecialRecommend, ShopRepeatPurchase, PopupShopSkinInfo, ShopSkinPurchasePackage, PopupShopSkinIllustDetail, test_shop, GuildBefore, GuildMain, Chat, Friend,
    FriendInfo, FriendSortingOption, Tower, TowerChoice, PopupWorldmapChoiceGuild, TowerInfinite, TowerInfiniteShop, PopupAbyssTokenShop, TowerInfiniteRanking, TowerInfiniteNextLv,
    TowerInfiniteRankingReward, Event, Pass, RelicList, PageAbyssInfinit, PageAbyssDuck, PopupAbyssDuckSwitch, BottomMenu, EnumInfo, test_guild_search,
    test_guild_attendance, test_guild_center, GuildCommon, GuildCommon1, GuildCreate, GuildInfo, GuildInfoEdit, GuildEmblemEdit, PlayerGuildEmblemEdit, GuildNoticeEdit,
    GuildSearch, GuildMemberManage, PopupCashBossRanking, PopupCashBossReward, PopupGuildCashBossRule, GuildEditCommon, GuildApplication, GuildRequest, GuildResearchMultiPay, GuildSorting,
    GuildMemberLobbyState, GuildNameChange, GuildNameConfirm, test_hero_view, HeroInfoToastETC, HeroInfoToastLevel, HeroInfoToastEquip, HeroInfoToastRole, ToastInfoSkill, HeroInfoToastAbility,
    HeroInfoPromoteResult, HeroInfoAwakenResult, HeroInfoStoryDetail, HeroInfoCarryingEffect, HeroInfoStatus, HeroInfoBasicStatus, HeroInfoCorvaneStatus, HeroLevelUp, HeroInfoPartyEnhanceNotice, HeroInfoRevealResult,
    ToastInfoReveal, ToastInfoATK, ToastInfoCorvaneATK, HeroInfoAtk, HeroInfoCorvaneAtk, CollectionEquipInfo, RelationshipFilter, PopupRelationshipPass, RelationshipStatus, SoulConversion,
    PopupAbyssRuneFuse, SoulList, SoulDungeonEnemyInfo, GachaRate, TowerLevel, TowerRewardList, TowerSeasonReward, ReturnConfirm, ReturnResult, ReturnReward,
    ReturnInfo, ReturnLevelUp, ContentsOpen, Bingo, VersionHotNews, Mail, MailInfo, PageMemoir, Attendance, AttendanceEvent,
    AttendanceNew, AttendanceNewbie, QuickMenu, CorvaneBuff, CorvaneInfo, FacilityInfo, FacilityLevelUp, FacilityLevelUpResult, FacilityFormation, FacilityResearch,
    FacilityResearchDesc, FamiliarList, FamiliarNew, FamiliarInfo, FamiliarEffectList, FamiliarResult, FamiliarCarryingEffect, FamiliarEvolutionInfo, FamiliarEnchant, FamiliarTranscend,
    FamiliarTranscendInfo, PopupFamiliarExchange, PopupFamiliarExchangeChoose, EngineInfo, MonsterInfo, MultiPay, PopupPetAscendValue, MultiPayItem, PayAdv, RewardList,
    RewardInfo, RewardListHero, BattleResultFlyIsland, BattleResultTower, BattleResultTowerInfinite, PopupBattleResultAbyssInfinite, BattleResultArena, BattleResultSoul, BattleResultRaid, BattleResultCaptainPromote,
    BattleResultWasteland, BattleResultFarm, BattleResultEventDungeon, BattleResultPetDungeon, test_yes_no_popup, PartyPreset, PartyEnhance, EquipInfo, EquipCrestRate, UserInfoPopup,
    captain_skin_popup, Customize, UserInfoNameChange, UserInfoTag, UserInfoBuff, UserInfoEdit, CaptainInfoBattlePower, CaptainInfo, CaptainEquipInfo, PopupAbyssRuneInfo,
    CaptainInfoToastRole, CaptainInfoStatus, CaptainInfoLevelup, PopupIdleRewardOffline, PopupIdleRewardBase, PopupIdleRewardBaseGetNow, PopupIdleRewardAutoReceive, TutorialCapatinCustom, test_ask_return_base, AlchemyConfirm,
    AlchemyRate, AlchemyRefresh, AlchemyEquipInfo, Option, OptionLanguage, OptionAccount, OptionAccountReset, OptionContactUs, OptionFAQ, OptionPlatformLoadingAccount,
    OptionPlatformLoadingAccountConfirm, OptionChina, OptionChinaLogout, OptionChinaCoupon, ArenaBattleStatistic, ArenaTierChange, ArenaSeasonReward, ArenaSeasonRewardInfo, ArenaSeasonChampion, ToastInfoArenaAbility,
    ArenaBattleInfo, ChatBlockList, ChatChannel, CaptainPromoteResult, LineFriend, LineNotice, Refferal, RefferalConfirm, EnchantInfo, ResultItemRateEnum,
    ResultItemRateHero, ResultItemRateEquip, ResultItemRateFamiliar, ResultItemHeroSelect, GachaMileageHeroSelect, ResultItemEquipReward, ResultItemEquipSelect, ResultItemSelect, ShopPurchase, FlyIslandChoice,
    Wasteland, WastelandChoice, WastelandBattleInfo, WastelandReward, CorvaneParts, CorvanePartsUpgrade, FortuneWheel, EventStamp, PlayerBuff, HolidayEventShop,
    HolidayEventPackage, SesonalEvent, PopupSesonalEventRanking, PopupSesonalEventRankingRewardInfo, DungeonEvent, PopupEventDungeonHeroBonus, EventMiniGameReward, PopupToastInfoMiniGame, PopupToastInfoBlueMarbleReward, EventMiniGameRate,
    EventGrowthDiary, EventBoost, EventRankingToastInfo, PopupMultiPayEventDungeon, HotTime, ShortEvent, ShortEventMiniGameRewardRate, ShortEventFloorReward, Raid, RaidSearchResult,
    RaidLog, RaidAssist, RaidCalculateResult, RaidCalculateAllResult, RaidSearchRate, RaidRank, RaidRewardInfo, RaidSearchAdv, RaidLevel, RaidSummonList,
    RaidAssistGuide, RaidAssistCheck, RaidSortingOption, GVG, BattleResultGVG, GVGRewardList, GVGShop, GVGPass, GVGPackage, RelicRestore,
    RelicRestoreResult, RelicEffectList, StarryCoast, StarryCoastLevel, StarryCoastResearch, StarryCoastRelicReward, StarryCoastStart, StarryCoastFinish, StarryCoastOpening, StarryCoastComplete,
    GuildBoss, GuildBossMasonry, GuildBossBattleMain, GuildBossBattleInfo, GuildBossTorch, GuildBossInfo, GuildBossBattleResult, GuildBossSeasonReward, GuildBossSeasonChampion, GuildBossRewardInfo,
    GuildBossNext, GuildBossReward, GuildBossSkill, PageWorldmapFarm, PageRelationshipFarmSeed, PopupFarmReinforce, PopupFarmCrop, PopupFarmTokenShop, PopupFarmBattleDifficulty, PopupFarmFriendVistor,
    PageWorldmapFarmBattle, PopupFarmDressup, PopupSellFarmReinforce, PopupFarmSellOpt, UIBossMainFame, PageWorldmapIsland, UIBattleIsland, PopupBattleInfoIsland, PopupPartyEditIsland, PopupIslandShop,
    PageIslandRanking, PopupIslandRankingReward, PopupIslandRevenueReward, PopupIslandReport, PopupIslandReportInfo, PopupBattleResultIsland, PageIslandConcentrate, PopupIslandConcentrateDetail, PopupIslandRosterSet, PopupIslandConcentrateSelect,
    PopupIslandRosterGet, PopupIslandDifficultyChoose, PageIslandConcentrateCollect, PopupIslandConcentrateCollectFilter, PagePassIsland, PageIslandPartyEdit, MagiciteMine, MagiciteMineReward, MagiciteMineBattleResult, MagiciteMineSweep,
    MagiciteMineDailyReward, CaptainInfoJob, CaptainInfoTrait, PopupAbyssInlayRune, CaptainAwakenBattle, CaptainInfoAwakenResult, CaptainInfoPreset, BattleResultCaptainAwakenBattle, Colorful, ColorfulCreate,
    ColorfulGamut, ColorfulSmelt, ColorfulChoice, ColorfulInventory, ColorfulIllustration, PopupAbyssRollbackClaim, Emblem, EmblemToastInfo, EmblemCraft, EmblemReinforceInfo,
    EmblemCrestInfo, CorvaneComponent, CorvaneComponentGet, CorvaneComponentChange, CorvaneComponentInfo, CorvaneComponentLevel, CorvaneComponentAutoPick, CorvaneComponentInventory, PopupReview, PopupFirstPurchase,
    PopupInventory, PopupInventoryAbyss, event_notice, Help, DefeatTip, TestCutscene, test_topmost, alert, SystemPopup, UrgentNotice,
    BubbleCommon, test_combat_panel, CommunityFollow, PetInfo, PetDungeon, PetDungeonReward, PetSubInfo, PetPackage, PageLevelTower, PopupLevelTowerIdleReward,
    PopupBattleResultLevelTower, PopupLevelTowerLaboratory, PopupLevelTowerLaboratoryDes, PopupLevelTowerShop
)
// clang-format on

/// The layers screens live on, in drawing order.
ENUM(Layer, int, Frame = 0, Top = 1, Below = 2, Under = 3, UserInfo = 4, Menu = 5, Page = 6, Popup = 7, Toast = 8,
     Loading = 9, System = 10, Bubble = 11, Battle = 12)

/// What the back key does while a screen answers on its layer.
ENUM(BackType, int, Back = 0, None = 1, Exit = 2, Ignore = 3)

}  // namespace UI
