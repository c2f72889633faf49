#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/captain/screens/colorful/PopupColorfulIllustration.h"
#include "features/captain/screens/user_info/PopupCustomize.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "foundation/core/Locale.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace captain_looks_journey {

using namespace features;
using namespace testing_support;

namespace {

int stones(int item) {
    auto s = CaptainSkinColorDataSet::GetPlayerStone(item);
    return s ? s->count : 0;
}

/// The attachment a captain figure shows in one slot: the dressing's region, "atlas/region".
std::string dressed(engine::SkeletonAnimation& figure, const char* slot) {
    if (!figure.valid()) return {};
    auto* s = figure.skeleton().findSlot(slot);
    return s && s->attachment ? s->attachment->region : std::string();
}

/// From home, the captain's looks as a player reaches them: the profile, its edit, then the customisation.
void openCustomizeFromHome(Driver& driver) {
    ASSERT_TRUE(driver.tap("_captainRoomBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    skipIntro(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_editBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoEdit").ok);
    skipIntro(driver);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_customBtn"));
    ASSERT_TRUE(driver.until("Customize").ok);
    driver.wait(0.5);
}

/// From the stage, the same by the bottom menu's home tab.
void openCustomizeFromStage(Driver& driver) {
    closePopups(driver, 4);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "UI-BottomMenu/_homeBtn"));
    ASSERT_TRUE(driver.until("Home").ok);
    driver.wait(1);
    closePopups(driver, 4);
    ASSERT_NO_FATAL_FAILURE(openCustomizeFromHome(driver));
}

// Ten stones of the first kind into the row, confirmed: the exclusive stone locks once a basic one is in, and a
// tap on it says why and places nothing.
void placeTenBasic(Driver& driver) {
    ASSERT_TRUE(driver.until("ColorfulSmelt").ok);
    driver.wait(0.5);
    EXPECT_FALSE(driver.find("tlock")) << "nothing is locked before a stone is placed";
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(driver.tap("thisBtn").ok) << "stone " << i;
        if (i != 0) continue;
        driver.wait(0.2);
        ASSERT_TRUE(driver.find("tlock")) << "the exclusive stone locks";
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tlock"));
        driver.wait(0.2);
        EXPECT_NE(driver.tree().find(foundation::Locale::get("COLOR_SKIN.TOAST_CANNOT_PLACE_STONE")), std::string::npos)
            << "the locked stone says why";
        EXPECT_EQ(stones(5), 1);
    }
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_btnConfirm"));
    driver.wait(0.5);
}

int allStones() {
    int n = 0;
    for (int item = 1; item <= 7; ++item) n += stones(item);
    return n;
}

/// The figure the stage's fight draws for the party's captain; empty while no captain fights.
std::string battleCaptainKey() {
    auto* main = CombatMain::instance();
    if (!main) return {};
    for (auto& unit : main->m_playerGroup.GetAllUnitList())
        if (unit && unit->info().isCaptain()) return unit->info().m_skeletonKey;
    return {};
}

/// The pixels drawn in a node's box in the frame drawn last, RGB, rows from the top.
std::vector<uint8_t> drawnIn(engine::GameObject& o) {
    engine::Renderer::renderFrame();
    int w = 0, h = 0;
    auto px = engine::Renderer::readPixels(w, h);
    auto box = o.getComponent<engine::RectTransform>()->worldRect();
    float sx = static_cast<float>(w) / engine::Screen::designWidth;
    float sy = static_cast<float>(h) / engine::Screen::designHeight;
    int x0 = static_cast<int>(box.x * sx), x1 = static_cast<int>(box.xMax() * sx);
    int y0 = static_cast<int>((engine::Screen::designHeight - box.yMax()) * sy);
    int y1 = static_cast<int>((engine::Screen::designHeight - box.y) * sy);
    std::vector<uint8_t> out;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            for (int c = 0; c < 3; ++c) out.push_back(px[(static_cast<size_t>(y) * w + x) * 4 + c]);
    return out;
}

/// The share of the pixels of two pictures of one size that differ to the eye.
double differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    size_t n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60) ++n;
    return static_cast<double>(n) / static_cast<double>(a.size() / 3);
}

}  // namespace

// The colour workshop from the stage: an outfit is chosen, ten basic stones placed and smelted into a new colour,
// which the album counts; the outfit is worn in that colour, on screen and on the figure, also after a restart. The
// same smelt again pays diamonds, and the full mileage buys a stone.
TEST(CaptainLooksJourney, ASmeltedColourIsWornAndKeptAndARepeatPaysDiamonds) {
    TempFolder dir("looks-journey");
    auto options = veteranAtTitleIn(dir);
    int variant = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.until("StageMain").ok);
        closePopups(driver, 4);
        int owned = CaptainSkinColorDataSet::GetPlayerColorCount();
        int red = stones(1);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColorSkin"));
        ASSERT_TRUE(driver.until("Colorful").ok);
        driver.wait(1);
        shot(driver, "colour-page");
        // No outfit is confirmed yet: the socket asks for one first.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Jewel"));
        ASSERT_TRUE(driver.until("ColorfulChoice").ok);
        driver.wait(0.5);
        shot(driver, "colour-choice");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_tBtn_Confirm"));
        placeTenBasic(driver);
        EXPECT_EQ(textOf(driver, "_tTextInvestedCount"), "10/10 stones placed");
        double attack = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(foundation::StatType::Atk).toDouble();
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_tBtn_ActionSmelt"));
        // The furnace plays its smelt before the new colour is shown.
        driver.wait(0.2);
        {
            auto* furnace = driver.find("Obj_Spines");
            ASSERT_TRUE(furnace);
            auto* figure = furnace->getComponent<engine::SkeletonGraphic>();
            ASSERT_TRUE(figure && figure->valid());
            auto* entry = figure->state().current(0);
            ASSERT_TRUE(entry && entry->animation);
            EXPECT_EQ(entry->animation->name, "gacha");
        }
        ASSERT_TRUE(driver.until("RewardList").ok);
        shot(driver, "colour-smelted");
        EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerColorCount(), owned + 1);
        EXPECT_EQ(stones(1), red - 10);
        EXPECT_EQ(textOf(driver, "Text_mileageCount"), "1/2");
        for (auto& c : CaptainSkinColorDataSet::GetPlayerColorList())
            if (c->captainskin_id == 1 && c->color_id == 1) variant = c->captainskincolor_id;
        ASSERT_GT(variant, 0);
        // The album counts the new colour and its attack.
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Atlas"));
        ASSERT_TRUE(driver.until("ColorfulIllustration").ok);
        driver.wait(0.5);
        shot(driver, "colour-album");
        EXPECT_EQ(textOf(driver, "ratio"), "2/9") << "one album entry at the start, the new colour now";
        EXPECT_GT(CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(foundation::StatType::Atk).toDouble(), attack);
        {
            // An outfit's block stands its variants one under another and is as tall as its title, their heights
            // and a margin of 10, which is also the row the list gives it.
            auto* album = UIManager::get<PopupColorfulIllustration>(UI::Type::ColorfulIllustration);
            ASSERT_TRUE(album);
            auto height = [](engine::GameObject& o) {
                return o.getComponent<engine::RectTransform>()->preferredSize().y;
            };
            SlotColorfulClothing* block = nullptr;
            for (auto& child : album->_scroll->content()->gameObject().children())
                if (auto* b = child->getComponent<SlotColorfulClothing>(); b && child->activeSelf()) {
                    block = b;
                    break;
                }
            ASSERT_TRUE(block);
            float items = 0;
            std::vector<engine::Rect> placed;
            for (auto& item : block->clothesContainer->children())
                if (item->activeSelf() && item->getComponent<ObjClothesItem>()) {
                    items += height(*item);
                    placed.push_back(item->getComponent<engine::RectTransform>()->worldRect());
                }
            ASSERT_GE(placed.size(), 2u);
            EXPECT_FLOAT_EQ(block->gameObject().getComponent<engine::RectTransform>()->size().y,
                            height(block->Text_Title->gameObject()) + items + 10);
            for (size_t i = 1; i < placed.size(); ++i) {
                EXPECT_FLOAT_EQ(placed[i].x, placed[0].x) << "one variant to a line";
                EXPECT_LT(placed[i].y, placed[i - 1].y) << "each under the one before";
            }
        }
        // The filter panel narrows the album to the colours still to collect: seven of the nine.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_filterBtn"));
        driver.wait(0.3);
        shot(driver, "colour-album-filter");
        ASSERT_TRUE(driver.tap("Toggle_FilterNotCollected").ok);
        ASSERT_TRUE(driver.tap("_filterOption/_confirmBtn").ok);
        driver.wait(0.3);
        {
            auto* album = UIManager::get<PopupColorfulIllustration>(UI::Type::ColorfulIllustration);
            ASSERT_TRUE(album);
            EXPECT_EQ(album->filterType(), ColorfulFilterOption::FilterType::NotMax);
            size_t shown = 0;
            for (auto& e : album->entries())
                shown += e.getOr<std::vector<engine::Ref<CaptainSkinColorModel>>>("clothes_model_list", {}).size();
            EXPECT_EQ(shown, 7u);
            EXPECT_EQ(textOf(driver, "ratio"), "2/9") << "the progress counts the whole album";
        }
        UIManager::HideAllPopup();
        driver.wait(0.5);

        // The outfits tab: wear outfit 1, then its new colour from the range.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Clothes"));
        ASSERT_TRUE(driver.until("CaptainInfo").ok);
        driver.wait(1);
        shot(driver, "captain-outfits");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_panelSkin/_thisBtn", 1));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_setSkinBtn"));
        driver.wait(1);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->set_skin, 1);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColourfulGamut"));
        ASSERT_TRUE(driver.until("ColorfulGamut").ok);
        driver.wait(0.5);
        shot(driver, "colour-gamut");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-ColorfulGamut/_thisBtn", 0));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confirmBtn"));
        driver.wait(1);
        auto equip = CaptainSkinColorDataSet::GetPlayerEquip(1);
        ASSERT_TRUE(equip);
        EXPECT_EQ(equip->equipped_captainskincolor_id, variant);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->GetSkeletonKey(), "playable_captain_male_s1_c1");
        // The page's own figure wears it, dressed in the captain's hair.
        auto* figure = driver.find("_captainSD");
        ASSERT_TRUE(figure);
        auto* skel = figure->getComponent<engine::SkeletonGraphic>();
        ASSERT_TRUE(skel);
        driver.wait(0.5);
        EXPECT_EQ(skel->skeletonData->name, "playable_captain_male_s1_c1");
        EXPECT_EQ(dressed(*skel, "front_hair_pos"), "captain/skeleton/costume_hair/hair_101_0_Atlas/front_brown");
        shot(driver, "captain-in-colour");
        // The stage's next fight brings the captain in the new colour.
        UIManager::HideAllPopup();
        UIManager::hide(UI::Type::CaptainInfo);
        UIManager::hide(UI::Type::Colorful);
        bool inColour = false;
        for (int i = 0; i < 60 && !inColour; ++i) {
            driver.wait(1);
            inColour = battleCaptainKey() == "playable_captain_male_s1_c1";
        }
        EXPECT_TRUE(inColour) << "the battle's captain is " << battleCaptainKey();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // After a restart the colour is still worn, and the same smelt pays diamonds; the mileage buys a stone.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.until("StageMain").ok);
        closePopups(driver, 4);
        ASSERT_TRUE(CaptainSkinColorDataSet::GetPlayerEquip(1));
        EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerEquip(1)->equipped_captainskincolor_id, variant);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->GetSkeletonKey(), "playable_captain_male_s1_c1");
        auto cash = PlayerDataSet::playerCash()->totalCash();
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColorSkin"));
        ASSERT_TRUE(driver.until("Colorful").ok);
        driver.wait(1);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Choice"));
        ASSERT_TRUE(driver.until("ColorfulChoice").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_tBtn_Confirm"));
        placeTenBasic(driver);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_tBtn_ActionSmelt"));
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), cash + 50);
        EXPECT_EQ(textOf(driver, "Text_mileageCount"), "2/2");
        EXPECT_TRUE(CaptainSkinColorDataSet::CanExchangeMileage());
        UIManager::HideAllPopup();
        driver.wait(0.5);
        int yellow = stones(2);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_mileage"));
        ASSERT_TRUE(driver.until("ResultItemSelect").ok);
        driver.wait(0.5);
        shot(driver, "colour-mileage");
        int before = allStones();
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-ResultItem_Select").ok);
        ASSERT_TRUE(driver.tap("Popup-ResultItem_Select/_selectBtn").ok);
        driver.wait(1);
        EXPECT_GT(allStones(), before) << "the full mileage buys the chosen stones";
        EXPECT_FALSE(CaptainSkinColorDataSet::CanExchangeMileage());
        EXPECT_EQ(textOf(driver, "Text_mileageCount"), "0/2");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
        (void)yellow;
    }
}

// In the Chinese column the colours of the album read the names the servers give them in Chinese.
TEST(CaptainLooksJourney, TheColoursAreNamedInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColorSkin"));
    ASSERT_TRUE(driver.until("Colorful").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Atlas"));
    ASSERT_TRUE(driver.until("ColorfulIllustration").ok);
    driver.wait(0.5);
    int named = 0;
    for (int n = 0; auto* o = driver.find("Text_name", n); ++n) {
        auto* label = o->getComponent<engine::Label>();
        if (!label || label->plainText() == "???") continue;
        ++named;
        EXPECT_TRUE(label->plainText() == "朱红" || label->plainText() == "金黄" || label->plainText() == "虹彩")
            << label->plainText();
    }
    EXPECT_GE(named, 1) << "the owned colours show their names";
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

// The colour screens word their states in the game's own words, in the servers' text column too: the range marks
// each variant unlocked or not and refuses a default variant the player lacks, the album counts each entry
// collected or not.
TEST(CaptainLooksJourney, TheColourScreensWordTheirStatesInTheGamesOwnWords) {
    TempFolder dir("looks-words");
    Driver driver(veteranAtTitleIn(dir));
    std::string why;
    ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    auto labels = [&](const char* name) {
        std::map<std::string, int> texts;
        for (int n = 0; auto* o = driver.find(name, n); ++n)
            if (auto* label = o->getComponent<engine::Label>()) ++texts[label->plainText()];
        return texts;
    };
    auto lacked = [] {
        for (int id = 1; id < 200; ++id)
            if (auto shown = CaptainSkinColorDataSet::GetDisplayColorModel(id);
                shown && CaptainDataSet::GetCaptainSkinModel(id) &&
                !CaptainSkinColorDataSet::GetPlayerColor(shown->captainskincolor_id))
                return id;
        return 0;
    }();
    ASSERT_GT(lacked, 0) << "the sample tables have an outfit whose first variant the veteran lacks";
    UIManager::show(UI::Type::ColorfulGamut, PopupColorfulGamut::MakeParam(lacked));
    driver.wait(0.5);
    ASSERT_TRUE(UIManager::isActive(UI::Type::ColorfulGamut));
    auto states = labels("_tStatusText");
    EXPECT_GE(states["未解锁"], 1);
    for (auto& [text, count] : states) EXPECT_TRUE(text == "已解锁" || text == "未解锁") << text;
    ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-ColorfulGamut").ok);
    driver.wait(0.3);
    EXPECT_NE(toastsShown().find("未解锁该焕金皮肤"), std::string::npos) << toastsShown();
    EXPECT_TRUE(UIManager::isActive(UI::Type::ColorfulGamut)) << "nothing is worn";
    UIManager::HideAllPopup();
    driver.wait(0.3);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColorSkin"));
    ASSERT_TRUE(driver.until("Colorful").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Atlas"));
    ASSERT_TRUE(driver.until("ColorfulIllustration").ok);
    driver.wait(0.5);
    auto progress = labels("Text_progress");
    EXPECT_GE(progress["已收集"], 1);
    EXPECT_GE(progress["未收集"], 1);
    for (auto& [text, count] : progress) EXPECT_TRUE(text == "已收集" || text == "未收集") << text;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Each list of looks frames the one tapped: the outfits tab, the colour range and the workshop's outfit choice. The
// frame stayed on the first card whichever was tapped, though the preview followed the tap.
TEST(CaptainLooksJourney, TheFrameMovesToTheLookTapped) {
    TempFolder dir("looks-frame");
    Driver driver(veteranAtTitleIn(dir));
    std::string why;
    ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    auto within = [](engine::GameObject* o, engine::GameObject* card) {
        for (; o; o = o->parent())
            if (o == card) return true;
        return false;
    };
    auto framesTapped = [&](const char* where, const char* frame, int nth, const char* what) {
        auto button = std::string(where) + "/_thisBtn", framed = std::string(where) + "/" + frame;
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, button, nth)) << what;
        driver.wait(0.5);
        auto* tapped = driver.find(button, nth);
        ASSERT_TRUE(tapped && tapped->parent()) << what;
        EXPECT_TRUE(within(driver.find(framed, 0), tapped->parent())) << what << ": the frame is on the card tapped";
        EXPECT_FALSE(driver.find(framed, 1)) << what << ": one card is framed";
    };
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_ColorSkin"));
    ASSERT_TRUE(driver.until("Colorful").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Jewel"));
    ASSERT_TRUE(driver.until("ColorfulChoice").ok);
    driver.wait(0.5);
    framesTapped("Popup-ColorfulChoice", "_tSelect", 1, "the outfit choice");
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tBtn_Clothes"));
    ASSERT_TRUE(driver.until("CaptainInfo").ok);
    driver.wait(1);
    framesTapped("_panelSkin", "_selectObj", 1, "the outfits tab");
    UIManager::show(UI::Type::ColorfulGamut, PopupColorfulGamut::MakeParam(1));
    driver.wait(0.5);
    ASSERT_TRUE(UIManager::isActive(UI::Type::ColorfulGamut));
    // A variant the veteran holds, past the first.
    int held = 0;
    auto variants = CaptainSkinColorDataSet::GetColorModelListByCaptainSkinId(1);
    for (size_t i = 1; i < variants.size() && !held; ++i)
        if (CaptainSkinColorDataSet::GetPlayerColor(variants[i]->captainskincolor_id)) held = static_cast<int>(i);
    ASSERT_GT(held, 0) << "the veteran holds a variant of outfit 1 past its first";
    framesTapped("Popup-ColorfulGamut", "_tSelect", held, "the colour range");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The colour range is always of one outfit with variants: opened for something that is not an outfit, for an outfit
// the tables lack or for one without variants, it closes at once rather than showing some other outfit's range.
TEST(CaptainLooksJourney, TheColourRangeOpensOnlyForAnOutfitWithVariants) {
    TempFolder dir("looks-range");
    Driver driver(veteranAtTitleIn(dir));
    std::string why;
    ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    struct Case {
        const char* what;
        ParamRef param;
        bool opens;
    };
    auto noVariants = [] {
        for (int id = 1; id < 200; ++id)
            if (CaptainDataSet::GetCaptainSkinModel(id) && !CaptainSkinColorDataSet::GetDisplayColorModel(id))
                return id;
        return 0;
    }();
    ASSERT_GT(noVariants, 0) << "the sample tables have an outfit without variants";
    auto notAnId = makeParam();
    notAnId->set(PopupColorfulGamut::KeySkinId, std::string("1"));
    for (auto& c : std::vector<Case>{{"an outfit that is not an id", notAnId, false},
                                     {"an outfit the tables lack", PopupColorfulGamut::MakeParam(987654), false},
                                     {"an outfit without variants", PopupColorfulGamut::MakeParam(noVariants), false},
                                     {"an outfit with variants", PopupColorfulGamut::MakeParam(1), true}}) {
        UIManager::show(UI::Type::ColorfulGamut, c.param);
        driver.wait(0.5);
        EXPECT_EQ(UIManager::isActive(UI::Type::ColorfulGamut), c.opens) << c.what;
        UIManager::HideAllPopup();
        driver.wait(0.3);
    }
}

// The customisation from the profile: the female figure, a hair not owned is tried on with a toast and refused at
// confirm; an owned hair and colour are confirmed and worn.
TEST(CaptainLooksJourney, AHairNotOwnedIsTriedOnButOnlyOwnedLooksAreKept) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(openCustomizeFromStage(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "femaleToggle"));
    driver.wait(0.5);
    shot(driver, "customise-female");
    auto* popup = UIManager::get<PopupCustomize>(UI::Type::Customize);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->editCopy()->gender, CaptainGender::Female);
    EXPECT_EQ(popup->editCopy()->hair_idx, 201);
    // The female styles: the owned 201 and 203 first, then those still to buy (the hidden one is left out).
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_femaleHairScroll/_thisBtn", 2));
    driver.wait(0.3);
    EXPECT_EQ(popup->editCopy()->hair_idx, 205) << "a hair not owned is tried on";
    EXPECT_NE(driver.tree().find(foundation::Locale::get("CAPTAIN.CUSTOM_NOT_HAVE_TOAST")), std::string::npos)
        << "a toast says it is not owned";
    shot(driver, "customise-try-on");
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "confirmBtn"));
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_yesBtn"));
    driver.wait(0.3);
    EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->gender, CaptainGender::Male) << "nothing was sent";
    EXPECT_TRUE(UIManager::isActive(UI::Type::Customize));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_femaleHairScroll/_thisBtn", 1));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_hairColorScroll/_thisBtn", 1));
    driver.wait(0.3);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "confirmBtn"));
    driver.wait(1);
    auto view = PlayerDataSet::GetPlayerCaptain()->captainView;
    EXPECT_EQ(view->gender, CaptainGender::Female);
    EXPECT_EQ(view->hair_idx, 203);
    EXPECT_EQ(view->hair_color, 302);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Customize));
    {
        // The servers keep the new look.
        auto account = driver.servers().storedAccount(driver.servers().accountName());
        ASSERT_TRUE(account);
        auto* c = account->if_contains("player_captain");
        ASSERT_TRUE(c && c->is_object());
        auto* v = c->as_object().if_contains("captain_view");
        ASSERT_TRUE(v && v->is_object());
        auto& o = v->as_object();
        auto num = [&](const char* k) { return o.contains(k) && o.at(k).is_int64() ? o.at(k).as_int64() : -1; };
        EXPECT_EQ(num("hair_idx"), 203);
        EXPECT_EQ(num("hair_color"), 302);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The gender tabs are set from the captain's own gender at each opening, as taps would set them: for a male captain,
// a female tab left on by a try-on goes off with its click, and a tab that is already off asks for none.
TEST(CaptainLooksJourney, AFemaleTabLeftOnGoesOffWithItsClickWhenTheMaleCaptainsLooksOpenAgain) {
    testing_support::DriverOptions options;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->gender, CaptainGender::Male);
    ASSERT_NO_FATAL_FAILURE(openCustomizeFromStage(driver));
    auto* popup = UIManager::get<PopupCustomize>(UI::Type::Customize);
    ASSERT_TRUE(popup);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "femaleToggle"));
    driver.wait(0.3);
    ASSERT_EQ(popup->editCopy()->gender, CaptainGender::Female);
    int clicks = 0;
    foundation::SoundManager::clickAsked = [&clicks](foundation::SoundClickType type) {
        if (type == foundation::SoundClickType::Button) ++clicks;
    };
    struct Unhear {
        ~Unhear() { foundation::SoundManager::clickAsked = nullptr; }
    } unhear;
    struct Opening {
        const char* what;
        int clicks;
    };
    for (auto [what, expected] : {Opening{"after the female try-on", 1}, Opening{"with the female tab off", 0}}) {
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "closeBtn"));
        driver.wait(0.3);
        ASSERT_FALSE(UIManager::isActive(UI::Type::Customize));
        clicks = 0;
        // Opened again at once, the popup is the one closed, with its tabs as they were left.
        UIManager::show(UI::Type::Customize, PopupCustomize::makeParam(false));
        driver.wait(0.3);
        ASSERT_EQ(UIManager::get<PopupCustomize>(UI::Type::Customize), popup);
        EXPECT_EQ(clicks, expected) << what;
        EXPECT_EQ(popup->editCopy()->gender, CaptainGender::Male) << what;
        EXPECT_TRUE(popup->maleHairListObj->activeSelf()) << what;
        EXPECT_FALSE(popup->femaleHairListObj->activeSelf()) << what;
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A hair style bought in the token shop joins the captain's own: the customisation shows it owned at once and
// wears it, and the servers keep both over a restart. The buy popup offers it once, and not again once owned.
TEST(CaptainLooksJourney, AHairStyleBoughtIsOwnedAtOnceWornAndKeptOverARestart) {
    constexpr int kStyle = 111;
    TempFolder dir("looks-hair");
    auto options = veteranAtTitleIn(dir);
    auto style = [](SlotCaptainCustomHair& s) { return s.row() && s.row()->id == kStyle; };
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.until("StageMain").ok);
        closePopups(driver, 4);
        ASSERT_FALSE(PlayerDataSet::GetPlayerCaptain()->isHaveHair(kStyle));
        auto shop = tapPast(driver, "_shopTokenBtn", 0, 20);
        ASSERT_TRUE(shop.ok) << shop.output;
        ASSERT_TRUE(driver.until("ShopToken").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "ShopToken", "_cashTab").ok);
        driver.wait(0.5);
        int buy = nthWhere<SlotShopToken>(driver, "_buyBtn", [](SlotShopToken& s) {
            return s.model() && s.model()->rewardType == foundation::ResultItemTarget::CaptainHair;
        });
        ASSERT_GE(buy, 0);
        auto row = driver.find("_buyBtn", buy)->getComponentInParent<SlotShopToken>()->model();
        ASSERT_TRUE(driver.tap("_buyBtn", buy).ok);
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        // A style is owned once: the buy popup offers one of it, however much the player could pay for, and none
        // once it is owned.
        auto* popup = UIManager::get<PopupMultiPayItem>(UI::Type::MultiPayItem);
        ASSERT_TRUE(popup);
        ASSERT_TRUE(tapIn(driver, "_upBtn", "Popup-MultiPay_Item").ok);
        EXPECT_EQ(popup->maxCount(), 1);
        EXPECT_EQ(popup->currentCount(), 1);
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/buy-a-hair-style.png");
        ASSERT_TRUE(tapIn(driver, "_buyBtn", "Popup-MultiPay_Item").ok);
        ASSERT_TRUE(closeRewards(driver));
        UIManager::show(UI::Type::MultiPayItem, PopupMultiPayItemTokenState::MakeParam(row->shopType, row->id));
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        EXPECT_EQ(popup->maxCount(), 0);
        int bought = driver.sent("game/shop/buy_token").count;
        ASSERT_TRUE(tapIn(driver, "_buyBtn", "Popup-MultiPay_Item").ok);
        driver.wait(0.5);
        EXPECT_EQ(driver.sent("game/shop/buy_token").count, bought) << "an owned style is bought again";
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-MultiPay_Item").ok);
        driver.wait(0.5);
        {
            // Its row in the shop is covered as sold out; the cover alone says so, the buy button keeps its look.
            int owned = nthWhere<SlotShopToken>(driver, "_buyBtn", [&](SlotShopToken& s) { return s.model() == row; });
            ASSERT_GE(owned, 0);
            auto* card = driver.find("_buyBtn", owned)->getComponentInParent<SlotShopToken>();
            auto* cover = card->gameObject().findDeep("_cover");
            EXPECT_TRUE(cover && cover->activeInHierarchy());
            EXPECT_TRUE(driver.find("_buyBtn", owned)->getComponent<engine::Button>()->usableLook());
            // A tap says it is owned, in the column the game runs in.
            ASSERT_TRUE(driver.tap("_buyBtn", owned).ok);
            driver.wait(0.3);
            EXPECT_NE(toastsShown().find("Owned"), std::string::npos) << toastsShown();
        }
        ASSERT_TRUE(tapIn(driver, "_backBtn", "Page-ShopToken").ok);
        driver.wait(0.5);
        closePopups(driver, 2);
        openCustomizeFromHome(driver);
        if (HasFatalFailure()) return;
        int slot = nthWhere<SlotCaptainCustomHair>(driver, "_thisBtn", style);
        ASSERT_GE(slot, 0) << "the male styles list the one bought";
        EXPECT_TRUE(driver.find("_thisBtn", slot)->getComponentInParent<SlotCaptainCustomHair>()->isHave())
            << "the style bought shows owned at once";
        ASSERT_TRUE(driver.tap("_thisBtn", slot).ok);
        driver.wait(0.3);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "confirmBtn"));
        driver.wait(1);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->hair_idx, kStyle) << "the style bought is worn";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        auto captain = PlayerDataSet::GetPlayerCaptain();
        ASSERT_TRUE(captain);
        EXPECT_TRUE(captain->isHaveHair(kStyle)) << "the style bought is still owned after a restart";
        EXPECT_EQ(captain->captainView->hair_idx, kStyle) << "and still worn";
    }
}

// Each hair style of the looks shows its own picture, and a pick shows on the captain: the plain coat wears no hat
// over the hair. The male list of a new account: 101 (owned, picked), then 102 (spiky) and 103 (a bob).
TEST(CaptainLooksJourney, EachHairStyleShowsItsOwnPictureAndAPickShowsOnTheCaptain) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(openCustomizeFromStage(driver));
    auto* spiky = driver.find("_maleHairScroll/_thumbImage", 1);
    auto* bob = driver.find("_maleHairScroll/_thumbImage", 2);
    ASSERT_TRUE(spiky && bob);
    EXPECT_GT(differing(drawnIn(*spiky), drawnIn(*bob)), 0.03) << "two hair styles, two pictures";
    auto* figure = driver.find("captainSD");
    ASSERT_TRUE(figure && figure->parent());
    auto* preview = figure->parent()->parent();  // the preview's frame
    ASSERT_TRUE(preview);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_maleHairScroll/_thisBtn", 1));
    driver.wait(0.5);
    ASSERT_EQ(UIManager::get<PopupCustomize>(UI::Type::Customize)->editCopy()->hair_idx, 102);
    auto* sd = figure->getComponent<engine::SkeletonGraphic>();
    ASSERT_TRUE(sd);
    EXPECT_NE(dressed(*sd, "front_hair_pos").find("hair_102"), std::string::npos) << "the captain wears the pick";
    EXPECT_EQ(dressed(*sd, "hat"), "") << "and no hat over it";
    shot(driver, "customise-hair-picked");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace captain_looks_journey
