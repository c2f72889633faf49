#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/SkeletonCustomizers.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"
#include "support/PackageFixture.h"

namespace sdmanager_test {

using namespace features;
using engine::Json;

namespace {

/// Outfit 0 with the packed figures; outfit 6 names a figure the package lacks. Variant 61 of outfit 1 has no
/// figure of its own, 62 a missing one. Hair 101 in "violet" names regions no atlas has; hair 109 has no atlas.
const char* kTables = R"({"captain_model_set":{
  "captain_skin_model":[
    {"id":0,"skin_name":"default","skeleton_male_key":"playable_captain_male","skeleton_female_key":"playable_captain_female"},
    {"id":1,"skin_name":"default","skeleton_male_key":"playable_captain_male_s1","skeleton_female_key":"playable_captain_female_s1"},
    {"id":6,"skin_name":"default","skeleton_male_key":"playable_captain_male_s9","skeleton_female_key":"playable_captain_female_s9"}],
  "captain_skin_color_model":[
    {"id":1,"captainskincolor_id":61,"color_id":1,"order":1,"skeleton_male_key":"","skeleton_female_key":""},
    {"id":1,"captainskincolor_id":62,"color_id":4,"order":2,"skeleton_male_key":"playable_captain_male_s9_c4"}],
  "color_model":[{"color_id":301,"key":"brown","type":"hair"},{"color_id":309,"key":"violet","type":"hair"},
                 {"color_id":401,"key":"brown","type":"eye"}],
  "style_hair_model":[
    {"id":101,"gender":"Male","asset_key":"captain/skeleton/hair_101_Atlas","region_front_key":"front","region_back_key":"back"},
    {"id":109,"gender":"Male","asset_key":"captain/skeleton/hair_109_Atlas","region_front_key":"front","region_back_key":"back"},
    {"id":201,"gender":"Female","asset_key":"captain/skeleton/hair_201_Atlas","region_front_key":"front","region_back_key":"back"}],
  "style_eye_model":[
    {"id":101,"gender":"Male","asset_key":"captain/skeleton/eye_101_Atlas","region_key":"eye"},
    {"id":201,"gender":"Female","asset_key":"captain/skeleton/eye_201_Atlas","region_key":"eye"}],
  "style_weapon_model":[{"id":1,"asset_key":"captain/skeleton/captain_male_weapon_Atlas","region_weapon_key":"weapon_01",
                         "region_effect_key":"fx_atk_effect_01"}]}})";

/// The packed package brought up offline, the captain tables above, and figures to dress.
class SDManagerTest : public testing_support::PackageTest {
protected:
    SDManagerTest() : PackageTest("sd") {}
    void SetUp() override {
        PackageTest::SetUp();
        // The dictionaries outlive a test. An atlas left by an earlier one would upset the checks
        // that count entries or expect the weapon dictionary to be empty.
        SDManager::hairAssetDict.clear();
        SDManager::eyeAssetDict.clear();
        SDManager::weaponAssetDict.clear();
        CaptainDataSet::reset();
        // The player's data stays empty from here on, so a load given no look shows the default
        // captain.
        PlayerDataSet::reset();
        CaptainDataSet::initModel(Json::parse(kTables));
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        // The manager component is in place before the package is brought up, and the package is
        // up before it becomes the active one that loads read from.
        run(bringUp());
        ResourceManager::useActivePackage();
        figureObject = engine::GameObject::create("Figure");
        graphic = &figureObject->addComponent<engine::SkeletonGraphic>();
        worldObject = engine::GameObject::create("WorldFigure");
        renderer = &worldObject->addComponent<engine::SkeletonAnimation>();
    }
    void TearDown() override {
        // The figures go first, while the atlases they may be wearing and the package behind them
        // are still there.
        figureObject.reset();
        worldObject.reset();
        facade.reset();
        SDManager::hairAssetDict.clear();
        SDManager::eyeAssetDict.clear();
        SDManager::weaponAssetDict.clear();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        PackageTest::TearDown();
    }
    // Builds a look from only the fields a test cares about; one test gives just the gender and
    // the outfit.
    static Ref<CaptainView> view(const char* json) { return Bean::makeBean<CaptainView>(Json::parse(json)); }
    /// The region a figure shows in a slot, "atlas/region", or empty.
    static std::string dressed(engine::SkeletonAnimation& figure, const char* slot) {
        // Three cases give an empty string: no valid skeleton, no such slot, and a slot with
        // nothing attached. An empty result therefore shows that a slot was emptied only where the
        // same slot was seen dressed before.
        if (!figure.valid()) return {};
        auto* s = figure.skeleton().findSlot(slot);
        return s && s->attachment ? s->attachment->region : std::string();
    }
    // Tells which skeleton data is set at this moment. After a load that failed it still gives the
    // earlier figure's name, which the tests use to show that nothing was swapped.
    static std::string figureName(engine::SkeletonAnimation& figure) {
        return figure.skeletonData ? figure.skeletonData->name : std::string();
    }

    std::shared_ptr<engine::GameObject> facade, figureObject, worldObject;
    // Both pointers are owned by the objects above and are good only as long as those live. The
    // graphic stands for a figure on a screen, the renderer for one in the world.
    engine::SkeletonGraphic* graphic = nullptr;
    engine::SkeletonAnimation* renderer = nullptr;
};

TEST_F(SDManagerTest, AScreenCaptainIsDressedInHairAndEyesButNoWeapon) {
    int finished = 0;
    // No view draws the default look: a male captain in outfit 0 with hair 101 and eyes 101 in brown.
    SDManager::loadCaptainAssetUI(graphic, nullptr, SDManager::ANIM_IDLE, [&] { ++finished; });
    frames(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(figureName(*graphic), "playable_captain_male");
    EXPECT_TRUE(figureObject->activeSelf());
    // The region name joins the style's region key and the colour's key: hair 101 gives "front",
    // colour 301 gives "brown", so the slot wears "front_brown".
    EXPECT_EQ(dressed(*graphic, "front_hair_pos"), "captain/skeleton/hair_101_Atlas/front_brown");
    EXPECT_EQ(dressed(*graphic, "back_hair_pos"), "captain/skeleton/hair_101_Atlas/back_brown");
    EXPECT_EQ(dressed(*graphic, "eye_pos"), "captain/skeleton/eye_101_Atlas/eye_brown");
    // The figure may have something of its own in this slot, so the check rules out the weapon
    // atlas instead of expecting an empty slot.
    EXPECT_EQ(dressed(*graphic, "weapon_pos").find("captain_male_weapon_Atlas"), std::string::npos);
    EXPECT_EQ(SDManager::hairAssetDict.count("captain/skeleton/hair_101_Atlas"), 1u);
    // The weapon atlas is not merely left off the figure: a screen load does not put it in the
    // dictionary at all.
    EXPECT_TRUE(SDManager::weaponAssetDict.empty());

    // A hair colour whose regions the atlas lacks empties both hair slots; the eyes stay.
    SDManager::setCaptainHairCustomUI(graphic, 101, 309, CaptainGender::Male, 0);
    frames(2);
    // Colour 309 is "violet", so the names looked up are "front_violet" and "back_violet".
    EXPECT_EQ(dressed(*graphic, "front_hair_pos"), "");
    EXPECT_EQ(dressed(*graphic, "back_hair_pos"), "");
    // A style whose atlas is missing leaves the slots as they were, with an error line.
    SDManager::setCaptainHairCustomUI(graphic, 101, 301, CaptainGender::Male, 0);
    // Brown goes back on before the failing load. With the slots still empty, the check further
    // down could not tell a look that was kept from one that was cleared.
    frames(2);
    expectErrors();
    SDManager::setCaptainHairCustomUI(graphic, 109, 301, CaptainGender::Male, 0);
    frames(5);
    EXPECT_EQ(dressed(*graphic, "front_hair_pos"), "captain/skeleton/hair_101_Atlas/front_brown");
    bool told = false;
    // Other error lines may be logged as well, so the whole list is searched for the one naming
    // the atlas of hair 109.
    for (auto& e : takeErrors())
        told = told || e.find("captain/skeleton/hair_109_Atlas load asset is failed. check.") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(SDManagerTest, TheCompletionRunsOnceAndOnlyTheVariantLoadHidesTheFigure) {
    // Gives the graphic a known figure first, so that the first case has an old one to keep.
    SDManager::loadCaptainAssetUI(graphic, nullptr, SDManager::ANIM_IDLE, nullptr);
    frames(10);
    ASSERT_EQ(figureName(*graphic), "playable_captain_male");
    auto male = view(R"({"gender":"Male","set_skin":6,"hair_idx":101,"hair_color":301,"eye_idx":101,"eye_color":401})");
    struct Case {
        const char* name;
        std::function<void(SDManager::Callback)> load;
        // The first flag is compared right after the call, before any frame; the second once ten
        // frames have run.
        bool shownWhileLoading, shownAfter;
        const char* figure;
    };
    // The cases share one graphic and depend on their order: the figure expected in the third is
    // the one the second leaves behind.
    const Case cases[] = {
        // The base load keeps the old figure on show; a figure the package lacks leaves it so.
        {"a missing outfit figure",
         [&](SDManager::Callback cb) { SDManager::loadCaptainBaseSkinAssetUI(graphic, male, 6, "idle_general", cb); },
         true, true, "playable_captain_male"},
        // A variant without its own figure wears its outfit's, still hidden until it is in.
        {"a variant without a figure of its own",
         [&](SDManager::Callback cb) {
             // The row of variant 61 has outfit id 1 and blank figure keys, so the figure comes
             // from outfit 1, "playable_captain_male_s1", even though the look itself names outfit
             // 6.
             SDManager::loadCaptainSkinColorAssetUI(graphic, male, 0, CaptainSkinColorDataSet::GetColorModel(61),
                                                    CaptainGender::Male, "idle_general", cb);
         },
         false, true, "playable_captain_male_s1"},
        // A variant whose figure is missing stays hidden; the completion still runs.
        {"a missing variant figure",
         [&](SDManager::Callback cb) {
             // Variant 62 does name a figure, only one that is not in the package, and then the
             // outfit's figure is not used instead. The name alone could not show this, as outfit
             // 1's figure is already on the graphic; that it stays hidden does.
             SDManager::loadCaptainSkinColorAssetUI(graphic, male, 1, CaptainSkinColorDataSet::GetColorModel(62),
                                                    CaptainGender::Male, "idle_general", cb);
         },
         false, false, "playable_captain_male_s1"},
    };
    for (auto& c : cases) {
        // Starting from a shown figure means that a hidden one right after the call is the load's
        // own doing.
        figureObject->setActive(true);
        int finished = 0;
        c.load([&] { ++finished; });
        EXPECT_EQ(figureObject->activeSelf(), c.shownWhileLoading) << c.name;
        frames(10);
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(figureObject->activeSelf(), c.shownAfter) << c.name;
        EXPECT_EQ(figureName(*graphic), c.figure) << c.name;
    }
    // No graphic: the completion runs at once.
    int finished = 0;
    SDManager::loadCaptainAssetUI(nullptr, male, SDManager::ANIM_IDLE, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
}

// A familiar's figure that lacks its idle clip says so with the figure loader's own words, and still shows; the
// load leaves the figure's visibility to its screen, shown or hidden.
TEST_F(SDManagerTest, AFamiliarFigureWithoutItsIdleClipSaysSoAndStillShows) {
    // Skin 7 points at the chest's skeleton, which has no clip named "idle"; the other lists are
    // present but empty.
    FamiliarDataSet::initModel(Json::parse(R"({"familiar_model_set":{"familiar_effect_model":[],
        "familiar_aura_model":[],"familiar_group_effect_model":[],"familiar_combat_effect_model":[],
        "familiar_model":[],"familiar_grade_model":[],"familiar_level_model":[],"familiar_transcend_model":[],
        "familiar_transcend_effect_model":[],"familiar_transcend_effect_level_model":[],
        "familiar_skin_model":[{"id":7,"skeleton_key":"ui/skeleton/farm_chest_SkeletonData"}]}})"));
    std::vector<std::string> warnings;
    // The listener receives the level as written and the text with its marks. Log::severity works
    // out the real level from the two, and Log::plain gives the bare line to compare.
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    SDManager::SetFamiliarSkeletonGraphic(graphic, 7, true);
    EXPECT_TRUE(figureObject->activeSelf()) << "a shown familiar stays shown while it loads";
    frames(10);
    // The listener refers to the local vector, so it must be gone before the vector is. Removing
    // it here also keeps the second load's lines out of the final check.
    engine::Log::unlisten(listener);
    EXPECT_EQ(figureName(*graphic), "farm_chest");
    EXPECT_TRUE(figureObject->activeSelf());
    // The same load again from a hidden figure: had it turned the figure on by itself, the check
    // after these frames would see it.
    figureObject->setActive(false);
    SDManager::SetFamiliarSkeletonGraphic(graphic, 7, false);
    frames(10);
    // The fixture resets the captain and player data but not the familiars', so this test empties
    // its own table.
    FamiliarDataSet::initModel(Json::parse("{}"));
    EXPECT_FALSE(figureObject->activeSelf()) << "a hidden familiar is not shown by its load";
    ASSERT_FALSE(warnings.empty());
    // Earlier warnings do not matter; the missing clip has to be the last one reported.
    EXPECT_EQ(warnings.back(), "playHeroSkeletonGraphicAnim Exception. no animation idle in skeleton farm_chest");
}

// A captain's figure that lacks the clip asked for stands in its setup pose without a word, and is still dressed,
// shown and finished.
TEST_F(SDManagerTest, ACaptainWithoutTheClipStandsStillSilentlyAndIsStillDressed) {
    std::vector<std::string> told;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        // Only lines at warning level or above that name the clip count. An unrelated warning does
        // not fail the test, and neither does a mention at a lower level.
        if (foundation::Log::severity(written, marked) >= engine::LogLevel::Warning &&
            line.find("no_such_clip") != std::string::npos)
            told.emplace_back(line);
    });
    int finished = 0;
    SDManager::loadCaptainAssetUI(graphic, nullptr, "no_such_clip", [&] { ++finished; });
    frames(10);
    engine::Log::unlisten(listener);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(figureObject->activeSelf());
    // The setup pose can show up in two ways, as no track at all or as an empty one, and both are
    // accepted.
    auto* track = graphic->valid() ? graphic->state().current(0) : nullptr;
    EXPECT_TRUE(!track || track->isEmpty());
    EXPECT_EQ(dressed(*graphic, "eye_pos"), "captain/skeleton/eye_101_Atlas/eye_brown");
    // The message is built only when the check fails, and then the vector holds a line, so front()
    // is not called on an empty one.
    EXPECT_TRUE(told.empty()) << told.front();
}

TEST_F(SDManagerTest, AWorldCaptainCarriesItsWeaponAndAFailedLoadRunsNothing) {
    // Hair 777 is in no row, so the first Female row, 201, is worn in its place; the colour 301
    // still applies.
    auto female =
        view(R"({"gender":"Female","set_skin":0,"hair_idx":777,"hair_color":301,"eye_idx":201,"eye_color":401})");
    // One counter serves the three loads below. It has to stay at 1 after the first, so a late or
    // stray completion from a failed or dropped load would show.
    int after = 0;
    SDManager::loadTargetCaptainAsset(renderer, female, true, [&] { ++after; });
    frames(10);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(figureName(*renderer), "playable_captain_female");
    // An unknown hair style falls back to the gender's first one.
    EXPECT_EQ(dressed(*renderer, "front_hair_pos"), "captain/skeleton/hair_201_Atlas/front_brown");
    EXPECT_EQ(dressed(*renderer, "eye_pos"), "captain/skeleton/eye_201_Atlas/eye_brown");
    // The table has a single weapon row, and its regions are worn by a female captain too,
    // although the atlas key says male.
    EXPECT_EQ(dressed(*renderer, "weapon_pos"), "captain/skeleton/captain_male_weapon_Atlas/weapon_01");
    EXPECT_EQ(dressed(*renderer, "weapon_eff_pos"), "captain/skeleton/captain_male_weapon_Atlas/fx_atk_effect_01");
    // Outfit 6 resolves to "playable_captain_male_s9", which the package lacks; the renderer keeps
    // the female figure it already wears.
    auto missing = view(R"({"gender":"Male","set_skin":6})");
    SDManager::loadTargetCaptainAsset(renderer, missing, true, [&] { ++after; });
    frames(10);
    EXPECT_EQ(after, 1) << "a world load that fails calls nothing back";
    EXPECT_EQ(figureName(*renderer), "playable_captain_female");
    // A load whose figure is gone before it finishes is dropped quietly.
    SDManager::loadTargetCaptainAsset(renderer, female, true, [&] { ++after; });
    // No frame has run since the load was started, so its target disappears while the load is
    // still under way.
    worldObject->destroy();
    frames(10);
    EXPECT_EQ(after, 1);
}

// The stand-in captain of a cutscene played before anyone signed in wears the built-in atlases it loads, even where
// a real atlas already stands under the key its stand-in rows name; that key keeps the real atlas, and the weapon
// atlas is worn without being kept.
TEST_F(SDManagerTest, TheCutsceneStandInWearsTheAtlasesItLoads) {
    auto male = view(R"({"gender":"Male","set_skin":0,"hair_idx":101,"hair_color":301,"eye_idx":101,"eye_color":401})");
    // An ordinary load first, to get a real hair atlas into the dictionary.
    SDManager::loadTargetCaptainAsset(renderer, male, true, nullptr);
    frames(10);
    auto real = SDManager::hairAssetDict.at("captain/skeleton/hair_101_Atlas");
    SDManager::hairAssetDict["captain/skeleton/hair_male_01_Atlas"] = real;
    // Emptied after the ordinary world load, so the final check speaks for the cutscene load
    // alone.
    SDManager::weaponAssetDict.clear();
    SDManager::setTestCutsceneCpatain(renderer);
    frames(10);
    EXPECT_EQ(dressed(*renderer, "front_hair_pos"), "captain/skeleton/hair_female_02_Atlas/front_brown");
    EXPECT_EQ(dressed(*renderer, "back_hair_pos"), "captain/skeleton/hair_female_02_Atlas/back_brown");
    EXPECT_EQ(dressed(*renderer, "eye_pos"), "captain/skeleton/eye_female_02_Atlas/eye_brown");
    EXPECT_EQ(dressed(*renderer, "weapon_pos"), "captain/skeleton/captain_male_weapon_Atlas/weapon_01");
    EXPECT_EQ(dressed(*renderer, "weapon_eff_pos"), "captain/skeleton/captain_male_weapon_Atlas/fx_atk_effect_01");
    EXPECT_EQ(SDManager::hairAssetDict.at("captain/skeleton/hair_male_01_Atlas"), real);
    EXPECT_EQ(SDManager::eyeAssetDict.count("captain/skeleton/eye_male_01_Atlas"), 1u);
    EXPECT_TRUE(SDManager::weaponAssetDict.empty());
}

TEST_F(SDManagerTest, AnotherMembersCaptainOnAShipWearsThatMembersLookAndTheLoungesThePlayers) {
    // The source is static and shared beyond this test, so it is set aside, cleared before
    // install() and put back at the end.
    auto savedSource = FigureProvider::skeletonSource;
    FigureProvider::skeletonSource = nullptr;
    FigureProvider::install();
    auto ship = engine::GameObject::create("ship");
    auto& member = AddDummyFigureCell(*ship, 0, {}, 0);
    auto& own = AddDummyFigureCell(*ship, 1, {}, 0);
    auto female =
        view(R"({"gender":"Female","set_skin":0,"hair_idx":201,"hair_color":301,"eye_idx":201,"eye_color":401})");
    // The two cells differ in the look passed along: the first gets another member's, the second
    // none.
    EXPECT_TRUE(member.InitCaptainView("playable_captain_female", female));
    EXPECT_TRUE(own.InitCaptainView("playable_captain_male"));
    // Captains stand idle at once; only heroes rise first.
    for (auto* fig : {&member, &own}) {
        // Checked before any frame is pumped, so the idle clip is already set while hair and eyes
        // may still be loading.
        auto* track = fig->skelAnim->state().current(0);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->animationName(), "idle");
    }
    frames(10);
    EXPECT_TRUE(member.isActive);
    EXPECT_EQ(dressed(*member.skelAnim, "front_hair_pos"), "captain/skeleton/hair_201_Atlas/front_brown");
    EXPECT_EQ(dressed(*member.skelAnim, "eye_pos"), "captain/skeleton/eye_201_Atlas/eye_brown");
    // Without a look the figure is the player's own captain: here the default look.
    EXPECT_EQ(dressed(*own.skelAnim, "front_hair_pos"), "captain/skeleton/hair_101_Atlas/front_brown");
    // The cells belong to the ship, so it is released before the old source returns; member and
    // own must not be used after this.
    ship.reset();
    FigureProvider::skeletonSource = savedSource;
}

TEST_F(SDManagerTest, CustomisersDressOnlyWhileEnabledAndAnEmptyRegionEmptiesItsSlot) {
    SDManager::loadCaptainAssetUI(graphic, nullptr, SDManager::ANIM_IDLE, nullptr);
    frames(10);
    ASSERT_EQ(dressed(*graphic, "eye_pos"), "captain/skeleton/eye_101_Atlas/eye_brown");
    auto* custom = &figureObject->addComponent<SpineUICustomizer>();
    frames(1);
    // The customiser takes atlas paths and full region names directly, without the model tables:
    // hair 102 has no row there and still gets worn.
    custom->hairAsset = std::string("captain/skeleton/hair_102_Atlas");
    custom->eyeAsset = std::string("captain/skeleton/eye_999_Atlas");
    custom->frontHairAtlasKey = std::string("front_black");
    // An empty region name and a missing atlas are different cases. The first clears the back
    // hair; the second, eye atlas 999, leaves the eyes alone even though a region is named for
    // them.
    custom->backHairAtlasKey = std::string("");
    custom->eyeAtlasKey = std::string("eye_blue");
    // The fields are already filled in, so being disabled is the only thing that keeps this first
    // call from changing the hair.
    custom->setEnabled(false);
    custom->onClickChange();
    EXPECT_EQ(dressed(*graphic, "front_hair_pos"), "captain/skeleton/hair_101_Atlas/front_brown") << "disabled";
    custom->setEnabled(true);
    // The change is made within the call itself; the checks follow without a frame in between.
    custom->onClickChange();
    EXPECT_EQ(dressed(*graphic, "front_hair_pos"), "captain/skeleton/hair_102_Atlas/front_black");
    EXPECT_EQ(dressed(*graphic, "back_hair_pos"), "") << "no region name empties the slot";
    EXPECT_EQ(dressed(*graphic, "eye_pos"), "captain/skeleton/eye_101_Atlas/eye_brown") << "no atlas leaves it";
}

}  // namespace

}  // namespace sdmanager_test
