#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/FieldGroupEditControls.h"
#include "editing/StrippedTextEditControl.h"
#include "model/documents/DRuVSEngine.h"
#include "model/documents/DRuVSPassport.h"
#include "model/documents/DRuVSVehicle.h"

#include <memory>
#include <vector>

// The serial and number of a vehicle's passport.
class VehiclePassportEditControls final : public FieldGroupEditControls<model::DRuVSPassport> {
public:
    TextEditControl serial;
    TextEditControl number;

protected:
    void applyChanges(model::DRuVSPassport& value) const override;
    void show(const model::DRuVSPassport* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&serial, &number}; }
};

// A vehicle's engine.
class EngineEditControls final : public FieldGroupEditControls<model::DRuVSEngine> {
public:
    TextEditControl model;
    TextEditControl number;
    TextEditControl power;
    TextEditControl capacity;

protected:
    void applyChanges(model::DRuVSEngine& value) const override;
    void show(const model::DRuVSEngine* value) override;
    std::vector<const EditControlSlot*> slots() const override {
        return {&model, &number, &power, &capacity};
    }
};

// The vehicle of a registration certificate, with its passport and engine. The category is a
// picked DRuVSCategory, the year a picked number.
class VehicleEditControls final : public FieldGroupEditControls<model::DRuVSVehicle> {
public:
    TextEditControl type;
    PickerEditControl category;
    TextEditControl body;
    TextEditControl chassis;
    TextEditControl makeAndModel;
    TextEditControl sign;
    TextEditControl vin;
    PickerEditControl year;
    TextEditControl color;
    VehiclePassportEditControls passport;
    EngineEditControls engine;

protected:
    void applyChanges(model::DRuVSVehicle& value) const override;
    void show(const model::DRuVSVehicle* value) override;
    std::vector<const EditControlSlot*> slots() const override;
};

// The form of a vehicle registration certificate: the vehicle group and the certificate's own
// serial and number (stored as its digits, the mask's spaces left out).
class RuVehicleSertificateEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuVehicleSertificateEditControls> create() {
        return std::make_shared<RuVehicleSertificateEditControls>();
    }

    VehicleEditControls vehicle;
    StrippedTextEditControl serialAndNumber{" "};

    void toDocument(model::DDocument& document, const std::optional<std::string>& defaultName) const override;
    void fillWithDocument(const model::DDocument& document) override;
    std::function<void(model::DDocument&)>
    snapshotOfDocument(const model::DDocument& document) const override;
};
