#pragma once

#include "platform/core/Bytes.h"
#include "platform/services/ClipboardMirror.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace services {

// The program's general pasteboard: one item, either a string or data under a type (JPEG
// image data). The item is mirrored to the desktop clipboard when the host installed a mirror
// (data as far as that clipboard carries it); only text comes back from the desktop. Main
// thread only.
class Pasteboard final {
public:
    static Pasteboard& general();

    // Replaces the item with the text.
    void setString(const std::string& text);
    // The text of the item, or none. A copy made on the desktop since the program last set or
    // read the pasteboard replaces the item first: with its text, or with nothing when its holder
    // gives none (yet).
    std::optional<std::string> string();
    bool hasString() { return string().has_value(); }
    // Replaces the item with data under a type ("public.jpeg").
    void setData(std::string type, core::Bytes data);
    std::optional<core::Bytes> data(std::string_view type) const;
    // Counts the changes of the item, also those that came from the desktop.
    int changeCount() const { return m_changeCount; }
    // Takes back what the program copied (the account locks or goes): the item goes when the
    // program set it, and the desktop clipboard gives up the program's copy if it still holds
    // it. Text that came from another program stays, here and on the desktop.
    void withdrawOwnCopy();
    // Whether the copy that made the item at `changeCount` was taken back by withdrawOwnCopy (a
    // copy said to be made before the lock, and gone with it, must not be said to be there).
    bool wasWithdrawn(int changeCount) const { return m_withdrawnChange == changeCount; }

    // While one lives, nothing the program copies reaches the pasteboard (setString and setData
    // leave it as it is): the account is locked, and a copy asked for before the lock and made
    // after it (a scan read from the store meanwhile) must not offer its data. Moves, never copies.
    class Seal final {
    public:
        Seal() = default;
        Seal(Seal&& other) noexcept : m_sealing(std::exchange(other.m_sealing, false)) {}
        Seal& operator=(Seal&& other) noexcept;
        Seal(const Seal&) = delete;
        Seal& operator=(const Seal&) = delete;
        ~Seal() { release(); }

        bool seals() const { return m_sealing; }
        // Copies are taken again once no other seal lives.
        void release();

    private:
        friend class Pasteboard;
        explicit Seal(bool sealing) : m_sealing(sealing) {}
        bool m_sealing{false};
    };
    // Withdraws the program's copy (withdrawOwnCopy) and keeps new ones out while the seal lives.
    [[nodiscard]] Seal sealOwnCopies();
    bool isSealed() const { return m_seals > 0; }

    void setMirror(std::shared_ptr<ClipboardMirror> mirror);
    // Empties the pasteboard and drops the mirror (tests).
    void resetForTesting();

private:
    Pasteboard() = default;
    void takeDesktopText();

    std::optional<std::string> m_string;
    std::string m_dataType;
    std::optional<core::Bytes> m_data;
    int m_changeCount{0};
    int m_seals{0};
    // The change count of the last copy of ours withdrawn; none yet: -1 (counts start at 0).
    int m_withdrawnChange{-1};
    // The item was set by the program, not taken from the desktop.
    bool m_itemIsOurs{false};
    std::shared_ptr<ClipboardMirror> m_mirror;
    // What the clipboard held when we last wrote or read it, to tell a desktop copy from ours.
    std::optional<std::string> m_lastMirrored;
};

} // namespace services
