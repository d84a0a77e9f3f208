#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace services {
class DownloadTask;
}

namespace templates {

// Adds up the bytes received by a set of downloads. Any thread.
class ZTURLSessionTasksProgressTracker final {
public:
    void addTask(std::shared_ptr<services::DownloadTask> task);
    // The sum over every task added, read afresh at each call.
    std::int64_t countOfBytesReceived() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<services::DownloadTask>> m_tasks;
};

} // namespace templates
