#pragma once

#include "platform/ui/View.h"

#include <memory>

// One rule of the screens' layout: an edge of a view kept at a distance (the constant) inside the
// same edge of its superview, or a fixed width or height. Its owner changes the constant and the
// view's superview applies the rule when it lays out; what the rule does not name is kept.
class PinConstraint final {
public:
    enum class Attribute { Top, Bottom, Leading, Trailing, Width, Height };

    PinConstraint(const std::shared_ptr<ui::View>& view, Attribute attribute, double constant = 0);

    std::shared_ptr<ui::View> view() const { return m_view.lock(); }
    Attribute attribute() const { return m_attribute; }
    double constant() const { return m_constant; }
    // Asks the superview for layout when the value changes.
    void setConstant(double constant);
    // Moves or resizes the view so that the rule holds (nothing while the view has no superview).
    void apply() const;

private:
    std::weak_ptr<ui::View> m_view;
    Attribute m_attribute;
    double m_constant{0};
};
