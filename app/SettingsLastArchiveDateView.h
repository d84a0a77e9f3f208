#pragma once

#include "platform/core/Dates.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

// One line under a backup service's rows: "last backup" and its date and time in the interface
// language; nothing at all without a date.
class SettingsLastArchiveDateView : public ui::View {
public:
    static std::shared_ptr<SettingsLastArchiveDateView> create() {
        return ui::make<SettingsLastArchiveDateView>();
    }
    void init() override;

    const std::optional<core::Date>& date() const { return m_date; }
    void setDate(std::optional<core::Date> date);
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return m_dateLabel; }

    static constexpr const char* kDateFormat = "dd MMM yyyy HH:mm:ss";

protected:
    using View::View;

private:
    void formatAndSetDateText(core::Date date);

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_dateLabel;
    std::optional<core::Date> m_date;
};
