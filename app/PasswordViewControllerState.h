#pragma once

#include <memory>
#include <string>

class PasswordViewController;

// What the password screen's edit view shows in one state of the screen. A state holds nothing;
// a new one is made at every transition and only the screen keeps it. The base gives the common
// look (the font by `secure`, the text colour by `busy`); each state overrides what it changes.
class PasswordViewControllerState : public std::enable_shared_from_this<PasswordViewControllerState> {
public:
    virtual ~PasswordViewControllerState() = default;

    // The state's look, applied when it becomes current.
    virtual void update(PasswordViewController& controller);
    virtual void updateInput(const std::string& input, PasswordViewController& controller);
    virtual void updatePlaceholder(const std::string& placeholder, PasswordViewController& controller);
    virtual void updateInvalidPlaceholder(const std::string& placeholder, PasswordViewController& controller);
    virtual void updateSecure(bool secure, PasswordViewController& controller);
    virtual void updateInvalid(bool invalid, PasswordViewController& controller);
    virtual void updateInvalidHint(const std::string& hint, PasswordViewController& controller);
    virtual void updateBusy(bool busy, PasswordViewController& controller);

    // Transitions: a new state made current.
    void toEmptyState(PasswordViewController& controller);
    void toNonEmptyState(PasswordViewController& controller, const std::string& input);
    void toInvalidState(PasswordViewController& controller);

    // The edit view's font sizes: bullets large, text and placeholders small.
    static constexpr double kSecureFontSize = 40;
    static constexpr double kPlainFontSize = 15;
};
