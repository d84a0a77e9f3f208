/*
 * Holds the single shared set of services, constructed on first use.
 */
#include "foundation/DorvellaServices.h"

DorvellaServices& DorvellaServices::shared() {
    static DorvellaServices services;
    return services;
}
