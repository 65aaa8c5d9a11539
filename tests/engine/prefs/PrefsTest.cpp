/*
 * Checks the static preferences interface, which works on one current store, and the choice of the
 * data directory it can open. The store and the directory override are shared by the whole
 * process, so the fixture resets both around its tests. Tests write through the static calls and
 * then read the file with a separate store, which shows what was really saved. The last test swaps
 * environment variables for one scope at a time and compares the resulting paths.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "tests/engine/prefs/TempDirectory.h"

using engine::DataDirectory;
using engine::LogCapture;
using engine::Prefs;
using engine::PrefsStore;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Valid());
        // Drops whatever store an earlier test left open, so the test starts with an empty one in
        // memory.
        Prefs::Close();
    }
    void TearDown() override {
        // Close saves to the open file, so it must run while the directory still exists. The dir
        // member is destroyed after TearDown.
        Prefs::Close();
        DataDirectory::SetOverride("");
    }

    TempDirectory dir;
    std::string file = dir.File("prefs.sqlite");
};

TEST_F(PrefsTest, WithNoStoreOpenedEveryCallWorksInMemory) {
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 2.5f);
    Prefs::SetString("c", "three");
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetFloat("b"), 2.5f);
    EXPECT_EQ(Prefs::GetString("c"), "three");
    // "c" holds text, so the integer getter gives the default.
    EXPECT_EQ(Prefs::GetInt("c", 9), 9);
    EXPECT_TRUE(Prefs::Save());
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_TRUE(Prefs::Current().InMemory());
}

TEST_F(PrefsTest, UseInMemoryStartsEmptyAndSavesNowhere) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("kept", 1);
    // Nothing has saved "kept" so far, and the later Save and Close act on the memory store.
    // Finding the value on disk below shows that this switch saved the file's store first.
    Prefs::UseInMemory();
    EXPECT_FALSE(Prefs::HasKey("kept"));
    Prefs::SetInt("memory only", 2);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    PrefsStore onDisk(file);
    EXPECT_EQ(onDisk.GetInt("kept"), 1);
    EXPECT_FALSE(onDisk.HasKey("memory only"));
}

TEST_F(PrefsTest, CloseSavesAndLeavesAnEmptyStoreInMemory) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetString("PlayerProfile.Name", "Ada");
    // No Save was called, so the name can reach the file only through Close.
    EXPECT_TRUE(Prefs::Close());
    EXPECT_FALSE(Prefs::HasKey("PlayerProfile.Name"));
    EXPECT_TRUE(Prefs::Current().InMemory());
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetString("PlayerProfile.Name"), "Ada");
}

TEST_F(PrefsTest, OpeningAnotherFileSavesTheFirst) {
    std::string other = dir.File("other.sqlite");
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("Player.Coins", 120);
    // Must write the pending coins to the first file before switching. The check below reads that
    // file while the other one is open.
    ASSERT_TRUE(Prefs::Open(other));
    EXPECT_FALSE(Prefs::HasKey("Player.Coins"));
    EXPECT_EQ(PrefsStore(file).GetInt("Player.Coins"), 120);
}

TEST_F(PrefsTest, OpenInDataDirectoryCreatesTheDirectoryAndItsPrefsFile) {
    // None of the three levels exists, so the whole chain has to be created.
    std::string data = dir.File("a/b/plexo");
    DataDirectory::SetOverride(data);
    ASSERT_TRUE(Prefs::OpenInDataDirectory());
    Prefs::SetInt("DAY_NO", 3);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Current().Path(), data + "/prefs.sqlite");
    EXPECT_EQ(PrefsStore(data + "/prefs.sqlite").GetInt("DAY_NO"), 3);
}

TEST_F(PrefsTest, ADataDirectoryThatCannotBeUsedIsOneWarningAndPrefsStayInMemory) {
    // A regular file in the middle of the path makes the system answer "Not a directory", the
    // reason quoted in the warning. This fails for root too, whom permissions would not stop.
    TempDirectory::Write(dir.File("blocker"), "a file where a directory should be");
    DataDirectory::SetOverride(dir.File("blocker/plexo"));
    engine::Log::SetOutputEnabled(false);
    LogCapture log;
    EXPECT_FALSE(Prefs::OpenInDataDirectory());
    // Restored here because this fixture's TearDown doesn't do it. The capture still receives the
    // warning while output is off.
    engine::Log::SetOutputEnabled(true);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"The data directory \"" + dir.File("blocker/plexo") +
                                       "\" can't be used (Not a directory), so this run keeps "
                                       "its preferences in memory and saves nothing."});
    EXPECT_FALSE(DataDirectory::Usable());
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("blocker/plexo")));
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied before the change, since setenv and unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        // Null removes the variable, while an empty string sets it to empty. The cases below need
        // both.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // No stored value means that the variable didn't exist, so it is removed again and not
        // left empty.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, possibly after another scope had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Kept as a pointer and used again in the destructor, so the text must outlive the object.
    // String literals do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataDirectory, ChoosesTheOverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        // A legal name, because override is special only after a member function's declarator.
        const char* override;
        const char* expected;
    };
    // A trailing slash must not be doubled. An unset, empty or relative XDG_DATA_HOME falls back
    // to HOME, while an override is taken as it stands, without "plexo" added and even when
    // relative.
    const Case cases[] = {
        {"/xdg/data", "/home/ada", "", "/xdg/data/plexo"},
        {"/xdg/data/", "/home/ada", "", "/xdg/data/plexo"},
        {nullptr, "/home/ada", "", "/home/ada/.local/share/plexo"},
        {"", "/home/ada", "", "/home/ada/.local/share/plexo"},
        {"relative/data", "/home/ada", "", "/home/ada/.local/share/plexo"},
        {"/xdg/data", "/home/ada", "/custom/dir", "/custom/dir"},
        {nullptr, "/home/ada", "saves", "saves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with the loop pass, so each case starts from the original environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        DataDirectory::SetOverride(c.override);
        EXPECT_EQ(DataDirectory::Path(), c.expected);
        EXPECT_EQ(DataDirectory::PrefsFile(), std::string(c.expected) + "/prefs.sqlite");
    }
    // This test has no fixture to clear the override for it.
    DataDirectory::SetOverride("");
}

}  // namespace
