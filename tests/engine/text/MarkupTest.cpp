/*
 * Checks the text markup parser and its escaping by comparing whole results with expected strings.
 * The helper describe flattens a parse into one line, so a table row holds input and outcome side
 * by side. The escape tests join outside text to real tags or parse it alone, since what counts is
 * what the parser makes of it. Offsets in the expected spans count bytes of the plain UTF-8 text,
 * with the tags left out.
 */
#include <gtest/gtest.h>

#include "engine/text/Markup.h"

namespace markup_test {

using namespace engine;
using markup::Span;

namespace {
/// A compact picture of what the parser made: the plain text, then each span as kind[begin,end).
std::string describe(const markup::Parsed& p) {
    // Indexed by the number of the span's kind, so the order here has to follow that of the enum;
    // a kind added there needs its name here, or the index runs past the end.
    static const char* kinds[] = {"color", "size", "b", "align", "ml", "mr"};
    std::string out = p.text;
    for (const Span& s : p.spans) out += fmt::format(" {}[{},{})", kinds[static_cast<int>(s.kind)], s.begin, s.end);
    for (const auto& sp : p.sprites) out += fmt::format(" sprite:{}@{}{}", sp.name, sp.at, sp.tint ? "+tint" : "");
    return out;
}
}  // namespace

TEST(Markup, ReadsTagsAndToleratesBadMarkup) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Spans come in the order their tags opened, not the order they closed: the nested b tags give
    // [0,2) before [0,1). In the uppercase row É takes two bytes, so WÖRLD begins at 7 and, with
    // its own two-byte Ö, ends at 13.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> rest", "bold rest b[0,4)"},
        {"<color=#ff0000>red</color>", "red color[0,3)"},
        {"<color=\"#f00\">red</color>", "red color[0,3)"},
        {"<size=30>big</size><size=+4>a</size><size=80%>b</size>", "bigab size[0,3) size[3,4) size[4,5)"},
        // Closers out of order end the newest tag of their own kind.
        {"<b>a<color=red>b</b>c</color>", "abc b[0,2) color[1,3)"},
        {"<b><b>x</b>y</b>", "xy b[0,2) b[0,1)"},
        // A closer with nothing open is dropped; unclosed tags run to the end.
        {"a</b>b<color=red>c", "abc color[2,3)"},
        // What is not a tag of ours shows as it is.
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=nonsense>x", "<color=nonsense>x"},
        {"<size=big>x", "<size=big>x"},
        {"<b", "<b"},
        {"<<b>x", "<x b[1,2)"},
        {"a & b &amp; &lt;b&gt;", "a & b & <b>"},
        {"<uppercase>héllo <b>wörld</b></uppercase> end", "HÉLLO WÖRLD end b[7,13)"},
        {"<align=center>mid</align><margin-left=20>m</margin-left>", "midm align[0,3) ml[3,4)"},
        {"<align=right><margin-right=168px>Wren</align></margin> x</margin>", "Wren x align[0,4) mr[0,4)"},
        {"<margin-left=8>a<margin-right=4>b</margin>c</margin>d", "abcd ml[0,3) mr[1,2)"},
        {"<sprite name=icon_1> 5", "\xEF\xBF\xBC 5 sprite:icon_1@0"},
        {"<sprite name=\"icon 2\" tint=1>", "\xEF\xBF\xBC sprite:icon 2@0+tint"},
        {"<sprite=gem>x", "\xEF\xBF\xBCx sprite:gem@0"},
        {"<sprite>", "<sprite>"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(markup::parse(c.in)), c.out) << "input: " << c.in;
}

TEST(Markup, EscapedTextFromOutsideShowsExactlyAsTyped) {
    // The second name already looks escaped: its ampersand has to be escaped too, or the parser
    // would turn it into a bare < and show something other than what was typed.
    const char* names[] = {"<b>Eve</b>", "a&lt;b", "</color></size>", "<sprite name=x>", "Tom & Jerry >_<", ""};
    for (const char* name : names) {
        auto p = markup::parse("<color=#ffd65c>" + markup::escape(name) + "</color> joined");
        EXPECT_EQ(p.text, std::string(name) + " joined") << name;
        // An empty name leaves the colour tag around no text, and that makes no span.
        ASSERT_EQ(p.spans.size(), std::string(name).empty() ? 0u : 1u) << name;
        EXPECT_TRUE(p.sprites.empty());
    }
}

// Another player's hostile text: nothing of it may reorder, break or stretch the text it joins.
TEST(Markup, EscapedTextDropsControlsAndReorderingAndALineStaysOneLine) {
    const std::string fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9", ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string in, escaped, line;
    } cases[] = {
        {"Rex\x01\x07\x1b[2J\x7f", "Rex[2J", "Rex[2J"},
        {"two\nlines\r\n\tand a tab", "two\nlines\n and a tab", "two lines and a\xE2\x80\xA6"},
        {"\xE2\x80\xAE"
         "evil\xE2\x80\xAC\xE2\x81\xA9",
         "evil", "evil"},
        {"\xD8\xA7\xD8\xB3\xD9\x85 <b>", fsi + "\xD8\xA7\xD8\xB3\xD9\x85 &lt;b&gt;" + pdi,
         fsi + "\xD8\xA7\xD8\xB3\xD9\x85 &lt;b&gt;" + pdi},
        {std::string(200, 'W'), std::string(200, 'W'), std::string(16, 'W') + ellipsis},
        {"\xE9\xBE\x8D\xE3\x81\xAE\xE5\x90\x8D Name \xF0\x9F\x90\x89",
         "\xE9\xBE\x8D\xE3\x81\xAE\xE5\x90\x8D Name \xF0\x9F\x90\x89",
         "\xE9\xBE\x8D\xE3\x81\xAE\xE5\x90\x8D Name \xF0\x9F\x90\x89"},
        {"broken \xC3 byte", "broken \xEF\xBF\xBD byte", "broken \xEF\xBF\xBD byte"},
        {"Plain Name", "Plain Name", "Plain Name"},
    };
    // The default limit is 16 characters, with the ellipsis added beyond it. In the second row the
    // first 16 of "two lines and a tab" end in a space, which is dropped before the ellipsis. Only
    // the row with right-to-left letters is wrapped in the isolate pair, fsi and pdi.
    for (const Case& c : cases) {
        EXPECT_EQ(markup::escape(c.in), c.escaped) << c.in;
        EXPECT_EQ(markup::escapeLine(c.in), c.line) << c.in;
        EXPECT_TRUE(markup::parse(markup::escapeLine(c.in)).spans.empty()) << c.in;
    }
    EXPECT_EQ(markup::escapeLine("exactly sixteen!"), "exactly sixteen!") << "a text at the limit is kept whole";
    EXPECT_EQ(markup::escapeLine("<<<<<", 3), "&lt;&lt;&lt;" + ellipsis) << "the limit counts what shows";
}

TEST(Markup, StylesExpandToTheirMarkupAndMayNotLoop) {
    markup::defineStyle("gain", "<color=#6fe39a><b>", "</b></color>");
    markup::defineStyle("loop", "<style=loop>", "");
    EXPECT_EQ(describe(markup::parse("a <style=gain>+5</style> b")), "a +5 b color[2,4) b[2,4)");
    EXPECT_EQ(markup::parse("<style=loop>x</style>").text, "x");
    // A style nobody defined vanishes together with its closer, unlike an unknown tag, which stays
    // in the text.
    EXPECT_EQ(markup::parse("<style=nobody>x</style>").text, "x");
}

TEST(Markup, Colours) {
    EXPECT_EQ(markup::parseColor("#ff8000"), Color::hex(0xff8000));
    // Each digit of the short form is doubled: f80 is read as ff8800.
    EXPECT_EQ(markup::parseColor("#f80"), Color::hex(0xff8800));
    EXPECT_EQ(markup::parseColor("#ffffff80")->a, 128 / 255.f);
    EXPECT_EQ(markup::parseColor("white"), Color::hex(0xffffff));
    EXPECT_FALSE(markup::parseColor("#12345"));
    EXPECT_FALSE(markup::parseColor("#gg0000"));
    EXPECT_FALSE(markup::parseColor(""));
}

}  // namespace markup_test
