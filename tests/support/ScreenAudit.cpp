#include "support/ScreenAudit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/view/HpSliders.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UISequentialPlay.h"
#include "others/OthersText.h"

using engine::GameObject;

namespace testing_support {
namespace {
bool shows(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (auto* c = p->getComponent<engine::Canvas>(); c && !c->enabled()) return false;
        if (auto* g = p->getComponent<engine::CanvasGroup>(); g && g->alpha <= 0.01f) return false;
    }
    return true;
}

// The kit's popup frame: Panel / Inner / Header (its title and close button) and Body.
bool isPopupTitleBar(const GameObject& o) {
    auto* inner = o.parent();
    auto* panel = inner ? inner->parent() : nullptr;
    return o.name() == "Header" && inner && inner->name() == "Inner" && panel && panel->name() == "Panel";
}

/// Whether a text reads as words (two letters or digits at least, of any script), not as an icon or a sign.
bool readsAsWords(const std::string& text) {
    int letters = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = c < 0x80 ? c : c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        // Letters and digits of the Latin scripts, and the CJK, kana and hangul blocks.
        if ((cp < 0x80 && std::isalnum(static_cast<int>(cp))) || (cp >= 0xC0 && cp < 0x250) ||
            (cp >= 0x3040 && cp < 0xA000) || (cp >= 0xAC00 && cp < 0xD7B0))
            ++letters;
        i += static_cast<size_t>(n);
    }
    return letters >= 2;
}

/// A badge pinned to a button's corner (a red dot, a count) that reaches the button's name, or comes within two
/// units of it: the two read as one smudge. An icon's corner is where such a badge sits.
void badgesOnText(GameObject& button, std::vector<ScreenFault>& faults) {
    engine::Rect text;
    bool named = false;
    for (auto& c : button.children()) {
        auto* label = c->getComponent<engine::Label>();
        auto* rt = c->getComponent<engine::RectTransform>();
        if (!label || !rt || rt->ignoreLayout() || !shows(*c) || !readsAsWords(label->plainText())) continue;
        text = rt->worldRect();
        named = true;
        break;
    }
    if (!named) return;
    constexpr float kClear = 2, kBadge = 40;
    for (auto& c : button.children()) {
        auto* rt = c->getComponent<engine::RectTransform>();
        if (!rt || !rt->ignoreLayout() || !shows(*c)) continue;
        auto r = rt->worldRect();
        if (r.w <= 0 || r.h <= 0 || r.w > kBadge || r.h > kBadge) continue;
        auto* image = c->getComponent<engine::Image>();
        auto* label = c->getComponent<engine::Label>();
        bool drawn = (image && image->enabled() && image->color.a > 0.05f) ||
                     (label && label->enabled() && !label->plainText().empty());
        if (drawn && r.x < text.xMax() + kClear && text.x < r.xMax() + kClear && r.y < text.yMax() + kClear &&
            text.y < r.yMax() + kClear)
            faults.push_back({"badge on text", c->path(), "on " + button.path()});
    }
}

/// The panel a box is drawn on (the nearest shown picture among the object's parents, short of one as wide as the
/// screen) when the box runs past it by more than `slack`; none when it fits or lies on none. `stopAtMask`: a box
/// inside a clipping parent counts as fitting, as a player sees only what the mask shows.
const GameObject* panelRunPast(const GameObject& o, const engine::Rect& box, float slack, float screenWidth,
                               bool stopAtMask) {
    for (auto* p = o.parent(); p; p = p->parent()) {
        if (stopAtMask && p->getComponent<engine::RectMask>()) return nullptr;
        auto* frame = p->getComponent<engine::Image>();
        auto* frt = p->getComponent<engine::RectTransform>();
        if (!frame || !frame->enabled() || frame->color.a <= 0.05f || !frt) continue;
        auto f = frt->worldRect();
        if (f.w >= screenWidth - 1) return nullptr;
        bool past = box.x < f.x - slack || box.y < f.y - slack || box.xMax() > f.xMax() + slack ||
                    box.yMax() > f.yMax() + slack;
        return past ? p : nullptr;
    }
    return nullptr;
}

/// Whether a text opens with a separator ("· 10", ", and more"): the rest of a line whose first part is missing.
bool opensWithSeparator(const std::string& text) {
    size_t at = text.find_first_not_of(" \t\n");
    if (at == std::string::npos) return false;
    for (std::string_view mark : {"·", "•", "|", ",", "，", "、", ";", "；"})
        if (std::string_view(text).substr(at).starts_with(mark)) return true;
    return false;
}

/// A count of one before a plural word ("1 points", "At least 1 water heroes standing"): a text written for many counts
/// that reads wrong for one. A word that ends in an s in the singular too is let be, and so is a verb after a noun
/// ("1 hero stands"): the second word is read only after an element or a word like "free".
bool oneBeforePlural(const std::string& text) {
    static const std::regex one(R"((^|[^0-9A-Za-z.,/:])1 ([a-z]+)( ([a-z]+))?)");
    static const std::set<std::string> singular = {"was", "has", "does", "its", "yes", "odds", "news", "this"};
    static const std::set<std::string> before = {"fire", "water", "earth", "wind", "chaos",
                                                 "free", "extra", "more",  "new"};
    auto plural = [](const std::string& word) {
        return word.size() > 2 && word.ends_with("s") && !singular.contains(word) && !word.ends_with("ss") &&
               !word.ends_with("us") && !word.ends_with("is");
    };
    for (std::sregex_iterator it(text.begin(), text.end(), one), end; it != end; ++it)
        if (plural((*it)[2].str()) || (before.contains((*it)[2].str()) && plural((*it)[4].str()))) return true;
    return false;
}

/// The kit's popup body: Panel / Inner / Body.
bool isPopupBody(const GameObject& o) {
    auto* inner = o.parent();
    auto* panel = inner ? inner->parent() : nullptr;
    return o.name() == "Body" && inner && inner->name() == "Inner" && panel && panel->name() == "Panel";
}

/// Whether `o` lies in a popup's body.
bool inPopupBody(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (isPopupBody(*p)) return true;
    return false;
}

/// How much of a popup's list running down with a height of its own its rows leave empty: the popup runs on below
/// what it shows. None for a list with nothing in it, which keeps its room for its note of an empty list, and for one
/// told to keep the height it is given.
float emptyLength(engine::RecyclingList& list) {
    auto* rt = list.gameObject().getComponent<engine::RectTransform>();
    auto* content = list.content();
    if (list.count() == 0 || !list.fitRows || list.direction != engine::ListDirection::Vertical || !rt || !content ||
        std::isnan(rt->fixedHeight()))
        return 0;
    return rt->worldRect().h - content->worldRect().h;
}

void visitShown(GameObject* root, const std::function<void(GameObject&)>& fn) {
    auto walk = [&](GameObject& r) {
        r.visit([&](GameObject& o) {
            if (!shows(o)) return false;
            fn(o);
            return true;
        });
    };
    if (root) return walk(*root);
    for (auto* scene : engine::World::scenes())
        for (auto& r : scene->roots()) walk(*r);
}
}  // namespace

std::vector<std::string> absentOptionalViews(GameObject* root) {
    std::vector<std::string> out;
    auto walk = [&](GameObject& r) {
        r.visit([&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* views = engine::ViewBinding::of(c.get()))
                    for (auto* v : *views)
                        if (!v->required() && v->absent()) out.push_back(std::string(c->className()) + " " + v->name());
            return true;
        });
    };
    if (root) {
        walk(*root);
    } else {
        for (auto* scene : engine::World::scenes())
            for (auto& r : scene->roots()) walk(*r);
    }
    return out;
}

std::vector<engine::Label*> shownLabels(GameObject* root) {
    std::vector<engine::Label*> labels;
    visitShown(root, [&](GameObject& o) {
        if (auto* label = o.getComponent<engine::Label>(); label && label->enabled()) labels.push_back(label);
    });
    return labels;
}

OthersWords othersWords(GameObject* root) {
    OthersWords seen;
    const std::string mark(sandbox::kOthersMark);
    for (auto* label : shownLabels(root)) {
        auto plain = label->plainText();
        if (plain.find(mark) == std::string::npos) continue;
        ++seen.shown;
        auto where = label->gameObject().path();
        const auto& raw = label->text();
        // The servers' markup, had it been read, would be gone from what shows and still in the label's text.
        if (label->style().markup)
            for (std::string tag : {"<b>" + mark, "<color=red>" + mark, std::string("<size=90><color=#ff00ff>"),
                                    std::string("<sprite=missing>")})
                if (raw.find(tag) != std::string::npos) {
                    seen.faults.push_back({"markup read", where, raw});
                    break;
                }
        for (unsigned char c : plain)
            if ((c < 0x20 && c != '\n') || c == 0x7f) {
                seen.faults.push_back({"control character shown", where, ""});
                break;
            }
        if (plain.find("\xE2\x80\xAE") != std::string::npos) seen.faults.push_back({"reordering mark kept", where, ""});
    }
    return seen;
}

bool looksLikeTextKey(const std::string& text) {
    // "SECTION.NAME", or a refusal's key "SERVER_" and the servers' code.
    static const std::regex key(R"(^([A-Z][A-Z0-9_]*(\.[A-Za-z0-9_]+)+|SERVER_[A-Za-z0-9_]+)$)");
    return std::regex_match(text, key);
}

std::string textKeyIn(const std::string& text) {
    if (looksLikeTextKey(text)) return text;
    // A key joined into a longer text ("Ghost of TARRANT.NAME_0", "每获得1个REWARD.NAME_2000_0"): a section of two
    // capitals at least and a name with a capital in it, standing apart from the letters, digits and dots around.
    static const std::regex inside(
        R"((^|[^A-Za-z0-9_.])([A-Z][A-Z0-9_]+(\.[A-Za-z0-9_]*[A-Z][A-Za-z0-9_]*)+|SERVER_[A-Za-z0-9_]+)(?![A-Za-z0-9_]))");
    std::smatch m;
    return std::regex_search(text, m, inside) ? m[2].str() : std::string();
}

bool fillsFixedBox(const GameObject& o) {
    auto* list = o.getComponent<engine::RecyclingList>();
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!list || !list->fitRows || list->direction != engine::ListDirection::Vertical || !rt ||
        !std::isnan(rt->fixedHeight()))
        return false;
    auto* box = rt->parentRect();
    return box && !std::isnan(box->fixedHeight()) && rt->anchorMin().y == 0 && rt->anchorMax().y == 1 &&
           (rt->ignoreLayout() || !box->gameObject().getComponent<engine::LayoutGroup>());
}

/// More empty height in a popup than a row of cards takes.
constexpr float kEmptyLength = 120;

// A popup whose rewards leave much of their view empty runs on below the last reward.
float revealedEmptyLength(GameObject& o) {
    auto* reveal = o.getComponent<UIScrollSequentialPlay>();
    auto* scroll = reveal ? reveal->scroll() : nullptr;
    auto* rt = o.getComponent<engine::RectTransform>();
    auto* content = scroll ? scroll->content() : nullptr;
    if (!reveal || reveal->isPlaying || !scroll || !scroll->vertical || !rt || !content) return 0;
    bool any = false;
    for (auto& c : content->gameObject().children()) any = any || c->activeSelf();
    return any ? rt->worldRect().h - content->worldRect().h : 0;
}

float missingLength(GameObject& o) {
    auto* view = o.getComponent<engine::ScrollView>();
    auto* rt = o.getComponent<engine::RectTransform>();
    auto* content = view ? view->content() : nullptr;
    // Lists recycle their rows and pagers turn pages; each has a length of its own making.
    if (!view || !view->vertical || view->horizontal || !rt || !content || o.getComponent<engine::RecyclingList>() ||
        o.getComponent<engine::Pager>())
        return 0;
    float held = content->size().y, shown = rt->size().y;
    bool any = false;
    for (auto& c : content->gameObject().children()) {
        auto* crt = c->getComponent<engine::RectTransform>();
        any = any || (crt && !crt->ignoreLayout() && (c->activeSelf() || crt->holdsPlace()));
    }
    if (!any || held <= 0) return 0;
    // A view that fits shows all it holds up to its most; any other at least a row's worth of it.
    float most = rt->fitHeight() ? (std::isnan(rt->fixedHeight()) ? INFINITY : rt->fixedHeight()) : kEmptyLength;
    return std::max(0.f, std::min(held, most) - shown);
}

float emptyViewLength(GameObject& o) {
    auto* view = o.getComponent<engine::ScrollView>();
    auto* rt = o.getComponent<engine::RectTransform>();
    auto* content = view ? view->content() : nullptr;
    if (!view || !view->vertical || view->horizontal || !rt || !content || std::isnan(rt->fixedHeight()) ||
        o.getComponent<engine::RecyclingList>() || o.getComponent<engine::Pager>() ||
        o.getComponent<UIScrollSequentialPlay>())
        return 0;
    return std::max(0.f, rt->size().y - content->size().y);
}

ScreenAudit::ScreenAudit() {
    _listener = engine::Log::listen([this](engine::LogLevel level, std::string_view line) {
        if (foundation::Log::severity(level, line) == engine::LogLevel::Error &&
            line.find("sprite") != std::string_view::npos)
            _missing.emplace_back(line);
    });
}

ScreenAudit::~ScreenAudit() { engine::Log::unlisten(_listener); }

void ScreenAudit::clearMissing() { _missing.clear(); }

std::vector<ScreenFault> ScreenAudit::check(GameObject* root) {
    std::vector<ScreenFault> faults;
    for (auto& m : _missing) faults.push_back({"missing sprite", "", m});
    const engine::Rect screen{0, 0, engine::Screen::designWidth, engine::Screen::designHeight};
    struct Text {
        GameObject* o;
        engine::Rect r;
    };
    std::vector<Text> texts;
    // Buttons that take a tap, to find two lying over each other, and the toggles beside them.
    std::vector<Text> buttons, toggles;
    // The amounts the reward slots shown write, to find a screen whose every reward reads 0.
    std::vector<std::string> rewardAmounts;
    GameObject* firstReward = nullptr;
    // The health bars shown, and whether any reads something.
    int bars = 0;
    bool barFilled = false;
    visitShown(root, [&](GameObject& o) {
        // A popup's list given more height than its rows fill, or filling a box of a fixed height, which stays as
        // tall whatever rows there are: the popup runs on far below what it shows, or will with fewer rows (a new
        // account's).
        if (auto* list = o.getComponent<engine::RecyclingList>(); list && inPopupBody(o)) {
            if (fillsFixedBox(o))
                faults.push_back({"popup taller than its content", o.path(),
                                  "the list fills a box of a fixed height, however few its rows"});
            else if (float empty = emptyLength(*list); empty > kEmptyLength)
                faults.push_back({"popup taller than its content", o.path(),
                                  std::to_string(static_cast<int>(empty)) + " of the list left empty"});
        }
        if (inPopupBody(o)) {
            if (float empty = revealedEmptyLength(o); empty > kEmptyLength)
                faults.push_back({"popup taller than its content", o.path(),
                                  std::to_string(static_cast<int>(empty)) + " left empty below the rewards"});
            // A view of a fixed height that a short text or a few rows leave partly empty.
            if (float empty = emptyViewLength(o); empty > kEmptyLength)
                faults.push_back({"popup taller than its content", o.path(),
                                  std::to_string(static_cast<int>(empty)) + " of the view left empty"});
            // A view that leaves out what it could show: the rows of a reward list cut, or squeezed to nothing.
            if (float missing = missingLength(o); missing > 1)
                faults.push_back({"view shorter than its content", o.path(),
                                  std::to_string(static_cast<int>(missing)) + " of its content left out"});
        }
        // A popup's title bar with no title in it shows as an empty band over the popup's own first row.
        if (isPopupTitleBar(o)) {
            auto* title = o.find("Title");
            auto* label = title && shows(*title) ? title->getComponent<engine::Label>() : nullptr;
            if (!label || label->plainText().empty()) faults.push_back({"empty title band", o.path(), ""});
        }
        // A text that opens with a separator, a box with no size of its own too (a text pinned by its anchors alone
        // shows at its own size), or that counts one before a plural word.
        if (auto* label = o.getComponent<engine::Label>(); label && label->enabled()) {
            auto plain = label->plainText();
            if (opensWithSeparator(plain)) faults.push_back({"stray separator", o.path(), plain});
            if (oneBeforePlural(plain)) faults.push_back({"count that does not agree", o.path(), plain});
        }
        auto* rt = o.getComponent<engine::RectTransform>();
        if (!rt) return;
        auto r = rt->worldRect();
        const auto full = r;
        // A text field, its texts, or a text a row or column lays out, with no height: its box holds nothing. (A text
        // placed by its anchors alone with no size shows at its own size; that is the usual way to pin an icon.)
        if (r.w <= 0 || r.h <= 0) {
            auto* label = o.getComponent<engine::Label>();
            auto* parent = o.parent();
            bool inField = label && parent && parent->parent() && parent->parent()->getComponent<engine::InputField>();
            bool laidOut = label && !label->plainText().empty() && parent &&
                           parent->getComponent<engine::LayoutGroup>() && !rt->ignoreLayout();
            if (r.h <= 0 && (o.getComponent<engine::InputField>() || inField || laidOut))
                faults.push_back({"no height", o.path(), label ? label->plainText() : ""});
            return;
        }
        // Inside a scroll view only the part in its viewport shows; rows scrolled out of it are not off the screen.
        for (auto* p = o.parent(); p; p = p->parent()) {
            if (!p->getComponent<engine::RectMask>()) continue;
            if (auto* mrt = p->getComponent<engine::RectTransform>()) r = r.intersect(mrt->worldRect());
            if (r.w <= 0 || r.h <= 0) return;
            break;
        }
        if (r.x < screen.x - 1 || r.y < screen.y - 1 || r.xMax() > screen.xMax() + 1 || r.yMax() > screen.yMax() + 1) {
            // Only widgets the player would miss count: something that draws or takes a tap.
            if (o.getComponent<engine::Graphic>() || o.getComponent<engine::Button>())
                faults.push_back({"off screen", o.path(), ""});
        }
        if (auto* label = o.getComponent<engine::Label>(); label && label->enabled()) {
            auto plain = label->plainText();
            if (!textKeyIn(plain).empty()) faults.push_back({"raw text key", o.path(), plain});
            // "0/0": a count against a maximum that was never filled in, as a screen shows before its data came.
            static const std::regex emptyCount(R"(^\s*0\s*/\s*0\s*$)");
            // The trait popup's stars read 0/0 by right for a captain who has won none: planned over held.
            bool zeroByRight =
                o.name() == "_pureStarText" && o.path().find("/Popup-Captaininfo_Trait/") != std::string::npos;
            if (checkCounts && !zeroByRight && std::regex_match(plain, emptyCount))
                faults.push_back({"empty count", o.path(), plain});
            if (!plain.empty()) {
                // In the text's own units: a text that an animation shrinks for a moment is no more cut than at rest.
                auto own = rt->rect();
                auto want = label->preferredSize(label->style().wrap ? own.w : 0);
                bool tooBig = want.y > own.h + 2 || (!label->style().wrap && want.x > own.w + 2);
                bool shrunk = label->style().shrink && label->fittedSize() > label->style().minSize;
                if (tooBig && !shrunk) faults.push_back({"clipped text", o.path(), plain});
                // A text the button lays out (its name, not a badge pinned to its corner) that runs past the
                // button's sides shows outside it, over what lies beside.
                if (auto* parent = o.parent(); parent && parent->getComponent<engine::Button>() && !rt->ignoreLayout())
                    if (auto* prt = parent->getComponent<engine::RectTransform>()) {
                        auto b = prt->worldRect();
                        auto drawn = label->preferredSize(label->style().wrap ? full.w : 0);
                        float w = shrunk ? full.w : std::max(full.w, drawn.x);
                        float left = full.x + (full.w - w) / 2;
                        if (b.w >= 8 && (left < b.x - 2 || left + w > b.xMax() + 2))
                            faults.push_back({"text out of its button", o.path(), plain});
                    }
                // The guide's pointing hand lies over the button it points at by design.
                bool guidePointer = false;
                for (auto* p = &o; p && !guidePointer; p = p->parent())
                    guidePointer = p->getComponent<features::UIGuideArrow>() != nullptr;
                if (!guidePointer) texts.push_back({&o, r});
                // A text a row or column lays out that runs past the panel it lies on (a card, a button's face, a
                // popup) shows half on it, half over what lies beside.
                if (!rt->ignoreLayout())
                    if (auto* p = panelRunPast(o, full, 2, screen.w, true))
                        faults.push_back({"text past its frame", o.path(), "past " + p->path()});
            }
        }
        // A figure drawn well past the framed box it stands in: its head or its feet over what lies beside.
        if (auto* figure = o.getComponent<engine::SkeletonGraphic>(); figure && figure->enabled() && figure->visible) {
            auto b = figure->bounds();
            auto a = o.worldMatrix().transformPoint({b.x, b.y, 0});
            auto z = o.worldMatrix().transformPoint({b.xMax(), b.yMax(), 0});
            engine::Rect drawn{std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)};
            if (drawn.w > 0 && drawn.h > 0)
                if (auto* p = panelRunPast(o, drawn, 12, screen.w, false))
                    faults.push_back({"figure out of its frame", o.path(), "past " + p->path()});
        }
        // A picture slot that was never given its picture draws as a plain white block.
        if (auto* image = checkPictures ? o.getComponent<engine::Image>() : nullptr;
            image && image->enabled() && !image->sprite() && !image->gradient && r.w >= 8 && r.h >= 8) {
            auto c = image->color;
            if (c.r > 0.99f && c.g > 0.99f && c.b > 0.99f && c.a > 0.5f)
                faults.push_back({"missing picture", o.path(), "an image with no sprite"});
        }
        if (auto* reward = checkCounts ? o.getComponent<features::SlotResultReward>() : nullptr;
            reward && reward->_amountText)
            if (shows(reward->_amountText->gameObject())) {
                rewardAmounts.push_back(reward->_amountText->plainText());
                if (!firstReward) firstReward = &o;
            }
        if (auto* bar = checkCounts ? o.getComponent<features::HpBarBase>() : nullptr) {
            ++bars;
            barFilled |= bar->mainValue() > 0.001f || bar->subValue() > 0.001f;
        }
        if (o.getComponent<engine::Button>()) badgesOnText(o, faults);
        // A disabled button answers no tap by design; an enabled one must do something.
        if (auto* button = o.getComponent<engine::Button>(); button && button->interactable) {
            // A press listener beside the button (a hold that repeats) answers the tap in its place.
            bool listened = false;
            for (auto& c : o.components())
                listened |= c.get() != button && dynamic_cast<engine::PressHandler*>(c.get()) != nullptr;
            if (button->onClick.count() == 0 && button->onPress.count() == 0 && button->onRelease.count() == 0 &&
                !listened)
                faults.push_back({"dead button", o.path(), ""});
            buttons.push_back({&o, r});
        }
        if (o.getComponent<engine::Toggle>()) toggles.push_back({&o, r});
    });
    // Rewards that all read 0: what a result or a summary pays, drawn before the reply that holds it came. A reward
    // shown without an amount (a kind a content pays) reads nothing, not 0.
    if (!rewardAmounts.empty() &&
        std::all_of(rewardAmounts.begin(), rewardAmounts.end(), [](const std::string& a) { return a == "0"; }))
        faults.push_back(
            {"every reward reads 0", firstReward->path(), std::to_string(rewardAmounts.size()) + " of them"});
    // A fight's screen whose every health bar reads empty shows no fight: a fight lays out its sides with their
    // bars full, and one side at least keeps some to its end.
    if (bars > 0 && !barFilled)
        faults.push_back({"empty bars", root ? root->path() : "", std::to_string(bars) + " health bars read empty"});
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            auto& a = texts[i];
            auto& b = texts[j];
            if (a.o->isChildOf(*b.o) || b.o->isChildOf(*a.o)) continue;
            auto overlap = a.r.intersect(b.r);
            // A sliver where two boxes touch is not an overlap a player notices.
            if (overlap.w > 4 && overlap.h > 4)
                faults.push_back({"overlapping text", a.o->path(), "over " + b.o->path()});
        }
    // Two drawn buttons that cross each other's edges: the one on top hides part of the other and takes its taps
    // there. A button laid wholly inside another (an info button on a card) and a see-through tap area (a dimmed
    // backdrop, a figure's hit box) are the usual way to build a screen.
    auto drawn = [](GameObject& o) {
        auto* image = o.getComponent<engine::Image>();
        return image && image->enabled() && image->color.a > 0.05f;
    };
    auto contains = [](const engine::Rect& outer, const engine::Rect& inner) {
        return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.xMax() <= outer.xMax() + 1 &&
               inner.yMax() <= outer.yMax() + 1;
    };
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            auto& a = buttons[i];
            auto& b = buttons[j];
            if (a.o->isChildOf(*b.o) || b.o->isChildOf(*a.o) || !drawn(*a.o) || !drawn(*b.o)) continue;
            if (contains(a.r, b.r) || contains(b.r, a.r)) continue;
            auto overlap = a.r.intersect(b.r);
            if (overlap.w > 4 && overlap.h > 4)
                faults.push_back({"overlapping buttons", a.o->path(), "under " + b.o->path()});
        }
    // Two entries of one screen, each an icon over its name, that read the same name (the stage's two entries both
    // named "Festival"): they lead to different places and the player cannot tell which is which. A plain button
    // whose face is its word alone (Choose, All, Claim) is a choice or an action that may well stand twice, and the
    // rows of a list repeat their buttons by design. The name is what the face reads in words; the icon, a picture
    // or a glyph beside it.
    auto entryName = [](GameObject& button) {
        std::string name;
        bool icon = false;
        button.visit([&](GameObject& o) {
            if (!shows(o)) return false;
            if (&o == &button) return true;
            if (auto* label = o.getComponent<engine::Label>(); label && label->enabled()) {
                auto plain = label->plainText();
                bool word = std::any_of(plain.begin(), plain.end(), [](unsigned char c) { return std::isalpha(c); });
                // A CJK character is three bytes opening with 0xE3 to 0xE9; an emoji opens with 0xF0 or 0xE2.
                word = word ||
                       std::any_of(plain.begin(), plain.end(), [](unsigned char c) { return c >= 0xE3 && c <= 0xE9; });
                if (word)
                    name += (name.empty() ? "" : " ") + plain;
                else if (!plain.empty())
                    icon = true;
            } else if (auto* image = o.getComponent<engine::Image>(); image && image->enabled() && image->sprite()) {
                icon = true;
            }
            return true;
        });
        return icon ? name : std::string();
    };
    auto inListRow = [](GameObject& o) {
        for (auto* p = o.parent(); p; p = p->parent())
            if (p->getComponent<engine::RecyclingList>()) return true;
        return false;
    };
    std::vector<std::pair<Text, std::string>> named;
    for (auto& b : buttons)
        if (drawn(*b.o) && !inListRow(*b.o))
            if (auto name = entryName(*b.o); !name.empty()) named.push_back({b, name});
    for (size_t i = 0; i < named.size(); ++i)
        for (size_t j = i + 1; j < named.size(); ++j) {
            auto& [a, aName] = named[i];
            auto& [b, bName] = named[j];
            if (aName != bName || a.o->name() == b.o->name() || a.o->isChildOf(*b.o) || b.o->isChildOf(*a.o)) continue;
            faults.push_back({"twin entries", a.o->path(), "\"" + aName + "\" as " + b.o->path()});
        }
    // A button or toggle of another screen drawn after this one's (a bar that stays up over every panel) that lies
    // over one of this screen's hides it there and takes its taps. What a popup's backdrop covers is out of play.
    if (root) {
        std::vector<Text> own = buttons, above;
        own.insert(own.end(), toggles.begin(), toggles.end());
        bool past = false, covered = false;
        for (auto* scene : engine::World::scenes())
            for (auto& r : scene->roots())
                r->visit([&](GameObject& o) {
                    if (&o == root) {
                        past = true;
                        return false;
                    }
                    if (covered || !shows(o)) return false;
                    auto* rt = o.getComponent<engine::RectTransform>();
                    if (!past || !rt || !drawn(o)) return true;
                    auto box = rt->worldRect();
                    if (contains(box, screen)) {
                        covered = true;
                        return false;
                    }
                    if (o.getComponent<engine::Button>() || o.getComponent<engine::Toggle>())
                        above.push_back({&o, box});
                    return true;
                });
        for (auto& a : own)
            for (auto& b : above) {
                if (!drawn(*a.o) || contains(a.r, b.r) || contains(b.r, a.r)) continue;
                auto overlap = a.r.intersect(b.r);
                if (overlap.w > 4 && overlap.h > 4)
                    faults.push_back({"overlapping buttons", a.o->path(), "under " + b.o->path()});
            }
    }
    return faults;
}

}  // namespace testing_support
