#include "features/stage/screens/UIStageMain.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/device/Device.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/story/data/MemoirTables.h"
#include "features/story/logic/MemoirLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using features::CombatMain;
using features::PlayerDataSet;
using features::StageDataSet;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

void UIStageMain::onCreate() {
    UIBase::onCreate();
    _menuBtn->onClick.add(*this, [this] { OnClickMenuBtn(); });
    _worldmapBtn->onClick.add(*this, [this] { OnClickWorldmapBtn(); });
    _inventoryBtn->onClick.add(*this, [this] { OnClickInventoryBtn(); });
    _playerBuffBtn->onClick.add(*this, [this] { OnClickPlayerBuffBtn(); });
    Btn_memoir->onClick.add(*this, [this] { OnClickMemoirBtn(); });
    if (Btn_battleInfo) Btn_battleInfo->onClick.add(*this, [this] { OnClickBattleInfoBtn(); });
    if (_comebackBtn) _comebackBtn->onClick.add(*this, [this] { OnClickComebackBtn(); });
    if (Btn_colorful)
        Btn_colorful->onClick.add(*this, [] {
            if (!features::ContentsDataSet::IsContentsUnlock(features::ContentsType::CaptainSkinColor)) return;
            features::ColorSkinLogic::Page([] { UIManager::show(UI::Type::Colorful); });
        });
    _monsterInfo->Init(*Text_Countdown);
    _buffCountdownTimer.setTickCallback([this] { OnTickBuffCountdownTimer(); });
    _buffCountdownTimer.setCompleteCallback([this] { OnCompleteBuffCountdownTimer(); });
    if (_stageSkipToast) _stageSkipToast->gameObject().setActive(false);
    _stageMission->OnCreate();
    // TODO(events): the period mission entries, shown while the player has a run of the period mission event
    // whose windows are open: PeriodMissionLogic::Page, then the event page with that event's panel.
    // TODO(chat): UIObjChat::OnCreate. TODO(ranking): the ranking button. TODO(friends): the friend button.
    // The first purchase, chain package and money spent entries are the shop's own _shopEntries.
    // TODO(daily): the fortune wheel button. TODO(campaigns): the gift shop button.
    // TODO(event-contents): the seasonal, dungeon, short, holiday, hot time and growth diary buttons.
    // TODO(abyss): the abyss boss button. TODO(daily): the bingo and version news buttons. TODO(farm): the harvest
    // tips. TODO(raid): the raid-finished button. TODO(campaigns): the rookie king button. TODO(collections): the
    // relationship buttons. TODO(platform): the feedback and community links. Each shows once its content is built.
}

void UIStageMain::OnClickBattleInfoBtn() { UIManager::show(UI::Type::PopupStageRecordInfo); }

void UIStageMain::OnClickMenuBtn() { UIManager::show(UI::Type::QuickMenu); }

void UIStageMain::OnClickWorldmapBtn() {
    features::ContentsLogic::worldmapPage([] { UIManager::showWorldmapPage(); }, true);
}

void UIStageMain::callOpenWorldmap() {
    if (UIManager::IsLayerActive(UI::Layer::Top)) {
        UIManager::setLayerObjectActive(UI::Layer::Menu, true);
        UIManager::setLayerObjectActive(UI::Layer::Below, true);
        UIManager::setLayerObjectActive(UI::Layer::UserInfo, true);
    }
    OnClickWorldmapBtn();
}

void UIStageMain::OnClickInventoryBtn() { UIManager::show(UI::Type::PopupInventory); }

void UIStageMain::OnClickPlayerBuffBtn() { UIManager::show(UI::Type::PlayerBuff); }

void UIStageMain::OnClickBtn(UI::Type type) {
    if (type == UI::Type::Worldmap) OnClickWorldmapBtn();
}

void UIStageMain::RequestMemoirEntry() {
    Btn_memoir->gameObject().setActive(false);
    Obj_memoirReddot->setActive(false);
    if (!PlayerDataSet::getPlayer()) return;  // the entry queries need a signed-in player
    features::MemoirLogic::Entry([this] { BuildMemoirEntry(); });
}

void UIStageMain::BuildMemoirEntry() {
    auto entry = features::MemoirDataSet::GetEntryModel();
    bool open = entry && entry->open;
    Btn_memoir->gameObject().setActive(open);
    Obj_memoirReddot->setActive(open && entry->red_dot);
}

void UIStageMain::OnClickMemoirBtn() {
    features::MemoirLogic::Page([] { UIManager::show(UI::Type::PageMemoir); });
}

void UIStageMain::onActivate(const ParamRef&) {
    BuildStagePanel();
    setMode(CombatMain::curStageType() == features::StageType::EliteStage ? Mode::Elite : Mode::Normal);
    // Handlers of one key run in the order subscribed; all of them go again on deactivation.
    MM::sub(MMKey::NormalStageStart, this, &UIStageMain::SetNormalStageMode);
    MM::sub(MMKey::StoryBossReady, this, &UIStageMain::SetStoryBossReady);
    MM::sub(MMKey::EliteStageStart, this, &UIStageMain::SetEliteStageMode);
    MM::sub(MMKey::StoryBossStart, this, &UIStageMain::SetStoryBossMode);
    MM::sub(MMKey::PvpStageMode, this, &UIStageMain::SetPvpStageMode);
    MM::sub(MMKey::AfterReturnBase, this, &UIStageMain::AfterReturnBase);
    MM::sub(MMKey::StageClear, this, &UIStageMain::BuildStagePanel);
    MM::sub(MMKey::MemoirRefresh, this, &UIStageMain::BuildMemoirEntry);
    MM::sub(MMKey::PassSeasonUpdate, this, &UIStageMain::BuildPassRedDot);
    MM::sub(MMKey::PassContentsUpdate, this, &UIStageMain::BuildPassRedDot);
    MM::sub(MMKey::MissionUpdateRedDot, this, &UIStageMain::BuildPassRedDot);
    MM::sub(MMKey::StageClear, this, &UIStageMain::BuildBossReddot);
    MM::sub(MMKey::StageSkip, this, &UIStageMain::BuildStageSkipToast);
    MM::sub(MMKey::PlayerBuffUpdate, this, &UIStageMain::BuildBuffCountdown);
    MM::sub(MMKey::CollectionRewardReddot, this, &UIStageMain::BuildMenuReddot);
    MM::sub(MMKey::RefferalChange, this, &UIStageMain::BuildMenuReddot);
    MM::sub(MMKey::CollectionEquipmentLevelUp, this, &UIStageMain::BuildMenuReddot);
    BuildWorldmapReddot();
    BuildMenuReddot();
    BuildBossReddot();
    BuildComeback();
    BuildBuffCountdown();
    RequestMemoirEntry();
    if (Btn_colorful)
        Btn_colorful->gameObject().setActive(
            features::ContentsDataSet::IsContentsUnlock(features::ContentsType::CaptainSkinColor));
    _stageMission->OnActivate();
    BuildPassRedDot();
    // TODO(campaigns): "rookie_king/entry"; TODO(collections): "abyss/relationship_pass_page". The shop's entries
    // ask for the spending campaign's page themselves.
}

void UIStageMain::onDeactivate() {
    MM::unsub(MMKey::NormalStageStart, this, &UIStageMain::SetNormalStageMode);
    MM::unsub(MMKey::StoryBossReady, this, &UIStageMain::SetStoryBossReady);
    MM::unsub(MMKey::EliteStageStart, this, &UIStageMain::SetEliteStageMode);
    MM::unsub(MMKey::StoryBossStart, this, &UIStageMain::SetStoryBossMode);
    MM::unsub(MMKey::PvpStageMode, this, &UIStageMain::SetPvpStageMode);
    MM::unsub(MMKey::AfterReturnBase, this, &UIStageMain::AfterReturnBase);
    MM::unsub(MMKey::StageClear, this, &UIStageMain::BuildStagePanel);
    MM::unsub(MMKey::MemoirRefresh, this, &UIStageMain::BuildMemoirEntry);
    MM::unsub(MMKey::PassSeasonUpdate, this, &UIStageMain::BuildPassRedDot);
    MM::unsub(MMKey::PassContentsUpdate, this, &UIStageMain::BuildPassRedDot);
    MM::unsub(MMKey::MissionUpdateRedDot, this, &UIStageMain::BuildPassRedDot);
    MM::unsub(MMKey::StageClear, this, &UIStageMain::BuildBossReddot);
    MM::unsub(MMKey::StageSkip, this, &UIStageMain::BuildStageSkipToast);
    MM::unsub(MMKey::PlayerBuffUpdate, this, &UIStageMain::BuildBuffCountdown);
    MM::unsub(MMKey::CollectionRewardReddot, this, &UIStageMain::BuildMenuReddot);
    MM::unsub(MMKey::RefferalChange, this, &UIStageMain::BuildMenuReddot);
    MM::unsub(MMKey::CollectionEquipmentLevelUp, this, &UIStageMain::BuildMenuReddot);
    _buffCountdownTimer.tickOff();
    _stageMission->OnDeactivate();
    UIBase::onDeactivate();
}

void UIStageMain::OnClickBossBtn() {
    if (!features::ContentsDataSet::IsContentsUnlock(features::ContentsType::BossStage)) {
        UIManager::playToast(features::ContentsDataSet::GetLockToastMessage(features::ContentsType::BossStage));
        return;
    }
    // The bosses wait while a boss is fought or a stage is changing.
    if (!CombatMain::IsStageMode()) return;
    UIManager::show(UI::Type::StageMainBoss);
}

void UIStageMain::OnClickPartyBtn() {
    if (!features::ContentsDataSet::IsContentsUnlock(features::ContentsType::PartyEdit)) {
        UIManager::playToast(features::ContentsDataSet::GetLockToastMessage(features::ContentsType::PartyEdit));
        return;
    }
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(features::PartyType::Basic));
}

void UIStageMain::OnClickPassBtn() {
    features::PassLogic::SeasonPage([] { UIManager::show(UI::Type::Pass, features::PagePass::MakeParam(true, 1)); });
}

void UIStageMain::BuildPassRedDot() { _passRedDot->setActive(features::PassDataSet::CanGetRewardPass()); }

void UIStageMain::setMode(Mode mode) {
    _mode = mode;
    _uiTypeSetting->active(static_cast<int>(mode));
}

void UIStageMain::SetNormalStageMode() {
    setMode(Mode::Normal);
    BuildStagePanel();
    // A boss lost on its stage shows its tips once the endless stages go on.
    if (UIManager::IsLayerActive(UI::Layer::Top)) features::DefeatTipManager::ShowDefeatTip();
}
void UIStageMain::SetStoryBossReady() { setMode(Mode::StoryBossReady); }
void UIStageMain::SetEliteStageMode() {
    setMode(Mode::Elite);
    BuildStagePanel();
}
void UIStageMain::SetStoryBossMode() { setMode(Mode::StoryBoss); }
void UIStageMain::SetPvpStageMode() { setMode(Mode::Pvp); }
void UIStageMain::AfterReturnBase() { SetNormalStageMode(); }

void UIStageMain::BuildStagePanel() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    int stage = info ? info->stage : 1;
    auto data = StageDataSet::lastStageIdx() > 0 ? StageDataSet::GetStageData(stage) : nullptr;
    if (data) StageMonsterInfo::SetStageIdx(*data);
}

void UIStageMain::BuildWorldmapReddot() {
    if (_worldmapReddot) _worldmapReddot->setActive(features::ContentsDataSet::IsExistContentsNotAccess());
}

void UIStageMain::BuildMenuReddot() {
    if (!_menuReddot) return;
    // TODO(referral): a referral reward waiting also lights the menu.
    _menuReddot->setActive(features::HeroDataSet::CanCollectionReward() ||
                           features::EquipmentDataSet::CanCollectionLevelUp());
}

void UIStageMain::BuildBossReddot() {
    if (!_bossReddot) return;
    auto player = PlayerDataSet::getPlayer();
    auto next = player ? StageDataSet::GetStageBossModel(player->last_boss_id + 1) : nullptr;
    _bossReddot->setActive(next && player->max_stage >= next->unlock_stage);
}

void UIStageMain::BuildStageSkipToast() {
    if (!_stageSkipToast) return;
    // Shown again from the start, so a second skip restarts it.
    _stageSkipToast->gameObject().setActive(false);
    _stageSkipToast->setText(Locale::get("MAIN.STAGE_SKIP_DESC_NEW"));
    _stageSkipToast->gameObject().setActive(true);
    _stageSkipShown = 0;
}

void UIStageMain::update() {
    if (_stageSkipShown < 0 || !_stageSkipToast) return;
    _stageSkipShown += engine::Time::deltaTime;
    if (_stageSkipShown < STAGE_SKIP_TOAST_SECONDS) return;
    _stageSkipShown = -1;
    _stageSkipToast->gameObject().setActive(false);
}

std::string UIStageMain::BuffCountdownText(int64_t secondsLeft) {
    int64_t minutes = std::max<int64_t>(0, secondsLeft / 60 % 60);
    int64_t seconds = std::max<int64_t>(0, secondsLeft % 60);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

void UIStageMain::BuildBuffCountdown() {
    auto buff = PlayerDataSet::GetPlayerBuff(ATTACK_BUFF_ID);
    if (!buff || foundation::TimeControl::getRemainTime(buff->end_at) <= 0) {
        OnCompleteBuffCountdownTimer();
        return;
    }
    _buffCountdownTimer.setTime(buff->end_at);
    OnTickBuffCountdownTimer();
}

void UIStageMain::OnTickBuffCountdownTimer() {
    if (buff_Countdown) buff_Countdown->setText(BuffCountdownText(_buffCountdownTimer.getRemainCount()));
}

void UIStageMain::OnCompleteBuffCountdownTimer() {
    _buffCountdownTimer.tickOff();
    if (buff_Countdown) buff_Countdown->setText({});
}

void UIStageMain::BuildComeback() {
    if (!_comebackBtn) return;
    auto consts = features::IdleRewardDataSet::GetConstModel();
    int store = static_cast<int>(platform::AmbriskManager::GetStore());
    _comebackBtn->gameObject().setActive(consts && consts->ShouldShowComebackIcon(store));
}

void UIStageMain::OnClickComebackBtn() {
    auto consts = features::IdleRewardDataSet::GetConstModel();
    if (consts) OpenWebAddress(consts->comeback_url);
}

bool UIStageMain::OpenWebAddress(const std::string& address) {
    auto lower = address.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t scheme = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    bool plain = std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    if (scheme == 0 || !plain || address.size() <= scheme) {
        foundation::Log::w("[UIStageMain] not a web address, not opened: " + address);
        return false;
    }
    return engine::Device::current().openAddress(address);
}
