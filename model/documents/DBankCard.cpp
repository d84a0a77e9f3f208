#include "model/documents/DBankCard.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"
#include "platform/core/Text.h"

namespace model {

void DBankCard::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DBankCard::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DBankCard::maskForRawNumber(std::string_view rawNumber) {
    return core::text::length(rawNumber) > 16 ? "nnnnnnnnn nnnnnnnnnn" : "nnnn nnnn nnnn nnnn";
}

std::string DBankCard::numberWithMask() const {
    if (!number())
        return std::string();
    // Numbers stored with their group blanks (by earlier versions) are regrouped like bare ones.
    std::string raw = *number();
    std::erase(raw, ' ');
    // Asked of DBankCard for every card kind.
    return DDocumentUtility::stringWithInputMask(raw, DBankCard::maskForRawNumber(raw));
}

std::string DBankCard::pinWithLabel() const {
    return m_pin && !m_pin->empty() ? "PIN: " + *m_pin : std::string();
}

} // namespace model
