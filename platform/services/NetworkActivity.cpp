#include "platform/services/NetworkActivity.h"

#include "platform/core/RunLoop.h"

#include <atomic>
#include <mutex>

namespace services {

namespace {

std::atomic<int> g_count{0};
std::mutex g_indicatorMutex;
std::function<void(bool)> g_indicator;

std::function<void(bool)> indicator() {
    const std::lock_guard lock(g_indicatorMutex);
    return g_indicator;
}

// The band follows the count as it is when the main thread gets to it, so late posts agree.
void showCount() {
    core::RunLoop::main().post([] {
        if (const auto show = indicator())
            show(g_count.load() > 0);
    });
}

} // namespace

NetworkActivity::Token::Token() {
    ++g_count;
    showCount();
}

NetworkActivity::Token::~Token() {
    --g_count;
    showCount();
}

int NetworkActivity::count() {
    return g_count.load();
}

void NetworkActivity::setIndicator(std::function<void(bool visible)> indicator) {
    const std::lock_guard lock(g_indicatorMutex);
    g_indicator = std::move(indicator);
}

} // namespace services
