/*
 * Describes a medical insurance card as one untitled group and loads the pictures of its two
 * sides. The description follows the secure flag, which affects the PIN and PUK rows and nothing
 * else. The side pictures do not depend on a document; they are found through the template's own
 * content path.
 */
#include "templates/core/RuMedicalInsurancePolicyCardTemplate.h"

#include "foundation/core/ImageHelpers.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// With secure set, the name, number, birth date and the other rows still carry their real values.
// A new row with a secret must go through the secret lambda to be withheld too.
DocumentTemplate::Groups
RuMedicalInsurancePolicyCardTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                     bool secure) const {
    const auto& card = as<model::DRuMedicalInsurancePolicyCard>(document);
    const Titles title(documentLanguageStrings());
    // The holder and the dates may be missing, so both are tested before each read.
    const auto* person = holder(card);
    const auto& dates = card.dates();
    // The PIN and PUK are secrets: they stay on the device.
    const auto secret = [secure](const OptionalString& value) { return secure ? OptionalString("") : value; };
    // For a card with a PIN, secure replaces it with a fixed value and otherwise the PIN is passed
    // on. The replacement is the same for a card without one, so the row does not tell the two
    // apart.
    return {DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), card.name()),
                       DocumentAttributeItem1Make(title("document.attribute.number"), card.numberWithMask()),
                       PersonNameAttributeItem(person, title.strings()),
                       DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                                  defaultDate(person ? person->birthDate() : std::nullopt)),
                       DocumentAttributeItem1Make(title("document.attribute.dates.expiration.3"),
                                                  defaultDate(dates ? dates->expiration() : std::nullopt)),
                       DocumentAttributeItem1Make(title("document.attribute.serial.and.number.2"),
                                                  card.letterHeadNumberWithMask()),
                       DocumentAttributeItem1Make(title("medical.attribute.pin"), secret(card.pin())),
                       DocumentAttributeItem1Make(title("medical.attribute.puk"), secret(card.puk())),
                       DocumentAttributeItem1Make(title("document.attribute.company.phone.1"),
                                                  card.company() ? card.company()->phone() : std::nullopt)})};
}

// The front is the file numbered 1; the template keeps no copy of the image.
DocumentTemplate::ImagePointer RuMedicalInsurancePolicyCardTemplate::pageFrontSideImage() const {
    return images::imageWithContentsOfFile(contentFilePath({"page", "1.png"}), 1.0);
}

// The back differs from the front only in its file number, 2.
DocumentTemplate::ImagePointer RuMedicalInsurancePolicyCardTemplate::pageBackSideImage() const {
    return images::imageWithContentsOfFile(contentFilePath({"page", "2.png"}), 1.0);
}

} // namespace templates
