#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Answers at once, without blocking and from any thread, whether the network can be reached.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool isReachable() const = 0;
    bool isNotReachable() const { return !isReachable(); }

    // The process-wide answerer: the system's (in the mode of the DORVELLA_REACHABILITY variable)
    // until another is installed. Both are safe from any thread; installing null restores the
    // system's.
    static std::shared_ptr<const Reachability> shared();
    static void setShared(std::shared_ptr<const Reachability> reachability);
};

// How the system answerer decides: from the machine's routes, or a forced answer (a setting).
enum class ReachabilityMode { Automatic, ForcedOn, ForcedOff };

// "auto", "on" / "yes" / "true" / "1", "off" / "no" / "false" / "0" (any case); nullopt otherwise.
std::optional<ReachabilityMode> parseReachabilityMode(std::string_view text);
// The mode named by the DORVELLA_REACHABILITY environment variable; Automatic when unset or unknown.
ReachabilityMode reachabilityModeFromEnvironment();
// Packages served from a local folder (a file:// template host) are always within reach.
ReachabilityMode reachabilityModeForTemplateHost(std::string_view templateHostBase,
                                                 ReachabilityMode configured);

// The state of one network interface as the kernel reports it.
struct InterfaceState {
    bool up{false};
    bool running{false};
    bool loopback{false};

    bool carriesTraffic() const { return up && running && !loopback; }
};
using InterfaceStates = std::map<std::string, InterfaceState>;

// The interfaces that carry a usable default route, from the text of /proc/net/route (IPv4) and
// /proc/net/ipv6_route (IPv6). Rejecting routes (the kernel's "unreachable" entries) and routes that
// are not up do not count. Lines that do not parse are skipped.
std::vector<std::string> defaultRouteInterfacesIpv4(std::string_view routeTable);
std::vector<std::string> defaultRouteInterfacesIpv6(std::string_view routeTable);

// Reachable when some default route goes through an interface that is up, running and not the
// loopback.
bool isReachableByRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                         const InterfaceStates& interfaces);

// The interfaces of the machine (getifaddrs), keyed by name.
InterfaceStates currentInterfaceStates();

// The machine's own answer, read afresh at every question from the kernel's routing tables and the
// interface flags. Keeps no mutable state, so any thread may ask.
class SystemReachability final : public Reachability {
public:
    struct Sources {
        std::filesystem::path ipv4Routes{"/proc/net/route"};
        std::filesystem::path ipv6Routes{"/proc/net/ipv6_route"};
        std::function<InterfaceStates()> interfaces{currentInterfaceStates};
    };

    explicit SystemReachability(ReachabilityMode mode = ReachabilityMode::Automatic);
    SystemReachability(ReachabilityMode mode, Sources sources);

    bool isReachable() const override;
    ReachabilityMode mode() const { return m_mode; }

private:
    ReachabilityMode m_mode;
    Sources m_sources;
};

// A set answer for tests; may be changed from any thread while others ask.
class FakeReachability final : public Reachability {
public:
    explicit FakeReachability(bool reachable = true) : m_reachable(reachable) {}

    bool isReachable() const override { return m_reachable.load(); }
    void setReachable(bool reachable) { m_reachable.store(reachable); }

private:
    std::atomic<bool> m_reachable;
};

} // namespace services
