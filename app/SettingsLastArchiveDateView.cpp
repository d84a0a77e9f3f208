/*
 * Shows a caption and a formatted date side by side. setDate decides whether there is anything to
 * show and asks for a new layout, because the widths of both texts set the positions;
 * layoutSubviews then measures and places them.
 */
#include "app/SettingsLastArchiveDateView.h"

#include "foundation/core/DateExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/core/Locale.h"

namespace {

constexpr double kTitleX = 25;
constexpr double kGap = 10;
constexpr double kFontSize = 11;

std::shared_ptr<ui::Label> makeLabel(const gfx::Color& colour) {
    auto label = ui::Label::create();
    label->setFont(Theme::fontWithSize(kFontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

} // namespace

void SettingsLastArchiveDateView::init() {
    View::init();
    setBackgroundColor(gfx::Color::clear());
    m_titleLabel = makeLabel(Theme::grayTextColor());
    m_titleLabel->setText(LocalizedStringForKey("screens.settings.sync.date.title"));
    // Matches the empty m_date the view starts with; setDate shows the caption with the first
    // date.
    m_titleLabel->setHidden(true);
    m_dateLabel = makeLabel(Theme::blueTintColor());
    addSubview(m_titleLabel);
    addSubview(m_dateLabel);
}

void SettingsLastArchiveDateView::setDate(std::optional<core::Date> date) {
    // Two empty values are equal too, so clearing an empty view costs no layout.
    if (date == m_date)
        return;
    m_date = date;
    if (!date) {
        m_dateLabel->setText("");
        m_titleLabel->setHidden(true);
        setNeedsLayout();
        return;
    }
    m_titleLabel->setHidden(false);
    formatAndSetDateText(*date);
}

void SettingsLastArchiveDateView::formatAndSetDateText(core::Date date) {
    // The device's zone, the interface's language.
    m_dateLabel->setText(
        dates::stringWithFormat(date, kDateFormat, std::nullopt, core::locale::applicationLanguage()));
    setNeedsLayout();
}

// The title is placed first because the date starts from its right edge: a title 60 wide ends at
// 25 + 60 = 85, and the date begins at 95.
void SettingsLastArchiveDateView::layoutSubviews() {
    View::layoutSubviews();
    const auto title = m_titleLabel->sizeThatFits({bounds().width(), bounds().height()});
    m_titleLabel->setFrame({kTitleX, 0, title.width, title.height});
    const auto text = m_dateLabel->sizeThatFits({bounds().width(), bounds().height()});
    m_dateLabel->setFrame({m_titleLabel->frame().maxX() + kGap, 0, text.width, text.height});
}
