#include "features/battle/view/CombatTextObjects.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "engine/animation/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "features/battle/view/BattleWorld.h"

namespace features {

namespace {
// Sizes are in battle units; the labels are laid out at ten times that in points and drawn at the world's scale.
constexpr float kPointsPerUnit = 8, kLabelScale = 0.01f * kBattleUnit;
/// Texts of one column stand this far apart (world units).
constexpr float kTextStackGap = 0.02f * kBattleUnit;
/// The share of a clip after which its text fades out.
constexpr float kFadeFrom = 0.6f;
/// Where a text that reaches the ceiling jumps to: the last tenth of its clip, faint already.
constexpr float kCeilingFade = 0.9f;

engine::Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

/// How a text moves for each trigger: rise (battle units), length (seconds), the size it pops in at, and the colour
/// a number takes (status words keep their gradient).
struct Motion {
    const char* trigger;
    float rise, length, popScale;
    engine::Color color;
};
constexpr float kPopTime = 0.12f;
const std::vector<Motion>& damageMotions() {
    static const std::vector<Motion> rows = {
        {"normal", 0.6f, 0.8f, 1.3f, engine::Color::hex(0xf3f5fb)},
        {"skill_normal", 0.7f, 0.9f, 1.5f, engine::Color::hex(0xffd65c)},
        {"critical", 0.8f, 1.0f, 1.8f, engine::Color::hex(0xffa62b)},
        {"skill_critical", 0.9f, 1.1f, 2.0f, engine::Color::hex(0xff4d5e)},
        {"bomb", 0.7f, 0.9f, 1.6f, engine::Color::hex(0xa86bf0)},
        {"heal", 0.6f, 0.9f, 1.3f, engine::Color::hex(0x6fe39a)},
    };
    return rows;
}
const std::vector<Motion>& statusMotions() {
    static const std::vector<Motion> rows = {
        {"buff", 0.5f, 1.0f, 1.2f, {1, 1, 1, 1}},
        {"debuff", 0.5f, 1.0f, 1.2f, {1, 1, 1, 1}},
        {"cc", 0.4f, 1.2f, 1.4f, {1, 1, 1, 1}},
        {"status", 0.5f, 1.0f, 1.2f, {1, 1, 1, 1}},
    };
    return rows;
}

/// One clip: the text rises fast and slows down, pops in large and settles, keeps its colour and fades at the end,
/// where it tells its text that it is over. `path` is the text's node seen from the animator.
std::string clipJson(const Motion& m, const std::string& path, bool tinted) {
    float L = m.length, rise = m.rise * kBattleUnit / kLabelScale;
    std::string curves = fmt::format(
        R"({{"path": "{0}", "property": "PositionY", "keys": [[0, 0], [{1}, {2}], [{3}, {4}], [{5}, {6}], [{7}, {8}]]}},
        {{"path": "{0}", "property": "ScaleX", "keys": [[0, {9}], [{10}, 1], [{7}, 1]]}},
        {{"path": "{0}", "property": "ScaleY", "keys": [[0, {9}], [{10}, 1], [{7}, 1]]}},
        {{"path": "{0}", "property": "ColorA", "keys": [[0, 1], [{11}, 1], [{7}, 0]]}})",
        path, 0.25f * L, 0.4375f * rise, 0.5f * L, 0.75f * rise, 0.75f * L, 0.9375f * rise, L, rise, m.popScale,
        kPopTime, kFadeFrom * L);
    if (tinted)
        for (auto [property, value] : {std::pair{"ColorR", m.color.r}, {"ColorG", m.color.g}, {"ColorB", m.color.b}})
            curves += fmt::format(R"(, {{"path": "{}", "property": "{}", "keys": [[0, {}], [{}, {}]]}})", path,
                                  property, value, L, value);
    return fmt::format(
        R"("{}": {{"length": {}, "curves": [{}], "events": [{{"time": {}, "function": "OnAnimationEnd"}}]}})",
        m.trigger, L, curves, L);
}

/// The animator of a text template: an idle state, and one state a trigger for each motion, from any state; a
/// played clip leaves for the idle state, so that a text shown again the same way starts its clip afresh.
std::shared_ptr<const engine::AnimatorController> controllerOf(const std::vector<Motion>& motions,
                                                               const std::string& path, bool tinted) {
    std::string parameters, clips, states = R"({"name": "idle", "loop": true})", transitions;
    for (auto& m : motions) {
        std::string sep = parameters.empty() ? "" : ", ";
        parameters += fmt::format(R"({}"{}": "Trigger")", sep, m.trigger);
        clips += sep + clipJson(m, path, tinted);
        states += fmt::format(R"(, {{"name": "{0}", "clip": "{0}"}})", m.trigger);
        transitions += fmt::format(
            R"({0}{{"from": "any", "to": "{1}", "conditions": [["{1}", "If"]]}}, {{"from": "{1}", "to": "idle", "exitTime": 1}})",
            sep, m.trigger);
    }
    return engine::AnimatorController::parse(fmt::format(
        R"({{"parameters": {{{}}}, "clips": {{{}}},
            "layers": [{{"name": "Base Layer", "default": "idle", "states": [{}], "transitions": [{}]}}]}})",
        parameters, clips, states, transitions));
}

/// A text template: its name, its animator, and whether the animator sits on the text's child (whose end it passes
/// on) or on the text's own object. Loaded once, the first time a text of its kind is needed.
struct TextTemplate {
    std::string key;
    std::shared_ptr<const engine::AnimatorController> controller;
    bool animatorOnText = false;
};
const TextTemplate& dmgTemplate() {
    static const TextTemplate t{CombatDmgFontObject::kTemplate, controllerOf(damageMotions(), "txtFont", true), false};
    return t;
}
const TextTemplate& statusTemplate() {
    static const TextTemplate t{CombatStatusFontObject::kTemplate, controllerOf(statusMotions(), "", false), true};
    return t;
}

/// A new, idle text of a template under the shared holder: the text reads "NOT_SETTED" until it is first shown.
template <class T>
T& instantiate(const TextTemplate& tpl, engine::GameObject& parent) {
    auto obj = engine::GameObject::create(tpl.key, &parent);
    auto& text = obj->addComponent<T>();
    auto child = engine::GameObject::create("txtFont", obj.get());
    auto& label = child->addComponent<engine::Label>();
    label.raycastTarget = false;
    label.setText("NOT_SETTED");
    text.txtFont = label.handle<engine::Label>();
    auto& sub = child->addComponent<CombatTextSubObject>();
    sub.fontObject = text.template handle<CombatTextBase>();
    auto& anim = (tpl.animatorOnText ? *child : *obj).addComponent<engine::Animator>();
    anim.setController(tpl.controller);
    anim.rebind();
    text.anim = anim.handle<engine::Animator>();
    obj->setActive(false);
    return text;
}

/// The next idle text of a kind, or a new one when all are in use.
template <class T>
T& take(std::deque<engine::Handle<T>>& queue, const TextTemplate& tpl, engine::GameObject& parent) {
    while (!queue.empty()) {
        auto h = queue.front();
        queue.pop_front();
        if (h && !h->gameObject().isDestroying()) return *h;
    }
    return instantiate<T>(tpl, parent);
}

engine::Handle<engine::GameObject>& holderHandle() {
    static engine::Handle<engine::GameObject> h;
    return h;
}
}  // namespace

/// Keeps the texts on screen clear of each other: those whose columns meet are taken from the lowest up, and each
/// is lifted, where needed, to stand a gap above every lower one. A newly shown text stays where it was shown and
/// pushes the older ones up; a tall column lets its oldest go early, and no text climbs past the ceiling.
struct CombatTextStack {
    static float bottomOf(const CombatTextBase& t) { return t._start.y + t.Rise() + t._pushTarget - t._size.y / 2; }

    static void Settle() {
        auto texts = CombatTextBase::shown();
        if (texts.empty()) return;
        // Each text's bottom and age, read once for the sort: each read walks the text's objects or its clip.
        struct Key {
            float bottom, age;
        };
        std::vector<Key> keys(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) keys[i] = {bottomOf(*texts[i]), texts[i]->Age()};
        // Lowest first; at one height the youngest first, then in the order they were shown.
        std::vector<size_t> order(texts.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            const Key &a = keys[x], &b = keys[y];
            if (a.bottom != b.bottom) return a.bottom < b.bottom;
            if (a.age != b.age) return a.age < b.age;
            return x < y;
        });
        std::vector<CombatTextBase*> sorted;
        for (size_t i : order) sorted.push_back(texts[i]);
        texts = std::move(sorted);
        std::optional<float> ceiling = CombatTextBase::ceiling ? CombatTextBase::ceiling() : std::nullopt;
        // Where each text below stands once settled, for those above it. A fade plays a clip, which moves the texts
        // it samples: the lower ones are read again after one.
        std::vector<float> settled(texts.size());
        auto fade = [&](size_t i, float share) {
            texts[i]->FadeNow(share);
            for (size_t k = 0; k < i; ++k) settled[k] = bottomOf(*texts[k]);
        };
        for (size_t i = 0; i < texts.size(); ++i) {
            CombatTextBase& e = *texts[i];
            float floor = -1e30f;
            int under = 0;
            for (size_t j = 0; j < i; ++j) {
                const CombatTextBase& below = *texts[j];
                if (std::abs(below._start.x - e._start.x) >= (below._size.x + e._size.x) / 2) continue;
                floor = std::max(floor, settled[j] + below._size.y + kTextStackGap);
                ++under;
            }
            float bottom = bottomOf(e);
            if (bottom < floor) e._pushTarget += floor - bottom;
            if (under >= CombatTextBase::kStackLimit) fade(i, kFadeFrom);
            // Near the ceiling a text is nearly gone already: half its height before it, it keeps only the last
            // moments of its fade.
            if (ceiling && bottomOf(e) + e._size.y * 1.5f > *ceiling) fade(i, kCeilingFade);
            settled[i] = bottomOf(e);
        }
    }
};

// ---- the base

bool CombatTextBase::onMessage(std::string_view message, const std::string&) {
    if (message != "OnAnimationEnd") return false;
    OnAnimationEnd();
    return true;
}

engine::GameObject& CombatTextBase::holder() {
    auto& h = holderHandle();
    if (!h) {
        auto obj = engine::GameObject::create("CombatTexts", etcObjLayer ? etcObjLayer.get() : nullptr);
        h = obj->handle();
    }
    return *h;
}

int CombatTextBase::Pools::activeCount() const {
    return static_cast<int>(CombatDmgFontObject::usingList.size() + CombatStatusFontObject::usingList.size());
}

int CombatTextBase::Pools::pooledCount() const {
    return static_cast<int>(CombatDmgFontObject::entryQueue.size() + CombatStatusFontObject::entryQueue.size());
}

engine::GameObject& CombatTextBase::Pools::gameObject() const { return holder(); }

CombatTextBase::Pools& CombatTextBase::pool() {
    static Pools pools;
    return pools;
}

std::vector<CombatTextBase*> CombatTextBase::shown() {
    std::vector<CombatTextBase*> numbers, words, out;
    for (auto& h : CombatDmgFontObject::usingList)
        if (h) numbers.push_back(h.get());
    for (auto& h : CombatStatusFontObject::usingList)
        if (h) words.push_back(h.get());
    // Each list is in the order its texts were shown; the two are merged by that order.
    std::merge(numbers.begin(), numbers.end(), words.begin(), words.end(), std::back_inserter(out),
               [](const CombatTextBase* a, const CombatTextBase* b) { return a->_shownFrame < b->_shownFrame; });
    return out;
}

void CombatTextBase::ClearPools() {
    if (auto& h = holderHandle()) h->destroy();
    holderHandle() = {};
    CombatDmgFontObject::entryQueue.clear();
    CombatDmgFontObject::usingList.clear();
    CombatStatusFontObject::entryQueue.clear();
    CombatStatusFontObject::usingList.clear();
}

void CombatTextBase::Show(engine::Vec3 pos, const std::string& text, const Style& style) {
    auto& label = *txtFont;
    label.setStyle(style.text);
    label.setText(text);
    label.sortingLayer = style.sortingLayer;
    label.sortingOrder = style.sortingOrder;
    engine::Vec2 size = label.preferredSize();
    label.setRect({-size.x / 2, -size.y / 2, size.x, size.y});
    _size = {size.x * kLabelScale, size.y * kLabelScale};
    _start = pos;
    _push = _pushTarget = 0;
    _shownFrame = engine::Time::frameCount;
    auto& go = gameObject();
    go.setPosition(pos);
    go.setLocalScale({kLabelScale, kLabelScale, 1});
    go.setActive(true);
    if (anim) {
        // A text taken from the pool still has the look its last clip ended with (faded, at its last size): it shows
        // nothing until its new clip sets it, in this frame or the next, rather than being drawn once as it was.
        label.color.a = 0;
        anim->setTrigger(style.trigger);
    }
    CombatTextStack::Settle();
}

void CombatTextBase::Park() {
    _push = _pushTarget = 0;
    gameObject().setActive(false);
}

float CombatTextBase::Age() const {
    if (!anim) return 0;
    auto info = anim->currentState(0);
    return info.normalizedTime * info.length;
}

float CombatTextBase::Rise() const {
    auto* font = txtFont.tryGet();
    if (!font) return 0;
    return font->gameObject().localPosition().y * gameObject().localScale().y;
}

void CombatTextBase::FadeNow(float share) {
    if (!anim) return;
    auto info = anim->currentState(0);
    if (!info.state || info.state->name == "idle" || info.normalizedTime >= share) return;
    anim->play(info.state->name, 0, share);
}

void CombatTextBase::lateUpdate() {
    // The stack is settled once a frame, by whichever text comes first; each text then slides to its place.
    static int64_t settledAt = -1;
    if (settledAt != engine::Time::frameCount) {
        settledAt = engine::Time::frameCount;
        CombatTextStack::Settle();
    }
    float dt = engine::Time::deltaTime;
    if (_push < _pushTarget) _push = std::min(_pushTarget, _push + std::max((_pushTarget - _push) * 20 * dt, 200 * dt));
    gameObject().setPosition({_start.x, _start.y + _push, _start.z});
}

// ---- the child that passes a clip's end on

void CombatTextSubObject::OnAnimationEnd() {
    if (auto* text = fontObject.tryGet()) text->OnAnimationEnd();
}

bool CombatTextSubObject::onMessage(std::string_view message, const std::string&) {
    if (message != "OnAnimationEnd") return false;
    OnAnimationEnd();
    return true;
}

// ---- numbers

const CombatDmgFontObject::Look& CombatDmgFontObject::LookOf(DmgTxtType type) {
    static const std::unordered_map<DmgTxtType, Look> table = {
        {DmgTxtType::NormalAtk, {3.5f, 1, "normal"}}, {DmgTxtType::Skill, {4.5f, 3, "skill_normal"}},
        {DmgTxtType::Crit, {4.5f, 2, "critical"}},    {DmgTxtType::SkillCrit, {5.f, 5, "skill_critical"}},
        {DmgTxtType::Bomb, {4.f, 1, "bomb"}},         {DmgTxtType::Miss, {3.5f, 1, "normal"}},
        {DmgTxtType::Heal, {4.f, 1, "heal"}},
    };
    static const Look plain{3.5f, 1, "normal"};
    auto it = table.find(type);
    return it == table.end() ? plain : it->second;
}

CombatTextBase::Style CombatDmgFontObject::StyleOf(DmgTxtType type) {
    const Look& look = LookOf(type);
    Style s;
    // Every number starts from the plain size and order; its kind's replace them.
    s.text.size = 3.5f * kPointsPerUnit;
    s.sortingOrder = 1;
    s.text.size = look.size * kPointsPerUnit;
    s.text.bold = true;
    s.text.wrap = false;
    s.text.align = engine::TextAlign::Center;
    s.text.outlineWidth = 2;
    s.text.outlineColor = engine::Color::hex(0x0e1326);
    s.sortingLayer = engine::SortingLayers::index("field_unit");
    s.sortingOrder = look.sortingOrder;
    s.trigger = look.trigger;
    return s;
}

engine::GameObject& CombatDmgFontObject::PrintDmgFont(engine::Vec3 pos, const std::string& text, DmgTxtType type,
                                                      int orderIndex) {
    auto& font = take(entryQueue, dmgTemplate(), holder());
    usingList.push_back(font.handle<CombatDmgFontObject>());
    font.Show(pos, text, StyleOf(type));
    font.fontIdx = orderIndex;
    return font.gameObject();
}

void CombatDmgFontObject::OnAnimationEnd() {
    if (anim) anim->rebind();
    auto me = handle<CombatDmgFontObject>();
    std::erase_if(usingList, [&](auto& h) { return !h || h.get() == me.get(); });
    entryQueue.push_back(me);
    Park();
}

void CombatDmgFontObject::onDestroy() {
    // The battle scene is going: every number goes with it.
    entryQueue.clear();
    usingList.clear();
}

// ---- status words

const TextColorInfo& CombatStatusFontObject::playerFont(StatusType type) {
    static const TextColorInfo good{2, 0, rgb(52, 106, 66), rgb(52, 106, 66), rgb(77, 238, 77)};
    static const TextColorInfo bad{2, 0, rgb(161, 10, 49), rgb(255, 54, 61), rgb(101, 16, 16)};
    return type == StatusType::Debuff ? bad : good;
}

std::string CombatStatusFontObject::TriggerOf(StatusType type) {
    switch (type) {
        case StatusType::Buff:
            return "buff";
        case StatusType::Debuff:
            return "debuff";
        case StatusType::CC:
            return "cc";
        case StatusType::Status:
            return "status";
    }
    return "status";
}

CombatTextBase::Style CombatStatusFontObject::StyleOf(StatusType type, int orderIndex) {
    const TextColorInfo& look = playerFont(type);
    Style s;
    s.text.size = look.size * kPointsPerUnit;
    s.text.bold = true;
    s.text.wrap = false;
    s.text.align = engine::TextAlign::Center;
    s.text.gradient = true;
    s.text.gradientTop = look.fontStartColor;
    s.text.gradientBottom = look.fontEndColor;
    s.text.outlineWidth = 3;
    s.text.outlineColor = look.outlineColor;
    s.sortingLayer = engine::SortingLayers::index("field_unit");
    s.sortingOrder = orderIndex;
    s.trigger = TriggerOf(type);
    return s;
}

void CombatStatusFontObject::PrintStatus(engine::Vec3 pos, const std::string& text, StatusType type, int orderIndex) {
    // Units that stand in one place (the heroes aboard the ship) and take the same word in the same moment, as a
    // cleanse of the whole crew gives, show it once there: each its own copy would pile into an unreadable stack.
    constexpr int kSameMomentFrames = 6;
    constexpr float kSamePlace = kBattleUnit;
    int frame = engine::Time::frameCount;
    for (auto& h : usingList)
        if (h && h->word == text && frame - h->shownFrame <= kSameMomentFrames &&
            std::abs(h->at.x - pos.x) < kSamePlace && std::abs(h->at.y - pos.y) < kSamePlace)
            return;
    auto& font = take(entryQueue, statusTemplate(), holder());
    usingList.push_back(font.handle<CombatStatusFontObject>());
    font.word = text;
    font.at = pos;
    font.shownFrame = frame;
    font.Show(pos, text, StyleOf(type, orderIndex));
}

void CombatStatusFontObject::OnAnimationEnd() {
    auto me = handle<CombatStatusFontObject>();
    std::erase_if(usingList, [&](auto& h) { return !h || h.get() == me.get(); });
    entryQueue.push_back(me);
    Park();
}

void CombatStatusFontObject::onDestroy() {
    entryQueue.clear();
    usingList.clear();
}

}  // namespace features
