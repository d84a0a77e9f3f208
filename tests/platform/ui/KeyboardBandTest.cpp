/*
 * Checks when the keyboard band appears, moves and hides, which notifications it posts with which
 * frames, and which keyboard it shows. The fixture listens to the four show and hide notifications
 * and stores each in `heard`, which tests compare with an expected sequence. Focus changes on text
 * fields drive the band. Some tests make it instant, so that every "will" is followed at once by
 * its "did"; another lets it slide and moves the manual clock to look in between.
 */
#include "platform/ui/KeyboardBand.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/KeyboardPictureView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Rect;
namespace keyboard = ui::keyboard;

// One notification cut down to a short name and its two frames. The defaulted comparison lets a
// test match a whole sequence at once.
struct Heard {
    std::string name;
    Rect begin, end;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// The test library uses this to print readable frames when two sequences differ.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.name << " " << h.begin.x() << "," << h.begin.y() << "," << h.begin.width() << ","
               << h.begin.height() << " -> " << h.end.x() << "," << h.end.y() << "," << h.end.width() << ","
               << h.end.height();
}

class KeyboardBandTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        for (const char* name : {keyboard::kWillShowNotification, keyboard::kDidShowNotification,
                                 keyboard::kWillHideNotification, keyboard::kDidHideNotification})
            center.addObserver(this, name, nullptr, [this](const core::Notification& n) {
                // A failed assertion returns from this callback only: the notification is not
                // recorded, and the missing entry shows up in the test's own comparison.
                const auto info = keyboard::KeyboardInfo::from(n.userInfo);
                ASSERT_TRUE(info);
                EXPECT_EQ(info->duration, ui::KeyboardBand::kDuration);
                heard.push_back({shortName(n.name), info->beginFrame, info->endFrame});
            });
    }
    void TearDown() override {
        // The observers capture this fixture, so they are removed before the loop is reset and the
        // object goes away; a later notification would otherwise reach a destroyed test.
        center.removeObserver(this);
        ui::KeyboardBand::setInstant(false);
        // One test switches the shared screen to the tablet, so the phone setting is put back
        // after each.
        gfx::Screen::main().configure(gfx::Idiom::Phone, 1);
        loop.resetForTesting();
    }
    static std::string shortName(const std::string& name) {
        if (name == keyboard::kWillShowNotification)
            return "will-show";
        if (name == keyboard::kDidShowNotification)
            return "did-show";
        if (name == keyboard::kWillHideNotification)
            return "will-hide";
        // Only four names are observed, so whatever is left at this point is the did-hide one.
        return "did-hide";
    }
    std::shared_ptr<ui::TextField> field(host::Host& host, double y) {
        auto f = ui::TextField::create(Rect(0, y, 320, 44));
        host.window()->addSubview(f);
        return f;
    }

    core::RunLoop& loop = core::RunLoop::main();
    core::NotificationCenter& center = core::NotificationCenter::defaultCenter();
    std::vector<Heard> heard;
};

TEST_F(KeyboardBandTest, FourNotificationsInOrderAcrossFocusChangesAndRotation) {
    ui::KeyboardBand::setInstant(true);
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    auto name = field(host, 20);
    auto number = field(host, 70);
    number->setKeyboardType(ui::KeyboardType::NumberPad);
    auto picked = field(host, 120);
    auto wheel = ui::View::create(Rect(0, 0, 320, 216));
    auto bar = ui::View::create(Rect(0, 0, 320, 44));
    picked->setInputView(wheel);
    picked->setInputAccessoryView(bar);
    auto pin = field(host, 170);
    // This field takes focus without bringing up a band, so it must add nothing to `heard`.
    pin->setShowsInputBand(false);
    auto& band = host.window()->keyboardBand();

    // From hidden, the band starts just below the 568 point window and ends at 568 - 216 = 352.
    ASSERT_TRUE(name->becomeFirstResponder());
    ASSERT_TRUE(number->becomeFirstResponder()); // the same height: the band stays, nothing is said
    EXPECT_EQ(band.keyboardPicture()->traits().keyboardType, ui::KeyboardType::NumberPad);
    // The wheel of 216 plus the bar of 44 make 260, so the top rises from 352 to 568 - 260 = 308.
    // The old frame is reported as the beginning of the new one.
    ASSERT_TRUE(picked->becomeFirstResponder()); // taller: said again, no hide between
    EXPECT_EQ(band.view()->superview().get(), host.window().get());
    EXPECT_EQ(bar->superview(), band.view());
    EXPECT_EQ(bar->frame(), Rect(0, 0, 320, 44)); // the accessory on top of the wheel
    EXPECT_EQ(wheel->frame(), Rect(0, 44, 320, 216));
    // Hiding keeps the height of 260 and moves the top to 568. The band's view also leaves the
    // window, as checked below.
    ASSERT_TRUE(picked->resignFirstResponder());
    EXPECT_FALSE(band.isVisible());
    EXPECT_EQ(band.view()->superview(), nullptr);
    ASSERT_TRUE(pin->becomeFirstResponder()); // no band for it, and no word about one
    ASSERT_TRUE(pin->resignFirstResponder());

    const std::vector<Heard> expected = {
        {"will-show", Rect(0, 568, 320, 216), Rect(0, 352, 320, 216)},
        {"did-show", Rect(0, 568, 320, 216), Rect(0, 352, 320, 216)},
        {"will-show", Rect(0, 352, 320, 216), Rect(0, 308, 320, 260)},
        {"did-show", Rect(0, 352, 320, 216), Rect(0, 308, 320, 260)},
        {"will-hide", Rect(0, 308, 320, 260), Rect(0, 568, 320, 260)},
        {"did-hide", Rect(0, 308, 320, 260), Rect(0, 568, 320, 260)},
    };
    EXPECT_EQ(heard, expected);

    // A turn of the device re-posts the band with its landscape height.
    heard.clear();
    ASSERT_TRUE(name->becomeFirstResponder());
    // The window is now 320 high and the landscape band 162, so its top is 320 - 162 = 158. The
    // begin frame is still the portrait one.
    host.window()->setFrame(Rect(0, 0, 568, 320));
    const std::vector<Heard> turned = {
        {"will-show", Rect(0, 568, 320, 216), Rect(0, 352, 320, 216)},
        {"did-show", Rect(0, 568, 320, 216), Rect(0, 352, 320, 216)},
        {"will-show", Rect(0, 352, 320, 216), Rect(0, 158, 568, 162)},
        {"did-show", Rect(0, 352, 320, 216), Rect(0, 158, 568, 162)},
    };
    EXPECT_EQ(heard, turned);
}

TEST_F(KeyboardBandTest, TheBandShowsTheKeyboardAMultiLineViewAsksFor) {
    ui::KeyboardBand::setInstant(true);
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    struct Case {
        ui::ReturnKeyType returnKey;
        ui::Capitalization capitals;
        ui::KeyboardType keyboard;
    };
    // Neighbouring rows differ in all three settings, so traits left over from the previous view
    // would be noticed.
    const Case cases[] = {
        {ui::ReturnKeyType::Done, ui::Capitalization::Sentences, ui::KeyboardType::Default},
        {ui::ReturnKeyType::Next, ui::Capitalization::None, ui::KeyboardType::NumbersAndPunctuation},
        {ui::ReturnKeyType::Default, ui::Capitalization::Words, ui::KeyboardType::Default},
    };
    for (const auto& c : cases) {
        auto view = ui::TextView::create(Rect(0, 20, 320, 80));
        view->setReturnKeyType(c.returnKey);
        view->setCapitalization(c.capitals);
        view->setKeyboardType(c.keyboard);
        view->setEnablesReturnKeyAutomatically(true);
        host.window()->addSubview(view);
        ASSERT_TRUE(view->becomeFirstResponder());
        const auto shown = host.window()->keyboardBand().keyboardPicture()->traits();
        EXPECT_EQ(shown.returnKeyType, c.returnKey);
        EXPECT_EQ(shown.capitalization, c.capitals);
        EXPECT_EQ(shown.keyboardType, c.keyboard);
        EXPECT_TRUE(shown.enablesReturnKeyAutomatically);
        // Taken out so that the next view gets focus on its own in the same window.
        view->removeFromSuperview();
    }
}

TEST_F(KeyboardBandTest, TheBandSlidesForItsDurationAndEveryWillHasItsDid) {
    host::Host host{host::HostOptions{gfx::Idiom::Pad, 1}};
    // Instant mode is off in this test, so the band really slides, and the shared screen is set to
    // match the tablet host.
    gfx::Screen::main().configure(gfx::Idiom::Pad, 1);
    auto a = field(host, 20);
    ASSERT_TRUE(a->becomeFirstResponder());
    // At 0.1 s the slide is still under way and only will-show has been posted; the further 0.25 s
    // bring it to 0.35 s, past the end, and did-show follows.
    loop.runFor(0.1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].end, Rect(0, 760, 768, 264)); // the tablet's keyboard
    loop.runFor(0.25);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].name, "did-show");

    // Hiding before the slide in has ended: did-show comes first, then the hide.
    heard.clear();
    // No time passes between these three calls. Each reversal first finishes the slide before it,
    // so did-hide comes before will-show and did-show before the last will-hide.
    ASSERT_TRUE(a->resignFirstResponder());
    ASSERT_TRUE(a->becomeFirstResponder());
    ASSERT_TRUE(a->resignFirstResponder());
    // Lets the last slide run out, which posts the final did-hide.
    loop.runFor(1);
    std::vector<std::string> names;
    for (const auto& h : heard)
        names.push_back(h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"will-hide", "did-hide", "will-show", "did-show", "will-hide",
                                               "did-hide"}));
}

TEST_F(KeyboardBandTest, TheKeyboardPictureNamesTheReturnKeyInTheLanguage) {
    const struct {
        ui::ReturnKeyType type;
        const char* language;
        const char* title;
    } cases[] = {
        {ui::ReturnKeyType::Next, "ru", "Далее"}, {ui::ReturnKeyType::Done, "ru", "Готово"},
        {ui::ReturnKeyType::Next, "uk", "Далі"},  {ui::ReturnKeyType::Default, "uk", "Ввід"},
        {ui::ReturnKeyType::Go, "ru", "Перейти"},
    };
    // The language is passed in directly, so neither a host nor a language override is needed.
    // Next appears in both languages, which shows that the title depends on the language as well
    // as the key type.
    for (const auto& c : cases)
        EXPECT_EQ(ui::KeyboardPictureView::returnKeyTitle(c.type, c.language), c.title) << c.language;
}

} // namespace
