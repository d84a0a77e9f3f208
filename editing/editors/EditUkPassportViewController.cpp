#include "editing/editors/EditUkPassportViewController.h"

#include "editing/editors/PassportEditorRows.h"
#include "foundation/LocalizedStrings.h"
#include "model/documents/DUkPassport.h"

namespace {

using namespace passportrows;
using identityrows::holder;
using ui::KeyboardType;
using P = PassportResidenceEditControls;

const std::vector<EditorControlRow>& rows() {
    static const std::vector<EditorControlRow> table = {
        serial(KeyboardType::Default, 2),
        number(),
        identityrows::lastName(holder, "passport.attribute.person"),
        identityrows::firstName(holder),
        identityrows::middleName(holder),
        identityrows::birthDate(holder),
        identityrows::photo(),
        identityrows::birthPlace(holder, "document.attribute.person.birth.place.1"),
        issuer("document.attribute.deliveredBy.7"),
        issueDate(),
        residence(&P::region, "passport.attribute.registration.residence.region", KeyboardType::Default, 100,
                  "document.attribute.person.live.place.1"),
        residence(&P::district, "passport.attribute.registration.residence.district", KeyboardType::Default,
                  100),
        residence(&P::point, "passport.attribute.registration.residence.point.2", KeyboardType::Default, 100),
        residence(&P::street, "passport.attribute.registration.residence.street.1", KeyboardType::Default,
                  100),
        residence(&P::building, "passport.attribute.registration.residence.building.1",
                  KeyboardType::NumbersAndPunctuation, 12),
        residence(&P::corpus, "passport.attribute.registration.residence.corpus.1", KeyboardType::Default, 6),
        residence(&P::apartment, "passport.attribute.registration.residence.apartment.1",
                  KeyboardType::NumbersAndPunctuation, 7),
        registrationDepartment(),
        registrationDate(),
    };
    return table;
}

} // namespace

model::DDocumentType::Pointer EditUkPassportViewController::documentType() const {
    return model::DUkPassport::type();
}

std::shared_ptr<model::DDocument> EditUkPassportViewController::newDocument() const {
    return std::make_shared<model::DUkPassport>();
}

std::optional<std::string> EditUkPassportViewController::defaultName() const {
    return model::DUkPassport::defaultName();
}

std::string EditUkPassportViewController::defaultDocumentNameInput() const {
    return documentLanguageStrings()->stringWithKey("passport.attribute.name.default");
}

std::shared_ptr<DocumentEditControls> EditUkPassportViewController::documentEditControls() {
    return RuPassportEditControls::create();
}

void EditUkPassportViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(documentType()->name());
}

void EditUkPassportViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}
