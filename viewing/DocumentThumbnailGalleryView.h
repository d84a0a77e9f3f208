#pragma once

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Image;
}
namespace templates {
class DocumentThumbnailView;
}
namespace ui {
class Label;
class ScrollView;
} // namespace ui

class DocumentThumbnailGalleryView;

// Hears which card of a gallery was tapped.
class DocumentThumbnailGalleryViewDelegate {
public:
    virtual ~DocumentThumbnailGalleryViewDelegate() = default;
    virtual void documentThumbnailGalleryViewDidTapItemAtIndex(DocumentThumbnailGalleryView& gallery,
                                                               int index) = 0;
    // Escape was pressed while the band held the keyboard: it asks to be closed.
    virtual void documentThumbnailGalleryViewDidCancel(DocumentThumbnailGalleryView& gallery) = 0;
};

// A titled band of document cards that scrolls sideways, snaps to one card and dims the cards
// away from its centre; a tap on a card is reported with the card's index. Two cards stand side
// by side without scrolling; wider sets start centred on `centerItemIndex`. A fling faster than
// 300 points per second moves exactly one card from the centred one. Given the keyboard, it
// answers Escape by asking its delegate to close it.
class DocumentThumbnailGalleryView final : public ui::View, public ui::ScrollViewDelegate {
    friend ui::MakeAccess;

public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    static constexpr double kHeight = 236;
    static constexpr double kItemSpacing = 52;
    // Points per second of the finger at release.
    static constexpr double kFlingVelocity = 300;

    // One card per image, titled by the title at the same index (none past the titles' end).
    static std::shared_ptr<DocumentThumbnailGalleryView> create(const std::string& title,
                                                                std::vector<ImagePointer> itemsImages,
                                                                std::vector<std::string> itemsTitles) {
        return ui::make<DocumentThumbnailGalleryView>(title, std::move(itemsImages), std::move(itemsTitles));
    }

    void init() override;
    void layoutSubviews() override;
    bool canBecomeFirstResponder() const override { return window() != nullptr; }
    bool keyDown(const ui::KeyPress& press) override;

    void setDelegate(const std::shared_ptr<DocumentThumbnailGalleryViewDelegate>& delegate) {
        m_delegate = delegate;
    }

    const std::shared_ptr<ui::Label>& label() const { return m_label; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::vector<std::shared_ptr<templates::DocumentThumbnailView>>& items() const { return m_items; }
    int centerItemIndex() const { return m_centerItemIndex; }

    // The margin left and right of the cards, so that the first and last card can be centred.
    static double sideSpace();
    static double contentOffsetXForCenterItemWithIndex(int index);
    static int closestIndexToContentOffsetX(double x);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity,
                                   gfx::Point& targetContentOffset) override;

private:
    DocumentThumbnailGalleryView(std::string title, std::vector<ImagePointer> itemsImages,
                                 std::vector<std::string> itemsTitles);

    void didTap(gfx::Point locationInScrollView);
    // `velocity` is the finger's, in points per second.
    void animateItemFromLeftWithVelocity(double velocity);
    void animateItemFromRightWithVelocity(double velocity);
    void animateItemWithIndex(int index, double velocity);
    void setUpAlphaForItem(templates::DocumentThumbnailView& item, double contentOffsetX) const;
    int lastIndex() const { return static_cast<int>(m_items.size()) - 1; }

    std::string m_title;
    std::vector<ImagePointer> m_itemsImages;
    std::vector<std::string> m_itemsTitles;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::vector<std::shared_ptr<templates::DocumentThumbnailView>> m_items;
    int m_centerItemIndex{0};
    std::weak_ptr<DocumentThumbnailGalleryViewDelegate> m_delegate;
};
