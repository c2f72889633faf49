#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/text/TextStyle.h"

namespace engine {

class GameObject;
class Label;

/// Texts that pop up in the world and float away: damage and heal numbers, "MISS", gains. Their objects are kept
/// and reused, so a battle of many blows makes no new ones after the first.
class WorldTextPool : public Component {
    COMPONENT(WorldTextPool)
public:
    struct Style {
        TextStyle text;
        Color color{1, 1, 1, 1};
        /// World units it rises over its life.
        float rise = 60;
        float lifetime = 0.9f;
        /// It starts at `popScale` times its size and settles to 1 over `popTime` seconds.
        float popScale = 1.4f;
        float popTime = 0.12f;
        /// Share of its life after which it fades out.
        float fadeFrom = 0.6f;
        float scale = 1;
        int sortingLayer = 0;
        int sortingOrder = 0;
    };

    /// Shows a text at a world position; the object belongs to the pool and comes back to it when the text is gone.
    GameObject& show(std::string_view text, Vec3 worldPosition, const Style& style);
    int activeCount() const;
    int pooledCount() const;
    /// Hides every text at once.
    void clear();

protected:
    void update() override;

private:
    struct Entry {
        std::shared_ptr<GameObject> object;
        Label* label = nullptr;
        Style style;
        Vec3 start;
        float age = 0;
        bool active = false;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine
