/*
 * Holds the process-wide factory slot for pages and the shortcut that flips the progress flag.
 */
#include "app/FirstRunScreen.h"

FirstRunScreen::Factory& FirstRunScreen::factory() {
    // Built on the first call, so code that runs during static initialisation can already use the
    // slot.
    static Factory factory{"FirstRunScreen.factory"};
    return factory;
}

std::shared_ptr<FirstRunScreen> FirstRunScreen::make() {
    return factory()();
}

void FirstRunScreen::setProgressRunning(bool running) {
    // Writes one key through setProperties, so the other keys stay and the page refreshes.
    setProperties([running](Properties& properties) { properties[kWelcomeProgressRunningBool] = running; });
}
