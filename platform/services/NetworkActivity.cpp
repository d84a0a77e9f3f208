#include "platform/services/NetworkActivity.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"

#include <atomic>

namespace services {

namespace {

std::atomic<int> g_count{0};

// The band follows the count as it is when the main thread gets to it, so late posts agree.
void showCount() {
    core::RunLoop::main().post(
        [] { ui::Application::shared().setNetworkActivityIndicatorVisible(g_count.load() > 0); });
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

} // namespace services
