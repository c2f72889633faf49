// The chat's notices read their texts by language: the client's own when the record has it, the English one
// otherwise, and a key the record lacks leaves the text as it was.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "features/social/chat/data/ChatBeans.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/guild/data/GuildBeans.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Locale.h"

namespace chat_records_test {

using namespace features;
using engine::Json;

// One record is read into both bean types, so ChatNotice and UrgentChatBoard must choose their
// message alike; the link is checked on the notice. The test sets no language itself: the expected
// texts rest on ChineseSimplified being the current one.
TEST(ChatRecords, ANoticeShowsTheClientsLanguageAndFallsBackToEnglish) {
    struct Case {
        const char* json;
        const char* msg;
        const char* link;
    };
    // A blank or null text in the client's language counts as missing, so the second and third
    // records fall back to "en". The bare "message" and "link" keys are no fallback: the last
    // record has just "message" and still gives an empty text.
    for (const Case& c : {
             Case{R"({"message":"base","message_English":"en","message_ChineseSimplified":"zh",
                      "link":"l","link_English":"l-en","link_ChineseSimplified":"l-zh"})",
                  "zh", "l-zh"},
             Case{R"({"message":"base","message_English":"en","message_ChineseSimplified":"","link_English":"l-en"})",
                  "en", "l-en"},
             Case{R"({"message_English":"en","message_ChineseSimplified":null})", "en", ""},
             Case{R"({"message":"base only"})", "", ""},
         }) {
        auto notice = foundation::Bean::makeBean<ChatNotice>(Json::parse(c.json));
        EXPECT_EQ(notice->getMsg(), c.msg) << c.json;
        EXPECT_EQ(notice->getLink(), c.link) << c.json;
        auto urgent = foundation::Bean::makeBean<UrgentChatBoard>(Json::parse(c.json));
        EXPECT_EQ(urgent->getMsg(), c.msg) << c.json;
    }

    // A later record without a key keeps the text the notice had.
    auto notice = foundation::Bean::makeBean<ChatNotice>(Json::parse(R"({"message_English":"first"})"));
    notice->setdata(Json::parse(R"({"check_id":2})"));
    // The new check_id proves that the second record was read, so the text below was kept through
    // a real update.
    EXPECT_EQ(notice->check_id, 2);
    EXPECT_EQ(notice->getMsg(), "first");
}

TEST(ChatRecords, ALineReadsItsKindByMemberNameAndOwnedStampsByBlanks) {
    struct Case {
        const char* json;
        ChatBoard::ActionType kind;
    };
    // Letter case does not matter, so "hEROgACHA" finds HeroGacha. Unknown words, digits and the
    // empty string all end as Message.
    for (const Case& c : {
             Case{R"({"action_type":"hEROgACHA"})", ChatBoard::ActionType::HeroGacha},
             Case{R"({"action_type":"Stamp"})", ChatBoard::ActionType::Stamp},
             Case{R"({"action_type":"Shout"})", ChatBoard::ActionType::Message},
             Case{R"({"action_type":"3"})", ChatBoard::ActionType::Message},
             Case{R"({"action_type":"99"})", ChatBoard::ActionType::Message},
             Case{R"({"action_type":""})", ChatBoard::ActionType::Message},
         }) {
        auto line = foundation::Bean::makeBean<ChatBoard>(Json::parse(c.json));
        EXPECT_EQ(line->actionType, c.kind) << c.json;
    }

    // The two blanks after 3 must not produce an entry of their own; the list has three stamps,
    // not four.
    auto stamps = foundation::Bean::makeBean<PlayerChatStamp>(Json::parse(R"({"chat_stamp_list":"3  7 12"})"));
    EXPECT_EQ(stamps->chatStampList, (std::vector<int>{3, 7, 12}));
    EXPECT_TRUE(stamps->isHaveStamp(7));
    EXPECT_FALSE(stamps->isHaveStamp(1));
}

TEST(ChatRecords, AGuildEventReadsItsTextWithTheNamesItNeeds) {
    foundation::Locale::clear();
    // Each line is a key, "||" and its text. The hero texts take target_name_1 as {0} and the
    // hero's name as {1}, while Deport fills its {0} from target_name_2, hence "Oren left" and not
    // "Mira left".
    foundation::Locale::localeDataSet(
        "CHAT.HERO_GACHA||{0} recruited {1}\nCHAT.HERO_AWAKE||{0} awakened {1}\nCHAT.GUILD_DEPORT||{0} left\n"
        "TARRANT.NAME_5||Ysolde\nGUILDBOSS.BOARD_TORCH_EFFECT||torch lit\n");
    struct Case {
        const char* kind;
        const char* text;
    };
    for (const Case& c : {
             Case{"HeroGacha", "Mira recruited Ysolde"},
             Case{"HeroAwake", "Mira awakened Ysolde"},
             Case{"Deport", "Oren left"},
             Case{"GuildBossTorch", "torch lit"},
             Case{"HeroPromote", ""},
             Case{"Message", ""},
         }) {
        // Hero kinds carry an id in target_name_2, which is looked up as a name: "5" leads to
        // TARRANT.NAME_5 and so to "Ysolde". The other kinds carry the name itself.
        auto line = foundation::Bean::makeBean<GuildBoard>(
            Json::parse(std::string(R"({"target_name_1":"Mira","target_name_2":)") +
                        (std::string_view(c.kind).starts_with("Hero") ? R"("5")" : R"("Oren")") +
                        R"(,"action_type":")" + c.kind + R"("})"));
        EXPECT_EQ(ChatDataSet::GetContentText(*line), c.text) << c.kind;
    }
    // The locale table is shared by the whole process, so these texts would otherwise still be
    // there for later tests.
    foundation::Locale::clear();
}

}  // namespace chat_records_test
