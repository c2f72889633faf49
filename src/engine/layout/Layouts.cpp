/*
 * Turns XML layout text into trees of game objects and binds component classes to them. A load
 * fetches a parsed document, then buildElement walks it, creating nodes through registered tag
 * builders and collecting classes, events and looks in a Build. Once the nodes exist, finish binds
 * views, connects events and resolves looks, and finishLoad moves the result from an inactive
 * holder to its real parent. Tags, look properties, the text source and the parsed documents sit
 * in one process-wide registry, so tags and a reader must be set before a load can use them.
 * Templates remember their XML element, from which clone builds again.
 */
#include "engine/layout/Layouts.h"

#include <sys/stat.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/animation/Tween.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/Looks.h"
#include "engine/layout/Theme.h"
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/SharedTextSize.h"

namespace engine {

/// One parsed layout file.
struct LayoutDoc {
    std::string name;
    // The source text stays beside the parsed tree for two uses: lineOf turns node offsets into
    // line numbers with it, and parse compares it with newly read text to decide whether the tree
    // can be reused.
    std::string text;
    pugi::xml_document xml;
    int lineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto end = text.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(text.size()));
        return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
    }
};

// The attributes of one element after styles and an including element have been merged.
// LayoutAttrs reads it by reference, and the raw `doc` and `node` stay usable only while the
// document is held elsewhere, which is the job of Build::docs and of the caller's own shared
// pointer.
struct LayoutAttrs::Source {
    const LayoutDoc* doc = nullptr;
    pugi::xml_node node;
    std::string tag;
    std::vector<std::pair<std::string, std::string>> values;  // later entries win
    mutable bool reported = false;
};

namespace {
using Attr = std::pair<std::string, std::string>;

/// What a layout file is: where it was found among the places tried, when it was last written and its length. A
/// file written within the last seconds has none, as it may be written again within the same tick of the clock.
struct FileStamp {
    // The index of the place where the file was found. It is part of the comparison, so a file
    // that turns up in an earlier place counts as a change even if its time and size are equal.
    int place = 0;
    int64_t seconds = 0, nanoseconds = 0;
    int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Registry {
    // The transparent comparison lets buildElement look up a tag by string view without making a
    // string.
    std::map<std::string, Layouts::TagBuilder, std::less<>> tags;
    // A vector and not a map, so that the settings of a look are made in the order in which the
    // properties were registered.
    std::vector<std::pair<std::string, Layouts::LookProperty>> lookProperties;
    Layouts::Reader reader;
    Layouts::Lister lister;
    // Parsed layouts live as long as a load that reads them or a template that can be built again from them, and
    // the last few used are held besides: the pieces that many layouts include and the slots of lists, built again
    // and again as screens open, are neither read nor parsed again while their files are unchanged.
    std::map<std::string, std::weak_ptr<LayoutDoc>, std::less<>> cache;
    struct Held {
        std::shared_ptr<LayoutDoc> doc;
        // Without a stamp fetchDoc cannot reuse the entry unread. The text is then read again, and
        // parse may still reuse the tree when the text is equal.
        std::optional<FileStamp> stamp;  // what its file was when it was read, when the source tells
        // The value of `clock` at the last use. The entry with the smallest value is the one
        // dropped when there are too many.
        uint64_t used = 0;
    };
    std::unordered_map<std::string, Held> held;
    uint64_t clock = 0;
    // How many documents are held by strong references. One dropped from here lives on while a
    // template or a load still points to it, and `cache` can still find it.
    static constexpr size_t kHeld = 96;
    // A folder's layouts tell what their files are without being read; other sources do not.
    std::function<std::optional<FileStamp>(const std::string& name)> stampOf;
    // The theme text last given to Theme::load, compared in Layouts::load so that an equal text is
    // not loaded again.
    std::string themeText;
    std::optional<FileStamp> themeStamp;
};
// The registry is created at the first call, so tags can be registered from static initialisers
// without depending on the order in which they run.
Registry& layoutRegistry() {
    static Registry r;
    return r;
}

// Splits at spaces only and trims commas, newlines and tabs from the end of a word: "a, b" gives
// "a" and "b", while "a,b" stays one word. The results point into `s`, so the caller must keep
// that string alive while using them.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    for (auto part : s | std::views::split(' ')) {
        std::string_view w(part.begin(), part.end());
        while (!w.empty() && (w.back() == ',' || w.back() == '\n' || w.back() == '\t')) w.remove_suffix(1);
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// A part that cannot be read clears `ok` but still adds a 0, so the list keeps its length: "1, 2,
// x" gives {1, 2, 0} with `ok` false. An empty text gives an empty list with `ok` true, which is
// why callers check the count as well.
std::vector<float> numbers(std::string_view s, bool& ok) {
    std::vector<float> out;
    ok = true;
    for (auto part : s | std::views::split(',')) {
        std::string_view w(part.begin(), part.end());
        while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
        while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
        auto v = Theme::parseNumber(w);
        if (!v) ok = false;
        out.push_back(v.value_or(0));
    }
    return out;
}

/// Turns named messages reaching a node (an animation's cues) into the calls its layout bound to those names.
class MessageRelay : public Component, public EventSource {
    COMPONENT(MessageRelay)
public:
    // Accepts whatever event name it is given, since a cue's name is not known beforehand. A name
    // bound twice adds a second call to the same event.
    bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) override {
        _cues[std::string(event)].add(owner, std::move(fn));
        return true;
    }
    // Returns false for a message that no event attribute bound.
    bool onMessage(std::string_view message, const std::string&) override {
        auto it = _cues.find(message);
        if (it == _cues.end()) return false;
        it->second();
        return true;
    }

private:
    std::map<std::string, Event<>, std::less<>> _cues;
};

/// Marks the node of a template, so that it can be built again.
class LayoutTemplate : public Component {
    COMPONENT(LayoutTemplate)
public:
    // This shared pointer keeps alive the XML tree that `node` points into, even after the file
    // was edited and parsed anew. Copies of a template therefore keep following the text it was
    // built from.
    std::shared_ptr<LayoutDoc> doc;
    pugi::xml_node node;
    std::shared_ptr<LayoutDoc> overlayDoc;  // the <use> element that included it, when it did
    pugi::xml_node overlay;
    bool inPlace = false;  // a shown node that is also copied ("copyable"), not a hidden template
};

// A component made for a `class` attribute, kept until finish can bind its views.
struct ClassNode {
    Component* component;
    GameObject* object;
    std::shared_ptr<LayoutAttrs::Source> attrs;
};
struct PendingEvent {
    GameObject* object;
    std::string event, method;
    std::shared_ptr<LayoutAttrs::Source> attrs;
};
// The entries of one Looks component. They are resolved at the end of the load because a look may
// name a node that stands later in the layout.
struct PendingLooks {
    Looks* looks;
    GameObject* scopeRoot;
    std::vector<std::shared_ptr<LayoutAttrs::Source>> entries;
};

/// One load: the objects made, and what is bound once all of them exist.
struct Build {
    std::vector<ClassNode> classes;
    std::vector<PendingEvent> events;
    std::vector<PendingLooks> looks;
    // The `key` attribute of a node, or its name when it has none. Scope::keyOf hands it to view
    // bindings.
    std::unordered_map<const GameObject*, std::string> keys;
    std::unordered_map<const GameObject*, std::shared_ptr<LayoutAttrs::Source>> attrsOf;
    std::unordered_set<const GameObject*> stops;  // nodes whose insides belong to another class or to clones
    // The layouts being built at this moment, outermost first. It is used as a stack, so it finds
    // a layout that includes itself while still letting one layout be included twice side by side.
    std::vector<std::string> includes;
    std::vector<std::shared_ptr<LayoutDoc>> docs;  // the included layouts, held while the load reads them
};

/// Holds `doc` as the last used of the layouts, with what its file was when it was read.
void hold(const std::string& name, const std::shared_ptr<LayoutDoc>& doc, const std::optional<FileStamp>& stamp) {
    auto& r = layoutRegistry();
    // The new entry gets the highest clock value, so the search below cannot pick it while older
    // ones exist. A call adds at most one entry, so dropping one is enough to return to the limit.
    r.held[name] = {doc, stamp, ++r.clock};
    if (r.held.size() <= Registry::kHeld) return;
    auto oldest = std::min_element(r.held.begin(), r.held.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    r.held.erase(oldest);
}

// Reuses a tree when its text is equal, first from the held ones, then through the weak cache,
// which also finds a tree that only a template keeps alive. Reusing also stores the new stamp, so
// a file that was merely touched is not read at the next load. Malformed text is stored nowhere:
// an earlier good tree keeps its old stamp, and the next load reads and reports the file again.
std::shared_ptr<LayoutDoc> parse(const std::string& name, std::string text,
                                 const std::optional<FileStamp>& stamp = std::nullopt) {
    if (auto it = layoutRegistry().held.find(name); it != layoutRegistry().held.end() && it->second.doc->text == text) {
        auto doc = it->second.doc;
        hold(name, doc, stamp);
        return doc;
    }
    if (auto it = layoutRegistry().cache.find(name); it != layoutRegistry().cache.end())
        if (auto cached = it->second.lock(); cached && cached->text == text) {
            hold(name, cached, stamp);
            return cached;
        }
    auto doc = std::make_shared<LayoutDoc>();
    doc->name = name;
    doc->text = std::move(text);
    // load_buffer parses a copy of its own, so `text` stays unchanged and the offsets that lineOf
    // receives still fit it.
    auto ok = doc->xml.load_buffer(doc->text.data(), doc->text.size());
    if (!ok) {
        Log::e("[Layout] {}:{}: malformed: {}", name, doc->lineOf(ok.offset), ok.description());
        return nullptr;
    }
    if (!doc->xml.document_element()) {
        Log::e("[Layout] {}: no element", name);
        return nullptr;
    }
    layoutRegistry().cache[name] = doc;
    hold(name, doc, stamp);
    return doc;
}

/// The layout `name` parsed: the one held when its file is unchanged since it was read, else read and parsed. Null
/// when the source has no such layout (`missing`) or it is malformed (told).
std::shared_ptr<LayoutDoc> fetchDoc(const std::string& name, bool& missing) {
    auto& r = layoutRegistry();
    missing = false;
    // The stamp is taken before the text is read. If the file changes in between, the newer text
    // is stored with the older stamp, and the next load sees a difference and reads again. The
    // other order could hide the change.
    std::optional<FileStamp> stamp = r.stampOf ? r.stampOf(name) : std::nullopt;
    if (stamp)
        if (auto it = r.held.find(name); it != r.held.end() && it->second.stamp == stamp) {
            it->second.used = ++r.clock;
            return it->second.doc;
        }
    auto text = Layouts::read(name);
    if (!text) {
        missing = true;
        return nullptr;
    }
    return parse(name, std::move(*text), stamp);
}

// Adds the message for a layout that does not exist. An including element calls fetchDoc directly
// instead, so that it can report the missing layout at its own line.
std::shared_ptr<LayoutDoc> fetch(const std::string& name) {
    bool missing = false;
    auto doc = fetchDoc(name, missing);
    if (missing) Log::e("[Layout] {}: no such layout", name);
    return doc;
}

// Appends the entries of the named styles in the order written, so a later style overrides an
// earlier one when LayoutAttrs::find searches from the end. An unknown name is reported and the
// others still apply.
void addStyles(std::vector<Attr>& into, std::string_view names, const LayoutDoc& doc, pugi::xml_node node) {
    for (auto s : words(names)) {
        if (auto* style = Theme::style(s))
            into.insert(into.end(), style->begin(), style->end());
        else
            Log::e("[Layout] {}:{}: <{}>: no style named {}", doc.name, doc.lineOf(node.offset_debug()), node.name(),
                   s);
    }
}

// Merges by appending and removes no duplicates, since the search runs from the end. If the tag's
// style says width 100, the element 200 and the including element 300, the list holds the three
// entries and find returns 300.
std::shared_ptr<LayoutAttrs::Source> makeSource(const LayoutDoc& doc, pugi::xml_node node, const LayoutDoc* overlayDoc,
                                                pugi::xml_node overlay) {
    auto src = std::make_shared<LayoutAttrs::Source>();
    // For an included root, messages point at the element that included it, while `tag` remains
    // that of the included root.
    src->doc = overlayDoc ? overlayDoc : &doc;
    src->node = overlay ? overlay : node;
    src->tag = node.name();
    // The tag's own style, then the named styles, then the element's attributes; an including <use> adds its own.
    if (auto* base = Theme::style(src->tag)) src->values = *base;
    addStyles(src->values, node.attribute("style").value(), doc, node);
    for (auto a : node.attributes())
        if (std::string_view(a.name()) != "style") src->values.emplace_back(a.name(), a.value());
    if (overlay) {
        addStyles(src->values, overlay.attribute("style").value(), *overlayDoc, overlay);
        for (auto a : overlay.attributes()) {
            std::string_view k = a.name();
            // `layout` names the file to include and is no attribute of the included root. `style`
            // was already expanded above.
            if (k != "style" && k != "layout") src->values.emplace_back(a.name(), a.value());
        }
    }
    return src;
}

// The bare node used when a tag is unknown or its builder gives nothing. The shared pointer ends
// here, so the parent has to be the one that keeps the node.
GameObject* plainNode(GameObject& parent, const std::string& name) {
    auto o = GameObject::create(name, &parent);
    o->addComponent<RectTransform>();
    return o.get();
}

const std::map<std::string_view, std::array<float, 6>>& anchorPresets() {
    // anchor min x, y, max x, y, pivot x, y
    static const std::map<std::string_view, std::array<float, 6>> m = {
        {"fill", {0, 0, 1, 1, .5f, .5f}},        {"center", {.5f, .5f, .5f, .5f, .5f, .5f}},
        {"top", {0, 1, 1, 1, .5f, 1}},           {"bottom", {0, 0, 1, 0, .5f, 0}},
        {"left", {0, 0, 0, 1, 0, .5f}},          {"right", {1, 0, 1, 1, 1, .5f}},
        {"topLeft", {0, 1, 0, 1, 0, 1}},         {"topRight", {1, 1, 1, 1, 1, 1}},
        {"bottomLeft", {0, 0, 0, 0, 0, 0}},      {"bottomRight", {1, 0, 1, 0, 1, 0}},
        {"centerTop", {.5f, 1, .5f, 1, .5f, 1}}, {"centerBottom", {.5f, 0, .5f, 0, .5f, 0}},
    };
    return m;
}

// Applies the attributes from general to specific: the preset first, then `safe`, then the
// explicit `anchors`, `pivot` and `pos`, which override what the preset set. A root that names
// neither `anchor` nor `anchors` fills its parent.
void applyRect(RectTransform& rt, const LayoutAttrs& a, bool isRoot) {
    std::string anchor = a.text("anchor", isRoot && !a.has("anchors") ? "fill" : "");
    if (!anchor.empty()) {
        auto it = anchorPresets().find(anchor);
        if (it == anchorPresets().end()) {
            a.error("unknown anchor " + anchor);
        } else {
            auto& p = it->second;
            rt.setAnchors({p[0], p[1]}, {p[2], p[3]});
            rt.setPivot({p[4], p[5]});
            Edges m = a.edges("margin", {});
            // An axis whose two anchors differ is stretched, and the margin becomes its insets.
            // With anchor "top" and margin 10, x runs from 0 to 1 and gets the offsets 10 and -10,
            // while y is a point and gets 0 here.
            rt.setOffsets({p[0] == p[2] ? 0 : m.left, p[1] == p[3] ? 0 : m.bottom},
                          {p[0] == p[2] ? 0 : -m.right, p[1] == p[3] ? 0 : -m.top});
            // A point anchor still takes the margin as a push away from its edge.
            Vec2 push{p[0] == p[2] ? (p[4] == 0 ? m.left : (p[4] == 1 ? -m.right : 0)) : 0,
                      p[1] == p[3] ? (p[5] == 0 ? m.bottom : (p[5] == 1 ? -m.top : 0)) : 0};
            if (push.x != 0 || push.y != 0) rt.setAnchoredPosition(rt.anchoredPosition() + push);
        }
    }
    if (a.flag("safe", false)) {
        // Fills the parent less the screen's notches and rounded corners.
        Rect safe = Screen::safeArea();
        rt.setAnchors({0, 0}, {1, 1});
        // The far offsets are measured from the parent's far edges, so they are zero or negative
        // for a smaller safe area: with a design width of 1920 and a safe area ending at 1900, the
        // right offset is -20.
        rt.setOffsets({safe.x, safe.y}, {safe.xMax() - Screen::designWidth, safe.yMax() - Screen::designHeight});
    }
    if (a.has("anchors")) {
        bool ok = false;
        auto v = numbers(a.text("anchors"), ok);
        if (!ok || v.size() != 4)
            a.error("anchors wants four numbers");
        else
            rt.setAnchors({v[0], v[1]}, {v[2], v[3]});
    }
    if (a.has("pivot")) rt.setPivot(a.vec2("pivot", {.5f, .5f}));
    if (a.has("pos")) rt.setAnchoredPosition(a.vec2("pos", {}));
    // Only what the element says: a kit piece's own sizes stay otherwise.
    if (a.has("width") || a.has("height"))
        rt.setFixedSize(a.number("width", rt.fixedWidth()), a.number("height", rt.fixedHeight()));
    if (a.has("minWidth") || a.has("minHeight"))
        rt.setMinSize({a.number("minWidth", rt.minSize().x), a.number("minHeight", rt.minSize().y)});
    if (a.has("grow")) rt.setGrow(a.number("grow", 0));
    if (a.has("free")) rt.setIgnoreLayout(a.flag("free", false));
    std::string fit = a.text("fit");
    if (!fit.empty()) {
        if (fit != "width" && fit != "height" && fit != "both") a.error("fit is width, height or both, not " + fit);
        // An unknown word was reported above and then matches none of these comparisons, so it
        // switches fitting off on both axes.
        rt.setFit(fit == "width" || fit == "both", fit == "height" || fit == "both");
    }
    if (a.has("scale")) {
        Vec2 s = a.vec2("scale", {1, 1});
        rt.gameObject().setLocalScale({s.x, s.y, 1});
    }
}

/// A change effect prepared on a node: `tweenScale` (the scale it swells to, falling back to its own) and
/// `tweenFade` (the alpha it fades to from its own), over `tweenTime` seconds with `tweenEase`. The tweens wait at
/// their start on the node's player until its class rewinds and restarts them.
void prepareTweens(GameObject& go, const LayoutAttrs& a) {
    bool scale = a.has("tweenScale"), fade = a.has("tweenFade");
    if (!scale && !fade) {
        if (a.has("tweenTime") || a.has("tweenEase")) a.error("tweenTime and tweenEase want tweenScale or tweenFade");
        return;
    }
    float time = a.number("tweenTime", 0.35f);
    // Written as a negation so that a time that is not a number is caught along with zero and
    // negative ones.
    if (!(time > 0)) {
        a.error("tweenTime wants a time above 0");
        time = 0.35f;
    }
    Ease easing = Ease::OutQuad;
    if (a.has("tweenEase")) {
        auto e = enumTryParse<Ease>(a.text("tweenEase"));
        if (!e) a.error("tweenEase names no easing: " + a.text("tweenEase"));
        easing = e.value_or(easing);
    }
    // The tween callbacks hold a handle and not a reference, so a step that runs after the node is
    // gone finds nothing and returns.
    Handle<GameObject> h = go.handle();
    auto prepare = [&](std::shared_ptr<Tween> t) {
        t->easing = easing;
        t->pause();
    };
    if (scale) {
        // applyRect has already set the `scale` attribute, so the resting size includes it and the
        // swell multiplies it.
        Vec3 rest = go.localScale();
        Vec2 k = a.vec2("tweenScale", {1, 1});
        Vec3 swell{rest.x * k.x, rest.y * k.y, rest.z};
        prepare(tween::value(go, 0, 1, time, [h, rest, swell](float t) {
            // Starts swollen and ends at rest. With a resting scale of 1 and a factor of 1.2, t =
            // 0 gives 1.2, t = 0.5 gives 1.1 and t = 1 gives 1.
            if (auto* o = h.tryGet()) o->setLocalScale(swell + (rest - swell) * t);
        }));
    }
    if (fade) {
        auto* group = go.getComponent<CanvasGroup>();
        auto* graphic = go.getComponent<Graphic>();
        // A CanvasGroup comes before a Graphic, here and in the callback below, so the start value
        // and the later writes follow the same preference. With neither the start is 1 and the
        // steps change nothing.
        float from = group ? group->alpha : graphic ? graphic->color.a : 1.f;
        float to = clamp01(a.number("tweenFade", 0));
        prepare(tween::value(go, from, to, time, [h](float alpha) {
            auto* o = h.tryGet();
            if (!o) return;
            if (auto* g = o->getComponent<CanvasGroup>())
                g->alpha = alpha;
            else if (auto* gr = o->getComponent<Graphic>())
                gr->color.a = alpha;
        }));
    }
}

// The group's present values serve as fallbacks, so an attribute that is absent leaves what the
// tag's builder chose.
void groupAttrs(LayoutGroup& g, const LayoutAttrs& a) {
    g.setPadding(a.edges("padding", g.padding()));
    g.setSpacing(a.number("spacing", g.spacing()));
    // Tries the word as written and then with its first letter in upper case, so "center" also
    // matches an enum value named Center. The cast to unsigned char is needed because toupper is
    // undefined for negative values.
    auto alignOf = [&](std::string_view key, LayoutAlign fallback) {
        if (!a.has(key)) return fallback;
        auto v = enumTryParse<LayoutAlign>(a.text(key));
        if (!v) {
            std::string t = a.text(key);
            if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
            v = enumTryParse<LayoutAlign>(t);
        }
        if (!v) a.error(fmt::format("{} is start, center, end, stretch or between", key));
        return v.value_or(fallback);
    };
    g.setJustify(alignOf("justify", g.justify()));
    if (a.has("align")) g.setAlign(alignOf("align", g.align()));
    g.setColumns(a.integer("columns", g.columns()));
    g.setCellSize(a.vec2("cell", g.cellSize()));
}

// Declared ahead because buildElement and buildChildren call each other.
GameObject* buildElement(Build& b, const std::shared_ptr<LayoutDoc>& doc, pugi::xml_node node, GameObject& parent,
                         bool isRoot, const std::shared_ptr<LayoutDoc>& overlayDoc = nullptr,
                         pugi::xml_node overlay = {}, bool asClone = false);

void buildChildren(Build& b, const std::shared_ptr<LayoutDoc>& doc, pugi::xml_node node, GameObject& into) {
    for (auto child : node.children()) {
        // Comments and plain text between elements are nodes in the XML tree as well and make no
        // game object.
        if (child.type() != pugi::node_element) continue;
        std::string_view tag = child.name();
        if (tag == "looks") {
            auto src = makeSource(*doc, child, nullptr, {});
            LayoutAttrs a(*src);
            auto holder = GameObject::create(a.text("name", "looks"), &into);
            // A class of looks with behaviour of its own (`class="..."`) takes the place of the plain one.
            Looks* looks = nullptr;
            if (a.has("class")) {
                // An unregistered class, one that cannot be added and one that is no Looks end the
                // same way: `looks` stays null, the error is told, and a plain Looks is added
                // below so that the entries still have an owner.
                if (auto* c = ComponentRegistry::has(a.text("class")) ? holder->addComponent(a.text("class")) : nullptr)
                    looks = dynamic_cast<Looks*>(c);
                if (!looks) a.error("class " + a.text("class") + " is no kind of looks");
            }
            if (!looks) looks = &holder->addComponent<Looks>();
            PendingLooks pending{looks, nullptr, {}};
            for (auto look : child.children("look")) pending.entries.push_back(makeSource(*doc, look, nullptr, {}));
            b.looks.push_back(std::move(pending));
            continue;
        }
        buildElement(b, doc, child, into, false);
    }
}

GameObject* buildElement(Build& b, const std::shared_ptr<LayoutDoc>& doc, pugi::xml_node node, GameObject& parent,
                         bool isRoot, const std::shared_ptr<LayoutDoc>& overlayDoc, pugi::xml_node overlay,
                         bool asClone) {
    std::string_view tag = node.name();
    if (tag == "use") {
        auto src = makeSource(*doc, node, nullptr, {});
        LayoutAttrs a(*src);
        std::string name = a.text("layout");
        if (name.empty()) {
            a.error("<use> names no layout");
            return nullptr;
        }
        // Compares with the layouts that are open now. Without this check a layout that includes
        // itself, directly or through another, would recurse without end.
        if (std::find(b.includes.begin(), b.includes.end(), name) != b.includes.end()) {
            a.error("layout " + name + " includes itself");
            return nullptr;
        }
        bool missing = false;
        auto inner = fetchDoc(name, missing);
        if (missing) a.error("no layout " + name + " to include");
        if (!inner) return nullptr;
        // The sources collected for finish hold raw pointers into this document. `inner` itself
        // goes when this call returns, so the Build must own the document until the end of the
        // load.
        if (std::find(b.docs.begin(), b.docs.end(), inner) == b.docs.end()) b.docs.push_back(inner);
        b.includes.push_back(name);
        // The including element travels along as the overlay, so its attributes override those of
        // the included root. It is not passed as a layout root, so the default of filling the
        // parent does not apply.
        GameObject* made = buildElement(b, inner, inner->xml.document_element(), parent, false, doc, node);
        b.includes.pop_back();
        return made;
    }

    auto src = makeSource(*doc, node, overlayDoc.get(), overlay);
    LayoutAttrs a(*src);
    BuiltNode built;
    auto it = layoutRegistry().tags.find(tag);
    // A tag without a builder still becomes a node and its children are still built, so one
    // mistake does not remove the rest of the screen.
    if (it == layoutRegistry().tags.end()) {
        a.error("unknown element");
        built.object = plainNode(parent, std::string(tag));
    } else {
        try {
            built = it->second(a, parent);
        } catch (const std::exception& e) {
            a.error(std::string("cannot be built: ") + e.what());
        }
        if (!built.object) built.object = plainNode(parent, std::string(tag));
    }
    GameObject& go = *built.object;
    // A builder may name an inner node as the place for children, for an element whose visible
    // root is not their parent. Otherwise they go into the node itself.
    if (!built.content) built.content = &go;
    if (a.has("name")) go.setName(a.text("name"));
    b.attrsOf[&go] = src;
    // Has to follow setName, because the name is the default key.
    b.keys[&go] = a.text("key", go.name());

    auto& rt = go.getOrAddComponent<RectTransform>();
    applyRect(rt, a, isRoot);
    if (auto* g = go.getComponent<LayoutGroup>()) groupAttrs(*g, a);
    prepareTweens(go, a);
    if (a.has("hit"))
        for (auto* g : go.getComponents<Graphic>()) g->raycastTarget = a.flag("hit", true);

    // "onClick" has an upper-case letter after "on" and so becomes the event "Click" with the
    // value as the method's name, while a key such as "once" fails that test and stays an ordinary
    // attribute.
    for (auto& [key, value] : src->values)
        if (key.size() > 2 && key.starts_with("on") && std::isupper(static_cast<unsigned char>(key[2])))
            b.events.push_back({&go, key.substr(2), value, src});

    if (a.has("class")) {
        std::string cls = a.text("class");
        Component* c = ComponentRegistry::has(cls) ? go.addComponent(cls) : nullptr;
        if (!c)
            a.error("unknown class " + cls);
        else
            b.classes.push_back({c, &go, src});
    }

    if (a.flag("sameTextSize", false)) go.getOrAddComponent<SharedTextSize>();
    // A fade group with the alpha it starts at: a layer that stays unseen until something fades it in.
    if (a.has("groupAlpha")) go.getOrAddComponent<CanvasGroup>().alpha = clamp01(a.number("groupAlpha", 1));

    // A copy's root must not become a template again, or it would be hidden like the original. The
    // flag is not passed on to children, so templates inside a copy remain templates.
    bool isTemplate = !asClone && a.flag("template", false);
    bool copyable = !asClone && !isTemplate && a.flag("copyable", false);
    if (isTemplate || copyable) {
        auto& t = go.addComponent<LayoutTemplate>();
        // Together with the three fields below, this is what clone hands back to buildElement to
        // make the same element again, the attributes of an including element among them.
        t.doc = doc;
        t.node = node;
        t.overlayDoc = overlayDoc;
        t.overlay = overlay;
        t.inPlace = copyable;
        // A hidden template should take no room among its siblings. clone and placeAsRow clear
        // this flag again.
        if (isTemplate) rt.setIgnoreLayout(true);
    }
    buildChildren(b, doc, node, *built.content);
    if (isTemplate || !a.flag("active", true)) go.setActive(false);
    return &go;
}

/// The nodes that one bound class sees: its own subtree, without the insides of other bound classes and templates.
struct Scope : ViewScope {
    Build& b;
    GameObject& root;
    ClassNode* owner;  // null for code-made objects
    std::string className;

    Scope(Build& build, GameObject& r, ClassNode* o, std::string cls)
        : b(build), root(r), owner(o), className(std::move(cls)) {}

    // Searches depth first, comparing a node's name before looking at `stops`. A bound class or
    // template can thus be found by its own name while its insides stay closed. The starting node
    // itself is not compared, so a stop can still be the root of its own scope.
    GameObject* search(GameObject& at, std::string_view name) {
        for (auto& child : at.children()) {
            if (child->name() == name) return child.get();
            if (b.stops.count(child.get())) continue;
            if (auto* found = search(*child, name)) return found;
        }
        return nullptr;
    }
    GameObject* node(std::string_view name) override { return search(root, name); }
    // Nodes that this Build did not make have no entry and fall back to their name.
    std::string keyOf(GameObject& child) override {
        auto it = b.keys.find(&child);
        return it == b.keys.end() ? child.name() : it->second;
    }
    const std::string* attribute(std::string_view name) override {
        if (!owner) return nullptr;
        LayoutAttrs a(*owner->attrs);
        // The result points into the source that the owner shares, not into the short-lived `a`,
        // so it outlasts this call.
        return a.find(name);
    }
    void error(std::string_view member, const std::string& message) override {
        if (owner) {
            LayoutAttrs a(*owner->attrs);
            Log::e("[Layout] {}: {} wants {}: {}", a.where(), className, member, message);
        } else {
            Log::e("[Layout] {}: {} wants {}: {}", root.path(), className, member, message);
        }
    }
};

// Marks the nodes that close a search: templates and nodes carrying a component with views. The
// root is left out, since it is the node whose insides are to be seen.
void markStops(Build& b, GameObject& root) {
    root.visit([&](GameObject& o) {
        if (&o == &root) return true;
        if (o.getComponent<LayoutTemplate>()) b.stops.insert(&o);
        for (auto& c : o.components())
            if (ViewBinding::of(c.get())) b.stops.insert(&o);
        return true;
    });
}

// Takes the nearest match, starting at the node itself and going upward. The walk does not end at
// the loaded root: it continues through the holder into the real parent, so a cloned row can call
// a method of the class around it. The component found is returned as well, as the lifetime that
// the connection is tied to.
const std::function<void()>* findMethod(GameObject* from, const std::string& method, Component** owner) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* fn = ViewMethod::find(c.get(), method)) {
                *owner = c.get();
                return fn;
            }
    return nullptr;
}

// The second phase, run while the tree is still under the inactive holder. The stops must be
// marked first, because without them an outer class would find nodes belonging to an inner one.
void finish(Build& b, GameObject& root) {
    markStops(b, root);
    // Inner classes first, so that an outer class may use what an inner one bound.
    for (auto it = b.classes.rbegin(); it != b.classes.rend(); ++it) {
        auto* views = ViewBinding::of(it->component);
        if (!views) continue;
        Scope scope(b, *it->object, &*it, std::string(it->component->className()));
        for (auto* v : *views) v->bind(scope);
    }
    for (auto& e : b.events) {
        LayoutAttrs a(*e.attrs);
        Component* owner = nullptr;
        auto* fn = findMethod(e.object, e.method, &owner);
        if (!fn) {
            a.error(fmt::format("on{}: no class above has a method {}", e.event, e.method));
            continue;
        }
        bool connected = false, anySource = false;
        for (auto& c : e.object->components())
            if (auto* source = dynamic_cast<EventSource*>(c.get())) {
                anySource = true;
                // connect stands before the `||`, so the remaining sources are still asked after
                // one has accepted. The other way round would skip them.
                connected = source->connect(e.event, *owner, *fn) || connected;
            }
        // A node that raises no events of its own takes them as cues of its animations.
        if (!anySource) connected = e.object->getOrAddComponent<MessageRelay>().connect(e.event, *owner, *fn);
        if (!connected) a.error(fmt::format("on{}: the element raises no event {}", e.event, e.event));
    }
    for (auto& p : b.looks) {
        // A look names nodes of the class around it, or of the whole layout.
        GameObject* scopeRoot = &root;
        // Climbs to the nearest node with a bound class and stops at the loaded root at the
        // latest. That node becomes the root of the search, so a look can name nodes inside it but
        // not the node itself.
        for (GameObject* o = p.looks->gameObject().parent(); o; o = o->parent()) {
            bool bound = false;
            for (auto& c : o->components()) bound = bound || ViewBinding::of(c.get());
            if (bound || o == &root) {
                scopeRoot = o;
                break;
            }
        }
        Scope scope(b, *scopeRoot, nullptr, "");
        for (auto& entry : p.entries) {
            LayoutAttrs a(*entry);
            std::vector<Looks::Setting> settings;
            auto target = [&](std::string_view name) -> GameObject* {
                GameObject* t = scope.node(name);
                if (!t) a.error(fmt::format("no node {} to change", name));
                return t;
            };
            for (bool show : {true, false}) {
                // The text is kept while its words are read: they point into it.
                const std::string names = a.text(show ? "show" : "hide");
                for (auto n : words(names))
                    if (GameObject* t = target(n)) {
                        Handle<GameObject> h = t->handle();
                        // The setting outlives the load, so it keeps a handle and does nothing
                        // once the node is gone.
                        settings.push_back({show ? "show" : "hide", h, show ? "1" : "0", [h, show] {
                                                if (auto* o = h.tryGet()) o->setActive(show);
                                            }});
                    }
            }
            for (auto& [prop, make] : layoutRegistry().lookProperties) {
                // "node:value node:value"
                const std::string pairs = a.text(prop);
                for (auto w : words(pairs)) {
                    // Splits at the first colon, so "Icon:a:b" means the node Icon with the value
                    // "a:b". A value cannot contain a space, because spaces separate the pairs.
                    auto colon = w.find(':');
                    if (colon == std::string_view::npos) {
                        a.error(fmt::format("{} wants node:value, not {}", prop, w));
                        continue;
                    }
                    if (GameObject* t = target(w.substr(0, colon))) {
                        std::string value(w.substr(colon + 1));
                        // The property's maker may return an empty function for a value it does
                        // not accept, and then no setting is added.
                        if (auto step = make(*t, value, a))
                            settings.push_back({prop, t->handle(), std::move(value), std::move(step)});
                    }
                }
            }
            p.looks->addSettings(std::move(settings));
        }
    }
}

// The order matters: bind first, move the node out, then destroy the holder, which would otherwise
// still contain it, and activate last, when the node is in its final place. When nothing was built
// only the holder is removed.
GameObject* finishLoad(Build& b, GameObject* made, GameObject* holder, GameObject* parent, bool wasActive) {
    if (made) {
        finish(b, *made);
        made->setParent(parent, false);
    }
    holder->destroy();
    if (made && wasActive) made->setActive(true);
    return made;
}

/// Everything is built under an inactive holder, so that no component wakes before its views are bound.
std::shared_ptr<GameObject> makeHolder(GameObject* parent) {
    auto holder = GameObject::create("LayoutHolder", parent);
    holder->setActive(false);
    holder->addComponent<RectTransform>().stretch();
    return holder;
}

GameObject* loadDoc(const std::shared_ptr<LayoutDoc>& doc, GameObject* parent) {
    Build b;
    // The loaded layout counts as open from the start, so an include that leads back to it is
    // caught.
    b.includes.push_back(doc->name);
    auto holder = makeHolder(parent);
    GameObject* made = buildElement(b, doc, doc->xml.document_element(), *holder, true);
    // Read before the node is switched off for the move, so a root marked inactive or as a
    // template stays hidden after the load.
    bool active = made && made->activeSelf();
    if (made) made->setActive(false);
    return finishLoad(b, made, holder.get(), parent, active);
}
}  // namespace

const std::string& LayoutAttrs::tag() const { return _s.tag; }

// Searches from the end, which is what makes later entries override styles and earlier attributes.
// The pointer stays valid as long as the source does.
const std::string* LayoutAttrs::find(std::string_view key) const {
    for (auto it = _s.values.rbegin(); it != _s.values.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

std::string LayoutAttrs::text(std::string_view key, std::string_view fallback) const {
    auto* v = find(key);
    return v ? *v : std::string(fallback);
}

// A missing attribute gives the fallback silently, while an unreadable one gives it with a
// message.
float LayoutAttrs::number(std::string_view key, float fallback) const {
    auto* v = find(key);
    if (!v) return fallback;
    auto n = Theme::parseNumber(*v);
    if (!n) error(fmt::format("{}=\"{}\" is not a number or a theme size", key, *v));
    return n.value_or(fallback);
}

// Cuts the fraction off, so 2.9 becomes 2. An infinite value or one that is not a number gives the
// fallback, as it has no meaning as an integer.
int LayoutAttrs::integer(std::string_view key, int fallback) const {
    float f = number(key, static_cast<float>(fallback));
    return std::isfinite(f) ? static_cast<int>(f) : fallback;
}

bool LayoutAttrs::flag(std::string_view key, bool fallback) const {
    auto* v = find(key);
    if (!v) return fallback;
    bool out = fallback;
    if (!parseViewValue(*v, out)) error(fmt::format("{}=\"{}\" is not 0 or 1", key, *v));
    return out;
}

Color LayoutAttrs::color(std::string_view key, Color fallback) const {
    auto* v = find(key);
    if (!v) return fallback;
    auto c = Theme::parseColor(*v);
    if (!c) error(fmt::format("{}=\"{}\" is not a colour", key, *v));
    return c.value_or(fallback);
}

// There is no fallback to pass: the result is empty both for a missing attribute and for an
// unreadable one, and only the latter is logged.
std::optional<std::pair<Color, Color>> LayoutAttrs::gradient(std::string_view key) const {
    auto* v = find(key);
    if (!v) return std::nullopt;
    auto g = Theme::parseGradient(*v);
    if (!g) error(fmt::format("{}=\"{}\" is not a colour", key, *v));
    return g;
}

// One number serves for both axes, so "8" gives (8, 8). An empty list or more than two numbers is
// reported and gives the fallback.
Vec2 LayoutAttrs::vec2(std::string_view key, Vec2 fallback) const {
    auto* v = find(key);
    if (!v) return fallback;
    bool ok = false;
    auto n = numbers(*v, ok);
    if (!ok || n.empty() || n.size() > 2) {
        error(fmt::format("{}=\"{}\" wants one or two numbers", key, *v));
        return fallback;
    }
    return n.size() == 1 ? Vec2{n[0], n[0]} : Vec2{n[0], n[1]};
}

Edges LayoutAttrs::edges(std::string_view key, Edges fallback) const {
    auto* v = find(key);
    if (!v) return fallback;
    bool ok = false;
    auto n = numbers(*v, ok);
    if (ok && n.size() == 1) return Edges::all(n[0]);
    // Two numbers are swapped and repeated: "10,20" becomes {20, 10, 20, 10}. Four are taken in
    // the order written.
    if (ok && n.size() == 2) return {n[1], n[0], n[1], n[0]};
    if (ok && n.size() == 4) return {n[0], n[1], n[2], n[3]};
    error(fmt::format("{}=\"{}\" wants one, two or four numbers", key, *v));
    return fallback;
}

std::string LayoutAttrs::where() const {
    std::string name;
    if (auto* n = find("name")) name = fmt::format(" name=\"{}\"", *n);
    const LayoutDoc* doc = _s.doc;
    return fmt::format("{}:{}: <{}{}>", doc ? doc->name : "?", doc ? doc->lineOf(_s.node.offset_debug()) : 0, _s.tag,
                       name);
}

void LayoutAttrs::error(const std::string& message) const { Log::e("[Layout] {}: {}", where(), message); }

void Layouts::addTag(const std::string& tag, TagBuilder builder) { layoutRegistry().tags[tag] = std::move(builder); }
bool Layouts::hasTag(std::string_view tag) { return layoutRegistry().tags.count(tag) != 0; }

// A name that is already known has its property replaced in place, which keeps its position and
// thus the order in which settings are made.
void Layouts::addLookProperty(const std::string& name, LookProperty property) {
    for (auto& [k, v] : layoutRegistry().lookProperties)
        if (k == name) {
            v = std::move(property);
            return;
        }
    layoutRegistry().lookProperties.emplace_back(name, std::move(property));
}

// The weak cache need not be cleared with the rest, because parse hands out a tree from it only
// when the text is equal. Resetting the theme's stamp makes the next load read the theme from the
// new source.
void Layouts::setReader(Reader reader) {
    auto& r = layoutRegistry();
    r.reader = std::move(reader);
    // The layouts held came from the source before.
    r.stampOf = nullptr;
    r.held.clear();
    r.themeStamp.reset();
}

void Layouts::setLister(Lister lister) { layoutRegistry().lister = std::move(lister); }

std::vector<std::string> Layouts::names() {
    return layoutRegistry().lister ? layoutRegistry().lister() : std::vector<std::string>{};
}

void Layouts::setDirectory(const std::string& directory) {
    // "heroes/PopupX" is content/heroes/layouts/PopupX.xml; a flat folder of the same names serves too.
    auto places = [directory](const std::string& name) {
        namespace fs = std::filesystem;
        // The first slash separates the folder from the file. Both the reader and the stamps go
        // through this same list, so they agree on which file a name means.
        auto slash = name.find('/');
        std::vector<fs::path> tries;
        if (slash != std::string::npos)
            tries.push_back(fs::path(directory) / name.substr(0, slash) / "layouts" /
                            (name.substr(slash + 1) + ".xml"));
        tries.push_back(fs::path(directory) / (name + ".xml"));
        return tries;
    };
    // setReader clears `stampOf`, so it has to run before the assignment below.
    setReader([places](const std::string& name) -> std::optional<std::string> {
        for (auto& p : places(name)) {
            // Binary mode keeps the bytes as they are in the file, without translating line ends.
            // The first place that opens wins.
            std::ifstream in(p, std::ios::binary);
            if (!in) continue;
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        }
        return std::nullopt;
    });
    // A file's time and length tell whether it changed since it was read, so an edit shows at the next load while an
    // unchanged file is not read again.
    layoutRegistry().stampOf = [places](const std::string& name) -> std::optional<FileStamp> {
        int place = 0;
        for (auto& p : places(name)) {
            struct stat st{};
            if (::stat(p.c_str(), &st) != 0) {
                ++place;
                continue;
            }
            auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            // With the clock at 1000, a file written at 998 or later gets no stamp and one written
            // at 997 does. Without a stamp the file is read at each load and compared by text.
            if (!S_ISREG(st.st_mode) || st.st_mtim.tv_sec >= now - 2) return std::nullopt;
            return FileStamp{place, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
        }
        return std::nullopt;
    };
    // The names are listed again only once a folder they come from has changed (a layout added, removed or
    // renamed changes its folder's time): a battle asks at each stage whether its place is among them. A folder
    // changed just before it was listed may change again within the same tick of its clock, so such a listing is
    // not kept.
    struct Listing {
        std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>> folders;
        std::vector<std::string> names;
        bool settled = true;
    };
    // Shared by pointer, so that copies of the lister function use and refresh the same listing.
    auto listing = std::make_shared<std::optional<Listing>>();
    setLister([directory, listing] {
        namespace fs = std::filesystem;
        std::error_code ec;
        auto unchanged = [&](const auto& folder) {
            auto time = fs::last_write_time(folder.first, ec);
            // A folder that can no longer be read counts as changed, so its removal leads to a new
            // listing.
            return !ec && time == folder.second;
        };
        if (*listing && (*listing)->settled &&
            std::all_of((*listing)->folders.begin(), (*listing)->folders.end(), unchanged))
            return (*listing)->names;
        Listing fresh;
        auto recent = fs::file_time_type::clock::now() - std::chrono::seconds(2);
        auto note = [&](const fs::path& folder) {
            auto time = fs::last_write_time(folder, ec);
            if (ec) return;
            fresh.folders.emplace_back(folder, time);
            if (time > recent) fresh.settled = false;
        };
        note(directory);
        for (auto& feature : fs::directory_iterator(directory, ec)) {
            // The feature's own folder is noted even when it has no layouts folder, because adding
            // one later changes this folder's time.
            note(feature.path());
            auto folder = feature.path() / "layouts";
            if (!fs::is_directory(folder, ec)) continue;
            note(folder);
            for (auto& file : fs::directory_iterator(folder, ec))
                if (file.path().extension() == ".xml")
                    fresh.names.push_back(feature.path().filename().string() + "/" + file.path().stem().string());
        }
        // Directory iteration has no defined order, so sorting makes the result the same from one
        // listing to the next.
        std::sort(fresh.names.begin(), fresh.names.end());
        *listing = std::move(fresh);
        return (*listing)->names;
    });
}

std::optional<std::string> Layouts::read(const std::string& name) {
    if (!layoutRegistry().reader) return std::nullopt;
    return layoutRegistry().reader(name);
}

GameObject* Layouts::load(const std::string& name, GameObject* parent) {
    // The theme is read again too, so an edit of a colour or style shows at the next screen that opens.
    auto& r = layoutRegistry();
    std::optional<FileStamp> themeStamp = r.stampOf ? r.stampOf("theme/Theme") : std::nullopt;
    // An equal stamp skips the reading. A changed stamp, or none, means the theme is read, but it
    // is loaded only when its text differs from the last one.
    if (!themeStamp || themeStamp != r.themeStamp) {
        if (auto theme = read("theme/Theme"); theme && *theme != r.themeText) {
            r.themeText = *theme;
            Theme::load("theme/Theme", *theme);
        }
        r.themeStamp = themeStamp;
    }
    auto doc = fetch(name);
    return doc ? loadDoc(doc, parent) : nullptr;
}

// Goes through the same parse as files do, so the same text under the same name reuses its tree.
// It stores no stamp, so a later load of that name reads its source again.
GameObject* Layouts::loadText(const std::string& fileName, std::string_view xml, GameObject* parent) {
    auto doc = parse(fileName, std::string(xml));
    return doc ? loadDoc(doc, parent) : nullptr;
}

// Builds a new node from the template's XML instead of copying the live object, so changes made to
// the template at run time do not carry over. A null parent means the template's own parent. An
// object without a LayoutTemplate gives an empty node of the same name.
GameObject* Layouts::clone(GameObject& templateObject, GameObject* parent) {
    if (!parent) parent = templateObject.parent();
    auto* t = templateObject.getComponent<LayoutTemplate>();
    if (!t) {
        auto copy = GameObject::create(templateObject.name(), parent);
        copy->addComponent<RectTransform>();
        return copy.get();
    }
    Build b;
    b.includes.push_back(t->doc->name);
    auto holder = makeHolder(parent);
    GameObject* made = buildElement(b, t->doc, t->node, *holder, false, t->overlayDoc, t->overlay, true);
    if (made) {
        made->setActive(false);
        // Clears the flag even when the element says `free`, so a copy takes its place in the
        // parent's layout.
        if (auto* rt = made->getComponent<RectTransform>()) rt->setIgnoreLayout(false);
        // A copy of a node that stays in its place is named apart from it, so that its name finds the node alone.
        if (t->inPlace) made->setName(made->name() + "(Clone)");
    }
    // Passes true for the former state, so a copy is shown even if its element is marked inactive.
    return finishLoad(b, made, holder.get(), parent, true);
}

// For using the template node itself as a row beside its copies. It restores its place in the
// layout but does not show it.
void Layouts::placeAsRow(GameObject& templateObject) {
    if (auto* rt = templateObject.getComponent<RectTransform>()) rt->setIgnoreLayout(false);
}

// Binds a component that code added, with a Build that holds no attributes or keys. Attribute
// lookups therefore give null, keys are the nodes' names, and errors name the object's path
// instead of a line in a file.
void Layouts::bind(Component& component, GameObject& root) {
    auto* views = ViewBinding::of(&component);
    if (!views) return;
    Build b;
    markStops(b, root);
    Scope scope(b, root, nullptr, std::string(component.className()));
    for (auto* v : *views) v->bind(scope);
}

void Layouts::loadTheme() {
    // Forgetting the stamp makes the next load read the theme once more. That reading loads
    // nothing if the text is still the one kept here.
    layoutRegistry().themeStamp.reset();
    if (auto text = read("theme/Theme")) {
        layoutRegistry().themeText = *text;
        Theme::load("theme/Theme", *text);
    } else
        Log::e("[Layout] theme/Theme: no such layout; screens will use plain colours");
}

void Layouts::applyGroup(LayoutGroup& group, const LayoutAttrs& at) { groupAttrs(group, at); }

void Layouts::missingClass(const std::string& name, std::string_view className) {
    Log::e("[Layout] {}: the root element has no class {}", name, className);
}

}  // namespace engine
