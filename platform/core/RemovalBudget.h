#pragma once

#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/Result.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace core::files {

// The steps several removals may take in all: for work that must end in a bounded time whatever
// anyone put in its way (the start's sweep of leftovers, before the first frame).
class RemovalBudget final {
public:
    explicit RemovalBudget(std::uint64_t steps) : m_left(steps) {}
    std::uint64_t left() const { return m_left; }
    void spend(std::uint64_t steps) { m_left -= std::min(steps, m_left); }

private:
    std::uint64_t m_left;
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
// replaceItem's ReplacedItem::SetAside), with `budget`'s steps; `name` itself is left alone. A
// budget that runs out, or more such names than one call takes (64), leaves the rest for a later
// call (EAGAIN).
Status removeSetAside(const OpenFolder& folder, std::string_view name, RemovalBudget& budget,
                      FolderRights rights = FolderRights::Keep);
// Whether `entry` is a name removeAllAside gives `name` while it removes it.
bool isSetAsideForRemoval(std::string_view entry, std::string_view name);

} // namespace core::files
