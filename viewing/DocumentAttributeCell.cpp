#include "viewing/DocumentAttributeCell.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Label.h"

gfx::Font DocumentAttributeCell::Metrics::titleFont() const {
    return Theme::lightFontWithSize(titleFontSize);
}

gfx::Font DocumentAttributeCell::Metrics::valueFont() const {
    return Theme::fontWithSize(valueFontSize);
}

DocumentAttributeCell::Metrics DocumentAttributeCell::metrics() {
    return IsIpad() ? Metrics{16, 20, 15} : Metrics{12, 15, 15};
}

gfx::Color DocumentAttributeCell::titleColor() {
    return gfx::Color::rgb(103 / 255.0, 122 / 255.0, 131 / 255.0);
}

gfx::Color DocumentAttributeCell::valueColor() {
    return gfx::Color::black();
}

double DocumentAttributeCell::textHeight(const std::string& text, const gfx::Font& font, double width,
                                         double height) {
    if (text.empty() || width <= 0)
        return 0;
    return gfx::TextMeasurer::shared()
        .boundingSize(text, font, {width, height}, gfx::LineBreakMode::WordWrap)
        .height;
}

std::shared_ptr<ui::Label> DocumentAttributeCell::makeLabel(const gfx::Font& font, const gfx::Color& color) {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

void DocumentAttributeCell::init() {
    TableViewCell::init();
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
}

double DocumentFieldCell::titleWidth(const std::optional<std::string>& title) {
    if (!title)
        return 0;
    return gfx::TextMeasurer::shared().singleLineWidth(*title, gfx::Font::systemFont());
}

void DocumentFieldCell::init() {
    DocumentAttributeCell::init();
    auto highlight = ui::View::create();
    highlight->setBackgroundColor(gfx::Color::rgb(0, 153 / 255.0, 204 / 255.0, 0.15));
    highlight->setClipsToBounds(true);
    setSelectedBackgroundView(std::move(highlight));
}
