#pragma once

#include <functional>
#include <memory>

namespace services {

// The status band's network spinner for transfers that may overlap: shown while any transfer
// holds a token, hidden when the last token goes. Tokens may be taken and dropped on any thread;
// the indicator is told on the main thread. The screens' layer gives the indicator (the status
// band); without one the count is kept and nothing is shown.
class NetworkActivity final {
public:
    class Token final {
    public:
        Token();
        ~Token();
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
    };

    static std::unique_ptr<Token> begin() { return std::make_unique<Token>(); }
    // The tokens alive now.
    static int count();

    // Told on the main thread whether any transfer runs, after each change; empty shows nothing.
    static void setIndicator(std::function<void(bool visible)> indicator);
};

} // namespace services
