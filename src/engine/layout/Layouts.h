#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"

namespace engine {

/// The attributes of one layout element: its own, over those of its styles. Reading a value that is there but
/// unreadable logs one error that names the file, line and element, and gives the fallback.
class LayoutAttrs {
public:
    struct Source;
    explicit LayoutAttrs(const Source& source) : _s(source) {}

    const std::string& tag() const;
    const std::string* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    /// A number or a named size of the theme.
    float number(std::string_view key, float fallback) const;
    int integer(std::string_view key, int fallback) const;
    bool flag(std::string_view key, bool fallback) const;
    /// A colour: "#rrggbb", "#rrggbbaa" or a theme colour.
    Color color(std::string_view key, Color fallback) const;
    std::optional<std::pair<Color, Color>> gradient(std::string_view key) const;
    /// "x,y" or one number for both.
    Vec2 vec2(std::string_view key, Vec2 fallback) const;
    /// "all", "vertical,horizontal" or "left,top,right,bottom".
    Edges edges(std::string_view key, Edges fallback) const;
    /// Logs a fault of this element, naming the file, line and element.
    void error(const std::string& message) const;
    /// "file:line <tag name=...>", for messages.
    std::string where() const;

private:
    const Source& _s;
};

/// What a tag builder made: the object, and the object its children go under (a popup's body, say).
struct BuiltNode {
    GameObject* object = nullptr;
    GameObject* content = nullptr;
};

/// Screens and slots are layout files: XML of rows, columns, widgets and theme styles, read at run time, so an edit
/// shows without a compile. Loading builds the objects, adds the classes they name, binds their VIEW members and
/// events, and reports every fault as one error line naming the file and element; the rest still loads.
///
/// A layout name is "feature/Name": the file Name.xml in the feature's layouts folder.
class Layouts {
public:
    using TagBuilder = std::function<BuiltNode(const LayoutAttrs&, GameObject& parent)>;
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;
    /// Turns a look attribute ("tint", "text", "sprite") of one target into the step that applies it.
    using LookProperty =
        std::function<std::function<void()>(GameObject& target, const std::string& value, const LayoutAttrs& at)>;

    static void addTag(const std::string& tag, TagBuilder builder);
    static bool hasTag(std::string_view tag);
    static void addLookProperty(const std::string& name, LookProperty property);

    /// Where layout files come from: a function (the package), or a folder of features ("content").
    static void setReader(Reader reader);
    static void setDirectory(const std::string& directory);
    /// The text of a layout, or nothing.
    static std::optional<std::string> read(const std::string& name);
    /// Every layout name the source holds ("feature/Name"), for finding a screen by its file name.
    using Lister = std::function<std::vector<std::string>()>;
    static void setLister(Lister lister);
    static std::vector<std::string> names();

    /// Builds the layout under `parent` (null: a new root); null, with an error line, when the file is missing or
    /// malformed. Later loads read the file again, so edits show.
    static GameObject* load(const std::string& name, GameObject* parent);
    /// The same from text in hand; `fileName` is used in messages.
    static GameObject* loadText(const std::string& fileName, std::string_view xml, GameObject* parent);
    /// Loads and gives the root's component of class T, or null with an error line.
    template <class T>
    static T* open(const std::string& name, GameObject* parent) {
        GameObject* root = load(name, parent);
        if (!root) return nullptr;
        if (auto* c = root->getComponent<T>()) return c;
        missingClass(name, T::kClassName);
        return nullptr;
    }
    /// A new copy of a template node (one marked `template="1"`): its layout is built again, with fresh bindings.
    /// Objects made in code are cloned by building an empty object of the same name.
    static GameObject* clone(GameObject& templateObject, GameObject* parent);
    /// A template node that is also the first row of its own list: it takes its place in its parent's layout, as
    /// its copies do, rather than standing aside from it as a bare template does.
    static void placeAsRow(GameObject& templateObject);
    /// Binds a component's VIEW members to the nodes under `root` when the objects were made in code.
    static void bind(Component& component, GameObject& root);

    /// Reads the theme layout ("theme/Theme") again.
    static void loadTheme();

    /// Padding, spacing, justify, align, columns and cell of an element, for a row, column or grid.
    static void applyGroup(class LayoutGroup& group, const LayoutAttrs& at);

private:
    static void missingClass(const std::string& name, std::string_view className);
};

}  // namespace engine
