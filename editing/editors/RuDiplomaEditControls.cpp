/*
 * Moves a diploma's data between its model object and the form. The two group classes translate
 * one nested value each: show fills the slots from it and applyChanges writes edited slots back.
 * The form's constructor registers bindings that pair a slot or group with a getter and a setter
 * of DRuDiploma, which lets the base class handle these fields along with its own.
 */
#include "editing/editors/RuDiplomaEditControls.h"

#include "foundation/ui/SettingsButton.h"
#include "model/documents/DRuDiploma.h"

using model::DRuDiploma;

void RuDiplomaEducationalInstitutionEditControls::applyChanges(
    model::DRuDEducationalInstitution& value) const {
    // The setter sits in a callback, so an untouched field leaves the value already in the object
    // alone.
    town.writeIfChanged([&](auto v) { value.setTown(std::move(v)); });
    name.writeIfChanged([&](auto v) { value.setName(std::move(v)); });
}

// A null value means there is no institution, and both fields are then filled with nothing, which
// clears what an earlier document left.
void RuDiplomaEducationalInstitutionEditControls::show(const model::DRuDEducationalInstitution* value) {
    town.fill(value ? value->town() : std::nullopt);
    name.fill(value ? value->name() : std::nullopt);
}

void RuDiplomaDegreeEditControls::applyChanges(model::DRuDDegree& value) const {
    // The wheel holds a generic PickerValue, so the kind is converted to DRuDKind here and back
    // again in show.
    kind.writeIfChanged([&](const std::optional<PickerValue>& v) {
        value.setKind(editcontrols::enumValue<model::DRuDKind>(v));
    });
    qualification.writeIfChanged([&](auto v) { value.setQualification(std::move(v)); });
    discipline.writeIfChanged([&](auto v) { value.setDiscipline(std::move(v)); });
}

void RuDiplomaDegreeEditControls::show(const model::DRuDDegree* value) {
    kind.fill(editcontrols::pickerValue<model::DRuDKind>(value ? value->kind() : nullptr));
    qualification.fill(value ? value->qualification() : std::nullopt);
    discipline.fill(value ? value->discipline() : std::nullopt);
}

// Members are constructed before this body runs, so the bindings receive slots that already exist.
RuDiplomaEditControls::RuDiplomaEditControls() {
    addAttributeBinding(std::make_shared<SlotAttributeBinding<DRuDiploma, InputMaskTextField, std::string>>(
        registrationNumber, [](const DRuDiploma& d) { return d.registrationNumber(); },
        [](DRuDiploma& d, std::optional<std::string> v) { d.setRegistrationNumber(std::move(v)); }));
    addAttributeBinding(
        std::make_shared<GroupAttributeBinding<DRuDiploma, model::DRuDEducationalInstitution>>(
            educationalInstitution, [](const DRuDiploma& d) { return d.educationalInstitution(); },
            [](DRuDiploma& d, std::optional<model::DRuDEducationalInstitution> v) {
                d.setEducationalInstitution(std::move(v));
            }));
    addAttributeBinding(std::make_shared<GroupAttributeBinding<DRuDiploma, model::DRuDDegree>>(
        degree, [](const DRuDiploma& d) { return d.degree(); },
        [](DRuDiploma& d, std::optional<model::DRuDDegree> v) { d.setDegree(std::move(v)); }));
    // The model keeps a plain bool while a binding deals in optionals, so the getter wraps the
    // flag and the setter turns a missing value into false.
    addAttributeBinding(std::make_shared<SlotAttributeBinding<DRuDiploma, SettingsButton, bool>>(
        cumLaude, [](const DRuDiploma& d) { return std::optional<bool>(d.isCumLaude()); },
        [](DRuDiploma& d, std::optional<bool> v) { d.setCumLaude(v.value_or(false)); }));
    addAttributeBinding(std::make_shared<SlotAttributeBinding<DRuDiploma, DatePickerTextField, core::Date>>(
        stateCertificationBoardDate, [](const DRuDiploma& d) { return d.stateCertificationBoardDate(); },
        [](DRuDiploma& d, std::optional<core::Date> v) { d.setStateCertificationBoardDate(v); }));
}
