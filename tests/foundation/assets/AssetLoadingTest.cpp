/*
 * Checks how a logical asset key turns into a loaded asset: first the text rules that map a key to
 * stored paths, hot variants and candidate lists, then real loads from a packed package. The
 * mapping tests are plain functions over tables, while the rest use a fixture that sets up texts,
 * widgets, layouts and one ResourceManager component in the scene. Loads answer through callbacks,
 * so a test either drives a routine with run() or steps frames() before it looks at what a
 * callback stored. A test that needs content awaits bringUp() first, and without it the loads are
 * expected to fail. The facade, the package manager and the caches are shared between tests, so
 * several tests undo by hand what they changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/animation/SkeletonData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/package/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Kit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/YooLegacyAddressMap.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIInstall.h"
#include "support/PackageFixture.h"

namespace asset_loading_test {

using Map = YooLegacyAddressMap;
using foundation::SoundManager;
using foundation::SoundType;

// One key can begin with several known prefixes, so the order in which they are tried decides the
// result. captain/skeleton/costume/deep/c.asset also begins with captain/skeleton/, yet it has to
// land in entry/costume, so the narrower prefix must be tried before the wider one.
TEST(YooLegacyAddressMap, KeysMapToTheirStoredPathsByTheFirstMatchingPrefix) {
    struct Case {
        std::string key;
        // Empty when the key has no stored path: a folder with no file name after it, a bare name
        // that fits no prefix, or an empty key.
        std::optional<std::string> path;
    };
    // The rows also fix how the rest of the key is treated. A costume key keeps only its file
    // name, so deep/ is dropped, while a ui key keeps its folders. The _hot suffix moves from the
    // hero folder to the one above it, so hero_hot/a.asset becomes skeleton_hot/hero/a.asset.
    // Upper case and backslashes in a Combat key make no difference.
    const Case cases[] = {
        {"unit_skeleton/hero/inventor_SkeletonData.asset",
         "Assets/99AssetBundle/local/skeleton/hero/inventor_SkeletonData.asset"},
        {"unit_skeleton/hero_hot/a.asset", "Assets/99AssetBundle/local/skeleton_hot/hero/a.asset"},
        {"unit_skeleton/ghost_hot/a.asset", "Assets/99AssetBundle/local/skeleton_hot/ghost/a.asset"},
        {"unit_prefab/x.prefab", "Assets/99AssetBundle/local/prefab/x.prefab"},
        {"captain/skeleton/playable_captain_male_SkeletonData.asset",
         "Assets/99AssetBundle/entry/skeleton/playable_captain_male_SkeletonData.asset"},
        {"captain/skeleton/costume/deep/c.asset", "Assets/99AssetBundle/entry/costume/c.asset"},
        {"captain/skeleton/costume_hair/h.asset", "Assets/99AssetBundle/entry/costume_hair/h.asset"},
        {"captain/skeleton_hot/sub/x.asset", "Assets/99AssetBundle/entry/skeleton_hot/x.asset"},
        {"captain/skeleton/", std::nullopt},
        {"COMBAT/ETC/CombatUI.prefab", "Assets/99AssetBundle/local/combat_etc/CombatUI.prefab"},
        {"Combat\\etc\\CombatUI.prefab", "Assets/99AssetBundle/local/combat_etc/CombatUI.prefab"},
        {"bg/sky.prefab", "Assets/99AssetBundle/local/bg/prefab/sky.prefab"},
        {"corvane/skeleton/c_1.asset", "Assets/99AssetBundle/local/field/skeleton/corvane/c_1.asset"},
        {"corvane/c_1.prefab", "Assets/99AssetBundle/local/field/prefab_corvane/c_1.prefab"},
        {"illust/IllustLayoutCatalog.json", Map::IllustLayoutCatalogAssetPath},
        {"illust/Res_hot/a.png", "Assets/99AssetBundle/remote/UI/IllustRes_hot/a.png"},
        {"illust/Illust_Full_Shared.prefab", "Assets/99AssetBundle/remote/UI/Illust/Illust_Full_Shared.prefab"},
        {"media/ingame_voice/v.wav", "Assets/99AssetBundle/local/media/ingame_voice/v.wav"},
        {"ui/Common/UI-Home.prefab", "Assets/99AssetBundle/local/ui/Common/UI-Home.prefab"},
        {"UIAtlas_Dynamic_Event", std::nullopt},
        {"", std::nullopt},
    };
    // The key is printed with a failure because the loop does not otherwise say which row went
    // wrong.
    for (auto& c : cases) EXPECT_EQ(Map::LogicalKeyToAssetPath(c.key), c.path) << c.key;
}

// Covers two directions: from a plain key to the key of its hot variant, and from a stored path
// back to a logical key. The way back is not an exact inverse, since folders dropped on the way in
// cannot be restored.
TEST(YooLegacyAddressMap, HotVariantsAndTheirWayBack) {
    struct Case {
        std::string key;
        std::optional<std::string> hot;
    };
    // The suffix goes on a folder and the file name stays as it is. Keys that are already hot give
    // nothing, so applying the rule twice cannot produce hero_hot_hot. The unit_skeleton row
    // written in mixed case comes back with its folders in lower case, while illust/Res keeps its
    // capital.
    const Case hot[] = {
        {"unit_skeleton/hero/a.asset", "unit_skeleton/hero_hot/a.asset"},
        {"Unit_Skeleton/Monster/a.asset", "unit_skeleton/monster_hot/a.asset"},
        {"captain/skeleton/costume/c.asset", "captain/skeleton/costume_hot/c.asset"},
        {"captain/skeleton/x.asset", "captain/skeleton_hot/x.asset"},
        {"illust/Res/a.png", "illust/Res_hot/a.png"},
        {"02Resource/UI/loadImg/banner/b.png", "02Resource/UI/loadImg/banner_hot/b.png"},
        {"unit_skeleton/hero_hot/a.asset", std::nullopt},
        {"captain/skeleton/costume_hair/h.asset", std::nullopt},
        {"captain/skeleton/costume_hot/c.asset", std::nullopt},
        {"Combat/etc/CombatUI.prefab", std::nullopt},
        {"02Resource/UI/loadImg/banner/", std::nullopt},
    };
    for (auto& c : hot) EXPECT_EQ(Map::TryGetHotOverrideLogicalKey(c.key), c.hot) << c.key;

    struct Back {
        // The collector is the root folder the path was gathered from, and the table gives it both
        // with and without a closing slash.
        std::string path, collector;
        std::optional<std::string> key;
    };
    // What lies below the collector is kept for a hero, so h/a.asset survives, but flattened for a
    // costume, so deep/c.asset becomes c.asset. A path outside the known roots has no logical key.
    const Back back[] = {
        {"Assets/99AssetBundle/entry/costume/deep/c.asset", "Assets/99AssetBundle/entry/costume/",
         "captain/skeleton/costume/c.asset"},
        {"Assets/99AssetBundle/local/skeleton_hot/hero/h/a.asset", "Assets/99AssetBundle/local/skeleton_hot/hero",
         "unit_skeleton/hero_hot/h/a.asset"},
        {"Assets/99AssetBundle/local/combat_etc/CombatUI.prefab", "Assets/99AssetBundle/local/combat_etc",
         "Combat/etc/CombatUI.prefab"},
        {"Assets/99AssetBundle/remote/UI/IllustCatalog/c.json", "Assets/99AssetBundle/remote/UI/IllustCatalog",
         "illust/c.json"},
        {"Assets/99AssetBundle/local/ui/Guild/x.prefab", "Assets/99AssetBundle/local/ui", "ui/Guild/x.prefab"},
        {"Assets/Elsewhere/x.prefab", "Assets/Elsewhere", std::nullopt},
    };
    for (auto& b : back) EXPECT_EQ(Map::AssetPathToLogicalKey(b.path, b.collector), b.key) << b.path;
}

// The order of the list is the order of preference, so the test compares whole vectors and not
// just their contents.
TEST(ResourceManager, CandidatesPutTheHotVariantFirstAndNameScreensByTheirFile) {
    using V = std::vector<std::string>;
    // A key with a hot variant gives six candidates: the logical key, the full stored path and
    // that path without Assets/, first for the hot variant and then for the plain one. With the
    // two groups swapped, a hot asset would never win over the shipped one.
    EXPECT_EQ(ResourceManager::BuildYooCandidates("unit_skeleton/hero/inventor_SkeletonData.asset"),
              (V{"unit_skeleton/hero_hot/inventor_SkeletonData.asset",
                 "Assets/99AssetBundle/local/skeleton_hot/hero/inventor_SkeletonData.asset",
                 "99AssetBundle/local/skeleton_hot/hero/inventor_SkeletonData.asset",
                 "unit_skeleton/hero/inventor_SkeletonData.asset",
                 "Assets/99AssetBundle/local/skeleton/hero/inventor_SkeletonData.asset",
                 "99AssetBundle/local/skeleton/hero/inventor_SkeletonData.asset"}));
    // A screen has no hot variant here, so its own three spellings come first, followed by the
    // bare file name without and with its extension.
    EXPECT_EQ(ResourceManager::BuildYooCandidates("ui/Common/UI-Home.prefab"),
              (V{"ui/Common/UI-Home.prefab", "Assets/99AssetBundle/local/ui/Common/UI-Home.prefab",
                 "99AssetBundle/local/ui/Common/UI-Home.prefab", "UI-Home", "UI-Home.prefab"}));
    // A name that maps to no stored path is still tried as it stands, while an empty key leaves
    // nothing to try at all.
    EXPECT_EQ(ResourceManager::BuildYooCandidates("UIAtlas_Dynamic_Event"), (V{"UIAtlas_Dynamic_Event"}));
    EXPECT_TRUE(ResourceManager::BuildYooCandidates("").empty());
}

namespace {
/// The package the build packed, brought up offline, with the facade's object in the scene.
class AssetLoadingTest : public testing_support::PackageTest {
protected:
    AssetLoadingTest() : PackageTest("loading") {}
    // The base fixture goes first because the later steps build on it. The facade is created last,
    // once texts, widgets, theme and UI are in place, and one frame passes before the test body
    // starts.
    void SetUp() override {
        PackageTest::SetUp();
        usePackagedTexts();
        engine::installWidgets();
        // Without CORVANE_ROOT the content folder is looked for below the working directory, so
        // the tests then have to be started from the repository root. The directory has to be set
        // before loadTheme, which takes no path of its own.
        const char* repo = std::getenv("CORVANE_ROOT");
        engine::Layouts::setDirectory(std::string(repo ? repo : ".") + "/content");
        engine::Layouts::loadTheme();
        ui::install();
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        frames(1);
    }
    // The facade is let go while the base fixture still stands, so whatever its component does on
    // the way out happens before the package is torn down.
    void TearDown() override {
        facade.reset();
        PackageTest::TearDown();
    }
    // Keeps the object that carries the ResourceManager alive for the length of a test.
    std::shared_ptr<engine::GameObject> facade;
};
}  // namespace

// bringUp() is left out here on purpose of the test: a typed load has to answer through its
// failure callback with the key as given, and a screen has to answer once with null.
TEST_F(AssetLoadingTest, BeforeThePackageIsReadyEveryLoadFailsAtOnce) {
    std::vector<std::string> failed;
    ResourceManager::loadAsset<engine::SkeletonData>(
        "unit_skeleton/hero/ember_blade_SkeletonData.asset", {}, [](auto, auto) { FAIL(); },
        [&](std::string key) { failed.push_back(key); });
    frames(2);
    EXPECT_EQ(failed, std::vector<std::string>{"unit_skeleton/hero/ember_blade_SkeletonData.asset"});
    int calls = 0;
    // Starts as a non-null marker that is never followed, so finding null afterwards proves that
    // the callback really wrote it. A plain nullptr would look the same as a callback that was
    // never called.
    engine::GameObject* made = reinterpret_cast<engine::GameObject*>(1);
    run(ResourceManager::InstantiateViaYoo("ui/Common/Popup-System.prefab", [&](engine::GameObject* o) {
        ++calls;
        made = o;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made, nullptr);
}

TEST_F(AssetLoadingTest, TheHotFigureWinsAndAnEmptyOrUnknownKeyFailsOnce) {
    run(bringUp());
    std::shared_ptr<const engine::SkeletonData> hero;
    int param = 0;
    // The plain key is asked for, together with the value 7 as the caller's parameter.
    ResourceManager::loadAsset<engine::SkeletonData>(
        "unit_skeleton/hero/ember_blade_SkeletonData.asset", 7,
        [&](ResourceManager::Param p, std::shared_ptr<const engine::SkeletonData> s) {
            // any_cast throws if the parameter comes back holding anything but an int, so this
            // checks its type as well as its value.
            param = std::any_cast<int>(p);
            hero = s;
        });
    frames(4);
    ASSERT_TRUE(hero);
    EXPECT_EQ(param, 7) << "the caller's value comes back untouched";
    // Both figures are fetched by their own keys so that the one delivered above can be told apart
    // from them.
    auto plain = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(
        "unit_skeleton/hero/ember_blade_SkeletonData.asset");
    auto hot = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(
        "unit_skeleton/hero_hot/ember_blade_SkeletonData.asset");
    ASSERT_TRUE(plain && hot);
    // Shared pointers compare by address, so this asks for more than equal content: the facade's
    // load and the direct load must hand out the same object.
    EXPECT_EQ(hero, hot);

    std::vector<std::string> failed;
    // Three ways to fail: no key, a well-formed key for which nothing is stored, and an asset that
    // exists but has another type. Comparing the whole list afterwards also catches a failure
    // reported twice or in another order.
    for (std::string key : {"", "unit_skeleton/hero/nobody_SkeletonData.asset", "UIAtlas_Dynamic_Event"})
        ResourceManager::loadAsset<engine::SkeletonData>(
            key, {}, [](auto, auto) { FAIL(); }, [&](std::string k) { failed.push_back(k); });
    frames(6);
    EXPECT_EQ(failed,
              (std::vector<std::string>{"", "unit_skeleton/hero/nobody_SkeletonData.asset", "UIAtlas_Dynamic_Event"}))
        << "an atlas is no skeleton, and each failure is reported once";
}

TEST_F(AssetLoadingTest, ScreensAreMadeFromTheirTemplateByAnyOfTheirNames) {
    run(bringUp());
    auto& yoo = ResourceManagerYoo::Instance();
    // The stored address has neither the ui/ prefix nor the extension, and a path without ui/ is
    // converted as well.
    EXPECT_EQ(yoo.TryConvertAddress("Common/Popup-System.prefab"), "Common/Popup-System");
    EXPECT_EQ(yoo.TryConvertAddress("ui/Elsewhere/Popup-System.prefab"), "Common/Popup-System")
        << "the address of the same file name in another folder";
    EXPECT_FALSE(yoo.TryConvertAddress("ui/Nowhere/Popup-Nothing.prefab"));

    std::vector<engine::GameObject*> made;
    // The folder ui/Old is not where this screen lives, so the load succeeds only by falling back
    // to the file name.
    run(ResourceManager::InstantiateViaYoo("ui/Old/Popup-System.prefab",
                                           [&](engine::GameObject* o) { made.push_back(o); }));
    // Holding the results in a list shows that the callback came exactly once, and the assertion
    // guards the access to made[0] below.
    ASSERT_EQ(made.size(), 1u);
    ASSERT_NE(made[0], nullptr);
    EXPECT_GT(made[0]->childCount(), 0);

    std::vector<std::string> failed;
    // The failure has to carry the address the caller passed and not one of the converted
    // spellings, so that the caller can match it to its request.
    run(yoo.InstantiateAsync(
        "ui/Nowhere/Popup-Nothing.prefab", {}, [](auto, auto) { FAIL(); },
        [&](std::string a) { failed.push_back(a); }));
    EXPECT_EQ(failed, std::vector<std::string>{"ui/Nowhere/Popup-Nothing.prefab"}) << "the address as given";
}

TEST_F(AssetLoadingTest, PictureAndAtlasLoadsReportAsAnnounced) {
    auto& yoo = ResourceManagerYoo::Instance();
    int emptyCalls = 0;
    // Each call adds 1 when it brings nothing and 100 when it brings an atlas, so a total of 1
    // means exactly one call with an empty result. Two empty calls would give 2.
    run(yoo.LoadAtlasAsync("", [&](engine::Ref<engine::Atlas> a) { emptyCalls += a ? 100 : 1; }));
    EXPECT_EQ(emptyCalls, 1);
    run(bringUp());
    engine::Ref<engine::Atlas> atlas;
    run(yoo.LoadAtlasAsync(AtlasName::EVENT, [&](engine::Ref<engine::Atlas> a) { atlas = a; }));
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(yoo.GetSpriteFromAtlas(atlas, "Img_EventShort_Sticker_1"));
    // An empty sprite name has to find nothing, even in an atlas that is loaded.
    EXPECT_FALSE(yoo.GetSpriteFromAtlas(atlas, ""));
    engine::Ref<engine::Atlas> emoji;
    run(yoo.LoadSpriteAssetAsync("Emoji_Hero", [&](engine::Ref<engine::Atlas> a) { emoji = a; }));
    EXPECT_TRUE(emoji);

    int unknownCalls = 0;
    // Unlike an atlas load, which answers with an empty reference, a picture load that fails stays
    // silent, so a caller cannot wait for its callback to learn of the failure.
    run(yoo.LoadSpriteAsync("02Resource/UI/loadImg/banner/nothing.png", [&](engine::SpriteRef) { ++unknownCalls; }));
    EXPECT_EQ(unknownCalls, 0) << "a failed picture load calls nothing";
    const std::string banner = "02Resource/UI/loadImg/banner/banner_1.png";
    auto sync = yoo.LoadSpriteSync(banner);
    ASSERT_TRUE(sync);
    // Loading the same address again must give an equal reference, so callers may compare sprites.
    EXPECT_EQ(yoo.LoadSpriteSync(banner), sync);
}

// What the package holds can be asked as soon as it is valid; loading from it waits for the bring-up to activate it.
TEST_F(AssetLoadingTest, ThePackageAnswersWhatItHoldsBeforeItMayBeLoadedFrom) {
    run(bringUp());
    auto& yoo = ResourceManagerYoo::Instance();
    // Clearing the flag by hand recreates the moment between a valid package and an activated one.
    // The package itself stays in place, which is why the questions below still get answers while
    // the loads are refused.
    yoo.initialized = false;
    EXPECT_TRUE(yoo.CheckLocationValid(AtlasName::EVENT));
    EXPECT_FALSE(yoo.GetAllAssetInfos().empty());
    // The folder in this address does not exist, so the match has to come from the file name.
    EXPECT_TRUE(yoo.DebugFindSimilarAddress("elsewhere/UIAtlas_Dynamic_Event.atlas"));
    EXPECT_FALSE(yoo.LoadAtlasSync(AtlasName::EVENT));
    EXPECT_FALSE(yoo.LoadSpriteSync("02Resource/UI/loadImg/banner/banner_1.png"));
    // The manager is shared between tests, so the flag has to go back. The same atlas load
    // succeeding now shows that the flag alone held it off.
    yoo.initialized = true;
    EXPECT_TRUE(yoo.LoadAtlasSync(AtlasName::EVENT));
}

// A sprite found by its name is not a picture at an address of the same text, and an atlas load whose package is let
// go during its frame still answers, with nothing.
TEST_F(AssetLoadingTest, NamesAndAddressesKeepApartAndALoadOutlivesItsPackage) {
    run(bringUp());
    ResourceManager::useActivePackage();
    auto& yoo = ResourceManagerYoo::Instance();
    const std::string name = "Img_EventShort_Sticker_1";
    // Makes sure the name is known as a sprite, so the failed load below can only come from
    // treating the text as an address.
    ASSERT_TRUE(engine::Sprites::tryFind(name));
    EXPECT_FALSE(yoo.LoadSpriteSync(name)) << "no picture is stored at that address";

    int calls = 0;
    engine::Ref<engine::Atlas> atlas;
    // Started on a runner and not driven to its end with run(), so the load is still under way
    // when the package is destroyed on the statement that follows it.
    addRunner().startRoutine(yoo.LoadAtlasAsync(AtlasName::EVENT, [&](engine::Ref<engine::Atlas> a) {
        ++calls;
        atlas = a;
    }));
    yoo.StandardDestroyCurrentPackage();
    frames(3);
    EXPECT_EQ(calls, 1);
    // The variable was empty from the start, so this check means something only together with the
    // call count of 1 above it.
    EXPECT_FALSE(atlas);
    // The resolver is shared by all sprite lookups, so it is taken out again before the package it
    // looks into goes away.
    engine::Sprites::setResolver(nullptr);
}

TEST_F(AssetLoadingTest, BuiltInResourcesAreCachedAndIllustrationsCopiedInactive) {
    EXPECT_TRUE(ResourceManager::loadSound("bgm_title")) << "preloaded when the facade was made";
    EXPECT_FALSE(ResourceManager::loadSound("no_such_sound"));
    // Asking a second time runs with the miss already remembered, and the answer must still be
    // nothing.
    EXPECT_FALSE(ResourceManager::loadSound("no_such_sound"));
    EXPECT_TRUE(ResourceManager::_sound_cache.contains("no_such_sound")) << "a miss is remembered";

    // Both calls build from one cached template, so the copies are different objects while the
    // cache holds a single entry.
    auto* a = ResourceManager::getIllust(1);
    auto* b = ResourceManager::getIllust(1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->activeSelf());
    // Counted before id 999 is asked for, so the number covers the template of id 1 alone.
    EXPECT_EQ(ResourceManager::_illustCacheDic.size(), 1u);
    EXPECT_EQ(ResourceManager::getIllust(999), nullptr);
    EXPECT_TRUE(ResourceManager::getFlyIslandImage(1));
    EXPECT_FALSE(ResourceManager::getFlyIslandImage(99));

    // A second facade object leaves the first in place.
    auto* first = ResourceManager::instance;
    auto second = engine::GameObject::create("ResourceManager2");
    second->addComponent<ResourceManager>();
    frames(1);
    EXPECT_EQ(ResourceManager::instance, first);
}

namespace {
/// Counts the wakings of the illustration it sits on.
class IllustProbe : public engine::Component {
    COMPONENT(IllustProbe)
public:
    // Shared by all probes, so a test has to set it to zero before it counts.
    static inline int woken = 0;
    void awake() override { ++woken; }
};
}  // namespace

// A copy is made inactive, as its template is kept: nothing on it wakes before its cutscene shows it.
TEST_F(AssetLoadingTest, AnIllustrationCopyWakesOnlyWhenShown) {
    // The template below names its component by text, so the class must be registered before
    // getIllust builds a copy.
    engine::ComponentRegistry::add<IllustProbe>();
    IllustProbe::woken = 0;
    // Putting a template into the cache under id 77 lets getIllust serve markup written for this
    // test in place of a shipped illustration.
    ResourceManager::_illustCacheDic[77] =
        std::make_shared<const ObjectTemplate>(ObjectTemplate{"probe", R"(<column class="IllustProbe"/>)"});
    auto* copy = ResourceManager::getIllust(77);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(IllustProbe::woken, 0);
    copy->setActive(true);
    EXPECT_EQ(IllustProbe::woken, 1);
    // The copy has no parent that would clean it up, so the test destroys it. The cache entry and
    // the registration are shared state and would otherwise reach later tests.
    copy->destroy();
    ResourceManager::_illustCacheDic.erase(77);
    engine::ComponentRegistry::remove("IllustProbe");
}

TEST_F(AssetLoadingTest, VoicesAreServedFromTheirCacheAtOnceAfterTheFirstLoad) {
    run(bringUp());
    std::vector<int> types;
    ResourceManager::loadLocaleSound("sound/ui/click", 4, [&](int t, auto clip) {
        EXPECT_TRUE(clip);
        types.push_back(t);
    });
    // The first load has to go through the package, so nothing may arrive inside the call. The
    // number passed in, here 4, comes back with the clip.
    EXPECT_TRUE(types.empty());
    frames(4);
    EXPECT_EQ(types, std::vector<int>{4});
    ResourceManager::loadLocaleSound("sound/ui/click", 1, [&](int t, auto) { types.push_back(t); });
    EXPECT_EQ(types, (std::vector<int>{4, 1})) << "inside the call";
    // The list still holds two entries after this request has had its frames, which is how the
    // silent failure is seen.
    ResourceManager::loadLocaleSound("sound/ui/none", 1, [&](int t, auto) { types.push_back(t); });
    frames(4);
    EXPECT_EQ(types.size(), 2u) << "a missing voice calls nothing";
}

// A sound asked for by its package key plays when the package has served it, not within the call, and by the rules of
// that moment: one that arrives while a cutscene plays is dropped.
TEST_F(AssetLoadingTest, PackageSoundsPlayWhenTheyHaveLoaded) {
    run(bringUp());
    SoundManager::init(*facade->getComponent<ResourceManager>(), nullptr);
    auto* battle = SoundManager::battleEffectSource();
    ASSERT_TRUE(battle);
    SoundManager::playFxSound(SoundType::Battle, "sound/fx/sfx_bomb_02.wav");
    EXPECT_EQ(battle->oneShotsPlaying(), 0) << "played before the package served it";
    frames(4);
    EXPECT_EQ(battle->oneShotsPlaying(), 1);

    // Ends the first shot so that the count is back to zero and the check below speaks for the
    // second sound alone.
    battle->stop();
    bool cutscene = false;
    // The hook refers to a local variable, so it must be cleared before the test returns.
    SoundManager::isCutscenePlaying = [&cutscene] { return cutscene; };
    // Asked for while no cutscene plays, with the flag turned on only afterwards. A check made at
    // the time of the request would let the sound through; only one made on arrival drops it.
    SoundManager::playFxSound(SoundType::Battle, "sound/fx/sfx_bomb_02.wav");
    cutscene = true;
    frames(4);
    EXPECT_EQ(battle->oneShotsPlaying(), 0) << "a battle sound that arrives during a cutscene is dropped";
    SoundManager::isCutscenePlaying = nullptr;
    SoundManager::cleanup();
}

}  // namespace asset_loading_test
