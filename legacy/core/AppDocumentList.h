#pragma once

#include "legacy/core/AppDocument.h"
#include "legacy/core/DocumentList.h"
#include "legacy/core/DocumentScanRepository.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace legacy {

class AppDocumentList;

class AppDocumentListDelegate {
public:
    virtual ~AppDocumentListDelegate() = default;
    virtual void appDocumentListDidChange(AppDocumentList& list) = 0;
};

// The older release's data as the conversion sees it: whether it exists, its loading, every old
// document wrapped for the converter in the old order, and its removal. Keeps the store
// controller, the document list and the scan repository alive.
class AppDocumentList final : public DocumentListDelegate,
                              public std::enable_shared_from_this<AppDocumentList> {
public:
    // Keeps both and becomes the list's delegate.
    static std::shared_ptr<AppDocumentList>
    create(std::shared_ptr<DocumentList> documentList,
           std::shared_ptr<DocumentScanRepository> documentScanRepository);
    // The controller, list and repository over a documents directory and a cloud container.
    static std::shared_ptr<AppDocumentList> create(const core::files::Path& documentsDirectory,
                                                   const LegacyPasswords& passwords,
                                                   std::shared_ptr<core::Defaults> defaults,
                                                   services::CloudContainer& container);
    // The same over the program's container.
    static std::shared_ptr<AppDocumentList> create(const core::files::Path& documentsDirectory,
                                                   const LegacyPasswords& passwords,
                                                   std::shared_ptr<core::Defaults> defaults);

    static bool dataExists(const core::files::Path& documentsDirectory) {
        return DocumentList::dataExists(documentsDirectory);
    }
    static bool dataExists(const core::files::Path& documentsDirectory, services::CloudContainer& container) {
        return CoreDataController::storeExists(documentsDirectory, container);
    }

    void loadTryUseiCloud(bool useICloud) { loadTryUseiCloud(useICloud, false); }
    void loadTryUseiCloud(bool useICloud, bool removeAll);
    bool isLoaded() const { return m_documentList->storageLoaded(); }
    bool isFullLoadedWithScans() const { return isLoaded() && m_documentScanRepository->loaded(); }

    // 0 until the store was tried; else the number of documents (0 when they cannot be read).
    int count() const;
    // The wrapper of one document; null out of range or before loading.
    std::shared_ptr<AppDocument> documentAtIndex(int index) const;
    // The wrappers of one snapshot of the list, in the old order; the read's error when the old
    // store cannot be read, and an empty list before loading.
    core::Result<std::vector<std::shared_ptr<AppDocument>>> allDocuments() const;
    // What the reads went around, for the conversion's report.
    std::vector<std::string> problems() const;

    // Removes the old store files and the old scans in the background and returns at once; the
    // completion runs on the main loop once both are done, with the first failure.
    void removeFromDisk(std::function<void(core::Status)> completion = {});

    void documentListDidChange(DocumentList& list) override;
    void setDelegate(std::weak_ptr<AppDocumentListDelegate> delegate);

    const std::shared_ptr<DocumentList>& documentList() const { return m_documentList; }
    const std::shared_ptr<DocumentScanRepository>& documentScanRepository() const {
        return m_documentScanRepository;
    }

private:
    AppDocumentList(std::shared_ptr<DocumentList> documentList,
                    std::shared_ptr<DocumentScanRepository> documentScanRepository);

    const std::shared_ptr<DocumentList> m_documentList;
    const std::shared_ptr<DocumentScanRepository> m_documentScanRepository;
    mutable std::mutex m_mutex;
    std::weak_ptr<AppDocumentListDelegate> m_delegate;
};

} // namespace legacy
