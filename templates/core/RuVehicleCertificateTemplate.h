/*
 * Ties one document type to its template: construction is inherited from TemplateKind, and the
 * single override describes a certificate as groups of titled values.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian vehicle registration certificate.
class RuVehicleCertificateTemplate final : public TemplateKind<RuVehicleCertificateTemplate, 111> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
