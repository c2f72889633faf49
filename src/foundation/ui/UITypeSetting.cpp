/*
 * Switches a group of widgets between prepared looks. A look is a UITypeSettingInfo, whose lists
 * hold one small change per component; FromSettings fills them from the layout's settings, and
 * active() carries them out. UITypeSetting chooses a look by index, UIToggleTypeSetting by the
 * state of the toggle it listens to, and both also register each look with the engine through
 * addLook. Changes reach their targets through handles, so one whose target is gone does nothing.
 * installTypeSettingLooks adds the "enable" and "material" properties to the layout system.
 */
#include "foundation/ui/UITypeSetting.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"

namespace {
// The drawing materials that screens name: "grey" is the locked or unusable look, anything else the painted one.
constexpr engine::Color kGreyFigure{0.55f, 0.55f, 0.6f, 1};
constexpr engine::Color kGreyText = engine::Color::hex(0xa5b0cf);

template <class List>
void applyAll(List& list) {
    // An absent list means that the look has no change of this kind.
    if (!list) return;
    for (auto& entry : *list) entry.active();
}

template <class T>
void push(std::optional<std::vector<T>>& list, T entry) {
    // The list comes into being with its first entry, so a kind that is not used stays absent.
    if (!list) list.emplace();
    list->push_back(std::move(entry));
}

template <class List>
void copyAll(List& into, const List& from) {
    // The target list is replaced, not added to: an absent source clears it.
    if (!from) {
        into.reset();
        return;
    }
    into.emplace();
    for (auto& e : *from) into->push_back(e.DeepCopy());
}
}  // namespace

// ---- the seven kinds of change

void UITypeSettingEnable::active() {
    if (auto* c = behaviour.tryGet()) c->setEnabled(isEnable);
}

void UITypeSettingGameObject::active() {
    if (auto* o = gameObject.tryGet()) o->setActive(isActive);
}

void UITypeSettingSprite::active() {
    auto* i = image.tryGet();
    if (!i) return;
    // A sprite given directly wins over a name. With neither, or with the name "none", the image
    // is given the empty sprite.
    if (sprite || spriteName.empty() || spriteName == "none")
        i->setSprite(sprite);
    else
        i->setSprite(std::string_view(spriteName));
}

void UITypeSettingGraphicColor::active() {
    if (auto* g = graphic.tryGet()) g->color = color;
}

void UITypeSettingSkeletonMaterial::active() {
    // Any name but "grey" sets the default colour, so a look can also undo the grey of another.
    if (auto* s = skeletonGraphic.tryGet()) s->color = material == "grey" ? kGreyFigure : engine::Color{};
}

void UITypeSettingTMPFont::active() {
    auto* label = text.tryGet();
    if (!label) return;
    // Colour and text are independent: an empty material leaves the colour alone, and an empty key
    // leaves the text alone. FromSettings makes entries that carry just one of the two.
    if (!material.empty()) label->color = material == "grey" ? kGreyText : engine::Color{};
    if (!localeKey.empty()) label->setTextKey(localeKey);
}

UITypeSettingTMPFont UITypeSettingTMPFont::DeepCopy() const {
    UITypeSettingTMPFont copy;
    copy.text = text;
    copy.material = material;
    return copy;
}

void UITypeSettingRectTransform::active() {
    if (auto* r = rectTransform.tryGet()) r->gameObject().setLocalScale(scale);
}

// ---- one look

void UITypeSettingInfo::active() {
    // The changes run kind by kind in this fixed order, not in the order of the layout, and the
    // engine's own steps come last. Within one kind, the later entry wins when two touch the same
    // component.
    applyAll(enableList);
    applyAll(gameobjectList);
    applyAll(spriteList);
    applyAll(graphicColorList);
    applyAll(skeletonMaterialList);
    applyAll(tmpList);
    applyAll(rectTransformList);
    for (auto& step : kitSteps) step();
}

void UITypeSettingInfo::Copy(const UITypeSettingInfo& copyInfo) {
    copyAll(enableList, copyInfo.enableList);
    copyAll(gameobjectList, copyInfo.gameobjectList);
    copyAll(spriteList, copyInfo.spriteList);
    copyAll(graphicColorList, copyInfo.graphicColorList);
    copyAll(skeletonMaterialList, copyInfo.skeletonMaterialList);
    copyAll(tmpList, copyInfo.tmpList);
    copyAll(rectTransformList, copyInfo.rectTransformList);
}

// Each setting ends in the first branch that fits. Branches that need a component also test for
// it, so "sprite" on a node without an image falls through to the setting's own step, if it has
// one. A setting whose node is gone is dropped.
std::shared_ptr<UITypeSettingInfo> UITypeSettingInfo::FromSettings(std::vector<engine::Looks::Setting> settings) {
    auto info = std::make_shared<UITypeSettingInfo>();
    for (auto& s : settings) {
        auto* o = s.target.tryGet();
        if (!o) continue;
        const std::string& p = s.property;
        if (p == "show" || p == "hide") {
            push(info->gameobjectList, UITypeSettingGameObject(o->handle(), p == "show"));
        } else if (p == "enable") {
            // "Class=1" names one kind of component of the node; a bare "1" or "0" every one but its rectangle.
            auto eq = s.value.find('=');
            // "Toggle=1" splits into the class "Toggle" and the flag "1"; a bare "0" leaves the
            // class empty and switches off everything but the rectangle. Each matching component
            // gets its own entry, so the set of components is fixed at this moment.
            std::string cls = eq == std::string::npos ? "" : s.value.substr(0, eq);
            bool on = (eq == std::string::npos ? s.value : s.value.substr(eq + 1)) == "1";
            for (auto& c : o->components())
                if (cls.empty() ? c->className() != "RectTransform" : c->className() == cls)
                    push(info->enableList, UITypeSettingEnable(c->handle<engine::Component>(), on));
        } else if (auto* image = o->getComponent<engine::Image>(); p == "sprite" && image) {
            push(info->spriteList, UITypeSettingSprite(image->handle<engine::Image>(), s.value));
        } else if (p == "tint") {
            auto color = engine::Theme::parseColor(s.value);
            if (!color) continue;  // the layout already reported it
            // A node may carry several graphics, and the tint goes to each of them.
            for (auto* g : o->getComponents<engine::Graphic>())
                push(info->graphicColorList, UITypeSettingGraphicColor(g->handle<engine::Graphic>(), *color));
        } else if (auto* label = o->getComponent<engine::Label>(); p == "text" && label) {
            push(info->tmpList, UITypeSettingTMPFont(label->handle<engine::Label>(), "", s.value));
        } else if (auto* sd = o->getComponent<engine::SkeletonGraphic>(); p == "material" && sd) {
            // The figure is asked for before the label, so the label branch below serves only
            // nodes without a figure.
            push(info->skeletonMaterialList,
                 UITypeSettingSkeletonMaterial(sd->handle<engine::SkeletonGraphic>(), s.value));
        } else if (auto* label2 = o->getComponent<engine::Label>(); p == "material" && label2) {
            push(info->tmpList, UITypeSettingTMPFont(label2->handle<engine::Label>(), s.value, ""));
        } else if (auto* rect = o->getComponent<engine::RectTransform>(); p == "scale" && rect) {
            // A value that is no number counts as 1. "1.5" scales x and y to 1.5 and leaves z at
            // 1.
            float k = engine::Theme::parseNumber(s.value).value_or(1);
            push(info->rectTransformList, UITypeSettingRectTransform(rect->handle<engine::RectTransform>(), {k, k, 1}));
        } else if (s.step) {
            info->kitSteps.push_back(std::move(s.step));
        }
    }
    return info;
}

// ---- the numbered sets

void UITypeSetting::addSettings(std::vector<Setting> settings) {
    auto info = UITypeSettingInfo::FromSettings(std::move(settings));
    // The list and the engine's look share one info, so a change made to it through infoList shows
    // in both. Each call appends to both, which keeps their indexes in step.
    infoList.push_back(info);
    // The engine's own count and number of looks follow the sets.
    addLook({[info] { info->active(); }});
}

void UITypeSetting::active(int id) {
    if (infoList.empty()) {
        engine::Log::e("UITypeSetting error! InfoList is null");
        return;
    }
    // A bad id is logged and leaves the present look and both id fields as they were. With three
    // sets, the ids 0 to 2 pass.
    if (id < 0 || id >= static_cast<int>(infoList.size())) {
        engine::Log::e("UITypeSetting error! Lack InfoList count");
        return;
    }
    auto& info = infoList[static_cast<size_t>(id)];
    if (!info) {
        engine::Log::e("UITypeSetting error! SettingInfo is null. ID is {}", id);
        return;
    }
    // Both fields are set before the changes run, so a step that reads the current look sees the
    // new one.
    currentId = id;
    _current = id;
    info->active();
}

// Goes through active(), so an id out of range is logged here too.
void UITypeSetting::activeOrThrow(int id) { active(id); }

void UITypeSetting::fallback(const std::string& message) {
    engine::Log::e("UITypeSetting error! {}", message);
    // The first look stands in for one that could not be chosen; with no sets at all, active()
    // logs a second error and changes nothing.
    active(0);
}

void UIToggleTypeSetting::addSettings(std::vector<Setting> settings) {
    auto info = UITypeSettingInfo::FromSettings(std::move(settings));
    // The order in the layout decides the meaning: the first set is the off look, the second the
    // on look. That matches the 0 and 1 that Active writes to _current. A further set becomes only
    // an engine look.
    if (!falseInfo)
        falseInfo = info;
    else if (!trueInfo)
        trueInfo = info;
    addLook({[info] { info->active(); }});
}

void UIToggleTypeSetting::Active(bool isActive) {
    auto& info = isActive ? trueInfo : falseInfo;
    // A state without a set keeps the look and the index of the other state.
    if (!info) return;
    _current = isActive ? 1 : 0;
    info->active();
}

// It listens from its making on, so that a screen setting the toggle as it opens, before the first frame, gets the
// look of that change; a toggle put beside it later is taken up at the start.
void UIToggleTypeSetting::awake() { follow(); }

void UIToggleTypeSetting::start() {
    if (!follow()) engine::Log::w("[UIToggleTypeSetting] {} has no toggle to follow", gameObject().path());
}

bool UIToggleTypeSetting::follow() {
    // awake() and start() both come here, and the flag keeps the second call from adding another
    // listener, which would apply each look twice.
    if (_following) return true;
    engine::Toggle* toggle = gameObject().getComponent<engine::Toggle>();
    // The node's own toggle comes first; only without one is the parent asked, and no node higher
    // up.
    if (!toggle && gameObject().parent()) toggle = gameObject().parent()->getComponent<engine::Toggle>();
    if (!toggle) return false;
    toggle->onValueChanged.add(*this, [this](bool on) { Active(on); });
    _following = true;
    return true;
}

void installTypeSettingLooks() {
    // "node:Class=1" enables or disables the named component of a node; "node:1" every component on it.
    engine::Layouts::addLookProperty(
        "enable",
        [](engine::GameObject& target, const std::string& value,
           const engine::LayoutAttrs& at) -> std::function<void()> {
            auto eq = value.find('=');
            std::string cls = eq == std::string::npos ? "" : value.substr(0, eq);
            std::string flag = eq == std::string::npos ? value : value.substr(eq + 1);
            // The flag is checked while the layout is read, so a value such as "Toggle=yes" is
            // reported there and gives no step.
            if (flag != "0" && flag != "1") {
                at.error("enable wants node:1, node:0 or node:Class=1, not " + value);
                return nullptr;
            }
            bool on = flag == "1";
            // The step runs later than this call, so it keeps a handle and finds out then whether
            // the node still exists.
            engine::Handle<engine::GameObject> h = target.handle();
            return [h, cls, on] {
                auto* o = h.tryGet();
                if (!o) return;
                // The components are looked up each time the look is applied, so one added after
                // the layout was read is included, unlike in the entries made by FromSettings.
                for (auto& c : o->components())
                    if (cls.empty() ? c->className() != "RectTransform" : c->className() == cls) c->setEnabled(on);
            };
        });
    // "node:grey" draws a figure or a label in the locked look, "node:default" as painted.
    engine::Layouts::addLookProperty(
        "material",
        [](engine::GameObject& target, const std::string& value,
           const engine::LayoutAttrs& at) -> std::function<void()> {
            if (!target.getComponent<engine::SkeletonGraphic>() && !target.getComponent<engine::Label>()) {
                at.error("material changes a figure or a label, and " + target.name() + " is neither");
                return nullptr;
            }
            engine::Handle<engine::GameObject> h = target.handle();
            return [h, value] {
                auto* o = h.tryGet();
                if (!o) return;
                // Two separate tests, not a choice: a node with both a figure and a label has both
                // recoloured, each with its own grey.
                if (auto* sd = o->getComponent<engine::SkeletonGraphic>())
                    sd->color = value == "grey" ? kGreyFigure : engine::Color{};
                if (auto* label = o->getComponent<engine::Label>())
                    label->color = value == "grey" ? kGreyText : engine::Color{};
            };
        });
}
