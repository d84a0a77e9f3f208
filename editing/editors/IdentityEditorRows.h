#pragma once

#include "editing/EditorBlockTable.h"
#include "foundation/ui/Theme.h"

#include <string>

// Row makers the identity-document tables share: the person rows made by the Theme's person
// factories (their placeholders and limits come from the document's strings), for the holder or
// for a further person group of the form.
namespace identityrows {

using PersonPath = std::function<PersonEditControls&(DocumentEditControls& controls)>;
using ThemeMaker = std::shared_ptr<InputMaskTextField> (*)(std::weak_ptr<ui::TextFieldDelegate>,
                                                           const ZTLocalizedStrings&);

inline PersonEditControls& holder(DocumentEditControls& controls) {
    return controls.person;
}

// A typed person field; `blockTitle` (a key, or a fixed text with `fixedTitle`) starts a block.
inline EditorControlRow personText(PersonPath person, TextEditControl PersonEditControls::*field,
                                   ThemeMaker make, std::string placeholderKey, std::string blockTitle = {},
                                   bool fixedTitle = false) {
    return {
        .blockTitleKey = std::move(blockTitle),
        .control = [person, field](DocumentEditControls& c) -> EditControlSlot& { return person(c).*field; },
        .factory = editorfactories::themeField(make),
        .placeholderKey = std::move(placeholderKey),
        .fixedTexts = fixedTitle};
}

inline EditorControlRow lastName(PersonPath person, std::string blockTitle = {}, bool fixedTitle = false) {
    return personText(std::move(person), &PersonEditControls::lastName, &Theme::lastNameTextFieldWithDelegate,
                      "document.attribute.person.name.last.1", std::move(blockTitle), fixedTitle);
}
inline EditorControlRow firstName(PersonPath person) {
    return personText(std::move(person), &PersonEditControls::firstName,
                      &Theme::firstNameTextFieldWithDelegate, "document.attribute.person.name.first.1");
}
inline EditorControlRow middleName(PersonPath person) {
    return personText(std::move(person), &PersonEditControls::middleName,
                      &Theme::middleNameTextFieldWithDelegate, "document.attribute.person.name.middle.1");
}
inline EditorControlRow birthPlace(PersonPath person, std::string blockTitle = {}) {
    return personText(std::move(person), &PersonEditControls::birthPlace,
                      &Theme::birthPlaceTextFieldWithDelegate, "document.attribute.person.birth.place.1",
                      std::move(blockTitle));
}

inline EditorControlRow birthDate(PersonPath person) {
    return {.control = [person](DocumentEditControls& c) -> EditControlSlot& { return person(c).birthDate; },
            .factory = editorfactories::birthDateField(),
            .placeholderKey = "document.attribute.person.birth.date"};
}

// The holder's photo row (the editor opens the photo sheet on it).
inline EditorControlRow photo() {
    return {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.photo; },
            .factory = editorfactories::photoField(),
            .placeholderKey = "document.attribute.person.photo"};
}

// A citizenship wheel over every country, without a row for none.
inline EditorControlRow citizenship(PersonPath person) {
    return {
        .control = [person](DocumentEditControls& c) -> EditControlSlot& { return person(c).citizenship; },
        .factory = editorfactories::pickerField(editorfactories::enumValues<model::DCountry>()),
        .placeholderKey = "document.attribute.person.citizenship"};
}

} // namespace identityrows
