/*
 * Downloads and installs the templates that are not on disk yet and reports progress and outcome
 * to a delegate or a completion. A start groups the templates by directory, makes one download
 * task per group and registers them all before the first one runs. The session's callbacks unpack
 * the archive and record its error, then hand over to the UI through dispatch::doOnUi, where
 * downloadEnded counts the downloads off until the last one finishes the run. A cancelled run
 * finishes when the session reports its end instead. The mutex guards the download map, the
 * tracker and the list of installed templates, which the callbacks share with the UI side.
 */
#include "templates/core/DocumentTemplateInstaller.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "platform/services/DownloadSession.h"
#include "platform/services/DownloadTask.h"
#include "templates/packages/TemplateArchive.h"
#include "templates/packages/TemplateHost.h"

#include <algorithm>
#include <cerrno>

namespace templates {

namespace {

// One step of 1024; megabytes() applies it twice, so 3145728 bytes come out as 3.
constexpr float kMegabyte = 1.0f / 1024.0f;
// The archive format the host serves.
constexpr int kArchiveFormat = 2;

float megabytes(float bytes) {
    return bytes * kMegabyte * kMegabyte;
}

} // namespace

std::shared_ptr<DocumentTemplateInstaller>
DocumentTemplateInstaller::create(std::vector<DocumentTemplate::Pointer> templates, Options options) {
    // The installer has to be owned by a shared_ptr: its callbacks reach the UI through
    // weak_from_this(), which is empty on an object without such an owner, and their work would be
    // dropped.
    return std::shared_ptr<DocumentTemplateInstaller>(
        new DocumentTemplateInstaller(std::move(templates), std::move(options)));
}

DocumentTemplateInstaller::DocumentTemplateInstaller(std::vector<DocumentTemplate::Pointer> templates,
                                                     Options options)
    : m_templates(std::move(templates)), m_options(std::move(options)) {}

std::string DocumentTemplateInstaller::downloadURL(const std::string& hostBaseURL,
                                                   const DocumentTemplate& documentTemplate) {
    std::string base = hostBaseURL;
    // Trailing slashes go first, so a base given with or without them yields the same address.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string root = base + "/dorvella/ios/" + (IsIpad() ? "ipad" : "iphone") + "/" +
                             std::to_string(kArchiveFormat) + "/template";
    // On a phone, identifier 7 in version 3 ends in iphone/2/template/7/3.zip. Joining
    // std::filesystem paths does not normalise them, so the double slash after the scheme
    // survives.
    return documentTemplate.contentURLWithRootURL(root, documentTemplate.newestVersion(), true).string();
}

namespace {

// Why an archive was refused, as the sentence that follows the refusal; none for a cause no person
// could act on.
std::optional<std::string_view> refusalCauseKey(const core::Error& error) {
    namespace archive = archive_error;
    // Every code of the archive domain is answered inside the switch; codes without a sentence of
    // their own fall to the general one about the contents.
    if (error.domain == kTemplateArchiveErrorDomain) {
        switch (error.code) {
        case archive::kNotAnArchive:
        case archive::kDamaged:
            return "screens.update.error.cause.damaged";
        case archive::kTooManyEntries:
        case archive::kEntryTooLarge:
        case archive::kArchiveTooLarge:
            return "screens.update.error.cause.too.large";
        case archive::kMissingPicture:
        case archive::kBadPicture:
            return "screens.update.error.cause.picture";
        default:
            return "screens.update.error.cause.contents";
        }
    }
    if (error.is(services::kURLErrorDomain, services::url_error::kFileDoesNotExist) ||
        error.is(core::kPosixErrorDomain, ENOENT))
        return "screens.update.error.cause.missing";
    if (error.is(core::kPosixErrorDomain, EINVAL) || error.is(core::kPosixErrorDomain, EISDIR))
        return "screens.update.error.cause.not.file";
    if (error.is(core::kPosixErrorDomain, EFBIG))
        return "screens.update.error.cause.too.large";
    // Lets failureMessage go on to the underlying error, or leave the cause out altogether.
    return std::nullopt;
}

} // namespace

std::string DocumentTemplateInstaller::failureMessage(const core::Error& error) {
    // The archive may be whole: only the room to unpack it was missing.
    if (errors::isDiskFull(error))
        return errors::failureMessage("screens.update.error.install.message", error);
    // Has to come before the general test below, which would otherwise take this code of the same
    // domain for a connection failure.
    if (error.is(services::kURLErrorDomain, services::url_error::kDataLengthExceedsMaximum))
        return LocalizedStringForKey("screens.update.error.too.large.message");
    // A file that does not exist shares the URL domain but is left out here, because
    // refusalCauseKey has a sentence for it.
    const bool onTheWay =
        error.domain == services::kURLErrorDomain && error.code != services::url_error::kFileDoesNotExist;
    if (onTheWay)
        return LocalizedStringForKey("screens.update.error.message");
    std::string message = LocalizedStringForKey("screens.update.error.refused.message");
    // Walks from the outer error inwards and stops at the first known cause, so an outer error
    // with a sentence wins over what it wraps.
    for (const core::Error* at = &error; at != nullptr; at = at->underlying.get())
        if (const auto cause = refusalCauseKey(*at))
            return message.append(" ").append(LocalizedStringForKey(*cause));
    return message;
}

void DocumentTemplateInstaller::startWithCompletion(Completion completion) {
    // A run holds the session until finish() lets go of it. A second start in the meantime does
    // nothing, and its completion is not kept.
    if (m_session)
        return;
    m_completion = std::move(completion);
    m_complete = false;
    m_error.reset();
    m_firstError.reset();
    m_cancelled = false;
    m_uninstall = false;
    m_stopUnpacking = false;
    {
        std::lock_guard lock(m_mutex);
        m_tracker = std::make_shared<ZTURLSessionTasksProgressTracker>();
        m_installed.clear();
    }

    // One download per template directory, in list order.
    std::vector<Group> groups;
    for (const auto& documentTemplate : m_templates) {
        // Any version on disk is enough to be left out, an older one too, since the question is
        // isInstalled() and not isUpToDate().
        if (!documentTemplate || documentTemplate->isInstalled())
            continue;
        // Templates with the same root and identifier share a directory, and separate installs
        // would clear each other's staging. Identifiers 4, 4 and 9 under one root make two groups
        // and so two downloads.
        const auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.front()->templateDirectory() == documentTemplate->templateDirectory();
        });
        if (same != groups.end())
            same->push_back(documentTemplate);
        else
            groups.push_back({documentTemplate});
    }
    float bytes = 0;
    // A group is downloaded once, so only its first template adds to the size.
    for (const auto& group : groups)
        bytes += group.front()->sizeInBytes();
    m_installationSizeInMB = megabytes(bytes);
    if (groups.empty()) {
        // With nothing to download, the outcome is reported before this call returns and no
        // session is made.
        finish(std::nullopt);
        return;
    }

    const auto host = m_options.hostBaseURL.empty() ? TemplateHost::baseURL() : m_options.hostBaseURL;
    m_session = services::DownloadSession::create(m_options.session, weak_from_this());
    std::vector<std::shared_ptr<services::DownloadTask>> tasks;
    for (auto& group : groups) {
        const auto task = m_session->downloadTaskWithURL(downloadURL(host, *group.front()));
        {
            std::lock_guard lock(m_mutex);
            // Keyed by the task's identifier, the only link from a session callback back to its
            // templates.
            m_downloads[task->taskIdentifier()] = Download{std::move(group), std::nullopt};
        }
        m_tracker->addTask(task);
        tasks.push_back(task);
    }
    // The start is announced before any download runs, so it always says nothing is in yet.
    notifyStatus();
    // Started only when every group is registered: downloadEnded takes an empty map for the end of
    // the run, so an early finisher must not find the others missing.
    for (const auto& task : tasks)
        task->resume();
}

void DocumentTemplateInstaller::cancelAndUninstall(bool uninstall) {
    if (!isRunning())
        return;
    m_cancelled = true;
    m_uninstall = uninstall;
    // An unpacking under way asks for this flag between entries, so it stops too and does not run
    // on after the cancel.
    m_stopUnpacking = true;
    // The session stays until it reports its end, which finishes the run.
    m_session->invalidateAndCancel();
}

void DocumentTemplateInstaller::notifyStatus() {
    // The outcome stays stored until the next start, so a delegate set after the end can still be
    // told of it.
    if (m_complete) {
        if (const auto strong = delegate())
            strong->documentTemplateInstallerDidComplete(*this, m_error);
    } else if (isRunning()) {
        reportProgress(megabytes(static_cast<float>(m_tracker->countOfBytesReceived())));
    }
}

std::vector<DocumentTemplate::Pointer> DocumentTemplateInstaller::templatesInstalledByThisRun() const {
    // Returns a copy, since unpacking may append to the list meanwhile. The list outlives the run
    // and is emptied by the next start.
    std::lock_guard lock(m_mutex);
    return m_installed;
}

void DocumentTemplateInstaller::reportProgress(float installedSizeInMB) {
    // The announced size comes from the template table, and a host may serve larger archives: the
    // progress stops at the whole rather than show more than 100 %.
    if (const auto strong = delegate())
        strong->documentTemplateInstallerIsInstallingTemplates(
            *this, m_installationSizeInMB, std::min(installedSizeInMB, m_installationSizeInMB));
}

void DocumentTemplateInstaller::didWriteData(services::DownloadTask&, std::int64_t, std::int64_t,
                                             std::int64_t) {
    // The lock is held only to copy the pointer. finish() may have dropped the tracker already,
    // which then counts as 0 bytes.
    const auto tracker = [&] {
        std::lock_guard lock(m_mutex);
        return m_tracker;
    }();
    const float received = megabytes(static_cast<float>(tracker ? tracker->countOfBytesReceived() : 0));
    dispatch::doOnUi([weak = weak_from_this(), received] {
        // The run may have ended between posting and running this block, so a late progress report
        // is dropped.
        if (const auto self = weak.lock(); self && self->isRunning())
            self->reportProgress(received);
    });
}

void DocumentTemplateInstaller::didFinishDownloadingToURL(services::DownloadTask& task,
                                                          const std::filesystem::path& location) {
    Group group;
    {
        std::lock_guard lock(m_mutex);
        // The group is copied, not moved out, because downloadEnded still needs it to tell the
        // delegate about each template.
        if (const auto found = m_downloads.find(task.taskIdentifier()); found != m_downloads.end())
            group = found->second.group;
    }
    if (group.empty())
        return;
    // Unpacks without holding the mutex, so other callbacks and the UI side do not wait for it.
    const auto status = group.front()->installWithZipURL(location, [this] { return m_stopUnpacking.load(); });
    std::lock_guard lock(m_mutex);
    // One archive serves the whole group, so all its templates count as installed. On failure the
    // entry is looked up again, as it may have been removed during the unpacking, and the error
    // waits there for didCompleteWithError.
    if (status.ok())
        m_installed.insert(m_installed.end(), group.begin(), group.end());
    else if (const auto found = m_downloads.find(task.taskIdentifier()); found != m_downloads.end())
        found->second.installError = status.error();
}

void DocumentTemplateInstaller::didCompleteWithError(services::DownloadTask& task,
                                                     const std::optional<core::Error>& error) {
    auto outcome = error;
    // A download that arrived can still have failed to install. The transfer's own error goes
    // first; only without one is the stored install error used.
    if (!outcome) {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_downloads.find(task.taskIdentifier()); found != m_downloads.end())
            outcome = found->second.installError;
    }
    dispatch::doOnUi([weak = weak_from_this(), identifier = task.taskIdentifier(), outcome] {
        if (const auto self = weak.lock())
            self->downloadEnded(identifier, outcome);
    });
}

void DocumentTemplateInstaller::didBecomeInvalidWithError(const std::optional<core::Error>& error) {
    // Sent for every session end; sessionEnded ignores those that do not follow a cancel.
    dispatch::doOnUi([weak = weak_from_this(), error] {
        if (const auto self = weak.lock())
            self->sessionEnded(error);
    });
}

void DocumentTemplateInstaller::downloadEnded(long taskIdentifier, std::optional<core::Error> error) {
    Group group;
    bool last = false;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_downloads.find(taskIdentifier);
        // The entry is gone once the run was cancelled or finished, and a late report then has no
        // effect.
        if (found == m_downloads.end())
            return;
        group = std::move(found->second.group);
        m_downloads.erase(found);
        // Decided under the lock, but the delegate is called after its release, because it may ask
        // for templatesInstalledByThisRun(), which takes the same lock.
        last = m_downloads.empty();
    }
    // The run ends with the first error to arrive; later ones reach the delegate only with their
    // own templates. One failure does not stop the other downloads.
    if (error && !m_firstError)
        m_firstError = error;
    for (const auto& documentTemplate : group) {
        if (const auto strong = delegate())
            strong->documentTemplateInstallerDidInstallTemplate(*this, documentTemplate, error);
    }
    // A cancelled run ends when the session does, never here.
    if (last && !m_cancelled && m_session)
        finish(m_firstError);
}

void DocumentTemplateInstaller::sessionEnded(std::optional<core::Error> error) {
    if (!m_cancelled || m_complete)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_downloads.clear();
    }
    // Goes through the whole list and not just this run's installs, so templates that were there
    // before are removed as well. Where two share a directory the second finds nothing, and its
    // result is ignored.
    if (m_uninstall) {
        for (const auto& documentTemplate : m_templates)
            (void)documentTemplate->uninstall();
    }
    // A session that ends without an error after a cancel is still reported as cancelled by the
    // user, never as a success.
    finish(error ? error : std::optional(core::Error::userCancelled()));
}

void DocumentTemplateInstaller::finish(std::optional<core::Error> error) {
    m_complete = true;
    m_error = error;
    // Moved out and cleared before any call, so the completion cannot run twice and what it
    // captured is released when this method returns.
    const auto completion = std::move(m_completion);
    m_completion = nullptr;
    const auto strong = delegate();
    // The completion is called only when there is no delegate; with both, the delegate alone hears
    // of the end.
    if (strong)
        strong->documentTemplateInstallerDidComplete(*this, error);
    else if (completion)
        completion(0, error);
    m_installationSizeInMB = 0;
    {
        std::lock_guard lock(m_mutex);
        m_downloads.clear();
        m_tracker.reset();
    }
    // Let go of last: while the callbacks above run, a run with downloads still holds its session,
    // so a start made from inside them is ignored.
    m_session.reset();
}

} // namespace templates
