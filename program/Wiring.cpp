#include "program/Wiring.h"

#include "app/AppWiring.h"
#include "app/FirstRunScreen.h"
#include "app/FirstRunViewController.h"
#include "editing/EditingWiring.h"
#include "legacy/ui/LegacyWiring.h"
#include "templates/pages/DrawnTemplateScreens.h"
#include "viewing/ScanWiring.h"
#include "viewing/ViewingWiring.h"

namespace program {

void wireProgram() {
    // The older release's data, settings and conversion screen.
    legacy::LegacyWiring::installForProgram();
    // The templates' drawn pages, cards and editor sheets.
    templates::DrawnTemplateScreens::install();
    // The documents list, the document viewer and the text page.
    viewing::wireScreens();
    // The scan gallery editor.
    viewing::wireScanScreens();
    // The editors and the create-document screen.
    editing::wireScreens();
    // The settings screens behind the gear, the sync and package pages and the first run's packages.
    installAppWiring();
    // The welcome, restore and update pages of the start sequences.
    FirstRunScreen::factory() = [] {
        return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
    };
}

} // namespace program
