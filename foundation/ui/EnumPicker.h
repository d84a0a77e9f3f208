#pragma once

#include "foundation/core/PickerValue.h"
#include "platform/ui/PickerView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class EnumPicker;

// Hears every pick on the wheel: the row, the row's title (never the transformed one) and its
// value (none for the not-set row).
class EnumPickerDelegate {
public:
    virtual ~EnumPickerDelegate() = default;
    virtual void pickerViewDidSelectRow(ui::PickerView& picker, int row, const std::string& title,
                                        const PickerValue& value) = 0;
};

// The rows, values and titles of a value wheel: a list of values with an optional first row that
// stands for no value. With a not-set title, row 0 is that row and row r shows list index r - 1.
// Subclasses (months, years, the military pickers) override the four mapping hooks.
class EnumPicker : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    explicit EnumPicker(std::vector<PickerValue> objects = {});
    ~EnumPicker() override = default;

    // -- mapping hooks: a list index to a value and back, a value to its title
    virtual int count() const;
    virtual PickerValue valueMappingForIndex(int index) const;
    // -1 when the value is not in the list.
    virtual int indexMappingForValue(const PickerValue& value) const;
    // An enumeration value's name, a string itself, a number as decimal text.
    virtual std::string stringMappingForValue(const PickerValue& value) const;

    // -- rows
    bool isNotSetRow(int row) const;
    // None for the not-set row and for rows outside the list.
    PickerValue valueAtIndex(int row) const;
    // The value's title, or the not-set title (none when there is none).
    std::optional<std::string> titleAtIndex(int row) const;
    // None: 0 with a not-set title, -1 without; a value: its row, or -1.
    int indexOfValue(const PickerValue& value) const;
    // 0 for the not-set title; else the first value row with the title; -1 when none.
    int indexOfTitle(const std::string& title) const;
    PickerValue valueForTitle(const std::string& title) const;
    std::optional<std::string> titleForValue(const PickerValue& value) const;

    const std::vector<PickerValue>& objects() const { return m_objects; }
    const std::optional<std::string>& notSetOptionTitle() const { return m_notSetTitle; }
    void setNotSetOptionTitle(std::optional<std::string> title) { m_notSetTitle = std::move(title); }
    void setDelegate(std::weak_ptr<EnumPickerDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::weak_ptr<EnumPickerDelegate>& delegate() const { return m_delegate; }
    // Changes what the wheel shows for a value row, never the titles the operations answer.
    void setTransformTitles(std::function<std::string(const PickerValue&)> transform) {
        m_transformTitles = std::move(transform);
    }
    const std::function<std::string(const PickerValue&)>& transformTitles() const {
        return m_transformTitles;
    }

    // -- the wheel
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    std::vector<PickerValue> m_objects;
    std::optional<std::string> m_notSetTitle;
    std::weak_ptr<EnumPickerDelegate> m_delegate;
    std::function<std::string(const PickerValue&)> m_transformTitles;
};
