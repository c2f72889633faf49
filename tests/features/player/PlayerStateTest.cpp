/*
 * Checks the player's in-memory state without a server: JSON goes in through the data sets'
 * setters or as reward lines through `ResultItemUtil`, and the tests read back the stored records,
 * the derived bonuses and the messages published on the way. State lives in statics shared by the
 * whole process, so the fixture rebuilds it before each of its tests: clock and preference store
 * first, then resets, reward receivers, tables, and at last player 12 with a few resources. Time
 * stands still unless a test advances the manual clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/RewardReceivers.h"
#include "engine/core/Clock.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/player/PlayerFeature.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"

namespace player_state_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

// The current time in seconds; the manual clock takes it in milliseconds, the server time as it
// is. Times in the tests' JSON are chosen around it: 1773178260 is a minute later, 1773178199 a
// second earlier and 1773178141 is 59 seconds earlier.
constexpr int64_t kNow = 1773178200;

// Several rows may share an id and then count together: buff 1 has two StageAtkBuff rows, 0.2 and
// 0.1. In the ranking rows `max_rank` is the better end of the range and `min_rank` the worse, and
// -1 for both marks the row for ranks no other range holds. Tag 8 has an effect row but no
// `tag_limit_model` row. Changing a number here changes expected values in several tests.
const char* kTables = R"({"player_model_set":{
  "tag_model":[{"id":1,"tag_name":"First"},{"id":2,"tag_name":"Second"}],
  "tag_limit_model":[{"id":7,"name":"Timed","seconds":3600}],
  "tag_effect_model":[{"id":7,"stat_type":"Atk","stat_value":"0.1","feature_type":"IncSoulEarn","feature_value":"5"},
                      {"id":8,"stat_type":"Atk","stat_value":"0.2","feature_type":"DecEngineCost","feature_value":"0.9"}],
  "player_buff_model":[{"id":1,"value":0.2,"buff_type":"StageAtkBuff"},{"id":1,"value":0.1,"buff_type":"StageAtkBuff"},
                       {"id":3,"value":0.5,"buff_type":"StageManaBuff"},{"id":3,"value":0.5,"buff_type":"StageMetalBuff"}],
  "player_buff_base_model":[{"id":1,"adv_count":3,"adv_tick":60,"duration":1800,"calculate_type":"Refresh"}],
  "player_buff_set_model":[{"id":1,"add_seconds":600}],
  "return_const_model":{"id":1,"return_cool_time":30,"pioneer_per_min":"0.001","max_pioneer_percent":"0.5"},
  "feedback_btn_config_list":[{"platform":"taptap","is_show":0},{"platform":"others","is_show":1}],
  "newbie_ranking_reward_model":[
    {"id":1,"type":"Stage","max_rank":1,"min_rank":3,"reward_amount_1":100},
    {"id":2,"type":"Stage","max_rank":4,"min_rank":10,"reward_amount_1":50},
    {"id":3,"type":"Stage","max_rank":-1,"min_rank":-1,"reward_amount_1":10},
    {"id":4,"type":"Hero","max_rank":-1,"min_rank":-1,"reward_target_1":"Magicite","reward_amount_1":0}]}})";

// The tests share no members but the clock; what they check is static, so a data set that neither
// `SetUp` nor `TearDown` resets must be cleared by the test that fills it.
class PlayerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        MM::reset();
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        PlayerDataSet::reset();
        PlayerLogic::reset();
        FeatureTypeManager::clear();
        // Cleared before installing, so that a test starts with one set of receivers; the tests
        // below count messages exactly, and a line handled twice would show there.
        ResultItem::clearReceivers();
        app::installRewardReceivers();
        PlayerDataSet::initModel(Json::parse(kTables));
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"essence":10,"magicite":"1500"})"));
        // The id 12 is also the one `localKey(12)` is built from in the tests that read or write
        // the local copy of the stage progress.
        PlayerDataSet::SetPlayerStageInfoGameStart(Json::parse(R"({"player":{"id":12}})"));
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":12,"level":3}})"));
    }
    void TearDown() override {
        PlayerDataSet::reset();
        MM::reset();
        FeatureTypeManager::clear();
        ResultItem::clearReceivers();
        // The store and the clock go last, after the data sets and messages that were set up on
        // top of them have been reset.
        engine::PreferenceStore::install(nullptr);
        engine::Clock::install(nullptr);
    }
    std::shared_ptr<engine::ManualClock> clock;
};

// The handlers below are plain functions, one instance per key, and can't capture a test's vector,
// so they write through this pointer. A later `watchKeys` call redirects them all to its own
// vector.
std::vector<std::string>* published = nullptr;
template <MMKey K>
void note() {
    published->push_back(engine::enumName(K));
}
template <MMKey K>
void noteWithArgs(const MM::Args&) {
    published->push_back(engine::enumName(K));
}
/// Records, in order, every publication of the given messages, with or without arguments.
template <MMKey... Ks>
void watchKeys(std::vector<std::string>& out) {
    // Set before the handlers are subscribed, since they dereference it without a check. Both
    // forms of a key write the same name, so a test can't tell from the list which form was
    // published.
    published = &out;
    (MM::sub(Ks, &note<Ks>), ...);
    (MM::sub(Ks, &noteWithArgs<Ks>), ...);
}

// Each line's bean holds the balance after the change, and that is what gets stored. Cash shows
// it: the first bean leaves 5 + 2 = 7, and a later line of amount 0 still brings the total to 9 +
// 2 = 11.
TEST_F(PlayerStateTest, RewardLinesApplyOnceInArrayOrder) {
    std::vector<std::string> seen;
    watchKeys<MMKey::ChangeCash, MMKey::PlusCash, MMKey::ChangeEssence, MMKey::PlusEssence, MMKey::ChangeMagicite>(
        seen);
    auto payload = Json::parse(R"({"result":[
      {"type":"Acquire","target":"cash","amount":5,"bean":{"cash1":5,"cash2":2}},
      {"type":"Consume","target":"Essence","amount":4,"bean":{"essence":6}},
      {"type":"Acquire","target":"Magicite","big_amount":"2.5E+3","bean":{"magicite":"4.0E+3"}},
      {"type":"Acquire","target":"Essence","amount":9,"bean":{"essence":15}},
      {"type":"Acquire","target":"Cash","amount":0,"bean":{"cash1":9,"cash2":2}},
      {"type":"Acquire","target":"Magicite","amount":1}]})");
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(payload);
    ASSERT_TRUE(gained);
    // Six lines go in and five come out: the Consume line is applied but not listed as gained. The
    // last line has no bean, so it changes no balance, yet it counts as gained.
    EXPECT_EQ(gained->size(), 5u);
    // A gain publishes Change and then Plus; the Essence cost and the Cash line of amount 0
    // publish Change alone. The Magicite line without a bean publishes nothing, so ChangeMagicite
    // appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"ChangeCash", "PlusCash", "ChangeEssence", "ChangeMagicite",
                                              "ChangeEssence", "PlusEssence", "ChangeCash"}));
    EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), 11);
    EXPECT_EQ(PlayerDataSet::playerResource()->essence, 15);
    EXPECT_EQ(PlayerDataSet::playerResource()->magicite, BBNumber(4000));
    // Index 1 is the Magicite line, because the Essence cost before it was left out. Its "2.5E+3"
    // is read as 2500, the size of the gain, while the stored 4000 is the balance.
    EXPECT_EQ((*gained)[1]->big_amount, BBNumber(2500));
    // Walking the gained lines again applies nothing.
    seen.clear();
    for (auto& l : *gained) (void)l->amount;
    EXPECT_TRUE(seen.empty());
}

TEST_F(PlayerStateTest, AStateLineAnnouncesItsChangeOnce) {
    std::vector<std::string> seen;
    // The six lines have no type and, but for the rune's, an empty bean, and that is enough for
    // them to be applied. Six messages are expected although the rune line is silent, so one of
    // the other five lines announces two.
    watchKeys<MMKey::ChangeMagiciteMineTicket, MMKey::TowerInfiniteShopBuy, MMKey::ChangeSummonStone,
              MMKey::CorvaneComponentBoxChange, MMKey::CollectionEquipmentLevelUp, MMKey::AlchemyFinish,
              MMKey::AbyssRuneListChange>(seen);
    // A rune line stores the rune's record and announces nothing of its own.
    ResultItemUtil::setResultItemList(Json::parse(R"({"result":[{"target":"MineTicket","amount":1,"bean":{}},
      {"target":"TowerInfiniteTicket","amount":1,"bean":{}},{"target":"SummonStone","amount":1,"bean":{}},
      {"target":"AbyssRune","amount":1,"bean":{"rune_id":3,"count":2}},
      {"target":"ComponentBox","amount":1,"bean":{}},{"target":"Equipment","amount":1,"bean":{}}]})"));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ChangeMagiciteMineTicket", "TowerInfiniteShopBuy", "ChangeSummonStone",
                                        "CorvaneComponentBoxChange", "CollectionEquipmentLevelUp", "AlchemyFinish"}));
}

// A season pass score or experience line carries the pass's new state, which is stored, and the line takes the pass as
// its reward id, whatever id the line came with.
TEST_F(PlayerStateTest, APassScoreLineStoresThePassAndNamesIt) {
    // The first line comes without a reward id and the second with 9; they end up with 3 and 5,
    // the `pass_id` of their beans. The stored score is the bean's 140, not the line's amount of
    // 40.
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(Json::parse(R"({"result":[
      {"type":"Acquire","target":"PassSeasonScore","amount":40,"bean":{"pass_id":3,"content_id":7,"score":140}},
      {"type":"Acquire","target":"PassSeasonExp","reward_id":9,"amount":5,"bean":{"pass_id":5,"content_id":2,"score":5}}
    ]})"));
    ASSERT_TRUE(gained);
    ASSERT_EQ(gained->size(), 2u);
    EXPECT_EQ((*gained)[0]->reward_id, 3);
    EXPECT_EQ((*gained)[1]->reward_id, 5);
    ASSERT_TRUE(PassDataSet::GetPlayerPassSeason(3));
    EXPECT_EQ(PassDataSet::GetPlayerPassSeason(3)->score, 140);
    ASSERT_TRUE(PassDataSet::GetPlayerPassSeason(5));
    // The fixture's `SetUp` and `TearDown` don't call `PassDataSet`, so the test hands it an empty
    // model before it ends.
    PassDataSet::InitModel(Json::parse("{}"));
}

// A captain line's bean is the piece as it stands after the change, whether the line was a gain or a cost; the
// lines announce nothing of their own, and colour stones and variants only name the line (their stock comes with
// the colour workshop's replies).
TEST_F(PlayerStateTest, CaptainLinesStoreTheirPieceWhateverTheirTypeAndAnnounceNothing) {
    std::vector<std::string> seen;
    watchKeys<MMKey::CaptainInfoChangeEquip, MMKey::ChangeCaptainCostumeRedDot>(seen);
    // The starting point the cases build on: skin 0, no hair, colour or face, and piece 4 at
    // refine 1.
    PlayerDataSet::setPlayerCaptain(Json::parse(
        R"({"skin_list":"0","hair_list":"","color_list":"","eye_list":"","equip_list":[{"equipment_id":4,"refine":1}]})"));
    // Stone 1 starts at a count of 3, which a later line with a count of 9 must leave alone.
    CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(Json::parse(R"([{"colorstone_item_id":1,"count":3}])"));
    auto captain = [] { return PlayerDataSet::GetPlayerCaptain(); };
    // Gives -1 for a piece the captain doesn't have, which keeps it apart from an owned piece at
    // refine 0.
    auto refine = [&](int id) {
        auto e = captain()->GetCaptainEquip(id);
        return e ? e->refine : -1;
    };
    auto has = [](const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    // `rewardId` is the id the line must carry after parsing, and `holds` is run once the line has
    // been applied, so it sees the state left by this case and the ones before it.
    struct Case {
        const char* line;
        int rewardId;
        std::function<bool()> holds;
    };
    // The order matters, because the cases share one captain. The second relies on the first
    // having raised piece 4 to refine 3, and the third on there being two pieces by then. The null
    // bean also turns the line's reward id from 9 into 0. The skin line is a Consume and still
    // adds skin 8, so the list reads "0 8". The stone lines take their id from the bean, but stone
    // 2 is not created and stone 1 keeps its count of 3.
    const Case cases[] = {
        {R"({"type":"Consume","target":"CaptainEquipment","reward_id":4,"bean":{"equipment_id":4,"refine":3}})", 4,
         [&] { return refine(4) == 3; }},
        {R"({"target":"CaptainEquipment","reward_id":6,"bean":{"equipment_id":6}})", 6,
         [&] { return refine(6) == 0 && refine(4) == 3; }},
        // A line whose bean is no record builds no piece and keeps the others.
        {R"({"target":"CaptainEquipment","reward_id":9,"bean":null})", 0,
         [&] { return captain()->GetCaptainEquipList().size() == 2 && refine(9) == -1; }},
        {R"({"type":"Consume","target":"CaptainSkin","reward_id":0,"bean":{"id":8}})", 8,
         [&] { return captain()->isHaveSkin(8) && captain()->skin_list == "0 8"; }},
        {R"({"type":"Consume","target":"CaptainHair","bean":{"id":21}})", 21,
         [&] { return has(captain()->hairList, 21) && captain()->hair_list == "21"; }},
        {R"({"target":"CaptainColor","bean":{"id":31}})", 31, [&] { return has(captain()->colorList, 31); }},
        {R"({"target":"CaptainFace","bean":{"id":41}})", 41, [&] { return has(captain()->eyeList, 41); }},
        {R"({"target":"CaptainSkinColorStone","bean":{"colorstone_item_id":2,"count":10}})", 2,
         [] { return !CaptainSkinColorDataSet::GetPlayerStone(2); }},
        {R"({"target":"CaptainSkinColorStone","reward_id":1,"bean":{"item_id":1,"colorstone_item_id":1,"count":9}})", 1,
         [] { return CaptainSkinColorDataSet::GetPlayerStone(1)->count == 3; }},
        {R"({"target":"CaptainSkinColor","bean":{"captainskincolor_id":101}})", 101,
         [] { return CaptainSkinColorDataSet::GetPlayerColorCount() == 0; }},
    };
    for (const auto& c : cases) {
        // Each line is wrapped in a result of its own, so a failure points to a single case.
        auto lines = ResultItemUtil::setResultItemList(Json::parse(std::string(R"({"result":[)") + c.line + "]}"));
        ASSERT_TRUE(lines && lines->size() == 1u) << c.line;
        EXPECT_EQ(lines->front()->reward_id, c.rewardId) << c.line;
        EXPECT_TRUE(c.holds()) << c.line;
    }
    // The streamed message is evaluated just when the check fails, so `front()` isn't called on an
    // empty vector.
    EXPECT_TRUE(seen.empty()) << seen.front();
    // The colour stones belong to a data set the fixture doesn't reset, so they are cleared here.
    CaptainSkinColorDataSet::ClearPlayerSessionData();
}

// A reply without "result" gives no list at all, while an empty array gives a list with nothing in
// it; callers can tell the two apart. The variant for a single line has no such distinction and
// returns null for both.
TEST_F(PlayerStateTest, NoResultDiffersFromAnEmptyOne) {
    EXPECT_FALSE(ResultItemUtil::setResultItemList(Json::parse(R"({"other":1})")));
    EXPECT_EQ(ResultItemUtil::setResultItemAndGetAcquireOne(Json::parse(R"({"other":1})")), nullptr);
    auto empty = ResultItemUtil::setResultItemAndGetAcquireList(Json::parse(R"({"result":[]})"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(ResultItemUtil::setResultItemAndGetAcquireOne(Json::parse(R"({"result":[]})")), nullptr);
    // A black cash reward of 0 counts as no reward and gives null, so a caller must check the
    // result before reading its amount.
    EXPECT_EQ(ResultItemUtil::GetBlackCashReward(Json::parse(R"({"blackcash_reward":0})")), nullptr);
    EXPECT_EQ(ResultItemUtil::GetBlackCashReward(Json::parse(R"({"blackcash_reward":3})"))->amount, 3);
}

// Mana and metal are counted on the device: a line adds its big amount (taken away for a cost), as the servers did
// to their copy, so that the next sync keeps it.
TEST_F(PlayerStateTest, ManaAndMetalLinesNeedABeanAndSpendingSendsNoGain) {
    // `held` is a function pointer and not a stored value, so each call reads the balance as it
    // stands at that moment.
    struct Case {
        const char* target;
        BBNumber (*held)();
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"Mana", [] { return PlayerDataSet::playerResource()->mana(); }, {"ChangeMana", "PlusMana", "ChangeMana"}},
        {"Metal", [] { return PlayerDataSet::playerResource()->Metal(); }, {"ChangeMetal", "PlusMetal", "ChangeMetal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Drops the handlers of the previous round; without it the second round would record each
        // message twice.
        MM::reset();
        std::vector<std::string> seen;
        watchKeys<MMKey::ChangeMana, MMKey::PlusMana, MMKey::ChangeMetal, MMKey::PlusMetal>(seen);
        BBNumber start = c.held();
        std::string t = c.target;
        // The bean is what marks a line as one to apply: here it is absent and the balance must
        // stay, below it is an empty object and the amounts count.
        ResultItemUtil::setResultItemList(
            Json::parse(R"({"result":[{"target":")" + t + R"(","amount":500,"big_amount":"500"}]})"));
        EXPECT_EQ(c.held(), start) << "a line without its bean applies nothing";
        ResultItemUtil::setResultItemList(Json::parse(R"({"result":[{"target":")" + t +
                                                      R"(","amount":5000,"big_amount":"5.0E+3","bean":{}},
                                  {"type":"Consume","target":")" +
                                                      t + R"(","big_amount":"200","bean":{}}]})"));
        // 5000 gained and 200 spent make 4800 on top of the start. Unlike Cash or Essence, where
        // the bean carries the new balance, the empty bean here offers none, so the result must
        // come from the big amounts.
        EXPECT_EQ(c.held(), start + BBNumber(4800));
        // The cost adds a Change without a Plus. All four keys are watched in both rounds, so a
        // Mana line that announced Metal would fail here too.
        EXPECT_EQ(seen, c.seen);
        // Stored at once: a restart before the next save finds the line in the local copy.
        PlayerStageInfo stored(CSave::GetString(PlayerDataSet::localKey(12), ""));
        // `stored` is parsed anew from the saved string, so this compares what was written to the
        // local copy and not the object in memory.
        EXPECT_EQ(std::string(c.target) == "Mana" ? stored.getMana() : stored.getMetal(), c.held());
    }
}

TEST_F(PlayerStateTest, TargetsAliasesRewritesAndMerging) {
    // Pins the number of targets: adding or removing one fails here, a reminder to go over the
    // aliases and the groups checked below.
    EXPECT_EQ(engine::enumInfo<ResultItemTarget>().names.size(), 159u);
    // "RelationshipPass" and "IslandsPass" are other spellings of existing targets, but
    // "IslandsPassExp" is a target of its own, so aliases must match the whole name and not its
    // beginning. Letter case is ignored, and a missing name gives None.
    EXPECT_EQ(ResultItem::parseTarget("RelationshipPass"), ResultItemTarget::PassRelationship);
    EXPECT_EQ(ResultItem::parseTarget("IslandsPass"), ResultItemTarget::PassIslands);
    EXPECT_EQ(ResultItem::parseTarget("IslandsPassExp"), ResultItemTarget::IslandsPassExp);
    EXPECT_EQ(ResultItem::parseTarget("pickhero"), ResultItemTarget::PickHero);
    EXPECT_EQ(ResultItem::parseTarget(std::nullopt), ResultItemTarget::None);
    EXPECT_TRUE(ResultItem::isPickItem(ResultItemTarget::PickCommon));
    EXPECT_TRUE(ResultItem::IsRandomItem(ResultItemTarget::RandomFamiliarSoulCondition));
    EXPECT_FALSE(ResultItem::IsPickOrRandomItem(ResultItemTarget::Hero));

    // Most of these lines are without a usable reward id and take it from their bean. A meteor
    // stone line gets the number at the end of its key, 2 for `isl_meteor_stone_2`; with two such
    // keys in the bean there is no single answer and the id is 0.
    auto lines = *ResultItemUtil::setResultItemList(Json::parse(R"({"result":[
      {"target":"IslMeteorStone","bean":{"isl_meteor_stone_2":4}},
      {"target":"IslMeteorStone","bean":{"isl_meteor_stone_1":4,"isl_meteor_stone_3":1}},
      {"target":"Hero","reward_id":0,"bean":{"hero_id":31}},
      {"target":"GiftToken","reward_id":0,"bean":{"content_id":5}},
      {"target":"GiftToken","reward_id":2,"bean":{"content_id":5}},
      {"target":"CaptainSkinColorStone","reward_id":9,"bean":{"colorstone_item_id":0}}]})"));
    EXPECT_EQ(lines[0]->reward_id, 2);
    EXPECT_EQ(lines[1]->reward_id, 0);
    EXPECT_EQ(lines[2]->reward_id, 31);
    EXPECT_EQ(lines[3]->reward_id, 5);
    // A gift token that already has an id keeps it: the bean's 5 is used just where the line says
    // 0.
    EXPECT_EQ(lines[4]->reward_id, 2);
    // The bean's stone id is 0 here and so names no stone; the line's own 9 stays.
    EXPECT_EQ(lines[5]->reward_id, 9);

    // Lines merge by target and reward id; the type isn't compared, so the Consume of 50 is added
    // to the Acquire of 100. The two Hero lines have ids 1 and 2 and stay apart, which leaves
    // three.
    auto a = ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 100);
    auto b = ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 50);
    b->type = ResultItemType::Consume;
    auto h1 = ResultItemUtil::MakeResultItem(ResultItemTarget::Hero, 1, 1);
    auto h2 = ResultItemUtil::MakeResultItem(ResultItemTarget::Hero, 2, 1);
    auto merged = ResultItemUtil::MergeResultItemList({a, h1, b, h2});
    ASSERT_EQ(merged.size(), 3u);
    // The merged line is the first input object itself, raised from 100 to 150 in place. Whoever
    // still holds that reference sees the new amount.
    EXPECT_EQ(merged[0], a);
    EXPECT_EQ(a->amount, 150);
}

TEST_F(PlayerStateTest, TimedTagsAddTheirStatAndFeedTheTagBonus) {
    auto limit = engine::makeRef<PlayerTagLimit>();
    limit->tag_id = 7;
    PlayerDataSet::SetPlayerTagLimit(limit);
    auto other = engine::makeRef<PlayerTagLimit>();
    other->tag_id = 8;
    PlayerDataSet::SetPlayerTagLimit(other);
    // Tags 7 and 8 are both held, so their Atk rows add up: 0.1 + 0.2 = 0.3. A stat without a row
    // gives zero.
    EXPECT_EQ(PlayerDataSet::GetTagEffectBonus(StatType::Atk), BBNumber(0.3));
    EXPECT_EQ(PlayerDataSet::GetTagEffectBonus(StatType::Def), BBNumber::Zero);
    EXPECT_TRUE(PlayerDataSet::getTag(7));
    PlayerDataSet::setTag(99);  // a tag that came before its row still resolves
    EXPECT_TRUE(PlayerDataSet::getTagModel(99));

    // Tag 7 comes twice and its feature value counts twice, 5 + 5 = 10. The tags set directly
    // above add nothing to this list; otherwise the sum would be higher.
    ResultItemUtil::setResultItemList(Json::parse(R"({"result":[
      {"target":"TagLimit","bean":{"id":7}},{"target":"TagLimit","bean":{"id":7}},{"target":"TagLimit","bean":{"id":8}}]})"));
    auto list = FeatureTypeManager::getFeatureData(FeatureListType::TagEffect);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getValue(FeatureType::IncSoulEarn), BBNumber(10));
    EXPECT_EQ(list->getValue(FeatureType::DecEngineCost), BBNumber(0.9));
}

TEST_F(PlayerStateTest, BuffsAndTheirDailyResetAfterASecondLogin) {
    // Loading the tables again must not leave a second handler for the daily message, or the reset
    // at the end of this test would move the refresh time twice.
    PlayerDataSet::initModel(Json::parse(kTables));  // the second login's table load
    // Buff 1 has a minute left and buff 3 ended one second ago, so one is running and the other
    // isn't.
    PlayerDataSet::SetPlayerBuff(
        Json::parse(R"([{"buff_id":1,"end_at":1773178260,"refresh_at":1773200000,"adv_count":2},
                                                 {"buff_id":3,"end_at":1773178199}])"));
    auto atk = PlayerDataSet::GetPlayerBuff(1);
    // The two StageAtkBuff rows of buff 1 add up, 0.2 + 0.1 = 0.3. The combat view gives the same
    // for Atk and zero for a stat the buff doesn't touch.
    EXPECT_FLOAT_EQ(atk->GetStageBuffStat(PlayerBuffType::StageAtkBuff), 0.3f);
    EXPECT_FLOAT_EQ(atk->GetCombatBuffStat(StatType::Atk), 0.3f);
    EXPECT_FLOAT_EQ(atk->GetCombatBuffStat(StatType::AtkSpd), 0.f);
    EXPECT_EQ(atk->AdvRefreshAt(), 60);
    EXPECT_EQ(atk->endTime().seconds, 1773178260.0);  // the end on the server's clock
    // An ended buff keeps its record but gives no value, even though its table rows say 0.5.
    EXPECT_FALSE(PlayerDataSet::CheckPlayerStageBuff(3));
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(3)->GetStageBuffStat(PlayerBuffType::StageManaBuff), 0.f);
    // `atk` refers to the stored record, so the reset shows through it without fetching it again:
    // the count goes from 2 to 0 and the refresh time moves on by 86400 seconds.
    MM::pub(MMKey::DailyTimerComplete);
    EXPECT_EQ(atk->adv_count, 0);
    EXPECT_EQ(atk->refresh_at, 1773200000 + 86400);  // one day, not one per login
}

TEST_F(PlayerStateTest, TablesAndDerivedValues) {
    using N = NewbieRankingType;
    // Both ends of a range are included: rank 3 still belongs to the row for 1 to 3, and rank 4
    // opens the row for 4 to 10. Rank 50 lies in neither and falls to the -1 row.
    EXPECT_EQ(PlayerDataSet::GetNewbieRankingRewardModelByRank(N::Stage, 3)->id, 1);
    EXPECT_EQ(PlayerDataSet::GetNewbieRankingRewardModelByRank(N::Stage, 4)->id, 2);
    EXPECT_EQ(PlayerDataSet::GetNewbieRankingRewardModelByRank(N::Stage, 50)->id, 3);
    // Each of the two rankings gives three lines, Stage first and then Hero, so index 3 is the
    // first Hero line. Its amount is 0 and it is kept all the same, which holds the positions
    // steady for whoever reads the lines by index.
    auto lines = PlayerLogic::newbieRewardLines(3, 12);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->amount, 100);
    EXPECT_EQ(lines[1]->target, ResultItemTarget::Essence);
    EXPECT_EQ(lines[3]->target, ResultItemTarget::Magicite);
    EXPECT_EQ(lines[3]->amount, 0);
    EXPECT_FALSE(PlayerDataSet::ShouldShowFeedbackBtn(0));
    EXPECT_TRUE(PlayerDataSet::ShouldShowFeedbackBtn(5));
    // The level goes up after each full hundred, not on it: 1 and 100 both give 2, and 101 is the
    // first to give 3.
    EXPECT_EQ(PlayerDataSet::GetReturnLevel(1), 2);
    EXPECT_EQ(PlayerDataSet::GetReturnLevel(100), 2);
    EXPECT_EQ(PlayerDataSet::GetReturnLevel(101), 3);
    // At 90 the second argument multiplies the base, 1100 x 1.15 = 1265. The values expected at 5
    // and 89 are plain 200 and 1000, with no trace of the 1.3 passed in.
    EXPECT_EQ(PlayerDataSet::GetBaseReturnMagicite(5, 1.3), BBNumber(200));
    EXPECT_EQ(PlayerDataSet::GetBaseReturnMagicite(89, 1.3), BBNumber(1000));
    EXPECT_EQ(PlayerDataSet::GetBaseReturnMagicite(90, 1.15), BBNumber(1100 * 1.15));
    // Whole minutes count, so 59 seconds earn nothing yet.
    PlayerDataSet::SetPlayerReturn(Json::parse(R"({"pioneer_start_at":1773178141})"));  // 59 s ago
    EXPECT_EQ(PlayerDataSet::GetPioneerBuffBonus(), BBNumber::Zero);
    // Now 36059 seconds have passed, which is 600 full minutes. At 0.001 per minute that would be
    // 0.6, over the table's maximum of 0.5, and the bonus is given in percent: 50.
    clock->advance(10 * 3600);
    EXPECT_EQ(PlayerDataSet::GetPioneerBuffBonus(), BBNumber(50));  // capped
    // Cash is asked for through the resource record but comes from the cash record, where both
    // kinds are added: 5 + 7 = 12.
    auto cash = Json::parse(R"({"cash1":5,"cash2":7})");
    PlayerDataSet::setPlayerCash(cash);
    EXPECT_EQ(PlayerDataSet::playerResource()->GetResource(ResultItemTarget::Cash), BBNumber(12));
    EXPECT_EQ(PlayerDataSet::playerResource()->GetResource(ResultItemTarget::PurchaseToken), BBNumber::Zero);
    // When both keys are present the value under `abyssstone_amount` is the one kept, 9 and not 3.
    PlayerDataSet::SetPlayerResource(Json::parse(R"({"abyssstone":3,"abyssstone_amount":"9"})"));
    EXPECT_EQ(PlayerDataSet::playerResource()->abyssstone, 9);
    EXPECT_EQ(PlayerDataSet::playerResource()->essence, 10);  // only the keys present change
}

TEST_F(PlayerStateTest, StageProgressAtLoginTakesTheNewerCopy) {
    // In order: equal times go to the server; a local copy one second newer wins; it also wins
    // when the server's copy has player id 0; and a server copy with another player's id is taken
    // even though the local one is far newer. Stage 10 marks the local copy and stage 20 the
    // server's.
    struct Case {
        int64_t local, server;
        int serverPlayer;
        int expectedStage;
    } cases[] = {{100, 100, 12, 20}, {101, 100, 12, 10}, {101, 100, 0, 10}, {500, 100, 77, 20}};
    for (const auto& c : cases) {
        PlayerStageInfo local;
        local.ChangeStage(10);
        // Set after `ChangeStage`, so that the time written to the local copy is the one the case
        // asks for.
        local.change_at = c.local;
        CSave::SetString(PlayerDataSet::localKey(12), local.MakeDataToJson());
        PlayerStageInfo::SyncStop = true;  // no request from this test
        // The doubled braces are fmt's escape for a literal brace; the single pairs are the two
        // places filled in.
        PlayerDataSet::SetPlayerStageInfoGameStart(Json::parse(
            fmt::format(R"({{"player":{{"id":12}},"player_sync_data":{{"player_id":{},"change_at":{},"stage":20}}}})",
                        c.serverPlayer, c.server)));
        EXPECT_EQ(PlayerDataSet::getPlayerStageInfo()->GetStage(), c.expectedStage) << c.local << " " << c.server;
    }
    // A reply without a "player" record is ignored as a whole: the same object stays in place and
    // stage 40 isn't taken.
    auto before = PlayerDataSet::getPlayerStageInfo();
    PlayerDataSet::SetPlayerStageInfoGameStart(Json::parse(R"({"player_sync_data":{"stage":40}})"));
    EXPECT_EQ(PlayerDataSet::getPlayerStageInfo(), before);
}

TEST_F(PlayerStateTest, FatalSyncRepliesStopSyncingAndAccountSwitchForgetsBonuses) {
    std::vector<std::string> popups;
    Comm::hooks().showSystemPopup = [&](const std::string& m, std::function<void()>) { popups.push_back(m); };
    // Builds the failed reply by hand and passes it straight to the handler, so no request is
    // needed to test how it decides.
    auto fail = [&](int status, const char* message) {
        Response r;
        r.statusCode = status;
        r.message = message;
        PlayerDataSet::AfterFailSyncCallback(r);
    };
    PlayerStageInfo::SyncStop = false;
    // The status alone doesn't decide: 406 stops the syncing when the message is "stage_error" and
    // leaves it running for another message. Both calls together show one popup.
    fail(406, "other");
    EXPECT_FALSE(PlayerStageInfo::SyncStop);
    fail(406, "stage_error");
    EXPECT_TRUE(PlayerStageInfo::SyncStop);
    EXPECT_EQ(popups.size(), 1u);
    Comm::hooks().showSystemPopup = nullptr;

    FeatureTypeManager::addFeatureData(FeatureListType::Facility, Json::parse(R"({"IncPioneerMax":"5"})"));
    PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    // The stop applies to the account that ran into the error; the switch lifts it, so the next
    // account can sync.
    EXPECT_FALSE(PlayerStageInfo::SyncStop);
    EXPECT_EQ(PlayerDataSet::getPlayer(), nullptr);
    // The facility bonus was added outside the player's own records, in the shared feature lists,
    // and a switch has to empty it there as well.
    EXPECT_EQ(FeatureTypeManager::getValue(FeatureType::IncPioneerMax), BBNumber::Zero);
}

// What one account owned and what it lent every fight (its heroes' reveal bonus, familiars, pets, relics, the
// equipment collection, the captain's presets) and the records the background reminders and the shop's suggestions
// read: after a sign-out the next account finds none of them, and no hero of the last one keeps a red dot.
TEST_F(PlayerStateTest, AnAccountSwitchForgetsWhatTheAccountOwnedAndWhatItLent) {
    // The hero data set needs its tables before a hero list, as both the reveal bonus and the red
    // dot depend on them: hero 7 points to reveal 1, which gives Atk.
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"grade_effect_model":[],
        "hero_reveal_model":[{"id":1,"name":"r","stat_type":"CritRes","stat_value":10,"reveal_type":"Atk",
                              "reveal_value":0.1,"relic_type":"None","icon":"r1"}],
        "hero_model":[{"id":7,"role":"Tanker","attribute":"Fire","reveal_id":1,"base_grade":1}],
        "hero_grade_model":[{"grade":1},{"grade":2},{"grade":3}],"hero_promote_model":[],
        "hero_promote_bonus_stat_model":[],"hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],
        "hero_convert_model":[],"hero_convert_awaken_stone_model":[],"hero_skin_model":[],
        "hero_manage_model":[{"hero_id":7,"is_active":true}],"hero_facility_model":[],"hero_reveal_prob":"10",
        "soul_link_const":{"default_count":2}}})"));
    // Grade 3 with a collection grade of 0 leaves a collection reward to claim, and reveal level
    // 20 makes the Atk bonus greater than zero.
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[{"hero_id":7,"level":1,"grade":3,"collection_grade":0,"awake":0,
        "skin_list":"0","reveal_level":20,"battle_power":"0"}]})"));
    FamiliarDataSet::setFamiliarList(Json::parse(R"([{"familiar_id":3,"is_equip":true}])"));
    PetDataSet::SetPlayerPet(Json::parse(R"({"pet_id":1,"level":5})"));
    RelicDataSet::SetPlayerRelic(Json::parse(R"({"relic_id":2,"is_restore":true})"));
    EquipmentDataSet::SetEquipmentCollection(Json::parse(R"({"collection_id":4})"));
    CaptainDataSet::SetPlayerPreset(Json::parse(R"({"preset_id":1})"));
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"PlayerLevelTotal","total_count":9}])"));
    FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"ticket_count":1})"));
    RaidDataSet::SetPlayerRaid(Json::parse(R"({"summon_stone":1})"));
    IdleRewardDataSet::SetPlayerIdleRewardBase(Json::parse(R"({"reward_at":5})"));
    LaboratoryDataSet::setPlayerLaboratory(Json::parse(R"({"id":2,"level":3})"));
    TrainingDataSet::setPlayerTraining(Json::parse(R"({"id":2,"level":3})"));
    WastelandDataSet::SetPlayerWasteland(Json::parse(R"({"stage":4})"));
    EmblemDataSet::SetPlayerEmblem(Json::parse(R"({"hero_id":7,"reinforce":2})"));
    CorvaneDataSet::SetPlayerCorvane(Json::parse(R"({"corvane_id":2,"have_corvane_list":"1 2"})"));
    EngineDataSet::SetPlayerEngine(Json::parse(R"({"grade":3,"reinforce":4})"));
    // These checks make sure that the records are there before the switch. Without them a setter
    // that stored nothing would let the null checks below pass for the wrong reason.
    ASSERT_TRUE(EmblemDataSet::GetPlayerEmblem(7) && CorvaneDataSet::playerCorvane() && EngineDataSet::playerEngine());
    ASSERT_TRUE(HeroDataSet::CanCollectionReward(7));
    ASSERT_GT(HeroDataSet::getHeroRevealStatBonus(StatType::Atk).toDouble(), 0);
    ASSERT_TRUE(FamiliarDataSet::useFamiliar() && PetDataSet::GetPlayerPet(1) && RelicDataSet::IsHaveRelic(2));
    ASSERT_TRUE(CaptainDataSet::GetPlayerPreset(1) &&
                MissionDataSet::GetMissionCount(MissionObjective::PlayerLevelTotal));
    ASSERT_TRUE(FlyIslandDataSet::playerFlyIsland() && RaidDataSet::PlayerRaid &&
                IdleRewardDataSet::playerIdleRewardBase());
    ASSERT_TRUE(LaboratoryDataSet::getPlayerLaboratory(2) && TrainingDataSet::getPlayerTraining(2));
    ASSERT_TRUE(WastelandDataSet::GetPlayerWasteland());
    ASSERT_FALSE(EquipmentDataSet::GetPlayerEquipmentCollectionList().empty());

    // This one call has to reach all the data sets filled above. A new data set that holds account
    // records needs its clearing behind it, and a line in both halves of this test.
    PlayerDataSet::ClearSessionPlayerForAccountSwitch();
    EXPECT_EQ(HeroDataSet::getHero(7), nullptr);
    // Without an id the question covers the heroes as a whole, so a dot left behind under an id
    // the next account doesn't own would show here.
    EXPECT_FALSE(HeroDataSet::CanCollectionReward()) << "no hero keeps the last account's dot";
    EXPECT_EQ(HeroDataSet::getHeroRevealStatBonus(StatType::Atk), BBNumber::Zero);
    EXPECT_NE(HeroDataSet::getHeroModel(7), nullptr) << "the tables stay for the next sign-in";
    EXPECT_TRUE(FamiliarDataSet::getFamiliarList().empty());
    EXPECT_EQ(FamiliarDataSet::useFamiliar(), nullptr);
    EXPECT_EQ(PetDataSet::GetPlayerPet(1), nullptr);
    EXPECT_TRUE(RelicDataSet::GetPlayerRelic().empty());
    EXPECT_TRUE(EquipmentDataSet::GetPlayerEquipmentCollectionList().empty());
    EXPECT_EQ(CaptainDataSet::GetPlayerPreset(1), nullptr);
    EXPECT_EQ(MissionDataSet::GetMissionCount(MissionObjective::PlayerLevelTotal), nullptr);
    EXPECT_EQ(FlyIslandDataSet::playerFlyIsland(), nullptr);
    EXPECT_EQ(RaidDataSet::PlayerRaid, nullptr);
    EXPECT_EQ(IdleRewardDataSet::playerIdleRewardBase(), nullptr);
    EXPECT_EQ(LaboratoryDataSet::getPlayerLaboratory(2), nullptr);
    EXPECT_TRUE(TrainingDataSet::getPlayerTrainingList().empty());
    EXPECT_EQ(WastelandDataSet::GetPlayerWasteland(), nullptr);
    EXPECT_EQ(EmblemDataSet::GetPlayerEmblem(7), nullptr);
    EXPECT_EQ(CorvaneDataSet::playerCorvane(), nullptr);
    EXPECT_EQ(EngineDataSet::playerEngine(), nullptr);
}

// A hero list replaces the heroes: a hero it no longer holds keeps no red dot, though the tables stayed.
TEST_F(PlayerStateTest, AHeroListWithoutAHeroLeavesItNoDot) {
    // The tables know heroes 4 and 5 throughout; just the player's list changes, so a dot that
    // lingers can't be blamed on missing tables.
    HeroDataSet::initModel(Json::parse(R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],
        "hero_model":[{"id":4,"role":"Tanker","attribute":"Fire","base_grade":1},
                      {"id":5,"role":"Tanker","attribute":"Fire","base_grade":1}],
        "hero_grade_model":[{"grade":1},{"grade":2}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
        "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
        "hero_convert_awaken_stone_model":[],"hero_skin_model":[],
        "hero_manage_model":[{"hero_id":4,"is_active":true},{"hero_id":5,"is_active":true}],
        "hero_facility_model":[],"hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})"));
    auto hero = [](int id, int grade) {
        return fmt::format(R"({{"hero_id":{},"level":1,"grade":{},"collection_grade":0,"awake":0,"skin_list":"0",
                               "battle_power":"0"}})",
                           id, grade);
    };
    // Hero 4 has grade 2 over collection grade 0 and so has a reward to claim. Hero 5 has 0 for
    // both and has none, which means that a dot seen after the second list could come from hero 4
    // alone.
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[)" + hero(4, 2) + "," + hero(5, 0) + "]}"));
    ASSERT_TRUE(HeroDataSet::CanCollectionReward(4));
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[)" + hero(5, 0) + "]}"));
    EXPECT_FALSE(HeroDataSet::CanCollectionReward(4));
    EXPECT_FALSE(HeroDataSet::CanCollectionReward());
}

TEST_F(PlayerStateTest, ServerTimeCheckComesOnThe302ndTick) {
    // Stops one tick short of the check, so the counter still stands at 301 and hasn't started
    // over. The reply is then handed to the handler directly.
    for (int i = 0; i < 301; ++i) PlayerLogic::tickCheckServerTime();
    EXPECT_EQ(PlayerLogic::checkTime(), 301);
    Response r;
    r.json = Json::parse(R"({"time":1773999999})");
    PlayerLogic::afterCheckServerTime(r);  // without a zone nothing changes
    EXPECT_EQ(TimeControl::getCurrentServerTime(), kNow);
    // The time and the zone are taken together: the same time that was refused above is accepted
    // once a zone comes with it.
    r.json = Json::parse(R"({"time":1773999999,"timezone":8})");
    PlayerLogic::afterCheckServerTime(r);
    EXPECT_EQ(TimeControl::getCurrentServerTime(), 1773999999);
    EXPECT_EQ(TimeControl::timezone(), 8);
}

}  // namespace

TEST_F(PlayerStateTest, TheInventoryListsWhatThePlayerHolds) {
    // The fixture doesn't install the player feature, so it is done here before the inventory is
    // asked for.
    features::installPlayer();
    PlayerDataSet::setPlayerCash(Json::parse(R"({"cash1":30,"cash2":12})"));
    auto views = ResultItemUtil::GetInventoryList();
    // The three meteor stones share one entry in the item list but get a view each, which accounts
    // for the 2 extra.
    ASSERT_EQ(views.size(), ResultItemUtil::inventoryItemList().size() + 2) << "the meteor stones come as three";
    // A missing entry must be reported here: the value returned for it equals zero, and the checks
    // for zero holdings below would otherwise accept an entry that isn't there.
    auto find = [&](ResultItemTarget target, int id) {
        for (auto& v : views)
            if (v.target == target && v.id == id) return v.amount;
        ADD_FAILURE() << engine::enumName(target) << " " << id << " is not listed";
        return BBNumber();
    };
    EXPECT_EQ(views.front().target, ResultItemTarget::Cash);
    EXPECT_EQ(find(ResultItemTarget::Cash, 0), BBNumber(42)) << "both kinds of premium currency";
    EXPECT_EQ(find(ResultItemTarget::Magicite, 0), BBNumber(1500));
    EXPECT_EQ(find(ResultItemTarget::Essence, 0), BBNumber(10));
    // Items the player has none of are still listed, with an amount of zero; the stones are told
    // apart by ids 1 to 3.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(find(ResultItemTarget::IslMeteorStone, n), BBNumber());
    EXPECT_EQ(find(ResultItemTarget::CoastCoin, 0), BBNumber());
}

// The player-level bonuses: the stat factor compounds per level, and an hour of idle reward at a level is the idle
// reward's own one-hour base, without the account's bonuses.
TEST(PlayerLevelBonus, StatFactorAndAnHourOfIdleRewardFollowTheirOwnFormulas) {
    // The exponent is the level less one, so level 1 gives exactly 1 and level 3 gives 1.03
    // squared, about 1.0609. The base is the float 1.03f, which isn't quite the same number as the
    // double 1.03.
    EXPECT_EQ(PlayerDataSet::GetUserInfoBuff(UserInfoBuffType::Stat, 1), BBNumber(1));
    EXPECT_EQ(PlayerDataSet::GetUserInfoBuff(UserInfoBuffType::Stat, 3), BBNumber::Pow(BBNumber(1.03f), 2.0));
    for (int level : {1, 2, 40}) {
        // The 3600 is in seconds. Comparing with the idle reward's own calculation instead of
        // fixed numbers keeps the two in step if the formula changes.
        auto hour = IdleRewardDataSet::CalculateIdleRewardBase(3600, level, false);
        EXPECT_EQ(PlayerDataSet::GetUserInfoBuff(UserInfoBuffType::IdleRewardMetal, level), hour.metal) << level;
        EXPECT_EQ(PlayerDataSet::GetUserInfoBuff(UserInfoBuffType::IdleRewardMagicite, level), hour.magicite) << level;
        EXPECT_EQ(PlayerDataSet::GetUserInfoBuff(UserInfoBuffType::IdleRewardEssence, level), BBNumber(hour.essence))
            << level;
    }
}

}  // namespace player_state_test
