/*
 * Compares the keyboard band, a picker wheel and a date picker with stored pictures in Russian and
 * Ukrainian. Language, time zone and band animation are process-wide settings that the tests
 * change before building the views, and the fixture undoes them afterwards. The band is brought up
 * by focusing a text field in a host window, while the pickers are rendered on their own.
 */
#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/KeyboardPictureView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

class Countries : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponents(ui::PickerView&) override { return 1; }
    // Must match the length of the names array below, which titleForRow indexes without a check.
    int numberOfRows(ui::PickerView&, int) override { return 6; }
    std::string titleForRow(ui::PickerView&, int row, int) override {
        static const char* names[] = {"Не выбрано", "Россия", "Украина", "Беларусь", "Казахстан", "Молдова"};
        return names[row];
    }
};

class InputViewsPicture : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        // The band then takes its final place without sliding, so running the loop until idle is
        // enough before the picture is taken.
        ui::KeyboardBand::setInstant(true);
    }
    void TearDown() override {
        ui::KeyboardBand::setInstant(false);
        core::locale::setLanguageOverride("");
        core::locale::setDeviceTimeZoneForTesting(std::nullopt);
        loop.resetForTesting();
    }
    core::RunLoop& loop = core::RunLoop::main();
};

// The whole window with a focused field: the band with an accessory bar on top of the keyboard.
TEST_F(InputViewsPicture, BandWithAccessoryBarInBothLanguages) {
    const struct {
        const char* language;
        ui::KeyboardType keyboard;
        const char* picture;
    } cases[] = {
        {"ru", ui::KeyboardType::Default, "band-ru-letters"},
        {"uk", ui::KeyboardType::Default, "band-uk-letters"},
        {"ru", ui::KeyboardType::NumberPad, "band-number-pad"},
    };
    for (const auto& c : cases) {
        core::locale::setLanguageOverride(c.language);
        // Created inside the loop, after the language is set, so each case starts with a fresh
        // window and keyboard and nothing carries over from the one before.
        host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
        host.window()->setBackgroundColor(gfx::Color::white(0.94));
        auto field = ui::TextField::create(gfx::Rect(0, 80, 320, 44));
        field->setBackgroundColor(gfx::Color::white());
        field->setPlaceholder("Серия и номер");
        field->setKeyboardType(c.keyboard);
        field->setReturnKeyType(ui::ReturnKeyType::Next);
        auto bar = ui::View::create(gfx::Rect(0, 0, 320, 44));
        bar->setBackgroundColor(gfx::Color::hex(0xF7F7F7));
        auto done = ui::Label::create(gfx::Rect(240, 0, 70, 44));
        done->setText("Готово");
        done->setTextColor(gfx::Color::hex(0x1F5FBF));
        done->setTextAlignment(gfx::TextAlignment::Right);
        bar->addSubview(done);
        // The bar is attached before the field takes focus, so it is there when the band first
        // comes up.
        field->setInputAccessoryView(bar);
        host.window()->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        loop.runUntilIdle();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*host.window(), 1), c.picture)) << c.picture;
    }
}

TEST_F(InputViewsPicture, WheelAndDatePickerInBothLanguages) {
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 2}};
    auto countries = std::make_shared<Countries>();
    auto wheel = ui::PickerView::create(gfx::Rect(0, 0, 320, 216));
    wheel->setBackgroundColor(gfx::Color::white());
    wheel->setDataSource(countries);
    wheel->setDelegate(countries);
    // Row 2 of component 0, the third name, is selected, so there are rows on both sides of it in
    // the wheel.
    wheel->selectRow(2, 0);
    host.window()->addSubview(wheel);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*wheel, 2), "picker-wheel"));

    // The zone is fixed before the date is built from components. Otherwise the machine's own zone
    // would decide which moment, and perhaps which day, the picker shows.
    core::locale::setDeviceTimeZoneForTesting("Europe/Moscow");
    for (const char* language : {"ru", "uk"}) {
        auto dates = ui::DatePicker::create(gfx::Rect(0, 0, 320, 216));
        dates->setBackgroundColor(gfx::Color::white());
        dates->setLocaleIdentifier(language);
        dates->setDate(core::dateFromComponents({1985, 3, 14, 12, 0, 0}));
        host.window()->addSubview(dates);
        EXPECT_TRUE(
            dvtest::matchesPicture(*dvtest::renderView(*dates, 2), std::string("datepicker-") + language))
            << language;
        // Both language passes share one host window, so the first picker is taken out before the
        // second is added.
        dates->removeFromSuperview();
    }
}

} // namespace
