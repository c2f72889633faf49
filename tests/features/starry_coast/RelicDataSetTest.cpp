// The relics' rules: the table and the player's relics, the pieces, the bonus a restored relic gives the units its
// rule names, the restore red dot, and the restore reply.
#include <gtest/gtest.h>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/logic/RelicLogic.h"
#include "features/contents/starry_coast/screens/RelicScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "support/NameWarnings.h"

namespace relic_data_set_test {

using namespace features;
using engine::Json;
using foundation::StatType;
using D = RelicDataSet;

namespace {

// The data sets are static, so each test starts from a reset and the same six-row table, then adds
// the player's relics through relic(). The table has to come first, because loading it clears the
// player's records.
class RelicDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        D::reset();
        // The target models are loaded before the relics because a relic's target_key names one of
        // these keys. "NoSuchRule" on relic 5 matches none of the three, which makes that relic
        // the row without a rule.
        SkillDataSet::initModel(Json::parse(R"({"skill_data_set":{"combat_skill_effect_model":[],"combat_buff_model":[],
          "combat_skill_model":[],"combat_group_effect_model":[],"combat_target_model":[
            {"key":"AllAlly","target_group":"Ally","target_base":"All","target_count":-1,"condition":"NoCond"},
            {"key":"Ally_WaterAttribute","target_group":"Ally","target_base":"WaterAttribute","target_count":-1,
             "condition":"NoCond"},
            {"key":"Ally_RevealRelicType_Leo","target_group":"Ally","target_base":"RevealRelicType_Leo",
             "target_count":-1,"condition":"NoCond"}]}})"));
        // Two attack relics for everyone, a health relic for water units, one for Leo heroes, one without a rule.
        D::InitModel(Json::parse(R"({"relic_data_set":{"relic_model":[
            {"id":1,"relic_type":"cancer","tier":1,"is_active":true,"target_key":"AllAlly","stat_type":"Atk","stat_value":0.05},
            {"id":2,"relic_type":"Cancer","tier":2,"is_active":true,"target_key":"AllAlly","stat_type":"atk","stat_value":0.1},
            {"id":3,"relic_type":"Aries","tier":1,"is_active":true,"target_key":"Ally_WaterAttribute","stat_type":"MaxHp","stat_value":0.2},
            {"id":4,"relic_type":"Leo","tier":1,"is_active":true,"target_key":"Ally_RevealRelicType_Leo","stat_type":"CritMag","stat_value":0.3},
            {"id":5,"relic_type":"Libra","tier":1,"is_active":true,"target_key":"NoSuchRule","stat_type":"Atk","stat_value":9},
            {"id":6,"relic_type":"Orion","tier":3,"stat_type":"Luck"}]}})"));
    }
    // RelicLogic is reset as well, since its static restoreCb may still hold a lambda that refers
    // to a finished test's locals.
    void TearDown() override {
        D::reset();
        RelicLogic::reset();
    }
    // Stores a player relic through the same JSON entry point the game data uses. Pieces 1 to the
    // given count are true and the rest up to 5 are false: relic(1, 3, false) sends piece_1 to
    // piece_3 as true, piece_4 and piece_5 as false. A second call for the same id takes the place
    // of the first.
    static void relic(int id, int pieces, bool restored) {
        // The object stays open here; its closing brace is added when the text is parsed.
        std::string json = R"({"relic_id":)" + std::to_string(id) + R"(,"is_restore":)" + (restored ? "true" : "false");
        for (int i = 1; i <= 5; ++i) json += ",\"piece_" + std::to_string(i) + "\":" + (i <= pieces ? "true" : "false");
        D::SetPlayerRelic(Json::parse(json + "}"));
    }
    // Fills just the fields the target rules of this table look at: unit type, attribute and
    // reveal type. The relic type defaults to NONE, so a plain hero stays outside the Leo rule.
    static CombatUnitInfo hero(foundation::Attribute attribute, RelicType relicType = RelicType::NONE) {
        CombatUnitInfo info;
        info.m_unitType = CombatUnitType::hero;
        info.m_unitAttribute = attribute;
        info.m_relicType = static_cast<int>(relicType);
        return info;
    }
};

TEST_F(RelicDataSetTest, TheTableReadsItsNamesAndTheRecordsCountTheirPieces) {
    EXPECT_EQ(D::GetRelicModel(1)->relicType, RelicType::Cancer) << "names ignore case";
    EXPECT_EQ(D::GetRelicModel(2)->statType, StatType::Atk);
    EXPECT_EQ(D::GetRelicModel(6)->relicType, RelicType::NONE) << "an unknown name is no type";
    EXPECT_EQ(D::GetRelicModel(6)->statType, StatType::None);
    EXPECT_EQ(D::GetRelicId(RelicType::Cancer, 2), 2);
    // No row is a Gemini, and a type and tier without a row give id 0 instead of an error.
    EXPECT_EQ(D::GetRelicId(RelicType::Gemini, 1), 0);
    // Id 99 is in no row. The effect text answers such an id with an empty string, while the tier
    // lookup below throws for it.
    EXPECT_EQ(D::GetRelicEffectStr(99), "");
    EXPECT_EQ(D::GetRelicTier(2), 2);
    EXPECT_THROW(D::GetRelicTier(99), engine::GameError) << "a tier is asked only of a relic of the table";

    relic(1, 3, false);
    auto r = D::GetPlayerRelic(1);
    // Pieces are numbered from 1, so 0 and 6 lie outside the range and read as not held.
    EXPECT_FALSE(r->getPiece(0));
    EXPECT_TRUE(r->getPiece(3));
    EXPECT_FALSE(r->getPiece(4));
    EXPECT_FALSE(r->getPiece(6));
    EXPECT_EQ(r->getPieceCount(), 3);
    // This record flags two pieces but is restored, so a count of 5 shows that the restored flag
    // outweighs the piece flags.
    relic(1, 2, true);
    EXPECT_EQ(D::GetPlayerRelic(1)->getPieceCount(), 5) << "a restored relic counts all its pieces";
    EXPECT_TRUE(D::IsHaveRelic(1));
    D::InitModel(Json::parse(R"({"relic_data_set":{"relic_model":[]}})"));
    EXPECT_EQ(D::GetPlayerRelic(1), nullptr) << "a table load forgets the player's relics";
}

TEST_F(RelicDataSetTest, ATypeOrStatNameThatReadsAsNoMemberIsWarnedOf) {
    // The collector is made after SetUp has loaded its own table and before this load, so the
    // exact list below holds just this row's two warnings, relic type first and stat second.
    test_support::NameWarnings warnings;
    D::InitModel(
        Json::parse(R"({"relic_data_set":{"relic_model":[{"id":6,"relic_type":"Orion","stat_type":"Luck"}]}})"));
    EXPECT_EQ(D::GetRelicModel(6)->relicType, RelicType::NONE);
    EXPECT_EQ(D::GetRelicModel(6)->statType, StatType::None);
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{"[StringToEnum] Parse failed!! String is Orion",
                                                        "[StringToEnum] Parse failed!! String is Luck"}));
}

// A table that repeats an id: the later row takes the earlier one's place, for the lookups by id, by type and tier
// and for the list alike, so no screen shows a relic the bonus no longer reads.
TEST_F(RelicDataSetTest, ARepeatedIdIsOneRelicEverywhere) {
    // Ids 1, 2, 1: the third row overwrites the first one's slot, so the list stays at two entries
    // and its index 0 turns from Cancer tier 1 into Leo tier 2.
    D::InitModel(Json::parse(R"({"relic_data_set":{"relic_model":[
        {"id":1,"relic_type":"Cancer","tier":1},{"id":2,"relic_type":"Aries","tier":1},
        {"id":1,"relic_type":"Leo","tier":2}]}})"));
    ASSERT_EQ(D::GetRelicModelList().size(), 2u);
    EXPECT_EQ(D::GetRelicModelList()[0]->relicType, RelicType::Leo) << "the later row, in the first row's place";
    // This compares the model handles themselves, so the list and the lookup by id must share one
    // object and not merely hold equal values.
    EXPECT_EQ(D::GetRelicModelList()[0], D::GetRelicModel(1));
    EXPECT_EQ(D::GetRelicId(RelicType::Leo, 2), 1);
    EXPECT_EQ(D::GetRelicId(RelicType::Cancer, 1), 0) << "the replaced row is gone";
}

TEST_F(RelicDataSetTest, OnlyRestoredRelicsGiveTheirStatToTheUnitsTheirRuleNames) {
    // The Leo hero is a Fire unit too, so it differs from the plain fire hero in its reveal type
    // alone. A difference between the two in the CritMag cases can come from nothing but the Leo
    // rule.
    auto water = hero(foundation::Attribute::Water), fire = hero(foundation::Attribute::Fire),
         leo = hero(foundation::Attribute::Fire, RelicType::Leo);
    EXPECT_FALSE(D::CanLevelUpRelic()) << "no relics, nothing to restore";
    EXPECT_EQ(D::GetRelicBonusStat(D::GetPlayerRelic(), water, StatType::Atk), 0);

    // Five pieces without the restored flag is the state that can be restored: CanLevelUpRelic
    // turns true while the relic still gives no stat.
    relic(1, 5, false);
    EXPECT_TRUE(D::CanLevelUpRelic());
    EXPECT_EQ(D::GetRelicBonusStat(D::GetPlayerRelic(), water, StatType::Atk), 0) << "five pieces, not restored";
    // Restoring relic 1 and adding the others already restored leaves nothing waiting, so
    // CanLevelUpRelic falls back to false.
    relic(1, 5, true);
    relic(2, 5, true);
    relic(3, 5, true);
    relic(4, 5, true);
    relic(5, 5, true);
    EXPECT_FALSE(D::CanLevelUpRelic());
    // Attack for the water unit is 0.05 + 0.1 = 0.15 from relics 1 and 2. Relic 5 also raises Atk,
    // with the outsized value 9, so applying it despite its missing rule would give 9.15. The
    // units are held by reference to the locals above, which outlive the loop.
    struct Case {
        const char* what;
        const CombatUnitInfo& unit;
        StatType stat;
        float bonus;
    } cases[] = {
        {"both attack relics add up; the one without a rule adds nothing", water, StatType::Atk, 0.15f},
        {"the health relic is the water units'", water, StatType::MaxHp, 0.2f},
        {"and no one else's", fire, StatType::MaxHp, 0},
        {"a stat no relic raises", water, StatType::Def, 0},
        {"the Leo relic names heroes of that reveal", leo, StatType::CritMag, 0.3f},
        {"and no others", fire, StatType::CritMag, 0},
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(D::GetRelicBonusStat(D::GetPlayerRelic(), c.unit, c.stat), c.bonus) << c.what;
    // No relic list is passed here: the function fetches the player's relics from the data set
    // itself. Its result is converted to double, hence the small tolerance.
    EXPECT_NEAR(CombatUnitInfo::GetRelicStatBonus(water, StatType::Atk).toDouble(), 0.15, 1e-6)
        << "the stat assembly takes the player's relics for the player's units";
}

TEST_F(RelicDataSetTest, TheRestoreReplyStoresTheRelicAnnouncesItAndCallsBack) {
    // The relic starts complete but not restored, so the later checks can pass only if the reply
    // has replaced this record.
    relic(1, 5, false);
    int changes = 0, called = 0;
    struct Listener {
        int* n;
        void on() { ++*n; }
    } listener{&changes};
    // The message bus is given the listener's address and a member function. The same pair has to
    // be unsubscribed before the local goes out of scope, or the bus would keep a dangling
    // pointer.
    foundation::MM::sub(foundation::MMKey::RelicChange, &listener, &Listener::on);
    RelicLogic::restoreCb = [&] { ++called; };
    // The reply is built by hand and passed straight to the handler, so no server or request takes
    // part.
    foundation::Response res;
    res.json = Json::parse(R"({"player_relic":{"relic_id":1,"is_restore":true,"piece_1":true,"piece_2":true,
        "piece_3":true,"piece_4":true,"piece_5":true}})");
    RelicLogic::AfterRestore(res);
    foundation::MM::unsub(foundation::MMKey::RelicChange, &listener, &Listener::on);
    EXPECT_TRUE(D::IsHaveRelic(1));
    EXPECT_FALSE(D::CanLevelUpRelic());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(called, 1);
}

TEST_F(RelicDataSetTest, TheEffectListTakesRestoredRelicsByTypeThenFromTheHighestTierDown) {
    EXPECT_TRUE(PopupRelicEffectList::RestoredRelicIds().empty());
    // The relics are stored in the order 3, 1, 2 but expected as 2, 1, 3: Cancer comes before
    // Aries, and within Cancer tier 2 before tier 1. Relic 4 lacks a piece and is not restored, so
    // it stays out.
    relic(3, 5, true);
    relic(1, 5, true);
    relic(2, 5, true);
    relic(4, 4, false);
    EXPECT_EQ(PopupRelicEffectList::RestoredRelicIds(), (std::vector<int>{2, 1, 3}));
    // Eleven divided by three leaves a remainder, so the count rounds up: three full rows and one
    // of two.
    EXPECT_EQ(PageRelic::RowCount(), 4) << "eleven types in rows of three";
}

}  // namespace

}  // namespace relic_data_set_test
