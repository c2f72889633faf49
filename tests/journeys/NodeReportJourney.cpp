#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/Log.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace node_report_journey {

using namespace features;
using namespace testing_support;

// The real-window start in CI clicks where the game says its buttons are: asked through the environment, the game
// writes the middle of a named button in window points when it shows, and that it is gone once something covers it
// or its screen closes.
TEST(NodeReportJourney, TheGameTellsWhereTheButtonsOfTheStartAre) {
    ::setenv("CORVANE_REPORT_NODES", "_startBtn,CutsceneScene/_skipBtn", 1);
    std::vector<std::string> lines;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line.rfind("[node] ", 0) == 0) lines.emplace_back(line);
    });
    testing_support::DriverOptions options;
    options.title = true;
    Driver driver(options);
    std::string why;
    bool started = driver.start(&why);
    ::unsetenv("CORVANE_REPORT_NODES");
    ASSERT_TRUE(started) << why;
    auto* start = driver.find("_startBtn");
    ASSERT_NE(start, nullptr);
    auto middle = engine::Screen::toPixels(start->getComponent<engine::RectTransform>()->worldRect().center());
    auto expected = fmt::format("[node] _startBtn {} {}", static_cast<int>(std::round(middle.x)),
                                static_cast<int>(std::round(middle.y)));
    auto said = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    EXPECT_TRUE(said(expected)) << expected << " in:\n" << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_TRUE(said("[node] CutsceneScene/_skipBtn gone")) << "a node not shown yet is told as gone";
    ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
    auto lastOfStart = [&] {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind("[node] _startBtn ", 0) == 0) return *it;
        return std::string();
    };
    for (int i = 0; i < 60 && lastOfStart() != "[node] _startBtn gone"; ++i) driver.wait(0.5);
    EXPECT_EQ(lastOfStart(), "[node] _startBtn gone") << "the start button is gone once the title closes";
    // The prologue's skip button shows in its place, at a point of its own.
    for (int i = 0; i < 120 && !ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.5);
    driver.wait(2);
    bool skipPlaced = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("[node] CutsceneScene/_skipBtn ", 0) == 0 && l.find("gone") == std::string::npos;
    });
    EXPECT_TRUE(skipPlaced) << fmt::format("{}", fmt::join(lines, "\n"));
    engine::Log::unlisten(listener);
}

}  // namespace node_report_journey
