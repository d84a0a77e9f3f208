/*
 * Applies one layout rule by rewriting a single component of the view's frame. setConstant() only
 * asks for layout; the frame changes when apply() runs. The view is held weakly, so a rule that
 * outlives it does nothing.
 */
#include "foundation/ui/PinConstraint.h"

PinConstraint::PinConstraint(const std::shared_ptr<ui::View>& view, Attribute attribute, double constant)
    : m_view(view), m_attribute(attribute), m_constant(constant) {}

void PinConstraint::setConstant(double constant) {
    if (constant == m_constant)
        return;
    m_constant = constant;
    if (const auto view = m_view.lock())
        if (const auto superview = view->superview())
            superview->setNeedsLayout();
}

void PinConstraint::apply() const {
    const auto view = m_view.lock();
    const auto superview = view ? view->superview() : nullptr;
    if (!superview)
        return;
    const gfx::Size outer = superview->bounds().size;
    const gfx::Rect f = view->frame();
    switch (m_attribute) {
    case Attribute::Top:
        view->setFrame(gfx::Rect(f.x(), m_constant, f.width(), f.height()));
        break;
    case Attribute::Bottom:
        // Uses the view's current height, so a Height rule for the same view must be applied
        // earlier. With a superview 100 high, a constant of 10 and a height of 20, y becomes 70.
        view->setFrame(gfx::Rect(f.x(), outer.height - m_constant - f.height(), f.width(), f.height()));
        break;
    case Attribute::Leading:
        view->setFrame(gfx::Rect(m_constant, f.y(), f.width(), f.height()));
        break;
    case Attribute::Trailing:
        view->setFrame(gfx::Rect(outer.width - m_constant - f.width(), f.y(), f.width(), f.height()));
        break;
    case Attribute::Width:
        view->setFrame(gfx::Rect(f.x(), f.y(), m_constant, f.height()));
        break;
    case Attribute::Height:
        view->setFrame(gfx::Rect(f.x(), f.y(), f.width(), m_constant));
        break;
    }
}
