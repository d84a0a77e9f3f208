#include "foundation/core/ErrorExtensions.h"

#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Paths.h"
#include "support/OwnStringTables.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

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

// The program's own failure texts, joined with its full-disk sentence, never say one clause twice
// ("try again" in both halves read as a stutter), in either language.
TEST(ErrorExtensions, TheProgramsFailureTextsWithAFullDiskRepeatNoClause) {
    const char* const keys[] = {
        "screens.documenteditor.save.failed.message",      "screens.signup.error.message",
        "screens.settings.security.password.change.error", "screens.update.error.install.message",
        "screens.scans.save.error.message",                "screens.documentlist.reorder.error.message",
    };
    const auto clauses = [](const std::string& text) {
        std::vector<std::string> out;
        std::string clause;
        for (const char c : text) {
            if (c == '.' || c == ',' || c == ':' || c == ';') {
                out.push_back(clause);
                clause.clear();
            } else if (c != ' ' || !clause.empty()) {
                clause.push_back(c);
            }
        }
        if (!clause.empty())
            out.push_back(clause);
        return out;
    };
    for (const char* language : {"ru", "uk"}) {
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{language});
        core::string_tables::clearCacheForTesting();
        for (const char* key : keys) {
            const auto message = errors::failureMessage(key, core::Error::posix(ENOSPC, "write x"));
            ASSERT_NE(message.find(LocalizedStringForKey("errors.disk.full")), std::string::npos) << message;
            std::set<std::string> seen;
            for (const auto& clause : clauses(message)) {
                if (!clause.empty()) {
                    EXPECT_TRUE(seen.insert(clause).second) << language << ": " << message;
                }
            }
        }
    }
    core::locale::resetForTesting();
    core::string_tables::clearCacheForTesting();
}

} // namespace
