/*
 * Shows the guild's cash boss with its season countdown, health, ticket, party and chat, and runs
 * the popups for its rewards, fight records and rules. Screens read their data from the shared
 * data sets when they are built; requests go through GuildBossLogic, whose callbacks build the
 * page again. Fighting runs from the battle button through a confirmation and a join request to a
 * change of the combat state, and a failure leads back to a refresh. The two list popups first
 * turn their data into row parameters, then let a recycling list fill its slots from them by
 * index.
 */
#include "features/social/guild_boss/screens/PageGuildBossMasonry.h"

#include <algorithm>
#include <cmath>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/guild_boss/screens/GuildBossChat.h"
#include "features/social/guild_boss/screens/GuildBossEntry.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// The same key starts the music in AfterActivate and stops it in onDeactivate, so both must keep
// using this constant.
constexpr const char* kMasonryBgm = "bgm_guild_boss_normal";

// Turns number text into a big number without letting a format error escape. Empty and malformed
// text both give the fallback, which must itself be valid, since the parse inside the catch is not
// guarded.
BBNumber bigOr(const std::string& text, const char* fallback) {
    try {
        return BBNumber(text.empty() ? std::string(fallback) : text);
    } catch (const BBNumberFormatError&) {
        return BBNumber(fallback);
    }
}

}  // namespace

// Gives the health left and the filled part of the bar. With "250" of "1000" the result is 250 and
// 0.25. Empty current health counts as full health, while malformed current health counts as 0.
std::pair<BBNumber, float> PageGuildBossMasonry::HealthOf(const std::string& current, const std::string& max) {
    // An empty or malformed maximum becomes 1, which keeps the division below meaningful. A
    // maximum of "0" still parses as zero, and the test before the division then gives an empty
    // bar.
    BBNumber full = bigOr(max, "1");
    BBNumber left = current.empty() ? bigOr(max, "0") : bigOr(current, "0");
    float bar = full > BBNumber::Zero ? static_cast<float>((left / full).toDouble()) : 0.0f;
    // Current health above the maximum still gives a full bar, but the number returned beside it
    // is not cut: 50 with an empty maximum gives 50 and 1.0.
    return {left, std::clamp(bar, 0.0f, 1.0f)};
}

// Wires the buttons, pools and timer callbacks once. This belongs here and not in onActivate,
// which runs again on every refresh and would add the click handlers a second time.
void PageGuildBossMasonry::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<::UIWorldmapHome>(*this, false);
    tBtn_Home->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    tBtn_Guild->onClick.add(*this, [this] { OnClickGuildBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    tBtn_Battle->onClick.add(*this, [this] { OnClickBattleBtn(); });
    tBtn_Refresh->onClick.add(*this, [this] { RefreshDataAndUI(); });
    tBtn_EnumSlot->onClick.add(*this, [this] { OnClickTicketBtn(); });
    tBtn_Ranking->onClick.add(*this, [] { UIManager::show(UI::Type::PopupCashBossRanking); });
    tBtn_Reward->onClick.add(*this, [] { UIManager::show(UI::Type::PopupCashBossReward); });
    tBtn_BossRule->onClick.add(*this, [] { UIManager::show(UI::Type::PopupGuildCashBossRule); });
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
    _uiChat->OnCreate();
    _uiPartyInfo->OnCreate(PartyType::GuildCashBoss, nullptr);
    // The callbacks are in place before BuildSeason hands the timer its first end time.
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    _seasonTimer.setCompleteCallback([this] { OnCompleteSeasonTimer(); });
}

// Runs when the page opens and again after each refresh, then with a null param, so everything in
// it must bear repeating.
void PageGuildBossMasonry::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    BuildSeason();
    guild_boss_chat::FetchThenShow(*_uiChat, true);
    BuildGuildAndBoss();
    // Opened without the page's reply (not through the world map or the guild): ask for it and build again.
    if (!GuildCashBossDataSet::GetGuildCashBossMonster() && GuildBossLogic::CanAsk()) {
        // The reply may come after the page is gone or hidden, so the callback holds a handle and
        // checks both before building. It calls BuildPage, not onActivate, so a reply that brings
        // no boss does not set off another request.
        auto self = handle<PageGuildBossMasonry>();
        GuildBossLogic::CashPage([self] {
            if (auto* p = self.tryGet(); p && p->gameObject().activeSelf()) p->BuildPage();
        });
    }
    // A refresh activates the page again without a deactivation in between. The flag keeps each
    // message subscribed once, and onDeactivate clears it so that the next opening subscribes
    // anew.
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::PartyFamiliarChange, this, &PageGuildBossMasonry::BuildPartyInfo);
        MM::sub(MMKey::GuildBossPartyChange, this, &PageGuildBossMasonry::BuildPartyInfo);
    }
}

void PageGuildBossMasonry::BuildPage() {
    BuildSeason();
    BuildGuildAndBoss();
}

// Draws everything except the season and the chat. Without a guild the emblem is built from ids 0
// and the name is left empty.
void PageGuildBossMasonry::BuildGuildAndBoss() {
    auto guild = GuildDataSet::getGuild();
    _emblemPool->Build(guild ? guild->frame_id : 0, guild ? guild->thumb_id : 0);
    _guildNameText->setText(guild ? GuildScreenUtil::Name(guild->name) : std::string());
    BuildPartyInfo();
    BuildBoss();
    BuildTicket();
    auto monster = GuildCashBossDataSet::GetGuildCashBossMonster();
    // The battle button's mark shows while the boss data names a player as fighting, that is,
    // while battle_player_id is not 0.
    tRemind_Battle->setActive(monster && monster->battle_player_id != 0);
}

void PageGuildBossMasonry::AfterActivate() {
    UIBase::AfterActivate();
    LoadingManager::endLoading(LoadingType::Common);
    // The stage sound is muted before the page's music starts; onDeactivate undoes both in the
    // reverse order.
    foundation::SoundManager::SetStageMuteState(true);
    foundation::SoundManager::PlayContentBgm(true, kMasonryBgm);
}

void PageGuildBossMasonry::onDeactivate() {
    UIBase::onDeactivate();
    _uiChat->OnDeactivate();
    if (_subscribed) {
        _subscribed = false;
        MM::unsub(MMKey::PartyFamiliarChange, this, &PageGuildBossMasonry::BuildPartyInfo);
        MM::unsub(MMKey::GuildBossPartyChange, this, &PageGuildBossMasonry::BuildPartyInfo);
    }
    foundation::SoundManager::PlayContentBgm(false, kMasonryBgm);
    foundation::SoundManager::SetStageMuteState(false);
}

void PageGuildBossMasonry::onBack() {
    if (isBlockBack()) return;
    LeaveGuildBossForWorldmap();
}

void PageGuildBossMasonry::BuildSeason() {
    _seasonText->setText("Boss结算剩余时间");
    auto season = GuildCashBossDataSet::GetGuildCashBossSeason();
    // Without a valid end time the timer is not started.
    if (!season || season->end_at <= 0) return;
    _seasonTimer.setTime(season->end_at);
    // Ticks once by hand so the remaining time is on screen at once, without waiting for the
    // timer's own first tick.
    OnTickSeasonTimer();
}

void PageGuildBossMasonry::OnTickSeasonTimer() {
    // The season is read again on each tick, so the text follows the end time now held in the data
    // set.
    auto season = GuildCashBossDataSet::GetGuildCashBossSeason();
    if (!season || season->end_at < 1) {
        _seasonTimeText->setText("-");
        return;
    }
    _seasonTimeText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, season->end_at));
}

void PageGuildBossMasonry::OnCompleteSeasonTimer() { _seasonTimeText->setText("-"); }

// Works out the boss area's texts and bar from the data alone, touching no views. Grade -1 means
// that all grades are beaten, and maxLevel then stands in for the grade. Otherwise the grade is
// the one being fought, and the beaten count is one less: grade 5 shows level 5 and 4 beaten.
PageGuildBossMasonry::BossArea PageGuildBossMasonry::BossAreaOf(const GuildCashBossMonster& monster, int maxLevel) {
    // These few texts are the cash boss's own, written as they stand rather than looked up.
    auto fill = [](const char* pattern, int value) { return Locale::format(pattern, {std::to_string(value)}); };
    BossArea area;
    if (monster.current_grade == -1) {
        area.allKilled = true;
        area.title = "已击败所有等级碎晶巨灵";
        area.health = "0(0%)";
        area.level = fill("{0} 等级", maxLevel);
        area.felled = fill("{0} 级", maxLevel);
        return area;
    }
    int g = monster.current_grade;
    area.level = fill("{0} 等级", g);
    area.title = fill("Lv.{0} 碎晶巨灵", g);
    area.felled = fill("{0} 级", g - 1);
    auto [left, bar] = HealthOf(monster.current_boss_hp, monster.max_boss_hp);
    area.bar = bar;
    // The share is the bar's own float times 100, rounded with halves to the even neighbour.
    float share = bar * 100.0f;
    // Under the default rounding mode 12.5 becomes 12 and 37.5 becomes 38. A share below half a
    // percent reads 0% although the boss still has health.
    int percent = static_cast<int>(std::nearbyint(share));
    area.health = Locale::format("{0}({1}%)", {left.toSimpleString(0, 2), std::to_string(percent)});
    return area;
}

void PageGuildBossMasonry::BuildBoss() {
    auto monster = GuildCashBossDataSet::GetGuildCashBossMonster();
    // On a first opening without data the boss views are left alone here; the reply requested in
    // onActivate fills them through BuildPage.
    if (!monster) {
        Log::w("[PageGuildBossMasonry] no cash boss is held for the guild");
        return;
    }
    auto area = BossAreaOf(*monster, GuildCashBossDataSet::GetMaxLevel());
    tBg_black->setActive(area.allKilled);
    tText_Lv->setText(area.title);
    tText_BossLv->setText(area.level);
    tText_GradeCount->setText(area.felled);
    tSlider_HP_Over->setValue(area.bar);
    tText_BossHPValue->setText(area.health);
}

void PageGuildBossMasonry::BuildTicket() {
    auto key = foundation::ResultItemUtil::getResultItemSprite(Target::GuildCashBossTicket, 0);
    tIcon_Enum->setSprite(key.empty() ? nullptr : ::ResourceManager::getSpriteFromAtlas(key.atlas, key.name));
    // The "/ 1" is fixed text; only the count of tickets held comes from the data.
    tText_EnumValue->setText(
        Locale::format("{0} / 1", {std::to_string(GuildCashBossDataSet::GetGuildCashBossTicket())}));
}

// Also the handler for both party messages, so a party change redraws this part alone.
void PageGuildBossMasonry::BuildPartyInfo() { _uiPartyInfo->OnActivate(); }

// Asks for fresh data, then runs the whole activation again, which also fetches the chat anew.
void PageGuildBossMasonry::RefreshDataAndUI() {
    GuildBossLogic::CashRefresh([this] { onActivate(nullptr); });
}

void PageGuildBossMasonry::OnClickBattleBtn() {
    auto monster = GuildCashBossDataSet::GetGuildCashBossMonster();
    // Grade -1 leaves no boss to fight, so the player gets a toast and no entry is started. With
    // no boss data at all the entry goes on, and BattleJoin then asks for grade 1.
    if (monster && monster->current_grade == -1) {
        UIManager::playToast(Locale::get("SERVER_guild_cash_is_all_kill"));
        return;
    }
    ConfirmGuildBossEntry(
        PartyType::GuildCashBoss, GuildCashBossDataSet::GetPlayerGuildCashBoss().tryGet(), [this] { BattleJoin(); },
        [this] { AfterStartFail(); });
}

void PageGuildBossMasonry::BattleJoin() {
    // Set before the request goes out, because onBack returns early while back is blocked and the
    // player cannot leave in the middle of joining.
    setBlockBack(true);
    auto monster = GuildCashBossDataSet::GetGuildCashBossMonster();
    GuildBossLogic::CashBossBattleJoin(
        monster ? monster->current_grade : 1, [this] { AfterBattleJoin(); }, [this] { AfterStartFail(); });
}

void PageGuildBossMasonry::AfterBattleJoin() {
    Log::w("PageGuildBossMasonry :: AfterBattleJoin");
    // The fight begins through the combat state machine; if there is no CombatMain instance, no
    // state is changed.
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::GuildCashBossReady);
}

// Reached from a failed confirmation as well as a failed join. The base class handles the failure
// first, then the page fetches its data again, as what it shows may be out of date.
void PageGuildBossMasonry::AfterStartFail() {
    PageWorldmapContents::AfterStartFail();
    RefreshDataAndUI();
}

void PageGuildBossMasonry::OnClickGuildBtn() {
    // The guild screen opens from the reload's callback, not straight from the click.
    GuildLogic::reloadGuild([] { UIGuildUtil::ShowGuildMainUI(GuildMainTab::Lobby); });
}

void PageGuildBossMasonry::OnClickTicketBtn() {
    UIManager::show(UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(Target::GuildCashBossTicket, 0));
}

// ---- the rewards ----

ParamRef CashBossRewardItem::MakeParam(const Ref<GuildCashBossRewardModel>& row) {
    auto p = makeParam();
    // OnActivate reads the row back under this same key and type; change them together.
    p->set("reward_model", row);
    return p;
}

void CashBossRewardItem::OnCreate() {
    CustomSlotInterface::OnCreate();
    tSlotResultRewardBtn->OnCreate();
}

void CashBossRewardItem::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto row = param.getOr<Ref<GuildCashBossRewardModel>>("reward_model", nullptr);
    if (!row) return;
    tRewardLv->setText(Locale::format("Lv.{0}", {std::to_string(row->level)}));
    // Slots are recycled, so buttons from the previous row are hidden first. After a row with four
    // rewards, one with two shows buttons 0 and 1 again and leaves the other two hidden.
    for (auto* b : _rewardBtnList) b->gameObject().setActive(false);
    auto ids = row->GetRewardIdList();
    for (size_t i = 0; i < ids.size(); ++i) {
        // The list grows only when a row needs more buttons than any row this slot has shown
        // before. Each clone needs its own OnCreate before it is used, and is then kept for later
        // rows.
        if (i >= _rewardBtnList.size()) {
            auto* made = engine::Layouts::clone(tSlotResultRewardBtn->gameObject(), &*tRewardBtn_Count);
            auto* button = made ? made->getComponent<SlotResultRewardBtn>() : nullptr;
            if (!button) break;
            button->OnCreate();
            _rewardBtnList.push_back(button);
        }
        BuildRewardButton(*_rewardBtnList[i], ids[i]);
    }
}

void CashBossRewardItem::BuildRewardButton(SlotResultRewardBtn& button, int contentId) {
    auto content = GuildCashBossDataSet::GetRewardContentModel(contentId);
    // An unknown content id hides just its own button; the row's other rewards are still built.
    if (!content) {
        Log::e("[CashBossRewardItem] no reward content", contentId);
        button.gameObject().setActive(false);
        return;
    }
    button.gameObject().setActive(true);
    button.BuildInfo(content->GetRewardTarget(), content->reward_id, BBNumber(content->reward_amount));
}

void PopupCashBossReward::onCreate() {
    UIBase::onCreate();
    tTouch->onClick.add(*this, [this] { onBack(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _slotPool.Init(*_scroll, *_tempItem, 6);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<CashBossRewardItem>();
        // The list asks by index, so an index beyond the current rows is ignored. A slot is set up
        // the first time it is filled, and isInit keeps its setup from running twice.
        if (!slot || static_cast<size_t>(i) >= _rows.size()) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*_rows[static_cast<size_t>(i)]);
    };
    // The hidden template is set up too, after its copies are made; each copy is built afresh and sets up its own.
    _tempItem->OnCreate();
}

void PopupCashBossReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildScroll();
}

// The rows must be complete before build is called, since onFill reads them by index and build
// takes its count from them.
void PopupCashBossReward::BuildScroll() {
    _rows.clear();
    for (auto& row : GuildCashBossDataSet::GetAllRewardModels()) _rows.push_back(CashBossRewardItem::MakeParam(row));
    _scroll->build(static_cast<int>(_rows.size()));
}

// ---- the fight records ----

ParamRef SlotCashBossRanking::MakeParam(const Ref<PlayerGuildCashBossBattleInfo>& info) {
    auto p = makeParam();
    p->set("battle_info", info);
    return p;
}

void SlotCashBossRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The id is read at the moment of the click, so one handler serves a recycled slot and opens
    // the player it shows now.
    tthisBtn->onClick.add(*this, [this] { PopupUserInfo::ShowPlayer(_targetPlayerId); });
}

void SlotCashBossRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto info = param.getOr<Ref<PlayerGuildCashBossBattleInfo>>("battle_info", nullptr);
    if (!info) return;
    // Stored before the member lookup, so the click has the right id even when the player is not
    // found in the guild.
    _targetPlayerId = info->player_id;
    ttext_ackTime->setText(TimeControl::GetTimeStr(foundation::TimeStrType::HH_mm_ss, info->battle_time));
    ttext_ackLv->setText(Locale::format("Lv.{0}", {std::to_string(info->grade)}));
    // A kill and a damage figure exclude each other: a killing blow shows the icon and kill mark,
    // any other fight shows the damage.
    ticon_ack->setActive(info->is_kill_boss);
    tYes_kill->setActive(info->is_kill_boss);
    ttext_ackVal.setActive(!info->is_kill_boss);
    tNo_kill->setActive(!info->is_kill_boss);
    if (!info->is_kill_boss) {
        BBNumber damage = bigOr(info->max_atk_boss_hp, "0");
        ttext_ackVal->setText(damage.toDmgString(0, 2));
    }
    auto member = GuildDataSet::getGuildMember(info->player_id);
    // A record can belong to a player who is not in the guild's member data. The texts are blanked
    // and the captain hidden, or the recycled slot would keep showing the previous player; the
    // fight's own figures stay.
    if (!member) {
        for (auto* l : {&*_levelText, &*_tagText, &*_nameText, &*_guildText}) l->setText("");
        _captainSD->gameObject().setActive(false);
        return;
    }
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(member->player_level)));
    _tagText->setText(PlayerDataSet::GetTagName(member->tag));
    _nameText->setText(GuildScreenUtil::Name(member->player_name));
    auto guild = GuildDataSet::getGuild();
    _guildText->setText(guild ? GuildScreenUtil::Name(guild->name) : std::string());
    _captainSD->gameObject().setActive(member->captainView != nullptr);
    if (member->captainView) SDManager::loadCaptainAssetUI(&*_captainSD, member->captainView, "");
}

std::vector<Ref<PlayerGuildCashBossBattleInfo>> PopupCashBossRanking::Ordered(
    std::vector<Ref<PlayerGuildCashBossBattleInfo>> rows) {
    // Newest fights come first, and the stable sort keeps equal times in their given order: times
    // 100, 300, 300 become 300, 300, 100. The rows arrive by value, so the caller's list keeps its
    // order.
    stableSort(rows, [](const auto& a, const auto& b) { return a->battle_time > b->battle_time; });
    return rows;
}

void PopupCashBossRanking::onCreate() {
    UIBase::onCreate();
    tTouch->onClick.add(*this, [this] { onBack(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _slotPool.Init(*_scroll, *tSlotCashBossRanking, 7);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCashBossRanking>();
        if (!slot || static_cast<size_t>(i) >= _rows.size()) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*_rows[static_cast<size_t>(i)]);
    };
    // The hidden template is set up too, after its copies are made; each copy is built afresh and sets up its own.
    tSlotCashBossRanking->OnCreate();
}

void PopupCashBossRanking::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildScroll();
}

void PopupCashBossRanking::BuildScroll() {
    auto records = GuildCashBossDataSet::GetPlayerGuildCashBossBattleInfo();
    // The notice for an empty list is switched on every build, so it goes away once records exist.
    tText_remind->setActive(records.empty());
    _rows.clear();
    for (auto& r : Ordered(records))
        if (r) _rows.push_back(SlotCashBossRanking::MakeParam(r));
    _scroll->build(static_cast<int>(_rows.size()));
}

void PopupGuildCashBossRule::onCreate() {
    UIBase::onCreate();
    // The rule text does not depend on the boss's state, so it is set once here and not at each
    // opening.
    tText_ruleDes->setText(Locale::get("MONSTER.DESC_boss_guild_cash"));
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features
