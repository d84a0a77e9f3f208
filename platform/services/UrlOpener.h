#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Opens links outside the program (the store page, the social-network page, support links). Which
// links it takes is decided by their scheme alone: http, https and mailto open in the desktop's
// handler; application schemes (a phone's store or social-network application) cannot be opened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Whether the URL's scheme is one this opener hands on.
    virtual bool canOpenURL(std::string_view url) const;
    // Hands the URL on; false when it cannot be opened (its scheme, or no handler could start).
    virtual bool openURL(const std::string& url) = 0;

    // The process-wide opener: the desktop's until another is installed; installing null restores it.
    static std::shared_ptr<UrlOpener> shared();
    static void setShared(std::shared_ptr<UrlOpener> opener);
};

// Starts `program argument` detached from this process (nothing waits for it, no zombie stays),
// the argument one word of the program's (no shell reads it); false when it could not start.
bool startDetached(const std::string& program, const std::string& argument);
// The same, watching the program for at most `grace`: true when it started and then ended well
// within it or still runs after it; false when it could not start or ended with a failure.
bool startWatched(const std::string& program, const std::string& argument, std::chrono::milliseconds grace);

// The scheme of a URL in lower case ("https"), empty when it has none.
std::string urlScheme(std::string_view url);

// Starts `xdg-open URL` detached, with the URL as one argument of the program (no shell reads it).
class DesktopUrlOpener final : public UrlOpener {
public:
    // `program` is the opener started; a test may name another.
    explicit DesktopUrlOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}
    bool openURL(const std::string& url) override;

private:
    std::string m_program;
};

// Keeps the links it is asked to open, in order, and opens nothing (tests).
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openURL(const std::string& url) override;
    std::vector<std::string> openedURLs() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_opened;
};

} // namespace services
