// Crashes at any moment leave the preferences file with either every old value or every new one.
// Children are killed with SIGKILL at points they report through a pipe; whatever instruction a
// child is at when the signal lands, the verdict must hold, so no test depends on timing.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestValues.h"
#include "tests/engine/prefs/TempDirectory.h"

using engine::LogCapture;
using engine::Prefs;
using engine::PrefsStore;
using engine::PrefValue;

namespace {

// A forked child that reports progress by writing to a pipe. The child never returns into the
// test framework: it ends with _exit or is killed.
class Child {
public:
    explicit Child(const std::function<void(int reportFd)>& body) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            body(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        readFd = fds[0];
    }
    ~Child() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (readFd >= 0) ::close(readFd);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid > 0 && readFd >= 0; }

    // Reads exactly `size` bytes of reports. Waiting is bounded so that a child that hangs fails
    // the test instead of stalling it; a child that dies first ends the pipe.
    bool Read(void* buffer, size_t size) {
        auto* out = static_cast<char*>(buffer);
        for (int idlePolls = 0; size > 0 && idlePolls < 120;) {
            pollfd waiting{readFd, POLLIN, 0};
            if (::poll(&waiting, 1, 500) <= 0) {
                ++idlePolls;
                continue;
            }
            ssize_t got = ::read(readFd, out, size);
            if (got <= 0) return false;
            out += got;
            size -= static_cast<size_t>(got);
        }
        return size == 0;
    }

    // Kills the child and returns whether SIGKILL is what ended it.
    bool Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        reaped = true;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Everything the child reported before it died (call after Kill).
    std::string Drain() {
        std::string rest;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(readFd, buffer, sizeof(buffer))) > 0)
            rest.append(buffer, static_cast<size_t>(got));
        return rest;
    }

private:
    pid_t pid = -1;
    int readFd = -1;
    bool reaped = false;
};

void Report(int fd, const void* data, size_t size) {
    if (::write(fd, data, size) != static_cast<ssize_t>(size)) ::_exit(3);
}

class PrefsDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Valid());
        // The child opens the file itself; nothing of the parent's store may cross the fork.
        Prefs::Close();
        engine::Log::SetOutputEnabled(false);
    }
    void TearDown() override {
        Prefs::Close();
        engine::Log::SetOutputEnabled(true);
    }

    TempDirectory dir;
    std::string file = dir.File("prefs.sqlite");
};

TEST_F(PrefsDurabilityTest, AChildKilledAfterSettingKeepsTheOldValuesUnlessItSaved) {
    for (bool saves : {false, true}) {
        SCOPED_TRACE(saves ? "saved before the kill" : "killed before saving");
        {
            PrefsStore old(file);
            old.DeleteAll();
            old.SetInt("Player.Coins", 10);
            old.SetString("PlayerProfile.Name", "old name");
            old.SetFloat("Volume", 0.25f);
            ASSERT_TRUE(old.Save());
        }
        Child child([&](int fd) {
            Prefs::Open(file);
            Prefs::SetInt("Player.Coins", 99);
            Prefs::SetString("PlayerProfile.Name", "new name");
            Prefs::DeleteKey("Volume");
            Prefs::SetInt("Added", 1);
            if (saves && !Prefs::Save()) ::_exit(4);
            Report(fd, "r", 1);
            for (;;)
                ::pause();
        });
        ASSERT_TRUE(child.Started());
        char ready = 0;
        ASSERT_TRUE(child.Read(&ready, 1));
        ASSERT_TRUE(child.Kill());

        LogCapture log;
        PrefsStore after(file);
        EXPECT_TRUE(log.Errors().empty());
        if (saves) {
            EXPECT_EQ(after.GetInt("Player.Coins"), 99);
            EXPECT_EQ(after.GetString("PlayerProfile.Name"), "new name");
            EXPECT_FALSE(after.HasKey("Volume"));
            EXPECT_EQ(after.GetInt("Added"), 1);
        } else {
            EXPECT_EQ(after.GetInt("Player.Coins"), 10);
            EXPECT_EQ(after.GetString("PlayerProfile.Name"), "old name");
            EXPECT_EQ(after.GetFloat("Volume"), 0.25f);
            EXPECT_FALSE(after.HasKey("Added"));
        }
    }
}

// Generation g of the store: every key changes value and most change type from one generation to
// the next, and some keys exist only in even or only in odd generations, so a save mixes sets,
// type changes and deletions.
std::vector<std::pair<std::string, PrefValue>> Generation(int32_t g) {
    constexpr int kKeys = 1500;
    std::vector<std::pair<std::string, PrefValue>> rows;
    rows.emplace_back("generation", g);
    for (int i = 0; i < kKeys; ++i) {
        std::string key = fmt::format("key {}", i);
        switch ((i + g) % 3) {
            case 0:
                rows.emplace_back(key, g * 100000 + i);
                break;
            case 1:
                rows.emplace_back(key, static_cast<float>(g) + static_cast<float>(i) * 0.5f);
                break;
            default:
                rows.emplace_back(key,
                                  fmt::format("gen {} item {}: it's 100% '); DROP TABLE prefs; --", g, i));
        }
    }
    const char* parity = g % 2 == 0 ? "even" : "odd";
    for (int i = 0; i < kKeys / 5; ++i)
        rows.emplace_back(fmt::format("{} {}", parity, i), std::string(64, parity[0]));
    return rows;
}

void WriteGeneration(PrefsStore& store, int32_t g) {
    store.DeleteAll();
    for (const auto& [key, value] : Generation(g))
        Put(store, key, value);
}

bool Holds(const PrefsStore& store, const std::string& key, const PrefValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) return store.GetInt(key, ~*number) == *number;
    if (const float* real = std::get_if<float>(&value)) return SameBits(store.GetFloat(key, -1.0f), *real);
    const std::string& text = std::get<std::string>(value);
    return store.HasKey(key) && store.GetString(key, text + "?") == text;
}

// The store holds exactly generation g: the same number of keys and every one of them as it was.
void ExpectGeneration(const PrefsStore& store, int32_t g) {
    auto rows = Generation(g);
    EXPECT_EQ(store.Count(), rows.size());
    size_t wrong = 0;
    std::string firstWrong;
    for (const auto& [key, value] : rows) {
        if (Holds(store, key, value)) continue;
        if (wrong++ == 0) firstWrong = key;
    }
    EXPECT_EQ(wrong, 0u) << "of generation " << g << ", first \"" << firstWrong << "\"";
}

// Polls the file system until the journal exists, that is until a save is inside its commit,
// then polls `extraPolls` more times so that rounds land at different depths of the save. The loop
// is bounded and never sleeps; where the kill lands changes what is tested, never the verdict.
void WaitForJournal(const std::string& journal, int extraPolls) {
    struct stat info;
    for (long polls = 0; polls < 20'000'000 && ::stat(journal.c_str(), &info) != 0; ++polls) {
    }
    for (int i = 0; i < extraPolls; ++i)
        ::stat(journal.c_str(), &info);
}

TEST_F(PrefsDurabilityTest, AChildKilledDuringSavesLeavesOneWholeGeneration) {
    // The child saves generation after generation; it reports each generation just before saving
    // it, so when generation G is the last one reported, generation G - 1 was fully saved and G may
    // be anywhere in its save. Rounds kill it after different numbers of saves and at different
    // points of a save: at once after a report, or once its journal has appeared.
    struct Round {
        int killAfterReport;
        int extraPolls;  // -1: kill at once after the report
    };
    const Round rounds[] = {{1, -1}, {2, -1}, {3, 0}, {4, 30}, {5, 300}, {6, 3000}, {8, 30000}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(
            fmt::format("killed after report {}, {} extra polls", round.killAfterReport, round.extraPolls));
        {
            PrefsStore initial(file);
            WriteGeneration(initial, 0);
            ASSERT_TRUE(initial.Save());
        }
        Child child([&](int fd) {
            PrefsStore store(file);
            for (int32_t g = 1;; ++g) {
                WriteGeneration(store, g);
                Report(fd, &g, sizeof(g));
                if (!store.Save()) ::_exit(4);
            }
        });
        ASSERT_TRUE(child.Started());
        int32_t reported = 0;
        for (int i = 0; i < round.killAfterReport; ++i)
            ASSERT_TRUE(child.Read(&reported, sizeof(reported)));
        if (round.extraPolls >= 0) WaitForJournal(file + "-journal", round.extraPolls);
        ASSERT_TRUE(child.Kill());
        std::string rest = child.Drain();
        ASSERT_EQ(rest.size() % sizeof(int32_t), 0u);
        if (!rest.empty())
            std::memcpy(&reported, rest.data() + rest.size() - sizeof(int32_t), sizeof(int32_t));

        LogCapture log;
        PrefsStore after(file);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(after.MovedAsideTo(), "");
        int32_t found = after.GetInt("generation", -1);
        EXPECT_TRUE(found == reported || found == reported - 1)
            << "found generation " << found << ", last reported " << reported;
        ExpectGeneration(after, found);
    }
}

}  // namespace
