#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "features/battle/data/SkillDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "support/PackageFixture.h"

namespace skill_icon_test {

using features::SkillDataSet;

class SkillIconTest : public testing_support::PackageTest {
protected:
    SkillIconTest() : PackageTest("skill-icon") {}
    void TearDown() override {
        engine::Sprites::setResolver(nullptr);
        PackageTest::TearDown();
    }
};

// With the package in use, a skill whose icon it lacks shows the first skill's icon, as the hero collection's and the
// hero page's skill buttons draw it, where the missing name left the button without a picture; a packed icon and the
// other icons with a stand-in keep their own names.
TEST_F(SkillIconTest, ASkillIconThePackageLacksIsTheFirstSkillsIcon) {
    run(bringUp());
    ResourceManager::useActivePackage();
    ASSERT_FALSE(engine::Sprites::tryFind("icon_combatskill_1033")) << "the sample now packs that icon: pick another";
    EXPECT_EQ(SkillDataSet::GetCombatSkillIcon(1033).name, "icon_combatskill_1");
    EXPECT_EQ(SkillDataSet::GetCombatSkillIcon(1001).name, "icon_combatskill_1001");
    auto attribute = foundation::CommonEnumUtil::getAttributeSprite(foundation::Attribute::Fire);
    EXPECT_TRUE(engine::Sprites::tryFind(attribute.name)) << attribute.name;
}

}  // namespace skill_icon_test
