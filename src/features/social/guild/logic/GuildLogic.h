#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/social/guild/data/GuildBeans.h"

namespace foundation {
struct Response;
}

namespace features {

/// The guild actions of the game server: one function per action, one after-handler per reply. Each call keeps the
/// caller's callback in its action's slot (promotion, demotion, delegation and dismissal share one), so a second
/// call before the reply replaces the callback both replies run. The teamwork actions are guarded against a second
/// tap while one is pending.
class GuildLogic {
public:
    using Action = std::function<void()>;
    using GuildList = std::optional<std::vector<Ref<Guild>>>;
    using GuildListCb = std::function<void(const GuildList&)>;
    using MemberList = std::optional<std::vector<Ref<PlayerGuild>>>;
    using ResearchList = std::optional<std::vector<Ref<GuildResearch>>>;
    using InfoCb = std::function<void(const Ref<Guild>&, const MemberList&, const ResearchList&)>;
    using Accept = Guild::GuildAccept;

    // ---- founding
    static void checkFirstValid(const std::string& name, const std::string& intro, int frameId, int thumbId,
                                Accept accept, Action cb);
    /// Then asks for confirmation with the price; its yes founds the guild.
    static void checkValid(const std::string& name, const std::string& intro, int frameId, int thumbId, Accept accept,
                           Action cb, Action failed = nullptr);
    /// Paid in gems: after a lost or broken reply the servers may have made the guild. The holdings and the player's
    /// own member row are asked again: a player now in a guild is told of the creation and moved in as after a
    /// success (`cb`, then the join message); otherwise `failed` runs.
    static void createGuild(const std::string& name, const std::string& intro, int frameId, int thumbId, Accept accept,
                            Action cb, Action failed = nullptr);

    // ---- finding and reading guilds
    static void recommGuildList(GuildListCb cb);
    static void search(const std::string& name, GuildListCb cb);
    /// Any guild, for display only: nothing of it is stored.
    static void guildInfo(int guildId, InfoCb cb);
    /// The player's own member row; without a guild the stored guild is forgotten.
    static void refreshPlayerGuild(Action cb);
    /// The whole own guild, reporting the day's attendance. Needs the own member row.
    static void reloadGuild(Action cb);

    // ---- joining and leaving
    static void joinGuild(int guildId, Action cb);
    static void sendJoinGuild(int guildId, Action cb);
    static void cancelRequest(int requestId);
    static void accept(int requestId);
    static void reject(int requestId);
    static void rejectAll();
    static void leaveGuild();
    static void breakGuild(Action cb);

    // ---- members
    static void promoteUser(int targetId, Action cb);
    static void demoteUser(int targetId, Action cb);
    static void delegateMaster(int targetId, Action cb);
    static void dismissMaster(Action cb);
    static void deportUser(int targetId, Action cb);

    // ---- settings
    static void ChangeSettingEmblem(int frameId, int thumbId, Action cb);
    static void ChangeSettingInfo(const std::string& intro, Accept accept, Action cb);
    static void ChangeNotice(const std::string& notice, Action cb);
    /// Paid in gems: after a lost or broken reply the holdings and then the guild are asked again, and `failed`
    /// runs.
    static void ChangeGuildName(const std::string& name, Action cb, Action failed);

    // ---- teamwork, research, lobby
    static void createTeamwork(Action cb);
    static void joinTeamwork(int teamworkId, Action cb);
    static void releaseTeamworkLock();
    /// Paid in contribution: the same as a new name.
    static void research(int researchId, int amount, Action cb, Action failed);
    static void ChangeLobbyState(int state, Action cb);

    static bool isTeamworkCreateLocked() { return teamworkCreateLock; }
    static bool isTeamworkJoinLocked() { return teamworkJoinLock; }
    static void reset();

private:
    static void AfterCreate(foundation::Response& res);
    /// The creation's success popup; its yes runs the creation's callback and tells the entry screens.
    static void TellCreated();
    static void AfterRecommend(foundation::Response& res);
    static void AfterSearch(foundation::Response& res);
    static void AfterGuildInfo(foundation::Response& res);
    static void AfterRefreshPlayer(foundation::Response& res);
    static void AfterReload(foundation::Response& res);
    static void AfterJoin(foundation::Response& res);
    static void AfterSendJoin(foundation::Response& res);
    static void AfterCancelRequest(foundation::Response& res);
    static void AfterAccept(foundation::Response& res);
    static void AfterReject(foundation::Response& res);
    static void AfterRejectAll(foundation::Response& res);
    static void AfterLeave(foundation::Response& res);
    static void AfterBreak(foundation::Response& res);
    static void AfterUpdateMember(foundation::Response& res);
    static void AfterChangeSetting(foundation::Response& res, const Action& cb);
    static void AfterChangeNotice(foundation::Response& res);
    static void AfterChangeName(foundation::Response& res);
    static void AfterCreateTeamwork(foundation::Response& res);
    static void AfterJoinTeamwork(foundation::Response& res);
    static void FailJoinTeamwork(foundation::Response& res);
    static void AfterResearch(foundation::Response& res);
    static void AfterChangeLobbyState(foundation::Response& res);

    static inline bool teamworkJoinLock = false;
    static inline bool teamworkCreateLock = false;
    static inline GuildListCb recommCb, searchCb;
    static inline InfoCb infoCb;
    static inline Action createCb, breakCb, reloadCb, joinCb, sendJoinCb, deportCb, refreshPGCb, researchCb, updateCb,
        _changeSettingCb, _changeNoticeCb, _changeEmblemCb, _changeNameCb, _createTeamworkCb, _joinTeamworkCb,
        _changeLobbyStateCb;
};

}  // namespace features
