/*
 * Works out where one document type's pictures live and which version is on disk, and installs,
 * replaces or removes that content. Paths are built from the root, the identifier and a version;
 * the install state is read from the name of the single entry in the template directory, so
 * nothing in memory has to be kept in step with the disk. Installing and uninstalling both use a
 * hidden staging directory under the root, so the visible directory is exchanged as a whole.
 * Pages, thumbnails and editors are delegated to the installed DocumentTemplateScreens; without
 * one the answer is null or nothing happens.
 */
#include "templates/core/DocumentTemplate.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Files.h"
#include "platform/core/Uuid.h"
#include "platform/gfx/NamedImages.h"
#include "templates/core/DocumentTemplateScreens.h"
#include "templates/packages/TemplateArchive.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <functional>
#include <stdexcept>

namespace templates {

namespace {

// The leading decimal number of a name, as the phone reads a version directory's name: white
// space, an optional sign, then digits; 0 when there are none.
long leadingNumber(const std::string& name) {
    // Digits after other text do not count: "12abc" gives 12, "-3" gives -3 and "v2" gives 0.
    std::size_t i = 0;
    while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i])))
        ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) {
        negative = name[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        const int digit = name[i] - '0';
        // Tested before the multiplication, because signed overflow is undefined. With a 32-bit
        // long and value 214748364, a digit 7 still passes and gives 2147483647, while a digit 8
        // lowers the limit to 214748363 and the result is pinned to the end of the range.
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

DocumentTemplate::DocumentTemplate(Path rootURL, std::optional<std::string> language)
    : m_rootURL(std::move(rootURL)), m_language(std::move(language)) {}

const TemplateValues& DocumentTemplate::values() const {
    const auto* row = templateValuesForType(typeCode());
    // The default identifier, sizes and page count all come through here, so a type code missing
    // from the table throws at the first such question instead of yielding zeros.
    if (!row)
        throw std::logic_error("a template class without a row of values");
    return *row;
}

float DocumentTemplate::sizeInBytes() const {
    return IsIpad() ? sizeInBytesIpad() : sizeInBytesIphone();
}

float DocumentTemplate::sizeInMB() const {
    // Scaling by a power of two loses no precision in a float: 3145728 bytes give exactly 3.
    return sizeInBytes() * (1.0f / 1024.0f) * (1.0f / 1024.0f);
}

DocumentTemplate::Groups DocumentTemplate::textDescriptionAttributeGroups(const model::DDocument&,
                                                                          bool) const {
    return {};
}

bool DocumentTemplate::isEqual(const DocumentTemplate& other) const {
    // The class test is put to this template, so between a base class and a derived one the answer
    // can depend on which side asks.
    return isKindOfClassOf(other) && other.identifier() == identifier();
}

std::size_t DocumentTemplate::hash() const {
    // Built from the identifier alone, which equal templates share, so equal ones hash alike.
    // Different classes with the same identifier merely collide, and isEqual tells them apart.
    return std::hash<long>{}(identifier());
}

std::shared_ptr<ZTLocalizedStrings> DocumentTemplate::documentLanguageStrings() const {
    if (m_language)
        return ZTLocalizedStrings::localizedStringsForLanguage(std::string_view(*m_language));
    return ZTLocalizedStrings::localizedStringsForLanguage(std::nullopt);
}

DocumentTemplate::Path DocumentTemplate::templateDirectory() const {
    return m_rootURL / std::to_string(identifier());
}

DocumentTemplate::Path DocumentTemplate::contentURLWithRootURL(const Path& root, long version,
                                                               bool zipped) const {
    // Identifier 7 in version 3 gives root/7/3, or root/7/3.zip when zipped. The installer passes
    // a web address as the root to name the download by the same scheme.
    auto last = std::to_string(version);
    if (zipped)
        last += ".zip";
    return root / std::to_string(identifier()) / last;
}

DocumentTemplate::Path DocumentTemplate::contentURL() const {
    // The version is the newest one known, not the one found on disk: with version 1 installed and
    // 2 the newest, this names a directory 2 that the install has yet to bring. Check isUpToDate()
    // before relying on files below it.
    return contentURLWithRootURL(m_rootURL, newestVersion(), false);
}

long DocumentTemplate::installedVersion() const {
    const auto names = core::files::listNames(templateDirectory());
    // With several entries there is no telling which one counts, so the template passes for not
    // installed.
    if (!names.ok() || names->size() != 1)
        return 0;
    return leadingNumber(names->front());
}

core::Status DocumentTemplate::installWithZipURL(const Path& zip,
                                                 const std::function<bool()>& isCancelled) const {
    // Opened before anything is written, so an archive that cannot be opened leaves the disk as it
    // was.
    auto archive = TemplateArchive::open(zip);
    if (!archive.ok())
        return archive.error();
    if (auto made = core::files::createDirectories(m_rootURL); !made.ok())
        return made.error();
    const auto directory = templateDirectory();
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link at this place is refused too, even
    // one that leads to a directory.
    const auto status = std::filesystem::symlink_status(directory, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return core::Error::posix(ENOTDIR,
                                  "something other than a directory stands at " + directory.string());

    // Hidden, beside the template directory (so on the same file system), named per template.
    const std::string prefix = std::string(kInstallStagingPrefix) + std::to_string(identifier()) + "-";
    // The dash that ends the prefix keeps identifier 1 from matching the staging directories of
    // identifier 12. Everything that matches is removed, including the staging of an install still
    // running, so only one install per identifier may run under a root at a time.
    if (const auto names = core::files::listNames(m_rootURL); names.ok()) {
        for (const auto& name : *names) {
            if (name.rfind(prefix, 0) == 0)
                (void)core::files::removeAll(m_rootURL / name);
        }
    }
    const auto staging = m_rootURL / (prefix + core::makeUuidString());
    if (auto made = core::files::createDirectories(staging); !made.ok())
        return made.error();
    auto result = archive->unpackInto(staging, isCancelled);
    // The pictures are checked while the content is still in staging, so a refusal leaves the
    // installed version in place.
    if (result.ok())
        result = archive->checkPictures(staging, drawsPagePictures());
    if (result.ok()) {
        // A first install has nothing to replace and is a plain move. The place is looked at again
        // here because unpacking may have taken a while.
        result = std::filesystem::exists(std::filesystem::symlink_status(directory, ec))
                     ? core::files::replaceItem(directory, staging)
                     : core::files::move(staging, directory);
    }
    // Covers every failure from unpacking on, cancellation included. The decoded pictures are
    // pruned only after the exchange, when the old files are out of use.
    if (!result.ok())
        (void)core::files::removeAll(staging);
    else
        gfx::pruneKeptDecodedImages(); // the pictures of the version replaced
    return result;
}

bool DocumentTemplate::isUpToDate() const {
    const long version = installedVersion();
    // A version above the newest known one counts as up to date as well: 3 on disk against 2 gives
    // true. The test for 0 keeps a missing install from passing whatever newestVersion() answers.
    return version != 0 && version >= newestVersion();
}

core::Status DocumentTemplate::uninstall() const {
    // Out of its place in one rename first: a removal the end of the process cuts short then
    // leaves a hidden staging directory (cleared by the next start or install), never a template
    // directory with part of its files.
    const auto directory = templateDirectory();
    // With nothing to move aside, the caller gets the outcome of removeAll on the path itself
    // rather than that of a failed rename.
    if (!core::files::exists(directory))
        return core::files::removeAll(directory);
    // Prefix and identifier must match those in installWithZipURL, since that is how the next
    // install recognises a leftover. The UUID keeps the name from meeting an older one.
    const auto aside = m_rootURL / (std::string(kInstallStagingPrefix) + std::to_string(identifier()) + "-" +
                                    core::makeUuidString());
    if (auto moved = core::files::move(directory, aside); !moved)
        return moved;
    // If this fails the error is returned, yet the template already counts as not installed,
    // because its directory has left its place.
    auto removed = core::files::removeAll(aside);
    gfx::pruneKeptDecodedImages();
    return removed;
}

std::string DocumentTemplate::pageBackgroundImagePath(const std::string& name, bool otherPagesPresent) const {
    if (otherPagesPresent)
        return contentFilePath({"page", name + ".png"});
    return contentFilePath({"page.png"});
}

DocumentTemplate::ImagePointer DocumentTemplate::page1BackgroundImage() const {
    // A template with one page keeps its picture in page.png, one with several in page/1.png, so
    // the page count decides the path.
    return images::imageWithContentsOfFile(pageBackgroundImagePath("1", pageCount() > 1), 2.0);
}

DocumentTemplate::ImagePointer DocumentTemplate::page2BackgroundImage() const {
    // A second page implies several pages, so the page directory is used without asking
    // pageCount().
    return images::imageWithContentsOfFile(pageBackgroundImagePath("2", true), 2.0);
}

std::string DocumentTemplate::contentFilePath(std::initializer_list<std::string> components) const {
    auto path = contentURL();
    // Components must be relative: appending an absolute path with /= would replace everything
    // before it.
    for (const auto& component : components)
        path /= component;
    return path.string();
}

DocumentTemplate::PagePointer DocumentTemplate::page1ViewController() const {
    // The screens are asked for at every call, here and in the methods below, so templates created
    // before the screens were installed work as soon as they are.
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->page(*this, 1) : nullptr;
}

DocumentTemplate::PagePointer DocumentTemplate::page2ViewController() const {
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->page(*this, 2) : nullptr;
}

DocumentTemplate::PagePointer DocumentTemplate::page3ViewController() const {
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->page(*this, 3) : nullptr;
}

std::shared_ptr<DorvellaViewController> DocumentTemplate::documentPageContainerViewController() const {
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->pageContainer(*this) : nullptr;
}

std::shared_ptr<DorvellaViewController> DocumentTemplate::textDocumentPageContainerViewController() const {
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->textPageContainer(*this) : nullptr;
}

std::shared_ptr<DocumentThumbnail>
DocumentTemplate::thumbnailWithCache(const std::shared_ptr<ImageCache>& cache) const {
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->thumbnail(*this, cache) : nullptr;
}

std::shared_ptr<ui::ViewController> DocumentTemplate::createEditorViewController() const {
    const auto screens = DocumentTemplateScreens::installed();
    return screens ? screens->makeEditor(*this) : nullptr;
}

void DocumentTemplate::presentCreateDocumentEditor(
    const std::shared_ptr<ui::ViewController>& presenter) const {
    // A null document stands for a new one, so creating and editing share one way in.
    presentEditDocumentEditor(nullptr, presenter, nullptr);
}

void DocumentTemplate::presentEditDocumentEditor(std::shared_ptr<model::DDocument> document,
                                                 const std::shared_ptr<ui::ViewController>& presenter,
                                                 std::shared_ptr<DocumentScanGalleryDataSource> scans) const {
    if (const auto screens = DocumentTemplateScreens::installed())
        screens->presentEditor(*this, std::move(document), presenter, std::move(scans));
}

void DocumentTemplate::dismissEditor(const std::shared_ptr<ui::ViewController>& editor) {
    if (const auto screens = DocumentTemplateScreens::installed())
        screens->dismissEditor(editor);
}

} // namespace templates
