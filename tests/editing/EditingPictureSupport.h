#pragma once

#include "EditingTestSupport.h"
#include "support/PictureTest.h"

#include <string>

namespace edittest {

// The four looks every editor's pictures are taken in: phone and tablet, a Russian and a
// Ukrainian program.
struct Look {
    ui::Idiom idiom;
    const char* language;
    std::string suffix() const {
        return std::string(idiom == ui::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

inline constexpr Look kLooks[] = {
    {ui::Idiom::Phone, "ru"}, {ui::Idiom::Phone, "uk"}, {ui::Idiom::Pad, "ru"}, {ui::Idiom::Pad, "uk"}};

// The window, settled, against the reference picture of the name.
inline void expectWindow(EditorHarness& app, const std::string& name) {
    EditorHarness::settle(1);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*app.host->window(), 2), name)) << name;
}

} // namespace edittest
