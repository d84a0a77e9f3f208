#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <optional>
#include <string>

namespace legacy {

// The mark of a conversion in progress, a small JSON file in the data directory written
// atomically: the account that receives the old documents, how many documents its default folder
// held before, and whether the save of the converted documents went through. It is written when the
// account is made for the conversion, marked saved after the save, and deleted once the old data
// is gone; a stopped program finds it at the next sign-in and finishes the work without
// converting twice.
class ConversionRecord final {
public:
    static constexpr const char* kFileName = "LegacyConversion.json";
    static constexpr std::string_view kErrorDomain{"ConversionRecordErrorDomain"};
    enum ErrorCode : long { malformed = 1 };

    struct State {
        std::string account; // the account directory's name
        std::size_t documentCount{0};
        bool saved{false};
        friend bool operator==(const State&, const State&) = default;
    };

    // The record of the data directory.
    static ConversionRecord inDataDirectory();
    explicit ConversionRecord(core::files::Path file) : m_file(std::move(file)) {}

    const core::files::Path& file() const { return m_file; }

    // nullopt when there is no record; an error when it cannot be read.
    core::Result<std::optional<State>> read() const;
    core::Status write(const State& state) const;
    // The record with `saved` set; an error when there is none.
    core::Status markSaved() const;
    // Deleting a record that is not there succeeds.
    core::Status remove() const;

private:
    core::files::Path m_file;
};

} // namespace legacy
