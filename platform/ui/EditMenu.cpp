#include "platform/ui/EditMenu.h"

#include "platform/core/Locale.h"
#include "platform/ui/EditMenuView.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

constexpr EditAction kOrder[] = {EditAction::Cut,    EditAction::Copy,   EditAction::Paste,
                                 EditAction::Delete, EditAction::Select, EditAction::SelectAll};

struct Titles {
    const char* language;
    const char* titles[6];
};

constexpr Titles kTitles[] = {
    {"ru", {"Вырезать", "Скопировать", "Вставить", "Удалить", "Выбрать", "Выбрать все"}},
    {"uk", {"Вирізати", "Скопіювати", "Вставити", "Видалити", "Вибрати", "Вибрати все"}},
};

// Whether the view stands in a screen shown over the window's hold (the password screen over its
// cover), found through the controllers that own it and those that present them.
bool standsOverHold(const View* view) {
    for (; view; view = view->superview().get()) {
        for (auto controller = view->owningViewController(); controller;) {
            if (controller->presentedOverHold())
                return true;
            auto parent = controller->parentViewController();
            controller = parent ? parent : controller->presentingViewController();
        }
    }
    return false;
}

} // namespace

EditMenu::EditMenu(Window& window) : m_window(window) {}

EditMenu::~EditMenu() = default;

std::string EditMenu::title(EditAction action, const std::string& language) {
    const Titles* titles = &kTitles[0];
    for (const auto& t : kTitles)
        if (language == t.language)
            titles = &t;
    for (std::size_t i = 0; i < std::size(kOrder); ++i)
        if (kOrder[i] == action)
            return titles->titles[i];
    return {};
}

void EditMenu::setTargetRect(const gfx::Rect& rect, const View& view) {
    m_target = m_window.convertRectToInterface(view.convertRectToView(rect, nullptr));
}

std::vector<EditAction> EditMenu::offeredActions() const {
    std::vector<EditAction> actions;
    auto first = m_window.firstResponder();
    if (!first)
        return actions;
    for (EditAction action : kOrder)
        if (first->targetForAction(action))
            actions.push_back(action);
    return actions;
}

bool EditMenu::show() {
    const auto actions = offeredActions();
    // A menu asked for by a hidden screen (a copy's delayed menu as the window went away) would
    // stand over the password cover.
    const auto first = m_window.firstResponder();
    const auto* responderView = dynamic_cast<const View*>(first.get());
    const bool hidden = m_window.modalHold().holdsBack() && !standsOverHold(responderView);
    if (actions.empty() || hidden) {
        hide();
        return false;
    }
    if (!m_view) {
        m_view = EditMenuView::create();
        std::weak_ptr<View> window = m_window.weak_from_this();
        m_view->onChoose = [window](EditAction action) {
            if (auto alive = std::static_pointer_cast<Window>(window.lock()))
                alive->editMenu().choose(action);
        };
    }
    const std::string language = core::locale::applicationLanguage();
    std::vector<EditMenuView::Item> items;
    for (EditAction action : actions)
        items.push_back({action, title(action, language)});
    // Laid out in the interface and turned with it, so it reads upright over its target.
    m_view->setTransform(gfx::AffineTransform::identity());
    m_view->configure(std::move(items), m_target, area());
    m_window.placeInInterface(*m_view, m_view->frame());
    if (m_view->superview().get() != &m_window)
        m_window.addSubviewAtLevel(m_view, WindowLevel::Alert);
    else
        m_window.bringSubviewToFront(*m_view);
    return true;
}

gfx::Rect EditMenu::area() const {
    const gfx::Rect interface = m_window.interfaceBounds();
    const auto first = m_window.firstResponder();
    const auto* view = dynamic_cast<const View*>(first.get());
    if (!view)
        return interface;
    // The screen the responder stands in: the window gives a controller's view among the
    // interface's the whole interface, or a sheet's card.
    while (true) {
        const auto superview = view->superview();
        if (!superview || superview.get() == &m_window)
            break;
        view = superview.get();
    }
    const auto controller = view->owningViewController();
    if (!controller || view->superview().get() != &m_window || m_window.levelOf(*view) != WindowLevel::Root)
        return interface;
    const gfx::Rect screen = m_window.convertRectToInterface(view->frame()).intersection(interface);
    return screen.isEmpty() ? interface : screen;
}

void EditMenu::hide() {
    if (m_view)
        m_view->removeFromSuperview();
}

bool EditMenu::isVisible() const {
    return m_view && m_view->superview().get() == &m_window;
}

bool EditMenu::choose(EditAction action) {
    const auto actions = offeredActions();
    hide();
    if (std::find(actions.begin(), actions.end(), action) == actions.end())
        return false;
    if (!m_window.sendEditAction(action))
        return false;
    // What was just selected is there to be cut or copied: the menu comes back over it.
    if (action == EditAction::Select || action == EditAction::SelectAll)
        if (const auto first = m_window.firstResponder())
            if (const auto target = first->editMenuTargetRect()) {
                setTargetRect(*target, m_window);
                show();
            }
    return true;
}

std::shared_ptr<View> EditMenu::view() const {
    return isVisible() ? m_view : nullptr;
}

} // namespace ui
