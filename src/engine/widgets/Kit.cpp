/*
 * Builds the object trees behind the layout tags and gives some of the widgets their behaviour. A
 * builder reads its settings from the element's attributes, hangs new objects under the given
 * parent and returns two pointers: the widget's own object and the one its nested elements go
 * into, such as the "Body" of a popup. `installWidgets` registers the builders, the look steps and
 * the component types, so it has to run before a layout that uses them is built. Parts are found
 * again by name ("Text", "Cost", "Icon", "Glyph", "Amount"), so a name given in a builder must
 * match the one a component method looks for.
 */
#include "engine/widgets/Kit.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/audio/Audio.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/Looks.h"
#include "engine/layout/Theme.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/Tween.h"

namespace engine {
namespace {

// The base of the builders here. The RectTransform is added at once because callers dereference
// `getComponent<RectTransform>()` without a check. The returned pointer does not own the object:
// after the return it is the parent that keeps it.
GameObject* node(GameObject& parent, std::string_view name) {
    auto o = GameObject::create(std::string(name), &parent);
    o->addComponent<RectTransform>();
    return o.get();
}

/// The colours of the element's `bg`, top and bottom (a colour gives the same twice); none without a `bg`, with
/// "none", or with what is no colour (an error line).
std::optional<std::pair<Color, Color>> backgroundColours(const LayoutAttrs& a, std::string_view fallback) {
    std::string bg = a.text("bg", fallback);
    if (bg.empty() || bg == "none") return std::nullopt;
    auto g = Theme::parseGradient(bg);
    // A bad colour is reported here and the empty result is still returned, so callers simply go
    // without colours.
    if (!g) a.error("bg=\"" + bg + "\" is not a colour");
    return g;
}

/// A rounded panel behind the element: `bg` (a colour or gradient), `radius`, `shadow`.
Image* background(GameObject& go, const LayoutAttrs& a, std::string_view fallback = {}, float radius = 0) {
    std::string bg = a.text("bg", fallback);
    if (bg.empty() || bg == "none") return nullptr;
    // The Image is added before the colours are parsed. A `bg` that is no colour therefore still
    // gives a panel, with its radius, shadow and touches, in the Image's default colour.
    auto& img = go.addComponent<Image>();
    if (auto g = backgroundColours(a, fallback)) {
        // Equal ends mean a plain colour, which goes into `color`; two different ends go into
        // `gradient` and leave `color` as it was.
        if (g->first == g->second)
            img.color = g->first;
        else
            img.gradient = g;
    }
    img.radius = a.number("radius", radius);
    img.shadowOffset = a.number("shadow", 0);
    if (a.has("shadowColor")) img.shadowColor = a.color("shadowColor", img.shadowColor);
    // Must follow the colour above, which would otherwise overwrite it. The value replaces the
    // colour's own alpha and is not multiplied with it.
    if (a.has("alpha")) img.color.a = a.number("alpha", 1);
    // A panel takes touches unless the element says `hit` is off. The result of this function is
    // null when there is no `bg`, so code that looks for the Image later has to check.
    img.raycastTarget = a.flag("hit", true);
    return &img;
}

// A missing `textAlign` gives the caller's fallback without a word; an unknown one gives the same
// fallback with an error line.
TextAlign alignOf(const LayoutAttrs& a, TextAlign fallback) {
    std::string s = a.text("textAlign", "");
    if (s.empty()) return fallback;
    if (s == "left") return TextAlign::Left;
    if (s == "center") return TextAlign::Center;
    if (s == "right") return TextAlign::Right;
    a.error("textAlign is left, center or right");
    return fallback;
}

/// A label child with the text attributes of the element: text or plain, size, color, bold, textAlign, wrap,
/// shrink, outline.
Label& label(GameObject& parent, std::string_view name, const LayoutAttrs& a, const std::string& text, TextAlign align,
             float size) {
    auto* o = node(parent, name);
    auto& l = o->addComponent<Label>();
    TextStyle st;
    // `size` and the other text attributes are read from the whole element, so they reach each
    // label built from it: on a costbutton, size="30" sets both the text and the price. Callers
    // that need a fixed look change the style afterwards.
    st.size = a.number("size", size);
    st.bold = a.flag("bold", false);
    st.align = alignOf(a, align);
    st.wrap = a.flag("wrap", true);
    st.shrink = a.flag("shrink", false);
    st.outlineWidth = a.number("outline", 0);
    if (a.has("outlineColor")) st.outlineColor = a.color("outlineColor", st.outlineColor);
    if (auto g = a.gradient("textGradient")) {
        st.gradient = true;
        st.gradientTop = g->first;
        st.gradientBottom = g->second;
    }
    if (a.has("font")) st.font = a.text("font");
    l.setStyle(st);
    // `color` wins over `textColor`, and the theme's "text" colour is used when neither is given.
    l.color = a.color("color", a.color("textColor", Theme::color("text")));
    l.setText(text);
    // Touches pass through the words to the panel behind them. Otherwise the label of a button
    // would catch the tap meant for the button.
    l.raycastTarget = false;
    return l;
}

/// A label child whose text is the element's `plain` text as it stands, or follows the text key of its `text`.
Label& keyedLabel(GameObject& parent, std::string_view name, const LayoutAttrs& a, TextAlign align, float size) {
    // The label starts empty, then `plain` wins over `text` when both are given. With neither it
    // stays empty, ready for code to fill in.
    auto& l = label(parent, name, a, {}, align, size);
    if (auto* plain = a.find("plain"))
        l.setText(*plain);
    else if (auto* key = a.find("text"))
        l.setTextKey(*key);
    return l;
}

BuiltNode box(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, a.tag());
    background(*o, a, {}, Theme::size("radius", 16));
    return {o, o};
}

// Shared by the row, column and grid tags, which differ in `kind` alone.
BuiltNode group(const LayoutAttrs& a, GameObject& parent, LayoutKind kind) {
    auto* o = node(parent, a.tag());
    o->addComponent<LayoutGroup>().setKind(kind);
    background(*o, a, {}, Theme::size("radius", 16));
    return {o, o};
}

BuiltNode imageTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "image");
    auto& img = o->addComponent<Image>();
    if (a.has("sprite")) img.setSprite(a.text("sprite"));
    // Here the colour attribute is `color`, and it may be a gradient; it is split into `color` or
    // `gradient` as for a panel.
    if (auto g = a.gradient("color")) {
        if (g->first == g->second)
            img.color = g->first;
        else
            img.gradient = g;
    }
    // Comes after the colour, which carries an alpha of its own and would undo this one.
    if (a.has("alpha")) img.color.a = a.number("alpha", 1);
    std::string type = a.text("type", "simple");
    // An unknown type is drawn as Simple and also reported below. An unknown `fillMethod`, by
    // contrast, becomes Horizontal with no error line.
    img.type = type == "sliced" ? ImageType::Sliced : type == "filled" ? ImageType::Filled : ImageType::Simple;
    if (type != "simple" && type != "sliced" && type != "filled") a.error("type is simple, sliced or filled");
    std::string fill = a.text("fillMethod", "horizontal");
    img.fillMethod = fill == "vertical" ? FillMethod::Vertical
                     : fill == "radial" ? FillMethod::Radial
                                        : FillMethod::Horizontal;
    img.setFillAmount(a.number("fill", 1));
    img.fillReversed = a.flag("reversed", false);
    img.preserveAspect = a.flag("aspect", false);
    img.radius = a.number("radius", 0);
    img.grey = a.flag("grey", false);
    img.shine = a.flag("shine", false);
    img.shadowOffset = a.number("shadow", 0);
    // Needs the sprite set above, since the native size is the sprite's.
    if (a.flag("native", false)) img.setNativeSize();
    return {o, o};
}

BuiltNode labelTag(const LayoutAttrs& a, GameObject& parent) {
    // The label's object is the element itself, with no wrapper around it, so size and place
    // attributes act on the text directly.
    auto& l = keyedLabel(parent, "label", a, TextAlign::Left, 22);
    // A label's `bg` is a panel of the label's own behind its text, padded by `padding`: the text alone is laid out.
    if (auto g = backgroundColours(a, {}))
        l.setBacking(
            LabelBacking{g->first, g->second, a.number("radius", Theme::size("radius", 16)), a.edges("padding", {})});
    return {&l.gameObject(), &l.gameObject()};
}

/// The face of a button: its panel, its press answer, and a row for a label and icons.
GameObject* buttonFace(const LayoutAttrs& a, GameObject& parent, bool costed) {
    auto* o = node(parent, "button");
    background(*o, a, "secondary", Theme::size("radius", 16));
    auto& g = o->addComponent<LayoutGroup>();
    // With a price the face is a column, the text above the price with no gap; without one it is a
    // row with 8 between a label and its icons.
    g.setKind(costed ? LayoutKind::Column : LayoutKind::Row);
    g.setJustify(LayoutAlign::Center);
    g.setAlign(LayoutAlign::Center);
    g.setPadding({16, 8, 16, 8});
    g.setSpacing(costed ? 0 : 8);
    // Neither side goes below the theme's touch size, however short the text is.
    o->getComponent<RectTransform>()->setMinSize({Theme::size("touch", 64), Theme::size("touch", 64)});
    return o;
}

/// The bold title of a panel's or popup's title bar, its text keyed by `title`, taking the bar's free width.
void titleLabel(GameObject& header, const LayoutAttrs& a, float size) {
    // `label` takes `size` and `bold` from the element, which here is the whole page or popup.
    // Both are set again below, so a title keeps the size the caller asks for.
    auto& title = label(header, "Title", a, {}, TextAlign::Left, size);
    title.setTextKey(a.text("title"));
    TextStyle st = title.style();
    st.bold = true;
    st.size = size;
    title.setStyle(st);
    // The growing title pushes a close button to the far end of the bar. A popup with a close
    // button but no `title` still gets this label, and it then serves as the spacer.
    title.gameObject().getComponent<RectTransform>()->setGrow(1);
}

BuiltNode buttonTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = buttonFace(a, parent, false);
    auto& b = o->addComponent<Button>();
    b.interactable = a.flag("interactable", true);
    // A button with neither attribute gets no "Text" child, so one that holds just an icon has no
    // empty label taking part in its row.
    if (a.has("text") || a.has("plain")) keyedLabel(*o, "Text", a, TextAlign::Center, 26).style();
    // Null when no label was made above. The style is then adjusted: bold unless told otherwise,
    // on one line, and shrinking instead of wrapping, whatever `wrap` and `shrink` say.
    if (auto* l = o->find("Text") ? o->find("Text")->getComponent<Label>() : nullptr) {
        TextStyle st = l->style();
        st.bold = a.flag("bold", true);
        st.wrap = false;
        st.shrink = true;
        l->setStyle(st);
    }
    if (!a.flag("usable", true)) b.setUsableLook(false);
    return {o, o};
}

BuiltNode costButtonTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = buttonFace(a, parent, true);
    auto& b = o->addComponent<CostButton>();
    b.interactable = a.flag("interactable", true);
    // Made even without `text` or `plain`, unlike on a plain button, because `CostButton::setText`
    // looks for this child and does nothing without it.
    auto& t = keyedLabel(*o, "Text", a, TextAlign::Center, 26);
    TextStyle st = t.style();
    st.bold = true;
    st.wrap = false;
    st.shrink = true;
    t.setStyle(st);
    // The price is shown as it stands, not looked up as a text key.
    auto& c = label(*o, "Cost", a, a.text("cost"), TextAlign::Center, 18);
    // Remembers the starting colour so that `paintCost` can return to it after the price has been
    // shown as lacking.
    b.costColor = c.color;
    TextStyle cs = c.style();
    cs.wrap = false;
    c.setStyle(cs);
    return {o, o};
}

BuiltNode toggleTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "toggle");
    background(*o, a, "well", Theme::size("radius", 16));
    auto& g = o->addComponent<LayoutGroup>();
    g.setKind(LayoutKind::Row);
    g.setJustify(LayoutAlign::Center);
    g.setPadding({12, 6, 12, 6});
    o->getComponent<RectTransform>()->setMinSize({Theme::size("touch", 64), 48});
    // Both looks of a toggle have a part named "On" that starts hidden. In the check box it lies
    // inside "Box"; in the pill look it is a direct child of the toggle.
    if (a.flag("check", false)) {
        // A check box before the label: a well that shows a tick while on.
        g.setSpacing(Theme::size("gap", 8));
        auto* box = node(*o, "Box");
        box->getComponent<RectTransform>()->setFixedSize(32, 32);
        auto& well = box->addComponent<Image>();
        well.color = Theme::color("well");
        well.radius = 8;
        well.raycastTarget = false;
        auto* tick = node(*box, "On");
        // The box has no layout group, so the tick is stretched over it by its anchors and centred
        // by its text alignment.
        tick->getComponent<RectTransform>()->stretch();
        auto& mark = tick->addComponent<Label>();
        TextStyle st;
        st.size = 24;
        st.bold = true;
        st.align = TextAlign::Center;
        st.wrap = false;
        mark.setStyle(st);
        mark.color = Theme::color("gain");
        mark.setText("✔");
        mark.raycastTarget = false;
        tick->setActive(false);
    } else {
        // The look of "on": a pill over the panel, behind the label.
        auto* on = node(*o, "On");
        auto& rt = *on->getComponent<RectTransform>();
        // Without this the row would give the pill a place of its own beside the label instead of
        // letting it cover the whole toggle.
        rt.setIgnoreLayout(true);
        rt.stretch();
        auto& pill = on->addComponent<Image>();
        pill.radius = a.number("radius", 12);
        // A plain colour parses as a gradient with equal ends, so both forms of `onColor` are
        // handled here. Text that does not parse leaves the pill in its default colour.
        if (auto gr = Theme::parseGradient(a.text("onColor", "secondary"))) pill.gradient = gr;
        pill.raycastTarget = false;
        on->setActive(false);
    }
    if (a.has("text") || a.has("plain")) keyedLabel(*o, "Text", a, TextAlign::Center, 22);
    auto& t = o->addComponent<Toggle>();
    // The Toggle is added after its parts, so the starting state is applied to a finished tree.
    t.setOnSilently(a.flag("on", false));
    t.interactable = a.flag("interactable", true);
    return {o, o};
}

BuiltNode tabsTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "tabs");
    background(*o, a, "well", Theme::size("radius", 16));
    auto& g = o->addComponent<LayoutGroup>();
    g.setKind(LayoutKind::Row);
    g.setPadding(Edges::all(4));
    g.setSpacing(4);
    g.setAlign(LayoutAlign::Stretch);
    o->addComponent<ToggleGroup>();
    // The strip is 56 high unless told otherwise. Less the padding of 4 above and below, that
    // leaves 48 for the tabs, which the Stretch alignment makes them fill.
    o->getComponent<RectTransform>()->setFixedSize(RectTransform::kAuto, a.number("height", 56));
    return {o, o};
}

// A tab is a toggle with changes made after it is built, so it takes the toggle's attributes too,
// such as `on`, `onColor` and `text`.
BuiltNode tabTag(const LayoutAttrs& a, GameObject& parent) {
    BuiltNode b = toggleTag(a, parent);
    b.object->setName("tab");
    // Clears the tab's own panel colour so that the strip behind shows through, while the Image
    // stays to take the touches. With bg="none" there is no Image, hence the check.
    if (auto* img = b.object->getComponent<Image>()) img->color = Color(0, 0, 0, 0);
    // Tabs with the same `grow` share the free width of the strip evenly.
    b.object->getComponent<RectTransform>()->setGrow(a.number("grow", 1));
    // Replaces the toggle's least size, whose width is the theme's touch size. The lower limit of
    // 48 lets more tabs fit side by side.
    b.object->getComponent<RectTransform>()->setMinSize({48, 40});
    return b;
}

BuiltNode sliderTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "slider");
    o->getComponent<RectTransform>()->setFixedSize(RectTransform::kAuto, 48);
    // A transparent face takes the touches over the whole height.
    auto& face = o->addComponent<Image>();
    face.color = Color(0, 0, 0, 0);
    auto* track = node(*o, "Track");
    auto& tr = *track->getComponent<RectTransform>();
    // Anchored to the full width at half the height, then spread 7 up and 7 down: a bar 14 thick.
    // Its radius of 7 is half of that, which makes the ends round.
    tr.setAnchors({0, .5f}, {1, .5f});
    tr.setOffsets({0, -7}, {0, 7});
    auto& ti = track->addComponent<Image>();
    ti.color = Theme::color("well");
    ti.radius = 7;
    ti.raycastTarget = false;
    // The fill lies inside the track, but the knob is a child of the slider itself: it is 36 high
    // and stands out over the 14 of the track.
    auto* fill = node(*track, "Fill");
    auto& fi = fill->addComponent<Image>();
    fi.gradient = Theme::parseGradient(a.text("fillColor", "primary"));
    fi.radius = 7;
    fi.raycastTarget = false;
    auto* knob = node(*o, "Knob");
    knob->getComponent<RectTransform>()->setSizeDelta({36, 36});
    auto& ki = knob->addComponent<Image>();
    ki.color = Theme::color("text");
    // Half the knob's side of 36, so the square is drawn as a circle.
    ki.radius = 18;
    ki.shadowOffset = 2;
    // Track, fill and knob let touches through, so the clear face of the slider receives them
    // wherever the finger lands.
    ki.raycastTarget = false;
    auto& s = o->addComponent<Slider>();
    s.setRange(a.number("min", 0), a.number("max", 1));
    s.setWholeNumbers(a.flag("whole", false));
    // Without `value` the slider starts at its lower end: min="10" max="50" starts at 10.
    s.setValueSilently(a.number("value", a.number("min", 0)));
    return {o, o};
}

BuiltNode gaugeTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "gauge");
    o->getComponent<RectTransform>()->setFixedSize(RectTransform::kAuto, a.number("height", 14));
    auto& bg = o->addComponent<Image>();
    // Here `bg` is read as a single colour, not as a gradient like the panels of other widgets.
    bg.color = a.color("bg", Theme::color("well"));
    bg.radius = a.number("radius", 7);
    bg.raycastTarget = false;
    auto* fill = node(*o, "Fill");
    auto& fi = fill->addComponent<Image>();
    if (auto g = Theme::parseGradient(a.text("fillColor", "lack"))) {
        if (g->first == g->second)
            fi.color = g->first;
        else
            fi.gradient = g;
    }
    fi.radius = a.number("radius", 7);
    // Neither the bar, its fill nor its text takes touches, so a gauge laid over a button does not
    // block it.
    fi.raycastTarget = false;
    if (a.has("text") || a.has("plain")) {
        auto& l = keyedLabel(*o, "Text", a, TextAlign::Center, 18);
        // The gauge has no layout group, so the text is laid over the whole bar by its anchors.
        l.gameObject().getComponent<RectTransform>()->stretch();
    }
    auto& g = o->addComponent<Gauge>();
    g.setRange(a.number("min", 0), a.number("max", 1));
    g.setValue(a.number("value", 0));
    return {o, o};
}

// Builds the parts InputField looks for, "Text", "Placeholder" and "Caret", inside a child named
// "Field".
BuiltNode inputTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "input");
    background(*o, a, "well", 12);
    o->getComponent<RectTransform>()->setMinSize({120, Theme::size("touch", 64)});
    auto& g = o->addComponent<LayoutGroup>();
    g.setKind(LayoutKind::Row);
    g.setPadding({16, 8, 16, 8});
    // The field takes the whole height inside the padding: its texts are placed over it, not laid out in it.
    g.setAlign(LayoutAlign::Stretch);
    auto* stack = node(*o, "Field");
    stack->getComponent<RectTransform>()->setGrow(1);
    // The typed text starts empty. The element's `text` or `plain` goes to the placeholder below,
    // not into the field's value.
    auto& text = label(*stack, "Text", a, "", TextAlign::Left, 22);
    text.gameObject().getComponent<RectTransform>()->stretch();
    auto& ph = keyedLabel(*stack, "Placeholder", a, TextAlign::Left, 22);
    // Set after the label is built, so a `color` on the element changes the typed text and the
    // caret but not the placeholder.
    ph.color = Theme::color("quiet");
    ph.gameObject().getComponent<RectTransform>()->stretch();
    // The caret: a thin bar after the typed text while the field is being edited.
    auto* caret = node(*stack, "Caret");
    auto* crt = caret->getComponent<RectTransform>();
    // The caret spans the middle 70% of the field's height. In an input 64 high the padding leaves
    // 48, so the bar is about 34 tall.
    crt->setAnchors({0, 0.15f}, {0, 0.85f});
    // With the pivot on its left edge the bar extends to the right of the place it is put, so it
    // does not cover the last letter.
    crt->setPivot({0, 0.5f});
    crt->setSizeDelta({2, 0});
    auto& bar = caret->addComponent<Image>();
    bar.color = text.color;
    bar.raycastTarget = false;
    // Hidden from the start, since it belongs on screen only while the field is being edited.
    caret->setActive(false);
    auto& f = o->addComponent<InputField>();
    f.characterLimit = a.integer("limit", 0);
    return {o, o};
}

/// Whether `o` lies in the body of a popup (Panel / Inner / Body).
bool inPopup(const GameObject& o) {
    // Climbs from `o` itself to the root and wants the three names in a row at some step. A page
    // also has a "Body", but its parent is the page and not "Inner", so it does not count.
    // Renaming those parts in `popupTag` would break this test.
    for (const GameObject* p = &o; p; p = p->parent()) {
        auto* inner = p->parent();
        auto* panel = inner ? inner->parent() : nullptr;
        if (p->name() == "Body" && inner && inner->name() == "Inner" && panel && panel->name() == "Panel") return true;
    }
    return false;
}

GameObject* viewport(const LayoutAttrs& a, GameObject& parent, std::string_view name) {
    auto* o = node(parent, name);
    auto& face = o->addComponent<Image>();  // takes drags over empty parts of the view
    face.color = Color(0, 0, 0, 0);
    // A gradient is accepted, but just its top colour is used.
    if (auto g = Theme::parseGradient(a.text("bg", ""))) face.color = g->first;
    face.radius = a.number("radius", 0);
    // Cuts off the content at the edges of the view.
    o->addComponent<RectMask>();
    return o;
}

BuiltNode scrollTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = viewport(a, parent, "scroll");
    auto* content = node(*o, "Content");
    std::string layout = a.text("layout", "column");
    auto& g = content->addComponent<LayoutGroup>();
    // A `layout` that is neither row nor grid gives a column.
    g.setKind(layout == "row" ? LayoutKind::Row : layout == "grid" ? LayoutKind::Grid : LayoutKind::Column);
    // The group sits on "Content" and not on the element's own object, so the element's group
    // attributes are applied to it here.
    Layouts::applyGroup(g, a);
    auto& s = o->addComponent<ScrollView>();
    // The direction follows the layout when it is not given: a row scrolls sideways, a column or a
    // grid up and down.
    std::string dir = a.text("direction", layout == "row" ? "horizontal" : "vertical");
    s.horizontal = dir == "horizontal" || dir == "both";
    s.vertical = dir == "vertical" || dir == "both";
    // `fitContent`: the height the layout gives is the most; the view is as tall as its content up to it. A popup's
    // view running down fits unless told not to, as a popup's list fits its rows: the popup is as tall as what it
    // shows, measured as it is laid out, so from its first showing.
    if (s.vertical && !s.horizontal && a.has("height") && a.flag("fitContent", inPopup(parent)))
        o->getComponent<RectTransform>()->setFit(false, true);
    // Nested elements go into "Content", so they are laid out there and move with it while the
    // view stays in place.
    return {o, content};
}

BuiltNode listTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = viewport(a, parent, "list");
    // This "Content" gets no layout group: columns, spacing and padding are handed to the
    // RecyclingList instead.
    node(*o, "Content");
    auto& l = o->addComponent<RecyclingList>();
    l.direction = a.text("direction", "vertical") == "horizontal" ? ListDirection::Horizontal : ListDirection::Vertical;
    l.columns = a.integer("columns", 1);
    l.spacing = a.number("spacing", 0);
    l.padding = a.edges("padding", {});
    // `fitRows`: the length the layout gives is the most; the list is as long as its rows up to it. A popup's
    // list running down fits its rows unless told not to: the popup is as tall as what it shows.
    bool vertical = l.direction == ListDirection::Vertical;
    l.fitRows = a.flag("fitRows", vertical && inPopup(parent));
    // The limit is read along the list's direction, `height` for a vertical list and `width` for a
    // horizontal one.
    if (l.fitRows) l.mostLength = a.number(vertical ? "height" : "width", 0);
    return {o, o};
}

BuiltNode pagerTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = viewport(a, parent, "pager");
    auto* content = node(*o, "Content");
    // The dots are a sibling of "Content", not a child, so they do not move with the pages.
    auto* dots = node(*o, "Dots");
    auto& drt = *dots->getComponent<RectTransform>();
    // Anchor and pivot both sit at the middle of the bottom edge, so the row of dots stays
    // centred, 12 above the edge, as the number of dots changes.
    drt.setAnchors({0.5f, 0}, {0.5f, 0});
    drt.setPivot({0.5f, 0});
    drt.setAnchoredPosition({0, 12});
    // The row is as large as the dots in it, since its anchors give it no size.
    drt.setFit(true, true);
    auto& dg = dots->addComponent<LayoutGroup>();
    dg.setKind(LayoutKind::Row);
    dg.setSpacing(8);
    o->addComponent<Pager>();
    return {o, content};
}

/// A full screen: its background, a header with the title (and a close button with `close="1"`), and a body.
BuiltNode pageTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "page");
    background(*o, a, "surface");
    auto& g = o->addComponent<LayoutGroup>();
    g.setKind(LayoutKind::Column);
    Rect safe = Screen::safeArea();
    // The order is left, top, right, bottom, with y running upwards. On a design height of 1600
    // with a safe area from y 30 to 1540, the top gets 60 and the bottom 30. The background covers
    // the whole screen; the padding moves just the content. It is worked out once, when the page
    // is built.
    g.setPadding({safe.x, Screen::designHeight - safe.yMax(), Screen::designWidth - safe.xMax(), safe.y});
    // A page has a close button only on request, while a popup has one unless told not to.
    if (a.has("title") || a.flag("close", false)) {
        auto* header = node(*o, "Header");
        auto& hg = header->addComponent<LayoutGroup>();
        hg.setKind(LayoutKind::Row);
        hg.setPadding({24, 16, 16, 8});
        hg.setSpacing(12);
        if (a.has("title")) {
            titleLabel(*header, a, 36);
        }
        if (a.flag("close", false)) {
            auto* close = buttonFace(a, *header, false);
            close->setName("_closeBtn");
            close->addComponent<Button>();
            // `buttonFace` was given the page's attributes, so the button's panel took the page's
            // `bg`; the card colours are set over it. A page with bg="none" leaves the button
            // without an Image, hence the check.
            if (auto* img = close->getComponent<Image>()) img->gradient = Theme::parseGradient("card");
            label(*close, "Text", a, "✕", TextAlign::Center, 26);
        }
    }
    auto* body = node(*o, "Body");
    auto& bg = body->addComponent<LayoutGroup>();
    bg.setKind(LayoutKind::Column);
    bg.setPadding(a.edges("padding", {16, 8, 16, 16}));
    bg.setSpacing(a.number("spacing", 12));
    // The body takes the height the header leaves.
    body->getComponent<RectTransform>()->setGrow(1);
    return {o, body};
}

/// A popup: a centred panel with a title bar and a close button (`_closeBtn`, or the name `closeName` gives), holding
/// its children in a column.
/// The dim behind it belongs to the popup layer.
BuiltNode popupTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "popup");
    auto* panel = node(*o, "Panel");
    auto& prt = *panel->getComponent<RectTransform>();
    // Centred, with a fixed width and a height that follows the content, so the panel grows evenly
    // up and down as children are added.
    prt.setAnchors({.5f, .5f}, {.5f, .5f});
    prt.setFixedSize(a.number("panelWidth", 640), RectTransform::kAuto);
    prt.setFit(false, true);
    auto& frame = panel->addComponent<Image>();
    frame.color = Theme::color("raised");
    frame.radius = Theme::size("radius", 16);
    frame.shadowOffset = 6;
    auto& pg = panel->addComponent<LayoutGroup>();
    pg.setKind(LayoutKind::Column);
    pg.setPadding(Edges::all(3));  // the raised colour shows as the panel's edge
    // PopupEase fades the panel through this group and looks for it when its routine starts, so
    // the group is added first. Both sit on "Panel", so the scaling and fading act on the panel
    // and what it holds, not on the popup's outer object.
    panel->addComponent<CanvasGroup>();
    panel->addComponent<PopupEase>();

    auto* inner = node(*panel, "Inner");
    auto& ii = inner->addComponent<Image>();
    ii.color = Theme::color("surface");
    // The inner corner is smaller by the 3 of padding: with a radius of 16 it is 13, which keeps
    // the visible edge equally wide around the corners.
    ii.radius = Theme::size("radius", 16) - 3;
    auto& ig = inner->addComponent<LayoutGroup>();
    ig.setKind(LayoutKind::Column);

    // A popup that draws its own heading row (no title, no close button) has no title bar: an empty one would show
    // as a band above that row.
    const bool hasTitle = a.has("title");
    const bool hasClose = a.flag("close", true);
    if (hasTitle || hasClose) {
        auto* header = node(*inner, "Header");
        auto& hg = header->addComponent<LayoutGroup>();
        hg.setKind(LayoutKind::Row);
        hg.setPadding({20, 8, 8, 8});
        // Made even without a `title`, because the close button needs its growing width to stay at
        // the far end.
        titleLabel(*header, a, 30);
        if (hasClose) {
            // A screen whose way out has a name of its own ("_exitBtn") gives it in `closeName`.
            auto* close = node(*header, a.text("closeName", "_closeBtn"));
            // The whole 64 by 64 square can be tapped. The clear Image takes the touch, as the
            // cross itself lets touches through.
            close->getComponent<RectTransform>()->setFixedSize(64, 64);
            auto& hit = close->addComponent<Image>();
            hit.color = Color(0, 0, 0, 0);
            auto& b = close->addComponent<Button>();
            (void)b;
            auto& x = label(*close, "Text", a, "✕", TextAlign::Center, 30);
            // The close button has no layout group here, so the cross is spread over it and
            // centred by its alignment.
            x.gameObject().getComponent<RectTransform>()->stretch();
        }
    }

    auto* body = node(*inner, "Body");
    auto& bg = body->addComponent<LayoutGroup>();
    bg.setKind(LayoutKind::Column);
    // Under no bar the body keeps the panel's side margin at its top too.
    bg.setPadding(a.edges("padding", {16, hasTitle || hasClose ? 8.f : 16.f, 16, 16}));
    bg.setSpacing(a.number("spacing", 12));
    return {o, body};
}

BuiltNode listRowTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "listrow");
    background(*o, a, "card", Theme::size("radius", 16));
    auto& g = o->addComponent<LayoutGroup>();
    g.setKind(LayoutKind::Row);
    g.setPadding(a.edges("padding", Edges::all(12)));
    g.setSpacing(a.number("spacing", 12));
    // A row that names its height is as tall as it says; the least height only keeps rows that size themselves
    // from their content at a comfortable touch size.
    float least = a.has("height") ? std::min(96.f, a.number("height", 96)) : 96.f;
    // With height="60" the least is 60, with height="120" it is 96, and without a height it is 96
    // as well. `minHeight` overrides all three.
    o->getComponent<RectTransform>()->setMinSize({0, a.number("minHeight", least)});
    return {o, o};
}

BuiltNode rewardSlotTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "rewardslot");
    // Named `slotSize` because `size` on the element is already the font size that `label` reads.
    float size = a.number("slotSize", 96);
    o->getComponent<RectTransform>()->setFixedSize(size, size);
    auto& frame = o->addComponent<Image>();
    frame.radius = 14;
    auto* inner = node(*o, "Inner");
    // The inset of 3 leaves a rim of the outer Image in sight, and `setGrade` colours that rim.
    // The radius of 11 is the frame's 14 less this inset.
    inner->getComponent<RectTransform>()->stretch(Edges::all(3));
    auto& ii = inner->addComponent<Image>();
    ii.radius = 11;
    ii.gradient = std::pair{Theme::color("raised"), Theme::color("card")};
    ii.raycastTarget = false;
    auto* icon = node(*o, "Icon");
    icon->getComponent<RectTransform>()->stretch(Edges::all(14));
    auto& ic = icon->addComponent<Image>();
    ic.preserveAspect = true;
    ic.raycastTarget = false;
    // Hidden until `setIcon` finds a sprite; until then the slot can show a glyph instead.
    icon->setActive(false);
    // The glyph scales with the slot: 45% of 96 is a font size of about 43.
    auto& glyph = label(*o, "Glyph", a, "", TextAlign::Center, size * 0.45f);
    glyph.gameObject().getComponent<RectTransform>()->stretch(Edges::all(8));
    auto& amount = label(*o, "Amount", a, a.text("amount"), TextAlign::Right, 20);
    TextStyle st = amount.style();
    st.bold = true;
    st.outlineWidth = 2;
    st.wrap = false;
    st.shrink = true;
    amount.setStyle(st);
    // The insets are fixed, left 6, top 56, right 8, bottom 4: a slot of 96 keeps a strip 36 high
    // at its foot for the amount, one of 120 a strip of 60.
    amount.gameObject().getComponent<RectTransform>()->stretch({6, 56, 8, 4});
    // Added once the parts exist, since `setIcon` finds them by name and would silently do nothing
    // without them.
    auto& slot = o->addComponent<RewardSlot>();
    slot.setGrade(a.integer("grade", 1));
    if (a.has("icon")) slot.setIcon(a.text("icon"));
    return {o, o};
}

BuiltNode emptyTag(const LayoutAttrs& a, GameObject& parent) {
    auto* o = node(parent, "Empty");
    auto& rt = *o->getComponent<RectTransform>();
    // By default the message floats over its parent without taking room among the siblings. With
    // `free` off it is laid out like the others.
    rt.setIgnoreLayout(a.flag("free", true));
    rt.setFit(false, true);
    rt.setAnchors({0, .5f}, {1, .5f});
    // Full width less 24 at each side, anchored at half the parent's height; the fit above makes
    // it as tall as its icon and text.
    rt.setOffsets({24, 0}, {-24, 0});
    auto& g = o->addComponent<LayoutGroup>();
    g.setKind(LayoutKind::Column);
    g.setSpacing(8);
    g.setAlign(LayoutAlign::Center);
    label(*o, "Icon", a, a.text("icon", "📭"), TextAlign::Center, 48);
    auto& t = keyedLabel(*o, "Text", a, TextAlign::Center, 22);
    t.color = Theme::color("quiet");
    return {o, o};
}

// The value is parsed once, here, so a mistake is reported when the step is made and not each time
// it runs. On a bad value the result is an empty function, which the caller must not call.
// `scaleStep` works the same way.
std::function<void()> tintStep(GameObject& target, const std::string& value, const LayoutAttrs& at) {
    auto c = Theme::parseColor(value);
    if (!c) {
        at.error("tint " + value + " is not a colour");
        return nullptr;
    }
    // The step may run long after it was made, so it keeps a handle and looks the object up each
    // time. If the object is gone the step does nothing; the other steps do the same.
    Handle<GameObject> h = target.handle();
    Color color = *c;
    return [h, color] {
        if (auto* o = h.tryGet())
            for (auto* g : o->getComponents<Graphic>()) g->color = color;
    };
}

// The value is taken as a text key, like an element's `text`, and is not checked here.
std::function<void()> textStep(GameObject& target, const std::string& value, const LayoutAttrs&) {
    Handle<GameObject> h = target.handle();
    return [h, value] {
        if (auto* o = h.tryGet())
            if (auto* l = o->getComponent<Label>()) l->setTextKey(value);
    };
}

std::function<void()> spriteStep(GameObject& target, const std::string& value, const LayoutAttrs&) {
    Handle<GameObject> h = target.handle();
    return [h, value] {
        // The word "none" passes an empty name, which takes the sprite away.
        if (auto* o = h.tryGet())
            if (auto* i = o->getComponent<Image>()) i->setSprite(value == "none" ? std::string_view{} : value);
    };
}

std::function<void()> scaleStep(GameObject& target, const std::string& value, const LayoutAttrs& at) {
    auto s = Theme::parseNumber(value);
    if (!s) {
        at.error("scale " + value + " is not a number");
        return nullptr;
    }
    Handle<GameObject> h = target.handle();
    float k = *s;
    return [h, k] {
        // Scales width and height alike and leaves depth at 1.
        if (auto* o = h.tryGet()) o->setLocalScale({k, k, 1});
    };
}

std::function<void()> greyStep(GameObject& target, const std::string& value, const LayoutAttrs& at) {
    Handle<GameObject> h = target.handle();
    // Only "1" and "true" switch the grey on; other values switch it off without an error line.
    bool on = value == "1" || value == "true";
    return [h, on] {
        if (auto* o = h.tryGet())
            for (auto* i : o->getComponents<Image>()) i->grey = on;
    };
}
}  // namespace

void PopupEase::onEnable() {
    // Set before the routine starts, so the popup counts as playing from the moment it is enabled
    // until the last line of `play`. As this runs on each enabling, a popup shown again eases in
    // again.
    _playing = true;
    startRoutine(play());
}

Routine PopupEase::play() {
    auto* group = gameObject().getComponent<CanvasGroup>();
    // Without a CanvasGroup the handle stays empty and the panel is scaled but not faded. Handles
    // are used because the lambda runs over many frames, in which the objects may be destroyed.
    Handle<CanvasGroup> g = group ? group->handle<CanvasGroup>() : Handle<CanvasGroup>();
    Handle<GameObject> self = gameObject().handle();
    co_await tweenValue(
        0, 1, seconds, easing::outBack,
        [g, self](float t) {
            if (auto* o = self.tryGet()) {
                // The scale goes from 0.85 to 1. The easing overshoots, so `t` passes 1 for a
                // moment: 1.1 gives 1.015, and the panel swells slightly before it settles.
                float s = 0.85f + 0.15f * t;
                o->setLocalScale({s, s, 1});
            }
            // The fade runs ahead of the scale: alpha is full once `t` reaches 0.625. The clamp is
            // needed because `t` goes past 1.
            if (auto* grp = g.tryGet()) grp->alpha = clamp01(t * 1.6f);
        },
        true);
    _playing = false;
}

// Shows the text as it stands, not as a key. Without a "Text" child nothing happens.
void CostButton::setText(std::string_view text) {
    if (GameObject* t = gameObject().find("Text"))
        if (auto* l = t->getComponent<Label>()) l->setText(text);
}

// Changes the words of the price alone; its colour is kept by `setLack` and `paintCost`.
void CostButton::setCost(std::string_view cost) {
    if (GameObject* t = gameObject().find("Cost"))
        if (auto* l = t->getComponent<Label>()) l->setText(cost);
}

// The flag is stored and not just painted, so a later repaint for another reason still knows that
// the price is lacking.
void CostButton::setLack(bool lacking) {
    _lacking = lacking;
    paintCost();
}

// Lacking is tested first, then the usable look, so the saved `costColor` appears only when
// neither stands against it. The order of the two tests is what keeps the red on a greyed button.
void CostButton::paintCost() {
    // A price the player cannot pay stays red on a greyed button: the grey says the good is not on sale, the red
    // that the balance is short as well.
    if (GameObject* t = gameObject().find("Cost"))
        if (auto* l = t->getComponent<Label>())
            l->color = _lacking ? Theme::color("lack") : usableLook() ? costColor : Theme::color("quiet");
}

// The argument is first tried as a sprite name. If there is such a sprite, "Icon" shows it and
// "Glyph" is emptied; if not, "Icon" is hidden and the argument itself is shown as text, which is
// how an emoji can serve as an icon.
void RewardSlot::setIcon(std::string_view icon) {
    SpriteRef sprite = Sprites::tryFind(icon);
    GameObject* img = gameObject().find("Icon");
    GameObject* glyph = gameObject().find("Glyph");
    if (img) {
        img->setActive(sprite != nullptr);
        // Runs for a missing sprite as well, so an earlier picture does not linger in the hidden
        // part.
        if (auto* i = img->getComponent<Image>()) i->setSprite(sprite);
    }
    if (glyph)
        if (auto* l = glyph->getComponent<Label>()) l->setText(sprite ? std::string_view{} : icon);
}

void RewardSlot::setAmount(std::string_view amount) {
    if (GameObject* t = gameObject().find("Amount"))
        if (auto* l = t->getComponent<Label>()) l->setText(amount);
}

void RewardSlot::setGrade(int grade) {
    // A grade outside 1 to 5 becomes 1, not the nearest end: 7 gives 1 and not 5. The theme colour
    // looked up is therefore one of "grade1" to "grade5".
    if (grade < 1 || grade > 5) grade = 1;
    // The frame is the Image on the slot's own object; "Inner" covers all but its rim.
    if (auto* frame = gameObject().getComponent<Image>()) frame->color = Theme::color(fmt::format("grade{}", grade));
}

void installWidgets() {
    // Runs the pending layout before the renderer collects what to draw, so changes made during
    // the frame are drawn in their final places. This assigns the hook, so whatever was set there
    // before is replaced.
    Renderer::beforeCollect = [] { Layout::flush(); };
    Layouts::addTag("box", box);
    // The three group tags share one builder, and the lambdas fix its kind.
    Layouts::addTag("row", [](const LayoutAttrs& a, GameObject& p) { return group(a, p, LayoutKind::Row); });
    Layouts::addTag("column", [](const LayoutAttrs& a, GameObject& p) { return group(a, p, LayoutKind::Column); });
    Layouts::addTag("grid", [](const LayoutAttrs& a, GameObject& p) { return group(a, p, LayoutKind::Grid); });
    Layouts::addTag("image", imageTag);
    Layouts::addTag("label", labelTag);
    Layouts::addTag("button", buttonTag);
    Layouts::addTag("costbutton", costButtonTag);
    Layouts::addTag("toggle", toggleTag);
    Layouts::addTag("tabs", tabsTag);
    Layouts::addTag("tab", tabTag);
    Layouts::addTag("slider", sliderTag);
    Layouts::addTag("gauge", gaugeTag);
    Layouts::addTag("input", inputTag);
    Layouts::addTag("scroll", scrollTag);
    Layouts::addTag("list", listTag);
    Layouts::addTag("pager", pagerTag);
    Layouts::addTag("page", pageTag);
    Layouts::addTag("popup", popupTag);
    Layouts::addTag("listrow", listRowTag);
    Layouts::addTag("rewardslot", rewardSlotTag);
    Layouts::addTag("empty", emptyTag);

    // These names are the properties a look may change. The functions behind them do not act at
    // once but return the step to run later.
    Layouts::addLookProperty("tint", tintStep);
    Layouts::addLookProperty("sprite", spriteStep);
    Layouts::addLookProperty("text", textStep);
    Layouts::addLookProperty("grey", greyStep);
    Layouts::addLookProperty("scale", scaleStep);

    // Makes the component types known to the registry. The tag builders above do not depend on it,
    // since they add their components directly by type.
    ComponentRegistry::add<RectTransform>();
    ComponentRegistry::add<LayoutGroup>();
    ComponentRegistry::add<Looks>();
    ComponentRegistry::add<Image>();
    ComponentRegistry::add<Button>();
    ComponentRegistry::add<CostButton>();
    ComponentRegistry::add<Toggle>();
    ComponentRegistry::add<ToggleGroup>();
    ComponentRegistry::add<Slider>();
    ComponentRegistry::add<Gauge>();
    ComponentRegistry::add<InputField>();
    ComponentRegistry::add<ScrollView>();
    ComponentRegistry::add<RecyclingList>();
    ComponentRegistry::add<Pager>();
    ComponentRegistry::add<EventSystem>();
    ComponentRegistry::add<RewardSlot>();
    ComponentRegistry::add<SkeletonGraphic>();
    ComponentRegistry::add<PopupEase>();
    // Layouts name these for a fade group, for the clips of a cell, a crop or a cover, and for a sound source.
    ComponentRegistry::add<CanvasGroup>();
    ComponentRegistry::add<Animator>();
    ComponentRegistry::add<AudioSource>();
}

}  // namespace engine
