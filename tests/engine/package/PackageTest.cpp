// The packer run on a small content folder, and the package it writes read back the way the client reads it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "AtlasBuilder.h"
#include "Content.h"
#include "Packer.h"
#include "engine/animation/SkeletonData.h"
#include "engine/package/Package.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace package_test {

namespace fs = std::filesystem;
using namespace engine;

namespace {
void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
/// The colour at the middle of a sprite, as 0xRRGGBBAA.
uint32_t centreOf(const Sprite& sprite) {
    auto& pixels = sprite.texture->pixels();
    size_t x = static_cast<size_t>(sprite.region.x + sprite.region.w / 2),
           y = static_cast<size_t>(sprite.region.y + sprite.region.h / 2);
    const uint8_t* p = &pixels[(y * static_cast<size_t>(sprite.texture->width()) + x) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
std::string get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const char* kButton =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" data-pivot="0.5 0" data-border="6 6 4 4">
  <rect width="40" height="20" rx="4" fill="#ff0000"/>
</svg>
)";
}  // namespace

class PackerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeFixture();
    }
    /// A fresh content folder: an atlas and a text sprite asset, art, icons, a layout, texts and sounds.
    void writeFixture() {
        root = fs::temp_directory_path() / ("corvane-packer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        content = root / "content";
        options.content = content;
        options.out = root / "out";
        put(content / "theme/atlases.tsv",
            "# name kind filter scale icon\nUI_Kit\tatlas\tbilinear\t2\t32\nEmoji_Test\tsprites\n");
        put(content / "theme/icons.tsv", "icon_gem_[1-2]\tUI_Kit,Emoji_Test\t💎\t-\t-\n");
        put(content / "alpha/art/UI_Kit/button.svg", kButton);
        put(content / "alpha/layouts/UI-Alpha.xml", "<page class=\"UIAlpha\"><label name=\"_title\"/></page>\n");
        put(content / "alpha/texts.tsv",
            "ALPHA.TITLE\t标题\tTitle\nALPHA.PIPE\t甲||乙\tA||B\nALPHA.ONLY_ZH\t只有中文\n");
        put(content / "beta/texts.tsv", "# beta\nBETA.NAME\t名字\tName\n");
        put(content / "alpha/images/banner/pic.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" data-glyphs=\"🟥 20 20 36\">"
            "<rect width=\"40\" height=\"40\" fill=\"#ffffff\"/></svg>");
        put(content / "alpha/resources/ui/dot.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\"><rect width=\"8\" height=\"6\" "
            "fill=\"#0000ff\"/></svg>");
        put(content / "theme/sounds.tsv", "sound/ui/click\tclick\tpackage\tvolume=0.3\nbgm_title\tpop\tbuiltin\n");
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }

    Ref<Package> open() {
        auto folder = packer::packageFolder(options).string();
        auto version = Package::readVersion(folder, options.package);
        if (!version) return {};
        return Package::open(options.package, *version, {folder, {folder}});
    }
    fs::path bundleFile(const std::string& name) {
        auto p = open();
        for (auto& b : p->manifest().bundles)
            if (b.name == name) return packer::packageFolder(options) / b.file;
        return {};
    }

    fs::path root, content;
    packer::Options options;
};

TEST_F(PackerTest, AtlasesKeepTheirSpritesPivotsBordersAndPixels) {
    packer::pack(options);
    auto package = open();
    ASSERT_TRUE(package);
    EXPECT_EQ(package->version(), "v2.10.1.1");

    auto atlas = package->loadAtlas("UI_Kit");
    ASSERT_TRUE(atlas);
    auto button = atlas->find("button");
    ASSERT_TRUE(button);
    // Drawn at 2 pixels per unit: 80 x 40 pixels, borders in pixels.
    EXPECT_EQ(atlas->scale(), 2);
    EXPECT_EQ(button->size(), Vec2(80, 40));
    EXPECT_EQ(button->pivot, Vec2(0.5f, 0));
    EXPECT_EQ(button->border, (SliceBorder{12, 8, 12, 8}));
    // The page is decoded when its pixels are first needed, and can let them go and make the same ones again.
    EXPECT_FALSE(button->texture->hasPixels());
    EXPECT_EQ(centreOf(*button), 0xff0000ffu);
    EXPECT_TRUE(button->texture->releasePixels());
    EXPECT_EQ(centreOf(*button), 0xff0000ffu);

    // A range row makes one sprite a number, in each atlas it names; the same object comes back every time.
    EXPECT_TRUE(atlas->find("icon_gem_1"));
    EXPECT_TRUE(atlas->find("icon_gem_2"));
    EXPECT_FALSE(atlas->find("icon_gem_3"));
    EXPECT_EQ(package->loadAtlas("UI_Kit"), atlas);
    auto emoji = package->loadSpriteAsset("Emoji_Test");
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->findCode(U'💎')->name, "icon_gem_1");
    EXPECT_EQ(emoji->codeOf("icon_gem_2"), U'💎');
    // The kind is part of the address: an atlas is not a text sprite asset.
    EXPECT_FALSE(package->loadSpriteAsset("UI_Kit"));

    // Layouts are found by their screen key and by their layout name; sounds by their key.
    EXPECT_TRUE(package->contains("ui/alpha/UI-Alpha.prefab"));
    EXPECT_EQ(package->find("alpha/UI-Alpha")->path, "ui/alpha/UI-Alpha.prefab");
    auto layout = package->loadBytes("ui/alpha/UI-Alpha.prefab", package::AssetKind::Template);
    ASSERT_TRUE(layout);
    EXPECT_NE(layout->find("_title"), std::string::npos);
    auto click = package->loadBytes("sound/ui/click", package::AssetKind::Audio);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->substr(0, 4), "RIFF");
    EXPECT_FALSE(package->contains("sound/ui/missing"));

    // A picture of its own, with an emoji drawn over it in colour.
    auto picture = package->loadSprite("banner/pic.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), Vec2(40, 40));
    uint32_t middle = centreOf(*picture);
    EXPECT_GT(middle >> 24, 0xc0u) << std::hex << middle;
    EXPECT_LT((middle >> 16) & 255, 0x80u) << std::hex << middle;

    BuiltinResources builtin(packer::resourcesFolder(options).string());
    EXPECT_TRUE(builtin.read("bgm_title"));
    auto dot = builtin.loadSprite("ui/dot");
    ASSERT_TRUE(dot) << "a built-in SVG becomes a picture";
    EXPECT_EQ(centreOf(*dot), 0x0000ffffu);
    // A key names a file below the root and nothing else.
    for (const char* outside : {"/etc/passwd", "../out/yoo/DefaultPackage/DefaultPackage.version", ""})
        EXPECT_FALSE(builtin.locate(outside)) << outside;
    EXPECT_TRUE(package::readFile((packer::packageFolder(options) / package::kBuiltinCatalogFile).string(), nullptr));
}

// An asset's load reads and checks its whole bundle; none of the bundle stays held once the asset is handed over.
TEST_F(PackerTest, ALoadedAssetLeavesNoBundleHeld) {
    constexpr size_t kBig = 4u << 20;
    put(content / "alpha/files/big.txt", std::string(kBig, 'x'));
    packer::pack(options);
    auto package = open();
    ASSERT_TRUE(package);
    auto heap = [] {
        auto m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    size_t before = heap();
    EXPECT_EQ(package->loadBytes("big.txt", package::AssetKind::Text).value_or("").size(), kBig);
    EXPECT_LT(heap(), before + kBig / 4) << "the bundle's bytes outlived the load";
}

TEST_F(PackerTest, TextsBecomeThePackagedLocaleAndTheServiceTexts) {
    packer::pack(options);
    BuiltinResources builtin(packer::resourcesFolder(options).string());
    auto chinese = builtin.read("locale/ChineseSimplified");
    ASSERT_TRUE(chinese);
    // Only the first "||" separates; a text may hold more of them.
    EXPECT_EQ(*chinese, "ALPHA.TITLE||标题\nALPHA.PIPE||甲||乙\nALPHA.ONLY_ZH||只有中文\nBETA.NAME||名字\n");
    EXPECT_EQ(get(packer::serviceTextsFile(options)), "ALPHA.TITLE||Title\nALPHA.PIPE||A||B\nBETA.NAME||Name\n");
}

TEST_F(PackerTest, RebuildsOnlyWhatChanged) {
    auto first = packer::pack(options);
    EXPECT_EQ(first.kept, 0);
    auto again = packer::pack(options);
    EXPECT_EQ(again.built, 0);
    EXPECT_EQ(again.kept, first.built);

    auto oldBundle = bundleFile("atlas_UI_Kit");
    put(content / "alpha/art/UI_Kit/button.svg",
        std::string(kButton).replace(std::string(kButton).find("#ff0000"), 7, "#00ff00"));
    auto changed = packer::pack(options);
    EXPECT_EQ(changed.built, 1);
    EXPECT_FALSE(fs::exists(oldBundle)) << "the replaced bundle is removed";
    EXPECT_EQ(centreOf(*open()->loadAtlas("UI_Kit")->find("button")), 0x00ff00ffu);

    // A bundle deleted from the output is made again even though its inputs did not change.
    fs::remove(bundleFile("ui_alpha"));
    EXPECT_EQ(packer::pack(options).built, 1);
    EXPECT_TRUE(open()->contains("alpha/UI-Alpha"));
}

TEST_F(PackerTest, BadContentNamesItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* where;
    } cases[] = {
        {"alpha/texts.tsv", "A.B\t甲\tA\nA.C\n", "alpha/texts.tsv:2"},
        {"beta/texts.tsv", "X\t乙\n\nALPHA.TITLE\t又\n", "beta/texts.tsv:3"},
        {"alpha/texts.tsv", "A.EMPTY\t\tEnglish only\n", "alpha/texts.tsv:1"},
        {"theme/icons.tsv", "# icons\nicon_x\tNo_Such_Atlas\t💎\n", "theme/icons.tsv:2"},
        {"theme/icons.tsv", "icon_x\tUI_Kit\t💎\tround\n", "theme/icons.tsv:1"},
        {"theme/icons.tsv", "icon_x\tUI_Kit\t💎\nicon_x\tUI_Kit\t💰\n", "theme/icons.tsv:2"},
        {"theme/sounds.tsv", "sound/a\tclick\tpackage\nsound/b\tclick\tpackage\tloudness=3\n", "theme/sounds.tsv:2"},
        {"theme/atlases.tsv", "UI_Kit\tatlas\tsmooth\n", "theme/atlases.tsv:1"},
        {"alpha/layouts/Broken.xml", "<page>\n  <row>\n</page>\n", "alpha/layouts/Broken.xml:3"},
        {"alpha/art/UI_Kit/bad.svg", "<svg width=\"4\" height=\"4\">\n<rect\n</svg>", "alpha/art/UI_Kit/bad.svg:3"},
        {"alpha/art/Nowhere/x.svg", kButton, "alpha/art/Nowhere/x.svg"},
        {"alpha/files/table.json", "{\n  \"a\": 1,\n  \"b\": \n}\n", "alpha/files/table.json:4"},
    };
    for (auto& c : cases) {
        writeFixture();
        put(content / c.file, c.text);
        try {
            packer::pack(options);
            ADD_FAILURE() << c.file << " was packed";
        } catch (const packer::ContentError& e) {
            EXPECT_EQ(e.where(), c.where) << e.what();
        }
    }
}

TEST_F(PackerTest, DamagedOrMissingPiecesGiveOneErrorLineNamingThem) {
    packer::pack(options);
    expectErrors();
    auto folder = packer::packageFolder(options);

    // A bundle with one byte changed fails its digest; its atlas is not served, and the line is written once.
    auto bundle = bundleFile("atlas_UI_Kit");
    std::string bytes = get(bundle), intact = bytes;
    bytes[bytes.size() / 2] ^= 0x40;
    put(bundle, bytes);
    auto package = open();
    EXPECT_FALSE(package->loadAtlas("UI_Kit"));
    EXPECT_FALSE(package->loadAtlas("UI_Kit"));
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(bundle.filename().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    // The other bundles are still served.
    EXPECT_TRUE(package->loadSpriteAsset("Emoji_Test"));

    // A missing bundle is listed as missing and named when loaded.
    auto layouts = bundleFile("ui_alpha");
    fs::remove(layouts);
    package = open();
    auto missing = package->missingBundles();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].file, layouts.filename().string());
    EXPECT_FALSE(package->loadBytes("alpha/UI-Alpha", package::AssetKind::Template));
    errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(layouts.filename().string()), std::string::npos) << errors[0];

    // Assets are read from their bundle file when loaded, and a packed picture again when its pixels are made: a
    // file changed after it passed its check serves nothing more, with one line, and the picture stays blank.
    put(bundle, intact);
    package = open();
    auto atlas = package->loadAtlas("UI_Kit");
    ASSERT_TRUE(atlas);
    auto page = atlas->pages().at(0);
    ASSERT_FALSE(page->hasPixels()) << "a page is decoded when first drawn";
    auto kit = bundle;
    put(kit, intact.substr(0, intact.size() / 2));
    auto& pixels = page->pixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }));
    errors = takeErrors();
    ASSERT_GE(errors.size(), 1u);
    EXPECT_NE(errors[0].find(kit.filename().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("changed"), std::string::npos) << errors[0];
    // An intact copy of the bundle in another of its folders serves instead.
    auto spare = root / "spare";
    put(spare / kit.filename(), intact);
    put(kit, intact);
    auto version = Package::readVersion(folder.string(), options.package);
    package = Package::open(options.package, *version, {folder.string(), {folder.string(), spare.string()}});
    page = package->loadAtlas("UI_Kit")->pages().at(0);
    put(kit, intact.substr(0, intact.size() / 2));
    EXPECT_FALSE(std::all_of(page->pixels().begin(), page->pixels().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(takeErrors().empty());

    // A manifest that does not match its hash file is refused as a whole.
    auto manifest = folder / package::manifestFileName(options.package, options.version);
    put(manifest, get(manifest) + " ");
    EXPECT_FALSE(open());
    errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(manifest.filename().string()), std::string::npos) << errors[0];
}

TEST(PackageFormat, ManifestRefusesBundleNamesThatLeaveTheFolder) {
    for (const char* name : {"../evil.bundle", "/etc/passwd", "a/b.bundle", "..", ""}) {
        package::Manifest m{"DefaultPackage", "v1", {{"x", name, 1, std::string(64, 'a')}}, {}};
        std::string error;
        EXPECT_FALSE(package::Manifest::parse(m.write(), &error)) << name;
    }
    package::Manifest good{"DefaultPackage",
                           "v1",
                           {{"x", "x_1.bundle", 1, std::string(64, 'a')}},
                           {{"a/b.json", "b", package::AssetKind::Text, 0}}};
    auto parsed = package::Manifest::parse(good.write(), nullptr);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->assets[0].address, "b");
    // Downloaded bytes are stored only when they match their record.
    testing_support::TempFolder folder("bundle-store");
    package::BundleRecord record{"x", "x_1.bundle", 3, package::sha256Hex("abc")};
    std::string error;
    EXPECT_FALSE(Package::storeBundle(folder.string(), record, "abd", &error));
    EXPECT_FALSE(fs::exists(folder / "x_1.bundle"));
    EXPECT_TRUE(Package::storeBundle(folder.string(), record, "abc", &error)) << error;
    EXPECT_EQ(get(folder / "x_1.bundle"), "abc");
}

// Pictures of a lower group go onto the first page before any of a higher group, however small they are, so the
// parts that one battle draws share a texture; the page size and the rest of the packing are unchanged.
TEST(AtlasPacking, ALowerGroupFillsTheFirstPageBeforeLargerPicturesOfAHigherOne) {
    packer::AtlasBuilder atlas;
    auto add = [&](const std::string& name, int w, int h, int group) {
        packer::AtlasBuilder::Item item;
        item.region.name = name;
        item.picture = packer::Picture(w, h);
        item.group = group;
        atlas.add(std::move(item));
    };
    for (const char* big : {"big1", "big2", "big3"}) add(big, 60, 28, 1);
    add("small", 20, 20, 0);
    auto packed = atlas.pack("A", "a", false, 1, 64);
    ASSERT_EQ(packed.pagePngs.size(), 2u);
    std::map<std::string, int> pageOf;
    for (auto& region : packed.record.regions) pageOf[region.name] = region.page;
    EXPECT_EQ(pageOf["small"], 0);
    EXPECT_EQ(pageOf["big1"], 0);
    EXPECT_EQ(pageOf["big2"], 1) << "the larger pictures that no longer fit go to the second page";
    EXPECT_EQ(pageOf["big3"], 1);
}

TEST_F(PackerTest, AFigureIsOneRowDressingASharedRig) {
    put(content / "figures/figures.tsv",
        "table\trig\tpath\tthumbnail_atlas\tthumbnail\toverrides\n"
        "people.tsv\tperson\tunit_skeleton/hero/{key}_SkeletonData.asset\tThumbs\tthum_{id}\t-\n");
    put(content / "figures/people.tsv",
        "id\tkey\tcloth\tweapon\n1\tred_one\t#ff0000\tsword\n2\tblue_one\t#0000ff\tbow\n");
    put(content / "figures/parts/body.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\" data-pivot=\"0.5 0\">"
        "<rect width=\"10\" height=\"20\" fill=\"{cloth}\"/></svg>");
    put(content / "figures/rigs/person.json", R"({
      "thumbnail": {"bone": "root", "y": 10, "size": 24},
      "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "hat", "bone": "root", "attachment": "hat"}],
      "attachments": {"body": {"body": {"part": "body"}}, "hat": {"hat": {"part": "hat_{key}", "optional": true}}},
      "events": {"atk_eff": {}},
      "animations": {
        "attack": {"duration": 0.6, "events": [{"time": 0.3, "name": "atk_eff"}]},
        "attack@weapon=bow": {"duration": 0.8, "events": [{"time": 0.5, "name": "atk_eff"}]}
      }})");
    packer::pack(options);
    auto package = open();
    auto red = package->loadBytes("unit_skeleton/hero/red_one_SkeletonData.asset", package::AssetKind::Skeleton);
    auto blue = package->loadBytes("unit_skeleton/hero/blue_one_SkeletonData.asset", package::AssetKind::Skeleton);
    ASSERT_TRUE(red && blue);
    auto redData = SkeletonData::parse(*red, "red"), blueData = SkeletonData::parse(*blue, "blue");
    // The part is drawn once per palette, and stands on its bone by its own pivot.
    auto redBody = *redData->defaultSkin().find(0, "body"), blueBody = *blueData->defaultSkin().find(0, "body");
    EXPECT_NE(redBody->region, blueBody->region);
    EXPECT_EQ(redBody->y, 10);
    EXPECT_EQ(redBody->height, 20);
    auto parts = package->loadAtlas("figures/Atlas_Figures");
    ASSERT_TRUE(parts);
    EXPECT_TRUE(parts->find(redBody->region));
    // A missing optional part leaves its slot empty; a variant animation replaces its base for the rows it names.
    EXPECT_EQ(redData->findSlot("hat") >= 0 ? redData->slots[redData->findSlot("hat")].attachment : "?", "");
    EXPECT_EQ(redData->findAnimation("attack")->duration, 0.6f);
    EXPECT_EQ(blueData->findAnimation("attack")->duration, 0.8f);
    EXPECT_EQ(blueData->findAnimation("attack@weapon=bow"), nullptr);
    EXPECT_TRUE(package->loadAtlas("Thumbs")->find("thum_2"));

    // A row that names a part that does not exist is refused with its line.
    put(content / "figures/people.tsv", "id\tkey\tcloth\tweapon\n1\tred_one\t#ff0000\tsword\n2\tblue_one\t#0000ff\n");
    try {
        packer::pack(options);
        ADD_FAILURE() << "a short row was packed";
    } catch (const packer::ContentError& e) {
        EXPECT_EQ(e.where(), "figures/people.tsv:3");
    }
}

// The game's own figures, as packed by ./test: every figure has the animations and events that battles wait for, and
// every picture it names is in the parts atlas.
TEST(ArtKit, EveryFigureHasWhatTheBattleNeeds) {
    const char* build = std::getenv("CORVANE_BUILD");
    fs::path folder = fs::path(build ? build : "build/dev") / "package" / "yoo" / "DefaultPackage";
    auto version = Package::readVersion(folder.string(), "DefaultPackage");
    if (!version) GTEST_SKIP() << "the content is not packed (./test packs it)";
    auto package = Package::open("DefaultPackage", *version, {folder.string(), {folder.string()}});
    ASSERT_TRUE(package);
    auto parts = package->loadAtlas("figures/Atlas_Figures");
    ASSERT_TRUE(parts);
    struct Need {
        const char* prefix;
        std::vector<std::string> animations;
        std::vector<std::pair<std::string, std::string>> events;  // animation, event
    };
    const std::vector<std::string> unit = {"idle", "move", "attack", "skill",         "damage", "damage2",
                                           "dead", "stun", "sleep",  "petrification", "promote"};
    std::vector<std::string> person = unit;
    for (auto* extra : {"idle_general", "move_general", "skill_tanker", "skill_meleedealer", "skill_rangedealer",
                        "skill_supporter", "shock"})
        person.push_back(extra);
    std::vector<std::string> creature = unit;
    creature.push_back("init");
    const std::vector<Need> needs = {
        {"unit_skeleton/hero/", person, {{"attack", "atk_eff"}, {"skill", "skill_eff"}}},
        {"captain/skeleton/", person, {{"attack", "atk_eff"}, {"skill_tanker", "skill_eff"}}},
        {"unit_skeleton/monster/", creature, {{"attack", "atk_eff"}, {"skill", "skill_eff"}, {"init", "entrance_end"}}},
        {"familiar/", creature, {{"attack", "atk_eff"}, {"skill", "skill_eff"}}},
        {"corvane/skeleton/", {"idle", "move", "damage", "defeat"}, {{"defeat", "defeat_end"}}},
        {"fx/", {"play"}, {{"play", "fx_hit"}, {"play", "fx_end"}}},
        {"bg/skeleton/", {"idle"}, {}},
    };
    std::map<std::string, int> counts;
    for (auto& asset : package->manifest().assets) {
        if (asset.kind != package::AssetKind::Skeleton) continue;
        auto text = package->loadBytes(asset.path, asset.kind);
        ASSERT_TRUE(text) << asset.path;
        auto data = SkeletonData::parse(*text, asset.path);
        for (auto& skin : data->skins)
            for (auto& entry : skin.entries())
                EXPECT_TRUE(parts->find(entry.attachment->region)) << asset.path << " " << entry.attachment->region;
        for (auto& need : needs) {
            if (asset.path.rfind(need.prefix, 0) != 0) continue;
            ++counts[need.prefix];
            for (auto& name : need.animations) EXPECT_TRUE(data->findAnimation(name)) << asset.path << " " << name;
            for (auto& [animation, event] : need.events) {
                auto* a = data->findAnimation(animation);
                ASSERT_TRUE(a) << asset.path << " " << animation;
                int index = data->findEvent(event);
                bool fired = std::any_of(a->events.begin(), a->events.end(), [&](auto& k) { return k.event == index; });
                EXPECT_TRUE(index >= 0 && fired) << asset.path << " " << animation << " fires no " << event;
            }
        }
    }
    for (auto& need : needs) EXPECT_GT(counts[need.prefix], 0) << "no figure under " << need.prefix;
}

// The skies that the story slides sideways and wraps around meet themselves at the seam: their first and last
// columns of pixels agree.
TEST(ArtKit, SlidingSkiesWrapWithoutASeam) {
    const char* build = std::getenv("CORVANE_BUILD");
    fs::path folder = fs::path(build ? build : "build/dev") / "package" / "yoo" / "DefaultPackage";
    auto version = Package::readVersion(folder.string(), "DefaultPackage");
    if (!version) GTEST_SKIP() << "the content is not packed (./test packs it)";
    auto package = Package::open("DefaultPackage", *version, {folder.string(), {folder.string()}});
    ASSERT_TRUE(package);
    for (const char* key : {"bg/sky.png", "bg/sky_dusk.png"}) {
        auto sky = package->loadSprite(key);
        ASSERT_TRUE(sky && sky->texture) << key;
        auto& px = sky->texture->pixels();
        int w = sky->texture->width(), h = sky->texture->height();
        auto r = sky->region;
        int x0 = static_cast<int>(r.x), x1 = static_cast<int>(r.x + r.w) - 1;
        int worst = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < h; y += 8)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(px[(y * w + x0) * 4 + c] - px[(y * w + x1) * 4 + c]));
        EXPECT_LE(worst, 6) << key << ": the left and right edges differ by " << worst;
    }
}

// Every atlas the screens name, and the text sprite assets of rich text, are in the package with pictures in them.
TEST(ArtKit, TheScreensAtlasesAndTextSpriteAssetsAreAllThere) {
    const char* build = std::getenv("CORVANE_BUILD");
    fs::path folder = fs::path(build ? build : "build/dev") / "package" / "yoo" / "DefaultPackage";
    auto version = Package::readVersion(folder.string(), "DefaultPackage");
    if (!version) GTEST_SKIP() << "the content is not packed (./test packs it)";
    auto package = Package::open("DefaultPackage", *version, {folder.string(), {folder.string()}});
    ASSERT_TRUE(package);
    for (const char* key :
         {"UIAtlas_Abyss_Rune",           "UIAtlas_Dynamic_Base_Bilinear", "UIAtlas_Dynamic_Base_Point",
          "UIAtlas_Dynamic_Customize",    "UIAtlas_Dynamic_DialogThumb",   "UIAtlas_Dynamic_EquipIcon",
          "UIAtlas_Dynamic_TarrantThumb", "UIAtlas_Dynamic_ResultReward",  "UIAtlas_Dynamic_Skill",
          "UIAtlas_Dynamic_GuildEmblem",  "UIAtlas_Dynamic_Gacha",         "UIAtlas_Dynamic_ImgCorvane",
          "UIAtlas_Dynamic_MonsterThumb", "UIAtlas_Dynamic_Parts",         "UIAtlas_Dynamic_CaptainSkin",
          "UIAtlas_Dynamic_Inapp_Ver2",   "UIAtlas_Dynamic_MainBuff",      "UIAtlas_Dynamic_Relics",
          "UIAtlas_Dynamic_ChatStamp",    "UIAtlas_Dynamic_Trait",         "UIAtlas_Dynamic_Familiar",
          "UIAtlas_Dynamic_Component",    "UIAtlas_Dynamic_Event",         "UIAtlas_Farm_System",
          "UIAtlas_Colorskin_System",     "UIAtlas_FarmDressup_System"}) {
        auto atlas = package->loadAtlas(key);
        ASSERT_TRUE(atlas) << key;
        EXPECT_FALSE(atlas->sprites().empty()) << key;
    }
    for (const char* key :
         {"Emoji_ResultItem", "Emoji_ResultItem_Event", "Emoji_Bdc", "Emoji_Hero", "Emoji_Main_Default", "EmojiOne"})
        EXPECT_TRUE(package->loadSpriteAsset(key)) << key;
    // The fallbacks that lookups of a missing picture end on.
    EXPECT_TRUE(package->loadAtlas("UIAtlas_Dynamic_TarrantThumb")->find("thum_1"));
    EXPECT_TRUE(package->loadAtlas("UIAtlas_Dynamic_DialogThumb")->find("Dialog_Thum_1_1"));
    EXPECT_TRUE(package->loadAtlas("UIAtlas_Dynamic_Event")->find("Img_EventShort_Sticker_1"));
    EXPECT_TRUE(package->loadSpriteAsset("Emoji_ResultItem")->find("icon_resultitem_0_s"));
}

}  // namespace package_test
