// A form of the house's fields driven as a user drives it: found by what they show, tapped,
// typed and pasted into, a wheel turned and a switch toggled through the window's input.

#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ViewController.h"
#include "support/ui/HostHarness.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {

// What the form hands over when "Сохранить" is tapped.
struct Saved {
    std::string lastName;
    std::string number;
    std::string country;
    bool reminder{false};
};

// A form taller than the phone's window: two text fields, a country on a wheel, and far below a
// reminder switch and the save button, so that reaching them takes a scroll.
class Form {
public:
    Form() {
        auto content = screen->view();
        content->setBackgroundColor(gfx::Color::white());
        scroll = ui::ScrollView::create(content->bounds());
        // Room below the button for the keyboard band, as a form adds while the band is up.
        scroll->setContentSize({320, 1300});
        content->addSubview(scroll);

        lastName = Theme::textFieldWithPlaceholder("Фамилия", ui::KeyboardType::Default, {});
        lastName->setFrame({20, 40, 280, 44});
        number = Theme::textFieldWithPlaceholder("Номер", ui::KeyboardType::NumberPad, {}, "nnn nnn");
        number->setFrame({20, 100, 280, 44});
        country = Theme::pickerTextFieldWithPlaceholder(
            "Страна", {},
            {"Россия", "Украина", "Беларусь", "Казахстан", "Армения", "Грузия", "Молдова", "Латвия"});
        country->setFrame({20, 160, 280, 44});

        auto reminderLabel = ui::Label::create({20, 800, 200, 31});
        reminderLabel->setText("Напоминать");
        reminder = ui::Switch::create({240, 800, 51, 31});
        auto save = ui::Button::create(ui::ButtonType::System, {20, 1000, 280, 44});
        save->setTitle("Сохранить");
        save->addAction(
            [this](ui::Control&) {
                saved = Saved{lastName->text(), number->text(), country->text(), reminder->isOn()};
            },
            ui::ControlEvent::TouchUpInside);
        for (const std::shared_ptr<ui::View>& view :
             std::vector<std::shared_ptr<ui::View>>{lastName, number, country, reminderLabel, reminder, save})
            scroll->addSubview(view);
    }

    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<InputMaskTextField> lastName;
    std::shared_ptr<InputMaskTextField> number;
    std::shared_ptr<PickerTextField> country;
    std::shared_ptr<ui::Switch> reminder;
    std::optional<Saved> saved;
};

TEST(FormDriving, FieldsAWheelAndASwitchFilledThroughTheWindow) {
    dvtest::HostHarness harness;
    Form form;
    harness.showRoot(form.screen);
    auto user = harness.user();
    const auto find = harness.find();

    user.type(find.placeholder("Фамилия"), "Шевченко-Ёлкина");
    EXPECT_EQ(dvtest::shownText(*form.lastName), "Шевченко-Ёлкина");
    // The mask lays a pasted text out.
    user.paste(find.placeholder("Номер"), "123456");
    EXPECT_EQ(form.number->text(), "123 456");

    // The country field's wheel stands in the keyboard band once the field has the focus.
    user.tap(find.placeholder("Страна"));
    const auto wheel = harness.find().ofClass<ui::PickerView>();
    user.pickTitle(wheel, "Молдова");
    EXPECT_EQ(form.country->text(), "Молдова");
    user.pick(wheel, 1);
    EXPECT_EQ(form.country->text(), "Украина");

    ASSERT_FALSE(form.reminder->isOn());
    user.toggle(harness.find().ofClass<ui::Switch>());
    EXPECT_TRUE(form.reminder->isOn());
    EXPECT_GT(form.scroll->contentOffset().y, 0) << "the switch lay below the window";

    user.tapText("Сохранить");
    ASSERT_TRUE(form.saved);
    EXPECT_EQ(form.saved->lastName, "Шевченко-Ёлкина");
    EXPECT_EQ(form.saved->number, "123 456");
    EXPECT_EQ(form.saved->country, "Украина");
    EXPECT_TRUE(form.saved->reminder);
}

// Each way of not finding says what was looked for.
TEST(FormDriving, AFailedSearchNamesWhatWasLookedFor) {
    dvtest::HostHarness harness;
    Form form;
    harness.showRoot(form.screen);
    auto covered = ui::Label::create({0, 0, 320, 568});
    covered->setText("Обложка");
    covered->setUserInteractionEnabled(true);
    auto hidden = ui::Label::create({0, 0, 10, 10});
    hidden->setText("Невидимка");
    hidden->setHidden(true);
    form.scroll->addSubview(hidden);
    auto twin = ui::Label::create({20, 300, 200, 20});
    twin->setText("Напоминать");
    form.scroll->addSubview(twin);
    const auto find = harness.find();

    const struct {
        const char* name;
        std::function<void()> action;
        std::vector<std::string> message;
    } cases[] = {
        {"missing text", [&] { find.text("Отправить"); }, {"\"Отправить\"", "\"Сохранить\""}},
        {"hidden view", [&] { find.text("Невидимка"); }, {"\"Невидимка\""}},
        {"two views", [&] { find.text("Напоминать"); }, {"2 shown views", "\"Напоминать\""}},
        {"placeholder", [&] { find.placeholder("Имя"); }, {"\"Имя\"", "\"Фамилия\"", "\"Страна\""}},
        {"class", [&] { find.ofClass<ui::PickerView>(); }, {"ui::PickerView"}},
        {"no such row",
         [&] {
             harness.user().tap(find.placeholder("Страна"));
             harness.user().pickTitle(harness.find().ofClass<ui::PickerView>(), "Франция");
         },
         {"\"Франция\"", "\"Молдова\""}},
        {"covered",
         [&] {
             harness.window()->addSubview(covered);
             harness.user().tap(find.placeholder("Фамилия"));
         },
         {"\"Обложка\"", "covered"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "no failure";
        } catch (const dvtest::ViewNotFound& failure) {
            for (const auto& part : c.message)
                EXPECT_NE(std::string(failure.what()).find(part), std::string::npos) << failure.what();
        }
    }
}

} // namespace
