#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/social/chat/screens/ChatPopups.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "features/social/guild_boss/screens/SlotGuildBossMemberRanking.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/PooledSlotList.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One seat of the boss fight: lit while a member holds it.
class ObjGuildBossJoinMember : public engine::Component {
    COMPONENT(ObjGuildBossJoinMember)
public:
    VIEW(engine::GameObject, _joinMemberObj);
    void OnActivate(bool isJoin) { _joinMemberObj->setActive(isJoin); }
};

/// The guild boss: the season and its countdown, the guild's banner and rank, the boss of the grade with the
/// guild's purifications, the torch, the members' ranking with the player's own row, the party, the tickets and
/// their refill, the seats of the fight and the guild chat's last line. From here the player lights the torch,
/// opens the boss's screens, edits the party and enters the fight.
class PageGuildBoss : public PageWorldmapContents {
    COMPONENT(PageGuildBoss)
public:
    static constexpr const char* SHOW_BOSS_INFO_KEY = "show_boss_info";
    static constexpr float AUTO_REFRESH_TIME = 30;
    /// Ranking rows made ahead, when the page is first made.
    static constexpr int RowsMadeAhead = 10;

    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Label, _seasonText);
    VIEW(engine::Label, _seasonTimeText);
    VIEW(engine::Button, _rewardInfoBtn);
    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Label, _guildNameText);
    VIEW(engine::Label, _guildRankingText);
    VIEW(engine::Button, _guildBtn);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _bossSkillInfoBtn);
    VIEW(engine::Button, _bossInfoBtn);
    VIEW(engine::Label, _bossNameText);
    VIEW(UITypeSetting, _bossType);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Image, _bossThumb);
    VIEW(UIButtonUtil, _torchBtn);
    VIEW(engine::Label, _torchTimeText);
    VIEW(UITypeSetting, _torchType);
    VIEW(engine::Button, _torchInfoBtn);
    VIEW(engine::GameObject, _torchOnFx);
    VIEW(engine::Label, _purifyText);
    VIEW(engine::Label, _needPurifyText);
    VIEW(engine::RecyclingList, _rankingScroll);
    VIEW(SlotGuildBossMemberRanking, _myRankingSlot);
    VIEW(SlotGuildBossMemberRanking, _tempSlot);
    VIEW(engine::GameObject, _rankingEmptyObj);
    VIEW(engine::Button, _refreshBtn);
    VIEW(UIObjChat, _uiChat);
    VIEW(UIPartyInfoMini, _uiPartyInfo);
    VIEW(engine::Button, _formationInfoBtn);
    VIEW(engine::Button, _ticketBtn);
    VIEW(engine::Label, _ticketText);
    VIEW(engine::Label, _ticketTimeText);
    VIEW(engine::Button, _battleBtn);
    VIEW_LIST(ObjGuildBossJoinMember, _joinMemberList);
    VIEW(engine::GameObject, _seasonEndObj);
    VIEW(engine::Button, _backBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onDestroy() override;
    void onBack() override;
    void AfterTutorialPlaying(const std::vector<std::any>& param) override;
    void AfterStartFail() override;

    void BuildSeason();
    void BuildGuildInfo();
    void BuildBossInfo();
    void BuildTorch();
    void BuildRanking();
    void BuildPartyInfo();
    void BuildTicket();
    void BuildJoinMember();
    void BuildSeasonEnd();
    void BuildNextBoss();
    void BuildSeasonHistory();

    void OnClickRewardInfoBtn();
    void OnClickGuildBtn();
    void AfterReloadGuild();
    void OnClickBossSkillInfoBtn();
    void OnClickBossInfoBtn();
    void OnClickFormationInfoBtn();
    void OnClickTicketBtn();
    void OnClickTorchBtn();
    void OnClickTorchInfoBtn();
    void OnClickRefreshBtn();
    void OnClickBattleBtn();
    void OnClickRankingBtn();
    void AfterRefresh();
    void AfterTorchBtn();
    void DailyRefresh();
    void OnTickSeasonTimer();
    void OnCompleteSeasonTimer();
    void OnTickTorchTimer();
    void OnCompleteTorchTimer();
    void OnTickTicketTimer();
    void OnCompleteTicketTimer();
    /// The countdowns' texts of the time left until a server time: the season's days, hours, minutes and seconds,
    /// the torch's minutes and seconds, the ticket refill's hours, minutes and seconds.
    static std::string SeasonTimeText(int64_t end);
    static std::string TorchTimeText(int64_t end);
    static std::string TicketTimeText(int64_t end);
    /// The current objects of the data sets; the page keeps no copies.
    static Ref<GuildBossMonster> BossMonster();

private:
    void BattleJoin();
    void AfterBattleJoin();
    void OnTutorialEnd(const std::vector<std::any>& param) { AfterTutorialPlaying(param); }
    /// The entry popups wait while the page's own tutorial has not been seen.
    bool tutorialGuard();
    static engine::Routine AutoRefreshEnumerator(engine::Handle<PageGuildBoss> self);
    /// The guild chat's poll: every chat refresh time of game time (shorter while the chat page is open).
    static engine::Routine BuildChat();
    /// Everything the page shows, from the guild boss's data as it stands.
    void BuildPage();

    foundation::RemainTimer _seasonTimer, _torchTimer, _ticketTimer;
    std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    PooledSlotList<SlotGuildBossMemberRanking> _rankingScrollInterface;
    engine::RoutineHandle _autoRefreshCoroutine;
    engine::RoutineHandle _chatCoroutine;
    bool _subscribed = false;
};

}  // namespace features
