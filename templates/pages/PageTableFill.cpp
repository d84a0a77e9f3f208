/*
 * Turns a value's name into its places in the page table and hands them to the page view: slots go
 * to setText, a frame to setImage. Lookup comes first in each call, so a name the table lacks
 * throws before the view is touched.
 */
#include "templates/pages/PageTableFill.h"

#include <stdexcept>

namespace templates {

std::span<const pages::Slot> PageTableFill::slotsOf(std::string_view value) const {
    const auto slots = m_table.slotsOf(value);
    if (slots.empty())
        throw std::logic_error("page " + std::string(m_table.name) + " has no slot " + std::string(value));
    return slots;
}

DocumentPageViewController::Labels PageTableFill::text(std::string_view value,
                                                       const std::optional<std::string>& text) const {
    return m_page.setText(text, slotsOf(value));
}

// For "act.date" this asks for "act.date.day", "act.date.month" and "act.date.year". All three
// must be in the table even when the date has no value.
void PageTableFill::splitDate(std::string_view value, const page_values::SplitDate& date) const {
    const std::string name(value);
    text(name + ".day", date.day);
    text(name + ".month", date.month);
    text(name + ".year", date.year);
}

void PageTableFill::photo(std::string_view value, const std::shared_ptr<const model::DImage>& image) const {
    const pages::Frame* frame = m_table.frame(value);
    if (!frame)
        throw std::logic_error("page " + std::string(m_table.name) + " has no frame " + std::string(value));
    m_page.setImage(image, {frame->x, frame->y, frame->width, frame->height}, frame->cornerRadius);
}

} // namespace templates
