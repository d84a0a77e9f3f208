#pragma once

#include "editing/EditControl.h"
#include "foundation/ui/InputMaskTextField.h"
#include "platform/core/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A masked field whose value is its text with the given characters taken out and nothing else:
// the mask groups with spaces or a hyphen, while a typed capital N or G, a bracket or "№" (mask
// literals elsewhere) is part of the value and is stored.
class StrippedTextEditControl final : public EditControlSlot {
public:
    explicit StrippedTextEditControl(std::string_view stripped)
        : m_stripped(core::text::CharacterSet::fromCharacters(stripped)) {}

    const std::shared_ptr<InputMaskTextField>& control() const { return m_control; }
    std::shared_ptr<ui::View> view() const override { return m_control; }
    bool setView(const std::shared_ptr<ui::View>& view) override;
    bool is(const ui::View* view) const {
        return m_control && static_cast<const ui::View*>(m_control.get()) == view;
    }
    // No value for an absent control or an empty text.
    std::optional<std::string> value() const;
    void fill(const std::optional<std::string>& value);
    bool isChanged() const override;
    // Stores the control's value through the setter only when it changed.
    template <class Setter> void writeIfChanged(Setter&& set) const {
        if (isChanged())
            set(value());
    }

private:
    core::text::CharacterSet m_stripped;
    std::shared_ptr<InputMaskTextField> m_control;
    std::optional<std::optional<std::string>> m_filled;
};
