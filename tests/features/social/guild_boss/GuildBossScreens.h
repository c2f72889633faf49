#pragma once
// The guild boss's screens opened from the repository's layouts with every feature installed, on a canvas of their
// own, over a guild boss table holding only the constants a test gives.
#include <memory>
#include <string>

#include "app/Features.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Kit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/startup/StartupInstall.h"
#include "support/EngineFixture.h"

namespace testing_support {

class GuildBossScreensTest : public EngineTest {
protected:
    /// The table's constants, as the text of a JSON object.
    virtual std::string constants() const = 0;
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        startup::install();
        features::installBattleView();
        app::installFeatures();
        engine::Sprites::setResolver(anySprite);
        loadRepositoryLayouts();
        host = makeUiCanvas();
        features::GuildBossDataSet::InitModel(
            engine::Json::parse(R"({"guild_boss_model_set":{"const":)" + constants() +
                                R"(,"model":[],"monster_grade":[],"monster":[],"reward":[],"season_reward":[]}})"));
    }
    void TearDown() override {
        host.reset();
        features::GuildBossDataSet::clear();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
};

}  // namespace testing_support
