/*
 * Shows the document types of one installed package as a grid and opens the editor of the type
 * picked. loadView ties the view and the grid to this controller through delegates;
 * updateViewComponents then reads the installed packages, settles m_shownPackage and hands the
 * result to the empty view, the grid and the drop-down. It runs on the first appearance and again
 * when the settings screen completes, while a pick in the drop-down reloads the grid alone. Grid
 * items travel as std::any holding a document type pointer, which the item callbacks cast back.
 * The variations gallery reports its stages through callbacks that swap the left bar button, the
 * title and the blur.
 */
#include "editing/CreateDocumentViewController.h"

#include "editing/CreateDocumentPackages.h"
#include "editing/EditDocumentViewController.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFDropDownView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentThumbnail.h"
#include "templates/pages/DocumentThumbnailBundle.h"
#include "templates/pages/DocumentThumbnailCell.h"
#include "templates/pages/DocumentThumbnailView.h"
#include "viewing/MyDocumentsViewController.h"

namespace {

// shared_from_this needs an owner, so this works only once a shared_ptr holds the controller, not
// from its constructor. The dynamic cast crosses from the controller base to a delegate interface
// and gives null when the object does not implement T.
template <typename T> std::shared_ptr<T> selfAs(ui::ViewController& controller) {
    return std::dynamic_pointer_cast<T>(controller.shared_from_this());
}

} // namespace

// Null until the view has been loaded, which is why callers here test the result before using it.
std::shared_ptr<CreateDocumentView> CreateDocumentViewController::createView() const {
    return std::dynamic_pointer_cast<CreateDocumentView>(viewIfLoaded());
}

// Null while the view is not loaded, and also when the view holds a grid of another type.
std::shared_ptr<DocumentsCollectionView> CreateDocumentViewController::collectionView() const {
    const auto view = createView();
    return view ? std::dynamic_pointer_cast<DocumentsCollectionView>(view->collectionView()) : nullptr;
}

void CreateDocumentViewController::loadView() {
    const auto self = selfAs<DorvellaViewController>(*this);
    auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<CreateDocumentView>(self, 0);
    // The view keeps this delegate as a weak_ptr, so the controller owning the view and the view
    // calling the controller make no ownership cycle.
    view->setCreateDelegate(selfAs<CreateDocumentViewDelegate>(*this));
    auto collection = DocumentsCollectionView::create(self);
    collection->setVariationsDelegate(selfAs<DocumentsCollectionViewVariationsDelegate>(*this));
    // The grid goes in before setView, so collectionView() finds it from the moment the view
    // counts as loaded.
    view->setCollectionView(std::move(collection));
    setView(std::move(view));
}

void CreateDocumentViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setCancelBarItem(false);
    // The action is stored by the controller itself; a strong capture would keep the controller
    // alive through its own action.
    std::weak_ptr<CreateDocumentViewController> weak = selfAs<CreateDocumentViewController>(*this);
    setEscapeAction([weak] {
        if (const auto self = weak.lock())
            self->cancel();
    });
    navigationItem()->setBackBarButtonItem(Theme::backButton());
    setTitle(LocalizedStringForKey("screens.document.create.title"));
    // A bundle passed to create() is kept. One must exist before the first viewWillAppear fills
    // the grid, because the cell filler takes its own copy of this pointer.
    if (!m_thumbnailBundle)
        m_thumbnailBundle = templates::DocumentThumbnailBundle::create();
}

// Puts Cancel in place at load, without animation, and again when the variations gallery gives up
// its Close button, with animation.
void CreateDocumentViewController::setCancelBarItem(bool animated) {
    std::weak_ptr<CreateDocumentViewController> weak = selfAs<CreateDocumentViewController>(*this);
    setLeftBarButtonItems(Theme::barCancelButton([weak] {
                              if (const auto self = weak.lock())
                                  self->cancel();
                          }),
                          animated);
}

void CreateDocumentViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    // Done on each appearance, unlike the refresh below, so the screen returns with the plain grid
    // and no gallery over it.
    if (const auto collection = collectionView())
        collection->dismissVariationsGalleryAnimated(false);
    // Later appearances keep the cards and the chosen package as they were; a change of packages
    // arrives through settingsViewControllerDidComplete instead.
    if (willAppearFirstTime())
        updateViewComponents();
}

void CreateDocumentViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("AddDocumentsList");
}

void CreateDocumentViewController::viewWillLayoutSubviews() {
    DorvellaViewController::viewWillLayoutSubviews();
    // The grid starts under the bars, and under the package drop-down when there is one.
    const auto view = createView();
    // Computed anew on each layout pass, so a drop-down that comes or goes needs only a layout
    // request. With a top guide of 64 the inset is 104 under the drop-down and 64 without it.
    if (const auto collection = collectionView())
        collection->setFixedTopContentInset(
            topLayoutGuideLength() +
            (view && view->dropDownView() ? CreateDocumentView::kDropDownHeight : 0));
}

void CreateDocumentViewController::prepareForAskPassword() {
    DorvellaViewController::prepareForAskPassword();
    if (const auto collection = collectionView())
        collection->dismissVariationsGalleryAnimated(false);
    // Unfolded behind the cover it would come back open, without the keyboard that folds it.
    if (const auto view = createView(); view && view->dropDownView())
        view->dropDownView()->collapseAnimated(false);
}

// The order matters: the installed list decides the empty view and the shown package, and that
// package then feeds both the grid and the drop-down. Before the view is loaded this does nothing,
// not even choosing a package.
void CreateDocumentViewController::updateViewComponents() {
    const auto view = createView();
    if (!view)
        return;
    // With no package manager the list stays empty, and the screen behaves as if nothing were
    // installed.
    const auto manager = packageManager();
    std::vector<long> installed;
    if (manager)
        for (const auto& package : manager->installedPackages())
            installed.push_back(package->type());
    // The empty view is built once and kept in m_emptyView. Passing nullptr below only takes it
    // off the screen view, so removing the last package again reuses the same object.
    if (installed.empty()) {
        if (!m_emptyView) {
            m_emptyView = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<CreateDocumentEmptyView>(
                selfAs<DorvellaViewController>(*this), 0);
            m_emptyView->setEmptyDelegate(selfAs<CreateDocumentEmptyViewDelegate>(*this));
        }
        view->setEmptyView(m_emptyView);
    } else {
        view->setEmptyView(nullptr);
    }
    // The package remembered from last time is only a wish: documentPackageToSelect gets it
    // together with the installed list and makes the choice.
    const auto environment = Environment::sharedEnvironment();
    m_shownPackage = createdocument::documentPackageToSelect(
        installed, environment ? environment->lastSelectedDocumentPackageType() : std::nullopt);
    // Written back only when something was chosen, so a spell with no package installed does not
    // wipe the remembered one.
    if (m_shownPackage && environment)
        environment->setLastSelectedDocumentPackageType(m_shownPackage);
    setCollectionViewDocumentItems(m_shownPackage, false);
    // One installed package gives an empty list and hence no drop-down; two give both, with the
    // shown one to be selected.
    view->setDropDownPackages(installed.size() >= 2 ? installed : std::vector<long>{}, m_shownPackage);
    if (m_emptyView)
        m_emptyView->updateConstraintsWithHeight(view->bounds().height());
    // The grid's top inset depends on whether the drop-down exists, which may just have changed;
    // viewWillLayoutSubviews works it out again.
    view->setNeedsLayout();
}

// Replaces the grid's items and the function that fills its cells, then reloads. It does not touch
// m_shownPackage, so callers set that themselves.
void CreateDocumentViewController::setCollectionViewDocumentItems(std::optional<long> packageType,
                                                                  bool animated) {
    const auto collection = collectionView();
    if (!collection)
        return;
    // What goes into std::any must be exactly DDocumentType::Pointer: the any_casts in the
    // callbacks give null for any other type, and a tap on such an item would be ignored.
    ZTCollectionViewArrayDataSource::Items items;
    for (const auto& type : createdocument::documentItemsForPackage(packageType))
        items.emplace_back(type);
    // The filler captures the bundle and not this, so it keeps the thumbnails alive as long as the
    // grid holds it, without holding the controller.
    const auto bundle = m_thumbnailBundle;
    collection->setDocumentItems(
        std::move(items), [bundle](ui::CollectionViewCell& cell, const std::any& item) {
            auto* thumbnailCell = dynamic_cast<templates::DocumentThumbnailCell*>(&cell);
            const auto* type = std::any_cast<model::DDocumentType::Pointer>(&item);
            if (!thumbnailCell || !type || !*type)
                return;
            auto& view = *thumbnailCell->thumbnailView();
            // The notes type is titled with a localized string of its own; other types show their
            // name().
            view.setTitle(*type == model::DDocumentType::notesType()
                              ? LocalizedStringForKey("document.attribute.notes.1")
                              : (*type)->name());
            view.setAddOverlayVisible(true);
            if (const auto thumbnail = bundle ? bundle->thumbnailForDocumentType(*type) : nullptr)
                thumbnail->updateThumbnailViewForCreateNewDocumentAction(view);
        });
    collection->reloadDataAnimated(animated);
}

// Unlike updateViewComponents, this neither rereads the installed packages nor touches the
// drop-down, where the pick came from. The top of the grid is minus its inset, not 0: with an
// inset of 104 the offset becomes -104, while 0 would leave the first cards under the bars.
void CreateDocumentViewController::createDocumentViewDidSelectDocumentPackage(CreateDocumentView&,
                                                                              long packageType) {
    m_shownPackage = packageType;
    // Another package's cards start at their top: an offset kept from a longer grid would lie
    // past the end of a shorter one and show no card until a drag.
    if (const auto collection = collectionView())
        if (const auto& grid = collection->collectionView())
            grid->setContentOffset({grid->contentOffset().x, -grid->contentInset().top}, false);
    setCollectionViewDocumentItems(packageType, true);
    if (const auto environment = Environment::sharedEnvironment())
        environment->setLastSelectedDocumentPackageType(packageType);
}

// Only opens the settings. The empty view stays until settingsViewControllerDidComplete rereads
// the packages and finds one.
void CreateDocumentViewController::createDocumentEmptyViewDidTapInstallOption(CreateDocumentEmptyView&) {
    presentPackageSettingsViewController();
}

void CreateDocumentViewController::settingsViewControllerDidComplete(
    const std::shared_ptr<DorvellaViewController>& settings) {
    DorvellaViewController::settingsViewControllerDidComplete(settings);
    // Packages may have been installed or removed meanwhile.
    updateViewComponents();
}

// An item that is not a document type, or a type without a template, leaves the tap without
// effect.
void CreateDocumentViewController::documentsCollectionViewDidSelectDocumentItem(DocumentsCollectionView&,
                                                                                const std::any& item) {
    const auto* type = std::any_cast<model::DDocumentType::Pointer>(&item);
    if (!type || !*type)
        return;
    if (const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(*type))
        documentTemplate->presentCreateDocumentEditor(selfAs<ui::ViewController>(*this));
}

// Only the editor goes away; this screen and its grid stay as they are for another pick.
void CreateDocumentViewController::editDocumentViewControllerDidCancelEditDocument(
    EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>&) {
    templates::DocumentTemplate::dismissEditor(
        std::static_pointer_cast<ui::ViewController>(editor.shared_from_this()));
}

// Ends in one of three ways: an iPad sheet is dismissed and the list pushed on completion; with no
// list to show, the editor alone is dismissed; otherwise the list is pushed at once.
void CreateDocumentViewController::editDocumentViewControllerDidAddDocument(
    EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>&) {
    const auto& make = DorvellaScreens::shared().makeDocumentsList;
    auto list = make ? make() : nullptr;
    // The factory may return another kind of controller; that one is still pushed, just without
    // the scroll to the end.
    if (auto* documents = dynamic_cast<MyDocumentsViewController*>(list.get()))
        documents->setScrollToBottomOnFirstAppear(true);
    const auto navigation = navigationController();
    // Holds the navigation controller and the list by shared_ptr, so both last until the dismissal
    // completes. A null list makes it do nothing, which lets the sheet branch run before the list
    // is checked.
    const auto push = [navigation, list] {
        if (navigation && list)
            navigation->pushViewController(list, true);
    };
    // The editor's form sheet goes first; the list replaces this screen afterwards. The sheet is
    // presented by the window-level controller, not by this screen, so it is asked of the sheet.
    const auto sheet = editor.navigationController();
    // The && binds tighter than the ?:, so the sheet is asked for its presenter only when this is
    // an iPad and the sheet is not null.
    if (const auto presenter = IsIpad() && sheet ? sheet->presentingViewController() : nullptr) {
        presenter->dismissViewController(true, push);
        return;
    }
    if (!list) {
        templates::DocumentTemplate::dismissEditor(
            std::static_pointer_cast<ui::ViewController>(editor.shared_from_this()));
        return;
    }
    push();
}

// The gallery's contents and title come from the same lookup, so a type accepted here also has
// something to show there.
bool CreateDocumentViewController::documentsCollectionViewShouldPresentVariationsGallery(
    DocumentsCollectionView&, const std::any& item) {
    const auto* type = std::any_cast<model::DDocumentType::Pointer>(&item);
    return type && createdocument::variationsForDocumentType(*type).has_value();
}

// items, titles and images are matched by index. titles is replaced while the other two are
// appended to, so those must arrive empty. Without variations the arguments stay untouched.
void CreateDocumentViewController::documentsCollectionViewVariations(
    DocumentsCollectionView&, const std::any& item, std::string& galleryTitle, std::vector<std::any>& items,
    std::vector<std::string>& titles, std::vector<DocumentThumbnailGalleryView::ImagePointer>& images) {
    const auto* type = std::any_cast<model::DDocumentType::Pointer>(&item);
    const auto variations = type ? createdocument::variationsForDocumentType(*type) : std::nullopt;
    if (!variations)
        return;
    galleryTitle = variations->galleryTitle;
    titles = variations->titles;
    for (const auto& variation : variations->types) {
        items.emplace_back(variation);
        const auto thumbnail =
            m_thumbnailBundle ? m_thumbnailBundle->thumbnailForDocumentType(variation) : nullptr;
        // A missing picture still takes its place as null. If the second of three variations has
        // none, images is {a, null, c}; skipping it would put c under the second title.
        images.push_back(thumbnail && thumbnail->getBackImage() ? thumbnail->getBackImage()(nullptr)
                                                                : nullptr);
    }
}

void CreateDocumentViewController::documentsCollectionViewWillPresentVariationsGallery(
    DocumentsCollectionView&, const std::any& item) {
    if (const auto view = createView()) {
        // The blur goes in at alpha 0, so the change to 1 in the appear callback has something to
        // fade from.
        view->setContainBlurView(true);
        view->setBlurViewAlpha(0);
    }
    std::weak_ptr<CreateDocumentViewController> weak = selfAs<CreateDocumentViewController>(*this);
    // Close ends only the gallery, while Cancel ends the screen, so the button must be swapped
    // back when the gallery goes.
    setLeftBarButtonItems(Theme::barCloseButton([weak] {
                              if (const auto self = weak.lock())
                                  if (const auto collection = self->collectionView())
                                      collection->dismissVariationsGallery();
                          }),
                          true);
    const auto* type = std::any_cast<model::DDocumentType::Pointer>(&item);
    if (const auto variations = type ? createdocument::variationsForDocumentType(*type) : std::nullopt)
        setTitle(variations->navigationTitle, Theme::navigationBarDefaultFontSize(), true);
}

void CreateDocumentViewController::documentsCollectionViewWillAnimateVariationsGalleryAppear(
    DocumentsCollectionView&, const std::any&) {
    if (const auto view = createView())
        view->setBlurViewAlpha(1);
}

// Undoes the button and title set when the gallery was presented; the blur is left to the two
// callbacks that follow.
void CreateDocumentViewController::documentsCollectionViewWillDismissVariationsGallery(
    DocumentsCollectionView&) {
    setCancelBarItem(true);
    setTitle(LocalizedStringForKey("screens.document.create.title"));
}

void CreateDocumentViewController::documentsCollectionViewWillAnimateVariationsGalleryDisappear(
    DocumentsCollectionView&) {
    if (const auto view = createView())
        view->setBlurViewAlpha(0);
}

void CreateDocumentViewController::documentsCollectionViewDidDismissVariationsGallery(
    DocumentsCollectionView&) {
    // The blur is removed only now, after its alpha has gone to 0; removing it earlier would cut
    // the fade short.
    if (const auto view = createView())
        view->setContainBlurView(false);
    takeKeysBack();
}

// Takes the keys only when the screen is in a window and nobody there holds them, so a field that
// has gained focus in the meantime keeps it.
void CreateDocumentViewController::takeKeysBack() {
    if (const auto* held = window(); held && !held->firstResponder())
        becomeFirstResponder();
}
