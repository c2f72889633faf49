#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;

using foundation::Bean;

ENUM(MissionType, int, Daily = 0, Weekly = 1, Repeat = 2, Achievement = 3)
/// `CanClear`: met and waiting for its claim; `Ready`: in progress; `Clear`: claimed or finished. A state that is
/// zero is claimable, so a state read from nothing must say `Ready` explicitly.
ENUM(MissionState, int, CanClear = 0, Ready = 1, Clear = 2)
/// How screens show an objective: a counter, a condition met or not, a level to reach, a condition with one text per
/// target.
ENUM(ObjectiveType, int, Count = 0, Check = 1, Achieve = 2, CheckText = 3)
/// What a mission asks of the player. The names travel in every table and reply, so the list is part of the wire
/// format; a few numbers were retired and have no member.
ENUM(MissionObjective, int, NONE = 0, Attendance = 1, GachaCount = 2, Gacha10Grade3 = 3, Gacha10SameTarrant = 4,
     Gacha10SameAttribute = 5, AlchemyCount = 6, AlchemyLevel = 7, Alchemy10Epic = 8, Alchemy10Legendary = 9,
     BossStageSkillAct = 10, BossStageCritAct = 11, BossStageHit = 12, BossStageTimeout = 13, BossStageOnekill = 14,
     PlayStory = 15, ReturnCount = 16, PlayerLevelTotal = 17, TarrantLevelUpCount = 19, TarrantLevelTotal = 20,
     SoulConvertCount = 21, BridgeLevel = 23, EngineroomLevel = 24, SteelmillLevel = 25, LaboratoryLevel = 26,
     RemodelroomLevel = 27, TrainingroomLevel = 28, KitchenLevel = 29, StrategyroomLevel = 30, FlyIslandWin = 32,
     FlyIslandFireBest = 33, FlyIslandWaterBest = 34, FlyIslandEarthBest = 35, FlyIslandWindBest = 36, ArenaBattle = 37,
     ArenaLose = 38, ArenaWin = 39, RaidBattle = 40, RaidSummon = 41, SoulDungeonWin = 42, SoulDungeonBest = 43,
     TowerBattle = 44, TowerBest = 45, GuildArenaWin = 46, GuildArenaLose = 47, Ranking_Arena = 51,
     Ranking_GuildArena = 52, TarrantGrade4Own = 53, TarrantGrade5Own = 54, TarrantAwakenOwn = 55, TarrantFireOwn = 56,
     TarrantWaterOwn = 57, TarrantEarthOwn = 58, TarrantWindOwn = 59, CostumeOwn = 60, EquipmentEpicOwn = 61,
     EquipmentLegendaryOwn = 62, DailyClear = 63, WeeklyClear = 64, DiaSpent = 65, FriendPointSend = 66, GuildJoin = 67,
     NicknameChange = 68, CustomizeChange = 69, TagOwn = 70, ShopTokenUse = 71, MetalChargeCount = 72,
     EngineLevelUpCount = 73, EngineUpgradeCount = 74, EnchantAtkLevelUpCount = 75, EnchantCritProbLevelUpCount = 76,
     EnchantCritMagLevelUpCount = 77, EnchantMaxHpLevelUpCount = 78, StageClearCount = 79, BossStageClearCount = 80,
     FacilityLevelUpCount = 81, StageClearBest = 82, FacilityPositionCount = 83, CollectionRewardCount = 84,
     StagePositionCount = 85, TarrantPromoteCount = 86, EquipmentEquipCount = 87, TagChangeCount = 88,
     EngineUpgrade = 89, EnchantAtkLevelCurrent = 90, EnchantCritProbLevelCurrent = 91, EnchantCritMagLevelCurrent = 92,
     VoyageLogCount = 93, PlayerLevelUp = 94, CaptainPromoteAchieve = 95, GuideCount = 96, EngineManaTwiceCount = 97,
     IdleRewardClaim = 98, IdleRewardGenerate = 99, Tarrant20LvOwn = 100, Tarrant30LvOwn = 101, Tarrant40LvOwn = 102,
     LaboratoryResearch = 103, FlyIslandBest = 104, FriendRequestSend = 105, CrestCount = 106, TarrantGrade3Own = 107,
     ArenaGoldLeague = 108, FlyIslandAllClear20 = 109, RaidClearBest = 110, EnchantMeleeDealer = 111,
     EnchantTanker = 112, EnchantRangeDealer = 113, EnchantSupporter = 114, EnchantMaxLevel = 115,
     StageClearCheck = 116, BossStageClearCheck = 117, PositionDoza = 118, EngineReinforce = 119, EngineGrade = 120,
     BridgeLevelCheck = 121, EngineroomLevelCheck = 122, DudidedozBridge = 123, DozaEngineroom = 124,
     DudidedozDozaLevel = 125, PositionTarrants = 126, VoyageLogReward = 127, AdventureLevel = 128,
     WastelandBattle = 129, CorvanePartsUnlock = 130, TempleWin = 131, FlyIslandBattle = 132, SoulDungeonBattle = 133,
     EnchantTotal = 134, EngineTabCount = 135, TarrantMaxLevel = 136, CaptainLevel = 137, FlyIslandEarthClear = 138,
     DudidedozAlchemy = 139, AlchemyRefreshCount = 140, PositionSteelmill = 141, PositionLaboratory = 142,
     ResearchCount = 143, CoreCount = 144, ArenaPromote = 145, ArenaBronzeLeague = 146, ArenaSilverLeague = 147,
     ArenaPlatinumLeague = 148, ArenaChampionLeague = 149, CorvaneChange = 150, TarrantGrade1Own = 151,
     TarrantGrade2Own = 152, GoogleSync = 153, AppleSync = 154, LINESync = 155, WatchAds = 156, RaidAbyssCheck = 157,
     RPCount = 158, Familiar1Evolve = 159, Familiar2Evolve = 160, Familiar3Evolve = 161, Familiar4Evolve = 162,
     Familiar5Evolve = 163, Familiar6Evolve = 164, Familiar7Evolve = 165, Familiar8Evolve = 166, Familiar9Evolve = 167,
     FamiliarEnchant = 168, FamiliarCollect = 169, RaidSearchCount = 170, RaidSearchLevelUp = 171,
     StarryCoastStart = 172, RelicPieceCount = 173, RestoreRelicCount = 174, RaidBattleCount = 175,
     RaidAssistCount = 176, CoastShovelUseCount = 177, RevealCount = 178, RestoreRelicAchieveTier1 = 179,
     RestoreRelicAchieveTier2 = 180, RestoreRelicAchieveTier3 = 181, Reveal100Count = 182, CoastMap1Clear = 183,
     CoastMap2Clear = 184, CoastMap3Clear = 185, CoastMap4Clear = 186, CoastMap5Clear = 187, CoastMap6Clear = 188,
     CoastMap7Clear = 189, CoastMap8Clear = 190, CoastMap9Clear = 191, GuildAttendance = 192, GuildTeamwork = 193,
     GuildResearchEssence = 194, ShopBuyProduct = 195, MagiciteMineBattle = 196, MagiciteMineBest = 197,
     AcquireGuildHero = 198, SoulDungeonBattleCount = 199, Familiar1Transcend = 200, Familiar2Transcend = 201,
     Familiar3Transcend = 202, Familiar4Transcend = 203, Familiar5Transcend = 204, Familiar6Transcend = 205,
     Familiar7Transcend = 206, Familiar8Transcend = 207, RestoreRelicAchieveTier4 = 208, SSEventCashCount = 209,
     SSEventFlyIslandWin = 210, SSEventArenaBattle = 211, SSEventGachaCount = 212, SSEventMinigameCount = 213,
     SSEventCoastShovelUseCount = 214, SSEventMagiciteMineBattle = 215, SSEventAttendance = 216,
     SSEventRaidBattle = 217, DGEventCashCount = 218, DGEventFlyIslandWin = 219, DGEventArenaBattle = 220,
     DGEventGachaCount = 221, DGEventMinigameCount = 222, DGEventCoastShovelUseCount = 223,
     DGEventMagiciteMineBattle = 224, DGEventDungeonWin = 225, DGEventAttendance = 226, DGEventRaidBattle = 227,
     Ranking_GuildBoss = 228, SSEventReturnCount = 229, DGEventReturnCount = 230, SSEventSoulDungeonWin = 231,
     DGEventSoulDungeonWin = 232, EmblemCount = 233, EmblemReinforce = 234, Familiar9Transcend = 235, Chat = 236,
     SanctuaryBest = 237, CaptainAwakenAchieve = 238, ComponentBoxCount = 239, CorvaneComponentBest = 240,
     CorvaneComponentLegendaryOwn = 241, CorvaneComponentMythicOwn = 242, CorvaneComponentTranscendentOwn = 243,
     EliteStageClearCount = 244, ComponentBoxLevelUp = 245, EnchantMaxLevelTwice = 246, Tarrants20LvCount = 247,
     Tarrants30LvCount = 248, MoneySpent = 249, PlayerBuffsetCount = 250, EngineCoreLevelUpCount = 251,
     SharePartyInfo = 252, ShareSoulLinkInfo = 253, InfiniteTowerFloorReached = 254)

/// The names every mission-like row shares.
struct MissionModel : Bean {
    using MissionType = ::features::MissionType;
    using MissionState = ::features::MissionState;
    using Objective = MissionObjective;
    using ObjectiveType = ::features::ObjectiveType;

    int mission_id = 0;
    int objective_value = 0;
    int reward_id = 0;
    int64_t reward_value = 0;
    MissionType mission_type = MissionType::Daily;
    Objective objective = Objective::Attendance;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    BEAN_FIELDS(mission_id, objective_value, reward_id, reward_value, mission_type, objective, reward_type)
};

/// One step of an achievement chain; a step may grant a player title.
struct AchievementModel : Bean {
    int mission_id = 0;
    int idx = 0;
    int objective_value = 0;
    int reward_id = 0;
    int64_t reward_value = 0;
    int tag_id = 0;
    MissionObjective objective = MissionObjective::Attendance;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    BEAN_FIELDS(mission_id, idx, objective_value, reward_id, reward_value, tag_id, objective, reward_type)
};

/// One step of the guide chain that leads a new player; `indicator_id` names the anchor the arrow points at.
struct GuideModel : Bean {
    int id = 0;
    int objective_value = 0;
    int reward_id = 0;
    int indicator_id = 0;
    MissionObjective objective = MissionObjective::Attendance;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    BBNumber reward_value;
    BEAN_FIELDS(id, objective_value, reward_id, indicator_id, objective, reward_type, reward_value)
};

/// The player's refresh times and the guide step in progress.
struct PlayerMissionManager : Bean {
    int64_t daily_refresh_at = 0;
    int64_t weekly_refresh_at = 0;
    int guide_id = 0;
    BEAN_FIELDS(daily_refresh_at, weekly_refresh_at, guide_id)

    Ref<GuideModel> getGuideModel() const;
    /// No row for the current step: the chain is done.
    bool isCompleteGuide() const { return !getGuideModel(); }
    /// The current step's objective is met by its total count.
    bool CanClearGuide() const;
};

/// The server's counts of one objective: today, this week and ever.
struct PlayerMissionCount : Bean {
    MissionObjective objective = MissionObjective::NONE;
    int64_t daily_count = 0;
    int64_t weekly_count = 0;
    int64_t total_count = 0;
    BEAN_FIELDS(objective, daily_count, weekly_count, total_count)
    /// A null count is read as "not sent" (it keeps its value) rather than as a broken reply.
    void setdata(const engine::Json& json) override;
};

/// What a list row names: which mission, and for repeats and chains, how far along.
struct MissionView : Bean {
    int mission_id = 0;
    int repeat_count = 0;
    int achievement_idx = 0;
    MissionType mission_type = MissionType::Daily;
    BEAN_FIELDS(mission_id, repeat_count, achievement_idx, mission_type)
};

/// The state of one daily or weekly mission.
struct PlayerMissionLimit : Bean {
    int mission_id = 0;
    MissionType mission_type = MissionType::Daily;
    MissionState state = MissionState::Ready;
    Ref<MissionModel> model;
    BEAN_FIELDS(mission_id, mission_type, state)
    void setdata(const engine::Json& json) override;
    static Ref<PlayerMissionLimit> Make(const MissionView& view);
};

/// The state of one repeat mission; its target grows with each claim.
struct PlayerMissionRepeat : Bean {
    int mission_id = 0;
    int clear_count = 0;
    MissionState state = MissionState::Ready;
    Ref<MissionModel> model;
    BEAN_FIELDS(mission_id, clear_count, state)
    void setdata(const engine::Json& json) override;
    static Ref<PlayerMissionRepeat> Make(const MissionView& view);
    int64_t currentTarget() const { return model ? int64_t(model->objective_value) * (clear_count + 1) : 0; }
};

/// The step in progress of one achievement chain.
struct PlayerAchievement : Bean {
    int mission_id = 0;
    int current_idx = 0;
    MissionState state = MissionState::Ready;
    BEAN_FIELDS(mission_id, current_idx, state)
    /// No step at current_idx: the chain is finished.
    bool isMaxIdx() const;
    MissionState getResultState() const { return isMaxIdx() ? MissionState::Clear : state; }
};

/// A mission of a seasonal or dungeon event's set.
struct MissionEventModel : Bean {
    int id = 0;
    int mission_id = 0;
    int objective_value = 0;
    int reward_id = 0;
    int64_t reward_value = 0;
    MissionType mission_type = MissionType::Daily;
    MissionObjective objective = MissionObjective::Attendance;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    BEAN_FIELDS(id, mission_id, objective_value, reward_id, reward_value, mission_type, objective, reward_type)
};

/// One reward step of an event mini-game's score ladder.
struct MissionEventMiniGameModel : Bean {
    int id = 0;
    int slot_id = 0;
    int objective_value = 0;
    int reward_id = 0;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    BBNumber reward_amount;
    BEAN_FIELDS(id, slot_id, objective_value, reward_id, reward_type, reward_amount)
};

/// One mission of a short event's day.
struct MissionEventShortModel : Bean {
    int id = 0;
    int day = 0;
    int idx = 0;
    int objective_value = 0;
    int reward_score = 0;
    int reward_id = 0;
    int64_t reward_value = 0;
    int order = 0;
    MissionObjective objective = MissionObjective::Attendance;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    BEAN_FIELDS(id, day, idx, objective_value, reward_score, reward_id, reward_value, order, objective, reward_type)
};

/// The mission of one bingo cell.
struct MissionBingoModel : Bean {
    int id = 0;
    int mission_id = 0;
    int objective_value = 0;
    ObjectiveType objective_type = ObjectiveType::Achieve;
    MissionObjective objective = MissionObjective::Attendance;
    BEAN_FIELDS(id, mission_id, objective_value, objective_type, objective)
};

/// The player's state of one seasonal or dungeon event mission, linked to the current event's row.
struct PlayerMissionEventBase : Bean {
    int mission_id = 0;
    int clear_count = 0;
    int content_id = 0;
    MissionType mission_type = MissionType::Daily;
    MissionState state = MissionState::Ready;
    Ref<MissionEventModel> model;
    BEAN_FIELDS(mission_id, clear_count, content_id, mission_type, state)
};
struct PlayerMissionEventSeasonal : PlayerMissionEventBase {
    void setdata(const engine::Json& json) override;
    static Ref<PlayerMissionEventSeasonal> Make(const MissionView& view);
};
struct PlayerMissionEventDungeon : PlayerMissionEventBase {
    void setdata(const engine::Json& json) override;
    static Ref<PlayerMissionEventDungeon> Make(const MissionView& view);
};

/// The player's state of one short-event mission.
struct PlayerMissionEventShort : Bean {
    int content_id = 0;
    int day = 0;
    int idx = 0;
    MissionState state = MissionState::Ready;
    BEAN_FIELDS(content_id, day, idx, state)
};

/// A short event's own count of one objective.
struct PlayerMissionEventShortCount : Bean {
    int contents_id = 0;
    int64_t count = 0;
    MissionObjective objective = MissionObjective::NONE;
    BEAN_FIELDS(contents_id, count, objective)
};

/// The player's state of one bingo cell's mission.
struct PlayerMissionBingo : Bean {
    int mission_id = 0;
    int content_id = 0;
    MissionState state = MissionState::Ready;
    Ref<MissionBingoModel> model;
    BEAN_FIELDS(mission_id, content_id, state)
    void setdata(const engine::Json& json) override;
};

/// What the abyss counts for its missions.
ENUM(AbyssMissionObjective, int, NONE = 0, AbyssChallenge = 1, RuneComposite = 2, RuneConversion = 3,
     AbyssaTicketsConsume = 4, AbyssSweep = 5, AcquireAtkRune = 6, AcquirePenetrationRune = 7, AcquireCritMagRune = 8,
     AcquireLifeRune = 9, AcquireResistRune = 10, AcquireCommonRune = 11, PromotionRareRune = 12,
     PromotionEpicRune = 13, ConsumeBlackCash = 14, FirstOpenedAbyss = 15, FirstPassAbyss = 16,
     FirstUnlockRareRune = 17, FirstUnlockEpicRune = 18, FirstUnlockLegendaryRune = 19, PromotionLegendaryRune = 20,
     ConversionCommonRune = 21, ConversionRareRune = 22, ConversionEpicRune = 23, ConversionLegendaryRune = 24)

/// One step of an abyss mission chain, normal or achievement.
struct AbyssMissionModel : Bean {
    int mission_id = 0;
    int idx = 0;
    int objective_value = 0;
    int reward_id = 0;
    int64_t reward_value = 0;
    int is_achievement = 0;
    int abyss_pass_score = 0;
    std::string objective_name;
    std::string objective;
    std::string reward_type;
    BEAN_FIELDS(mission_id, idx, objective_value, reward_id, reward_value, is_achievement, abyss_pass_score,
                objective_name, objective, reward_type)
    AbyssMissionObjective objectiveType = AbyssMissionObjective::NONE;
    foundation::ResultItem::Target rewardType = foundation::ResultItem::Target::None;
    void setdata(const engine::Json& json) override;
};

/// An abyss step as the lists show it: the table step joined with the player's progress. States travel as text.
struct AbyssMissionView : AbyssMissionModel {
    int mail_id = 0;
    int current_idx = 0;
    int64_t current_count = 0;
    std::string state = "Ready";
    BEAN_FIELDS_EXTEND(AbyssMissionModel, mail_id, current_idx, current_count, state)
    void setdata(const engine::Json& json) override;
    /// The step's goal is reached and its reward waits to be claimed.
    bool IsCanClear() const { return state == "CanClear"; }
    /// Copies the step's table fields.
    void takeModel(const AbyssMissionModel& m);
};

/// The player's progress in one abyss mission chain.
struct PlayerAbyssMission : Bean {
    int player_id = 0;
    int mission_id = 0;
    int current_idx = 0;
    std::string state = "Ready";
    BEAN_FIELDS(player_id, mission_id, current_idx, state)
};

/// The abyss's count of one of its objectives.
struct PlayerAbyssMissionCount : Bean {
    int player_id = 0;
    std::string objective;
    int64_t count = 0;
    BEAN_FIELDS(player_id, objective, count)
    AbyssMissionObjective objectiveType = AbyssMissionObjective::NONE;
    void setdata(const engine::Json& json) override;
};

}  // namespace features
