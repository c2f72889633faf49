#include "features/battle/view/CombatUI.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/SlotBattleBuffView.h"

namespace features {

CombatUI* CombatUI::GetEntryFromQueue() {
    while (!m_entryQueue.empty()) {
        auto bar = m_entryQueue.front();
        m_entryQueue.pop_front();
        // A bar whose scene went is no longer there to take.
        if (auto* b = bar.tryGet()) {
            b->gameObject().setActive(true);
            return b;
        }
    }
    return nullptr;
}

void CombatUI::ReturnToEntryQueue(CombatUI& bar) {
    bar.m_targetUnit.reset();
    bar.gameObject().setActive(false);
    for (auto& h : m_entryQueue)
        if (h.tryGet() == &bar) return;  // already idle
    m_entryQueue.push_back(bar.handle<CombatUI>());
}

void CombatUI::awake() {
    auto find = [this](const char* name) { return gameObject().findDeep(name); };
    if (!m_objHpBar)
        if (auto* o = find("m_objHpBar")) m_objHpBar = o->handle();
    if (!m_objBuffView)
        if (auto* o = find("m_objBuffView")) m_objBuffView = o->handle();
    if (!m_imgCurHp)
        if (auto* o = find("m_imgCurHp"); o && o->getComponent<engine::Image>())
            m_imgCurHp = o->getComponent<engine::Image>()->handle<engine::Image>();
    if (!m_imgCurShield)
        if (auto* o = find("m_imgCurShield"); o && o->getComponent<engine::Image>())
            m_imgCurShield = o->getComponent<engine::Image>()->handle<engine::Image>();
    if (m_buffViewList.empty())
        for (auto* slot : gameObject().getComponentsInChildren<SlotBattleBuffView>(true))
            m_buffViewList.push_back(slot->handle<SlotBattleBuffView>());
}

void CombatUI::start() {
    // Its first frame takes it to the battle's screen canvas, wherever it was made.
    if (auto* canvas = CombatMain::instance() ? CombatMain::instance()->m_combatCanvas.tryGet() : nullptr;
        canvas && gameObject().parent() != canvas)
        gameObject().setParent(canvas);
    for (auto& slot : m_buffViewList)
        if (auto* s = slot.tryGet()) s->Init();
}

void CombatUI::SetTargetUnit(std::shared_ptr<CombatUnit> unit) {
    m_targetUnit = unit;
    show(unit != nullptr);
}

void CombatUI::show(bool on) {
    if (m_objHpBar) m_objHpBar->setActive(on);
    if (m_objBuffView) m_objBuffView->setActive(on);
}

void CombatUI::lateUpdate() {
    auto unit = m_targetUnit.lock();
    if (!unit) return;
    if (!unit->IsAlive()) {
        show(false);
        return;
    }
    show(true);
    // Over the figure's head, wherever the battle's camera shows it.
    auto* view = FigureProvider::ViewOf(unit->unitView.get());
    auto* cameras = CombatCameraManager::battleRig.tryGet();
    if (view && view->m_uiTransform && cameras) {
        auto p = cameras->GetUIPosFromWorld(view->m_uiTransform->position());
        gameObject().setPosition({p.x, p.y, 0});
    }
    // The running buffs, debuffs and controls in the order the unit took them. The unit's list also keeps those
    // that have ended; their icons would stay over the unit after the effect is gone, so they are left out, as the
    // boss's bar leaves them out.
    auto running = unit->stat ? unit->stat->GetRunningBDCTypeIdList() : std::vector<int>{};
    for (size_t i = 0; i < m_buffViewList.size(); ++i)
        if (auto* slot = m_buffViewList[i].tryGet()) slot->UpdateView(i < running.size() ? running[i] : 0);
    if (m_imgCurHp) m_imgCurHp->setFillAmount(unit->GetCurHpBarRatio());
    if (m_imgCurShield) m_imgCurShield->setFillAmount(unit->GetCurShieldRatio());
}

}  // namespace features
