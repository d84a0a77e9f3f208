#include "PageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every Ukrainian page on both idioms, for a full sample (Cyrillic and Latin, values that flow over
// their slots and are cut, the drawn portrait) and for a document with every field empty: the
// passport's three pages with their ruled forms, the licence's front and its back with A1, B and
// a tram (no row), the pension certificate and the identification-number reference.
TEST(UkPagePictures, FullAndEmptyOnBothIdioms) {
    const struct {
        int type;
        std::size_t pages;
    } templates[] = {{200, 3}, {202, 1}, {203, 1}, {204, 2}};
    for (const auto& t : templates)
        for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad})
            for (const char* variant : {"full", "empty"})
                page_tests::expectPagePictures(t.type, variant, idiom, t.pages);
}

} // namespace
