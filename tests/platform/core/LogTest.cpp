#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureReceivesWholeLinesInOrder) {
    core::LogCapture capture;
    core::logLine("dealloc AppStartViewController");
    core::logLine("");
    core::logLine("dealloc + Пароль");
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"dealloc AppStartViewController", "", "dealloc + Пароль"}));
}

TEST(Log, InnermostCaptureTakesTheLinesAndEndingItRestoresTheOuter) {
    core::LogCapture outer;
    core::logLine("first");
    {
        core::LogCapture inner;
        core::logLine("second");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"second"}));
    }
    core::logLine("third");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "third"}));
}

TEST(Log, WithoutCaptureALineGoesToStandardError) {
    ::testing::internal::CaptureStderr();
    core::logLine("dealloc FirstRunViewController");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "dealloc FirstRunViewController\n");
}

// A failure nothing can answer stops the program, and the cause reaches standard error even while
// the log is captured (a test's capture would otherwise swallow the only word of it).
TEST(LogDeathTest, StoppingTheProgramSaysWhyPastACapture) {
    EXPECT_DEATH(
        {
            core::LogCapture capture;
            core::stopProgram("the disk caught fire");
        },
        "dorvella stops: the disk caught fire");
}

} // namespace
