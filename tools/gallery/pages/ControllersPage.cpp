#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/ZDPopupView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tools/gallery/GalleryPage.h"

#include <algorithm>
#include <functional>
#include <string>

namespace gallery {
namespace {

std::shared_ptr<ui::ViewController> galleryRoot() {
    const auto window = ui::Window::keyWindow();
    return window ? window->topViewController() : nullptr;
}

std::shared_ptr<ui::Button> solidButton(const std::string& title, int type, const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    Theme::setUpButton(*button, title, type);
    return button;
}

// A screen of a stack: its number, a button that pushes the next one, and a close item.
std::shared_ptr<ui::ViewController> stackScreen(int number) {
    auto screen = ui::ViewController::create();
    screen->setTitle("Экран " + std::to_string(number));
    const auto view = screen->view();
    view->setBackgroundColor(gfx::Color::hex(0xEDEAE7));
    auto label = ui::Label::create(gfx::Rect(20, 90, 280, 30));
    label->setText("Экран номер " + std::to_string(number) + " в стеке");
    label->setFont(Theme::lightFontWithSize(18));
    view->addSubview(label);
    auto next = solidButton("Дальше", 1, gfx::Rect(20, 140, 200, 44));
    std::weak_ptr<ui::ViewController> weak = screen;
    next->addAction(
        [weak, number](ui::Control&) {
            if (const auto self = weak.lock())
                if (const auto navigation = self->navigationController())
                    navigation->pushViewController(stackScreen(number + 1), true);
        },
        ui::ControlEvent::TouchUpInside);
    view->addSubview(next);
    screen->navigationItem()->setBackBarButtonItem(Theme::backButton());
    screen->navigationItem()->setRightBarButtonItems(Theme::barButtonWithTitle("Закрыть", [weak] {
        if (const auto self = weak.lock())
            self->dismissViewController(true);
    }));
    return screen;
}

void presentStack(bool formSheet) {
    const auto root = galleryRoot();
    if (!root)
        return;
    auto navigation = DorvellaNavigationController::create(stackScreen(1));
    if (formSheet) {
        // A centred panel over a dimmed screen on the tablet; the whole screen on the phone.
        navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
        Theme::setNavigationControllerStyleWhite(*navigation);
    } else {
        Theme::setNavigationControllerStyleDefault(*navigation);
    }
    root->presentViewController(navigation, true);
}

// Screens pushed and presented, an alert, an action sheet, the popup and the progress overlay.
std::shared_ptr<ui::View> controllersPage(const gfx::Rect& frame) {
    auto page = ui::ScrollView::create(frame);
    page->setAlwaysBounceVertical(true);
    page->setBackgroundColor(gfx::Color::white(0.94));
    auto status = ui::Label::create(gfx::Rect(10, 10, frame.width() - 20, 22));
    status->setText("Откройте экран или сообщение");
    status->setTextColor(gfx::Color::white(0.4));
    page->addSubview(status);
    std::weak_ptr<ui::Label> weakStatus = status;
    auto say = [weakStatus](std::string text) {
        if (const auto s = weakStatus.lock())
            s->setText(text);
    };

    const double width = std::min(280.0, frame.width() - 20);
    double y = 44;
    auto add = [&](const std::string& title, int type, std::function<void()> action) {
        auto button = solidButton(title, type, gfx::Rect(10, y, width, 44));
        button->addAction([action](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
        page->addSubview(button);
        y += 54;
    };
    add("Стек экранов", 1, [] { presentStack(false); });
    add("Форма (панель на планшете)", 1, [] { presentStack(true); });
    add("Сообщение", 2, [say] {
        auto alert = ui::AlertView::create("Удалить документ?", "Документ и его сканы будут удалены.",
                                           "Отмена", {"Удалить"});
        alert->onClicked = [say](int index) { say(index == 0 ? "Сообщение: отмена" : "Сообщение: удалить"); };
        alert->show();
    });
    std::weak_ptr<ui::View> weakPage = page;
    add("Действия", 2, [say, weakPage] {
        auto sheet = ui::ActionSheet::create("", "Отмена", "Удалить", {"Отправить по почте", "Напечатать"});
        sheet->onClicked = [say](int index) { say("Действие " + std::to_string(index)); };
        if (const auto p = weakPage.lock())
            sheet->showInView(p);
    });
    add("Окно с кнопками", 0, [] {
        auto popup = ZDPopupView::create();
        popup->setTitle("Шаблоны документов");
        popup->setActivityIndicator(true);
        popup->setAttributedMessage(UIUtility::installPopupMessage(40, 10));
        popup->setCancelButtonWithTitle(
            "Отмена", [](const std::shared_ptr<ZDPopupView>& shown) { HideModalPopupIfShown(shown, true); });
        ShowModalPopup(popup);
    });
    add("Ход работы", 0, [weakPage] {
        const auto p = weakPage.lock();
        const auto root = galleryRoot();
        if (!p || !root)
            return;
        auto overlay = ui::ProgressOverlay::createInView(root->view());
        overlay->setDetailsLabelText("Сохранение...");
        overlay->show(true);
        overlay->hide(true, 1.5);
    });
    page->setContentSize({frame.width(), y + 20});
    return page;
}

const GalleryRegistration registration{{"Экраны", 50, controllersPage}};

} // namespace
} // namespace gallery
