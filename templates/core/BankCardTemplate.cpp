/*
 * Builds a bank card's text descriptions and loads the images its pages are drawn from. The
 * description mixes fields common to both countries with the rows a subclass returns from
 * bankDetailRows, whose order matters because the last four are cut off by position. The details
 * page uses the same rows in full. Image getters join a path under the page directory and, for
 * colour and payment system, choose the file by the value's code.
 */
#include "templates/core/BankCardTemplate.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/core/InputMask.h"
#include "foundation/core/SharedFunctions.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DisplayNames.h"
#include "platform/gfx/NamedImages.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

namespace {

// Rows after the description's first group: internet address, login, password and notes.
constexpr std::size_t kTrailingRows = 4;

// An account number written without spaces (a Ukrainian IBAN has 29 characters) is longer than a
// line of the details page: it may break only between its groups of four, where a printed IBAN
// is spaced, never inside a group. The break is invisible and the page offers no copying, so the
// number reads as stored.
OptionalString withGroupBreaks(const OptionalString& account) {
    // U+200B is the zero width space, which permits a line break without taking up room.
    constexpr std::string_view kBreak = "\u200B";
    constexpr std::size_t kGroup = 4;
    // An account that already has spaces can break at them, so it is returned untouched, as is a
    // missing one.
    if (!account || account->find(' ') != std::string::npos)
        return account;
    std::string spaced;
    std::size_t characters = 0;
    for (const char byte : *account) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
        // Counting starts rather than bytes keeps a break from landing inside a multi-byte
        // character.
        const bool startsCharacter = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        // The break goes before the fifth, ninth and later group starts, so none leads or trails:
        // "UA12345678" becomes UA12, 3456 and 78 with a break between them, while "12345678" gets
        // just one.
        if (startsCharacter && characters > 0 && characters % kGroup == 0)
            spaced += kBreak;
        characters += startsCharacter ? 1 : 0;
        spaced += byte;
    }
    return spaced;
}

} // namespace

DocumentTemplate::Groups BankCardTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                          bool secure) const {
    const auto& card = as<model::DBankCard>(document);
    const Titles title(documentLanguageStrings());
    // Blanks to "" rather than none, but the item maker turns none into "" as well, so a hidden
    // value and a missing one give the same text.
    const auto blankIfSecure = [secure](const OptionalString& value) {
        return secure ? OptionalString("") : value;
    };
    const auto& validThru = card.validThru();
    const auto& bank = card.bank();
    const auto& internet = card.internetBank();

    // The number is shown with its mask, while its copy text passes through
    // stringWithoutMaskCharacters. CVC and PIN go through blankIfSecure here; secrets among the
    // subclass rows are blanked by bankDetailRows, which receives the same flag.
    std::vector<ItemPointer> main{
        DocumentAttributeItem1Make(title("document.attribute.name"), card.name()),
        AttributeItemWithCopyTransform(
            DocumentAttributeItem1Make(title("bankcard.attribute.number"), card.numberWithMask()),
            [](const std::string& text) { return strings::stringWithoutMaskCharacters(text); }),
        DocumentAttributeItem1Make(title("bankcard.attribute.person.1"),
                                   card.person() ? OptionalString(card.person()->firstAndLastNameEn())
                                                 : std::nullopt),
        DocumentAttributeItem1Make(
            title("bankcard.attribute.validthru.month"),
            validThru ? OptionalString(validThru->monthNameWithLanguage(documentLanguage().value_or("")))
                      : std::nullopt),
        DocumentAttributeItem1Make(title("bankcard.attribute.validthru.year"),
                                   validThru ? decimal(validThru->year()) : std::nullopt),
        DocumentAttributeItem1Make(title("bankcard.attribute.cvc.1"), blankIfSecure(card.cvc())),
        DocumentAttributeItem1Make(title("bankcard.attribute.pin.1"), blankIfSecure(card.pin())),
        DocumentAttributeItem1Make(title("bankcard.attribute.bank.name"), bank ? bank->name() : std::nullopt),
        DocumentAttributeItem1Make(title("bankcard.attribute.paymentsystem.1"), nameOf(card.paymentSystem())),
        DocumentAttributeItem1Make(title("bankcard.attribute.color"),
                                   card.color() ? BankCardColorDisplayName(*card.color(), title.strings())
                                                : std::nullopt),
    };
    const auto rows = bankDetailRows(card, secure);
    // Leaves out the last four rows, which the two groups below build from the card itself. With
    // ten rows, indices 0 to 5 are added. The sum on the left matters: size() - 4 would wrap
    // around for fewer than four rows, whereas this loop then adds nothing.
    for (std::size_t i = 0; i + kTrailingRows < rows.size(); ++i)
        main.push_back(DocumentAttributeItem1Make(title(rows[i].first), rows[i].second));

    // The internet bank and notes groups are returned even when their values are missing; a caller
    // that wants to hide them can ask the group's isEmpty.
    return {
        DocumentAttributeGroupMake(std::nullopt, std::move(main)),
        DocumentAttributeGroupMake(
            title("bankcard.attribute.bank.internet"),
            {DocumentAttributeItem1Make(title("bankcard.attribute.bank.internet.url.2"),
                                        internet ? internet->url() : std::nullopt),
             DocumentAttributeItem1Make(title("bankcard.attribute.bank.internet.login"),
                                        blankIfSecure(internet ? internet->login() : std::nullopt)),
             DocumentAttributeItem1Make(title("bankcard.attribute.bank.internet.password"),
                                        blankIfSecure(internet ? internet->password() : std::nullopt))}),
        DocumentAttributeGroupMake(
            title("document.attribute.notes.1"),
            {DocumentAttributeItem1Make(title("document.attribute.notes.1"), card.notes())}),
    };
}

// Takes the rows with secure off, so their values come unblanked, and keeps the four trailing rows
// that the description moves into groups of their own.
DocumentTemplate::Groups
BankCardTemplate::bankDetailsAttributeGroups(const model::DDocument& document) const {
    const Titles title(documentLanguageStrings());
    std::vector<ItemPointer> items;
    // The account is recognised by its key, so a subclass must use exactly this key for its number
    // to get breaks. The rows in textDescriptionAttributeGroups keep the account without added
    // breaks.
    for (const auto& [key, value] : bankDetailRows(as<model::DBankCard>(document), false))
        items.push_back(DocumentAttributeItem1Make(
            title(key), key == "bankcard.attribute.bank.account" ? withGroupBreaks(value) : value));
    return {DocumentAttributeGroupMake(std::nullopt, std::move(items))};
}

DocumentTemplate::Path BankCardTemplate::page1ContentURL() const {
    return contentURL() / "page" / "1";
}

// Appends the components in order: {"frontSideColor", name} gives {content}/page/1/frontSideColor/
// followed by the name.
std::string BankCardTemplate::page1FilePath(std::initializer_list<std::string> components) const {
    auto path = page1ContentURL();
    for (const auto& component : components)
        path /= component;
    return path.string();
}

DocumentTemplate::ImagePointer BankCardTemplate::pageBackSideImage() const {
    return images::imageWithContentsOfFile(page1FilePath({"backSide.png"}), 1.0);
}

DocumentTemplate::ImagePointer BankCardTemplate::pageFrontSideImage(const model::DDocument& document) const {
    const auto& color = as<model::DBankCard>(document).color();
    // The file name is made from the colour's code, so a new colour needs an image named by its
    // code in this directory.
    const auto name = StringFromIntegerWithSuffix(color ? color->code() : 0, ".png");
    return images::stretchableImageWithContentsOfFile(page1FilePath({"frontSideColor", name}), 2.0);
}

DocumentTemplate::ImagePointer BankCardTemplate::pageFrontOverlayImage() const {
    return images::imageWithContentsOfFile(page1FilePath({"frontSideOverlay.png"}), 1.0);
}

DocumentTemplate::ImagePointer BankCardTemplate::pageChipImage() const {
    return images::imageWithContentsOfFile(page1FilePath({"chip.png"}), 1.0);
}

DocumentTemplate::ImagePointer BankCardTemplate::pageValidThruImage() const {
    return images::imageWithContentsOfFile(page1FilePath({"validThru.png"}), 1.0);
}

DocumentTemplate::ImagePointer
BankCardTemplate::pagePaymentSystemImage(const model::DDocument& document) const {
    const auto& system = as<model::DBankCard>(document).paymentSystem();
    // Code 0 also covers a document of another kind, since it reads as an empty card.
    const auto name = StringFromIntegerWithSuffix(system ? system->code() : 0, ".png");
    return images::imageWithContentsOfFile(page1FilePath({"paymentSystem", name}), 1.0);
}

} // namespace templates
