#pragma once

#include "editing/EditControl.h"
#include "editing/FieldGroupEditControls.h"
#include "model/documents/DUkDocumentService.h"

#include <vector>

// The two service numbers of a Ukrainian document, stored without their mask letters.
class ServiceEditControls final : public FieldGroupEditControls<model::DUkDocumentService> {
public:
    TextEditControl number1;
    TextEditControl number2;

protected:
    void applyChanges(model::DUkDocumentService& value) const override;
    void show(const model::DUkDocumentService* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&number1, &number2}; }
};
