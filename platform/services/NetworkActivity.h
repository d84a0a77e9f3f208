#pragma once

#include <memory>

namespace services {

// The status band's network spinner for transfers that may overlap: shown while any transfer
// holds a token, hidden when the last token goes. Tokens may be taken and dropped on any thread;
// the band changes on the main thread.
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
};

} // namespace services
