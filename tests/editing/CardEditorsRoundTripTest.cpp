/*
 * Runs every card editor table through the round trip twice, once with the table's own options and
 * once with the idiom changed to the tablet.
 */
#include "CardEditorTables.h"

#include <gtest/gtest.h>

namespace {

class CardEditorsRoundTrip : public ::testing::TestWithParam<edittest::CardEditorTable> {};

TEST_P(CardEditorsRoundTrip, EveryControlIsSavedReadBackAndShownAgain) {
    const auto rows = GetParam().rows();
    edittest::runEditorRoundTrip(GetParam().typeCode, rows, GetParam().options);
}

// The same table in the tablet's form sheet, where the keyboard covers the lower rows.
TEST_P(CardEditorsRoundTrip, EveryControlIsSavedReadBackAndShownAgainOnTheTablet) {
    const auto rows = GetParam().rows();
    // A copy, because the parameter is const and shared; only the idiom is replaced, so a table's
    // language still applies on the tablet.
    auto options = GetParam().options;
    options.idiom = gfx::Idiom::Pad;
    edittest::runEditorRoundTrip(GetParam().typeCode, rows, options);
}

INSTANTIATE_TEST_SUITE_P(Forms, CardEditorsRoundTrip,
                         ::testing::ValuesIn(edittest::cardEditorTables().begin(),
                                             edittest::cardEditorTables().end()),
                         [](const auto& info) { return info.param.name; });

} // namespace
