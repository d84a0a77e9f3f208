/*
 * Feeds a wheel from the object list that a subclass supplies, fetching the list anew on each call
 * instead of keeping it. Titles, row views and picks are all looked up by row in that list.
 */
#include "foundation/ui/IconTextPicker.h"

#include "foundation/ui/IconTextRowView.h"

int IconTextPicker::indexOfObject(const Object& object) const {
    if (!object)
        return -1;
    const auto list = objects();
    // Objects are compared by content, not by pointer, so another instance of an equal object is
    // found; null entries are skipped.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && *list[i] == *object)
            return static_cast<int>(i);
    return -1;
}

int IconTextPicker::numberOfComponents(ui::PickerView&) {
    return 1;
}

int IconTextPicker::numberOfRows(ui::PickerView&, int) {
    return static_cast<int>(objects().size());
}

double IconTextPicker::rowHeight(ui::PickerView&, int) {
    return IconTextRowView::kRowHeight;
}

std::string IconTextPicker::titleForRow(ui::PickerView&, int row, int) {
    const auto list = objects();
    // A row outside the list becomes a null object, which also reaches the title transform, so a
    // transform must accept null.
    const Object object = row >= 0 && row < static_cast<int>(list.size()) ? list[row] : nullptr;
    return m_transformTitles ? m_transformTitles(object) : titleForObject(object).value_or(std::string());
}

std::shared_ptr<ui::View> IconTextPicker::viewForRow(ui::PickerView& picker, int row, int,
                                                     std::shared_ptr<ui::View> reusing) {
    // The cast gives null for a missing view and for one of another type; both get a new row view.
    auto view = std::dynamic_pointer_cast<IconTextRowView>(reusing);
    if (!view)
        view = IconTextRowView::create();
    const auto list = objects();
    const Object object = row >= 0 && row < static_cast<int>(list.size()) ? list[row] : nullptr;
    // Image and text are both set each time, since a reused view still shows its former row.
    view->setImage(iconForObject(object));
    view->setText(titleForRow(picker, row, 0));
    return view;
}

void IconTextPicker::didSelectRow(ui::PickerView& picker, int row, int) {
    const auto list = objects();
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    if (auto delegate = m_delegate.lock())
        delegate->pickerViewDidSelectObject(picker, list[row], row);
}
