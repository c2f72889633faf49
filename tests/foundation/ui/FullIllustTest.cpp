/*
 * Exercises the layout catalog on its own, by feeding it JSON text and applying an entry to
 * hand-built objects, and then the illustration manager that draws on it. Catalog, screen manager
 * and hooks are static state, so the fixture sets them up before a test and clears them
 * afterwards. The catalog is filled either by ParseText or, once openPackage has run, from the
 * package while the manager serves a request. Manager tests issue requests and then run frames,
 * because pictures and callbacks arrive over later frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"
#include "foundation/ui/IllustLayoutCatalog.h"
#include "foundation/ui/UIFullIllustManager.h"
#include "foundation/ui/UIInstall.h"
#include "foundation/ui/UIManager.h"
#include "support/PackageFixture.h"

namespace full_illust_test {

using Catalog = IllustLayoutCatalog;
using engine::Vec2;
using engine::Vec3;

namespace {
// Has no behaviour; it gives UIManager::init a component on a live object.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

/// The packed package brought up offline (or left down), the screen manager's root for routines, and the log.
class FullIllustTest : public testing_support::PackageTest {
protected:
    FullIllustTest() : PackageTest("illust") {}
    void SetUp() override {
        PackageTest::SetUp();
        usePackagedTexts();
        installKit();
        UIManager::reset();
        // Entries are static and outlive a test, so a key parsed by one test would otherwise be
        // found by the next.
        Catalog::reset();
        uiRoot = engine::GameObject::create("UIRoot");
        UIManager::init(uiRoot->addComponent<Runner>());
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        parent = engine::GameObject::create("IllustParent");
        parent->addComponent<engine::RectTransform>();
        // The callback captures this, which is why TearDown removes it before anything else. Lines
        // are stored in their plain form, so logged() can search for text without the log's marks.
        listener = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            lines.emplace_back(line);
        });
        // Heroes 1 to 99 count as having a model; 0 and 500 do not. The tests use 500 as the hero
        // that has none.
        UIFullIllustManager::hooks().hasHeroModel = [](int heroId) { return heroId > 0 && heroId < 100; };
        frames(1);
    }
    void TearDown() override {
        engine::Log::unlisten(listener);
        UIFullIllustManager::hooks() = {};
        parent.reset();
        facade.reset();
        uiRoot.reset();
        Catalog::reset();
        UIManager::reset();
        PackageTest::TearDown();
    }
    // Kept out of SetUp so that a test can run with the package down. The bring-up has to finish
    // before the package can be made the active one.
    void openPackage() {
        run(bringUp());
        ResourceManager::useActivePackage();
    }
    // Comparisons with the result are by pointer, so a match means the image holds the very sprite
    // the loader hands out for this address, not one that merely looks alike.
    static std::shared_ptr<const engine::Sprite> picture(const std::string& address) {
        return ResourceManagerYoo::Instance().LoadAssetSync<engine::Sprite>(address);
    }
    // Searches everything logged since SetUp; the list is not cleared between the steps of a test,
    // so each step has to look for a text of its own.
    bool logged(std::string_view text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<engine::GameObject> uiRoot, facade, parent;
    std::vector<std::string> lines;
    int listener = 0;
};
}  // namespace

TEST_F(FullIllustTest, CatalogEntriesTakeTheirDefaultsAndTheLaterOfTwoKeysWins) {
    Catalog::ParseText(R"({"entries": [
        {"key": "full_1", "spriteAddress": "a.png"},
        {"key": "full_2", "resScale": [2, 2], "resPos": [5], "resSize": "big", "raycast": false,
         "rootAnchorMin": [0.1, 0.2, 9], "resAnchorMax": [0.25, 0.75]},
        {"key": "full_3", "resScale": [2, 3, 4]},
        {"spriteAddress": "keyless.png"}, {"key": "", "spriteAddress": "empty.png"}, 7, "text",
        {"key": "full_1", "spriteAddress": "b.png"}
    ]})");
    EXPECT_TRUE(Catalog::IsReady());
    EXPECT_FALSE(Catalog::LoadFailed());
    // Eight elements are given: two lack a usable key, two are no objects, and the two full_1
    // entries share one place, which leaves 8 - 2 - 2 - 1 = 3.
    EXPECT_EQ(Catalog::size(), 3u) << "entries without a key and elements that are no objects are skipped";
    Catalog::Entry e;
    ASSERT_TRUE(Catalog::TryGet("full_1", e));
    EXPECT_EQ(e.spriteAddress, "b.png");
    // Neither full_1 entry names this field, so the value is the default: a point anchor at the
    // centre.
    EXPECT_EQ(e.resAnchorMin, Vec2(0.5f, 0.5f));
    EXPECT_EQ(e.resScale, Vec3(1, 1, 1));
    EXPECT_TRUE(e.raycast);
    EXPECT_EQ(e.rootAnchorMax, Vec2(1, 1));
    ASSERT_TRUE(Catalog::TryGet("full_2", e));
    EXPECT_EQ(e.resScale, Vec3(2, 2, 1)) << "two numbers keep z at 1";
    EXPECT_EQ(e.resPos, Vec2(0, 0)) << "one number is no vector";
    // A text in place of the whole array is passed over and the default stays, unlike a text
    // inside an array, which ends the read.
    EXPECT_EQ(e.resSize, Vec2(0, 0));
    EXPECT_FALSE(e.raycast);
    // The third number, 9, is ignored: a two-part vector takes the first two.
    EXPECT_EQ(e.rootAnchorMin, Vec2(0.1f, 0.2f));
    EXPECT_EQ(e.resAnchorMax, Vec2(0.25f, 0.75f));
    ASSERT_TRUE(Catalog::TryGet("full_3", e));
    EXPECT_EQ(e.resScale, Vec3(2, 3, 4));
    EXPECT_FALSE(Catalog::TryGet("full_4", e));

    // A skin of zero or less adds no suffix, so both calls give the hero's plain key.
    EXPECT_EQ(Catalog::MakeFullKey(12, 0), "full_12");
    EXPECT_EQ(Catalog::MakeFullKey(12, -1), "full_12");
    EXPECT_EQ(Catalog::MakeFullKey(12, 3), "full_12_3");
    EXPECT_EQ(Catalog::MakeHalfKey(7), "half_7");
}

TEST_F(FullIllustTest, AnEmptyOrDamagedCatalogFailsAndKeepsWhatWasRead) {
    expectErrors();
    Catalog::ParseText("");
    // Loaded only says that an attempt has ended, even a failed one; IsReady is the check that
    // tells whether the catalog can be used.
    EXPECT_TRUE(Catalog::IsLoaded());
    EXPECT_TRUE(Catalog::LoadFailed());
    EXPECT_FALSE(Catalog::IsReady());
    EXPECT_TRUE(logged("[IllustLayoutCatalog] 加载失败: illust/IllustLayoutCatalog.json"));

    // The failure left by the empty text would otherwise satisfy the next LoadFailed check by
    // itself.
    Catalog::reset();
    // The second entry holds a text where a number belongs: the read stops there, the first entry stays.
    Catalog::ParseText(R"({"entries": [{"key": "full_1", "resPos": [1, 2]}, {"key": "full_2", "resPos": [1, "x"]}]})");
    EXPECT_TRUE(Catalog::LoadFailed());
    Catalog::Entry e;
    // Failure and content can go together: entries read before the damage can still be looked up.
    EXPECT_TRUE(Catalog::TryGet("full_1", e));
    EXPECT_FALSE(Catalog::TryGet("full_2", e));
    EXPECT_TRUE(logged("[IllustLayoutCatalog] 解析失败: "));

    Catalog::reset();
    Catalog::ParseText(R"({"entries": []})");
    EXPECT_TRUE(Catalog::LoadFailed()) << "a catalog with no entry is of no use";
}

TEST_F(FullIllustTest, ApplyPlacesTheImageAndItsTouches) {
    auto root = engine::GameObject::create("Root");
    auto& rootRect = root->addComponent<engine::RectTransform>();
    auto res = engine::GameObject::create("Res", root.get());
    auto& rect = res->addComponent<engine::RectTransform>();
    auto& image = res->addComponent<engine::Image>();
    Catalog::Entry e;
    e.resAnchorMin = {0.2f, 0.3f};
    e.resAnchorMax = {0.8f, 0.9f};
    e.resSize = {40, 60};
    e.resPos = {10, -20};
    e.resScale = {2, 2, 1};
    e.raycast = false;
    e.rootAnchorMin = {0.1f, 0.1f};
    e.rootAnchorMax = {0.9f, 0.9f};
    auto sprite = std::make_shared<engine::Sprite>();
    // Root and picture get different anchors, so values written to the wrong rect would show up
    // below.
    Catalog::Apply(&e, &rootRect, &rect, &image, sprite);
    EXPECT_EQ(rootRect.anchorMin(), Vec2(0.1f, 0.1f));
    EXPECT_EQ(rootRect.anchorMax(), Vec2(0.9f, 0.9f));
    EXPECT_EQ(rect.anchorMin(), Vec2(0.2f, 0.3f));
    EXPECT_EQ(rect.anchorMax(), Vec2(0.8f, 0.9f));
    EXPECT_EQ(rect.pivot(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rect.sizeDelta(), Vec2(40, 60));
    EXPECT_EQ(rect.anchoredPosition(), Vec2(10, -20));
    EXPECT_EQ(res->localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(image.sprite(), sprite);
    EXPECT_TRUE(image.preserveAspect);
    EXPECT_FALSE(image.raycastTarget) << "an entry may let touches through";
    EXPECT_TRUE(image.enabled());

    Catalog::ApplyResOnly(&e, &rect, &image, nullptr);
    EXPECT_EQ(image.sprite(), nullptr);
    EXPECT_FALSE(image.enabled()) << "no picture draws nothing";
    // The image still has no sprite from the call before. A real sprite is passed here, so finding
    // null afterwards proves that a null entry stops the call before the sprite is assigned.
    Catalog::ApplyResOnly(nullptr, &rect, &image, sprite);
    EXPECT_EQ(image.sprite(), nullptr) << "no entry changes nothing";
}

TEST_F(FullIllustTest, SkinsFallBackToTheHeroAndMissingPicturesToTheCommonOne) {
    openPackage();
    UIFullIllustManager illust(*parent);
    int shown = 0;
    // Sends one request and waits up to 120 frames for its callback. The result is true only for
    // exactly one call, so a request that never ends and one that reports twice both fail.
    auto show = [&](int hero, int skin) {
        int before = shown;
        illust.ShowFullIllust(hero, skin, [&] { ++shown; });
        for (int i = 0; i < 120 && shown == before; ++i) frames(1);
        return shown == before + 1;
    };
    ASSERT_TRUE(show(1, 1));
    EXPECT_TRUE(Catalog::IsReady()) << "the catalog came from the package";
    ASSERT_TRUE(illust.sharedRoot());
    EXPECT_EQ(illust.sharedRoot()->parent(), parent.get());
    EXPECT_TRUE(illust.sharedRoot()->activeSelf());
    auto base = picture("illust/Res/full_1.png");
    ASSERT_TRUE(base);
    EXPECT_EQ(illust.resImage()->sprite(), base) << "skin 1 is the hero's own look";
    EXPECT_FALSE(illust.resImage()->raycastTarget);

    ASSERT_TRUE(show(1, 2));
    EXPECT_EQ(illust.resImage()->sprite(), picture("illust/Res/full_1_skin2.png")) << "a skin with its own entry";
    ASSERT_TRUE(show(1, 3));
    EXPECT_EQ(illust.resImage()->sprite(), picture("illust/Res/full_common.png"))
        << "a skin whose picture is not in the package shows the common picture";
    ASSERT_TRUE(show(1, 9));
    EXPECT_EQ(illust.resImage()->sprite(), base) << "a skin with no entry shows the hero's own";
    size_t cached = illust.cachedSprites();
    // The four requests showed three different pictures, yet only two are counted, so being shown
    // does not by itself put a picture in the cache.
    EXPECT_EQ(cached, 2u);
    ASSERT_TRUE(show(500, 0));
    EXPECT_EQ(illust.resImage()->sprite(), picture("illust/Res/full_common.png"));
    EXPECT_EQ(illust.cachedSprites(), cached) << "a hero without a row is not cached";
}

TEST_F(FullIllustTest, OnlyTheLatestRequestShowsAndCallsBack) {
    openPackage();
    UIFullIllustManager illust(*parent);
    std::vector<int> called;
    // The list holds a duplicate and a hero without a model; neither may add to the cache count
    // checked below.
    illust.Preload({2, 2, 3, 500});
    illust.ShowFullIllust(1, [&] { called.push_back(1); });
    illust.ShowFullIllust(2, [&] { called.push_back(2); });
    // A fixed wait rather than a stop at the first callback, so that a late call from the replaced
    // request for hero 1 would still be caught.
    frames(60);
    EXPECT_EQ(called, std::vector<int>{2});
    EXPECT_EQ(illust.resImage()->sprite(), picture("illust/Res/full_2.png"));
    // The count also shows that the replaced request for hero 1 left no picture in the cache.
    EXPECT_EQ(illust.cachedSprites(), 2u) << "heroes 2 and 3 were loaded ahead, once each";

    illust.ShowFullIllust(3, [&] { called.push_back(3); });
    // Checked before any frame runs: hiding happens inside the call, even though hero 3 was
    // already loaded ahead.
    EXPECT_FALSE(illust.sharedRoot()->activeSelf()) << "a new request hides the picture at once";
    frames(30);
    EXPECT_EQ(called, (std::vector<int>{2, 3}));
    illust.SetAllIllustActive(false);
    EXPECT_FALSE(illust.sharedRoot()->activeSelf());
}

TEST_F(FullIllustTest, WithoutTheSharedObjectARequestStillEnds) {
    expectErrors();
    // The package is not up: the shared object cannot be loaded, the catalog is given here.
    Catalog::ParseText(R"({"entries": [{"key": "full_common", "spriteAddress": "illust/Res/full_common.png"}]})");
    UIFullIllustManager illust(*parent);
    int called = 0;
    illust.ShowFullIllust(1, [&] { ++called; });
    frames(10);
    EXPECT_TRUE(illust.sharedFailed());
    EXPECT_EQ(called, 1) << "the caller hears the end of the request instead of waiting for ever";
    EXPECT_TRUE(logged("[UIFullIllustManager] 共用预制体加载失败: illust/Illust_Full_Shared.prefab"));
}

TEST_F(FullIllustTest, AScreenGoneWhileAPictureLoadsLeavesNothingBehind) {
    openPackage();
    // Declared outside the block, so a callback arriving after the manager is gone would be
    // counted rather than write to a dead variable.
    int called = 0;
    {
        UIFullIllustManager illust(*parent);
        illust.ShowFullIllust(4, [&] { ++called; });
        // One frame lets the request begin; the manager is then destroyed at the end of the block
        // with the request still open.
        frames(1);
    }
    // Gives the abandoned load time to finish, which is when a leftover callback would fire.
    frames(30);
    EXPECT_EQ(called, 0);
}

}  // namespace full_illust_test
