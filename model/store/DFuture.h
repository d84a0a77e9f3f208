#pragma once

#include "platform/core/Error.h"
#include "platform/core/RunLoop.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace model {

// The handle of a running operation that the caller may cancel. Cancellation is cooperative: the
// work looks at the future between its steps and when it ends, and then answers with the
// user-cancelled error instead of its result. Any thread.
class DFuture final {
public:
    DFuture() = default;
    // A future whose cancellation also runs the block, on the cancelling thread, under the future's
    // lock. The block must not wait for the work: the work may be waiting in isCancelled().
    explicit DFuture(std::function<void()> cancelBlock) : m_cancelBlock(std::move(cancelBlock)) {}
    static std::shared_ptr<DFuture> create() { return std::make_shared<DFuture>(); }
    static std::shared_ptr<DFuture> initWithBock(std::function<void()> cancelBlock) {
        return std::make_shared<DFuture>(std::move(cancelBlock));
    }
    DFuture(const DFuture&) = delete;
    DFuture& operator=(const DFuture&) = delete;

    bool isCancelled() const;
    // Sets the flag for good and runs the cancel block (again on every call).
    void cancel();

private:
    mutable std::recursive_mutex m_mutex;
    bool m_cancelled{false};
    std::function<void()> m_cancelBlock;
};

template <class R> using DCompletion = std::function<void(R result, std::optional<core::Error> error)>;

// With a cancelled future: runs the clean-up here, answers (defaultResult, user-cancelled) on the
// main thread and returns true. Otherwise does nothing and returns false.
template <class R>
bool FinishIfFutureCancelled(const std::shared_ptr<DFuture>& future, const DCompletion<R>& completion,
                             R defaultResult, const std::function<void()>& cleanup) {
    if (!future || !future->isCancelled())
        return false;
    if (cleanup)
        cleanup();
    if (completion)
        core::RunLoop::main().post([completion, result = std::move(defaultResult)]() mutable {
            completion(std::move(result), core::Error::userCancelled());
        });
    return true;
}

// Answers (result, error) on the main thread, whether or not the future was cancelled meanwhile:
// for work past the point where it could be called off, whose answer must say what it did.
template <class R>
void AnswerOnMain(const DCompletion<R>& completion, R result, std::optional<core::Error> error) {
    if (completion)
        core::RunLoop::main().post(
            [completion, result = std::move(result), error = std::move(error)]() mutable {
                completion(std::move(result), std::move(error));
            });
}

// The one way an operation answers: (R{}, user-cancelled) after the cancel clean-up when the future
// was cancelled, else the done clean-up here and (result, error) on the main thread. The completion
// never runs before this returns.
template <class R>
void FinishFutureWithCleanups(const std::shared_ptr<DFuture>& future, const DCompletion<R>& completion,
                              R result, std::optional<core::Error> error,
                              const std::function<void()>& cancelCleanup,
                              const std::function<void()>& doneCleanup) {
    if (FinishIfFutureCancelled<R>(future, completion, R{}, cancelCleanup))
        return;
    if (doneCleanup)
        doneCleanup();
    AnswerOnMain<R>(completion, std::move(result), std::move(error));
}

template <class R>
void FinishFuture(const std::shared_ptr<DFuture>& future, const DCompletion<R>& completion, R result,
                  std::optional<core::Error> error) {
    FinishFutureWithCleanups<R>(future, completion, std::move(result), std::move(error), nullptr, nullptr);
}

// Posts a progress value (0 to 1) to the main thread; nothing for no block.
void CallOnUiWithValue(const std::function<void(float)>& block, float value);

} // namespace model
