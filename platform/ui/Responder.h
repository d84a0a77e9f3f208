#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/KeyPress.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class View;
class Window;

// The shared edit actions of the edit menu and of Ctrl+X/C/V/A.
// Undo and Redo come from the keyboard only (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y); the edit menu offers the rest.
enum class EditAction { Cut, Copy, Paste, Delete, Select, SelectAll, Undo, Redo };

// The keyboard's look and behaviour a text responder asks for. Stored and shown on the band's
// picture; the physical keyboard types whatever it types.
enum class KeyboardType { Default = 0, NumbersAndPunctuation = 2, NumberPad = 4, PhonePad = 5 };
enum class ReturnKeyType { Default = 0, Go = 1, Next = 4, Search = 6, Send = 7, Done = 9 };
enum class Capitalization { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };

struct TextInputTraits {
    KeyboardType keyboardType{KeyboardType::Default};
    ReturnKeyType returnKeyType{ReturnKeyType::Default};
    Capitalization capitalization{Capitalization::Sentences};
    bool enablesReturnKeyAutomatically{false};
    bool secureTextEntry{false};
    friend bool operator==(const TextInputTraits&, const TextInputTraits&) = default;
};

// Anything that takes keys, typed text and edit actions: views, and view controllers between a
// controller's root view and its superview. Each window has at most one first responder; the
// window hands it every key, text and edit action, and whatever it does not take travels up the
// chain (a view, its controller, its superview, ... the window).
//
// Focus moves in the phone's order: the new responder is asked (canBecomeFirstResponder, then
// shouldBecomeFirstResponder, where a field asks its delegate), then the old one
// (canResignFirstResponder, then shouldResignFirstResponder; a no leaves focus where it was),
// then the old one hears didResignFirstResponder, then the new one didBecomeFirstResponder; then
// the window swaps the input views.
class Responder {
public:
    virtual ~Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // -- the chain
    // Where what this responder does not take goes next; null ends the chain.
    virtual Responder* nextResponder() const { return nullptr; }

    // -- first responder
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Yes when this responder is first afterwards (also when it already was).
    bool becomeFirstResponder();
    // Yes when this responder is not first afterwards.
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // -- input; each answers whether it was taken. The defaults pass it up the chain.
    virtual bool keyDown(const KeyPress& press);
    // Text typed or committed by an input method, to replace the selection.
    virtual bool insertText(const std::string& text);
    // An input method's composition in progress (empty ends it without a commit); the cursor is a
    // UTF-16 offset in it.
    virtual bool setMarkedText(const std::string& text, std::size_t cursor);

    // -- edit actions
    virtual bool canPerformAction(EditAction action) const;
    virtual void performAction(EditAction action);
    // The first responder along the chain from this one that can perform the action, or null.
    Responder* targetForAction(EditAction action);
    // Performs the action on its target; no when nobody along the chain can.
    bool sendAction(EditAction action);
    // Where the edit menu points while this responder is first, in window coordinates (its
    // selection, or its caret); none when it offers no menu of its own.
    virtual std::optional<gfx::Rect> editMenuTargetRect() const { return std::nullopt; }

    // -- what the window shows while this responder is first
    // Typing goes here: the desktop's text input is on and a keyboard band is shown.
    virtual bool isTextInputResponder() const { return false; }
    // Shows the band (its input view, or the keyboard) while first; a hidden field typed by an
    // on-screen pad answers no.
    virtual bool showsInputBand() const { return isTextInputResponder(); }
    virtual TextInputTraits textInputTraits() const { return {}; }
    // Replaces the keyboard in the band (a picker wheel, a date picker).
    virtual std::shared_ptr<View> inputView() const { return nullptr; }
    // Shown on top of the band (a previous/next/Done bar).
    virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }
    // The caret in window coordinates, where an input method shows its candidates.
    virtual std::optional<gfx::Rect> textInputRect() const { return std::nullopt; }
    // Makes the window pick up a changed input view, accessory view or traits.
    void reloadInputViews();

protected:
    Responder() = default;
    // Asked only when focus is about to move (unlike the can- questions, which anyone may ask).
    virtual bool shouldBecomeFirstResponder() { return true; }
    virtual bool shouldResignFirstResponder() { return true; }
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // The window this responder belongs to, or null (it then cannot become first).
    virtual Window* responderWindow() const = 0;
    // A weak handle on this responder, so the window never keeps it alive.
    virtual std::weak_ptr<Responder> weakResponder() = 0;

private:
    friend class Window;
};

} // namespace ui
