/*
 * Turns values picked out of a user's documents into a ranked list of suggestions. Picking walks
 * the folders on the caller's thread and stores a copy of the options beside the values; the rest
 * works on those copies alone, so it can run on the queue. There the values are filtered against
 * what has been typed, their letter case is normalised, spellings are merged, and last they are
 * counted and sorted. The order matters, because counting merges equal values only.
 */
#include "model/account/DStatistics.h"

#include "foundation/core/Collections.h"
#include "model/documents/DUser.h"
#include "platform/core/Text.h"

#include <map>

namespace model {

namespace {

// What a filter of any kind reads as when compared with a text.
std::string textOf(const DStatistics::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return core::formatDate(std::get<core::Date>(value), "yyyy-MM-dd HH:mm:ss Z", core::kGmtZoneName,
                            "en_US_POSIX");
}

std::weak_ordering compareValues(const DStatistics::Value& a, const DStatistics::Value& b) {
    // The index is the position in the variant, so texts (0) sort before dates (1) and the gets
    // below cannot meet the wrong type.
    if (a.index() != b.index())
        return a.index() <=> b.index();
    if (const auto* text = std::get_if<std::string>(&a))
        return core::text::compareLiteral(*text, std::get<std::string>(b));
    const double left = std::get<core::Date>(a).secondsSince1970();
    const double right = std::get<core::Date>(b).secondsSince1970();
    return left < right ? std::weak_ordering::less
                        : (right < left ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

} // namespace

DStatistics::DStatistics(std::shared_ptr<DUser> user, std::shared_ptr<core::SerialQueue> queue)
    : m_user(std::move(user)), m_queue(std::move(queue)) {}

bool DStatistics::dropStringValue(const std::string& value, const std::string& prefix) {
    // A value equal to the prefix would add nothing to what is typed. With the prefix "an", "anna"
    // stays while "an" and "bob" go; an empty prefix lets through whatever is not empty.
    if (value.empty() || value == prefix)
        return true;
    return !prefix.empty() && !value.starts_with(prefix);
}

bool DStatistics::dropValue(const Value& value, const Value& filter, bool caseSensitive) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (caseSensitive)
            return dropStringValue(*text, textOf(filter));
        return dropStringValue(core::text::lowercase(*text), core::text::lowercase(textOf(filter)));
    }
    // Dates have no prefix match: a date goes only when the filter is the same date. A text filter
    // never equals a date, so it drops none.
    return value == filter;
}

std::optional<DStatistics::Value> DStatistics::filterAndProcessValue(const Value& value, const Value& filter,
                                                                     const DStatisticsOptions& options) {
    // The filter sees the text as it was picked, before the case is changed below, so a
    // case-sensitive match depends on the typed letters.
    if (dropValue(value, filter, options.caseSensitive))
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&value);
    if (!text ||
        !(options.capitalizeFirstLetter || options.capitalizeWords || options.capitalizeAllCharacters))
        return value;
    // Kept spelling overrides the word and first-letter flags; only all capitals still changes the
    // text.
    if (options.keepSpelling)
        return options.capitalizeAllCharacters ? Value(core::text::uppercase(*text)) : value;
    // Starting from small letters makes "ANNA" and "anna" the same value. The flags then apply in
    // turn, so when several are set the later step has the last word and all capitals wins.
    std::string normalised = core::text::lowercase(*text);
    if (options.capitalizeFirstLetter)
        normalised = core::text::capitalizeFirstLetter(normalised);
    if (options.capitalizeWords)
        normalised = core::text::titlecase(normalised);
    if (options.capitalizeAllCharacters)
        normalised = core::text::uppercase(normalised);
    return Value(std::move(normalised));
}

DStatistics::Values DStatistics::orderByFrequency(const Values& values) {
    return collections::arrayBySortingByDescendingRepeatCountAndRemovingDuplicatesWithSecondaryComparator<
        Value>(values, compareValues);
}

DStatistics::Attribute DStatistics::nameAttribute(Attribute attribute, bool capitalizeAllCharacters) {
    return [attribute = std::move(attribute), capitalizeAllCharacters](const DDocument& document,
                                                                       DStatisticsOptions& options) {
        // Set before the wrapped attribute runs, so that attribute can still change the flags for
        // its document.
        options.capitalizeWords = true;
        options.capitalizeAllCharacters = capitalizeAllCharacters;
        return attribute(document, options);
    };
}

std::optional<DStatistics::Documents> DStatistics::allDocuments() const {
    if (!m_user)
        return std::nullopt;
    Documents documents;
    for (const auto& folder : m_user->folders()) {
        if (folder)
            documents.insert(documents.end(), folder->documents().begin(), folder->documents().end());
    }
    return documents;
}

std::vector<DStatistics::Picked> DStatistics::pick(const Attribute& attribute) const {
    std::vector<Picked> picked;
    const auto documents = allDocuments();
    if (!documents || !attribute)
        return picked;
    // One options object serves the whole walk, which is how a flag set for one document reaches
    // the next. The copy in Picked is taken after the attribute has returned: a flag first set at
    // the third document leaves the values of the first two untouched.
    DStatisticsOptions options;
    for (const auto& document : *documents) {
        if (!document)
            continue;
        for (auto& value : attribute(*document, options))
            picked.push_back({std::move(value), options});
    }
    return picked;
}

DStatistics::Values DStatistics::statisticsForAttribute(const Attribute& attribute,
                                                        const Value& filter) const {
    return process(pick(attribute), filter);
}

std::shared_ptr<DFuture> DStatistics::statisticsForAttribute(const Attribute& attribute, const Value& filter,
                                                             Completion completion) const {
    auto future = DFuture::create();
    // pick() runs while the captures are built, on the caller's thread and before the task is
    // queued. The task holds no pointer to this object and calls the static process(), so it
    // doesn't need the object to outlive the call.
    m_queue->async([picked = pick(attribute), filter, completion = std::move(completion), future] {
        // Looked at once, before the work starts, so a cancelled request skips the computation but
        // still goes through FinishFuture.
        if (future->isCancelled()) {
            FinishFuture<std::optional<Values>>(future, completion, std::nullopt, std::nullopt);
            return;
        }
        FinishFuture<std::optional<Values>>(future, completion, process(picked, filter), std::nullopt);
    });
    return future;
}

DStatistics::Values DStatistics::process(const std::vector<Picked>& picked, const Value& filter) {
    Values survivors;
    std::vector<bool> keepSpelling;
    survivors.reserve(picked.size());
    for (const Picked& one : picked) {
        if (auto kept = filterAndProcessValue(one.value, filter, one.options)) {
            survivors.push_back(std::move(*kept));
            // Pushed together with the survivor, so both lists keep the same length and index; a
            // dropped value enters neither.
            keepSpelling.push_back(one.options.keepSpelling);
        }
    }
    // Must come before the ordering: "Moscow" twice and "MOSCOW" once become three equal texts and
    // count as 3, not as two entries of 2 and 1.
    unifySpellings(survivors, keepSpelling);
    return orderByFrequency(survivors);
}

void DStatistics::unifySpellings(Values& values, const std::vector<bool>& keepSpelling) {
    // Per text in small letters: how often each spelling of it was typed.
    std::map<std::string, std::map<std::string, int>> spellings;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (const auto* text = std::get_if<std::string>(&values[i]); text && keepSpelling[i])
            ++spellings[core::text::lowercase(*text)][*text];
    std::map<std::string, std::string> chosen;
    for (const auto& [key, counts] : spellings) {
        const auto rank = [](const std::pair<const std::string, int>& spelling) {
            // The second test keeps texts without letter case, such as "12", from passing for
            // capitals only.
            const bool capitalsOnly = core::text::uppercase(spelling.first) == spelling.first &&
                                      core::text::lowercase(spelling.first) != spelling.first;
            // Pairs compare their first member first, so the count decides only within the same
            // kind: "Moscow" typed once ranks (true, 1) and beats "MOSCOW" typed five times at
            // (false, 5).
            return std::pair{!capitalsOnly, spelling.second};
        };
        // The best rank wins; among equals the first in the map's ascending order stays.
        auto best = counts.begin();
        // counts is never empty here, since a group is created by counting its first spelling, so
        // std::next() is valid.
        for (auto it = std::next(counts.begin()); it != counts.end(); ++it)
            if (rank(*it) > rank(*best))
                best = it;
        chosen.emplace(key, best->first);
    }
    // The test and the key are those of the counting loop, so at() finds an entry for every text
    // it is asked about.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (auto* text = std::get_if<std::string>(&values[i]); text && keepSpelling[i])
            *text = chosen.at(core::text::lowercase(*text));
}

} // namespace model
