/*
 * Checks a preferences store against real SQLite files: saved values must survive a reopen,
 * unsaved changes must not, and files that can't be read must be moved aside byte for byte. Many
 * tests open a store in an inner scope, let the scope destroy it, and open a second store on the
 * same path, so that what the second one reads has come from disk. The fixture supplies a private
 * directory, while the corrupt-file cases build their input with plain bytes, truncation or raw
 * SQL. Log captures check how many errors opening and saving report, and often their text.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestValues.h"
#include "tests/engine/prefs/TempDirectory.h"

using engine::Log;
using engine::LogCapture;
using engine::PrefsStore;
using engine::PrefValue;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body. Without this check an
        // invalid directory would turn file into "/prefs.sqlite".
        ASSERT_TRUE(dir.Valid());
        // The switch is static and outlives the fixture, so TearDown has to turn output back on
        // for the tests that run next.
        Log::SetOutputEnabled(false);
    }
    void TearDown() override { Log::SetOutputEnabled(true); }

    // Must stay above file, whose initializer calls dir.File: members are initialized in
    // declaration order.
    TempDirectory dir;
    std::string file = dir.File("prefs.sqlite");
};

struct ValueCase {
    // Doubles as the key in the store, so names must be unique. A repeated name would overwrite
    // the earlier value and make Count() smaller than ValueCases().size().
    const char* name;
    PrefValue value;
};

const std::vector<ValueCase>& ValueCases() {
    // Negative zero equals 0.0f under == and NaN equals nothing, so these two depend on the bit
    // comparison in ExpectReads. The text with a nul inside passes its length, 6 + 1 + 5 = 12,
    // because the constructor without a length would stop at "before".
    static const std::vector<ValueCase> cases = {
        {"zero", int32_t{0}},
        {"negative", int32_t{-42}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float", 0.1f},
        {"negative zero", -0.0f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty text", std::string()},
        {"text", std::string("Player 437")},
        {"unicode", std::string("Jörg 🎮 日本語")},
        {"nul inside", std::string("before\0after", 12)},
        {"long text", std::string(100000, 'x')},
    };
    return cases;
}

TEST_F(PrefsStoreTest, EachTypeReadsBackOnlyThroughItsOwnGetterBeforeAndAfterReopen) {
    {
        PrefsStore store(file);
        for (const ValueCase& c : ValueCases())
            Put(store, c.name, c.value);
        // Reading starts after the last write, so this also shows that no later write disturbed an
        // earlier key.
        for (const ValueCase& c : ValueCases())
            ExpectReads(store, c.name, c.value);
        ASSERT_TRUE(store.Save());
    }
    // The first store is gone by now, so these reads depend on what Save wrote.
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.Count(), ValueCases().size());
    for (const ValueCase& c : ValueCases())
        ExpectReads(reopened, c.name, c.value);
}

TEST_F(PrefsStoreTest, MissingKeysGiveTheDefaults) {
    PrefsStore store(file);
    // Makes the store non-empty, so the defaults below must come from a failed lookup of the key
    // and not from a store that holds nothing.
    store.SetInt("present", 1);
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetInt("absent", 6), 6);
    EXPECT_EQ(store.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("absent", "Player 437"), "Player 437");
}

TEST_F(PrefsStoreTest, SettingAKeyWithAnotherTypeReplacesItsTypeToo) {
    struct Case {
        PrefValue first, second;
    };
    // The last pair compares equal under ==, so a store that skipped writes of equal values would
    // keep the old sign bit and fail.
    const std::vector<Case> cases = {
        {int32_t{5}, std::string("five")},
        {std::string("five"), 5.0f},
        {5.0f, int32_t{5}},
        {int32_t{5}, int32_t{6}},
        {0.0f, -0.0f},
    };
    {
        PrefsStore store(file);
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string key = "key" + std::to_string(i);
            Put(store, key, cases[i].first);
            // Saving between the two writes puts the first value into the file, so the second must
            // replace a stored row and its type, not just a pending change.
            ASSERT_TRUE(store.Save());
            Put(store, key, cases[i].second);
            ExpectReads(store, key, cases[i].second);
        }
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(file);
    for (size_t i = 0; i < cases.size(); ++i)
        ExpectReads(reopened, "key" + std::to_string(i), cases[i].second);
}

TEST_F(PrefsStoreTest, ValuesReachTheFileOnlyWhenSaved) {
    {
        PrefsStore store(file);
        store.SetInt("saved", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        // These two changes are still pending when the scope destroys the store. The reopened file
        // must show 1 and no "unsaved" key, so destroying a store must not save it.
        store.SetInt("saved", 2);
        store.SetString("unsaved", "lost");
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PrefsStoreTest, DeleteKeyReachesTheFileOnlyWhenSaved) {
    {
        PrefsStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        ASSERT_TRUE(store.Save());
        // The scope ends without a Save, so the next store must find "a" in the file again.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("a"), 1);
        store.DeleteKey("a");
        // Neither this key nor "new" below has a row in the file when it is deleted, and Save must
        // still succeed. That leaves "b" and "c", the count of 2 at the end.
        store.DeleteKey("never there");
        store.SetInt("new", 4);
        store.DeleteKey("new");
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("new"));
    EXPECT_EQ(reopened.GetInt("b"), 2);
    EXPECT_EQ(reopened.GetString("c"), "three");
    EXPECT_EQ(reopened.Count(), 2u);
}

TEST_F(PrefsStoreTest, DeleteAllReachesTheFileOnlyWhenSavedAndKeepsLaterSets) {
    {
        PrefsStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        // Empties the store in memory at once, but without a Save the next store still counts both
        // rows.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.Count(), 0u);
    }
    {
        PrefsStore store(file);
        EXPECT_EQ(store.Count(), 2u);
        store.DeleteAll();
        // Set after DeleteAll and before Save, so saving must clear the old rows first and then
        // write the new values. In the other order "a" would be lost instead of ending as 10.
        store.SetInt("a", 10);
        store.SetString("c", "after");
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.Count(), 2u);
    EXPECT_EQ(reopened.GetInt("a"), 10);
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_EQ(reopened.GetString("c"), "after");
}

TEST_F(PrefsStoreTest, KeysAndTextWithQuotesPercentSignsAndSqlAreStoredVerbatim) {
    const std::vector<std::string> texts = {
        "it's",
        "say \"hi\"",
        "100% %s %d %n",
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "key = ?1 OR 1=1",
        ":name @name $name ?",
        "back\\slash",
        "line\nbreak\ttab",
        "Ünïcödé ✓ 🎮",
        std::string("nul\0key", 7),
        "",
        "SELECT * FROM sqlite_master",
    };
    {
        PrefsStore store(file);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Uses each text both as a key and as a value: key i holds text i + 1, and the last
            // key wraps round to the first text. The "n:" keys add a second entry per text, so 13
            // texts give 26 entries.
            store.SetString(texts[i], texts[(i + 1) % texts.size()]);
            store.SetInt("n:" + texts[i], static_cast<int32_t>(i));
        }
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.Count(), 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        ExpectReads(reopened, texts[i], texts[(i + 1) % texts.size()]);
        ExpectReads(reopened, "n:" + texts[i], static_cast<int32_t>(i));
    }
    // Deleting by such a key removes that key only.
    reopened.DeleteKey("'; DROP TABLE prefs; --");
    reopened.DeleteKey("key = ?1 OR 1=1");
    ASSERT_TRUE(reopened.Save());
    // The store called reopened is still alive here, so the file is read through a second store
    // while the first exists. The two deletions leave 26 - 2 = 24 entries.
    PrefsStore again(file);
    EXPECT_EQ(again.Count(), 2 * texts.size() - 2);
}

TEST_F(PrefsStoreTest, AnInMemoryStoreSavesNothingAndSucceeds) {
    PrefsStore store;
    EXPECT_TRUE(store.InMemory());
    store.SetInt("a", 3);
    // With no file behind the store, Save still succeeds and clears the unsaved flag, so callers
    // need no special case for memory.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(PrefsStoreTest, AFileThatCannotBeOpenedLogsOneErrorAndSaveFails) {
    // SQLite creates a missing file but not missing parent directories, so opening this path
    // fails.
    std::string missing = dir.File("no/such/dir/prefs.sqlite");
    LogCapture log;
    PrefsStore store(missing);
    EXPECT_FALSE(store.IsWritable());
    ASSERT_EQ(log.Errors().size(), 1u);
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test. The rest of the message may vary.
    EXPECT_EQ(log.Errors()[0].rfind(fmt::format("Preferences file \"{}\" could not be opened", missing), 0),
              0u)
        << log.Errors()[0];
    // The store keeps working in memory after the failed open. Save then fails and logs an error
    // of its own, which makes two in all.
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_FALSE(TempDirectory::Exists(missing));
}

TEST_F(PrefsStoreTest, AnEmptyFileIsAnEmptyStoreWithoutError) {
    // SQLite accepts a file of zero length as an empty database, so this one must not be treated
    // as corrupt or moved aside.
    TempDirectory::Write(file, "");
    LogCapture log;
    {
        PrefsStore store(file);
        EXPECT_TRUE(store.IsWritable());
        EXPECT_EQ(store.Count(), 0u);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(PrefsStore(file).GetInt("a"), 1);
    EXPECT_TRUE(log.Errors().empty());
}

// --- Files that are not a readable preferences store --------------------------------------------

void Execute(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ needs a function that returns void. On failure it leaves only this function, and
    // the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it must be released with sqlite3_free, and only after the
    // check above has printed it. On success the pointer is null and the call does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real store with enough rows to span many pages.
void WriteValidStore(const std::string& file) {
    // The store is destroyed on return, so callers can cut or overwrite a file that it no longer
    // holds open. The 400 values of 200 bytes come to 80,000 bytes, well past the 8192 that the
    // damaged page case reaches.
    PrefsStore store(file);
    for (int i = 0; i < 400; ++i)
        store.SetString(fmt::format("key {}", i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(store.Save());
}

void Truncate(const std::string& file, double fraction) {
    auto size = std::filesystem::file_size(file);
    // The cast drops any fraction of a byte: half of 81921 gives 40960.
    std::filesystem::resize_file(file, static_cast<uintmax_t>(static_cast<double>(size) * fraction));
}

struct CorruptCase {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture anything. It gets a path where
    // nothing exists yet and must leave a file there.
    void (*make)(const std::string& file);
};

// Three kinds of input: files that are no database, real stores that were damaged, and intact
// databases whose tables, version or rows the store must refuse. All of them must end in the same
// way, with one error and the file moved aside.
const CorruptCase kCorruptCases[] = {
    {"text file", [](const std::string& f) { TempDirectory::Write(f, "coins=12\nname=Player\n"); }},
    {"random bytes",
     [](const std::string& f) {
         // The fixed seed gives the same bytes on every run. Each draw has 32 bits, of which the
         // cast keeps the low eight.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes)
             b = static_cast<char>(random());
         TempDirectory::Write(f, bytes);
     }},
    {"database cut in half",
     [](const std::string& f) {
         WriteValidStore(f);
         Truncate(f, 0.5);
     }},
    {"header cut short",
     [](const std::string& f) {
         WriteValidStore(f);
         // A SQLite header takes 100 bytes, so the file ends inside it.
         std::filesystem::resize_file(f, 60);
     }},
    {"damaged page",
     [](const std::string& f) {
         WriteValidStore(f);
         std::string bytes = TempDirectory::Read(f);
         // The first 4096 bytes, header included, stay intact and the size doesn't change. The
         // file still begins like a real database, so the damage shows only when the store reads
         // further.
         for (size_t i = 4096; i < 8192 && i < bytes.size(); ++i)
             bytes[i] = static_cast<char>(0xA5);
         TempDirectory::Write(f, bytes);
     }},
    {"another program's database",
     [](const std::string& f) { Execute(f, "CREATE TABLE scores (x); INSERT INTO scores VALUES (1);"); }},
    {"prefs table of another shape",
     [](const std::string& f) { Execute(f, "CREATE TABLE prefs (name, data); PRAGMA user_version = 1;"); }},
    {"newer schema version",
     [](const std::string& f) {
         WriteValidStore(f);
         // The table and its 400 rows stay valid, so the version number alone must be enough to
         // refuse the file.
         Execute(f, "PRAGMA user_version = 2;");
     }},
    {"row of unknown type",
     [](const std::string& f) {
         WriteValidStore(f);
         // A single bad row among 400 good ones must condemn the whole file. The store may not
         // skip the row and keep the rest.
         Execute(f, "INSERT INTO prefs VALUES ('odd', 9, 1);");
     }},
    {"integer out of range",
     [](const std::string& f) {
         WriteValidStore(f);
         // The value is 2^40. SQLite integers have 64 bits, so the database takes it, but it
         // doesn't fit the int32_t that the store returns.
         Execute(f, "INSERT INTO prefs VALUES ('big', 0, 1099511627776);");
     }},
    {"text stored as an integer",
     [](const std::string& f) {
         WriteValidStore(f);
         Execute(f, "INSERT INTO prefs VALUES ('name', 2, 5);");
     }},
};

TEST_F(PrefsStoreTest, AnUnreadableFileIsMovedAsideUntouchedWithOneErrorAndTheStoreStartsEmpty) {
    for (const CorruptCase& c : kCorruptCases) {
        SCOPED_TRACE(c.name);
        // A new directory per case means that nothing has been moved aside there before, so the
        // expected suffix is always 1.
        TempDirectory caseDir;
        std::string path = caseDir.File("prefs.sqlite");
        c.make(path);
        // Must be read before the store is opened, because opening moves the file away.
        std::string original = TempDirectory::Read(path);
        std::string aside = path + ".corrupt-1";
        // Starts after the input has been built, so it holds just what opening, saving and
        // reopening report.
        LogCapture log;
        {
            PrefsStore store(path);
            // Comparing the whole list checks both the text and that there is exactly one error.
            EXPECT_EQ(log.Errors(),
                      std::vector<std::string>{fmt::format(engine::kPrefsMovedAsideError, path, aside)});
            EXPECT_EQ(store.MovedAsideTo(), aside);
            EXPECT_EQ(store.Count(), 0u);
            EXPECT_TRUE(store.IsWritable());
            store.SetString("fresh", "start");
            EXPECT_TRUE(store.Save());
        }
        // Equal bytes show that the store changed nothing in the file before moving it.
        EXPECT_EQ(TempDirectory::Read(aside), original);
        PrefsStore reopened(path);
        EXPECT_EQ(reopened.GetString("fresh"), "start");
        EXPECT_EQ(reopened.MovedAsideTo(), "");
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST_F(PrefsStoreTest, MovingAsideNeverReplacesAnEarlierMovedFile) {
    TempDirectory::Write(file + ".corrupt-1", "first");
    // Only the journal of number 2 exists, yet the number counts as taken. SQLite pairs a database
    // with a journal by name, so a file moved to ".corrupt-2" would acquire this unrelated
    // journal. The next free number is therefore 3.
    TempDirectory::Write(file + ".corrupt-2-journal", "journal of the second");
    TempDirectory::Write(file, "third");
    LogCapture log;
    PrefsStore store(file);
    EXPECT_EQ(store.MovedAsideTo(), file + ".corrupt-3");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                fmt::format(engine::kPrefsMovedAsideError, file, file + ".corrupt-3")});
    EXPECT_EQ(TempDirectory::Read(file + ".corrupt-1"), "first");
    EXPECT_EQ(TempDirectory::Read(file + ".corrupt-2-journal"), "journal of the second");
    EXPECT_FALSE(TempDirectory::Exists(file + ".corrupt-2"));
    EXPECT_EQ(TempDirectory::Read(file + ".corrupt-3"), "third");
}

TEST_F(PrefsStoreTest, JournalsBesideAnUnreadableFileMoveWithIt) {
    TempDirectory::Write(file, "not a database at all");
    for (const char* suffix : {"-journal", "-wal"})
        TempDirectory::Write(file + suffix, suffix);
    LogCapture log;
    PrefsStore store(file);
    EXPECT_EQ(store.MovedAsideTo(), file + ".corrupt-1");
    EXPECT_EQ(TempDirectory::Read(file + ".corrupt-1"), "not a database at all");
    for (const char* suffix : {"-journal", "-wal"}) {
        EXPECT_EQ(TempDirectory::Read(file + ".corrupt-1" + suffix), suffix);
        EXPECT_FALSE(TempDirectory::Exists(file + suffix)) << suffix;
    }
    // The old path must be usable again for a new database. A journal left there would be taken
    // for the new file's own.
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(file).GetInt("a"), 1);
}

}  // namespace
