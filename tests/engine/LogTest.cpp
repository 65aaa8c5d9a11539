/*
 * Checks that a LogCapture sorts entries by level and records what is logged during its lifetime,
 * even with normal output switched off.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogCapture;

TEST(Log, CaptureRecordsExactLinesByLevel) {
    Log::SetOutputEnabled(false);
    LogCapture capture;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::Exception("four");
    EXPECT_EQ(capture.Infos(), std::vector<std::string>{"one"});
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{"two"});
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"three"});
    EXPECT_EQ(capture.Exceptions(), std::vector<std::string>{"four"});
    // The switch is static, so leaving it off would carry over to the tests that run later in the
    // same process.
    Log::SetOutputEnabled(true);
}

TEST(Log, NestedCapturesEachSeeEveryEntryWhileTheyLive) {
    Log::SetOutputEnabled(false);
    LogCapture outer;
    {
        LogCapture inner;
        Log::Error("inside");
        EXPECT_EQ(inner.Errors().size(), 1u);
    }
    Log::Error("after");
    EXPECT_EQ(outer.Errors(), (std::vector<std::string>{"inside", "after"}));
    Log::SetOutputEnabled(true);
}
