#include "app/LegacyAccess.h"

LegacyAccess& LegacyAccess::shared() {
    static LegacyAccess access;
    return access;
}
