/*
 * Checks the desktop services: opening links, starting a program, and the reachability, quality
 * and sleep settings. The link tests swap the launcher for a stub that keeps the argument lists,
 * so they can check both what would start and what lands in the error log. The process test goes
 * the other way and starts a real program against a scratch directory. Tests that touch the static
 * services make a TestWorld first and read messages back through its log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/ApplicationServices.h"
#include "engine/services/ProcessLauncher.h"
#include "tests/support/TestWorld.h"

using engine::ApplicationServices;
using engine::NetworkReachability;

namespace {

// Records what would have been started instead of starting it.
struct StubLauncher {
    // One entry per launch, each the full argument list with the program name first.
    std::vector<std::vector<std::string>> launched;
    // Read at launch time through the captured pointer, so a test can change it before or after
    // Install.
    bool succeed = true;
    void Install() {
        // The lambda keeps a pointer to this stub, so the stub must stay where it is while links
        // can still be opened. The tests declare it before the TestWorld, so the world is
        // destroyed first, with the stub still alive.
        ApplicationServices::SetLauncher([this](const std::vector<std::string>& argv, std::string& error) {
            launched.push_back(argv);
            if (!succeed) error = "xdg-open is not installed";
            return succeed;
        });
    }
};

TEST(OpenURL, WebAndMailLinksGoToXdgOpenAsItsOneArgument) {
    const char* accepted[] = {
        "https://example.com/privacy?lang=en&x=1",          "http://example.com", "HTTPS://EXAMPLE.COM/Terms",
        "mailto:support@example.com?subject=Hello%20there",
        "https://example.com/$(reboot);rm%20-rf",  // nothing in it is ever run: it is one argument
    };
    for (const char* url : accepted) {
        // A fresh stub and world per link keep counts and logs apart, so a size of 1 means this
        // link alone.
        StubLauncher stub;
        TestWorld world;
        stub.Install();
        EXPECT_TRUE(ApplicationServices::OpenURL(url)) << url;
        ASSERT_EQ(stub.launched.size(), 1u) << url;
        // Comparing the whole list shows that the link arrives unsplit and unchanged, with its
        // capitals and its `$(reboot);` part intact.
        EXPECT_EQ(stub.launched[0], (std::vector<std::string>{"xdg-open", url}));
        EXPECT_TRUE(world.Log().Errors().empty()) << url;
    }
}

TEST(OpenURL, OtherSchemesAndMalformedLinksAreRefusedWithAnErrorAndNothingStarts) {
    // The reasons covered are other schemes, text that could pass for an option, no scheme,
    // whitespace inside the link, a missing host or address, and a scheme broken by a space or a
    // leading digit.
    const char* refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com",
        "-h",
        "--help",
        "",
        "example.com",
        "https://exa mple.com",
        "https://example.com/\nrm",
        "http:",
        "http:///nohost",
        "mailto:",
        "ht tp://example.com",
        "1http://example.com",
    };
    for (const char* url : refused) {
        StubLauncher stub;
        TestWorld world;
        stub.Install();
        EXPECT_FALSE(ApplicationServices::OpenURL(url)) << url;
        EXPECT_TRUE(stub.launched.empty()) << url;
        // Exactly one error, quoting the link unescaped: the newline case expects a real line
        // break in the message.
        EXPECT_EQ(world.Log().Errors(),
                  (std::vector<std::string>{std::string("Refused to open the link \"") + url +
                                            "\": only http, https and mailto links open."}));
    }
}

TEST(OpenURL, AHandlerThatDoesNotStartIsReportedOnce) {
    StubLauncher stub;
    TestWorld world;
    stub.succeed = false;
    stub.Install();
    EXPECT_FALSE(ApplicationServices::OpenURL("https://example.com"));
    // The launcher's own error text goes into the parentheses, and a second message would make the
    // lists differ.
    EXPECT_EQ(world.Log().Errors(),
              (std::vector<std::string>{
                  "Could not open the link \"https://example.com\" (xdg-open is not installed)."}));
}

TEST(ProcessLauncher, ArgumentsReachTheProgramExactlyAsGiven) {
    // A file name a shell would split, expand and run parts of.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plexo-launcher-test";
    // Leftovers of a run that stopped midway would show up in the listing below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string odd = (dir / "a b; touch $(echo pwned) `x` *").string();
    std::string error;
    // Waiting matters because the directory is listed right after; without it touch might not have
    // made the file yet.
    ASSERT_TRUE(engine::ProcessLauncher::Spawn({"touch", odd}, error, /*wait*/ true)) << error;
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        made.push_back(entry.path().string());
    EXPECT_EQ(made, std::vector<std::string>{odd});
    std::filesystem::remove_all(dir);

    // With the wait, a program that cannot be found counts as a failed start and is named in the
    // error. An empty list has no program to start and fails too.
    EXPECT_FALSE(engine::ProcessLauncher::Spawn({"plexo-no-such-program"}, error, true));
    EXPECT_NE(error.find("plexo-no-such-program"), std::string::npos);
    EXPECT_FALSE(engine::ProcessLauncher::Spawn({}, error));
}

TEST(ApplicationServices, ReachabilityIsASettingThatTheDesktopKeyToggles) {
    {
        TestWorld world;
        EXPECT_EQ(ApplicationServices::internetReachability(),
                  NetworkReachability::ReachableViaLocalAreaNetwork);
        // The toggle returns the new state: false when it has just gone offline, true when it is
        // back.
        EXPECT_FALSE(ApplicationServices::ToggleInternetReachability());
        EXPECT_EQ(ApplicationServices::internetReachability(), NetworkReachability::NotReachable);
        EXPECT_TRUE(ApplicationServices::ToggleInternetReachability());
        EXPECT_EQ(world.Log().Infos(), (std::vector<std::string>{"The internet is now unreachable.",
                                                                 "The internet is reachable again."}));
        // The scope ends offline, so the check on the next world would fail if the setting carried
        // over.
        ApplicationServices::SetInternetReachable(false);
        EXPECT_EQ(ApplicationServices::internetReachability(), NetworkReachability::NotReachable);
    }
    TestWorld next;
    EXPECT_EQ(ApplicationServices::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork)
        << "a new engine starts online";
}

TEST(ApplicationServices, QualityLevelsClampWithAWarningAndSleepTimeoutsAreKept) {
    TestWorld world;
    EXPECT_EQ(ApplicationServices::qualityLevel(), ApplicationServices::kDefaultQualityLevel);
    EXPECT_EQ(ApplicationServices::qualityNames()[size_t(ApplicationServices::qualityLevel())], "High");
    ApplicationServices::SetQualityLevel(0);
    EXPECT_EQ(ApplicationServices::qualityLevel(), 0);
    // Levels out of range move to the nearest end, 9 to 5 and -1 to 0, with one warning each; the
    // valid 0 set before logs nothing.
    ApplicationServices::SetQualityLevel(9);
    EXPECT_EQ(ApplicationServices::qualityLevel(), 5);
    ApplicationServices::SetQualityLevel(-1);
    EXPECT_EQ(ApplicationServices::qualityLevel(), 0);
    EXPECT_EQ(world.Log().Warnings(),
              (std::vector<std::string>{"There is no quality level 9; using 5 (Ultra).",
                                        "There is no quality level -1; using 0 (Very Low)."}));

    EXPECT_EQ(ApplicationServices::sleepTimeout(), engine::SleepTimeout::SystemSetting);
    ApplicationServices::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(ApplicationServices::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    // Any machine that runs the game has more than 256 MB.
    EXPECT_GT(ApplicationServices::systemMemorySize(), 256);
}

}  // namespace
