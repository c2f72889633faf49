/*
 * Lists the stage bosses, shows the chosen one's effects and rewards, and leads from the battle
 * button to the boss's mode. Progress is one number, the last beaten boss id: the next id is the
 * only one that can be fought, and only once its unlock stage is reached. _selectedBossId is
 * shared by the list, the details and the start, with 0 for no choice. A start goes through
 * StageLogic, then hides the popup and leaves a routine on a longer-lived object to switch the
 * battle over.
 */
#include "features/stage/screens/PopupStageMainBoss.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/battle/CombatStageBossState.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/StageLogic.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

using features::CombatMain;
using features::PlayerDataSet;
using features::StageBossModel;
using features::StageDataSet;
using foundation::Locale;
using foundation::ResultItem;

namespace {

// Boss ids are beaten in sequence, so this one id stands for the whole progress; without a player
// it is 0, which makes boss 1 the next.
int lastBossId() {
    auto player = SlotStageMainBossList::Player();
    return player ? player->last_boss_id : 0;
}

/// The furthest the player has come on the main stage, by the server's record or the stage being played.
bool stageBelow(int stage) {
    auto player = SlotStageMainBossList::Player();
    int serverMax = player ? player->max_stage : 0;
    // Both values must be lower. For an unlock stage of 100, a server record of 98 while stage 100
    // is being played already counts as reached.
    return serverMax < stage && CombatMain::m_curStageIdx() < stage;
}

/// Waits for a stage change to finish, then hands the battle to the boss's mode. Runs on the game root, so it
/// outlives the popup that started it.
engine::Routine WaitStageChangeProc(int bossId) {
    // Changing the mode has to wait until the running stage change is over; the condition is
    // tested again as the routine is resumed.
    co_await engine::whileTrue([] { return CombatMain::isStageChangeProc(); });
    CombatMain::IsReadyBossBattle = false;
    // Fetched after the wait, since the battle may have gone while the routine was suspended.
    auto* root = CombatMain::instance();
    if (!root) co_return;
    CombatMain::ChangePlayState(false);
    auto param = features::CombatStageBossState::MakeParam(bossId);
    root->changeFSMState(features::GameMode::StageBoss, &param);
}

}  // namespace

// The slot.

void SlotStageMainBossList::OnCreate() {
    // OnActivate calls this on each fill, so the guard keeps a reused slot from adding its click
    // listener again.
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotStageMainBossList::OnActivate(int index, int bossId, SelectCb selectCb) {
    OnCreate();
    _index = index;
    _bossModel = StageDataSet::GetStageBossModel(bossId);
    _bossMonsterModel = _bossModel ? StageDataSet::getMonsterModel(_bossModel->boss_id) : nullptr;
    _selectCb = std::move(selectCb);
    BuildBossInfo();
    BuildOpenType();
}

void SlotStageMainBossList::BuildBossInfo() {
    if (!_bossModel) return;
    auto res = _bossMonsterModel ? _bossMonsterModel->GetResourceModel() : nullptr;
    if (res) _bossThumb->setSprite(ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, res->thumb_key));
    _stageNameText->setText(_bossModel->id == 1
                                ? StageDataSet::GetBossStageName(1)
                                : Locale::getValue("BOSSSTAGE.STAGE_ALL", std::to_string(_bossModel->id)));
    _bossNameText->setText(_bossMonsterModel ? _bossMonsterModel->getName() : std::string());
    // A boss without a monster row gets an empty name and falls back to the fire icon.
    auto icon = foundation::CommonEnumUtil::getAttributeSprite(_bossMonsterModel ? _bossMonsterModel->attribute
                                                                                 : foundation::Attribute::Fire);
    _bossAttributeIcon->setSprite(ResourceManager::getSpriteFromAtlas(icon.atlas, icon.name));
    _unlockText->setText(StageDataSet::GetBossStageUnlockDesc(_bossModel->id));
}

engine::Ref<features::Player> SlotStageMainBossList::Player() { return PlayerDataSet::getPlayer(); }

// The order of the tests matters: a beaten boss is Clear whatever the stage says. With boss 3
// beaten last, 3 is Clear, 4 is CanClear and 5 is Open once their unlock stages are reached;
// before that, 4 and 5 are both CanOpen.
SlotStageMainBossList::OpenType SlotStageMainBossList::OpenTypeOf(const StageBossModel& row) {
    int last = lastBossId();
    if (row.id <= last) return OpenType::Clear;
    if (stageBelow(row.unlock_stage)) return OpenType::CanOpen;
    return row.id == last + 1 ? OpenType::CanClear : OpenType::Open;
}

void SlotStageMainBossList::BuildOpenType() {
    if (!_bossModel) return;
    _openType = OpenTypeOf(*_bossModel);
    // The enum's number is the index of the look to show, so the values in OpenType must stay in
    // step with the type setting.
    _typeSetting->active(static_cast<int>(_openType));
}

void SlotStageMainBossList::BuildIsSelect(bool selected) { _selectObj->setActive(selected); }

void SlotStageMainBossList::OnClickThisBtn() {
    if (_selectCb && _bossModel) _selectCb(_index, _bossModel->id);
}

// The popup.

void PopupStageMainBoss::onCreate() {
    UIBase::onCreate();
    _scrollInterface.Init(*_scroll, *_tempSlot, SLOTS_MADE_AHEAD);
    _essenceSlot->OnCreate();
    _magiciteSlot->OnCreate();
    _battleBtn->onClick.add(*this, [this] { OnClickBattleBtn(); });
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    // Fills a row from _rows by its index. The selection mark compares ids rather than indices, so
    // it follows the boss wherever the ordering puts it.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotStageMainBossList>();
        if (!slot || i < 0 || i >= static_cast<int>(_rows.size())) return;
        slot->OnActivate(i, _rows[i]->id, [this](int index, int bossId) { AfterSelectBossSlot(index, bossId); });
        slot->BuildIsSelect(_rows[i]->id == _selectedBossId);
    };
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _uiPartyInfo->OnCreate(features::PartyType::StageBoss, [this] { OnClickPartyEditBtn(); });
}

void PopupStageMainBoss::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int next = lastBossId() + 1;
    // Preselects the boss to fight next. If the last table row is 12 and it is beaten, 13 has no
    // model and the choice is 0, which leaves the details empty.
    _selectedBossId = StageDataSet::GetStageBossModel(next) ? next : 0;
    // The list waits out of sight while the popup opens; it is built and shown once the popup is up.
    _scroll->gameObject().setActive(false);
    BuildBossInfo();
    BuildPartyInfo();
    // Paired with the unsub in onDeactivate, so party changes redraw the summary only while the
    // popup is active.
    foundation::MM::sub(foundation::MMKey::PartyFamiliarChange, this, &PopupStageMainBoss::BuildPartyInfo);
}

void PopupStageMainBoss::AfterActivate() {
    UIBase::AfterActivate();
    BuildScroll(false);
}

void PopupStageMainBoss::onDeactivate() {
    UIBase::onDeactivate();
    foundation::MM::unsub(foundation::MMKey::PartyFamiliarChange, this, &PopupStageMainBoss::BuildPartyInfo);
}

void PopupStageMainBoss::BuildPartyInfo() { _uiPartyInfo->OnActivate(); }

void PopupStageMainBoss::OnClickPartyEditBtn() {
    // Subscribed here and removed in AfterPartyEditClose rather than in onDeactivate, because the
    // popup must still hear this message while it is hidden.
    foundation::MM::sub(foundation::MMKey::PartyEditClose, this, &PopupStageMainBoss::AfterPartyEditClose);
    UIManager::hide(*this);
}

void PopupStageMainBoss::AfterPartyEditClose() {
    foundation::MM::unsub(foundation::MMKey::PartyEditClose, this, &PopupStageMainBoss::AfterPartyEditClose);
    UIManager::show(type);
}

void PopupStageMainBoss::BuildScroll(bool refresh) {
    // The bosses still to beat first, the beaten ones after, each in table order.
    int last = lastBossId();
    // Two passes over the table give the order: with bosses 1 to 4 and 2 beaten last, the rows
    // become 3, 4, 1, 2.
    _rows.clear();
    for (bool beaten : {false, true})
        for (auto& r : StageDataSet::GetStageBossList())
            if ((r->id <= last) == beaten) _rows.push_back(r);
    // The row where the list opens; it stays 0 when no boss is chosen.
    int start = 0;
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i]->id == _selectedBossId) start = static_cast<int>(i);
    _scroll->gameObject().setActive(true);
    if (refresh) {
        _scroll->refresh(static_cast<int>(_rows.size()));
        return;
    }
    _scroll->build(static_cast<int>(_rows.size()), start);
}

void PopupStageMainBoss::BuildBossInfo() {
    auto row = _selectedBossId ? StageDataSet::GetStageBossModel(_selectedBossId) : nullptr;
    if (!row) {
        _effectText->setText({});
        _essenceSlot->gameObject().setActive(false);
        _magiciteSlot->gameObject().setActive(false);
        return;
    }
    std::string effects;
    for (auto& effect : row->EffectList()) {
        // The line break goes before each effect but the first, so the text has no blank line at
        // either end.
        if (!effects.empty()) effects += "\n";
        effects += "◆ " + features::SkillDataSet::GetCombatGroupEffectModelName(effect->id);
    }
    _effectText->setText(effects);
    _essenceSlot->BuildInfo(ResultItem::Target::Essence, 0, BBNumber(row->reward_essence));
    _magiciteSlot->BuildInfo(ResultItem::Target::Magicite, 0, row->reward_magicite);
    _essenceSlot->gameObject().setActive(true);
    _magiciteSlot->gameObject().setActive(true);
}

void PopupStageMainBoss::AfterSelectBossSlot(int, int bossId) {
    // The id must change before the refresh, since onFill reads it to mark the chosen row.
    _selectedBossId = bossId;
    _scroll->refresh();
    BuildBossInfo();
}

void PopupStageMainBoss::OnClickBattleBtn() {
    auto row = _selectedBossId ? StageDataSet::GetStageBossModel(_selectedBossId) : nullptr;
    if (!row) return;
    // The same condition as CanClear, tested again at the press because any row can be selected.
    // With boss 4 beaten last, only 5 passes; 4 and 6 get the toast.
    if (row->id != lastBossId() + 1 || stageBelow(row->unlock_stage)) {
        UIManager::playToast(Locale::get("SERVER_boss_stage_unable_battle"));
        return;
    }
    auto party = features::PartyDataSet::GetParty(features::PartyType::StageBoss);
    // A party with an empty hero place needs the player's consent, so the start is left to the
    // question's callback.
    if (party && party->IsEmptyHero()) {
        UIManager::showYesnoPopup(Locale::get("FORMATION.EMPTY_NOTICE"), [this] { StageBossStart(); });
        return;
    }
    StageBossStart();
}

void PopupStageMainBoss::StageBossStart() {
    features::StageLogic::BossStart(_selectedBossId, [this] { AfterBossStart(); });
}

void PopupStageMainBoss::AfterBossStart() {
    // Copied to a local and passed by value, so the routine keeps its own id and needs nothing
    // from the popup.
    int bossId = _selectedBossId;
    foundation::LoadingManager::startLoading(foundation::LoadingType::Common);
    UIManager::hide(*this);
    // Raised before the routine starts, because WaitStageChangeProc lowers it again once the stage
    // change is over.
    CombatMain::IsReadyBossBattle = true;
    if (auto* game = startup::GameMain::instance)
        game->startRoutine(WaitStageChangeProc(bossId));
    else if (auto* root = CombatMain::instance())
        root->startRoutine(WaitStageChangeProc(bossId));
}
