/*
 * Counts a window's holds: the first one cancels its cards and takes the popup and edit menu away,
 * and blocks given while it lasts queue up. When the count falls to zero the blocks run first,
 * then waiting cards and the popup show. Tokens know their window only weakly, so one that
 * outlives it ends nothing.
 */
#include "platform/ui/ModalHold.h"

#include "platform/ui/AlertBase.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/Window.h"

#include <utility>

namespace ui {

namespace {
// A count, so exemptions may nest: the end of an inner one leaves the outer in force.
int g_modalHoldExemptions = 0;
} // namespace

ModalHold::Exemption::Exemption() {
    ++g_modalHoldExemptions;
}

ModalHold::Exemption::~Exemption() {
    --g_modalHoldExemptions;
}

bool ModalHold::Exemption::inForce() {
    return g_modalHoldExemptions > 0;
}

ModalHold::Token ModalHold::hold() {
    if (m_holds++ == 0) {
        // Counted first: whatever a cancel below shows in answer waits as well.
        AlertBase::cancelCardsIn(m_window);
        PopupPresenter::shared().hideAtOnceIn(m_window);
        m_window.editMenu().hide();
    }
    // shared_from_this needs a window already owned by a shared_ptr.
    return Token(std::static_pointer_cast<Window>(m_window.shared_from_this()));
}

void ModalHold::afterHold(std::function<void()> block) {
    if (!block)
        return;
    if (!holdsBack()) {
        block();
        return;
    }
    m_afterHold.push_back(std::move(block));
}

void ModalHold::release() {
    if (m_holds == 0 || --m_holds > 0)
        return;
    // A block may hold again (a screen it puts in place goes to the background): the rest wait on.
    while (!m_afterHold.empty() && m_holds == 0) {
        // Moved out and erased before it runs, since the block may itself add to or clear the
        // list.
        auto block = std::move(m_afterHold.front());
        m_afterHold.erase(m_afterHold.begin());
        block();
    }
    if (m_holds > 0)
        return;
    AlertBase::presentWaiting();
    PopupPresenter::shared().showHeldIn(m_window);
}

void ModalHold::dropHeld() {
    m_afterHold.clear();
    AlertBase::cancelHeldCardsIn(m_window);
    PopupPresenter::shared().forgetHeld();
}

ModalHold::Token::Token(Token&& other) noexcept : m_window(std::exchange(other.m_window, {})) {}

ModalHold::Token& ModalHold::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        release();
        m_window = std::exchange(other.m_window, {});
    }
    return *this;
}

ModalHold::Token::~Token() {
    release();
}

void ModalHold::Token::release() {
    // Emptied before the call, so a second release, or the destructor after one, never counts down
    // twice.
    if (const auto window = std::exchange(m_window, {}).lock())
        window->modalHold().release();
}

void ModalHold::Token::dropHeld() {
    if (const auto window = m_window.lock())
        window->modalHold().dropHeld();
    release();
}

} // namespace ui
