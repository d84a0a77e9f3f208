/*
 * Sums the received bytes of the registered tasks afresh on each request; one mutex guards the
 * list, so tasks can be added while another thread asks for progress.
 */
#include "templates/packages/ZTURLSessionTasksProgressTracker.h"

#include "platform/services/DownloadTask.h"

namespace templates {

void ZTURLSessionTasksProgressTracker::addTask(std::shared_ptr<services::DownloadTask> task) {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

std::int64_t ZTURLSessionTasksProgressTracker::countOfBytesReceived() const {
    std::lock_guard lock(m_mutex);
    std::int64_t sum = 0;
    for (const auto& task : m_tasks)
        sum += task->countOfBytesReceived();
    return sum;
}

} // namespace templates
