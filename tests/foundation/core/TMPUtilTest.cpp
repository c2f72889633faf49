#include "foundation/core/TMPUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/GameObject.h"
#include "engine/text/Fonts.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace tmputil_test {

using foundation::Language;
using foundation::TMPUtil;

namespace {

class TMPUtilTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        before = engine::Fonts::fallbacks();
        host = engine::GameObject::create("tmpUtil");
        util = &host->addComponent<TMPUtil>();
    }
    void TearDown() override {
        engine::Fonts::setFallbacks(before);
        host.reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> before;
    decltype(engine::GameObject::create("")) host;
    TMPUtil* util = nullptr;
};

// Every screen font falls back to the English font, then to the current language's, then to the other languages'
// fonts in the map's order; the colour emoji font stays last.
TEST_F(TMPUtilTest, TheChainIsEnglishThenTheCurrentLanguageThenTheOthers) {
    util->platformFonts() = {{Language::Korean, "Noto Sans CJK KR"},
                             {Language::ChineseSimplified, "Noto Sans CJK SC"},
                             {Language::English, "Lato"}};
    util->Init();
    EXPECT_EQ(util->fallbacks(), (std::vector<std::string>{"Lato", "Noto Sans CJK SC", "Noto Sans CJK KR"}));
    EXPECT_EQ(engine::Fonts::fallbacks(),
              (std::vector<std::string>{"Lato", "Noto Sans CJK SC", "Noto Sans CJK KR", "Noto Color Emoji"}));

    // Without an English font the current language's leads.
    util->platformFonts() = {{Language::Japanese, "Noto Sans CJK JP"},
                             {Language::ChineseSimplified, "Noto Sans CJK SC"}};
    util->Init();
    EXPECT_EQ(util->fallbacks(), (std::vector<std::string>{"Noto Sans CJK SC", "Noto Sans CJK JP"}));
}

// A device font file joins the end of the chain once, until the chain is built again; a path that is no file changes
// nothing, and a file that holds no font is reported and left out.
TEST_F(TMPUtilTest, ADeviceFontIsAddedOnceAndAFileWithoutAFontIsLeftOut) {
    util->Init();
    auto chain = util->fallbacks();
    util->AddFont("/no/such/font.ttf");
    EXPECT_TRUE(util->addedFonts().empty());
    EXPECT_EQ(util->fallbacks(), chain);

    const std::string lato = "/usr/share/fonts/truetype/lato/Lato-Thin.ttf";
    if (std::filesystem::exists(lato)) {
        util->AddFont(lato);
        ASSERT_EQ(util->addedFonts().count(lato), 1u);
        EXPECT_FALSE(util->addedFonts().at(lato).empty());
        auto once = util->fallbacks();
        util->AddFont(lato);
        EXPECT_EQ(util->fallbacks(), once) << "the same path is added once";
        // Building the chain again starts it afresh from the languages' fonts.
        util->Init();
        EXPECT_EQ(util->fallbacks(), chain);
    }

    expectErrors();  // the renderer names the file it could not read
    testing_support::TempFolder folder("not-a-font");
    auto text = folder / "plain.ttf";
    std::ofstream(text) << "plain text";
    util->AddFont(text.string());
    EXPECT_EQ(util->addedFonts().count(text.string()), 0u);
}

}  // namespace

}  // namespace tmputil_test
