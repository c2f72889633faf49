/*
 * Checks how a reward's target, id and amount become a name, a description, an amount text and an
 * icon key. A text missing from the table comes back as its key, so many expected names are simply
 * the key that was built. Features plug in through static hooks for names, icons, dress types and
 * sprite checks. The tests clear the hooks they set, since these would go on answering in later
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ResultItemFarm.h"

namespace result_item_texts_test {

using namespace foundation;
using T = ResultItemTarget;
using U = ResultItemUtil;

namespace {

TEST(RewardTexts, NamesDescriptionsAndAmounts) {
    Locale::clear();
    Locale::localeDataSet(
        "CROP_TYPE_3||Corn\nCROP_QUALITY_2||Fine\nCOMMON.ITEM_NAME_AND_COUNT||{0} x{1}\n"
        "REWARD.NAME_0||Diamonds\nREWARD.NAME_101||Magicite");
    // The id carries the crop: in 30205 the leading 3 picks the type, Corn, and the 2 picks the
    // quality, Fine. The closing 5 does not show in the name.
    EXPECT_EQ(U::GetFarmSeedName(30205), "Corn[Fine]");
    // Id 0 is taken as 1 for this target, and its icon follows the same rule.
    EXPECT_EQ(U::GetName(T::RuneQuery, 0), "REWARD.NAME_RuneQuery_1");
    EXPECT_EQ(U::GetName(T::PickHero, 7, true), "REWARD.NAME_10000_7");
    // Id 0 gives the bare key of the kind; any other id tried here is appended to it.
    EXPECT_EQ(U::GetName(T::IslMeteorStone, 0), "REWARD.NAME_3505");
    EXPECT_EQ(U::GetName(T::IslMeteorStone, 2), "REWARD.NAME_3505_2");
    EXPECT_EQ(U::GetName(T::GuildFrame, 4), "REWARD.NAME_503_4");
    EXPECT_EQ(U::GetDesc(T::GuildFrame, 0), "REWARD.DESC_503");
    EXPECT_EQ(U::GetDesc(T::Hero, 12), "TARRANT.QUOTE_12");
    // The shortened text does not show the last unit, so 20000001 reads like 20000000. Cash below
    // is written out in full with commas.
    EXPECT_EQ(U::getAmountStr(T::Magicite, int64_t{20000001}, false), BBNumber(20000000).toSimpleString(0, 2));
    EXPECT_EQ(U::getAmountStr(T::Magicite, BBNumber(1234.9), false), "1.23K");
    EXPECT_EQ(U::getAmountStr(T::Cash, int64_t{1234567}, false), "1,234,567");
    EXPECT_EQ(U::getAmountStr(T::Cash, int64_t{5}, true), "<sprite name=icon_resultitem_0_s> 5");
    EXPECT_EQ(U::GetEmojiAmountStr(T::GiftToken, 3, "9"), "<sprite name=icon_resultitem_3301_3_s> 9");
    EXPECT_EQ(U::GetCurrentMaxAmountStr(T::Cash, 0, 3, 1000, false), "3 / 1,000");
    auto line = U::MakeResultItem(T::Magicite, 0, 0);
    // The line was made with amount 0, so the 2.5K in its name can come from this field alone.
    line->big_amount = BBNumber(2500);
    EXPECT_EQ(U::getNameAmount(*line), "Magicite x2.5K");
    EXPECT_EQ(U::getNameAmount(T::Cash, 0, 30), "Diamonds x30");
    Locale::clear();
}

TEST(RewardTexts, Icons) {
    EXPECT_EQ(U::getResultItemSprite(T::PassSeasonScore, 5).name, "icon_resultitem_5005");
    // The icon number is not 5000 plus the id: 5 gives 5005, but 1 gives 5002.
    EXPECT_EQ(U::getResultItemSprite(T::PassSeasonScore, 1).name, "icon_resultitem_5002");
    EXPECT_EQ(U::getResultItemSprite(T::RuneQuery, 0), (SpriteKey{"UIAtlas_Abyss_Rune", "icon_resultitem_rune_1"}));
    // Of the seed's id only the type 3 reaches the icon name, while the quality plays no part.
    EXPECT_EQ(U::getResultItemSprite(T::FarmSeed, 30205).name, "icon_resultitem_2810_0_3");
    EXPECT_EQ(U::getResultItemSprite(T::MagiciteBox, 0).name, "icon_resultitem_40000");
    EXPECT_EQ(U::getResultItemSprite(T::MagiciteBox, 2).name, "icon_resultitem_40000_2");
    EXPECT_EQ(U::getResultItemSprite(T::Mana, 0).name, "icon_resultitem_1");
    EXPECT_EQ(U::resolveFarmDressUpTargetByDressId(1203), 2822);
    // An id that matches no dress part gives -1.
    EXPECT_EQ(U::resolveFarmDressUpTargetByDressId(1207), -1);
    EXPECT_TRUE(U::getFarmDressUpSprite(T::FarmDressUpShip, 0).empty());
    EXPECT_EQ(U::getFarmDressUpSprite(T::FarmDressUpShip, 1203).name, "icon_resultitem_2822_1203");
    // A look's row names its part type, whatever the id says; without a row the id decides, and no warning is written.
    farmDressTypeOfDressId = [](int dressId) -> std::string {
        if (dressId == 1201) return "FarmDressUpNeed";
        if (dressId == 1301) return "Magicite";
        return "";
    };
    std::vector<std::string> lines;
    int listener = engine::Log::listen([&lines](engine::LogLevel, std::string_view marked) {
        auto l = foundation::Log::plain(marked);
        lines.emplace_back(l);
    });
    EXPECT_EQ(U::resolveFarmDressUpTarget(T::FarmDressUpShip, 1201), T::FarmDressUpNeed);
    EXPECT_EQ(U::resolveFarmDressUpTarget(T::FarmDressUpShip, 1301), T::Magicite);
    EXPECT_EQ(U::resolveFarmDressUpTarget(T::FarmDressUpShip, 1203), static_cast<T>(2822));
    // With neither a row nor an id that matches, the target passed in comes back unchanged.
    EXPECT_EQ(U::resolveFarmDressUpTarget(T::FarmDressUpShip, 1207), T::FarmDressUpShip);
    engine::Log::unlisten(listener);
    EXPECT_TRUE(lines.empty());
    farmDressTypeOfDressId = nullptr;

    // A missing small icon falls back to the large one; a missing id form of the common pick box to its bare form.
    CommonEnumUtil::spriteExists = [](const std::string&, const std::string& name) {
        return name.find("_s") == std::string::npos && name != "icon_resultitem_40001_3";
    };
    EXPECT_EQ(U::getResultItemSmallSprite(T::FarmTicket, 0).name, "icon_resultitem_2800");
    EXPECT_EQ(U::getResultItemSprite(T::PickCommon, 3).name, "icon_resultitem_40001");
    EXPECT_EQ(U::getCaptainSkinColorIconSprite(4, 2).name, "icon_resultitem_2901_4_2");
    CommonEnumUtil::spriteExists = nullptr;
    // Without a check in place no sprite counts as missing, so the small name is returned as
    // built.
    EXPECT_EQ(U::getResultItemSmallSprite(T::FarmTicket, 0).name, "icon_resultitem_2800_s");
    EXPECT_EQ(U::getResultItemSmallSprite(T::Hero, 3).name, "icon_resultitem_30000_3_s");
}

// Features answer for the targets kept in their own tables; a table without the row gives an empty name, not the
// name of the kind.
TEST(RewardTexts, FeatureSources) {
    Locale::clear();
    Locale::localeDataSet("REWARD.NAME_100_VALUE||Souls of {0}");
    U::nameSources[T::Hero] = [](int id) -> std::optional<std::string> {
        if (id == 7) return "Wren";
        return std::nullopt;
    };
    // A source that has no row for any id, to tell an empty answer from a missing source.
    U::nameSources[T::CaptainSkinColorStone] = [](int) { return std::optional<std::string>{}; };
    U::iconSources[T::Hero] = [](int id) { return SpriteKey{"Thumbs", "thum_" + std::to_string(id)}; };
    U::captainGender = [] { return 2; };
    EXPECT_EQ(U::GetName(T::Hero, 7), "Wren");
    // The soul has no source of its own: the hero's name, Wren, is fetched and put into the text
    // for souls.
    EXPECT_EQ(U::GetName(T::HeroSoul, 7), "Souls of Wren");
    EXPECT_EQ(U::GetName(T::Hero, 8), "");
    EXPECT_EQ(U::GetName(T::CaptainSkinColorStone, 3), "");
    // With the last argument true, the source's empty answer no longer decides and the key of the
    // kind comes back.
    EXPECT_EQ(U::GetName(T::CaptainSkinColorStone, 3, true), "REWARD.NAME_2900");
    EXPECT_EQ(U::GetName(T::Corvane, 3), "REWARD.NAME_30100");
    EXPECT_EQ(U::getResultItemSprite(T::Hero, 5), (SpriteKey{"Thumbs", "thum_5"}));
    EXPECT_TRUE(U::getResultItemSprite(T::HeroSkin, 5).empty());
    // Gender 0 means the captain's own, which the hook gives as 2. Once the hook is gone, the same
    // call below falls back to 1.
    EXPECT_EQ(U::GetCaptainSkinColorIconSpriteName(4, 0), "icon_resultitem_2901_4_2");
    U::nameSources.clear();
    U::iconSources.clear();
    U::captainGender = nullptr;
    EXPECT_EQ(U::GetCaptainSkinColorIconSpriteName(4, 0), "icon_resultitem_2901_4_1");
    Locale::clear();
}

}  // namespace

}  // namespace result_item_texts_test
