/*
 * Checks that colour codes 0 to 12 and payment-system codes 0 to 9 answer pictures of fixed sizes
 * at screen scales 1 and 2. The fixture points the main bundle at the source tree's resources and
 * sets the screen's scale before each run, then puts the screen back to a phone at scale 2.
 */
#include "model/documents/DBCColor.h"
#include "model/documents/DBCPaymentSystem.h"
#include "platform/core/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"

#include <gtest/gtest.h>

namespace {

using model::DBCColor;
using model::DBCPaymentSystem;

// Every colour and payment-system code answers its pictures from the application's resources.
class CardImages : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        core::Bundle::setMainResourcesDirectory(DV_SOURCE_DIR "/resources");
        gfx::Screen::main().configure(gfx::Idiom::Phone, GetParam());
        // This comes after the new scale is set, so that no picture looked up at an earlier scale
        // is answered again.
        gfx::forgetNamedImages();
    }
    void TearDown() override {
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        gfx::forgetNamedImages();
    }
};

TEST_P(CardImages, EveryCodeAnswersAnImageOfItsSize) {
    const double scale = GetParam();
    for (int code = 0; code <= 12; ++code) {
        const auto image = DBCColor::objectForCode(code)->colorPickerImage();
        ASSERT_NE(image, nullptr) << "colour " << code;
        EXPECT_EQ(image->size(), (gfx::Size{36, 24})) << "colour " << code;
        // The size is the same 36 by 24 at both scales, so only this value shows which scale the
        // picture was loaded for.
        EXPECT_EQ(image->scale(), scale);
    }
    for (int code = 0; code <= 9; ++code) {
        const auto system = DBCPaymentSystem::objectForCode(code);
        ASSERT_NE(system, nullptr);
        const auto picker = system->colorPickerImage();
        const auto icon = system->iconImage();
        ASSERT_TRUE(picker && icon) << "payment system " << code;
        EXPECT_EQ(picker->size(), (gfx::Size{36, 24})) << "payment system " << code;
        EXPECT_EQ(icon->size(), (gfx::Size{50, 32})) << "payment system " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, CardImages, ::testing::Values(1.0, 2.0));

} // namespace
