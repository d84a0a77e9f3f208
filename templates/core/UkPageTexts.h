#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace templates {

// The texts a Ukrainian page prints, as its template reads them from a document.
struct UkPageTexts {
    // The texts of one fill by the slot names of the page's table ("person.lastName", ...). A
    // name the map lacks, or maps to none, leaves its slots empty.
    using Values = std::map<std::string, std::optional<std::string>, std::less<>>;
    // One entry of a category table: the code of its type (none for a type this version does not
    // know) and the texts of its cells by cell name.
    struct RowEntry {
        std::optional<long> typeCode;
        Values cells;
    };
};

} // namespace templates
