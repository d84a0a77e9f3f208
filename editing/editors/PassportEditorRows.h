/*
 * Builds the row descriptions from which the passport editors lay out their tables. A row pairs a
 * slot path, a function that finds the edit control inside a given form, with the factory of its
 * field, its placeholder and its limits, so rows can be made before a form exists. The single-row
 * functions are the pieces, and addressRows, issueRows and holderRows string rows together in
 * display order. Slots specific to the passport go through editorrows::at, while the common ones
 * are reached from DocumentEditControls directly.
 */
#pragma once

#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/RuPassportEditControls.h"

#include <string>
#include <vector>

// The rows both internal-passport editors share.
namespace passportrows {

using Residence = TextEditControl PassportResidenceEditControls::*;

// One function serves the whole address because the caller names the field by member pointer. For
// example, &P::building with limit 12 gives a row whose path ends at
// c.registration.residence.building and which takes at most 12 characters.
inline EditorControlRow residence(Residence field, std::string placeholderKey, ui::KeyboardType keyboard,
                                  long limit, std::string blockTitle = {}) {
    // Designated initializers have to follow the declaration order of EditorControlRow, and a
    // member left out keeps its default.
    return {.blockTitleKey = std::move(blockTitle),
            .control = editorrows::at<RuPassportEditControls>(
                [field](RuPassportEditControls& c) -> EditControlSlot& {
                    // The member pointer is captured by value, so the path stays usable after this
                    // call has returned.
                    return c.registration.residence.*field;
                }),
            .factory = editorfactories::textField(),
            .placeholderKey = std::move(placeholderKey),
            .keyboard = keyboard,
            .limit = limit};
}

// A date row sets neither keyboard nor limit, since its value comes from the date field's factory
// and not from free typing.
inline EditorControlRow registrationDate(std::string blockTitle = {}) {
    return {.blockTitleKey = std::move(blockTitle),
            .control = editorrows::at<RuPassportEditControls>(
                [](RuPassportEditControls& c) -> EditControlSlot& { return c.registration.date; }),
            .factory = editorfactories::dateField(),
            .placeholderKey = "passport.attribute.registration.date"};
}

inline EditorControlRow registrationDepartment() {
    return {.control = editorrows::at<RuPassportEditControls>(
                [](RuPassportEditControls& c) -> EditControlSlot& { return c.registration.department; }),
            .factory = editorfactories::textField(),
            .placeholderKey = "passport.attribute.registration.department",
            .limit = 150L};
}

inline EditorControlRow issueDate() {
    // The issue date lives in the base controls' dates group, so the lambda takes
    // DocumentEditControls and needs no editorrows::at.
    return {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
            .factory = editorfactories::dateField(),
            .placeholderKey = "document.attribute.dates.delivery.1"};
}

// The block title is fixed here, so this row has to come first among the rows of its block.
inline EditorControlRow issuer(std::string placeholderKey) {
    return {.blockTitleKey = "passport.attribute.delivery.1",
            .control = editorrows::slot(&DocumentEditControls::deliveredBy),
            .factory = editorfactories::textField(),
            .placeholderKey = std::move(placeholderKey),
            .limit = 150L};
}

// The serial, on the given keyboard and limit, then the six-digit number.
inline std::vector<EditorControlRow> serialAndNumber(ui::KeyboardType serialKeyboard, long serialLimit) {
    return documentrows::serialAndNumber("passport.attribute.serial.and.number", serialKeyboard, serialLimit,
                                         6);
}

// The holder's block: the names, the birth date, the photo and the birth place.
inline std::vector<EditorControlRow> holderRows() {
    using identityrows::holder;
    // The vector's order is the order of the rows, so moving an entry moves its field on the form.
    return {
        identityrows::lastName(holder, "passport.attribute.person"),
        identityrows::firstName(holder),
        identityrows::middleName(holder),
        identityrows::birthDate(holder),
        identityrows::photo(),
        identityrows::birthPlace(holder, "document.attribute.person.birth.place.1"),
    };
}

// The issuer (with its placeholder key) starting the issue's block, then the issue date.
inline std::vector<EditorControlRow> issueRows(std::string issuerKey) {
    // The issuer goes first because it carries the block title; swapped, the date would land ahead
    // of that title.
    return {issuer(std::move(issuerKey)), issueDate()};
}

// The registered address from the region to the apartment; `pointKey` is the locality's
// placeholder, `blockTitle` starts a block with the region.
inline std::vector<EditorControlRow> addressRows(std::string pointKey, std::string blockTitle = {}) {
    using P = PassportResidenceEditControls;
    using ui::KeyboardType;
    // Only the region receives the block title, and the rows after it use the empty default, so
    // the region has to stay first. Both string parameters are moved from, each into a single row.
    return {
        residence(&P::region, "passport.attribute.registration.residence.region", KeyboardType::Default, 100,
                  std::move(blockTitle)),
        residence(&P::district, "passport.attribute.registration.residence.district", KeyboardType::Default,
                  100),
        residence(&P::point, std::move(pointKey), KeyboardType::Default, 100),
        residence(&P::street, "passport.attribute.registration.residence.street.1", KeyboardType::Default,
                  100),
        residence(&P::building, "passport.attribute.registration.residence.building.1",
                  KeyboardType::NumbersAndPunctuation, 12),
        residence(&P::corpus, "passport.attribute.registration.residence.corpus.1", KeyboardType::Default, 6),
        residence(&P::apartment, "passport.attribute.registration.residence.apartment.1",
                  KeyboardType::NumbersAndPunctuation, 7),
    };
}

} // namespace passportrows
