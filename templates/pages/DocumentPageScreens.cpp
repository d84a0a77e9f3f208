/*
 * Gives the whole program one set of screen slots, made at the first call.
 */
#include "templates/pages/DocumentPageScreens.h"

namespace templates {

DocumentPageScreens& DocumentPageScreens::shared() {
    static DocumentPageScreens screens;
    return screens;
}

} // namespace templates
