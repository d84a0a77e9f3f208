/*
 * Hands a task's resume and cancel to its session's engine as commands; the engine is held weakly,
 * so once it is gone both calls do nothing.
 */
#include "platform/services/DownloadTask.h"

#include "platform/services/DownloadSessionEngine.h"

namespace services {

DownloadTask::DownloadTask(long identifier, std::string url, std::weak_ptr<DownloadSessionEngine> engine)
    : m_identifier(identifier), m_url(std::move(url)), m_engine(std::move(engine)) {}

void DownloadTask::resume() {
    if (auto engine = m_engine.lock())
        engine->resume(shared_from_this());
}

void DownloadTask::cancel() {
    if (auto engine = m_engine.lock())
        engine->cancel(shared_from_this());
}

} // namespace services
