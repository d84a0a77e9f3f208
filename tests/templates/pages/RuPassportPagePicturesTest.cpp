#include "PageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Page 1 with the holder's photo and its stripe, page 2 with its drawn form; values that flow over
// several slots and are cut at the last one; and both pages of a document with every field empty.
TEST(RuPassportPagePictures, FullAndEmptyOnBothIdioms) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad})
        for (const char* variant : {"full", "empty"})
            page_tests::expectPagePictures(110, variant, idiom, 2);
}

} // namespace
