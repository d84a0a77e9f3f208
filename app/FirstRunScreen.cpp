#include "app/FirstRunScreen.h"

FirstRunScreen::Factory& FirstRunScreen::factory() {
    static Factory factory;
    return factory;
}

std::shared_ptr<FirstRunScreen> FirstRunScreen::make() {
    const auto& make = factory();
    return make ? make() : nullptr;
}
