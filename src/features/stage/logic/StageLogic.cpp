/*
 * Reports main-stage fights to the server and keeps a small battle history on the device. Boss
 * start and end go through ServerOverlay, while elite and early stages go straight through Comm. A
 * reply first updates the shared data sets and then runs the caller's callback, so the callback
 * sees the new state. BossStart must be answered before BossEnd, which sends the battle id that
 * reply left in StageDataSet. A failed report of a won elite stage is repeated from a tick. The
 * history half works on its own through CSave: recording fills a list and one pending slot, which
 * the sync reads and later clears.
 */
#include "features/stage/logic/StageLogic.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/chat/logic/ChatLogic.h"

#include <fmt/format.h>

#include "engine/json/Json.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/StageResourceToast.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {
using engine::Json;
using engine::JsonBuilder;
using foundation::Comm;
using foundation::CommType;
using foundation::CSave;
using foundation::Locale;
using foundation::Log;
using foundation::Response;
using foundation::ResultItemUtil;

void StageLogic::reset() {
    _bossStartCb = _eliteCb = _stageCb = nullptr;
    _bossEndCb = nullptr;
    // The tick is registered only while a retry waits, so the pending retry decides whether there
    // is anything to unregister. This has to be asked before the retry is cleared on the next
    // line.
    if (_eliteRetry) foundation::TickGenerator::Unregister(&StageLogic::eliteRetryTick);
    _eliteRetry.reset();
    _eliteFailures = 0;
}

void StageLogic::BossStart(int stageBossId, std::function<void()> cb) {
    _bossStartCb = std::move(cb);
    ServerOverlay::send("stage/boss_start", &StageLogic::AfterBossStart, {{"stage_id", stageBossId}});
}

void StageLogic::AfterBossStart(Response& res) {
    // A start answered after its overlay gave up starts no fight: the player has gone on meanwhile (the fight would
    // open over the page they went to) or has asked again, and the fight of the latest start is the one to report.
    // Nothing is paid to start, and the servers keep one open boss battle that the next start replaces, so the
    // boss stays to be fought from its button.
    if (foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse()) {
        Log::i("[StageLogic] a boss start answered past its overlay starts no fight");
        ServerOverlay::hide();
        return;
    }
    // The id is stored before the callback runs, because BossEnd later sends it to name the
    // battle. A reply without one leaves 0.
    StageDataSet::BossBattleId = foundation::Bean::GetJsonInt(res.json, "battle_id", 0);
    if (_bossStartCb) _bossStartCb();
    ServerOverlay::hide();
}

void StageLogic::BossEnd(bool isWin, int skillCount, int criticalCount, int hitCount, bool isTimeOut,
                         bool isFirstHitKill, LinesCallback cb, std::function<void()> failed) {
    _bossEndCb = std::move(cb);
    // A refusal takes the transport's common treatment (the cover closes, the popup by status); the battle's own
    // way back runs with it instead of the result.
    ServerOverlay::sendThenOnFailure(
        "stage/boss_end", [isWin](Response& res) { AfterBossEnd(res, isWin); },
        [failed = std::move(failed)] {
            // The result callback is dropped on failure, so of the two callbacks only `failed`
            // runs.
            _bossEndCb = nullptr;
            if (failed) failed();
        },
        {{"battle_id", StageDataSet::BossBattleId},
         {"is_win", isWin},
         {"skill_count", skillCount},
         {"critical_count", criticalCount},
         {"hit_count", hitCount},
         {"is_time_out", isTimeOut},
         {"is_first_hit_kill", isFirstHitKill}});
}

namespace {
/// The boss party as the publisher's tracking reads it: each owned hero's name, level and worn pieces.
std::string bossPartyText() {
    std::string out;
    auto party = PartyDataSet::GetParty(PartyType::StageBoss);
    if (!party) return out;
    for (auto& [slot, heroId] : party->heroMap) {
        // Empty slots (id 0) and heroes the player does not own are left out, so the text can hold
        // fewer entries than the party has slots.
        auto hero = heroId != 0 ? HeroDataSet::getHero(heroId) : nullptr;
        if (!hero) continue;
        std::string gear;
        for (auto part :
             {foundation::EquipPart::Weapon, foundation::EquipPart::Armor, foundation::EquipPart::Accessory}) {
            auto piece = EquipmentDataSet::GetCurrentEquipment(heroId, part);
            if (!gear.empty()) gear += "/";
            // A bare part is written as "None", so weapon, armor and accessory keep their places
            // in the text.
            gear += piece ? EquipmentDataSet::GetName(piece->equipment_id, piece->tier) : "None";
        }
        if (!out.empty()) out += "_";
        out += HeroDataSet::GetName(heroId) + "|" + std::to_string(hero->GetApplyLevel()) + "|" + gear;
    }
    return out;
}

/// The "d0004" record of a boss battle: when, with whom, how it ended and what it paid.
void trackBossResult(int bossId, bool isWin, const std::vector<foundation::ResultItemRef>& lines) {
    std::string rewards;
    for (auto& line : lines) {
        if (!rewards.empty()) rewards += "_";
        // One reward reads target|id|amount, and several are joined by "_". A battle that paid
        // nothing gives an empty text.
        rewards += std::string(engine::enumName(line->target)) + "|" + std::to_string(line->reward_id) + "|" +
                   std::to_string(line->amount);
    }
    std::string bossName;
    if (auto row = StageDataSet::GetStageBossModel(bossId))
        if (auto monster = StageDataSet::getMonsterModel(row->boss_id)) bossName = monster->getName();
    // The list alternates names and values, so an entry has to be added or removed as a pair.
    auto param = platform::AmbriskManager::CreateTrackingExtendParam(
        {"is_status", 1, "boss_time", foundation::TimeControl::getCurrentServerTime(), "boss_data", bossPartyText(),
         "boss_status", isWin ? 1 : 0, "boss_res", rewards, "boss_info", bossId, "boss_role_max", bossId, "boss_name",
         bossName});
    platform::AmbriskManager::TrackingInfo("d0004", &param);
}
}  // namespace

void StageLogic::AfterBossEnd(Response& res, bool isWin) {
    auto player = PlayerDataSet::getPlayer();
    // The last boss and the last level-up time are read before the reply is applied, since the
    // updates below can overwrite both. They are needed afterwards to name the boss just fought
    // and to notice a new level-up.
    int lastBossId = player ? player->last_boss_id : 0;
    auto record = platform::AmbriskManager::EventTracking;
    int64_t lastLevelUpAt = record ? record->lastLevelUpAt : 0;
    if (res.json.contains("player")) PlayerDataSet::updatePlayer(res.json["player"]);
    if (res.json.contains("player_contents")) ContentsDataSet::SetPlayerContents(res.json["player_contents"], true);
    if (res.json.contains("ambrisk_event_tracking"))
        platform::AmbriskManager::SetEventTracking(res.json["ambrisk_event_tracking"]);
    MissionDataSet::SetCanClearViewList(res, true);
    // A reply without an acquire list becomes an empty one, so the callback and the tracking need
    // no separate case for it.
    auto lines =
        ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<foundation::ResultItemRef>{});
    if (_bossEndCb) _bossEndCb(lines);
    ServerOverlay::hide();
    // The boss fought is the one after the last boss recorded before this reply: with last_boss_id
    // 41 the record names boss 42. Reading the player here instead could count a win twice.
    trackBossResult(lastBossId + 1, isWin, lines);
    auto now = platform::AmbriskManager::EventTracking;
    // A level-up shows as a changed time, not as a changed level. If there was no tracking record
    // before, the old time counts as 0, so a first non-zero time is also reported.
    if (now && now->lastLevelUpAt != lastLevelUpAt) {
        auto after = PlayerDataSet::getPlayer();
        auto param = platform::AmbriskManager::CreateTrackingExtendParam(
            {"is_status", 1, "mx_up_time", now->lastLevelUpAt, "mx_up_last_time", lastLevelUpAt, "mx_up_lev",
             after ? after->level : 0});
        platform::AmbriskManager::TrackingInfo("d0005", &param);
    }
}

void StageLogic::EliteProgression(int stage, bool isWin, std::function<void()> cb) {
    _eliteCb = std::move(cb);
    // The failure count belongs to one report, so a new one starts from zero. Retries call
    // sendElite directly and keep the count.
    _eliteFailures = 0;
    sendElite(stage, isWin);
}

void StageLogic::sendElite(int stage, bool isWin) {
    // Both handlers carry the stage and the outcome, because a failed report has to be sent again
    // with the same values.
    Comm::request(
        CommType::main, "stage/elite_progression",
        [stage, isWin](Response& res) { AfterEliteProgression(stage, isWin, res); },
        [stage, isWin](Response& res) { AfterEliteProgressionFailed(stage, isWin, res); },
        {{"stage", stage}, {"is_win", isWin}});
}

void StageLogic::AfterEliteProgression(int stage, bool isWin, Response& res) {
    // An answer proves the connection works, so the disconnects counted by earlier failed tries no
    // longer add up toward the limit.
    Comm::ResetServerDisconnectCount();
    _eliteFailures = 0;
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    if (isWin) ContentsLogic::AfterStageClear(stage, false);
    if (res.json.contains("player")) PlayerDataSet::updatePlayer(res.json["player"]);
    if (res.json.contains("player_return")) PlayerDataSet::SetPlayerReturn(res.json["player_return"]);
    // The points are added to the event data by the call itself; the toast only shows them and is
    // skipped when the report brought none.
    if (int points = HolidayEventDataSet::ApplyStageReport(res.json); points > 0)
        StageResourceToast::PlayEventPointToast(BBNumber(points));
    if (res.json.contains("player_contents")) ContentsDataSet::SetPlayerContents(res.json["player_contents"], true);
    if (_eliteCb) _eliteCb();
    bool leaveNewbieChat =
        res.json.contains("check_chat") && res.json["check_chat"].isBool() && res.json["check_chat"].asBool();
    // The server's flag moves the player only out of channel 0; someone already in another channel
    // stays there. A missing or non-boolean flag counts as no.
    if (leaveNewbieChat && ChatDataSet::curChatChannel == 0) ChatLogic::ChangeNotNewbieChannel();
}

void StageLogic::AfterEliteProgressionFailed(int stage, bool isWin, Response& res) {
    std::string key = "SERVER_" + res.message.value_or("");
    Log::i("FAIL BOSS PROGRESSION - " + Locale::get(key, key));
    // Maintenance (503) and a second login (409) end the session: syncing stops, the popup's
    // button quits the game, and neither a retry nor the callback follows.
    if (res.statusCode == 503 || res.statusCode == 409) {
        PlayerStageInfo::SyncStop = true;
        std::string popup = res.statusCode == 503 ? "SERVER_server_in_maintenance" : "SERVER_duplicate_user";
        Comm::showSystemPopup(Locale::get(popup, popup), [] { Comm::quitApplication(); });
        return;
    }
    // A lost connection counts toward the disconnect limit, which ends the game; any other refusal would repeat
    // itself, so it is tried a few times and then given up.
    Comm::checkSeverDisconnect(res);
    // Status 0 is the lost connection and leaves this count alone. Three refusals of a won stage
    // count 1, 2 and 3, and the third reaches the limit, so the report goes out three times at
    // most when every try is refused.
    if (res.statusCode != 0) ++_eliteFailures;
    // The report of a lost fight is not repeated at all. Giving up still runs the callback, so the
    // caller can go on.
    if (!isWin || _eliteFailures >= ELITE_RETRY_LIMIT) {
        if (isWin) Log::w(fmt::format("[StageLogic] the elite stage {} could not be reported; given up", stage));
        _eliteFailures = 0;
        if (_eliteCb) _eliteCb();
        return;
    }
    // The next try waits for a tick of its own, so tries are at least a second apart.
    if (!_eliteRetry) foundation::TickGenerator::Register(&StageLogic::eliteRetryTick);
    _eliteRetry = EliteRetry{stage, isWin, 0};
}

void StageLogic::eliteRetryTick() {
    if (!_eliteRetry) return;
    // The first tick may come right after the failure, so it is only counted; the second one
    // sends. That leaves one full tick period between them.
    if (++_eliteRetry->ticks < 2) return;
    // The retry is copied and cleared before sending, so a new failure finds no waiting retry and
    // registers the tick again.
    auto retry = *_eliteRetry;
    _eliteRetry.reset();
    foundation::TickGenerator::Unregister(&StageLogic::eliteRetryTick);
    sendElite(retry.stage, retry.isWin);
}

// No failure handler is passed here, unlike for the elite stages, so the callback runs only from
// the success reply.
void StageLogic::stageProgression(int stage, bool isWin, std::function<void()> cb) {
    _stageCb = std::move(cb);
    Comm::request(CommType::main, "stage/stage_progression",
                  [stage](Response& res) { afterStageProgression(stage, res); },
                  {{"stage_id", stage}, {"is_win", isWin}});
}

void StageLogic::afterStageProgression(int stage, Response& res) {
    (void)res;
    MissionDataSet::SetCanClearViewList(res, true);
    ContentsLogic::AfterStageClear(stage, false);
    if (_stageCb) _stageCb();
}

// Battle records.

namespace {
std::string shortText(const BBNumber& v) { return v.toSimpleString(0, 2); }

// These names are the stored format that GetRecordsInternal reads back, so both must change
// together. The sync record uses its own names.
JsonBuilder recordJson(const StageBattleRecordLogic::RecordData& r) {
    return JsonBuilder::object({{"isWin", r.isWin},
                                {"stage", r.stage},
                                {"totalDamage", r.totalDamage},
                                {"battleSeconds", r.battleSeconds},
                                {"bossMaxHp", r.bossMaxHp},
                                {"partyBattlePower", r.partyBattlePower},
                                {"woundDamage", r.woundDamage},
                                {"frostbiteDamage", r.frostbiteDamage},
                                {"recordingTime", r.recordingTime}});
}

std::string textOr(const Json& j, const char* key) {
    auto t = foundation::Bean::GetJsonText(j, key);
    return t.value_or("");
}
}  // namespace

// The account key is the player's id as text. With no player loaded or an id below 1 it returns
// false and leaves `account` untouched, and the callers then neither read nor write.
bool StageBattleRecordLogic::TryGetAccountId(std::string& account) {
    auto player = PlayerDataSet::getPlayer();
    if (!player || player->id < 1) return false;
    account = std::to_string(player->id);
    return true;
}

std::vector<StageBattleRecordLogic::RecordData> StageBattleRecordLogic::GetRecordsInternal(const std::string& account) {
    std::vector<RecordData> out;
    auto text = CSave::GetStringByAccount(RECORD_LIST_KEY, account, "");
    if (text.empty()) return out;
    auto json = Json::tryParse(text);
    // Missing, unreadable or wrongly shaped text counts as an empty history, not as an error. The
    // next recorded battle then overwrites it.
    if (!json || !json->isObject() || !(*json)["records"].isArray()) return out;
    for (Json item : (*json)["records"].elements()) {
        if (!item.isObject()) continue;
        RecordData r;
        // The kind is checked before asBool, so a missing or non-boolean value reads as a lost
        // battle.
        r.isWin = item["isWin"].kind() == engine::JsonKind::Bool && item["isWin"].asBool();
        r.stage = foundation::Bean::GetJsonInt(item, "stage", 0);
        r.totalDamage = textOr(item, "totalDamage");
        r.battleSeconds = foundation::Bean::GetJsonInt(item, "battleSeconds", 1);
        r.bossMaxHp = textOr(item, "bossMaxHp");
        r.partyBattlePower = textOr(item, "partyBattlePower");
        r.woundDamage = textOr(item, "woundDamage");
        r.frostbiteDamage = textOr(item, "frostbiteDamage");
        r.recordingTime = textOr(item, "recordingTime");
        out.push_back(std::move(r));
    }
    return out;
}

// Replaces the whole stored list. CSave::save() is left to the caller, which calls it once after
// setting all its keys.
void StageBattleRecordLogic::SaveRecords(const std::vector<RecordData>& records, const std::string& account) {
    auto list = JsonBuilder::array();
    for (auto& r : records) list.push(recordJson(r));
    CSave::SetStringByAccount(RECORD_LIST_KEY, account, JsonBuilder::object({{"records", std::move(list)}}).dump());
}

void StageBattleRecordLogic::SavePendingSyncRecord(const RecordData* record, const std::string& account) {
    auto player = PlayerDataSet::getPlayer();
    // With nothing to write, an older pending record stays as it is. Otherwise the new one
    // replaces it, so at most one record waits per account.
    if (!record || !player) return;
    auto text = JsonBuilder::object({{"player_id", player->id},
                                     {"is_win", record->isWin},
                                     {"stage", record->stage},
                                     {"party_battle_power", record->partyBattlePower},
                                     {"total_damage", record->totalDamage},
                                     {"wound_damage", record->woundDamage},
                                     {"frostbite_damage", record->frostbiteDamage},
                                     {"boss_max_hp", record->bossMaxHp},
                                     {"battle_seconds", record->battleSeconds},
                                     {"battle_end_time", record->recordingTime}})
                    .dump();
    CSave::SetStringByAccount(PENDING_SYNC_RECORD_KEY, account, text);
}

void StageBattleRecordLogic::TryRecordMainStageBattle(bool isWin, int stage, int battleSeconds,
                                                      const BBNumber& totalDamage, const BBNumber& bossMaxHp,
                                                      const BBNumber& partyBattlePower, const BBNumber& woundDamage,
                                                      const BBNumber& frostbiteDamage) {
    std::string account;
    if (stage < 1 || !TryGetAccountId(account)) return;
    int64_t now = foundation::TimeControl::DateTimeToUnixTimestamp(foundation::TimeControl::deviceNow());
    int64_t last = CSave::GetLongByAccount(LAST_RECORD_AT_KEY, account, 0);
    // A stored time below 1 means nothing was recorded yet. With last = 10000, a battle at 11799
    // is 1799 seconds later and is skipped; one at 11800 is recorded.
    if (last >= 1 && now - last < RECORD_INTERVAL_SECONDS) return;

    auto records = GetRecordsInternal(account);
    RecordData r;
    r.isWin = isWin;
    r.stage = stage;
    r.totalDamage = shortText(totalDamage);
    // The time is kept at one second or more, the same floor GetRecordsInternal uses for a missing
    // value.
    r.battleSeconds = std::max(1, battleSeconds);
    r.bossMaxHp = shortText(bossMaxHp);
    r.partyBattlePower = shortText(partyBattlePower);
    r.woundDamage = shortText(woundDamage);
    r.frostbiteDamage = shortText(frostbiteDamage);
    auto p = foundation::TimeControl::deviceNow().parts();
    // Device time without the year: 5 March, 9:07:02 becomes "03-05 09:07:02".
    r.recordingTime = fmt::format("{:02}-{:02} {:02}:{:02}:{:02}", p.month, p.day, p.hour, p.minute, p.second);
    records.insert(records.begin(), r);
    // The newest record is first, so cutting the end drops the oldest. With ten stored, the insert
    // makes eleven and the last one goes.
    if (records.size() > MAX_RECORD_COUNT) records.resize(MAX_RECORD_COUNT);

    SaveRecords(records, account);
    SavePendingSyncRecord(&records.front(), account);
    // The time moves only when a battle was recorded, so skipped battles do not lengthen the wait.
    CSave::SetLongByAccount(LAST_RECORD_AT_KEY, account, now);
    CSave::save();
}

std::vector<StageBattleRecordLogic::RecordData> StageBattleRecordLogic::GetRecords() {
    std::string account;
    if (!TryGetAccountId(account)) return {};
    return GetRecordsInternal(account);
}

int StageBattleRecordLogic::GetRemainSecondsToNextRecord() {
    std::string account;
    if (!TryGetAccountId(account)) return 0;
    int64_t last = CSave::GetLongByAccount(LAST_RECORD_AT_KEY, account, 0);
    if (last < 1) return 0;
    int64_t now = foundation::TimeControl::DateTimeToUnixTimestamp(foundation::TimeControl::deviceNow());
    // Uses the same limit as the recording: with last = 10000 and now = 11799 one second remains,
    // and from 11800 on it is 0. Without a known account the answer is also 0.
    return static_cast<int>(std::max<int64_t>(0, last + RECORD_INTERVAL_SECONDS - now));
}

std::optional<std::pair<std::string, std::string>> StageBattleRecordLogic::MakeSyncParamIfExists() {
    std::string account;
    if (!TryGetAccountId(account)) return std::nullopt;
    auto text = CSave::GetStringByAccount(PENDING_SYNC_RECORD_KEY, account, "");
    if (text.empty()) return std::nullopt;
    // Reading does not remove the record. The text goes out exactly as stored, and the sender must
    // hand the same text to MarkSyncSuccess.
    return std::make_pair(std::string("stage_record"), text);
}

void StageBattleRecordLogic::MarkSyncSuccess(const std::string& sentRecord) {
    std::string account;
    if (sentRecord.empty() || !TryGetAccountId(account)) return;
    // The whole text is compared. An already emptied slot differs from the non-empty sent text
    // too, so a repeated call changes nothing.
    if (CSave::GetStringByAccount(PENDING_SYNC_RECORD_KEY, account, "") != sentRecord) return;
    CSave::DelDataByAccount(PENDING_SYNC_RECORD_KEY, account);
    CSave::save();
}

}  // namespace features
