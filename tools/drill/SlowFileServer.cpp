/*
 * Answers GET requests for files under one folder from a background thread, holding each body back
 * chunk by chunk. The constructor registers the handler, binds a loopback port and only then
 * starts the thread. The destructor stops the server and joins that thread, if a port was bound
 * and the thread started.
 */
#include "SlowFileServer.h"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <iterator>
#include <optional>

namespace drill {

namespace {

constexpr std::size_t kServeChunk = 8 * 1024;

// The file under the root that a request path names; none for a path that leaves the root.
std::optional<std::filesystem::path> servedFile(const std::filesystem::path& root, const std::string& path) {
    // Normalizing folds the inner dots first, so a path that climbs out begins with "..":
    // "/a/../../x" becomes "../x" and yields none. A bare "/" becomes empty and yields none too.
    const auto relative = std::filesystem::path(path).relative_path().lexically_normal();
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    auto file = root / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

} // namespace

SlowFileServer::SlowFileServer(std::filesystem::path root, std::int64_t bytesPerSecond)
    : m_root(std::move(root)), m_bytesPerSecond(std::max<std::int64_t>(1, bytesPerSecond)),
      m_server(std::make_unique<httplib::Server>()) {
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const auto file = servedFile(m_root, request.path);
        std::ifstream in(file.value_or(std::filesystem::path()), std::ios::binary);
        if (!file || !in) {
            response.status = 404;
            return;
        }
        auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
        // The wait before each chunk, in microseconds: at 2,000,000 bytes a second, 8192 *
        // 1,000,000 / 2,000,000 = 4096. Each response waits on its own, so parallel downloads do
        // not share the rate.
        const auto pause =
            std::chrono::microseconds(static_cast<std::int64_t>(kServeChunk) * 1'000'000 / m_bytesPerSecond);
        response.set_content_provider(
            body->size(), "application/zip",
            [body, pause](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::this_thread::sleep_for(pause);
                // Sends one chunk at most; the server calls again with a later offset until the
                // whole size is out.
                return sink.write(body->data() + offset, std::min(length, kServeChunk));
            });
    });
    m_server->set_keep_alive_max_count(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        m_port = 0;
        return;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SlowFileServer::~SlowFileServer() {
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string SlowFileServer::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

} // namespace drill
