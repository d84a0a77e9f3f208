/*
 * Holds the one shared set of screen slots, made on first use.
 */
#include "foundation/ui/DorvellaScreens.h"

DorvellaScreens& DorvellaScreens::shared() {
    static DorvellaScreens screens;
    return screens;
}
