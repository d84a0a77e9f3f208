#pragma once

#include "app/PasswordEditDelegate.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class AlertView;
}
class DorvellaInput;
class PasswordEdit;
class PasswordView;
class PasswordViewControllerState;

// The one screen behind every password prompt: master password, four-digit PIN, the repeat of a
// new one, and the hint. It holds no password logic: a sequence makes it through a preset, sets
// its texts and its two actions, pushes it, reads input() when the positive action runs and
// answers through setBusy and setInvalid. The screen never pops itself.
//
// What the edit view shows follows three states (empty, typed, rejected); busy is a flag on top of
// any of them. Settings made before the view loads are stored and applied at load.
//
// Contract with a sequence: make the screen with a preset; set the texts and style; set positive
// (always) and negative (when the left button shows); push it. When positive runs, read input();
// set busy before a lasting check; on a rejection set busy off first, then invalid on.
class PasswordViewController : public DorvellaViewController,
                               public PasswordEditDelegate,
                               public ZFKeyboardObserverDelegate {
public:
    using Action = std::function<void(const std::shared_ptr<PasswordViewController>&)>;

    // -- presets; every text is looked up in the main string table when the preset runs
    // Cancel / Next, placeholder "Password", rejection placeholder, secure, Next key; no edit view.
    static std::shared_ptr<PasswordViewController> defaultPasswordViewController();
    // The one-line field; at least one character.
    static void setUpMasterPasswordViewController(PasswordViewController& screen);
    // The four digit places, submitted 0.1 s after the fourth digit; no right button; on the
    // tablet the on-screen digit pad.
    static void setUpPinPasswordViewController(PasswordViewController& screen);
    static std::shared_ptr<PasswordViewController> masterPasswordViewController();
    static std::shared_ptr<PasswordViewController> pinPasswordViewController();
    // 0 master, 1 PIN; null for any other type.
    static std::shared_ptr<PasswordViewController> passwordViewControllerWithPasswordType(int type);
    // The default with the repeat annotation and placeholder; no edit view.
    static std::shared_ptr<PasswordViewController> repeatPasswordViewController();
    static std::shared_ptr<PasswordViewController> repeatMasterPasswordViewController();
    static std::shared_ptr<PasswordViewController> repeatPinPasswordViewController();
    static std::shared_ptr<PasswordViewController> repeatPasswordViewControllerWithPasswordType(int type);
    // The multi-line field: up to 85 characters, may be empty, shown in clear, Done.
    static std::shared_ptr<PasswordViewController> hintPasswordViewController();

    // The maximum of a hint, in UTF-16 units.
    static constexpr int kHintMaximumLength = 85;
    // The delay between the last place of a full input and the automatic positive action.
    static constexpr double kAutomaticPositiveActionDelay = 0.1;

    // -- bar buttons: a text button calling the action, or none while hidden; Escape is the left one
    bool negativeButtonHidden() const { return m_negativeButtonHidden; }
    void setNegativeButtonHidden(bool hidden);
    bool positiveButtonHidden() const { return m_positiveButtonHidden; }
    void setPositiveButtonHidden(bool hidden);
    const std::string& negativeButtonTitle() const { return m_negativeButtonTitle; }
    void setNegativeButtonTitle(const std::string& title);
    const std::string& positiveButtonTitle() const { return m_positiveButtonTitle; }
    void setPositiveButtonTitle(const std::string& title);

    // -- texts
    const std::string& annotation() const { return m_annotation; }
    void setAnnotation(const std::string& annotation);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder);
    const std::string& invalidPlaceholder() const { return m_invalidPlaceholder; }
    void setInvalidPlaceholder(const std::string& placeholder);
    // The account's own hint, shown by the hint button of the rejected state and by showInvalidHint.
    const std::string& invalidHint() const { return m_invalidHint; }
    void setInvalidHint(const std::string& hint);

    // -- the input
    const std::string& input() const { return m_input; }
    void setInput(const std::string& input);
    int minimumInputLength() const { return m_minimumInputLength; }
    void setMinimumInputLength(int length);
    // 0: no limit.
    int maximumInputLength() const { return m_maximumInputLength; }
    void setMaximumInputLength(int length);
    bool automaticPositiveActionWhenMaximumInput() const { return m_automaticPositiveAction; }
    void setAutomaticPositiveActionWhenMaximumInput(bool automatic) { m_automaticPositiveAction = automatic; }
    ui::KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(ui::KeyboardType type);
    ui::ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ui::ReturnKeyType type);
    ui::Capitalization autoCapitalizationType() const { return m_capitalization; }
    void setAutoCapitalizationType(ui::Capitalization type);
    // Bullets in place of the characters.
    bool secure() const { return m_secure; }
    void setSecure(bool secure);

    // -- what a sequence answers
    // Clears the input and shows the rejection; stays set after the user types again (only the
    // state shows that the rejection is over).
    bool invalid() const { return m_invalid; }
    void setInvalid(bool invalid);
    // An activity indicator in place of the right button; the edit view drops keystrokes and the
    // keyboard. The left button stays, so a sequence can cancel a running check. While busy the
    // positive action is not run again.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    // The hint alert at once: the account's hint as it was given. It belongs to this screen and
    // goes when the screen does (a sign-in, an erased account), unanswered.
    void showInvalidHint();

    // -- actions, each receiving the screen
    void setPositive(Action positive) { m_positive = std::move(positive); }
    void setNegative(Action negative) { m_negative = std::move(negative); }
    // Runs the positive action unless busy (the right button, the return key, the full input).
    void positiveButtonTap();
    void negativeButtonTap();

    // -- views; both before the view loads (the presets set them)
    const std::shared_ptr<PasswordEdit>& editView() const { return m_editView; }
    void setEditView(std::shared_ptr<PasswordEdit> editView) { m_editView = std::move(editView); }
    const std::shared_ptr<DorvellaInput>& customInputView() const { return m_inputView; }
    void setInputView(std::shared_ptr<DorvellaInput> inputView) { m_inputView = std::move(inputView); }
    // The screen's view once loaded (null before).
    std::shared_ptr<PasswordView> passwordView() const;

    // -- the state machine
    const std::shared_ptr<PasswordViewControllerState>& state() const { return m_state; }
    // Makes the state current and applies its look at once.
    void setState(std::shared_ptr<PasswordViewControllerState> state);

    // -- screen hooks
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAskPasswordOnResume() const override { return false; }
    // Clears the input.
    void didEnterIntoBackground() override;

    // -- edit view and keyboard
    void passwordEditDidReceiveInput(PasswordEdit& edit, const std::string& replacement,
                                     core::text::Range range) override;
    // Submits only an input of at least the minimum length.
    void passwordEditDidTapReturnKey(PasswordEdit& edit) override;
    void passwordEditDidTapHintButton(PasswordEdit& edit) override;
    void keyboardWillShow(ZFKeyboardObserver& observer, const ZFKeyboardProperties& properties,
                          bool interfaceOrientationWillChange) override;
    void keyboardDidShow(ZFKeyboardObserver& observer, const ZFKeyboardProperties& properties) override;

    ~PasswordViewController() override;

protected:
    PasswordViewController() = default;

private:
    std::shared_ptr<PasswordViewController> self();
    void rebuildNegativeButton();
    void rebuildPositiveButton();
    // Runs a state operation on the current state, kept alive while the state replaces itself.
    void withState(const std::function<void(PasswordViewControllerState&)>& operation);
    void scheduleAutomaticPositiveAction();

    bool m_negativeButtonHidden{false};
    bool m_positiveButtonHidden{false};
    std::string m_negativeButtonTitle;
    std::string m_positiveButtonTitle;
    std::string m_annotation;
    std::string m_input;
    int m_minimumInputLength{0};
    int m_maximumInputLength{0};
    std::string m_placeholder;
    std::string m_invalidPlaceholder;
    std::string m_invalidHint;
    ui::KeyboardType m_keyboardType{ui::KeyboardType::Default};
    ui::ReturnKeyType m_returnKeyType{ui::ReturnKeyType::Default};
    ui::Capitalization m_capitalization{ui::Capitalization::None};
    bool m_secure{false};
    bool m_invalid{false};
    bool m_busy{false};
    bool m_automaticPositiveAction{false};
    Action m_positive;
    Action m_negative;
    std::shared_ptr<PasswordEdit> m_editView;
    std::shared_ptr<DorvellaInput> m_inputView;
    std::shared_ptr<PasswordViewControllerState> m_state;
    std::weak_ptr<ui::AlertView> m_hintAlert;
};
