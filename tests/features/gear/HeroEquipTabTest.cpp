// The hero page's equipment tab built from its layout: the weapon list it asks for at its opening comes at the end of
// that frame from the interface's root, which runs it whatever became of the tab meanwhile.
#include <gtest/gtest.h>

#include <memory>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/gear/GearInstall.h"
#include "features/gear/screens/PanelHeroInfoEquip.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PanelHeroInfoAwaken.h"
#include "features/heroes/screens/PanelHeroInfoLevelup.h"
#include "features/heroes/screens/PanelHeroInfoPromote.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "features/home/HomeInstall.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace hero_equip_tab_test {

using namespace features;

namespace {

/// Runs the routines given to the interface's root.
class RootHost : public engine::Component {
    COMPONENT(RootHost)
};

class HeroEquipTabTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        home::install();
        installHeroes();
        installGear();
    }
    void SetUp() override {
        LayoutCanvasTest::SetUp();
        // The interface's root: a plain component that stays on.
        auto* root = &host->addComponent<RootHost>();
        UIBase::uiRootHost = [root] { return static_cast<engine::Component*>(root); };
        pageObject = engine::GameObject::create("hero_page", host.get());
        page = &pageObject->addComponent<PageHeroInfo>();
    }
    void TearDown() override {
        UIBase::uiRootHost = nullptr;
        pageObject.reset();
        LayoutCanvasTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> pageObject;
    PageHeroInfo* page = nullptr;
};

TEST_F(HeroEquipTabTest, TheWeaponIsChosenAtTheEndOfTheOpeningFrameAlsoWhenTheTabWasLeftMeanwhile) {
    auto* tab = engine::Layouts::open<PanelHeroInfoEquip>("gear/Panel-HeroInfoEquip", pageObject.get());
    ASSERT_NE(tab, nullptr);
    tab->OnCreate(*page);
    tab->_armorToggle->setOn(true);
    ASSERT_FALSE(tab->_weaponToggle->isOn());
    // Opened and left within one frame: the root still picks the weapon once the frame ends.
    tab->OnActivate();
    tab->OnDeactivate();
    frames(1);
    EXPECT_TRUE(tab->_weaponToggle->isOn()) << "the tab's weapon pick was dropped because the tab had gone";
    EXPECT_EQ(tab->currentPart(), foundation::EquipPart::Weapon);
}

}  // namespace

}  // namespace hero_equip_tab_test
