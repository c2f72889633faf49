/*
 * Builds the list of steps that spread one login reply over the static data sets. A row pairs a
 * text naming the reply keys it touches, or "none" when it takes nothing from the reply, with a
 * function that is only stored here and does its work when the row is run. The functions capture
 * nothing and share no locals, so one step reaches another only through the state the data sets
 * and logic classes hold. That makes the position of a row part of its meaning: clearing comes
 * before loading, loading before the refreshes that take no arguments, and the stored contents
 * before the rows that ask whether a content is unlocked.
 */
#include "app/StartupTables.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/logic/GiftShopLogic.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/events/daily/logic/AttendanceLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "features/platform/notify/PushDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/logic/RankingLogic.h"
#include "features/social/referral/data/RefferalDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Setting.h"

namespace app {

// How "player/main" reaches the data sets: one row per step, in a fixed order that later contents keep when they add
// theirs. Each row is given the whole reply and reads its keys itself; an absent key reaches its operation as null.
// A row whose data set is not built yet reads nothing.
void installPlayerMainRows() {
    using features::PlayerDataSet;
    using foundation::FeatureListType;
    using foundation::FeatureTypeManager;
    using startup::StartFlowLogin;
    using J = const engine::Json&;
    // The reference matters: the rows have to land in the table that StartFlowLogin owns. With a
    // plain auto they would fill a local copy that is gone when this function returns.
    auto& rows = StartFlowLogin::playerMainRows();
    // Makes a second call harmless: the table is built anew instead of holding each step twice.
    rows.clear();
    // First the states that must start empty on every login.
    rows.push_back({"none", [](J) { features::GiftShopDataSet::ClearEntry(); }});
    // What the chat heard in the session before (its boards, notices and blocks) is not this login's.
    rows.push_back({"none", [](J) { features::ChatDataSet::clear(); }});
    // The collection keeps state both in its data set and in its logic, so both are emptied. The
    // row that hands the reply to ApplyPlayerMain stands far below and must stay below, or this
    // clearing would run over what it loaded.
    rows.push_back({"none", [](J) {
                        features::UniversalCollectionDataSet::ClearMain();
                        features::UniversalCollectionLogic::reset();
                    }});
    rows.push_back({"none", [](J) { features::PickRandomItemDataSet::Init(); }});
    // Stands ahead of the row that stores the farm keys, so that it cannot clear something this
    // reply has just brought.
    rows.push_back({"none", [](J) { features::FarmDataSet::ClearPlayerFarmPage(); }});
    // Nor are the rankings an earlier account fetched.
    rows.push_back({"none", [](J) {
                        // As with the collection, data and logic hold state separately; clearing
                        // only one would leave the other with the earlier account's.
                        features::RankingDataSet::Clear();
                        features::RankingLogic::reset();
                    }});
    rows.push_back(
        {"player_farm_atk, player_farm_dress_own, is_my_farm_riped", [](J r) {
             features::FarmDataSet::SetPlayerFarmAtk(StartFlowLogin::onlyArray(r, "player_farm_atk"));
             features::FarmDataSet::SetPlayerFarmDressOwn(StartFlowLogin::onlyArray(r, "player_farm_dress_own"));
             // This flag goes through the farm data set's own parser. That differs from
             // is_my_raid_finished further down, which counts only when the reply holds a real
             // boolean.
             features::FarmDataSet::SetIsMyFarmRiped(features::FarmDataSet::ParseBoolLikeInt(r["is_my_farm_riped"]));
         }});
    // All four setters are given the whole reply and pick out their own keys, so they must not be
    // handed r["player"]: cs_id, tag and player_tag_limit lie beside that key and not under it.
    rows.push_back({"player, cs_id, tag, player_tag_limit", [](J r) {
                        PlayerDataSet::setPlayer(r);
                        PlayerDataSet::setCsId(r);
                        PlayerDataSet::setTagList(r);
                        PlayerDataSet::SetPlayerTagLimit(r);
                    }});
    // The rows whose key ends in _feature_data all go to this one manager, and only the list type
    // in the first argument tells them apart. Type and key have to be paired by hand: a wrong pair
    // still compiles and files one feature's effects under another.
    rows.push_back({"tag_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::TagEffect, r["tag_feature_data"]);
                    }});
    rows.push_back({"player_buff, player_resource, player_cash", [](J r) {
                        PlayerDataSet::SetPlayerBuff(r["player_buff"]);
                        PlayerDataSet::SetPlayerResource(r["player_resource"]);
                        PlayerDataSet::setPlayerCash(r["player_cash"]);
                    }});
    rows.push_back({"player_islands_wallet, player_islands_atk, player_islands_concentrate_collect_atk", [](J r) {
                        // Lets only objects through: a key that is absent, null or of another kind
                        // becomes a default-built Json. With "player_islands_wallet": [] the
                        // wallet call receives engine::Json(), not the array. The result is
                        // returned by value, so it does not refer to a temporary.
                        auto object = [&](const char* key) { return r[key].isObject() ? r[key] : engine::Json(); };
                        // Login uses ApplyWallet, while the islands currency lines among the
                        // reward receivers go through MergeWallet to patch the wallet afterwards.
                        features::IslandsDataSet::ApplyWallet(object("player_islands_wallet"));
                        features::IslandsDataSet::ApplyPlayerIslandsAtk(object("player_islands_atk"));
                        features::IslandsDataSet::ApplyConcentrateCollectAtk(
                            object("player_islands_concentrate_collect_atk"));
                    }});
    rows.push_back({"player_return, player_newbie", [](J r) {
                        PlayerDataSet::SetPlayerReturn(r["player_return"]);
                        PlayerDataSet::SetPlayerNewbie(r["player_newbie"]);
                    }});
    // The same data set receives its base state only in the player_idle_reward_base row further
    // down, so this setter cannot count on this login's base being there yet.
    rows.push_back(
        {"offline_reward", [](J r) { features::IdleRewardDataSet::SetOfflineRewardData(r["offline_reward"]); }});
    // The player key is used a second time here, now together with player_sync_data, which is why
    // the whole reply is passed. It runs after setPlayer, so the player record of this login is
    // already stored.
    rows.push_back({"player, player_sync_data", [](J r) { PlayerDataSet::SetPlayerStageInfoGameStart(r); }});
    rows.push_back({"player_captain", [](J r) { PlayerDataSet::setPlayerCaptain(r["player_captain"]); }});
    rows.push_back({"player_abyss_atk, abyss_season", [](J r) {
                        features::AbyssDungeonDataSet::SetPlayerAbyssAtk(r["player_abyss_atk"]);
                        features::AbyssDungeonDataSet::SetAbyssSeason(r["abyss_season"]);
                    }});
    rows.push_back({"captain_skin_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::CaptainSkin,
                                                           r["captain_skin_feature_data"]);
                    }});
    // Only the state of the bingo itself. Its missions come under player_mission_bingo and are
    // loaded with the other missions below.
    rows.push_back({"player_bingo", [](J r) { features::BingoDataSet::SetPlayerBingo(r["player_bingo"]); }});
    rows.push_back({"player_hero_convert, hero", [](J r) {
                        // The conversion state goes in first, so that it is already this login's
                        // when setHeroList runs. The list setter takes the whole reply, the
                        // conversion setter only its own key.
                        features::HeroDataSet::setPlayerHeroConvert(r["player_hero_convert"]);
                        features::HeroDataSet::setHeroList(r);
                    }});
    // The guild is set up in one call from four keys, so it gets the whole reply and not a single
    // member of it.
    rows.push_back(
        {"guild, player_guild, guild_member_list, guild_research", [](J r) { features::GuildDataSet::initGuild(r); }});
    rows.push_back({"player_gacha, gacha_adjust", [](J r) {
                        features::GachaDataSet::setPlayerGacha(r);
                        features::GachaDataSet::setGachaAdjustList(r);
                    }});
    // Parties follow the hero list, so that the heroes of this login are loaded when the parties
    // are set.
    rows.push_back({"party, party_preset", [](J r) {
                        features::PartyDataSet::SetParty(r["party"]);
                        features::PartyDataSet::SetPartyPresetList(r["party_preset"]);
                    }});
    // A new sign-in starts from an empty mailbox: nothing of an earlier account's stays.
    rows.push_back({"mail_is_exist", [](J r) {
                        // The flag for new mail is stored after the clearing, so that the clearing
                        // cannot undo it.
                        features::MailDataSet::clear();
                        features::MailDataSet::SetExistNewMail(r);
                    }});
    rows.push_back({"player_equipment, player_equipment_collection", [](J r) {
                        // The first two calls load and the last two work from what is stored,
                        // since they take no arguments. Moved above the loads, UpdateCanEquip and
                        // RefreshHeroStats would look at the equipment of the previous state. They
                        // also rely on the hero row having run before.
                        features::EquipmentDataSet::SetEquipmentList(r["player_equipment"]);
                        features::EquipmentDataSet::SetEquipmentCollectionList(r["player_equipment_collection"]);
                        features::EquipmentDataSet::UpdateCanEquip();
                        features::EquipmentDataSet::RefreshHeroStats();
                    }});
    rows.push_back({"corvane", [](J r) { features::CorvaneDataSet::SetPlayerCorvane(r["corvane"]); }});
    rows.push_back({"facility_list", [](J r) {
                        features::FacilityDataSet::SetPlayerFacilityList(r["facility_list"]);
                        // Takes no argument, so it has to find the facilities already stored by
                        // the line above and the heroes by their own earlier row.
                        features::FacilityDataSet::SetHeroFacilityInfo();
                    }});
    rows.push_back({"facility_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::Facility, r["facility_feature_data"]);
                    }});
    rows.push_back(
        {"laboratory_list", [](J r) { features::LaboratoryDataSet::setPlayerLaboratory(r["laboratory_list"]); }});
    rows.push_back({"laboratory_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::Laboratory, r["laboratory_feature_data"]);
                    }});
    rows.push_back({"training_list, player_engine", [](J r) {
                        // Training and engine are kept by two separate data sets and share this
                        // row without depending on each other.
                        features::TrainingDataSet::setPlayerTraining(r["training_list"]);
                        features::EngineDataSet::SetPlayerEngine(r["player_engine"]);
                    }});
    rows.push_back(
        {"player_fly_island", [](J r) { features::FlyIslandDataSet::SetPlayerFlyIsland(r["player_fly_island"]); }});
    rows.push_back({"familiar_list, familiar_skin_list, familiar_transcend_effect_list", [](J r) {
                        features::FamiliarDataSet::setFamiliarList(r["familiar_list"]);
                        features::FamiliarDataSet::setFamiliarSkinList(r["familiar_skin_list"]);
                        features::FamiliarDataSet::SetFamiliarTranscendEffect(r["familiar_transcend_effect_list"]);
                    }});
    rows.push_back({"familiar_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::Familiar, r["familiar_feature_data"]);
                    }});
    rows.push_back({"player_alchemy", [](J r) { features::AlchemyDataSet::SetPlayerAlchemy(r["player_alchemy"]); }});
    rows.push_back(
        {"mission_manager, mission_count_list, mission_limit_list, mission_repeat_list, mission_achievement_list, "
         "mission_event_seasonal_list, mission_event_dungeon_list, seasonal_mission_is_delete, "
         "dungeon_mission_is_delete, player_mission_event_short",
         [](J r) {
             using features::MissionDataSet;
             // These setters each take one list, and the state they store is what the deletions
             // below act on and what the checks in the bingo row look at. A new kind of mission
             // has to be loaded before that row to be counted at login.
             MissionDataSet::SetPlayerMissionManager(r["mission_manager"]);
             MissionDataSet::SetPlayerMissionCount(r["mission_count_list"]);
             MissionDataSet::SetPlayerMissionLimit(r["mission_limit_list"]);
             MissionDataSet::SetPlayerMissionRepeat(r["mission_repeat_list"]);
             MissionDataSet::SetPlayerAchievement(r["mission_achievement_list"]);
             MissionDataSet::SetPlayerMissionSeasonalEvent(r["mission_event_seasonal_list"]);
             MissionDataSet::SetPlayerMissionDungeonEvent(r["mission_event_dungeon_list"]);
             // An event whose missions the servers reset drops the states just loaded, before the red dots are
             // worked out from them.
             if (r["seasonal_mission_is_delete"].isBool())
                 MissionDataSet::DeletePlayerMissionSeasonalEvent(r["seasonal_mission_is_delete"].asBool());
             // Judged apart from the seasonal flag, so that a reset of one event leaves the other
             // event's missions as loaded.
             if (r["dungeon_mission_is_delete"].isBool())
                 MissionDataSet::DeletePlayerMissionDungeonEvent(r["dungeon_mission_is_delete"].asBool());
             // The key comes from the mission data set's constant and not from a literal. If the
             // constant changes, this lookup follows it, but the label of the row has to be
             // changed by hand.
             MissionDataSet::SetMissionEventShort(r[MissionDataSet::SHORT_EVENT_KEY]);
         }});
    rows.push_back(
        {"guild_mission_list", [](J r) { features::GuildMissionDataSet::SetPlayerMission(r["guild_mission_list"]); }});
    // Missions claimable at login show their red dots but never toast.
    rows.push_back({"player_mission_bingo", [](J r) {
                        // The last of the mission lists to be loaded. The two checks below take no
                        // arguments and look at stored missions, so they belong in this row:
                        // placed earlier they would miss the bingo missions, and before the
                        // deletions they would count missions that are about to be dropped.
                        features::MissionDataSet::SetPlayerMissionBingo(r["player_mission_bingo"]);
                        features::MissionDataSet::CheckExistCanClear();
                        features::MissionDataSet::CheckAlreadyToast();
                    }});
    // The abyss missions' red dots, then the altar's panel, loaded quietly so that the first battle has its bonuses.
    rows.push_back({"none", [](J) { features::AbyssLogic::MissionPageForRedDot(nullptr); }});
    // Neither of the two abyss rows reads the reply. They come after the row that stored
    // player_abyss_atk and abyss_season, so the season of this login is in place when they start.
    rows.push_back({"none", [](J) { features::AbyssLogic::DuckPagePreload(nullptr); }});
    // A new sign-in starts from no friends: what an earlier account of this process had is not kept.
    rows.push_back(
        {"player_friend, friend, friend_farm_status, send_friend_request, receive_friend_request, friend_view_list",
         [](J r) {
             // Clearing has to come first: after initFriend it would run over the friends and
             // requests just loaded.
             features::FriendDataSet::clearPlayerState();
             features::FriendDataSet::initFriend(r);
         }});
    rows.push_back({"player_refferal, refferal_view", [](J r) { features::RefferalDataSet::initRefferal(r); }});
    // Loads the blocks again after the clearing row near the top emptied them. That row must stay
    // above this one, or the player's block list would be lost at each login.
    rows.push_back({"chat_block_list", [](J r) { features::ChatDataSet::SetBlockPlayerList(r["chat_block_list"]); }});
    // Login has its own setter for the arena record; the arena ticket among the reward receivers
    // uses setPlayerArena instead.
    rows.push_back({"player_arena", [](J r) { features::ArenaDataSet::setSignInPlayerArena(r["player_arena"]); }});
    rows.push_back({"carrying_effect_list",
                    [](J r) { features::CarryingEffectDataSet::SetPlayerCarryingEffect(r["carrying_effect_list"]); }});
    rows.push_back({"carrying_effect_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::CarryingEffect,
                                                           r["carrying_effect_feature_data"]);
                    }});
    // The state before this login first, then the current one, so that what opened in between is announced.
    rows.push_back({"before_player_contents, player_contents", [](J r) {
                        // The second argument tells the two passes apart: false for the state
                        // before, true for the current one. If four contents were open before and
                        // five are open now, the fifth is the one that opened in between. The rows
                        // that call IsContentsUnlock depend on the second pass and must stay
                        // below.
                        features::ContentsDataSet::SetPlayerContents(r["before_player_contents"], false);
                        features::ContentsDataSet::SetPlayerContents(r["player_contents"], true);
                    }});
    // The gift shop's entry is asked for and not awaited: the home button follows its reply.
    rows.push_back({"none", [](J) {
                        // The answer comes from the contents stored by the row above; asked any
                        // earlier, it would be that of the previous state. When the shop is locked
                        // nothing is requested, and its entry stays as ClearEntry left it in the
                        // first row.
                        if (features::ContentsDataSet::IsContentsUnlock(features::ContentsType::GreatGiftShop))
                            features::GiftShopLogic::EntryRefreshMain(nullptr);
                    }});
    // The IdleReward2H reward line hands its bean to this same setter, so a change to the setter
    // has to suit both the login key and that bean.
    rows.push_back({"player_idle_reward_base",
                    [](J r) { features::IdleRewardDataSet::SetPlayerIdleRewardBase(r["player_idle_reward_base"]); }});
    // The missions are stored before their details, so the detail setter can already find this
    // login's missions.
    rows.push_back({"player_period_mission, player_period_mission_detail", [](J r) {
                        features::PeriodMissionDataSet::SetPlayerMission(r["player_period_mission"]);
                        features::PeriodMissionDataSet::SetPlayerDetail(r["player_period_mission_detail"]);
                    }});
    rows.push_back({"player_pass_contents, player_pass_season", [](J r) {
                        features::PassDataSet::SetPlayerPassContents(r["player_pass_contents"]);
                        features::PassDataSet::SetPlayerPassSeasonList(r["player_pass_season"]);
                    }});
    rows.push_back({"player_wasteland, corvane_parts, player_wasteland_party", [](J r) {
                        features::WastelandDataSet::SetPlayerWasteland(r["player_wasteland"]);
                        // Despite its key, this state is kept by the wasteland data set and not by
                        // CorvaneDataSet. The parts' effects are added by the next row.
                        features::WastelandDataSet::SetCorvaneParts(r["corvane_parts"]);
                        features::WastelandDataSet::SetPlayerWastelandParty(r["player_wasteland_party"]);
                    }});
    rows.push_back({"corvane_parts_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::CorvaneParts,
                                                           r["corvane_parts_feature_data"]);
                    }});
    // AdvContentsDataSet is filled by two rows: the wheel here and the ad state under player_adv
    // further down. Neither may clear what the other stored.
    rows.push_back({"player_fortune_wheel",
                    [](J r) { features::AdvContentsDataSet::SetPlayerFortuneWheel(r["player_fortune_wheel"]); }});
    rows.push_back({"player_holiday_event, player_holiday_event_shop", [](J r) {
                        features::HolidayEventDataSet::SetPlayer(r["player_holiday_event"]);
                        features::HolidayEventDataSet::SetPlayerShop(r["player_holiday_event_shop"]);
                    }});
    // The short event's state is not in the login data: its page brings it.
    rows.push_back(
        {"player_event_seasonal, player_event_seasonal_shop, player_event_dungeon, player_event_dungeon_shop, "
         "player_event_hot_time",
         [](J r) {
             using features::EventDataSet;
             // This is the events' own state and their shops. Their missions were loaded by the
             // mission row, so the two halves of one event arrive in different steps.
             EventDataSet::SetPlayerSeasonal(r["player_event_seasonal"]);
             EventDataSet::SetPlayerSeasonalShop(r["player_event_seasonal_shop"]);
             EventDataSet::SetPlayerDungeon(r["player_event_dungeon"]);
             EventDataSet::SetPlayerDungeonShop(r["player_event_dungeon_shop"]);
             EventDataSet::SetPlayerHotTime(r["player_event_hot_time"]);
         }});
    rows.push_back({"player_relic, player_starry_coast", [](J r) {
                        features::RelicDataSet::SetPlayerRelicList(r["player_relic"]);
                        // The coast lines among the reward receivers call this setter too, so it
                        // has to take both the login record and a line's bean.
                        features::StarryCoastDataSet::SetPlayer(r["player_starry_coast"]);
                    }});
    rows.push_back({"player_raid, is_my_raid_finished", [](J r) {
                        features::RaidDataSet::SetPlayerRaid(r["player_raid"]);
                        // The setter is called at every login, so a true left by an earlier
                        // account is overwritten. Only a real boolean true counts: an absent key,
                        // null or the number 1 gives false, and asBool is not reached unless
                        // isBool held.
                        features::RaidDataSet::SetIsMyRaidFinished(r["is_my_raid_finished"].isBool() &&
                                                                   r["is_my_raid_finished"].asBool());
                    }});
    rows.push_back({"player_soul_link, player_soul_link_member", [](J r) {
                        // Soul links belong to HeroDataSet as the heroes do, and are set long
                        // after the hero list, which has to be there first.
                        features::HeroDataSet::SetPlayerSoulLink(r["player_soul_link"]);
                        features::HeroDataSet::SetPlayerSoulLinkMember(r["player_soul_link_member"]);
                    }});
    rows.push_back(
        {"player_relationship, player_relationship_exp, player_relationship_pass, relationship_pass_icon_visible",
         [](J r) {
             features::CollectionDataSet::SetPlayerRelationshipLogin(r["player_relationship"]);
             features::CollectionDataSet::SetPlayerRelationshipExp(
                 StartFlowLogin::onlyObject(r, "player_relationship_exp"));
             features::CollectionDataSet::SetPlayerRelationshipPassList(
                 StartFlowLogin::onlyArray(r, "player_relationship_pass"));
             // An absent key leaves the stored visibility as it is instead of turning it to false,
             // which a plain read would not distinguish.
             if (r.contains("relationship_pass_icon_visible"))
                 features::CollectionDataSet::SetRelationshipPassIconVisible(
                     r["relationship_pass_icon_visible"].asBool());
         }});
    rows.push_back({"has_relationship_pass_clear", [](J r) {
                        // The server's answer wins when it is given. Without the key the state is
                        // worked out locally from what the data set holds, so this row has to
                        // follow the one that loads the relationships and their passes; before it,
                        // the local result would rest on old data.
                        if (r.contains("has_relationship_pass_clear"))
                            features::CollectionDataSet::SetRelationshipPassClear(r);
                        else
                            features::CollectionDataSet::RefreshRelationshipPassClearLocal();
                    }});
    // Fills again what ClearMain emptied at the start. Reward lines of the collection go through
    // ApplyMainPatch and not through this call.
    rows.push_back(
        {"has_universal_collection_clear, has_universal_collection_box, has_universal_collection_achieve, "
         "universal_collection_module_list, universal_collection_main",
         [](J r) { features::UniversalCollectionDataSet::ApplyPlayerMain(r); }});
    // The heroes' collection attack bonus comes in its own reply, not awaited.
    rows.push_back({"none", [](J) {
                        // Depends on the player_contents row in the same way as the gift shop.
                        // While the collection is locked, no bonus is asked for.
                        if (features::ContentsDataSet::IsContentsUnlock(features::ContentsType::Collection))
                            features::UniversalCollectionLogic::RefreshBonusDetail(nullptr);
                    }});
    rows.push_back(
        {"player_captain_preset, player_captain_trait, player_captain_awaken_battle, "
         "player_captain_awaken_battle_stage",
         [](J r) {
             // The captain record itself was stored earlier by PlayerDataSet from player_captain.
             // These four keys belong to CaptainDataSet, so a change to the captain's state may
             // have to touch both.
             features::CaptainDataSet::SetPlayerPreset(r["player_captain_preset"]);
             features::CaptainDataSet::SetPlayerTrait(r["player_captain_trait"]);
             features::CaptainDataSet::SetPlayerAwakenBattle(r["player_captain_awaken_battle"]);
             features::CaptainDataSet::SetPlayerAwakenBattleStage(r["player_captain_awaken_battle_stage"]);
         }});
    rows.push_back(
        {"player_captain_skin_color, player_captain_skin_color_album, player_captain_skin_color_stone, "
         "player_captain_skin_color_equip",
         [](J r) {
             using features::CaptainSkinColorDataSet;
             // Four keys go to four setters that all accept the same kind of value. A key paired
             // with the wrong setter would still compile, so check the pairs by eye when changing
             // them.
             CaptainSkinColorDataSet::SetPlayerCaptainSkinColor(
                 StartFlowLogin::onlyArray(r, "player_captain_skin_color"));
             CaptainSkinColorDataSet::SetPlayerCaptainSkinColorAlbum(
                 StartFlowLogin::onlyArray(r, "player_captain_skin_color_album"));
             CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(
                 StartFlowLogin::onlyArray(r, "player_captain_skin_color_stone"));
             CaptainSkinColorDataSet::SetPlayerCaptainSkinColorEquip(
                 StartFlowLogin::onlyArray(r, "player_captain_skin_color_equip"));
         }});
    rows.push_back({"player_emblem", [](J r) {
                        features::EmblemDataSet::SetPlayerEmblem(r["player_emblem"]);
                        // The refresh in the equipment row ran before the emblems of this login
                        // were stored, so the hero stats are worked out again here. Without this
                        // call they would rest on the emblems known at that earlier moment.
                        features::EquipmentDataSet::RefreshHeroStats();
                    }});
    rows.push_back({"chat_channel, player_chat_stamp", [](J r) {
                        // The channel is read from the whole reply. The check time is set up last,
                        // once the channel and the stamps are in place; all three need the chat
                        // clearing near the top to have run already.
                        features::ChatDataSet::setCurChatChannel(r);
                        features::ChatDataSet::SetPlayerChatStamp(r["player_chat_stamp"]);
                        features::ChatDataSet::InitCheckTime();
                    }});
    rows.push_back({"user_platform_list", [](J r) {
                        // Clearing first makes sure that no platform of an earlier sign-in stays,
                        // whatever setPlatformList does with entries it finds.
                        platform::PlatformDataSet::clearPlatformList();
                        platform::PlatformDataSet::setPlatformList(r);
                    }});
    rows.push_back({"player_shop_skin, player_shop_mileage_roulette", [](J r) {
                        features::ShopDataSet::SetPlayerShopSkin(r["player_shop_skin"]);
                        features::ShopDataSet::SetPlayerShopMileageRoulette(r["player_shop_mileage_roulette"]);
                    }});
    rows.push_back({"in_app_data_set, inapp_user", [](J r) {
                        // InitModel comes before the other writes to InAppDataSet, which are the
                        // user list below and the three purchase setters further down. Moved after
                        // them, it could set up the model over state just loaded.
                        features::InAppDataSet::InitModel(r);
                        features::InAppDataSet::setInappUserList(r);
                    }});
    // The AdsRemove reward line replaces the ad state through this same setter, so both sources
    // must carry the same record.
    rows.push_back({"player_adv", [](J r) { features::AdvContentsDataSet::SetPlayerAdv(r["player_adv"]); }});
    rows.push_back(
        {"player_shop_first_purchase, player_shop_repeat_purchase, player_shop_repeat_purchase_mission", [](J r) {
             // Must stay below the row that calls InitModel on this data set.
             features::InAppDataSet::SetPlayerShopFirstPurchase(r["player_shop_first_purchase"]);
             features::InAppDataSet::SetPlayerShopRepeatPurchase(r["player_shop_repeat_purchase"]);
             features::InAppDataSet::SetPlayerShopRepeatPurchaseMission(r["player_shop_repeat_purchase_mission"]);
         }});
    rows.push_back({"player_corvane_component, corvane_component, corvane_component_temp", [](J r) {
                        using features::CorvaneComponentDataSet;
                        // The player's component record, the components and the temporary ones are
                        // three separate states. A ComponentBox reward line renews only the first,
                        // through this same setter.
                        CorvaneComponentDataSet::SetPlayerComponent(r["player_corvane_component"]);
                        CorvaneComponentDataSet::SetComponent(r["corvane_component"]);
                        CorvaneComponentDataSet::SetComponentTemp(r["corvane_component_temp"]);
                    }});
    rows.push_back({"corvane_component_feature_data", [](J r) {
                        FeatureTypeManager::addFeatureData(FeatureListType::CorvaneComponent,
                                                           r["corvane_component_feature_data"]);
                    }});
    // The tracking setting is stored before the row further down sends the login event, so the
    // event already finds it.
    rows.push_back({"ambrisk_event_tracking",
                    [](J r) { platform::AmbriskManager::SetEventTracking(r["ambrisk_event_tracking"]); }});
    // What Update() returns is handed to the engine to run as a routine. The row keeps no hold of
    // it, and no later row waits for it.
    rows.push_back({"none", [](J) { engine::Routines::start(nullptr, platform::PushLogic::Update()); }});
    rows.push_back({"player_attendance_newbie", [](J r) {
                        // A login starts the attendance afresh: asked for again at the first home check.
                        features::AttendanceDataSet::ResetPlayer();
                        // Attendance also holds state in both data set and logic. The newbie state
                        // is stored only after both resets, so that they cannot wipe it.
                        features::AttendanceLogic::clear();
                        features::AttendanceDataSet::SetPlayerNewbie(r["player_attendance_newbie"]);
                    }});
    // The rows below run with the start_flow lock already ended. A new step that needs the lock
    // held has to go above this one.
    rows.push_back({"none", [](J) { foundation::Lock::end(foundation::LockKey::start_flow); }});
    // The build type is looked at when the row runs, not when the table is filled, so the row is
    // present in every build and does nothing in the others.
    rows.push_back({"none", [](J) {
                        if (foundation::Setting::buildType == foundation::BuildType::ambrisk)
                            platform::AmbriskManager::Event(platform::AmbriskEventType::Login);
                    }});
    rows.push_back({"player_version_hot_news, player_community_follow", [](J r) {
                        features::VersionHotNewsDataSet::SetPlayerVersionHotNews(r["player_version_hot_news"]);
                        features::VersionHotNewsDataSet::SetPlayerCommunityFollow(r["player_community_follow"]);
                    }});
    // Pets are loaded last, so no step above may rely on the pets of this login; both refreshes of
    // the hero stats have already run by then.
    rows.push_back({"player_pet, player_pet_dungeon, player_pet_shop", [](J r) {
                        features::PetDataSet::SetPlayerPet(r["player_pet"]);
                        features::PetDataSet::SetPlayerPetDungeon(r["player_pet_dungeon"]);
                        features::PetDataSet::SetPlayerPetShop(r["player_pet_shop"]);
                    }});
}

}  // namespace app
