/*
 * Gives the trace a stream that runs out of room, then checks that the failed write is logged
 * once, that tracing turns itself off, and that opening another stream clears the failure.
 */
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogCapture;
using engine::Trace;

namespace {

// Lets the first `room` characters through, then fails every write, as a disk that fills does.
class FillingBuffer : public std::stringbuf {
public:
    explicit FillingBuffer(size_t room) : room(room) {}

protected:
    int_type overflow(int_type c) override {
        if (str().size() >= room) return traits_type::eof();
        return std::stringbuf::overflow(c);
    }
    // Returning fewer characters than asked is how a stream buffer reports a failed write, and the
    // ostream then goes into a failed state. With 50 of 60 characters used, a 20-character write
    // stores 10 and returns 10.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto left = static_cast<std::streamsize>(room - std::min(room, str().size()));
        if (n > left) {
            std::stringbuf::xsputn(s, left);
            return left;
        }
        return std::stringbuf::xsputn(s, n);
    }

private:
    size_t room;
};

TEST(Trace, AStreamThatStopsTakingWritesIsOneErrorThenTheTraceIsOff) {
    // Sixty characters must hold one scene line but not two, since the first Emit has to succeed
    // and the second has to fail.
    FillingBuffer buffer(60);
    std::ostream out(&buffer);
    Log::SetOutputEnabled(false);
    LogCapture log;
    Trace::OpenStream(&out);
    Trace::Emit("scene", {{"name", "GamePlay"}});
    EXPECT_FALSE(Trace::Failed());
    Trace::Emit("scene", {{"name", "GamePlay"}});
    EXPECT_TRUE(Trace::Failed());
    EXPECT_FALSE(Trace::On());
    Trace::Emit("scene", {{"name", "Later"}});
    Log::Error("after the trace stopped");
    Trace::Close();
    Log::SetOutputEnabled(true);
    EXPECT_TRUE(Trace::Failed());
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"The trace stream stopped being writable: a write failed.",
                                        "after the trace stopped"}));
    EXPECT_EQ(buffer.str().find("Later"), std::string::npos);

    std::ostringstream fresh;
    Trace::OpenStream(&fresh);
    EXPECT_FALSE(Trace::Failed());
    Trace::Close();
}

}  // namespace
