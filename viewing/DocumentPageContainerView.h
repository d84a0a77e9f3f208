#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "viewing/DocumentPageContainer.h"
#include "viewing/SendPanel.h"

#include <functional>
#include <memory>
#include <vector>

class DocumentLandscapeView;
class DocumentPageContainerView;
class ZTView;
namespace model {
class DDocument;
}
namespace ui {
class ImageView;
class TapGestureRecognizer;
} // namespace ui

// What the container's screen (also the view's DorvellaMainViewDelegate) hears of its view.
class DocumentPageContainerViewDelegate {
public:
    virtual ~DocumentPageContainerViewDelegate() = default;
    virtual void documentPageContainerViewCurrentPageChanged(DocumentPageContainerView& view, int pageIndex,
                                                             int previousPageIndex) = 0;
    virtual double documentPageContainerViewPageAlpha(DocumentPageContainerView& view, int pageIndex,
                                                      double offset, double maxOffset) = 0;
    virtual void documentPageContainerViewSendBySmsAction(DocumentPageContainerView& view) = 0;
    virtual void documentPageContainerViewSendByEmailAction(DocumentPageContainerView& view) = 0;
    virtual void documentPageContainerViewDidTapOutside(DocumentPageContainerView& view) = 0;
};

// The view of an open document: the pager of its pages over the blurred list, the send panel at
// the foot, the turn hint at the bottom left on the phone, and on demand the document's text
// (over the pages on the phone, floating in the middle on the tablet). The document grows in
// from a tenth of its size and shrinks away.
class DocumentPageContainerView : public DorvellaBackgroundView,
                                  public DocumentPageContainerDelegate,
                                  public SendPanelDelegate {
public:
    using Block = std::function<void()>;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kPadTextWidth = 522;

    static std::shared_ptr<DocumentPageContainerView>
    create(const std::shared_ptr<DorvellaMainViewDelegate>& delegate, bool withScansPage) {
        return initAndBuildLayoutWithDelegate<DocumentPageContainerView>(delegate, 0, withScansPage);
    }
    void init() override;
    bool hasImageBackground() const override { return false; }
    void buildLayout() override;
    void buildLayoutIphone() override;
    void layoutSubviews() override;

    // The first page after the scans page (the first page when there is none).
    int initialPageIndex() const { return m_withScansPage ? 1 : 0; }
    void setPages(std::vector<std::shared_ptr<ui::View>> pages, double emergingWidth);
    int currentPageIndex() const { return m_pageContainer->currentPageIndex(); }
    void setNotCurrentPagesHidden(bool hidden) { m_pageContainer->setNotCurrentPagesHidden(hidden); }
    static gfx::EdgeInsets pageContentInsetsMin() { return {0, 0, SendPanel::collapsedHeight(), 0}; }
    static gfx::EdgeInsets pageContentInsetsMax() { return {0, 0, SendPanel::expandedHeight(), 0}; }

    // -- the text view
    void showTextDescriptionViewForDocument(const model::DDocument& document, bool animated, double duration);
    void hideTextDescriptionViewForDocument(const model::DDocument& document, bool animated, double duration);
    void reloadTextDescriptionViewForDocument(const model::DDocument& document);
    const std::shared_ptr<DocumentLandscapeView>& documentTextDescriptionView() const { return m_textView; }

    // -- appearing
    // The open's end (the send panel, the page beside, the shown page's appearance) comes only
    // when no close began meanwhile; the completion always comes.
    void animateInWithAnimation(Block animation, Block completion);
    void animateOutWithAnimation(Block animation, Block completion);
    virtual bool shouldShowSendPanelAndRotationIcon() const { return true; }
    void animateInSendPanelAndRotationIcon();
    void animatePage2Emerging();

    void scrollViewTap();
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<DocumentPageContainer>& pageContainer() const { return m_pageContainer; }
    const std::shared_ptr<SendPanel>& sendPanel() const { return m_sendPanel; }
    const std::shared_ptr<ui::ImageView>& rotationIconImageView() const { return m_rotationIconImageView; }

    // -- pager and panel
    void documentPageContainerCurrentPageChanged(DocumentPageContainer& container, int pageIndex,
                                                 int previousPageIndex) override;
    double documentPageContainerPageAlpha(DocumentPageContainer& container, int pageIndex, double offset,
                                          double maxOffset) override;
    void sendPanelIsAnimatingToExpandedState(SendPanel&) override;
    void sendPanelIsAnimatingToCollapsedState(SendPanel&) override;
    void sendPanelDidChangeExpandedRatio(SendPanel&, double ratio) override;
    void sendPanelDidTapSms(SendPanel&) override;
    void sendPanelDidTapEmail(SendPanel&) override;

protected:
    DocumentPageContainerView(std::weak_ptr<DorvellaMainViewDelegate> delegate, int style, bool withScansPage)
        : DorvellaBackgroundView(std::move(delegate), style), m_withScansPage(withScansPage) {}

private:
    std::shared_ptr<DocumentPageContainerViewDelegate> containerDelegate() const;
    void afterAnimateIn();

    bool m_withScansPage{true};
    bool m_goingOut{false};
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<DocumentPageContainer> m_pageContainer;
    std::shared_ptr<ui::ImageView> m_rotationIconImageView;
    std::shared_ptr<SendPanel> m_sendPanel;
    std::shared_ptr<DocumentLandscapeView> m_textView;
    std::shared_ptr<ZTView> m_textViewContainer;
};
