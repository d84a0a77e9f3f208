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

} // namespace core::files
