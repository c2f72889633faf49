/*
 * Drives the player's side of the battle HUD. On opening, the battle kind picks a row of a fixed
 * table that sets the look, the speed control and the enemy screen to link. Activation clears the
 * hero slots, and the step after it binds the group's units and shows the full time limit. The
 * countdown then stays still until SetBattleInfoUpdate(true) lets update() follow the battle. A
 * change of figures goes from here to the slots and, in two-sided fights, to the enemy HUD. Speed,
 * pause and running away are passed on to CombatMain, so most handlers do nothing when no battle
 * exists.
 */
#include "features/battle/screens/UIBattleInfo.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/BattleBars.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/captain/battle/CaptainBattleStates.h"
#include "features/companions/battle/CombatPetDungeonStates.h"
#include "features/contents/abyss/battle/CombatAbyssStates.h"
#include "features/contents/dungeons/battle/CombatFlyIslandStates.h"
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"
#include "features/contents/dungeons/battle/CombatSoulDungeonStates.h"
#include "features/contents/dungeons/battle/CombatWastelandStates.h"
#include "features/contents/farm/battle/CombatFarmStates.h"
#include "features/contents/towers/battle/CombatLevelTowerStates.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/player/data/PlayerBeans.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/social/guild/battle/CombatGVGStates.h"
#include "features/social/guild_boss/battle/CombatGuildBossStates.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/raid/battle/CombatRaidStates.h"
#include "features/stage/data/StageType.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using Mode = SlotBattleInfo::InfoMode;
using B = BattleInfoType;

namespace {

/// What a kind of HUD looks like and which screen shows the other side.
struct HudRow {
    // There is one row for a kind at most, since rowOf returns the first match.
    B type;
    // The index handed to battleTypeSetting. Several kinds share one, such as 4 for the wasteland
    // boss, the pet dungeon and the farm boss.
    int lookSet;
    bool speedControl;  // false: the control is hidden and double speed switched off
    bool dataView;
    // With NONE no enemy screen is looked up, and the HUD's link stays empty.
    UI::Type enemyHud;
};

// The double-speed flag each content battle keeps for itself.
bool contentFastMode(B type) {
    // Read once as the HUD opens, to seed the speed control. Kinds without a case, such as the
    // story boss, start at normal speed.
    switch (type) {
        case B::Arena:
            return CombatArenaState::useFastMode;
        case B::PromoteBattle:
            return CombatCaptainPromoteState::useFastMode;
        case B::Souldungeon:
            return CombatSoulDungeonState::useFastMode;
        case B::FlyIsland:
            return CombatFlyIslandState::useFastMode;
        case B::MagiciteMine:
            return CombatMagiciteMineState::useFastMode;
        case B::LevelTower:
            return CombatLevelTowerState::useFastMode;
        case B::AwakenBattle:
            return CombatCaptainAwakeBattleState::useFastMode;
        case B::PetDungeon:
            return CombatPetDungeonState::useFastMode;
        case B::EventBoss:
            return CombatEventDungeonState::useFastMode;
        case B::GuildCashBoss:
            return CombatGuildCashBossState::useFastMode;
        case B::WastelandBoss:
            return CombatWastelandState::useFastMode;
        case B::Abyss:
            return CombatAbyssState::useFastMode;
        case B::Tower:
            return CombatTowerState::useFastMode;
        case B::TowerInfinite:
            return CombatTowerInfiniteState::useFastMode;
        case B::FarmBoss:
            return CombatFarmState::useFastMode;
        case B::RaidBoss:
            return CombatRaidState::useFastMode;
        case B::GVG:
            return CombatGVGState::useFastMode;
        default:
            return false;
    }
}

// The result points into a static table, so it stays valid and must not be freed. Callers have to
// handle null. For example, Arena yields look 0 with the speed control, the data view and the
// BattleInfo_Enemy screen.
const HudRow* rowOf(B type) {
    static const HudRow rows[] = {
        {B::StoryBoss, 0, false, false, UI::Type::NONE},
        {B::Arena, 0, true, true, UI::Type::BattleInfo_Enemy},
        {B::PromoteBattle, 1, true, true, UI::Type::BattleInfo_Enemy},
        {B::Souldungeon, 2, true, true, UI::Type::SoulDungeonBattleInfo_Enemy},
        {B::WastelandBoss, 4, true, false, UI::Type::NONE},
        {B::Tower, 3, true, false, UI::Type::NONE},
        {B::TowerInfinite, 8, true, false, UI::Type::NONE},
        {B::RaidBoss, 5, true, false, UI::Type::NONE},
        {B::EventBoss, 6, true, false, UI::Type::NONE},
        {B::FlyIsland, 0, true, false, UI::Type::BattleInfo_Enemy},
        {B::GuildCashBoss, 4, true, false, UI::Type::NONE},
        {B::MagiciteMine, 2, true, false, UI::Type::NONE},
        {B::AwakenBattle, 1, true, true, UI::Type::BattleInfo_Enemy},
        {B::PetDungeon, 4, true, false, UI::Type::NONE},
        {B::Abyss, 3, true, false, UI::Type::NONE},
        {B::FarmBoss, 4, true, false, UI::Type::NONE},
        {B::LevelTower, 3, true, false, UI::Type::NONE},
        {B::GVG, 4, true, false, UI::Type::NONE},
    };
    // The guild boss opens its own screens; a HUD opened with it keeps what the last battle set.
    for (auto& r : rows)
        if (r.type == type) return &r;
    // On null, onActivate skips its whole row block, so the look, the speed control and the data
    // view are left untouched.
    return nullptr;
}

}  // namespace

// Modes without a question of their own share the general one, so a new mode works here before it
// has its own text.
const char* UIBattleInfo::EscapeKey(GameMode mode) {
    switch (mode) {
        case GameMode::Stage:
            return "COMMON.ESCAPE_MAIN_BOSS_STAGE";
        case GameMode::Arena:
            return "COMMON.ESCAPE_ARENA";
        case GameMode::Island:
            return "COMMON.ESCAPE_FLYISLAND";
        case GameMode::SoulDungeon:
            return "COMMON.ESCAPE_SOULDUNGEON";
        case GameMode::Tower:
            return "COMMON.ESCAPE_TOWER";
        default:
            return "COMMON.RUN_DESC";
    }
}

// The keys and the value types must match what onActivate reads back with getOr. The group travels
// as a raw pointer that owns nothing, which is why the reader passes it through LiveGroup before
// use.
ParamRef UIBattleInfo::MakeParam(BattleInfoType type, engine::Ref<Player> player, CombatGroup* playerGroup,
                                 float animTime, float delayTime) {
    auto p = ::makeParam();
    p->set("info_type", type);
    p->set("player", player);
    p->set("target_group", playerGroup);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    return p;
}

// AfterActivate uses this to choose the first line of figures. A kind that is not listed opens on
// levels, except the arena, which opens on grades.
bool UIBattleInfo::isDpsDisplayMode(BattleInfoType type) {
    switch (type) {
        case B::StoryBoss:
        case B::WastelandBoss:
        case B::Tower:
        case B::RaidBoss:
        case B::EventBoss:
        case B::FlyIsland:
        case B::GuildCashBoss:
        case B::MagiciteMine:
        case B::PetDungeon:
        case B::FarmBoss:
        case B::LevelTower:
        case B::GVG:
            return true;
        default:
            return false;
    }
}

StageType UIBattleInfo::StageTypeOf(BattleInfoType type) {
    switch (type) {
        case B::StoryBoss:
        case B::EventBoss:
            return StageType::BossStage;
        case B::Arena:
            return StageType::Arena;
        case B::PromoteBattle:
        case B::Souldungeon:
            return StageType::Souldungeon;
        case B::WastelandBoss:
        case B::PetDungeon:
        case B::GVG:
            return StageType::Wasteland;
        case B::Tower:
            return StageType::Tower;
        case B::TowerInfinite:
            return StageType::TowerInfinite;
        case B::RaidBoss:
            return StageType::Raid;
        case B::FlyIsland:
            return StageType::Island;
        case B::GuildBoss:
            return StageType::GuildBoss;
        case B::GuildCashBoss:  // its limit is its own row's (ExpireTimeOf)
            break;
        case B::MagiciteMine:
            return StageType::MagiciteMine;
        case B::AwakenBattle:
            return StageType::AwakenBattle;
        case B::Abyss:
            return StageType::Abyss;
        case B::FarmBoss:
            return StageType::FarmBoss;
        case B::LevelTower:
            return StageType::LevelTower;
    }
    // The guild cash boss also ends here, but ExpireTimeOf answers for it before asking, so its
    // clock does not use the normal stage's limit.
    return StageType::NormalStage;
}

float UIBattleInfo::ExpireTimeOf(BattleInfoType type) {
    // The guild cash boss has a length of its own, nothing when its row is missing.
    if (type == B::GuildCashBoss) {
        // The row is looked up on each call and may be null. The HUD then opens with a clock of 0
        // seconds.
        auto c = GuildCashBossDataSet::GetConst();
        return c ? static_cast<float>(c->battle_time) : 0.0f;
    }
    return CombatMain::GetStageExpireTime(StageTypeOf(type));
}

// Null when no enemy screen is linked, as for the story boss or after ResetInfo, so check the
// result before use.
UIBattleInfoEnemy* UIBattleInfo::enemyInfo() const { return m_enemyInfoObject.tryGet(); }

void UIBattleInfo::onCreate() {
    m_captainSlot->Init();
    for (auto* s : m_heroSlotList.all()) s->Init();
    UIBase::onCreate();
    // The handlers are attached on creation and not in onActivate, where every opening would add
    // one more and a single click would then act several times.
    _runBtn->onClick.add(*this, [this] { onClickRunBtn(); });
    _changeInfoModeBtn->onClick.add(*this, [this] { onClickInfoModeChange(); });
    spdModeBtn->onClick.add(*this, [this] { toggleFastModeChange(); });
}

// Leftovers of the last battle are dropped first. The kind must be known before the row is looked
// up, and the times must be read before AfterActivate binds units with them.
void UIBattleInfo::onActivate(const ParamRef& param) {
    animPlayTime = 0;
    animDelayTime = 0;
    m_targetGroup = nullptr;
    _shownSeconds = -1;
    // The battles always pass every key; a HUD opened without them (the check that opens every screen, the
    // gallery) still opens, as a story boss HUD with no name, rather than stopping half made.
    if (param) {
        m_targetGroup = LiveGroup(param->getOr<CombatGroup*>("target_group", nullptr));
        // A dictionary without this key means a story boss. With no dictionary at all the field is
        // not assigned and keeps the value it had.
        battleInfoType = param->getOr<BattleInfoType>("info_type", BattleInfoType::StoryBoss);
        auto player = param->getOr<engine::Ref<Player>>("player", {});
        m_playerNameTxt->setText(player ? player->name : std::string());
    } else {
        m_playerNameTxt->setText("");
    }
    if (auto* row = rowOf(battleInfoType)) {
        battleTypeSetting->active(row->lookSet);
        // The content's flag counts only where the player can see the control. For the story boss
        // both arguments are false, so double speed carried over from an earlier battle is
        // switched off.
        InitTimeToggle(row->speedControl, row->speedControl && contentFastMode(row->type));
        // A kind without an enemy screen leaves the link alone. It is already empty then, because
        // ResetInfo cleared it when the HUD last closed.
        if (row->enemyHud != UI::Type::NONE)
            if (auto* enemy = UIManager::get<UIBattleInfoEnemy>(row->enemyHud))
                m_enemyInfoObject = enemy->handle<UIBattleInfoEnemy>();
        _dataViewObject.setActive(row->dataView);
    }
    if (param) {
        animPlayTime = param->getOr<float>("anim_time", 0);
        animDelayTime = param->getOr<float>("delay_time", 0);
    }
    // The hero slots wait hidden for their units; the captain's slot is left to its binding after activation.
    for (auto* s : m_heroSlotList.all()) s->SetTargetUnit(nullptr, 0, 0);
    UIBase::onActivate(param);
    // Paired with the unsub in onDeactivate, which must name the same key, object and method.
    MM::sub(MM::Key::BattleResultConfirm, this, &UIBattleInfo::battleResultConfirmCb);
    // The clock is held here. Whoever starts the fight has to turn updates on, or the text stays
    // at the full limit.
    SetBattleInfoUpdate(false);
}

// Button, toggle and their container are shown or hidden together. The toggle gets its state
// through the silent setter, and SetFastMode then applies the same value to the field, the look
// and the battle.
void UIBattleInfo::InitTimeToggle(bool visible, bool fast) {
    _changeSpdToggle.setActive(visible);
    _changeSpdToggle->interactable = visible;
    toggleObject.setActive(visible);
    spdModeBtn.setActive(visible);
    _changeSpdToggle->setOnSilently(fast);
    SetFastMode(fast);
}

void UIBattleInfo::AfterActivate() {
    UIBase::AfterActivate();
    // Before its fight starts the HUD tells the fight's length; the running clock then takes over.
    SetRemainTime(static_cast<int>(ExpireTimeOf(battleInfoType)));
    // In islands mode the units do not come from the group; they arrive through BindIslandsUnits.
    if (!CombatMain::IsIslandsMode()) {
        bindGroup(m_targetGroup);
        SetCurInfoMode(isDpsDisplayMode(battleInfoType) ? Mode::bossDps : Mode::level);
        // Replaces the level mode set just before, so an arena HUD ends up on grades.
        if (battleInfoType == B::Arena) SetCurInfoMode(Mode::grade);
    } else {
        SetCurInfoMode(Mode::grade);
    }
}

// With three hero slots, i runs from 0 to 3: unit 0 goes to the captain's slot, unit 3 to
// heroes[2], and a fifth unit is not shown. With fewer units the remaining hero slots stay hidden,
// as onActivate left them. A missing group binds nothing.
void UIBattleInfo::bindGroup(const CombatGroup* group) {
    auto* g = LiveGroup(group);
    if (!g) return;
    auto& units = g->GetAllUnitList();
    auto heroes = m_heroSlotList.all();
    // The captain leads the group; the heroes follow in their order, as far as there are slots for them.
    for (size_t i = 0; i < units.size() && i <= heroes.size(); ++i) {
        auto& slot = i == 0 ? *m_captainSlot : *heroes[i - 1];
        slot.Init();
        slot.SetTargetUnit(units[i].shared(), animPlayTime, animDelayTime);
    }
}

void UIBattleInfo::update() {
    if (!isUpdateInfo) return;
    auto* root = CombatMain::instance();
    if (!root) return;
    // Whole seconds, cut toward zero; the text changes only when the second does.
    int seconds = static_cast<int>(std::trunc(root->GetRemainStageTime()));
    // With 59.9 seconds left the text is made for 59, and it is not set again until the value
    // falls below 59.
    if (seconds != _shownSeconds) SetRemainTime(seconds);
}

// Storing the number along with the text keeps update() in step with what is on screen, also when
// the time is set from outside the running clock.
void UIBattleInfo::SetRemainTime(int seconds) {
    _shownSeconds = seconds;
    _remainTimeText->setText(foundation::TimeControl::getSecondsToMMSS(seconds));
}

void UIBattleInfo::SetCurInfoMode(SlotBattleInfo::InfoMode mode) {
    curInfoMode = mode;
    // The boss damage mode has the same caption key as the level mode. A mode missing from this
    // table would leave the previous caption standing.
    static const std::pair<Mode, const char*> keys[] = {{Mode::grade, "BATTLE.DATA_TYPE_GRADE"},
                                                        {Mode::dps, "BATTLE.DATA_TYPE_DPS"},
                                                        {Mode::buff, "BATTLE.DATA_TYPE_BDC"},
                                                        {Mode::level, "BATTLE.DATA_TYPE_LEVEL"},
                                                        {Mode::bossDps, "BATTLE.DATA_TYPE_LEVEL"}};
    for (auto& [m, key] : keys)
        if (m == mode) _curInfoModeText->setText(Locale::getValue(key));
    m_captainSlot->ChangeInfoMode(mode);
    for (auto* s : m_heroSlotList.all()) s->ChangeInfoMode(mode);
    // The soul dungeon and the fly island link an enemy screen too, but its mode is not switched
    // from here.
    bool twoSided =
        battleInfoType == B::Arena || battleInfoType == B::PromoteBattle || battleInfoType == B::AwakenBattle;
    if (twoSided)
        if (auto* enemy = m_enemyInfoObject.tryGet()) enemy->ChangeInfoMode(mode);
}

// An arena HUD starts on grades, so its first click shows damage a second and its fourth returns
// to grades.
void UIBattleInfo::onClickInfoModeChange() {
    // level, grade, damage a second, buffs, and round again; a boss fight keeps its damage against the boss.
    switch (curInfoMode) {
        case Mode::level:
            return SetCurInfoMode(Mode::grade);
        case Mode::grade:
            return SetCurInfoMode(Mode::dps);
        case Mode::dps:
            return SetCurInfoMode(Mode::buff);
        case Mode::buff:
            return SetCurInfoMode(Mode::level);
        case Mode::bossDps:
            return;
    }
}

// The field, the button's look and the battle's speed are set together, because
// toggleFastModeChange derives the next state from the field. Without a battle the first two still
// change.
void UIBattleInfo::SetFastMode(bool on) {
    useFastMode = on;
    spdModeTypeSetting->active(on ? 1 : 0);
    if (auto* root = CombatMain::instance()) root->SetFastMode(on);
}

void UIBattleInfo::toggleFastModeChange() { SetFastMode(!useFastMode); }

void UIBattleInfo::onToggleChangeSpd(bool on) {
    if (auto* root = CombatMain::instance()) root->SetFastMode(on);
}

// Going back asks the same question as the run button and does not close the HUD by itself.
void UIBattleInfo::onBack() { onClickRunBtn(); }

void UIBattleInfo::onClickRunBtn() {
    auto* root = CombatMain::instance();
    if (!root || !CombatMain::isPlaying()) return;
    // The fight is paused before the question appears, so it cannot go on behind the popup.
    // Declining lifts the pause; confirming hands over to runContents and does not lift it here.
    root->SetCombatPause(true);
    UIManager::showYesnoPopup(
        Locale::get(EscapeKey(CombatMain::gameMode())), [this] { onClickRunConfirmBtn(); },
        [this] { onClickRunCancelBtn(); });
}

void UIBattleInfo::onClickRunConfirmBtn() {
    if (auto* root = CombatMain::instance()) root->runContents();
}

void UIBattleInfo::onClickRunCancelBtn() {
    if (auto* root = CombatMain::instance()) root->SetCombatPause(false);
}

void UIBattleInfo::OnApplicationPause(bool paused) {
    // Leaving the game mid-fight asks to run, so the fight waits for the player; coming back changes nothing.
    if (paused) onClickRunBtn();
}

// Hides whichever CommonPopup is open once the battle's result is confirmed, whoever opened it.
void UIBattleInfo::battleResultConfirmCb() {
    if (UIManager::isActive(UI::Type::CommonPopup)) UIManager::hide(UI::Type::CommonPopup);
}

// Uses the opening times read by onActivate, so the HUD must be active first. The fighter takes
// the first hero slot, and the others are given null, which clears and hides them. The fighter is
// copied, not moved, because the loop names it on each pass.
void UIBattleInfo::BindIslandsUnits(std::shared_ptr<CombatUnit> captain, std::shared_ptr<CombatUnit> fighter) {
    m_captainSlot->Init();
    m_captainSlot->SetTargetUnit(std::move(captain), animPlayTime, animDelayTime);
    auto heroes = m_heroSlotList.all();
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i]->Init();
        heroes[i]->SetTargetUnit(i == 0 ? fighter : nullptr, animPlayTime, animDelayTime);
    }
}

// Unlinks the enemy screen, empties the slots and stops the clock, so that a closed HUD no longer
// follows the battle's units.
void UIBattleInfo::ResetInfo() {
    m_enemyInfoObject = {};
    m_captainSlot->SetTargetUnit(nullptr, 0, 0);
    for (auto* s : m_heroSlotList.all()) s->SetTargetUnit(nullptr, 0, 0);
    SetBattleInfoUpdate(false);
}

void UIBattleInfo::onDeactivate() {
    // The slots are released before the base closes the screen.
    ResetInfo();
    UIBase::onDeactivate();
    MM::unsub(MM::Key::BattleResultConfirm, this, &UIBattleInfo::battleResultConfirmCb);
}

}  // namespace features
