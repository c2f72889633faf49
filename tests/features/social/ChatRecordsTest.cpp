// The chat's notices read their texts by language: the client's own when the record has it, the English one
// otherwise, and a key the record lacks leaves the text as it was.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "features/social/chat/data/ChatBeans.h"
#include "foundation/core/Bean.h"

namespace chat_records_test {

using namespace features;
using engine::Json;

TEST(ChatRecords, ANoticeShowsTheClientsLanguageAndFallsBackToEnglish) {
    struct Case {
        const char* json;
        const char* msg;
        const char* link;
    };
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
    EXPECT_EQ(notice->check_id, 2);
    EXPECT_EQ(notice->getMsg(), "first");
}

}  // namespace chat_records_test
