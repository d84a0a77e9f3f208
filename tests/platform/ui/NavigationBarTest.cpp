#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Renderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::shared_ptr<ui::Label> titleLabel(const ui::NavigationBar& bar, const std::string& title) {
    for (const auto& view : bar.subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == title)
            return label;
    return nullptr;
}

struct TitleCase {
    std::string title;
    std::string left;
    std::string right;
    // How the title fits between the items: its full font, smaller points, or cut at the minimum.
    enum { Full, Shrunk, CutAtMinimum } fit;
};

class NavigationBarTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(NavigationBarTitle, UsesTheRoomBetweenTheItemsAndGivesUpPointsBeforeItIsCut) {
    const auto& c = GetParam();
    auto bar = ui::NavigationBar::create({0, 0, 320, ui::NavigationBar::kHeight});
    auto item = std::make_shared<ui::NavigationItem>();
    item->setTitle(c.title);
    item->setLeftBarButtonItem(ui::BarButtonItem::withTitle(c.left));
    item->setRightBarButtonItem(ui::BarButtonItem::withTitle(c.right));
    bar->setItems(item, std::nullopt, false);
    bar->layoutIfNeeded();

    const auto label = titleLabel(*bar, c.title);
    ASSERT_TRUE(label);
    const auto left = item->leftBarButtonItems().front()->view();
    const auto right = item->rightBarButtonItems().front()->view();
    ASSERT_TRUE(left && right);
    // Never over the items.
    EXPECT_GE(label->frame().x(), left->frame().maxX());
    EXPECT_LE(label->frame().maxX(), right->frame().x());

    const double full = label->font()->pointSize();
    const double drawn = label->drawnFont().pointSize();
    EXPECT_GE(drawn, label->minimumFontSize());
    EXPECT_GT(label->minimumFontSize(), 0);
    switch (c.fit) {
    case TitleCase::Full:
        EXPECT_EQ(drawn, full);
        EXPECT_FALSE(label->textLayout().isTruncated());
        break;
    case TitleCase::Shrunk:
        EXPECT_LT(drawn, full);
        EXPECT_FALSE(label->textLayout().isTruncated());
        break;
    case TitleCase::CutAtMinimum:
        EXPECT_EQ(drawn, label->minimumFontSize());
        EXPECT_TRUE(label->textLayout().isTruncated());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, NavigationBarTitle,
    ::testing::Values(TitleCase{"Паспорт", "Отмена", "Добавить", TitleCase::Full},
                      TitleCase{"Загран. паспорт", "Отмена", "Добавить", TitleCase::Shrunk},
                      TitleCase{"Военный билет", "Отмена", "Добавить", TitleCase::Shrunk},
                      TitleCase{"Свидетельство о регистрации транспортного средства", "Отмена", "Добавить",
                                TitleCase::CutAtMinimum}));

// How far apart the darkest and the lightest pixel of a band of the picture are (0-255, green).
int contrast(const gfx::Image& image, int top, int bottom) {
    int low = 255, high = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const int green = static_cast<int>((image.pixel(x, y) >> 8) & 0xFF);
            low = std::min(low, green);
            high = std::max(high, green);
        }
    return high - low;
}

// Black text scrolled under the bar: readable beside it, a blur under a translucent bar.
TEST(NavigationBarLook, WhatScrollsUnderATranslucentBarIsBlurred) {
    const struct {
        std::optional<gfx::Color> tint;
        bool translucent;
    } cases[] = {
        {gfx::Color::rgb(219 / 255.0, 94 / 255.0, 2 / 255.0, 0.7), true},
        {std::nullopt, true},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto page = ui::View::create(gfx::Rect(0, 0, 320, 120));
        page->setBackgroundColor(gfx::Color::white());
        for (const double y : {4.0, 64.0}) {
            auto text = ui::Label::create(gfx::Rect(10, y, 300, 36));
            text->setFont(gfx::Font("HelveticaNeue", 24));
            text->setTextColor(gfx::Color::black());
            text->setText("Иванов Иван Иванович");
            page->addSubview(text);
        }
        auto bar = ui::NavigationBar::create(gfx::Rect(0, 0, 320, 44));
        bar->setTranslucent(c.translucent);
        bar->setBarTintColor(c.tint);
        bar->setShadowHidden(true);
        page->addSubview(bar);
        const auto picture = ui::Renderer::render(*page, 2);
        const int under = contrast(*picture, 8, 80);     // rows 4-40 under the bar
        const int beside = contrast(*picture, 128, 200); // rows 64-100 below it
        EXPECT_GT(beside, 200);
        EXPECT_LT(under, 60) << "translucent " << c.translucent;
    }
}

// The bar keeps its last blur while what lies under it stays the same, and blurs again as soon as
// anything under it changes: text scrolled under it, or a change of colour.
TEST(NavigationBarLook, BlursAgainOnlyWhenWhatLiesUnderItChanged) {
    const auto makePage = [](double textY, gfx::Color background) {
        auto page = ui::View::create(gfx::Rect(0, 0, 320, 120));
        page->setBackgroundColor(background);
        auto text = ui::Label::create(gfx::Rect(10, textY, 300, 36));
        text->setFont(gfx::Font("HelveticaNeue", 24));
        text->setText("Иванов Иван Иванович");
        page->addSubview(text);
        auto bar = ui::NavigationBar::create(gfx::Rect(0, 0, 320, 44));
        bar->setShadowHidden(true);
        page->addSubview(bar);
        return std::make_pair(page, bar);
    };
    auto [page, bar] = makePage(4, gfx::Color::white());
    const auto text = std::dynamic_pointer_cast<ui::Label>(page->subviews().front());
    ASSERT_TRUE(text);
    const auto first = ui::Renderer::render(*page, 2);
    const int blurs = bar->backdropBlurCount();
    EXPECT_EQ(ui::Renderer::render(*page, 2)->pixel(100, 30), first->pixel(100, 30));
    EXPECT_EQ(bar->backdropBlurCount(), blurs) << "nothing changed under the bar";

    const struct {
        const char* change;
        double textY;
        gfx::Color background;
    } changes[] = {
        {"text scrolled up", -8, gfx::Color::white()},
        {"text scrolled down", 10, gfx::Color::white()},
        {"background", 10, gfx::Color::rgb(0.2, 0.4, 0.9)},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        text->setFrame(gfx::Rect(10, c.textY, 300, 36));
        page->setBackgroundColor(c.background);
        const int before = bar->backdropBlurCount();
        const auto picture = ui::Renderer::render(*page, 2);
        EXPECT_EQ(bar->backdropBlurCount(), before + 1);
        // The same as a bar that never drew before shows over the same content.
        auto [freshPage, freshBar] = makePage(c.textY, c.background);
        const auto fresh = ui::Renderer::render(*freshPage, 2);
        for (int y = 0; y < 88; y += 4)
            for (int x = 0; x < 640; x += 8)
                ASSERT_EQ(picture->pixel(x, y), fresh->pixel(x, y)) << x << "," << y;
    }
}

} // namespace

namespace {

// A title view taller than the landscape phone's bar (a title over page dots) is squeezed while the
// bar is short and gets its own height back with the portrait bar, in the same place as before.
TEST(NavigationBarTitleView, KeepsItsHeightThroughALandscapeBar) {
    auto bar = ui::NavigationBar::create({0, 0, 320, ui::NavigationBar::kHeight});
    auto titleView = ui::View::create({0, 0, 180, 40});
    auto item = std::make_shared<ui::NavigationItem>();
    item->setTitleView(titleView);
    bar->setItems(item, std::nullopt, false);
    bar->layoutIfNeeded();
    const gfx::Rect portrait = titleView->frame();
    EXPECT_EQ(portrait, gfx::Rect(70, 2, 180, 40));

    for (int turn = 0; turn < 2; ++turn) {
        bar->setFrame({0, 0, 568, ui::NavigationBar::kLandscapePhoneHeight});
        bar->layoutIfNeeded();
        EXPECT_EQ(titleView->frame(), gfx::Rect(194, 0, 180, ui::NavigationBar::kLandscapePhoneHeight))
            << turn;
        bar->setFrame({0, 0, 320, ui::NavigationBar::kHeight});
        bar->layoutIfNeeded();
        EXPECT_EQ(titleView->frame(), portrait) << turn;
    }
}

} // namespace
