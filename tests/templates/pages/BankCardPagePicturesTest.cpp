#include "PageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The card composed from its parts: two colours, with and without expiry (the valid-thru mark
// only with one), a long holder name shrunk into its slot, and the back's small print in the
// card's language; an empty card shows colour 0 and no badge text.
TEST(BankCardPagePictures, ColoursExpiryAndLanguagesOnBothIdioms) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        for (const char* variant : {"full", "other-colour-no-expiry", "empty"})
            page_tests::expectPagePictures(0, variant, idiom, 1);
        for (const char* variant : {"full", "empty"})
            page_tests::expectPagePictures(201, variant, idiom, 1);
    }
}

} // namespace
