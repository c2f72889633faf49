/*
 * Runs the guild boss page: it draws the held season, boss, torch, ranking, party and tickets, and
 * leads to the battle and the related popups. onCreate wires the buttons and timers once;
 * onActivate builds the page, then starts the chat poll, the timed refresh and the message
 * subscriptions, which onDeactivate takes down again. The Build methods read the shared data sets
 * afresh and tolerate missing records, so they can be called again at any time. Replies to a
 * refresh, whether from the button, the timer, the day's turn or a failed start, all end in
 * AfterRefresh, which redraws only the parts a refresh can change.
 */
#include "features/social/guild_boss/screens/PageGuildBoss.h"

#include <sstream>

#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/guild_boss/screens/GuildBossChat.h"
#include "features/social/guild_boss/screens/GuildBossEntry.h"
#include "features/social/guild_boss/screens/GuildBossPopups.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/startup/UIMain.h"
#include "features/story/logic/TutorialLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

constexpr const char* kBgm = "bgm_guild_boss_normal";

// An empty key clears the image instead of looking up an atlas.
void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    image.setSprite(key.empty() ? nullptr : ::ResourceManager::getSpriteFromAtlas(key.atlas, key.name));
}

}  // namespace

void PageGuildBoss::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, false);
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _rewardInfoBtn->onClick.add(*this, [this] { OnClickRewardInfoBtn(); });
    _guildBtn->onClick.add(*this, [this] { OnClickGuildBtn(); });
    _rankingBtn->onClick.add(*this, [this] { OnClickRankingBtn(); });
    _bossSkillInfoBtn->onClick.add(*this, [this] { OnClickBossSkillInfoBtn(); });
    _bossInfoBtn->onClick.add(*this, [this] { OnClickBossInfoBtn(); });
    _torchBtn->onClick().add(*this, [this] { OnClickTorchBtn(); });
    _torchInfoBtn->onClick.add(*this, [this] { OnClickTorchInfoBtn(); });
    _refreshBtn->onClick.add(*this, [this] { OnClickRefreshBtn(); });
    _formationInfoBtn->onClick.add(*this, [this] { OnClickFormationInfoBtn(); });
    _ticketBtn->onClick.add(*this, [this] { OnClickTicketBtn(); });
    _battleBtn->onClick.add(*this, [this] { OnClickBattleBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });

    // The timer callbacks are set once here; afterwards the Build methods only start a countdown
    // with setTime or stop it with tickOff.
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    _seasonTimer.setCompleteCallback([this] { OnCompleteSeasonTimer(); });
    _torchTimer.setTickCallback([this] { OnTickTorchTimer(); });
    _torchTimer.setCompleteCallback([this] { OnCompleteTorchTimer(); });
    _ticketTimer.setTickCallback([this] { OnTickTicketTimer(); });
    _ticketTimer.setCompleteCallback([this] { OnCompleteTicketTimer(); });
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
    // The list and the slots must be created before onActivate, because BuildPage fills them
    // straight away.
    _rankingScrollInterface.Create(*_rankingScroll, *_tempSlot, RowsMadeAhead);
    _myRankingSlot->OnCreate();
    _uiChat->OnCreate();
    _uiPartyInfo->OnCreate(PartyType::GuildBoss, nullptr);
}

void PageGuildBoss::OnClickRewardInfoBtn() { UIManager::show(UI::Type::GuildBossRewardInfo); }

void PageGuildBoss::OnClickGuildBtn() {
    // The guild's main screen opens from the reply, so it shows reloaded data rather than what was
    // held at the click.
    GuildLogic::reloadGuild([this] { AfterReloadGuild(); });
}

void PageGuildBoss::AfterReloadGuild() { UIGuildUtil::ShowGuildMainUI(GuildMainTab::Lobby); }

void PageGuildBoss::OnClickBossSkillInfoBtn() { UIManager::show(UI::Type::GuildBossSkill); }

void PageGuildBoss::OnClickBossInfoBtn() {
    auto boss = GuildBossDataSet::GetGuildBoss();
    // Falls back to grade 1 when no boss is held, so the popup still gets a grade to open on.
    UIManager::show(UI::Type::GuildBossInfo, PopupGuildBossInfo::MakeParam(boss ? boss->current_grade : 1));
}

void PageGuildBoss::OnClickFormationInfoBtn() { UIManager::showYesPopup(Locale::get("GUILDBOSS.FORMATION_DESC")); }

void PageGuildBoss::OnClickTicketBtn() {
    UIManager::show(UI::Type::RewardInfo,
                    PopupResultRewardInfo::MakeParam(foundation::ResultItem::Target::GuildBossTicket, 0));
}

// The Build methods and the tick callbacks share these three helpers, so the text written at build
// keeps its form on the first tick. A season shows days, a torch only minutes and seconds.
std::string PageGuildBoss::SeasonTimeText(int64_t end) {
    return TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, end);
}
std::string PageGuildBoss::TorchTimeText(int64_t end) {
    return TimeControl::getRemainTimeStr(foundation::TimeStrType::mm_ss, end);
}
std::string PageGuildBoss::TicketTimeText(int64_t end) {
    return TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, end);
}

void PageGuildBoss::OnTickSeasonTimer() { _seasonTimeText->setText(SeasonTimeText(_seasonTimer.end_time())); }
void PageGuildBoss::OnCompleteSeasonTimer() { _seasonTimeText->setText("-"); }
void PageGuildBoss::OnTickTorchTimer() { _torchTimeText->setText(TorchTimeText(_torchTimer.end_time())); }
// Rebuilding asks IsTorchActive again, so the button comes back only if the torch has really gone
// out.
void PageGuildBoss::OnCompleteTorchTimer() { BuildTorch(); }
void PageGuildBoss::OnTickTicketTimer() { _ticketTimeText->setText(TicketTimeText(_ticketTimer.end_time())); }

void PageGuildBoss::OnCompleteTicketTimer() {
    // The refill comes at the day's turn; the page applies it without asking.
    if (auto mine = GuildBossDataSet::GetPlayerGuildBoss()) mine->RefreshDaily();
    _ticketTimeText->setText("");
    // If the tickets are still below the maximum after the refill, this writes a new time and
    // starts the countdown again, so the text cleared above is filled once more.
    BuildTicket();
}

Ref<GuildBossMonster> PageGuildBoss::BossMonster() { return GuildBossDataSet::GetGuildBossMonster(); }

void PageGuildBoss::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    // Draws what is already held first, so the page is not blank while a reply is awaited.
    BuildPage();
    // Opened without the page's reply (not through the world map): ask for it and build again when it comes.
    if (!GuildBossDataSet::GetGuildBossSeason() && GuildBossLogic::CanAsk()) {
        // The reply may come after the page is destroyed or hidden. The handle covers the first
        // case and the activeSelf test the second; either way the reply is dropped.
        auto self = handle<PageGuildBoss>();
        GuildBossLogic::Page([self] {
            if (auto* p = self.tryGet(); p && p->gameObject().activeSelf()) p->BuildPage();
        });
    }
    guild_boss_chat::FetchThenShow(*_uiChat, true);
    // The chat's poll and the page's own refresh run on the UI root: the page is still hidden here, and a hidden
    // page starts no routine.
    _chatCoroutine.stop();
    _autoRefreshCoroutine.stop();
    if (auto* host = startup::UIMain::instance) {
        _chatCoroutine = host->startRoutine(BuildChat());
        _autoRefreshCoroutine = host->startRoutine(AutoRefreshEnumerator(handle<PageGuildBoss>()));
    }
    // The flag keeps a repeated activation from subscribing twice, which would run each handler
    // twice per message. onDeactivate clears it.
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::GuildBossPartyChange, this, &PageGuildBoss::BuildPartyInfo);
        MM::sub(MMKey::PartyFamiliarChange, this, &PageGuildBoss::BuildPartyInfo);
        MM::sub(MMKey::GuildBossTorch, this, &PageGuildBoss::AfterTorchBtn);
        MM::sub(MMKey::DailyTimerComplete, this, &PageGuildBoss::DailyRefresh);
        MM::sub(MMKey::TutorialEnd, this, &PageGuildBoss::OnTutorialEnd);
    }
}

// Builds every part in one pass. The last two calls can open popups, so they come after the page
// beneath them is filled in.
void PageGuildBoss::BuildPage() {
    BuildSeason();
    BuildGuildInfo();
    BuildBossInfo();
    // The lighting effect belongs to the moment a torch is lit; only AfterTorchBtn turns it on, so
    // a plain rebuild starts with it off.
    _torchOnFx->setActive(false);
    BuildTorch();
    BuildRanking();
    BuildPartyInfo();
    BuildTicket();
    BuildJoinMember();
    BuildSeasonEnd();
    BuildNextBoss();
    BuildSeasonHistory();
}

void PageGuildBoss::AfterActivate() {
    UIBase::AfterActivate();
    LoadingManager::endLoading(LoadingType::Common);
    // The stage's sound is muted while the page plays its own music; onDeactivate undoes both.
    foundation::SoundManager::SetStageMuteState(true);
    foundation::SoundManager::PlayContentBgm(true, kBgm);
}

void PageGuildBoss::onDeactivate() {
    UIBase::onDeactivate();
    _uiChat->OnDeactivate();
    _rankingScrollInterface.Build({});
    _chatCoroutine.stop();
    _autoRefreshCoroutine.stop();
    // This list must mirror the one in onActivate: a subscription left out here would keep calling
    // a closed page.
    if (_subscribed) {
        _subscribed = false;
        MM::unsub(MMKey::GuildBossPartyChange, this, &PageGuildBoss::BuildPartyInfo);
        MM::unsub(MMKey::PartyFamiliarChange, this, &PageGuildBoss::BuildPartyInfo);
        MM::unsub(MMKey::GuildBossTorch, this, &PageGuildBoss::AfterTorchBtn);
        MM::unsub(MMKey::DailyTimerComplete, this, &PageGuildBoss::DailyRefresh);
        MM::unsub(MMKey::TutorialEnd, this, &PageGuildBoss::OnTutorialEnd);
    }
    foundation::SoundManager::PlayContentBgm(false, kBgm);
    foundation::SoundManager::SetStageMuteState(false);
}

void PageGuildBoss::onDestroy() {
    // Both routines are hosted by the UI root, not by this page, so they would outlive it if they
    // were not stopped here.
    _autoRefreshCoroutine.stop();
    _chatCoroutine.stop();
}

void PageGuildBoss::BuildSeason() {
    auto season = GuildBossDataSet::GetGuildBossSeason();
    _seasonText->setText(
        Locale::format("{0} {1}", {Locale::get("GUILDBOSS.SEASON"), std::to_string(season ? season->id : 0)}));
    // A missing season and a closed one look alike: "-" and no countdown.
    if (!season || season->IsClosed()) {
        // A countdown left running from an earlier build would write over the "-" on its next tick.
        _seasonTimer.tickOff();
        _seasonTimeText->setText("-");
        return;
    }
    _seasonTimeText->setText(SeasonTimeText(season->close_at));
    _seasonTimer.setTime(season->close_at);
}

void PageGuildBoss::BuildGuildInfo() {
    auto guild = GuildDataSet::getGuild();
    _emblemPool->Build(guild ? guild->frame_id : 0, guild ? guild->thumb_id : 0);
    _guildNameText->setText(guild ? GuildScreenUtil::Name(guild->name) : std::string());
    // Rank 0 means the guild has no rank yet and shows as "-"; other ranks go through
    // commaNotation.
    int rank = GuildBossDataSet::MyGuildRanking;
    _guildRankingText->setText(
        Locale::getValue("GUILDBOSS.RANKING_UNIT", rank == 0 ? std::string("-") : ZUtil::commaNotation(rank)));
}

void PageGuildBoss::BuildBossInfo() {
    auto monster = BossMonster();
    // The row is missing either when no boss is held or when the boss has no model. Both hide the
    // picture and blank the texts, and the attribute mark is left as it was.
    auto row = monster ? monster->GetModel() : nullptr;
    _bossThumb->gameObject().setActive(row != nullptr);
    if (!row) {
        Log::w("[PageGuildBoss] no boss is held for the guild");
        _bossNameText->setText("");
        _gradeText->setText("");
        return;
    }
    _bossNameText->setText(GuildBossDataSet::GetGuildBossName(row->monster_id));
    _bossType->active(static_cast<int>(row->attribute));
    _gradeText->setText(GuildBossDataSet::GetGradeStr(monster->grade));
    showSprite(*_bossThumb, GuildBossDataSet::GetBossThumbFull(row->monster_id));
}

// While the torch burns the button is switched off and the countdown runs to torch_end_at;
// otherwise the button is switched on and the time is blank. Button, look, text and timer change
// together in both branches.
void PageGuildBoss::BuildTorch() {
    auto boss = GuildBossDataSet::GetGuildBoss();
    if (boss && boss->IsTorchActive()) {
        _torchBtn->EnableSettingActive(false);
        _torchType->active(1);
        _torchTimeText->setText(TorchTimeText(boss->torch_end_at));
        _torchTimer.setTime(boss->torch_end_at);
        return;
    }
    // A torch put out by a reply (not by its countdown) leaves that countdown running: its ticks would write the
    // time of a torch that no longer burns.
    _torchTimer.tickOff();
    _torchTimeText->setText("");
    _torchBtn->EnableSettingActive(true);
    _torchType->active(0);
}

void PageGuildBoss::BuildRanking() {
    auto ranked = GuildBossDataSet::GetMemberBattleInfoRank();
    auto mine = GuildBossDataSet::GetPlayerGuildBossBattleInfo();
    auto monster = GuildBossDataSet::GetGuildBossMonster();
    if (ranked.empty()) {
        _rankingScrollInterface.Build({});
        _rankingEmptyObj->setActive(true);
        _myRankingSlot->BuildMyInfo(0, 0);
    } else {
        _rankingEmptyObj->setActive(false);
        _rankingScrollInterface.Build(SlotGuildBossMemberRanking::RowsOf(ranked));
        // The first row's count is passed to the player's own row as the top value, so the ranking
        // has to come with the highest count first.
        int top = ranked.front()->total_purify_count;
        // A purification count belongs to one grade. If the player's record holds 12 at grade 4
        // and the guild's boss is now at grade 5, the own row shows 0 until the record reaches
        // grade 5.
        bool sameGrade = mine && monster && mine->grade == monster->grade;
        _myRankingSlot->BuildMyInfo(sameGrade ? mine->total_purify_count : 0, top);
    }
    _purifyText->setText(ZUtil::commaNotation(monster ? monster->purify_count : 0));
    // The amount needed is looked up by the boss's grade for the season; with no boss or no such
    // row it shows 0.
    auto grade = monster ? GuildBossDataSet::GetMonsterGradeModelBySeason(monster->grade) : nullptr;
    _needPurifyText->setText(" / " + ZUtil::commaNotation(grade ? grade->need_purify : 0));
}

void PageGuildBoss::BuildPartyInfo() { _uiPartyInfo->OnActivate(); }

void PageGuildBoss::BuildTicket() {
    auto mine = GuildBossDataSet::GetPlayerGuildBoss();
    auto c = GuildBossDataSet::GetConst();
    _ticketText->setText(ZUtil::commaNotation(mine ? mine->ticket : 0) + " / " +
                         ZUtil::commaNotation(c ? c->max_ticket : 0));
    // With no record or with full tickets there is nothing to wait for, so the time is cleared and
    // the countdown stopped. Below the maximum it runs to the daily refresh, where
    // OnCompleteTicketTimer takes over.
    if (!mine || mine->IsMaxTicket()) {
        _ticketTimeText->setText("");
        _ticketTimer.tickOff();
        return;
    }
    _ticketTimeText->setText(TicketTimeText(mine->daily_refresh_at));
    _ticketTimer.setTime(mine->daily_refresh_at);
}

void PageGuildBoss::BuildJoinMember() {
    auto boss = GuildBossDataSet::GetGuildBoss();
    size_t seats = boss ? boss->joinMemberList.size() : 0;
    // Only seats with a non-zero player id count. With 10 seats and ids in seats 0, 4 and 7, taken
    // is 3 and markers 0, 1 and 2 are lit while 3 to 9 are not.
    size_t taken = 0;
    if (boss)
        for (auto& m : boss->joinMemberList)
            if (m && m->player_id != 0) ++taken;
    // The taken seats are the first ones whatever seats the ids sit in; markers past the seat count are left as laid
    // out.
    for (size_t i = 0; i < _joinMemberList.size() && i < seats; ++i)
        _joinMemberList[static_cast<long long>(i)].OnActivate(i < taken);
}

void PageGuildBoss::BuildSeasonEnd() { _seasonEndObj->setActive(false); }

// Answers whether the popups must wait for the page's tutorial. It also changes state: an unseen
// tutorial sets isPlayingTutorial, so later calls keep answering true while that flag stands. Id 0
// means the page has no tutorial.
bool PageGuildBoss::tutorialGuard() {
    int id = TutorialManager::GetTutorialMeta(type);
    if ((id != 0 && !ContentsDataSet::IsTutorialAlreadyView(id)) || isPlayingTutorial) {
        isPlayingTutorial = true;
        return true;
    }
    return false;
}

void PageGuildBoss::BuildNextBoss() {
    // A popup held back here is not lost: AfterTutorialPlaying calls this method and
    // BuildSeasonHistory again.
    if (tutorialGuard()) return;
    auto season = GuildBossDataSet::GetGuildBossSeason();
    auto boss = GuildBossDataSet::GetGuildBoss();
    // Returning before anything is stored means a boss passed over during preparation is still
    // announced once the season runs.
    if (!season || !boss || season->IsClosed() || season->IsPrepare()) return;
    std::string stored = CSave::GetString(SHOW_BOSS_INFO_KEY, "");
    if (!stored.empty()) {
        // The saved text is the season id and the grade with a space between. With "12 3" saved,
        // season 12 at grade 3 stays quiet, while grade 4 shows the popup and saves "12 4". Text
        // that does not parse as two numbers counts as not yet shown.
        std::istringstream in(stored);
        int seasonId = 0, grade = 0;
        if (in >> seasonId >> grade && seasonId == season->id && grade == boss->current_grade) return;
    }
    UIManager::show(UI::Type::GuildBossNext);
    CSave::SetString(SHOW_BOSS_INFO_KEY, std::to_string(season->id) + " " + std::to_string(boss->current_grade));
}

// Called on a full build and after the tutorial but not from AfterRefresh, so the timed refresh
// does not bring the podium up.
void PageGuildBoss::BuildSeasonHistory() {
    if (tutorialGuard()) return;
    if (!GuildBossDataSet::GetGuildBossSeasonHistoryList().empty()) UIManager::show(UI::Type::GuildBossSeasonChampion);
}

void PageGuildBoss::AfterTutorialPlaying(const std::vector<std::any>& param) {
    UIBase::AfterTutorialPlaying(param);
    BuildNextBoss();
    BuildSeasonHistory();
}

void PageGuildBoss::OnClickTorchBtn() {
    auto boss = GuildBossDataSet::GetGuildBoss();
    // The burning torch is checked before the right to light it, so a member without that right is
    // also told that it already burns.
    if (boss && boss->IsTorchActive()) {
        UIManager::playToast(Locale::get("SERVER_guild_boss_torch_already_active"));
        return;
    }
    auto me = GuildDataSet::getPlayerGuild();
    if (me && me->isManagePosition())
        UIManager::show(UI::Type::GuildBossTorch);
    else
        UIManager::playToast(Locale::get("SERVER_guild_boss_torch_dont_have_right"));
}

void PageGuildBoss::OnClickTorchInfoBtn() {
    std::string state =
        Locale::get(GuildBossDataSet::IsTorchActive() ? "GUILDBOSS.TORCH_EFFECT_ON" : "GUILDBOSS.TORCH_EFFECT_OFF");
    // The ratio is a fraction and the text wants a percentage: 0.15 becomes 15.
    std::string p = (GuildBossDataSet::GetTorchDamageRatio() * BBNumber(100)).toSimpleString(0, 2);
    UIManager::showSystemPopup(state + "\n" + Locale::getValue("GUILDBOSS.TORCH_EFFECT_DESC", p));
}

void PageGuildBoss::AfterTorchBtn() {
    // Switching the effect off and on again restarts it even if it is still on from an earlier
    // lighting.
    _torchOnFx->setActive(false);
    _torchOnFx->setActive(true);
    BuildTorch();
}

void PageGuildBoss::OnClickRefreshBtn() {
    // The wait applies to the button alone; the timed refresh, the day's turn and a failed start
    // ask without checking CanRefresh. While it is false the toast tells the remaining count.
    if (GuildBossDataSet::CanRefresh) {
        GuildBossLogic::Refresh([this] { AfterRefresh(); });
        GuildBossDataSet::Refresh();
        return;
    }
    UIManager::playToast(Locale::getValue("RAID.TOAST_REFRESH_DELAY_TIME",
                                          ZUtil::commaNotation(GuildBossDataSet::RefreshTimer().getRemainCount())));
}

// Redraws what other members' battles or a torch can change. The season text, guild header, party
// and podium are left alone. BuildNextBoss is included so that a grade reached while the page is
// open is announced.
void PageGuildBoss::AfterRefresh() {
    BuildBossInfo();
    BuildTorch();
    BuildRanking();
    BuildJoinMember();
    BuildNextBoss();
    BuildTicket();
    BuildSeasonEnd();
}

void PageGuildBoss::DailyRefresh() {
    // The day's turn asks for the whole page's data instead of the shorter refresh, yet redraws
    // the same parts.
    GuildBossLogic::Page([this] { AfterRefresh(); });
}

engine::Routine PageGuildBoss::BuildChat() {
    // The interval is passed as a function, so the poll can read the current ChatRefreshTime
    // rather than one fixed at the start.
    return guild_boss_chat::Poll([] { return ChatDataSet::ChatRefreshTime; });
}

// Takes a handle instead of using the page directly, because the routine is suspended for long
// stretches and the page may be gone when a reply lands. The loop has no exit of its own and ends
// only when its coroutine is stopped.
engine::Routine PageGuildBoss::AutoRefreshEnumerator(engine::Handle<PageGuildBoss> self) {
    for (;;) {
        // Waiting comes first: onActivate has just built the page, so the first refresh is due one
        // interval later.
        co_await foundation::GameTimeManager::WaitForSeconds(AUTO_REFRESH_TIME);
        GuildBossLogic::Refresh([self] {
            if (auto* page = self.tryGet()) page->AfterRefresh();
        });
    }
}

void PageGuildBoss::OnClickRankingBtn() {
    PageNewRanking::Open(
        PageNewRanking::makeParam(ranking_states::PageState::Guild, ranking_states::RankingState::None,
                                  ranking_states::RankingState::None, ranking_states::GuildRankingState::GuildBoss),
        true);
}

void PageGuildBoss::OnClickBattleBtn() {
    ConfirmGuildBossEntry(
        PartyType::GuildBoss, GuildBossDataSet::GetPlayerGuildBoss().tryGet(), [this] { BattleJoin(); },
        [this] { AfterStartFail(); });
}

void PageGuildBoss::BattleJoin() {
    // Back is blocked before the request goes out, so onBack cannot leave the page while the join
    // is pending.
    setBlockBack(true);
    auto boss = GuildBossDataSet::GetGuildBoss();
    GuildBossLogic::BattleJoin(
        boss ? boss->current_grade : 1, [this] { AfterBattleJoin(); }, [this] { AfterStartFail(); });
}

void PageGuildBoss::AfterBattleJoin() {
    Log::w("PageGuildBoss :: AfterBattleJoin");
    // The battle takes over through the combat state machine; with no CombatMain nothing changes
    // state.
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::GuildBossReady);
}

// Serves both a refused entry check and a failed join. After the base class's own handling it asks
// for fresh data, since the tickets or the grade held here may no longer match the server.
void PageGuildBoss::AfterStartFail() {
    PageWorldmapContents::AfterStartFail();
    GuildBossLogic::Refresh([this] { AfterRefresh(); });
}

void PageGuildBoss::onBack() {
    if (isBlockBack()) return;
    LeaveGuildBossForWorldmap();
}

}  // namespace features
