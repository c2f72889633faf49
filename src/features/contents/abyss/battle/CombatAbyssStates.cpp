/*
 * Runs an abyss fight from its preparation to its result popup. The ready state moves the ship
 * aside and changes to the fight state behind a white cover; the fight state builds both groups in
 * a routine, starts the combat and reports a win or a loss through AbyssLogic, whose reply opens
 * the popup. From there the player returns to the abyss page or starts another fight, which enters
 * the ready state again. The floor and the rewards reach the popup through its parameters, while
 * tickets and hero battle counts are read from the data sets when needed.
 */
#include "features/contents/abyss/battle/CombatAbyssStates.h"

#include <map>

#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using D = AbyssDungeonDataSet;
using T = foundation::ResultItemTarget;

namespace {

// Both states need this: the ready state's OnEnd restores the ship, so the fight applies the shift
// again once its own field object is loaded.
void shiftShip(CombatMain& main) {
    main.SetCorvaneOffset(-1.5f, 1.1f);
    main.SetCorvaneVisibility(false);
    main.SetFamiliarAndPetCellOffset(-0.75f, 1.1f);
}

// A missing party counts as not barred. Both ways of continuing ask this before they start a
// battle.
bool partyHasBarredHero() {
    auto party = PartyDataSet::GetParty(PartyType::AbyssDungeon);
    return party && D::HasBlockedHero(party->heroIdList());
}

}  // namespace

// ---- ready ----

void CombatAbyssReadyState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_abyss_ready", false);
    CombatState::OnBegin(param);
    auto abyss = D::GetPlayerAbyss();
    // Without an abyss record the floor is 0.
    abyssFloor = abyss ? abyss->floor : 0;
    // This state waits for no load of its own, so it goes straight on to AfterLoading, which
    // starts the ready routine.
    AfterLoading();
}

void CombatAbyssReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

engine::Routine CombatAbyssReadyState::ReadyRoutine(CombatAbyssReadyState* self) {
    // Lets the frame in which the state began finish before the enemy group is reset and the ship
    // is moved.
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    main->m_enemyGroup.ResetCombatGroup();
    shiftShip(*main);
    // The callback holds the combat main and not the state, so it does not depend on this state
    // when it changes the mode. The white cover stays up until the fight state ends it, in
    // StageRoutine or in the early exit of its OnBegin.
    LoadingManager::startLoading(LoadingType::CommonWhite, [main] { main->changeFSMState(GameMode::Abyss); });
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_ready");
}

void CombatAbyssReadyState::AfterBattle() {
    CombatState::AfterBattle();
    UIManager::hide(UI::Type::BattleInfo_Enemy);
}

void CombatAbyssReadyState::OnEnd() {
    CombatState::OnEnd();
    combatMain->RestoreCorvanePositionAndVisibility();
}

// ---- fight ----

void CombatAbyssState::OnBegin(const foundation::FSMParam* param) {
    UIManager::hide(UI::Type::PageAbyssInfinit);
    platform::PluginManager::LogEvent("log_game_mode_abyss_combat", false);
    CombatState::OnBegin(param);
    playerAbyss = D::GetPlayerAbyss();
    auto enemies = playerAbyss ? playerAbyss->MakeAbyssEnemyInfo() : std::vector<std::shared_ptr<CombatUnitInfo>>{};
    _bossModel = playerAbyss ? D::GetAbyssBossModel(playerAbyss->floor) : nullptr;
    if (!playerAbyss || enemies.empty() || !_bossModel) {
        // Nothing to fight: the covers come down and the player is back on the abyss page.
        Log::e("[CombatAbyssState] no abyss record, enemy or boss row for the floor; back to the abyss page");
        // Both covers are ended because both can be up here: the white one comes from
        // ReadyRoutine, the transparent one from the result popup's Continue.
        LoadingManager::endLoading(LoadingType::CommonWhite);
        LoadingManager::endLoading(LoadingType::Transparent);
        AbyssLogic::EnterLobby();
        return;
    }
    // The routine goes on after OnBegin has returned, so it takes the enemies and the title by
    // value.
    combatMain->startRoutine(StageRoutine(this, std::move(enemies), _bossModel->GetName()));
}

// Loads the background and the field, fills both groups, applies the floor's effects, and only
// then lifts the white cover and opens the panels, so the player does not see a half-built field.
// The combat begins after a further pause.
engine::Routine CombatAbyssState::StageRoutine(CombatAbyssState* self,
                                               std::vector<std::shared_ptr<CombatUnitInfo>> enemies,
                                               std::string bossTitle) {
    auto* main = self->combatMain;
    // The saved choice is read first but takes effect at the end, through SetFastMode, when the
    // combat has begun.
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    CombatLobbyMain::LeaveLobby();
    co_await main->loadBgObject(D::ABYSS_BG_KEY);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    shiftShip(*main);
    main->UpdateHeroGroup(PartyType::AbyssDungeon, true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    int floor = self->playerAbyss->floor;
    // Effects are applied only on a floor that has a level monster row, and a buff id without an
    // effect row is skipped. Both groups must be filled by now, since the effects are applied to
    // them.
    if (D::GetLevelMonsterModel(floor)) {
        std::vector<Ref<CombatGroupEffectModel>> rows;
        for (int id : D::GetBossBuffList(floor))
            if (auto row = SkillDataSet::GetCombatGroupEffectModel(id)) rows.push_back(row);
        ApplyCombatGroupEffects(main->m_playerGroup, main->m_enemyGroup, rows);
    }
    // The refresh follows the group effects, so it works on the group with them in place.
    main->m_playerGroup.RefreshGroup();
    main->m_playerGroup.RestoreHeroGradeEffectCalcs();
    if (main->stageCameraManager) main->stageCameraManager->SetCamMode(CamMode::Boss, 1);
    LoadingManager::endLoading(LoadingType::CommonWhite);
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_skytower_battle");
    UIManager::show(UI::Type::BattleInfo, UIBattleInfo::MakeParam(BattleInfoType::Abyss, PlayerDataSet::getPlayer(),
                                                                  &main->m_playerGroup, 2, 1));
    // Kept as a handle because the panel may be gone after the wait below; tryGet then gives null
    // and the update is skipped.
    if (auto* info = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo))
        self->playerBattleInfo = info->handle<UIBattleInfo>();
    // The floor after the boss's name is the game's own words, in every text column.
    if (!main->m_enemyGroup.m_unitList.empty())
        UIManager::show(UI::Type::BossMain,
                        UIBossMain::MakeParam(main->m_enemyGroup.m_unitList.front(),
                                              bossTitle + "（第" + std::to_string(floor) + "层）", 2, 1));
    LoadingManager::endLoading(LoadingType::Transparent);
    // Three seconds with the panels open and the covers down before the units start to fight.
    co_await engine::seconds(3);
    main->CombatBegin();
    main->SetStagePlay(StageType::Abyss);
    self->SetFastMode(useFastMode);
    if (auto* hud = self->playerBattleInfo.tryGet()) hud->SetBattleInfoUpdate(true);
}

// The flag is static, so it outlasts the state object, and it is also stored under the abyss's own
// key for the next fight to read.
void CombatAbyssState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// With a limit of 90 seconds and 30 left on the clock, the result is 60.
float CombatAbyssState::ClearTime() const {
    double left = combatMain->GetRemainStageTime();
    return CombatMain::GetStageExpireTime(StageType::Abyss) - static_cast<float>(left);
}

// The result popup is not opened here: AfterEnd opens it when AbyssLogic reports success, and a
// failure leads back to the lobby through ServerErrorCallback.
void CombatAbyssState::report(bool win) {
    AbyssLogic::BattleEnd(win, ClearTime(), [this, win] { AfterEnd(win); }, [] { ServerErrorCallback(); });
}

void CombatAbyssState::AfterEnd(bool win) {
    // When this answers true the popup is not opened; ServerErrorCallback is handed over as the
    // way out.
    if (leavesInsteadOfResult(&ServerErrorCallback)) return;
    auto p = PopupBattleResultAbyssInfinite::makeParam(win, playerAbyss ? playerAbyss->floor : 0, "");
    // AbyssLogic holds the rewards only until the popup closes, as its onDeactivate clears them,
    // so they are copied into the parameters here.
    p->set("rune_instances", AbyssLogic::GetBattleResultRuneInstances());
    p->set("blackcash_reward", AbyssLogic::GetBattleResultBlackcashReward());
    p->set("abyssstone_reward", AbyssLogic::GetBattleResultAbyssstoneReward());
    UIManager::show(UI::Type::PopupBattleResultAbyssInfinite, p);
}

void CombatAbyssState::ServerErrorCallback() {
    AbyssLogic::Page([] {
        LoadingManager::endLoading(LoadingType::Server);
        UIManager::hide(UI::Type::PopupBattleResultAbyssInfinite);
        AbyssLogic::EnterLobby();
    });
}

// A test fight ends without a report, so it opens no result popup from here; defeat keeps the same
// rule.
void CombatAbyssState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    if (!isTestCombatMode) report(true);
}

void CombatAbyssState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

void CombatAbyssState::OnEnd() {
    CombatState::OnEnd();
    combatMain->RestoreCorvanePositionAndVisibility();
    UIManager::hide(UI::Type::BossMain);
    UIManager::hide(UI::Type::BattleInfo);
}

// ---- the result ----

ParamRef PopupBattleResultAbyssInfinite::makeParam(bool isWin, int floor, const std::string& clearGrade) {
    auto p = UIBattleResultBase::makeParam(isWin);
    p->set("floor", floor);
    p->set("clear_grade", clearGrade);
    return p;
}

void PopupBattleResultAbyssInfinite::onCreate() {
    // Set before the base class's onCreate runs, so that the base finds the button in place.
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    _awakenStoneRewardSlot->OnCreate();
    _awakenStoneRewardSlot->gameObject().setActive(false);
    _continueButton->onClick.add(*this, [this] { OnClickContinueBtn(); });
    // The template is initialised once and stays hidden; BuildResultItem shows clones of it.
    if (!tSlotResultRewardBtn->isInit) tSlotResultRewardBtn->OnCreate();
    tSlotResultRewardBtn->gameObject().setActive(false);
}

void PopupBattleResultAbyssInfinite::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    _floor = param ? param->getOr<int>("floor", 0) : 0;
    _clearGrade = param ? param->getOr<std::string>("clear_grade", "") : "";
    // After a win on floor 12 the next fight is on floor 13; after a loss it is on floor 12 again.
    _continueFloor = _isWin ? _floor + 1 : _floor;
    engine::Json units = param ? param->getOr<engine::Json>("rune_instances", engine::Json()) : engine::Json();
    // Anything other than an array becomes an empty value, which BuildResultItem reads as no
    // runes.
    _runeInstances = units.isArray() ? units : engine::Json();
    _blackcashReward = param ? param->getOr<int>("blackcash_reward", 0) : 0;
    _abyssstoneReward = param ? param->getOr<int>("abyssstone_reward", 0) : 0;
    // Must follow the assignments above, since it builds the slots from those fields.
    BuildResultItem();
    // Starts the short lock that OnClickContinueBtn checks.
    _startLock = foundation::TimeControl::deviceNow();
    BuildTryCount();
}

void PopupBattleResultAbyssInfinite::onDeactivate() {
    UIBattleResultBase::onDeactivate();
    AbyssLogic::ClearBattleResultData();
}

void PopupBattleResultAbyssInfinite::BuildResultItem() {
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _awakenStoneRewardSlot->gameObject().setActive(false);
    // Slots from an earlier showing are kept and reused, so they are all hidden first; otherwise a
    // loss, or a win with fewer rewards, would still show old ones.
    for (auto* slot : slotResultRewardBtnList) slot->gameObject().setActive(false);
    if (!_isWin) return;
    struct Line {
        T target;
        int id;
        int64_t amount;
    };
    std::vector<Line> lines;
    if (_blackcashReward >= 1) lines.push_back({T::BlackCash, 0, _blackcashReward});
    if (_abyssstoneReward >= 1) lines.push_back({T::AbyssStone, 0, _abyssstoneReward});
    if (_runeInstances.isArray()) {
        // Runes are grouped by id in the order they first appear. The map alone would sort them by
        // id, so the order is kept beside it: ids 5, 2, 5 give two of rune 5, then one of rune 2.
        std::vector<int> order;
        std::map<int, int64_t> counts;
        for (engine::Json u : _runeInstances.elements()) {
            // An entry that is not an object or has no rune_id is left out of the counts.
            if (!u.isObject() || !u.contains("rune_id")) continue;
            int rune = Bean::GetJsonInt(u["rune_id"], 0);
            if (!counts.count(rune)) order.push_back(rune);
            counts[rune] += 1;
        }
        for (int rune : order) lines.push_back({T::AbyssRune, rune, counts[rune]});
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // A clone is made only when there are more lines than slots: four lines with three slots
        // add one.
        if (i >= slotResultRewardBtnList.size()) {
            auto* copy = engine::Layouts::clone(tSlotResultRewardBtn->gameObject(), &*tRewardCount);
            auto* slot = copy ? copy->getComponent<SlotResultRewardBtn>() : nullptr;
            // A failed clone ends the list here, so no null slot is stored; the lines before it
            // stay shown.
            if (!slot) break;
            if (!slot->isInit) slot->OnCreate();
            slotResultRewardBtnList.push_back(slot);
        }
        auto* slot = slotResultRewardBtnList[i];
        slot->BuildInfo(lines[i].target, lines[i].id, BBNumber(static_cast<double>(lines[i].amount)));
        slot->gameObject().setActive(true);
    }
}

int PopupBattleResultAbyssInfinite::shownRewardCount() const {
    int n = 0;
    for (auto* slot : slotResultRewardBtnList)
        if (slot->gameObject().activeSelf()) ++n;
    return n;
}

// Shows the battles left to the most-used hero, as that hero limits the whole party. With a
// maximum of 3 and heroes at 1 and 2 battles, the values left are 2 and 1, and the label reads
// 1/3; it turns red below 1.
void PopupBattleResultAbyssInfinite::BuildTryCount() {
    int m = D::ABYSS_HERO_MAX_BATTLE_COUNT;
    auto party = PartyDataSet::GetParty(PartyType::AbyssDungeon);
    bool counted = false;
    int r = m;
    if (party)
        for (int hero : party->heroIdList()) {
            // Id 0 is an empty place in the party. If there are no other ids, the label is hidden.
            if (hero == 0) continue;
            counted = true;
            r = std::min(r, m - D::GetHeroBattleCount(hero));
        }
    _tryCountText->gameObject().setActive(counted);
    if (!counted) return;
    // The game's own words, in every text column.
    _tryCountText->setText(Locale::format("最小上阵：{0}/{1}", {std::to_string(r), std::to_string(m)}));
    _tryCountText->color = r < 1 ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

void PopupBattleResultAbyssInfinite::OnClickContinueBtn() {
    // A tap in the first four seconds is ignored. The automatic countdown is only two seconds long
    // and calls Continue directly, so this lock does not hold it back.
    if ((foundation::TimeControl::deviceNow() - _startLock).totalSeconds <= 4) return;
    auto abyss = D::GetPlayerAbyss();
    if (!abyss) return;
    if (abyss->ticket_count < 1) return UIManager::playToast(Locale::get("SERVER_lack_ticket"));
    if (partyHasBarredHero()) return UIManager::playToast(Locale::get("SERVER_guild_boss_hero_already_battle"));
    Continue();
}

// The cover goes up before the request. On success it stays up through the ready state until the
// fight is built; on failure it comes down here and the popup stays open.
void PopupBattleResultAbyssInfinite::Continue() {
    LoadingManager::startLoading(LoadingType::Transparent);
    AbyssLogic::BattleStart(
        _continueFloor,
        [this] {
            UIManager::hide(*this);
            if (auto* root = CombatMain::instance()) root->changeFSMState(GameMode::AbyssReady);
        },
        [] { LoadingManager::endLoading(LoadingType::Transparent); });
}

void PopupBattleResultAbyssInfinite::BackToPage(const char* toastKey) {
    UIManager::hide(UI::Type::PopupBattleResultAbyssInfinite);
    // Copied into a string because the callback may run after this call has returned. A null key
    // becomes an empty one, and no toast is shown.
    std::string key = toastKey ? toastKey : "";
    AbyssLogic::EnterLobby([key] {
        if (!key.empty()) UIManager::playToast(Locale::get(key));
    });
}

// A loss is not repeated automatically but takes the confirm way out. Where a tap on continue
// would show a toast and stay, a lack of tickets or a barred hero here leads back to the page,
// with the toast shown after it.
void PopupBattleResultAbyssInfinite::TryAutoContinueByCountdown() {
    if (!_isWin) return OnClickConfirmBtn();
    auto abyss = D::GetPlayerAbyss();
    if (!abyss || abyss->ticket_count <= 0) return BackToPage("SERVER_lack_ticket");
    if (partyHasBarredHero()) return BackToPage("SERVER_guild_boss_hero_already_battle");
    Continue();
}

void PopupBattleResultAbyssInfinite::OnClickConfirmBtn() {
    UIBattleResultBase::OnClickConfirmBtn();
    BackToPage(nullptr);
}

// Registers functions that make the states, not the states themselves. The two modes are those
// that Continue and ReadyRoutine change to, so this must run before the first abyss fight.
void installAbyssBattle() {
    CombatMain::RegisterState(GameMode::AbyssReady, [](CombatMain& root) {
        return std::make_shared<CombatAbyssReadyState>(root, CombatStateType::Ready, CombatType::GroundBattle);
    });
    CombatMain::RegisterState(GameMode::Abyss, [](CombatMain& root) {
        return std::make_shared<CombatAbyssState>(root, CombatStateType::Combat, CombatType::GroundBattle);
    });
}

}  // namespace features
