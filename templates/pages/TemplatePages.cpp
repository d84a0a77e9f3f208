/*
 * Finds the page controller for a document template and page number, and builds the special
 * thumbnails of two template types. A static table pairs a type test with a page maker for each
 * template class; the lookup walks it and lets the first match answer, with null where the number
 * has no page. Simple types share one-page and two-page makers, while the Uk types are assembled
 * from slot tables and value functions. The thumbnail callbacks check the template's state
 * whenever they run, so they hold the template and the image cache by shared pointer.
 */
#include "templates/pages/TemplatePages.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/core/SharedFunctions.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DRuDiploma.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Label.h"
#include "templates/core/BankCardTemplate.h"
#include "templates/core/RuBirthCertificateTemplate.h"
#include "templates/core/RuDiplomaTemplate.h"
#include "templates/core/RuDrivingLicenseNewTemplate.h"
#include "templates/core/RuDrivingLicenseTemplate.h"
#include "templates/core/RuForeignPassportTemplate.h"
#include "templates/core/RuInnCertificateTemplate.h"
#include "templates/core/RuMarriageCertificateTemplate.h"
#include "templates/core/RuMedicalInsurancePolicyCardTemplate.h"
#include "templates/core/RuMedicalInsurancePolicyPaperTemplate.h"
#include "templates/core/RuMedicalInsurancePolicyTemplate.h"
#include "templates/core/RuMilitaryIDTemplate.h"
#include "templates/core/RuPassportTemplate.h"
#include "templates/core/RuPensionInsuranceCertificateTemplate.h"
#include "templates/core/RuVehicleCertificateTemplate.h"
#include "templates/core/RuVehicleInsurancePolicyTemplate.h"
#include "templates/core/UkDrivingLicenseTemplate.h"
#include "templates/core/UkIdentificationNumberReferenceTemplate.h"
#include "templates/core/UkPassportTemplate.h"
#include "templates/core/UkPensionInsuranceCertificateTemplate.h"
#include "templates/pages/BankCardPage1ViewController.h"
#include "templates/pages/DocumentPageScreens.h"
#include "templates/pages/DocumentThumbnail.h"
#include "templates/pages/RuBirthSertificatePageViewController.h"
#include "templates/pages/RuDiplomaPageViewController.h"
#include "templates/pages/RuDrivingLicenseNewPage1ViewController.h"
#include "templates/pages/RuDrivingLicenseNewPage2ViewController.h"
#include "templates/pages/RuDrivingLicensePageViewController.h"
#include "templates/pages/RuForeignPassportPageViewController.h"
#include "templates/pages/RuInnPageViewController.h"
#include "templates/pages/RuMarriageCertificatePageViewController.h"
#include "templates/pages/RuMedicalInsurancePolicyCardPageViewController.h"
#include "templates/pages/RuMedicalInsurancePolicyPageViewController.h"
#include "templates/pages/RuMedicalInsurancePolicyPaperPageViewController.h"
#include "templates/pages/RuMilitaryIDPage1ViewController.h"
#include "templates/pages/RuMilitaryIDPage2ViewController.h"
#include "templates/pages/RuPassportPage1ViewController.h"
#include "templates/pages/RuPassportPage2ViewController.h"
#include "templates/pages/RuPensionInsuranceCertificatePageViewController.h"
#include "templates/pages/RuVehicleInsurancePolicyPageViewController.h"
#include "templates/pages/RuVehicleSertificatePage1ViewController.h"
#include "templates/pages/RuVehicleSertificatePage2ViewController.h"
#include "templates/pages/UkDrivingLicensePages.h"
#include "templates/pages/UkIdentificationNumberReferencePages.h"
#include "templates/pages/UkPageDrawing.h"
#include "templates/pages/UkPassportPages.h"
#include "templates/pages/UkPensionInsuranceCertificatePages.h"

#include <functional>
#include <typeindex>
#include <vector>

namespace templates::template_pages {

namespace {

using PagePointer = std::shared_ptr<DocumentPageViewController>;

// A page made over the template of one type; none where the number is past its pages.
template <typename Template> using PagesOf = std::function<PagePointer(const Template&, int number)>;

// Page 1 is the card drawn from its parts, its back in the template's language; page 2 the text
// page of the bank details.
PagePointer bankCardPage(const BankCardTemplate& card, int number) {
    // A card template without a document language falls back to "ru".
    if (number == 1)
        return BankCardPage1ViewController::create(card.documentLanguage().value_or("ru"));
    if (number != 2)
        return nullptr;
    // The text page is not built here: its maker is looked up on the shared DocumentPageScreens
    // object and given a function that supplies the attribute groups.
    const auto& make = DocumentPageScreens::shared().makeTextPage;
    // The function below may run long after this call, so it keeps the template alive through a
    // shared pointer instead of the reference. This needs a template that is already owned by a
    // shared_ptr; otherwise shared_from_this throws. The cast brings back the card type, which
    // bankDetailsAttributeGroups needs.
    const auto self = std::static_pointer_cast<const BankCardTemplate>(card.shared_from_this());
    return make(
        [self](const model::DDocument& document) { return self->bankDetailsAttributeGroups(document); });
}

// Page 1 over {content}/page/1/1.png, page 2 over the second page picture.
PagePointer ruPassportPage(const RuPassportTemplate& passport, int number) {
    // Page 1 loads its picture from a path, while page 2 takes a ready image from the template.
    if (number == 1)
        return RuPassportPage1ViewController::create(
            images::imageWithContentsOfFile(passport.page1ImagePath(), 2.0));
    if (number == 2)
        return RuPassportPage2ViewController::create(passport.page2BackgroundImage());
    return nullptr;
}

// A type of one page over the first page picture.
template <typename Page> PagePointer onePage(const DocumentTemplate& documentTemplate, int number) {
    // Any number but 1 gives null, zero and negative ones included, and the background image is
    // then not asked for.
    return number == 1 ? Page::create(documentTemplate.page1BackgroundImage()) : nullptr;
}

// A type of two pages over the first and second page pictures.
template <typename Page1, typename Page2>
PagePointer twoPages(const DocumentTemplate& documentTemplate, int number) {
    if (number == 1)
        return Page1::create(documentTemplate.page1BackgroundImage());
    if (number == 2)
        return Page2::create(documentTemplate.page2BackgroundImage());
    return nullptr;
}

// This page needs the pictures of the front and back sides besides the background, so the shared
// one-page maker, which passes a single image, does not fit.
PagePointer ruMedicalInsurancePolicyCardPage(const RuMedicalInsurancePolicyCardTemplate& policy, int number) {
    if (number != 1)
        return nullptr;
    return RuMedicalInsurancePolicyCardPageViewController::create(
        policy.page1BackgroundImage(), policy.pageFrontSideImage(), policy.pageBackSideImage());
}

// The front over {content}/page/1/1.png with the photo; the back over page/2.png, one row per
// category type that has one.
PagePointer ukDrivingLicensePage(const UkDrivingLicenseTemplate& licence, int number) {
    namespace table = pages::uk_driving_license;
    // The values are named by a member function pointer, not computed here. Each with... call adds
    // to the drawing, and makePage at the end turns it into the page over the given picture.
    if (number == 1)
        return UkPageDrawing(table::kPage1Phone, table::kPage1Pad)
            .withValues(&UkDrivingLicenseTemplate::page1Values)
            .withPhoto(licence.photoPlaceholderPath())
            .makePage(images::imageWithContentsOfFile(licence.page1ImagePath(), 2.0));
    // The rows come in addition to the fixed slots: page2Rows supplies them, and the row and cell
    // tables are given separately for phone and tablet.
    if (number == 2)
        return UkPageDrawing(table::kPage2Phone, table::kPage2Pad)
            .withValues(&UkDrivingLicenseTemplate::page2Values)
            .withRows(table::kRowsPhone, table::kCellsPhone, table::kRowsPad, table::kCellsPad,
                      &UkDrivingLicenseTemplate::page2Rows)
            .makePage(licence.page2BackgroundImage());
    return nullptr;
}

// An issuing body of two lines lifts its first line to the given baseline, so the two stand apart.
ZTTextLineDraw::TextCompletion liftFirstLineOfTwo(double firstBaseline) {
    // The baseline is captured by value, because the completion outlives this call.
    return [firstBaseline](ui::Label& label, std::size_t index, std::size_t count) {
        // Only the first of exactly two lines moves. With index 0 and count 2 the label is lifted;
        // index 1 of 2, a single line, or the first of three stays where the layout put it.
        if (index == 0 && count == 2)
            labels::setTopBaseLineY(label, firstBaseline);
    };
}

PagePointer ukIdentificationNumberReferencePage(const UkIdentificationNumberReferenceTemplate& reference,
                                                int number) {
    namespace table = pages::uk_identification_number_reference;
    if (number != 1)
        return nullptr;
    // The completion is tied to the slot name deliveredBy and is given twice, as the phone and
    // tablet layouts lift the line to different baselines.
    return UkPageDrawing(table::kPhone, table::kPad)
        .withValues(&UkIdentificationNumberReferenceTemplate::pageValues)
        .withCompletion("deliveredBy", liftFirstLineOfTwo(table::kTwoLineFirstBaselinePhone),
                        liftFirstLineOfTwo(table::kTwoLineFirstBaselinePad))
        .makePage(reference.page1BackgroundImage());
}

// The serial and number print faded.
void fadedLabel(ui::Label& label, std::size_t, std::size_t) {
    // The index and count are not used, but the parameters have to be there to match the
    // completion signature; every label it is called for gets the same alpha.
    label.setAlpha(0.75);
}

// Three pages over the one page picture, each drawing its rules and titles when it loads.
PagePointer ukPassportPage(const UkPassportTemplate& passport, int number) {
    namespace table = pages::uk_passport;
    switch (number) {
    case 1:
        // Page 1 takes its titles from the passport's own document language, whereas pages 2 and 3
        // are given the "uk" and "ru" strings together whatever that language is.
        return UkPageDrawing(table::kPage1Phone, table::kPage1Pad)
            .withTitles(passport.documentLanguageStrings())
            .withValues(&UkPassportTemplate::page1Values)
            .withCompletion("serialAndNumber", fadedLabel, fadedLabel)
            .withPhoto(passport.photoPlaceholderPath())
            .makePage(passport.page1BackgroundImage());
    case 2:
        return UkPageDrawing(table::kPage2Phone, table::kPage2Pad)
            .withTitles(ZTLocalizedStrings::localizedStringsForLanguage("uk"),
                        ZTLocalizedStrings::localizedStringsForLanguage("ru"))
            .withValues(&UkPassportTemplate::page2Values)
            .makePage(passport.page1BackgroundImage());
    case 3:
        return UkPageDrawing(table::kPage3Phone, table::kPage3Pad)
            .withTitles(ZTLocalizedStrings::localizedStringsForLanguage("uk"),
                        ZTLocalizedStrings::localizedStringsForLanguage("ru"))
            .withValues(&UkPassportTemplate::page3Values)
            .makePage(passport.page1BackgroundImage());
    // Numbers outside 1 to 3 have no page.
    default:
        return nullptr;
    }
}

PagePointer ukPensionInsuranceCertificatePage(const UkPensionInsuranceCertificateTemplate& certificate,
                                              int number) {
    namespace table = pages::uk_pension_insurance_certificate;
    if (number != 1)
        return nullptr;
    return UkPageDrawing(table::kPhone, table::kPad)
        .withValues(&UkPensionInsuranceCertificateTemplate::pageValues)
        .makePage(certificate.page1BackgroundImage());
}

// The pages of one template class (and the classes derived from it).
struct TypePages {
    // Has to return true for a template before page may be called with it.
    std::function<bool(const DocumentTemplate&)> isOfType;
    // Takes the base type so that makers for different template classes fit in one list; the
    // number is passed on unchecked, and the maker returns null for one it does not know.
    std::function<PagePointer(const DocumentTemplate&, int number)> page;
};

// Wraps a maker for one concrete template class into the two type-neutral functions. The template
// argument must be named at the call: it picks the class for the test and the cast, and lets a
// maker written for DocumentTemplate, such as onePage, be stored for a derived class.
template <typename Template> TypePages pagesOf(PagesOf<Template> page) {
    return {[](const DocumentTemplate& documentTemplate) {
                // Casting the address gives null on a mismatch, where casting the reference would
                // throw.
                return dynamic_cast<const Template*>(&documentTemplate) != nullptr;
            },
            [page = std::move(page)](const DocumentTemplate& documentTemplate, int number) {
                // The static cast does no check of its own. It is valid only because the lookup
                // calls this function after isOfType has accepted the same template.
                return page(static_cast<const Template&>(documentTemplate), number);
            }};
}

// The order of this list matters. The type test also accepts derived classes and the first match
// wins, so if one listed class derives from another, the derived one has to stand first or it
// would get the pages of its base. A new template type needs an entry here, or page() returns null
// for it.
const std::vector<TypePages>& everyTypePages() {
    // Built once, on the first call, and shared by later calls through the returned reference.
    static const std::vector<TypePages> types{
        pagesOf<BankCardTemplate>(bankCardPage),
        pagesOf<RuPassportTemplate>(ruPassportPage),
        pagesOf<RuBirthCertificateTemplate>(onePage<RuBirthSertificatePageViewController>),
        pagesOf<RuDiplomaTemplate>(onePage<RuDiplomaPageViewController>),
        pagesOf<RuDrivingLicenseNewTemplate>(
            twoPages<RuDrivingLicenseNewPage1ViewController, RuDrivingLicenseNewPage2ViewController>),
        pagesOf<RuDrivingLicenseTemplate>(onePage<RuDrivingLicensePageViewController>),
        pagesOf<RuForeignPassportTemplate>(onePage<RuForeignPassportPageViewController>),
        pagesOf<RuInnCertificateTemplate>(onePage<RuInnPageViewController>),
        pagesOf<RuMarriageCertificateTemplate>(onePage<RuMarriageCertificatePageViewController>),
        pagesOf<RuMedicalInsurancePolicyCardTemplate>(ruMedicalInsurancePolicyCardPage),
        pagesOf<RuMedicalInsurancePolicyPaperTemplate>(
            onePage<RuMedicalInsurancePolicyPaperPageViewController>),
        pagesOf<RuMedicalInsurancePolicyTemplate>(onePage<RuMedicalInsurancePolicyPageViewController>),
        pagesOf<RuMilitaryIDTemplate>(
            twoPages<RuMilitaryIDPage1ViewController, RuMilitaryIDPage2ViewController>),
        pagesOf<RuPensionInsuranceCertificateTemplate>(
            onePage<RuPensionInsuranceCertificatePageViewController>),
        pagesOf<RuVehicleCertificateTemplate>(
            twoPages<RuVehicleSertificatePage1ViewController, RuVehicleSertificatePage2ViewController>),
        pagesOf<RuVehicleInsurancePolicyTemplate>(onePage<RuVehicleInsurancePolicyPageViewController>),
        pagesOf<UkDrivingLicenseTemplate>(ukDrivingLicensePage),
        pagesOf<UkIdentificationNumberReferenceTemplate>(ukIdentificationNumberReferencePage),
        pagesOf<UkPassportTemplate>(ukPassportPage),
        pagesOf<UkPensionInsuranceCertificateTemplate>(ukPensionInsuranceCertificatePage),
    };
    return types;
}

// The card in its colour with its payment system's badge (colour 0 and badge 2 without a
// document), while the template is installed and up to date.
std::shared_ptr<DocumentThumbnail> bankCardThumbnail(const BankCardTemplate& card,
                                                     const std::shared_ptr<ImageCache>& cache) {
    auto thumbnail = DocumentThumbnail::create();
    // The callbacks set below outlive this function, so they share ownership of the template
    // rather than keep the reference.
    const auto self = std::static_pointer_cast<const BankCardTemplate>(card.shared_from_this());
    // Joins the components under the template's thumbnail folder: {"paymentSystem", "2.png"}
    // becomes {content}/thumbnail/paymentSystem/2.png. The content path is read at each call, not
    // when the thumbnail is made.
    const auto file = [self](std::initializer_list<std::string> components) {
        auto path = self->contentURL() / "thumbnail";
        for (const auto& component : components)
            path /= component;
        return path.string();
    };
    // Asked at the start of every callback, so a template that is installed or goes out of date
    // later changes the picture without a new thumbnail. It also covers a null cache, which is why
    // the callbacks may dereference the cache after it.
    const auto ready = [self, cache] { return cache && self->isUpToDate(); };
    thumbnail->setGetBackImage(
        [ready, file, cache](const model::DDocument* document) -> DocumentThumbnail::ImagePointer {
            // Only the back has a placeholder; the front and the icon return null in this state,
            // so the empty picture shows alone.
            if (!ready())
                return gfx::imageNamed("documentThumbnailEmpty");
            // A null document and a document of another type both give null here, and so share the
            // default below.
            const auto* bankCard = dynamic_cast<const model::DBankCard*>(document);
            // A card with no colour set also gets code 0, the same as no card at all.
            const auto code = bankCard && bankCard->color() ? bankCard->color()->code() : 0;
            return CachedStretchableImageWithContentsOfFile(
                file({"frontSideColor", StringFromIntegerWithSuffix(code, ".png")}), *cache, 2.0);
        });
    thumbnail->setGetFrontImage(
        [ready, file, cache](const model::DDocument*) -> DocumentThumbnail::ImagePointer {
            // The overlay is the same for every card, so the document is ignored.
            if (!ready())
                return nullptr;
            return CachedImageWithContentsOfFile(file({"frontSideOverlay.png"}), *cache, 2.0);
        });
    thumbnail->setGetIconImage([ready, file,
                                cache](const model::DDocument* document) -> DocumentThumbnail::ImagePointer {
        if (!ready())
            return nullptr;
        const auto* bankCard = dynamic_cast<const model::DBankCard*>(document);
        // There are three cases: no bank card gives 2, a card without a payment system gives 0,
        // and otherwise the system's own code is used. The first two must not be merged, since
        // they choose different badge files.
        const auto code = bankCard ? (bankCard->paymentSystem() ? bankCard->paymentSystem()->code() : 0) : 2;
        return CachedStretchableImageWithContentsOfFile(
            file({"paymentSystem", StringFromIntegerWithSuffix(code, ".png")}), *cache, 2.0);
    });
    return thumbnail;
}

// {content}/thumbnail/red.png for a diploma with honours, blue.png otherwise (and in the
// create-document gallery), while the template is installed and up to date.
std::shared_ptr<DocumentThumbnail> ruDiplomaThumbnail(const RuDiplomaTemplate& diplomaTemplate,
                                                      const std::shared_ptr<ImageCache>& cache) {
    auto thumbnail = DocumentThumbnail::create();
    // No cast is needed here, as the callback uses only contentURL and isUpToDate from the
    // template.
    const auto self = diplomaTemplate.shared_from_this();
    thumbnail->setGetBackImage([self,
                                cache](const model::DDocument* document) -> DocumentThumbnail::ImagePointer {
        // The cache is tested first, as it is dereferenced further down. The check runs at each
        // request, so the placeholder gives way once the template is up to date.
        if (!cache || !self->isUpToDate())
            return gfx::imageNamed("documentThumbnailEmpty");
        // Without a diploma document this is null, honours becomes false, and the blue picture is
        // chosen.
        const auto* diploma = dynamic_cast<const model::DRuDiploma*>(document);
        const bool honours = diploma && diploma->isCumLaude();
        return CachedImageWithContentsOfFile(
            (self->contentURL() / "thumbnail" / (honours ? "red.png" : "blue.png")).string(), *cache, 2.0);
    });
    return thumbnail;
}

} // namespace

// Null has two meanings for the caller: the template's class is not in the list, or its maker has
// no page with that number.
PagePointer page(const DocumentTemplate& documentTemplate, int number) {
    for (const auto& type : everyTypePages()) {
        // The first match ends the search even if its maker returns null; later entries are not
        // tried.
        if (type.isOfType(documentTemplate))
            return type.page(documentTemplate, number);
    }
    return nullptr;
}

// Gives a thumbnail only to bank cards and diplomas, or classes derived from them. For other
// templates null tells the caller that there is no thumbnail of their own. The cache may be null:
// the thumbnail is still made, but its back then stays on the placeholder.
std::shared_ptr<DocumentThumbnail> ownThumbnail(const DocumentTemplate& documentTemplate,
                                                const std::shared_ptr<ImageCache>& cache) {
    if (const auto* card = dynamic_cast<const BankCardTemplate*>(&documentTemplate))
        return bankCardThumbnail(*card, cache);
    if (const auto* diploma = dynamic_cast<const RuDiplomaTemplate*>(&documentTemplate))
        return ruDiplomaThumbnail(*diploma, cache);
    return nullptr;
}

} // namespace templates::template_pages
