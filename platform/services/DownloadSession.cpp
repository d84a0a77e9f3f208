#include "platform/services/DownloadSession.h"

#include "platform/core/Queues.h"
#include "platform/services/DownloadSessionEngine.h"

namespace services {

std::shared_ptr<DownloadSession> DownloadSession::create(DownloadSessionConfiguration configuration,
                                                         std::weak_ptr<DownloadSessionDelegate> delegate) {
    auto engine = std::make_shared<DownloadSessionEngine>(std::move(configuration), std::move(delegate));
    engine->start();
    return std::shared_ptr<DownloadSession>(new DownloadSession(std::move(engine)));
}

DownloadSession::DownloadSession(std::shared_ptr<DownloadSessionEngine> engine)
    : m_engine(std::move(engine)) {}

DownloadSession::~DownloadSession() {
    // The engine joins its worker and its queue; a delegate that drops the session from one of them
    // must not wait for itself, so the engine then ends on the shared pool.
    if (m_engine->isOnDelegateQueue() || m_engine->isOnWorker()) {
        m_engine->shutDown();
        core::BackgroundPool::shared().async([engine = std::move(m_engine)]() mutable { engine.reset(); });
    }
}

std::shared_ptr<DownloadTask> DownloadSession::downloadTaskWithURL(const std::string& url) {
    return m_engine->makeTask(url);
}

void DownloadSession::invalidateAndCancel() {
    m_engine->invalidateAndCancel();
}

bool DownloadSession::isOnDelegateQueue() const {
    return m_engine->isOnDelegateQueue();
}

} // namespace services
