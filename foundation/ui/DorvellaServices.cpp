/*
 * Holds the one shared set of service slots, made on first use.
 */
#include "foundation/ui/DorvellaServices.h"

DorvellaServices& DorvellaServices::shared() {
    static DorvellaServices services;
    return services;
}
