/*
 * Builds the package list once and lays it out from two ends: the note hangs from the top, while
 * the rows are stacked upwards from the lowest one with the message above them. Taps on a package
 * row or on the message's link go to the delegate, which is looked up at the time of the tap. The
 * view takes no action itself and keeps no record of what was chosen.
 */
#include "app/FirstRunPackageListView.h"

#include "foundation/core/AttributedTextExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DisplayNames.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/WeakSelf.h"
#include "templates/core/DocumentPackage.h"

namespace {

constexpr double kRowHeight = 55;
// Used off the phone, where the rows form a centred column instead of spanning the view.
constexpr double kPadRowWidth = 320;
constexpr double kMessageGap = 13.5;

} // namespace

// Null when the delegate is gone or is not a package list delegate; the tap handlers then do
// nothing.
std::shared_ptr<FirstRunPackageListViewDelegate> FirstRunPackageListView::listDelegate() const {
    return std::dynamic_pointer_cast<FirstRunPackageListViewDelegate>(delegate().lock());
}

gfx::AttributedString FirstRunPackageListView::messageText() {
    gfx::TextAttributes attributes;
    attributes.color = Theme::grayTextColor();
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = gfx::TextAlignment::Center;
    attributes.paragraphStyle = paragraph;
    gfx::AttributedString text(LocalizedStringForKey("screens.start.packagelist.message"), attributes);
    const auto inserted = attributedStrings::replaceFirstOccurenceOfString(
        text, "$", LocalizedStringForKey("screens.start.packagelist.message.send.link"));
    // The range is the inserted text's, not the "$" sign's. With "None fits? $" and the link text
    // "Write us", the link covers location 11, length 8. Its target is empty because the tap
    // handler ignores it and tells the delegate instead.
    if (inserted.found())
        text.addLink("", {inserted.location, inserted.length});
    return text;
}

std::shared_ptr<SettingsButton> FirstRunPackageListView::makePackageRow(const char* icon, long type,
                                                                        bool topSeparatorHidden) {
    auto row = SettingsButton::create();
    row->setIcon(gfx::imageNamed(icon));
    // A type without a display name still gets its row, with an empty title.
    row->setTitle(PackageTypeDisplayName(type).value_or(std::string()));
    row->setTitleFont(Theme::lightFontWithSize(16));
    row->setDisclosureIndicatorVisible(false);
    row->setTitlePositionAlwaysLeft(true);
    row->setTopSeparatorHidden(topSeparatorHidden);
    // The view owns the row and the row owns this block, so a strong pointer here would keep both
    // alive for good. The type is copied in, which is how one handler serves the different
    // packages.
    const auto weak = ui::weakSelf(this);
    row->addTarget([weak, type] {
        const auto self = weak.lock();
        if (const auto delegate = self ? self->listDelegate() : nullptr)
            delegate->firstRunPackageListViewDidTapPackageOption(*self, type);
    });
    return row;
}

void FirstRunPackageListView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_annotationLabel = ui::Label::create();
    m_annotationLabel->setBackgroundColor(gfx::Color::clear());
    m_annotationLabel->setNumberOfLines(0);
    m_annotationLabel->setTextColor(Theme::grayTextColor());
    m_annotationLabel->setFont(Theme::fontWithSize(14));
    m_annotationLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_annotationLabel->setText(LocalizedStringForKey("screens.start.packagelist.annotation"));

    m_messageLabel = ui::LinkLabel::create();
    m_messageLabel->setBackgroundColor(gfx::Color::clear());
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setFont(Theme::fontWithSize(13));
    m_messageLabel->setLinkColor(Theme::blueTintColor());
    m_messageLabel->setUnderlinesLinks(true);
    m_messageLabel->setLinkedText(messageText());
    const auto weak = ui::weakSelf(this);
    // The same ownership holds for the label's block, hence the weak pointer. Both arguments are
    // unused, as the message has a single link.
    m_messageLabel->onLinkTapped = [weak](ui::LinkLabel&, const std::string&) {
        const auto self = weak.lock();
        if (const auto delegate = self ? self->listDelegate() : nullptr)
            delegate->firstRunPackageListViewDidTapSendOption(*self);
    };

    // Of the three stacked rows just this first one shows its top separator.
    m_ruPackageButton = makePackageRow("packageIconSmallRu", templates::DocumentPackage::kRussian, false);
    m_ukPackageButton = makePackageRow("packageIconSmallUk", templates::DocumentPackage::kUkrainian, true);
    // Built by hand rather than with makePackageRow, which would attach a tap handler; this row
    // has none, and its highlight is switched off to match.
    m_futurePackageButton = SettingsButton::create();
    m_futurePackageButton->setIcon(gfx::imageNamed("packageIconSmallFuture"));
    m_futurePackageButton->setTitle(
        LocalizedStringForKey("screens.start.packagelist.future.packages.button.title"));
    m_futurePackageButton->setTitleFont(Theme::lightFontWithSize(16));
    m_futurePackageButton->setTitleColor(gfx::Color::rgb(160 / 255.0, 158 / 255.0, 155 / 255.0));
    m_futurePackageButton->setDisclosureIndicatorVisible(false);
    m_futurePackageButton->setTitlePositionAlwaysLeft(true);
    m_futurePackageButton->setTopSeparatorHidden(true);
    m_futurePackageButton->setHighlightColorDisabled(true);

    const std::vector<std::shared_ptr<ui::View>> subviews{
        m_annotationLabel, m_messageLabel, m_ruPackageButton, m_ukPackageButton, m_futurePackageButton};
    for (const auto& view : subviews)
        addSubview(view);
}

void FirstRunPackageListView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    // Layout can be asked for before buildLayout has made the subviews; the annotation label is
    // the first of them, so it stands for the rest.
    if (!m_annotationLabel)
        return;
    const double width = bounds().width();
    const double top = topLayoutGuideLength();
    const bool phone = isUserInterfaceIdiomIphone();
    const double annotationTop = top + (phone ? 47 : 85);
    m_annotationLabel->setFrame(
        {0, annotationTop, width, m_annotationLabel->sizeThatFits({width, 0}).height});

    const double rowWidth = phone ? width : kPadRowWidth;
    const double rowX = (width - rowWidth) / 2;
    // On the phone the stack is tied to the bottom edge, elsewhere to the top guide. A phone view
    // 568 high gives a bottom of 514.5, so the rows start at 459.5, 404.5 and 349.5, from the
    // lowest up.
    const double futureBottom = phone ? bounds().height() - 53.5 : top + 518;
    // The order matters from here on: each frame is derived from the one set just before it, up to
    // the message, which sits above the Russian row.
    m_futurePackageButton->setFrame({rowX, futureBottom - kRowHeight, rowWidth, kRowHeight});
    m_ukPackageButton->setFrame(
        {rowX, m_futurePackageButton->frame().y() - kRowHeight, rowWidth, kRowHeight});
    m_ruPackageButton->setFrame({rowX, m_ukPackageButton->frame().y() - kRowHeight, rowWidth, kRowHeight});
    // Measured at the full width, so a longer translation wraps and grows upwards, away from the
    // rows. With the row at 349.5 and a height of 32, the message starts at 304.
    const double messageHeight = m_messageLabel->sizeThatFits({width, 0}).height;
    m_messageLabel->setFrame(
        {0, m_ruPackageButton->frame().y() - kMessageGap - messageHeight, width, messageHeight});
}
