#pragma once
#include <functional>
#include <vector>

#include "features/social/guild_boss/data/GuildBossTables.h"

namespace foundation {
struct Response;
}

namespace features {

/// The guild boss actions of the game server: one function per action, one after-handler per reply, one callback
/// slot per action (a second call before the reply replaces the first one's callback). The join, the progress
/// report and the end report answer their failures themselves; the others leave them to the transport's popup.
class GuildBossLogic {
public:
    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;

    /// Whether there is anyone to ask for: a signed-in guild member. Screens drawn before the sign-in show what
    /// they hold.
    static bool CanAsk();

    static void BattleJoin(int grade, Action cb, Action failCb);
    /// A progress report, without the server overlay.
    static void BattleUpdate(int purifyCount, BoolAction cb, Action failCb);
    /// Whether a progress report is still out. Each reply carries the player's holdings as the servers then had them,
    /// so the fight sends its next report only once the last one is answered: a slow reply that came after a later
    /// one would put back what the player held before.
    static bool BattleUpdateOut() { return _battleUpdateOut; }
    static void BattleEnd(int purifyCount, BoolAction cb, Action failCb);
    /// Whether a progress report of this fight was refused with the servers' word that the player is out of it.
    static bool BattleUpdateRefused() { return _battleUpdateRefused; }
    /// `failed`, when given, runs after the transport's error popup of a refused page.
    static void Page(Action cb, Action failed = nullptr);
    static void Refresh(Action cb);
    static void Torch(Action cb);
    static void MemberInfo(Action cb);
    /// `heroIdArr` is the edited party's six slots in order, 0 for an empty one.
    static void ChangeParty(const std::vector<int>& heroIdArr, int captainPresetId, int familiarId, Action cb);
    static void GetBattleMember(int grade, std::function<void(std::vector<Ref<PlayerGuildBossBattleInfo>>)> cb);
    static void GetMemberGuildBoss(std::function<void(std::vector<Ref<PlayerGuildBoss>>)> cb);

    // The guild cash boss.
    /// `failed`, when given, runs after the transport's error popup of a refused page.
    static void CashPage(Action cb, Action failed = nullptr);
    static void CashRefresh(Action cb);
    static void CashBossBattleJoin(int grade, Action cb, Action failCb);
    /// A progress report, without the server overlay; the callback hears whether the level fell.
    static void CashBossBattleUpdate(int purifyCount, BoolAction cb, Action failCb);
    /// The same as `BattleUpdateOut` for the cash boss's fight.
    static bool CashBattleUpdateOut() { return _cashBattleUpdateOut; }
    /// Whether a progress report of this cash boss fight was refused for the player being out of it.
    static bool CashBattleUpdateRefused() { return _cashBattleUpdateRefused; }
    /// The end report of the battle joined last; the callback hears whether the servers count the level cleared.
    static void CashBossBattleEnd(const BBNumber& totalDamage, const BBNumber& remainHp, bool isKillBoss, BoolAction cb,
                                  Action failCb);
    static void ChangeCashBossParty(const std::vector<int>& heroIdArr, int captainPresetId, int familiarId, Action cb);

    static void AfterBattleJoin(foundation::Response& res);
    static void AfterBattleJoinFail(foundation::Response& res);
    static void AfterBattleUpdate(foundation::Response& res);
    static void AfterBattleUpdateFail(foundation::Response& res);
    static void AfterBattleEnd(foundation::Response& res);
    static void AfterBattleEndFail(foundation::Response& res);
    static void AfterPage(foundation::Response& res);
    static void AfterRefresh(foundation::Response& res);
    static void AfterTorch(foundation::Response& res);
    static void AfterMemberInfo(foundation::Response& res);
    static void AfterChangeParty(foundation::Response& res);
    static void AfterGetBattleMember(foundation::Response& res);
    static void AfterGetMemberGuildBoss(foundation::Response& res);
    static void AfterCashPage(foundation::Response& res);
    static void AfterCashRefresh(foundation::Response& res);
    static void AfterCashBattleJoin(foundation::Response& res);
    static void AfterCashBattleJoinFail(foundation::Response& res);
    static void AfterCashBattleUpdate(foundation::Response& res);
    static void AfterCashBattleUpdateFail(foundation::Response& res);
    static void AfterCashBattleEnd(foundation::Response& res);
    static void AfterCashBattleEndFail(foundation::Response& res);
    static void AfterChangeCashBossParty(foundation::Response& res);

    /// The text of a failure's "SERVER_" key, or the key itself when it has none.
    static std::string FailText(const foundation::Response& res);
    static void reset();

private:
    static inline Action _battleJoinCb, _battleJoinFailCb;
    static inline BoolAction _battleUpdateCb;
    static inline Action _battleUpdateFailCb;
    static inline bool _battleUpdateRefused = false, _battleUpdateOut = false;
    /// The fight's end went out while a progress report was: that report's reply is older than the end's.
    static inline bool _battleUpdateBeforeEnd = false, _cashBattleUpdateBeforeEnd = false;
    static inline BoolAction _battleEndCb;
    static inline Action _battleEndFailCb;
    static inline Action _pageCb, _refreshCb, _torchCb, _memberInfoCb, _changePartyMember;
    static inline std::function<void(std::vector<Ref<PlayerGuildBossBattleInfo>>)> _getBattleMemberCb;
    static inline std::function<void(std::vector<Ref<PlayerGuildBoss>>)> _getMemberGuildBossCb;
    static inline Action _cashPageCb, _cashRefreshCb, _cashBattleJoinCb, _cashBattleJoinFailCb;
    static inline BoolAction _cashBattleUpdateCb, _cashBattleEndCb;
    static inline Action _cashBattleUpdateFailCb, _cashBattleEndFailCb;
    static inline bool _cashBattleUpdateRefused = false, _cashBattleUpdateOut = false;
};

}  // namespace features
