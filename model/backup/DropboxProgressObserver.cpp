/*
 * Turns the state of several transfers into one stream of progress reports. Files are added first;
 * observeWithBlock then records their sizes and hooks a callback into each, and those callbacks
 * run through report, which works out error, progress and completion afresh from the files'
 * current status. The registry and the callbacks both hold the observer, so it lives until
 * disposeObserver undoes both. One mutex guards the registry, another each observer's own fields.
 */
#include "model/backup/DropboxProgressObserver.h"

#include <algorithm>

namespace model {

namespace {

std::mutex g_registryMutex;
// Null while no observer is live: newObserver creates the list and disposeObserver drops it with
// its last entry.
std::unique_ptr<std::vector<std::shared_ptr<DropboxProgressObserver>>> g_registry;

} // namespace

std::shared_ptr<DropboxProgressObserver> DropboxProgressObserver::newObserver() {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<DropboxProgressObserver> observer(new DropboxProgressObserver());
    std::lock_guard lock(g_registryMutex);
    if (!g_registry)
        g_registry = std::make_unique<std::vector<std::shared_ptr<DropboxProgressObserver>>>();
    g_registry->push_back(observer);
    return observer;
}

void DropboxProgressObserver::disposeObserver(const std::shared_ptr<DropboxProgressObserver>& observer) {
    if (!observer)
        return;
    std::shared_ptr<DropboxProgressObserver> kept;
    {
        std::lock_guard lock(g_registryMutex);
        if (g_registry) {
            auto found = std::find(g_registry->begin(), g_registry->end(), observer);
            if (found != g_registry->end()) {
                kept = std::move(*found);
                g_registry->erase(found);
            }
            if (g_registry->empty())
                g_registry.reset();
        }
        observer->dispose();
    }
}

std::size_t DropboxProgressObserver::liveObserverCount() {
    std::lock_guard lock(g_registryMutex);
    return g_registry ? g_registry->size() : 0;
}

// Null is dropped here because the later loops dereference each entry unchecked. A file added
// after observeWithBlock has no callback or size, yet allComplete still waits for it.
void DropboxProgressObserver::addFile(FilePtr file) {
    if (!file)
        return;
    std::lock_guard lock(m_mutex);
    m_files.push_back(std::move(file));
}

void DropboxProgressObserver::addFiles(const std::vector<FilePtr>& files) {
    for (const auto& file : files)
        addFile(file);
}

void DropboxProgressObserver::observeWithBlock(Block block) {
    std::vector<FilePtr> files;
    {
        std::lock_guard lock(m_mutex);
        m_block = std::move(block);
        m_filesSize = 0;
        m_sizes.clear();
        for (const auto& file : m_files) {
            m_sizes.push_back(file->info().size);
            m_filesSize += m_sizes.back();
        }
        // Copied so that addObserver runs without m_mutex, which report takes and which is not
        // recursive.
        files = m_files;
    }
    // The file's block holds the observer (the registry's dispose breaks the cycle) and only a weak
    // reference to the file itself.
    for (const auto& file : files)
        file->addObserver(kObserverTag, [self = shared_from_this(), weak = std::weak_ptr(file)] {
            self->report(weak.lock());
        });
}

void DropboxProgressObserver::reportNow() {
    report(nullptr);
}

void DropboxProgressObserver::report(const FilePtr& file) {
    // The local copy lets the block dispose of this observer while running: dispose clears only
    // m_block, and the mutex is free by then.
    Block block;
    {
        std::lock_guard lock(m_mutex);
        block = m_block;
    }
    if (!block)
        return;
    std::optional<core::Error> error;
    if (file) {
        error = file->status().error;
    } else {
        std::vector<FilePtr> files;
        {
            std::lock_guard lock(m_mutex);
            files = m_files;
        }
        // With no particular file, the first error in the order of adding is reported.
        for (const auto& each : files)
            if (auto failed = each->status().error; failed && !error)
                error = failed;
    }
    block(calculateProgress(), std::move(error), allComplete());
}

void DropboxProgressObserver::dispose() {
    std::vector<FilePtr> files;
    {
        std::lock_guard lock(m_mutex);
        files.swap(m_files);
        m_sizes.clear();
        m_block = nullptr;
    }
    for (const auto& file : files)
        file->removeObservers(kObserverTag);
}

std::int64_t DropboxProgressObserver::filesSize() const {
    std::lock_guard lock(m_mutex);
    return m_filesSize;
}

// Sizes 100 and 300 at progress 0.5 and 1.0 give 50 + 300 = 350, which calculateProgress divides
// by 400 to get 0.875.
std::int64_t DropboxProgressObserver::calculateUploadedSize() const {
    std::lock_guard lock(m_mutex);
    double uploaded = 0;
    for (std::size_t i = 0; i < m_files.size() && i < m_sizes.size(); ++i)
        uploaded += static_cast<double>(m_files[i]->status().progress) * static_cast<double>(m_sizes[i]);
    return static_cast<std::int64_t>(uploaded);
}

float DropboxProgressObserver::calculateProgress() const {
    const std::int64_t total = filesSize();
    // Avoids dividing by zero: empty files count as 1 once all are complete, and so does an empty
    // set.
    if (total <= 0)
        return allComplete() ? 1.0f : 0.0f;
    return static_cast<float>(static_cast<double>(calculateUploadedSize()) / static_cast<double>(total));
}

bool DropboxProgressObserver::allComplete() const {
    std::lock_guard lock(m_mutex);
    return std::all_of(m_files.begin(), m_files.end(),
                       [](const FilePtr& file) { return file->status().isComplete(); });
}

} // namespace model
