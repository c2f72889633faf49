/*
 * Checks the readers of comma and tab separated tables, and the pool that reuses game objects. The
 * table tests write small files into a temporary folder, point TextResources at it and read them
 * back through CSVReader. The splitter test needs no files: it holds the splitters against the
 * regular expressions they stand for. The pool test runs in the engine fixture, since hiding a
 * copy calls its component's onDisable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/scene/Component.h"
#include "foundation/core/CSVReader.h"
#include "foundation/core/GameObjectPool.h"
#include "foundation/core/TextResources.h"
#include "support/EngineFixture.h"

namespace tables_and_pool_test {

using namespace foundation;

namespace {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("corvane-tables-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Resources/CSV");
        TextResources::setRoot(dir.string());
    }
    void TearDown() override {
        // The root is static, so it is set back; otherwise later readers would look in the folder
        // removed on the next line.
        TextResources::setRoot("package");
        std::filesystem::remove_all(dir);
    }
    // Binary mode writes the line endings exactly as given, which matters for the tables that mix
    // \r\n, \n and a lone \r. A missing parent folder is not created, and the write then fails
    // silently.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    std::filesystem::path dir;
};

TEST_F(TablesTest, CommaTablesKeepQuotedCommasAndTypeTheirValues) {
    // Four lines follow the header, and two become rows: the blank line and the line whose first
    // cell is empty are dropped. The lone \r ends a line too, and the backslash in the last row is
    // removed from its value.
    write("table.csv", "id,name,rate\r\n1,\"Smith, J\",0.5\n\n,skipped,1\r7,plain\\path,+-5\n");
    auto rows = CSVReader::Read("table.csv");
    ASSERT_EQ(rows.size(), 2u);
    // std::get also checks the type: it throws if the cell was stored as another kind than the one
    // asked for.
    EXPECT_EQ(std::get<int>(rows[0].at("id")), 1);
    EXPECT_EQ(std::get<std::string>(rows[0].at("name")), "Smith, J");
    EXPECT_FLOAT_EQ(std::get<float>(rows[0].at("rate")), 0.5f);
    EXPECT_EQ(std::get<std::string>(rows[1].at("name")), "plainpath");
    EXPECT_EQ(std::get<std::string>(rows[1].at("rate")), "+-5") << "two signs make no number";
    EXPECT_EQ(CSVReader::readJArray("table.csv")[1]["id"].asInt(), 7);
    EXPECT_THROW(CSVReader::Read("missing.csv"), engine::GameError);

    // Commas may group a float's whole digits once one has come; a whole number never groups, so it reads as a float.
    write("grouped.csv", "id,amount,whole,tag,late\n3,\"1,234.5\",\"12,000\",\",5\",\"1.2,5\"\n");
    auto grouped = CSVReader::Read("grouped.csv");
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<float>(grouped[0].at("amount")), 1234.5f);
    EXPECT_FLOAT_EQ(std::get<float>(grouped[0].at("whole")), 12000.f);
    EXPECT_EQ(std::get<std::string>(grouped[0].at("tag")), ",5") << "no digit before the comma";
    EXPECT_EQ(std::get<std::string>(grouped[0].at("late")), "1.2,5") << "no grouping after the decimal point";
}

// The splitters apply the reader's expressions: each line of the table splits as the expression splits it.
TEST(CsvSplitTest, TheSplittersCutWhereTheirExpressionsDo) {
    // Collects the text before each match and then the rest after the last one, so empty pieces at
    // the end are kept: "a,," gives "a", "" and "", and an empty text gives one empty piece.
    auto byExpression = [](const std::string& text, std::string_view expression) {
        std::regex re{std::string(expression)};
        std::vector<std::string> out;
        auto start = text.cbegin();
        for (std::sregex_iterator it(text.cbegin(), text.cend(), re), end; it != end; ++it) {
            out.emplace_back(start, (*it)[0].first);
            start = (*it)[0].second;
        }
        out.emplace_back(start, text.cend());
        return out;
    };
    // An unclosed quote is counted from the end of the line: the comma before it does not split, the one after does.
    for (std::string line : {"a,\"b,c\",d", "a,,", "a,\"b,c", "\"x\",\"y,z\"\"w\",", "", "plain"})
        EXPECT_EQ(CSVReader::splitValues(line), byExpression(line, CSVReader::SPLIT_RE)) << line;
    EXPECT_EQ(CSVReader::splitValues("a,\"b,c"), (std::vector<std::string>{"a,\"b", "c"}));
    for (std::string text : {"1\r\n2\n\r3\r4\n", "\n\n", "x"})
        EXPECT_EQ(CSVReader::splitLines(text), byExpression(text, CSVReader::LINE_SPLIT_RE));
    // A damaged table with one very long line of quotes still splits.
    std::string quotes = "a,";
    // 60000 quoted letters make 120000 quotes, an even number after the only comma, so that comma
    // splits and two pieces result. The regular expression is not run on this line, as a
    // std::regex matcher that recurses for each character can run out of stack.
    for (int i = 0; i < 60000; ++i) quotes += "\"x\"";
    EXPECT_EQ(CSVReader::splitValues(quotes).size(), 2u);
}

TEST_F(TablesTest, TabTablesStartAtTheirFirstRow) {
    write("Resources/CSV/dialogue.tsv", "comment\nid\t*text\ttypes\nint\tstring\tstring\n5\thello\t1\n");
    // The 3 skips the comment, name and type lines. The star before "text" is not part of the
    // column's name, as the lookup below shows.
    auto rows = CSVReader::readTSV("dialogue", 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["text"].asText(), "hello");
    // Each value is trimmed of white space before it is read, the ideographic space of Chinese texts included.
    write("Resources/CSV/padded.tsv",
          "comment\nid\ttext\ttypes\nint\tstring\tstring\n 5 \t  hello \t\u3000\u4f60\u597d\u3000\n");
    auto padded = CSVReader::readTSV("padded", 3);
    ASSERT_EQ(padded.size(), 1u);
    EXPECT_EQ(padded[0]["id"].asInt(), 5);
    EXPECT_EQ(padded[0]["text"].asText(), "hello");
    EXPECT_EQ(padded[0]["types"].asText(), "\u4f60\u597d");
    write("Resources/CSV/empty.tsv", "a\nb\nc\n");
    // A table with headings alone is valid and gives an empty list.
    EXPECT_EQ(CSVReader::readTSV("empty", 3).size(), 0u);
    // The row has two cells for one named column; that is an error, not a cell to ignore.
    write("Resources/CSV/wide.tsv", "a\nid\nint\n1\t2\n");
    EXPECT_THROW(CSVReader::readTSV("wide", 3), engine::GameError);
}

struct Cloud : engine::Component {
    std::string_view className() const override { return "Cloud"; }
    /// What the cloud sees of its pool as it is hidden.
    std::function<void()> onHide;
    // The check is needed because calling an empty std::function throws, and most copies have no
    // onHide set.
    void onDisable() override {
        if (onHide) onHide();
    }
};

class PoolTest : public testing_support::EngineTest {};

TEST_F(PoolTest, IdleCopiesWaitHiddenAndNewOnesAreMadeWhenNeeded) {
    // Declared before the pool, which is given only a raw pointer to it, so the parent is
    // destroyed after the pool.
    auto parent = engine::GameObject::create("Sky");
    int made = 0;
    GameObjectPool<Cloud> pool(
        parent.get(),
        [&] {
            ++made;
            auto o = engine::GameObject::create("Cloud");
            o->addComponent<Cloud>();
            return o;
        },
        5);
    EXPECT_EQ(pool.queueCount(), 5);
    std::vector<Cloud*> out;
    // Five copies are queued from the start, so the sixth request finds the queue empty and calls
    // the factory once more.
    for (int i = 0; i < 6; ++i) out.push_back(pool.getObj());
    EXPECT_EQ(made, 6);
    EXPECT_TRUE(out[0]->gameObject().activeSelf());
    // Starts at -1 to tell a callback that never ran from one that saw an empty queue. All six
    // copies are out, so hiding before queueing would give 0.
    int queuedAsHidden = -1;
    out[0]->onHide = [&] { queuedAsHidden = pool.queueCount(); };
    pool.returnObj(out[0]->gameObject());
    EXPECT_EQ(pool.queueCount(), 1);
    EXPECT_FALSE(out[0]->gameObject().activeSelf());
    EXPECT_EQ(queuedAsHidden, 1) << "a returned copy is queued before it is hidden";
    // The callback refers to locals that are destroyed before the parent, so it is removed before
    // the scope ends.
    out[0]->onHide = nullptr;
}

}  // namespace

}  // namespace tables_and_pool_test
