/*
 * Gives a note's size and its text description, a single untitled group with the name and the
 * notes.
 */
#include "templates/core/NotesTemplate.h"

#include "model/documents/DDocument.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// Reads the iPhone value on the tablet too, since a note has one size for both idioms.
float NotesTemplate::sizeInBytes() const {
    return values().sizeInBytesIphone;
}

// The secure flag is left unnamed because it changes nothing here: the name and the notes are
// always given in full.
DocumentTemplate::Groups NotesTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                       bool) const {
    // A note has no language of its own: its titles follow the device.
    const Titles title(ZTLocalizedStrings::localizedStrings());
    return {DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), document.name()),
                       CopyResponderAttributeItem(DocumentAttributeItem1Make(
                           title("document.attribute.notes.1"), document.notes()))})};
}

} // namespace templates
