// The seed atlas and the crop popup as they read the tables and the atlas: which crops a filter keeps and which
// rows a tab lists, the red dots and the share of complete lines, and what a seed yields and the bonus it gives.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/contents/farm/FarmInstall.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/FarmLandViews.h"
#include "features/contents/farm/screens/PageRelationshipFarmSeed.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "support/EngineFixture.h"

namespace farm_atlas_screens_test {

using namespace features;
using engine::Json;
using Filter = PageRelationshipFarmSeed::FilterType;

namespace {

/// Two crops: the lucky type 1 at quality 1 (line 101) and type 2 at quality 2 (line 202), both with fruit rows;
/// the second's stage 2 has a negative time, and its ripe row gives an Atk bonus.
const char* kTables = R"({"farm_model_set":{"const":[],"boss_monster":[],"boss_stage":[],"boss_seed_drop":[],
  "seed":[{"id":10101,"state":1,"quality":1,"stage_time":100},{"id":10102,"state":2,"quality":1,"stage_time":200},
          {"id":10103,"state":3,"quality":1,"stage_time":50,"ripe_value":12,"bonus_type":"0"},
          {"id":20201,"state":1,"quality":2,"stage_time":300},{"id":20202,"state":2,"quality":2,"stage_time":-5},
          {"id":20203,"state":3,"quality":2,"stage_time":70,"bonus_type":"Atk","bonus_value":0.015}],
  "fruit":[{"id":1,"seed_id":10103,"min_yield_fruit":2,"max_yield_fruit":4},
           {"id":2,"seed_id":20203,"min_yield_fruit":3,"max_yield_fruit":-1}],
  "steal_seed":[],"weight_factor":[],"seed_synthesize":[],"level":[],"level_exp":[],"shop":[],
  "boss_mileage_reward":[],"boss_monthly_reward":[],"boss_reward_content":[]}})";

/// Line 101 complete; line 202 with its first page open and the second to claim.
const char* kAtlas = R"({"atlas_list_all":[
  {"chain_id":10101,"stage_list":[{"seed_id":10101,"state":1,"is_unlocked":1},{"seed_id":10102,"state":2,"is_unlocked":1},
                                 {"seed_id":10103,"state":3,"is_unlocked":1,"stat_reward_cash":30}]},
  {"chain_id":20201,"stage_list":[{"seed_id":20201,"state":1,"is_unlocked":1,"stat_reward_cash":5},
                                 {"seed_id":20202,"state":2,"is_unlocked":2,"stat_reward_cash":6},
                                 {"seed_id":20203,"state":3,"is_unlocked":0,"stat_reward_cash":7}]}],
  "atlas_stage_list":[{"seed_id":20202,"state":2}]})";

class FarmAtlasScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FarmDataSet::InitModel(Json::parse(kTables));
    }
    void TearDown() override {
        engine::Sprites::setResolver(nullptr);
        FarmDataSet::ClearPlayerFarmPage();
        EngineTest::TearDown();
    }
    static std::vector<int> ids(const std::vector<Ref<FarmSeedModel>>& crops) {
        std::vector<int> out;
        for (auto& c : crops) out.push_back(c->id);
        return out;
    }
    /// The farm's screens on a canvas, where a picture of any name can be found outside the farm's own atlas (which
    /// is not packed here, so each picture asked of it is logged as missing).
    std::shared_ptr<engine::GameObject> openWithAnyPicture() {
        expectErrors();
        installKit();
        installFarm();
        engine::Sprites::setResolver(testing_support::anySprite);
        return testing_support::makeUiCanvas();
    }
    /// The picture of that name in the farm's own atlas.
    static auto farm(const std::string& name) {
        return ResourceManager::getSpriteFromAtlas(AtlasName::UIAtlas_Farm_System, name);
    }
    static std::vector<int> qualities(int tab, Filter filter) {
        std::vector<int> out;
        for (auto& [quality, crops] : PageRelationshipFarmSeed::RowsFor(tab, filter)) out.push_back(quality);
        return out;
    }
};

TEST_F(FarmAtlasScreensTest, WithoutAtlasEveryLineIsNotStarted) {
    using P = PageRelationshipFarmSeed;
    EXPECT_EQ(qualities(0, Filter::All), (std::vector<int>{1, 2}));
    EXPECT_EQ(qualities(0, Filter::NotMax), (std::vector<int>{1, 2})) << "nothing is complete";
    EXPECT_TRUE(qualities(0, Filter::CanReceive).empty());
    EXPECT_FALSE(P::QualitySeedListHasAtlasRewardRed(1));
    EXPECT_FALSE(P::QualitySeedListHasAtlasRewardRed(2));
    EXPECT_EQ(P::TotalProgress(), (std::pair<int, int>{0, 2}));
    FarmDataSet::InitModel(Json::parse(R"({"farm_model_set":{"const":[],"boss_monster":[],"boss_stage":[],
      "boss_seed_drop":[],"seed":[],"fruit":[],"steal_seed":[],"weight_factor":[],"seed_synthesize":[],"level":[],
      "level_exp":[],"shop":[],"boss_mileage_reward":[],"boss_monthly_reward":[],"boss_reward_content":[]}})"));
    EXPECT_EQ(P::TotalProgress(), (std::pair<int, int>{0, 1})) << "no crops at all: 0 of 1";
}

TEST_F(FarmAtlasScreensTest, FiltersAndTabsFollowTheAtlas) {
    using P = PageRelationshipFarmSeed;
    FarmDataSet::ApplyFarmResponse(Json::parse(kAtlas), false);
    auto& byQuality = FarmDataSet::FruitByQualityDic();
    ASSERT_EQ(byQuality.size(), 2u);
    EXPECT_EQ(ids(P::FilterSeedListForAtlas(byQuality.at(2), Filter::CanReceive)), (std::vector<int>{20203}));
    EXPECT_TRUE(P::FilterSeedListForAtlas(byQuality.at(1), Filter::NotMax).empty()) << "line 101 is complete";
    EXPECT_TRUE(P::FilterSeedListForAtlas({}, Filter::All).empty());
    EXPECT_EQ(qualities(0, Filter::CanReceive), (std::vector<int>{2}));
    EXPECT_TRUE(qualities(1, Filter::CanReceive).empty()) << "a tab whose crops are all filtered out is empty";
    EXPECT_EQ(qualities(2, Filter::All), (std::vector<int>{2}));
    EXPECT_FALSE(P::QualitySeedListHasAtlasRewardRed(1));
    EXPECT_TRUE(P::QualitySeedListHasAtlasRewardRed(2));
    EXPECT_EQ(P::TotalProgress(), (std::pair<int, int>{1, 2}));
    foundation::Locale::localeDataSet("FARM.ATLAS_COLLECTED||Collected");
    EXPECT_EQ(PopupFarmCrop::ProgressText(101), "已收集") << "the game's own word, whatever the servers' texts say";
    EXPECT_EQ(PopupFarmCrop::ProgressText(202), "1/3");
    EXPECT_EQ(PopupFarmCrop::ProgressText(303), "0/3");
}

TEST_F(FarmAtlasScreensTest, TheCropPopupTellsGrowthYieldAndBonus) {
    using C = PopupFarmCrop;
    EXPECT_EQ(C::GrowthSeconds(1, 1), 300) << "the ripe stage is not counted";
    EXPECT_EQ(C::GrowthSeconds(2, 2), 300) << "a negative stage counts as none";
    EXPECT_EQ(C::GrowthSeconds(9, 9), 0);
    EXPECT_EQ(C::ObtainText(10101), foundation::Locale::getValue(C::LocaleSeedRipeObtainDew, "12"))
        << "the lucky seed gives dew although it has fruit";
    EXPECT_EQ(C::ObtainText(20201), "果实收获范围：3 - 0") << "the game's own words where the texts lack the key";
    EXPECT_EQ(C::ObtainText(90101), foundation::Locale::getValue(C::LocaleSeedRipeObtainDew, "0"));
    auto [kind, value] = C::BonusTexts(2, 2);
    EXPECT_EQ(kind, foundation::Locale::get("FARM.SEED_BONUS_TYPE_ATK"));
    EXPECT_EQ(value, foundation::ZUtil::commaNotationPercent(1.5f, 2)) << "the value in percent";
    EXPECT_EQ(C::BonusTexts(1, 1).second, "-") << "a bonus type of \"0\" is none";
}

TEST_F(FarmAtlasScreensTest, ARowIsTitledByItsQualitysTextFilledWithTheQuality) {
    foundation::Locale::localeDataSet("CROP_QUALITY_5||Tier {0}\nFARM.SEED_QUALITY_TITLE||Quality {0}");
    EXPECT_EQ(FarmQualityCrops::QualityTitle(5), "Tier 5");
    EXPECT_EQ(FarmQualityCrops::QualityTitle(6), "Quality 6") << "no text of its own: the generic title";
}

// A card names its seed together with the seed's bonus; a card laid out without the bonus line leaves the name too.
TEST_F(FarmAtlasScreensTest, ACardNamesItsSeedWithItsBonusLine) {
    expectErrors();  // the test draws no art
    installKit();
    installFarm();
    auto canvas = testing_support::makeUiCanvas();
    auto seed = FarmDataSet::GetSeedModel(20203);
    ASSERT_TRUE(seed);
    seed->name = "Moonmelon";
    auto* card = engine::Layouts::open<FarmCropItem>("farm/Slot-FarmCropItem", canvas.get());
    ASSERT_NE(card, nullptr);
    card->Build(seed, 3);
    EXPECT_EQ(card->Text_name->text(), "Moonmelon");
    EXPECT_EQ(card->Text_value->text(), foundation::Locale::getValue("FARM.SEED_BONUS_VALUE_ATK",
                                                                     foundation::ZUtil::commaNotationPercent(1.5f, 2)));
    auto* bare = engine::Layouts::open<FarmCropItem>("farm/Slot-FarmCropItem", canvas.get());
    ASSERT_NE(bare, nullptr);
    bare->Text_value->gameObject().destroy();
    frames(1);
    ASSERT_FALSE(bare->Text_value);
    bare->Build(seed, 3);
    EXPECT_EQ(bare->Text_name->text(), "") << "the name goes only with the bonus line";
}

// The crop popup and a seed card take their pictures from the farm's own atlas: a picture of the same name found
// elsewhere (here, any name at all) is not shown in its place.
TEST_F(FarmAtlasScreensTest, CropPicturesComeFromTheFarmsOwnAtlasAlone) {
    auto canvas = openWithAnyPicture();
    auto* popup = engine::Layouts::open<PopupFarmCrop>("farm/Popup-Farm_Crop", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->BuildSeedInfo(20203);
    EXPECT_EQ(popup->ticon_crop->sprite(), farm("icon_resultitem_2810_3_2"));
    EXPECT_EQ(popup->tbg_quality->sprite(), farm("icon_crop_qualit_2"));
    ASSERT_GT(popup->tcrop_stage.size(), 0u);
    EXPECT_EQ(popup->tcrop_stage[0].ticon_crop->sprite(), farm("icon_resultitem_2810_1_2"));
    auto* card = engine::Layouts::open<FarmCropItem>("farm/Slot-FarmCropItem", canvas.get());
    ASSERT_NE(card, nullptr);
    card->Build(FarmDataSet::GetSeedModel(20203), 3);
    EXPECT_EQ(card->ticon_crop->sprite(), farm("icon_resultitem_2810_3_2"));
    EXPECT_EQ(card->tbg_quality->sprite(), farm("icon_crop_qualit_2"));
}

// The crop bubble, its sow slots and a land take their pictures from the farm's own atlas as well.
TEST_F(FarmAtlasScreensTest, TheBubbleAndTheLandsTakeTheirPicturesFromTheFarmsOwnAtlas) {
    auto canvas = openWithAnyPicture();
    auto* bubble = engine::Layouts::open<FarmCropBubble>("farm/Panel-FarmCropBubble", canvas.get());
    ASSERT_NE(bubble, nullptr);
    bubble->BindCropRuntime(nullptr, "icon_resultitem_2810_2_2", 2, true);
    EXPECT_EQ(bubble->icon_crop->sprite(), farm("icon_resultitem_2810_2_2"));
    ASSERT_GT(bubble->farmSowCrops.size(), 0u);
    auto& sow = bubble->farmSowCrops[0];
    sow.Bind(20201, 3, "icon_resultitem_2810_0_2", [](int) {});
    EXPECT_EQ(sow.ticon_Crop->sprite(), farm("icon_resultitem_2810_0_2"));
    if (sow.tbg_quality) EXPECT_EQ(sow.tbg_quality->sprite(), farm("icon_crop_qualit_2"));
}

// The list's rows come from a pool that has three of them ready before the page first shows.
TEST_F(FarmAtlasScreensTest, ThePageKeepsThreeRowsReadyFromItsCreation) {
    expectErrors();  // the test draws no art
    installKit();
    installFarm();
    auto canvas = testing_support::makeUiCanvas();
    auto* page = engine::Layouts::open<PageRelationshipFarmSeed>("farm/Page-Relationship_FarmSeed", canvas.get());
    ASSERT_NE(page, nullptr);
    page->onCreate();
    frames(3);
    auto* content = page->_scroll->content();
    ASSERT_NE(content, nullptr);
    int ready = 0;
    for (auto* row : content->gameObject().getComponentsInChildren<FarmQualityCrops>(true))
        if (row != &*page->tFarmQualityCrops) ++ready;
    EXPECT_EQ(ready, 3);
}

}  // namespace

}  // namespace farm_atlas_screens_test
