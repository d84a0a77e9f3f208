/*
 * Judges whether the network can be reached from the kernel's routing tables and the state of the
 * interfaces, without sending anything. In automatic mode both tables are read anew at each
 * question, default routes are picked out of them, and one that leaves through an interface able
 * to carry traffic is enough. A forced mode answers at once. The parsers work on plain text passed
 * to them, apart from the code that reads the system. One shared instance, guarded by a mutex, is
 * made at first use unless another was set.
 */
#include "platform/services/Reachability.h"

#include "platform/core/FileLimits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <sstream>
#include <vector>

namespace services {

namespace {

// Route flags of <linux/route.h> and <linux/ipv6_route.h>.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// The fields are views into the caller's text and must not outlive it. Runs of blanks count as one
// separator, and blanks at either end give no empty field.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        size_t end = pos;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        if (end > pos)
            fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

// The whole text must be hexadecimal: "0003" gives 3, while "Flags" stops after its F and is
// refused, as are empty text and a number too large for the type.
std::optional<unsigned long> parseHex(std::string_view text) {
    unsigned long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isAllZeroHex(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

// A last line without a newline is visited too, a newline at the very end adds no extra visit, and
// blank lines reach the visitor as empty text.
template <typename LineVisitor> void forEachLine(std::string_view text, LineVisitor visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        visit(text.substr(start, end - start));
        start = end + 1;
    }
}

void addUnique(std::vector<std::string>& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
}

// The routing tables are small virtual files; a missing one (no IPv6) reads as empty.
std::string readSmallFile(const std::filesystem::path& path) {
    const auto bytes = core::files::readRegularFile(path, core::files::kSystemFileLimit);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Being local to a function, the mutex is built at its first use, so it is ready even for a call
// made while other globals are still being set up.
std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Reachability>& sharedSlot() {
    static std::shared_ptr<const Reachability> slot;
    return slot;
}

} // namespace

// Letter case is ignored but blanks are not trimmed, so "ON" is understood and " on" is not.
std::optional<ReachabilityMode> parseReachabilityMode(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "auto")
        return ReachabilityMode::Automatic;
    if (lower == "on" || lower == "yes" || lower == "true" || lower == "1")
        return ReachabilityMode::ForcedOn;
    if (lower == "off" || lower == "no" || lower == "false" || lower == "0")
        return ReachabilityMode::ForcedOff;
    return std::nullopt;
}

ReachabilityMode reachabilityModeFromEnvironment() {
    const char* setting = std::getenv("DORVELLA_REACHABILITY");
    if (!setting)
        return ReachabilityMode::Automatic;
    // A value that is not understood acts as if the variable were unset.
    return parseReachabilityMode(setting).value_or(ReachabilityMode::Automatic);
}

ReachabilityMode reachabilityModeForTemplateHost(std::string_view templateHostBase,
                                                 ReachabilityMode configured) {
    if (configured != ReachabilityMode::Automatic)
        return configured;
    constexpr std::string_view fileScheme = "file://";
    // The length is tested first because std::equal reads as many characters of the base as the
    // scheme has.
    const bool isFile =
        templateHostBase.size() >= fileScheme.size() &&
        std::equal(fileScheme.begin(), fileScheme.end(), templateHostBase.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return isFile ? ReachabilityMode::ForcedOn : ReachabilityMode::Automatic;
}

std::vector<std::string> defaultRouteInterfacesIpv4(std::string_view routeTable) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
    std::vector<std::string> names;
    forEachLine(routeTable, [&](std::string_view line) {
        const auto fields = splitFields(line);
        if (fields.size() < 8)
            return;
        const auto flags = parseHex(fields[3]);
        if (!flags || !parseHex(fields[1]) || !parseHex(fields[7]))
            return; // the header line, or damage
        if (!isAllZeroHex(fields[1]) || !isAllZeroHex(fields[7]))
            return;
        // Flags 0003 have the up bit and pass; 0201 is up but rejects its traffic, and 0002 is not
        // up.
        if ((*flags & kRouteUp) == 0 || (*flags & kRouteReject) != 0)
            return;
        addUnique(names, fields[0]);
    });
    return names;
}

std::vector<std::string> defaultRouteInterfacesIpv6(std::string_view routeTable) {
    // dest dest_plen src src_plen next_hop metric refcnt use flags iface
    std::vector<std::string> names;
    forEachLine(routeTable, [&](std::string_view line) {
        const auto fields = splitFields(line);
        // This table has no header line; the check for 32 address digits drops damaged lines.
        if (fields.size() < 10 || fields[0].size() != 32)
            return;
        // The prefix length is hexadecimal as well: "40" means 64. Only length 0 with an all-zero
        // destination is a default route.
        const auto prefixLength = parseHex(fields[1]);
        const auto flags = parseHex(fields[8]);
        if (!prefixLength || !flags)
            return;
        if (!isAllZeroHex(fields[0]) || *prefixLength != 0)
            return;
        // The kernel may list a default entry that merely refuses traffic; its reject flag keeps
        // it from passing for a way out.
        if ((*flags & kRouteUp) == 0 || (*flags & kRouteReject) != 0)
            return;
        addUnique(names, fields[9]);
    });
    return names;
}

bool isReachableByRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                         const InterfaceStates& interfaces) {
    // An interface that a route names but the states lack counts as unusable.
    auto usable = [&](const std::string& name) {
        const auto found = interfaces.find(name);
        return found != interfaces.end() && found->second.carriesTraffic();
    };
    const auto v4 = defaultRouteInterfacesIpv4(ipv4Routes);
    if (std::any_of(v4.begin(), v4.end(), usable))
        return true;
    const auto v6 = defaultRouteInterfacesIpv6(ipv6Routes);
    return std::any_of(v6.begin(), v6.end(), usable);
}

InterfaceStates currentInterfaceStates() {
    InterfaceStates states;
    ifaddrs* list = nullptr;
    // On failure the map is empty, so no route finds a usable interface and automatic mode answers
    // false.
    if (getifaddrs(&list) != 0)
        return states;
    // Frees the list on every way out, also when adding to the map throws.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name)
            continue;
        // One entry per address family; the flags belong to the interface and agree.
        auto& state = states[entry->ifa_name];
        state.up = state.up || (entry->ifa_flags & IFF_UP) != 0;
        state.running = state.running || (entry->ifa_flags & IFF_RUNNING) != 0;
        state.loopback = state.loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
    }
    return states;
}

SystemReachability::SystemReachability(ReachabilityMode mode) : SystemReachability(mode, Sources{}) {}

SystemReachability::SystemReachability(ReachabilityMode mode, Sources sources)
    : m_mode(mode), m_sources(std::move(sources)) {}

bool SystemReachability::isReachable() const {
    switch (m_mode) {
    case ReachabilityMode::ForcedOn:
        return true;
    case ReachabilityMode::ForcedOff:
        return false;
    case ReachabilityMode::Automatic:
        break;
    }
    const std::string v4 = readSmallFile(m_sources.ipv4Routes);
    const std::string v6 = readSmallFile(m_sources.ipv6Routes);
    // With no default route in either table the answer is settled, and the interfaces need not be
    // asked for.
    if (defaultRouteInterfacesIpv4(v4).empty() && defaultRouteInterfacesIpv6(v6).empty())
        return false;
    const InterfaceStates interfaces = m_sources.interfaces ? m_sources.interfaces() : InterfaceStates{};
    return isReachableByRoutes(v4, v6, interfaces);
}

std::shared_ptr<const Reachability> Reachability::shared() {
    // The lock spans both the test and the creation, so two threads asking first get the same
    // instance.
    std::lock_guard lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<SystemReachability>(reachabilityModeFromEnvironment());
    return slot;
}

void Reachability::setShared(std::shared_ptr<const Reachability> reachability) {
    std::lock_guard lock(sharedMutex());
    // Setting null empties the slot, and the next shared() builds a new instance from the
    // environment. Callers that still hold the earlier pointer keep that object alive.
    sharedSlot() = std::move(reachability);
}

} // namespace services
