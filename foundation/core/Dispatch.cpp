/*
 * Checks that a block is present, then moves it to the main run loop, at once or after a delay, or
 * to the shared background pool.
 */
#include "foundation/core/Dispatch.h"

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"

#include <stdexcept>

namespace dispatch {
namespace {

void require(const Block& block, const char* operation) {
    // An empty block throws in the submitting call, not later on the thread that would run it.
    if (!block)
        throw std::invalid_argument(std::string(operation) + " needs a block");
}

} // namespace

void doOnUi(Block block) {
    require(block, "doOnUi");
    core::RunLoop::main().post(std::move(block));
}

void doInBackground(Block block) {
    require(block, "doInBackground");
    core::BackgroundPool::shared().async(std::move(block));
}

void afterDelay(double seconds, Block block) {
    require(block, "afterDelay");
    core::RunLoop::main().postAfter(seconds, std::move(block));
}

} // namespace dispatch
