#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Log.h"
#include "support/EngineFixture.h"

namespace hero_manager_test {

using namespace features;
using engine::Json;

namespace {

// Hero 7 wears skin 0 ("plain", which has a "normal" skin) and owns skin 1 ("awake", which has no "thumbnail" bone).
const char* kTables = R"({"hero_model_set":{
  "grade_effect_model":[],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"Atk","stat_value":0,"reveal_type":"Atk","reveal_value":0,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"role":"Tanker","attribute":"Fire","base_grade":2,"reveal_id":1}],
  "hero_grade_model":[{"grade":1},{"grade":2}],
  "hero_promote_model":[],"hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],
  "hero_awake_model":[{"awake":0}],"hero_convert_model":[],"hero_convert_awaken_stone_model":[],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700,"skeleton_key":"plain"},
                     {"hero_id":7,"skin_id":1,"idx":701,"skeleton_key":"awake"}],
  "hero_manage_model":[{"hero_id":7,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})";

std::string figure(const char* name, bool thumbnail, bool normal) {
    return std::string(R"({"name":")") + name + R"(","bones":[{"name":"root"})" +
           (thumbnail ? R"(,{"name":"thumbnail","parent":"root","x":10,"y":20})" : "") +
           R"(],"slots":[],"skins":{"default":{})" + (normal ? R"(,"normal":{})" : "") +
           R"(},"animations":{"entry":{"duration":0.5},"idle":{"duration":1}}})";
}

class HeroManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::FeatureTypeManager::clear();
        HeroDataSet::initModel(Json::parse(kTables));
        HeroDataSet::setHeroList(Json::parse(
            R"({"hero":[{"hero_id":7,"level":1,"grade":2,"set_skin":0,"skin_list":"0 1","battle_power":"0"}]})"));
        figures["plain"] = engine::SkeletonData::parse(figure("plain", true, true), "plain.json");
        figures["awake"] = engine::SkeletonData::parse(figure("awake", false, false), "awake.json");
        saved = FigureProvider::skeletonSource;
        FigureProvider::skeletonSource = [this](const std::string& key) -> std::shared_ptr<const engine::SkeletonData> {
            auto it = figures.find(key);
            return it == figures.end() ? nullptr : it->second;
        };
        parent = engine::GameObject::create("Holder");
        auto child = engine::GameObject::create("Figure");
        child->setParent(parent.get());
        graphic = &child->addComponent<engine::SkeletonGraphic>();
        child->setActive(false);
        listener = engine::Log::listen([this](engine::LogLevel written, std::string_view marked) {
            auto level = foundation::Log::severity(written, marked);
            auto line = foundation::Log::plain(marked);
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(listener);
        FigureProvider::skeletonSource = saved;
        parent.reset();
        EngineTest::TearDown();
    }
    const engine::TrackEntry& track() { return *graphic->state().current(0); }
    /// The next frame, at which an asked-for skeleton arrives.
    void arrive() { frames(1); }

    std::map<std::string, std::shared_ptr<const engine::SkeletonData>> figures;
    decltype(FigureProvider::skeletonSource) saved;
    std::shared_ptr<engine::GameObject> parent;
    engine::SkeletonGraphic* graphic = nullptr;
    std::vector<std::string> warnings;
    int listener = 0;
};

}  // namespace

// One name loops; of several the first plays once and the last loops, and a name the figure lacks is told once and
// skipped. The callback comes once the figure shows, with its animations queued.
TEST_F(HeroManagerTest, TheQueuedNamesPlayOnceAndTheLastLoops) {
    bool called = false;
    HeroManager::setHeroSkeletonGraphic(*graphic, 7, "idle", 2, false, [&] {
        called = true;
        EXPECT_TRUE(graphic->gameObject().activeSelf());
        EXPECT_EQ(track().animationName(), "idle");
    });
    EXPECT_FALSE(called) << "the skeleton arrives at the next frame";
    EXPECT_FALSE(graphic->gameObject().activeSelf());
    arrive();
    EXPECT_TRUE(called);
    EXPECT_TRUE(track().loop);
    EXPECT_EQ(graphic->gameObject().localScale().x, 2);
    EXPECT_EQ(graphic->skeleton().skin()->name, "default") << "an owned hero's figure wears the default skin";

    HeroManager::setHeroSkeletonGraphic(*graphic, 7, HeroManager::Names{"entry", "missing", "idle"}, 1, false, nullptr);
    arrive();
    EXPECT_EQ(track().animationName(), "entry");
    EXPECT_FALSE(track().loop);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("playHeroSkeletonGraphicAnim Exception. ", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[0].find('\t'), std::string::npos) << "the failure text follows on the same item";
    graphic->state().update(0.6f);
    EXPECT_EQ(track().animationName(), "idle");
    EXPECT_TRUE(track().loop);

    HeroManager::setHeroSkeletonGraphic(*graphic, 7, HeroManager::Names{}, 1, false, nullptr);
    arrive();
    EXPECT_TRUE(track().isEmpty()) << "no names: the track lets go";
}

// Playing a name the figure lacks is one error line, the failure text right after its words, and the figure goes
// on with what it played.
TEST_F(HeroManagerTest, PlayingAMissingNameKeepsTheLastAnimation) {
    HeroManager::setHeroSkeletonGraphic(*graphic, 7, "idle", 1, false, nullptr);
    arrive();
    expectErrors();
    HeroManager::playHeroSkeletonGraphicAnim(*graphic, "missing", false);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("playHeroSkeletonGraphicAnim Exception. ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].find('\t'), std::string::npos) << errors[0];
    EXPECT_EQ(track().animationName(), "idle");
    EXPECT_TRUE(track().loop);
}

// A table row's figure wears its "normal" skin where the figure has one; an awakened row's figure is the awakened
// skin's.
TEST_F(HeroManagerTest, ATableFigureWearsItsNormalSkin) {
    HeroManager::setHeroModelSkeletonGraphic(*graphic, 7, "idle", 1, false, nullptr, false);
    arrive();
    EXPECT_EQ(graphic->skeleton().skin()->name, "normal");
    HeroManager::setHeroModelSkeletonGraphic(*graphic, 7, "idle", 1, false, nullptr, true);
    arrive();
    EXPECT_EQ(graphic->skeletonData->name, "awake");
    EXPECT_EQ(graphic->skeleton().skin()->name, "default") << "a figure without a normal skin keeps the default";

    // Two figures asked for on one widget within a frame arrive in their order: the later one shows.
    HeroManager::setHeroModelSkeletonGraphic(*graphic, 7, "idle", 1, false, nullptr, false);
    HeroManager::setHeroModelSkeletonGraphic(*graphic, 7, "idle", 1, false, nullptr, true);
    arrive();
    EXPECT_EQ(graphic->skeletonData->name, "awake");
}

// A centred figure stands with its thumbnail bone, scaled with the figure, on its place, however its holder is
// scaled; without the bone it stands on the origin; uncentred it keeps its place.
TEST_F(HeroManagerTest, ACentredFigureStandsOnItsThumbnailBone) {
    parent->setLocalScale({0.5f, 0.5f, 1});
    graphic->gameObject().setLocalPosition({5, 5, 0});
    HeroManager::setHeroSkeletonGraphic(*graphic, 7, "idle", 2, false, nullptr);
    arrive();
    EXPECT_EQ(graphic->gameObject().localPosition(), (engine::Vec3{5, 5, 0}));
    HeroManager::setHeroSkeletonGraphic(*graphic, 7, "idle", 2, true, nullptr);
    arrive();
    EXPECT_EQ(graphic->gameObject().localPosition(), (engine::Vec3{-20, -40, 0}));
    HeroManager::setHeroModelSkeletonGraphic(*graphic, 7, "idle", 2, true, nullptr, true);
    arrive();
    EXPECT_EQ(graphic->gameObject().localPosition(), (engine::Vec3{0, 0, 0}));
}

}  // namespace hero_manager_test
