#pragma once

#include "editing/DocumentEditControls.h"
#include "model/documents/DRuPRegistration.h"
#include "model/documents/DRuPResidence.h"

// The address of a residence registration: seven typed fields.
class PassportResidenceEditControls final : public FieldGroupEditControls<model::DRuPResidence> {
public:
    TextEditControl region;
    TextEditControl district;
    // The town or village.
    TextEditControl point;
    TextEditControl street;
    TextEditControl building;
    TextEditControl corpus;
    TextEditControl apartment;

    // Every slot of the group, for groups that hold it.
    std::vector<const EditControlSlot*> allSlots() const {
        return {&region, &district, &point, &street, &building, &corpus, &apartment};
    }

protected:
    void applyChanges(model::DRuPResidence& value) const override;
    void show(const model::DRuPResidence* value) override;
    std::vector<const EditControlSlot*> slots() const override { return allSlots(); }
};

// A residence registration: the registering department, its date and the address.
class PassportRegistrationEditControls final : public FieldGroupEditControls<model::DRuPRegistration> {
public:
    TextEditControl department;
    DateEditControl date;
    PassportResidenceEditControls residence;

protected:
    void applyChanges(model::DRuPRegistration& value) const override;
    void show(const model::DRuPRegistration* value) override;
    std::vector<const EditControlSlot*> slots() const override;
};

// The controls of the Russian and the Ukrainian internal passport: the base ones, the residence
// registration and the department code (the Russian form only; the Ukrainian leaves it absent).
class RuPassportEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuPassportEditControls> create() {
        return std::make_shared<RuPassportEditControls>();
    }
    RuPassportEditControls();

    PassportRegistrationEditControls registration;
    // Shown as "nnn-nnn", stored as the six digits.
    TextEditControl code;
};
