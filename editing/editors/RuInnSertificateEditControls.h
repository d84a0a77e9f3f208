#pragma once

#include "editing/DocumentEditControls.h"

#include <memory>

// The form of a taxpayer-number certificate: the base fields and the taxpayer number.
class RuInnSertificateEditControls : public DocumentEditControls {
public:
    static std::shared_ptr<RuInnSertificateEditControls> create() {
        return std::make_shared<RuInnSertificateEditControls>();
    }

    TextEditControl inn;
};
