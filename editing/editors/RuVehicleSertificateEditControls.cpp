#include "editing/editors/RuVehicleSertificateEditControls.h"

#include "foundation/ui/InputMaskTextField.h"
#include "model/documents/DRuVSCategory.h"
#include "model/documents/DRuVehicleSertificate.h"

using model::DRuVehicleSertificate;

void VehiclePassportEditControls::applyChanges(model::DRuVSPassport& value) const {
    serial.writeIfChanged([&](auto v) { value.setSerial(std::move(v)); });
    number.writeIfChanged([&](auto v) { value.setNumber(std::move(v)); });
}

void VehiclePassportEditControls::show(const model::DRuVSPassport* value) {
    serial.fill(value ? value->serial() : std::nullopt);
    number.fill(value ? value->number() : std::nullopt);
}

void EngineEditControls::applyChanges(model::DRuVSEngine& value) const {
    model.writeIfChanged([&](auto v) { value.setModel(std::move(v)); });
    number.writeIfChanged([&](auto v) { value.setNumber(std::move(v)); });
    power.writeIfChanged([&](auto v) { value.setPower(std::move(v)); });
    capacity.writeIfChanged([&](auto v) { value.setCapacity(std::move(v)); });
}

void EngineEditControls::show(const model::DRuVSEngine* value) {
    model.fill(value ? value->model() : std::nullopt);
    number.fill(value ? value->number() : std::nullopt);
    power.fill(value ? value->power() : std::nullopt);
    capacity.fill(value ? value->capacity() : std::nullopt);
}

// Lists fifteen slots: nine of the vehicle's own, two of the passport and four of the engine. The
// nested ones are named one by one because slots() is protected in their groups, so a field added
// to either group must be added here as well.
std::vector<const EditControlSlot*> VehicleEditControls::slots() const {
    return {&type,          &category,     &body,           &chassis,         &makeAndModel,    &sign,
            &vin,           &year,         &color,          &passport.serial, &passport.number, &engine.model,
            &engine.number, &engine.power, &engine.capacity};
}

void VehicleEditControls::applyChanges(model::DRuVSVehicle& value) const {
    type.writeIfChanged([&](auto v) { value.setType(std::move(v)); });
    // The picker holds a general enum object, so it is cast back to a category. Both a cleared
    // pick and an object of another class end as a null category.
    category.writeIfChanged([&](const std::optional<PickerValue>& v) {
        value.setCategory(v ? std::dynamic_pointer_cast<const model::DRuVSCategory>(v->enumObject())
                            : nullptr);
    });
    body.writeIfChanged([&](auto v) { value.setBody(std::move(v)); });
    chassis.writeIfChanged([&](auto v) { value.setChassis(std::move(v)); });
    makeAndModel.writeIfChanged([&](auto v) { value.setMakeAndModel(std::move(v)); });
    sign.writeIfChanged([&](auto v) { value.setSign(std::move(v)); });
    vin.writeIfChanged([&](auto v) { value.setVin(std::move(v)); });
    // The year is stored only when the pick holds a number: a picked 2012 is set as 2012, while no
    // pick, or a pick without a number, sets the year to none.
    year.writeIfChanged([&](const std::optional<PickerValue>& v) {
        value.setYear(v && v->number() ? std::optional<long long>(*v->number()) : std::nullopt);
    });
    color.writeIfChanged([&](auto v) { value.setColor(std::move(v)); });
    // Each nested group was filled with this vehicle's value: its copy carries the rest.
    if (passport.isChanged())
        value.setPassport(passport.toObject());
    if (engine.isChanged())
        value.setEngine(engine.toObject());
}

void VehicleEditControls::show(const model::DRuVSVehicle* value) {
    type.fill(value ? value->type() : std::nullopt);
    // Stays empty unless the vehicle has a category, so the picker is filled with no pick instead
    // of a PickerValue made from a null pointer.
    std::optional<PickerValue> picked;
    if (value && value->category())
        picked = PickerValue(value->category());
    category.fill(picked);
    body.fill(value ? value->body() : std::nullopt);
    chassis.fill(value ? value->chassis() : std::nullopt);
    makeAndModel.fill(value ? value->makeAndModel() : std::nullopt);
    sign.fill(value ? value->sign() : std::nullopt);
    vin.fill(value ? value->vin() : std::nullopt);
    // The year is dereferenced only after the check that it is present; otherwise the picker gets
    // no pick.
    std::optional<PickerValue> pickedYear;
    if (value && value->year())
        pickedYear = PickerValue(*value->year());
    year.fill(pickedYear);
    color.fill(value ? value->color() : std::nullopt);
    passport.fillWithObject(value ? value->passport() : std::nullopt);
    engine.fillWithObject(value ? value->engine() : std::nullopt);
}

void RuVehicleSertificateEditControls::toDocument(model::DDocument& document,
                                                  const std::optional<std::string>& defaultName) const {
    // Runs before the cast, so the base fields are written for a document of any kind, even when
    // the function then returns early.
    DocumentEditControls::toDocument(document, defaultName);
    auto* certificate = dynamic_cast<DRuVehicleSertificate*>(&document);
    if (!certificate)
        return;
    if (vehicle.isChanged())
        certificate->setVehicle(vehicle.toObject());
    // The mask's groups are spaces: the stored form is the digits alone.
    if (serialAndNumber.isChanged())
        certificate->setSerialAndNumber(serialAndNumber.value());
}

void RuVehicleSertificateEditControls::fillWithDocument(const model::DDocument& document) {
    DocumentEditControls::fillWithDocument(document);
    const auto* certificate = dynamic_cast<const DRuVehicleSertificate*>(&document);
    // For a document of another kind the cast gives null, and both the group and the number are
    // filled with nothing, which replaces what an earlier document left in them.
    vehicle.fillWithObject(certificate ? certificate->vehicle() : std::nullopt);
    serialAndNumber.fill(certificate ? certificate->serialAndNumber() : std::nullopt);
}

std::function<void(model::DDocument&)>
RuVehicleSertificateEditControls::snapshotOfDocument(const model::DDocument& document) const {
    // Taken before the kind is known: a document of another kind gets this base snapshot alone.
    auto base = DocumentEditControls::snapshotOfDocument(document);
    const auto* certificate = dynamic_cast<const DRuVehicleSertificate*>(&document);
    if (!certificate)
        return base;
    // The captures hold their own copies of what the getters return now, so the function does not
    // refer to the source document and may outlive it.
    return [base = std::move(base), vehicle = certificate->vehicle(),
            serialAndNumber = certificate->serialAndNumber()](model::DDocument& target) {
        base(target);
        // The target is checked anew, since it need not be the document the snapshot came from.
        // Absent values are set too: if the source had no vehicle, the target's vehicle becomes
        // none.
        if (auto* kind = dynamic_cast<DRuVehicleSertificate*>(&target)) {
            kind->setVehicle(vehicle);
            kind->setSerialAndNumber(serialAndNumber);
        }
    };
}
