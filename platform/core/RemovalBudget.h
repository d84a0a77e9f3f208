#pragma once

#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/Result.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace core::files {

// The steps several removals may take in all: for work that must end in a bounded time whatever
// anyone put in its way (the start's sweep of leftovers, before the first frame). Reading the names
// of a folder anyone may fill by the million is work too: each kNamesReadPerStep names read take a
// step (a name read costs about that share of an entry removed), unless the reading is Free, for
// work off the way of anyone waiting that must see a whole folder to get anywhere.
class RemovalBudget final {
public:
    static constexpr std::uint64_t kNamesReadPerStep = 32;
    enum class Reading { Charged, Free };

    explicit RemovalBudget(std::uint64_t steps, Reading reading = Reading::Charged)
        : m_left(steps), m_reading(reading) {}
    std::uint64_t left() const { return m_left; }
    void spend(std::uint64_t steps) { m_left -= std::min(steps, m_left); }
    // Pays for one more name read; false, paying nothing, when no step is left for it.
    bool readName() {
        if (m_reading == Reading::Free)
            return true;
        if (m_namesRead % kNamesReadPerStep == 0) {
            if (m_left == 0)
                return false;
            --m_left;
        }
        ++m_namesRead;
        return true;
    }

private:
    std::uint64_t m_left;
    Reading m_reading;
    std::uint64_t m_namesRead{0};
};

// Removes the entry `name` of `folder` as removeAll does (never through a link), its steps (an
// entry removed, a folder entered; at least one) taken from `budget`. When the budget runs out it
// gives up (EAGAIN, naming the entry and saying it is left for later); what was taken stays taken.
Status removeAll(const OpenFolder& folder, std::string_view name, RemovalBudget& budget,
                 FolderRights rights = FolderRights::Keep);

// Removes the entry `name` of `folder` so that no instant, a kill's included, leaves part of it
// under its name: it is first renamed, in one step, to a hidden name of its own
// (".<name>.<unique>.removing"), and removed from there with `budget`'s steps. What an earlier call
// left under such names (its budget run out, or the process killed half way) goes first, then
// `name` itself; nothing at `name` is nothing to set aside. A budget that runs out leaves the rest
// hidden for a later call (EAGAIN). The rename never follows a link: one at `name` is set aside and
// removed itself.
Status removeAllAside(const OpenFolder& folder, std::string_view name, RemovalBudget& budget);
// Renames the entry `name` of `folder`, in one step and never through a link, to a hidden name of
// `under`'s (".<under>.<unique>.removing"), where removeSetAside(folder, `under`) takes it: a
// leftover of any size put out of the way for the cost of one rename, and removed a bounded share
// at a time later. Nothing at `name` is nothing to do.
Status setAsideForRemoval(const OpenFolder& folder, std::string_view name, std::string_view under);
// Removes only what was set aside for removal under `name`'s hidden names (by removeAllAside, or by
// replaceItem's ReplacedItem::SetAside), with `budget`'s steps, the reading of `folder`'s names
// among them (at most half of what the budget has, so that what it finds can still be removed);
// `name` itself is left alone. A budget that runs out (in the reading too), or more
// such names than one call takes (64), leaves the rest for a later call (EAGAIN). The names are
// read one at a time and only those of the hidden shape kept.
Status removeSetAside(const OpenFolder& folder, std::string_view name, RemovalBudget& budget,
                      FolderRights rights = FolderRights::Keep);
// Whether `entry` is a name removeAllAside gives `name` while it removes it.
bool isSetAsideForRemoval(std::string_view entry, std::string_view name);

} // namespace core::files
