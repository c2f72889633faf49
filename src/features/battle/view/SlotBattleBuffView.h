#pragma once
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Image.h"
#include "foundation/core/BBNumber.h"

namespace features {

/// One buff icon of a unit: empty, or the icon of one running buff, debuff or control.
class SlotBattleBuffView : public engine::Component {
    COMPONENT(SlotBattleBuffView)
public:
    VIEW(engine::GameObject, m_viewObj);
    VIEW(engine::Image, m_imgCurBuff);

    void Init();
    /// Shows the icon of a buff type id; 0 empties the slot.
    void UpdateView(int buffTypeId);
    /// Shows the slot for a kind of amount that is there; a kind 0 or a zero amount empties it.
    void UpdateView(int type, const BBNumber& amount);
    /// The buff shown now, 0 for none.
    int shownId() const { return _shown; }

private:
    int _shown = 0;
};

}  // namespace features
