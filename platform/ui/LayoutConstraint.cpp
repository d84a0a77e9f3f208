/*
 * Computes view frames from linear rules between view attributes, in one pass and without solving
 * equations. A LayoutConstraint holds its views weakly and gives, through target, the number its
 * rule asks for at that moment, or none. ConstraintSet::apply gathers these numbers per view,
 * turns them into an origin and a length on each axis and sets the frame before going on to the
 * next view. Changing a constant or the active flag moves nothing by itself: it asks the first
 * view's superview for layout, and the new value counts once apply runs again.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>

namespace ui {

namespace {

// Leading and trailing as left and right; the interface reads left to right in every language
// the program has.
LayoutAttribute physical(LayoutAttribute a) {
    if (a == LayoutAttribute::Leading)
        return LayoutAttribute::Left;
    if (a == LayoutAttribute::Trailing)
        return LayoutAttribute::Right;
    return a;
}

double valueOf(const gfx::Rect& r, LayoutAttribute a) {
    switch (physical(a)) {
    case LayoutAttribute::Left:
        return r.minX();
    case LayoutAttribute::Right:
        return r.maxX();
    case LayoutAttribute::Top:
        return r.minY();
    case LayoutAttribute::Bottom:
        return r.maxY();
    case LayoutAttribute::Width:
        return r.width();
    case LayoutAttribute::Height:
        return r.height();
    case LayoutAttribute::CenterX:
        return r.midX();
    case LayoutAttribute::CenterY:
        return r.midY();
    default:
        return 0;
    }
}

} // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(const std::shared_ptr<View>& first,
                                                         LayoutAttribute attribute,
                                                         const std::shared_ptr<View>& second,
                                                         LayoutAttribute secondAttribute, double multiplier,
                                                         double constant) {
    return std::make_shared<LayoutConstraint>(Private{}, first, attribute, second, secondAttribute,
                                              multiplier, constant);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::equal(const std::shared_ptr<View>& first,
                                                          LayoutAttribute attribute,
                                                          const std::shared_ptr<View>& second,
                                                          double constant) {
    return make(first, attribute, second, attribute, 1, constant);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::fixed(const std::shared_ptr<View>& view,
                                                          LayoutAttribute attribute, double constant) {
    // The zero multiplier marks a rule that has no second view by design; target relies on it to
    // tell such a rule from one whose second view has been destroyed.
    return make(view, attribute, nullptr, attribute, 0, constant);
}

LayoutConstraint::LayoutConstraint(Private, const std::shared_ptr<View>& first, LayoutAttribute attribute,
                                   const std::shared_ptr<View>& second, LayoutAttribute secondAttribute,
                                   double multiplier, double constant)
    : m_first(first), m_attribute(attribute), m_second(second), m_secondAttribute(secondAttribute),
      m_multiplier(multiplier), m_constant(constant) {}

void LayoutConstraint::setConstant(double constant) {
    // An unchanged constant asks for no layout, so setting the same value on each pass costs
    // nothing.
    if (constant == m_constant)
        return;
    m_constant = constant;
    if (const auto first = m_first.lock())
        if (const auto superview = first->superview())
            superview->setNeedsLayout();
}

void LayoutConstraint::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (const auto first = m_first.lock())
        if (const auto superview = first->superview())
            superview->setNeedsLayout();
}

std::optional<double> LayoutConstraint::target() const {
    const auto first = m_first.lock();
    const auto frame = first ? first->superview() : nullptr;
    if (!frame)
        return std::nullopt;
    // A weak pointer that was never set also counts as expired, so this covers fixed rules and
    // lost views alike. A rule made without a second view but with a non-zero multiplier therefore
    // yields no target.
    if (m_second.expired()) {
        if (m_multiplier != 0)
            return std::nullopt; // the second view is gone
        return m_constant;
    }
    const auto second = m_second.lock();
    gfx::Rect rect;
    if (second == frame) {
        // Frames of subviews are placed in the superview's own space, so its bounds are read here;
        // its frame would bring in its offset within its own parent.
        rect = frame->bounds();
    } else {
        // Both must hang in one tree for their frames to compare.
        const View* root = second.get();
        while (root->superview())
            root = root->superview().get();
        const View* firstRoot = frame.get();
        while (firstRoot->superview())
            firstRoot = firstRoot->superview().get();
        if (root != firstRoot)
            return std::nullopt;
        rect = second->convertRectToView(second->bounds(), frame.get());
    }
    // For a second view at x 20 and 100 wide, its Right with multiplier 1 and constant -8 gives
    // 120 - 8 = 112.
    return valueOf(rect, m_secondAttribute) * m_multiplier + m_constant;
}

void ConstraintSet::add(std::shared_ptr<LayoutConstraint> constraint) {
    if (constraint)
        m_constraints.push_back(std::move(constraint));
}

void ConstraintSet::add(std::initializer_list<std::shared_ptr<LayoutConstraint>> constraints) {
    // Goes through the single add, so null entries are skipped here too.
    for (const auto& c : constraints)
        add(c);
}

void ConstraintSet::removeAllOf(const View& view) {
    // Rules that only refer to the view as their second one go as well, so a sibling placed
    // against it loses that rule and keeps its frame on that axis unless another rule sets it.
    std::erase_if(m_constraints, [&](const auto& c) {
        const auto first = c->firstView();
        const auto second = c->secondView();
        return first.get() == &view || second.get() == &view;
    });
}

// Targets are read view by view, after the frames of earlier views have been set, so a later view
// sees their new places. A view placed against one that comes later in the order uses that view's
// old frame in this pass.
void ConstraintSet::apply() const {
    // The views in the order their first rule was added.
    std::vector<std::shared_ptr<View>> views;
    for (const auto& c : m_constraints)
        if (const auto v = c->firstView();
            v && c->isActive() && std::find(views.begin(), views.end(), v) == views.end())
            views.push_back(v);
    for (const auto& view : views) {
        // The last active rule of each attribute wins.
        std::optional<double> value[10];
        // Rules without a target are passed over and do not wipe out an earlier value for the same
        // attribute. Leading and Trailing land in the slots of Left and Right, so a Leading rule
        // and a Left rule compete for one slot.
        for (const auto& c : m_constraints)
            if (c->isActive() && c->firstView() == view)
                if (const auto t = c->target())
                    value[static_cast<int>(physical(c->attribute()))] = t;
        const auto at = [&](LayoutAttribute a) { return value[static_cast<int>(a)]; };
        gfx::Rect frame = view->frame();
        // The length must be settled first, because an origin taken from the high edge or the
        // centre is computed from it: Right 300 with Width 80 gives x 220, and CenterX 100 with
        // Width 40 gives x 80. Left 10 and Right 110 alone give a width of 100. When too many
        // rules are given, the size beats the pair of edges, and the low edge beats the high edge,
        // which beats the centre. Negative lengths become 0.
        const auto solve = [&](LayoutAttribute low, LayoutAttribute high, LayoutAttribute size,
                               LayoutAttribute centre, double& origin, double& length) {
            if (const auto s = at(size))
                length = std::max(0.0, *s);
            else if (at(low) && at(high))
                length = std::max(0.0, *at(high) - *at(low));
            if (const auto l = at(low))
                origin = *l;
            else if (const auto h = at(high))
                origin = *h - length;
            else if (const auto c = at(centre))
                origin = *c - length / 2;
        };
        double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
        solve(LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Width, LayoutAttribute::CenterX,
              x, w);
        solve(LayoutAttribute::Top, LayoutAttribute::Bottom, LayoutAttribute::Height,
              LayoutAttribute::CenterY, y, h);
        view->setFrame({x, y, w, h});
    }
}

} // namespace ui
