#include "features/player/data/PlayerDataSet.h"
#include "features/gear/logic/EnchantLogic.h"

#include <cmath>

#include "engine/device/Device.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/CombatValue.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/platform/notify/PushDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/PrivilegeDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/logic/RankingLogic.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/logic/StageLogic.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/session/FailureStreak.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::CSave;
using foundation::FeatureType;
using foundation::FeatureTypeManager;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {

bool present(const Json& j) { return j.exists() && !j.isNull(); }

template <class T, class Key>
std::map<int, Ref<T>> byId(const Json& list, Key key) {
    std::map<int, Ref<T>> out;
    for (auto& row : Bean::makeBeanList<T>(list)) {
        int id = key(*row);
        if (!out.emplace(id, row).second) engine::fail("repeated id " + std::to_string(id) + " in a player table");
    }
    return out;
}

template <class T, class Map>
Ref<T> find(const Map& m, int id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second;
}

/// The saves of the stage's progress that failed in a row: each save sends the whole progress, so one that a later
/// save mends says nothing, and the second in a row tells the player that the progress is not saved.
foundation::FailureStreak& syncFailures() {
    static foundation::FailureStreak streak(2, "PLAYER.SYNC_FAILED");
    return streak;
}

}  // namespace

void PlayerDataSet::clearPlayerRecords() {
    _player = nullptr;
    csId.clear();
    playerStageInfo = nullptr;
    PlayerStageInfo::SyncStop = false;
    syncFailures().succeeded();
    _playerCash = nullptr;
    _playerResource = nullptr;
    _playerCaptain = nullptr;
    captainCombatData = nullptr;
    _playerReturn = nullptr;
    _playerNewbie = nullptr;
    _playerComeback = nullptr;
    tagDict.clear();
    playerTagLimitDict.clear();
    playerBuffDict.clear();
    tagEffectBonusDict.clear();
    _beforeReturnData = {};
    _beforeReturnLevel = 0;
}

void PlayerDataSet::reset() {
    clearPlayerRecords();
    tagModelDict.clear();
    tagLimitModelDict.clear();
    tagEffectModelDict.clear();
    buffDataDict.clear();
    buffBaseDataDict.clear();
    buffSetDataDict.clear();
    returnConstModel = nullptr;
    feedbackBtnConfigDict.clear();
    newbieRankingRewardDict.clear();
    _serverSaveSyncCb = nullptr;
}

void PlayerDataSet::initModel(const Json& json) {
    Json set = json.at("player_model_set");
    tagModelDict = byId<TagModel>(set.at("tag_model"), [](auto& r) { return r.id; });
    tagLimitModelDict = byId<TagLimitModel>(set.at("tag_limit_model"), [](auto& r) { return r.id; });
    tagEffectModelDict = byId<TagEffectModel>(set.at("tag_effect_model"), [](auto& r) { return r.id; });
    buffDataDict.clear();
    for (auto& row : Bean::makeBeanList<PlayerBuffModel>(set.at("player_buff_model")))
        buffDataDict[row->id].push_back(row);
    buffBaseDataDict = byId<PlayerBuffBaseModel>(set.at("player_buff_base_model"), [](auto& r) { return r.id; });
    buffSetDataDict = byId<PlayerBuffSetModel>(set.at("player_buff_set_model"), [](auto& r) { return r.id; });
    returnConstModel = Bean::makeBean<ReturnConstModel>(set.at("return_const_model"));
    feedbackBtnConfigDict.clear();
    if (set.contains("feedback_btn_config_list"))
        for (auto& row : Bean::makeBeanList<FeedbackBtnConfigModel>(set["feedback_btn_config_list"]))
            feedbackBtnConfigDict[row->platform] = row;
    if (set.contains("newbie_ranking_reward_model")) {
        newbieRankingRewardDict.clear();
        for (auto& row : Bean::makeBeanList<NewbieRankingRewardModel>(set["newbie_ranking_reward_model"]))
            newbieRankingRewardDict[row->rankingType()].push_back(row);
    }
    // Exactly once: subscribing at every table load would move the daily reset on by a day per login, and the
    // bus may have been emptied since the last load, so the handler is put back rather than remembered.
    MM::unsub(MMKey::DailyTimerComplete, &PlayerDataSet::PlayerBuffRefresh);
    MM::sub(MMKey::DailyTimerComplete, &PlayerDataSet::PlayerBuffRefresh);
    _playerCash = nullptr;
    _playerResource = nullptr;
    _playerCaptain = nullptr;
    captainCombatData = nullptr;
    _playerReturn = nullptr;
    _playerNewbie = nullptr;
    tagDict.clear();
    playerTagLimitDict.clear();
    playerBuffDict.clear();
    tagEffectBonusDict.clear();
}

void PlayerDataSet::ClearSessionPlayerForAccountSwitch() {
    // The signed-in player's own records: a sign-in that lacks one must find none, not the last account's.
    clearPlayerRecords();
    // What the contents hold of the player, of their guild and of the players they met. Their tables stay: the next
    // sign-in reads them again, and the title may show a screen before it.
    ArenaDataSet::ClearPlayerSessionData();
    RankingDataSet::Clear();
    RankingLogic::reset();
    MailDataSet::clear();
    ChatDataSet::clear();
    FriendDataSet::clearPlayerState();
    GuildDataSet::ClearPlayerSessionData();
    GuildMissionDataSet::ClearPlayerSessionData();
    GuildBossDataSet::ClearPlayerSessionData();
    GuildCashBossDataSet::ClearPlayerSessionData();
    GVGDataSet::ClearPlayerSessionData();
    FarmDataSet::ClearPlayerFarmPage();
    EventDataSet::ClearPlayerSessionData();
    InAppDataSet::ClearPlayerSessionData();
    ShopDataSet::ClearPlayerSessionData();
    AbyssDungeonDataSet::ClearPlayerSessionData();
    UniversalCollectionDataSet::ClearMain();
    // Countdowns kept by the data sets stop with the account: a sign-in without the record would leave them
    // ticking towards the last account's ends.
    FacilityDataSet::LaboratoryRemainTimer().tickOff();
    FacilityDataSet::TrainingRoomRemainTimer().tickOff();
    AdvContentsDataSet::FortuneWheelRefreshTimer().tickOff();
    AdvContentsDataSet::FortuneWheelAdvRefreshTimer().tickOff();
    if (RaidDataSet::RefreshTimer) RaidDataSet::RefreshTimer->tickOff();
    // The reminders set when the game goes to the background read these records: after a sign-out they would
    // speak of the last account's tickets, stones and voyage log.
    FlyIslandDataSet::ClearPlayerSessionData();
    RaidDataSet::ClearPlayerSessionData();
    IdleRewardDataSet::ClearPlayerSessionData();
    // The shop's suggestions and the missions' dots read the counts: the last account's would unlock this one's.
    MissionDataSet::ClearPlayerSessionData();
    // The guide's arrow points at the last account's step: a kept screen would show it to the next, whose own step,
    // or finished guide, moves it no more.
    UIGuideManager::ClearPlayerSessionData();
    // The attendance calendars' claims, the newcomers' days among them.
    AttendanceDataSet::ResetPlayer();
    // The guild torch's notice switch is the account's on the servers, and no login carries it: kept, the next
    // account's options would show the last one's until it touched the switch itself.
    platform::PushDataSet::clear();
    // One account's bonuses must never reach the next: every source is sent again at the next login.
    FeatureTypeManager::clear();
    // The heroes, familiars, pets, relics and the equipment collection each lend the account a bonus: the next
    // account must not fight with them before its own arrive.
    HeroDataSet::ClearPlayerSessionData();
    CaptainDataSet::resetPlayerState();
    // The ship's rooms, research and parts raise every crew's stats the same way; so do the ships owned, and the
    // emblems lend their heroes theirs. The engine's record would show the last account's grade and price.
    CorvaneDataSet::ClearPlayerSessionData();
    EngineDataSet::ClearPlayerSessionData();
    EmblemDataSet::ClearPlayerSessionData();
    FacilityDataSet::ClearPlayerSessionData();
    LaboratoryDataSet::ClearPlayerSessionData();
    TrainingDataSet::ClearPlayerSessionData();
    WastelandDataSet::ClearPlayerSessionData();
    // The role enchant's bonuses, and an automatic enchant still running, were the last account's.
    EnchantLogic::reset();
    FamiliarDataSet::ClearPlayerSessionData();
    PetDataSet::ClearPlayerSessionData();
    RelicDataSet::ClearPlayerSessionData();
    EquipmentDataSet::ClearPlayerSessionData();
    CombatMain::ResetSessionCombatFlags();
    CaptainSkinColorDataSet::ClearPlayerSessionData();
    // A login adds its ship components still to be kept or sold to those held, so the last account's would stay.
    CorvaneComponentDataSet::ClearPlayerSessionData();
    // An automatic draw still running drew from the last account's boxes: it ends with the session, and a reply of
    // its last draw still on its way lands nowhere.
    CorvaneComponentLogic::reset();
    CollectionDataSet::ClearPlayerSessionData();
    // The towers' progress and stars come with the world map, not with the login: kept, the next account would count
    // the last one's until it opened the map. The coast's board comes with its page, and its coins stay when a login
    // sends none.
    TowerDataSet::ClearPlayerSessionData();
    StarryCoastDataSet::ClearPlayerSessionData();
    // So do the level tower's, the dungeons' and the gift shop's with their pages; the rookie contest's come with its
    // tables, which a second sign-in in one run may not load again.
    LevelTowerDataSet::ClearPlayerSessionData();
    SoulDungeonDataSet::ClearPlayerSessionData();
    MagiciteMineDataSet::ClearPlayerSessionData();
    RookieKingDataSet::ClearPlayerSessionData();
    GiftShopDataSet::ClearPlayerSessionData();
    // A login adds the line-ups and the holiday events it sends to those held, and keeps the alchemy's and the
    // bingo's records when it sends none: the last account's would stay.
    PartyDataSet::ClearPlayerSessionData();
    HolidayEventDataSet::ClearPlayerSessionData();
    AlchemyDataSet::ClearPlayerSessionData();
    BingoDataSet::ClearPlayerSessionData();
    // Replies of islands requests sent before the switch are dropped, then the islands state is forgotten.
    IslandsLogic::InvalidateSession();
    IslandsDataSet::ClearPlayerSessionData();
}

void PlayerDataSet::setPlayer(const Json& reply) {
    if (reply.isObject() && present(reply["player"])) _player = Bean::makeBean<Player>(reply["player"]);
}

void PlayerDataSet::updatePlayer(const Json& player) {
    if (present(player)) _player = Bean::makeBean<Player>(player);
}

void PlayerDataSet::setCsId(const Json& reply) {
    if (reply.isObject() && reply.contains("cs_id")) csId = reply["cs_id"].asNullableText().value_or("");
}

void PlayerDataSet::setPlayerCash(const Json& cash) {
    if (!present(cash)) return;
    _playerCash = Bean::makeBean<PlayerCash>(cash);
    MM::pub(MMKey::ChangeCash);
}

void PlayerDataSet::SetPlayerResource(const Json& resource) {
    if (!present(resource)) return;
    if (_playerResource)
        _playerResource->setdata(resource);
    else
        _playerResource = Bean::makeBean<PlayerResource>(resource);
}

void PlayerDataSet::setPlayerCaptain(const Json& captain) {
    if (captain.isObject()) _playerCaptain = Bean::makeBean<PlayerCaptain>(captain);
}

void PlayerDataSet::SetPlayerReturn(const Json& json) {
    // A reply without the record keeps the one there is.
    if (present(json)) _playerReturn = Bean::makeBean<PlayerReturn>(json);
}

void PlayerDataSet::SetPlayerNewbie(const Json& json) {
    if (!present(json)) {
        Log::i("PlayerDataSet :: SetPlayerNewbie() - player_newbie is null");
        return;
    }
    _playerNewbie = Bean::makeBean<PlayerNewbie>(json);
}

void PlayerDataSet::SetPlayerComeback(const Json& json) {
    if (present(json)) _playerComeback = Bean::makeBean<PlayerComeback>(json);
}

void PlayerDataSet::SetPlayerBuff(const Json& json) {
    if (!present(json)) return;
    if (json.isArray()) {
        std::map<int, Ref<PlayerBuff>> buffs;
        for (auto& b : Bean::makeBeanList<PlayerBuff>(json)) buffs[b->buff_id] = b;
        playerBuffDict = std::move(buffs);
        return;
    }
    auto b = Bean::makeBean<PlayerBuff>(json);
    playerBuffDict[b->buff_id] = b;
}

void PlayerDataSet::setTagList(const Json& reply) {
    if (!reply.isObject() || !reply.contains("tag") || !reply["tag"].isArray()) return;
    for (auto& t : Bean::makeBeanList<Tag>(reply["tag"])) setTag(t);
}

void PlayerDataSet::setTag(const Ref<Tag>& tag) { tagDict[tag->tag_id] = tag; }

void PlayerDataSet::setTag(const Json& reply) {
    if (reply.isObject() && reply.contains("tag") && reply["tag"].isObject()) setTag(Bean::makeBean<Tag>(reply["tag"]));
}

void PlayerDataSet::setTag(int tagId) {
    if (!tagDict.count(tagId)) {
        auto t = engine::makeRef<Tag>();
        t->tag_id = tagId;
        tagDict[tagId] = t;
    }
    if (!tagModelDict.count(tagId)) {
        auto m = engine::makeRef<TagModel>();
        m->id = tagId;
        tagModelDict[tagId] = m;
    }
}

void PlayerDataSet::SetPlayerTagLimit(const Json& reply) {
    if (!reply.isObject() || !reply.contains("player_tag_limit") || !reply["player_tag_limit"].isArray()) return;
    for (auto& t : Bean::makeBeanList<PlayerTagLimit>(reply["player_tag_limit"])) SetPlayerTagLimit(t);
}

void PlayerDataSet::SetPlayerTagLimit(const Ref<PlayerTagLimit>& tagLimit) {
    playerTagLimitDict.try_emplace(tagLimit->tag_id, tagLimit);
    setTag(tagLimit->tag_id);
    auto effect = GetTagEffectModel(tagLimit->tag_id);
    auto stat = effect ? effect->stat_type : foundation::StatType::None;
    BBNumber value = effect ? effect->stat_value : BBNumber::Zero;
    auto [it, fresh] = tagEffectBonusDict.try_emplace(stat, value);
    if (!fresh) it->second = it->second + value;
}

void PlayerDataSet::LocalSaveSyncData(const std::string& text) {
    if (!_player) return;
    CSave::SetString(localKey(_player->id), text);
}

void PlayerDataSet::SetPlayerStageInfoGameStart(const Json& reply) {
    if (!present(reply)) {
        Log::i("PlayerDataSet :: setPlayerStageInfo() - json is null");
        return;
    }
    if (!reply.isObject() || !present(reply["player"])) {
        // Without the player the local key would be another account's: merge nothing, send nothing.
        Log::w("PlayerDataSet :: setPlayerStageInfo() - player is missing; the stage progress is left as it is");
        return;
    }
    int playerId = reply["player"]["id"].asInt();
    playerStageInfo = engine::makeRef<PlayerStageInfo>(CSave::GetString(localKey(playerId), ""));
    if (!present(reply["player_sync_data"])) {
        Log::i("PlayerDataSet :: setPlayerStageInfo() - player_sync_data is null");
        return;
    }
    auto server = Bean::makeBean<PlayerStageInfo>(reply["player_sync_data"]);
    if (server->player_id != 0 && server->player_id != playerId) {
        Log::w(
            fmt::format("PlayerDataSet.SetPlayerStageInfoGameStart - player_sync_data.player_id({0}) 与当前 "
                        "player.id({1}) 不一致，仅用服务器快照，避免错误合并后 player/sync 串号覆盖。",
                        server->player_id, playerId));
        playerStageInfo = server;
    } else if (server->change_at >= playerStageInfo->change_at) {
        playerStageInfo = server;
        Log::i("server after client - 服务器数据更新了客户端进度");
    }
    EnchantLogic::InitEnchantStat();
    SaveData(true, false);
}

void PlayerDataSet::setPlayerStageInfoAfterReturnBase(const Json& json) {
    if (!present(json)) return;
    playerStageInfo = Bean::makeBean<PlayerStageInfo>(json);
    LocalSaveSyncData(playerStageInfo->MakeDataToJson());
    EnchantLogic::InitEnchantStat();
}

void PlayerDataSet::setBeforeReturnPlayerLevel() {
    if (_player) _beforeReturnLevel = _player->level;
}

void PlayerDataSet::UpdateBeforeReturnData() {
    if (_player) _beforeReturnData = {_player->level, BBNumber::Zero};
}

void PlayerDataSet::SaveData(bool serverSync, bool isRepeatStage) {
    if (!engine::Device::current().reachable()) {
        Log::w("Internet is not available. check this out!");
        return;
    }
    if (!playerStageInfo) return;
    LocalSaveSyncData(playerStageInfo->MakeDataToJson());
    if (serverSync && !PlayerStageInfo::SyncStop) {
        ServerSaveSyncData(playerStageInfo, isRepeatStage, nullptr);
        PlayerLogic::startAutoSave(60);
    }
}

void PlayerDataSet::ServerSaveSyncData(const Ref<PlayerStageInfo>& stageInfo, bool isRepeatStage,
                                       std::function<void()> callback) {
    _serverSaveSyncCb = std::move(callback);
    foundation::Params params;
    for (auto& [name, value] : stageInfo->getParam()) params.push_back({name, value});
    params.push_back({"is_repeat_stage", isRepeatStage});
    _sentStageRecord.clear();
    if (auto record = StageBattleRecordLogic::MakeSyncParamIfExists()) {
        params.push_back({record->first, record->second});
        _sentStageRecord = record->second;
    }
    foundation::Comm::request(foundation::CommType::main, "player/sync", &PlayerDataSet::AfterSyncCallback,
                              &PlayerDataSet::AfterFailSyncCallback, params);
}

void PlayerDataSet::AfterSyncCallback(foundation::Response& res) {
    foundation::Comm::ResetServerDisconnectCount();
    syncFailures().succeeded();
    if (playerStageInfo) playerStageInfo->syncCount += 1;
    StageBattleRecordLogic::MarkSyncSuccess(_sentStageRecord);
    _sentStageRecord.clear();
    setPlayer(res.json);
    if (res.json.isObject() && res.json["has_rookie_king_clear"].isBool())
        RookieKingDataSet::SetHasRookieKingClear(res.json["has_rookie_king_clear"].asBool());
    MM::pub(MMKey::PlayerDataUpdate);
    if (res.json.isObject() && res.json.contains("has_vip_privilege") && _player)
        _player->has_vip_privilege = res.json["has_vip_privilege"].asBool();
    MailDataSet::SetExistNewMail(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    if (res.json.isObject())
        RaidDataSet::SetIsMyRaidFinished(res.json["is_my_raid_finished"].isBool() &&
                                         res.json["is_my_raid_finished"].asBool());
    CollectionDataSet::SetRelationshipPassClear(res.json);
    UniversalCollectionDataSet::ApplyPlayerMain(res.json);
    MM::pub(MMKey::RelationshipPassUpdate);
    if (_serverSaveSyncCb) _serverSaveSyncCb();
}

void PlayerDataSet::AfterFailSyncCallback(foundation::Response& res) {
    foundation::Comm::checkSeverDisconnect(res);
    syncFailures().failed();
    std::string key = "SERVER_" + res.message.value_or("");
    std::string text = Locale::get(key, key);
    auto fatal = [](const std::string& popup) {
        PlayerStageInfo::SyncStop = true;
        foundation::Comm::showSystemPopup(popup, [] { foundation::Comm::quitApplication(); });
    };
    switch (res.statusCode) {
        case 406:
            if (key == "SERVER_stage_error") fatal(Locale::get("SERVER_invalid_access"));
            return;
        case 503:
            fatal(Locale::get("SERVER_server_in_maintenance", "SERVER_server_in_maintenance"));
            return;
        case 409:
            fatal(Locale::get("SERVER_duplicate_user", "SERVER_duplicate_user"));
            return;
        default:
            if (_serverSaveSyncCb) _serverSaveSyncCb();
            Log::i("FAIL SYNC - " + text);
    }
}

std::vector<Ref<TagModel>> PlayerDataSet::getTagModelList() {
    std::vector<Ref<TagModel>> out;
    for (auto& [id, m] : tagModelDict) out.push_back(m);
    return out;
}

std::vector<Ref<Tag>> PlayerDataSet::getTagList() {
    std::vector<Ref<Tag>> out;
    for (auto& [id, t] : tagDict) out.push_back(t);
    return out;
}

Ref<TagModel> PlayerDataSet::getTagModel(int id) { return find<TagModel>(tagModelDict, id); }
Ref<TagLimitModel> PlayerDataSet::getTagLimitModel(int id) { return find<TagLimitModel>(tagLimitModelDict, id); }
Ref<Tag> PlayerDataSet::getTag(int id) { return find<Tag>(tagDict, id); }
Ref<TagEffectModel> PlayerDataSet::GetTagEffectModel(int id) { return find<TagEffectModel>(tagEffectModelDict, id); }
Ref<PlayerTagLimit> PlayerDataSet::getPlayerTagLimit(int id) { return find<PlayerTagLimit>(playerTagLimitDict, id); }

std::vector<Ref<PlayerBuffModel>> PlayerDataSet::GetPlayerBuffModel(int id) {
    auto it = buffDataDict.find(id);
    return it == buffDataDict.end() ? std::vector<Ref<PlayerBuffModel>>{} : it->second;
}

Ref<PlayerBuffBaseModel> PlayerDataSet::GetPlayerBuffBaseModel(int id) {
    return find<PlayerBuffBaseModel>(buffBaseDataDict, id);
}
Ref<PlayerBuffSetModel> PlayerDataSet::GetPlayerBuffSetModel(int id) {
    return find<PlayerBuffSetModel>(buffSetDataDict, id);
}
Ref<PlayerBuff> PlayerDataSet::GetPlayerBuff(int id) { return find<PlayerBuff>(playerBuffDict, id); }

std::vector<Ref<PlayerBuff>> PlayerDataSet::GetPlayerBuffList() {
    std::vector<Ref<PlayerBuff>> out;
    for (auto& [id, b] : playerBuffDict) out.push_back(b);
    return out;
}

bool PlayerDataSet::CheckPlayerStageBuff(int id) {
    auto b = GetPlayerBuff(id);
    return b && b->CheckBuffAvailable();
}

std::vector<Ref<NewbieRankingRewardModel>> PlayerDataSet::getNewbieRankingRewardModelList(NewbieRankingType type) {
    auto it = newbieRankingRewardDict.find(type);
    return it == newbieRankingRewardDict.end() ? std::vector<Ref<NewbieRankingRewardModel>>{} : it->second;
}

Ref<NewbieRankingRewardModel> PlayerDataSet::GetNewbieRankingRewardModelByRank(NewbieRankingType type, int rank) {
    for (auto& row : getNewbieRankingRewardModelList(type))
        if (row->max_rank < 0 || row->min_rank < 0 || (row->max_rank <= rank && rank <= row->min_rank)) return row;
    return nullptr;
}

BBNumber PlayerDataSet::GetTagEffectBonus(foundation::StatType stat) {
    auto it = tagEffectBonusDict.find(stat);
    return it == tagEffectBonusDict.end() ? BBNumber::Zero : it->second;
}

bool PlayerDataSet::isCashEnough(int amount) { return _playerCash && _playerCash->totalCash() >= amount; }

int PlayerDataSet::GetMaxStage() {
    int best = _player ? _player->max_stage : 0;
    return std::max(best, playerStageInfo ? playerStageInfo->GetStage() : 0);
}

Ref<PlayerInfo> PlayerDataSet::GetPlayerInfo() {
    auto info = engine::makeRef<PlayerInfo>();
    if (_player) info->CreatePlayerInfo(*_player);
    return info;
}

bool PlayerDataSet::ShouldShowFeedbackBtn(int store) {
    if (feedbackBtnConfigDict.empty()) return false;
    std::string key = store == 0 ? "taptap" : store == 1 ? "ios" : "others";
    auto it = feedbackBtnConfigDict.find(key);
    if (it == feedbackBtnConfigDict.end()) it = feedbackBtnConfigDict.find("others");
    return it != feedbackBtnConfigDict.end() && it->second->is_show != 0;
}

std::string PlayerDataSet::GetTagName(int tagId) {
    return tagId == 0 ? "" : Locale::get("TAG.TITLE_" + std::to_string(tagId));
}

std::string PlayerDataSet::GetBuffName(int buffId) {
    return Locale::get(Locale::format("PLAYER_BUFF.NAME_{0}", {std::to_string(buffId)}));
}

std::string PlayerDataSet::GetBuffDesc(int buffId) {
    std::vector<std::string> values;
    for (auto& row : GetPlayerBuffModel(buffId))
        values.push_back(foundation::ZUtil::commaNotation(row->value * 100.f, 2));
    return Locale::getValue(Locale::format("PLAYER_BUFF.DESC_{0}", {std::to_string(buffId)}), values);
}

std::string PlayerDataSet::GetPlayerChannelName(int channel) {
    return channel == 0 ? "" : Locale::get(Locale::format("CHANNEL.GAME_{0}", {std::to_string(channel)}));
}

int64_t PlayerDataSet::getPioneerBuffTime() {
    if (!_playerReturn || !_playerReturn->isPioneerBuffExist()) return 0;
    return TimeControl::getCurrentServerTime() - _playerReturn->pioneer_start_at;
}

int64_t PlayerDataSet::getReturnCoolTime() {
    int64_t last = _playerReturn ? _playerReturn->last_return_at : 0;
    int minutes = returnConstModel ? returnConstModel->return_cool_time : 0;
    return last + static_cast<int64_t>(minutes) * 60 - TimeControl::getCurrentServerTime();
}

int PlayerDataSet::GetReturnLevel(int stage) {
    float v = static_cast<float>(stage - 1) * 0.01f;
    return static_cast<int>(std::floor(v)) + 2;
}

BBNumber PlayerDataSet::GetPioneerBuffBonus() {
    if (!_playerReturn || !_playerReturn->isPioneerBuffExist() || !returnConstModel) return BBNumber::Zero;
    int64_t minutes = getPioneerBuffTime() / 60;
    BBNumber hundred = 100;
    BBNumber gain =
        BBNumber(minutes) *
        FeatureTypeManager::getResultValue(FeatureType::IncPioneerSpeed, returnConstModel->pioneer_per_min) * hundred;
    BBNumber cap =
        FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, returnConstModel->max_pioneer_percent) * hundred;
    return gain > cap ? cap : gain;
}

BBNumber PlayerDataSet::GetBaseReturnMagicite(int stage, double multiplier) {
    float tenth = static_cast<float>(stage) * 0.1f;
    BBNumber s = BBNumber(10) * BBNumber(std::floor(tenth) + 1);
    float hundredth = static_cast<float>(static_cast<double>(s)) * 0.01f;
    double e = static_cast<double>(BBNumber::Floor(BBNumber(hundredth)));
    return (BBNumber(10) * s + BBNumber(100)) * BBNumber::Pow(BBNumber(multiplier), e);
}

Ref<PrivilegeReturnBonusModel> PlayerDataSet::GetVipReturnBonusModel(int bonusType) {
    return _player && _player->has_vip_privilege ? PrivilegeDataSet::GetReturnBonusModel(bonusType) : nullptr;
}

BBNumber PlayerDataSet::GetReturnMagiciteInternal(int stage, int bonusType, bool containPioneer, bool containEventBoost,
                                                  bool containGrowthDiary, bool isMagiciteMine, double baseMultiplier) {
    BBNumber v =
        FeatureTypeManager::getResultValue(FeatureType::IncMagiciteEarn, GetBaseReturnMagicite(stage, baseMultiplier));
    BBNumber boost = BBNumber(EventDataSet::GetEventBoostValue(EventBoostType::ReturnMagiciteBonus));
    BBNumber growth = BBNumber(EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType::ReturnMagicite));
    // A privileged player's row replaces the normal one of the same choice, on a return to base and not in the mine.
    auto privilegeRow = isMagiciteMine ? nullptr : GetVipReturnBonusModel(bonusType);
    auto bonusRow = CaptainDataSet::GetReturnBonusModel(bonusType);
    BBNumber bonus = privilegeRow ? BBNumber(privilegeRow->bonus)
                     : bonusRow   ? BBNumber(bonusRow->bonus)
                                  : BBNumber::One;
    BBNumber m = containPioneer ? BBNumber::One + GetPioneerBuffBonus() * BBNumber(0.01) : BBNumber::One;
    return v * bonus * m * (containEventBoost ? boost : BBNumber::One) *
           (containGrowthDiary ? growth + BBNumber::One : BBNumber::One);
}

BBNumber PlayerDataSet::GetReturnMagiciteForReturn(int stage, int bonusType, bool containPioneer,
                                                   bool containEventBoost, bool containGrowthDiary) {
    return GetReturnMagiciteInternal(stage, bonusType, containPioneer, containEventBoost, containGrowthDiary, false,
                                     1.15);
}

BBNumber PlayerDataSet::GetReturnMagiciteForMine(int stage, int bonusType, bool containPioneer, bool containEventBoost,
                                                 bool containGrowthDiary) {
    return GetReturnMagiciteInternal(stage, bonusType, containPioneer, containEventBoost, containGrowthDiary, true,
                                     1.1);
}

BBNumber PlayerDataSet::GetUserInfoBuff(UserInfoBuffType type, int level) {
    switch (type) {
        case UserInfoBuffType::Stat:
            return BBNumber::Pow(BBNumber(CombatValue::STAT_PLAYER_LEVEL_FACTOR()), level - 1);
        case UserInfoBuffType::IncMetalEarn:
            return BBNumber(CombatValue::FEATURE_PLAYER_LEVEL_FACTOR() * static_cast<float>(level - 1));
        // One hour of the idle reward at that level, without account bonuses.
        case UserInfoBuffType::IdleRewardMetal:
            return IdleRewardDataSet::CalculateIdleRewardBase(3600, level, false).metal;
        case UserInfoBuffType::IdleRewardMagicite:
            return IdleRewardDataSet::CalculateIdleRewardBase(3600, level, false).magicite;
        case UserInfoBuffType::IdleRewardEssence:
            return IdleRewardDataSet::CalculateIdleRewardBase(3600, level, false).essence;
    }
    engine::fail("unknown player-level bonus " + std::to_string(static_cast<int>(type)));
}

void PlayerDataSet::PlayerBuffRefresh() {
    for (auto& [id, b] : playerBuffDict) b->Refresh();
}

}  // namespace features
