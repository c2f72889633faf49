#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/battle/data/CombatValue.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PageHeroList.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/UIHeroInfoLevelupStatus.h"
#include "features/heroes/screens/soul_link/PageSoulLink.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/ui/SlotPool.h"
#include "support/EngineFixture.h"

namespace hero_info_widgets_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

// Two heroes of one table: 7 is owned at level 10, 8 is not.
const char* kTables = R"({"hero_model_set":{
  "grade_effect_model":[],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"Atk","stat_value":0,"reveal_type":"Atk","reveal_value":0,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"role":"RangeDealer","attribute":"Wind","base_grade":2,"reveal_id":1,"base_atk":100,
                 "base_life":1000,"base_def":10},
                {"id":8,"role":"Tanker","attribute":"Fire","base_grade":3,"reveal_id":1,"base_atk":40,"base_life":900}],
  "hero_grade_model":[{"grade":1},{"grade":2},{"grade":3},{"grade":4},{"grade":5}],
  "hero_promote_model":[],"hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],
  "hero_awake_model":[{"awake":0}],"hero_convert_model":[],"hero_convert_awaken_stone_model":[],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700},{"hero_id":8,"skin_id":0,"idx":800}],
  "hero_manage_model":[{"hero_id":7,"is_active":true},{"hero_id":8,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})";

std::string statRows() {
    std::string rows;
    for (const char* n : {"_atkSlot", "_hpSlot", "_defSlot", "_penetrationSlot", "_atkSpeedSlot", "_threatSlot",
                          "_critProbSlot", "_critMagSlot", "_critResSlot", "_skillProbSlot"})
        rows += std::string(R"(<row name=")") + n +
                R"(" class="SlotStat"><label name="_nameText"/><label name="_valueText"/></row>)";
    return rows;
}

class HeroInfoWidgetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        engine::ComponentRegistry::add<UIHeroInfoLevelupStatus>();
        engine::ComponentRegistry::add<UIHeroInfoAttribute>();
        engine::ComponentRegistry::add<SlotHeroCard>();
        engine::ComponentRegistry::add<ObjHeroGradeGrid>();
        foundation::FeatureTypeManager::clear();
        CombatValue::InitCombatValue(Json::parse("[]"));
        HeroDataSet::initModel(Json::parse(kTables));
        CarryingEffectDataSet::ClearPlayerSessionData();
        HeroDataSet::setHeroList(Json::parse(
            R"({"hero":[{"hero_id":7,"level":10,"grade":4,"awake":0,"skin_list":"0","is_favorite":true,
                         "battle_power":"0"}]})"));
    }
};

std::string valueOf(engine::GameObject& root, const char* row) {
    return root.find(std::string(row) + "/_valueText")->getComponent<engine::Label>()->text();
}

}  // namespace

// The stat list builds the arena values on its second toggle, a rebuild with the first toggle already on keeps
// its state, and a hero not owned shows the table's base values.
TEST_F(HeroInfoWidgetsTest, TheStatListSwitchesBetweenItsTwoBattlesAndFallsBackToTheTable) {
    auto* o = engine::Layouts::loadText("test/LevelupStatus",
                                        R"(<column class="UIHeroInfoLevelupStatus"><tabs><tab name="_pveToggle"/>
        <tab name="_pvpToggle"/></tabs>)" + statRows() +
                                            "</column>",
                                        nullptr);
    auto& status = *o->getComponent<UIHeroInfoLevelupStatus>();
    status.build(7);
    EXPECT_EQ(status.statusState(), UIHeroInfoLevelupStatus::StatusState::PvE);
    EXPECT_EQ(status.slotDic().size(), 10u);
    auto own = valueOf(*o, "_atkSlot");
    EXPECT_FALSE(own.empty());
    status._pvpToggle->setOn(true);
    EXPECT_EQ(status.statusState(), UIHeroInfoLevelupStatus::StatusState::PvP);
    status.onDeactivate();
    EXPECT_EQ(status.statusState(), UIHeroInfoLevelupStatus::StatusState::None);
    EXPECT_FALSE(o->activeSelf());

    status._pveToggle->setOnSilently(true);
    status.build(8);
    EXPECT_EQ(status.statusState(), UIHeroInfoLevelupStatus::StatusState::None)
        << "a toggle already on only rebuilds the list";
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(valueOf(*o, "_atkSlot"), "40") << "the table's base attack of a hero not owned";
    EXPECT_EQ(valueOf(*o, "_hpSlot"), "900");
    EXPECT_NE(valueOf(*o, "_atkSlot"), own);

    auto* a = engine::Layouts::loadText("test/Attribute", R"(<column class="UIHeroInfoAttribute">
        <row name="AttackSlot"><label name="ValueText" plain="12"/></row>
        <row name="HpSlot"><label name="ValueText"/></row></column>)",
                                        nullptr);
    auto& attribute = *a->getComponent<UIHeroInfoAttribute>();
    attribute.onActivate(7);
    EXPECT_TRUE(attribute.attackValue && attribute.hpValue);
    EXPECT_FALSE(attribute.criticalValue) << "a slot the layout lacks stays unbound";
    EXPECT_EQ(attribute.hero()->hero_id, 7);
    attribute.onDeactivate();
    EXPECT_FALSE(a->activeSelf());
}

// A card of an owned hero shows its level, stars and favourite mark; a card of a hero not owned its table grade
// and no level; a recycled card activated without a callback keeps the one it had. The captain's card shows the
// figure as its loading shows it: one that does not load never shows.
TEST_F(HeroInfoWidgetsTest, AHeroCardShowsWhatIsOwnedAndKeepsItsCallbackWhenGivenNone) {
    auto* o = engine::Layouts::loadText("test/Card", R"(<column class="SlotHeroCard">
        <image name="_heroImage"/><image name="_roleImage"/><label name="_heroNameText"/><label name="_levelText"/>
        <box name="_disableObj"/><label name="_objReddot"/><label name="_objFavorite"/><button name="_thisBtn"/>
        <row name="_heroGradeObj" class="ObjHeroGradeGrid"><row name="_normalGradeObj"><row name="_normalGradeObjList">
        <label/><label/><label/><label/><label/></row></row><row name="_awakenGradeObj"><row name="_awakenGradeObjList">
        <label/><label/><label/><label/><label/></row></row></row>
        <looks name="_attributeType" class="UITypeSetting"><look/><look/><look/><look/><look/></looks>
        <box name="_captainSD" class="SkeletonGraphic" active="0"/></column>)",
                                        nullptr);
    auto& card = *o->getComponent<SlotHeroCard>();
    expectErrors();  // the thumbnails' atlas is not packed for these tests
    int tapped = 0;
    card.OnActivate(*SlotHeroCard::MakeParam(7, [&](int id) { tapped = id; }));
    EXPECT_FALSE(card._levelText->text().empty());
    EXPECT_EQ(card._heroGradeObj->grade, 4);
    EXPECT_TRUE(card._objFavorite->activeSelf());
    EXPECT_FALSE(card._disableObj->activeSelf());
    EXPECT_EQ(card._attributeType->currentId, 3) << "the wind look";

    card.OnActivate(*SlotHeroCard::MakeParam(8, nullptr));
    EXPECT_TRUE(card._levelText->text().empty());
    EXPECT_EQ(card._heroGradeObj->grade, 3) << "a hero not owned shows its table grade";
    EXPECT_FALSE(card._objFavorite->activeSelf());
    card._thisBtn->onClick();
    EXPECT_EQ(tapped, 8) << "the callback of the earlier activation stays";

    card.OnActivate(*SlotHeroCard::MakeParam(SlotHeroCard::CAPTAIN_ID, nullptr));
    frames(3);
    EXPECT_FALSE(card._heroImage->gameObject().activeSelf()) << "no hero thumbnail under the captain";
    EXPECT_FALSE(card._captainSD->gameObject().activeSelf()) << "the figure did not load";
}

// An empty socket shows the icon of the attribute its hero needs (the plain attribute when it names no hero); a
// chosen soul shows the soul; the counter is red exactly while souls are lacking.
TEST_F(HeroInfoWidgetsTest, AnAwakenSocketShowsItsAttributesIconAndACounterRedWhileLacking) {
    engine::ComponentRegistry::add<ObjAwakenSoul>();
    engine::ComponentRegistry::add<ObjSoul>();
    engine::Sprites::setResolver(testing_support::anySprite);
    auto* o = engine::Layouts::loadText("test/Soul", R"(<column class="ObjAwakenSoul">
        <use layout="heroes/Obj-Soul" name="_objSoul"/><image name="_attributeImage"/><label name="_enumValueText"/>
        <looks name="_uiTypeSetting" class="UITypeSetting"><look/><look/></looks></column>)",
                                        nullptr);
    auto& soul = *o->getComponent<ObjAwakenSoul>();
    expectErrors();  // the thumbnails' atlas is not packed for these tests
    auto icon = [&] { return soul._attributeImage->sprite() ? soul._attributeImage->sprite()->name : ""; };
    auto red = [&] { return soul._enumValueText->color == engine::Color(1, 0, 0, 1); };
    soul.BuildInfo(ObjAwakenSoul::MakeParam(true, 8, true));
    EXPECT_EQ(soul._uiTypeSetting->currentId, 1);
    EXPECT_EQ(icon(), "icon_attribute_0") << "hero 8 is of fire";
    EXPECT_TRUE(red());
    soul.BuildInfo(ObjAwakenSoul::MakeParam(true, 0, false));
    EXPECT_EQ(icon(), "icon_attribute_10") << "a socket for no hero asks for the plain attribute";
    EXPECT_FALSE(red());
    EXPECT_EQ(soul._enumValueText->color, engine::Color(1, 1, 1, 1));
    soul.BuildInfo(ObjAwakenSoul::MakeParam(false, 7, false));
    EXPECT_EQ(soul._uiTypeSetting->currentId, 0);
    EXPECT_EQ(soul._objSoul->heroId(), 7);
    engine::Sprites::setResolver(nullptr);
}

// A pooled level-up flash goes back to its pool once, whether it plays out or is switched off half-way (its page
// closing under it).
TEST_F(HeroInfoWidgetsTest, ALevelUpFlashReturnsToItsPoolOnceEvenWhenSwitchedOffHalfWay) {
    engine::ComponentRegistry::add<ObjHeroLevelUpEffect>();
    auto* o = engine::Layouts::loadText(
        "test/Flash",
        R"(<column><box name="_effects"><box name="_levelUpEff" class="ObjHeroLevelUpEffect"/></box></column>)",
        nullptr);
    auto* parent = o->find("_effects");
    SlotPool<ObjHeroLevelUpEffect> pool(*parent, *o->find("_effects/_levelUpEff"), 1);
    int before = pool.queueCount();
    int returned = 0;
    auto* flash = pool.getObj();
    ASSERT_NE(flash, nullptr);
    flash->Build([&](ObjHeroLevelUpEffect& done) {
        ++returned;
        pool.returnObj(done);
    });
    parent->setActive(false);
    EXPECT_EQ(returned, 1);
    parent->setActive(true);
    parent->setActive(false);
    EXPECT_EQ(returned, 1) << "a second switch-off finds nothing playing";
    EXPECT_EQ(pool.queueCount(), before);
}

// A flash that plays out hides itself after its callback, whatever the callback does with it.
TEST_F(HeroInfoWidgetsTest, ALevelUpFlashThatPlaysOutHidesItself) {
    engine::ComponentRegistry::add<ObjHeroLevelUpEffect>();
    auto* o = engine::Layouts::loadText(
        "test/Flash", R"(<column><box name="_levelUpEff" class="ObjHeroLevelUpEffect"/></column>)", nullptr);
    auto* flash = o->find("_levelUpEff")->getComponent<ObjHeroLevelUpEffect>();
    ASSERT_NE(flash, nullptr);
    int finished = 0;
    flash->Build([&](ObjHeroLevelUpEffect&) { ++finished; });
    frames(static_cast<int>(ObjHeroLevelUpEffect::DURATION * 60) + 2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(flash->gameObject().activeSelf());
    flash->gameObject().setActive(true);
    flash->gameObject().setActive(false);
    EXPECT_EQ(finished, 1) << "the hiding does not run the callback again";
}

// The heroes page and the soul link's member grid make ten cards when they are created, before any is in view.
TEST_F(HeroInfoWidgetsTest, TheHeroPageAndTheSoulLinkGridMakeTenCardsAhead) {
    expectErrors();  // the cards' pictures are not loaded here
    installHeroes();
    auto canvas = testing_support::makeUiCanvas();
    auto* heroes = engine::Layouts::open<PageHeroList>("heroes/Page-HeroList", canvas.get());
    ASSERT_NE(heroes, nullptr);
    heroes->onCreate();
    EXPECT_EQ(heroes->idleSlots(), 10) << "the heroes page's cards";
    auto* link = engine::Layouts::open<PageSoulLink>("heroes/Page-SoulLink", canvas.get());
    ASSERT_NE(link, nullptr);
    link->onCreate();
    EXPECT_EQ(link->idleSlots(), 10) << "the member grid's cells";
}

}  // namespace hero_info_widgets_test
