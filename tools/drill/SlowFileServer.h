#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace drill {

// Serves the files of a folder over HTTP on 127.0.0.1, slowly, so that a download is still under
// way when a drill ends the program: bodies go out in small chunks at about the given rate.
class SlowFileServer final {
public:
    SlowFileServer(std::filesystem::path root, std::int64_t bytesPerSecond);
    ~SlowFileServer();
    SlowFileServer(const SlowFileServer&) = delete;
    SlowFileServer& operator=(const SlowFileServer&) = delete;

    // "http://127.0.0.1:<port>"; the port is 0 when no port could be bound.
    std::string baseURL() const;
    int port() const { return m_port; }

private:
    std::filesystem::path m_root;
    std::int64_t m_bytesPerSecond;
    std::unique_ptr<httplib::Server> m_server;
    int m_port{0};
    std::thread m_thread;
};

} // namespace drill
