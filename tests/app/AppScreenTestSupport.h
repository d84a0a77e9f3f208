#pragma once

#include "app/AppDelegate.h"
#include "app/AppResumeViewController.h"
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
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/screens/ScreenHarness.h"

#include <memory>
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

    // The program's application delegate over this window, not launched: F2 goes to the
    // background as in the program, the top screen closing what it holds under the resume cover.
    void coverInTheBackground() {
        DorvellaScreens::shared().makeResumeScreen = [] {
            return std::static_pointer_cast<DorvellaViewController>(AppResumeViewController::create());
        };
        m_delegate = std::make_shared<AppDelegate>();
        m_delegate->setWindow(window());
        ui::Application::shared().setDelegate(m_delegate);
    }
    // F2, as the desktop sends it.
    void pressF2() {
        host().key({host::Key::F2, 0, false, false, false});
        settle();
    }

private:
    std::shared_ptr<AppDelegate> m_delegate;
};

} // namespace apptest
