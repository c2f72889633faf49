/*
 * Sends the guild's requests and carries their replies into the shared data sets before the
 * screens are told. A call usually stores its callback in a static slot, and the matching handler
 * writes the data, lifts the overlay, then runs that callback or publishes a message key. Paid
 * actions add a recovery that reads the guild's state again after a failure, since a lost reply
 * doesn't show whether the servers acted. Two guards keep a teamwork action from starting twice,
 * so each way out of those actions has to open its guard.
 */
#include "features/social/guild/logic/GuildLogic.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/guild/GuildShared.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild/screens/PopupGuildCommon.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using foundation::TimeControl;

namespace {

// Keeps a missing list apart from an empty one: a field that is no array gives nullopt, an empty
// array gives an empty list.
template <class T>
std::optional<std::vector<Ref<T>>> listOf(const Json& r, const char* name) {
    Json rows = guildField(r, name);
    if (!rows.isArray()) return std::nullopt;
    return Bean::makeBeanList<T>(rows);
}

// The enumerator's own name goes to the server as text, so renaming a GuildAccept value changes
// the request.
std::string acceptName(Guild::GuildAccept accept) { return std::string(engine::enumName(accept)); }

// The check and the creation both build their parameters here, so the servers are asked to create
// exactly what they checked.
foundation::Params createParams(const std::string& name, const std::string& intro, int frameId, int thumbId,
                                Guild::GuildAccept accept) {
    return {{"name", name},
            {"intro", intro},
            {"frame_id", frameId},
            {"thumb_id", thumbId},
            {"is_accept", acceptName(accept)}};
}

/// A reply without its payload ends a guarded teamwork action: the overlay goes and the guard opens.
bool payloadMissing(const Response& res) { return res.json.isAbsent() || res.json.isNull(); }

}  // namespace

void GuildLogic::reset() {
    // The guards are opened too: one left closed would make createTeamwork or joinTeamwork return
    // without a sign.
    teamworkJoinLock = teamworkCreateLock = false;
    recommCb = searchCb = nullptr;
    infoCb = nullptr;
    createCb = breakCb = reloadCb = joinCb = sendJoinCb = deportCb = refreshPGCb = researchCb = updateCb =
        _changeSettingCb = _changeNoticeCb = _changeEmblemCb = _changeNameCb = _createTeamworkCb = _joinTeamworkCb =
            _changeLobbyStateCb = nullptr;
}

// ---- founding

void GuildLogic::checkFirstValid(const std::string& name, const std::string& intro, int frameId, int thumbId,
                                 Accept accept, Action cb) {
    foundation::Comm::request(
        "guild/check_valid", [cb = std::move(cb)](Response&) { runGuildAction(cb); },
        createParams(name, intro, frameId, thumbId, accept));
}

// The first step of founding: the check's reply opens a confirmation popup, and only its confirm
// callback calls createGuild. The arguments are captured by value because both callbacks run long
// after this call has returned.
void GuildLogic::checkValid(const std::string& name, const std::string& intro, int frameId, int thumbId, Accept accept,
                            Action cb, Action failed) {
    foundation::Comm::request(
        "guild/check_valid",
        [=](Response&) {
            // The price comes from the guild model; when none is loaded the popup is given 0.
            auto model = GuildDataSet::getGuildModel();
            std::string message =
                Locale::get("GUILD.CREATE_CONFIRM", "길드를 만드시겠습니까?\n길드 생성에는 재화가 소모됩니다.");
            // The typed name is shown as it stands, never read as markup.
            UIManager::show(UI::Type::GuildCommon,
                            PopupGuildCommon::makeParam(
                                message, [=] { createGuild(name, intro, frameId, thumbId, accept, cb, failed); },
                                GuildScreenUtil::Name(name), std::nullopt, 1, 1, model ? model->create_price : 0));
        },
        createParams(name, intro, frameId, thumbId, accept));
}

void GuildLogic::createGuild(const std::string& name, const std::string& intro, int frameId, int thumbId, Accept accept,
                             Action cb, Action failed) {
    // Kept in the slot rather than in the reply handler, because the normal reply and the recovery
    // after a failure both end in TellCreated, which reads it there.
    createCb = std::move(cb);
    PlayerLogic::SendPaid(
        "guild/create", &GuildLogic::AfterCreate,
        [failed = std::move(failed)] {
            // The player's record decides the outcome: a guild_id of 12 is reported as a success,
            // while 0 or no record runs `failed`. The answer is read inside the callback, once
            // AfterRefreshPlayer has stored it.
            refreshPlayerGuild([failed] {
                // The servers made the guild before the reply was lost: the player is in it now.
                if (auto mine = GuildDataSet::getPlayerGuild(); mine && mine->guild_id > 0) return TellCreated();
                runGuildAction(failed);
            });
        },
        createParams(name, intro, frameId, thumbId, accept));
}

void GuildLogic::AfterCreate(Response& res) {
    const Json& r = res.json;
    // The player, the guild and the spent or gained items are all stored before the popup, so
    // whatever its confirmation opens reads the new guild.
    PlayerDataSet::setPlayer(r);
    GuildDataSet::initGuild(r);
    ResultItemUtil::setResultItemList(r);
    ServerOverlay::hide();
    TellCreated();
}

void GuildLogic::TellCreated() {
    UIManager::showYesPopup(Locale::get("GUILD.CREATE_OKAY", "길드를 생성했습니다."), [] {
        // Both steps wait for the player to close the popup, and the caller's callback runs before
        // the listeners of the key.
        runGuildAction(createCb);
        MM::pub(MMKey::guild_join_or_create_confirm);
    });
}

// ---- finding and reading guilds

void GuildLogic::recommGuildList(GuildListCb cb) {
    recommCb = std::move(cb);
    // Before the sign-in there is no game server to ask: the page shows its empty list.
    if (!foundation::Comm::site(foundation::CommType::main)) {
        // Called directly, before this function returns, and with nullopt instead of a list;
        // callers must be ready for both.
        if (recommCb) recommCb(std::nullopt);
        return;
    }
    ServerOverlay::send("guild/recommend_list", &GuildLogic::AfterRecommend);
}

void GuildLogic::AfterRecommend(Response& res) {
    const Json& r = res.json;
    // The player's own record and requests are stored before the callback, so a page can compare
    // the listed guilds with them.
    GuildDataSet::setPlayerGuild(r);
    GuildDataSet::setMyRequestList(r);
    auto list = listOf<Guild>(r, "guild_list");
    ServerOverlay::hide();
    if (recommCb) recommCb(list);
}

void GuildLogic::search(const std::string& name, GuildListCb cb) {
    searchCb = std::move(cb);
    ServerOverlay::send("guild/search", &GuildLogic::AfterSearch, {{"name", name}});
}

void GuildLogic::AfterSearch(Response& res) {
    const Json& r = res.json;
    GuildDataSet::setPlayerGuild(r);
    // A reply without "guild_list" reaches the callback as nullopt, a search without hits as an
    // empty list.
    auto list = listOf<Guild>(r, "guild_list");
    ServerOverlay::hide();
    if (searchCb) searchCb(list);
}

void GuildLogic::guildInfo(int guildId, InfoCb cb) {
    infoCb = std::move(cb);
    ServerOverlay::send("guild/guild_info", &GuildLogic::AfterGuildInfo, {{"guild_id", guildId}});
}

void GuildLogic::AfterGuildInfo(Response& res) {
    const Json& r = res.json;
    Json target = guildField(r, "target_guild");
    // The guild is null when the reply has no "target_guild" object, and either list may be
    // nullopt, so the callback has to check all three. The target is only handed over; it doesn't
    // replace the player's own guild.
    Ref<Guild> guild = target.isObject() ? Bean::makeBean<Guild>(target) : nullptr;
    auto members = listOf<PlayerGuild>(r, "target_guild_member_list");
    auto research = listOf<GuildResearch>(r, "target_guild_research_list");
    GuildBossDataSet::SetGuildBossSeason(guildField(r, GuildBossSeason::KEY));
    ServerOverlay::hide();
    if (infoCb) infoCb(guild, members, research);
}

void GuildLogic::refreshPlayerGuild(Action cb) {
    refreshPGCb = std::move(cb);
    ServerOverlay::send("guild/refresh_player", &GuildLogic::AfterRefreshPlayer);
}

void GuildLogic::AfterRefreshPlayer(Response& res) {
    const Json& r = res.json;
    GuildDataSet::setPlayerGuild(r);
    PlayerDataSet::setPlayer(r);
    ServerOverlay::hide();
    auto mine = GuildDataSet::getPlayerGuild();
    // A stored record with guild_id 0 means the player is in no guild any more, so the local guild
    // is dropped as well. Without any record nothing is concluded. This comes before the callback,
    // so callers such as createGuild's recovery see the settled state.
    if (mine && mine->guild_id < 1) GuildDataSet::leaveGuild();
    runGuildAction(refreshPGCb);
}

void GuildLogic::reloadGuild(Action cb) {
    reloadCb = std::move(cb);
    auto mine = GuildDataSet::getPlayerGuild();
    // Asks for the attendance check unless the record shows attendance on the current game day; a
    // missing record counts as not attended.
    bool checkAttendance = !mine || !TimeControl::isTodayByGame(mine->attendance_at);
    ServerOverlay::send("guild/reload", &GuildLogic::AfterReload, {{"check_attendance", checkAttendance}});
}

void GuildLogic::AfterReload(Response& res) {
    const Json& r = res.json;
    GuildDataSet::initGuild(r);
    // Emptied before the reply's list goes in, so no teamwork from before this reply stays behind.
    GuildDataSet::clearTeamworkList();
    GuildDataSet::setTeamworkList(r);
    GuildDataSet::setRequestList(r);
    MissionDataSet::SetCanClearViewList(r, true);
    GuildBossDataSet::SetGuildBoss(guildField(r, GuildBoss::KEY));
    GuildBossDataSet::SetGuildBossSeason(guildField(r, GuildBossSeason::KEY));
    GuildBossDataSet::SetGuildBossMonster(guildField(r, GuildBossMonster::KEY));
    GuildBossDataSet::SetMyGuildRanking(guildField(r, "guild_boss_ranking"));
    Json missions = guildField(r, "player_guild_mission_list");
    // Only an array is taken. Its rows are laid over the stored ones by difficulty, so a
    // difficulty the reply leaves out keeps its mission.
    if (missions.isArray()) GuildMissionDataSet::SetPlayerMission(missions);
    MissionDataSet::SetPlayerMissionManager(guildField(r, "mission_manager"));
    GuildDataSet::setGuildAttendenceRewardList(r);
    Json reward = guildField(r, "get_reward");
    // The type is tested before the value is read: a missing or non-boolean field leaves the
    // reward flag as it was and publishes nothing.
    if (reward.isBool() && reward.asBool()) {
        GuildDataSet::setIsReward(true);
        MM::pub(MMKey::ChangeCash);
    }
    // This reply calls back before the overlay ends: the main page opens under it.
    runGuildAction(reloadCb);
    ServerOverlay::hide();
}

// ---- joining and leaving

void GuildLogic::joinGuild(int guildId, Action cb) {
    joinCb = std::move(cb);
    ServerOverlay::send("guild/join", &GuildLogic::AfterJoin, {{"guild_id", guildId}});
}

void GuildLogic::AfterJoin(Response& res) {
    const Json& r = res.json;
    // Joining brings the player, the guild and its teamwork in one reply; all three are stored
    // before the callback, which can open the guild's page without another request.
    PlayerDataSet::setPlayer(r);
    GuildDataSet::initGuild(r);
    GuildDataSet::initTeamwork(r);
    ServerOverlay::hide();
    runGuildAction(joinCb);
}

void GuildLogic::sendJoinGuild(int guildId, Action cb) {
    sendJoinCb = std::move(cb);
    ServerOverlay::send("guild/send_join", &GuildLogic::AfterSendJoin, {{"guild_id", guildId}});
}

void GuildLogic::AfterSendJoin(Response& res) {
    // A sent request makes nobody a member yet, so only the player's own list of requests changes.
    GuildDataSet::setMyRequestList(res.json);
    ServerOverlay::hide();
    runGuildAction(sendJoinCb);
}

// Takes no callback: the page learns of the result through guild_request_update.
void GuildLogic::cancelRequest(int requestId) {
    ServerOverlay::send("guild/cancel_request", &GuildLogic::AfterCancelRequest, {{"request_id", requestId}});
}

void GuildLogic::AfterCancelRequest(Response& res) {
    GuildDataSet::setMyRequestList(res.json);
    ServerOverlay::hide();
    MM::pub(MMKey::guild_request_update);
}

void GuildLogic::accept(int requestId) {
    ServerOverlay::send("guild/accept", &GuildLogic::AfterAccept, {{"request_id", requestId}});
}

void GuildLogic::AfterAccept(Response& res) {
    GuildDataSet::setRequestList(res.json);
    GuildDataSet::initGuild(res.json);
    ServerOverlay::hide();
    // Accepting publishes two keys more than rejecting, because a new member also changes the
    // member list and the chat.
    MM::pub(MMKey::guild_reject_or_okay);
    MM::pub(MMKey::guild_build_member);
    MM::pub(MMKey::guild_chat_update);
}

void GuildLogic::reject(int requestId) {
    ServerOverlay::send("guild/reject", &GuildLogic::AfterReject, {{"request_id", requestId}});
}

void GuildLogic::AfterReject(Response& res) {
    GuildDataSet::setRequestList(res.json);
    GuildDataSet::initGuild(res.json);
    ServerOverlay::hide();
    MM::pub(MMKey::guild_reject_or_okay);
}

void GuildLogic::rejectAll() { ServerOverlay::send("guild/reject_all", &GuildLogic::AfterRejectAll); }

void GuildLogic::AfterRejectAll(Response& res) {
    GuildDataSet::setGuild(res.json);
    GuildDataSet::setPlayerGuild(res.json);
    // The waiting list is emptied here instead of being read from the reply, as accept and reject
    // do.
    GuildDataSet::clearRequestList();
    ServerOverlay::hide();
    MM::pub(MMKey::guild_reject_or_okay);
}

void GuildLogic::leaveGuild() { ServerOverlay::send("guild/leave", &GuildLogic::AfterLeave); }

void GuildLogic::AfterLeave(Response& res) {
    const Json& r = res.json;
    PlayerDataSet::setPlayer(r);
    // The local guild is dropped first and the reply's player record written after it, so that
    // record is the one that stands. Swapping the two would let leaveGuild have the last word.
    GuildDataSet::leaveGuild();
    GuildDataSet::setPlayerGuild(r);
    GuildDataSet::clearMemberList();
    GuildDataSet::clearChat();
    ServerOverlay::hide();
    // The key that announces the departure is published only when the player confirms the popup;
    // until then the data is already cleared while the screens have not been told.
    UIManager::show(UI::Type::CommonPopup, PopupCommon::makeParam(
                                               CommonPopupType::Yes, Locale::get("GUILD.GUILD_QUIT_OKAY"),
                                               [] { MM::pub(MMKey::guild_quit_confirm); }, nullptr));
}

void GuildLogic::breakGuild(Action cb) {
    breakCb = std::move(cb);
    ServerOverlay::send("guild/break", &GuildLogic::AfterBreak);
}

void GuildLogic::AfterBreak(Response& res) {
    const Json& r = res.json;
    PlayerDataSet::setPlayer(r);
    GuildDataSet::leaveGuild();
    GuildDataSet::setPlayerGuild(r);
    GuildDataSet::clearMemberList();
    ServerOverlay::hide();
    UIManager::showYesPopup(Locale::get("GUILD.GUILD_BREAK_OKAY"), [] { MM::pub(MMKey::guild_quit_confirm); });
    // Runs as soon as the popup is shown, without waiting for its confirmation. Only
    // guild_quit_confirm waits for that.
    runGuildAction(breakCb);
}

// ---- members

void GuildLogic::promoteUser(int targetId, Action cb) {
    // Promotion, demotion, delegation and dismissal share this slot and one handler, so the
    // callback that runs is that of the latest of them to be called.
    updateCb = std::move(cb);
    ServerOverlay::send("guild/promote", &GuildLogic::AfterUpdateMember, {{"target_id", targetId}});
}

void GuildLogic::demoteUser(int targetId, Action cb) {
    updateCb = std::move(cb);
    ServerOverlay::send("guild/demote", &GuildLogic::AfterUpdateMember, {{"target_id", targetId}});
}

void GuildLogic::delegateMaster(int targetId, Action cb) {
    updateCb = std::move(cb);
    ServerOverlay::send("guild/delegate", &GuildLogic::AfterUpdateMember, {{"target_id", targetId}});
}

void GuildLogic::dismissMaster(Action cb) {
    updateCb = std::move(cb);
    ServerOverlay::send("guild/dismiss", &GuildLogic::AfterUpdateMember);
}

void GuildLogic::AfterUpdateMember(Response& res) {
    GuildDataSet::setGuild(res.json);
    GuildDataSet::setPlayerGuild(res.json);
    GuildDataSet::setGuildMemberList(res.json);
    ServerOverlay::hide();
    // The callback comes before the two keys: it already reads the new member list, but the
    // listeners have not rebuilt yet.
    runGuildAction(updateCb);
    MM::pub(MMKey::guild_build_member);
    MM::pub(MMKey::GuildManageMember);
}

void GuildLogic::deportUser(int targetId, Action cb) {
    deportCb = std::move(cb);
    ServerOverlay::send("guild/deport",
                        [targetId](Response& res) {
                            GuildDataSet::setGuild(res.json);
                            GuildDataSet::setPlayerGuild(res.json);
                            // The member is removed by the captured id, since this handler reads
                            // no member list from the reply. The data changes before the keys go
                            // out, so the listeners rebuild without the deported member.
                            GuildDataSet::removeMemberOne(targetId);
                            ServerOverlay::hide();
                            MM::pub(MMKey::guild_build_member);
                            MM::pub(MMKey::guild_chat_update);
                            runGuildAction(deportCb);
                        },
                        {{"target_id", targetId}});
}

// ---- settings

void GuildLogic::AfterChangeSetting(Response& res, const Action& cb) {
    // Shared by the emblem and the info change. Each passes its own slot, so the two can be under
    // way together without mixing up their callbacks.
    GuildDataSet::setGuild(res.json);
    GuildDataSet::setPlayerGuild(res.json);
    ServerOverlay::hide();
    runGuildAction(cb);
}

void GuildLogic::ChangeSettingEmblem(int frameId, int thumbId, Action cb) {
    _changeEmblemCb = std::move(cb);
    // The slot is read when the reply arrives, not when the request is sent.
    ServerOverlay::send("guild/change_setting_emblem", [](Response& res) { AfterChangeSetting(res, _changeEmblemCb); },
                        {{"frame_id", frameId}, {"thumb_id", thumbId}});
}

void GuildLogic::ChangeSettingInfo(const std::string& intro, Accept accept, Action cb) {
    _changeSettingCb = std::move(cb);
    ServerOverlay::send("guild/change_setting_info", [](Response& res) { AfterChangeSetting(res, _changeSettingCb); },
                        {{"intro", intro}, {"is_accept", acceptName(accept)}});
}

void GuildLogic::ChangeNotice(const std::string& notice, Action cb) {
    _changeNoticeCb = std::move(cb);
    ServerOverlay::send("guild/change_notice", &GuildLogic::AfterChangeNotice, {{"notice", notice}});
}

void GuildLogic::AfterChangeNotice(Response& res) {
    GuildDataSet::initGuild(res.json);
    ServerOverlay::hide();
    // Listeners reload from the guild just stored, and the caller's callback runs after them.
    MM::pub(MMKey::guild_reload);
    runGuildAction(_changeNoticeCb);
}

void GuildLogic::ChangeGuildName(const std::string& name, Action cb, Action failed) {
    _changeNameCb = std::move(cb);
    PlayerLogic::SendPaid("guild/change_guild_name", &GuildLogic::AfterChangeName,
                          [failed = std::move(failed)] {
                              // The name may have changed although the request failed, so the
                              // whole guild is read again. Then the listeners are told, and
                              // `failed` comes last. The reload goes through reloadGuild and so
                              // takes over its callback slot.
                              reloadGuild([failed] {
                                  MM::pub(MMKey::guild_reload);
                                  runGuildAction(failed);
                              });
                          },
                          {{"name", name}});
}

void GuildLogic::AfterChangeName(Response& res) {
    GuildDataSet::initGuild(res.json);
    // The items in the reply are applied before the key goes out, so what the listeners show of
    // the holdings already includes the rename.
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    MM::pub(MMKey::guild_reload);
    runGuildAction(_changeNameCb);
}

// ---- teamwork

void GuildLogic::createTeamwork(Action cb) {
    // Tested before the callback is stored, so a second tap can't replace the callback of the
    // request under way. The ignored call's `cb` is never run.
    if (teamworkCreateLock) return;
    _createTeamworkCb = std::move(cb);
    teamworkCreateLock = true;
    // A refusal shows the common error popup and opens the guard again, so that a later tap is heard.
    ServerOverlay::sendThenOnFailure("guild/make_teamwork", &GuildLogic::AfterCreateTeamwork,
                                     [] { teamworkCreateLock = false; });
}

void GuildLogic::AfterCreateTeamwork(Response& res) {
    if (payloadMissing(res)) {
        ServerOverlay::hide();
        // Ends without storing anything and without the callback; a caller waiting on `cb` hears
        // nothing.
        teamworkCreateLock = false;
        return;
    }
    const Json& r = res.json;
    GuildDataSet::setGuild(r);
    GuildDataSet::setPlayerGuild(r);
    GuildDataSet::setGuildRewardList(r);
    Json teamwork = guildField(r, "teamwork");
    // One new teamwork is added to those already listed. Joining differs: it replaces the whole
    // list with the reply's.
    if (teamwork.isObject()) GuildDataSet::addGuildTeamwork(Bean::makeBean<GuildTeamwork>(teamwork));
    MissionDataSet::SetCanClearViewList(r, true);
    ServerOverlay::hide();
    // Opened before the callback, so a callback that starts another teamwork is not turned away.
    teamworkCreateLock = false;
    runGuildAction(_createTeamworkCb);
}

void GuildLogic::joinTeamwork(int teamworkId, Action cb) {
    if (teamworkJoinLock) return;
    _joinTeamworkCb = std::move(cb);
    teamworkJoinLock = true;
    auto mine = GuildDataSet::getPlayerGuild();
    // With a count of 0, or no record, the popup answers at once and nothing is sent; from 1 on
    // the request goes out. The guard is already closed at this point, so this way out has to open
    // it again.
    if (!mine || mine->teamwork_count < 1) {
        UIManager::showYesPopup(Locale::get("GUILD.TEAMWORK_COUNT_ZERO", "공동 작전 참여 횟수 부족"));
        teamworkJoinLock = false;
        return;
    }
    ServerOverlay::send("guild/join_teamwork", &GuildLogic::AfterJoinTeamwork, &GuildLogic::FailJoinTeamwork,
                        {{"teamwork_id", teamworkId}});
}

void GuildLogic::AfterJoinTeamwork(Response& res) {
    if (payloadMissing(res)) {
        ServerOverlay::hide();
        teamworkJoinLock = false;
        return;
    }
    const Json& r = res.json;
    GuildDataSet::setPlayerGuild(r);
    GuildDataSet::setGuild(r);
    // Applies the rewards and keeps the acquired lines for the popup below, which gets an empty
    // list when the reply has none.
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    // Emptied first, so a teamwork the reply no longer lists disappears from the page.
    GuildDataSet::clearTeamworkList();
    GuildDataSet::setTeamworkList(r);
    MissionDataSet::SetCanClearViewList(r, true);
    ServerOverlay::hide();
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(gained.value_or(std::vector<foundation::ResultItemRef>{}),
                                               Locale::get("GUILD.REWARD_DESC"), nullptr, false, false, false));
    // As in creating, the guard opens before the callback, which may therefore join another
    // teamwork.
    teamworkJoinLock = false;
    runGuildAction(_joinTeamworkCb);
}

void GuildLogic::FailJoinTeamwork(Response& res) {
    ServerOverlay::hide();
    // The server's message becomes a text key: "FULL" would be looked up as "SERVER_FULL". The key
    // is its own fallback, so a message without a translation shows as the bare key, and a reply
    // without a message as "SERVER_".
    std::string key = "SERVER_" + res.message.value_or("");
    UIManager::showYesPopup(Locale::get(key, key));
    teamworkJoinLock = false;
}

// Only opens the guards. A request under way is not cancelled, and its handler still stores the
// reply and runs the callback.
void GuildLogic::releaseTeamworkLock() { teamworkJoinLock = teamworkCreateLock = false; }

// ---- research and lobby

void GuildLogic::research(int researchId, int amount, Action cb, Action failed) {
    researchCb = std::move(cb);
    // After a failure the guild is reloaded before `failed` runs, so the caller redraws from what
    // the servers hold. No key is published on this road, unlike after a failed rename.
    PlayerLogic::SendPaid("guild/research", &GuildLogic::AfterResearch,
                          [failed = std::move(failed)] { reloadGuild(failed); },
                          {{"research_id", researchId}, {"amount", amount}});
}

void GuildLogic::AfterResearch(Response& res) {
    const Json& r = res.json;
    GuildDataSet::setPlayerGuild(r);
    // The materials spent and the new research levels are both stored before the callback, so a
    // page redrawn there shows the two in step.
    ResultItemUtil::setResultItemList(r);
    GuildDataSet::setGuildResearchList(r);
    MissionDataSet::SetCanClearViewList(r, true);
    ServerOverlay::hide();
    runGuildAction(researchCb);
}

void GuildLogic::ChangeLobbyState(int state, Action cb) {
    _changeLobbyStateCb = std::move(cb);
    ServerOverlay::send("guild/change_lobby_state", &GuildLogic::AfterChangeLobbyState, {{"state", state}});
}

void GuildLogic::AfterChangeLobbyState(Response& res) {
    // The lobby state belongs to the player's own record; the guild itself is left as it is.
    GuildDataSet::setPlayerGuild(res.json);
    ServerOverlay::hide();
    runGuildAction(_changeLobbyStateCb);
}

}  // namespace features
