#pragma once

#include "EditorRoundTrip.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace edittest {

// The round-trip table of each card and certificate editor: every control of the form with what
// a user does to it, what is stored and what shows on reopening; and the look the round trip is
// run in (a Ukrainian card on the tablet, a Ukrainian certificate in a Ukrainian program).
struct CardEditorTable {
    std::string name;
    long typeCode;
    std::function<std::vector<RoundTripRow>()> rows;
    RoundTripOptions options;
};
std::span<const CardEditorTable> cardEditorTables();

} // namespace edittest
