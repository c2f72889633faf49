#include "engine/effects/WorldText.h"

#include <algorithm>
#include <cmath>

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
    e->size = {size.x * style.scale, size.y * style.scale};
    e->push = e->pushTarget = 0;
    e->object->setActive(true);
    e->object->setPosition(at);
    float s = style.scale * style.popScale;
    e->object->setLocalScale({s, s, 1});
    if (style.stack != 0) settle(style.stack);
    return *e->object;
}

float WorldTextPool::riseAt(const Entry& e) const {
    const Style& st = e.style;
    float life = st.lifetime > 0 ? clamp01(e.age / st.lifetime) : 1;
    // Rises fast and slows down.
    return st.rise * (1 - (1 - life) * (1 - life));
}

void WorldTextPool::settle(int stack) {
    // The texts of a stack are taken from the lowest up; each is lifted, where needed, to stand a gap above every
    // lower text whose column it shares. A newly shown text stays where it was shown, and a text that rises faster
    // than the one above it pushes that one on ahead of it.
    auto bottomOf = [this](const Entry& e) { return e.start.y + riseAt(e) + e.pushTarget - e.size.y / 2; };
    std::vector<Entry*> texts;
    for (auto& e : _entries)
        if (e.active && e.style.stack == stack) texts.push_back(&e);
    std::sort(texts.begin(), texts.end(), [&](const Entry* a, const Entry* b) {
        float ba = bottomOf(*a), bb = bottomOf(*b);
        if (ba != bb) return ba < bb;
        return a->age != b->age ? a->age < b->age : a < b;
    });
    for (size_t i = 1; i < texts.size(); ++i) {
        Entry& e = *texts[i];
        float floor = -1e30f;
        int under = 0;
        for (size_t j = 0; j < i; ++j) {
            const Entry& below = *texts[j];
            if (std::abs(below.start.x - e.start.x) >= (below.size.x + e.size.x) / 2) continue;
            floor = std::max(floor, bottomOf(below) + below.size.y + below.style.stackGap);
            ++under;
        }
        float bottom = bottomOf(e);
        if (bottom < floor) e.pushTarget += floor - bottom;
        // A tall stack lets its oldest texts go early, so that a burst of blows never climbs over the screen.
        if (e.style.stackLimit > 0 && under >= e.style.stackLimit)
            e.age = std::max(e.age, e.style.lifetime * e.style.fadeFrom);
    }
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
    std::vector<int> stacks;
    for (auto& e : _entries) {
        if (!e.active) continue;
        e.age += dt;
        if (e.style.stack != 0 && std::find(stacks.begin(), stacks.end(), e.style.stack) == stacks.end())
            stacks.push_back(e.style.stack);
    }
    for (int stack : stacks) settle(stack);
    for (auto& e : _entries) {
        if (!e.active) continue;
        const Style& st = e.style;
        float life = st.lifetime > 0 ? clamp01(e.age / st.lifetime) : 1;
        if (life >= 1) {
            e.active = false;
            e.object->setActive(false);
            continue;
        }
        // Rises fast and slows down; slides quickly up when a newer text pushes it; pops large and settles;
        // fades at the end.
        if (e.push < e.pushTarget)
            e.push = std::min(e.pushTarget, e.push + std::max((e.pushTarget - e.push) * 20 * dt, 200 * dt));
        e.object->setPosition({e.start.x, e.start.y + riseAt(e) + e.push, e.start.z});
        float pop = st.popTime > 0 ? clamp01(e.age / st.popTime) : 1;
        float s = st.scale * lerp(st.popScale, 1, pop);
        e.object->setLocalScale({s, s, 1});
        float fade = life <= st.fadeFrom ? 1 : 1 - (life - st.fadeFrom) / std::max(1e-3f, 1 - st.fadeFrom);
        e.label->color = st.color.withAlpha(st.color.a * fade);
    }
}

}  // namespace engine
