/*
 * Prefills a dependent date by shifting another, writing only into a made field that is still
 * empty.
 */
#include "editing/editors/DateFollowsDate.h"

#include "foundation/core/DateExtensions.h"

void FillEmptyDateYearsAfter(const DateEditControl& from, DateEditControl& to, int years) {
    const auto start = from.value();
    if (!start || !to.control() || to.value())
        return;
    to.setValue(dates::gmtDateByAddingYears(*start, years));
}
