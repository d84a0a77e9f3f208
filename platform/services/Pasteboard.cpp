/*
 * Holds one item, text or typed data, and keeps it in step with the desktop clipboard through the
 * mirror, when there is one. Each write drops the other kind of content, raises the change count
 * and records the text the clipboard should now give back. Reading the text first compares the
 * clipboard with that record, which is how a copy made elsewhere is noticed.
 */
#include "platform/services/Pasteboard.h"

namespace services {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::setString(const std::string& text) {
    if (isSealed())
        return;
    m_string = text;
    m_data.reset();
    m_dataType.clear();
    ++m_changeCount;
    m_itemIsOurs = true;
    if (m_mirror) {
        m_mirror->writeText(text);
        m_lastMirrored = text;
    }
}

void Pasteboard::takeDesktopText() {
    if (!m_mirror)
        return;
    auto desktop = m_mirror->readText();
    // Two empty values are equal as well: after setData the record is none, so the data stays
    // while the clipboard gives no text.
    if (desktop == m_lastMirrored)
        return;
    m_lastMirrored = desktop;
    // The clipboard changed hands and its holder gives no text (it has none, it quit, or it has
    // not answered yet): a paste now inserts nothing, never the text held before it.
    m_string = std::move(desktop);
    m_data.reset();
    m_dataType.clear();
    ++m_changeCount;
    m_itemIsOurs = false;
}

std::optional<std::string> Pasteboard::string() {
    takeDesktopText();
    return m_string;
}

void Pasteboard::setData(std::string type, core::Bytes data) {
    if (isSealed())
        return;
    m_string.reset();
    m_dataType = std::move(type);
    m_data = std::move(data);
    ++m_changeCount;
    m_itemIsOurs = true;
    if (m_mirror) {
        m_mirror->writeData(m_dataType, *m_data);
        // Whatever text the desktop held went with our copy.
        m_lastMirrored.reset();
    }
}

void Pasteboard::withdrawOwnCopy() {
    if (m_itemIsOurs) {
        // Taken before the count rises: a copy made at count 4 leaves 4 here and the count at 5,
        // so wasWithdrawn(4) holds.
        m_withdrawnChange = m_changeCount;
        m_string.reset();
        m_data.reset();
        m_dataType.clear();
        ++m_changeCount;
        m_itemIsOurs = false;
    }
    if (m_mirror) {
        m_mirror->withdraw();
        m_lastMirrored.reset();
    }
}

Pasteboard::Seal Pasteboard::sealOwnCopies() {
    withdrawOwnCopy();
    ++m_seals;
    return Seal(true);
}

Pasteboard::Seal& Pasteboard::Seal::operator=(Seal&& other) noexcept {
    if (this != &other) {
        // Overwriting a live seal without releasing it would leave m_seals raised for good.
        release();
        m_sealing = std::exchange(other.m_sealing, false);
    }
    return *this;
}

void Pasteboard::Seal::release() {
    auto& board = general();
    if (std::exchange(m_sealing, false) && board.m_seals > 0)
        --board.m_seals;
}

std::optional<core::Bytes> Pasteboard::data(std::string_view type) const {
    if (!m_data || m_dataType != type)
        return std::nullopt;
    return m_data;
}

void Pasteboard::setMirror(std::shared_ptr<ClipboardMirror> mirror) {
    m_mirror = std::move(mirror);
    // Text already on the clipboard counts as known, so only a later change is taken in.
    m_lastMirrored = m_mirror ? m_mirror->readText() : std::nullopt;
}

void Pasteboard::resetForTesting() {
    *this = Pasteboard();
}

} // namespace services
