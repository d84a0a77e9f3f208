#include "foundation/core/ErrorExtensions.h"

#include "foundation/core/LocalizedStrings.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The full disk is said after the failure as a sentence of its own, whichever way the failure's
// text ends; any other cause adds nothing.
TEST(ErrorExtensions, AFullDiskIsSaidAsASentenceOfItsOwn) {
    const std::string full = LocalizedStringForKey("errors.disk.full");
    // One written without a full stop, one with.
    const std::string album = LocalizedStringForKey("screens.scan.gallery.save.to.gallery.error.message");
    const std::string scans = LocalizedStringForKey("screens.scans.save.error.message");
    ASSERT_FALSE(album.ends_with('.'));
    ASSERT_TRUE(scans.ends_with('.'));
    core::Error wrapped{"album", 1, "cannot write"};
    wrapped.underlying = std::make_shared<const core::Error>(core::Error::posix(ENOSPC, "write x"));
    const struct {
        const char* key;
        std::optional<core::Error> error;
        std::string expected;
    } cases[] = {
        {"screens.scan.gallery.save.to.gallery.error.message", wrapped,
         album + ". " + full},
        {"screens.scans.save.error.message", core::Error::posix(EDQUOT, "write x"),
         scans + " " + full},
        {"screens.scan.gallery.save.to.gallery.error.message", core::Error::posix(EACCES, "write x"),
         album},
        {"screens.scans.save.error.message", std::nullopt, scans},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errors::failureMessage(c.key, c.error), c.expected) << c.key;
}

} // namespace
