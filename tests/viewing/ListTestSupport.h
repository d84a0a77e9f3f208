#pragma once

#include "app/AppScreenTestSupport.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/ZTSegmentedImageControl.h"
#include "model/documents/DDocument.h"
#include "model/documents/DFolder.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentSample.h"
#include "templates/pages/DocumentPageScreens.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/DocumentPageContainerView.h"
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

    // Shows the open document's text as a person does (the phone turned by F3, the tablet's switch
    // in its bar) and taps its first row, which puts the copy bubble over it; the text, or null
    // (with a failure) when it did not show.
    std::shared_ptr<DocumentLandscapeView> tapTheTextsFirstRow(DocumentPageContainerViewController& container) {
        if (gfx::Screen::main().idiom() == gfx::Idiom::Phone) {
            host().key({host::Key::F3, 0, false, false, false});
        } else {
            const auto switches = dvtest::ViewFinder(host().window()).allOfClass<ZTSegmentedImageControl>();
            EXPECT_EQ(switches.size(), 1u);
            if (switches.size() != 1)
                return nullptr;
            const auto& control = *switches.front();
            host().tap(control.convertPointToView({control.bounds().width() / 4, control.bounds().height() / 2},
                                                  nullptr));
        }
        settle(1);
        const auto text = container.containerView()->documentTextDescriptionView();
        EXPECT_TRUE(text && text->window());
        if (!text || !text->window())
            return nullptr;
        const auto& table = text->tableView();
        const auto row = table->rectForRow({0, 0});
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        host().tap(table->convertPointToView({20, row->midY()}, nullptr));
        settle(1);
        return text;
    }

    std::shared_ptr<model::DFolder> folder;
    std::shared_ptr<MyDocumentsViewController> list;
};

} // namespace viewingtest
