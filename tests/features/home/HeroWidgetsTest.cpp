/*
 * Builds two small widgets from inline layout text and checks which look each takes for a given
 * value. The fixture installs the kit and registers both widget classes first, since the layouts
 * name them in their class attributes. No canvas is passed, so the tests read only object state,
 * never a drawn picture.
 */
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Kit.h"
#include "features/home/screens/ObjSoul.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace hero_widgets_test {

class HeroWidgetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        engine::ComponentRegistry::add<ObjSoul>();
        engine::ComponentRegistry::add<SlotUnitThumb>();
    }
};

TEST_F(HeroWidgetsTest, AThumbShowsExactlyOneLookAndASoulWithoutAHeroItsEmptyFrame) {
    auto* o = engine::Layouts::loadText("test/Thumb", R"(<box class="SlotUnitThumb">
        <box name="_emptyObj"/><box name="_nonEmptyObj"><image name="_thumbnailImage"/></box><box name="_blindObj"/>
        </box>)",
                                        nullptr);
    auto& thumb = *o->getComponent<SlotUnitThumb>();
    auto looks = [&] {
        std::string s;
        for (const char* n : {"_emptyObj", "_nonEmptyObj", "_blindObj"}) s += o->findDeep(n)->activeSelf() ? "1" : "0";
        return s;
    };
    // looks() writes one digit per child in the order empty, non-empty, blind, so -1 gives "001"
    // (blind alone) and 0 gives "100".
    thumb.Build(-1, 3);
    EXPECT_EQ(looks(), "001");
    thumb.Build(0, 0);
    EXPECT_EQ(looks(), "100");

    auto* s = engine::Layouts::loadText("test/Soul", R"(<box class="ObjSoul"><image name="_thum"/>
        <looks name="_uiTypeSetting" class="UITypeSetting"><look/><look/><look/></looks></box>)",
                                        nullptr);
    auto& soul = *s->getComponent<ObjSoul>();
    soul.onActive(ObjSoul::MakeParam(0));
    EXPECT_EQ(soul._uiTypeSetting->currentId, 1);
    using features::PlayerFrameImg;
    EXPECT_EQ(PlayerFrameImg::frameList.size(), 5u);
    // The locked list holds positions in frameList, not names, so its first entry has to stay
    // below 5.
    EXPECT_EQ(PlayerFrameImg::frameList[PlayerFrameImg::lockedIndexList[0]], "element_1_Frame");
}

}  // namespace hero_widgets_test
