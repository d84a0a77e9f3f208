#pragma once

#include "editing/editors/RuMedicalInsurancePolicyPaperEditControls.h"

#include <memory>

// The form of a card medical insurance policy: the paper form's fields and the card's PIN and
// PUK codes.
class RuMedicalInsurancePolicyCardEditControls : public RuMedicalInsurancePolicyPaperEditControls {
public:
    static std::shared_ptr<RuMedicalInsurancePolicyCardEditControls> create() {
        return std::make_shared<RuMedicalInsurancePolicyCardEditControls>();
    }

    TextEditControl pin;
    TextEditControl puk;
};
