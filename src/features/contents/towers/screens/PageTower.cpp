/*
 * Fills the tower page from the records held by TowerDataSet and RankingDataSet whenever the page
 * is activated, and starts the fight from it. onActivate first settles the floor row and its boss,
 * since the boss block built afterwards reads both fields. When the season countdown completes,
 * TowerLogic::towerPage is called with a callback that runs onActivate again, so the whole page is
 * rebuilt. A challenge goes from OnClickStartBtn through ContentLobby to BattleStart, which puts
 * up a loading cover and hands TowerLogic one callback for success, one for failure and one that
 * redraws the tickets.
 */
#include "features/contents/towers/screens/PageTower.h"

#include "engine/text/Markup.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/PopupBattleResultTower.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::ZUtil;

// Tries one floor number after another on the way down. With rows up to floor 10 and a player on
// 12, it tries 12 and 11 and returns the row of 10. A floor of 0 or less skips the loop and gives
// null.
Ref<TowerModel> PageTower::FloorRowAtOrBelow(int floor) {
    for (int f = floor; f >= 1; --f)
        if (auto row = TowerDataSet::getTowerModel(f)) return row;
    return nullptr;
}

void PageTower::onCreate() {
    PageWorldmapContents::onCreate();
    // The slot may already have been set up, so isInit keeps its OnCreate from running a second
    // time.
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    // The home button is optional in the layout. Its handler uses _worldmapHome, so that object
    // has to exist before the button can be clicked.
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::Tower), true); });
    _rewardListBtn->onClick.add(*this, [this] { OnClickRewardListBtn(); });
    if (_familiarBtn) _familiarBtn->_thisBtn->onClick.add(*this, [this] { onClickFamiliarBtn(); });
    _rankingBtn->onClick.add(*this, [] {
        using namespace ranking_states;
        UIManager::show(UI::Type::NewRanking,
                        PageNewRanking::makeParam(PageState::Contents, RankingState::None, RankingState::Tower,
                                                  GuildRankingState::None),
                        true);
    });
    _enterBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    // The end of a season reactivates the page with a null param, and BuildSeasonTimer then starts
    // over from the season held at that moment.
    _seasonTimer.setCompleteCallback([this] { TowerLogic::towerPage([this] { onActivate(nullptr); }); });
}

void PageTower::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    auto tower = TowerDataSet::getPlayerTower();
    // Without a player record the floor counts as 0, so _model is null, and _bossModel with it.
    // Both must be set before BuildBossInfo runs, or it would draw the floor of the previous
    // activation.
    _model = FloorRowAtOrBelow(tower ? tower->floor : 0);
    _bossModel = _model ? TowerDataSet::GetBossModel(_model->boss_id) : nullptr;
    BuildSeasonTimer();
    BuildBossInfo();
    BuildRanking();
    BuildTicket();
    BuildSeasonRewardPopup();
    if (_familiarBtn) _familiarBtn->Build(PartyType::Tower);
}

void PageTower::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    // The line is as wide as the boss's name, which onActivate has just set, so it is placed here
    // and not earlier.
    PlaceNow(*_bossNameTransform);
}

void PageTower::OnClickRewardListBtn() { UIManager::show(UI::Type::TowerRewardList); }

void PageTower::onClickFamiliarBtn() {
    UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::Tower), false);
}

void PageTower::BuildSeasonTimer() {
    auto season = TowerDataSet::getTowerSeason();
    if (!season) {
        // The timer may still be running from an earlier activation. Left on, its next tick would
        // write a countdown over the text set here.
        _seasonTimer.tickOff();
        _seasonTimeText->setText("");
        return;
    }
    if (season->isSeasonClosed()) {
        _seasonTimer.tickOff();
        _seasonTimeText->setText(Locale::get("WORLDMAP.BATTLE_PAYING"));
        return;
    }
    _seasonTimer.setTime(season->end_at);
    _seasonTimer.tickOn();
    // Writes the text at once instead of leaving the old one up until the first tick. It reads the
    // timer's end time, so setTime has to come first.
    OnTickSeasonTimer();
}

void PageTower::OnTickSeasonTimer() {
    // The remaining time is worked out anew from the end time on each tick, not counted down, so a
    // late or skipped tick causes no drift.
    _seasonTimeText->setText(Locale::getValue(
        "ARENA.SEASON_TIME_LIMIT",
        foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _seasonTimer.end_time())));
}

void PageTower::BuildBossInfo() {
    auto tower = TowerDataSet::getPlayerTower();
    float remain = tower ? tower->remain_progress : 0;
    // With no floor row at or below the player's floor the boss block stays empty.
    bool shown = _model && _bossModel;
    // The picture is reached from boss to resource to sprite. A gap at any step leaves thumb null,
    // and the image object is then switched off instead of showing an old picture.
    auto resource = shown ? _bossModel->GetResourceModel() : nullptr;
    auto thumb =
        resource ? ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, resource->thumb_key) : nullptr;
    _bossImage->setSprite(thumb);
    _bossImage->gameObject().setActive(thumb != nullptr);
    showSprite(*_bossAttributeImage,
               shown ? foundation::CommonEnumUtil::getAttributeSprite(_bossModel->attribute).name : "");
    // The floor number needs only the floor row, while the name and health text also need the
    // boss. A floor whose boss can't be found therefore still shows its number and reward.
    _floorText->setText(_model ? Locale::getValue("TOWER.FLOOR", ZUtil::commaNotation(_model->id)) : "");
    _bossNameText->setText(shown ? _bossModel->GetName() : "");
    _bossHpSlider->setValue(remain);
    _bossHpPercentText->setText(shown ? TowerBossHpText(_bossModel->maxHp, remain) : "");
    _rewardSlot->gameObject().setActive(_model != nullptr);
    if (_model) _rewardSlot->BuildInfo(_model->rewardType, _model->reward_id, _model->rewardValue);
    const auto* rows = _model ? TowerDataSet::GetFloorModelList(TowerDataSet::skyTowerId(), _model->id) : nullptr;
    size_t count = rows ? rows->size() : 0;
    // Runs over the holders, not the rows, so that left-over holders are switched off. With 2 rows
    // and 4 holders, the first two get a text and the last two are hidden; rows beyond the number
    // of holders are not shown.
    for (size_t i = 0; i < _bossEffectObjList.size(); ++i) {
        auto& holder = _bossEffectObjList[static_cast<long long>(i)];
        if (i < count)
            if (auto* text = holder.getComponentInChildren<engine::Label>(true))
                text->setText(SkillDataSet::GetCombatGroupEffectModelName((*rows)[i]->group_effect_id));
        holder.setActive(i < count);
    }
}

void PageTower::BuildRanking() {
    // The order of the labels is the order of the ranks, so the first entry must stay the first
    // place.
    engine::Label* const texts[3] = {&*_rankingFirstText, &*_rankingSecondText, &*_rankingThirdText};
    ContentLobby::FillTopThree(texts, RankingDataSet::getRankingTowerList());
}

void PageTower::BuildTicket() {
    using foundation::ResultItemTarget;
    using foundation::ResultItemUtil;
    auto tower = TowerDataSet::getPlayerTower();
    auto c = TowerDataSet::getTowerConstModel();
    // Reads as tickets held over the most that can be held, such as 3/5. A missing player record
    // or constants row counts as 0 on its own side of the slash.
    _ticketCountText->setText(ResultItemUtil::getAmountStr(ResultItemTarget::TowerTicket,
                                                           static_cast<int64_t>(tower ? tower->ticket_count : 0),
                                                           false) +
                              "/" +
                              ResultItemUtil::getAmountStr(ResultItemTarget::TowerTicket,
                                                           static_cast<int64_t>(c ? c->max_ticket : 0), false));
}

void PageTower::BuildSeasonRewardPopup() {
    // The flag is read on every activation, including the one that follows the end of a season.
    if (TowerDataSet::isFirstPage) UIManager::show(UI::Type::TowerSeasonReward);
}

void PageTower::OnClickStartBtn() {
    auto tower = TowerDataSet::getPlayerTower();
    // BattleStart is only handed over here; ContentLobby decides whether it runs. Without a player
    // record the ticket count passed is 0.
    ContentLobby::StartWithTicket(*this, tower ? tower->ticket_count : 0, "SERVER_lack_ticket", PartyType::Tower,
                                  [this] { BattleStart(); });
}

void PageTower::BattleStart() {
    // The cover goes up before the start is requested, and AfterStartFail takes it down again if
    // the start fails.
    LoadingManager::startLoading(LoadingType::Transparent);
    TowerLogic::Start(false, [this] { AfterStart(); }, [this] { AfterStartFail(); }, [this] { BuildTicket(); });
}

void PageTower::AfterStart() {
    platform::PluginManager::LogEvent("log_mode_Sky_Tower_combat", false);
    // The back key stays held: the ready state hides the page at the end of this frame, and the page's next
    // activation frees it.
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::TowerReady);
}

void PageTower::AfterStartFail() {
    PageWorldmapContents::AfterStartFail();
    // Ends the cover only while it is still up, since a failure may arrive when it is already
    // gone.
    if (LoadingManager::GetNowLoading(LoadingType::Transparent)) LoadingManager::endLoading(LoadingType::Transparent);
}

}  // namespace features
