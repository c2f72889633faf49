/*
 * Drives the guild boss's in-fight panel, the bar over the boss and the result popup. The panel
 * and the bar build themselves from GuildBossDataSet on activation and again on MM messages, which
 * they subscribe to on activation and drop on deactivation. The bar and the popup also serve the
 * guild cash boss: each reads CombatMain::gameMode() when activated and keeps the answer for that
 * opening. Work that finishes later, such as look loading and page requests, holds a handle to its
 * view and does nothing to a view that has gone. Confirming a result asks for the boss's page
 * first, and the fight is left only when that request calls back.
 */
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/Checked.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/guild_boss/screens/GuildBossChat.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

// Zero stands for no player. BuildCaptainSD drops joined members with id 0 before it compares, so
// without a player nobody is left out as oneself.
int myId() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->id : 0;
}

/// Leaves a finished fight for a content's page behind the common cover.
void leaveFightFor(UI::Type page, UIBase& popup) {
    // The callback may run after the popup has gone. The handle then gives null and just the hide
    // is skipped; the mode change and the page still go ahead.
    auto keep = popup.handle<UIBase>();
    foundation::LoadingManager::startLoading(foundation::LoadingType::Common, [keep, page] {
        if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::Stage);
        if (auto* p = keep.tryGet()) UIManager::hide(*p);
        UIManager::show(page);  // the page lifts the cover itself once it has come up
    });
}

}  // namespace

// ---- the panel under the fight ----

void UIBattleInfoGuildBoss::onCreate() {
    UIBase::onCreate();
    _uiChat->OnCreate();
    // The timer belongs to this panel, so its callbacks hold a plain `this`; onDeactivate turns
    // the ticks off.
    _torchTimer->setTickCallback([this] { OnTickTorchTimer(); });
    _torchTimer->setCompleteCallback([this] { OnCompleteTorchTimer(); });
    auto toggles = _toggleList.all();
    // Toggle 0 stands for no member slot. Toggle i stands for slot i - 1, so toggle 3 reads
    // _playerIdList[2].
    for (size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->onValueChanged.add(*this, [this, i](bool on) { BuildMemberName(static_cast<int>(i), on); });
}

void UIBattleInfoGuildBoss::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Makes BuildCaptainSD draw all slots on this opening, also those whose member is the same as
    // last time.
    _isInit = false;
    // The torch and the member slots belong to the guild boss alone; the player's own captain and
    // the chat below are built in every mode.
    if (CombatMain::gameMode() == GameMode::GuildBoss) {
        BuildTorchTimer();
        BuildCaptainSD();
    }
    BuildMyCaptainSD();
    // The guild's lines once, then every second of the fight's clock (twice a second at double speed).
    auto self = handle<UIBattleInfoGuildBoss>();
    // Fetch runs the callback at once when there is nobody to ask, so the chat line is activated
    // in that case too.
    guild_boss_chat::Fetch([self] {
        if (auto* hud = self.tryGet()) hud->AfterGuildChat();
    });
    // The poll runs on the UI root: the panel is still hidden here, and a hidden panel starts no routine.
    _chatCoroutine.stop();
    // Poll never ends by itself. Without the stop above, a second activation would leave two polls
    // running.
    if (auto* host = startup::UIMain::instance)
        _chatCoroutine = host->startRoutine(guild_boss_chat::Poll([] { return 1.f; }));
    MM::sub(MMKey::GuildBossBattleUpdate, this, &UIBattleInfoGuildBoss::AfterUpdate);
}

// The poll lives on the UI root, so it would outlast the panel if the panel were destroyed without
// being deactivated first.
void UIBattleInfoGuildBoss::onDestroy() { _chatCoroutine.stop(); }

void UIBattleInfoGuildBoss::AfterGuildChat() { _uiChat->OnActivate(ChatType::Guild, true); }

// Each opening begins with toggle 0 picked, whatever member was picked when the panel last closed.
void UIBattleInfoGuildBoss::AfterActivate() {
    UIBase::AfterActivate();
    if (!_toggleList.empty() && !_toggleList[0].isOn()) _toggleList[0].setOn(true);
}

void UIBattleInfoGuildBoss::onDeactivate() {
    UIBase::onDeactivate();
    _uiChat->OnDeactivate();
    _chatCoroutine.stop();
    _torchTimer->tickOff();
    MM::unsub(MMKey::GuildBossBattleUpdate, this, &UIBattleInfoGuildBoss::AfterUpdate);
}

void UIBattleInfoGuildBoss::AfterUpdate() {
    // The panel subscribes in every mode, so the check that onActivate makes is needed here again.
    if (CombatMain::gameMode() != GameMode::GuildBoss) return;
    BuildTorchTimer();
    BuildCaptainSD();
}

// Called on activation and on every battle update. While the torch burns it sets the end time
// afresh, so a torch lit again in the middle of a fight moves the countdown; otherwise it ends in
// the same "-" that a countdown run to its end leaves.
void UIBattleInfoGuildBoss::BuildTorchTimer() {
    auto boss = GuildBossDataSet::GetGuildBoss();
    if (!boss || !boss->IsTorchActive()) {
        // A torch put out by a reply leaves the countdown of its light running, whose ticks would write over the "-".
        _torchTimer->tickOff();
        OnCompleteTorchTimer();
        return;
    }
    _torchTimer->setTime(boss->torch_end_at);
    // Written by hand once, so that the text and its style are right at once and not only from the
    // next tick.
    OnTickTorchTimer();
}

void UIBattleInfoGuildBoss::OnTickTorchTimer() {
    _torchTimeText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::mm_ss, _torchTimer->end_time()));
    // Setting 1 marks the last stretch: a remaining count of 59 selects it, 60 still selects
    // setting 0.
    _torchType->active(_torchTimer->getRemainCount() < 60 ? 1 : 0);
}

void UIBattleInfoGuildBoss::OnCompleteTorchTimer() { _torchTimeText->setText("-"); }

void UIBattleInfoGuildBoss::BuildMyCaptainSD() {
    // The marker covers the wait for the captain's look and goes in the load's callback, which
    // reaches the panel through a handle because the panel may be gone by then.
    _myLoadingObj->setActive(true);
    auto player = PlayerDataSet::getPlayer();
    _myNameText->setText(player ? GuildScreenUtil::Name(player->name) : std::string());
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto keep = handle<UIBattleInfoGuildBoss>();
    SDManager::loadCaptainAssetUI(&*_myCaptainSD, captain ? captain->captainView : nullptr, "", [keep] {
        if (auto* self = keep.tryGet()) self->_myLoadingObj->setActive(false);
    });
}

// Works in two passes: slots whose member has left are freed first, then newcomers fill the free
// ones in candidate order. Slots {7, 3, 0, 0} with candidates {3, 9, 5} become {0, 3, 0, 0} and
// then {9, 3, 5, 0}. Id 0 marks a free slot, so candidates must not contain it.
void UIBattleInfoGuildBoss::PlaceMembers(std::array<int, MEMBER_SLOTS>& slots, const std::vector<int>& candidates) {
    for (auto& id : slots)
        if (id != 0 && std::ranges::find(candidates, id) == candidates.end()) id = 0;
    for (int id : candidates) {
        // Somebody already placed is passed over, so an id listed twice still takes one slot.
        if (std::ranges::find(slots, id) != slots.end()) continue;
        auto free = std::ranges::find(slots, 0);
        if (free == slots.end()) break;
        *free = id;
    }
}

// Turns the fight's join list into the slots: empty entries and id 0 are dropped, the rest are
// sorted by join time, the player is left out, and PlaceMembers seats the others. Then the slots
// whose member changed are drawn again. Without a boss the list is empty and all slots are
// cleared.
void UIBattleInfoGuildBoss::BuildCaptainSD() {
    std::vector<Ref<GuildBossJoinMember>> joined;
    if (auto boss = GuildBossDataSet::GetGuildBoss())
        for (auto& m : boss->joinMemberList)
            if (m && m->player_id != 0) joined.push_back(m);
    // A stable sort keeps members with the same join time in list order, so a tie does not change
    // who gets a slot.
    stableSort(joined, [](const auto& a, const auto& b) { return a->join_at < b->join_at; });
    std::vector<int> candidates;
    for (auto& m : joined)
        if (m->player_id != myId()) candidates.push_back(m->player_id);
    // The copy has to be taken before PlaceMembers writes to the list, since the loop below finds
    // the changed slots by comparing the two.
    _beforePlayerIdList = _playerIdList;
    PlaceMembers(_playerIdList, candidates);
    auto figures = _captainSDList.all();
    auto markers = _loadingObjList.all();
    auto toggles = _toggleList.all();
    for (int i = 0; i < MEMBER_SLOTS; ++i) {
        // After the first pass, an unchanged slot is left alone; otherwise each battle update
        // would load its figure again and bring its marker back.
        if (_isInit && _playerIdList[i] == _beforePlayerIdList[i]) continue;
        // Toggles are one ahead of the slots because toggle 0 is no member's, while figures and
        // markers count from 0. Where a layout list is shorter than the slots the pointer is null
        // and that part is skipped.
        auto* toggle = static_cast<size_t>(i + 1) < toggles.size() ? toggles[i + 1] : nullptr;
        auto* figure = static_cast<size_t>(i) < figures.size() ? figures[i] : nullptr;
        auto* marker = static_cast<size_t>(i) < markers.size() ? markers[i] : nullptr;
        int id = _playerIdList[i];
        if (id != 0) {
            if (toggle) toggle->interactable = true;
            if (marker) marker->setActive(true);
            auto member = GuildDataSet::getGuildMember(id);
            if (figure) {
                // The figure shows once its look is in, as its marker goes.
                auto keep = marker ? marker->handle() : engine::Handle<engine::GameObject>{};
                auto shown = figure->gameObject().handle();
                // A joined player who has no row in the guild data still gets a figure, drawn with
                // the default view.
                SDManager::loadCaptainAssetUI(figure, member ? member->captainView : SDManager::DefaultView(), "",
                                              [keep, shown] {
                                                  if (auto* m = keep.tryGet()) m->setActive(false);
                                                  if (auto* f = shown.tryGet()) f->setActive(true);
                                              });
            }
        } else {
            // When the picked member's slot empties, the pick goes back to toggle 0, so that no
            // disabled toggle stays on for a slot nobody is in.
            if (toggle && _selectIdx == i + 1 && toggle->isOn()) {
                toggle->setOn(false);
                if (!toggles.empty()) toggles[0]->setOn(true);
            }
            // A free slot's toggle stays in its place, disabled: the slots keep where they stand in the band.
            if (toggle) toggle->interactable = false;
            if (figure) figure->gameObject().setActive(false);
            if (marker) marker->setActive(false);
        }
    }
    _isInit = true;
}

// Runs for switching on and for switching off. The name is written only for a toggle switched on
// whose slot holds a known guild member; in all other cases the label keeps its text.
void UIBattleInfoGuildBoss::BuildMemberName(int idx, bool isOn) {
    _selectIdx = idx;
    if (idx == 0 || !isOn) return;
    // Index 0 has returned above, so only the upper end needs a check: toggle 4 reads the last
    // slot, and a fifth member toggle would give id 0.
    int id = idx - 1 < MEMBER_SLOTS ? _playerIdList[idx - 1] : 0;
    if (id == 0) return;
    if (auto member = GuildDataSet::getGuildMember(id))
        _memberNameText->setText(GuildScreenUtil::Name(member->player_name));
}

// ---- the bar over the boss ----

void UIBossMain_GuildBoss::onCreate() {
    UIBossMain_Wasteland::onCreate();
    // The template is the pattern the pool copies its rows from and is not a row of the ranking
    // itself.
    _tempSlot->gameObject().setActive(false);
    _rankingSlotPool = std::make_unique<SlotPool<SlotGuildBossMemberRanking>>(_rankingDirection->gameObject(),
                                                                              _tempSlot->gameObject(), POOL_SIZE);
}

void UIBossMain_GuildBoss::onActivate(const ParamRef& param) {
    // The levels of an earlier fight must not count in the first ranking; BattleUpdate works the
    // value out again.
    _addLevel = 0;
    // Set before the base's onActivate, because barFollowsLevel() and shownBossHp() read it.
    // onDeactivate goes by it too, so the unsubscribe matches the subscribe even if the game mode
    // has changed by then.
    _guild = CombatMain::gameMode() == GameMode::GuildBoss;
    tRanking->setActive(_guild);
    tQuotaInfo->setActive(_guild);
    tIcon_BossAttribute->setActive(_guild);
    Text_Battle->setEnabled(_guild);
    tLevel->setActive(!_guild);
    // The cash boss's bar takes no part in the ranking or the purifications and so does not
    // subscribe to their updates.
    if (!_guild) {
        UIBossMain_Wasteland::onActivate(param);
        return;
    }
    BuildBossInfo();
    BuildRanking(true);
    BuildPurifyCount();
    UIBossMain_Wasteland::onActivate(param);
    MM::sub(MMKey::GuildBossPurifyUpdate, this, &UIBossMain_GuildBoss::BattleUpdate);
}

void UIBossMain_GuildBoss::AfterActivate() {
    UIBossMain_Wasteland::AfterActivate();
    // Comes after the base's AfterActivate, so that nothing done there can leave the background
    // showing.
    bossHpBg.setActive(false);
}

void UIBossMain_GuildBoss::onDeactivate() {
    UIBossMain_Wasteland::onDeactivate();
    // The rows go back to their starting position but stay in the dictionary, so the next opening
    // finds the same slot for the same player and takes none from the pool.
    for (auto& [id, slot] : _memberRankingSlotDic)
        if (slot) _rankingDirection->InitPosition(*slot);
    if (_guild) MM::unsub(MMKey::GuildBossPurifyUpdate, this, &UIBossMain_GuildBoss::BattleUpdate);
}

BBNumber UIBossMain_GuildBoss::shownBossHp() const {
    return _guild ? m_targetBoss->GetCurLeftHp() : m_targetBoss->GetCurHp();
}

void UIBossMain_GuildBoss::BuildBossInfo() {
    auto row = GuildBossDataSet::GetCurrentBossModel();
    _bossType->active(row ? static_cast<int>(row->attribute) : 0);
}

// The fight's extra levels go to the entry of `me` before the sort, so the player can climb at
// once. With counts A 10, me 8, B 9 and addLevel 2 the order is A 10, me 10, B 9; A stays ahead
// because it was listed first. Null entries are dropped.
std::vector<std::pair<Ref<PlayerGuildBossBattleInfo>, int>> UIBossMain_GuildBoss::RankingOf(
    const std::vector<Ref<PlayerGuildBossBattleInfo>>& infos, int me, int addLevel) {
    std::vector<std::pair<Ref<PlayerGuildBossBattleInfo>, int>> rows;
    for (auto& info : infos)
        if (info) rows.emplace_back(info, info->total_purify_count + (info->player_id == me ? addLevel : 0));
    stableSort(rows, [](const auto& a, const auto& b) { return a.second > b.second; });
    return rows;
}

// Keeps one slot for each player id across updates, so that a row can move from its old place when
// the order changes. A slot from the pool is given its starting position once, here. Returns null
// when the pool has none to give, and BuildRanking then passes over that row.
SlotGuildBossMemberRanking* UIBossMain_GuildBoss::GetRankingSlot(int playerId) {
    if (auto it = _memberRankingSlotDic.find(playerId); it != _memberRankingSlotDic.end() && it->second)
        return it->second;
    auto* slot = _rankingSlotPool ? _rankingSlotPool->getObj() : nullptr;
    if (!slot) return nullptr;
    _memberRankingSlotDic[playerId] = slot;
    _rankingDirection->InitPosition(*slot);
    return slot;
}

void UIBossMain_GuildBoss::BuildRanking(bool isFirst) {
    auto rows = RankingOf(GuildBossDataSet::GetMemberBattleInfoList(), myId(), _addLevel);
    // The rows are sorted, so the first holds the highest count; each row is given it beside its
    // own count.
    int top = rows.empty() ? 0 : rows.front().second;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& [info, key] = rows[i];
        auto* slot = GetRankingSlot(info->player_id);
        if (!slot) continue;
        auto member = GuildDataSet::getGuildMember(info->player_id);
        // Somebody who fought and is no longer in the guild data keeps a place in the ranking,
        // under a fixed text instead of a name.
        std::string name = member ? member->player_name : Locale::get("GUILDBOSS.RANKING_NOT_MEMBER");
        // The rank is the place in the list, so equal counts do not share one: two members at 10
        // are shown as 1 and 2.
        slot->OnActivate(*SlotGuildBossMemberRanking::MakeParam(name, static_cast<int>(i) + 1, key, top));
        if (isFirst)
            _rankingDirection->SetPosition(*slot);
        else
            _rankingDirection->Direction(*slot);
    }
    auto mine = GuildBossDataSet::GetPlayerGuildBossBattleInfo();
    auto monster = GuildBossDataSet::GetGuildBossMonster();
    // The player's entry counts only if it belongs to the grade the guild is fighting now; an
    // entry of another grade, or none, shows as 0.
    if (mine && monster && mine->grade == monster->grade)
        _myRankingSlot->BuildMyInfo(mine->total_purify_count + _addLevel, top);
    else
        _myRankingSlot->BuildMyInfo(0, 0);
}

// The guild's count runs ahead in the same way as the ranking: a stored 120 and 3 levels not yet
// counted show as 123. The quota is not changed by this.
void UIBossMain_GuildBoss::BuildPurifyCount() {
    auto monster = GuildBossDataSet::GetGuildBossMonster();
    _purifyCountText->setText(ZUtil::commaNotation((monster ? monster->purify_count : 0) + _addLevel));
    _needPurifyCountText->setText("/" + ZUtil::commaNotation(GuildBossDataSet::GetCurrentBossNeedPurifyCount()));
}

void UIBossMain_GuildBoss::BattleUpdate() {
    auto mine = GuildBossDataSet::GetPlayerGuildBossBattleInfo();
    // Levels that current_purify_count already holds are taken off, so that they are not added a
    // second time. At battle level 7 with 5 counted, 2 are added to the player's and the guild's
    // totals.
    _addLevel = GuildBossDataSet::battleLevel - (mine ? mine->current_purify_count : 0);
    BuildRanking(false);
    BuildPurifyCount();
}

// ---- the result ----

ParamRef PopupBattleResultGuildBoss::MakeCashParam(bool isWin, const BBNumber& totalDamage, const BBNumber& remainHp,
                                                   bool isKill, const BBNumber& maxBossHp) {
    auto p = UIBattleResultBase::makeParam(isWin);
    // Keys and value types must match what onActivate reads; a value it does not find falls back
    // to zero or false there without notice.
    p->set("total_damage", totalDamage).set("remain_hp", remainHp).set("is_kill_boss", isKill);
    p->set("max_boss_hp", maxBossHp);
    return p;
}

// A maximum of zero gives an empty bar and no division, and health outside 0 to the maximum is
// clamped to the bar's ends. With 25 left of 200 the ratio is 0.125, and the 12.5 percent rounds
// to the even 12.
std::pair<float, int> PopupBattleResultGuildBoss::HpShare(const BBNumber& remain, const BBNumber& max) {
    float ratio = max > BBNumber::Zero ? static_cast<float>((remain / max).toDouble()) : 0.0f;
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    // The percent is the bar's own value times 100, in the bar's float.
    return {ratio, engine::checkedRound(ratio * 100.0f)};
}

void PopupBattleResultGuildBoss::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _guildCoinSlot->OnCreate();
}

void PopupBattleResultGuildBoss::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    // Kept for the whole opening: BuildResultItem picks its reward list by it, and the confirm
    // button picks the page to ask for.
    _cash = CombatMain::gameMode() == GameMode::GuildCashBoss;
    tText_Info->setActive(!_cash);
    tDes_CashBoss->setActive(_cash);
    tText_VictoryGuide->setActive(!_cash);
    tDes_KillCashBoss.setActive(_cash);
    tSlider_HP->setActive(_cash);
    tText_BossHPValue.setActive(_cash);
    // A result without a param counts as not killed. The label is filled for both kinds of fight
    // but shows only for the cash boss.
    bool killed = param ? param->getOr<bool>("is_kill_boss", false) : false;
    tDes_KillCashBoss->setText(
        killed ? Locale::get("guild_cash_boss_isKill01", "已击杀该等级公会碎晶巨灵，公会碎晶巨灵的等级上升")
               : Locale::get("guild_cash_boss_isKill02", "每日根据公会内击败的最高等级公会碎晶巨灵记录获得奖励"));
    if (_cash) {
        // Missing values read as zero, for which HpShare gives an empty bar and 0 percent.
        BBNumber total = param ? param->getOr<BBNumber>("total_damage", BBNumber::Zero) : BBNumber::Zero;
        BBNumber remain = param ? param->getOr<BBNumber>("remain_hp", BBNumber::Zero) : BBNumber::Zero;
        BBNumber max = param ? param->getOr<BBNumber>("max_boss_hp", BBNumber::Zero) : BBNumber::Zero;
        _stateText->setText(Locale::get("guild_cash_boss_stateText", "本轮总伤害"));
        _purifyCountText->setText(total > BBNumber::Zero ? " " + total.toSimpleString(0, 2) : std::string(" 0"));
        auto [ratio, percent] = HpShare(remain, max);
        tSlider_HP_Over->setValue(ratio);
        tText_BossHPValue->setText(fmt::format("{}({}%)", remain.toSimpleString(0, 2), percent));
    } else {
        auto mine = GuildBossDataSet::GetPlayerGuildBossBattleInfo();
        // This is the count of the fight just ended, not the total_purify_count that the ranking
        // uses.
        _purifyCountText->setText(" " + ZUtil::commaNotation(mine ? mine->current_purify_count : 0));
        _stateText->setText(Locale::get(_isWin ? "GUILDBOSS.RESULT_STATE_CLEAR" : "GUILDBOSS.RESULT_STATE_ONGOING"));
    }
    BuildResultItem();
}

void PopupBattleResultGuildBoss::onDeactivate() {
    UIBattleResultBase::onDeactivate();
    // Closes all popups, so a screen meant to follow the result has to be shown after the result
    // is hidden, as leaveFightFor does.
    UIManager::HideAllPopup();
}

engine::Routine PopupBattleResultGuildBoss::PlayAnimEnumerator() {
    // The routine may start before the popup or one of its parents is active; the animator is left
    // alone until all of them are.
    co_await engine::until([this] { return gameObject().activeInHierarchy(); });
    // The popup always plays its victory: a fight that did not complete the grade still counted.
    if (_anim) {
        // The rebind starts the animator afresh, so the flag is set after it and not before.
        _anim->rebind();
        _anim->setInteger("BattleResult_Flag", 1);
    }
}

// Both slots are hidden first, and a reward line of the matching target brings its slot back, so a
// kind that was not won leaves no empty slot. Lines with other targets are passed over, and if two
// lines share a target the later one is what shows.
void PopupBattleResultGuildBoss::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _guildCoinSlot->gameObject().setActive(false);
    const auto& lines = _cash ? GuildCashBossDataSet::BattleRewardList : GuildBossDataSet::BattleRewardList;
    if (!lines) return;
    for (auto& line : *lines) {
        if (!line) continue;
        if (line->target == foundation::ResultItem::Target::GuildCoin) {
            _guildCoinSlot->BuildInfo(*line);
            _guildCoinSlot->gameObject().setActive(true);
        } else if (line->target == foundation::ResultItem::Target::GuildFame && _rewardSlot) {
            _rewardSlot->BuildInfo(*line);
            _rewardSlot->gameObject().setActive(true);
        }
    }
}

// The popup stays up while the page is asked for, and the request's callback leads on through
// leaveFightFor. If the popup has gone by then, the callback does nothing.
void PopupBattleResultGuildBoss::OnClickConfirmBtn() {
    auto keep = handle<PopupBattleResultGuildBoss>();
    if (_cash) {
        GuildBossLogic::CashPage([keep] {
            if (auto* self = keep.tryGet()) self->AfterCashBossPage();
        });
        return;
    }
    GuildBossLogic::Page([keep] {
        if (auto* self = keep.tryGet()) self->AfterPage();
    });
}

void PopupBattleResultGuildBoss::AfterPage() { leaveFightFor(UI::Type::GuildBoss, *this); }

void PopupBattleResultGuildBoss::AfterCashBossPage() { leaveFightFor(UI::Type::GuildBossMasonry, *this); }

}  // namespace features
