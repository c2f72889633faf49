/*
 * Checks how skill tables, effect descriptions and tuning values turn from text into typed data,
 * and how bad input is met. A repeated id or a malformed description throws, whereas an entry of
 * unknown type or a trait entry lacking its value is left out and the rest is kept. The parsers
 * are static functions that return lists in the order of the text, so a dropped entry moves the
 * later ones forward, and the tests index and cast by that order.
 */
#include "BattleFixture.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/CombatValue.h"
#include "foundation/core/Log.h"

namespace battle_test {
namespace skill_tables_test {
namespace {

class SkillTablesTest : public BattleFixture {};

TEST_F(SkillTablesTest, SkillsResolveTheirEffectsByForm) {
    auto s = SkillDataSet::GetSkillModel(10, CombatSkillType::Normal);
    ASSERT_TRUE(s);
    // The size is asserted before the list is indexed. The rows of skill 10 come with the fixture,
    // as this test loads none.
    ASSERT_EQ(s->effectModelList().size(), 2u);
    EXPECT_FLOAT_EQ(s->effectModelList()[0]->effect_num(), 2.0f);
    EXPECT_EQ(s->effectModelList()[1]->entryList(), std::vector<int>{3001});
    // A form the skill lacks and an empty target key both give a null result rather than an error.
    EXPECT_FALSE(SkillDataSet::GetSkillModel(10, CombatSkillType::Awaken));
    EXPECT_FALSE(SkillDataSet::GetSkillTargetModel(""));
}

TEST_F(SkillTablesTest, ARepeatedIdFailsTheLoad) {
    // The other tables are present but empty, which leaves the repeated id 1 as the thing the load
    // can fail on.
    auto bad = engine::Json::parse(R"({"skill_data_set":{"combat_skill_effect_model":[{"id":1},{"id":1}],
      "combat_buff_model":[],"combat_target_model":[],"combat_group_effect_model":[],"combat_skill_model":[]}})");
    EXPECT_THROW(SkillDataSet::initModel(bad), engine::GameError);
}

TEST_F(SkillTablesTest, EffectDescriptions) {
    // Commas part the entries, a bar parts the type from its parameters, spaces part the
    // parameters and a plus sign parts the ids of a list. Four entries go in and three come out,
    // as Unknown names no effect type.
    auto list = CombatEffectData::MakeCombatEffectData(
        "Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf,ToggleEffect|immuneStun:true,Unknown|x:1,BDC|Id:1+2+3 "
        "ExecCount:2");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->dataType, CombatEffectType::Aura);
    // With Unknown dropped, the BDC entry is third. The static cast is not checked at run time, so
    // it depends on that order.
    auto& bdc = static_cast<CombatEffectBdc&>(*list[2]);
    EXPECT_EQ(bdc.bdcEntry, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bdc.trigger, CheckTrigger::None) << "without a trigger it never fires";
    EXPECT_TRUE(bdc.targetKey.empty());
    // A parameter without a value throws, and so does a stat name that does not exist, unlike an
    // unknown effect type, which is passed over.
    EXPECT_THROW(CombatEffectData::MakeCombatEffectData("BDC|Id"), engine::GameError);
    EXPECT_THROW(CombatEffectData::MakeCombatEffectData("Aura|StatType:Nope"), engine::GameError);
    EXPECT_EQ(CombatEffectAtkAmp::FormatAtkAmpLogLabel(BBNumber(2.0f)), "(2倍)");
    EXPECT_EQ(CombatEffectAtkAmp::FormatAtkAmpLogLabel(BBNumber(1.25f)), "(1.25倍)");
}

TEST_F(SkillTablesTest, ATraitLevelWithoutAValueDropsOnlyTheEntriesThatNeedIt) {
    const std::string data =
        "Aura|StatType:Atk Value:{v1} TargetKey:CasterSelf,Passive|StatType:Def Value:{v2},"
        "ToggleEffect|immuneStun:true";
    struct Case {
        int level;
        std::string v1, v2;
        size_t entries;
        std::vector<std::string> warnings;
    };
    // In the second case value 1 is missing, so the Aura entry with {v1} goes while Passive and
    // ToggleEffect stay: two entries and one warning, which starts with the id 7 passed to the
    // call.
    const Case cases[] = {
        {2, "0.1", "0.2", 3, {}},
        {2, "-", "0.2", 2, {"7 :: captain trait effect - empty value1. check this out"}},
        {3,
         "-",
         "-",
         1,
         {"7 :: captain trait effect - empty value1. check this out",
          "7 :: captain trait effect - empty value2. check this out"}},
        {0, "-", "0.2", 2, {}},  // a level-0 row is a placeholder: skipped without a word
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        int errors = 0;
        int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
            auto level = foundation::Log::severity(written, marked);
            auto line = foundation::Log::plain(marked);
            if (line.find("captain trait effect") == std::string_view::npos) return;
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
            if (level == engine::LogLevel::Error) ++errors;
        });
        auto list = CombatEffectData::MakeCaptainTraitEffectData(7, data, c.level, c.v1, c.v2, "");
        // The listener holds references to locals of this loop. It is removed before the first
        // ASSERT, which could leave the test early and keep it registered with those locals gone.
        engine::Log::unlisten(listener);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " values " << c.v1 << ", " << c.v2);
        ASSERT_EQ(list.size(), c.entries);
        EXPECT_EQ(list.back()->dataType, CombatEffectType::ToggleEffect) << "an entry without placeholders stays";
        EXPECT_EQ(warnings.size(), c.warnings.size());
        // A wrong number of warnings does not stop the test above, so the loop runs to the shorter
        // list and never reads past either.
        for (size_t i = 0; i < std::min(warnings.size(), c.warnings.size()); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
        EXPECT_EQ(errors, 0) << "the effect parser warns; the battle goes on";
    }
    auto full = CombatEffectData::MakeCaptainTraitEffectData(7, data, 2, "0.1", "0.2", "");
    EXPECT_FLOAT_EQ(static_cast<CombatEffectPassiveStat&>(*full[1]).statValue, 0.2f) << "the value is put in";
}

TEST_F(SkillTablesTest, TuningValuesFallBackToTheClient) {
    EXPECT_EQ(CombatValue::BOSS_STAGE_CYCLE(), 10);
    // Keys are accepted with or without the leading underscore, and the type field does not bind
    // the reading: MAX_HP is marked int and still gives 0.7.
    CombatValue::InitCombatValue(engine::Json::parse(R"([{"key":"_BOSS_STAGE_CYCLE","value":"12","type":"int"},
      {"key":"MAX_HP","value":"0.7","type":"int"},{"key":"_NORMAL_STAGE_EXPIRE_TIME","value":"x","type":"string"},
      {"key":"_BACK_STAGE_COUNT","value":"16777217","type":"int"},{"key":"_WEATHER_EFFECT_TYPE","value":2,"type":"int"},
      {"key":"_ELITE_STAGE_EXPIRE_TIME","value":"\n 1,250\r\n","type":"float"}])"));
    EXPECT_EQ(CombatValue::BOSS_STAGE_CYCLE(), 12);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; read through one it would
    // come back as 16777216.
    EXPECT_EQ(CombatValue::BACK_STAGE_COUNT(), 16777217) << "a whole number is read whole, not through a float";
    EXPECT_EQ(CombatValue::WEATHER_EFFECT_TYPE(), 2) << "a number sent as a number reads as its text";
    EXPECT_FLOAT_EQ(CombatValue::MAX_HP(), 0.7f);
    // The text "x" is no number, so the client's own 10 stands.
    EXPECT_FLOAT_EQ(CombatValue::NORMAL_STAGE_EXPIRE_TIME(), 10.0f);
    // Blanks and line ends around the number and thousands separators inside it are read past.
    EXPECT_FLOAT_EQ(CombatValue::ELITE_STAGE_EXPIRE_TIME(), 1250.0f);
}

}  // namespace
}  // namespace skill_tables_test
}  // namespace battle_test
