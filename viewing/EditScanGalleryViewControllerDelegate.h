#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace model {
class DScan;
}

class EditScanGalleryViewController;

// What the scan gallery editor tells the screen that opened it. Both messages are optional: the
// editor asks whether the delegate takes each before sending it. A delegate that saves keeps the
// editor locked until it calls the completion.
class EditScanGalleryViewControllerDelegate {
public:
    using Scans = std::vector<std::shared_ptr<model::DScan>>;
    using Completion = std::function<void()>;

    virtual ~EditScanGalleryViewControllerDelegate() = default;

    virtual bool respondsToDidChangeScansWithCount() const { return false; }
    virtual void
    editScanGalleryViewControllerDidChangeScansWithCount(EditScanGalleryViewController& /*editor*/,
                                                         int /*count*/) {}
    virtual bool respondsToDidRequestSaveScans() const { return false; }
    // The completion may be empty; when given, call it once the save has answered.
    virtual void editScanGalleryViewControllerDidRequestSaveScans(EditScanGalleryViewController& /*editor*/,
                                                                  const Scans& /*scans*/,
                                                                  Completion /*completion*/) {}
};
