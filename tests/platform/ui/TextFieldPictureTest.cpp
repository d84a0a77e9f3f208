#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/TextField.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

class TextFieldPicture : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
    }
    void TearDown() override { loop.resetForTesting(); }

    // A column of house-like rows in a window of its own (one first responder per window).
    std::vector<std::shared_ptr<ui::TextField>> column(host::Host& host, int rows) {
        auto back = ui::View::create(gfx::Rect(0, 0, 320, rows * 44));
        back->setBackgroundColor(gfx::Color::white(0.94));
        host.window()->addSubview(back);
        std::vector<std::shared_ptr<ui::TextField>> fields;
        for (int i = 0; i < rows; ++i) {
            auto field = ui::TextField::create(gfx::Rect(0, i * 44, 320, 43));
            field->setBackgroundColor(gfx::Color::white());
            field->setFont(gfx::Font("HelveticaNeue", 16));
            field->setTextColor(gfx::Color::hex(0x1F5FBF));
            field->setLeftView(ui::View::create(gfx::Rect(0, 0, 18, 0)));
            field->setLeftViewMode(ui::TextFieldViewMode::Always);
            back->addSubview(field);
            fields.push_back(field);
        }
        m_back = back;
        return fields;
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::View> m_back;
};

// Placeholder, plain text, secure text, a text longer than the field, and a selection.
TEST_F(TextFieldPicture, StatesOfAField) {
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 2}};
    auto fields = column(host, 5);
    fields[0]->setPlaceholder("Фамилия");
    fields[1]->setText("Шевченко Тарас Григорович");
    fields[2]->setSecureTextEntry(true);
    fields[2]->setText("пароль");
    fields[3]->setText("Кем выдан: отделом УФМС России по городу Москве");
    fields[4]->setText("Иван Петрович Сидоров");
    ASSERT_TRUE(fields[4]->becomeFirstResponder());
    fields[4]->setSelectedRange({5, 8});
    loop.runUntilIdle();
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*m_back, 2), "textfield-states"));
}

// A text longer than its field: at rest it ends with an ellipsis inside the field, whatever the
// place of the cut (a letter, a space, bullets); a text that fits is drawn whole; editing, the same
// text scrolls to the caret instead.
TEST_F(TextFieldPicture, ALongTextAtRestEndsWithAnEllipsis) {
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 2}};
    auto fields = column(host, 5);
    fields[0]->setText("ГОР. САНКТ-ПЕТЕРБУРГ, ЛЕНИНГРАДСКАЯ ОБЛАСТЬ");
    fields[1]->setText("ОТДЕЛОМ УФМС РОССИИ ПО ГОР. МОСКВЕ");
    fields[2]->setSecureTextEntry(true);
    fields[2]->setText("очень-длинный-пароль-которому-не-хватит-места");
    fields[3]->setText("Шевченко Тарас Григорович");
    fields[4]->setText("ОТДЕЛОМ УФМС РОССИИ ПО ГОР. МОСКВЕ");
    ASSERT_TRUE(fields[4]->becomeFirstResponder());
    loop.runUntilIdle();
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*m_back, 2), "textfield-long-at-rest"));
}

// The caret after typing, at the end of a long text scrolled into sight, and in a composition.
TEST_F(TextFieldPicture, CaretWhileEditing) {
    const char* pictures[] = {"textfield-caret", "textfield-caret-scrolled", "textfield-caret-composing"};
    for (int i = 0; i < 3; ++i) {
        host::Host host{host::HostOptions{gfx::Idiom::Phone, 2}};
        auto field = column(host, 1).front();
        ASSERT_TRUE(field->becomeFirstResponder());
        if (i == 0)
            host.typeText("Київ, вул. Хрещатик");
        else if (i == 1)
            host.typeText("Кем выдан: отделом УФМС России по городу Москве");
        else {
            host.typeText("до ");
            host.markedText("при", 2);
        }
        loop.runUntilIdle();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*m_back, 2), pictures[i])) << pictures[i];
    }
}

} // namespace
