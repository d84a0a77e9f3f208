#include "foundation/ui/KeyboardAccessoryInputView.h"

#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"

namespace {

// The keyboard's own bar: the light style, as wide as the screen.
std::shared_ptr<ui::Toolbar> makeKeyboardToolbar() {
    auto toolbar = ui::Toolbar::create();
    toolbar->setBarStyle(ui::BarStyle::Default);
    toolbar->setFrame({0, 0, gfx::Screen::main().bounds().width(), 0});
    toolbar->sizeToFit();
    return toolbar;
}

// The two arrows, drawn without a segment frame; momentary, so nothing stays selected.
std::shared_ptr<ui::SegmentedControl> makeArrows() {
    auto arrows = ui::SegmentedControl::create();
    arrows->insertSegmentWithImage(gfx::imageNamed("disclosureIndicatorLeft"), 0);
    arrows->insertSegmentWithImage(gfx::imageNamed("disclosureIndicatorRight"), 1);
    arrows->setMomentary(true);
    arrows->setTintColor(gfx::Color::clear());
    return arrows;
}

} // namespace

KeyboardAccessoryInputView::KeyboardAccessoryInputView(Form form, NextPreviousAction nextPrevious,
                                                       DoneAction done)
    : m_form(form), m_nextPrevious(std::move(nextPrevious)), m_done(std::move(done)) {}

void KeyboardAccessoryInputView::init() {
    View::init();
    m_toolbar = makeKeyboardToolbar();
    m_toolbar->setTranslucent(m_translucent);
    if (m_form == Form::Empty)
        return;

    std::weak_ptr<View> weak = weak_from_this();
    auto doneItem = ui::BarButtonItem::withSystemItem(ui::SystemItem::Done, [weak](ui::BarButtonItem&) {
        if (auto self = std::static_pointer_cast<KeyboardAccessoryInputView>(weak.lock());
            self && self->m_done)
            self->m_done();
    });
    if (m_form == Form::DoneOnly) {
        m_toolbar->setItems({ui::BarButtonItem::flexibleSpace(), doneItem});
    } else {
        m_segments = makeArrows();
        m_segments->setFrame({0, 0, kArrowsWidth, ui::SegmentedControl::kHeight});
        m_segments->setContentOffset({-1, 0}, kPreviousSegment);
        m_segments->setContentOffset({2, 0}, kNextSegment);
        m_segments->addAction(
            [weak](ui::Control& sender) {
                auto self = std::static_pointer_cast<KeyboardAccessoryInputView>(weak.lock());
                if (self && self->m_nextPrevious)
                    self->m_nextPrevious(static_cast<ui::SegmentedControl&>(sender));
            },
            ui::ControlEvent::ValueChanged);
        auto arrowsItem = ui::BarButtonItem::withCustomView(m_segments);
        arrowsItem->setWidth(kArrowsWidth);
        // The negative space takes back the bar's edge margin: the arrows stand at its left edge.
        m_toolbar->setItems({ui::BarButtonItem::fixedSpace(-ui::Toolbar::kEdgeMargin), arrowsItem,
                             ui::BarButtonItem::flexibleSpace(), doneItem});
    }
    // Either form spans the band, however wide a turn makes it: Done stays at its right end.
    m_toolbar->setAutoresizingMask(ui::FlexibleWidth);
    setAutoresizingMask(ui::FlexibleWidth);
    // The bar takes the toolbar's size before the toolbar goes in, so the toolbar's autoresizing
    // does not stretch it again.
    setFrame({0, 0, m_toolbar->frame().width(), m_toolbar->frame().height()});
    addSubview(m_toolbar);
    setBackgroundColor(gfx::Color::clear());
}

void KeyboardAccessoryInputView::setPreviousActionEnabled(bool enabled) {
    m_previousEnabled = enabled;
    if (m_segments)
        m_segments->setEnabledForSegment(enabled, kPreviousSegment);
}

void KeyboardAccessoryInputView::setNextActionEnabled(bool enabled) {
    m_nextEnabled = enabled;
    if (m_segments)
        m_segments->setEnabledForSegment(enabled, kNextSegment);
}

void KeyboardAccessoryInputView::setTranslucent(bool translucent) {
    m_translucent = translucent;
    m_toolbar->setTranslucent(translucent);
}
