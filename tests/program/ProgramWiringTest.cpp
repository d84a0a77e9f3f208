// The program's own wiring, run as the program runs it, leaves no slot empty but those of the
// screens still to come.

#include "app/AppDelegate.h"
#include "app/FirstRunScreen.h"
#include "app/LegacyAccess.h"
#include "editing/EditorServices.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "model/account/Domain.h"
#include "platform/core/Slot.h"
#include "platform/ui/Application.h"
#include "program/Wiring.h"
#include "support/screens/ScreenHarness.h"
#include "templates/pages/DocumentPageScreens.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The slots whose screens are still to come. A screen that lands fills its slot through its
// library's wiring function and takes the slot off this list.
const std::set<std::string> kScreensToCome = {};

// Every slot the lower libraries reach the higher ones by.
const std::set<std::string> kAllSlots = {
    "DocumentPageScreens.makeEditor",
    "DocumentPageScreens.makePageContainer",
    "DocumentPageScreens.makeTextPage",
    "DocumentPageScreens.setUpEditor",
    "DorvellaScreens.isDocumentEditor",
    "DorvellaScreens.makeCreateDocument",
    "DorvellaScreens.makeDocumentsList",
    "DorvellaScreens.makeEditScanGallery",
    "DorvellaScreens.makeFirstRunPackageList",
    "DorvellaScreens.makePackageSettings",
    "DorvellaScreens.makeResumeScreen",
    "DorvellaScreens.makeSettings",
    "DorvellaScreens.makeSyncSettings",
    "DorvellaScreens.performStartSequence",
    "DorvellaScreens.reloadIfDocumentsList",
    "DorvellaServices.defaultFolder",
    "DorvellaServices.domain",
    "DorvellaServices.packageManager",
    "DorvellaServices.settings",
    "DorvellaServices.transitions",
    "EditorServices.adaptScans",
    "EditorServices.makeScans",
    "EditorServices.presentScanGallery",
    "EditorServices.showPhotoSheet",
    "FirstRunScreen.factory",
    "LegacyAccess.conversionPending",
    "LegacyAccess.conversionSignedUp",
    "LegacyAccess.dataExists",
    "LegacyAccess.makeConvertScreen",
    "LegacyAccess.makeSettings",
};

TEST(ProgramWiring, EverySlotIsFilledButThoseOfTheScreensToCome) {
    dvtest::ScreenHarness harness;
    // The slot holders, so that every slot is made before it is listed.
    DorvellaScreens::shared();
    DorvellaServices::shared();
    templates::DocumentPageScreens::shared();
    LegacyAccess::shared();
    EditorServices::shared();
    FirstRunScreen::factory();
    // The program starts with every slot empty (the harness's own services too), until its
    // wiring and its launch fill them.
    core::slots::clearAll();

    program::wireProgram();
    AppDelegate::Options options;
    options.domain = harness.domain();
    options.environment = harness.environment();
    options.window = harness.window();
    auto delegate = std::make_shared<AppDelegate>(std::move(options));
    ui::Application::shared().setDelegate(delegate);
    harness.host().activate();
    harness.settle(0.1);

    std::set<std::string> listed;
    for (const auto& slot : core::slots::all()) {
        listed.insert(slot.name);
        if (kScreensToCome.contains(slot.name))
            EXPECT_FALSE(slot.filled) << slot.name << " is filled now: take it off the screens to come";
        else
            EXPECT_TRUE(slot.filled) << "the program's wiring leaves " << slot.name << " empty";
    }
    EXPECT_EQ(listed, kAllSlots) << "a slot was added or renamed: list it here";

    harness.domain()->queue()->drain();
    harness.settle(0.1);
    ui::Application::shared().resetForTesting();
}

} // namespace
