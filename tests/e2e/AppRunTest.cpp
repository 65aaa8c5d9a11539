// Runs the built game as a player or CI would, headless, and reads what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct AppRun {
    int status;
    std::vector<nlohmann::json> trace;
};

std::string TempDir() {
    char pattern[] = "/tmp/plexo-e2e-XXXXXX";
    char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

AppRun RunApp(const std::string& args) {
    std::string dir = TempDir();
    std::string tracePath = dir + "/trace.jsonl";
    std::string cmd = std::string(PLEXO_APP_PATH) + " --data-dir " + dir + "/data --trace " + tracePath +
                      " " + args + " >/dev/null 2>" + dir + "/stderr.txt";
    int raw = std::system(cmd.c_str());
    AppRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}};
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(nlohmann::json::parse(line));
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace

TEST(HeadlessApp, RunsTheDemoSceneForAFixedTimeAndQuitsCleanly) {
    AppRun run = RunApp("--headless --scene Demo --seconds 3.5 --seed 7");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["ev"], "scene");
    EXPECT_EQ(run.trace.front()["name"], "Demo");
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    int blinks = 0, toggles = 0;
    for (const auto& e : run.trace) {
        if (e["ev"] == "log" && e["msg"].get<std::string>().rfind("Beacon blink", 0) == 0) ++blinks;
        if (e["ev"] == "active" && e["obj"] == "Beacon Light") ++toggles;
        EXPECT_TRUE(e.contains("f") && e.contains("t") && e.contains("rt"));
    }
    EXPECT_EQ(blinks, 3);
    EXPECT_EQ(toggles, 3);
}

TEST(HeadlessApp, SameSeedAndInputGiveTheSameRun) {
    AppRun a = RunApp("--headless --scene Demo --frames 200 --seed 3");
    AppRun b = RunApp("--headless --scene Demo --frames 200 --seed 3");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.trace, b.trace);
}

TEST(HeadlessApp, BadOptionsAndUnknownScenesExitWithStatusTwo) {
    for (const char* args :
         {"--headless --scene Nowhere", "--headless --no-such-option", "--headless --frames x",
          "--headless --pref-int Coins=lots", "--headless --pref-int Coins"}) {
        EXPECT_EQ(RunApp(args).status, 2) << args;
    }
}

TEST(HeadlessApp, AHeadlessRunWithoutALengthPlaysTheMatchAndStopsByItself) {
    AppRun run = RunApp("--headless --scene GamePlay");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    EXPECT_DOUBLE_EQ(run.trace.back()["t"].get<double>(), 300.0);
    bool won = false;
    for (const auto& e : run.trace)
        won |= e["ev"] == "text" && e["text"] == "Hiders Won!";
    EXPECT_TRUE(won);
}
