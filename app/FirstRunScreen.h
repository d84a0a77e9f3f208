#pragma once

#include "platform/core/Slot.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

class DorvellaViewController;

// The configurable page of the first run and the template update as the sequences drive it: a
// logo, an annotation, and a panel of two row buttons or a progress row with a cancel button,
// configured by a dictionary of published keys and three tap blocks. The first-run screen class
// implements it; the program fills the factory slot.
class FirstRunScreen {
public:
    using Value = std::variant<std::monostate, std::string, gfx::AttributedString, bool, gfx::Font,
                               std::shared_ptr<const gfx::Image>>;
    using Properties = std::map<std::string, Value>;
    using Tap = std::function<void(const std::shared_ptr<FirstRunScreen>&)>;
    using Factory = core::Slot<std::shared_ptr<FirstRunScreen>()>;

    static constexpr const char* kWelcomeLogoImage = "WelcomeLogoImage";
    static constexpr const char* kWelcomeAnnotationString = "WelcomeAnnotationString";
    static constexpr const char* kWelcomeProgressRunningBool = "WelcomeProgressRunningBool";
    static constexpr const char* kWelcomeProgressTitleString = "WelcomeProgressTitleString";
    static constexpr const char* kWelcomeTopButtonIconImage = "WelcomeTopButtonIconImage";
    static constexpr const char* kWelcomeTopButtonTitleString = "WelcomeTopButtonTitleString";
    static constexpr const char* kWelcomeTopButtonFont = "WelcomeTopButtonFont";
    static constexpr const char* kWelcomeBottomButtonIconImage = "WelcomeBottomButtonIconImage";
    static constexpr const char* kWelcomeBottomTitleButtonString = "WelcomeBottomTitleButtonString";
    static constexpr const char* kWelcomeBottomButtonFont = "WelcomeBottomButtonFont";
    // The point size of the two buttons' titles.
    static constexpr double kButtonFontSize = 16;

    virtual ~FirstRunScreen() = default;
    // The screen to push.
    virtual std::shared_ptr<DorvellaViewController> viewController() = 0;
    // Runs the block on the dictionary (it changes only the keys it sets), then shows the result.
    virtual void setProperties(const std::function<void(Properties&)>& block) = 0;
    virtual void setTopButtonTap(Tap tap) = 0;
    virtual void setBottomButtonTap(Tap tap) = 0;
    virtual void setProgressCancelButtonTap(Tap tap) = 0;
    // Shows or hides the progress row in place of the buttons.
    void setProgressRunning(bool running);

    static Factory& factory();
    // A new page from the factory; null when the factory makes none.
    static std::shared_ptr<FirstRunScreen> make();
};
