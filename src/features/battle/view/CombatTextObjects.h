#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/text/TextStyle.h"
#include "features/battle/data/BattleEnums.h"

namespace engine {
class Animator;
class GameObject;
class Label;
}  // namespace engine

namespace features {

/// The look of one kind of battle text.
struct TextColorInfo {
    float size = 3.5f;
    /// How the text renderer mixes the colours; kept with the style, the gradient flag is what draws it.
    int colorMode = 0;
    engine::Color fontStartColor, fontEndColor, outlineColor;
};

/// A floating battle text, made from its template: the text (`txtFont`, a child) and the animator whose clips move,
/// size, colour and end it. The clip's last moment calls `OnAnimationEnd`, on the text's own object or, through a
/// `CombatTextSubObject`, on the child that carries the animator. Texts are pooled: shown, then idle again.
class CombatTextBase : public engine::Component {
public:
    using TextColorInfo = features::TextColorInfo;
    /// How a text of one kind is set before its clip plays: the text's settings, where it sorts, and the animator
    /// trigger whose clip moves it.
    struct Style {
        engine::TextStyle text;
        int sortingLayer = 0;
        int sortingOrder = 0;
        std::string trigger;
    };
    /// How many texts are on screen and how many wait idle, of both kinds; `gameObject` holds them all.
    struct Pools {
        int activeCount() const;
        int pooledCount() const;
        engine::GameObject& gameObject() const;
    };

    engine::Handle<engine::Label> txtFont;
    engine::Handle<engine::Animator> anim;

    /// The end of the text's clip: back to its pool.
    virtual void OnAnimationEnd() {}
    bool onMessage(std::string_view message, const std::string& argument) override;

    /// The layer the texts are made under; the battle root sets it, and without it they sit at the scene's root.
    static inline engine::Handle<engine::GameObject> etcObjLayer;
    /// The height (world y) that no text may climb past, when a screen covers the battle above it: a text that
    /// would reach it fades out at once. None leaves the texts free.
    static inline std::function<std::optional<float>()> ceiling;
    /// Numbers of one column beyond this many fade early, so that a burst never climbs far.
    static constexpr int kStackLimit = 4;

    static Pools& pool();
    /// Every text shown now, oldest first.
    static std::vector<CombatTextBase*> shown();
    static void ClearPools();

protected:
    void lateUpdate() override;
    /// Places the text and starts its clip; `size` is its settled size in the world, for the stack.
    void Show(engine::Vec3 pos, const std::string& text, const Style& style);
    /// Ends the text's time on screen: idle, hidden, out of the stack.
    void Park();
    /// The shared object the texts hang under.
    static engine::GameObject& holder();

private:
    friend struct CombatTextStack;
    /// Jumps the clip to that share of its length, where it fades out, unless it is there already.
    void FadeNow(float share);
    float Age() const;
    float Rise() const;
    engine::Vec3 _start{};
    engine::Vec2 _size{};
    float _push = 0, _pushTarget = 0;
    int64_t _shownFrame = 0;
};

/// On a child of a text template: passes the end of a clip played there on to the text it belongs to.
class CombatTextSubObject : public engine::Component {
    COMPONENT(CombatTextSubObject)
public:
    engine::Handle<CombatTextBase> fontObject;
    void OnAnimationEnd();
    bool onMessage(std::string_view message, const std::string& argument) override;
};

/// Damage and heal numbers: each kind has its size, its place in the draw order and its clip.
class CombatDmgFontObject : public CombatTextBase {
    COMPONENT(CombatDmgFontObject)
public:
    static constexpr const char* kTemplate = "Combat/font/CombatDmgTextPrefab";
    struct Look {
        float size;
        int sortingOrder;
        std::string trigger;
    };
    static const Look& LookOf(DmgTxtType type);
    /// The style a number of that kind is shown with.
    static Style StyleOf(DmgTxtType type);
    static engine::GameObject& PrintDmgFont(engine::Vec3 pos, const std::string& text, DmgTxtType type, int orderIndex);

    /// The order index it was last shown with.
    int fontIdx = 0;
    static inline std::deque<engine::Handle<CombatDmgFontObject>> entryQueue;
    static inline std::vector<engine::Handle<CombatDmgFontObject>> usingList;

    void OnAnimationEnd() override;

protected:
    void onDestroy() override;
};

/// Status words over a unit: a buff, a debuff, a control effect.
class CombatStatusFontObject : public CombatTextBase {
    COMPONENT(CombatStatusFontObject)
public:
    static constexpr const char* kTemplate = "Combat/font/CombatStatusFont";
    static const TextColorInfo& playerFont(StatusType type);
    static std::string TriggerOf(StatusType type);
    static Style StyleOf(StatusType type, int orderIndex);
    static void PrintStatus(engine::Vec3 pos, const std::string& text, StatusType type, int orderIndex);

    static inline std::deque<engine::Handle<CombatStatusFontObject>> entryQueue;
    static inline std::vector<engine::Handle<CombatStatusFontObject>> usingList;
    /// The word shown, where and on which frame: a word that several units standing in one place take at once is
    /// shown there once.
    std::string word;
    engine::Vec3 at{};
    int shownFrame = -1;

    void OnAnimationEnd() override;

protected:
    void onDestroy() override;
};

}  // namespace features
