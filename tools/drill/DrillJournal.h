#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// What the worker has told the drill, one line per event, and so what the account must hold after
// a kill. "<what>-begin" opens an operation, "<what>" confirms it: only confirmed work is owed, and
// work begun but not confirmed may or may not have landed.
//   signup <pin> | password-begin <pin> | password <pin> | password-cancelled
//   save-begin <document> <version> | save <document> <version>
//   delete-begin <document> | delete <document>
//   order-begin <folder,folder,...> | order <folder,folder,...>
//   icloud-begin | icloud | dropbox-begin | dropbox
//   restore-begin icloud|dropbox | restore icloud|dropbox
//   damage <picture>   (said before the worker damages the picture's file in the account, as a
//                       failing disk would: from then on it may not open)
class DrillJournal final {
public:
    // The whole content of an account at one moment: its PIN, each document's version, the folders.
    struct State {
        std::string pin;
        std::map<std::string, long> versions;
        std::vector<std::string> order;
    };

    // Takes one line; false for a line it does not know (a worker fault).
    bool take(std::string_view line);

    // -- what is owed
    // The PIN in force, and the one a change was on its way to (either may open the account).
    const std::string& pin() const { return m_pin; }
    const std::optional<std::string>& pendingPin() const { return m_pendingPin; }
    // The least version each document must have; a deleted one is gone unless its deletion was
    // not confirmed.
    const std::map<std::string, long>& confirmedVersions() const { return m_versions; }
    const std::set<std::string>& pendingDeletions() const { return m_pendingDeletions; }
    const std::set<std::string>& confirmedDeletions() const { return m_deletions; }
    // The folder order owed, and the one a reorder was on its way to.
    const std::vector<std::string>& order() const { return m_order; }
    const std::optional<std::vector<std::string>>& pendingOrder() const { return m_pendingOrder; }
    // PINs a kept backup may be sealed with: those in force at each backup since the last one confirmed.
    const std::set<std::string>& iCloudPins() const { return m_iCloudPins; }
    const std::set<std::string>& dropboxPins() const { return m_dropboxPins; }
    // Whether a backup was ever confirmed, so one must be there.
    bool iCloudKept() const { return m_iCloudKept; }
    bool dropboxKept() const { return m_dropboxKept; }
    bool signedUp() const { return !m_pin.empty(); }
    // What a cloud's backup holds for certain: the account as it was when the backup now kept
    // began; none before a first backup or after one cut off (it may hold either).
    const std::optional<State>& iCloudBackup() const { return m_iCloudBackup; }
    const std::optional<State>& dropboxBackup() const { return m_dropboxBackup; }
    // A restore begun and not confirmed: the account may be as the backup was instead.
    const std::optional<State>& pendingRestore() const { return m_pendingRestore; }
    // Pictures the worker damaged in the account: they may not open there, and a backup may leave
    // them out (saying so in its list), or bring them back whole from a copy it held.
    const std::set<std::string>& damaged() const { return m_damaged; }

    // -- after a check: what was found on disk is the new starting point
    void settle(std::string pin, std::map<std::string, long> versions, std::vector<std::string> order);

    // -- counts
    long confirmedSaves() const { return m_confirmedSaves; }
    long confirmedPasswordChanges() const { return m_confirmedPasswordChanges; }
    long confirmedBackups() const { return m_confirmedBackups; }
    long confirmedRestores() const { return m_confirmedRestores; }
    long cancelledPasswordChanges() const { return m_cancelledPasswordChanges; }

private:
    static std::vector<std::string> splitOrder(std::string_view text);
    State current() const { return {m_pin, m_versions, m_order}; }
    bool takeBackup(std::string_view what);
    bool takeRestore(std::string_view what, std::string_view cloud);

    std::string m_pin;
    std::optional<std::string> m_pendingPin;
    std::map<std::string, long> m_versions;
    std::set<std::string> m_deletions;
    std::set<std::string> m_pendingDeletions;
    std::vector<std::string> m_order;
    std::optional<std::vector<std::string>> m_pendingOrder;
    std::set<std::string> m_iCloudPins;
    std::set<std::string> m_dropboxPins;
    bool m_iCloudKept{false};
    bool m_dropboxKept{false};
    long m_confirmedSaves{0};
    long m_confirmedPasswordChanges{0};
    long m_confirmedBackups{0};
    long m_confirmedRestores{0};
    long m_cancelledPasswordChanges{0};
    // Each cloud: what it holds for certain, and what a backup under way was taking.
    std::optional<State> m_iCloudBackup;
    std::optional<State> m_dropboxBackup;
    std::optional<State> m_iCloudBegun;
    std::optional<State> m_dropboxBegun;
    std::optional<State> m_pendingRestore;
    std::set<std::string> m_damaged;
};

} // namespace drill
