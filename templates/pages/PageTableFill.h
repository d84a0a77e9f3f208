#pragma once

#include "templates/core/PageValues.h"
#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace model {
class DImage;
}

namespace templates {

// Draws a page's values into the slots its page table names: one call per value, on the page
// view of one page and idiom. A value the table does not name is a programmer error
// (std::logic_error), so a misspelt slot never silently drops a value.
class PageTableFill final {
public:
    PageTableFill(DocumentPageViewController& page, const pages::PageTable& table)
        : m_page(page), m_table(table) {}

    const pages::PageTable& table() const { return m_table; }

    // The text over the value's slots (one label each; several slots: the words flow over them).
    DocumentPageViewController::Labels text(std::string_view value,
                                            const std::optional<std::string>& text) const;
    // The three parts into the slots "<value>.day", "<value>.month" and "<value>.year".
    void splitDate(std::string_view value, const page_values::SplitDate& date) const;
    // The picture into the value's frame, with the frame's corner radius.
    void photo(std::string_view value, const std::shared_ptr<const model::DImage>& image) const;

private:
    std::span<const pages::Slot> slotsOf(std::string_view value) const;

    DocumentPageViewController& m_page;
    const pages::PageTable& m_table;
};

} // namespace templates
