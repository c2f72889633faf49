#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace features {

class CombatUnit;
class SlotBattleBuffView;

/// The small bar with buff icons that floats over a unit on the battle screen: its health with its shield, and one
/// icon for each of its running buffs, debuffs and controls, as far as there are places. Bars wait in a shared pool
/// between units.
class CombatUI : public engine::Component {
    COMPONENT(CombatUI)
public:
    std::weak_ptr<CombatUnit> m_targetUnit;
    engine::Handle<engine::GameObject> m_objHpBar, m_objBuffView;
    engine::Handle<engine::Image> m_imgCurHp, m_imgCurShield;
    std::vector<engine::Handle<SlotBattleBuffView>> m_buffViewList;

    /// The next idle bar, shown again; null when none waits (the caller makes one from the template).
    static CombatUI* GetEntryFromQueue();
    /// Lets the bar's unit go and puts it back among the idle ones, hidden.
    static void ReturnToEntryQueue(CombatUI& bar);
    static size_t idleCount() { return m_entryQueue.size(); }
    /// Empties the pool; the battle scene's end does.
    static void ClearPool() { m_entryQueue.clear(); }
    /// Binds the unit and shows the bar and its icons.
    void SetTargetUnit(std::shared_ptr<CombatUnit> unit);

protected:
    /// A bar made from a layout finds its parts by name.
    void awake() override;
    /// Its first frame: it moves under the battle's screen canvas and every icon slot starts empty.
    void start() override;
    void lateUpdate() override;

private:
    static inline std::deque<engine::Handle<CombatUI>> m_entryQueue;
    void show(bool on);
};

}  // namespace features
