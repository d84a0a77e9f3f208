/*
 * Passes editing questions and notices on to the outer delegate, and decides itself what a typed
 * change does to the field. An edit either goes through as typed, or this code writes the
 * resulting text and answers false. The outer delegate is held weakly and locked for each call;
 * without one, questions are answered with yes.
 */
#include "foundation/ui/InputMaskDelegate.h"

#include "foundation/ui/InputMaskTextField.h"

namespace text = core::text;

bool InputMaskDelegate::textFieldShouldBeginEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldBeginEditing(field);
}

void InputMaskDelegate::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidBeginEditing(field);
}

bool InputMaskDelegate::textFieldShouldEndEditing(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldEndEditing(field);
}

void InputMaskDelegate::textFieldDidEndEditing(ui::TextField& field) {
    if (auto outer = m_outer.lock())
        outer->textFieldDidEndEditing(field);
}

bool InputMaskDelegate::textFieldShouldClear(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldClear(field);
}

bool InputMaskDelegate::textFieldShouldReturn(ui::TextField& field) {
    auto outer = m_outer.lock();
    return !outer || outer->textFieldShouldReturn(field);
}

// Clamps the range to the text first: with 5 units in the field, location 4 and length 3 become 4
// and 1.
std::string InputMaskDelegate::textAfterChange(core::text::Range range,
                                               const std::string& replacement) const {
    const std::string& current = m_field.text();
    const std::size_t n = text::length(current);
    const std::size_t start = std::min(range.location, n);
    const text::Range clamped{start, std::min(range.length, n - start)};
    return m_field.properMaskedTextForText(text::replaceRange(current, clamped, replacement));
}

bool InputMaskDelegate::textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                                        const std::string& replacement) {
    if (auto outer = m_outer.lock();
        outer && !outer->textFieldShouldChangeCharacters(field, range, replacement))
        return false;
    const std::string& current = m_field.text();
    const std::string proposed = text::replaceRange(current, range, replacement);
    if (!m_field.fitsWithoutCut(proposed)) {
        // Keep only the whole characters of the inserted text that fit; never push out others.
        std::string fitting;
        // Each longer start is tested in its place in the text. With no mask, a limit of 5 and
        // "abc" in the field, "wxyz" typed at the end is cut down to "wx".
        for (std::size_t i = 0, n = text::length(replacement); i < n;) {
            const std::size_t next = text::nextCharacterBoundary(replacement, i);
            const std::string longer = fitting + text::substring(replacement, {i, next - i});
            if (!m_field.fitsWithoutCut(text::replaceRange(current, range, longer)))
                break;
            fitting = longer;
            i = next;
        }
        // Nothing fits: refused, and the selection it would have replaced stays.
        if (!fitting.empty())
            m_field.replaceRange(range, fitting); // asks everyone again, with what fits
        // The field shows that input stopped at the limit, so nothing is lost unnoticed.
        m_field.noteInputRefusedForLength();
        // The part that fits is already in the field, so the original edit must not be applied as
        // well.
        return false;
    }
    const std::string shaped = m_field.properMaskedTextForText(proposed);
    if (shaped == proposed)
        return true;
    // The text is already shaped, so this bypasses the field's setText, which would shape it
    // again.
    m_field.setTextDirectly(shaped);
    return false;
}
