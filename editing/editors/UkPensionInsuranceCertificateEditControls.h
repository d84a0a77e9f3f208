#pragma once

#include "editing/editors/UkDocumentEditControls.h"

#include <memory>

// The form of a Ukrainian pension insurance certificate: the service numbers and the
// certificate's own number.
class UkPensionInsuranceCertificateEditControls : public UkDocumentEditControls {
public:
    static std::shared_ptr<UkPensionInsuranceCertificateEditControls> create() {
        return std::make_shared<UkPensionInsuranceCertificateEditControls>();
    }

    TextEditControl certificateNumber;
};
