#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Cuts one fuzz input into the pieces a target needs. Every call succeeds: past the end it answers
// empty pieces and zeros, so any byte sequence is a valid input.
class FuzzInput final {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    // A piece of the given length at most.
    std::string_view take(std::size_t length) {
        const std::size_t n = std::min(length, m_size - m_at);
        const std::string_view piece(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return piece;
    }
    // A piece whose length (0-65535) the next two bytes give.
    std::string_view piece() {
        const std::size_t length = (std::size_t(byte()) << 8) | byte();
        return take(length);
    }
    // A short piece: the length is the next byte.
    std::string_view shortPiece() { return take(byte()); }
    std::string_view rest() { return take(m_size - m_at); }
    bool atEnd() const { return m_at >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at{0};
};

} // namespace fuzz
