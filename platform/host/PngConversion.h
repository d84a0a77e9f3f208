#pragma once

#include "platform/core/Bytes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace host {

// The PNG form of a JPEG, made on a thread of its own, so that whoever serves it stays free while
// it is made (a camera photograph takes a good part of a second). The object's end stops the work
// between two rows and waits for the thread.
class PngConversion final {
public:
    using SharedBytes = std::shared_ptr<const core::Bytes>;

    // Starts at once; `finished` is called on the conversion's thread once the PNG is made or
    // could not be, never after the object began to end.
    PngConversion(SharedBytes jpeg, std::function<void()> finished);
    ~PngConversion();
    PngConversion(const PngConversion&) = delete;
    PngConversion& operator=(const PngConversion&) = delete;

    bool isFinished() const;
    // Once finished: the PNG, or null when the picture does not convert.
    SharedBytes png() const;

private:
    void run(const SharedBytes& jpeg);

    std::function<void()> m_finished;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    bool m_done{false};
    SharedBytes m_png;
    // Last: started once everything above is ready.
    std::thread m_thread;
};

} // namespace host
