/*
 * Draws the log of islands battles at three levels: one record row, the popup listing such rows,
 * and the popup detailing one battle. The list asks for the log when the main server is reachable,
 * filters the records by attack or defence, and hands each row its record as a parameter. Tapping
 * a row passes the same record on to the details, which draw the row again above the heroes of
 * both sides. Bars compare two values in a row, but in the details they are measured against the
 * best of the whole battle.
 */
#include "features/contents/islands/screens/PopupIslandReport.h"

#include "engine/text/Markup.h"
#include "features/battle/screens/SlotBattleInfo.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::TimeStrType;
using D = IslandsDataSet;
using Lines = std::vector<Ref<IslandsBattleLogHero>>;

namespace {

// Many views here are optional in the layout, so a null object is simply passed over.
void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Returns a reference into the side's own list, so the record must outlive its use. The static
// empty list gives a side without heroes something valid to refer to.
const Lines& linesOf(const Ref<IslandsBattleSide>& side) {
    static const Lines none;
    return side && side->heroes ? *side->heroes : none;
}

std::string playerName() {
    auto player = PlayerDataSet::getPlayer();
    return player ? player->name : std::string();
}

}  // namespace

// ---- one record ----

ParamRef SlotIslandReport::MakeParam(const Ref<PlayerIslandsBattleLog>& log) {
    // A null record leaves the key out, and the readers of "battle_log" then fall back to nullptr.
    auto p = makeParam();
    if (log) p->set("battle_log", log);
    return p;
}

void SlotIslandReport::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (_thisBtn) _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
}

void SlotIslandReport::OnActivate(const UIParam& param) {
    // A slot can be activated before it was created; creating it first puts its tap handler in
    // place.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _battleLog = param.getOr<Ref<PlayerIslandsBattleLog>>("battle_log", nullptr);
    Build();
}

void SlotIslandReport::OnClickBtn() {
    if (_battleLog)
        UIManager::show(UI::Type::PopupIslandReportInfo, PopupIslandReportInfo::MakeParam(_battleLog), false);
}

// Own 300 against 400 gives 0.75, while the other side's call gives 1. The zero case is settled
// first, so the division never has a zero divisor, and two zeros leave both bars empty. Dividing
// before converting to double keeps very large numbers as a plain ratio.
float SlotIslandReport::CompareShare(const BBNumber& own, const BBNumber& other) {
    if (other <= BBNumber(0)) return own > BBNumber(0) ? 1.f : 0.f;
    if (own >= other) return 1.f;
    return static_cast<float>((own / other).toDouble());
}

// Ids below 1 count as unset. The result can still be below 1 when neither place names an island,
// so Build tests it before looking up a name or captain.
int SlotIslandReport::IslandOf(const PlayerIslandsBattleLog& log) {
    if (log.defender && log.defender->small_islands_id >= 1) return log.defender->small_islands_id;
    return log.small_islands_id;
}

void SlotIslandReport::BuildCompareSlider(engine::Gauge* bar, engine::Label* text, const BBNumber& own,
                                          const BBNumber& other) {
    if (text) text->setText(own.toSimpleString(0, 2));
    if (bar) bar->setValue(CompareShare(own, other));
}

void SlotIslandReport::Build() {
    if (!_battleLog) return;
    const auto& log = *_battleLog;
    _timeText->setText(TimeControl::GetTimeStr(TimeStrType::YYYY_MM_DD_HH_mm_ss, log.battle_at));
    if (_myNameText) _myNameText->setText(engine::markup::escapeLine(playerName()));
    int island = IslandOf(log);
    if (_enemyNameText) _enemyNameText->setText(island < 1 ? std::string() : IslandsUtil::IslandName(island));
    // Only the value 1 means a win or an attack; any other value is drawn as a loss or a defence.
    bool won = log.is_win == 1, attacking = log.is_attacker == 1;
    show(_winImage.get(), won);
    show(_loseImage.get(), !won);
    show(_attackImage.get(), attacking);
    show(_defenseImage.get(), !attacking);
    // A record may lack a side; its totals then count as zero, which empties its bars and fills
    // the opposing ones wherever that side has a value.
    auto mine = log.MySide(), theirs = log.OpponentSide();
    BBNumber myDealt = mine ? mine->SumDamage() : BBNumber(0), myTaken = mine ? mine->SumTaken() : BBNumber(0);
    BBNumber theirDealt = theirs ? theirs->SumDamage() : BBNumber(0),
             theirTaken = theirs ? theirs->SumTaken() : BBNumber(0);
    // Each pair is called with the values swapped, dealt against dealt and taken against taken, so
    // the larger of the two fills its bar.
    BuildCompareSlider(_myAtkSlider.get(), _myAtkText.get(), myDealt, theirDealt);
    BuildCompareSlider(_enemyAtkSlider.get(), _enemyAtkText.get(), theirDealt, myDealt);
    BuildCompareSlider(_myDefSlider.get(), _myDefText.get(), myTaken, theirTaken);
    BuildCompareSlider(_enemyDefSlider.get(), _enemyDefText.get(), theirTaken, myTaken);
    // The third argument is true for the side that lost: !won on the player's portrait, won on the
    // enemy's. Without a captain the portrait is still set, with a null view, so a reused slot
    // does not keep an earlier one.
    if (_mySlot) {
        auto captain = PlayerDataSet::GetPlayerCaptain();
        if (captain)
            _mySlot->SetCaptainPortrait(captain->captainView, false, !won,
                                        captain->GetCaptainLevel(PartyType::IslandsBattle), captain->grade,
                                        captain->awake);
        else
            _mySlot->SetCaptainPortrait(nullptr, false, !won, 0, 1, 0);
    }
    if (_enemySlot) {
        // The opposing captain comes from the island's table row, not from the record, so an
        // unknown island yields a null view.
        auto row = island >= 1 ? D::GetPveCaptain(island) : nullptr;
        _enemySlot->SetCaptainPortrait(row ? row->MakeCaptainView() : nullptr, true, won, 0, 1, 0);
    }
}

// ---- the list ----

void PopupIslandReport::onCreate() {
    UIBase::onCreate();
    _attackToggle->onValueChanged.add(*this, [this](bool on) { OnChangeAttackToggle(on); });
    _defenseToggle->onValueChanged.add(*this, [this](bool on) { OnChangeDefenseToggle(on); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 8);
}

void PopupIslandReport::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The toggle is set silently below, so its handler does not run; the flag is set here and the
    // list is built further down.
    _isAttack = true;
    // The list opens on the attacks, so their tab shows as chosen: a defence tab left chosen from the last visit
    // would head the attacks and could not be chosen again to show the defences.
    _attackToggle->setOnSilently(true);
    // The answer may arrive after the popup is closed or destroyed, so the callback holds a handle
    // and builds only if the popup still exists and is active.
    auto self = handle<PopupIslandReport>();
    if (foundation::Comm::site(foundation::CommType::main))
        IslandsLogic::BattleLogList(
            0, 0, 20,
            [self] {
                if (auto* p = self.tryGet(); p && p->isActive) p->BuildScroll();
            },
            nullptr);
    else
        BuildScroll();
}

// The parameters are refilled before the list is built, because rowCount is their number.
void PopupIslandReport::BuildScroll() {
    _params.clear();
    if (auto info = D::BattleLogInfo())
        for (auto& log : info->battleLogList)
            if (log && (log->is_attacker == 1) == _isAttack) _params.push_back(SlotIslandReport::MakeParam(log));
    _scroll->build(rowCount(), 0);
}

// Toggles also report being switched off, and only the one switched on should act. The second test
// avoids rebuilding a list that already shows the attacks.
void PopupIslandReport::OnChangeAttackToggle(bool on) {
    if (!on || _isAttack) return;
    _isAttack = true;
    BuildScroll();
}

void PopupIslandReport::OnChangeDefenseToggle(bool on) {
    if (!on || !_isAttack) return;
    _isAttack = false;
    BuildScroll();
}

// ---- the details ----

void PopupIslandReportInfo::SlotSideStatistic::Build(const std::string& sideName, const Lines& lines,
                                                     const BBNumber& bestDealt, const BBNumber& bestTaken) const {
    if (sideNameText) sideNameText->setText(engine::markup::escapeLine(sideName));
    for (size_t i = 0; i < slotList.size(); ++i) {
        auto* slot = slotList[i];
        if (!slot->isInit) slot->OnCreate();
        const auto* line = i < lines.size() ? lines[i].get() : nullptr;
        if (!line) {
            slot->BuildEmpty();
            continue;
        }
        PartyHeroView view(line->hero_id, 0, 0, 0);
        slot->OnActivate(view, BBNumber(line->damage), BBNumber(line->taken), bestDealt, bestTaken, true);
    }
}

// Both popups and the row share one parameter form, so the details can hand the record straight to
// their own row.
ParamRef PopupIslandReportInfo::MakeParam(const Ref<PlayerIslandsBattleLog>& log) {
    return SlotIslandReport::MakeParam(log);
}

void PopupIslandReportInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The side blocks hold plain pointers to this popup's views, so they are filled once here,
    // before any activation calls Build on them.
    _attackerSlot.sideNameText = _attackerNameText.get();
    _attackerSlot.slotList = _attackerList.all();
    _defenderSlot.sideNameText = _defenderNameText.get();
    _defenderSlot.slotList = _defenderList.all();
    // The battle's own row heads its details and takes no tap: a tap would ask again for the details already open,
    // which the screen manager refuses, so the row would be a dead button.
    if (_reportSlot && _reportSlot->_thisBtn) _reportSlot->_thisBtn->gameObject().setActive(false);
}

void PopupIslandReportInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto log = param ? param->getOr<Ref<PlayerIslandsBattleLog>>("battle_log", nullptr) : nullptr;
    if (!log) return;
    if (_titleText) _titleText->setText(Locale::get("ISLANDS.REPORT_INFO_TITLE", "夺岛战报详情"));
    if (_reportSlot) _reportSlot->OnActivate(*SlotIslandReport::MakeParam(log));
    // Both references point into the record, which the local log keeps alive until the end of this
    // method.
    const auto& attackers = linesOf(log->attacker);
    const auto& defenders = linesOf(log->defender);
    // The best values span both sides, so the bars of the two blocks can be compared. If the
    // attackers dealt 500 and 200 and a defender 800, all three are measured against 800.
    BBNumber bestDealt(0), bestTaken(0);
    for (const Lines* side : {&attackers, &defenders})
        for (auto& line : *side) {
            if (!line) continue;
            if (BBNumber(line->damage) > bestDealt) bestDealt = BBNumber(line->damage);
            if (BBNumber(line->taken) > bestTaken) bestTaken = BBNumber(line->taken);
        }
    std::string name = playerName();
    // A player without a name heads the attackers with the game's own word for them.
    _attackerSlot.Build(name.empty() ? std::string("攻方") : name, attackers, bestDealt, bestTaken);
    _defenderSlot.Build("", defenders, bestDealt, bestTaken);
}

}  // namespace features
