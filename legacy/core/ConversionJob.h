#pragma once

#include "legacy/core/AppDocumentList.h"
#include "legacy/core/ConversionRecord.h"
#include "legacy/core/ConversionReport.h"
#include "legacy/core/Settings.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace model {
class DAccount;
class DDocument;
class DFolder;
} // namespace model

namespace legacy {

// One run of the conversion into the signed-in account, once the old data is fully loaded:
//   1. the record is read (written when missing); when it says the save went through, or the
//      default folder holds more documents than it recorded, only the removal runs;
//   2. the old documents are read and converted on a background thread;
//   3. on the main thread they are added to the default folder, which is saved once on the
//      account queue: the account holds all of them or none;
//   4. after a good save the record is marked saved; then the old store, the old scans and the
//      old keychain item are removed and the record deleted.
// A failing read or save stops with its error and keeps every old file and the record, so the
// next sign-in tries again; a failed save also takes the new documents out of the folder. When
// old scans or values could not be read, the old data is kept and the record closed: the user is
// told how many things did not come over.
class ConversionJob final : public std::enable_shared_from_this<ConversionJob> {
public:
    enum class Step { built, saved, storeRemoved };

    struct Outcome {
        enum class Kind {
            converted,   // everything came over and the old data is gone
            incomplete,  // saved, but some old scans or values did not come over; the old data kept
            removedOnly, // an earlier run had saved; this one removed the old data
            failed,      // nothing changed for the old data; `error` says why
        };
        Kind kind{Kind::failed};
        std::size_t convertedDocuments{0};
        ConversionReport report;
        std::optional<core::Error> error;
    };

    struct Parts {
        std::shared_ptr<AppDocumentList> legacyData;
        std::shared_ptr<model::DAccount> account;
        std::shared_ptr<model::DFolder> folder;
        ConversionRecord record{ConversionRecord::inDataDirectory()};
        // Its keychain item is deleted after a complete conversion; may be null.
        std::shared_ptr<Settings> settings;
    };

    static std::shared_ptr<ConversionJob> create(Parts parts);

    // The account's name in the record, and its default folder (null when it has none).
    static std::string accountName(const model::DAccount& account);
    static std::shared_ptr<model::DFolder> defaultFolder(const model::DAccount& account);
    // The record a new account of a conversion starts with (the start sequence, after its sign-up).
    static core::Status recordSignUp(const ConversionRecord& record, const model::DAccount& account);
    // Whether a conversion into this account is unfinished.
    static bool isPending(const ConversionRecord& record, const model::DAccount& account);

    // Main thread. The completion runs on the main thread, once.
    void run(std::function<void(Outcome)> completion);

    // Tests: ends the run after the step as if the program stopped there (no completion).
    void stopAfterForTesting(Step step) { m_stopAfter = step; }

private:
    explicit ConversionJob(Parts parts);

    void convert();
    void commit(std::vector<std::shared_ptr<model::DDocument>> documents, ConversionReport report);
    void removeOldData(Outcome outcome);
    void finish(Outcome outcome);
    void fail(core::Error error);
    bool stopsAfter(Step step) const { return m_stopAfter == step; }

    Parts m_parts;
    std::function<void(Outcome)> m_completion;
    std::optional<Step> m_stopAfter;
};

} // namespace legacy
