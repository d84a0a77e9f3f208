#pragma once

#include "platform/core/Text.h"

#include <string>

namespace ui {

class TextField;

// What a one-line field asks and tells its delegate. Every answer defaults to yes, so a delegate
// overrides only the questions it cares about.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField& /*field*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField& /*field*/) {}
    virtual bool textFieldShouldEndEditing(TextField& /*field*/) { return true; }
    virtual void textFieldDidEndEditing(TextField& /*field*/) {}
    // Asked before every change a user makes (typing, deleting, pasting, a committed input
    // method text, a custom pad): the UTF-16 range of the current text and what replaces it.
    // A no leaves text and caret as they were.
    virtual bool textFieldShouldChangeCharacters(TextField& /*field*/, core::text::Range /*range*/,
                                                 const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& /*field*/) { return true; }
    virtual bool textFieldShouldReturn(TextField& /*field*/) { return true; }
};

} // namespace ui
