// The ability toast opened from its layout: what it names and says for a hero's grade effect comes from the texts of
// the effect's id.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/HomeInstall.h"
#include "features/home/screens/InfoToasts.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace info_toasts_test {

using foundation::Locale;

class InfoToastsTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        features::installHeroes();
        home::install();
    }
    void TearDown() override {
        Locale::clear();
        LayoutCanvasTest::TearDown();
    }
};

TEST_F(InfoToastsTest, AGradeEffectIsNamedAndToldByTheTextsOfItsId) {
    Locale::localeDataSet("TARRANT.GRADE_EFFECT_TITLE_77||Iron skin\nTARRANT.GRADE_EFFECT_DESC_77||Takes less harm\n");
    auto* toast = engine::Layouts::open<PopupToastInfoAbility>("Hero/Popup-ToastInfoAbility", host.get());
    ASSERT_NE(toast, nullptr);
    // No grade effect row of that id is loaded: its texts are still the ones of the id.
    ASSERT_FALSE(features::HeroDataSet::GetGradeEffectModel(77));
    toast->onActivate(PopupToastInfoAbility::MakeParam(PopupToastInfoAbility::EffectType::HeroGradeEffect, 77, 2));
    EXPECT_EQ(toast->_nameText->text(), "Iron skin");
    EXPECT_EQ(toast->_descText->text(), "Takes less harm");
    for (auto* row : toast->_footnoteList.all()) EXPECT_FALSE(row->gameObject().activeSelf());
}

}  // namespace info_toasts_test
