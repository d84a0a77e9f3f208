#pragma once

#include "app/PasswordViewController.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "platform/core/Bundle.h"
#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/core/StringTable.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/screens/ScreenHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace apptest {

// A window of the idiom in the headless host with the program's navigation stack (a plain screen
// at its root), over the common screen harness.
class ScreenHarness : public dvtest::ScreenHarness {
public:
    explicit ScreenHarness(gfx::Idiom idiom, std::string language = "ru", double scale = 2)
        : dvtest::ScreenHarness({idiom, std::move(language), false, scale}) {
        showStack();
    }
};

// Records what a password screen's actions received.
struct ActionLog {
    std::vector<std::string> positives;
    int negatives{0};

    void attach(PasswordViewController& screen) {
        screen.setPositive(
            [this](const std::shared_ptr<PasswordViewController>& s) { positives.push_back(s->input()); });
        screen.setNegative([this](const std::shared_ptr<PasswordViewController>&) { ++negatives; });
    }
};

// Picture tests over both idioms and both languages: the parameters and their readable names.
inline auto idiomsAndLanguages() {
    return ::testing::Combine(::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad),
                              ::testing::Values(std::string("ru"), std::string("uk")));
}

inline std::string
idiomAndLanguageName(const ::testing::TestParamInfo<std::tuple<gfx::Idiom, std::string>>& info) {
    return std::string(std::get<0>(info.param) == gfx::Idiom::Phone ? "Iphone" : "Ipad") +
           (std::get<1>(info.param) == "ru" ? "Ru" : "Uk");
}

} // namespace apptest
