/*
 * Opens a series of common screens one after another from a panel of test buttons laid over a
 * running stage, and checks that each appears and goes away again. A table pairs a button and a
 * screen name with the action that opens it. The test walks that table in order, clearing the
 * screen after each entry so the next button can be tapped, and looks for logged errors once at
 * the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace common_screens_journey {

using namespace testing_support;

namespace {

// A test panel of buttons, one for each common screen whose openers in the game are not built yet; the journey
// opens each with a real tap, looks at it and closes it.
using Entry = TestPanel::Entry;

// Gives null when no sample parameter is registered for the type, and the screen is then shown
// with that null.
ParamRef sample(UI::Type type) {
    auto* make = UIManager::sampleParams().find(type);
    return make ? (*make)() : nullptr;
}

// The sample is made when the button is tapped, not when the table is built, so each opening gets
// its own. The type is captured by value because the action outlives this call.
std::function<void()> show(UI::Type type) {
    return [type] { UIManager::show(type, sample(type)); };
}

std::vector<Entry> entries() {
    using T = UI::Type;
    return {
        {"open_bubble", "BubbleCommon", show(T::BubbleCommon)},
        {"open_line_notice", "LineNotice", show(T::LineNotice)},
        {"open_review", "PopupReview", show(T::PopupReview)},
        {"open_skill", "ToastInfoSkill",
         [] {
             auto heroes = features::HeroDataSet::getHeroModelList();
             // Skill 0 stands in when the hero list is empty, which avoids reading the front of an
             // empty list.
             int skill = heroes.empty() ? 0 : heroes.front()->combat_skill_id;
             UIManager::show(T::ToastInfoSkill, features::PopupToastInfoSkill::MakeParam(skill, 0));
         }},
        {"open_party_info", "HeroInfoToastETC", show(T::HeroInfoToastETC)},
        {"open_level_info", "HeroInfoToastLevel", show(T::HeroInfoToastLevel)},
        {"open_equip_info", "HeroInfoToastEquip", show(T::HeroInfoToastEquip)},
        {"open_change_text", "CommonPopupChangeText", show(T::CommonPopupChangeText)},
        {"open_title", "CommonPopupTitle", show(T::CommonPopupTitle)},
        {"open_title_v2", "PopupCommonTitleV2", show(T::PopupCommonTitleV2)},
        {"open_guide", "PopupCommonGuide", show(T::PopupCommonGuide)},
        {"open_contents", "ContentsOpen",
         [] {
             UIManager::show(T::ContentsOpen, features::PopupContentsOpen::MakeParam(
                                                  {features::ContentsType::SoulLink, features::ContentsType::Gacha}));
         }},
        {"open_alert", "alert", [] { UIManager::showAlertPopup(foundation::Locale::get("NOTICE.LINE_DESC")); }},
        {"open_urgent", "UrgentNotice",
         [] { UIManager::showUrgentNotice(foundation::Locale::get("NOTICE.LINE_DESC")); }},
    };
}

}  // namespace

// Each of these screens opens from a tap, shows what it holds, and goes again, leaving the game as it was.
TEST(CommonScreensJourney, TheCommonScreensOpenFromATapAndCloseAgain) {
    Driver driver(veteranOnStage());
    std::string start;
    ASSERT_TRUE(driver.start(&start)) << start;
    // Kept in a variable declared before the panel, as the panel is built from it and the loop
    // reads the same entries.
    auto list = entries();
    TestPanel panel(driver, list);
    ASSERT_TRUE(panel.ok());
    for (auto& e : list) {
        std::string why;
        EXPECT_TRUE(panel.open(e.button, &why)) << e.screen << ": " << why;
        driver.wait(0.5);
        shot(driver, "common-" + e.screen);
        // The screen name in the table is also parsed as a UI type, so it must match the
        // enumerator's spelling exactly, even for the lower-case "alert".
        auto type = engine::enumTryParse<UI::Type>(e.screen);
        ASSERT_TRUE(type) << e.screen;
        UIManager::hide(*type);
        // Hides whatever popup is left besides the screen itself, so nothing covers the panel's
        // next button.
        UIManager::HideAllPopup();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(*type)) << e.screen;
    }
    driver.wait(0.2);
    for (auto& err : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << err;
}

}  // namespace common_screens_journey
