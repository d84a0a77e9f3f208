#pragma once

#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>
#include <string>

namespace dvtest {

// One device a screen's reference picture is recorded on: its idiom and the program language.
struct Look {
    gfx::Idiom idiom;
    const char* language;
    // The end of the picture's name: "-iphone-ru", "-ipad-uk".
    std::string suffix() const {
        return std::string(idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

// Both idioms in both languages.
inline constexpr Look kLooks[] = {
    {gfx::Idiom::Phone, "ru"}, {gfx::Idiom::Phone, "uk"}, {gfx::Idiom::Pad, "ru"}, {gfx::Idiom::Pad, "uk"}};

// Lets the window settle for a second of the loop, then compares it, drawn at scale 2, with the
// reference picture of the name.
inline void expectWindowPicture(ui::Window& window, const std::string& name) {
    core::RunLoop::main().runFor(1);
    EXPECT_TRUE(matchesPicture(*renderView(window, 2), name)) << name;
}

} // namespace dvtest
