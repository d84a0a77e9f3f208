#include "platform/host/Host.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/ui/HostHarness.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A form of fields in a scroll view, the first being edited (the keyboard is up): the driver
// must bring the last field above the keyboard without touching any field on the way (a touch
// would take the focus, as the date field did).
TEST(DriverScroll, BringsALowFieldAboveTheKeyboardWithoutTouchingAField) {
    struct Case {
        const char* name;
        double gap; // between the rows: headers a finger can rest on, or none
    };
    for (const Case c : {Case{"headers between the rows", 30}, Case{"rows back to back", 0}}) {
        SCOPED_TRACE(c.name);
        const dvtest::HostHarness platform({gfx::Idiom::Phone, "ru", false, 1});
        host::Host& host = platform.host();
        const gfx::Rect bounds = host.window()->bounds();
        auto scroll = ui::ScrollView::create(bounds);
        host.window()->addSubview(scroll);
        std::vector<std::shared_ptr<ui::TextField>> fields;
        double y = 0;
        for (int i = 0; i < 20; ++i) {
            y += c.gap;
            auto field = ui::TextField::create({0, y, bounds.width(), 44});
            scroll->addSubview(field);
            fields.push_back(field);
            y += 44;
        }
        scroll->setContentSize({bounds.width(), y});
        dvtest::Driver user(host);
        user.tap(fields.front());
        ASSERT_TRUE(fields.front()->isFirstResponder());
        auto& band = host.window()->keyboardBand();
        ASSERT_TRUE(band.isVisible());
        // Room to scroll the last row above the keyboard, as a form makes while it is up.
        scroll->setContentInset({0, 0, band.frame().height(), 0});

        user.scrollToVisible(fields.back());
        EXPECT_TRUE(fields.front()->isFirstResponder()) << "a drag touched a field";
        const gfx::Rect last = fields.back()->convertRectToView(fields.back()->bounds(), nullptr);
        EXPECT_LE(last.maxY(), band.frame().y() + 0.5);
        EXPECT_GE(last.y(), 0);
    }
}

} // namespace
