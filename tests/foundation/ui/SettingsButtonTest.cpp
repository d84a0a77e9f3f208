/*
 * Exercises a settings row: where its title, icon, arrow, switch and detail picker stand, how the
 * title's font and colours react, and what taps and keys do. The tests set properties on one row
 * 320 points wide, force a layout and read the frames of its parts. contentEndX is the shared
 * measure: it is the right limit for the title and the edge the detail field is aligned to.
 * Interaction goes through the host, and the loop must run before its effects are checked.
 */
#include "foundation/ui/SettingsButton.h"

#include "foundation/ui/PickerTextField.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/host/Host.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {

class SettingsButtonTest : public ::testing::Test {
protected:
    void SetUp() override { host.window()->addSubview(row); }
    // Lays the row out first, so the frame reflects the setters called just before.
    gfx::Rect titleFrame() {
        row->layoutIfNeeded();
        return row->titleLabel()->frame();
    }
    // Row point (60, 22) is halfway down the 44-point row. It is converted out of the row's
    // coordinates because the host taps in the window's.
    void tapRow() {
        host.tap(row->convertPointToView({60, 22}, nullptr));
        loop.runUntilIdle();
    }

    core::RunLoop& loop = core::RunLoop::main();
    dvtest::HostHarness platform{{gfx::Idiom::Phone, "ru", false, 1}};
    // Refers into the harness above, so it must stay declared after it. The row comes last and is
    // therefore destroyed before the window's owner.
    host::Host& host = platform.host();
    std::shared_ptr<SettingsButton> row = SettingsButton::create({0, 100, 320, 44});
};

TEST_F(SettingsButtonTest, TheTitleStandsWhereTheRowsPartsLeaveRoom) {
    row->setTitle("Синхронизация");
    ASSERT_TRUE(row->disclosureIndicatorImageView()); // made at creation
    EXPECT_EQ(titleFrame().x(), 18);

    row->setDisclosureIndicatorVisible(false); // a bare row centres its title
    // 160 is half of the row's 320 points.
    EXPECT_DOUBLE_EQ(titleFrame().x() + titleFrame().width() / 2, 160);
    row->setTitlePositionAlwaysLeft(true);
    EXPECT_EQ(titleFrame().x(), 18);

    row->setIcon(gfx::Image::create(24, 24, 1));
    // Left margin 18, icon 24 and a gap of 18 put the title at 60.
    EXPECT_EQ(titleFrame().x(), 18 + 24 + 18);
    row->setIcon(nullptr);
    EXPECT_FALSE(row->iconImageView());

    // A long title ends 18 points before the edge, or 10 before the arrow.
    row->setTitle(std::string(20, 'W') + " очень длинное название строки настроек");
    // Without the arrow the title may run up to 302.
    EXPECT_DOUBLE_EQ(titleFrame().x() + titleFrame().width(), 320 - 18);
    row->setDisclosureIndicatorVisible(true);
    row->layoutIfNeeded();
    // The arrow now ends at 302 itself, and the title's limit moves to 10 points before the
    // arrow's left side.
    const gfx::Rect arrow = row->disclosureIndicatorImageView()->frame();
    EXPECT_DOUBLE_EQ(arrow.x() + arrow.width(), 320 - 18);
    EXPECT_DOUBLE_EQ(titleFrame().x() + titleFrame().width(), arrow.x() - 10);
    EXPECT_DOUBLE_EQ(row->contentEndX(), arrow.x() - 10);

    row->setDetail(""); // nothing to show: no label
    EXPECT_FALSE(row->detailLabel());
}

TEST_F(SettingsButtonTest, ATitleTooLongForItsRoomGivesUpPointsDownToTheMinimumThenIsCut) {
    enum class Outcome { Keeps, Shrinks, IsCut };
    const std::string fits = "Создать учетную запись";
    const std::string shrinks = "Восстановить из резервной копии";
    const std::string tooLong = "Восстановить все документы из резервной копии в облаке";
    const struct {
        // Refers to the strings above, which outlive the table.
        const std::string& title;
        bool centred; // else after an icon, with the arrow at the right
        double width;
        // 0 turns shrinking off: the title that shrinks with a minimum of 12 is cut at its full 16
        // points instead.
        double minimum;
        Outcome outcome;
    } cases[] = {
        {fits, false, 320, 12, Outcome::Keeps},     {shrinks, false, 320, 12, Outcome::Shrinks},
        {tooLong, false, 320, 12, Outcome::IsCut},  {shrinks, false, 320, 0, Outcome::IsCut},
        {shrinks, true, 260, 12, Outcome::Shrinks}, {tooLong, true, 260, 12, Outcome::IsCut},
    };
    row->setTitleFont(Theme::lightFontWithSize(16));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + (c.centred ? " centred" : " after the icon") + " min " +
                     std::to_string(c.minimum));
        row->setIcon(c.centred ? nullptr : gfx::Image::create(24, 24, 1));
        row->setDisclosureIndicatorVisible(!c.centred);
        row->setFrame({0, 100, c.width, 55});
        row->setMinimumTitleFontSize(c.minimum);
        row->setTitle(c.title);
        const gfx::Rect frame = titleFrame();
        const ui::Label& label = *row->titleLabel();
        // A centred title keeps the same margin on both sides, so its start mirrors its end: a
        // limit of 242 in a 260-point row gives a start of 18 and a room of 224. After an icon the
        // start is 60.
        const double start = c.centred ? c.width - row->contentEndX() : 18 + 24 + 18;
        const double room = row->contentEndX() - start;
        EXPECT_DOUBLE_EQ(frame.x(), c.centred ? (c.width - frame.width()) / 2 : start);
        // The tiny tolerance only absorbs floating-point rounding.
        EXPECT_LE(frame.x() + frame.width(), row->contentEndX() + 1e-9);
        EXPECT_GE(frame.x(), start - 1e-9);

        // The size really used for drawing; the label's own font stays as it was set.
        const double size = label.drawnFont().pointSize();
        // Measures the whole title on one line at a given size, in the same light font the row was
        // given.
        const auto widthAt = [&](double points) {
            return gfx::TextMeasurer::shared().singleLineWidth(c.title, Theme::lightFontWithSize(points));
        };
        EXPECT_EQ(label.textLayout().isTruncated(), c.outcome == Outcome::IsCut);
        switch (c.outcome) {
        case Outcome::Keeps:
            EXPECT_EQ(size, 16);
            break;
        case Outcome::Shrinks: // only the points it must give up
            EXPECT_GT(widthAt(16), room);
            EXPECT_LT(size, 16);
            EXPECT_GE(size, c.minimum);
            // One point more would no longer fit, so the title has not shrunk further than needed.
            EXPECT_GT(widthAt(size + 1), room);
            break;
        case Outcome::IsCut:
            // Cutting comes last: the font is already at the minimum, or still at 16 when there is
            // none, and the cut title fills its room exactly.
            EXPECT_EQ(size, c.minimum > 0 ? c.minimum : 16);
            EXPECT_DOUBLE_EQ(frame.width(), room);
            break;
        }
    }
    // The title's own font is not touched: a shorter title is drawn at 16 points again.
    row->setTitle(fits);
    // Called only for its layout, which must happen before the drawn font is read.
    titleFrame();
    EXPECT_EQ(row->titleLabel()->font()->pointSize(), 16);
    EXPECT_EQ(row->titleLabel()->drawnFont().pointSize(), 16);
}

TEST_F(SettingsButtonTest, PartsAreCentredInTheHeightTheSeparatorsLeave) {
    const struct {
        bool topHidden, bottomHidden;
        // The bottom separator takes one point of the 44, so the centre is 43 / 2 = 21.5; with it
        // hidden the centre is 22. The top separator makes no difference either way.
        double centre;
    } cases[] = {{false, false, 21.5}, {true, true, 22}, {false, true, 22}, {true, false, 21.5}};
    row->setTitle("Пароль");
    for (const auto& c : cases) {
        row->setTopSeparatorHidden(c.topHidden);
        row->setBottomSeparatorHidden(c.bottomHidden);
        row->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(row->disclosureIndicatorImageView()->center().y, c.centre)
            << c.topHidden << c.bottomHidden;
        EXPECT_DOUBLE_EQ(row->titleLabel()->center().y, c.centre);
    }
}

TEST_F(SettingsButtonTest, ASwitchTakesTheArrowsPlaceForGoodAndColoursTheTitle) {
    int turns = 0;
    ui::Switch* told = nullptr;
    row->setTitle("Категория B");
    row->setTitleColor(Theme::blueTintColor());
    row->setSwitchOffTitleColor(Theme::textFieldPlaceholderColor());
    // The callback keeps the sender's address so that it can be compared with the row's own switch
    // below.
    row->addSwitch([&](ui::Switch& sender) {
        ++turns;
        told = &sender;
    });
    EXPECT_FALSE(row->disclosureIndicatorImageView());
    // After addSwitch this request has no effect: the arrow is gone and is not made again.
    row->setDisclosureIndicatorVisible(true);
    EXPECT_FALSE(row->disclosureIndicatorImageView()); // no way back
    ASSERT_TRUE(row->switchControl());
    EXPECT_FALSE(row->isSwitchOn());

    // On uses the normal title colour; off uses the separate switch-off colour.
    row->setSwitchOn(true);
    EXPECT_EQ(row->titleLabel()->textColor(), Theme::blueTintColor());
    EXPECT_EQ(turns, 0); // set from code: nobody is told
    row->layoutIfNeeded();
    const gfx::Rect s = row->switchControl()->frame();
    EXPECT_DOUBLE_EQ(s.x() + s.width(), 320 - 18);
    // Taps the middle of the switch itself. It was on, so one tap turns it off, and unlike the
    // setter this does run the callback.
    host.tap(row->convertPointToView({s.x() + s.width() / 2, s.y() + s.height() / 2}, nullptr));
    loop.runUntilIdle();
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(told, row->switchControl().get());
    EXPECT_FALSE(row->isSwitchOn());
    EXPECT_EQ(row->titleLabel()->textColor(), Theme::textFieldPlaceholderColor());
}

TEST_F(SettingsButtonTest, AnAttributedTitleKeepsItsLookAndTheTitleDimsWhenDisabled) {
    row->setTitle("Обычный");
    row->setTitleColor(Theme::grayTextColor());
    row->setEnabled(false);
    // Dimming shows in the colour's alpha: 0.45 when disabled, 0.8 for an enabled secondary row
    // and 1 for a plain enabled one.
    EXPECT_DOUBLE_EQ(row->titleLabel()->textColor().alpha, 0.45);
    row->setSecondaryStyled(true);
    row->setEnabled(true);
    EXPECT_DOUBLE_EQ(row->titleLabel()->textColor().alpha, 0.8);
    row->setSecondaryStyled(false);
    EXPECT_DOUBLE_EQ(row->titleLabel()->textColor().alpha, 1.0);

    // From here the attributed text decides the look. The font set later does not reach the label,
    // and titleColor still returns the gray set before.
    row->setAttributedTitle(gfx::AttributedString("Жирный", {.color = gfx::Color::rgb(1, 0, 0)}));
    EXPECT_TRUE(row->isAttributedTitle());
    row->setTitleFont(Theme::boldFontWithSize(30));
    row->setTitleColor(gfx::Color::rgb(0, 1, 0));
    EXPECT_NE(row->titleLabel()->font(), Theme::boldFontWithSize(30));
    EXPECT_EQ(row->titleColor(), Theme::grayTextColor());
}

TEST_F(SettingsButtonTest, TheDetailPickerComesWithATapAndTellsItsPicks) {
    std::vector<PickerValue> picks;
    row->setTitle("Блокировка");
    // The first function turns a value into the text shown, the last one receives picks. The
    // prefix is for display only: detailObject and the picks hold the bare "5 минут". The
    // formatter dereferences the string, so the values must be strings.
    row->addDetailPicker(
        {"1 минута", "5 минут", "Никогда"}, [](const PickerValue& v) { return "через " + *v.string(); },
        nullptr, [&](const PickerValue& v) { picks.push_back(v); });
    // Set from code, so it is not reported: it is absent from the picks checked below.
    row->setDetailObject(PickerValue("5 минут"));
    const auto& field = row->detailTextField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "через 5 минут");
    EXPECT_EQ(row->detailObject(), PickerValue("5 минут"));
    row->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(field->frame().x() + field->frame().width(), row->contentEndX());
    EXPECT_GT(field->frame().width(), 0);

    tapRow();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(host.window()->keyboardBand().isVisible());
    // The wheel starts on the row of the set value, so one step down from "5 минут" gives
    // "Никогда".
    host.pressKey(ui::Key::Down);
    loop.runUntilIdle();
    EXPECT_EQ(picks, (std::vector<PickerValue>{"Никогда"}));
    EXPECT_EQ(field->text(), "через Никогда");
    // A second tap on the row puts the wheel away again.
    tapRow();
    EXPECT_FALSE(field->isFirstResponder());

    // Return and Escape put the wheel away as the Done bar does, keeping what it picked; no other
    // key is taken from the screen while it is away.
    for (const ui::Key key : {ui::Key::Return, ui::Key::Escape}) {
        SCOPED_TRACE(key == ui::Key::Return ? "Return" : "Escape");
        tapRow();
        ASSERT_TRUE(field->isFirstResponder());
        // One step up from "Никогда" picks "5 минут", which must survive the key that closes the
        // wheel.
        host.pressKey(ui::Key::Up);
        loop.runUntilIdle();
        host.pressKey(key);
        loop.runUntilIdle();
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_FALSE(host.window()->keyboardBand().isVisible());
        EXPECT_EQ(field->text(), "через 5 минут");
        // With the field no longer editing, Down must not turn the wheel, or the text would become
        // "через Никогда".
        host.pressKey(ui::Key::Down);
        loop.runUntilIdle();
        EXPECT_EQ(field->text(), "через 5 минут") << "the wheel is away";
        // Puts the value back so that the next key's pass starts from the same row and Up again
        // has something to pick.
        row->setDetailObject(PickerValue("Никогда"));
    }
    // One pick from the first Down and one from Up in each of the two passes; the values set from
    // code left no trace.
    EXPECT_EQ(picks, (std::vector<PickerValue>{"Никогда", "5 минут", "5 минут"}));

    // While the row is pressed its picker looks pressed too.
    row->setHighlighted(true);
    EXPECT_TRUE(field->isHighlighted());
    row->setHighlighted(false);
    // With the highlight colour disabled, pressing the row no longer passes the pressed look on to
    // the field. The row is released first so that the second press is a real change of state.
    row->setHighlightColorDisabled(true);
    row->setHighlighted(true);
    EXPECT_FALSE(field->isHighlighted());
}

} // namespace
