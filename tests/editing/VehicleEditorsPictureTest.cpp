/*
 * Compares pictures of the vehicle and licence editors with what they should look like, once for
 * each look in kLooks. The first test takes each form from vehicleForms(), fills it from its own
 * rows and pictures the window. The second drives the categories screen by hand and takes two
 * pictures: the screen itself, then the licence editor it returns to. A new harness is built on
 * each pass, so no text, focus or open screen carries over to the next picture.
 */
#include "EditingPictures.h"
#include "EditorRoundTrip.h"
#include "VehicleEditorTables.h"
#include "editing/EditDocumentViewController.h"
#include "editing/editors/EditDrivingLicenseCategoriesViewController.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "editing/editors/EditUkDrivingLicenseViewController.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using edittest::expectWindow;
using edittest::kLooks;

void scrollToTop(EditDocumentViewController& editor) {
    // The resting offset is minus the top inset, not zero: with an inset of 64, an offset of 0
    // would leave the first 64 points of the form under the inset area.
    const auto scroll = editor.editView()->scrollView();
    scroll->setContentOffset({0, -scroll->contentInset().top});
}

// Each editor in create mode, filled from its table.
TEST(VehicleEditorsPictures, EachFormFilledInCreateMode) {
    for (const auto& form : vehicleForms())
        for (const auto& look : kLooks) {
            SCOPED_TRACE(std::string(form.name) + look.suffix());
            EditorHarness app(look.idiom, look.language);
            const auto editor = form.make();
            app.present(editor);
            edittest::fillFromRows(app, *editor, form.rows);
            editor->done();
            EditorHarness::settle();
            // Filling works down the form and can leave it scrolled, so the picture is taken from
            // a known position.
            scrollToTop(*editor);
            expectWindow(app, std::string("vehicle-editor-") + form.name + look.suffix());
        }
}

// The categories screen of a new-format licence with B open (its dates and notes filled) and the
// other rows closed, and the summary row it leaves behind.
TEST(VehicleEditorsPictures, TheCategoriesScreenWithOpenAndClosedRows) {
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.suffix());
        EditorHarness app(look.idiom, look.language);
        dvtest::Driver drive(*app.host);
        const bool ukrainian = std::string(look.language) == "uk";
        std::shared_ptr<EditCategorizedDrivingLicenseViewController> editor;
        // Both editors are held by their common categorized base, so the steps below are the same
        // for either licence.
        if (ukrainian)
            editor = EditUkDrivingLicenseViewController::create();
        else
            editor = EditRuDrivingLicenseNewViewController::create();
        app.present(editor);
        drive.tap(editor->licenceEdit()->categories.control());
        EditorHarness::settle();
        const auto top = app.host->window()->rootViewController()->topPresentedController();
        const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top);
        ASSERT_TRUE(stack);
        const auto screen =
            std::dynamic_pointer_cast<EditDrivingLicenseCategoriesViewController>(stack->topViewController());
        ASSERT_TRUE(screen);
        // The two licences list their categories differently, so the row of B is index 3 in the
        // Ukrainian list and 1 in the Russian one. A change in either list's order has to be
        // followed here.
        const auto& row = screen->rows()[ukrainian ? 3 : 1];
        drive.toggle(row->on()->switchControl());
        row->dates.delivery.control()->setDate(core::dateFromComponents({2010, 5, 4}, std::string("GMT")));
        row->dates.expiration.control()->setDate(core::dateFromComponents({2020, 5, 4}, std::string("GMT")));
        drive.type(row->notes.control(), ukrainian ? "Стаж з 2010" : "Стаж с 2010");
        screen->done();
        EditorHarness::settle();
        screen->editView()->scrollView()->setContentOffset(
            {0, -screen->editView()->scrollView()->contentInset().top});
        expectWindow(app, std::string("driving-licence-categories") + look.suffix());
        // Popped without animation, so that the second picture shows the licence editor and not a
        // transition.
        stack->popViewController(false);
        EditorHarness::settle();
        expectWindow(app, std::string("driving-licence-categories-summary") + look.suffix());
    }
}

} // namespace
