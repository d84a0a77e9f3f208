/*
 * Guards a one-way cancel flag with a recursive mutex, so a cancel block can still query its own
 * future, and posts progress values.
 */
#include "model/store/DFuture.h"

namespace model {

bool DFuture::isCancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void DFuture::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_cancelBlock)
        m_cancelBlock();
}

void CallOnUiWithValue(const std::function<void(float)>& block, float value) {
    if (!block)
        return;
    core::RunLoop::main().post([block, value] { block(value); });
}

} // namespace model
