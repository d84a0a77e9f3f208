/*
 * Runs a document page from loading to filling: it builds the page view, places it in the
 * controller's view, and draws values as labels and pictures over it. Each fill clears the labels,
 * the drawer's output, the image view and pending picture requests before the idiom's fill draws
 * anew. Labels made by the text helpers are listed for that clearing, while printed titles and
 * rules are left off the list and so stay. Pictures arrive through a numbered request, and only an
 * answer bearing the current number is placed.
 */
#include "templates/pages/DocumentPageViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DDocument.h"
#include "model/documents/DImage.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/pages/DocumentPageRootView.h"

#include <algorithm>
#include <cmath>

namespace templates {

// Only stores the insets and asks for a layout, where the page is actually moved. A view not yet
// loaded is not forced to load; its first layout reads the stored values.
void DocumentPageViewController::setPageContentInsetsMin(const gfx::EdgeInsets& insets) {
    m_insetsMin = insets;
    if (const auto view = viewIfLoaded())
        view->setNeedsLayout();
}

void DocumentPageViewController::setPageContentInsetsMax(const gfx::EdgeInsets& insets) {
    m_insetsMax = insets;
    if (const auto view = viewIfLoaded())
        view->setNeedsLayout();
}

// The screen's bounds are just a starting frame, as viewDidLoad narrows the view to the page's
// width.
void DocumentPageViewController::loadView() {
    setView(DocumentPageRootView::create(gfx::Screen::main().bounds()));
}

void DocumentPageViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    m_labels.clear();
    loadPageView();
    const auto& root = view();
    if (m_pageView)
        root->addSubview(m_pageView);
    // Resizing is switched off so that the width set next remains the page's own. Without a page
    // view the width is 0.
    root->setAutoresizingMask(ui::AutoresizingNone);
    views::setWidth(*root, m_pageView ? views::width(*m_pageView) : 0);
    // Made after loadPageView, since it draws over the page view that call produces.
    m_textDraw = ZTTextDraw::create(m_pageView);
}

void DocumentPageViewController::loadPageView() {
    std::shared_ptr<ui::ImageView> imageView;
    if (m_pageImage) {
        imageView = ui::ImageView::create(m_pageImage);
        imageView->setAutoresizingMask(ui::AutoresizingNone);
        imageView->setFrame(gfx::Rect(gfx::Point{0, 0}, m_pageImage->size()));
    }
    // The block's result becomes the page view, whether or not it uses the image view it was
    // handed. A block that answers null leaves the controller without a page, even when there is a
    // picture.
    const LoadPageViewBlock& block = IsIpad() ? m_loadIpad : m_loadIphone;
    if (block) {
        // A separate drawer from m_textDraw. A fill clears only m_textDraw, so what the block
        // draws here stays.
        const auto draw = ZTTextDraw::create(imageView);
        m_pageView = block(imageView, *draw);
        return;
    }
    m_pageView = imageView;
}

void DocumentPageViewController::didReceiveMemoryWarning() {
    DorvellaViewController::didReceiveMemoryWarning();
    // Uses viewIfLoaded so that a memory warning doesn't create the view, and the cast skips a
    // view that keeps no picture.
    if (auto* keeper = dynamic_cast<ui::KeepsSubtreePicture*>(viewIfLoaded().get()))
        keeper->subtreePicture().clear();
}

// The insets shorten the band in which the page is centred, and the top offset is added last. Take
// a view 800 high, min insets of 20 and 20, and max insets of 100 and 100: a is 696 and b is 536.
// A page of 365 is centred in b, at 85.5 + 64 = 149.5. A page of 600 doesn't fit b and is centred
// in a, at 48 + 64 = 112. A page of 700 starts at 64.
void DocumentPageViewController::viewWillLayoutSubviews() {
    DorvellaViewController::viewWillLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root || !m_pageView)
        return;
    const double height = views::height(*root);
    const double a = height - m_insetsMin.top - m_insetsMin.bottom - kTopOffset;
    const double b = height - m_insetsMax.top - m_insetsMax.bottom - kTopOffset;
    const double pageHeight = views::height(*m_pageView);
    if (pageHeight >= a)
        views::setY(*m_pageView, 0);
    else
        views::setY(*m_pageView, (pageHeight >= b ? a : b) / 2 - pageHeight / 2);
    views::setY(*m_pageView, views::y(*m_pageView) + kTopOffset);
}

// Clears everything first, so a null document leaves the page without values. The view is loaded
// at the start because the drawer and the page view exist only after that.
void DocumentPageViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    view();
    for (const auto& label : m_labels)
        label->removeFromSuperview();
    m_labels.clear();
    if (m_textDraw)
        m_textDraw->clear();
    if (m_imageView) {
        m_imageView->removeFromSuperview();
        m_imageView.reset();
    }
    // Must come before the idiom's fill: it raises the request number, which turns away late
    // pictures of the previous document. Done afterwards, it would also drop the request the new
    // fill has just made.
    dropPendingPictures();
    if (!document)
        return;
    if (IsIpad())
        fillWithDocumentIpad(*document);
    else
        fillWithDocumentIphone(*document);
}

void DocumentPageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    if (m_fillIphone && m_textDraw)
        m_fillIphone(*m_textDraw, document);
}

void DocumentPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    if (m_fillIpad && m_textDraw)
        m_fillIpad(*m_textDraw, document);
}

// Reads the document given to setDocument. A fill doesn't store the one it is passed, so the title
// changes only when setDocument is called too.
std::string DocumentPageViewController::preferredNavigationTitle() const {
    return m_document ? m_document->name().value_or("") : "";
}

Theme::Items DocumentPageViewController::preferredNavigationButtonItems() {
    // The button's block holds the page weakly, so it doesn't keep the page alive, and a tap after
    // the page has gone does nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    return Theme::barEditButton([weakSelf] {
        if (const auto self = std::dynamic_pointer_cast<DocumentPageViewController>(weakSelf.lock()))
            self->didTapEdit();
    });
}

void DocumentPageViewController::didTapEdit() {
    // The delegate is held weakly as well; once it is gone the tap is ignored.
    if (const auto receiver = delegate())
        receiver->documentPageDidTapEdit(*this);
}

DocumentPageViewController::LabelPointer
DocumentPageViewController::setText(const std::optional<std::string>& text, const TextParam& param) {
    return setText(text, param, m_pageView);
}

DocumentPageViewController::Labels DocumentPageViewController::setText(const std::optional<std::string>& text,
                                                                       const std::vector<TextParam>& params) {
    return setText(text, params, m_pageView);
}

DocumentPageViewController::LabelPointer
DocumentPageViewController::setText(const std::optional<std::string>& text, const TextParam& param,
                                    const std::shared_ptr<ui::View>& target) {
    if (!target)
        return nullptr;
    auto label = ui::Label::create();
    // Missing text becomes an empty string, so a label is still made and returned. The text is
    // prepared for the slot's width: x 19 and endX 265 give 246 points.
    label->setText(labels::textForSlot(text.value_or(""), param.font(), param.endX - param.x));
    label->setFont(param.font());
    label->setTextAlignment(param.textAlignment);
    label->setTextColor(param.textColor);
    // Listed even when the target isn't the page view, so the next fill removes the label from
    // wherever it was put.
    m_labels.push_back(label);
    target->addSubview(label);
    placeLabelInSlot(*label, param.x, param.endX, param.baseLine, param.fontRange);
    return label;
}

DocumentPageViewController::Labels
DocumentPageViewController::setText(const std::optional<std::string>& text,
                                    const std::vector<TextParam>& params,
                                    const std::shared_ptr<ui::View>& target) {
    if (!target)
        return {};
    Labels made;
    made.reserve(params.size());
    // The lines of one value may be fitted differently: a word is broken only where no line's
    // fitting could show it whole.
    double smallestShare = 0;
    for (const auto& param : params) {
        smallestShare = std::max(smallestShare, smallestShareInSlot(param.fontRange));
        auto label = ui::Label::create();
        label->setFont(param.font());
        label->setTextAlignment(param.textAlignment);
        label->setTextColor(param.textColor);
        made.push_back(label);
        m_labels.push_back(label);
        target->addSubview(label);
        // The width and font have to be set before the text is distributed, because distributeText
        // receives only the labels and no slot widths.
        views::setWidth(*label, param.endX - param.x);
    }
    labels::distributeText(text, made, smallestShare);
    // Placing waits until every label has its share of the text, as each is fitted by what it
    // holds. Labels and params run in the same order, so one index serves both.
    for (std::size_t i = 0; i < made.size(); ++i)
        placeLabelInSlot(*made[i], params[i].x, params[i].endX, params[i].baseLine, params[i].fontRange);
    return made;
}

DocumentPageViewController::LabelPointer
DocumentPageViewController::setAttributedText(const std::optional<std::string>& text, double lineSpacing,
                                              gfx::TextAlignment alignment, const TextParam& param,
                                              const std::shared_ptr<ui::View>& target) {
    if (!target)
        return nullptr;
    auto label = ui::Label::create();
    // The label grows with its text: it can show no more lines than its page holds.
    const gfx::Font font = param.font();
    // Bounds the text by the target's height: 365 points at a line height of 20 give 18.25,
    // rounded up to 19, plus one, so 20 lines. The line height is taken as at least 1, which keeps
    // a zero height from dividing.
    const int lines =
        static_cast<int>(std::ceil(views::height(*target) / std::max(1.0, font.lineHeight()))) + 1;
    labels::setAttributedText(
        *label,
        text ? std::optional(labels::textForSlot(*text, font, param.endX - param.x, lines)) : std::nullopt,
        lineSpacing, alignment);
    label->setFont(font);
    label->setTextColor(param.textColor);
    // Zero sets no limit on the label itself, so the line count given to textForSlot above is what
    // bounds the text.
    label->setNumberOfLines(0);
    m_labels.push_back(label);
    target->addSubview(label);
    placeLabelInSlot(*label, param.x, param.endX, param.baseLine, param.fontRange);
    return label;
}

// Turns table slots into params using the page view's current size, so an end counted as 19 short
// of a 284 point width becomes 265. A single slot takes the one-label path; several go through the
// distribution over labels.
DocumentPageViewController::Labels DocumentPageViewController::setText(const std::optional<std::string>& text,
                                                                       std::span<const pages::Slot> slots) {
    if (!m_pageView || slots.empty())
        return {};
    const double width = views::width(*m_pageView);
    const double height = views::height(*m_pageView);
    if (slots.size() == 1)
        return {setText(text, TextParamFromSlot(slots.front(), width, height))};
    std::vector<TextParam> params;
    params.reserve(slots.size());
    for (const auto& slot : slots)
        params.push_back(TextParamFromSlot(slot, width, height));
    return setText(text, params);
}

void DocumentPageViewController::setImage(const std::shared_ptr<const model::DImage>& image,
                                          const gfx::Rect& frame) {
    setImage(image, frame, m_pageView, 0);
}

void DocumentPageViewController::setImage(const std::shared_ptr<const model::DImage>& image,
                                          const gfx::Rect& frame, double cornerRadius) {
    setImage(image, frame, m_pageView, cornerRadius);
}

// The other two forms end here with the page view as target. Nothing on the page changes until the
// picture arrives, so an image view placed earlier stays until then.
void DocumentPageViewController::setImage(const std::shared_ptr<const model::DImage>& image,
                                          const gfx::Rect& frame, const std::shared_ptr<ui::View>& target,
                                          double cornerRadius) {
    if (!target)
        return;
    std::weak_ptr<ui::View> weakTarget = target;
    // Capturing this is valid because requestPicture runs the block only while it holds the page
    // locked. The target may go sooner than the page, so it is held weakly and checked on its own.
    requestPicture(image, [this, weakTarget, frame, cornerRadius](Picture picture) {
        const auto into = weakTarget.lock();
        if (!into)
            return;
        // A picture placed earlier in the same fill is replaced, which keeps the page at one image
        // view.
        if (m_imageView)
            m_imageView->removeFromSuperview();
        m_imageView = ui::ImageView::create(std::move(picture));
        into->addSubview(m_imageView);
        m_imageView->setFrame(frame);
        // A corner radius needs clipping too, or the picture's square corners would show past the
        // rounding.
        if (cornerRadius > 0) {
            m_imageView->setCornerRadius(cornerRadius);
            m_imageView->setClipsToBounds(true);
        }
    });
}

void DocumentPageViewController::requestPicture(const std::shared_ptr<const model::DImage>& image,
                                                std::function<void(Picture)> place) {
    // The number rises before the null check, so asking with no image still cancels the request
    // before it. If a fill leaves the number at 5, its first request is 6 and a second is 7; an
    // answer tagged 6 then no longer matches and is dropped.
    const std::uint64_t request = ++m_pictureRequest;
    if (!image || !place)
        return;
    // Held weakly so that a picture still being opened doesn't keep a closed page alive.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    auto opening =
        image->fullImageWithCompletion([weakSelf, request, place = std::move(place)](
                                           model::DImage::Picture picture, std::optional<core::Error> error) {
            const auto self = std::dynamic_pointer_cast<DocumentPageViewController>(weakSelf.lock());
            if (!self || self->m_pictureRequest != request || !picture || error)
                return;
            place(std::move(picture));
        });
    // The opening is kept so that placePicturesArrivingBy can wait for it. Delivered ones are
    // removed at each new request, which stops the list from growing over a long fill.
    if (opening) {
        std::erase_if(m_openings, [](const auto& pending) { return pending->delivered(); });
        m_openings.push_back(std::move(opening));
    }
}

// All openings share one moment in time as their deadline, so several pictures don't add up their
// waits. Those not delivered by then stay listed. The drawer tracks its own picture and is asked
// separately, with the same deadline.
void DocumentPageViewController::placePicturesArrivingBy(double deadline) {
    // A completion run here may fill the list anew: it is walked as it was.
    const auto openings = m_openings;
    for (const auto& opening : openings)
        opening->deliverBy(deadline);
    std::erase_if(m_openings, [](const auto& pending) { return pending->delivered(); });
    if (m_textDraw)
        m_textDraw->placePictureArrivingBy(deadline);
}

// The label is returned but not added to m_labels, which is why a fill leaves it in place. It uses
// the largest size of the title's range and is not shrunk to fit.
DocumentPageViewController::LabelPointer
DocumentPageViewController::drawFormTitle(const std::string& text, const pages::Title& title,
                                          const std::shared_ptr<ui::View>& target) {
    if (!target)
        return nullptr;
    const double width = views::width(*target);
    const double x = title.x.resolve(width);
    const double endX = title.endX.resolve(width);
    auto label = ui::Label::create();
    label->setText(text);
    label->setFont(gfx::Font(std::string(pages::faceName(title.face)), title.font.largest()));
    label->setTextColor(title.colour.color());
    label->setTextAlignment(textAlignmentOf(title.align));
    target->addSubview(label);
    // Sizing comes before positioning, since centring and right alignment depend on the fitted
    // width. With x 20 and endX 264, a centred title has its middle at 142. A title that isn't
    // fitted gets the full 244 points instead, and its text alignment does the rest.
    label->sizeToFit();
    if (!title.fitted) {
        views::setX(*label, x);
        views::setWidth(*label, endX - x);
    } else if (title.align == pages::Align::Centre) {
        views::setCenterX(*label, (x + endX) / 2);
    } else if (title.align == pages::Align::Right) {
        views::setEndX(*label, endX);
    } else {
        views::setX(*label, x);
    }
    // Set last, once the font and size that decide where the baseline falls within the label are
    // final.
    labels::setTopBaseLineY(*label, title.baseline);
    return label;
}

// Both ends are resolved against the target's width, and the length is their difference: 19 to 265
// makes a view 246 wide. The alpha goes into the background colour, not the view. Like titles,
// these views are not listed for removal.
void DocumentPageViewController::drawFormRules(std::span<const pages::Rule> rules,
                                               const std::shared_ptr<ui::View>& target) {
    if (!target)
        return;
    const double width = views::width(*target);
    for (const auto& rule : rules) {
        const double x = rule.x.resolve(width);
        auto view = ui::View::create(gfx::Rect(x, rule.y, rule.endX.resolve(width) - x, rule.thickness));
        view->setBackgroundColor(rule.colour.color(rule.alpha));
        target->addSubview(view);
    }
}

} // namespace templates
