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
        /// Texts of the same stack that would cover each other are pushed apart: the newest stays where it was
        /// shown and the older ones move up above it, this far apart (world units). 0 leaves a text alone.
        int stack = 0;
        float stackGap = 2;
        /// A text with this many newer ones below it in its column starts to fade at once. 0: no limit.
        int stackLimit = 0;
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
        /// Its settled size in the world, and how far the texts shown after it have pushed it up.
        Vec2 size;
        float push = 0, pushTarget = 0;
        float age = 0;
        bool active = false;
    };
    std::vector<Entry> _entries;
    float riseAt(const Entry& e) const;
    void settle(int stack);
};

}  // namespace engine
