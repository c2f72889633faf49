/*
 * Brings a started driver from the title to the point a test needs. Each sign-in goes through
 * tapThroughTitle, then polls the game in steps of 0.1 s until its own condition holds or its
 * tries run out. The waits are the driver's, so the game moves on only inside them. A failure
 * returns false and puts the reason in `why`, which may be null in the checks made here.
 */
#include "support/TitleSignIn.h"

#include "engine/render/Canvas.h"
#include "engine/scene/World.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace testing_support {

namespace {
// The start fade covers the screen and takes the taps until it has faded out over the game scene.
bool waitForTheStartFade(Driver& driver, std::string* why) {
    // Looks the object up afresh at each call, so no pointer is kept across a wait. A missing
    // object or canvas counts as not covering.
    auto covering = [] {
        auto* fade = engine::World::findObject("GameStartLoading");
        auto* canvas = fade ? fade->getComponent<engine::Canvas>() : nullptr;
        return canvas && canvas->enabled();
    };
    // At most 300 steps of 0.1 s, 30 s in all; the check is repeated below because the loop also
    // ends when the tries run out.
    for (int i = 0; i < 300 && covering(); ++i) driver.wait(0.1);
    if (!covering()) return true;
    if (why) *why = "the start fade still covers the screen";
    return false;
}
}  // namespace

// The title is touched only when the start succeeded; otherwise `why` keeps the start's reason.
bool tapThroughTitle(Driver& driver, std::string* why) { return driver.start(why) && tapStartOnTitle(driver, why); }

bool signInThroughTitle(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    using foundation::SceneManager;
    for (int i = 0; i < 600 && SceneManager::IsSceneActive(foundation::SceneType::title); ++i) driver.wait(0.1);
    driver.wait(1);
    if (SceneManager::IsSceneActive(foundation::SceneType::title)) {
        if (why) *why = "the title did not give way to the game";
        return false;
    }
    return waitForTheStartFade(driver, why);
}

bool signInToQuietHome(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    // The record alone is not enough: the main screen's instance must exist and the start's
    // loading must be over too, or popups could still open after the closing below.
    for (int i = 0; i < 600 && (!features::PlayerDataSet::getPlayer() || !startup::GameMain::instance ||
                                foundation::LoadingManager::GetNowLoading(foundation::LoadingType::GameStart));
         ++i)
        driver.wait(0.1);
    driver.wait(1);
    driver.closeDayPopups();
    closePopups(driver);
    if (!features::PlayerDataSet::getPlayer()) {
        if (why) *why = "the player's record did not arrive";
        return false;
    }
    return true;
}

bool signInForHeroes(Driver& driver, std::string* why, double settle) {
    // Must come before the start: with the list emptied, hero 2 can be found only once new hero
    // data has come in.
    features::HeroDataSet::setHeroList(engine::Json::parse(R"({"hero":[]})"));
    if (!tapThroughTitle(driver, why)) return false;
    for (int i = 0; i < 600 && !features::HeroDataSet::getHero(2); ++i) driver.wait(0.1);
    driver.wait(settle);
    driver.closeDayPopups();
    if (!features::HeroDataSet::getHero(2)) {
        if (why) *why = "the player's heroes did not arrive";
        return false;
    }
    return waitForTheStartFade(driver, why);
}

}  // namespace testing_support
