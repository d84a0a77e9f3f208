#pragma once

#include "model/store/DFuture.h"
#include "platform/core/Dates.h"
#include "platform/core/Error.h"
#include "platform/core/Queues.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace model {

class DDocument;
class DUser;

// How the values of one computation are compared with the filter and how their letter case is
// normalised. An attribute may set flags; they stay set for the following documents.
struct DStatisticsOptions {
    bool caseSensitive{false};
    bool capitalizeWords{false};
    bool capitalizeFirstLetter{false};
    bool capitalizeAllCharacters{false};
    // Texts keep the letter case they were typed with (place names: "г. Ростов-на-Дону" must not
    // become "Г. ростов-на-дону"); spellings that differ only in case count as one value, shown
    // as most often typed, one with small letters before one in capitals only. All capitals
    // still applies.
    bool keepSpelling{false};
};

// Input suggestions: the values the user has typed into the same kind of field of all their
// documents, most frequent first.
class DStatistics final : public std::enable_shared_from_this<DStatistics> {
public:
    // A text, or a date (birth dates).
    using Value = std::variant<std::string, core::Date>;
    using Values = std::vector<Value>;
    // Picks the wanted value or values out of one document; none gives an empty list.
    using Attribute = std::function<Values(const DDocument&, DStatisticsOptions&)>;
    // (suggestions, nullopt); after a cancellation (nullopt, the user-cancelled error).
    using Completion = DCompletion<std::optional<Values>>;
    using Documents = std::vector<std::shared_ptr<DDocument>>;

    DStatistics(std::shared_ptr<DUser> user, std::shared_ptr<core::SerialQueue> queue);

    // The documents belong to the main thread, so the attribute picks its values here, on the
    // caller's thread; filtering, counting and ordering run on the account queue and the
    // completion comes on the main loop.
    std::shared_ptr<DFuture> statisticsForAttribute(const Attribute& attribute, const Value& filter,
                                                    Completion completion) const;
    // The whole computation on the calling thread.
    Values statisticsForAttribute(const Attribute& attribute, const Value& filter) const;

    // Wraps a name attribute: every word capitalised, or all capitals.
    static Attribute nameAttribute(Attribute attribute, bool capitalizeAllCharacters);

    // Every document of every folder, folder by folder; nullopt without a user.
    std::optional<Documents> allDocuments() const;

    // The steps of the filter of one value.
    static std::optional<Value> filterAndProcessValue(const Value& value, const Value& filter,
                                                      const DStatisticsOptions& options);
    static bool dropValue(const Value& value, const Value& filter, bool caseSensitive);
    static bool dropStringValue(const std::string& value, const std::string& prefix);

    // Distinct values, most frequent first; equal counts in ascending order of the values.
    static Values orderByFrequency(const Values& values);

private:
    // A picked value with the options in force when its document was asked.
    struct Picked {
        Value value;
        DStatisticsOptions options;
    };
    std::vector<Picked> pick(const Attribute& attribute) const;
    static Values process(const std::vector<Picked>& picked, const Value& filter);
    // Gives every kept-spelling text of a group equal but for case the group's chosen spelling.
    static void unifySpellings(Values& values, const std::vector<bool>& keepSpelling);

    std::shared_ptr<DUser> m_user;
    std::shared_ptr<core::SerialQueue> m_queue;
};

} // namespace model
