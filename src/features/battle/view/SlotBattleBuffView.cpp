#include "features/battle/view/SlotBattleBuffView.h"

#include "engine/scene/GameObject.h"
#include "features/battle/data/SkillDataSet.h"

namespace features {

void SlotBattleBuffView::Init() {
    _shown = 0;
    if (m_viewObj) m_viewObj.setActive(false);
}

void SlotBattleBuffView::UpdateView(int buffTypeId) {
    if (buffTypeId == 0) {
        // A slot's icons are emptied every frame: one already empty and hidden has nothing to change.
        if (_shown == 0 && !gameObject().activeSelf()) return;
        _shown = 0;
        if (m_viewObj) m_viewObj.setActive(false);
        gameObject().setActive(false);
        return;
    }
    gameObject().setActive(true);
    if (m_viewObj) m_viewObj.setActive(true);
    // The icon is looked up only when the buff changes, not every frame.
    if (_shown != buffTypeId && m_imgCurBuff) {
        m_imgCurBuff->setSprite(SkillDataSet::GetBuffSprite(buffTypeId).name);
    }
    _shown = buffTypeId;
}

void SlotBattleBuffView::UpdateView(int type, const BBNumber& amount) {
    if (type == 0 || amount == BBNumber::Zero) {
        if (m_viewObj) m_viewObj.setActive(false);
        return;
    }
    if (m_viewObj) m_viewObj.setActive(true);
    gameObject().setActive(true);
}

}  // namespace features
