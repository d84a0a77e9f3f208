/*
 * Serves the files below a root folder over HTTP on the loopback address, with redirects, error
 * statuses, cut or stalled bodies and a limited rate on request. Requests run on httplib's threads
 * while the test changes the settings from its own, so m_mutex guards the shared state and
 * m_changed wakes whoever waits on it. Each request is counted, waits while the server is held,
 * and then takes its own copy of the settings to answer by.
 */
#include "LoopbackHttpServer.h"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <iterator>

namespace testing_support {

namespace {

constexpr std::size_t kChunk = 16 * 1024;

// Null when the file cannot be opened, which serve answers with 404.
std::shared_ptr<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    return std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::filesystem::path root)
    : m_root(std::move(root)), m_server(std::make_unique<httplib::Server>()) {
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request.path, &response);
    });
    // One request per connection: a held keep-alive connection would tie up a worker thread.
    m_server->set_keep_alive_max_count(1);
    // Binding before the thread starts makes the port known to baseURL as soon as the constructor
    // returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // The flag is set and announced before the join: a request waiting in a hold or a stall
        // ends only by it, and the listening thread waits for its workers.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string LoopbackHttpServer::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackHttpServer::setBehaviour(const std::string& path, Behaviour behaviour) {
    std::lock_guard lock(m_mutex);
    m_behaviours[path] = std::move(behaviour);
}

// Zero or less means no limit. A response already under way keeps the rate it started with.
void LoopbackHttpServer::setBytesPerSecond(std::int64_t rate) {
    std::lock_guard lock(m_mutex);
    m_bytesPerSecond = rate;
}

void LoopbackHttpServer::hold() {
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

int LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_requests.find(path);
    return found == m_requests.end() ? 0 : found->second;
}

// A held request counts too, so a test can hold, wait for the request here, change its behaviour
// and then release it. False when the time runs out first.
bool LoopbackHttpServer::waitForRequests(const std::string& path, int count, double seconds) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        const auto found = m_requests.find(path);
        return found != m_requests.end() && found->second >= count;
    });
}

void LoopbackHttpServer::serve(const std::string& path, void* opaque) {
    auto& response = *static_cast<httplib::Response*>(opaque);
    Behaviour behaviour;
    std::int64_t rate = 0;
    {
        std::unique_lock lock(m_mutex);
        ++m_requests[path];
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held || m_stopping; });
        if (const auto found = m_behaviours.find(path); found != m_behaviours.end())
            behaviour = found->second;
        rate = m_bytesPerSecond;
    }
    if (!behaviour.redirectTo.empty()) {
        response.set_redirect(behaviour.redirectTo);
        return;
    }
    if (behaviour.status != 0) {
        response.status = behaviour.status;
        return;
    }
    // relative_path drops the leading slash; joined with an absolute path, the root would be
    // replaced.
    const auto body = readWhole(m_root / std::filesystem::path(path).relative_path());
    if (!body) {
        response.status = 404;
        return;
    }
    // Called after serve has returned, once for each chunk, so it shares ownership of the body and
    // copies the settings.
    response.set_content_provider(
        body->size(), "application/zip",
        [this, body, behaviour, rate](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            const auto at = static_cast<std::int64_t>(offset);
            // Ends the body short of the announced length. With a cut at 20000, chunks of 16384
            // and 3616 bytes go out, then this fails the next call.
            if (behaviour.cutAfterBytes >= 0 && at >= behaviour.cutAfterBytes)
                return false;
            if (behaviour.stallAfterBytes >= 0 && at >= behaviour.stallAfterBytes) {
                // The connection stays open and silent until the server is destroyed.
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stopping; });
                return false;
            }
            std::size_t length = std::min(kChunk, body->size() - offset);
            // Shortens the chunk to end exactly on a limit; the checks above leave limit - at
            // positive.
            for (const auto limit : {behaviour.cutAfterBytes, behaviour.stallAfterBytes}) {
                if (limit >= 0)
                    length = std::min<std::size_t>(length, static_cast<std::size_t>(limit - at));
            }
            // 16384 bytes at 65536 a second wait a quarter of a second.
            if (rate > 0)
                std::this_thread::sleep_for(
                    std::chrono::duration<double>(static_cast<double>(length) / rate));
            return sink.write(body->data() + offset, length);
        });
}

} // namespace testing_support
