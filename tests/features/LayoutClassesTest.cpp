#include <gtest/gtest.h>

#include "app/Features.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Kit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/startup/StartupInstall.h"
#include "support/EngineFixture.h"

namespace layout_classes_test {

// The layout finds an object's rectangle, its row or column and its label by the class's name: a class derived from
// one of them under a name of its own would be passed over, and its object never placed or measured. None of the
// classes the game registers is one.
using LayoutClasses = testing_support::EngineTest;

TEST_F(LayoutClasses, NoClassTheGameRegistersDerivesFromTheOnesTheLayoutFindsByName) {
    engine::installWidgets();
    startup::install();
    features::installBattleView();
    app::installFeatures();
    auto names = engine::ComponentRegistry::names();
    ASSERT_GT(names.size(), 100u);
    for (const auto& name : names) {
        auto c = engine::ComponentRegistry::create(name);
        ASSERT_TRUE(c) << name;
        if (dynamic_cast<engine::RectTransform*>(c.get()))
            EXPECT_EQ(c->className(), engine::RectTransform::kClassName) << name;
        if (dynamic_cast<engine::LayoutGroup*>(c.get()))
            EXPECT_EQ(c->className(), engine::LayoutGroup::kClassName) << name;
        if (dynamic_cast<engine::Label*>(c.get())) EXPECT_EQ(c->className(), engine::Label::kClassName) << name;
    }
}

}  // namespace layout_classes_test
