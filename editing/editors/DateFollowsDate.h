#pragma once

#include "editing/EditControl.h"

// A date that follows another by whole years (an expiry after the issue, a policy's end after its
// begin): when `from` shows a date and `to` shows none, `to` gets that day `years` later at
// midnight GMT (29 February rolls to 1 March). A date the user set in `to` is never changed.
void FillEmptyDateYearsAfter(const DateEditControl& from, DateEditControl& to, int years);
