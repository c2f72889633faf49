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

using testing_support::Driver;

namespace {

/// A test panel of buttons, one for each common screen whose openers in the game are not built yet; the journey
/// opens each with a real tap, looks at it and closes it.
class CommonScreensPanel : public engine::Component {
    COMPONENT(CommonScreensPanel)
};

struct Entry {
    std::string button;
    std::string screen;
    std::function<void()> open;
};

ParamRef sample(UI::Type type) {
    auto* make = UIManager::sampleParams().find(type);
    return make ? (*make)() : nullptr;
}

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
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    if (!engine::ComponentRegistry::has("CommonScreensPanel")) engine::ComponentRegistry::add<CommonScreensPanel>();
    // The panel lies on the popup layer's root, under the popups themselves.
    auto* stage = UIManager::get(UI::Type::StageMain);
    ASSERT_TRUE(stage);
    auto* layers = stage->gameObject().parent() ? stage->gameObject().parent()->parent() : nullptr;
    ASSERT_TRUE(layers);
    auto* popupRoot = layers->findDeep("Popup");
    ASSERT_TRUE(popupRoot);
    auto list = entries();
    std::string xml = R"(<grid class="CommonScreensPanel" anchor="center" width="680" columns="2" spacing="8">)";
    for (auto& e : list) xml += "<button name=\"" + e.button + "\" style=\"secondary\" plain=\"" + e.screen + "\"/>";
    xml += "</grid>";
    auto* panel = engine::Layouts::loadText("test/CommonScreensPanel", xml, popupRoot);
    ASSERT_TRUE(panel);
    auto* owner = panel->getComponent<CommonScreensPanel>();
    ASSERT_TRUE(owner);
    for (auto& e : list) {
        auto* node = panel->findDeep(e.button);
        ASSERT_TRUE(node && node->getComponent<engine::Button>()) << e.button;
        node->getComponent<engine::Button>()->onClick.add(*owner, e.open);
    }
    driver.wait(0.5);
    for (auto& e : list) {
        auto tapped = driver.tap(e.button);
        ASSERT_TRUE(tapped.ok) << e.button << ": " << tapped.output;
        auto shown = driver.until(e.screen, 5);
        EXPECT_TRUE(shown.ok) << e.screen << ": " << shown.output;
        driver.wait(0.5);
        if (const char* out = std::getenv("CORVANE_SHOTS"))
            driver.shot(std::string(out) + "/common-" + e.screen + ".png");
        auto type = engine::enumTryParse<UI::Type>(e.screen);
        ASSERT_TRUE(type) << e.screen;
        UIManager::hide(*type);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(*type)) << e.screen;
    }
    panel->destroy();
    driver.wait(0.2);
    for (auto& err : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << err;
}
