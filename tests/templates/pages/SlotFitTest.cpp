#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Label.h"
#include "templates/pages/PageTables.h"
#include "templates/pages/ZTTextDraw.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace templates::pages;

namespace {

// Short values of a fixed shape (dates, years, numbers of a known length) must show whole on the
// paper, in the project's own faces, at the smallest size their slot allows: a cut date or number
// is a wrong value on the page. Each case takes the widest realistic value of its shape; the card's
// printed notice, the program's own text, likewise.
struct FitCase {
    const char* name;
    const Slot& slot;
    double pageWidth;
    std::string text;
};

class SlotFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(
            gfx::FontSystem::shared().useConfigFile(DV_SOURCE_DIR "/resources/fonts/fonts.conf").ok());
        gfx::TextMeasurer::setShared(nullptr);
    }
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

const Slot& only(const PageTable& page, std::string_view value) {
    return page.slotsOf(value).front();
}

TEST_P(SlotFitTest, TheWidestValueOfItsShapeShowsWhole) {
    const auto& c = GetParam();
    const double width = c.slot.endX.resolve(c.pageWidth) - c.slot.x.resolve(c.pageWidth);
    const gfx::Font font(std::string(faceName(c.slot.face)), c.slot.font.location);
    EXPECT_LE(gfx::TextMeasurer::shared().singleLineWidth(c.text, font), width)
        << c.text << " at " << c.slot.font.location << " points in " << width;
}

INSTANTIATE_TEST_SUITE_P(
    ShortValues, SlotFitTest,
    ::testing::Values(
        FitCase{"OldLicenceIssuePhone", only(ru_driving_license::kPhone, "dates.delivery"),
                ru_driving_license::kPhone.width, "28.08.2028"},
        FitCase{"OldLicenceExpiryPhone", only(ru_driving_license::kPhone, "dates.expiration"),
                ru_driving_license::kPhone.width, "28.08.2028"},
        FitCase{"OldLicenceExpiryPad", only(ru_driving_license::kPad, "dates.expiration"),
                ru_driving_license::kPad.width, "28.08.2028"},
        FitCase{"TaxCertificateNumberPhone", only(ru_inn_certificate::kPhone, "number"),
                ru_inn_certificate::kPhone.width, "008800880"},
        FitCase{"TaxCertificateNumberPad", only(ru_inn_certificate::kPad, "number"),
                ru_inn_certificate::kPad.width, "008800880"},
        FitCase{"UkPassportRegistrationYearPhone", only(uk_passport::kPage3Phone, "registration.date.year"),
                uk_passport::kPage3Phone.width, "2008"},
        FitCase{"TaxCertificateSerialPad", only(ru_inn_certificate::kPad, "serial"),
                ru_inn_certificate::kPad.width, "7724"},
        FitCase{"CardBackRuPad", only(bank_card::kBackPad, "backside.text.2"), bank_card::kBackPad.width,
                "Карта является собственностью банка и должна быть возвращена по его требованию."},
        FitCase{"CardBackUkPad", only(bank_card::kBackPad, "backside.text.3"), bank_card::kBackPad.width,
                "Того, хто знайшов картку, просимо повернути її до будь-якого відділення банку."},
        FitCase{"UkLicenceRowIssuePad", uk_driving_license::kCellsPad[0], uk_driving_license::kPage2Pad.width,
                "28.08.2028"},
        FitCase{"UkLicenceRowExpiryPhone", uk_driving_license::kCellsPhone[1],
                uk_driving_license::kPage2Phone.width, "28.08.2028"}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Values of fixed-size slots that fit the paper in the faces the sizes were chosen for, but run a
// few hundredths too wide in ours: the page draws them whole, just small enough, never cut. Placed
// as the page places them, in the project's faces.
class FixedSlotFitTest : public SlotFitTest {};

TEST_P(FixedSlotFitTest, IsDrawnWholeAtNearlyItsSize) {
    const auto& c = GetParam();
    ASSERT_EQ(c.slot.font.length, 0) << "a fixed-size slot";
    const double x = c.slot.x.resolve(c.pageWidth);
    const double endX = c.slot.endX.resolve(c.pageWidth);
    const gfx::Font font(std::string(faceName(c.slot.face)), c.slot.font.location);
    ASSERT_GT(gfx::TextMeasurer::shared().singleLineWidth(c.text, font), endX - x)
        << "the case shows nothing unless the value is too wide at the slot's own size";

    const auto label = ui::Label::create();
    label->setText(c.text);
    label->setFont(font);
    templates::placeLabelInSlot(*label, x, endX, 100, c.slot.font);
    EXPECT_LE(labels::textWidth(*label), label->frame().size.width) << c.text << " is cut";
    EXPECT_GE(label->font()->pointSize(), c.slot.font.location * 0.94) << c.text;
    EXPECT_NEAR(labels::topBaseLineY(*label), 100, 1e-6) << "the baseline stays";
}

INSTANTIATE_TEST_SUITE_P(
    WiderFace, FixedSlotFitTest,
    ::testing::Values(
        FitCase{"CardBackRuPhone", only(bank_card::kBackPhone, "backside.text.2"),
                bank_card::kBackPhone.width,
                "Карта является собственностью банка и должна быть возвращена по его требованию."},
        FitCase{"TaxCertificateSerialPhone", only(ru_inn_certificate::kPhone, "serial"),
                ru_inn_certificate::kPhone.width, "7724"},
        FitCase{"BirthActMonthPad", only(ru_birth_certificate::kPad, "act.date.month"),
                ru_birth_certificate::kPad.width, "сентября"}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
