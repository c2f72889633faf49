#include "features/battle/view/BattleViewFeature.h"

#include "features/battle/view/BattleViewClock.h"

#include "engine/camera/CameraRig.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/battle/screens/SlotBattleInfo.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/battle/view/CombatMovers.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUI.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/HpSliders.h"
#include "features/battle/view/SlotBattleBuffView.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"
namespace features {

namespace {
/// What hangs over the top of a battle: the main stage's panel and its mission box, and the panel of a boss fight's
/// bar. Numbers and status words fade out before they climb behind the lowest of them that shows. Elsewhere the
/// texts are free.
struct Overhang {
    UI::Type screen;
    const char* node;
};
constexpr Overhang kOverhangs[] = {
    {UI::Type::StageMain, "_monsterInfo"},
    {UI::Type::StageMain, "_missionObj"},
    {UI::Type::BossMain, "_bossPanel"},
    {UI::Type::BossMain_Wasteland, "_bossPanel"},
    {UI::Type::BossMain_Raid, "_bossPanel"},
    {UI::Type::UIBossMainFame, "_bossPanel"},
    {UI::Type::GuildBossBattleMain, "_bossPanel"},
};

std::optional<float> textCeiling() {
    // Asked at every settling of the texts: worked out once a frame.
    static int64_t frame = -1;
    static std::optional<float> answer;
    if (frame == engine::Time::frameCount) return answer;
    frame = engine::Time::frameCount;
    answer.reset();
    auto* rig = CombatCameraManager::battleRig.tryGet();
    auto* camera = rig ? rig->m_mainCam.tryGet() : nullptr;
    if (!camera) return answer;
    // The nodes are looked up in their screens once and kept while they live: a search of a whole screen each
    // frame was the greater part of settling the battle's texts.
    static engine::Handle<engine::GameObject> kept[std::size(kOverhangs)];
    std::optional<float> lowest;
    for (size_t i = 0; i < std::size(kOverhangs); ++i) {
        auto* screen = UIManager::isActive(kOverhangs[i].screen) ? UIManager::get(kOverhangs[i].screen) : nullptr;
        if (!screen) continue;
        auto* obj = kept[i].tryGet();
        if (!obj || obj->isDestroying() || !obj->isChildOf(screen->gameObject())) {
            obj = screen->gameObject().findDeep(kOverhangs[i].node);
            kept[i] = obj ? obj->handle() : engine::Handle<engine::GameObject>{};
        }
        auto* rect = obj && obj->activeInHierarchy() ? obj->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        float bottom = rect->worldRect().y;
        lowest = lowest ? std::min(*lowest, bottom) : bottom;
    }
    if (lowest) answer = camera->screenToWorld({engine::Screen::designWidth / 2, *lowest}).y;
    return answer;
}
}  // namespace

void installBattleView() {
    // Back to front: the sky and its layers, big foes behind the crew, the crew and effects, what passes in front.
    engine::SortingLayers::define({"Default", "background", "field_ground", "field_back", "field_unit", "foreground"});
    // The lobby is a second scene with its own camera, which sees only its own layer.
    engine::Layers::define({"Default", "UI", "Field", "CombatLobby", "GuildLobby", "StarryCoast"});
    FigureProvider::install();
    CombatEffectManager::AddTemplateElements();
    CombatLobbyMain::registerScene();
    // A connection given up freezes the battle behind its popup.
    foundation::Comm::hooks().stopBattle = [] {
        CombatMain::ChangePlayState(false);
        CombatMain::playStateLock = true;
    };
    // Stages whose background ships no template of its own fly through the open sky.
    CombatBgManager::skeletonSource = FigureProvider::skeletonSource;
    SpineEffectObject::skeletonSource = FigureProvider::skeletonSource;
    CombatMain::plainBackground = &CombatBgManager::MakeSkyBackground;
    // The figures, flights and effects keep the battle's own time: it stands still while the battle does not play
    // (a boss's death, a popup over the fight), and its frame time stays that of the last playing frame.
    BattleViewClock::deltaHook = [] { return CombatMain::gameDeltaTime(); };
    BattleViewClock::timeHook = [] { return CombatMain::gameTime(); };
    // The bars' opening fills and the boss bar's opening count are shortened by the ship's travel speed.
    BattleViewClock::corvaneSpeedHook = [] { return CombatMain::GetCorvaneSpd(); };
    CombatTextBase::ceiling = &textCeiling;
    engine::ComponentRegistry::add<CombatDmgFontObject>();
    engine::ComponentRegistry::add<CombatStatusFontObject>();
    engine::ComponentRegistry::add<CombatTextSubObject>();
    engine::ComponentRegistry::add<HpSlider>();
    engine::ComponentRegistry::add<GroupHpSlider>();
    engine::ComponentRegistry::add<PlayerGroupHpSlider>();
    engine::ComponentRegistry::add<UIBossMain>();
    engine::ComponentRegistry::add<PopupBattleStart>();
    engine::ComponentRegistry::add<PopupMonsterInfo>();
    engine::ComponentRegistry::add<PopupToastInfoSkill>();
    engine::ComponentRegistry::add<UIBossMain_Wasteland>();
    engine::ComponentRegistry::add<UIBossMainFame>();
    engine::ComponentRegistry::add<SlotBattleBuffView>();
    engine::ComponentRegistry::add<MovingObject>();
    engine::ComponentRegistry::add<ProjectileObject>();
    engine::ComponentRegistry::add<DropItemObject>();
    engine::ComponentRegistry::add<SpineEffectObject>();
    engine::ComponentRegistry::add<RelativeAdjuster>();
    engine::ComponentRegistry::add<ScaleAdjuster>();
    engine::ComponentRegistry::add<SkillManager>();
    engine::ComponentRegistry::add<SlotBattleInfo>();
    engine::ComponentRegistry::add<UIBattleInfo>();
    engine::ComponentRegistry::add<UIBattleInfoBottom>();
    engine::ComponentRegistry::add<UIBattleInfoEnemy>();
    engine::ComponentRegistry::add<UIBattleInfoEnemy_Souldungeon>();
    engine::ComponentRegistry::add<CombatUI>();
    engine::ComponentRegistry::add<CombatUnitRagdoll>();
    engine::ComponentRegistry::add<CombatFxObject>();
    engine::ComponentRegistry::add<CombatFxAttributeObject>();
    engine::ComponentRegistry::add<CombatLobbyObject>();
    engine::ComponentRegistry::add<CombatLobbyShipObject>();
    // A hard blow shakes the battle's view; installing again does not shake twice.
    static bool shakeBound = false;
    if (!shakeBound) {
        shakeBound = true;
        CombatMain::onCameraShake.add([](float seconds, float power) {
            if (auto& rig = CombatCameraManager::battleRig) rig->ShakeCamera(seconds, power);
        });
    }
}

void ClearBattlePools() {
    CombatUnitView::ClearPools();
    CombatUnitRagdoll::ClearPool();
    CombatTextBase::ClearPools();
    ProjectileObject::ClearPools();
    DropItemObject::ClearPools();
    SpineEffectObject::ClearPools();
    CombatUI::ClearPool();
}

}  // namespace features
