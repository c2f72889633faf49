/*
 * Checks how line-ups are stored, valued and changed. PartyTest works on the static data sets
 * directly: JSON goes in through their setters, and slots, parties, presets, power and the
 * fighting captain are read back. PartyLogicTest adds an in-process server, so that a change
 * travels from PartyLogic through a request to the reply, which is then stored in PartyDataSet.
 * Slot rules depend on the contents opened by openSlots, and the data sets outlive a test, so what
 * a test fills has to be cleared again.
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/logic/PartyLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/EngineFixture.h"

namespace party_test {

using namespace features;
using engine::Json;
using C = ContentsType;

namespace {

/// Opens exactly the slot contents given, by their row ids (each row's id is its content type's number).
void openSlots(std::initializer_list<C> open) {
    // Starting from nothing makes the call replace the open slots instead of adding to those of an
    // earlier call.
    ContentsDataSet::reset();
    std::string rows, list;
    // Slot 2 has no row, because it is open from the start.
    for (auto c : {C::PartySlot1, C::PartySlot3, C::PartySlot4, C::PartySlot5, C::PartySlot6}) {
        int id = static_cast<int>(c);
        rows += (rows.empty() ? "" : ",") + std::string(R"({"id":)") + std::to_string(id) + R"(,"contents_type":")" +
                std::string(engine::enumName(c)) + R"(","unlock_type":"Stage","unlock_value":)" + std::to_string(id) +
                R"(,"is_active":true})";
    }
    // Opened ids are joined with spaces inside one string, unlike the rows, which are joined with
    // commas as JSON elements. An empty list gives an empty string, which opens nothing.
    for (auto c : open) list += (list.empty() ? "" : " ") + std::to_string(static_cast<int>(c));
    ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[)" + rows +
                                           R"(],"tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],
        "cutscene":[],"cutscene_dialogue":[],"cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],
        "help":[],"external_source":[]}})"));
    ContentsDataSet::SetPlayerContents(
        Json::parse(R"({"contents_list":")" + list + R"(","tutorial_list":"","cutscene_list":""})"), false);
}

// Builds a party without storing it in PartyDataSet.
Ref<Party> party(const std::string& json) { return foundation::Bean::makeBean<Party>(Json::parse(json)); }

class PartyTest : public ::testing::Test {
protected:
    void SetUp() override {
        PartyDataSet::reset();
        foundation::Locale::clear();
        // The common starting point: the slot contents are known but none is open, which leaves
        // just slot 2 usable.
        openSlots({});
    }
    void TearDown() override {
        PartyDataSet::reset();
        ContentsDataSet::reset();
    }
};

// The slots open in the order 2, 1, 4, 3, 5, 6, and the cell count is one more than the place of
// the furthest open slot in that order. Slot 4 is third, so opening it alone gives 4 cells even
// though slot 1, before it, is still locked. Slots 1 and 3 together give 5, because slot 3 is
// fourth.
TEST_F(PartyTest, SlotsOpenInTheirOwnOrderAndTheFurthestDecidesTheCellCount) {
    EXPECT_TRUE(PartyDataSet::IsSlotUnlock(2));
    EXPECT_FALSE(PartyDataSet::IsSlotUnlock(1));
    EXPECT_EQ(PartyDataSet::GetUnlockSlotCount(), 2);
    struct Case {
        std::initializer_list<C> open;
        int cells;
    };
    for (auto& c : {Case{{C::PartySlot1}, 3}, Case{{C::PartySlot4}, 4}, Case{{C::PartySlot1, C::PartySlot3}, 5},
                    Case{{C::PartySlot5}, 6}, Case{{C::PartySlot6, C::PartySlot1}, 7}}) {
        openSlots(c.open);
        EXPECT_EQ(PartyDataSet::GetUnlockSlotCount(), c.cells);
    }
    // Slots 3 and 4 are the two sides of the melee boundary.
    EXPECT_TRUE(PartyDataSet::IsMeleeSlot(3));
    EXPECT_FALSE(PartyDataSet::IsMeleeSlot(4));
    // There are six slots, so 7 is the first number past the end and has no content.
    EXPECT_EQ(PartyDataSet::GetSlotContentsType(7), C::NONE);
}

TEST_F(PartyTest, OnlyTheFirstEmptySlotDecidesWhetherThePartyHasRoom) {
    // Slot 1 empty and locked: no room, although slot 3 is empty and open.
    openSlots({C::PartySlot3});
    auto p = party(R"({"type":"Basic","hero_1":0,"hero_2":5,"hero_3":0,"hero_4":0,"hero_5":0,"hero_6":0})");
    EXPECT_FALSE(p->IsEmptyHero());
    // The same party object is asked again: room is worked out from the slots open at the time of
    // the call, not fixed when the party is made.
    openSlots({C::PartySlot1});
    EXPECT_TRUE(p->IsEmptyHero());
    auto full = party(R"({"type":"Basic","hero_1":1,"hero_2":2,"hero_3":3,"hero_4":4,"hero_5":5,"hero_6":6})");
    EXPECT_FALSE(full->IsEmptyHero());
}

// The first hero id is the text "12" and must come back as the number 12. Places without a hero
// keep their 0 in the id list, so an index always stands for the same slot.
TEST_F(PartyTest, PartiesAreStoredByTypeFromNumbersOrNumericTexts) {
    PartyDataSet::SetParty(Json::parse(R"([
        {"type":"Basic","hero_1":"12","hero_2":0,"hero_3":7,"hero_4":0,"hero_5":0,"hero_6":0,"familiar_id":3,
         "captain_preset_id":2},
        {"type":"NoSuchContent","hero_1":0,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,"hero_6":0}])"));
    auto basic = PartyDataSet::GetParty(PartyType::Basic);
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->heroIdList(), (std::vector<int>{12, 0, 7, 0, 0, 0}));
    EXPECT_EQ(PartyDataSet::GetPartyFamiliarId(PartyType::Basic), 3);
    EXPECT_EQ(PartyDataSet::GetPartyPresetId(PartyType::Basic), 2);
    // The row with the unknown type was not dropped; it is stored under None.
    EXPECT_TRUE(PartyDataSet::GetParty(PartyType::None));
    // A party that was never stored is null, yet its preset id and familiar id can still be asked
    // for and come back as 1 and 0.
    EXPECT_EQ(PartyDataSet::GetParty(PartyType::Arena), nullptr);
    EXPECT_EQ(PartyDataSet::GetPartyPresetId(PartyType::Arena), 1);
    EXPECT_EQ(PartyDataSet::GetPartyFamiliarId(PartyType::Arena), 0);
    PartyDataSet::RemoveParty(PartyType::Basic);
    EXPECT_EQ(PartyDataSet::GetParty(PartyType::Basic), nullptr);
}

TEST_F(PartyTest, PresetsStartAsDefaultsAndAreReplacedById) {
    // A preset_count of 3 makes presets 1 to 3 at once, before any player data is stored.
    PartyDataSet::InitModel(Json::parse(R"({"party_model_set":{"party_const":{"preset_count":3}}})"));
    ASSERT_EQ(PartyDataSet::GetPresetList().size(), 3u);
    PartyDataSet::SetPartyPresetList(Json::parse(R"([{"preset_id":2,"preset_name":"Wall","captain_preset_id":2,
        "familiar_id":1,"hero_1":4,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,"hero_6":9}])"));
    auto two = PartyDataSet::GetPreset(2);
    EXPECT_EQ(two->GetPresetName(), "Wall");
    // The array counts from 0 and the slots from 1, so hero_1 is at index 0 and hero_6 at index 5.
    EXPECT_EQ(two->heroList, (std::array<int, 6>{4, 0, 0, 0, 0, 9}));
    // The name pattern is loaded after the presets were made, and the unnamed preset 1 still takes
    // it. Preset 2 has a name of its own and does not need the pattern.
    foundation::Locale::localeDataSet("FORMATION.PRESET_NAME||Line-up {0}");
    EXPECT_EQ(PartyDataSet::GetPreset(1)->GetPresetName(), "Line-up 1");
    // An unknown id yields a default preset rather than null, with captain preset 1 and six empty
    // places. Its number is written with a thousands separator, and asking for it does not add it
    // to the list, which still holds 3.
    auto unknown = PartyDataSet::GetPreset(1200);
    EXPECT_EQ(unknown->GetPresetName(), "Line-up 1,200");
    EXPECT_EQ(unknown->captain_preset_id, 1);
    EXPECT_EQ(unknown->heroList, (std::array<int, 6>{}));
    EXPECT_EQ(PartyDataSet::GetPresetList().size(), 3u);
}

// A party's power weighs its owned heroes and its captain by the preset's two multipliers; its enhancement counts a
// step for every 20 levels of each owned hero and of the captain. Blank and unowned places count nothing.
TEST_F(PartyTest, PowerAndEnhancementCountTheOwnedHeroesAndTheCaptain) {
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[{"hero_id":1,"level":45,"battle_power":"100"},
        {"hero_id":2,"level":60,"battle_power":"200"},{"hero_id":3,"level":19,"battle_power":"300"}]})"));
    PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level":100,"grade":1,"battle_power":"1000"})"));
    CaptainDataSet::SetPlayerPreset(
        Json::parse(R"([{"preset_id":1,"battle_power_for_hero":"2","battle_power_for_captain":"3"}])"));
    // Three owned heroes, two empty places and hero 9, whom the player does not own.
    std::vector<int> ids{1, 2, 3, 0, 9, 0};
    // Steps are rounded down for each member before they are added: levels 45, 60 and 19 give 2, 3
    // and 0, and the captain's 100 gives 5, so 10 in all. Dividing the summed levels instead, 224
    // / 20, would give 11.
    EXPECT_EQ(PartyDataSet::GetPartyEnhanceValue(ids), 2 + 3 + 0 + 5);
    // The heroes' powers add up to 600 and count double, the captain's 1000 counts three times:
    // 1200 + 3000 = 4200.
    EXPECT_EQ(PartyDataSet::GetBattlePower(ids, 1), BBNumber(600 * 2 + 1000 * 3));
    EXPECT_EQ(PartyDataSet::GetBattlePower(ids, 7), BBNumber::Zero) << "no such preset";
    // PartyTest's TearDown covers parties and contents only, so the heroes, the captain and the
    // player are cleared here.
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[]})"));
    CaptainDataSet::reset();
    PlayerDataSet::reset();
}

// A party's heroes come in place order: the owned hero of each place, and a blank hero (id 0) for an empty place, an
// id below 1 or a hero the player does not own. A party not stored has none.
TEST_F(PartyTest, APartysHeroesAreItsOwnedOnesWithBlankHeroesForTheOtherPlaces) {
    HeroDataSet::setHeroList(Json::parse(
        R"({"hero":[{"hero_id":4,"level":10,"set_skin":2,"battle_power":"10"},{"hero_id":7,"level":3,"battle_power":"5"}]})"));
    // SetParty takes a single party object as well as an array of them.
    PartyDataSet::SetParty(
        Json::parse(R"({"type":"Arena","hero_1":4,"hero_2":0,"hero_3":-3,"hero_4":99,"hero_5":7,"hero_6":0})"));
    auto heroes = PartyDataSet::GetPartyHeroList(PartyType::Arena);
    // The size is fixed at six, so the indexes used below exist even for a party with two owned
    // heroes.
    ASSERT_EQ(heroes.size(), 6u);
    std::vector<int> ids;
    for (auto& h : heroes) {
        ASSERT_TRUE(h) << "every place holds a hero";
        ids.push_back(h->hero_id);
    }
    EXPECT_EQ(ids, (std::vector<int>{4, 0, 0, 0, 7, 0}));
    // This compares the references themselves: the list hands out the player's own hero object,
    // not a copy made for the party.
    EXPECT_EQ(heroes[0], HeroDataSet::getHero(4)) << "an owned hero is the player's own";
    EXPECT_EQ(heroes[0]->set_skin, 2);
    // Both have hero id 0, so only their being separate objects can tell them apart.
    EXPECT_NE(heroes[1], heroes[3]) << "each blank place its own";
    EXPECT_TRUE(PartyDataSet::GetPartyHeroList(PartyType::Tower).empty());
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[]})"));
}

// The captain of the line-up last sent into a fight is the session's current one, whose equipment its heroes wear
// the bonus of: a content fought with another captain preset does not lend the main stage's.
TEST_F(PartyTest, TheCaptainOfTheLineUpLastSentIntoAFightIsTheCurrentOne) {
    PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level":10,"grade":1,"battle_power":"1000"})"));
    CaptainDataSet::SetPlayerPreset(Json::parse(R"([{"preset_id":1},{"preset_id":2}])"));
    PartyDataSet::SetParty(Json::parse(R"([{"type":"Basic","hero_1":0,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,
        "hero_6":0,"captain_preset_id":1},{"type":"Arena","hero_1":0,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,
        "hero_6":0,"captain_preset_id":2}])"));
    EXPECT_EQ(PlayerDataSet::captainCombatData, nullptr) << "none before any fight";
    // MakeInfoList sets captainCombatData as a side effect of building the crew. Arena comes first
    // with preset 2 and Basic second with preset 1, so the second round proves that a later
    // line-up replaces the captain already there.
    for (auto [type, preset] : {std::pair{PartyType::Arena, 2}, {PartyType::Basic, 1}}) {
        auto crew = PartyDataSet::MakeInfoList(type);
        // All six places are 0, and empty places add no one to the crew.
        ASSERT_EQ(crew.size(), 1u) << "the captain alone";
        ASSERT_NE(PlayerDataSet::captainCombatData, nullptr);
        EXPECT_EQ(PlayerDataSet::captainCombatData->playerPreset->preset_id, preset);
    }
    PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    EXPECT_EQ(PlayerDataSet::captainCombatData, nullptr) << "a signed-out player's captain goes with them";
    CaptainDataSet::reset();
    PlayerDataSet::reset();
}

TEST_F(PartyTest, ViewsAndBonusesHaveTheirNeutralDefaults) {
    // Only hero_2 is given, so the checks that follow show what the absent fields become.
    auto view = foundation::Bean::makeBean<PartyView>(Json::parse(R"({"hero_2":{"hero_id":8,"grade":3,
        "battle_power":"1.5e6"},"captain_preset_id":2})"));
    EXPECT_EQ(view->role, foundation::Role::MeleeDealer);
    EXPECT_EQ(view->attribute, foundation::Attribute::Normal);
    EXPECT_EQ(view->battle_power, BBNumber::Zero);
    ASSERT_EQ(view->heroViewList.size(), 6u);
    // The list has an entry for each of the six slots whether or not it was sent, so hero_2 is
    // found at index 1.
    EXPECT_EQ(view->heroViewList[1]->hero_id, 8);
    EXPECT_EQ(view->heroViewList[1]->battle_power, BBNumber(1.5e6));
    EXPECT_EQ(PartyDataSet::GetPartyEnhanceEffectValue(0), BBNumber(100));
    // The effect is a percentage that starts at 100 and agrees with 5 percent compounded per step:
    // 100 x 1.05^10 = 162.889. Adding 5 points per step would give just 150.
    EXPECT_NEAR(PartyDataSet::GetPartyEnhanceEffectValue(10).toDouble(), 162.889, 1e-3);
    EXPECT_TRUE(PartyDataSet::IsGroundBattle(PartyType::Arena));
    EXPECT_FALSE(PartyDataSet::IsGroundBattle(PartyType::StageBoss));
}

// An empty component to hand to Comm::init.
class Runner : public engine::Component {
    COMPONENT(Runner)
};

class PartyLogicTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::Comm::reset();
        PartyDataSet::reset();
        PartyLogic::reset();
        root = engine::GameObject::create("Game");
        auto* runner = &root->addComponent<Runner>();
        foundation::Comm::init(*runner);
        foundation::Comm::setSite(foundation::CommType::main, "http://game.test/game/");
        foundation::LoadingManager::createIn(*root);
        // Answers with the member reply under "response" when status is 200, otherwise with an
        // error message. Both are read at request time, so they must be set before the frames that
        // deliver the request.
        engine::HttpClient::install(std::make_shared<engine::InProcessHttpClient>([this](const engine::HttpRequest& r) {
            auto action = r.url.substr(r.url.find("/game/") + 6);
            fields[action] = r.fields;
            engine::InProcessHttpClient::Reply reply;
            reply.status = status;
            reply.body = status == 200 ? R"({"response":)" + this->reply + "}" : R"({"message":"invalid_hero"})";
            return reply;
        }));
    }
    void TearDown() override {
        // Removed before anything else, since the handler holds a pointer to this fixture.
        engine::HttpClient::install(nullptr);
        PartyDataSet::reset();
        PartyLogic::reset();
        foundation::Comm::reset();
        EngineTest::TearDown();
    }
    // Looks in the latest request of the action. A field that was not sent, or an action never
    // requested, gives "<absent>", which keeps it apart from a field sent empty.
    std::string field(const std::string& action, const std::string& name) {
        for (auto& [n, v] : fields[action])
            if (n == name) return v;
        return "<absent>";
    }
    std::shared_ptr<engine::GameObject> root;
    std::map<std::string, engine::HttpPairs> fields;
    std::string reply = "{}";
    int status = 200;
};

TEST_F(PartyLogicTest, AChangeSendsSixIdsAndStoresTheRepliedParty) {
    reply = R"({"party":{"type":"StageBoss","hero_1":12,"hero_2":0,"hero_3":7,"hero_4":0,"hero_5":0,"hero_6":0,
        "captain_preset_id":1,"familiar_id":2}})";
    int done = 0;
    PartyLogic::Change(PartyType::StageBoss, {12, 0, 7, 0, 0, 0}, 1, 2, [&] { ++done; });
    frames(5);
    EXPECT_EQ(field("party/change", "party_type"), "StageBoss");
    // Zeros are sent too, because the position in the list is what tells the slot.
    EXPECT_EQ(field("party/change", "hero_id_arr"), "12,0,7,0,0,0");
    EXPECT_EQ(field("party/change", "familiar_id"), "2");
    EXPECT_EQ(done, 1);
    // heroMap is keyed by slot number from 1, unlike heroIdList, so the third id is found under 3.
    EXPECT_EQ(PartyDataSet::GetParty(PartyType::StageBoss)->heroMap.at(3), 7);

    reply = R"({"party":{"type":"IslandsBattle","hero_1":0,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,"hero_6":0}})";
    // Familiar 5 is passed in, but for this party type 0 is sent in its place. The null callback
    // shows that a caller need not wait for the result.
    PartyLogic::Change(PartyType::IslandsBattle, {0, 0, 0, 0, 0, 0}, 1, 5, nullptr);
    frames(5);
    EXPECT_EQ(field("party/change", "hero_id_arr"), "0,0,0,0,0,0");
    EXPECT_EQ(field("party/change", "familiar_id"), "0");
}

TEST_F(PartyLogicTest, ARefusedChangeLeavesThePartyAndTheCallbackAlone) {
    PartyDataSet::SetParty(Json::parse(R"({"type":"Basic","hero_1":0,"hero_2":1,"hero_3":0,"hero_4":0,"hero_5":0,
        "hero_6":0})"));
    status = 406;
    expectErrors();
    int done = 0;
    PartyLogic::Change(PartyType::Basic, {0, 9, 0, 0, 0, 0}, 1, 0, [&] { ++done; });
    frames(5);
    EXPECT_EQ(done, 0);
    // Slot 2 still holds hero 1 and not the 9 asked for: a party is replaced from an accepted
    // reply, not from the arguments of the call.
    EXPECT_EQ(PartyDataSet::GetParty(PartyType::Basic)->heroMap.at(2), 1);
}

TEST_F(PartyLogicTest, PresetNamesAndLineUpsComeBackFromTheReply) {
    reply = R"({"party_preset":{"preset_id":3,"preset_name":"Night","captain_preset_id":1,"familiar_id":0,
        "hero_1":1,"hero_2":0,"hero_3":0,"hero_4":0,"hero_5":0,"hero_6":0}})";
    PartyLogic::ChangePresetName(3, "Night", nullptr);
    frames(5);
    EXPECT_EQ(field("party/change_preset_name", "preset_name"), "Night");
    // An unknown preset would come back as a default without this name, so finding "Night" shows
    // that the replied preset was stored.
    EXPECT_EQ(PartyDataSet::GetPreset(3)->preset_name, "Night");
    // The server gives the same reply again, so this call is checked only by what it sends.
    PartyLogic::ChangePreset(3, {1, 0, 0, 0, 0, 0}, 1, 0, nullptr);
    frames(5);
    EXPECT_EQ(field("party/change_preset", "hero_id_arr"), "1,0,0,0,0,0");
}

}  // namespace

}  // namespace party_test
