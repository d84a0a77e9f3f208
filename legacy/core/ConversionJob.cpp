/*
 * Moves the old documents into a folder of an account and then deletes the old data, with the
 * conversion record deciding what a repeated run still has to do. run() reads the record and goes
 * either to convert() or straight to removeOldData(). convert() works in the background and hands
 * its documents to commit() on the main thread, which saves them before anything old is deleted.
 * The queued steps hold a shared pointer to the job, so it outlives its caller's pointer. Runs end
 * in finish(), unless a test step stops them.
 */
#include "legacy/core/ConversionJob.h"

#include "foundation/core/Dispatch.h"
#include "legacy/core/GrandConverter.h"
#include "model/account/DAccount.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"

namespace legacy {

std::shared_ptr<ConversionJob> ConversionJob::create(Parts parts) {
    return std::shared_ptr<ConversionJob>(new ConversionJob(std::move(parts)));
}

ConversionJob::ConversionJob(Parts parts) : m_parts(std::move(parts)) {}

// Only the last path component is used, so the record still matches when the directories above the
// account move.
std::string ConversionJob::accountName(const model::DAccount& account) {
    return account.accountURL().filename().string();
}

std::shared_ptr<model::DFolder> ConversionJob::defaultFolder(const model::DAccount& account) {
    const auto user = account.user();
    if (!user || user->folders().empty())
        return nullptr;
    return user->folders().front();
}

// Must run before converted documents are added, because run() takes a larger count as proof of an
// earlier save. An account without a folder is recorded with 0.
core::Status ConversionJob::recordSignUp(const ConversionRecord& record, const model::DAccount& account) {
    const auto folder = defaultFolder(account);
    return record.write({accountName(account), folder ? folder->documents().size() : 0, false});
}

// The saved mark is not looked at: a run that saved but did not finish the removal is still
// pending. A record that cannot be read counts as not pending.
bool ConversionJob::isPending(const ConversionRecord& record, const model::DAccount& account) {
    const auto state = record.read();
    return state && *state && (*state)->account == accountName(account);
}

void ConversionJob::run(std::function<void(Outcome)> completion) {
    m_completion = std::move(completion);
    if (!m_parts.account || !m_parts.folder || !m_parts.legacyData) {
        fail(core::Error("ConversionErrorDomain", 1, "No signed-in account to convert into"));
        return;
    }
    auto state = m_parts.record.read();
    if (!state) {
        fail(state.error());
        return;
    }
    const auto name = accountName(*m_parts.account);
    if (!*state || (*state)->account != name) {
        // A screen reached without the start sequence's record: this account starts one now.
        if (auto written = recordSignUp(m_parts.record, *m_parts.account); !written) {
            fail(written.error());
            return;
        }
        // Read back from disk, so the conversion starts only when a later run will find the record
        // too.
        state = m_parts.record.read();
        if (!state || !*state) {
            fail(state ? core::Error("ConversionErrorDomain", 2, "The conversion record was not kept")
                       : state.error());
            return;
        }
    }
    // Saved before (the mark, or more documents than before the conversion): never convert twice.
    if ((*state)->saved || m_parts.folder->documents().size() > (*state)->documentCount) {
        // With 3 documents recorded and 5 in the folder, the save went through even if the mark
        // was lost. With 3 in both, only the mark can tell, as after a conversion that yielded no
        // documents.
        Outcome outcome;
        outcome.kind = Outcome::Kind::removedOnly;
        removeOldData(std::move(outcome));
        return;
    }
    convert();
}

void ConversionJob::convert() {
    dispatch::doInBackground([self = shared_from_this()] {
        auto wrappers = self->m_parts.legacyData->allDocuments();
        if (!wrappers) {
            dispatch::doOnUi([self, error = wrappers.error()] { self->fail(error); });
            return;
        }
        ConversionReport report;
        // Asked after allDocuments(), so that problems met during that read are included. A single
        // one makes the report incomplete, and commit() then keeps the old data.
        for (auto& problem : self->m_parts.legacyData->problems()) {
            ++report.unreadableValues;
            report.problems.push_back(std::move(problem));
        }
        auto documents = GrandConverter::convertDocuments(*wrappers, report);
        dispatch::doOnUi([self, documents = std::move(documents), report = std::move(report)]() mutable {
            if (self->stopsAfter(Step::built))
                return;
            self->commit(std::move(documents), std::move(report));
        });
    });
}

void ConversionJob::commit(std::vector<std::shared_ptr<model::DDocument>> documents,
                           ConversionReport report) {
    const auto folder = m_parts.folder;
    folder->addDocuments(documents);
    // The callback keeps its own copy of the documents, needed to take them out again after a
    // failed save and to count them after a good one.
    folder->saveWithCompletion([self = shared_from_this(), documents, report = std::move(report)](
                                   bool saved, std::optional<core::Error> error) mutable {
        if (!saved) {
            // The account still holds none of them; the folder in memory shows what is stored.
            self->m_parts.folder->deleteDocuments(documents);
            self->fail(
                error.value_or(core::Error("ConversionErrorDomain", 3, "The documents were not saved")));
            return;
        }
        // The documents are stored; a record that cannot be marked still counts more documents.
        (void)self->m_parts.record.markSaved();
        if (self->stopsAfter(Step::saved))
            return;
        Outcome outcome;
        outcome.convertedDocuments = documents.size();
        outcome.report = std::move(report);
        if (!outcome.report.complete()) {
            // Keep the old data for what did not come over; this account's conversion is closed.
            (void)self->m_parts.record.remove();
            outcome.kind = Outcome::Kind::incomplete;
            self->finish(std::move(outcome));
            return;
        }
        outcome.kind = Outcome::Kind::converted;
        self->removeOldData(std::move(outcome));
    });
}

// Reached after a save in this run or an earlier one; the outcome's kind is kept unless a step
// fails. A failed outcome can therefore still carry a count of converted documents.
void ConversionJob::removeOldData(Outcome outcome) {
    const auto legacyData = m_parts.legacyData;
    const auto afterRemoval = [self = shared_from_this(),
                               outcome = std::move(outcome)](core::Status status) mutable {
        if (!status) {
            // The documents are saved; the record stays, so the next sign-in removes the rest.
            outcome.kind = Outcome::Kind::failed;
            outcome.error = status.error();
            self->finish(std::move(outcome));
            return;
        }
        if (self->m_parts.settings)
            if (auto removed = self->m_parts.settings->removePassword(); !removed) {
                outcome.kind = Outcome::Kind::failed;
                outcome.error = removed.error();
                self->finish(std::move(outcome));
                return;
            }
        // Deleted last: while the record exists, isPending() stays true, so a removal that stopped
        // or failed earlier is taken up again.
        if (auto removed = self->m_parts.record.remove(); !removed) {
            outcome.kind = Outcome::Kind::failed;
            outcome.error = removed.error();
        }
        self->finish(std::move(outcome));
    };
    if (m_stopAfter == Step::storeRemoved) {
        // As if the program stopped between the store and the scans.
        legacyData->documentList()->removeFromDisk([](core::Status) {});
        return;
    }
    legacyData->removeFromDisk(afterRemoval);
}

void ConversionJob::finish(Outcome outcome) {
    // The member is emptied before the call, so a second finish() does nothing.
    if (auto completion = std::exchange(m_completion, nullptr))
        completion(std::move(outcome));
}

void ConversionJob::fail(core::Error error) {
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    outcome.error = std::move(error);
    finish(std::move(outcome));
}

} // namespace legacy
