#pragma once

#include "EditingTestSupport.h"
#include "support/PictureTest.h"

#include <gtest/gtest.h>
#include <string>

// The devices the editing screens are pictured on, and how a picture is taken.
namespace edittest {

struct Look {
    ui::Idiom idiom;
    const char* language;
    std::string suffix() const {
        return std::string(idiom == ui::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

// The phone and the tablet, each in Russian and in Ukrainian.
inline constexpr Look kLooks[] = {
    {ui::Idiom::Phone, "ru"}, {ui::Idiom::Phone, "uk"}, {ui::Idiom::Pad, "ru"}, {ui::Idiom::Pad, "uk"}};

// Lets the window settle, then compares it with the reference picture of the name.
inline void expectWindow(EditorHarness& app, const std::string& name) {
    EditorHarness::settle(1);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*app.host->window(), 2), name)) << name;
}

} // namespace edittest
