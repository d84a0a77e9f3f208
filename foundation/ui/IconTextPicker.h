#pragma once

#include "foundation/core/ZTEnumObject.h"
#include "platform/gfx/Image.h"
#include "platform/ui/PickerView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Hears every pick on an icon wheel: the row's object and its index.
class IconTextPickerDelegate {
public:
    virtual ~IconTextPickerDelegate() = default;
    virtual void pickerViewDidSelectObject(ui::PickerView& picker,
                                           const std::shared_ptr<const ZTEnumObject>& object, int index) = 0;
};

// The rows of an icon wheel: objects shown as an icon with a title, 54 points high. Subclasses
// (card colours, payment systems) give the objects, icons and titles.
class IconTextPicker : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    using Object = std::shared_ptr<const ZTEnumObject>;

    virtual std::vector<Object> objects() const { return {}; }
    virtual std::shared_ptr<const gfx::Image> iconForObject(const Object& /*object*/) const {
        return nullptr;
    }
    virtual std::optional<std::string> titleForObject(const Object& /*object*/) const { return std::nullopt; }

    // The index of an object in the list; -1 when it is none or not in it.
    int indexOfObject(const Object& object) const;

    void setDelegate(std::weak_ptr<IconTextPickerDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::weak_ptr<IconTextPickerDelegate>& delegate() const { return m_delegate; }
    void setTransformTitles(std::function<std::string(const Object&)> transform) {
        m_transformTitles = std::move(transform);
    }

    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRows(ui::PickerView& picker, int component) override;
    double rowHeight(ui::PickerView& picker, int component) override;
    // The row's title as its view shows it (what a screen reader or a test reads off the wheel).
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    std::weak_ptr<IconTextPickerDelegate> m_delegate;
    std::function<std::string(const Object&)> m_transformTitles;
};
