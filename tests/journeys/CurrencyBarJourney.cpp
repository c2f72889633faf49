#include <gtest/gtest.h>

#include <string>

#include "engine/text/Label.h"
#include "features/home/screens/UIEnumInfo.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace currency_bar_journey {

using namespace testing_support;

// Once the voyage log is collected its dot goes, and comes back by itself when enough time has gathered again,
// while the bar stays up; no sparks play until the voyage could gather no more.
TEST(CurrencyBarJourney, TheVoyageLogsDotComesBackByItselfOnceThereIsSomethingToCollect) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* bar = UIManager::get<UIEnumInfo>(UI::Type::EnumInfo);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->maxRewardEffectPlaying()) << "the voyage can gather more";
    driver.clock(2 * 3600);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_voyageLogBtn").ok);
    ASSERT_TRUE(driver.until("PopupIdleRewardBase").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_getBtn").ok);
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    driver.wait(2);
    ASSERT_TRUE(driver.tap("_closeBtn", 1).ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    ASSERT_FALSE(UIManager::isActive(UI::Type::PopupIdleRewardBase));
    EXPECT_FALSE(driver.find("_idleRewardCanRewardObj")) << "the voyage's time starts again";
    auto constants = features::IdleRewardDataSet::GetConstModel();
    ASSERT_TRUE(constants);
    driver.wait(static_cast<double>(constants->base_min_limit_time) + 2);
    EXPECT_TRUE(driver.find("_idleRewardCanRewardObj")) << "the dot comes back on its own";
    EXPECT_FALSE(bar->maxRewardEffectPlaying());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The gains under the bar's amounts are the signed-in account's: the veteran's last ones are gone once it signs out,
// so that the next account's bar does not show them under its own amounts.
TEST(CurrencyBarJourney, TheLastGainsGoWithTheAccountSigningOut) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* bar = UIManager::get<UIEnumInfo>(UI::Type::EnumInfo);
    ASSERT_TRUE(bar);
    const char* names[] = {"_addManaText", "_addMetalText", "_addCashText", "_addEssenceText"};
    auto gains = [&] {
        std::string all;
        for (const char* name : names)
            if (auto* o = bar->gameObject().findDeep(name))
                if (auto* label = o->getComponent<engine::Label>()) all += label->text();
        return all;
    };
    for (int i = 0; i < 60 && gains().empty(); ++i) driver.wait(0.5);
    ASSERT_FALSE(gains().empty()) << "the stage's kills show a gain under the bar";
    // An amount that grew flashes its card: the effect its layout prepares is shown and playing.
    std::pair<UIObjEnum*, engine::Label*> amounts[] = {{&*bar->_manaInfo, &*bar->_addManaText},
                                                       {&*bar->_metalInfo, &*bar->_addMetalText},
                                                       {&*bar->_cashInfo, &*bar->_addCashText},
                                                       {&*bar->_essenceInfo, &*bar->_addEssenceText}};
    for (auto [amount, gain] : amounts) {
        ASSERT_TRUE(amount->_direction) << gain->gameObject().name() << ": every amount of the bar has its effect";
        if (gain->text().empty()) continue;
        EXPECT_TRUE(amount->_direction->gameObject().activeSelf()) << gain->gameObject().name();
        EXPECT_EQ(amount->_direction->tweens().size(), 2u) << "a swell and a fade";
    }
    ASSERT_TRUE(logOutThroughOptions(driver, &why)) << why;
    EXPECT_EQ(gains(), "") << "the veteran's gains stay under the bar";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace currency_bar_journey
