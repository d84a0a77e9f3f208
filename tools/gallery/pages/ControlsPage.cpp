#include "platform/gfx/Context.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "tools/gallery/GalleryPage.h"

namespace gallery {
namespace {

std::shared_ptr<const gfx::Image> pill(const gfx::Color& fill) {
    auto image = gfx::Image::create(60, 60, 2);
    {
        gfx::Context context(*image);
        context.fillRoundedRect(gfx::Rect(0, 0, 30, 30), 8, fill);
    }
    return image->stretchable(14, 14);
}

// Every control, live; what the user does shows in the line at the top.
std::shared_ptr<ui::View> controlsPage(const gfx::Rect& frame) {
    auto page = ui::ScrollView::create(frame);
    page->setAlwaysBounceVertical(true);
    page->setBackgroundColor(gfx::Color::white(0.94));
    auto status = ui::Label::create(gfx::Rect(10, 10, frame.width() - 20, 22));
    status->setText("Нажмите что-нибудь");
    status->setTextColor(gfx::Color::white(0.4));
    page->addSubview(status);
    std::weak_ptr<ui::Label> weakStatus = status;
    auto say = [weakStatus](std::string text) {
        if (auto s = weakStatus.lock())
            s->setText(text);
    };

    auto button = ui::Button::create(ui::ButtonType::Custom, gfx::Rect(10, 40, 140, 40));
    button->setTitle("Готово");
    button->setBackgroundImage(pill(gfx::Color::hex(0x1F5FBF)));
    button->setBackgroundImage(pill(gfx::Color::hex(0x123A75)), ui::ControlState::Highlighted);
    button->addAction([say](ui::Control&) { say("Кнопка нажата"); }, ui::ControlEvent::TouchUpInside);
    page->addSubview(button);

    auto disabled = ui::Button::create(ui::ButtonType::System, gfx::Rect(160, 40, 150, 40));
    disabled->setTitle("Недоступно");
    disabled->setEnabled(false);
    page->addSubview(disabled);

    auto toggle = ui::Switch::create(gfx::Rect(10, 95, 0, 0));
    toggle->addAction(
        [say](ui::Control& c) { say(static_cast<ui::Switch&>(c).isOn() ? "Включено" : "Выключено"); },
        ui::ControlEvent::ValueChanged);
    page->addSubview(toggle);

    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    spinner->setFrame(gfx::Rect(80, 100, 20, 20));
    page->addSubview(spinner);
    std::weak_ptr<ui::ActivityIndicatorView> weakSpinner = spinner;
    toggle->addAction(
        [weakSpinner](ui::Control& c) {
            if (auto s = weakSpinner.lock())
                static_cast<ui::Switch&>(c).isOn() ? s->startAnimating() : s->stopAnimating();
        },
        ui::ControlEvent::ValueChanged);

    auto segments = ui::SegmentedControl::create({"Текст", "Фото", "Скан"});
    segments->setFrame(gfx::Rect(10, 140, frame.width() - 20, 29));
    segments->setSelectedSegmentIndex(0);
    segments->addAction(
        [say](ui::Control& c) {
            say("Сегмент " +
                std::to_string(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex() + 1));
        },
        ui::ControlEvent::ValueChanged);
    page->addSubview(segments);

    auto dots = ui::PageControl::create(gfx::Rect(10, 180, frame.width() - 20, 37));
    dots->setNumberOfPages(5);
    dots->setPageIndicatorTintColor(gfx::Color::white(0.7));
    dots->setCurrentPageIndicatorTintColor(gfx::Color::white(0.3));
    dots->addAction(
        [say](ui::Control& c) {
            say("Страница " + std::to_string(static_cast<ui::PageControl&>(c).currentPage() + 1));
        },
        ui::ControlEvent::ValueChanged);
    page->addSubview(dots);

    auto link = ui::LinkLabel::create(gfx::Rect(10, 230, frame.width() - 20, 24));
    gfx::AttributedString text("Прочтите условия использования");
    text.addLink("условия", text.find("условия использования"));
    link->setFont(gfx::Font::systemFont(15));
    link->setLinkedText(text);
    link->onLinkTapped = [say](ui::LinkLabel&, const std::string& target) { say("Ссылка: " + target); };
    page->addSubview(link);

    page->setContentSize({frame.width(), 270});
    return page;
}

const GalleryRegistration registration{{"Элементы управления", 10, controlsPage}};

} // namespace
} // namespace gallery
