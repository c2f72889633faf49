// The recruitment requests against scripted replies: a 110-hero pull is ten pulls of eleven sent one after another,
// a cancelled chain still applies what arrives but hands nothing on, a chained refusal ends it quietly, and the
// recruitment's tracking record carries its status and time as numbers.
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/logic/GachaLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace gacha_logic_test {

using namespace features;
using namespace foundation;

namespace {

class GachaLogicTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        GachaDataSet::clear();
    }
    engine::InProcessHttpClient::Reply serve(const std::string&, const engine::HttpRequest&) override {
        ++sent;
        engine::InProcessHttpClient::Reply reply;
        // Each pull raises the banner's mileage by eleven; the refusal number, when set, is refused.
        if (sent == refuseAt) {
            reply.status = 406;
            reply.body = R"({"message":"not_enough_resource"})";
            return reply;
        }
        reply.body = R"({"response":{"gacha_adjust":{"gacha_id":3,"mileage":)" + std::to_string(11 * sent) +
                     R"(},"hero_view":[{"hero_id":5,"grade":3,"is_new":false,"stone":30}]}})";
        return reply;
    }
    void TearDown() override {
        GachaLogic::CancelHundredGacha();
        GachaDataSet::clear();
        GameServerTest::TearDown();
    }
    void settle(int n = 40) { frames(n); }
    int sent = 0, refuseAt = -1;
};

TEST_F(GachaLogicTest, AHundredPullIsTenPullsOneAfterAnother) {
    int first = 0, more = 0;
    GachaLogic::pickGachaHundredProgressive(
        3, GachaDataSet::GachaCostType::GachaTicket, [&](const GachaLogic::Heroes& h) { first += int(h.size()); },
        [&](const GachaLogic::Heroes& h) { more += int(h.size()); });
    settle(200);
    EXPECT_EQ(sent, 10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(more, 9);
    EXPECT_EQ(GachaDataSet::mileageOf(3), 110) << "every reply is applied";
}

TEST_F(GachaLogicTest, ACancelledChainAppliesWhatArrivesAndSendsNoMore) {
    int first = 0, more = 0;
    auto onFirst = [&](const GachaLogic::Heroes& h) { first += int(h.size()); };
    auto onMore = [&](const GachaLogic::Heroes& h) {
        more += int(h.size());
        if (more == 3) GachaLogic::CancelHundredGacha();
    };
    GachaLogic::pickGachaHundredProgressive(3, GachaDataSet::GachaCostType::GachaTicket, onFirst, onMore);
    settle(200);
    EXPECT_EQ(more, 3);
    EXPECT_EQ(sent, 4) << "cancelled after the fourth reply: nothing more is sent";
    // Cancelled while its first request is on its way: the reply still counts, but reaches no screen.
    sent = 0;
    first = 0;
    GachaDataSet::updateGachaAdjust(engine::Json::parse(R"({"gacha_adjust":{"gacha_id":3,"mileage":0}})"));
    GachaLogic::pickGachaHundredProgressive(3, GachaDataSet::GachaCostType::GachaTicket, onFirst, onMore);
    GachaLogic::CancelHundredGacha();
    settle(200);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(GachaDataSet::mileageOf(3), 11);
}

TEST_F(GachaLogicTest, AChainedRefusalEndsTheChainQuietly) {
    refuseAt = 4;
    expectErrors();  // the transport logs the refusal
    int more = 0;
    GachaLogic::pickGachaHundredProgressive(
        3, GachaDataSet::GachaCostType::GachaTicket, [](const GachaLogic::Heroes&) {},
        [&](const GachaLogic::Heroes& h) { more += int(h.size()); });
    settle(200);
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(more, 2);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
}

// A refused first pull of a chain tells the player the server's words for its code, as every refusal does: a code
// without words takes the general refusal text, never the code itself; no code at all is a failed exchange.
TEST_F(GachaLogicTest, ARefusedFirstChainPullIsToldInWords) {
    Locale::localeDataSet("SERVER_chain_test_code||The test code's words\n");
    const struct {
        const char* message;
        std::string text;
    } cases[] = {
        {"chain_test_code", "The test code's words"},
        {"chain_code_without_words", Locale::get("SYSTEM.ACTION_REFUSED")},
        {"", Locale::get("SERVER_comm_error")},
    };
    for (auto& c : cases) EXPECT_EQ(GachaLogic::ChainRefusalText(c.message), c.text) << c.message;
}

TEST_F(GachaLogicTest, TheRecruitmentRecordCarriesItsStatusAndTimeAsNumbers) {
    auto lines = std::vector<ResultItemRef>{ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 300),
                                            ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 30)};
    lines[1]->type = ResultItem::Type::Consume;
    auto fields = GachaLogic::trackingFields(lines, 1000);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields.at(0).first, "is_status");
    EXPECT_EQ(fields.at(0).second.json(), "1") << "the status is a number";
    EXPECT_EQ(fields.at(1).first, "d_card_time");
    EXPECT_EQ(fields.at(1).second.json(), "1000") << "and so is the time";
    EXPECT_EQ(fields.at(2).second.text(), "Cash|0|300");
    EXPECT_EQ(fields.at(3).second.text(), "Cash|30");
    EXPECT_EQ(fields.at(4).second.text(), "") << "no hero gained";
}

}  // namespace

}  // namespace gacha_logic_test
