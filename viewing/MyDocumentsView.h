#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"

#include <memory>
#include <string>

class DocumentsCollectionView;
class MyDocumentsFooterView;
class MyDocumentsView;

// What the list's screen (also the view's DorvellaMainViewDelegate) hears of its view.
class MyDocumentsViewDelegate {
public:
    virtual ~MyDocumentsViewDelegate() = default;
    virtual void myDocumentsViewDidTapBottomOption(MyDocumentsView& view) = 0;
};

// The documents list's root view: the grid filling it and, while templates are missing, the
// footer band that slides up from below its bottom edge.
class MyDocumentsView : public DorvellaBackgroundView {
public:
    static constexpr double kFooterDelay = 0.01;
    static constexpr double kFooterDuration = 0.15;

    static std::shared_ptr<MyDocumentsView>
    create(const std::shared_ptr<DorvellaMainViewDelegate>& delegate) {
        return initAndBuildLayoutWithDelegate<MyDocumentsView>(delegate, 0);
    }

    const std::shared_ptr<DocumentsCollectionView>& collectionView() const { return m_collectionView; }
    void setCollectionView(std::shared_ptr<DocumentsCollectionView> collectionView);
    const std::shared_ptr<MyDocumentsFooterView>& footerView() const { return m_footerView; }

    void showBottomOptionWithText(const std::string& text, bool animated);
    void hideBottomOptionAnimated(bool animated);
    void footerViewTap();

    void layoutSubviews() override;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    void placeFooter();

    std::shared_ptr<DocumentsCollectionView> m_collectionView;
    std::shared_ptr<MyDocumentsFooterView> m_footerView;
    // How far below the bottom edge the footer's top sits: its height while hidden, 0 when shown.
    double m_footerDrop{0};
    // Each show or hide outdates the delayed steps of the ones before.
    unsigned m_footerGeneration{0};
};
