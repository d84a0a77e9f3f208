#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Window;

// A window's hold on what its screens show over themselves (alerts, action sheets, the popup, the
// edit menu), while the program hides those screens (behind its password cover): none of it may
// stand there or be answered. The first hold sends every card shown or waiting through its cancel
// button (its listeners hear the cancel index, never a click) and takes the popup and the edit
// menu away at once. A card or popup shown while a hold lasts waits unseen, in order, until the
// last hold ends, unless it was shown inside an Exemption (the password screen's own). Every card
// and popup goes through here, whoever shows it, so that none added later can forget. The hidden
// screens' own changes (a sheet dismissed, a screen put in place when work ends) wait the same way
// (afterHold), so that none acts behind the cover and none is lost.
class ModalHold final {
public:
    // One hold: it lasts until it is released, dropped or destroyed. Moves, never copies.
    class Token final {
    public:
        Token() = default;
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token();

        bool holds() const { return !m_window.expired(); }
        // Ends this hold; what waited shows once no other hold lasts.
        void release();
        // What waited will never be seen (whoever it spoke to is gone): every card held goes
        // through its cancel unseen and the held popup is forgotten; then this hold ends.
        void dropHeld();

    private:
        friend class ModalHold;
        explicit Token(std::weak_ptr<Window> window) : m_window(std::move(window)) {}
        std::weak_ptr<Window> m_window;
    };

    // While one lives, the cards and popups shown belong to what stands over the hold and show at
    // once (main thread only, as every card).
    class Exemption final {
    public:
        Exemption();
        ~Exemption();
        Exemption(const Exemption&) = delete;
        Exemption& operator=(const Exemption&) = delete;
        static bool inForce();
    };

    explicit ModalHold(Window& window) : m_window(window) {}
    ModalHold(const ModalHold&) = delete;
    ModalHold& operator=(const ModalHold&) = delete;

    // Begins a hold (see above); holds already on are counted, and only the first cancels.
    [[nodiscard]] Token hold();
    bool isOn() const { return m_holds > 0; }
    // A card or popup shown now must wait: a hold lasts and no exemption is in force.
    bool holdsBack() const { return isOn() && !Exemption::inForce(); }
    // Runs the block now when nothing holds it back (no hold, or an exemption in force); else once
    // the last hold ends, in order, before the cards that waited show. A hold that drops what it
    // held drops the block unrun.
    void afterHold(std::function<void()> block);

private:
    void release();
    void dropHeld();

    Window& m_window;
    int m_holds{0};
    std::vector<std::function<void()>> m_afterHold;
};

} // namespace ui
