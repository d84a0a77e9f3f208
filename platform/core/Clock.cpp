/*
 * Reads the steady and the system clock as seconds. The wall clock goes through an atomic function
 * pointer, where null means the system clock.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace core {
namespace {
std::atomic<double (*)()> g_wallSource{nullptr};
std::atomic<double> g_fixedWall{0.0};
double fixedWall() { return g_fixedWall.load(); }
} // namespace

double SteadyClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double WallClock::now() {
    // Loaded once, so a reset on another thread cannot turn the pointer null between the test and
    // the call.
    if (auto source = g_wallSource.load())
        return source();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void WallClock::setSourceForTesting(double (*source)()) { g_wallSource = source; }

void WallClock::setFixedForTesting(double secondsSince1970) {
    // The value goes in before the function that reads it, so now() cannot pick up the new source
    // with the old value.
    g_fixedWall = secondsSince1970;
    g_wallSource = &fixedWall;
}

void WallClock::resetForTesting() { g_wallSource = nullptr; }

} // namespace core
