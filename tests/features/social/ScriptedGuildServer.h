// The fixture of the guild's and the guild boss's request tests: the scripted game server, on a clock standing at a
// fixed moment of a server in UTC+8, with the player 7 signed in; it also keeps the last value sent of each field.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/TimeControl.h"
#include "support/GameServerFixture.h"

namespace testing_support {

class ScriptedGuildServerTest : public ScriptedServerTest {
protected:
    static constexpr int64_t kNow = 1'800'000'000;

    void SetUp() override {
        ScriptedServerTest::SetUp();
        // The device keeps the server's zone, as the players of this server do.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        foundation::TimeControl::reset();
        foundation::TimeControl::setServerTimezone(8);
        foundation::TimeControl::setServerTime(kNow);
        features::PlayerDataSet::setPlayer(engine::Json::parse(R"({"player":{"id":7,"level":20}})"));
    }
    void TearDown() override {
        foundation::TimeControl::reset();
        engine::Clock::install(nullptr);
        ScriptedServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& request) override {
        for (auto& [k, v] : request.fields) fields[k] = v;
        return ScriptedServerTest::serve(action, request);
    }
    int count(const std::string& action) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), action));
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::map<std::string, std::string> fields;
};

}  // namespace testing_support
