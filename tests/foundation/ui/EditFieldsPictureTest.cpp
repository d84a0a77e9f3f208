/*
 * Renders the house's edit fields and button rows and compares each result with the picture of the
 * given name. The fixture supplies the host and a coloured background view. A test lays its fields
 * on that view, drives focus and typing through the host, lets the run loop go idle and then
 * renders. Typed text goes to the field that has the focus, so becoming first responder has to
 * come before typing.
 */
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/TextInputExtensions.h"
#include "foundation/ui/Theme.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/Window.h"
#include "support/ui/HostHarness.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

class EditFieldsPicture : public ::testing::Test {
protected:
    // The editors' background behind a column of rows.
    std::shared_ptr<ui::View> form(host::Host& host, double height) {
        auto back = ui::View::create({0, 0, 320, height});
        back->setBackgroundColor(gfx::Color::hex(0xE9E4DA));
        host.window()->addSubview(back);
        return back;
    }

    core::RunLoop& loop = core::RunLoop::main();
    dvtest::HostHarness platform;
};

// Placeholder, a value with its arrow, editing with the caret and the clear button (then a
// selection in the next row), the invalid look, a multi-line field with its placeholder, and the three kinds
// of button rows.
TEST_F(EditFieldsPicture, FieldsAndRowsInTheirStates) {
    host::Host& host = platform.host();
    // The sum is 520: margins of 20 at both ends and between the groups, five field rows (20 to
    // 240), the notes (260 to 348) and three button rows (368 to 500). A row added below needs its
    // height added here, or the background ends short of it.
    auto back = form(host, 20 + 5 * 44 + 20 + 88 + 20 + 3 * 44 + 20);
    const auto screen = std::make_shared<ui::TextFieldDelegate>();
    double y = 20;
    // Takes y by reference and moves it on by 44, so the rows stack in the order of the calls. The
    // first row alone keeps its top separator.
    const auto row = [&](const std::shared_ptr<EditTextField>& field, bool first) {
        field->setFrame({0, y, 320, 44});
        field->setTopSeparatorHidden(!first);
        back->addSubview(field);
        y += 44;
    };
    auto placeholder = Theme::textFieldWithPlaceholder("Фамилия", ui::KeyboardType::Default, screen, 30L);
    row(placeholder, true);
    auto arrow = Theme::pickerTextFieldWithPlaceholder("Гражданство", screen, {"Россия", "Україна"});
    arrow->setObject(PickerValue("Україна"));
    row(arrow, false);
    auto editing = Theme::textFieldWithPlaceholder("Имя", ui::KeyboardType::Default, screen, 30L);
    row(editing, false);
    auto selected = Theme::textFieldWithPlaceholder("Отчество", ui::KeyboardType::Default, screen, 30L);
    selected->setText("Григорович");
    row(selected, false);
    auto invalid = Theme::textFieldWithPlaceholder("Серия и номер", ui::KeyboardType::NumberPad, screen,
                                                   std::string("nn nn nnnnnn"));
    // The invalid look is carried by the placeholder's colour, so the field has to stay empty for
    // the picture to show it.
    invalid->setPlaceholderColor(Theme::textFieldPlaceholderColorInvalid());
    row(invalid, false);

    y += 20;
    auto notes = Theme::textViewWithPlaceholder("Примечание", {});
    back->addSubview(notes);
    notes->setOuterFrame({0, y, 320, 88});
    y += 88 + 20;

    auto scans = Theme::editButtonWithTitle("Сканы документа", [] {});
    scans->setFrame({0, y, 320, 44});
    back->addSubview(scans);
    y += 44;
    auto category = Theme::switchedEditButtonWithTitle("Категория B", [](ui::Switch&) {});
    category->setSwitchOn(true);
    category->setTopSeparatorHidden(true);
    category->setFrame({0, y, 320, 44});
    back->addSubview(category);
    y += 44;
    auto detail = SettingsButton::create({0, y, 320, 44});
    detail->setTitle("Блокировка");
    detail->setTopSeparatorHidden(true);
    detail->setDetail("через 5 минут");
    back->addSubview(detail);

    ASSERT_TRUE(editing->becomeFirstResponder());
    host.typeText("Тарас");
    // Work queued by the typing has to finish before the view is rendered.
    loop.runUntilIdle();
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*back, 2), "editfields-states"));

    // The focus moves on, so the second picture also shows the field above with its typed text but
    // without the focus. The range {0, 5} covers half of the ten letters.
    ASSERT_TRUE(selected->becomeFirstResponder());
    selected->setSelectedRange({0, 5});
    loop.runUntilIdle();
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*back, 2), "editfields-selection"));
}

// The band with the previous/next/Done bar on top, as the editors show it.
TEST_F(EditFieldsPicture, TheBandWithTheNavigationBar) {
    host::Host& host = platform.host();
    auto back = form(host, host.window()->bounds().height());
    auto bar = KeyboardAccessoryInputView::createWithNavigation({}, {});
    bar->setTranslucent(false);
    const auto screen = std::make_shared<ui::TextFieldDelegate>();
    auto first = Theme::textFieldWithPlaceholder("Фамилия", ui::KeyboardType::Default, screen, 30L);
    first->setFrame({0, 84, 320, 44});
    first->setInputAccessoryView(bar);
    back->addSubview(first);
    textinput::setReturnKeyTypeAndReloadInputViews(*first, ui::ReturnKeyType::Next);
    ASSERT_TRUE(first->becomeFirstResponder());
    bar->setPreviousActionEnabled(false);
    bar->setNextActionEnabled(true);
    host.typeText("Сидоренко");
    loop.runUntilIdle();
    // The window is rendered here instead of the background view, because the keyboard band
    // belongs to the window.
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*host.window(), 2), "editfields-band-navigation"));
}

} // namespace
