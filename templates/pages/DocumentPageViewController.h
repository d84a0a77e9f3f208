#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DImage.h"
#include "platform/gfx/Geometry.h"
#include "templates/pages/DocumentPageViewControllerDelegate.h"
#include "templates/pages/PageTable.h"
#include "templates/pages/TextParam.h"
#include "templates/pages/ZTTextDraw.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The document viewer's scan list, shared by the pages of one document; a page only passes it on.
class DocumentScanGalleryDataSource;

namespace gfx {
class Image;
}
namespace model {
class DDocument;
} // namespace model
namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace templates {

// One drawn page of a document: the template's page picture with the document's values laid over
// it at fixed points, as labels, rules and image views. A page class per form overrides the two
// idiom fills; a block-drawn page is a plain controller given a load block and a fill block per
// idiom. All coordinates are points of the page view, origin at the page picture's top left.
//
// The container sets document, delegate, scan list and insets, then calls fillWithDocument
// whenever the document is shown or changed; every fill first removes what the previous one drew.
// Pictures (the holder's photo) arrive later on the main thread: each request is tagged with the
// fill and call that made it, and an answer for an older request is dropped, so the page always
// ends with the picture of the current document. Without a page view (no picture, no load block)
// every helper does nothing. Main thread only.
class DocumentPageViewController : public DorvellaViewController {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;
    using LabelPointer = std::shared_ptr<ui::Label>;
    using Labels = std::vector<LabelPointer>;
    // Builds the page view of one idiom from the page picture's image view (null without a
    // picture); what it draws with the drawer stays for the life of the page.
    using LoadPageViewBlock = std::function<std::shared_ptr<ui::View>(
        const std::shared_ptr<ui::ImageView>& imageView, ZTTextDraw& draw)>;
    using FillBlock = std::function<void(ZTTextDraw& draw, const model::DDocument& document)>;
    using Picture = std::shared_ptr<const gfx::Image>;

    // Fixed band above every page: the bar's height.
    static constexpr double kTopOffset = 64;

    static std::shared_ptr<DocumentPageViewController> create(ImagePointer pageImage = nullptr) {
        return ui::make<DocumentPageViewController>(std::move(pageImage));
    }

    // -- container contract
    const ImagePointer& pageImage() const { return m_pageImage; }
    const std::shared_ptr<ui::View>& pageView() const { return m_pageView; }
    // Made when the view loads, over the page view, with no font and no colour.
    const std::shared_ptr<ZTTextDraw>& textDraw() const { return m_textDraw; }
    const std::shared_ptr<model::DDocument>& document() const { return m_document; }
    void setDocument(std::shared_ptr<model::DDocument> document) { m_document = std::move(document); }
    std::shared_ptr<DocumentPageViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<DocumentPageViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }
    const std::shared_ptr<DocumentScanGalleryDataSource>& scanGalleryDataSource() const {
        return m_scanGalleryDataSource;
    }
    void setScanGalleryDataSource(std::shared_ptr<DocumentScanGalleryDataSource> source) {
        m_scanGalleryDataSource = std::move(source);
    }
    // Room the container keeps free above and below the page in its two states (top and bottom).
    const gfx::EdgeInsets& pageContentInsetsMin() const { return m_insetsMin; }
    void setPageContentInsetsMin(const gfx::EdgeInsets& insets);
    const gfx::EdgeInsets& pageContentInsetsMax() const { return m_insetsMax; }
    void setPageContentInsetsMax(const gfx::EdgeInsets& insets);
    bool pageVisible() const { return m_pageVisible; }

    // -- block hooks, set right after create and before the view loads
    const LoadPageViewBlock& loadPageViewBlockIphone() const { return m_loadIphone; }
    void setLoadPageViewBlockIphone(LoadPageViewBlock block) { m_loadIphone = std::move(block); }
    const LoadPageViewBlock& loadPageViewBlockIpad() const { return m_loadIpad; }
    void setLoadPageViewBlockIpad(LoadPageViewBlock block) { m_loadIpad = std::move(block); }
    const FillBlock& fillBlockIphone() const { return m_fillIphone; }
    void setFillBlockIphone(FillBlock block) { m_fillIphone = std::move(block); }
    const FillBlock& fillBlockIpad() const { return m_fillIpad; }
    void setFillBlockIpad(FillBlock block) { m_fillIpad = std::move(block); }

    // -- life cycle
    // The controller's view keeps the page it holds as one picture (DocumentPageRootView), whichever
    // kind's page it is.
    void loadView() override;
    // Builds the page view (loadPageView), puts it in the controller's view, which takes its width,
    // and makes the drawer over it.
    void viewDidLoad() override;
    // Places the page view vertically: a page at least as tall as the band below the top offset
    // (less the min insets) starts at the offset; a shorter one is centred in that band, or in the
    // smaller band of the max insets when it fits there.
    void viewWillLayoutSubviews() override;
    // Lets the kept picture of the page go.
    void didReceiveMemoryWarning() override;
    virtual void pageDidAppear() { m_pageVisible = true; }
    virtual void pageDidDisappear() { m_pageVisible = false; }
    // The page's alpha when scrolled fully aside.
    virtual double minNonVisibleStateAlpha() const { return 0.6; }
    // Removes what the last fill drew, then draws the document by idiom. Loads the view first.
    virtual void fillWithDocument(const std::shared_ptr<model::DDocument>& document);
    // The base runs the idiom's fill block, when set.
    virtual void fillWithDocumentIphone(const model::DDocument& document);
    virtual void fillWithDocumentIpad(const model::DDocument& document);
    // The document's name ("" without a document or name).
    virtual std::string preferredNavigationTitle() const;
    // The edit button, which calls didTapEdit.
    virtual Theme::Items preferredNavigationButtonItems();
    // Asks the delegate to open the editor from this page.
    virtual void didTapEdit();

    // -- drawing helpers; each answers what it made (null or empty without a target)
    LabelPointer setText(const std::optional<std::string>& text, const TextParam& param);
    Labels setText(const std::optional<std::string>& text, const std::vector<TextParam>& params);
    LabelPointer setText(const std::optional<std::string>& text, const TextParam& param,
                         const std::shared_ptr<ui::View>& target);
    // The text's words flow over one label per param; the last label takes the word that overflows
    // it and nothing after.
    Labels setText(const std::optional<std::string>& text, const std::vector<TextParam>& params,
                   const std::shared_ptr<ui::View>& target);
    // One multi-line label with the line spacing and alignment (the param's own alignment is not used).
    LabelPointer setAttributedText(const std::optional<std::string>& text, double lineSpacing,
                                   gfx::TextAlignment alignment, const TextParam& param,
                                   const std::shared_ptr<ui::View>& target);
    // The slots of one value of a page table (one slot: one label; several: the text flows over
    // them), on the page view; coordinates counted from the end are taken from the page view's size.
    Labels setText(const std::optional<std::string>& text, std::span<const pages::Slot> slots);
    // The picture into the page's single image view, placed when it arrives.
    virtual void setImage(const std::shared_ptr<const model::DImage>& image, const gfx::Rect& frame);
    void setImage(const std::shared_ptr<const model::DImage>& image, const gfx::Rect& frame,
                  double cornerRadius);
    void setImage(const std::shared_ptr<const model::DImage>& image, const gfx::Rect& frame,
                  const std::shared_ptr<ui::View>& target, double cornerRadius);

    // Places the pictures asked for since the last fill that arrive by `deadline` (seconds of the
    // main run loop's clock), waiting for them until then (the holder's photo, decrypting on the
    // account queue): a page about to be drawn whole shows them in that picture, rather than being
    // drawn again as they come.
    void placePicturesArrivingBy(double deadline);

    // The labels the helpers made since the last fill.
    const Labels& labels() const { return m_labels; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }

protected:
    explicit DocumentPageViewController(ImagePointer pageImage = nullptr)
        : m_pageImage(std::move(pageImage)) {}

    // Makes the page view: the load block's view for the idiom, else an image view of the page
    // picture at its point size, else none. Subclasses that build their own view set it with
    // setPageView.
    virtual void loadPageView();
    void setPageView(std::shared_ptr<ui::View> view) { m_pageView = std::move(view); }

    // Asks the image for its picture; `place` runs with it on the main thread only when it arrives
    // for the current request (no later request and no fill since) and this page still lives.
    void requestPicture(const std::shared_ptr<const model::DImage>& image,
                        std::function<void(Picture)> place);
    // Drops the answers of every request made so far.
    void dropPendingPictures() {
        ++m_pictureRequest;
        m_openings.clear();
    }

    // -- the printed parts a page draws once (at view loading) over a plain page picture; no
    // fill removes them
    // A title of a page table in its face, size and colour: sized to its text from x (centred
    // between x and endX when centred), or x..endX wide when not fitted; `text` is what it shows.
    LabelPointer drawFormTitle(const std::string& text, const pages::Title& title,
                               const std::shared_ptr<ui::View>& target);
    // Thin views of the rules' colours and alphas, x..endX, the top edge at y.
    void drawFormRules(std::span<const pages::Rule> rules, const std::shared_ptr<ui::View>& target);

private:
    ImagePointer m_pageImage;
    std::shared_ptr<ui::View> m_pageView;
    std::shared_ptr<ZTTextDraw> m_textDraw;
    std::shared_ptr<model::DDocument> m_document;
    std::weak_ptr<DocumentPageViewControllerDelegate> m_delegate;
    std::shared_ptr<DocumentScanGalleryDataSource> m_scanGalleryDataSource;
    gfx::EdgeInsets m_insetsMin;
    gfx::EdgeInsets m_insetsMax;
    bool m_pageVisible{false};
    LoadPageViewBlock m_loadIphone;
    LoadPageViewBlock m_loadIpad;
    FillBlock m_fillIphone;
    FillBlock m_fillIpad;
    Labels m_labels;
    std::shared_ptr<ui::ImageView> m_imageView;
    std::uint64_t m_pictureRequest{0};
    // The requests whose pictures are still being decrypted.
    std::vector<std::shared_ptr<model::DImage::Opening>> m_openings;
};

} // namespace templates
