/*
 * Moves passport values between the model and the form's controls, in both directions. show fills
 * the controls from a registration or a residence, and applyChanges hands their values back
 * through the model's setters. A registration does the same for the residence nested in it. The
 * constructor binds the registration group and the department code to the document's getters and
 * setters.
 */
#include "editing/editors/RuPassportEditControls.h"

#include "model/documents/DRuPassport.h"

void PassportResidenceEditControls::applyChanges(model::DRuPResidence& value) const {
    region.writeIfChanged([&](auto v) { value.setRegion(std::move(v)); });
    district.writeIfChanged([&](auto v) { value.setDistrict(std::move(v)); });
    point.writeIfChanged([&](auto v) { value.setPoint(std::move(v)); });
    street.writeIfChanged([&](auto v) { value.setStreet(std::move(v)); });
    building.writeIfChanged([&](auto v) { value.setBuilding(std::move(v)); });
    corpus.writeIfChanged([&](auto v) { value.setCorpus(std::move(v)); });
    apartment.writeIfChanged([&](auto v) { value.setApartment(std::move(v)); });
}

// A null value fills all seven fields with nothing. No field is skipped, so an address shown
// earlier is replaced as a whole.
void PassportResidenceEditControls::show(const model::DRuPResidence* value) {
    region.fill(value ? value->region() : std::nullopt);
    district.fill(value ? value->district() : std::nullopt);
    point.fill(value ? value->point() : std::nullopt);
    street.fill(value ? value->street() : std::nullopt);
    building.fill(value ? value->building() : std::nullopt);
    corpus.fill(value ? value->corpus() : std::nullopt);
    apartment.fill(value ? value->apartment() : std::nullopt);
}

void PassportRegistrationEditControls::applyChanges(model::DRuPRegistration& value) const {
    department.writeIfChanged([&](auto v) { value.setDepartment(std::move(v)); });
    date.writeIfChanged([&](auto v) { value.setDate(v); });
    // The group was filled with this registration's residence: its copy carries what is not shown.
    if (residence.isChanged())
        value.setResidence(residence.toObject());
}

void PassportRegistrationEditControls::show(const model::DRuPRegistration* value) {
    department.fill(value ? value->department() : std::nullopt);
    date.fill(value ? value->date() : std::nullopt);
    residence.fillWithObject(value ? value->residence() : std::nullopt);
}

std::vector<const EditControlSlot*> PassportRegistrationEditControls::slots() const {
    auto all = residence.allSlots();
    // The two own slots go in front of the residence's seven, giving department, date, region and
    // so on to apartment. The pointers lead into this object, so the list must not outlive it.
    all.insert(all.begin(), {&department, &date});
    return all;
}

RuPassportEditControls::RuPassportEditControls() {
    using model::DRuPassport;
    addAttributeBinding(std::make_shared<GroupAttributeBinding<DRuPassport, model::DRuPRegistration>>(
        registration, [](const DRuPassport& d) { return d.registration(); },
        [](DRuPassport& d, std::optional<model::DRuPRegistration> v) { d.setRegistration(std::move(v)); }));
    // The code travels as an optional in both directions, so an absent code reaches setCode as
    // nullopt, not as an empty string.
    addAttributeBinding(std::make_shared<SlotAttributeBinding<DRuPassport, InputMaskTextField, std::string>>(
        code, [](const DRuPassport& d) { return d.code(); },
        [](DRuPassport& d, std::optional<std::string> v) { d.setCode(std::move(v)); }));
}
