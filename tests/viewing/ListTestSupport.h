#pragma once

#include "app/AppScreenTestSupport.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaServices.h"
#include "model/documents/DDocument.h"
#include "model/documents/DFolder.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentSample.h"
#include "templates/pages/DocumentPageScreens.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ViewingWiring.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace viewingtest {

// A sample document of the test data (a file of tests/data/documents/samples).
inline std::shared_ptr<model::DDocument> sample(const std::string& file) {
    auto document =
        templates::DocumentSample::read(std::string(DV_TEST_DATA_DIR) + "/documents/samples/" + file);
    EXPECT_TRUE(document.ok()) << file;
    return document.ok() ? *document : nullptr;
}

// The stack harness with the viewing screens wired and a default folder of the test's documents.
class ListHarness : public apptest::StackHarness {
public:
    explicit ListHarness(gfx::Idiom idiom = gfx::Idiom::Phone, const std::string& language = "ru")
        : StackHarness(idiom, language) {
        viewing::wireScreens();
        folder = std::make_shared<model::DFolder>();
        auto& services = DorvellaServices::shared();
        services.defaultFolder = [this] { return folder; };
    }

    std::shared_ptr<MyDocumentsViewController> showList() {
        list = MyDocumentsViewController::create();
        push(list);
        settle(1);
        return list;
    }
    // The one-time backup reminder counts as given, so it covers nothing.
    static void skipBackupReminder() {
        Environment::sharedEnvironment()->setBackupReminderActionCompleted(true);
    }
    // Shows the list of these documents, the backup reminder given, and opens the first with a tap.
    std::shared_ptr<DocumentPageContainerViewController>
    openFirst(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
        folder->addDocuments(documents);
        skipBackupReminder();
        showList();
        host().tap(itemCenter(0));
        settle(1);
        return std::dynamic_pointer_cast<DocumentPageContainerViewController>(list->presentedContainer());
    }
    std::shared_ptr<ui::CollectionView> grid() const { return list->collectionView()->collectionView(); }
    gfx::Point itemCenter(int row) const {
        const auto frame = grid()->frameForItem({0, row});
        EXPECT_TRUE(frame.has_value()) << "item " << row;
        return grid()->convertRectToView(frame.value_or(gfx::Rect{}), nullptr).center();
    }

    std::shared_ptr<model::DFolder> folder;
    std::shared_ptr<MyDocumentsViewController> list;
};

} // namespace viewingtest
