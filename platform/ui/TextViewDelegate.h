#pragma once

#include "platform/core/Text.h"

#include <string>

namespace ui {

class TextView;

// What a multi-line text view asks and tells its delegate; every answer defaults to yes.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidBeginEditing(TextView& /*view*/) {}
    virtual bool textViewShouldEndEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidEndEditing(TextView& /*view*/) {}
    // Asked before every change a user makes; a typed Return arrives as "\n".
    virtual bool textViewShouldChangeText(TextView& /*view*/, core::text::Range /*range*/,
                                          const std::string& /*replacement*/) {
        return true;
    }
    // After every accepted user change (never for text set from code).
    virtual void textViewDidChange(TextView& /*view*/) {}
    virtual void textViewDidChangeSelection(TextView& /*view*/) {}
};

} // namespace ui
