#include "engine/effects/WorldText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"

namespace engine {

GameObject& WorldTextPool::show(std::string_view text, Vec3 at, const Style& style) {
    Entry* e = nullptr;
    for (auto& x : _entries)
        if (!x.active && !x.object->isDestroying()) {
            e = &x;
            break;
        }
    if (!e) {
        Entry fresh;
        fresh.object = GameObject::create("WorldText", &gameObject());
        fresh.label = &fresh.object->addComponent<Label>();
        fresh.label->raycastTarget = false;
        _entries.push_back(std::move(fresh));
        e = &_entries.back();
    }
    e->style = style;
    e->age = 0;
    e->active = true;
    e->start = at;
    e->label->setStyle(style.text);
    e->label->setText(text);
    e->label->color = style.color;
    e->label->sortingLayer = style.sortingLayer;
    e->label->sortingOrder = style.sortingOrder;
    Vec2 size = e->label->preferredSize();
    e->label->setRect({-size.x / 2, -size.y / 2, size.x, size.y});
    e->object->setActive(true);
    e->object->setPosition(at);
    float s = style.scale * style.popScale;
    e->object->setLocalScale({s, s, 1});
    return *e->object;
}

int WorldTextPool::activeCount() const {
    int n = 0;
    for (auto& e : _entries) n += e.active ? 1 : 0;
    return n;
}

int WorldTextPool::pooledCount() const { return static_cast<int>(_entries.size()) - activeCount(); }

void WorldTextPool::clear() {
    for (auto& e : _entries) {
        e.active = false;
        e.object->setActive(false);
    }
}

void WorldTextPool::update() {
    float dt = Time::deltaTime;
    for (auto& e : _entries) {
        if (!e.active) continue;
        e.age += dt;
        const Style& st = e.style;
        float life = st.lifetime > 0 ? clamp01(e.age / st.lifetime) : 1;
        if (life >= 1) {
            e.active = false;
            e.object->setActive(false);
            continue;
        }
        // Rises fast and slows down; pops large and settles; fades at the end.
        float rise = st.rise * (1 - (1 - life) * (1 - life));
        e.object->setPosition({e.start.x, e.start.y + rise, e.start.z});
        float pop = st.popTime > 0 ? clamp01(e.age / st.popTime) : 1;
        float s = st.scale * lerp(st.popScale, 1, pop);
        e.object->setLocalScale({s, s, 1});
        float fade = life <= st.fadeFrom ? 1 : 1 - (life - st.fadeFrom) / std::max(1e-3f, 1 - st.fadeFrom);
        e.label->color = st.color.withAlpha(st.color.a * fade);
    }
}

}  // namespace engine
