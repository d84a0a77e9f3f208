#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

// Where a constraint holds a view: its edges, its size or its centre.
enum class LayoutAttribute { Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY };

// One rule of a layout: `first.attribute = second.attribute * multiplier + constant`, between two
// views of one window (a view and its superview, two siblings, any two), or a fixed width or
// height when there is no second view. Frames are compared in the first view's superview's
// coordinates. Its owner may change the constant (as a slide-in animation does); the first view's
// superview is then asked for layout.
class LayoutConstraint final {
public:
    static std::shared_ptr<LayoutConstraint>
    make(const std::shared_ptr<View>& first, LayoutAttribute attribute, const std::shared_ptr<View>& second,
         LayoutAttribute secondAttribute, double multiplier = 1, double constant = 0);
    // The same attribute of both views, plus the constant (edges, sizes, centres alike).
    static std::shared_ptr<LayoutConstraint> equal(const std::shared_ptr<View>& first,
                                                   LayoutAttribute attribute,
                                                   const std::shared_ptr<View>& second, double constant = 0);
    // A fixed width or height.
    static std::shared_ptr<LayoutConstraint> fixed(const std::shared_ptr<View>& view,
                                                   LayoutAttribute attribute, double constant);

    std::shared_ptr<View> firstView() const { return m_first.lock(); }
    LayoutAttribute attribute() const { return m_attribute; }
    std::shared_ptr<View> secondView() const { return m_second.lock(); }
    LayoutAttribute secondAttribute() const { return m_secondAttribute; }
    double multiplier() const { return m_multiplier; }
    double constant() const { return m_constant; }
    void setConstant(double constant);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The value the rule asks for, in the first view's superview's coordinates; none while a view
    // it names is gone or outside the first view's superview's window.
    std::optional<double> target() const;

    struct Private {};
    LayoutConstraint(Private, const std::shared_ptr<View>& first, LayoutAttribute attribute,
                     const std::shared_ptr<View>& second, LayoutAttribute secondAttribute, double multiplier,
                     double constant);

private:
    std::weak_ptr<View> m_first;
    LayoutAttribute m_attribute;
    std::weak_ptr<View> m_second;
    LayoutAttribute m_secondAttribute;
    double m_multiplier{1};
    double m_constant{0};
    bool m_active{true};
};

// The constraints a view keeps for its subviews (or for views it places in its superview), applied
// when it lays out. Per view and axis: a width from its rule, else from two edges, else the
// view's own; then the place from an edge or the centre. A view with no rule on an axis keeps
// its frame there. Applied in the order added, so a view placed against another that is placed
// by its own rules comes after it.
class ConstraintSet final {
public:
    void add(std::shared_ptr<LayoutConstraint> constraint);
    void add(std::initializer_list<std::shared_ptr<LayoutConstraint>> constraints);
    // Drops every rule of the view (before it leaves).
    void removeAllOf(const View& view);
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return m_constraints; }
    // Sets the frames of the views the active rules name.
    void apply() const;

private:
    std::vector<std::shared_ptr<LayoutConstraint>> m_constraints;
};

} // namespace ui
