/*
 * Checks what is loaded ahead of use, and what a lookup shows when its asset is missing. The
 * fixture brings up the packed package offline, and each test decides for itself whether to do so,
 * since several rules concern the time before it is ready. Atlases and emoji assets go through an
 * Init call that fills a list of names and a Preload routine that works through it, after which
 * sprite lookups and text layout use the results. Banner links and package sound keys are covered
 * as further ways into the same package.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/package/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/assets/WebBannerManager.h"
#include "support/PackageFixture.h"

namespace asset_preload_test {

namespace {
/// The shipped package the build packed, brought up offline.
class AssetPreloadTest : public testing_support::PackageTest {
protected:
    AssetPreloadTest() : PackageTest("preload") {}
};
}  // namespace

// An unready package ends the preload with false and no progress step. The optional result tells a
// reported failure apart from a callback that never came.
TEST_F(AssetPreloadTest, BeforeTheBringUpNothingIsPreloadedAndNothingReported) {
    int calls = 0;
    std::optional<bool> done;
    run(ResourceManager::PreloadYooAssetAtlas([&](float, std::string) { ++calls; }, [&](bool ok) { done = ok; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(done, false);
}

// Before the bring-up every thumbnail lookup misses, one error line a lookup: an owned hero's skin thumbnail and its
// one fallback are two lookups, a hero the player lacks (or the basic look) two as well.
TEST_F(AssetPreloadTest, AMissingThumbnailFallsBackOnceWhateverTheSkin) {
    // The hook is shared, so it is saved here and put back at the end of the test.
    auto owned = ResourceManager::ownedHeroSkin;
    // Hero 7 is owned and wears skin 2, and no other hero is owned. The three cases therefore ask
    // for a worn skin, for the basic look of an owned hero, and for a hero the player lacks.
    ResourceManager::ownedHeroSkin = [](int heroId) { return heroId == 7 ? std::optional<int>(2) : std::nullopt; };
    struct Case {
        int heroId;
        bool useBasic;
    } cases[] = {{7, false}, {7, true}, {8, false}};
    for (auto& c : cases) {
        expectErrors();
        EXPECT_FALSE(ResourceManager::getHeroThumbnail(c.heroId, c.useBasic));
        // Two lines mean the first lookup and one fallback. A third would show that the fallback
        // was tried again.
        EXPECT_EQ(takeErrors().size(), 2u) << c.heroId << (c.useBasic ? " basic" : "");
    }
    ResourceManager::ownedHeroSkin = owned;
}

TEST_F(AssetPreloadTest, EveryUiAtlasAndEmojiAssetLoadsAndTheChainKeepsItsOrder) {
    run(bringUp());
    ASSERT_TRUE(ResourceManagerYoo::Instance().IsReady());
    std::vector<std::pair<float, std::string>> steps;
    std::optional<bool> atlases, emoji;
    // The Init call fills the list of names that the preload works through, so it has to come
    // first.
    ResourceManager::InitYooAssetAtlasSet();
    run(ResourceManager::PreloadYooAssetAtlas([&](float p, std::string m) { steps.emplace_back(p, m); },
                                              [&](bool ok) { atlases = ok; }));
    EXPECT_EQ(atlases, true);
    ASSERT_EQ(steps.size(), 26u);
    // Progress is a percentage with one report for each of the 26 names, so the first is 100 / 26,
    // about 3.85, and the last is exactly 100.
    EXPECT_NEAR(steps.front().first, 100.f / 26, 1e-4);
    EXPECT_EQ(steps.front().second, "预加载图集: UIAtlas_Abyss_Rune");
    EXPECT_EQ(steps.back().first, 100.f);
    // Names stay in the list when they load, so a full success leaves all 26.
    EXPECT_EQ(ResourceManager::_yooAssetAtlasSet.size(), 26u);

    ResourceManager::InitYooAssetSpriteAssetSet();
    run(ResourceManager::PreloadYooAssetSpriteAsset(nullptr, [&](bool ok) { emoji = ok; }));
    EXPECT_EQ(emoji, true);
    std::vector<std::string> chain;
    for (auto& a : ResourceManager::textSpriteChain()) chain.push_back(a->name());
    // Comparing the lists in order matters because the chain must follow the whitelist and not the
    // order in which loads happen to finish.
    EXPECT_EQ(chain, ResourceManager::YooAssetSpriteAssetWhitelist);

    // The shipped fallbacks exist, so every lookup of an unknown hero, face or floor shows something.
    struct Case {
        const char* what;
        ResourceManager::SpriteRef sprite;
    } cases[] = {{"thumbnail", ResourceManager::getHeroThumbnail(999999, 0)},
                 {"face", ResourceManager::getHeroDialogueThumbnail(999999, 9)},
                 {"sticker", ResourceManager::getShortEventSticker(999999)},
                 {"sticker thumbnail", ResourceManager::getShortEventStickerThum(999999)}};
    expectErrors();
    for (auto& c : cases) EXPECT_TRUE(c.sprite) << c.what;
    EXPECT_EQ(ResourceManager::getHeroThumbnail(1, 0), ResourceManager::getHeroThumbnail(1, 0))
        << "a found sprite is the same object every time";
    // An unknown hero falls back to the thumbnail of hero 1, skin 0.
    EXPECT_EQ(ResourceManager::getHeroThumbnail(999999, 0), ResourceManager::getHeroThumbnail(1, 0));
}

// A text laid out before the emoji assets arrive is laid out again with them, shown or not, and a sprite may be
// named by its asset.
TEST_F(AssetPreloadTest, TextsLaidOutBeforeTheEmojiAssetsTakeTheirSpritesAfter) {
    run(bringUp());
    ResourceManager::useActivePackage();
    auto host = engine::GameObject::create("texts");
    auto& shown = host->addComponent<engine::Label>();
    shown.setText("<sprite name=bdc_1> 12");
    // This label sits on no game object, which makes it the case of a text that is not shown.
    engine::Label hidden;
    hidden.setText("<sprite=bdc_1> 12");
    expectErrors();
    // Measuring lays both texts out while the sprite is still unknown. That is the state the later
    // layout has to replace, and the errors it logs are expected and thrown away.
    float before = shown.preferredSize().x, hiddenBefore = hidden.preferredSize().x;
    takeErrors();
    EXPECT_FALSE(engine::Sprites::tryFind("Emoji_Bdc/bdc_2")) << "no asset is known by name yet";

    ResourceManager::InitYooAssetSpriteAssetSet();
    std::optional<bool> emoji;
    run(ResourceManager::PreloadYooAssetSpriteAsset(nullptr, [&](bool ok) { emoji = ok; }));
    ASSERT_EQ(emoji, true);
    EXPECT_GT(shown.preferredSize().x, before + 10) << "the sprite now takes its room";
    EXPECT_GT(hidden.preferredSize().x, hiddenBefore + 10);
    // The sprite found as asset/sprite must be the very one that the loaded asset holds under the
    // plain name.
    auto bdc = ResourceManager::_loadedSpriteAssetCache.at("Emoji_Bdc");
    EXPECT_EQ(engine::Sprites::tryFind("Emoji_Bdc/bdc_2"), bdc->find("bdc_2"));
    host->destroy();
}

TEST_F(AssetPreloadTest, AnAtlasThePackageLacksFailsThePreloadAndIsLookedUpNoMore) {
    run(bringUp());
    ResourceManager::InitYooAssetAtlasSet();
    // Adds a 27th name that the package does not hold. The preload must report failure, yet drop
    // only this name and keep the 26 that loaded.
    ResourceManager::_yooAssetAtlasSet.push_back("UIAtlas_Not_Shipped");
    std::optional<bool> done;
    run(ResourceManager::PreloadYooAssetAtlas(nullptr, [&](bool ok) { done = ok; }));
    EXPECT_EQ(done, false);
    EXPECT_EQ(ResourceManager::_yooAssetAtlasSet.size(), 26u) << "the others stay";
    expectErrors();
    EXPECT_FALSE(ResourceManager::getSpriteFromAtlas("UIAtlas_Not_Shipped", "x"));
    auto errors = takeErrors();
    // A single error line shows that the lookup stops at the missing name and does not try the
    // package again under other spellings.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ResourceManager::[UIAtlas_Not_Shipped.atlas] is NOT EXIST"), std::string::npos);
}

// The query is cut off, and the scheme is matched in any letter case but the folder is not, so
// Banner is refused where banner is taken. Text that is no link is kept as it stands if it has a
// folder, and a bare word gives nothing.
TEST(WebBanners, LinksNameAPictureByItsLastFolderAndFile) {
    struct Case {
        const char* link;
        std::optional<std::string> address;
    } cases[] = {
        {"https://cdn.example/a/b/banner/sale.png?v=3", "02Resource/UI/loadImg/banner/sale.png"},
        {"HTTPS://x/hot_news/n.png", "02Resource/UI/loadImg/hot_news/n.png"},
        {"https://cdn.example/Banner/sale.png", std::nullopt},
        {"https://cdn.example/other/sale.png", std::nullopt},
        {"https://cdn.example/banner/", std::nullopt},
        {"02Resource/UI/loadImg/anything/x.png", "02Resource/UI/loadImg/anything/x.png"},
        {"events/x.png", "events/x.png"},
        {"plain", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(WebBannerManager::NormalizeAddress(c.link), c.address) << c.link;
    // The suffix goes on the first folder below loadImg, and deeper folders stay, so
    // banner/a/b.png becomes banner_hot/a/b.png. A path with no file name, or with a folder that
    // is already hot in any letter case, has no override.
    EXPECT_EQ(YooLegacyAddressMap::TryGetLoadImgHotOverridePath(std::string("02Resource/UI/loadImg/banner/a/b.png")),
              "02Resource/UI/loadImg/banner_hot/a/b.png");
    EXPECT_FALSE(YooLegacyAddressMap::TryGetLoadImgHotOverridePath(std::string("02Resource/UI/loadImg/banner/")));
    EXPECT_FALSE(YooLegacyAddressMap::TryGetLoadImgHotOverridePath(std::string("02Resource/UI/loadImg/x_HOT/b.png")));
}

TEST_F(AssetPreloadTest, ABannerComesFromThePackageOnlyOnceItIsReady) {
    auto& runner = addRunner();
    // Banner loads run as routines on the component this hook returns. It refers to a local
    // runner, so the hook is cleared at the end of the test.
    WebBannerManager::runner = [&runner]() -> engine::Component* { return &runner; };
    int early = 0;
    WebBannerManager::ImageLoad("https://cdn.example/banner/banner_1.png", [&](engine::SpriteRef) { ++early; });
    frames(5);
    run(bringUp());
    frames(5);
    // Checked after the bring-up and five more frames, so a request that had merely been queued
    // would show up here.
    EXPECT_EQ(early, 0) << "a request made before the package is ready never calls back";

    engine::SpriteRef shown;
    int missing = 0;
    WebBannerManager::ImageLoad("https://cdn.example/banner/banner_1.png", [&](engine::SpriteRef s) { shown = s; });
    WebBannerManager::ImageLoad("https://cdn.example/banner/none.png", [&](engine::SpriteRef) { ++missing; });
    frames(5);
    EXPECT_TRUE(shown);
    EXPECT_EQ(missing, 0);
    WebBannerManager::runner = nullptr;
}

TEST_F(AssetPreloadTest, OnlyKeysThePackageShipsAreValidAndItsSoundsLoad) {
    // The second argument is the answer for a key that cannot be confirmed. Before the bring-up
    // that includes a key the package does hold.
    EXPECT_EQ(ResourceManager::getValidKey("sound/ui/click", ""), "") << "before the package is up";
    run(bringUp());
    ResourceManager::useActivePackage();
    EXPECT_EQ(ResourceManager::getValidKey("sound/ui/click", ""), "sound/ui/click");
    EXPECT_EQ(ResourceManager::getValidKey("sound/hero/nobody_attack.wav", "none"), "none");
    EXPECT_TRUE(ResourceManager::loadPackageSound("sound/ui/click"));
    EXPECT_FALSE(ResourceManager::loadPackageSound("UIAtlas_Abyss_Rune")) << "an atlas is no sound";
}

}  // namespace asset_preload_test
