#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/layout/Looks.h"
#include "engine/scene/Handle.h"

namespace engine {
class Graphic;
class Image;
class Label;
class RectTransform;
class SkeletonGraphic;
class Toggle;
struct Sprite;
}  // namespace engine

/// One change that a numbered look makes. Each kind tests its target first: a change whose target is gone is
/// skipped.
class UITypeSettingTypes {
public:
    virtual ~UITypeSettingTypes() = default;
    virtual void active() = 0;
};

/// Enables or disables one component.
class UITypeSettingEnable : public UITypeSettingTypes {
public:
    UITypeSettingEnable() = default;
    UITypeSettingEnable(engine::Handle<engine::Component> b, bool on) : behaviour(std::move(b)), isEnable(on) {}
    engine::Handle<engine::Component> behaviour;
    bool isEnable = true;
    void active() override;
    UITypeSettingEnable DeepCopy() const { return *this; }
};

/// Shows or hides one node.
class UITypeSettingGameObject : public UITypeSettingTypes {
public:
    UITypeSettingGameObject() = default;
    UITypeSettingGameObject(engine::Handle<engine::GameObject> o, bool on) : gameObject(std::move(o)), isActive(on) {}
    engine::Handle<engine::GameObject> gameObject;
    bool isActive = true;
    void active() override;
    UITypeSettingGameObject DeepCopy() const { return *this; }
};

/// Puts a sprite into an image; none clears it. A sprite named by the layout is looked up when first applied.
class UITypeSettingSprite : public UITypeSettingTypes {
public:
    UITypeSettingSprite() = default;
    UITypeSettingSprite(engine::Handle<engine::Image> i, std::string name)
        : image(std::move(i)), spriteName(std::move(name)) {}
    engine::Handle<engine::Image> image;
    std::shared_ptr<const engine::Sprite> sprite;
    std::string spriteName;
    void active() override;
    UITypeSettingSprite DeepCopy() const { return *this; }
};

/// Colours one graphic (an image or a text).
class UITypeSettingGraphicColor : public UITypeSettingTypes {
public:
    UITypeSettingGraphicColor() = default;
    UITypeSettingGraphicColor(engine::Handle<engine::Graphic> g, engine::Color c) : graphic(std::move(g)), color(c) {}
    engine::Handle<engine::Graphic> graphic;
    engine::Color color;
    void active() override;
    UITypeSettingGraphicColor DeepCopy() const { return *this; }
};

/// Gives a figure on a screen its drawing material: "grey" draws it without colour, anything else as painted.
class UITypeSettingSkeletonMaterial : public UITypeSettingTypes {
public:
    UITypeSettingSkeletonMaterial() = default;
    UITypeSettingSkeletonMaterial(engine::Handle<engine::SkeletonGraphic> g, std::string m)
        : skeletonGraphic(std::move(g)), material(std::move(m)) {}
    engine::Handle<engine::SkeletonGraphic> skeletonGraphic;
    std::string material;
    void active() override;
    UITypeSettingSkeletonMaterial DeepCopy() const { return *this; }
};

/// Gives a label its font material ("grey" greys it) and, when a key is given, its text.
class UITypeSettingTMPFont : public UITypeSettingTypes {
public:
    UITypeSettingTMPFont() = default;
    UITypeSettingTMPFont(engine::Handle<engine::Label> l, std::string m, std::string key)
        : text(std::move(l)), material(std::move(m)), localeKey(std::move(key)) {}
    engine::Handle<engine::Label> text;
    std::string material;
    std::string localeKey;
    void active() override;
    /// A copy takes the label and the material, not the text.
    UITypeSettingTMPFont DeepCopy() const;
};

/// Sets the local scale of one rectangle.
class UITypeSettingRectTransform : public UITypeSettingTypes {
public:
    UITypeSettingRectTransform() = default;
    UITypeSettingRectTransform(engine::Handle<engine::RectTransform> r, engine::Vec3 k)
        : rectTransform(std::move(r)), scale(k) {}
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Vec3 scale{1, 1, 1};
    void active() override;
    UITypeSettingRectTransform DeepCopy() const { return *this; }
};

/// One numbered look: seven lists of changes, applied kind by kind in this order. A list never authored is absent.
class UITypeSettingInfo {
public:
    std::optional<std::vector<UITypeSettingEnable>> enableList;
    std::optional<std::vector<UITypeSettingGameObject>> gameobjectList;
    std::optional<std::vector<UITypeSettingSprite>> spriteList;
    std::optional<std::vector<UITypeSettingGraphicColor>> graphicColorList;
    std::optional<std::vector<UITypeSettingSkeletonMaterial>> skeletonMaterialList;
    std::optional<std::vector<UITypeSettingTMPFont>> tmpList;
    std::optional<std::vector<UITypeSettingRectTransform>> rectTransformList;
    /// Changes of the kit's own looks beyond the seven kinds (greying a picture), made after them.
    std::vector<engine::Looks::Step> kitSteps;

    void active();
    /// Replaces every list with copies of the other look's entries (an authoring aid).
    void Copy(const UITypeSettingInfo& copyInfo);
    /// The look a layout wrote, sorted into the seven kinds.
    static std::shared_ptr<UITypeSettingInfo> FromSettings(std::vector<engine::Looks::Setting> settings);
};

/// Numbered sets of looks of a screen part, chosen by code with a number, a flag or an enumeration member. The sets
/// come from the layout (`<looks class="UITypeSetting">`). A refused number is logged and changes nothing.
class UITypeSetting : public engine::Looks {
    COMPONENT(UITypeSetting)
public:
    /// The number of the set applied last.
    int currentId = 0;
    /// The sets by number; an empty place is a set that was never authored.
    std::vector<std::shared_ptr<UITypeSettingInfo>> infoList;

    void active(int id);
    void active(bool on) { active(on ? 1 : 0); }
    template <class E>
        requires std::is_enum_v<E>
    void active(E value) {
        try {
            activeOrThrow(static_cast<int>(static_cast<std::underlying_type_t<E>>(value)));
        } catch (const std::exception& e) {
            fallback(e.what());
        }
    }
    // A set's number must be given as one of the three forms above, never as something that converts to them.
    template <class T>
        requires(!std::is_same_v<T, int> && !std::is_same_v<T, bool> && !std::is_enum_v<T>)
    void active(T) = delete;

    void addSettings(std::vector<Setting> settings) override;

private:
    void activeOrThrow(int id);
    void fallback(const std::string& message);
};

/// Two looks of a toggle, applied whenever the toggle on its node (or the node it sits under) changes: the true
/// look when it turns on, the false one when it turns off. Nothing is applied before the first change. The layout
/// writes the false look first.
class UIToggleTypeSetting : public engine::Looks {
    COMPONENT(UIToggleTypeSetting)
public:
    std::shared_ptr<UITypeSettingInfo> trueInfo, falseInfo;
    void Active(bool isActive);
    void addSettings(std::vector<Setting> settings) override;

protected:
    void awake() override;
    void start() override;

private:
    /// Follows the toggle; true once it listens.
    bool follow();
    bool _following = false;
};

/// Adds the look steps that type settings need beyond the engine's own ("enable", "scale" of a rectangle).
void installTypeSettingLooks();
