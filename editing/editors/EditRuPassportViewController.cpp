#include "editing/editors/EditRuPassportViewController.h"

#include "editing/editors/PassportEditorRows.h"
#include "foundation/DorvellaAnalytics.h"
#include "foundation/LocalizedStrings.h"
#include "model/documents/DRuPassport.h"

namespace {

using namespace passportrows;
using identityrows::holder;
using ui::KeyboardType;
using P = PassportResidenceEditControls;

const std::vector<EditorControlRow>& rows() {
    static const std::vector<EditorControlRow> table = {
        serial(KeyboardType::NumberPad, 4),
        number(),
        identityrows::lastName(holder, "passport.attribute.person"),
        identityrows::firstName(holder),
        identityrows::middleName(holder),
        identityrows::birthDate(holder),
        identityrows::photo(),
        identityrows::birthPlace(holder, "document.attribute.person.birth.place.1"),
        issuer("document.attribute.deliveredBy.4"),
        issueDate(),
        {.control = editorrows::slot(&RuPassportEditControls::code),
         .factory = editorfactories::textField(),
         .placeholderKey = "passport.attribute.code",
         .keyboard = KeyboardType::NumberPad,
         .limit = model::DRuPassport::maskForCode()},
        registrationDate("document.attribute.person.live.place.1"),
        residence(&P::region, "passport.attribute.registration.residence.region", KeyboardType::Default, 100),
        residence(&P::district, "passport.attribute.registration.residence.district", KeyboardType::Default,
                  100),
        residence(&P::point, "passport.attribute.registration.residence.point.1", KeyboardType::Default, 100),
        residence(&P::street, "passport.attribute.registration.residence.street.1", KeyboardType::Default,
                  100),
        residence(&P::building, "passport.attribute.registration.residence.building.1",
                  KeyboardType::NumbersAndPunctuation, 12),
        residence(&P::corpus, "passport.attribute.registration.residence.corpus.1", KeyboardType::Default, 6),
        residence(&P::apartment, "passport.attribute.registration.residence.apartment.1",
                  KeyboardType::NumbersAndPunctuation, 7),
        registrationDepartment(),
    };
    return table;
}

void capitalizeAll(const TextEditControl& slot) {
    if (const auto& field = slot.control())
        field->setCapitalization(ui::Capitalization::AllCharacters);
}

} // namespace

model::DDocumentType::Pointer EditRuPassportViewController::documentType() const {
    return model::DRuPassport::type();
}

std::shared_ptr<model::DDocument> EditRuPassportViewController::newDocument() const {
    return std::make_shared<model::DRuPassport>();
}

std::optional<std::string> EditRuPassportViewController::defaultName() const {
    return model::DRuPassport::defaultName();
}

std::string EditRuPassportViewController::defaultDocumentNameInput() const {
    return documentLanguageStrings()->stringWithKey("passport.attribute.name.default");
}

std::optional<std::string> EditRuPassportViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuPassport);
}

std::shared_ptr<DocumentEditControls> EditRuPassportViewController::documentEditControls() {
    return RuPassportEditControls::create();
}

void EditRuPassportViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(documentType()->name());
}

void EditRuPassportViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& controls = *documentEdit();
    for (const auto* slot : {&controls.person.lastName, &controls.person.firstName,
                             &controls.person.middleName, &controls.person.birthPlace, &controls.deliveredBy})
        capitalizeAll(*slot);
}

void EditRuPassportViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}
