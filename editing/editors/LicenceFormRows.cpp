/*
 * Makes the rows that driving licence forms have in common, so that each form only joins groups
 * and passes what differs: title and placeholder keys, limits, the serial keyboard and whether
 * extra Latin fields appear. The functions keep no state and return fresh rows by value. A row
 * holds a path to its control and not the control itself, so tables can be built before any form
 * exists. The order of the returned rows is the order on the form.
 */
#include "editing/editors/LicenceFormRows.h"

#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/EditCategorizedDrivingLicenseViewController.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Responder.h"

namespace licencerows {

namespace {

using ThemeMaker = std::shared_ptr<InputMaskTextField> (*)(std::weak_ptr<ui::TextFieldDelegate>,
                                                           const ZTLocalizedStrings&);

// Takes no limit, because the Theme's person factories get theirs from the document's strings.
// Left empty, the block title makes the row continue the current block.
EditorControlRow themeRow(TextEditControl PersonEditControls::*field, ThemeMaker make,
                          std::string placeholderKey, std::string blockTitleKey = {}) {
    return {.blockTitleKey = std::move(blockTitleKey),
            .control = person(field),
            .factory = editorfactories::themeField(make),
            .placeholderKey = std::move(placeholderKey)};
}

} // namespace

// The slot is a member of RuDrivingLicenseNewEditControls, so a form that uses this row must have
// controls of that class or one derived from it.
EditorControlRow categoriesSummary() {
    return {.blockTitleKey = "drivinglicense.attribute.categories.1",
            .control = editorrows::slot(&RuDrivingLicenseNewEditControls::categories),
            .factory = DrivingLicenseCategoriesSummaryRow(),
            .placeholderKey = "drivinglicense.attribute.categories.1"};
}

// Only the last name carries a title, so all the rows form one block and must stay behind it. Each
// Latin field directly follows its counterpart. The flag adds two rows at different places: with
// false there are 8 rows, with true 10.
std::vector<EditorControlRow> holder(bool latinMiddleNameAndBirthPlace) {
    std::vector<EditorControlRow> rows{
        themeRow(&PersonEditControls::lastName, &Theme::lastNameTextFieldWithDelegate,
                 "document.attribute.person.name.last.1", "drivinglicense.attribute.person"),
        themeRow(&PersonEditControls::lastNameEn, &Theme::lastNameEnTextFieldWithDelegate,
                 "document.attribute.person.name.last.en.2"),
        themeRow(&PersonEditControls::firstName, &Theme::firstNameTextFieldWithDelegate,
                 "document.attribute.person.name.first.1"),
        themeRow(&PersonEditControls::firstNameEn, &Theme::firstNameEnTextFieldWithDelegate,
                 "document.attribute.person.name.first.en.2"),
        themeRow(&PersonEditControls::middleName, &Theme::middleNameTextFieldWithDelegate,
                 "document.attribute.person.name.middle.1"),
    };
    // Has to be added before the photo to keep the Latin middle name next to the middle name.
    if (latinMiddleNameAndBirthPlace)
        rows.push_back(themeRow(&PersonEditControls::middleNameEn, &Theme::middleNameEnTextFieldWithDelegate,
                                "document.attribute.person.name.middle.en.2"));
    rows.push_back({.control = person(&PersonEditControls::photo),
                    .factory = editorfactories::photoField(),
                    .placeholderKey = "document.attribute.person.photo"});
    rows.push_back({.control = person(&PersonEditControls::birthDate),
                    .factory = editorfactories::birthDateField(),
                    .placeholderKey = "document.attribute.person.birth.date"});
    rows.push_back(themeRow(&PersonEditControls::birthPlace, &Theme::birthPlaceTextFieldWithDelegate,
                            "document.attribute.person.birth.place.1"));
    if (latinMiddleNameAndBirthPlace)
        rows.push_back(themeRow(&PersonEditControls::birthPlaceEn, &Theme::birthPlaceEnTextFieldWithDelegate,
                                "document.attribute.person.birth.place.en.2"));
    return rows;
}

// The delivery date opens the block, and the expiry and the issuer follow in it without titles.
// The caller chooses the keys and the issuer's limit, such as 150 for the Ukrainian licence.
std::vector<EditorControlRow> issue(const std::string& expiryKey, const std::string& issuerKey,
                                    long issuerLimit) {
    return {
        {.blockTitleKey = "drivinglicense.attribute.delivery",
         .control = dates(&DatesEditControls::delivery),
         .factory = editorfactories::dateField(),
         .placeholderKey = "document.attribute.dates.delivery.1"},
        {.control = dates(&DatesEditControls::expiration),
         .factory = editorfactories::dateField(),
         .placeholderKey = expiryKey},
        {.control = base(&DocumentEditControls::deliveredBy),
         .factory = editorfactories::textField(),
         .placeholderKey = issuerKey,
         .limit = issuerLimit},
    };
}

// The title key and the final 6 are the same for every licence; only the serial varies, for
// example the default keyboard with a limit of 5.
std::vector<EditorControlRow> serialAndNumber(ui::KeyboardType serialKeyboard, long serialLimit) {
    return documentrows::serialAndNumber("document.attribute.serial.and.number.1", serialKeyboard,
                                         serialLimit, 6);
}

// With an empty title key the place joins the block of the row before it.
EditorControlRow livePlace(std::string blockTitleKey) {
    return {.blockTitleKey = std::move(blockTitleKey),
            .control = person(&PersonEditControls::livePlace),
            .factory = editorfactories::textField(),
            .placeholderKey = "document.attribute.person.live.place.1",
            .limit = 100L};
}

// Uses a text view instead of a text field and sets no limit, unlike the place row above.
EditorControlRow notes(std::string blockTitleKey, std::string placeholderKey) {
    return {.blockTitleKey = std::move(blockTitleKey),
            .control = base(&DocumentEditControls::notes),
            .factory = editorfactories::textView(),
            .placeholderKey = std::move(placeholderKey)};
}

} // namespace licencerows
