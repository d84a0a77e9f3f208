#include "tools/art/Catalogue.h"
#include "tools/art/ImageCheck.h"

#include <gtest/gtest.h>

namespace {

// The pictures in resources/images are committed, not drawn by the build: they must be what the
// catalogue draws today.
TEST(CommittedImages, AreWhatTheCatalogueDraws) {
    const auto problems = art::ImageCheck(art::catalogue(), DV_SOURCE_DIR "/resources/images").problems();
    for (const auto& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
