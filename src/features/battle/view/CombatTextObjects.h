#pragma once
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/effects/WorldText.h"
#include "engine/scene/Handle.h"
#include "features/battle/data/BattleEnums.h"

namespace engine {
class GameObject;
}

namespace features {

/// The look of one kind of battle text.
struct TextColorInfo {
    float size = 3.5f;
    engine::Color fontStartColor, fontEndColor, outlineColor;
};

/// Where battle texts live: one pool of world texts under the battle's layer of loose objects, made on first use and
/// dropped with the battle scene.
class CombatTextBase {
public:
    /// The layer the pool is made under; the battle root sets it, and without it the pool sits at the scene's root.
    static inline engine::Handle<engine::GameObject> etcObjLayer;
    static engine::WorldTextPool& pool();
    static void ClearPools();
};

/// Damage and heal numbers: each kind has its size, its place in the draw order and its motion.
class CombatDmgFontObject : public CombatTextBase {
public:
    struct Look {
        float size;
        int sortingOrder;
        std::string trigger;
    };
    static const Look& LookOf(DmgTxtType type);
    /// The style a number of that kind is shown with.
    static engine::WorldTextPool::Style StyleOf(DmgTxtType type);
    static engine::GameObject& PrintDmgFont(engine::Vec3 pos, const std::string& text, DmgTxtType type, int orderIndex);
};

/// Status words over a unit: a buff, a debuff, a control effect.
class CombatStatusFontObject : public CombatTextBase {
public:
    static const TextColorInfo& playerFont(StatusType type);
    static std::string TriggerOf(StatusType type);
    static engine::WorldTextPool::Style StyleOf(StatusType type, int orderIndex);
    static void PrintStatus(engine::Vec3 pos, const std::string& text, StatusType type, int orderIndex);
};

}  // namespace features
