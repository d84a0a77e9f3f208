#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DUkDocumentService.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The common base of the Ukrainian documents that carry two service numbers; no type of its own.
class DUkDocument : public DDocument {
public:
    const std::optional<DUkDocumentService>& service() const { return m_service; }
    void setService(std::optional<DUkDocumentService> value) { m_service = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::service, &DUkDocument::m_service),
        };
    }

    std::optional<DUkDocumentService> m_service;
};

} // namespace model
