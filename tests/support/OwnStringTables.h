#pragma once

// String tables a test writes for itself, looked up in place of the program's.

#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/StringTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// While alive, the string tables are looked up in a fresh temporary folder of their own, with
// Russian the preferred language; at the end the lookups, their cache and the languages are the
// program's again and the folder is gone. A fixture asserts made() in its SetUp.
class OwnStringTables final {
public:
    explicit OwnStringTables(const std::string& prefix) {
        auto dir = core::files::makeTemporaryDirectory(prefix);
        if (!dir.ok())
            return;
        m_dir = *dir;
        core::string_tables::setDirectoryForTesting(m_dir);
        core::string_tables::clearCacheForTesting();
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});
    }
    ~OwnStringTables() {
        if (!made())
            return;
        core::string_tables::setDirectoryForTesting(std::nullopt);
        core::string_tables::clearCacheForTesting();
        core::locale::resetForTesting();
        (void)core::files::removeAll(m_dir);
    }
    OwnStringTables(const OwnStringTables&) = delete;
    OwnStringTables& operator=(const OwnStringTables&) = delete;

    bool made() const { return !m_dir.empty(); }

    // The language's table, as its JSON text; what was looked up before is forgotten.
    void write(const std::string& language, std::string_view json) {
        ASSERT_TRUE(made());
        ASSERT_TRUE(core::files::writeFileAtomically(m_dir / (language + ".json"), json).ok());
        core::string_tables::clearCacheForTesting();
    }

private:
    core::files::Path m_dir;
};

} // namespace testing_support
