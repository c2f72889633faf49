/*
 * Checks what a stat line writes into its name and value labels for each kind of build, and which
 * colours the palette component gives for attributes. The fixture opens a single line from its
 * layout under a new canvas, with a small set of locale texts loaded, and a test rebuilds that
 * same line several times, so each build has to replace what the one before it left. The palette
 * test stands apart from the fixture and makes its own objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIConstValue.h"
#include "support/EngineFixture.h"

namespace slot_stat_test {

using foundation::Locale;
using foundation::StatType;

class SlotStatTest : public testing_support::EngineTest {
protected:
    // Holds the root that the line is opened under; line below is a plain pointer and owns
    // nothing.
    std::shared_ptr<engine::GameObject> ui;
    SlotStat* line = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        engine::ComponentRegistry::add<SlotStat>();
        // The sources are static and outlast a test, so they are emptied before any line is built.
        SlotStat::sources() = {};
        // getenv gives null when the variable is unset; the layouts are then looked up in
        // ./content.
        const char* root = std::getenv("CORVANE_ROOT");
        engine::Layouts::setDirectory(std::string(root ? root : ".") + "/content");
        engine::Layouts::loadTheme();
        Locale::clear();
        // The keys count from one and the builds from zero: BuildAtkStat(2, ...) reads
        // HERO.STAT_ATK_3. Index 9 has no HERO.STAT_ATK_10 here, so that case gets the key itself
        // back.
        Locale::localeDataSet("COMMON.PERCENT||{0}%\nHERO.STAT_ATK_3||Base attack\nHERO.STAT_ATK_4||Grade bonus");
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
        line = engine::Layouts::open<SlotStat>("Common/Slot-Stat", ui.get());
        // A fatal failure in SetUp skips the test body, so the tests use line without checking it.
        ASSERT_NE(line, nullptr);
    }
    void TearDown() override {
        Locale::clear();
        EngineTest::TearDown();
    }
    std::string name() const { return line->_nameText->text(); }
    std::string value() const { return line->_valueText->text(); }
    bool shown() const { return line->gameObject().activeSelf(); }
};

// A line of no stat is empty: hidden for the value builds, still shown for the text build.
TEST_F(SlotStatTest, ALineOfNoStatIsEmpty) {
    line->buildStat(StatType::Atk, BBNumber(1500));
    EXPECT_TRUE(shown());
    EXPECT_FALSE(name().empty());
    line->buildStat(StatType::None, BBNumber(1500));
    EXPECT_FALSE(shown());
    EXPECT_EQ(name() + value(), "");
    // Shown again first, so the next check proves that the text build leaves a visible line
    // visible.
    line->buildStat(StatType::Atk, BBNumber(1500));
    EXPECT_TRUE(shown());
    line->buildStatStr(StatType::None, "12");
    EXPECT_TRUE(shown());
    EXPECT_EQ(name() + value(), "");
    line->buildStatPercent(StatType::None, BBNumber(3));
    EXPECT_FALSE(shown());
}

TEST_F(SlotStatTest, ValuesTakeTheFormOfTheirBuild) {
    struct Case {
        const char* what;
        std::function<void(SlotStat&)> build;
        std::string name, value;  // an empty name is not checked
    };
    // Multipliers are fractions, so 0.25 reads 25%, while stat and rune percentages are already in
    // percent, so 7.5 reads 7.5%.
    const Case cases[] = {
        {"a percentage stays as it is", [](SlotStat& s) { s.buildStatPercent(StatType::Atk, BBNumber(12.5)); }, "",
         "+12.5%"},
        {"a flat attack source", [](SlotStat& s) { s.BuildAtkStat(2, BBNumber(1500)); }, "Base attack", "1.5K"},
        {"a multiplier in percent", [](SlotStat& s) { s.BuildAtkStat(3, BBNumber(0.25)); }, "Grade bonus", "25%"},
        {"a source with a fixed fallback", [](SlotStat& s) { s.BuildAtkStat(22, BBNumber(1)); }, "炫彩皮肤加成", ""},
        {"a source without a text shows its key", [](SlotStat& s) { s.BuildAtkStat(9, BBNumber(1)); },
         "HERO.STAT_ATK_10", ""},
        {"the ship's flat line", [](SlotStat& s) { s.BuildCorvaneAtkStat(0, BBNumber(2000)); }, "", "2K"},
        {"the ship's multiplier", [](SlotStat& s) { s.BuildCorvaneAtkStat(1, BBNumber(0.5)); }, "", "50%"},
        {"no account buff is 100%", [](SlotStat& s) { s.BuildMainStageBuff(false, foundation::Role::Tanker); }, "",
         "100%"},
        {"a rune percentage", [](SlotStat& s) { s.BuildRuneValue("Fire", 7.5f); }, "Fire", "7.5%"},
        {"a fixed rune value", [](SlotStat& s) { s.BuildRuneValueFixed("Hits", 3); }, "Hits", "3"},
        {"a whole rune sentence", [](SlotStat& s) { s.BuildRuneValueFullLine("Burns on hit"); }, "Burns on hit", ""},
    };
    for (const auto& c : cases) {
        c.build(*line);
        if (!c.name.empty()) EXPECT_EQ(name(), c.name) << c.what;
        // An empty value is compared only when no name is expected either; rows with a name and an
        // empty value check the name alone.
        if (!c.value.empty() || c.name.empty()) EXPECT_EQ(value(), c.value) << c.what;
    }
}

TEST(UIConstValueTest, OnlyTheFourElementsHaveColours) {
    auto o = engine::GameObject::create("Palette");
    auto& palette = o->addComponent<UIConstValue>();
    palette.fireColor = engine::Color(1, 0, 0, 1);
    EXPECT_EQ(UIConstValue::instance(), &palette);
    // Green tells the set red from the white fallback, whose green is 1.
    EXPECT_EQ(palette.getAttributeColor(foundation::Attribute::Fire).g, 0);
    for (auto a : {foundation::Attribute::Chaos, foundation::Attribute::Normal, foundation::Attribute::NONE}) {
        auto c = palette.getAttributeColor(a);
        // With channels no higher than 1, a sum of 4 means opaque white.
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4) << engine::enumName(a);
    }
    auto second = engine::GameObject::create("Another");
    second->addComponent<UIConstValue>();
    EXPECT_EQ(UIConstValue::instance(), &palette) << "the first palette stays while it lives";
}

// A stat line is its name and its value and nothing more: no picture of the stat beside them, whichever build
// wrote it.
TEST_F(SlotStatTest, ALineIsItsNameAndItsValueOnly) {
    // Counts direct children only, afresh on each call.
    auto pictures = [&] {
        int n = 0;
        for (auto& child : line->gameObject().children())
            if (child->getComponent<engine::Image>()) ++n;
        return n;
    };
    line->buildStat(StatType::Atk, BBNumber(1500));
    EXPECT_EQ(pictures(), 0);
    line->BuildAtkStat(2, BBNumber(12));
    EXPECT_EQ(name(), "Base attack");
    EXPECT_EQ(pictures(), 0);
    // The child count also catches an extra object that carries no Image.
    EXPECT_EQ(line->gameObject().children().size(), 2u) << "the two labels";
}

}  // namespace slot_stat_test
