#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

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

} // namespace
