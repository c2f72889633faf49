#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/battle/view/BattleViewClock.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/HpSliders.h"
#include "support/EngineFixture.h"

namespace battle_texts_and_bars_test {

using namespace features;

namespace {
class BattleTextsAndBarsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
    }
    void TearDown() override {
        CombatTextBase::ClearPools();
        BattleViewClock::corvaneSpeedHook = nullptr;
        EngineTest::TearDown();
    }
};
}  // namespace

TEST_F(BattleTextsAndBarsTest, EachKindOfNumberHasItsSizeOrderAndMotion) {
    struct Row {
        DmgTxtType type;
        float size;
        int order;
        const char* trigger;
    };
    const Row rows[] = {{DmgTxtType::NormalAtk, 3.5f, 1, "normal"},
                        {DmgTxtType::Skill, 4.5f, 3, "skill_normal"},
                        {DmgTxtType::Crit, 4.5f, 2, "critical"},
                        {DmgTxtType::SkillCrit, 5, 5, "skill_critical"},
                        {DmgTxtType::Bomb, 4, 1, "bomb"},
                        {DmgTxtType::Miss, 3.5f, 1, "normal"},
                        {DmgTxtType::Heal, 4, 1, "heal"}};
    ASSERT_EQ(std::size(rows), engine::enumInfo<DmgTxtType>().values.size());
    for (const Row& r : rows) {
        auto& look = CombatDmgFontObject::LookOf(r.type);
        EXPECT_EQ(look.size, r.size) << engine::enumName(r.type);
        EXPECT_EQ(look.sortingOrder, r.order);
        EXPECT_EQ(look.trigger, r.trigger);
        auto style = CombatDmgFontObject::StyleOf(r.type);
        EXPECT_EQ(style.sortingOrder, r.order);
        EXPECT_EQ(style.sortingLayer, engine::SortingLayers::index("field_unit"));
    }
    // Crits are drawn above plain blows and a skill's crit above all.
    EXPECT_GT(CombatDmgFontObject::StyleOf(DmgTxtType::SkillCrit).text.size,
              CombatDmgFontObject::StyleOf(DmgTxtType::NormalAtk).text.size);

    // Control and status words look exactly like buffs; debuffs differ.
    for (auto t : {StatusType::CC, StatusType::Status}) {
        auto a = CombatStatusFontObject::StyleOf(t, 0), b = CombatStatusFontObject::StyleOf(StatusType::Buff, 0);
        EXPECT_EQ(a.text, b.text);
        EXPECT_NE(CombatStatusFontObject::TriggerOf(t), CombatStatusFontObject::TriggerOf(StatusType::Buff));
    }
    auto debuff = CombatStatusFontObject::playerFont(StatusType::Debuff);
    EXPECT_NEAR(debuff.fontEndColor.r, 1, 1e-6);
    EXPECT_NEAR(debuff.outlineColor.r, 101 / 255.f, 1e-6);
    EXPECT_EQ(CombatStatusFontObject::StyleOf(StatusType::Debuff, 4).sortingOrder, 4);
}

TEST_F(BattleTextsAndBarsTest, NumbersInABurstReturnToThePoolEachInItsOwnTime) {
    for (int i = 0; i < 10; ++i) {
        CombatDmgFontObject::PrintDmgFont({0, i * 0.2f, -i * 0.2f}, std::to_string(i), DmgTxtType::NormalAtk, 0);
        frames(3);
    }
    auto& pool = CombatTextBase::pool();
    EXPECT_EQ(pool.activeCount(), 10);
    frames(20);  // the first are gone, the last still rise
    EXPECT_GT(pool.activeCount(), 0);
    EXPECT_LT(pool.activeCount(), 10);
    frames(60);
    EXPECT_EQ(pool.activeCount(), 0);
    auto& again = CombatDmgFontObject::PrintDmgFont({}, "MISS", DmgTxtType::Miss, 0);
    EXPECT_EQ(pool.pooledCount(), 9) << "a text is reused, not made again";
    // Until its clip starts it shows nothing, not the faded end of its last one.
    const engine::Label& label = *again.getComponent<CombatDmgFontObject>()->txtFont;
    EXPECT_EQ(label.color.a, 0);
    frames(1);
    EXPECT_EQ(label.color.a, 1);
}

// A text ends on the last moment of its own clip: a number's plays on the number, a status word's on its text, which
// passes the end on. Under a screen that covers the battle, a text fades as soon as it would climb behind it.
TEST_F(BattleTextsAndBarsTest, ATextEndsWithItsClipAndFadesBeforeItClimbsBehindAScreen) {
    CombatStatusFontObject::PrintStatus({0, 0, 0}, "Stun", StatusType::CC, 0);
    CombatDmgFontObject::PrintDmgFont({300, 0, 0}, "12", DmgTxtType::NormalAtk, 0);
    auto& pool = CombatTextBase::pool();
    frames(60);  // the number's clip lasts 0.8 s, the control word's 1.2 s
    ASSERT_EQ(CombatTextBase::shown().size(), 1u);
    EXPECT_EQ(CombatTextBase::shown().front()->txtFont->text(), "Stun");
    frames(20);
    EXPECT_EQ(pool.activeCount(), 0);
    EXPECT_EQ(pool.pooledCount(), 2);

    // The ceiling stands just above a number as it is shown: it fades at once and is gone in well under its time.
    CombatTextBase::ceiling = [] { return std::optional<float>(30.f); };
    auto& shown = CombatDmgFontObject::PrintDmgFont({0, 0, 0}, "34", DmgTxtType::NormalAtk, 0);
    EXPECT_TRUE(shown.activeSelf());
    frames(30);
    EXPECT_EQ(pool.activeCount(), 0) << "a number under a covering screen does not play out";
    CombatTextBase::ceiling = nullptr;
    CombatDmgFontObject::PrintDmgFont({0, 0, 0}, "34", DmgTxtType::NormalAtk, 0);
    frames(30);
    EXPECT_EQ(pool.activeCount(), 1) << "a free one does";
}

// A word that the units standing in one place take in the same moment (a cleanse of the crew aboard the ship) shows
// there once; another place, another word or a later moment shows its own.
TEST_F(BattleTextsAndBarsTest, OneWordTakenByUnitsInOnePlaceAtOnceShowsOnce) {
    auto count = [](const std::string& word) {
        auto shown = CombatTextBase::shown();
        return std::count_if(shown.begin(), shown.end(), [&](auto* t) { return t->txtFont->text() == word; });
    };
    for (int k = 0; k < 5; ++k)
        CombatStatusFontObject::PrintStatus({k * 10.f, k * 20.f, -k * 20.f}, "Debuff removed", StatusType::Buff, 0);
    CombatStatusFontObject::PrintStatus({0, 0, 0}, "Stun", StatusType::CC, 0);
    CombatStatusFontObject::PrintStatus({400, 0, 0}, "Debuff removed", StatusType::Buff, 0);
    frames(1);
    EXPECT_EQ(count("Debuff removed"), 2) << "one over the ship, one over the unit apart";
    EXPECT_EQ(count("Stun"), 1);
    frames(10);
    CombatStatusFontObject::PrintStatus({0, 0, 0}, "Debuff removed", StatusType::Buff, 0);
    frames(1);
    EXPECT_EQ(count("Debuff removed"), 3) << "a later cleanse shows its own";
}

TEST_F(BattleTextsAndBarsTest, TheTrailingBarJumpsUpAndSlidesDownWithoutOvershooting) {
    struct Case {
        float trail, ratio, dt, expect;
    };
    for (Case c : {Case{0.5f, 0.8f, 0.1f, 0.8f}, Case{1, 0.5f, 0.1f, 0.95f}, Case{1, 0.5f, 2, 0.5f},
                   Case{0.6f, 0.6f, 0.1f, 0.6f}})
        EXPECT_NEAR(TrailStep(c.trail, c.ratio, 1, c.dt), c.expect, 1e-5) << c.trail << " " << c.ratio;
    float t = 1;
    for (int i = 0; i < 60; ++i) t = TrailStep(t, 0, 1, 1 / 60.f);
    EXPECT_NEAR(t, 0.37f, 0.01f) << "about 63 % of the gap a second";
}

TEST_F(BattleTextsAndBarsTest, BarsOpenByFillingOrAtOnceAndFollowHealth) {
    float hp = 0.6f, shield = 0;
    bool alive = true;
    auto unit = std::make_shared<HpBarUnit>();
    unit->alive = [&] { return alive; };
    unit->hpRatio = [&] { return hp; };
    unit->hpBarRatio = [&] { return hp; };
    unit->shieldRatio = [&] { return shield; };
    auto obj = engine::GameObject::create("bars");
    auto& bar = obj->addComponent<HpSlider>();

    bar.InitHpRatio(unit, 0, 0);
    EXPECT_FLOAT_EQ(bar.mainValue(), 0.6f);
    EXPECT_FLOAT_EQ(bar.subValue(), 0.6f);

    // A fill of 1 s at ship speed 2 ends after half a second.
    BattleViewClock::corvaneSpeedHook = [] { return 2.f; };
    bar.InitHpRatio(unit, 1, 0);
    frames(15);
    EXPECT_GT(bar.mainValue(), 0.1f);
    EXPECT_LT(bar.mainValue(), 0.6f);
    frames(20);
    EXPECT_FLOAT_EQ(bar.mainValue(), 0.6f);
    EXPECT_TRUE(bar.isActive);

    // Each frame's step counts toward the fill's time in that same frame: a long frame just before the fill (a
    // load) does not carry the bar past the health it fills to by more than one short frame's step.
    BattleViewClock::corvaneSpeedHook = nullptr;
    frames(1, 0.5);
    bar.InitHpRatio(unit, 1, 0);
    float most = 0;
    for (int i = 0; i < 70; ++i) {
        frames(1);
        most = std::max(most, bar.mainValue());
    }
    EXPECT_LE(most, 0.6f * (1 + 1 / 60.f) + 1e-4f);
    EXPECT_FLOAT_EQ(bar.mainValue(), 0.6f);

    // The ship's speed is read as the fill begins, once its wait is over.
    float speed = 1;
    BattleViewClock::corvaneSpeedHook = [&speed] { return speed; };
    bar.InitHpRatio(unit, 1, 0.5f);
    speed = 2;
    frames(63);
    EXPECT_FLOAT_EQ(bar.mainValue(), 0.6f) << "half a second of fill at the speed after the wait";
    EXPECT_TRUE(bar.isActive);
    BattleViewClock::corvaneSpeedHook = [] { return 2.f; };

    hp = 0.3f;
    bar.SetHpRatio(unit);
    frames(1);
    EXPECT_FLOAT_EQ(bar.mainValue(), 0.3f);
    EXPECT_GT(bar.subValue(), 0.5f) << "the trailing bar is left behind";
    hp = 0.9f;
    bar.SetHpRatio(unit);
    EXPECT_FLOAT_EQ(bar.subValue(), 0.9f) << "a heal lifts it at once";
    // A ratio set from another source leaves the bar with the unit it was started for: its following reads that
    // unit's life, not the source's.
    auto fallen = std::make_shared<HpBarUnit>(*unit);
    fallen->alive = [] { return false; };
    bar.SetHpRatio(fallen);
    frames(1);
    EXPECT_FLOAT_EQ(bar.mainValue(), 0.9f);
    alive = false;
    frames(1);
    EXPECT_EQ(bar.mainValue() + bar.subValue() + bar.shieldValue(), 0);

    // Group bars: hidden, one stays empty; the ship's speed shortens only the ship's bar.
    float total = 0.5f;
    auto group = std::make_shared<HpBarGroup>();
    group->unitTotalHpRatio = [&] { return total; };
    group->groupHpRatio = [&] { return total; };
    group->isAlive = [] { return true; };
    auto& groupBar = obj->addComponent<GroupHpSlider>();
    auto& shipBar = obj->addComponent<PlayerGroupHpSlider>();
    groupBar.InitHpRatio(group, 1, 0);
    shipBar.InitHpRatio(group, 1, 0);
    frames(33);
    EXPECT_FALSE(groupBar.isActive);
    EXPECT_TRUE(shipBar.isActive);
    frames(30);
    EXPECT_TRUE(groupBar.isActive);
    frames(1);
    EXPECT_FLOAT_EQ(groupBar.mainValue(), 0.5f);

    // The ship's bar, as the unit's, reads the ship's speed once its wait is over.
    speed = 1;
    BattleViewClock::corvaneSpeedHook = [&speed] { return speed; };
    shipBar.InitHpRatio(group, 1, 0.5f);
    speed = 2;
    frames(63);
    EXPECT_TRUE(shipBar.isActive) << "half a second of fill at the speed after the wait";
    BattleViewClock::corvaneSpeedHook = nullptr;

    auto hidden = engine::GameObject::create("hidden");
    hidden->setActive(false);
    auto& hiddenBar = hidden->addComponent<GroupHpSlider>();
    hiddenBar.InitHpRatio(group, 1, 0);
    hidden->setActive(true);
    frames(90);
    EXPECT_FALSE(hiddenBar.isActive);
    EXPECT_EQ(hiddenBar.mainValue(), 0);
}

}  // namespace battle_texts_and_bars_test
