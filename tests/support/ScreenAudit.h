#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace testing_support {

/// One thing wrong on a screen as a player would see it.
struct ScreenFault {
    std::string kind;  // "raw text key", "missing sprite", "missing picture", "clipped text", "overlapping text",
                       // "overlapping buttons", "text out of its button", "off screen", "dead button", "no height",
                       // "empty title band", "badge on text", "text past its frame", "empty count",
                       // "popup taller than its content", "stray separator", "count that does not agree",
                       // "every reward reads 0", "empty bars", "twin entries", "view shorter than its content"
    std::string where;
    std::string detail;
};

/// Whether `o` is a list running down that is to be as tall as its rows (a popup's, unless told to keep its frame), and
/// fills a box of a fixed height by its anchors instead: the box stays as tall however few rows there are, and a new
/// account's few rows leave the popup running on far below them.
bool fillsFixedBox(const engine::GameObject& o);

/// How much of a view of revealed items (a reply's rewards, `o` being the view) is left empty below its items once
/// all of them are in; 0 while they are still coming in, for a view with nothing in it, or for another node.
float revealedEmptyLength(engine::GameObject& o);

/// How much of what a popup's view running down holds (`o` being the view) it leaves out though it could show it:
/// one that fits its content shows all of it up to its most, any other at least a row's worth (a view squeezed to
/// nothing shows none). 0 for a view with nothing in it, a list, a pager or another node.
float missingLength(engine::GameObject& o);

/// How much of a view running down with a fixed height its content leaves empty (one that fits its content has
/// none; a list and a view of revealed items have checks of their own); 0 for another node.
float emptyViewLength(engine::GameObject& o);

/// Looks over what is shown now below `root` (all loaded scenes when null): texts that are still keys, texts that do
/// not fit their box, lie over another text or run past their button's sides, buttons that lie over each other (or,
/// below a `root`, under a button of another screen drawn after it), text fields and texts laid out with no height,
/// pictures that were never given one (with `checkPictures`), widgets that leave the screen, buttons that nothing
/// listens to, two entries (an icon and a name) that read the same name, a popup's title bar with no title in it, a
/// popup's list given more height than its rows fill or filling a box of a fixed height (`fillsFixedBox`), a popup's
/// rewards in a view far taller than they are (`revealedEmptyLength`), a popup's view of a fixed height far taller
/// than its content (`emptyViewLength`) or shorter than what it must show (`missingLength`), a text that
/// opens with a separator or counts one before a plural word, a count that reads "0/0", rewards that all read 0 or
/// health bars that all read empty (with `checkCounts`). Missing sprites are the error lines collected with
/// `watchMissingSprites` since it began.
class ScreenAudit {
public:
    ScreenAudit();
    ~ScreenAudit();
    std::vector<ScreenFault> check(engine::GameObject* root = nullptr);
    /// Also reports pictures that were never given one. Only where the game has loaded its atlases, as on the main
    /// stage: before that, every picture is still empty.
    bool checkPictures = false;
    /// Also reports a count that reads "0/0" and a screen whose every reward or health bar reads 0. Only where the
    /// screens are opened filled, as the game opens them.
    bool checkCounts = false;
    /// Forgets the missing sprites seen so far.
    void clearMissing();

private:
    int _listener = 0;
    std::vector<std::string> _missing;
};

/// The optional views below `root` (all loaded scenes when null; shown or not) whose layout has no node for them, as
/// "Class member", in the order met.
std::vector<std::string> absentOptionalViews(engine::GameObject* root = nullptr);

/// The texts shown now below `root` (all loaded scenes when null), in drawing order.
std::vector<engine::Label*> shownLabels(engine::GameObject* root = nullptr);

/// How the texts that other players wrote show below `root`, as the stand-in servers spoil them with their
/// `hostileText` switch (each spoiled text carries `sandbox::kOthersMark`): how many shown texts carry one, and
/// what is wrong with them (markup read as markup, a control character or a reordering mark drawn).
struct OthersWords {
    int shown = 0;
    std::vector<ScreenFault> faults;
};
OthersWords othersWords(engine::GameObject* root);

/// Whether a text reads as a text key ("SECTION.NAME", or a refusal's "SERVER_" and code) rather than words.
bool looksLikeTextKey(const std::string& text);
/// The text key a text shows, whole or joined into longer words ("Ghost of TARRANT.NAME_0"); empty when it shows none.
std::string textKeyIn(const std::string& text);

}  // namespace testing_support
