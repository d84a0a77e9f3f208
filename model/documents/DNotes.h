#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>

namespace model {

// A free-text note: its content is the document's notes.
class DNotes final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::notesType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }
};

} // namespace model
