#include <gtest/gtest.h>

#include "features/captain/screens/colorful/PageColorful.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "foundation/core/Locale.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace captain_skin_color_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

/// Skins 1 to 3 have variants; effects 10 to 13 are Atk 0.10, 0.05, 0.20 and Def 0.30.
const char* kTables = R"({"captain_model_set":{
  "captain_skin_effect_model":[{"id":10,"effect_type":"Atk","effect_value":"0.1"},
                               {"id":11,"effect_type":"Atk","effect_value":"0.05"},
                               {"id":12,"effect_type":"Atk","effect_value":"0.2"},
                               {"id":13,"effect_type":"Def","effect_value":"0.3"}],
  "captain_skin_model":[{"id":0},{"id":1},{"id":2},{"id":3}],
  "captain_skin_color_model":[
    {"id":1,"captainskincolor_id":101,"color_id":1,"order":2,"effect_list":"10","skeleton_male_key":"m101"},
    {"id":1,"captainskincolor_id":104,"color_id":4,"order":1,"effect_list":"11"},
    {"id":2,"captainskincolor_id":201,"color_id":1,"order":1,"effect_list":"12 13"},
    {"id":3,"captainskincolor_id":301,"color_id":1,"order":1,"effect_list":"12  x 13 99"},
    {"id":3,"captainskincolor_id":301,"color_id":1,"order":1,"effect_list":"12","skeleton_female_key":"f301"}],
  "captain_skin_color_choice":[{"id":1,"captainskin_id":3,"order":1},{"id":2,"captainskin_id":1,"order":5,"is_pin_to_top":true},
                               {"id":3,"captainskin_id":2,"order":5,"is_pin_to_top":true},{"id":4,"captainskin_id":1,"order":0}],
  "captain_skin_color_const_model":[{"field":"color_exchange_chest_require_times","value":2},{"value":"9"}],
  "captain_skin_color_item_model":[{"item_id":1},{"item_id":5,"is_exclusive":true,"note":"Ember"}]}})";

class CaptainSkinColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        CaptainDataSet::initModel(Json::parse(kTables));
    }
    void TearDown() override {
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        engine::PreferenceStore::install(nullptr);
    }
    static void albums(const char* json) { CaptainSkinColorDataSet::SetPlayerCaptainSkinColorAlbum(Json::parse(json)); }
    static void owned(const char* json) { CaptainSkinColorDataSet::SetPlayerCaptainSkinColor(Json::parse(json)); }
    static double atk() { return CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(StatType::Atk).toDouble(); }
};

TEST_F(CaptainSkinColorTest, TablesAreReadAsTheyCome) {
    // A repeated variant id keeps the last row; an effect list skips what is no number and what has no row.
    EXPECT_EQ(CaptainSkinColorDataSet::GetColorModel(301)->effect_list, "12");
    CaptainSkinColorDataSet::ParseSkinEffectList("12  x 13 99 12",
                                                 CaptainSkinColorDataSet::GetColorModel(301)->effectList,
                                                 CaptainSkinColorDataSet::GetColorModel(301)->skinStatDic);
    EXPECT_EQ(CaptainSkinColorDataSet::GetColorModel(301)->effectList, (std::vector<int>{12, 13, 12}));
    EXPECT_NEAR(CaptainSkinColorDataSet::GetColorModel(301)->GetCostumeStatBonus(StatType::Atk).toDouble(), 0.4, 1e-9);
    // Variants of a skin by order; the choices pinned first, then by order, one row a skin in the configured list.
    auto skin1 = CaptainSkinColorDataSet::GetColorModelListByCaptainSkinId(1);
    ASSERT_EQ(skin1.size(), 2u);
    EXPECT_EQ(skin1[0]->captainskincolor_id, 104);
    std::vector<int> config;
    for (auto& c : CaptainSkinColorDataSet::GetConfigChoiceList()) config.push_back(c->captainskin_id);
    EXPECT_EQ(config, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CaptainSkinColorDataSet::GetChoiceList(1).front()->id, 2);
    EXPECT_TRUE(CaptainSkinColorDataSet::HasColorChoice(3));
    EXPECT_FALSE(CaptainSkinColorDataSet::HasColorChoice(0));
    // A number value is kept as its text; a row without a field is dropped.
    EXPECT_EQ(CaptainSkinColorDataSet::GetConstInt("color_exchange_chest_require_times", 30), 2);
    EXPECT_EQ(CaptainSkinColorDataSet::GetConstModel(""), nullptr);
    EXPECT_EQ(CaptainSkinColorDataSet::GetItemName(5).value_or(""), "Ember");
    EXPECT_FALSE(CaptainSkinColorDataSet::GetItemName(2));
    // The choice rows come from the first of their two names that holds a list; one of another kind is passed over.
    struct Case {
        const char* set;
        std::vector<int> skins;
    } cases[] = {
        {R"({"captain_skin_color_choice_model":{"a":1},"captain_skin_color_choice":[{"captainskin_id":7}]})", {7}},
        {R"({"captain_skin_color_choice_model":[{"captainskin_id":8}],"captain_skin_color_choice":[{"captainskin_id":7}]})",
         {8}},
        {R"({"captain_skin_color_choice_model":[],"captain_skin_color_choice":[{"captainskin_id":7}]})", {}},
    };
    for (auto& c : cases) {
        CaptainSkinColorDataSet::initModel(Json::parse(std::string(R"({"captain_model_set":)") + c.set + "}"));
        std::vector<int> skins;
        for (auto& row : CaptainSkinColorDataSet::GetConfigChoiceList()) skins.push_back(row->captainskin_id);
        EXPECT_EQ(skins, c.skins) << c.set;
    }
}

// The warnings name what they found in one line of the game's own words, as a reader of the log meets them.
TEST_F(CaptainSkinColorTest, TheLoadersWarningsReadAsOneLine) {
    std::vector<std::string> lines;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        lines.emplace_back(line);
    });
    CaptainDataSet::initModel(Json::parse(kTables));
    SDManager::SetFamiliarSkeletonGraphic(nullptr, 4242, true);
    engine::Log::unlisten(listener);
    auto has = [&](const std::string& want) { return std::find(lines.begin(), lines.end(), want) != lines.end(); };
    EXPECT_TRUE(
        has("CaptainSkinColorDataSet.initModel duplicate captain_skin_color_model captainskincolor_id=301, "
            "keep last row"));
    EXPECT_TRUE(has("4242 is null. check this out"));
}

TEST_F(CaptainSkinColorTest, AlbumKeysKeepSkinAndColourApart) {
    EXPECT_NE(CaptainSkinColorDataSet::AlbumKey(7, 3), CaptainSkinColorDataSet::AlbumKey(3, 7));
    EXPECT_EQ(CaptainSkinColorDataSet::AlbumKey(7, 3), (int64_t{7} << 32) | 3);
    EXPECT_EQ(CaptainSkinColorDataSet::AlbumKey(7, -1) >> 32, 7);
}

TEST_F(CaptainSkinColorTest, BonusesAddWithinASkinAndMultiplyAcross) {
    struct Case {
        const char* name;
        const char* albums;
        const char* owned;
        double atk;
    };
    const Case cases[] = {
        {"nothing", "[]", "[]", 0},
        // Skin 1: album colour 1 (0.10) + owned colour 4 whose album is locked (0.05); skin 2: its album (0.20).
        {"add and multiply",
         R"([{"captainskin_id":1,"color_id":1,"album_unlocked":1},{"captainskin_id":1,"color_id":4,"album_unlocked":0},
             {"captainskin_id":2,"color_id":1,"album_unlocked":1}])",
         R"([{"captainskincolor_id":104}])", 1.15 * 1.2 - 1},
        // A variant whose album entry is open counts once, through the entry.
        {"counted once", R"([{"captainskin_id":1,"color_id":1,"album_unlocked":1}])",
         R"([{"captainskincolor_id":101}])", 0.1},
        // An entry with an effect of its own speaks for every stat: its Def says Atk is nothing.
        {"own effects win", R"([{"captainskin_id":1,"color_id":1,"album_unlocked":1,"effect_list":"13"}])", "[]", 0},
        // An unknown variant with no skin or colour gives nothing.
        {"unknown variant", "[]", R"([{"captainskincolor_id":999,"captainskin_id":0,"color_id":4}])", 0},
        // ...but one with its skin and colour is found by them.
        {"found by skin and colour", "[]", R"([{"captainskincolor_id":999,"captainskin_id":1,"color_id":4}])", 0.05},
    };
    for (auto& c : cases) {
        albums(c.albums);
        owned(c.owned);
        EXPECT_NEAR(atk(), c.atk, 1e-9) << c.name;
    }
    // The album's own Def shows in Def; a negative skin sum would be passed over.
    albums(R"([{"captainskin_id":2,"color_id":1,"album_unlocked":1}])");
    owned("[]");
    EXPECT_NEAR(CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(StatType::Def).toDouble(), 0.3, 1e-9);
}

TEST_F(CaptainSkinColorTest, ACountChangeIsNoticedWithoutAnInvalidation) {
    EXPECT_EQ(atk(), 0);
    // The owned colours of a gamut reply are stored one by one; the cache sees the count move.
    CaptainSkinColorDataSet::ApplyOwnedColors(Json::parse(
        R"({"captainskin_id":1,"captain_skin_color_owned":[{"player_captain_skin_color":{"captainskincolor_id":104}},3]})"));
    EXPECT_NEAR(atk(), 0.05, 1e-9);
}

TEST_F(CaptainSkinColorTest, RepliesChangeOnlyWhatTheyCarry) {
    CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(
        Json::parse(R"([{"colorstone_item_id":1,"count":12},{"colorstone_item_id":5,"count":1}])"));
    // A page reply without stones leaves them; its choice list replaces the last.
    CaptainSkinColorDataSet::ApplyPage(Json::parse(
        R"({"captain_skin_color_choice":[{"captainskin_id":2,"order":3},{"captainskin_id":3,"order":1}],
            "player_captain_skin_color_mileage":{"craft_mileage":1,"require_times":0}})"));
    EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerStone(1)->count, 12);
    EXPECT_EQ(CaptainSkinColorDataSet::GetPageChoiceList().front()->captainskin_id, 3);
    // require_times 0 falls back to the setting; the exchange opens exactly at equality.
    EXPECT_EQ(CaptainSkinColorDataSet::GetMileageRequireTimes(), 2);
    EXPECT_FALSE(CaptainSkinColorDataSet::CanExchangeMileage());
    Ref<PlayerCaptainSkinColor> unlocked;
    Ref<CaptainSkinColorModel> yielded;
    CaptainSkinColorDataSet::ApplyColorDone(
        Json::parse(R"({"captain_skin_color_unlock":{"captainskincolor_id":201,"captainskin_id":2,"color_id":1},
            "captain_skin_color_resolved":{"id":2,"captainskincolor_id":201,"color_id":1},
            "player_captain_skin_color_stone":[{"colorstone_item_id":1,"count":2}],
            "player_captain_skin_color_mileage":{"craft_mileage":2,"require_times":2}})"),
        unlocked, yielded);
    ASSERT_TRUE(unlocked);
    ASSERT_TRUE(yielded);
    EXPECT_TRUE(CaptainSkinColorDataSet::GetPlayerColor(201));
    EXPECT_FALSE(CaptainSkinColorDataSet::GetPlayerStone(5));
    EXPECT_TRUE(CaptainSkinColorDataSet::CanExchangeMileage());
    EXPECT_NEAR(atk(), 0.2, 1e-9);
}

TEST_F(CaptainSkinColorTest, ThePityEndIsAWrappedSumAndGoneOncePassed) {
    struct Case {
        int start, cycle;
        int64_t end;
    };
    foundation::TimeControl::setServerTime(1000);
    const Case cases[] = {{2000, 500, 2500}, {0, 500, 0}, {2000, 0, 0}, {500, 400, 0}, {INT32_MAX, 10, 0}};
    for (auto& c : cases) {
        CaptainSkinColorDataSet::ApplyResetData(
            Json::parse("{\"captain_skin_color_reset_data\":{\"ratio_reset_start_time\":" + std::to_string(c.start) +
                        ",\"pity_reset_cycle\":" + std::to_string(c.cycle) + "}}"));
        EXPECT_EQ(CaptainSkinColorDataSet::GetPityResetCycleEndTime(), c.end) << c.start << "+" << c.cycle;
    }
}

TEST_F(CaptainSkinColorTest, TheVariantShownFollowsWhoseCaptainItIs) {
    PlayerDataSet::setPlayerCaptain(Json::parse(
        R"({"player_id":7,"captain_view":{"player_id":7,"gender":"Male","set_skin":1,"skin_color_id":101}})"));
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":7}})"));
    auto local = PlayerDataSet::GetPlayerCaptain()->captainView;
    CaptainSkinColorDataSet::SetPlayerCaptainSkinColorEquip(
        Json::parse(R"([{"captainskin_id":2,"equipped_captainskincolor_id":201}])"));
    auto stranger = Bean::makeBean<CaptainView>(
        Json::parse(R"({"player_id":9,"gender":"Female","set_skin":3,"skin_color_id":301})"));
    auto nobody = engine::makeRef<CaptainView>();
    nobody->set_skin = 1;
    nobody->skin_color_id = -4;
    struct Case {
        const char* name;
        Ref<CaptainView> view;
        int skin, owner, expected;
    };
    const Case cases[] = {
        {"own equip of the asked skin", local, 2, 0, 201},
        {"own view's variant in its own skin", local, 1, 0, 101},
        // The view's variant belongs to the skin it wears: another skin's preview shows none of it.
        {"another skin without an equip", local, 3, 0, 0},
        {"a stranger's variant", stranger, 3, 0, 301},
        {"a stranger previewed in another skin", stranger, 1, 0, 0},
        {"an owner id that is ours", stranger, 2, 7, 201},
        {"a negative variant", nobody, 1, 0, 0},
        {"no view", nullptr, 1, 0, 0},
    };
    for (auto& c : cases) EXPECT_EQ(SDManager::ResolveEquippedChromaId(c.view, c.skin, c.owner), c.expected) << c.name;
    // Without ids the local view is recognised by identity only.
    auto copy = engine::makeRef<CaptainView>(*local);
    local->player_id = 0;
    copy->player_id = 0;
    EXPECT_TRUE(SDManager::IsLocalCaptainView(local));
    EXPECT_FALSE(SDManager::IsLocalCaptainView(copy));
    EXPECT_EQ(SDManager::ResolveEquippedChromaSkeletonKey(local, 0).value_or(""), "m101");
    EXPECT_EQ(SDManager::ResolveEquippedChromaSkeletonKey(stranger, 0).value_or("none"), "f301");
}

// The colour page and the creation popup count the stones placed in their own words, also where the texts lack
// them; with nothing placed the page counts towards ten basic stones, the popup towards one exclusive stone.
TEST(PageColorfulTest, TheInvestedCountFallsBackToItsOwnWords) {
    foundation::Locale::clear();
    EXPECT_EQ(PageColorful::InvestedText(0, false), "已投入0/10颗焕金宝石");
    EXPECT_EQ(PageColorful::InvestedText(1, true), "已投入1/1颗指定焕金宝石");
    EXPECT_EQ(PopupColorfulCreate::BuildInvestedDisplayText(0, false), "已投入0/1颗指定宝石");
    EXPECT_EQ(PopupColorfulCreate::BuildInvestedDisplayText(1, true), "已投入1/1颗指定宝石");
    EXPECT_EQ(PopupColorfulCreate::BuildInvestedDisplayText(3, false), "已投入3/10颗普通宝石");
    foundation::Locale::localeDataSet("COLOR_SKIN.INVESTED_BASIC||{0} of 10\n");
    EXPECT_EQ(PageColorful::InvestedText(7, false), "7 of 10");
    foundation::Locale::clear();
}

TEST_F(CaptainSkinColorTest, FacilitiesHaveTheirOwnFigures) {
    EXPECT_EQ(SDManager::FacilitySkeletonKey(1), "unit_skeleton/facility/facility_bridge_SkeletonData.asset");
    EXPECT_EQ(SDManager::FacilitySkeletonKey(8), "unit_skeleton/facility/facility_strategyroom_SkeletonData.asset");
    EXPECT_EQ(SDManager::FacilitySkeletonKey(9), "unit_skeleton/facility/");
}

}  // namespace

}  // namespace captain_skin_color_test
