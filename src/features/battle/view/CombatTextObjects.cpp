#include "features/battle/view/CombatTextObjects.h"

#include <unordered_map>

#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleWorld.h"

namespace features {

namespace {
// Sizes are in battle units; the labels are laid out at ten times that in points and drawn at the world's scale.
constexpr float kPointsPerUnit = 8, kLabelScale = 0.01f * kBattleUnit;

engine::Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

/// Every number and status word of a battle shares one stack, so that those over one unit, or over two units side
/// by side, push each other up instead of covering each other.
constexpr int kTextStack = 1;
constexpr float kTextStackGap = 0.02f * kBattleUnit;
/// Numbers in one column beyond this many fade early.
constexpr int kTextStackLimit = 4;

engine::Handle<engine::WorldTextPool>& poolHandle() {
    static engine::Handle<engine::WorldTextPool> h;
    return h;
}

/// How a text moves for each trigger: rise (world units), life (seconds), pop.
struct Motion {
    float rise, lifetime, popScale;
    engine::Color color;
};
const Motion& motionOf(const std::string& trigger) {
    static const std::unordered_map<std::string, Motion> table = {
        {"normal", {0.6f, 0.8f, 1.3f, engine::Color::hex(0xf3f5fb)}},
        {"skill_normal", {0.7f, 0.9f, 1.5f, engine::Color::hex(0xffd65c)}},
        {"critical", {0.8f, 1.0f, 1.8f, engine::Color::hex(0xffa62b)}},
        {"skill_critical", {0.9f, 1.1f, 2.0f, engine::Color::hex(0xff4d5e)}},
        {"bomb", {0.7f, 0.9f, 1.6f, engine::Color::hex(0xa86bf0)}},
        {"heal", {0.6f, 0.9f, 1.3f, engine::Color::hex(0x6fe39a)}},
        {"buff", {0.5f, 1.0f, 1.2f, {}}},
        {"debuff", {0.5f, 1.0f, 1.2f, {}}},
        {"cc", {0.4f, 1.2f, 1.4f, {}}},
        {"status", {0.5f, 1.0f, 1.2f, {}}},
    };
    return table.at(trigger);
}
}  // namespace

engine::WorldTextPool& CombatTextBase::pool() {
    auto& h = poolHandle();
    if (!h) {
        auto obj = engine::GameObject::create("CombatTexts", etcObjLayer ? etcObjLayer.get() : nullptr);
        h = obj->addComponent<engine::WorldTextPool>().handle<engine::WorldTextPool>();
    }
    return *h;
}

void CombatTextBase::ClearPools() {
    if (auto& h = poolHandle()) h->gameObject().destroy();
    poolHandle() = {};
}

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

engine::WorldTextPool::Style CombatDmgFontObject::StyleOf(DmgTxtType type) {
    const Look& look = LookOf(type);
    const Motion& m = motionOf(look.trigger);
    engine::WorldTextPool::Style s;
    s.text.size = look.size * kPointsPerUnit;
    s.text.bold = true;
    s.text.wrap = false;
    s.text.align = engine::TextAlign::Center;
    s.text.outlineWidth = 2;
    s.text.outlineColor = engine::Color::hex(0x0e1326);
    s.color = type == DmgTxtType::Miss ? engine::Color::hex(0xa5b0cf) : m.color;
    s.rise = m.rise * kBattleUnit;
    s.lifetime = m.lifetime;
    s.popScale = m.popScale;
    s.scale = kLabelScale;
    s.sortingLayer = engine::SortingLayers::index("field_unit");
    s.sortingOrder = look.sortingOrder;
    s.stack = kTextStack;
    s.stackGap = kTextStackGap;
    s.stackLimit = kTextStackLimit;
    return s;
}

engine::GameObject& CombatDmgFontObject::PrintDmgFont(engine::Vec3 pos, const std::string& text, DmgTxtType type, int) {
    return pool().show(text, pos, StyleOf(type));
}

const TextColorInfo& CombatStatusFontObject::playerFont(StatusType type) {
    static const TextColorInfo good{2, rgb(52, 106, 66), rgb(52, 106, 66), rgb(77, 238, 77)};
    static const TextColorInfo bad{2, rgb(161, 10, 49), rgb(255, 54, 61), rgb(101, 16, 16)};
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

engine::WorldTextPool::Style CombatStatusFontObject::StyleOf(StatusType type, int orderIndex) {
    const TextColorInfo& look = playerFont(type);
    const Motion& m = motionOf(TriggerOf(type));
    engine::WorldTextPool::Style s;
    s.text.size = look.size * kPointsPerUnit;
    s.text.bold = true;
    s.text.wrap = false;
    s.text.align = engine::TextAlign::Center;
    s.text.gradient = true;
    s.text.gradientTop = look.fontStartColor;
    s.text.gradientBottom = look.fontEndColor;
    s.text.outlineWidth = 3;
    s.text.outlineColor = look.outlineColor;
    s.rise = m.rise * kBattleUnit;
    s.lifetime = m.lifetime;
    s.popScale = m.popScale;
    s.scale = kLabelScale;
    s.sortingLayer = engine::SortingLayers::index("field_unit");
    s.sortingOrder = orderIndex;
    s.stack = kTextStack;
    s.stackGap = kTextStackGap;
    s.stackLimit = kTextStackLimit;
    return s;
}

void CombatStatusFontObject::PrintStatus(engine::Vec3 pos, const std::string& text, StatusType type, int orderIndex) {
    pool().show(text, pos, StyleOf(type, orderIndex));
}

}  // namespace features
