#pragma once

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
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/screens/ScreenHarness.h"

#include <string>

namespace apptest {

// One screen stack (the program's navigation stack with a plain screen at its root) in the
// headless window of an idiom and language, over the common screen harness.
class StackHarness : public dvtest::ScreenHarness {
public:
    explicit StackHarness(gfx::Idiom idiom = gfx::Idiom::Phone, const std::string& language = "ru")
        : dvtest::ScreenHarness({idiom, language}) {
        showStack();
    }
};

} // namespace apptest
