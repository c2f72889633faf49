// The colour range popup opened with what names no outfit it can show closes at once, and says why only in the
// editor: a built game writes no line for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace popup_colorful_gamut_test {

using namespace features;

namespace {

class PopupColorfulGamutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        installRewards();
        installCaptain();
        engine::Sprites::setResolver([](std::string_view name) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = std::string(name);
            return s;
        });
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
        popup = engine::Layouts::open<PopupColorfulGamut>("captain/Popup-ColorfulGamut", host.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
        listener = engine::Log::listen([this](engine::LogLevel, std::string_view line) {
            if (line.find("[PopupColorfulGamut]") != std::string_view::npos) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(listener);
        host.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
    PopupColorfulGamut* popup = nullptr;
    int listener = 0;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(PopupColorfulGamutTest, WhatNamesNoOutfitItCanShowWritesNoLineInABuiltGame) {
    auto notANumber = makeParam();
    notANumber->set(PopupColorfulGamut::KeySkinId, std::string("12"));
    struct Case {
        const char* name;
        ParamRef param;
    } cases[] = {
        {"a skin id that is not a number", notANumber},
        {"an outfit the tables lack", PopupColorfulGamut::MakeParam(987654)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        popup->onActivate(c.param);
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
}

}  // namespace popup_colorful_gamut_test
