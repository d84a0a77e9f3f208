#include "foundation/core/ErrorExtensions.h"

#include "platform/core/Paths.h"
#include "support/OwnStringTables.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// A string table of its own: one failure text written without a full stop, one with.
class ErrorExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tables.made());
        m_tables.write("ru", R"({
            "bare": "Не удалось сохранить в фотоальбом",
            "stopped": "Не удалось сохранить сканы. Изменения отменены.",
            "errors.disk.full": "На диске не осталось места."})");
    }

    core::paths::ScopedDataDirectoryForTesting m_data;
    testing_support::OwnStringTables m_tables{"error-strings"};
};

// The full disk is said after the failure as a sentence of its own, whichever way the failure's
// text ends; any other cause adds nothing.
TEST_F(ErrorExtensionsTest, AFullDiskIsSaidAsASentenceOfItsOwn) {
    core::Error wrapped{"album", 1, "cannot write"};
    wrapped.underlying = std::make_shared<const core::Error>(core::Error::posix(ENOSPC, "write x"));
    const struct {
        const char* key;
        std::optional<core::Error> error;
        std::string expected;
    } cases[] = {
        {"bare", wrapped, "Не удалось сохранить в фотоальбом. На диске не осталось места."},
        {"stopped", core::Error::posix(EDQUOT, "write x"),
         "Не удалось сохранить сканы. Изменения отменены. На диске не осталось места."},
        {"bare", core::Error::posix(EACCES, "write x"), "Не удалось сохранить в фотоальбом"},
        {"stopped", std::nullopt, "Не удалось сохранить сканы. Изменения отменены."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errors::failureMessage(c.key, c.error), c.expected) << c.key;
}

} // namespace
