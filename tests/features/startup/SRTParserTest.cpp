#include <gtest/gtest.h>

#include "features/startup/logic/SRTParser.h"
#include "foundation/core/Locale.h"

namespace srtparser_test {

using startup::SRTParser;
using startup::SubtitleBlock;

namespace {
const char* kTwoBlocks =
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nSUB.ONE\r\n\r\n2\n00:00:04,000 --> 00:00:06,500\nSUB.TWO\n\n";
}

TEST(SRTParserTest, BlocksAreTimedAndTheirKeysLookedUp) {
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("SUB.ONE||第一句\nSUB.TWO||第二句\n");
    auto blocks = SRTParser::Load(std::string(kTwoBlocks));
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2u);
    EXPECT_EQ((*blocks)[0]->Index, 1);
    EXPECT_DOUBLE_EQ((*blocks)[0]->From, 1.0);
    EXPECT_DOUBLE_EQ((*blocks)[0]->Length, 2.0);
    EXPECT_DOUBLE_EQ((*blocks)[1]->To, 6.5);
    EXPECT_EQ((*blocks)[1]->Text, "第二句");

    SRTParser p{std::string(kTwoBlocks)};
    EXPECT_EQ(p.GetForTime(0.5f), SubtitleBlock::Blank());
    EXPECT_EQ(p.GetForTime(1.0f)->Index, 1);
    EXPECT_EQ(p.GetForTime(3.0f), SubtitleBlock::Blank()) << "block 1 ends, block 2 has not begun";
    EXPECT_EQ(p.GetForTime(6.5f), nullptr);

    SRTParser skip{std::string(kTwoBlocks)};
    EXPECT_EQ(skip.GetForTime(5.0f)->Index, 2) << "one block removed per call";
    foundation::Locale::clear();
}

TEST(SRTParserTest, TextLinesJoinAndAFinalLineWithoutAnEmptyLineIsKept) {
    foundation::Locale::clear();
    auto blocks =
        SRTParser::Load(std::string("7\n00:00:01.5 --> 00:00:02\nA\nB\n\n8\n00:00:01,000 --> 00:00:02,000 X1:10\n"
                                    "00:00:03,000 --> 00:00:04,000\nLAST"));
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2u);
    EXPECT_EQ((*blocks)[0]->Text, "A\r\nB - default");
    EXPECT_DOUBLE_EQ((*blocks)[0]->From, 1.5) << "minutes:seconds with a point";
    EXPECT_DOUBLE_EQ((*blocks)[1]->From, 3.0) << "a time line with a suffix is skipped";
    EXPECT_EQ((*blocks)[1]->Text, "LAST - default");
    EXPECT_FALSE(SRTParser::Load(std::nullopt));
}

}  // namespace srtparser_test
