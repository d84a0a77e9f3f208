#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/editors/ServiceEditControls.h"

#include <memory>

// The form of a Ukrainian document with service numbers: the base fields and the service group.
class UkDocumentEditControls : public DocumentEditControls {
public:
    static std::shared_ptr<UkDocumentEditControls> create() {
        return std::make_shared<UkDocumentEditControls>();
    }
    UkDocumentEditControls();

    ServiceEditControls service;
};
