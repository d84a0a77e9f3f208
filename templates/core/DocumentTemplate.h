#pragma once

#include "foundation/core/ImageHelpers.h"
#include "platform/core/Result.h"
#include "templates/core/DocumentAttributeFunctions.h"
#include "templates/core/TemplateValues.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentScanGalleryDataSource;
class DorvellaViewController;
class ZTLocalizedStrings;
namespace templates {
class DocumentPageViewController;
class DocumentThumbnail;
} // namespace templates
namespace ui {
class ViewController;
}
namespace gfx {
class Image;
}
namespace model {
class DDocument;
}

namespace templates {

// The template of one document type: where its downloaded page images live under the templates'
// root, whether and in which version it is installed, how big its download is, and how a document
// of the type reads as a text description. A template holds only its root and language; all
// lasting state is on disk and read again at every question. Each document type has its own class
// (TemplateKind below); the fixed values come from kTemplateValues.
class DocumentTemplate : public std::enable_shared_from_this<DocumentTemplate> {
public:
    using Pointer = std::shared_ptr<DocumentTemplate>;
    using Path = std::filesystem::path;
    using Groups = std::vector<GroupPointer>;
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    virtual ~DocumentTemplate() = default;
    DocumentTemplate(const DocumentTemplate&) = delete;
    DocumentTemplate& operator=(const DocumentTemplate&) = delete;

    // -- fixed values (hooks)
    virtual long typeCode() const = 0;
    virtual long identifier() const { return values().identifier; }
    virtual long newestVersion() const { return 1; }
    // The download size for the device idiom (the shared environment's; a phone without one).
    virtual float sizeInBytes() const;
    // sizeInBytes divided by 1024 twice, in single precision.
    float sizeInMB() const;
    virtual float sizeInBytesIphone() const { return values().sizeInBytesIphone; }
    virtual float sizeInBytesIpad() const { return values().sizeInBytesIpad; }
    virtual long pageCount() const { return values().pageCount; }
    virtual float pageEmergingWidth() const { return values().pageEmergingWidth; }

    // -- what the template shows on screen: made by the installed DocumentTemplateScreens (the
    // library of drawn pages installs them at start); none without them. Virtual so that a
    // template may answer otherwise (a note opens on its text page only).
    // The drawn pages: a new controller at every call, over the installed content's pictures;
    // none where the template has no such page.
    using PagePointer = std::shared_ptr<DocumentPageViewController>;
    virtual PagePointer page1ViewController() const;
    virtual PagePointer page2ViewController() const;
    virtual PagePointer page3ViewController() const;
    // The drawn pages up to the first the template does not have, in a page container, when the
    // template is installed and up to date; else the text page.
    virtual std::shared_ptr<DorvellaViewController> documentPageContainerViewController() const;
    // A container holding only the text page of this template's description.
    std::shared_ptr<DorvellaViewController> textDocumentPageContainerViewController() const;
    // The card in the lists; the install state is read again whenever the card is drawn.
    virtual std::shared_ptr<DocumentThumbnail>
    thumbnailWithCache(const std::shared_ptr<ImageCache>& cache) const;
    // A new editor of this template's type; none when there is none.
    virtual std::shared_ptr<ui::ViewController> createEditorViewController() const;
    // The editor for a new document, from the presenter.
    void presentCreateDocumentEditor(const std::shared_ptr<ui::ViewController>& presenter) const;
    // The editor for the document (none: a new one), the presenter being its delegate: pushed on the
    // presenter's navigation stack on a phone, in a white form sheet of its own on a tablet.
    void presentEditDocumentEditor(std::shared_ptr<model::DDocument> document,
                                   const std::shared_ptr<ui::ViewController>& presenter,
                                   std::shared_ptr<DocumentScanGalleryDataSource> scans) const;
    // Closes an editor shown by presentEditDocumentEditor.
    static void dismissEditor(const std::shared_ptr<ui::ViewController>& editor);

    // The document as titled groups of labelled values. `secure` is set when the text leaves the
    // device (mail, message); the base answers no groups.
    virtual Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const;

    // -- identity: the other is of this template's class (or derives from it) with the same
    // identifier
    bool isEqual(const DocumentTemplate& other) const;
    std::size_t hash() const;

    // -- where it lives
    const Path& rootURL() const { return m_rootURL; }
    const std::optional<std::string>& documentLanguage() const { return m_language; }
    // The string table of the document language; the device's table for none.
    std::shared_ptr<ZTLocalizedStrings> documentLanguageStrings() const;
    // {root}/{identifier}
    Path templateDirectory() const;
    // {root}/{identifier}/{version}, ".zip" appended to the version when zipped.
    Path contentURLWithRootURL(const Path& root, long version, bool zipped) const;
    // The newest version's content directory under rootURL.
    Path contentURL() const;

    // -- install state, read from disk at every call
    // The name of the template directory's only entry read as a decimal number (leading digits);
    // 0 when the directory is missing or unreadable, empty, holds several entries, or its entry
    // is no number.
    long installedVersion() const;
    bool isInstalled() const { return installedVersion() != 0; }
    bool isUpToDate() const;
    // Removes the template directory with everything in it (renamed aside first, so that it is
    // never left half removed); an error when it is not there.
    core::Status uninstall() const;
    // Installs a downloaded archive: checks it, unpacks it into a hidden staging directory under
    // the root and swaps that in for the template directory, so the directory afterwards is either
    // as it was or holds exactly the archive's version directory. `isCancelled` is asked between
    // entries. Staging directories a broken run of this template left behind are removed first.
    // An archive whose pictures would not show (TemplateArchive::checkPictures) is refused whole.
    core::Status installWithZipURL(const Path& zip, const std::function<bool()>& isCancelled = nullptr) const;
    // How the staging directories of installs begin (".install-<identifier>-<UUID>").
    static constexpr std::string_view kInstallStagingPrefix{".install-"};

    // -- files of the installed content
    // {content}/{components...}
    std::string contentFilePath(std::initializer_list<std::string> components) const;
    // {content}/page/{name}.png when other pages are present, else {content}/page.png.
    std::string pageBackgroundImagePath(const std::string& name, bool otherPagesPresent) const;
    // Whether the template's pages are drawn on pictures of its package (notes are text only).
    virtual bool drawsPagePictures() const { return true; }
    // At scale 2; none when the file is missing.
    virtual ImagePointer page1BackgroundImage() const;
    ImagePointer page2BackgroundImage() const;

protected:
    DocumentTemplate(Path rootURL, std::optional<std::string> language);

    // This template's row of kTemplateValues.
    const TemplateValues& values() const;
    // Whether `other` is of this template's class or a class derived from it.
    virtual bool isKindOfClassOf(const DocumentTemplate& other) const = 0;

private:
    Path m_rootURL;
    std::optional<std::string> m_language;
};

// The class shape of one document type's template: its type code and its class identity.
template <typename Derived, long TypeCode, typename Base = DocumentTemplate>
class TemplateKind : public Base {
public:
    static constexpr long kTypeCode = TypeCode;

    static std::shared_ptr<Derived> create(DocumentTemplate::Path rootURL,
                                           std::optional<std::string> language) {
        return std::shared_ptr<Derived>(new Derived(std::move(rootURL), std::move(language)));
    }
    TemplateKind(DocumentTemplate::Path rootURL, std::optional<std::string> language)
        : Base(std::move(rootURL), std::move(language)) {}
    long typeCode() const override { return TypeCode; }

protected:
    bool isKindOfClassOf(const DocumentTemplate& other) const override {
        return dynamic_cast<const Derived*>(&other) != nullptr;
    }
};

} // namespace templates
