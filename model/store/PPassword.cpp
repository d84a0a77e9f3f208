/*
 * Keeps the password text from outliving its value: both assignments and the destructor go through
 * wipe(), which overwrites the bytes in place.
 */
#include "model/store/PPassword.h"

#include <openssl/crypto.h>

namespace model {

PPassword& PPassword::operator=(const PPassword& other) {
    // Without this test, assigning a value to itself would zero the very text about to be copied.
    if (this != &other) {
        wipe();
        m_type = other.m_type;
        m_password = other.m_password;
        m_hint = other.m_hint;
    }
    return *this;
}

PPassword& PPassword::operator=(PPassword&& other) noexcept {
    if (this != &other) {
        wipe();
        m_type = other.m_type;
        m_password = std::move(other.m_password);
        m_hint = std::move(other.m_hint);
    }
    return *this;
}

PPassword::~PPassword() {
    wipe();
}

void PPassword::wipe() {
    // Overwrites size() bytes and leaves the length unchanged; OPENSSL_cleanse is used because a
    // plain memset before destruction may be optimized away.
    if (!m_password.empty())
        OPENSSL_cleanse(m_password.data(), m_password.size());
}

} // namespace model
