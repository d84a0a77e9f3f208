/*
 * Builds the items of a bar and the button that shows each one. The item's fields hold the truth:
 * setters store a value and push it to the button through updateButton or applyTitleFont, both of
 * which do nothing until view() has made the button on first request. The button's touches come
 * back through a weak pointer to performAction. Spaces have no view and matter only through
 * widthInBar.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/core/Locale.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ui {
namespace {

// The views do not own their text, so entries must point at string literals or other storage that
// lasts.
struct SystemTitle {
    SystemItem item;
    std::string_view ru;
    std::string_view uk;
};

// What the system calls its text items in the two languages the program speaks.
constexpr SystemTitle kSystemTitles[] = {
    {SystemItem::Done, "Готово", "Готово"},
    {SystemItem::Cancel, "Отменить", "Скасувати"},
    {SystemItem::Edit, "Изменить", "Змінити"},
    {SystemItem::Save, "Сохранить", "Зберегти"},
};

// Any language other than "uk" gets the Russian title. An item missing from the table yields an
// empty string, which withSystemItem takes as the sign to draw a glyph.
std::string systemTitle(SystemItem item) {
    const bool ukrainian = core::locale::applicationLanguage() == "uk";
    for (const auto& entry : kSystemTitles)
        if (entry.item == item)
            return std::string(ukrainian ? entry.uk : entry.ru);
    return {};
}

// Items drawn as small glyphs at the bar's height (the phone's icons), in the template colour.
std::shared_ptr<const gfx::Image> systemGlyph(SystemItem item) {
    constexpr double size = 22;
    // 44 by 44 pixels at scale 2; the coordinates below are laid out on a square of 22 by 22.
    auto image = gfx::Image::create(static_cast<int>(size * 2), static_cast<int>(size * 2), 2);
    gfx::Context context(*image);
    // The colour itself does not matter: the image is returned as a template, so the tint replaces
    // it.
    const gfx::Color ink = gfx::Color::black();
    const double w = 2;
    switch (item) {
    // The two strokes cross at (11, 11), the middle of the square, and each stops 3 short of its
    // edges.
    case SystemItem::Add:
        context.strokeLine({11, 3}, {11, 19}, ink, w);
        context.strokeLine({3, 11}, {19, 11}, ink, w);
        break;
    case SystemItem::Trash:
        context.strokeRectInside(gfx::Rect(5, 6, 12, 14), ink, 1.5, 1.5);
        context.strokeLine({3, 5}, {19, 5}, ink, 1.5);
        context.strokeLine({9, 2.5}, {13, 2.5}, ink, 1.5);
        break;
    case SystemItem::Action:
        context.strokeRectInside(gfx::Rect(4, 9, 14, 12), ink, 1.5);
        context.strokeLine({11, 2}, {11, 14}, ink, 1.5);
        context.strokeLine({7.5, 5.5}, {11, 2}, ink, 1.5);
        context.strokeLine({14.5, 5.5}, {11, 2}, ink, 1.5);
        break;
    case SystemItem::Reply:
        context.strokeLine({3, 11}, {10, 4}, ink, 1.5);
        context.strokeLine({3, 11}, {10, 18}, ink, 1.5);
        context.strokeLine({3, 11}, {19, 11}, ink, 1.5);
        break;
    case SystemItem::Compose:
        context.strokeRectInside(gfx::Rect(3, 5, 14, 14), ink, 1.5);
        context.strokeLine({9, 13}, {20, 2}, ink, 1.5);
        break;
    case SystemItem::Camera:
        context.strokeRectInside(gfx::Rect(2, 6, 18, 12), ink, 1.5, 2);
        context.fillEllipse(gfx::Rect(7.5, 8.5, 7, 7), ink);
        break;
    case SystemItem::Refresh:
        context.strokeRectInside(gfx::Rect(4, 4, 14, 14), ink, 1.5, 7);
        context.fillPolygon({{15, 1}, {20, 5}, {14, 7}}, ink);
        break;
    // A system item without a case here gets an image with nothing drawn on it.
    default:
        break;
    }
    return std::shared_ptr<const gfx::Image>(image)->withRenderingMode(
        gfx::ImageRenderingMode::AlwaysTemplate);
}

} // namespace

// The fields are set directly, not through the setters, as there is no button to update yet.
std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style,
                                                        Action action) {
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_title = std::move(title);
    item->m_style = style;
    item->m_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<const gfx::Image> image,
                                                        std::shared_ptr<const gfx::Image> landscapeImagePhone,
                                                        BarButtonItemStyle style, Action action) {
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_image = std::move(image);
    item->m_landscapeImage = std::move(landscapeImagePhone);
    item->m_style = style;
    item->m_action = std::move(action);
    return item;
}

// view() returns the custom view ahead of everything else, so this item makes no button while it
// is set.
std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_customView = std::move(view);
    return item;
}

// Gives the item a title or a glyph, not both: Done gets its word and no image, Add gets no word
// and so a glyph. Spaces have no title either and are left out by name, or they would be given an
// image.
std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(SystemItem system, Action action) {
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_systemItem = system;
    item->m_action = std::move(action);
    item->m_title = systemTitle(system);
    if (item->m_title.empty() && system != SystemItem::FlexibleSpace && system != SystemItem::FixedSpace)
        item->m_image = systemGlyph(system);
    if (system == SystemItem::Done)
        item->m_style = BarButtonItemStyle::Done;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = withSystemItem(SystemItem::FixedSpace);
    item->m_width = width;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    return withSystemItem(SystemItem::FlexibleSpace);
}

void BarButtonItem::setTitle(std::string title) {
    // An unchanged title would only cost a new measurement and another layout of the bar.
    if (title == m_title)
        return;
    m_title = std::move(title);
    updateButton();
}

void BarButtonItem::setImage(std::shared_ptr<const gfx::Image> image) {
    m_image = std::move(image);
    updateButton();
}

void BarButtonItem::setLandscapeImagePhone(std::shared_ptr<const gfx::Image> image) {
    m_landscapeImage = std::move(image);
    updateButton();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    if (style == m_style)
        return;
    m_style = style;
    // The style decides the default font, so the font is set before updateButton measures the
    // button and asks the bar for a layout.
    applyTitleFont();
    updateButton();
}

void BarButtonItem::setWidth(double width) {
    m_width = width;
    if (m_button)
        m_button->setNeedsLayout();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    updateButton();
}

void BarButtonItem::setTitleFont(std::optional<gfx::Font> font) {
    m_titleFont = std::move(font);
    applyTitleFont();
}

void BarButtonItem::setTintColor(std::optional<gfx::Color> color) {
    m_tint = color;
    updateButton();
}

// Shows when view() is next asked. A button made earlier is kept, and view() returns it again once
// the custom view is set to null.
void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    m_customView = std::move(view);
}

void BarButtonItem::setLandscapePhone(bool landscapePhone) {
    if (landscapePhone == m_landscapePhone)
        return;
    m_landscapePhone = landscapePhone;
    updateButton();
}

void BarButtonItem::performAction() {
    // The action may drop the last outside reference to this item, for example by replacing the
    // bar's items; this one keeps it alive until the action returns. The item must be owned by a
    // shared_ptr, or shared_from_this throws.
    auto keep = shared_from_this();
    // Runs a copy, so the function stays whole even if m_action is replaced while it runs.
    if (auto action = m_action)
        action(*this);
}

// Later calls return the same button, so the bar can ask for it repeatedly without losing its
// state.
std::shared_ptr<View> BarButtonItem::view() {
    if (m_customView)
        return m_customView;
    if (isSpace())
        return nullptr;
    if (!m_button) {
        m_button = Button::create(ButtonType::System);
        m_button->setContentEdgeInsets({0, 6, 0, 6});
        // The item owns the button and the button owns this action; a strong pointer here would
        // close the circle and neither would be freed.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        m_button->addAction(
            [weak](Control&) {
                if (auto item = weak.lock())
                    item->performAction();
            },
            ControlEvent::TouchUpInside);
        // The font comes first, so that the size updateButton ends with is measured in the right
        // font.
        applyTitleFont();
        updateButton();
    }
    return m_button;
}

// The first rule that fits wins: fixedSpace(10) gives 10, a flexible space gives 0, and an item
// with its width set to 44 gives 44 whatever its title. A width of 0 or less means the view is
// measured, which makes the button if there is none yet.
double BarButtonItem::widthInBar(double barHeight) {
    if (isFixedSpace())
        return m_width;
    if (isFlexibleSpace())
        return 0;
    if (m_width > 0)
        return m_width;
    const auto shown = view();
    return shown ? shown->sizeThatFits({0, barHeight}).width : 0;
}

void BarButtonItem::applyTitleFont() {
    if (!m_button)
        return;
    // The item's own font wins over the style; without one, Done is bold and the rest regular,
    // both at size 17.
    m_button->setTitleFont(m_titleFont                           ? *m_titleFont
                           : m_style == BarButtonItemStyle::Done ? gfx::Font::boldSystemFont(17)
                                                                 : gfx::Font::systemFont(17));
    m_button->sizeToFit();
}

// Writes every shown field to the button again, so a setter need not know which parts its change
// affects.
void BarButtonItem::updateButton() {
    if (!m_button)
        return;
    // An empty title is passed as no title at all, as for items that show only an image.
    m_button->setTitle(m_title.empty() ? std::nullopt : std::optional(m_title));
    // The landscape image is used only when there is one; otherwise the normal image serves both
    // ways round.
    const auto& image = m_landscapePhone && m_landscapeImage ? m_landscapeImage : m_image;
    // Bar images take the tint unless made to keep their own colours.
    const bool original = image && image->renderingMode() == gfx::ImageRenderingMode::AlwaysOriginal;
    // A null image goes through unchanged, which takes an earlier image off the button.
    m_button->setImage(image && !original ? image->withRenderingMode(gfx::ImageRenderingMode::AlwaysTemplate)
                                          : image);
    m_button->setTintColor(m_tint);
    m_button->setEnabled(m_enabled);
    // Comes after the title and image are set, since the size follows from them.
    m_button->sizeToFit();
    // The bar sized and placed the button; it does so again for the button's new size.
    if (const auto bar = m_button->superview())
        bar->setNeedsLayout();
}

} // namespace ui
