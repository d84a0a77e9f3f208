#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace model {
class DBankCard;
}

namespace templates {

// What the Russian and the Ukrainian bank card share: one template directory (identifier 0), the
// card part images and the shape of the description. The two differ in the bank details a
// country's card carries.
class BankCardTemplate : public DocumentTemplate {
public:
    // A title key with its value.
    using Row = std::pair<std::string, std::optional<std::string>>;

    // Three groups: the card and its bank details, the internet bank, the notes. `secure` blanks
    // every secret: CVC, PIN, secret word, internet-bank login and password.
    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // The bank details of the card's second page: one untitled group.
    Groups bankDetailsAttributeGroups(const model::DDocument& document) const;

    // -- card part images, read anew at every call; none when the file is missing
    // {content}/page/1
    Path page1ContentURL() const;
    ImagePointer pageBackSideImage() const;
    // The card's colour (code 0 without one), stretchable, scale 2.
    ImagePointer pageFrontSideImage(const model::DDocument& document) const;
    ImagePointer pageFrontOverlayImage() const;
    ImagePointer pageChipImage() const;
    ImagePointer pageValidThruImage() const;
    // The card's payment system (code 0 without one).
    ImagePointer pagePaymentSystemImage(const model::DDocument& document) const;

protected:
    using DocumentTemplate::DocumentTemplate;

    // The country's bank detail rows in page order; the last four are the internet bank's address,
    // login and password and the notes. `secure` blanks the secrets among them.
    virtual std::vector<Row> bankDetailRows(const model::DBankCard& card, bool secure) const = 0;

private:
    std::string page1FilePath(std::initializer_list<std::string> components) const;
};

} // namespace templates
