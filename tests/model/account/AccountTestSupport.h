#pragma once

#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace accounttest {

// A fresh directory for one test, removed with everything in it afterwards.
class TemporaryDirectory final {
public:
    TemporaryDirectory() {
        auto made = core::files::makeTemporaryDirectory("dv-account-test");
        EXPECT_TRUE(made.ok());
        m_path = made.ok() ? *made : core::files::Path("/nonexistent");
    }
    ~TemporaryDirectory() {
        if (core::files::exists(m_path))
            (void)core::files::removeAll(m_path);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const core::files::Path& path() const { return m_path; }

private:
    core::files::Path m_path;
};

// The main loop bound to the test's thread, empty before and after each test.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Lets the queue finish what it was given, then runs the answers it posted.
    static void settle(core::SerialQueue& queue) {
        queue.drain();
        core::RunLoop::main().runUntilIdle();
    }
};

// What one completion received, and how often it was called.
template <class R> struct Answer {
    int calls{0};
    R result{};
    std::optional<core::Error> error;

    auto recorder() {
        return [this](R value, std::optional<core::Error> e) {
            ++calls;
            result = std::move(value);
            error = std::move(e);
        };
    }
};

} // namespace accounttest
