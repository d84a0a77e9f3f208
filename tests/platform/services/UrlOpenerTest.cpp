/*
 * Checks which links may leave the application and how they are handed to the desktop. One test
 * runs a table of links through the scheme parser and a recording opener. The other starts a real
 * script through DesktopUrlOpener and reads back the argument it received.
 */
#include "platform/services/UrlOpener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// http, https and mailto are accepted. A scheme must start with a letter and be followed by a
// colon, otherwise urlScheme gives an empty string and the link is refused.
TEST(UrlOpener, TakesTheDesktopsSchemesOnly) {
    const struct {
        const char* url;
        const char* scheme;
        bool openable;
    } cases[] = {
        {"https://m.vk.com/dorvella_app", "https", true},
        {"HTTP://example.org", "http", true},
        {"mailto:support@dorvella.app", "mailto", true},
        {"vk://vk.com/dorvella_app", "vk", false},
        {"itms-apps://itunes.apple.com/app/id1", "itms-apps", false},
        {"file:///etc/passwd", "file", false},
        {"javascript:alert(1)", "javascript", false},
        {"no scheme here", "", false},
        {":nothing-before", "", false},
        {"1http://digit-first", "", false},
        {"", "", false},
    };
    // Shared by all rows, because the check after the loop looks at what has piled up.
    services::RecordingUrlOpener opener;
    for (const auto& c : cases) {
        EXPECT_EQ(services::urlScheme(c.url), c.scheme) << c.url;
        EXPECT_EQ(opener.canOpenURL(c.url), c.openable) << c.url;
        EXPECT_EQ(opener.openURL(c.url), c.openable) << c.url;
    }
    // Refused links leave no record, and accepted ones are kept as given: the scheme was lowered
    // for comparison, yet "HTTP" stays in capitals here.
    EXPECT_EQ(opener.openedURLs(),
              (std::vector<std::string>{"https://m.vk.com/dorvella_app", "HTTP://example.org",
                                        "mailto:support@dorvella.app"}));
}

// The desktop opener starts its program with the link as one argument that no shell reads: a
// stand-in program writes back exactly what it was given.
TEST(UrlOpener, HandsTheLinkOverAsOneArgumentWithoutAShell) {
    // The process id keeps parallel runs apart; the directory is cleared first in case an earlier
    // run left one of the same name.
    const fs::path dir = fs::temp_directory_path() / ("dv-url-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "argument";
    const fs::path marker = dir / "injected";
    const fs::path program = dir / "opener";
    {
        // The inner scope closes the script before it is started, as Linux refuses to execute a
        // file still open for writing.
        std::ofstream script(program);
        // Writes to a .tmp name and then renames it, so the wait below cannot find a half-written
        // file. Streaming a path adds the quotes the shell needs.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << out << ".tmp && mv " << out << ".tmp "
               << out << "\n";
    }
    fs::permissions(program, fs::perms::owner_all);

    // If a shell parsed this link, the substitution or the command after the semicolon would
    // create the marker file.
    const std::string url = "https://example.org/a?b=1&c=$(touch " + marker.string() + ");touch " +
                            marker.string() + " 'quoted' \"x\"";
    services::DesktopUrlOpener opener(program.string());
    ASSERT_TRUE(opener.openURL(url));
    // The script runs in its own process, so its output is polled for, with ten seconds as the
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
    std::stringstream written;
    written << std::ifstream(out).rdbuf();
    // The 1 is the script's argument count; a link split at its spaces would give a larger number.
    EXPECT_EQ(written.str(), "1|" + url);
    EXPECT_FALSE(fs::exists(marker)) << "nothing of the link ran as a command";

    EXPECT_FALSE(opener.openURL("vk://vk.com/x")) << "an application scheme is not handed on";
    EXPECT_FALSE(services::DesktopUrlOpener((dir / "missing").string()).openURL("https://example.org"))
        << "an opener that cannot start answers no";
    fs::remove_all(dir);
}

} // namespace
