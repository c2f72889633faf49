/*
 * Runs PreferenceStore against real SQLite files and checks what survives a reopen, a damaged
 * file, a locked database and a killed process. Setters change what the store answers at once; a
 * save, or the store's destructor, carries the changes to preferences.db, and a second store on
 * the same folder shows what arrived there. Some tests open their own SQLite connection to hold
 * the write lock or to change a row unseen. The fixture collects error and warning lines, so tests
 * can also check how often a failure is told.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace preference_store_test {

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running at the same time out of each
        // other's files. The folder is only named here: a test that needs it before a store opens
        // creates it itself.
        folder = fs::temp_directory_path() / ("corvane-store-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left a folder of
        // this name.
        fs::remove_all(folder);
        // Listening starts before a test builds its store, so lines logged while opening count
        // too. The callback appends to plain vectors without a lock.
        listener = Log::listen([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        Log::unlisten(listener);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::vector<std::string> errors, warnings;
    int listener = 0;
};

TEST_F(PreferenceStoreTest, KeepsTypedValuesAcrossAReopen) {
    std::string big(6 * 1024 * 1024, '\0');
    // Gives byte values 0 to 250 in a scrambled order: 0, 138, 25 and so on. The zero bytes would
    // cut the text short if it were handled as a C string anywhere on the way.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 % 251);
    {
        PreferenceStore store(folder.string());
        EXPECT_TRUE(store.persistent());
        store.setInt("level", -42);
        // This is 2^53 + 1, which a double cannot hold: a trip through one would give back ...992.
        store.setInt64("model_checksumHero", 9007199254740993LL);
        store.setFloat("volume", 0.1f);
        store.setText("modelHero", big);
        store.setText("empty", "");
        store.setText("gone", "x");
        ASSERT_TRUE(store.save());
        // "gone" is already in the file, so the close has to write a removal as well as a changed
        // value.
        store.remove("gone");
        store.setInt("level", 7);  // unsaved: the close saves it
    }
    PreferenceStore store(folder.string());
    EXPECT_EQ(store.getInt("level"), 7);
    EXPECT_EQ(store.getInt64("model_checksumHero"), 9007199254740993LL);
    EXPECT_EQ(store.getFloat("volume"), 0.1f);
    EXPECT_EQ(store.getText("modelHero"), big);
    EXPECT_TRUE(store.exists("empty"));
    // An empty text is a stored value, so the fallback must not replace it.
    EXPECT_EQ(store.getText("empty", "fallback"), "");
    EXPECT_FALSE(store.exists("gone"));
    EXPECT_EQ(store.path(), (folder / "preferences.db").string());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherKindsGiveTheFallback) {
    PreferenceStore store;
    store.setInt("n", 5);
    store.setText("t", "12");
    EXPECT_EQ(store.getInt("missing", 3), 3);
    // Kinds are not converted: an Int read as Int64 or Float gives the fallback, and the text "12"
    // read as an Int below is not parsed.
    EXPECT_EQ(store.getInt64("n", -1), -1);
    EXPECT_EQ(store.getFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(store.getInt("t", 9), 9);
    EXPECT_EQ(store.findText("n"), nullptr);
    EXPECT_EQ(store.kindOf("t"), PreferenceStore::Kind::Text);
    store.remove("missing");
    EXPECT_TRUE(store.exists("n"));
}

TEST_F(PreferenceStoreTest, DeleteAllReachesTheFileOnlyWhenSaved) {
    {
        PreferenceStore store(folder.string());
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.save();
        // The removal shows in memory at once, while "c" is set after it and goes out in the same
        // save. Were the removal applied last, "c" would be lost too.
        store.removeAll();
        EXPECT_FALSE(store.exists("a"));
        store.setInt("c", 3);
        store.save();
    }
    PreferenceStore store(folder.string());
    EXPECT_FALSE(store.exists("a"));
    EXPECT_FALSE(store.exists("b"));
    EXPECT_EQ(store.getInt("c"), 3);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideWithOneErrorLine) {
    fs::create_directories(folder);
    // These bytes lack SQLite's file header, so it is no database. The temporary stream closes at
    // the end of the statement, which puts them on disk before the store opens.
    std::ofstream(folder / "preferences.db") << std::string(8192, 'x');
    {
        PreferenceStore store(folder.string());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find((folder / "preferences.db").string()), std::string::npos) << errors[0];
        EXPECT_TRUE(fs::exists(folder / "preferences.db.damaged"));
        EXPECT_TRUE(store.persistent());
        store.setInt("kept", 1);
    }
    PreferenceStore store(folder.string());
    EXPECT_EQ(store.getInt("kept"), 1);
    // The count spans both stores: the reopen finds the replacement file and adds no error.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PreferenceStoreTest, AnUnusableFolderLeavesTheStoreInMemory) {
    fs::create_directories(folder);
    // A plain file where a parent folder should be makes creating the path fail whatever rights
    // the test runs with.
    std::ofstream(folder / "file") << "not a folder";
    PreferenceStore store((folder / "file" / "corvane").string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("file/corvane"), std::string::npos) << errors[0];
    EXPECT_FALSE(store.persistent());
    store.setText("still", "works");
    EXPECT_EQ(store.getText("still"), "works");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheChangesAndTriesAgain) {
    PreferenceStore store(folder.string());
    store.setInt("a", 1);
    store.save();

    // Another writer holds the file, as a full disk would refuse the write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.path().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock right away instead of at the first write, so the store's
    // saves are refused until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("a", 2);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    // Two refused saves in a row leave a single error line.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(store.getInt("a"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing was set since the refusal, so this writes 2 only if the failed change was still
    // pending.
    EXPECT_TRUE(store.save());
    PreferenceStore again(folder.string());
    EXPECT_EQ(again.getInt("a"), 2);
}

TEST_F(PreferenceStoreTest, BackgroundSavesReachTheFileInOrderWithTheOthers) {
    PreferenceStore store(folder.string());
    store.setInt("a", 1);
    store.setText("b", "first");
    // This save holds a = 1 and b = "first", the next one a = 2 and b removed. Written in the
    // wrong order, they would leave the old a and bring b back.
    store.saveInBackground();
    store.setInt("a", 2);
    store.remove("b");
    store.saveInBackground();
    {
        // Opened while the first store still lives: it waits for the background writes.
        PreferenceStore reader(folder.string());
        EXPECT_EQ(reader.getInt("a"), 2);
        EXPECT_FALSE(reader.exists("b"));
    }
    // The background save carries the removal along with c = 3. If the plain save of a = 4
    // overtook it, the removal would wipe a.
    store.removeAll();
    store.setInt("c", 3);
    store.saveInBackground();
    store.setInt("a", 4);
    EXPECT_TRUE(store.save());  // after the background one, so its value stands
    PreferenceStore reader(folder.string());
    EXPECT_EQ(reader.getInt("a"), 4);
    EXPECT_EQ(reader.getInt("c"), 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreferenceStoreTest, AFailedBackgroundSaveIsToldAndTriedAgainByTheNextSave) {
    PreferenceStore store(folder.string());
    store.setInt("a", 1);
    ASSERT_TRUE(store.save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("a", 2);
    store.saveInBackground();
    EXPECT_TRUE(errors.empty());  // the writer thread never logs
    EXPECT_FALSE(store.save());   // waits for it, tells its failure once, and fails again itself
    // The background write and the plain save both met the lock, yet one line covers the two.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(store.getInt("a"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.saveInBackground();  // nothing new, but the failed changes go again
    PreferenceStore again(folder.string());
    EXPECT_EQ(again.getInt("a"), 2);
    EXPECT_EQ(errors.size(), 1u);
}

/// Changes a value in the file behind the store's back, as only a read from the file would show.
void rewriteInFile(const std::string& path, const char* key, const std::string& text) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // An ASSERT here leaves only this helper, not the calling test. An UPDATE that matches no row
    // also ends in SQLITE_DONE, so the key must have been saved before.
    ASSERT_EQ(sqlite3_prepare_v2(other, "UPDATE preferences SET value = ?2 WHERE key = ?1", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    // Binding with a length lets the text hold any bytes. SQLITE_STATIC means SQLite makes no
    // copy, so key and text must outlive the statement, as the caller's arguments do.
    sqlite3_bind_blob(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(other);
}

TEST_F(PreferenceStoreTest, LongTextsLeaveMemoryOnceSavedAndAreReadFromTheFile) {
    std::string table(200 * 1024, 't'), later(300 * 1024, 'u');
    {
        PreferenceStore store(folder.string());
        store.setText("modelHero", table);
        store.setText("name", "Mira");
        EXPECT_EQ(store.getText("modelHero"), table) << "unsaved, from memory";
        ASSERT_TRUE(store.save());
        EXPECT_EQ(store.getText("modelHero"), table) << "saved, a long text is read where it lies";
        // Another copy of the game on the same file writes over both: the short value stays as this store has it,
        // and the long text is not taken for this store's (it may go with values this store holds otherwise).
        rewriteInFile(store.path(), "modelHero", std::string(200 * 1024, 'o'));
        rewriteInFile(store.path(), "name", "from the file");
        // The foreign text is as long as the saved one, 200 KiB, so a check of length alone would
        // accept it. Comparing inside EXPECT_TRUE keeps such long texts out of a failure message.
        EXPECT_TRUE(store.getText("modelHero", "none") == "none");
        EXPECT_EQ(store.findText("modelHero"), nullptr);
        // One warning for getText and one for findText: a refused read is told again.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("modelHero"), std::string::npos) << warnings[0];
        EXPECT_EQ(store.getText("name"), "Mira") << "short values stay in memory";
        EXPECT_EQ(store.kindOf("modelHero"), PreferenceStore::Kind::Text);

        // A save that fails keeps the long text it could not write, and serves it until a save succeeds.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(store.path().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        store.setText("modelHero", later);
        store.saveInBackground();
        // The lock is still held, so the file cannot have the new text yet and the answer has to
        // come from memory.
        EXPECT_EQ(store.getText("modelHero"), later);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(store.getText("modelHero"), later);
        ASSERT_NE(store.findText("modelHero"), nullptr);
        EXPECT_EQ(*store.findText("modelHero"), later);
        errors.clear();  // the refused background save was told
    }
    // Opened again, the long text is read from the file as it was when the store opened; written over by another
    // copy since, it is not.
    PreferenceStore store(folder.string());
    EXPECT_TRUE(store.exists("modelHero"));
    EXPECT_EQ(store.getText("modelHero"), later);
    rewriteInFile(store.path(), "modelHero", std::string(300 * 1024, 'v'));
    EXPECT_TRUE(store.getText("modelHero", "none") == "none");
    store.remove("modelHero");
    EXPECT_FALSE(store.exists("modelHero"));
    EXPECT_EQ(store.getText("modelHero", "none"), "none");
    EXPECT_TRUE(errors.empty());
}

// Writes generation after generation of related values until it is killed.
[[noreturn]] void writeForever(const std::string& folder) {
    PreferenceStore store(folder);
    // Carries on after the last generation saved, so numbers keep rising over the rounds of kills.
    for (int64_t gen = store.getInt64("gen") + 1;; ++gen) {
        for (int k = 0; k < 40; ++k) store.setText("k" + std::to_string(k), std::string(20000, 'a' + gen % 26));
        // The number goes into the same save as its 40 texts, which lets a reader tell which
        // letter they should hold: generation 27 gives 'b', as 27 % 26 is 1.
        store.setInt64("gen", gen);
        store.save();
    }
}

TEST_F(PreferenceStoreTest, AKillDuringASaveLeavesOneWholeGeneration) {
    std::mt19937 random(3);
    int64_t lastGen = 0;
    for (int round = 0; round < 6; ++round) {
        // The parent's store below is local to the round and so closed before the next fork; an
        // SQLite connection must not be carried into a child.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::setPrintLevel(LogLevel::Error);
            // Does not return, so the child never runs on into the parent's checks.
            writeForever(folder.string());
        }
        // Waits 40 to 159 ms, so the kills land at different points of the writing; the fixed seed
        // repeats the same delays on each run.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 120));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        PreferenceStore store(folder.string());
        int64_t gen = store.getInt64("gen");
        // Equal is allowed: the child may die before it commits a new generation.
        EXPECT_GE(gen, lastGen);
        lastGen = gen;
        // Zero means no generation has been saved yet, so there are no texts to compare.
        if (gen == 0) continue;
        std::string expected(20000, 'a' + gen % 26);
        // One text with another generation's letter would mean a save was left half done.
        for (int k = 0; k < 40; ++k) ASSERT_EQ(store.getText("k" + std::to_string(k)), expected) << "round " << round;
    }
    // Without one saved generation the rounds would have skipped their comparisons and proved
    // nothing.
    EXPECT_GT(lastGen, 0);
    // Covers the parent's opens after each kill; the child's errors go to its own copy of the
    // vector.
    EXPECT_TRUE(errors.empty());
}

}  // namespace

}  // namespace preference_store_test
