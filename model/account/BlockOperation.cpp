#include "model/account/BlockOperation.h"

namespace model {

std::shared_ptr<BlockOperation> BlockOperation::addTo(core::SerialQueue& queue, Work work) {
    auto operation = std::make_shared<BlockOperation>(std::move(work));
    queue.async([operation] { operation->run(); });
    return operation;
}

std::shared_ptr<BlockOperation> BlockOperation::doneAtOnce() {
    auto operation = std::make_shared<BlockOperation>(Work{});
    operation->m_state.store(State::finished);
    return operation;
}

void BlockOperation::run() {
    if (!isCancelled()) {
        m_state.store(State::executing);
        m_work(*this);
    }
    // The work may hold what it captured; let it go on the queue, not on whoever drops the handle.
    m_work = nullptr;
    m_state.store(State::finished);
}

} // namespace model
