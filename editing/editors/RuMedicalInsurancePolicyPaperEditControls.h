#pragma once

#include "editing/DocumentEditControls.h"

#include <memory>

// The form of a paper medical insurance policy: the base fields and the letterhead's number.
class RuMedicalInsurancePolicyPaperEditControls : public DocumentEditControls {
public:
    static std::shared_ptr<RuMedicalInsurancePolicyPaperEditControls> create() {
        return std::make_shared<RuMedicalInsurancePolicyPaperEditControls>();
    }

    TextEditControl letterHeadNumber;
};
