#pragma once

// An HTTP server on 127.0.0.1 and an ephemeral port for download tests: it serves the files of a
// folder and, on request, slows down, holds requests, answers an error, cuts a connection or stalls.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testing_support {

class LoopbackHttpServer final {
public:
    // What the server does for one path.
    struct Behaviour {
        // Answer this status with no body instead of the file (404, 500, ...); 0 serves the file.
        int status{0};
        // Announce the whole length, send this many bytes, then close the connection.
        std::int64_t cutAfterBytes{-1};
        // Send this many bytes, then send nothing more until the server is stopped.
        std::int64_t stallAfterBytes{-1};
        // Answer 302 to this location.
        std::string redirectTo;
    };

    explicit LoopbackHttpServer(std::filesystem::path root);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseURL() const;
    int port() const { return m_port; }

    void setBehaviour(const std::string& path, Behaviour behaviour);
    // Bodies go out in chunks of 16 KiB at about this rate; 0 sends at once.
    void setBytesPerSecond(std::int64_t rate);
    // While held, every new request waits before it is answered.
    void hold();
    void release();
    // Requests that have reached the server for the path, held ones included.
    int requestCount(const std::string& path) const;
    // Waits up to `seconds` until that many requests for the path have arrived.
    bool waitForRequests(const std::string& path, int count, double seconds) const;

private:
    void serve(const std::string& path, void* response);

    std::filesystem::path m_root;
    std::unique_ptr<httplib::Server> m_server;
    int m_port{0};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Behaviour> m_behaviours;
    std::map<std::string, int> m_requests;
    std::int64_t m_bytesPerSecond{0};
    bool m_held{false};
    bool m_stopping{false};
};

} // namespace testing_support
